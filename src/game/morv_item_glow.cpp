/*
 * Draws two kinds of item highlight: a pressed picture shown while mouse button 0 is held, and a
 * tinted glow whose strength rises and falls. MORVRegisterItemGlows gives the factory a name and a
 * Create function for each. Tick moves the glow's level, and RenderFront places the sprite over
 * the item when it draws and then puts its size back, since the sprite is kept between frames.
 */
#include "game/morv_item_glow.h"

#include <new>

#include "foundation/mouse.h"
#include "hom/rooms/hom_item.h"

namespace {
// Expects 0 to 1: 0.5 gives 127 in the top byte, and a level of 2 would overflow it.
uint32_t AlphaOf(float level) {
    return uint32_t(int(level * 255.0f)) << 24;
}

// Where the item is drawn: a scrolled or zoomed room moves its items on the screen.
math::Vec2 OnScreen(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    return (position - offset) * zoom;
}
} // namespace

MORVItemSelectedSprite::MORVItemSelectedSprite(hom::HOMItem* owner) : hom::HOMItemGlow(owner) {
    if (item)
        sprite.Setup(item->name + "_pressed", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

MORVItemSelectedSprite::~MORVItemSelectedSprite() {
    sprite.Release();
}

hom::HOMItemGlow* MORVItemSelectedSprite::Create(hom::HOMItem* item) {
    return new (std::nothrow) MORVItemSelectedSprite(item);
}

bool MORVItemSelectedSprite::RenderFront(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (!input::Mouse::Instance().IsButtonDown(0))
        return true;
    if (item)
        sprite.pos = OnScreen(item->GetPos(true), offset, zoom);
    const math::Vec2 natural = sprite.size;
    sprite.size = natural * zoom;
    sprite.Render();
    sprite.size = natural;
    return true;
}

MORVInnerGlow::MORVInnerGlow(hom::HOMItem* owner) : hom::HOMItemGlow(owner) {
    if (item)
        sprite.Setup(item->name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    naturalSize = sprite.size;
}

MORVInnerGlow::~MORVInnerGlow() {
    sprite.Release();
}

hom::HOMItemGlow* MORVInnerGlow::Create(hom::HOMItem* item) {
    return new (std::nothrow) MORVInnerGlow(item);
}

void MORVInnerGlow::Tick(float dt) {
    // Once the peak is reached, target becomes 0 and the level falls; at the bottom restTarget
    // becomes the next peak, so a value above 0 pulses on and 0 lets the glow die out.
    if (level < target) {
        level += dt * kRate;
        if (level >= target) {
            level = target;
            target = 0.0f;
        }
    } else {
        level -= dt * kRate;
        if (level <= target) {
            level = target;
            target = restTarget;
        }
    }
}

bool MORVInnerGlow::RenderItem(const math::Vec2&, const math::Vec2&, float) {
    return true;
}

bool MORVInnerGlow::RenderFront(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (!item)
        return true;
    savedPos = sprite.pos;
    sprite.pos = OnScreen(item->GetPos(true) + naturalSize * 0.5f, offset, zoom);
    sprite.size = naturalSize * zoom;
    sprite.RenderRotated();
    sprite.additive = true;
    sprite.color = AlphaOf(level) | kTint;
    sprite.RenderRotated();
    sprite.RenderRotated();
    sprite.additive = false;
    // This colour is left for the plain first pass of the next call; the two additive passes above
    // use the tint.
    sprite.color = AlphaOf(finalAlpha) | 0xFFFFFFu;
    sprite.pos = savedPos;
    sprite.size = naturalSize;
    return true;
}

void MORVRegisterItemGlows() {
    hom::HOMItemGlowFactory& glows = hom::HOMItemGlowFactory::Instance();
    glows.Register("SelectedSprite", &MORVItemSelectedSprite::Create, false);
    glows.Register("InnerGlow", &MORVInnerGlow::Create, false);
}
