#pragma once
// A close-up view with nothing to solve: the player looks, perhaps picks something up, and leaves it by
// clicking outside (unless the record turns that off).
#include "hom/minigame/hom_minigame_base.h"

namespace hom {

class HOMMinigameCloseup : public HOMMinigameBase {
public:
    static constexpr int kKindCode = 2;

    explicit HOMMinigameCloseup(HOMRoom* room = nullptr);
    ~HOMMinigameCloseup() override;

    bool CanCheatSolve() override { return false; }
    void Load(const MinigameInfo* data) override;
    using HOMMinigameBase::Load;
    bool CheckDone() override { return false; }
    void RefreshUI() override {}
    void Solve() override;
    void OnClickOutside() override;
    bool IsCloseup() override { return true; }

    bool disableClickClose = false;
};

} // namespace hom
