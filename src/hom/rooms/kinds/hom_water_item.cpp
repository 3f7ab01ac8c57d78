#include "hom/rooms/kinds/hom_water_item.h"

#include "hom/actions/hom_effects.h"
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
            firstUpdate = true;
        }
    }
    initialPosition = position = math::Vec2(0.0f, 0.0f);
    size = math::Vec2(1.0f, 1.0f);
}

void HOMWaterItem::Update(float dt) {
    // The water surface itself comes with the water effect; without one there is nothing to move.
    if (!surface)
        return;
    firstUpdate = false;
    if (!IsVisible())
        return;
    if (pacing.IsDone())
        pacing.remaining = pacing.duration;
    else
        pacing.Advance(dt);
}

void HOMWaterItem::RenderImage(const math::Vec2&, const math::Vec2& offset, float) {
    if (!surface || (room && room->IsEditorActive()))
        return;
    lastOffset = offset;
}

} // namespace hom
