#pragma once
// "layergroup": overlapping room items on different layers; a click sends an item to the lowest layer.
// The game is won when the items of each group (their list entry's CustomData) lie on consecutive layers.
// The deal is made again until it does not read as won.
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_layer.h"

namespace hom {

class HOMMinigameLayerGroup : public HOMMinigameLayerBase {
public:
    explicit HOMMinigameLayerGroup(HOMRoom* room = nullptr) : HOMMinigameLayerBase(room) {}

    void Solve() override;
    void BuildEntries() override;
    void Shuffle() override;
    bool CanSelect(HOMLayerEntry* /*entry*/) override { return true; }
    bool IsEntryCorrect(HOMLayerEntry* entry) override;
    bool AllCorrect() override;
    void MoveToLayer(HOMLayerEntry* entry, int layer) override;

    // The entry's group: its list entry's CustomData.
    const std::string& GroupOf(const HOMLayerEntry* entry) const;
    // Every group's items lie on consecutive layers (the test of AllCorrect, changed or not).
    bool IsGrouped() const;
    // The stacking as the player sees it, which of each two overlapping items lies in front, is also that
    // of a stacking in which every group lies together: a few clicks that change nothing to be seen win.
    bool LooksGrouped() const;

    // Deals made before the shuffle settles for one that looks grouped.
    static constexpr int kDealTries = 64;

    // Group names by the entries' value.
    std::vector<std::string> groups;
    // The arrangement changed since the last completion test.
    bool changed = false;
};

} // namespace hom
