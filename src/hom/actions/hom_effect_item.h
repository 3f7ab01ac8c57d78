#pragma once
// The "effect" room item: hosts one item effect over a source item's rectangle (hints, sparkles,
// combination effects, effects placed by actions).
#include <memory>

#include "hom/actions/hom_effects.h"
#include "hom/rooms/hom_item.h"

namespace hom {

class HOMEffectItem : public HOMItem {
public:
    HOMEffectItem(HOMRoom* room, HOMItem* source);
    ~HOMEffectItem() override;

    // The name and image name the item is given are the effect's kind.
    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2&) override { return false; }
    std::string GetKindName() const override { return "effect"; }
    void* GetKindData() override { return effect.get(); }

    HOMItemEffect* GetEffect() const { return effect.get(); }

    HOMItem* source = nullptr;
    HOMItem* target = nullptr;
    bool selfTarget = false;

private:
    std::unique_ptr<HOMItemEffect> effect;
};

} // namespace hom
