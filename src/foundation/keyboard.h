#pragma once
// The process-wide keyboard state and the base of every keyboard receiver. Key codes are Windows
// virtual-key codes 0 to 511 (letters are their upper-case ASCII codes, F1 is 112, the generic Shift,
// Ctrl and Alt keys 16, 17 and 18); characters are UTF-16 code units, a pair for characters beyond the
// basic plane.
#include <cstddef>
#include <vector>

#include "foundation/input_lock.h"

namespace input {

class KeyboardListener;

struct KeyState {
    int code = 0;
    bool changed = false; // the state changed since the last update
    bool down = false;
    float time = 0.0f; // the frame timer's total time at the last change
};

class Keyboard {
public:
    static constexpr int kKeyCount = 512;
    static constexpr int kRecentReleases = 10;

    static Keyboard& Instance();
    // Tests only: every key up, no listeners, no lock.
    static void ResetForTests();

    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    void OnKeyDown(int code);
    void OnKeyUp(int code);
    void OnChar(unsigned int ch);
    // Held keys and changed flags; false (and every key released) while the window is suspended.
    bool Update();

    bool IsKeyDown(int code) const;
    // The record of a key code, or null outside 0 to 511.
    const KeyState* GetKey(int code) const;

    void AddListener(KeyboardListener* listener);
    void RemoveListener(KeyboardListener* listener);

    void SetThreadSafe(bool on) { lock.SetThreadSafe(on); }
    bool IsThreadSafe() const { return lock.IsThreadSafe(); }

    // Listeners in registration order, without gaps outside a delivery.
    size_t GetListenerCount() const;

    // The last released key codes; writePosition is the next slot written.
    int writePosition = 0;
    int recentReleases[kRecentReleases] = {};
    KeyState keys[kKeyCount];

private:
    Keyboard();
    void Reset();
    void Compact();

    template <typename Send> void Notify(Send&& send);

    // A listener removed during a delivery leaves a null slot until the outermost delivery ends, so the
    // walk never skips or repeats one.
    std::vector<KeyboardListener*> listeners;
    int deliveryDepth = 0;
    bool hasGaps = false;
    InputLock lock;
};

class KeyboardListener {
public:
    KeyboardListener();
    virtual ~KeyboardListener();
    KeyboardListener(const KeyboardListener&) = delete;
    KeyboardListener& operator=(const KeyboardListener&) = delete;

    virtual void OnKeyDown(const KeyState& /*key*/) {}
    virtual void OnKeyUp(const KeyState& /*key*/) {}
    virtual void OnChar(unsigned int /*ch*/) {}
    virtual void OnKeyHeld(const KeyState& /*key*/) {}
    virtual void OnKeyRepeat(const KeyState& /*key*/) {}

    bool enabled = true;
    Keyboard* keyboard = nullptr;
};

} // namespace input
