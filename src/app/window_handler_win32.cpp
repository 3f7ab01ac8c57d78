/*
 * Connects the window host to the game: PumpMessages collects the host's events and WindowProc
 * passes them to keyboard, mouse, audio and game flow. It also looks after the window's size, the
 * desktop mode and full-screen switching. Create has to succeed before InitGraphics, which copies
 * the sizes and flags found so far to the renderer. Events are handled while g_handler points at
 * this object; Quit clears that pointer. The letterbox margins set on a change of mode are shared
 * by the renderer and the conversions between mouse and picture coordinates.
 */
#include "app/window_handler_win32.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "app/game_application.h"
#include "audio/bass_audio.h"
#include "foundation/file_io.h"
#include "foundation/frame_timer.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "graphics/dx8_graphics.h"
#include "graphics/font_manager.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/stop_signals.h"
#include "platform/window/message_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {
// The handler built last. Quit and the destructor clear it only when it still points at
// themselves, so a newer handler stays registered.
WindowHandlerWin32* g_handler = nullptr;

constexpr int kKeyAlt = 18;
constexpr int kKeyF10 = 121;

// A key pressed with Alt and without Ctrl belongs to the system (menus, window switching), F10 apart;
// with Ctrl as well (Ctrl+Alt+1, AltGr) it is an ordinary key of the game's.
bool IsSystemKey(const window::Event& event) {
    return event.altHeld && !event.ctrlHeld && event.key != kKeyF10;
}

// "ll_CC.UTF-8" and the like: the two-letter language code.
std::string LocaleLanguage() {
    // The first variable that is set and not empty decides, and the later ones are then not asked.
    // "pt_BR.UTF-8" is cut to "pt" and "de:en" to "de"; text without a separator is returned
    // whole.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            std::string text = value;
            // The plain C locale names no language. The empty result matches no entry in
            // GetSystemLanguage, which then keeps its fallback.
            if (text == "C" || text == "POSIX" || text.rfind("C.", 0) == 0)
                return std::string();
            return text.substr(0, text.find_first_of("_.@:"));
        }
    }
    return std::string();
}
} // namespace

WindowHandler::WindowHandler() = default;
WindowHandler::~WindowHandler() = default;

bool WindowHandler::DrawOverlay(bool) {
    return true;
}

bool WindowHandler::GetDesktopMode(int& w, int& h, int& depth) {
    w = desktopWidth;
    h = desktopHeight;
    depth = desktopDepth;
    return true;
}

WindowHandlerWin32* WindowHandlerWin32::Current() {
    return g_handler;
}

WindowHandlerWin32::WindowHandlerWin32(std::unique_ptr<window::Host> windowHost)
    : host(std::move(windowHost)) {
    if (!host)
        host = std::make_unique<window::NullHost>();
    mouseInside = true;
    g_handler = this;
    // Asks the host for the desktop size, so it has to come after host is settled.
    desktopWidescreen = DetectWidescreen();
}

WindowHandlerWin32::~WindowHandlerWin32() {
    if (g_handler == this)
        g_handler = nullptr;
    // The input code refers to this object by plain pointer, so both registrations are withdrawn
    // before it goes, unless another object has taken them over.
    if (input::GetInputHost() == this)
        input::SetInputHost(nullptr);
    if (input::GetClipboardAccess() == this)
        input::SetClipboardAccess(nullptr);
    host->DestroyWindow();
}

// There are three outcomes. With the lock acquired the result is true; with an error text the game
// runs without a lock, also true; a refusal without an error text means another copy holds it, so
// that copy is asked to show itself and the result is false.
bool WindowHandlerWin32::ClaimInstance(const std::string& name, const std::string& folder) {
    std::string error;
    const std::string lockPath = folder + (name.empty() ? std::string("corvane") : name) + ".lock";
    if (instance.Acquire(lockPath, error))
        return true;
    if (!error.empty()) {
        // A save folder that cannot hold the lock was reported already; the game goes on without one.
        ELOG(MSG_WARNING) << "Unable to open the lock file " << lockPath << ": " << error;
        return true;
    }
    ELOG(MSG_FATAL) << "Already one instance of game running!";
    window::SingleInstance::AskHolderToShow(lockPath);
    return false;
}

