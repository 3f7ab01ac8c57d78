#pragma once
// The highlight of a room item while it is hovered or selected, and the factory of glow kinds. The
// default glow switches on and off and leaves the drawing to the item.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/vec2.h"

namespace hom {

class HOMItem;

class HOMItemGlow {
public:
    explicit HOMItemGlow(HOMItem* item) : item(item) {}
    virtual ~HOMItemGlow() = default;
    HOMItemGlow(const HOMItemGlow&) = delete;
    HOMItemGlow& operator=(const HOMItemGlow&) = delete;

    virtual void Start() { on = true; }
    virtual void Stop() { on = false; }
    virtual void StopNow() { on = false; }
    virtual void Tick(float /*dt*/) {}
    virtual bool IsOn() const { return on; }
    virtual void OnHighlighted() {}
    virtual void RenderBehind(const math::Vec2& /*position*/, const math::Vec2& /*offset*/, float /*zoom*/) {}
    // True when the glow drew the item's pass itself.
    virtual bool RenderItem(const math::Vec2& /*position*/, const math::Vec2& /*offset*/, float /*zoom*/) {
        return false;
    }
    virtual bool RenderFront(const math::Vec2& /*position*/, const math::Vec2& /*offset*/, float /*zoom*/) {
        return false;
    }
    // ARGB tint, -1 for none.
    virtual int64_t GetTint() const { return -1; }
    virtual bool IsAdditive() const { return true; }
    virtual bool CanSwitchTo(const HOMItemGlow* /*other*/) const { return true; }
    virtual bool CanTakeOverFrom(const HOMItemGlow* /*other*/) const { return true; }

    HOMItem* item = nullptr;

protected:
    bool on = false;
};

class HOMItemGlowFactory {
public:
    // Specification "kind[args]"; an empty or unregistered kind gives the default glow.
    static std::unique_ptr<HOMItemGlow> Create(const std::string& specification, HOMItem* item);
};

} // namespace hom
