#include "hom/rooms/hom_inventory.h"

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/hash.h"
#include "foundation/vfs.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/data/hom_save_fields.h"

namespace hom {

HOMInventory* HOMInventory::Instance() {
    const HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
    if (profile == nullptr || profile->currentSubGame == nullptr) {
        return nullptr;
    }
    return profile->currentSubGame->inventory.get();
}

HOMInventory::HOMInventory() = default;
HOMInventory::~HOMInventory() = default;

HOMInventoryEntry* HOMInventory::GetEntry(int index) const {
    return index >= 0 && index < GetEntryCount() ? entries[index].get() : nullptr;
}

HOMInventoryEntry* HOMInventory::FindEntry(const std::string& name) const {
    const uint32_t hash = util::HashName(name.c_str(), true);
    for (const auto& entry : entries) {
        if (entry->item != nullptr && util::HashName(entry->item->Name.c_str(), true) == hash) {
            return entry.get();
        }
    }
    return nullptr;
}

void HOMInventory::Clear() {
    entries.clear();
}

bool HOMInventory::Write(util::AbstractFile& file) {
    if (!util::WriteU32(file, kMagic) || !util::WriteU32(file, static_cast<uint32_t>(entries.size()))) {
        return false;
    }
    for (const auto& entry : entries) {
        if (!WriteSaveText(file, entry->item != nullptr ? entry->item->Name : kUnknownItem) ||
            !WriteSaveI32(file, entry->count) || !WriteSaveI32(file, entry->useCount)) {
            return false;
        }
    }
    return true;
}

bool HOMInventory::Read(vfs::FileData& reader) {
    uint32_t magic = 0;
    if (!util::ReadU32(reader, magic) || magic != kMagic) {
        return false;
    }
    Clear();
    uint32_t count = 0;
    if (!util::ReadU32(reader, count)) {
        return false;
    }
    // Entry by entry: the count comes from the file and reserves nothing.
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        int32_t number = 0;
        int32_t uses = 0;
        if (!ReadSaveText(reader, name) || !ReadSaveI32(reader, number) || !ReadSaveI32(reader, uses)) {
            return false;
        }
        ItemInfo* item = ItemData::Instance().Find(name);
        if (item == nullptr) {
            continue;
        }
        auto entry = std::make_unique<HOMInventoryEntry>();
        entry->item = item;
        entry->count = number;
        entry->useCount = uses;
        entries.push_back(std::move(entry));
    }
    return true;
}

} // namespace hom
