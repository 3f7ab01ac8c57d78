#pragma once
// The saved progress of unfinished mini-games: record kinds registered by the mini-game kind they
// serve, and one record per profile and mini-game, all kept in the save file's mini-game block.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/named_set.h"

struct MinigameInfo;

namespace util {
class AbstractFile;
}
namespace vfs {
class FileData;
}

namespace hom {

class HOMMinigameBase;
class HOMMinigameSaveRecord;

using MinigameRecordRead = bool (*)(vfs::FileData& reader, HOMMinigameSaveRecord& record);
using MinigameRecordWrite = bool (*)(util::AbstractFile& file, HOMMinigameSaveRecord& record);
using MinigameRecordCreate = HOMMinigameSaveRecord* (*)(const std::string& kindName, MinigameRecordRead read,
                                                        MinigameRecordWrite write);

class HOMMinigameSaveRecord {
public:
    HOMMinigameSaveRecord(const std::string& kindName, MinigameRecordRead read, MinigameRecordWrite write);
    virtual ~HOMMinigameSaveRecord();
    HOMMinigameSaveRecord(const HOMMinigameSaveRecord&) = delete;
    HOMMinigameSaveRecord& operator=(const HOMMinigameSaveRecord&) = delete;

    // Restores the game from the record; false when the game is not of the record's kind.
    virtual bool LoadInto(HOMMinigameBase& game);
    // Fills the record from the game.
    virtual bool StoreFrom(HOMMinigameBase& game);
    // A new mark for a game just restored from the record; the game keeps it as its restoredMark.
    uint64_t MarkRestored();
    // The record holds stored state and the game was restored from it: what the game could not hold
    // of it stays when the record is filled again.
    bool Restored(const HOMMinigameBase& game) const;

    // Kind, "_", mini-game name, "_", profile index + 1 (the first profile ends in 1).
    static std::string MakeKey(const std::string& kindName, const std::string& minigameName,
                               int profileIndex);
    std::string GetKey() const { return MakeKey(kindName, minigameName, profileIndex); }

    std::string kindName;
    std::string minigameName;
    int profileIndex = -1;
    // True while the record holds no stored state: such a record is not written.
    bool invalid = true;
    // The mark given to the game last restored from the record (0: none).
    uint64_t restoreMark = 0;
    MinigameRecordRead read = nullptr;
    MinigameRecordWrite write = nullptr;
};

// A hidden-object scene's found items and groups. Filled again from the scene restored from it, it keeps
// what the tables or the room could not name, so that the progress comes back whole with the data.
class HOMMinigameSaveRecordHO : public HOMMinigameSaveRecord {
public:
    struct ItemEntry {
        std::string name;
        bool found = false;
        // The entry had no room item.
        bool absent = false;
    };
    struct GroupEntry {
        std::string name;
        int found = 0;
        int toFind = 0;
        int available = 0;
        std::vector<std::string> members;
    };

    using HOMMinigameSaveRecord::HOMMinigameSaveRecord;
    bool LoadInto(HOMMinigameBase& game) override;
    bool StoreFrom(HOMMinigameBase& game) override;

    static HOMMinigameSaveRecord* Create(const std::string& kindName, MinigameRecordRead read,
                                         MinigameRecordWrite write);
    static bool ReadPayload(vfs::FileData& reader, HOMMinigameSaveRecord& record);
    static bool WritePayload(util::AbstractFile& file, HOMMinigameSaveRecord& record);

    std::vector<ItemEntry> items;
    std::vector<GroupEntry> groups;
    std::array<int32_t, 4> counters{};
};

// The subset scene: the hidden-object state and the items and groups chosen for its two lists.
class HOMMinigameSaveRecordHOSubset : public HOMMinigameSaveRecordHO {
public:
    struct SubsetEntry {
        std::string name;
        bool isGroup = false;
        bool secondList = false;
    };

    using HOMMinigameSaveRecordHO::HOMMinigameSaveRecordHO;
    bool LoadInto(HOMMinigameBase& game) override;
    bool StoreFrom(HOMMinigameBase& game) override;