bool WindowHandlerWin32::Create(const std::string& newClassName, const std::string& newTitle, int, int, int w,
                                int h) {
    title = newTitle;
    className = newClassName;
    ELOG(MSG_COMMENT) << "Starting up application " << className;
    // A lock taken by an earlier ClaimInstance call is kept. GetSaveFolder fills saveFolder; while
    // that is empty, the lock file's path is relative to the working directory.
    if (!instance.IsHeld() && !ClaimInstance(className, saveFolder))
        return false;
    style = kWindowStyle;
    extendedStyle = 0;
    int depth = 0;
    QueryDesktopMode(desktopWidth, desktopHeight, depth);
    // Centres the window: a desktop 1920 wide and a window 800 wide give an x of 560.
    windowX = (desktopWidth - w) / 2;
    windowY = (desktopHeight - h) / 2;
    width = designWidth = w;
    height = designHeight = h;
    // 1280 by 720 has a ratio of about 1.78 and counts as wide; 800 by 600, at about 1.33, does
    // not. The test of h avoids a division by zero.
    wideDesign = h > 0 && float(w) / float(h) > 1.5f;
    Graphics::SetScreenGlobals(uint32_t(w), uint32_t(h));
    if (!host->CreateWindow(title, windowX, windowY, w, h)) {
        ELOG(MSG_FATAL) << "Unable to create window!";
        ShowWindowsError();
        return false;
    }
    host->EnableScreenSaver(true);
    // The new window comes up in front, as the system's activation of a new top-level window does.
    active = true;
    input::SetInputHost(this);
    input::SetClipboardAccess(this);
    UpdateClientRect();
    return true;
}

bool WindowHandlerWin32::InitGraphics() {
    Dx8Graphics* graphics = Dx8Graphics::CreateInstance();
    if (graphics) {
        graphics->window = host->GetSdlWindow();
        // Without a real window the renderer records its calls instead of drawing.
        if (!graphics->window)
            graphics->driverFactory = [] { return gfxdev::Driver::CreateRecording(); };
        // The values are copied, not shared. Later changes to active and suspended reach the
        // renderer because OnFocusGained, OnFocusLost and Idle write them into windowState again.
        Dx8WindowState& state = graphics->windowState;
        state.desktopWidth = uint32_t(desktopWidth);
        state.desktopHeight = uint32_t(desktopHeight);
        state.desktopBits = uint32_t(desktopDepth);
        state.widescreenDesktop = desktopWidescreen;
        state.wideWindow = wideDesign;
        state.active = active;
        state.suspended = suspended;
        state.designWidth = uint32_t(designWidth);
        state.designHeight = uint32_t(designHeight);
        // Both callbacks capture this, so the renderer must not call them once the handler is
        // destroyed.
        state.changeDesktopMode = [this](uint32_t w, uint32_t h, uint32_t bits) {
            return ChangeDesktopMode(int(w), int(h), int(bits));
        };
        state.restoreDesktopMode = [this] { RestoreDesktopMode(); };
    }
    if (!graphics || !graphics->Init()) {
        window::ShowMessageBox(
            "Failed to init graphics. Exiting",
            "Unable to initialize graphics. Is DX8 installed? If it's not, you can download the "
            "latest from https://www.mesa3d.org/");
        return false;
    }
    ELOG(MSG_ERROR) << "DX8 initialized ok!";
    return true;
}

// Sets flags and unregisters the handler, so WindowProc drops any further events. The window
// itself stays until the destructor.
bool WindowHandlerWin32::Quit() {
    if (g_handler == this)
        g_handler = nullptr;
    suspended = true;
    quit = true;
    return true;
}

