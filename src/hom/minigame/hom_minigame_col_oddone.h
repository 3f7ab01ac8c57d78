#pragma once
// "col_oddone": many copies of one entry and one odd item; picking the odd item is a correct pick, and
// every correct pick lays a new, larger set out until the record's Rounds picks are made. Hints take
// copies out of play by the difficulty's share.
#include "hom/minigame/hom_minigame_collection.h"

namespace hom {

class HOMMinigameColOddOne : public HOMMinigameCollection {
public:
    explicit HOMMinigameColOddOne(HOMRoom* room);
    ~HOMMinigameColOddOne() override;

    // The game counts its rounds (picks) itself.
    bool NextRound(int round) override;
    bool IsRoundInRange(int min, int max) override;
    int Hint(int mode) override;
    bool UsesSelection() override { return false; }
    bool EndsRoundOnMatch() override { return true; }
    int GetSlotCount() override;
    void Deal(bool redeal) override;
    bool IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) override;
    void CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) override;

    // Items taken out of play by hints since the last correct pick.
    int32_t hintRemoved = 0;
};

} // namespace hom
