#pragma once
// The highlight of a room item while it is hovered or selected, and the factory of glow kinds. An item
// owns a normal and a selected glow and hands over between them by the glows' own take-over answers.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/color.h"
#include "foundation/meta_factory.h"
#include "foundation/vec2.h"

namespace hom {

class HOMItem;

class HOMItemGlow {
public:
    explicit HOMItemGlow(HOMItem* item) : item(item) {}
    virtual ~HOMItemGlow() = default;
    HOMItemGlow(const HOMItemGlow&) = delete;
    HOMItemGlow& operator=(const HOMItemGlow&) = delete;

    // Once, after the factory stored the kind name and arguments.
    virtual void Init() {}
    virtual void Start() { on = true; }
    // Kinds that fade out stay on until faded.
    virtual void Stop() { on = false; }
    virtual void StopNow() { on = false; }
    // Each frame while on.
    virtual void Tick(float /*dt*/) {}
    // Each frame the item is drawn highlighted.
    virtual void OnHighlighted() {}
    virtual void RenderBehind(const math::Vec2& /*position*/, const math::Vec2& /*offset*/, float /*zoom*/) {}
    // True when the glow drew the item's image itself.
    virtual bool RenderItem(const math::Vec2& /*position*/, const math::Vec2& /*offset*/, float /*zoom*/) {
        return false;
    }
    // True when the glow replaced the item's front pass.
    virtual bool RenderFront(const math::Vec2& /*position*/, const math::Vec2& /*offset*/, float /*zoom*/) {
        return false;
    }
    // Packed ARGB tint of the front pass, -1 for the item's own colour.
    virtual int64_t GetColor() const { return -1; }
    virtual bool IsAdditive() const { return true; }
    virtual bool IsOn() const { return on; }
    // True, with the displacement, while the glow draws the item displaced.
    virtual bool GetOffset(math::Vec2& /*out*/) const { return false; }
    virtual bool CanTakeOverFrom(const HOMItemGlow* /*other*/) const { return true; }
    virtual bool CanSwitchTo(const HOMItemGlow* /*other*/) const { return true; }

    HOMItem* item = nullptr;
    // The key the glow was made by ("default" when the asked kind was unknown).
    std::string kindName;
    // The text between "[" and "]" of the glow's name.
    std::string args;

protected:
    bool on = false;
};

// The colour of an item's front pass: the glow's colour channels times the item's, or the item's own
// colour without a glow or when the glow answers -1.
math::Color GlowTint(const HOMItemGlow* glow, const math::Color& itemColor);

class HOMItemGlowFactory : public num::MetaFactory1<HOMItemGlow, HOMItem*> {
public:
    static HOMItemGlowFactory& Instance();
    // A name "kind[args]"; an unregistered kind gives the default glow without a log line.
    static std::unique_ptr<HOMItemGlow> Create(const std::string& spec, HOMItem* item);

private:
    HOMItemGlowFactory();
};

} // namespace hom
