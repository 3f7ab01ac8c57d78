/*
 * Turns window mouse events into listener calls in two stages. The event handlers record position
 * and button state and notify listeners at once; Update, meant to run repeatedly with the elapsed
 * time, compares that state with what it saw last time and derives hovering, held buttons and
 * dragging. Listeners join on construction and leave on destruction, and both stages reach them
 * through Notify under the same lock.
 */
#include "foundation/mouse.h"

#include <algorithm>

#include "foundation/input_host.h"

namespace input {

namespace {

math::Vec2 Clamp01(const math::Vec2& pos) {
    return {std::clamp(pos.x, 0.0f, 1.0f), std::clamp(pos.y, 0.0f, 1.0f)};
}

bool ValidButton(int button) {
    return button >= 0 && button < Mouse::kButtonCount;
}

} // namespace

// Built on first use. A static listener calls this while being constructed, so the mouse is
// complete before it and is destroyed after it.
Mouse& Mouse::Instance() {
    static Mouse instance;
    return instance;
}

void Mouse::ResetForTests() {
    Instance().Reset();
}

Mouse::Mouse() {
    Reset();
}

void Mouse::Reset() {
    listeners.clear();
    position = {};
    previousPosition = {};
    for (int i = 0; i < kButtonCount; ++i) {
        buttons[i] = MouseButton{};
        buttons[i].id = i;
    }
    hoverDelay = 0.2f;
    hoverTime = 0.0f;
    tuning = 0.002f;
    hitThreshold = 0.3f;
    pressed = false;
    dragging = false;
    dragStart = {};
    dragThreshold = 0.001f;
    downCount = 0;
    for (bool& flag : forgotten)
        flag = false;
    lock.SetThreadSafe(false);
}

// Walks the slots by index up to the count at the start of the event: listeners added meanwhile wait for
// the next event, removed ones leave an empty slot that is skipped.
template <typename Send> void Mouse::Notify(Send&& send) {
    const size_t count = listeners.size();
    // The second bound covers a listener that empties the list through Reset during the walk.
    for (size_t i = 0; i < count && i < listeners.size(); ++i) {
        MouseListener* listener = listeners[i];
        if (listener != nullptr && listener->enabled) {
            send(*listener);
        }
    }
}

void Mouse::OnMove(const math::Vec2& pos) {
    InputLock::Holder hold(lock);
    const math::Vec2 from = position;
    // Sent before position is updated, so the stored position is still the old point during these
    // calls.
    Notify([&](MouseListener& l) { l.OnMouseMove(from, pos); });
    position = pos;
}

void Mouse::OnButtonDown(int button) {
    if (!ValidButton(button)) {
        return;
    }
    InputLock::Holder hold(lock);
    MouseButton& record = buttons[button];
    // A repeated down without an up between leaves changed false, though downCount still rises and
    // OnClick is still sent.
    record.changed = !record.down;
    record.down = true;
    forgotten[button] = false;
    ++downCount;
    Notify([&](MouseListener& l) { l.OnClick(record, position); });
}

void Mouse::OnButtonUp(int button) {
    if (!ValidButton(button)) {
        return;
    }
    InputLock::Holder hold(lock);
    MouseButton& record = buttons[button];
    // Swallows the release of a press dropped by ForgetHeldPresses: down, forget, up sends no
    // OnRelease, while the next down and up are reported normally.
    if (forgotten[button]) {
        forgotten[button] = false;
        return;
    }
    record.changed = record.down;
    record.down = false;
    Notify([&](MouseListener& l) { l.OnRelease(record, position); });
}

void Mouse::ForgetHeldPresses() {
    InputLock::Holder hold(lock);
    for (int i = 0; i < kButtonCount; ++i) {
        if (!buttons[i].down)
            continue;
        buttons[i].down = false;
        buttons[i].changed = false;
        forgotten[i] = true;
    }
    // No drag end either: the drag belonged to what went away.
    pressed = false;
    dragging = false;
}

void Mouse::OnWheel(int delta) {
    InputLock::Holder hold(lock);
    // Only the sign is kept: 120 gives 1, -240 gives -1. A delta of 0 is still sent, as 0.
    const int direction = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
    Notify([&](MouseListener& l) { l.OnWheel(direction, position); });
}

void Mouse::OnEnterWindow() {
    InputLock::Holder hold(lock);
    Notify([&](MouseListener& l) { l.OnMouseEnter(position); });
}

void Mouse::OnLeaveWindow() {
    InputLock::Holder hold(lock);
    Notify([&](MouseListener& l) { l.OnMouseLeave(position); });
}

bool Mouse::Update(float dt) {
    InputLock::Holder hold(lock);

    // Rest is measured between updates, not events. With the 0.2 delay and dt 0.08, the third
    // resting update (0.24) sends OnHover, and so does each one after it until the mouse moves.
    if (position.Sub(previousPosition).Length() < kRestDistance) {
        hoverTime += dt;
        if (hoverTime > hoverDelay) {
            Notify([&](MouseListener& l) { l.OnHover(position); });
        }
    } else {
        hoverTime = 0.0f;
        if (dragging) {
            Notify([&](MouseListener& l) { l.OnDrag(dragStart, position); });
        }
    }

    for (MouseButton& record : buttons) {
        // Cleared before OnPress, so changed is true only from the event to the next update.
        record.changed = false;
        if (record.down) {
            Notify([&](MouseListener& l) { l.OnPress(record, position); });
        }
    }

    // After the drag events above, so a drag is reported from the update after the threshold is passed.
    const MouseButton& left = buttons[kLeft];
    if (left.down) {
        if (!pressed) {
            pressed = true;
            dragging = false;
            // The drag is anchored where the cursor is at the first update that sees the button
            // down, which may differ from the click point.
            dragStart = position;
        } else if (!dragging && position.Sub(dragStart).Length() >= dragThreshold) {
            dragging = true;
        }
    } else if (pressed) {
        // A press that never passed the threshold ends here without OnDragEnd.
        if (dragging) {
            Notify([&](MouseListener& l) { l.OnDragEnd(dragStart, position); });
        }
        dragging = false;
        pressed = false;
    }

    // Must come last: the rest test above needs the position of the previous update.
    previousPosition = position;
    return true;
}

void Mouse::AddListener(MouseListener* listener) {
    if (listener == nullptr) {
        return;
    }
    InputLock::Holder hold(lock);
    if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) {
        return;
    }
    // Reuses a slot emptied by RemoveListener, so calling order need not follow the order of
    // registration.
    auto empty = std::find(listeners.begin(), listeners.end(), nullptr);
    if (empty != listeners.end()) {
        *empty = listener;
    } else {
        listeners.push_back(listener);
    }
}

