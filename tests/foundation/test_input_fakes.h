/*
 * Replaces the host window and the clipboard with objects whose public fields a test sets or reads
 * directly. Each fake installs itself when created and sets the shared pointer to null when
 * destroyed, without restoring an earlier one, so only one of each kind should be alive at a time.
 */
#pragma once
// Stand-ins for the window layer and recording listeners for the input tests.
#include <map>
#include <string>
#include <vector>

#include "foundation/clipboard.h"
#include "foundation/input_host.h"
#include "foundation/keyboard.h"
#include "foundation/mouse.h"

namespace inputtest {

class FakeHost : public input::InputHost {
public:
    FakeHost() { input::SetInputHost(this); }
    ~FakeHost() override { input::SetInputHost(nullptr); }

    bool IsActive() const override { return active; }
    bool IsSuspended() const override { return suspended; }
    bool GetCursorClientPosition(int& x, int& y) override {
        // The position is filled in even when the call reports failure.
        x = cursorX;
        y = cursorY;
        return cursorReadable;
    }
    // A 1000 x 500 client area with no letterbox.
    math::Vec2 ClientToNormalised(int x, int y) override {
        // For example, (250, 125) becomes (0.25, 0.25).
        return {static_cast<float>(x) / 1000.0f, static_cast<float>(y) / 500.0f};
    }
    // The move is only recorded; cursorX and cursorY stay as the test set them.
    void MoveCursorToNormalised(const math::Vec2& position) override { moves.push_back(position); }
    // Having an entry is what counts, whatever bool it holds, so a key is released by erasing it.
    bool IsKeyPressed(int virtualKey) override { return pressedKeys.count(virtualKey) != 0; }

    bool active = true;
    bool suspended = false;
    bool cursorReadable = true;
    int cursorX = 0;
    int cursorY = 0;
    std::vector<math::Vec2> moves;
    std::map<int, bool> pressedKeys;
};

class FakeClipboard : public input::ClipboardAccess {
public:
    FakeClipboard() { input::SetClipboardAccess(this); }
    ~FakeClipboard() override { input::SetClipboardAccess(nullptr); }

    bool HasText() override { return hasText; }
    bool ReadText(std::string& out) override {
        if (!readable) {
            return false;
        }
        out = text;
        return true;
    }
    bool WriteText(const std::string& in) override {
        if (!writable) {
            return false;
        }
        text = in;
        // A written text is then offered to the next read, as on a real clipboard.
        hasText = true;
        return true;
    }

    bool hasText = false;
    bool readable = true;
    bool writable = true;
    std::string text;
};

// Resets the single states around a test.
struct InputStates {
    InputStates() {
        input::Mouse::ResetForTests();
        input::Keyboard::ResetForTests();
    }
    ~InputStates() {
        input::Mouse::ResetForTests();
        input::Keyboard::ResetForTests();
    }
};

} // namespace inputtest
