#pragma once
// "untangle": nodes on layout waypoints joined by lines; the player drags nodes until no two lines
// cross. A game may play several rounds, round k (from 2 on) on the layout Layout + "_k"; between rounds
// the lines fade out and the next layout's lines fade in.
#include "foundation/counter.h"
#include "hom/minigame/hom_minigame_links.h"

namespace hom {

class HOMMinigameUntangle : public HOMMinigameLinksBase {
public:
    static constexpr float kFadeSeconds = 1.0f;

    explicit HOMMinigameUntangle(HOMRoom* room = nullptr);

    void Load(const MinigameInfo* data) override;
    void Tick(float dt) override;
    void Solve() override;
    bool IsRoundInRange(int min, int max) override;
    int Hint(int mode) override;
    bool IsBusy() override;
    void DropNode(HOMLinkNode* node) override;
    // The rounds are the kind's own: the holder must not restart a finished game as its next round.
    bool NextRound(int /*round*/) override { return false; }
    bool IsLinksSolved() override { return IsFinished(); }

    virtual bool IsFinished();
    virtual void LoadNextRound();
    // No two links cross; fewer than two links never count as untangled.
    bool IsUntangled();

    // Rounds solved so far, which is also the index of the round in play.
    int round = 0;
    int roundCount = 1;
    bool solved = false;
    bool nextRoundPending = false;
    math::Counter fade{kFadeSeconds};
    bool fadingOut = false;
    bool disableHint = false;
};

} // namespace hom
