#pragma once
// The operating-system side of the game: the one window, its events, focus, full screen and window
// modes, the desktop mode, the per-frame idle, the save folder, the user's language and cursors.
// WindowHandler holds the platform-neutral sizes and flags; WindowHandlerWin32 keeps its historical
// name and runs on a window host (SDL, or the null host of the tests).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_pacer.h"
#include "foundation/clipboard.h"
#include "foundation/input_host.h"
#include "foundation/named_set.h"
#include "platform/window/animated_cursor.h"
#include "platform/window/single_instance.h"
#include "platform/window/window_host.h"

class WindowHandler {
public:
    WindowHandler();
    virtual ~WindowHandler();

    virtual bool DrawOverlay(bool flag);
    virtual bool OnShutdown() { return true; }
    virtual bool GetDesktopMode(int& width, int& height, int& depth);
    virtual int GetDesignWidth() const { return designWidth; }
    virtual int GetDesignHeight() const { return designHeight; }
    virtual std::string GetSaveFolderTag() const { return std::string(); }

    std::string className;
    std::string title;
    int width = 0;
    int height = 0;
    int designWidth = 0;
    int designHeight = 0;
    int desktopWidth = 0;
    int desktopHeight = 0;
    int desktopDepth = 0;
    int windowX = 0;
    int windowY = 0;
    bool suspended = false;
    bool quit = false;
    bool fullscreen = false;
    bool desktopWidescreen = false;
    bool nativeWidescreen = false;
    bool desktopChanged = false;
    bool wideDesign = false;
    bool active = false;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    int mousePixelX = 0;
    int mousePixelY = 0;
    bool mouseInside = true;
};

class WindowHandlerWin32 : public WindowHandler, public input::InputHost, public input::ClipboardAccess {
public:
    static constexpr uint32_t kWindowStyle = 0x82CA0000u;

    struct CursorData {
        window::AnimatedCursor cursor;
        std::string file;
    };

    // The living handler, or null (before construction and after Quit).
    static WindowHandlerWin32* Current();

    explicit WindowHandlerWin32(std::unique_ptr<window::Host> host);
    ~WindowHandlerWin32() override;

    virtual bool Create(const std::string& className, const std::string& title, int x, int y, int width,
                        int height);
    virtual bool InitGraphics();
    virtual bool Quit();
    virtual bool PumpMessages(float dt);
    virtual bool ResetDevice();
    virtual bool OnFocusGained();
    virtual bool OnFocusLost();
    virtual bool Idle();
    // After the idle sleep of a capped frame: sleeps what is left of one refresh of the display (60 Hz
    // when it does not say) since the frame before.
    void PaceFrame();
    virtual void GetFrameSize(int& width, int& height);
    virtual bool Minimize();
    virtual bool Show();
    virtual bool GoFullscreen();
    virtual bool GoWindowed();
    virtual std::string GetSystemLanguage();
    virtual std::string GetSaveFolder();
    virtual bool SetCursorFile(const std::string& file);
    virtual bool QueryDesktopMode(int& width, int& height, int& depth);
    virtual bool ChangeDesktopMode(int width, int height, int depth);
    virtual bool RestoreDesktopMode();
    virtual bool DetectWidescreen();
    virtual void GetViewportRect(float& x0, float& y0, float& x1, float& y1, bool windowedToo);
    virtual void SetTitle(const std::string& newTitle);
    virtual void RequestQuit();
    virtual bool AskBeforeQuit() { return false; }
    // A request from outside to end the program (SIGTERM, SIGINT) quits as a closed window does, without
    // asking; true when the handler has quit.
    bool TakeStopRequest();

    // One event as the window procedure handles it.
    void WindowProc(const window::Event& event);
    void UpdateClientRect();
    math::Vec2 ClientToNormalised(int x, int y) override;
    void NormalisedToScreen(float nx, float ny, int& px, int& py);
    // The window system's last error: an ERROR entry and a message box; nothing when it gave no text.
    void ShowWindowsError();
    // A full-screen size grown to the desktop's shape: the full-screen window always covers the whole
    // desktop, so the design area keeps its proportions and gets bars on the sides that are left over.
    void FitToDesktop(int& width, int& height) const;

    // Takes the single-instance lock in the folder (the save folder unless given); false when another
    // copy runs. The entry point calls it before the log is opened, so a second copy leaves the first
    // copy's log alone.
    bool ClaimInstance(const std::string& name, const std::string& folder);
    bool OwnsInstance() const { return instance.IsHeld(); }

    // input::InputHost
    bool IsActive() const override { return active; }
    bool IsSuspended() const override { return suspended; }
    bool GetCursorClientPosition(int& x, int& y) override;
    void MoveCursorToNormalised(const math::Vec2& position) override;
    bool IsKeyPressed(int virtualKey) override;
    // input::ClipboardAccess
    bool HasText() override;
    bool ReadText(std::string& text) override;
    bool WriteText(const std::string& text) override;

    window::Host& GetHost() { return *host; }

    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    int clientLeft = 0;
    int clientTop = 0;
    int clientRight = 0;
    int clientBottom = 0;
    bool screensaver = false;
    bool mouseTracking = false;
    std::string saveFolder;
    num::NamedSet<CursorData> cursorFiles{true, true};
    CursorData* fileCursor = nullptr;
    FramePacer pacer;
    // Seconds, for the pacer; tests replace it.
    std::function<double()> paceClock;
    // Events held back to the next pump: a button's release that came in the same pump as its press, and
    // everything after it.
    std::vector<window::Event> heldBack;

protected:
    std::unique_ptr<window::Host> host;
    window::SingleInstance instance;
};
