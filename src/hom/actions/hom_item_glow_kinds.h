#pragma once
// The glow kinds the factory registers. Levels run from 0 to 1; "px" is one screen pixel in screen
// fractions.
#include <string>

#include "foundation/color.h"
#include "hom/actions/hom_item_glow.h"
#include "ui/ui_sprite.h"

namespace part2d {
class ParticleSystem;
struct Particle;
} // namespace part2d

namespace hom {

// "default", "glow": a white additive pulse raised while the item is highlighted.
class HOMItemGlowPulse : public HOMItemGlow {
public:
    using HOMItemGlow::HOMItemGlow;
    void Init() override;
    void Start() override;
    void Stop() override {}
    void Tick(float dt) override;
    void OnHighlighted() override;
    int64_t GetColor() const override;

    float level = 0.0f;
    float decay = 10.0f;
    float riseFactor = 2.0f;
    float maxAlpha = 1.0f;
};

// "spec_glow*": the item fades against its tinted front pass and back, between 0.1 and 0.9.
class HOMItemGlowCycle : public HOMItemGlow {
public:
    HOMItemGlowCycle(HOMItem* item, int code) : HOMItemGlow(item), code(code) {}
    void Tick(float dt) override;
    bool RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    int64_t GetColor() const override;

    float level = 0.9f;
    float direction = -1.0f;
    float speed = 1.5f;
    int code = 0;
};

// "highlight*": a white additive tint that fades in while on and out after Stop.
class HOMItemGlowHighlight : public HOMItemGlow {
public:
    HOMItemGlowHighlight(HOMItem* item, float speed) : HOMItemGlow(item), speed(speed) {}
    void Start() override;
    void Stop() override { rising = false; }
    void Tick(float dt) override;
    int64_t GetColor() const override;

    float level = 0.0f;
    float speed = 4.0f;
    bool rising = false;
};

// "colorize*": the highlight fade in a coloured tint.
class HOMItemGlowColorize : public HOMItemGlowHighlight {
public:
    HOMItemGlowColorize(HOMItem* item, int code) : HOMItemGlowHighlight(item, 10.0f), code(code) {}
    int64_t GetColor() const override;

    int code = 0;
};

// "spectral*": the colorize fade with the item's own image fading out as the tint comes in.
class HOMItemGlowSpectral : public HOMItemGlowColorize {
public:
    using HOMItemGlowColorize::HOMItemGlowColorize;
    bool RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
};

// "float": the item lifts up and to the left off its own shadow.
class HOMItemGlowFloat : public HOMItemGlow {
public:
    using HOMItemGlow::HOMItemGlow;
    void Start() override;
    void Stop() override { rising = false; }
    void Tick(float dt) override;
    bool RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool IsAdditive() const override { return false; }
    bool GetOffset(math::Vec2& out) const override;
    bool CanTakeOverFrom(const HOMItemGlow*) const override { return level < 0.05f; }
    bool CanSwitchTo(const HOMItemGlow*) const override { return level < 0.05f; }
    math::Vec2 Displacement() const;

    float shadowAlpha = 0.75f;
    float level = 0.0f;
    float speed = 4.0f;
    float scaleGain = 0.05f;
    bool rising = false;
};

// "sprite": another picture in the item's place.
class HOMItemGlowSprite : public HOMItemGlow {
public:
    using HOMItemGlow::HOMItemGlow;
    void Init() override;
    bool RenderItem(const math::Vec2&, const math::Vec2&, float) override { return true; }
    bool RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;

    ui::UISprite picture;
};

// "button": a normal picture, and a pressed one while the left button is held.
class HOMItemGlowButton : public HOMItemGlow {
public:
    using HOMItemGlow::HOMItemGlow;
    void Init() override;
    bool RenderItem(const math::Vec2&, const math::Vec2&, float) override { return true; }
    bool RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;

    ui::UISprite normal;
    ui::UISprite pressed;
};

// "animate": a biped item plays another animation while on.
class HOMItemGlowAnimate : public HOMItemGlow {
public:
    using HOMItemGlow::HOMItemGlow;
    void Init() override;
    void Start() override;
    void Stop() override;
    bool RenderFront(const math::Vec2&, const math::Vec2&, float) override { return true; }

    std::string savedAnimation;
};

// "throb": the item swells by up to a tenth and back.
class HOMItemGlowThrob : public HOMItemGlow {
public:
    using HOMItemGlow::HOMItemGlow;
    void Start() override;
    void Tick(float dt) override;
    bool RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    int64_t GetColor() const override;
    bool IsAdditive() const override { return false; }
    bool CanTakeOverFrom(const HOMItemGlow*) const override { return level < 0.05f; }
    bool CanSwitchTo(const HOMItemGlow*) const override { return level < 0.05f; }

    float level = 0.0f;
    float speed = 3.0f;
    float maxScale = 1.1f;
    float direction = 1.0f;
};

// "partfx", "partfx_in": a particle sparkle over the item's box ("partfx_in" only inside its shape).
class HOMItemGlowParticles : public HOMItemGlow {
public:
    HOMItemGlowParticles(HOMItem* item, bool inside) : HOMItemGlow(item), inside(inside) {}
    ~HOMItemGlowParticles() override;
    void Init() override;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool IsAdditive() const override { return false; }

    part2d::ParticleSystem* system = nullptr;
    bool emitting = false;
    bool inside = false;

private:
    static void KillOutside(part2d::Particle* particle, void* user);
};

// "outline": a black border of about 8 pixels round the item.
class HOMItemGlowOutline : public HOMItemGlow {
public:
    using HOMItemGlow::HOMItemGlow;
    void Start() override;
    bool RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool IsAdditive() const override { return false; }

    float scale = 1.0f;
    bool measured = false;
};

// "bobbing": the item rises and sinks; it hands over only near a rest point of its cycle.
class HOMItemGlowBobbing : public HOMItemGlow {
public:
    using HOMItemGlow::HOMItemGlow;
    void Start() override;
    void Tick(float dt) override;
    bool RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool RenderFront(const math::Vec2&, const math::Vec2&, float) override { return true; }
    int64_t GetColor() const override;
    bool IsAdditive() const override { return false; }
    bool CanTakeOverFrom(const HOMItemGlow*) const override { return IsAtRest(); }
    bool CanSwitchTo(const HOMItemGlow*) const override { return IsAtRest(); }
    virtual float GetBobOffset() const;
    virtual bool IsAtRest() const;

    float phase = 0.0f;
    float amplitude = 8.0f;
    float speed = 1.0f;
};

// "video": a video item plays another clip while on.
class HOMItemGlowVideo : public HOMItemGlow {
public:
    using HOMItemGlow::HOMItemGlow;
    void Start() override;
    void Stop() override;

    std::string savedClip;
    bool playing = false;
};

} // namespace hom