void WindowHandlerWin32::RequestQuit() {
    Quit();
}

bool WindowHandlerWin32::TakeStopRequest() {
    // Testing quit keeps the same signal from being logged again on each frame. The result is the
    // quit flag itself, so it is also true when quitting began for another reason.
    if (const int signal = os::StopRequested(); signal != 0 && !quit) {
        ELOG(MSG_WARNING) << "Signal " << signal << " received: quitting";
        RequestQuit();
        Quit();
    }
    return quit;
}

bool WindowHandlerWin32::PumpMessages(float) {
    TakeStopRequest();
    std::vector<window::Event> events;
    // The events kept from the last call come first. PollEvents has to add to this list rather
    // than replace it, or they would be lost.
    events.swap(heldBack);
    host->PollEvents(events);
    // A second copy that was started asks this one to come forward.
    if (instance.IsHeld() && window::SingleInstance::TakeShowRequest()) {
        host->Restore();
        host->Raise();
    }
    if (fileCursor)
        fileCursor->cursor.Update(os::NowSeconds());
    // A press and its release never reach the game in one frame: what reads the held buttons once a frame
    // (a piece picked up, turned or dropped) sees a quick click too, on a slow frame as on a fast one.
    bool pressed[input::Mouse::kButtonCount] = {};
    // For a fast double click (down, up, down, up) the first call passes on the first press and
    // keeps three events. The second passes on the release and the next press, and the third
    // passes on the last release.
    for (size_t i = 0; i < events.size(); ++i) {
        const window::Event& event = events[i];
        // Guards the index into pressed; events with other button numbers are passed on without
        // being held back.
        const bool known = event.button >= 0 && event.button < input::Mouse::kButtonCount;
        if (event.type == window::Event::kButtonUp && known && pressed[event.button]) {
            // Everything from the release onward is kept, moves and keys included, so the order of
            // events does not change.
            heldBack.assign(events.begin() + long(i), events.end());
            break;
        }
        if (event.type == window::Event::kButtonDown && known)
            pressed[event.button] = true;
        WindowProc(event);
    }
    return true;
}

