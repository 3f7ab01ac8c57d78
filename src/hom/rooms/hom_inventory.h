#pragma once
// The items the player carries in one sub-game of one profile, and their block in the save file. So
// far the entries and their block; the slots on the game's panel come with the inventory's own work.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ItemInfo;

namespace util {
class AbstractFile;
}
namespace vfs {
class FileData;
}

namespace hom {

struct HOMInventoryEntry {
    // Never none for a stored entry.
    ItemInfo* item = nullptr;
    int count = 0;
    int useCount = 0;
};

class HOMInventory {
public:
    static constexpr uint32_t kMagic = 0x494e5601;
    static constexpr const char* kUnknownItem = "_UNKNOWN_ITEM";

    // The inventory of the current profile's current sub-game, or none.
    static HOMInventory* Instance();

    HOMInventory();
    virtual ~HOMInventory();
    HOMInventory(const HOMInventory&) = delete;
    HOMInventory& operator=(const HOMInventory&) = delete;

    virtual bool Write(util::AbstractFile& file);
    // Replaces the entries; names the items table does not know are skipped.
    virtual bool Read(vfs::FileData& reader);

    int GetEntryCount() const { return static_cast<int>(entries.size()); }
    HOMInventoryEntry* GetEntry(int index) const;
    // The entry of the item of that name, letter case aside.
    HOMInventoryEntry* FindEntry(const std::string& name) const;
    void Clear();

    std::vector<std::unique_ptr<HOMInventoryEntry>> entries;
};

} // namespace hom