void Mouse::RemoveListener(MouseListener* listener) {
    if (listener == nullptr) {
        return;
    }
    InputLock::Holder hold(lock);
    // Emptied rather than erased, so that a listener removing itself during Notify doesn't shift
    // the others past the running index.
    auto slot = std::find(listeners.begin(), listeners.end(), listener);
    if (slot != listeners.end()) {
        *slot = nullptr;
    }
}

math::Vec2 Mouse::GetCursorPosition() const {
    InputHost* host = GetInputHost();
    int x = 0;
    int y = 0;
    if (host != nullptr && host->IsActive() && host->GetCursorClientPosition(x, y)) {
        // A cursor outside the window is pulled to its edge: (1.2, -0.1) becomes (1, 0).
        return Clamp01(host->ClientToNormalised(x, y));
    }
    return position;
}

// Leaves the stored position alone; that changes only through OnMove.
void Mouse::SetCursorPosition(const math::Vec2& pos) const {
    InputHost* host = GetInputHost();
    if (host != nullptr && host->IsActive()) {
        host->MoveCursorToNormalised(Clamp01(pos));
    }
}

MouseListener::MouseListener() : mouse(&Mouse::Instance()) {
    mouse->AddListener(this);
}

MouseListener::~MouseListener() {
    mouse->RemoveListener(this);
}

} // namespace input
