#pragma once
// The hidden-object scene. So far the entry lists and counters its saved progress copies, and the two
// item operations a restore needs; playing the scene comes with the mini-game framework's own work.
#include <memory>
#include <vector>

#include "hom/minigame/hom_minigame_base.h"

struct GroupInfo;
struct ItemInfo;

namespace hom {

struct HOMHOItemEntry {
    // None for an item that is not in the room.
    HOMItem* item = nullptr;
    ItemInfo* info = nullptr;
    bool found = false;
};

struct HOMHOGroupEntry {
    GroupInfo* group = nullptr;
    int found = 0;
    int count = 0;
    int roomCount = 0;
    std::vector<HOMItem*> members;
};

class HOMMinigameHO : public HOMMinigameBase {
public:
    // One choice of the subset kind: an item entry or a group entry.
    struct ChosenPair {
        HOMHOItemEntry* item = nullptr;
        HOMHOGroupEntry* group = nullptr;
    };

    // Makes a listed item visible again (items marked to stay hidden stay hidden).
    virtual void ShowItem(HOMItem* /*item*/) {}
    // A found item leaves the scene again when its progress is restored: hidden when visible (its
    // record stored) and marked as collected.
    virtual void HideFoundItem(HOMItem* /*item*/) {}

    std::vector<std::unique_ptr<HOMHOItemEntry>> items;
    std::vector<std::unique_ptr<HOMHOGroupEntry>> groups;
    int kindCounter = 0;
    int externalItemCount = 0;
    int groupCount = 0;
    int listedGroupCount = 0;
    std::vector<ChosenPair> chosenFirst;
    std::vector<ChosenPair> chosenSecond;
};

} // namespace hom
