#pragma once
// A test-only drawing kind, never registered in the game: it accepts the drawing once a stroke passes
// near its one target point, and lets the tests set the base's tuning answers.
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_draw.h"

namespace draw_test {

class TestDraw : public hom::HOMMinigameDrawBase {
public:
    using HOMMinigameDrawBase::HOMMinigameDrawBase;

    bool Setup() override {
        ++setups;
        return true;
    }
    bool CheckComplete() override { return FindPointNear(goal, goalRadius, -1) >= 0; }
    int GetMaxPoints() override { return maxPoints; }
    bool ConnectsStrokes() override { return connects; }
    bool SkipsStrokeLengthCheck() override { return skipsLengthCheck; }
    uint32_t GetStrokeColour(int32_t strokeId) override {
        return strokeId % 2 == 0 ? evenColour : HOMMinigameDrawBase::GetStrokeColour(strokeId);
    }
    void OnDrawingAccepted() override { ++accepted; }
    void OnComplete() override {
        ++completions;
        HOMMinigameDrawBase::OnComplete();
    }

    int setups = 0;
    int accepted = 0;
    int completions = 0;
    int maxPoints = 1000;
    bool connects = false;
    bool skipsLengthCheck = false;
    uint32_t evenColour = 0xFFFFFFFFu;
    // Far away: nothing is accepted unless a test moves it.
    math::Vec2 goal{-5.0f, -5.0f};
    float goalRadius = 0.02f;
};

} // namespace draw_test
