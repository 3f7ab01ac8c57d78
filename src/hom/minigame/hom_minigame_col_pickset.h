#pragma once
// The collection games that lay a new set out per pick (odd one out, only pair): they count their own
// picks as rounds, scale each set by the picks made, and let hints take spare items out of play.
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_collection.h"

struct ItemListRow;

namespace hom {

class HOMMinigameColPickSet : public HOMMinigameCollection {
public:
    explicit HOMMinigameColPickSet(HOMRoom* room);
    ~HOMMinigameColPickSet() override;

    bool NextRound(int round) override;
    bool IsRoundInRange(int min, int max) override;
    bool EndsRoundOnMatch() override { return true; }
    int GetSlotCount() override;
    void CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) override;

    // Items taken out of play by hints since the last correct pick.
    int32_t hintRemoved = 0;

protected:
    // The set's special entry: the record's reward on the last pick, else a random static-then-plain one;
    // empty when there is none.
    std::string TakeSpecialEntry(std::vector<const ItemListRow*>& statics,
                                 std::vector<const ItemListRow*>& plain);
    // Takes the difficulty's share of the spare items out of play; -1 while fewer than two spares are
    // left (the kind then hints its answer), else what Hint returns.
    int RemoveSpares();
};

} // namespace hom
