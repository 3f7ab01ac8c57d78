#pragma once
// The game window on SDL2 (OpenGL-capable, fixed size, hidden until the renderer shows it).
#include "platform/window/window_host.h"

namespace window {

class SdlHost : public Host {
public:
    SdlHost();
    ~SdlHost() override;

    // Starts SDL's video (X11 threads switched on first); false, with SDL's message, when there is no
    // display.
    static bool StartVideo(std::string& error);
    // Ends everything SDL started, at the end of the program.
    static void StopVideo();

    bool CreateWindow(const std::string& title, int x, int y, int width, int height) override;
    void DestroyWindow() override;
    bool HasWindow() const override { return window != nullptr; }
    void PollEvents(std::vector<Event>& out) override;
    bool GetDesktopMode(DisplayMode& mode) override;
    int GetRefreshRate() override;
    void GetFrameSize(int& width, int& height) override;
    void GetClientRect(int& left, int& top, int& right, int& bottom) override;
    void Show() override;
    void Hide() override;
    void Minimize() override;
    void Restore() override;
    void Raise() override;
    void SetTitle(const std::string& title) override;
    bool SetFullscreenMode(bool fullscreen, int width, int height) override;
    bool GetCursorPosition(int& x, int& y) override;
    void WarpCursor(int x, int y) override;
    bool IsKeyPressed(int virtualKey) override;
    bool HasFocus() override;
    bool HasClipboardText() override;
    bool GetClipboardText(std::string& text) override;
    bool SetClipboardText(const std::string& text) override;
    void EnableScreenSaver(bool on) override;
    SDL_Window* GetSdlWindow() override { return window; }
    std::string GetLastError(int& code) override;

private:
    SDL_Window* window = nullptr;
    unsigned long mainThread = 0;
};

} // namespace window
