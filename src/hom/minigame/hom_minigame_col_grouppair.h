#pragma once
// "col_grouppair": pairs are collected one group at a time, the groups named by the list entries'
// CustomData; pairs of other groups do not match yet. On the last round a final pair, outside every
// group, comes after the groups. A panel with a message box says what to collect ("COLLECT_" + name).
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_collection.h"

namespace hom {

struct HOMCollectGroup {
    // Index into the game's group names.
    int32_t name = 0;
    std::vector<int32_t> pairIds;
};

class HOMMinigameColGroupPair : public HOMMinigameCollection {
public:
    explicit HOMMinigameColGroupPair(HOMRoom* room);
    ~HOMMinigameColGroupPair() override;

    void Load(const MinigameInfo* data) override;
    void RefreshUI() override;
    int Hint(int mode) override;
    bool AlwaysEndDelay() override { return true; }
    int GetSlotCount() override;
    void Deal(bool redeal) override;
    bool IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) override;
    void OnEntryGathered(const ItemListRow* entry) override;
    void CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) override;

    bool IsInCurrentGroup(const HOMCollectionSlot* slot) const;
    void AddToGroup(const std::string& groupName, int32_t pairId);
    // The group after current (-1: before the first), dropping current first in random order; -1 when
    // no group is left, which is the final stage.
    int32_t NextGroup(int32_t current, bool random);
    // The text id of what is to be collected now; empty when there is nothing to say.
    std::string CollectText() const;

    std::vector<std::string> groupNames;
    std::vector<HOMCollectGroup> groups;
    int32_t currentGroup = -1;
    bool randomGroupOrder = false;
    // The text last shown: a message box that is a prompt would otherwise open again on every click.
    std::string shownText;

private:
    int FindGroupName(const std::string& name) const;
};

} // namespace hom
