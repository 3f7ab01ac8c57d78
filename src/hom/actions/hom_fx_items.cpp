/*
 * Lets a particle-grid set or a smoke stand in for a room item's image. Init passes the first spec
 * to SetImage, which loads the visual; Update and RenderImage then hand time and drawing on to it
 * while the item is active. For smoke, the visual also drives the item's visibility.
 */
#include "hom/actions/hom_fx_items.h"

#include "foundation/geometry.h"
#include "foundation/screen_values.h"

namespace hom {

namespace {

// What the item's SetImage is first given: the extra text, else the image name, else the item's name.
std::string FirstSpec(const HOMItem& item) {
    if (!item.extra.empty())
        return item.extra;
    if (!item.image.empty())
        return item.image;
    return item.name;
}

constexpr float kHitPixels = 10.0f;

} // namespace

void HOMGraphFXItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                          int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    SetImage(FirstSpec(*this));
}

void HOMGraphFXItem::Update(float dt) {
    HOMItem::Update(dt);
    if (visible && active)
        grids.Tick(dt);
}

void HOMGraphFXItem::RenderImage(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (active && visible)
        grids.Render(offset, zoom);
}

bool HOMGraphFXItem::HitTest(const math::Vec2& point) {
    if (!active || !visible)
        return false;
    // Turns pixels into screen units: with an inverseHeight of 1/1000, 10 pixels make 0.01.
    const float reach = kHitPixels * screen::values.inverseHeight;
    for (const auto& grid : grids.grids)
        for (const vfx::VFXPartGrid::Line& line : grid->lines)
            if (math::DistanceToSegment(line.from, line.to, point) < reach)
                return true;
    return false;
}

void HOMGraphFXItem::SetImage(const std::string& spec) {
    HOMItem::SetImage(spec);
    grids.Load(spec);
}

void HOMSmokeItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                        int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    SetImage(FirstSpec(*this));
}

void HOMSmokeItem::Update(float dt) {
    HOMItem::Update(dt);
    if (active && smoke)
        smoke->Tick(dt);
    // Smoke that is inactive, or was never made, hides the item; a later SetImage with a state
    // name shows it again.
    if (visible && !(smoke && smoke->IsActive()))
        SetVisible(false);
}

void HOMSmokeItem::RenderImage(const math::Vec2& at, const math::Vec2& offset, float zoom) {
    if (!active || !visible || !smoke)
        return;
    // Moves the smoke to the draw position on each call, so that it follows the item.
    smoke->SetPosition(at);
    smoke->Render(offset, zoom);
}

void HOMSmokeItem::SetImage(const std::string& spec) {
    HOMItem::SetImage(spec);
    // A missing smoke object marks the first call, where "puff" loads effects/puff.lua; after that
    // "puff" would select a state. An empty state name still reaches SetState but does not unhide
    // the item.
    if (!smoke) {
        smoke = std::make_unique<HOMSmokeDef>();
        smoke->position = position;
        smoke->Load("effects/" + spec + ".lua");
        return;
    }
    smoke->SetState(spec);
    if (!visible && !spec.empty())
        SetVisible(true);
}

} // namespace hom
