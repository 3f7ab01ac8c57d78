/*
 * Drives one SDL2 window and turns SDL's events into the neutral Event form. CreateWindow starts
 * video if needed, makes the hidden window and records the calling thread; PollEvents then works
 * on that thread alone. Typed text goes through a UTF-8 to UTF-16 conversion, so one SDL event can
 * become several kChar events. Calls that act on the window check the pointer first and do
 * nothing, or report failure or zeros, without one. Video outlives the window: DestroyWindow frees
 * only the window, and StopVideo shuts SDL down.
 */
#include "platform/window/sdl_host.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pthread.h>

#include "platform/window/key_map.h"

namespace window {

namespace {
// UTF-8 text into UTF-16 units; malformed bytes are skipped.
void AppendUtf16(const char* text, std::vector<Event>& out) {
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and pass the
    // ASCII test below.
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        uint32_t cp = 0;
        int extra = 0;
        if (*s < 0x80) {
            cp = *s;
        } else if ((*s & 0xE0) == 0xC0) {
            cp = *s & 0x1F;
            extra = 1;
        } else if ((*s & 0xF0) == 0xE0) {
            cp = *s & 0x0F;
            extra = 2;
        } else if ((*s & 0xF8) == 0xF0) {
            cp = *s & 0x07;
            extra = 3;
        } else {
            // A continuation byte with no lead before it, or a byte from 0xF8 up, starts no
            // sequence; only that byte is skipped.
            ++s;
            continue;
        }
        ++s;
        bool ok = true;
        for (int i = 0; i < extra; ++i, ++s) {
            // The terminating zero fails this test as well, so a sequence cut short is not read
            // past the end of the text. The offending byte is not consumed: the outer loop takes
            // it as a new start.
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3, and (3 << 6) | 0x29 gives
            // 0xE9.
            cp = (cp << 6) | (*s & 0x3F);
        }
        if (!ok || cp > 0x10FFFF)
            continue;
        Event e;
        e.type = Event::kChar;
        // Code points past 0xFFFF need two units, high surrogate first. 0x1F600 less 0x10000 is
        // 0xF600, which gives 0xD83D and then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            e.key = int(0xD800 + (cp >> 10));
            out.push_back(e);
            e.key = int(0xDC00 + (cp & 0x3FF));
        } else {
            e.key = int(cp);
        }
        out.push_back(e);
    }
}
} // namespace

SdlHost::SdlHost() : mainThread(static_cast<unsigned long>(pthread_self())) {}

SdlHost::~SdlHost() {
    DestroyWindow();
}

bool SdlHost::StartVideo(std::string& error) {
    // Video that is already running is accepted as it is, so this may be called ahead of
    // CreateWindow, which calls it again.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // Loader threads draw while the main thread pumps; Xlib must know before the first display opens.
    // SDL loads Xlib itself, so it is reached the same way here.
    if (void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL)) {
        using InitThreads = int (*)();
        if (auto init = reinterpret_cast<InitThreads>(dlsym(xlib, "XInitThreads")))
            init();
    }
    // SDL turns the screen saver off by default when video starts. This hint and the next are set
    // before the start so that it sees them.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SIGTERM and SIGINT are the program's own (os::InstallStopSignals): SDL would turn them into a
    // close, which may ask first and is read only once the window is serviced.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Without a window system SDL falls back to drivers that show nothing; only a run that asks for
    // one by name (tests, benchmarks) gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        // Shutting video down again keeps a later call from finding it initialised and returning
        // true on a driver that shows nothing.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no window system is running (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    return true;
}

void SdlHost::StopVideo() {
    // This destroys SDL's windows too, so a host must have let go of its own with DestroyWindow
    // before this runs.
    SDL_Quit();
}

bool SdlHost::CreateWindow(const std::string& title, int x, int y, int width, int height) {
    std::string error;
    if (!StartVideo(error))
        return false;
    window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return false;
    // SDL_TEXTINPUT events, the source of kChar, arrive only while text input is on.
    SDL_StartTextInput();
    // Replaces the thread noted by the constructor, as the host may have been built on a different
    // one.
    mainThread = static_cast<unsigned long>(pthread_self());
    return true;
}

