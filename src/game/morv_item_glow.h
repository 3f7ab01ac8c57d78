#pragma once
// The game's two item glows: the "_pressed" picture shown while the left button is held, and a soft
// cyan pulse drawn over the item's own picture.
#include "foundation/vec2.h"
#include "hom/actions/hom_item_glow.h"
#include "ui/ui_sprite.h"

class MORVItemSelectedSprite : public hom::HOMItemGlow {
public:
    explicit MORVItemSelectedSprite(hom::HOMItem* item);
    ~MORVItemSelectedSprite() override;

    static hom::HOMItemGlow* Create(hom::HOMItem* item);

    bool RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;

    const ui::UISprite& GetSprite() const { return sprite; }

private:
    ui::UISprite sprite;
};

class MORVInnerGlow : public hom::HOMItemGlow {
public:
    static constexpr float kRate = 0.5f;
    static constexpr float kPeak = 0.5f;
    static constexpr float kRest = 0.4f;
    static constexpr uint32_t kTint = 0x4CE5FFu;

    explicit MORVInnerGlow(hom::HOMItem* item);
    ~MORVInnerGlow() override;

    static hom::HOMItemGlow* Create(hom::HOMItem* item);

    void Tick(float dt) override;
    bool RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;

    float GetLevel() const { return level; }
    float GetTarget() const { return target; }
    const ui::UISprite& GetSprite() const { return sprite; }

private:
    ui::UISprite sprite;
    float level = 0.0f;
    float restTarget = kRest;
    float target = kPeak;
    float finalAlpha = 1.0f;
    math::Vec2 naturalSize;
    math::Vec2 savedPos;
};

// Registers the two glows, without replacing kinds of the same name.
void MORVRegisterItemGlows();
