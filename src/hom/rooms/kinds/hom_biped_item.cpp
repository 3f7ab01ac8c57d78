/*
 * Shows a skeletal animation in place of an item's picture. Update advances the skeleton unless
 * the item is frozen, and both render paths first call Place, then set colour and blending on the
 * one shared biped before drawing it.
 */
#include "hom/rooms/kinds/hom_biped_item.h"

#include "foundation/color.h"
#include "hom/actions/hom_item_glow.h"

namespace hom {

HOMBipedItem::HOMBipedItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMBipedItem::~HOMBipedItem() = default;

void HOMBipedItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                        int height, int itemDepth, const std::string& itemExtra) {
    if (!itemExtra.empty())
        SetImage(itemExtra);
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
}

void HOMBipedItem::Update(float dt) {
    if (!frozen)
        biped.Tick(dt);
    HOMItem::Update(dt);
}

void HOMBipedItem::Place(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    // The zoom applies after the view offset is taken off. An item at (100, 50) of size (40, 80),
    // with offset (20, 0) and zoom 2, puts the biped at (200, 260).
    biped.position = (itemPosition + math::Vec2(size.x * 0.5f, size.y) - offset) * zoom;
    biped.scale = zoom;
}

void HOMBipedItem::RenderImage(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    Place(itemPosition, offset, zoom);
    // The item's alpha is not applied to bipeds.
    biped.color = math::PackColor(color.r, color.g, color.b, color.a);
    biped.additive = false;
    biped.Render(math::Vec2(0.0f, 0.0f));
}

void HOMBipedItem::RenderFront(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    Place(itemPosition, offset, zoom);
    HOMItemGlow* glowNow = GetCurrentGlow();
    // Without a current glow the front pass still draws additively. The flag is cleared after
    // drawing because the same biped serves the normal pass.
    biped.additive = glowNow ? glowNow->IsAdditive() : true;
    const math::Color tinted = GlowTint(glowNow, color);
    biped.color = math::PackColor(tinted.r, tinted.g, tinted.b, tinted.a);
    biped.Render(math::Vec2(0.0f, 0.0f));
    biped.additive = false;
}

bool HOMBipedItem::HitTest(const math::Vec2& point) {
    // The base test must pass before the skeleton is asked, so a point it refuses never hits.
    if (!HOMItem::HitTest(point))
        return false;
    biped.SetPixelHitTest(true, false);
    return biped.HitTest(point, GetClickTolerance()) != nullptr;
}

void HOMBipedItem::SetImage(const std::string& imageName) {
    HOMItem::SetImage(imageName);
    biped.SetAnimation(imageName, true);
    biped.LoadImages();
}

} // namespace hom
