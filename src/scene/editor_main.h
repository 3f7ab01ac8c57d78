#pragma once
// The editor a mini-game kind opens over itself. The editors proper derive from it; the game only
// updates it, draws it and closes it once it asks to.
#include "foundation/vec2.h"

namespace editor {

class EditorMain {
public:
    virtual ~EditorMain() = default;
    virtual void Update(float /*dt*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void Close() {}

    bool closeRequested = false;
};

} // namespace editor