void WindowHandlerWin32::WindowProc(const window::Event& event) {
    // Events reach the handler only while it is the living one.
    if (g_handler != this) {
        return;
    }
    using window::Event;
    // While the screensaver flag is set, mouse or key input counts as regaining the focus.
    // OnFocusGained clears the flag, so this runs once and not for each event.
    if (screensaver && (event.type == Event::kMouseMove || event.type == Event::kButtonDown ||
                        event.type == Event::kWheel || event.type == Event::kKeyDown))
        OnFocusGained();
    switch (event.type) {
    case Event::kClose:
        // The decision is left to the popup's YES button. If the popup cannot be shown, the game
        // quits at once, so the request to close is not lost.
        if (AskBeforeQuit()) {
            const bool shown = gameflow::UIPopupManager::Instance().ShowYesNo(
                "QUIT_YES_NO", "YES",
                [](void*, void*) {
                    // Looked up when the button is pressed rather than captured, because the
                    // handler may have been unregistered by then.
                    if (auto* h = Current())
                        h->RequestQuit();
                },
                "NO", nullptr, false, true);
            if (!shown)
                Quit();
        } else {
            RequestQuit();
            Quit();
        }
        break;
    case Event::kFocusGained:
        OnFocusGained();
        break;
    case Event::kFocusLost:
    case Event::kMinimized:
        // Minimising and losing the focus can both be reported for one action; the flag lets the
        // first through and ignores the second.
        if (active) {
            ELOG(MSG_WARNING) << "LOST FOCUS";
            OnFocusLost();
            active = false;
        }
        break;
    case Event::kMouseLeave:
        mouseTracking = false;
        // A move into the margin may already have reported the leaving, so it is not reported
        // twice.
        if (mouseInside) {
            mouseInside = false;
            input::Mouse::Instance().OnLeaveWindow();
        }
        break;
    case Event::kKeyDown:
        if (event.key == kKeyAlt)
            break; // Alt alone opens nothing
        if (IsSystemKey(event))
            break; // system key combinations stay with the system
        if (active)
            input::Keyboard::Instance().OnKeyDown(event.key);
        break;
    case Event::kKeyUp:
        // Every release, whatever is held and whether or not the window has the focus: a key whose
        // release is lost stays down, and its next press is taken for a repeat. A key that is not down
        // (Alt, a system combination) is passed over by the keyboard.
        input::Keyboard::Instance().OnKeyUp(event.key);
        break;
    case Event::kChar:
        if (active)
            input::Keyboard::Instance().OnChar(static_cast<unsigned int>(event.key));
        break;
    case Event::kMouseMove: {
        // Saved before the flag is overwritten, since entering and leaving are reported only on a
        // change.
        const bool wasInside = mouseInside;
        mousePixelX = event.x;
        mousePixelY = event.y;
        mouseInside = true;
        math::Vec2 pos = ClientToNormalised(event.x, event.y);
        // With letterbox margins a point can lie in the window but outside the picture. It then
        // counts as outside and is moved to the nearest edge, so an x of -0.125 is passed on as 0
        // and the mouse receives values from 0 to 1.
        if (pos.x < 0.0f || pos.x > 1.0f || pos.y < 0.0f || pos.y > 1.0f) {
            mouseInside = false;
            pos.x = pos.x < 0.0f ? 0.0f : (pos.x > 1.0f ? 1.0f : pos.x);
            pos.y = pos.y < 0.0f ? 0.0f : (pos.y > 1.0f ? 1.0f : pos.y);
        }
        mouseX = pos.x;
        mouseY = pos.y;
        // The move is sent first, so the mouse already has its new position when it is told about
        // entering or leaving.
        input::Mouse::Instance().OnMove(pos);
        if (mouseInside && !wasInside)
            input::Mouse::Instance().OnEnterWindow();
        else if (!mouseInside && wasInside)
            input::Mouse::Instance().OnLeaveWindow();
        if (mouseInside)
            mouseTracking = true;
        break;
    }
    case Event::kButtonDown:
        // Buttons and the wheel are passed on whatever active says, unlike key presses and
        // characters.
        input::Mouse::Instance().OnButtonDown(event.button);
        break;
    case Event::kButtonUp:
        input::Mouse::Instance().OnButtonUp(event.button);
        break;
    case Event::kWheel:
        input::Mouse::Instance().OnWheel(event.wheel);
        break;
    default:
        break;
    }
}

bool WindowHandlerWin32::OnFocusGained() {
    ELOG(MSG_WARNING) << "GAINED FOCUS";
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    // Stores the moment of return on the frame timer's clock, before the current flow is told of
    // the focus.
    flow.focusTime = util::FrameTimer::Instance().GetTotalTime();
    if (audio::BassAudio::Instance().IsInitialised())
        audio::BassAudio::Instance().Resume();
    if (flow.current)
        flow.current->OnFocusGained();
    active = true;
    screensaver = false;
    // The cast gives null when there is no graphics object or it is of another kind; the flag is
    // then kept here alone.
    if (auto* graphics = dynamic_cast<Dx8Graphics*>(Graphics::Instance()))
        graphics->windowState.active = true;
    return true;
}

// Does not change active: WindowProc clears that itself, and GetSaveFolder also calls this ahead
// of a message box, where the window's state has not changed.
bool WindowHandlerWin32::OnFocusLost() {
    if (audio::BassAudio::Instance().IsInitialised())
        audio::BassAudio::Instance().Pause();
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    if (flow.current)
        flow.current->OnFocusLost();
    // Applies when ChangeDesktopMode has left the desktop at another size than at the start. The
    // window is minimised before the old size is put back.
    if (desktopWidescreen && fullscreen && desktopChanged) {
        ELOG(MSG_COMMENT) << "Resolution was changed. Restoring...";
        Minimize();
        RestoreDesktopMode();
    }
    if (auto* graphics = dynamic_cast<Dx8Graphics*>(Graphics::Instance()))
        graphics->windowState.active = false;
    return true;
}

