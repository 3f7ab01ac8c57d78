#pragma once
// The framework's data of each player profile: its sub-games (the main game and any chapter set played
// apart) with their rooms, journal and inventory, and the saved state of the room items the player
// changed. Profile i here and profile slot i of the engine store belong to the same player.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/named_set.h"

namespace util {
class AbstractFile;
}
namespace vfs {
class FileData;
}

namespace hom {

class HOMInventory;
class HOMItemSaveData;
class HOMJournal;

class HOMSubGame {
public:
    explicit HOMSubGame(const std::string& name);
    ~HOMSubGame();
    HOMSubGame(const HOMSubGame&) = delete;
    HOMSubGame& operator=(const HOMSubGame&) = delete;

    std::string name;
    std::string previousRoom;
    std::string currentRoom;
    // None unless the journal was enabled when the sub-game was made.
    std::unique_ptr<HOMJournal> journal;
    std::unique_ptr<HOMInventory> inventory;
    // The player's inventory while a game has lent its own in the player's place (the reverse
    // hidden-object game); saves write this one, so the lent inventory never becomes the player's.
    std::unique_ptr<HOMInventory> heldAside;
};

class HOMProfile {
public:
    // Starts in the hooks object's main sub-game.
    explicit HOMProfile(const std::string& name);
    ~HOMProfile();
    HOMProfile(const HOMProfile&) = delete;
    HOMProfile& operator=(const HOMProfile&) = delete;

    // Makes the sub-game current, creating it when absent.
    HOMSubGame* SelectSubGame(const std::string& name);
    // The current room of the current sub-game becomes its previous room; unless forced, a name equal
    // to the current room (letter case aside) changes nothing.
    void SetCurrentRoom(const std::string& name, bool force);

    std::string name;
    num::NamedSet<HOMSubGame> subGames{true, true};
    HOMSubGame* currentSubGame = nullptr;
    std::unique_ptr<HOMItemSaveData> itemRecords;
};

} // namespace hom

class HOMProfileData {
public:
    static constexpr uint32_t kMagic = 0x48505203;
    static constexpr int kMaxProfiles = 7;
    static constexpr const char* kPlaceholderName = "YO!";

    static HOMProfileData& Instance();
    // Tests only: the next Instance starts again with the placeholder profile.
    static void ResetForTests();

    HOMProfileData();
    virtual ~HOMProfileData();
    HOMProfileData(const HOMProfileData&) = delete;
    HOMProfileData& operator=(const HOMProfileData&) = delete;

    virtual bool Write(util::AbstractFile& file);
    virtual bool Read(vfs::FileData& reader);

    // Makes the profile at the index current when there is one; the current profile either way.
    hom::HOMProfile* Select(int index);
    // Replaces the profile at the index, or appends it when the index is past the last one and fewer
    // than seven are held (else it is dropped); the stored profile, or the current one when dropped.
    hom::HOMProfile* SetProfile(std::unique_ptr<hom::HOMProfile> profile, int index);
    void DeleteProfile(int index);
    // A fresh profile of the same name in the same place.
    void ResetProfile(int index);
    void Clear();
    // The current profile's item records; null without a current profile.
    hom::HOMItemSaveData* GetItemSaveData() const;

    hom::HOMProfile* GetCurrent() const { return current; }
    hom::HOMProfile* GetProfile(int index) const;
    int GetCount() const { return count; }
    int IndexOf(const hom::HOMProfile* profile) const;

private:
    bool ReadProfile(vfs::FileData& reader, hom::HOMProfile& profile);
    bool WriteProfile(util::AbstractFile& file, hom::HOMProfile& profile);

    hom::HOMProfile* current = nullptr;
    std::array<std::unique_ptr<hom::HOMProfile>, kMaxProfiles> profiles;
    int count = 0;
};
