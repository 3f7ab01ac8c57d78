#pragma once
// The particle-grid editor that a framework game state of a developer profile opens with F5 on its
// particle-grid set. Its tools come with the editors; until then it edits nothing.
#include "foundation/vec2.h"

namespace vfx {

class VFXGridSet;

class VFXPartGridEditor {
public:
    explicit VFXPartGridEditor(VFXGridSet* set) : set(set) {}
    virtual ~VFXPartGridEditor() = default;
    VFXPartGridEditor(const VFXPartGridEditor&) = delete;
    VFXPartGridEditor& operator=(const VFXPartGridEditor&) = delete;

    virtual void Update(float /*dt*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void OnKey(int /*key*/) {}
    virtual void OnClick(int /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnPress(int /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnRelease(int /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnMouseMove(const math::Vec2& /*from*/, const math::Vec2& /*to*/) {}
    virtual void OnWheel(int /*direction*/, const math::Vec2& /*pos*/) {}

    VFXGridSet* set = nullptr;
};

} // namespace vfx