void SdlHost::DestroyWindow() {
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

void SdlHost::PollEvents(std::vector<Event>& out) {
    // SDL wants its events pumped on the thread that started video. From another thread the call
    // leaves out unchanged and the events stay waiting.
    if (!window || static_cast<unsigned long>(pthread_self()) != mainThread)
        return;
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        Event e;
        switch (sdl.type) {
        case SDL_QUIT:
            // SDL also sends this after the last window is closed, so one click on the close
            // button can yield two kClose events.
            e.type = Event::kClose;
            out.push_back(e);
            break;
        case SDL_WINDOWEVENT:
            switch (sdl.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                e.type = Event::kClose;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                e.type = Event::kFocusGained;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                e.type = Event::kFocusLost;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                e.type = Event::kMinimized;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                e.type = Event::kRestored;
                break;
            case SDL_WINDOWEVENT_ENTER:
                e.type = Event::kMouseEnter;
                break;
            case SDL_WINDOWEVENT_LEAVE:
                e.type = Event::kMouseLeave;
                break;
            // Comes for size changes made by the program as well as by the user.
            // SDL_WINDOWEVENT_RESIZED falls to the default, so a resize is not reported twice.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                e.type = Event::kSizeChanged;
                e.x = sdl.window.data1;
                e.y = sdl.window.data2;
                break;
            default:
                // Goes on with the next SDL event, past the push below. A fresh Event has type
                // kClose, so pushing an unmapped one would read as a request to close.
                continue;
            }
            out.push_back(e);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is not filtered: a held key gives further kKeyDown events with no kKeyUp
            // between them.
            e.type = sdl.type == SDL_KEYDOWN ? Event::kKeyDown : Event::kKeyUp;
            e.key = VirtualKeyOf(sdl.key.keysym.sym, sdl.key.keysym.scancode);
            e.altHeld = (sdl.key.keysym.mod & KMOD_ALT) != 0;
            e.ctrlHeld = (sdl.key.keysym.mod & KMOD_CTRL) != 0;
            // A key for which VirtualKeyOf gives 0 is dropped.
            if (e.key != 0)
                out.push_back(e);
            break;
        case SDL_TEXTINPUT:
            AppendUtf16(sdl.text.text, out);
            break;
        case SDL_MOUSEMOTION:
            e.type = Event::kMouseMove;
            e.x = sdl.motion.x;
            e.y = sdl.motion.y;
            out.push_back(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e.type = sdl.type == SDL_MOUSEBUTTONDOWN ? Event::kButtonDown : Event::kButtonUp;
            // Further buttons leave the switch without a push; button defaults to 0, so they would
            // otherwise count as the left one.
            if (sdl.button.button == SDL_BUTTON_LEFT)
                e.button = 0;
            else if (sdl.button.button == SDL_BUTTON_RIGHT)
                e.button = 1;
            else if (sdl.button.button == SDL_BUTTON_MIDDLE)
                e.button = 2;
            else
                break;
            out.push_back(e);
            break;
        case SDL_MOUSEWHEEL:
            if (sdl.wheel.y == 0)
                break;
            e.type = Event::kWheel;
            // A flipped direction means the system has reversed the sign, so it is turned back: y
            // of -2 gives -240 normally and 240 when flipped.
            e.wheel = (sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y) * 120;
            out.push_back(e);
            break;
        default:
            break;
        }
    }
}

bool SdlHost::GetDesktopMode(DisplayMode& mode) {
    SDL_DisplayMode desk{};
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    // The first display stands in when there is no window yet or SDL cannot tell which display it
    // is on (a negative index).
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desk) != 0)
        return false;
    mode.width = desk.w;
    mode.height = desk.h;
    mode.depth = int(SDL_BITSPERPIXEL(desk.format));
    // SDL counts only the colour bits, so a 32-bit pixel with an unused byte comes out as 24.
    if (mode.depth == 24)
        mode.depth = 32;
    return true;
}

int SdlHost::GetRefreshRate() {
    SDL_DisplayMode mode{};
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0)
        return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void SdlHost::GetFrameSize(int& width, int& height) {
    int top = 0, left = 0, bottom = 0, right = 0;
    // Fails where the window system does not tell its border sizes; the frame then counts as zero.
    if (window && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        width = left + right;
        height = top + bottom;
    } else {
        width = height = 0;
    }
}

void SdlHost::GetClientRect(int& left, int& top, int& right, int& bottom) {
    int x = 0, y = 0, w = 0, h = 0;
    if (window) {
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
    }
    left = x;
    top = y;
    // Right and bottom lie one past the last pixel: x 100 with width 640 gives 740. Without a
    // window all four are 0.
    right = x + w;
    bottom = y + h;
}

void SdlHost::Show() {
    if (window)
        SDL_ShowWindow(window);
}
void SdlHost::Hide() {
    if (window)
        SDL_HideWindow(window);
}
void SdlHost::Minimize() {
    if (window)
        SDL_MinimizeWindow(window);
}
void SdlHost::Restore() {
    if (window)
        SDL_RestoreWindow(window);
}
void SdlHost::Raise() {
    if (window)
        SDL_RaiseWindow(window);
}
void SdlHost::SetTitle(const std::string& title) {
    if (window)
        SDL_SetWindowTitle(window, title.c_str());
}

bool SdlHost::SetFullscreenMode(bool fullscreen, int width, int height) {
    if (!window)
        return false;
    // Leaving full screen does not use width and height; SDL brings back the windowed size itself.
    if (!fullscreen)
        return SDL_SetWindowFullscreen(window, 0) == 0;
    SDL_DisplayMode mode{};
    mode.w = width;
    mode.h = height;
    SDL_DisplayMode closest{};
    // Format and refresh rate are left at 0, for which SDL takes the desktop's. When no mode is
    // large enough this gives null, and the window keeps the display mode it had.
    if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(window), &mode, &closest))
        SDL_SetWindowDisplayMode(window, &closest);
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

bool SdlHost::GetCursorPosition(int& x, int& y) {
    if (!window)
        return false;
    // The position is relative to the client area, as WarpCursor takes it, and is as recent as the
    // last events SDL processed.
    SDL_GetMouseState(&x, &y);
    return true;
}

void SdlHost::WarpCursor(int x, int y) {
    if (window)
        SDL_WarpMouseInWindow(window, x, y);
}

bool SdlHost::IsKeyPressed(int virtualKey) {
    return IsVirtualKeyDown(virtualKey);
}

bool SdlHost::HasFocus() {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool SdlHost::HasClipboardText() {
    return SDL_HasClipboardText() == SDL_TRUE;
}

bool SdlHost::GetClipboardText(std::string& text) {
    char* data = SDL_GetClipboardText();
    if (!data)
        return false;
    text = data;
    // SDL hands out a copy that the caller owns, to be released with SDL's own free once the text
    // is taken.
    SDL_free(data);
    return true;
}

bool SdlHost::SetClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string SdlHost::GetLastError(int& code) {
    code = errno;
    const char* text = SDL_GetError();
    return text ? std::string(text) : std::string();
}

void SdlHost::EnableScreenSaver(bool on) {
    if (on)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

} // namespace window
