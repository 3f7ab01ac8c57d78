#pragma once
// A physics puzzle as the rooms see it: objects under the pointer, a held object, mouse input, ticking,
// drawing and whether it is solved. Until the physics puzzles exist a puzzle loads nothing (it says so
// once per file) and has no objects.
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"

namespace puzzle {

class PuzzleObject {
public:
    virtual ~PuzzleObject() = default;
    virtual bool Contains(const math::Vec2& /*point*/) const { return false; }
    virtual bool IsCorrect() const { return false; }

    bool enabled = true;
    bool visible = true;
};

class PuzzleSystem {
public:
    PuzzleSystem() = default;
    virtual ~PuzzleSystem() = default;
    PuzzleSystem(const PuzzleSystem&) = delete;
    PuzzleSystem& operator=(const PuzzleSystem&) = delete;

    virtual bool Load(const std::string& path);
    virtual void Reset(int /*arg*/) {}
    virtual void Tick(float /*dt*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void RenderDebug(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void OnMouseDown(int /*buttons*/, const math::Vec2& /*point*/) {}
    virtual void OnMouseUp(int /*buttons*/, const math::Vec2& /*point*/) {}
    virtual void OnMouseMove(const math::Vec2& /*from*/, const math::Vec2& /*to*/) {}

    // Every object correct.
    bool IsSolved() const;
    // The first enabled, visible object holding the point, from the last when order < 0; none while the
    // puzzle is disabled.
    PuzzleObject* ObjectAt(const math::Vec2& point, int order) const;

    // The object picked under the pointer; not owned.
    PuzzleObject* current = nullptr;
    bool enabled = true;
    std::vector<std::unique_ptr<PuzzleObject>> objects;
};

} // namespace puzzle
