#pragma once
// "col_onlypair": two copies of one entry among singles; the player finds the only pair. Each found
// pair lays a new set out until the record's Rounds pairs are found; hints take singles out of play.
#include "hom/minigame/hom_minigame_col_pickset.h"

namespace hom {

class HOMMinigameColOnlyPair : public HOMMinigameColPickSet {
public:
    explicit HOMMinigameColOnlyPair(HOMRoom* room);
    ~HOMMinigameColOnlyPair() override;

    int Hint(int mode) override;
    void Deal(bool redeal) override;
    bool IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) override;
};

} // namespace hom
