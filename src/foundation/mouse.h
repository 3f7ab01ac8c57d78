#pragma once
// The process-wide mouse state and the base of every mouse receiver. The window layer feeds the raw
// events, the game loop calls Update once per frame, and every enabled listener gets the events in
// registration order. Positions are fractions of the design area.
#include <cstdint>
#include <vector>

#include "foundation/input_lock.h"
#include "foundation/vec2.h"

namespace input {

class MouseListener;

struct MouseButton {
    int id = 0; // 0 left, 1 right, 2 middle
    bool changed = false;
    bool down = false;
    // Free for senders of double clicks and repeats; the mouse leaves them alone.
    uint32_t spare[2] = {0, 0};
};

class Mouse {
public:
    static constexpr int kButtonCount = 3;
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr int kMiddle = 2;
    static constexpr float kRestDistance = 0.001f;

    static Mouse& Instance();
    // Tests only: every field back to its start value, no listeners, no lock.
    static void ResetForTests();

    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    void OnMove(const math::Vec2& pos);
    void OnButtonDown(int button);
    void OnButtonUp(int button);
    void OnWheel(int delta);
    void OnEnterWindow();
    void OnLeaveWindow();
    // Hover, held buttons and drag tracking; always true.
    bool Update(float dt);

    void AddListener(MouseListener* listener);
    void RemoveListener(MouseListener* listener);

    // The live cursor while the window has the focus, else the stored position.
    math::Vec2 GetCursorPosition() const;
    // Moves the system cursor; only while the window has the focus.
    void SetCursorPosition(const math::Vec2& pos) const;

    void SetThreadSafe(bool on) { lock.SetThreadSafe(on); }
    bool IsThreadSafe() const { return lock.IsThreadSafe(); }

    const math::Vec2& GetPosition() const { return position; }
    bool IsButtonDown(int button) const {
        return button >= 0 && button < kButtonCount && buttons[button].down;
    }
    bool IsDragging() const { return dragging; }

    // Ends the presses held now as if their buttons had come up, with no event: pollers see the buttons
    // up, no drag goes on, and each one's release reaches no listener. For a press whose target went away
    // under it, so that it acts on nothing shown after. The next press is a fresh one.
    void ForgetHeldPresses();

    // Registration order; a removed listener leaves an empty slot for the next one.
    std::vector<MouseListener*> listeners;
    math::Vec2 position;
    math::Vec2 previousPosition;
    MouseButton buttons[kButtonCount];
    float hoverDelay = 0.2f;
    float hoverTime = 0.0f;
    // Tuning values for listeners; the mouse itself does not use them. The game's hit tests take the
    // second as their threshold.
    float tuning = 0.002f;
    float hitThreshold = 0.3f;
    bool pressed = false;  // the left button went down and a drag may follow
    bool dragging = false; // the pointer moved far enough with the left button down
    math::Vec2 dragStart;
    float dragThreshold = 0.001f;
    // Button downs so far, to tell whether a held press began after some moment.
    uint32_t downCount = 0;

private:
    Mouse();
    void Reset();

    template <typename Send> void Notify(Send&& send);

    InputLock lock;
    bool forgotten[kButtonCount] = {false, false, false};
};

class MouseListener {
public:
    MouseListener();
    virtual ~MouseListener();
    MouseListener(const MouseListener&) = delete;
    MouseListener& operator=(const MouseListener&) = delete;

    virtual void OnClick(const MouseButton& /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnDoubleClick(const MouseButton& /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnRelease(const MouseButton& /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnPress(const MouseButton& /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnRepeat(const MouseButton& /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnWheel(int /*direction*/, const math::Vec2& /*pos*/) {}
    virtual void OnHover(const math::Vec2& /*pos*/) {}
    virtual void OnMouseMove(const math::Vec2& /*from*/, const math::Vec2& /*to*/) {}
    virtual void OnDrag(const math::Vec2& /*start*/, const math::Vec2& /*pos*/) {}
    virtual void OnDragEnd(const math::Vec2& /*start*/, const math::Vec2& /*pos*/) {}
    virtual void OnMouseEnter(const math::Vec2& /*pos*/) {}
    virtual void OnMouseLeave(const math::Vec2& /*pos*/) {}

    bool enabled = true;
    Mouse* mouse = nullptr;
};

} // namespace input
