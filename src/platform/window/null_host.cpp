/*
 * Implements the display-free host by keeping the window's state in plain public fields that a
 * test can set and read. Queued events come out through PollEvents, and WarpCursor or
 * SetClipboardText store what the matching getters later return. The base class's Sleep is here
 * too: it really waits, while NullHost overrides it to add up the milliseconds.
 */
#include <algorithm>

#include "platform/os/clock.h"
#include "platform/window/window_host.h"

namespace window {

void Host::Sleep(int milliseconds) { os::SleepMs(milliseconds); }

NullHost::NullHost(int desktopWidth, int desktopHeight) {
    desktop.width = desktopWidth;
    desktop.height = desktopHeight;
}

bool NullHost::CreateWindow(const std::string& newTitle, int x, int y, int width, int height) {
    // A refused creation returns before touching any field, so title, position and size keep their
    // earlier values.
    if (failCreate)
        return false;
    title = newTitle;
    windowX = x;
    windowY = y;
    clientWidth = width;
    clientHeight = height;
    created = true;
    return true;
}

void NullHost::PollEvents(std::vector<Event>& out) {
    while (!queue.empty()) {
        out.push_back(queue.front());
        queue.pop_front();
    }
}

bool NullHost::GetDesktopMode(DisplayMode& mode) {
    mode = desktop;
    return true;
}

void NullHost::GetFrameSize(int& width, int& height) {
    width = frameWidth;
    height = frameHeight;
}

void NullHost::GetClientRect(int& left, int& top, int& right, int& bottom) {
    // Full screen starts at the origin whatever windowX and windowY hold; they are kept, so the
    // rectangle returns to the old place afterwards.
    if (fullscreen) {
        left = top = 0;
        right = clientWidth;
        bottom = clientHeight;
        return;
    }
    left = windowX;
    top = windowY;
    right = windowX + clientWidth;
    bottom = windowY + clientHeight;
}

bool NullHost::SetFullscreenMode(bool on, int width, int height) {
    fullscreen = on;
    clientWidth = width;
    clientHeight = height;
    return true;
}

bool NullHost::GetCursorPosition(int& x, int& y) {
    x = cursorX;
    y = cursorY;
    return true;
}

void NullHost::WarpCursor(int x, int y) {
    cursorX = x;
    cursorY = y;
}

bool NullHost::IsKeyPressed(int virtualKey) {
    return std::find(pressedKeys.begin(), pressedKeys.end(), virtualKey) != pressedKeys.end();
}

bool NullHost::GetClipboardText(std::string& text) {
    text = clipboard;
    return true;
}

bool NullHost::SetClipboardText(const std::string& text) {
    clipboard = text;
    return true;
}

} // namespace window