bool WindowHandlerWin32::Idle() {
    GameApp* app = GameApp::Instance();
    // An inactive game is slowed to about ten turns a second at most, if the application agrees.
    // Otherwise the 1 ms sleep gives up the processor briefly on each turn.
    if (!active && app && app->SleepWhenInactive()) {
        host->Sleep(100);
        suspended = true;
    } else {
        host->Sleep(1);
        suspended = false;
    }
    if (auto* graphics = dynamic_cast<Dx8Graphics*>(Graphics::Instance()))
        graphics->windowState.suspended = suspended;
    return true;
}

// Sleeps for what the pacer says is left of the frame. A refresh rate of 0 or less counts as
// unknown and 60 is used, about 16.7 ms a frame. A paceClock, when set, replaces the system's
// clock.
void WindowHandlerWin32::PaceFrame() {
    constexpr int kDefaultRefresh = 60;
    const int refresh = host->GetRefreshRate();
    const double now = paceClock ? paceClock() : os::NowSeconds();
    const int ms = pacer.Next(now, 1.0 / double(refresh > 0 ? refresh : kDefaultRefresh));
    if (ms > 0)
        host->Sleep(ms);
}

// The order matters: font textures are released and Flash is stopped before the device is given
// up, and both come back after the reset has worked. The new device gets its size and mode from
// width, height and fullscreen, so callers set those first. When false is returned, the fonts have
// not been reloaded.
bool WindowHandlerWin32::ResetDevice() {
    FontManager& fonts = FontManager::Instance();
    for (const auto& entry : fonts)
        if (entry.second)
            entry.second->UnloadTexture();
    ui::UIManager::Instance().StopFlash();
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return false;
    graphics->OnDeviceLost();
    if (!graphics->ResetDevice(width, height, fullscreen))
        return false;
    ui::UIManager::Instance().StartFlash();
    for (const auto& panel : ui::UIManager::Instance().GetPanels())
        panel->StopMedia();
    for (const auto& entry : fonts)
        if (entry.second)
            entry.second->Reload();
    return true;
}

void WindowHandlerWin32::GetFrameSize(int& w, int& h) {
    host->GetFrameSize(w, h);
}

bool WindowHandlerWin32::Minimize() {
    host->Minimize();
    return true;
}

bool WindowHandlerWin32::Show() {
    host->Show();
    return true;
}

bool WindowHandlerWin32::GoFullscreen() {
    Graphics* graphics = Graphics::Instance();
    uint32_t w = uint32_t(width), h = uint32_t(height);
    // A wide desktop is searched for a widescreen mode, and a wide design on a regular desktop for
    // a 4:3 one. In the remaining case the present size is kept.
    if (graphics && desktopWidescreen)
        graphics->FindWidescreenMode(w, h, false);
    else if (graphics && wideDesign)
        graphics->Find4x3Mode(w, h, false);
    width = int(w);
    height = int(h);
    FitToDesktop(width, height);
    // Half the space left around the design: a back buffer 1280 wide and a design 1024 wide give
    // 128. The margin is negative when the buffer is smaller, so 800 gives -112, and
    // GetViewportRect relies on that sign.
    g_letterboxX = (width - designWidth) / 2;
    g_letterboxY = (height - designHeight) / 2;
    if (graphics) {
        graphics->marginX = g_letterboxX;
        graphics->marginY = g_letterboxY;
    }
    fullscreen = true;
    host->EnableScreenSaver(false);
    // The window is hidden while the device is reset and shown again afterwards.
    host->Hide();
    ResetDevice();
    host->Show();
    return true;
}

