/*
 * Turns raw key and character events into one shared table of key states and into calls to the
 * registered listeners. A key event updates its record before the listeners are called, so they
 * see the new state. Update clears the changed flags and reports the keys still held, so code that
 * polls those flags has to read them before it runs. Listeners may come and go from inside a call,
 * and the event, update and registration methods hold the optional lock.
 */
#include "foundation/keyboard.h"

#include <algorithm>

#include "foundation/frame_timer.h"
#include "foundation/input_host.h"

namespace input {

namespace {

bool ValidCode(int code) {
    return code >= 0 && code < Keyboard::kKeyCount;
}

} // namespace

Keyboard& Keyboard::Instance() {
    static Keyboard instance;
    return instance;
}

void Keyboard::ResetForTests() {
    Instance().Reset();
}

Keyboard::Keyboard() {
    Reset();
}

void Keyboard::Reset() {
    writePosition = 0;
    std::fill(std::begin(recentReleases), std::end(recentReleases), 0);
    for (int code = 0; code < kKeyCount; ++code) {
        keys[code] = KeyState{};
        keys[code].code = code;
    }
    // The listeners are not told; a later RemoveListener from one of their destructors finds no
    // slot and returns.
    listeners.clear();
    deliveryDepth = 0;
    hasGaps = false;
    lock.SetThreadSafe(false);
}

// Up to the count at the start of the event: listeners added meanwhile start with the next event.
template <typename Send> void Keyboard::Notify(Send&& send) {
    ++deliveryDepth;
    const size_t count = listeners.size();
    // Walks by index because an added listener can reallocate the vector. With A, B and C
    // registered, B removing A nulls slot 0 and C is still reached at index 2.
    for (size_t i = 0; i < count; ++i) {
        KeyboardListener* listener = listeners[i];
        if (listener != nullptr && listener->enabled) {
            send(*listener);
        }
    }
    // A listener may raise another event, so only the outermost walk may close the gaps.
    if (--deliveryDepth == 0 && hasGaps) {
        Compact();
    }
}

void Keyboard::Compact() {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
    hasGaps = false;
}

void Keyboard::OnKeyDown(int code) {
    if (!ValidCode(code)) {
        return;
    }
    InputLock::Holder hold(lock);
    KeyState& key = keys[code];
    key.changed = !key.down;
    key.down = true;
    if (!key.changed) {
        return; // auto-repeat of a held key
    }
    key.time = util::FrameTimer::Instance().GetTotalTime();
    Notify([&](KeyboardListener& l) { l.OnKeyDown(key); });
}

void Keyboard::OnKeyUp(int code) {
    if (!ValidCode(code)) {
        return;
    }
    InputLock::Holder hold(lock);
    KeyState& key = keys[code];
    key.changed = key.down;
    key.down = false;
    if (!key.changed) {
        return;
    }
    key.time = util::FrameTimer::Instance().GetTotalTime();
    // Sent before the release is recorded, so recentReleases does not yet hold this code during
    // the call.
    Notify([&](KeyboardListener& l) { l.OnKeyUp(key); });
    recentReleases[writePosition] = code;
    // Wraps from slot 9 to slot 0, overwriting the oldest release.
    writePosition = (writePosition + 1) % kRecentReleases;
}

void Keyboard::OnChar(unsigned int ch) {
    // Control characters such as backspace (8) and carriage return (13) are not passed on as text.
    if (ch < 32) {
        return;
    }
    InputLock::Holder hold(lock);
    Notify([&](KeyboardListener& l) { l.OnChar(ch); });
}

bool Keyboard::Update() {
    InputLock::Holder hold(lock);
    InputHost* host = GetInputHost();
    if (host != nullptr && host->IsSuspended()) {
        // Keys released while the window was in the background must not stay held.
        for (KeyState& key : keys) {
            // No OnKeyUp is sent for these releases, and recentReleases and the key times stay as
            // they were.
            key.changed = false;
            key.down = false;
        }
        return false;
    }
    for (KeyState& key : keys) {
        key.changed = false;
        if (key.down) {
            Notify([&](KeyboardListener& l) { l.OnKeyHeld(key); });
        }
    }
    return true;
}

bool Keyboard::IsKeyDown(int code) const {
    return ValidCode(code) && keys[code].down;
}

const KeyState* Keyboard::GetKey(int code) const {
    return ValidCode(code) ? &keys[code] : nullptr;
}

void Keyboard::AddListener(KeyboardListener* listener) {
    if (listener == nullptr) {
        return;
    }
    InputLock::Holder hold(lock);
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void Keyboard::RemoveListener(KeyboardListener* listener) {
    if (listener == nullptr) {
        return;
    }
    InputLock::Holder hold(lock);
    auto slot = std::find(listeners.begin(), listeners.end(), listener);
    if (slot == listeners.end()) {
        return;
    }
    if (deliveryDepth > 0) {
        *slot = nullptr;
        hasGaps = true;
    } else {
        listeners.erase(slot);
    }
}

size_t Keyboard::GetListenerCount() const {
    return static_cast<size_t>(std::count_if(listeners.begin(), listeners.end(),
                                             [](const KeyboardListener* l) { return l != nullptr; }));
}

KeyboardListener::KeyboardListener() : keyboard(&Keyboard::Instance()) {
    keyboard->AddListener(this);
}

KeyboardListener::~KeyboardListener() {
    keyboard->RemoveListener(this);
}

} // namespace input
