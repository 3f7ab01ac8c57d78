#include "hom/actions/hom_effect_item.h"

namespace hom {

HOMEffectItem::HOMEffectItem(HOMRoom* itemRoom, HOMItem* sourceItem)
    : HOMItem(itemRoom), source(sourceItem) {}

HOMEffectItem::~HOMEffectItem() = default;

void HOMEffectItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                         int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    effect = HOMItemEffectFactory::Instance().Create(itemName, room);
    if (effect)
        effect->Start();
}

void HOMEffectItem::Update(float dt) {
    if (effect && !frozen)
        effect->Tick(dt);
    HOMItem::Update(dt);
}

void HOMEffectItem::RenderImage(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (effect && effect->active)
        effect->Render(offset, zoom);
}

} // namespace hom
