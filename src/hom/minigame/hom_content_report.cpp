/*
 * Collects content errors as entries of one shared report, created on first use. The room check
 * looks up each item's record, then tests its picture and compares the room part of its name with
 * the room. Findings are only recorded: the check returns true whatever it found.
 */
#include "hom/minigame/hom_content_report.h"

#include <memory>
#include <strings.h>

#include "foundation/vfs.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"

namespace hom {

namespace {

std::unique_ptr<HOMContentReport>& Slot() {
    static std::unique_ptr<HOMContentReport> report;
    return report;
}

} // namespace

HOMContentReport& HOMContentReport::Instance() {
    std::unique_ptr<HOMContentReport>& report = Slot();
    if (!report) {
        report = std::make_unique<HOMContentReport>();
    }
    return *report;
}

void HOMContentReport::ResetForTests() {
    Slot().reset();
    CheckSwitch = false;
}

void HOMContentReport::AddEntry(int kind, const std::string& message) {
    entries.push_back(Entry{message, kind});
}

std::string HOMContentReport::GetNamePrefix(const std::string& itemName) {
    const size_t p = itemName.find('_');
    // A name without an underscore, or starting with one, has no room part, so the room check
    // reports it in any named room.
    if (p == std::string::npos || p == 0) {
        return std::string();
    }
    const std::string rest = itemName.substr(p + 1);
    const size_t q = rest.find('_');
    // For "park_b_key" p is 4 and q is 1, so the first 6 characters, "park_b", are returned. In
    // "park_b" no second underscore follows, so "b" counts as the item and the result is "park".
    if (q != std::string::npos && q >= 1) {
        const std::string middle = rest.substr(0, q);
        // A one-letter part names a room variant ("park_b"), and cut-scene items have rooms of their own.
        if (middle.size() == 1 || ::strcasecmp(middle.c_str(), "cutscene") == 0) {
            return itemName.substr(0, p + 1 + q);
        }
    }
    return itemName.substr(0, p);
}

bool HOMContentReport::CheckRoomItems(const std::string& roomName, const std::vector<HOMItem*>& items) {
    for (HOMItem* item : items) {
        if (item == nullptr) {
            continue;
        }
        ItemInfo* record = ItemData::Instance().Find(item->name);
        // Items without a record skip every check, the name comparison included.
        if (record == nullptr) {
            continue;
        }
        if (item->GetKindName() == "sprite") {
            bool isSprite = false;
            const std::string path = item->GetImagePath(isSprite);
            if (!vfs::VFS::Instance().Exists(path)) {
                AddEntry(kMissingImage, record->Name);
            }
        }
        // The match is exact: "park_b_key" in the room "park" is reported.
        if (GetNamePrefix(item->name) != roomName) {
            AddEntry(kForeignItem, "Item " + item->name + " in the room " + roomName);
        }
        seenItems.Add(record->Name, record);
    }
    return true;
}

} // namespace hom
