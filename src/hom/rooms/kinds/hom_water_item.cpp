/*
 * Hosts a room water effect and disturbs it from the mouse. Init starts the effect and keeps its
 * water object; without a room or that object, updating and drawing do nothing. While the item
 * shows, Update splashes at the pointer each time the pacing counter runs out, then refills the
 * counter with the water's own wave time.
 */
#include "hom/rooms/kinds/hom_water_item.h"

#include "foundation/mouse.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_room_water.h"
#include "hom/rooms/hom_room.h"

namespace hom {

HOMWaterItem::HOMWaterItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMWaterItem::~HOMWaterItem() = default;

void HOMWaterItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                        int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    if (room) {
        effect = room->AddRoomEffect("water[" + itemExtra + "]");
        if (effect) {
            surface = effect->GetEffectObject();
            if (surface)
                static_cast<HOMWaterController*>(surface)->depth = itemDepth;
            firstUpdate = true;
        }
    }
    // Set after the base Init, which was given the script's rectangle, so that the item covers the
    // whole screen instead.
    initialPosition = position = math::Vec2(0.0f, 0.0f);
    size = math::Vec2(1.0f, 1.0f);
}

void HOMWaterItem::Update(float dt) {
    if (!surface)
        return;
    firstUpdate = false;
    const bool shown = IsVisible();
    // The water runs only while its item shows.
    if (effect)
        effect->active = shown;
    if (!shown)
        return;
    auto* water = static_cast<HOMWaterController*>(surface);
    const input::Mouse& mouse = input::Mouse::Instance();
    const input::MouseButton& left = mouse.buttons[input::Mouse::kLeft];
    // A fresh press ends the wait, so the click splashes in this update rather than at the next
    // wave.
    if (left.changed && left.down)
        pacing.remaining = -1.0f;
    if (pacing.IsDone()) {
        water->Splash(left.down, mouse.GetPosition(), true);
        pacing.duration = pacing.remaining = water->GetWaveTime();
    } else {
        pacing.Advance(dt);
    }
}

void HOMWaterItem::RenderImage(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (!surface || (room && room->IsEditorActive()))
        return;
    static_cast<HOMWaterController*>(surface)->Render(offset, zoom);
    lastOffset = offset;
}

} // namespace hom
