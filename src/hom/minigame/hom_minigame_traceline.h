#pragma once
// The trace puzzle: each round shows one picture and lays dots along the spline paths of that round's
// layout; a round is done when the player's strokes cover enough of the dots. Strokes wandering away from
// the dots, or too many strokes, wipe the drawing.
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "hom/minigame/hom_minigame_draw.h"

namespace hom {

struct HOMTraceDot {
    // Screen fractions.
    math::Vec2 position;
    bool covered = false;
};

class HOMMinigameTraceLine : public HOMMinigameDrawBase {
public:
    // Dots laid along one path at most; a layout far beyond the screen cannot make the laying run on.
    static constexpr int kMaxDotsPerPath = 10000;

    explicit HOMMinigameTraceLine(HOMRoom* room);

    void ReadParams() override;
    void Tick(float dt) override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    bool NextRound(int round) override;
    bool Setup() override;
    bool CanStartStroke() override;
    void RemoveStroke(int32_t strokeId) override;
    bool CheckComplete() override;
    void OnDrawingAccepted() override;
    bool CanComplete() override;
    void OnPointAdded(const HOMDrawPoint& point) override;

    virtual void LoadRound(int index);
    // Pixels.
    virtual float GetDotRadius() { return 15.0f; }
    // Seconds.
    virtual float GetRoundDelay() { return 1.0f; }

    // covered / total (1 without dots) reaches the ratio.
    static bool ReachesRatio(int covered, int total, float ratio);
    bool IsRoundDelayRunning() const { return roundDelay.remaining >= 0.0f; }

    std::vector<HOMTraceDot> dots;
    float correctRatio = 0.9f;
    float wrongRatio = 0.0f;
    int drawCount = -1;
    int round = -1;
    math::Counter roundDelay{1.0f, -1.0f};
    // The layout named by each round's list entry, in round order.
    std::vector<std::string> roundLayouts;
};

} // namespace hom
