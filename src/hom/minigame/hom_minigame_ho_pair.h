#pragma once
// The hidden-object game of pairs: the player selects one item of a pair and then its partner; both are
// found together. Item-list entries with the same CustomData text form a pair.
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_ho.h"

namespace hom {

struct HOMHOPair {
    // The pair's CustomData text.
    std::string name;
    HOMItem* first = nullptr;
    HOMItem* second = nullptr;

    bool IsComplete() const { return first != nullptr && second != nullptr; }
};

class HOMMinigameHOPair : public HOMMinigameHO {
public:
    explicit HOMMinigameHOPair(HOMRoom* room = nullptr);
    ~HOMMinigameHOPair() override;

    void ReadParams() override;
    void Solve() override;
    bool LoadState(const MinigameInfo& data) override;
    int ClickItem(HOMMinigameItem& gameItem) override;
    int HintTarget(std::unique_ptr<HOMGameItem>* target) override;
    void OnClickEmpty() override;
    void BuildItemSet() override;
    bool HidesUnlistedItems() override { return true; }

    // Letter case ignored.
    HOMHOPair* FindPairByName(const std::string& name) const;
    HOMHOPair* FindPairOf(const HOMItem* item) const;

    std::vector<std::unique_ptr<HOMHOPair>> pairs;
    HOMHOPair* currentPair = nullptr;
    bool toggleSelection = false;
    bool resetOnWrong = false;

private:
    void Deselect(HOMHOPair* pair);
    void CompletePair(HOMHOPair* pair);
};

} // namespace hom
