#pragma once
// "col_oddone": many copies of one entry and one odd item; picking the odd item is a correct pick, and
// every correct pick lays a new, larger set out until the record's Rounds picks are made. Hints take
// copies out of play by the difficulty's share.
#include "hom/minigame/hom_minigame_col_pickset.h"

namespace hom {

class HOMMinigameColOddOne : public HOMMinigameColPickSet {
public:
    explicit HOMMinigameColOddOne(HOMRoom* room);
    ~HOMMinigameColOddOne() override;

    int Hint(int mode) override;
    bool UsesSelection() override { return false; }
    void Deal(bool redeal) override;
    bool IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) override;
};

} // namespace hom