// Enlarges one side until the picture has the desktop's proportions; neither side shrinks. For 800
// by 600 on a 1920 by 1080 desktop, wide is 864000 and tall is 1152000, so the width becomes 1067
// and the height stays 600. Comparing products avoids rounding, 64 bits keep them from
// overflowing, and the added half divisor rounds to the nearest pixel.
void WindowHandlerWin32::FitToDesktop(int& w, int& h) const {
    if (w <= 0 || h <= 0 || desktopWidth <= 0 || desktopHeight <= 0)
        return;
    const int64_t wide = int64_t(w) * desktopHeight, tall = int64_t(h) * desktopWidth;
    if (wide > tall)
        h = int((int64_t(w) * desktopHeight + desktopWidth / 2) / desktopWidth);
    else if (wide < tall)
        w = int((int64_t(h) * desktopWidth + desktopHeight / 2) / desktopHeight);
}

bool WindowHandlerWin32::GoWindowed() {
    // Size, margins and the fullscreen flag return to their windowed values before ResetDevice,
    // which reads the size and the flag.
    width = designWidth;
    height = designHeight;
    g_letterboxX = g_letterboxY = 0;
    if (Graphics* graphics = Graphics::Instance())
        graphics->marginX = graphics->marginY = 0;
    fullscreen = false;
    host->EnableScreenSaver(true);
    host->Hide();
    ResetDevice();
    host->Show();
    return true;
}

std::string WindowHandlerWin32::GetSystemLanguage() {
    static const struct {
        const char* code;
        const char* name;
    } kLanguages[] = {{"zh", "chinese"},    {"de", "german"},   {"en", "english"}, {"es", "spanish"},
                      {"fr", "french"},     {"ja", "japanese"}, {"ko", "korean"},  {"nl", "dutch"},
                      {"pt", "portuguese"}, {"sv", "swedish"}};
    GameApp* app = GameApp::Instance();
    const std::string fallback = app ? app->GetDefaultLanguage() : std::string("english");
    const std::string code = LocaleLanguage();
    std::string name = fallback;
    for (const auto& entry : kLanguages)
        if (code == entry.code)
            name = entry.name;
    // A known language is used only if its localization path exists. The fallback is returned
    // whether or not its own path does.
    if (app && !util::FileIO::Exists(app->GetLocalizationPath(name)))
        name = fallback;
    return name;
}

std::string WindowHandlerWin32::GetSaveFolder() {
    // The user's application-data folder, made when missing.
    std::string base;
    // A variable that is set but empty is treated as not set, and then HOME decides.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    if (base.empty() || !os::CreateFolder(base)) {
        // Pauses the sound and tells the current flow before the message box is put up.
        OnFocusLost();
        window::ShowMessageBox("Unable to find Save Folder", "Unable to get SpecialFolderPathA");
        base.clear();
    }
    // Without the data folder the game goes on in its own folder rather than at the file system's root.
    std::string folder = (base.empty() ? std::string() : base + "/") + "Corvane/";
    // Mode 0700 gives access to the user alone. A folder that already exists is the normal case
    // and not an error.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        // Saved at once, because the calls that follow may change errno.
        const int error = errno;
        OnFocusLost();
        window::ShowMessageBox("Unable to Create Save Folder",
                               error == ENOENT
                                   ? "Unable to create path using CreateDirectory to create path \n" + folder
                                   : std::string(std::strerror(error)));
    }
    const std::string tag = GetSaveFolderTag();
    if (!tag.empty()) {
        folder += tag + "/";
        ::mkdir(folder.c_str(), 0700);
    }
    // Kept for Create, which places the lock file there. The path is stored and returned even when
    // a folder could not be made.
    saveFolder = folder;
    return folder;
}

