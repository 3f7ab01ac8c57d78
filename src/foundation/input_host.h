#pragma once
// What the input states need of the window layer, and the live modifier-key tests. The window handler
// installs its implementation when it creates the window and removes it when it goes; without one the
// window counts as active and never suspended, the cursor is the stored position and no modifier is down.
#include "foundation/vec2.h"

namespace input {

// Windows virtual-key codes of the left and right modifier keys.
inline constexpr int kVkLeftShift = 160;
inline constexpr int kVkRightShift = 161;
inline constexpr int kVkLeftControl = 162;
inline constexpr int kVkRightControl = 163;
inline constexpr int kVkLeftAlt = 164;
inline constexpr int kVkRightAlt = 165;

class InputHost {
public:
    virtual ~InputHost() = default;

    // The window has the focus.
    virtual bool IsActive() const = 0;
    // The game idles in the background.
    virtual bool IsSuspended() const = 0;
    // The system cursor in client pixels; false when it cannot be read.
    virtual bool GetCursorClientPosition(int& x, int& y) = 0;
    // Client pixels to fractions of the design area (letterbox removed), not clamped.
    virtual math::Vec2 ClientToNormalised(int x, int y) = 0;
    // Moves the system cursor to a point of the design area given in fractions (already within 0..1).
    virtual void MoveCursorToNormalised(const math::Vec2& position) = 0;
    // The live pressed state of a virtual key, whatever the key records say.
    virtual bool IsKeyPressed(int virtualKey) = 0;
};

// Not owned; null removes it.
void SetInputHost(InputHost* host);
InputHost* GetInputHost();

bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();

} // namespace input
