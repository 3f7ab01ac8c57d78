#pragma once
// The backdrops an overlay can open with: a drop shadow framing it, or a blurred, tinted copy of the scene
// behind it that fades in while the overlay is open and out when it closes. Only the newest blur draws;
// older ones wait, suppressed, until it goes.
#include <memory>
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "hom/actions/hom_overlay.h"
#include "ui/ui_sprite.h"

namespace vfx {
class VFXBlur;
}

namespace hom {

class HOMShadowEffect : public HOMOverlayEffect {
public:
    static constexpr const char* kDefaultImage = "ui_img/dropshadow.png";

    explicit HOMShadowEffect(HOMOverlay* owner) : HOMOverlayEffect(owner) {}
    void Start() override;
    bool Render(const math::Vec2& offset, float zoom) override;

    ui::UISprite picture;
};

class HOMBlurEffect : public HOMOverlayEffect {
public:
    // Opacity gained and lost per second.
    static constexpr float kRiseRate = 2.0f;
    static constexpr float kFallRate = 3.0f;

    HOMBlurEffect(HOMOverlay* owner, float scale, float maxAlpha, int kernel, float tint);
    ~HOMBlurEffect() override;

    void Start() override { skipNextTick = true; }
    void Stop() override;
    void Tick(float dt) override;
    bool Render(const math::Vec2& offset, float zoom) override;
    bool IsBusy() const override { return true; }
    bool NeedsSceneBelow() const override { return alpha < 0.99f; }
    bool DrawsWhileAnimating() const override { return true; }

    // Draws the current framework state's scene into the blur, without this effect's overlay.
    void Capture(bool force);

    // The live blurs, oldest first.
    static const std::vector<HOMBlurEffect*>& LiveBlurs();

    std::unique_ptr<vfx::VFXBlur> blur;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float scale = 0.25f;
    float alpha = 0.0f;
    float maxAlpha = 0.67f;
    int kernel = 5;
    bool fadingOut = false;
    bool suppressed = false;
    bool skipNextTick = false;
};

using HOMOverlayEffectCreator = HOMOverlayEffect* (*)(HOMOverlay* overlay);

// The overlay effects by name (letter case ignored): "shadow" and the six blur kinds.
class HOMOverlayEffectFactory {
public:
    static HOMOverlayEffectFactory& Instance();

    HOMOverlayEffectFactory();
    // Ignored for an empty or already registered name.
    void Register(const std::string& name, HOMOverlayEffectCreator creator);
    // The kind of spec "name[argument]" made for the overlay with its argument; none for an empty spec
    // or an unknown name.
    std::unique_ptr<HOMOverlayEffect> Create(const std::string& spec, HOMOverlay* overlay) const;

private:
    struct Entry {
        HOMOverlayEffectCreator creator = nullptr;
    };
    num::NamedSet<Entry> kinds{true, true};
};

} // namespace hom