// Each file is loaded once and then found by its name. A file that fails to load leaves the
// previous cursor in use, and the result is still true. PumpMessages animates the cursor chosen
// here.
bool WindowHandlerWin32::SetCursorFile(const std::string& file) {
    CursorData* data = cursorFiles.Find(file);
    if (!data) {
        auto loaded = std::make_unique<CursorData>();
        loaded->file = file;
        std::string error;
        if (!loaded->cursor.Load(file, error)) {
            ELOG(MSG_WARNING) << "Unable to load cursor " << file << ": " << error;
            return true;
        }
        // Taken before Add, which receives the unique_ptr itself and may leave it empty.
        data = loaded.get();
        cursorFiles.Add(file, loaded);
    }
    fileCursor = data;
    data->cursor.Show(os::NowSeconds());
    return true;
}

// When the host reports no mode, the three outputs keep what the caller put in them.
bool WindowHandlerWin32::QueryDesktopMode(int& w, int& h, int& depth) {
    window::DisplayMode mode;
    if (!host->GetDesktopMode(mode))
        return false;
    w = mode.width;
    h = mode.height;
    depth = mode.depth;
    return true;
}

bool WindowHandlerWin32::ChangeDesktopMode(int w, int h, int depth) {
    window::DisplayMode current;
    host->GetDesktopMode(current);
    // The depth is not compared: with the size already right nothing is switched, and
    // desktopChanged stays as it was.
    if (w == current.width && h == current.height)
        return true;
    if (!host->SetFullscreenMode(true, w, h)) {
        ELOG(MSG_WARNING) << "Failed to change desktop resolution";
        return false;
    }
    ELOG(MSG_COMMENT) << "Successfully switched desktop resolution to " << w << " x " << h;
    // Measured against the desktop found at the start, so switching back to that mode leaves
    // nothing for RestoreDesktopMode to undo.
    desktopChanged = w != desktopWidth || h != desktopHeight || depth != desktopDepth;
    return true;
}

bool WindowHandlerWin32::RestoreDesktopMode() {
    if (desktopChanged) {
        host->SetFullscreenMode(false, designWidth, designHeight);
        desktopChanged = false;
    }
    return true;
}

bool WindowHandlerWin32::DetectWidescreen() {
    int depth = 32;
    if (!QueryDesktopMode(desktopWidth, desktopHeight, depth))
        depth = 32;
    desktopDepth = depth;
    // 1920 by 1080 counts as wide and 1280 by 1024 does not. 800 by 480 has a ratio of about 1.67
    // but fails the test for more than 800 pixels.
    const bool wide =
        desktopHeight > 0 && float(desktopWidth) / float(desktopHeight) > 1.5f && desktopWidth > 800;
    ELOG(MSG_COMMENT) << (wide ? "Wide screen Detected !" : "Regular screen Detected !");
    return wide;
}

// Gives the visible part of the picture as fractions from 0 to 1. It is the whole picture unless a
// wide design is shown on a narrower surface, and in a window only when windowedToo asks for it.
void WindowHandlerWin32::GetViewportRect(float& x0, float& y0, float& x1, float& y1, bool windowedToo) {
    x0 = y0 = 0.0f;
    x1 = y1 = 1.0f;
    const float designAspect = designHeight > 0 ? float(designWidth) / float(designHeight) : 0.0f;
    const float aspect = height > 0 ? float(width) / float(height) : 0.0f;
    if (!wideDesign || !(designAspect > aspect) || (!fullscreen && !windowedToo))
        return;
    if (fullscreen) {
        // A negative margin means the design sticks out on both sides. With a margin of -112 and a
        // width of 800, x0 is 0.14 and x1 is 0.86.
        x0 = g_letterboxX < 0 && width > 0 ? -float(g_letterboxX) / float(width) : 0.0f;
        y0 = g_letterboxY < 0 && height > 0 ? -float(g_letterboxY) / float(height) : 0.0f;
    } else {
        // Cutting an eighth from each side leaves three quarters of the width, which turns 16:9
        // into 4:3.
        x0 = 0.12500001f;
        y0 = 0.0f;
    }
    x1 = 1.0f - x0;
    y1 = 1.0f - y0;
}

