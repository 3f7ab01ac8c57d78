#pragma once
// "col_onlypair": two copies of one entry among singles; the player finds the only pair. Each found
// pair lays a new set out until the record's Rounds pairs are found; hints take singles out of play.
#include "hom/minigame/hom_minigame_collection.h"

namespace hom {

class HOMMinigameColOnlyPair : public HOMMinigameCollection {
public:
    explicit HOMMinigameColOnlyPair(HOMRoom* room);
    ~HOMMinigameColOnlyPair() override;

    // The game counts its rounds (found pairs) itself.
    bool NextRound(int round) override;
    bool IsRoundInRange(int min, int max) override;
    int Hint(int mode) override;
    bool EndsRoundOnMatch() override { return true; }
    int GetSlotCount() override;
    void Deal(bool redeal) override;
    bool IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) override;
    void CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) override;

    // Items taken out of play by hints since the last found pair.
    int32_t hintRemoved = 0;
};

} // namespace hom
