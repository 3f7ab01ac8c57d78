#pragma once
// The base of the line-drawing puzzles: the player draws strokes with the left button held; the base
// keeps them as points a fixed distance apart, draws them as one textured line, lets an optional particle
// effect follow the pen and completes the game once the kind's stroke test accepts the drawing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_base.h"
#include "ui/ui_sprite.h"

namespace part2d {
class ParticleSystem;
}

namespace hom {

struct HOMDrawTarget {
    HOMItem* item = nullptr;
    // Meanings set by the kind.
    int32_t value1 = 0;
    int32_t value2 = 0;
};

struct HOMDrawPoint {
    // Screen fractions.
    math::Vec2 position;
    int32_t strokeId = 0;
    // 0 when made by the base.
    uint8_t flag = 0;
};

class HOMMinigameDrawBase : public HOMMinigameBase {
public:
    static constexpr int kBatchVertices = 20000;

    explicit HOMMinigameDrawBase(HOMRoom* room);
    ~HOMMinigameDrawBase() override;

    bool CanCheatSolve() override;
    void Load(const MinigameInfo* data) override;
    void ReadParams() override;
    void Start() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    void OnClickOutside() override;
    void OnAnimationDone() override;

    // The kind prepares its targets.
    virtual bool Setup() = 0;
    virtual void LoadLineTexture();
    virtual void AddTarget(HOMItem* item, int32_t value1, int32_t value2);
    // 0 keeps every point.
    virtual int GetMaxPoints() { return 1000; }
    // Pixels.
    virtual float GetPointSpacing() { return 12.0f; }
    // Pixels; also the margin kept from the play area's edges.
    virtual float GetLineWidth() { return 4.0f; }
    // ARGB.
    virtual uint32_t GetStrokeColour(int32_t /*strokeId*/) { return 0xFFFFFFFFu; }
    virtual bool ConnectsStrokes() { return false; }
    virtual bool ShowsLine() { return true; }
    virtual bool SkipsStrokeLengthCheck() { return false; }
    virtual bool CanDrawAt(const math::Vec2& /*position*/) { return true; }
    virtual bool CanStartStroke();
    virtual bool ShouldEndStroke();
    virtual void BeginStroke(const math::Vec2& position);
    virtual void ContinueStroke(const math::Vec2& position, float dt);
    virtual void EndStroke(const math::Vec2& position);
    // A negative id removes every stroke.
    virtual void RemoveStroke(int32_t strokeId);
    // The kind's stroke test.
    virtual bool CheckComplete() = 0;
    virtual void OnDrawingAccepted() {}
    virtual bool CanComplete() { return true; }
    virtual void OnPointAdded(const HOMDrawPoint& /*point*/) {}
    virtual void ClampToPlayArea(math::Vec2& position);

    // The first point of the stroke (any stroke for a negative id) closer than radius; -1 when none.
    int FindPointNear(const math::Vec2& position, float radius, int32_t strokeId) const;
    bool IsDrawing() const { return currentPoint >= 0; }

    std::vector<std::unique_ptr<HOMDrawTarget>> targets;
    std::vector<HOMDrawPoint> points;
    // From the particle cache, given back on destruction.
    part2d::ParticleSystem* drawEffect = nullptr;
    ui::UISprite lineImage;
    int32_t lastStrokeId = -1;
    // Index of the newest point while the pen is down; -1 when it is up.
    int32_t currentPoint = -1;
    // The kind's stroke test accepted the drawing.
    bool drawingDone = false;

private:
    void ReleaseDrawEffect();
    // Drops the oldest points before one is added, so that at most max + 1 stay.
    void TrimPoints();
};

} // namespace hom
