#pragma once
// The water item ("waterfx", reported as "water"): starts the room effect "water[<extra>]", covers the
// screen and draws the water at its depth; the pointer and clicks disturb the water the effect hosts.
#include "foundation/counter.h"
#include "hom/rooms/hom_item.h"

namespace hom {

class HOMItemEffect;

class HOMWaterItem : public HOMItem {
public:
    explicit HOMWaterItem(HOMRoom* room);
    ~HOMWaterItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2&) override { return false; }
    void SetImage(const std::string&) override {}
    std::string GetKindName() const override { return "water"; }
    void* GetKindData() override { return surface; }
    // The next update disturbs the water.
    void Disturb() { pacing.remaining = -1.0f; }

private:
    HOMItemEffect* effect = nullptr;
    void* surface = nullptr;
    math::Counter pacing{0.25f, 0.25f};
    math::Vec2 lastOffset;
    bool firstUpdate = false;
};

} // namespace hom
