#pragma once
// The operating-system side of the game window, as the window handler uses it: one window, its events
// in a neutral form, the desktop mode, full screen, cursor, clipboard and message boxes. The SDL host
// is the real one; the null host has no display and is driven by tests.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct SDL_Window;

namespace window {

struct Event {
    enum Type {
        kClose,
        kFocusGained,
        kFocusLost,
        kMinimized,
        kRestored,
        kKeyDown,
        kKeyUp,
        kChar,
        kMouseMove,
        kButtonDown,
        kButtonUp,
        kWheel,
        kMouseEnter,
        kMouseLeave,
        kSizeChanged,
    };
    Type type = kClose;
    int key = 0;          // Windows virtual-key code for keys, UTF-16 unit for characters
    bool altHeld = false; // the key went down with Alt held
    bool ctrlHeld = false; // ... and with Ctrl held
    int x = 0;            // client pixels; the new size for kSizeChanged
    int y = 0;
    int button = 0; // 0 left, 1 right, 2 middle
    int wheel = 0;  // signed, 120 per notch
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int depth = 32;
};

class Host {
public:
    virtual ~Host() = default;

    // Makes the hidden window with a client area of that size at that place.
    virtual bool CreateWindow(const std::string& title, int x, int y, int width, int height) = 0;
    virtual void DestroyWindow() = 0;
    virtual bool HasWindow() const = 0;
    // Appends every waiting event; only the thread that made the window takes events.
    virtual void PollEvents(std::vector<Event>& out) = 0;
    virtual bool GetDesktopMode(DisplayMode& mode) = 0;
    // The refresh rate (Hz) of the display the window is on; 0 when the display does not say.
    virtual int GetRefreshRate() { return 0; }
    // Extra width and height of the window frame around the client area.
    virtual void GetFrameSize(int& width, int& height) = 0;
    // The client area's top-left corner and size on the screen.
    virtual void GetClientRect(int& left, int& top, int& right, int& bottom) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    virtual void Raise() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual bool SetFullscreenMode(bool fullscreen, int width, int height) = 0;
    virtual bool GetCursorPosition(int& x, int& y) = 0;
    virtual void WarpCursor(int x, int y) = 0;
    virtual bool IsKeyPressed(int virtualKey) = 0;
    virtual bool HasFocus() = 0;
    virtual bool HasClipboardText() = 0;
    virtual bool GetClipboardText(std::string& text) = 0;
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual void EnableScreenSaver(bool on) = 0;
    virtual SDL_Window* GetSdlWindow() { return nullptr; }
    // The text of the window system's last failure and its code; empty when there is none.
    virtual std::string GetLastError(int& code) {
        code = 0;
        return std::string();
    }
    virtual void Sleep(int milliseconds);
};

// No display: a fixed desktop, always focused, events only from the test's queue.
class NullHost : public Host {
public:
    NullHost(int desktopWidth = 1920, int desktopHeight = 1080);

    bool CreateWindow(const std::string& title, int x, int y, int width, int height) override;
    void DestroyWindow() override { created = false; }
    bool HasWindow() const override { return created; }
    void PollEvents(std::vector<Event>& out) override;
    bool GetDesktopMode(DisplayMode& mode) override;
    int GetRefreshRate() override { return refreshRate; }
    void GetFrameSize(int& width, int& height) override;
    void GetClientRect(int& left, int& top, int& right, int& bottom) override;
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    void Minimize() override { minimized = true; }
    void Restore() override { minimized = false; }
    void Raise() override { ++raised; }
    void SetTitle(const std::string& newTitle) override { title = newTitle; }
    bool SetFullscreenMode(bool fullscreen, int width, int height) override;
    bool GetCursorPosition(int& x, int& y) override;
    void WarpCursor(int x, int y) override;
    bool IsKeyPressed(int virtualKey) override;
    bool HasFocus() override { return focused; }
    bool HasClipboardText() override { return !clipboard.empty(); }
    bool GetClipboardText(std::string& text) override;
    bool SetClipboardText(const std::string& text) override;
    void EnableScreenSaver(bool) override {}
    void Sleep(int milliseconds) override { sleptMs += milliseconds; }
    std::string GetLastError(int& code) override {
        code = lastErrorCode;
        return lastError;
    }

    void Push(const Event& event) { queue.push_back(event); }

    std::deque<Event> queue;
    DisplayMode desktop;
    int refreshRate = 0;
    int frameWidth = 6;
    int frameHeight = 28;
    bool created = false;
    bool failCreate = false;
    std::string lastError;
    int lastErrorCode = 0;
    bool shown = false;
    bool minimized = false;
    bool fullscreen = false;
    bool focused = true;
    int raised = 0;
    std::string title;
    int windowX = 0, windowY = 0, clientWidth = 0, clientHeight = 0;
    int cursorX = 0, cursorY = 0;
    std::vector<int> pressedKeys;
    std::string clipboard;
    long sleptMs = 0;
};

} // namespace window
