#pragma once
// The developer's content report: errors that content checks find, kept as {kind, message}. The checks
// run only while the switch is on; the system itself never turns it on, and nothing reads the entries.
#include <string>
#include <vector>

#include "foundation/named_set.h"

struct ItemInfo;

namespace hom {

class HOMItem;

class HOMContentReport {
public:
    struct Entry {
        std::string message;
        int kind = 0;
    };
    // A sprite item whose picture is missing.
    static constexpr int kMissingImage = 2;
    // A mini-game's own content check.
    static constexpr int kDataError = 3;
    // An item whose name does not start with its room's name.
    static constexpr int kForeignItem = 5;

    static HOMContentReport& Instance();
    // Tests only: every entry and seen record dropped.
    static void ResetForTests();

    HOMContentReport() = default;
    HOMContentReport(const HOMContentReport&) = delete;
    HOMContentReport& operator=(const HOMContentReport&) = delete;

    void AddEntry(int kind, const std::string& message);
    void AddDataError(const std::string& message) { AddEntry(kDataError, message); }
    // The room loader's check of a room's items, run only while CheckSwitch is on.
    bool CheckRoomItems(const std::string& roomName, const std::vector<HOMItem*>& items);
    // The room part of an item name: "park_key" -> "park", "park_b_key" -> "park_b",
    // "park_cutscene_door" -> "park_cutscene", "park_old_key" -> "park".
    static std::string GetNamePrefix(const std::string& name);

    static inline bool CheckSwitch = false;

    std::vector<Entry> entries;
    num::NamedSet<std::vector<std::string>> lists{true, true};
    std::string name;
    // The item records the room check went through; the item table keeps owning them.
    num::NamedSet<ItemInfo> seenItems{false, true};
};

} // namespace hom
