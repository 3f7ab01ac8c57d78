#pragma once
// The ink-blot puzzle: every point the player dabs drops a growing blot into a splash that reveals a
// "to" picture over a "from" picture; the game is done once the blots cover enough of a grid of test
// points over the room. The splash lives in a room item of its own.
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_draw.h"
#include "hom/rooms/hom_item.h"

namespace vfx {
class VFXSplash;
}

namespace hom {

class HOMInkBlotItem : public HOMItem {
public:
    explicit HOMInkBlotItem(HOMRoom* room);
    ~HOMInkBlotItem() override;

    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2& point) override;
    std::string GetKindName() const override { return "mg_inkblot_vx"; }

    // Both items are sprite items with a picture.
    void SetupSplash(HOMItem* from, HOMItem* to);

    std::unique_ptr<vfx::VFXSplash> splash;
    HOMItem* fromItem = nullptr;
    HOMItem* toItem = nullptr;
    // Time since the splash was last drawn: its blots grow in the drawing pass.
    float pendingSeconds = 0.0f;
};

class HOMMinigameInkBlot : public HOMMinigameDrawBase {
public:
    // Test points at most: a tiny blot picture over a large room would make millions.
    static constexpr size_t kMaxGridPoints = 250000;

    explicit HOMMinigameInkBlot(HOMRoom* room);

    void ReadParams() override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    bool Setup() override;
    void LoadLineTexture() override;
    int GetMaxPoints() override { return 0; }
    float GetPointSpacing() override { return pointSpacing; }
    bool ShowsLine() override { return false; }
    bool CanDrawAt(const math::Vec2& position) override;
    bool CheckComplete() override;
    void OnPointAdded(const HOMDrawPoint& point) override;

    // Done when at most floor((1 - ratio) x initial) points are left, the ratio taken as written.
    static bool IsCovered(float correctRatio, int initialCount, int left);

    HOMInkBlotItem* splashItem = nullptr;
    float minTime = 0.5f;
    float maxTime = 1.0f;
    float minScale = 1.0f;
    float maxScale = 2.0f;
    float scaleVariance = 0.1f;
    float correctRatio = 0.8f;
    // Pixels.
    float pointSpacing = 12.0f;
    std::vector<math::Vec2> gridPoints;
    int initialGridCount = 0;
};

} // namespace hom
