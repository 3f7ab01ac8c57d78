#pragma once
// The particle-system editor that a room of a developer profile opens with F3. Its tools come with the
// editors; until then it edits nothing.
#include "foundation/vec2.h"

namespace part2d {

class PartEditor {
public:
    PartEditor() = default;
    virtual ~PartEditor() = default;
    PartEditor(const PartEditor&) = delete;
    PartEditor& operator=(const PartEditor&) = delete;

    virtual void Update(float /*dt*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void OnKey(int /*key*/) {}
    virtual void OnPress(int /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnClick(int /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnRelease(int /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnMouseMove(const math::Vec2& /*from*/, const math::Vec2& /*to*/) {}
    virtual void OnWheel(int /*direction*/, const math::Vec2& /*pos*/) {}
};

} // namespace part2d
