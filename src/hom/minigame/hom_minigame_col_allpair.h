#pragma once
// "col_allpair": every pair on the board is matched; on the last round an odd item (the reward, or a
// random entry) lies among them and the game ends when it is picked after the last pair.
#include "hom/minigame/hom_minigame_collection.h"

namespace hom {

class HOMMinigameColAllPair : public HOMMinigameCollection {
public:
    explicit HOMMinigameColAllPair(HOMRoom* room);
    ~HOMMinigameColAllPair() override;

    void Load(const MinigameInfo* data) override;
    void Stop() override;
    void Tick(float dt) override;
    void Solve() override;
    int Hint(int mode) override;
    int GetSlotCount() override;
    void Deal(bool redeal) override;
    bool IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) override;
    bool CompletesWhenMatched() override;

    HOMCollectionSlot* oddSlot = nullptr;
    bool glowOddItem = false;
};

} // namespace hom