    static HOMMinigameSaveRecord* Create(const std::string& kindName, MinigameRecordRead read,
                                         MinigameRecordWrite write);
    static bool ReadPayload(vfs::FileData& reader, HOMMinigameSaveRecord& record);
    static bool WritePayload(util::AbstractFile& file, HOMMinigameSaveRecord& record);

    std::vector<SubsetEntry> subset;
};

// The colour dropper's applied colours. Filled again from the game restored from it, it keeps the
// colours of items the game no longer has.
class HOMMinigameSaveRecordColorDrop : public HOMMinigameSaveRecord {
public:
    struct ColorEntry {
        std::string item;
        // Empty for a source.
        std::string color;
    };

    using HOMMinigameSaveRecord::HOMMinigameSaveRecord;
    bool LoadInto(HOMMinigameBase& game) override;
    bool StoreFrom(HOMMinigameBase& game) override;

    static HOMMinigameSaveRecord* Create(const std::string& kindName, MinigameRecordRead read,
                                         MinigameRecordWrite write);
    static bool ReadPayload(vfs::FileData& reader, HOMMinigameSaveRecord& record);
    static bool WritePayload(util::AbstractFile& file, HOMMinigameSaveRecord& record);

    std::vector<ColorEntry> colors;
};

class HOMMinigameSaveData {
public:
    // The same magic as the tutorial block that follows; the fixed block order tells them apart.
    static constexpr uint32_t kMagic = 0x484d4701;
    static constexpr uint32_t kEndMarker = 0x454f4301;

    struct Kind {
        std::string name;
        MinigameRecordCreate create = nullptr;
        MinigameRecordRead read = nullptr;
        MinigameRecordWrite write = nullptr;
    };

    static HOMMinigameSaveData& Instance();
    // Tests only: no kinds and no records.
    static void ResetForTests();

    HOMMinigameSaveData() = default;
    ~HOMMinigameSaveData();
    HOMMinigameSaveData(const HOMMinigameSaveData&) = delete;
    HOMMinigameSaveData& operator=(const HOMMinigameSaveData&) = delete;

    // The six kinds of the framework's scenes; a second call changes nothing.
    void RegisterKinds();
    void Register(const std::string& kindName, MinigameRecordCreate create, MinigameRecordRead read,
                  MinigameRecordWrite write, bool replace);
    bool HasKinds() const { return kinds.Count() > 0; }
    const Kind* FindKind(const std::string& kindName) const { return kinds.Find(kindName); }

    // The current profile's record of the mini-game, made (invalid) when its kind has a record kind.
    HOMMinigameSaveRecord* GetRecord(const MinigameInfo& data);
    HOMMinigameSaveRecord* GetRecord(const std::string& type, const std::string& name);
    // Frees the current profile's record of the mini-game, or only marks it invalid.
    void DropRecord(const MinigameInfo& data, bool remove);
    void DropRecord(const std::string& type, const std::string& name, bool remove);

    // Drops the records of the profile; after a deletion the later profiles' records move down.
    void ResetProfile(int index, bool deleted);
    void Reset();

    bool Read(vfs::FileData& reader);
    bool Write(util::AbstractFile& file);

    HOMMinigameSaveRecord* FindRecord(const std::string& key) const;
    int GetRecordCount() const { return static_cast<int>(records.size()); }
    // Every record in the set's order.
    std::vector<HOMMinigameSaveRecord*> GetRecords() const;

private:
    // Adds under the record's key; false (the record freed) when the key is taken.
    bool AddRecord(std::unique_ptr<HOMMinigameSaveRecord> record);
    static uint32_t KeyHash(const std::string& key);

    num::NamedSet<Kind> kinds{true, true};
    // By the name hash of the key, letter case aside, as the engine's named sets keep their entries.
    std::unordered_map<uint32_t, std::unique_ptr<HOMMinigameSaveRecord>> records;
};

} // namespace hom
