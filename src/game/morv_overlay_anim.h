#pragma once
// The game's close-up animations: "morv_zoomfadein" grows an overlay out of the room item named by its
// argument to full screen while fading it in, "morv_zoomfadeout" shrinks it back onto the item while
// fading it out and then closes it. Each draws the overlay through a render target the size of the next
// powers of two above the screen.
#include <string>

#include "foundation/vec2.h"
#include "hom/actions/hom_overlay.h"

class ImageCache;

class MORVOverlayAnim : public hom::HOMOverlayAnim {
public:
    static constexpr float kDuration = 0.5f;
    static constexpr const char* kZoomIn = "morv_zoomfadein";
    static constexpr const char* kZoomOut = "morv_zoomfadeout";

    // Registers the two kinds with the overlay-animation factory.
    static void Register(hom::HOMOverlayAnimFactory& factory);

    MORVOverlayAnim(hom::HOMOverlay* overlay, float from, float to, bool closes);
    ~MORVOverlayAnim() override;

    void Start() override;
    void Finish() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;

    float GetAlpha() const;
    math::Vec2 GetSize(float scale) const;
    ImageCache* GetTarget() const { return target; }

    float from;
    float to;
    math::Vec2 offset{0.0f, 0.0f};
    math::Vec2 targetPoint{0.5f, 0.5f};
    int targetWidth = 1024;
    int targetHeight = 1024;
    bool scaleFixed = false;
    bool alphaFixed = false;
    bool closes;

private:
    void FindTargetPoint();

    ImageCache* target = nullptr;
};