void WindowHandlerWin32::SetTitle(const std::string& newTitle) {
    title = newTitle;
    host->SetTitle(newTitle);
}

void WindowHandlerWin32::UpdateClientRect() {
    host->GetClientRect(clientLeft, clientTop, clientRight, clientBottom);
    windowX = clientLeft;
    windowY = clientTop;
}

// Turns a client pixel into picture coordinates, 0 to 1 inside the margins. The client rectangle
// is read anew because the window may have moved or changed size.
math::Vec2 WindowHandlerWin32::ClientToNormalised(int x, int y) {
    UpdateClientRect();
    const int w = clientRight - clientLeft, h = clientBottom - clientTop;
    float nx = w > 0 ? float(x) / float(w) : 0.0f;
    float ny = h > 0 ? float(y) / float(h) : 0.0f;
    if ((g_letterboxX != 0 || g_letterboxY != 0) && width > 0 && height > 0) {
        const float ox = float(g_letterboxX) / float(width), oy = float(g_letterboxY) / float(height);
        // With a client area and back buffer both 1280 wide and a margin of 128, ox is 0.1: pixel
        // 128 gives 0, pixel 640 gives 0.5, and pixel 0 gives -0.125, which WindowProc treats as
        // outside.
        nx = (nx - ox) / (1.0f - 2.0f * ox);
        ny = (ny - oy) / (1.0f - 2.0f * oy);
    }
    return math::Vec2(nx, ny);
}

void WindowHandlerWin32::NormalisedToScreen(float nx, float ny, int& px, int& py) {
    UpdateClientRect();
    // The margins are back-buffer pixels; a full-screen window may be larger than the back buffer it
    // shows stretched. The inverse of ClientToNormalised.
    const int w = clientRight - clientLeft, h = clientBottom - clientTop;
    // With a width of 1280 and a margin of 128, an nx of 0 gives 128 and an nx of 1 gives 1152. If
    // the window is 2560 wide, the 128 then becomes 256 window pixels.
    const float bx = float(g_letterboxX) + float(width - 2 * g_letterboxX) * nx;
    const float by = float(g_letterboxY) + float(height - 2 * g_letterboxY) * ny;
    px = clientLeft + (width > 0 ? int(float(w) * bx / float(width)) : 0);
    py = clientTop + (height > 0 ? int(float(h) * by / float(height)) : 0);
}

void WindowHandlerWin32::ShowWindowsError() {
    int code = 0;
    const std::string text = host->GetLastError(code);
    // No text means the host has no error to report, so no empty box appears.
    if (text.empty())
        return;
    const std::string caption = util::Format("Windows Error: %d", code);
    ELOG(MSG_ERROR) << caption;
    window::ShowMessageBox(caption, text);
}

bool WindowHandlerWin32::GetCursorClientPosition(int& x, int& y) {
    return host->GetCursorPosition(x, y);
}

void WindowHandlerWin32::MoveCursorToNormalised(const math::Vec2& position) {
    int px = 0, py = 0;
    NormalisedToScreen(position.x, position.y, px, py);
    // WarpCursor is given client coordinates, so the corner that NormalisedToScreen has just
    // refreshed and added is taken off again.
    host->WarpCursor(px - clientLeft, py - clientTop);
}

bool WindowHandlerWin32::IsKeyPressed(int virtualKey) {
    return host->IsKeyPressed(virtualKey);
}

// This and the next two methods serve the clipboard access registered in Create, passing each
// request to the host.
bool WindowHandlerWin32::HasText() {
    return host->HasClipboardText();
}
bool WindowHandlerWin32::ReadText(std::string& text) {
    return host->GetClipboardText(text);
}
bool WindowHandlerWin32::WriteText(const std::string& text) {
    return host->SetClipboardText(text);
}
