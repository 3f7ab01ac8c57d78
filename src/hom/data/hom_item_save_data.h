#pragma once
// The saved state of the room items a player changed: one store per profile, a record per item, kept
// in the profile's part of the save file.
#include <cstdint>
#include <string>

#include "foundation/named_set.h"

namespace util {
class AbstractFile;
}
namespace vfs {
class FileData;
}

namespace hom {

struct HOMItemSaveRecord {
    std::string key;
    std::string room;
    std::string cursor;
    bool active = false;
    bool visible = false;
    bool hint = false;
    bool glint = false;
    bool deleted = false;
    bool glow = false;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    // The item state machine's current state; empty without one.
    std::string state;
};

// What the records need of a room item: the item kinds implement it.
class HOMSaveableItem {
public:
    virtual ~HOMSaveableItem() = default;
    // Only items that keep their state have records.
    virtual bool KeepsState() const = 0;
    // The room's name + "_" + the item's name; the item's name alone in a room without a name.
    virtual std::string GetSaveKey() const = 0;
    // The name of the item's room; empty without a room or a room name.
    virtual std::string GetSaveRoomName() const = 0;
    virtual bool IsRoomLoading() const = 0;
    // Copies the item's position, rotation, six flags, cursor name and current state name.
    virtual void CopyToRecord(HOMItemSaveRecord& record) const = 0;
    // Takes the flags, position, rotation and cursor back and, with a state name, sets that state.
    virtual void ApplySavedRecord(const HOMItemSaveRecord& record) = 0;
};

// SetFlags' request: per flag a value below 0 leaves it, 0 clears it, above 0 sets it; a cursor name
// replaces the record's when not empty.
struct HOMItemFlagRequest {
    HOMSaveableItem* item = nullptr;
    int active = -1;
    int visible = -1;
    int hint = -1;
    int glint = -1;
    int deleted = -1;
    int glow = -1;
    std::string cursor;
};

class HOMItemSaveData {
public:
    static constexpr uint32_t kMagic = 0x49545307;
    static constexpr const char* kUnknownRoom = "UNKNOWN_ROOM";
    // The state name's length byte counts its terminating zero.
    static constexpr size_t kMaxStateLength = 254;

    HOMItemSaveData() = default;
    virtual ~HOMItemSaveData();
    HOMItemSaveData(const HOMItemSaveData&) = delete;
    HOMItemSaveData& operator=(const HOMItemSaveData&) = delete;

    virtual void Restore(HOMSaveableItem& item);
    virtual void Store(HOMSaveableItem& item);
    virtual void SetFlags(const HOMItemFlagRequest& request);
    virtual void Forget(HOMSaveableItem& item);
    virtual bool Write(util::AbstractFile& file);
    virtual bool Read(vfs::FileData& reader);
    virtual void ForgetRoom(const std::string& room);

    HOMItemSaveRecord* Find(const std::string& key) const { return records.Find(key); }
    int Count() const { return records.Count(); }
    // Adds the record under its key; false (the record dropped) when the key is taken.
    bool Add(std::unique_ptr<HOMItemSaveRecord> record);

    num::NamedSet<HOMItemSaveRecord> records{true, true};

private:
    static bool ReadRecord(vfs::FileData& reader, HOMItemSaveRecord& record);
    static bool WriteRecord(util::AbstractFile& file, const HOMItemSaveRecord& record);
};

} // namespace hom
