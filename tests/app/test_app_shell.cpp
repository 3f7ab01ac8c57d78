// The application shell driven headless: start-up, frames, quitting, focus, screen modes, input through
// the window procedure, the console and the configuration.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_harness.h"
#include "foundation/abstract_camera.h"
#include "foundation/clipboard.h"
#include "foundation/console.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "gameflow/ui_popup.h"
#include "gameflow/ui_state.h"
#include "graphics/font.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "graphics/strman.h"
#include "platform/gpu/gfxdev.h"
#include "platform/window/single_instance.h"
#include "ui/ui_manager.h"

namespace fs = std::filesystem;
using harness::AppHarness;

namespace {

constexpr int kEscape = 27;
constexpr int kF10 = 121;
constexpr int kF11 = 122;

// A state that notes the steps it is given.
class ProbeState : public gameflow::UIState {
public:
    explicit ProbeState(camera::AbstractCamera* camera) : UIState(camera, "", "", "") {}
    bool Update(float dt) override {
        steps.push_back(dt);
        return UIState::Update(dt);
    }
    std::vector<float> steps;
};

// Enters a probe state and runs until it is current.
ProbeState* EnterProbe(AppHarness& h) {
    auto* probe = new ProbeState(h.app->GetCamera());
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    EXPECT_EQ(flow.AddState("probe", probe), probe);
    flow.GoToState("probe", 0.0f);
    h.Frames(2);
    EXPECT_EQ(flow.current, probe);
    probe->steps.clear();
    return probe;
}

// A copy of the built game folder whose config.ini the test writes.
std::string GameFolderWithConfig(AppHarness& h, const std::string& config) {
    const fs::path game = h.root / "game";
    fs::remove_all(game);
    fs::copy(fs::path(ENGINE_BINARY_DIR) / "content", game, fs::copy_options::recursive);
    std::ofstream(game / "config.ini") << config;
    return game.string();
}

// The game with the saved screen mode chosen by the test.
class ScreenApp : public MORVApp {
public:
    ScreenApp(WindowHandlerWin32* handler, const std::string& log, bool savedFullscreen)
        : MORVApp(handler, "", log), savedFullscreen(savedFullscreen) {}
    bool AllowFullscreen() override { return true; }
    void LoadConfig(const std::string& file) override {
        MORVApp::LoadConfig(file);
        rms->SetFullscreen(savedFullscreen);
    }
    bool savedFullscreen;
};

TEST(AppShell, StartsInOrderDrawsTheFirstStateAndShutsDownInOrder) {
    AppHarness h;
    AppHarness::Options options;
    // One short splash page, so that the splash takes its place in the order without its real length.
    const fs::path pages = h.root / "splash.lua";
    std::ofstream(pages)
        << "Pages = { { Image = 'distro/engine.png', FadeIn = 0, StayTime = 0.05, FadeOut = 0 } }";
    options.splashPages = pages.string();
    options.settle = false;
    ASSERT_TRUE(h.Start(options));
    EXPECT_EQ(h.host->title, "Echoes of Brindle Cross");
    EXPECT_EQ(h.host->clientWidth, 1024);
    EXPECT_EQ(h.host->clientHeight, 768);
    EXPECT_EQ(h.host->windowX, (1920 - 1024) / 2);
    EXPECT_EQ(h.host->windowY, (1080 - 768) / 2);
    EXPECT_FALSE(h.handler->fullscreen);
    EXPECT_TRUE(h.handler->desktopWidescreen);
    EXPECT_FALSE(h.handler->wideDesign);
    ASSERT_NE(Graphics::Instance(), nullptr);
    // A black first screen that fades over into the menu.
    const gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    ASSERT_TRUE(h.Frames(3));
    EXPECT_EQ(flow.GetCurrentStateName(), "loading");
    EXPECT_TRUE(flow.transitions.IsRunning());
    EXPECT_FALSE(ui::UIManager::Instance().input::MouseListener::enabled); // no clicks while it runs
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(flow.GetCurrentStateName(), "MainMenu");
    EXPECT_TRUE(ui::UIManager::Instance().input::MouseListener::enabled);
    h.Stop();
    EXPECT_TRUE(h.messages.empty());
    const std::string log = h.LogText();
    // The start-up calls run once the console's script state exists, each step leaves its line.
    AppHarness::ExpectInOrder(log, {"Logfile created",
                                    "Starting up application Echoes of Brindle Cross",
                                    "LUA Script loaded from config.ini",
                                    "Configuration read: save file corvane, language english",
                                    "DX8 initialized ok!",
                                    "Creating the graphics device 1024 x 768 windowed",
                                    "Input initializes",
                                    "LUA Script loaded from " + pages.string(),
                                    "Font manager initialized",
                                    "LUA Script loaded from scripts/console.lua",
                                    "Console initialized",
                                    "OnStartUp  [MSG_SCRIPT]",
                                    "Language set up: english",
                                    "LUA Script loaded from scripts/swear.lua",
                                    "LUA Script loaded from ui/loading.ui",
                                    "Camera created",
                                    // Once by the start-up and once by the game's own scripts.
                                    "ReloadGame  [MSG_SCRIPT]",
                                    "ReloadGame  [MSG_SCRIPT]",
                                    "LUA Script loaded from ui/skins.skin",
                                    "LUA Script loaded from ui_img/bordersprites.lua",
                                    "Loading units : ",
                                    ", total units 1000",
                                    "LUA Script loaded from ui/main_menu.ui",
                                    "Entering game state loading",
                                    "Exiting game state loading",
                                    "Entering game state MainMenu",
                                    "Server connection shutdown",
                                    "Exiting game state MainMenu",
                                    "Gameflow manager shutdown",
                                    "Font manager shutdown",
                                    "Console shutdown",
                                    "Camera Destroyed",
                                    "UI shutdown",
                                    "Graphics shutdown"});
    EXPECT_EQ(AppHarness::Count(log, "Entering game state"), 2u);
    EXPECT_TRUE(fs::exists(h.folder + "morv_corvane_completion_test.rms"));
}

// Escape runs its bound quit script; closing the window quits directly. Either way the loop ends after
// the frame and the store is saved on the way out.
TEST(AppShell, AWindowThatCannotBeMadeEndsStartUpWithTheSystemsReason) {
    AppHarness h;
    AppHarness::Options options;
    options.prepareHost = [](window::NullHost& host) {
        host.failCreate = true;
        host.lastError = "the display refused the window";
        host.lastErrorCode = 12;
    };
    EXPECT_FALSE(h.Start(options));
    EXPECT_FALSE(h.created);
    EXPECT_EQ(h.messages, (std::vector<std::string>{"Windows Error: 12: the display refused the window"}));
    AppHarness::ExpectInOrder(
        h.LogText(), {"Starting up application Echoes of Brindle Cross", "Unable to create window!", "Windows Error: 12"});
}

TEST(AppShell, EscapeAndClosingTheWindowEndTheLoop) {
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "escape" : "close");
        AppHarness h;
        ASSERT_TRUE(h.Start());
        ASSERT_TRUE(h.Frames(2));
        const fs::path save = h.folder + "morv_corvane_completion_test.rms";
        fs::remove(save);
        if (byEscape) {
            // Escape asks first on the main menu.
            h.KeyDown(kEscape);
            ASSERT_TRUE(h.Frames(1));
            EXPECT_FALSE(h.app->IsQuitting());
            ASSERT_TRUE(h.AnswerYesNo(true));
        } else {
            h.Push(window::Event::kClose);
        }
        EXPECT_FALSE(h.Frames(1));
        EXPECT_TRUE(h.app->IsQuitting());
        EXPECT_EQ(WindowHandlerWin32::Current(), nullptr);
        // A tick after the quit pumps and idles but runs no game loop.
        gameflow::GameState* menu = gameflow::GameFlowManager::Instance().current;
        ASSERT_NE(menu, nullptr);
        const int updates = menu->updateCount;
        const long slept = h.host->sleptMs;
        EXPECT_FALSE(h.Frames(1));
        EXPECT_EQ(menu->updateCount, updates);
        EXPECT_GT(h.host->sleptMs, slept);
        h.Stop();
        EXPECT_TRUE(fs::exists(save));
    }
}

TEST(AppShell, FocusLossZeroesTheStepAndSleepsUntilTheFocusReturns) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    ProbeState* probe = EnterProbe(h);
    ASSERT_TRUE(h.Frames(20, 0.05f)); // well past the pause after start-up
    probe->steps.clear();

    h.Push(window::Event::kFocusLost);
    h.host->sleptMs = 0;
    ASSERT_TRUE(h.Frames(3, 0.05f));
    EXPECT_FALSE(h.handler->active);
    EXPECT_TRUE(h.handler->suspended);
    EXPECT_EQ(h.host->sleptMs, 300);
    // The first frame runs before the idle step marks the window suspended.
    ASSERT_EQ(probe->steps.size(), 3u);
    EXPECT_EQ(probe->steps[1], 0.0f);
    EXPECT_EQ(probe->steps[2], 0.0f);
    // Keys pressed in the background do not reach the game.
    h.KeyDown('A');
    ASSERT_TRUE(h.Frames(1, 0.05f));
    EXPECT_FALSE(input::Keyboard::Instance().IsKeyDown('A'));

    h.Push(window::Event::kFocusGained);
    h.host->sleptMs = 0;
    probe->steps.clear();
    ASSERT_TRUE(h.Frames(12, 0.05f));
    EXPECT_TRUE(h.handler->active);
    EXPECT_FALSE(h.handler->suspended);
    EXPECT_EQ(h.host->sleptMs, 12);
    // 0.3 s of frame time after the focus came back run with a zero step, then the real one.
    ASSERT_EQ(probe->steps.size(), 12u);
    EXPECT_EQ(probe->steps[0], 0.0f);
    EXPECT_EQ(probe->steps[4], 0.0f);
    EXPECT_NEAR(probe->steps[11], 0.05f, 0.002f);
    AppHarness::ExpectInOrder(h.LogText(), {"LOST FOCUS", "GAINED FOCUS"});
}

// The frame cap on a clock of the test's: time passes only by the frames' work and the host's sleeps.
struct CappedRun {
    explicit CappedRun(int refresh, const std::string& config = std::string()) {
        AppHarness::Options options;
        options.frameCap = true;
        if (!config.empty())
            options.contentDir = GameFolderWithConfig(h, config);
        options.prepareHost = [refresh](window::NullHost& host) { host.refreshRate = refresh; };
        started = h.Start(options);
        if (started) {
            h.handler->paceClock = [this] { return work + double(h.host->sleptMs) / 1000.0; };
            h.handler->pacer.Reset();
        }
    }
    // Milliseconds slept over `count` frames of `workMs` each.
    long Sleep(int count, double workMs) {
        const long before = h.host->sleptMs;
        for (int i = 0; i < count; ++i) {
            work += workMs / 1000.0;
            if (!h.Frames(1))
                ADD_FAILURE() << "the game quit";
        }
        return h.host->sleptMs - before;
    }
    gfxdev::Device* Device() { return Graphics::Instance()->GetDevice(); }
    AppHarness h;
    double work = 0.0;
    bool started = false;
};

struct PaceCase {
    const char* name;
    int refresh;  // Hz the display reports, 0 none
    double work;  // ms of work a frame
    long slept;   // ms slept over 60 frames
};

class FrameCap : public ::testing::TestWithParam<PaceCase> {};

// Sixty frames last one second at 60 Hz (the default for a display that reports no rate) whatever the
// frames' work; sleeps are whole milliseconds, yet the rate holds on average.
TEST_P(FrameCap, FramesAreSpacedOneRefreshApart) {
    const PaceCase& c = GetParam();
    CappedRun run(c.refresh);
    ASSERT_TRUE(run.started);
    run.Sleep(1, c.work);
    EXPECT_NEAR(double(run.Sleep(60, c.work)), double(c.slept), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameCap,
                         ::testing::Values(PaceCase{"unreported_rate", 0, 0.0, 1000},
                                           PaceCase{"at_60_hz", 60, 0.0, 1000},
                                           PaceCase{"at_75_hz", 75, 0.0, 800},
                                           PaceCase{"at_144_hz", 144, 0.0, 417},
                                           PaceCase{"with_work", 60, 6.5, 610},
                                           // Frames slower than the refresh are not held back further
                                           // than the loop's own idle sleep.
                                           PaceCase{"slow_frames", 60, 25.0, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameCapping, ALateFrameIsNotMadeUpWithABurstOfFrames) {
    CappedRun run(60);
    ASSERT_TRUE(run.started);
    run.Sleep(5, 2.0);
    run.Sleep(1, 400.0);
    // At most one period is caught up: the ten frames after the hitch are still spaced out.
    EXPECT_GE(run.Sleep(10, 2.0), 10 * 15 - 17);
}

TEST(FrameCapping, ADriverThatWaitsForTheRetraceLeavesOnlyTheIdleSleep) {
    CappedRun run(60);
    ASSERT_TRUE(run.started);
    run.Device()->SimulateRetraceWait(true);
    EXPECT_EQ(run.Sleep(30, 2.0), 30);
    EXPECT_TRUE(run.Device()->GetPresentWait());
    // Loading frames, one for every unit loaded, do not wait: the next main-loop frame waits again.
    GameApp::UpdateLoadingProgress(run.h.app);
    EXPECT_FALSE(run.Device()->GetPresentWait());
    run.Sleep(1, 2.0);
    EXPECT_TRUE(run.Device()->GetPresentWait());
}

TEST(FrameCapping, TheSettingLiftsTheCapAndAnInactiveWindowSleepsAsBefore) {
    {
        CappedRun run(60, "Config = { FrameCap = false }");
        ASSERT_TRUE(run.started);
        run.Device()->SimulateRetraceWait(true);
        EXPECT_EQ(run.Sleep(30, 2.0), 30);
        EXPECT_FALSE(run.Device()->GetPresentWait());
        EXPECT_NE(run.h.LogText().find("Frame rate not capped"), std::string::npos);
    }
    CappedRun run(60);
    ASSERT_TRUE(run.started);
    run.h.Push(window::Event::kFocusLost);
    run.Sleep(1, 2.0);
    EXPECT_EQ(run.Sleep(3, 2.0), 300);
}

TEST(AppShell, KeysHeldWhileTheWindowIsSuspendedAreReleased) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Frames(2));
    h.KeyDown('W');
    ASSERT_TRUE(h.Frames(1));
    EXPECT_TRUE(input::Keyboard::Instance().IsKeyDown('W'));
    h.Push(window::Event::kFocusLost);
    ASSERT_TRUE(h.Frames(3));
    // The key went up in another window; the game must not keep it held.
    h.Push(window::Event::kFocusGained);
    ASSERT_TRUE(h.Frames(1));
    EXPECT_FALSE(input::Keyboard::Instance().IsKeyDown('W'));
}

TEST(AppShell, SecondCopyStopsWithoutTouchingTheFirstCopysFilesAndBringsItForward) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Frames(2));
    h.app->GetRMS()->Save();
    const std::string logBefore = h.LogText();
    const fs::path save = h.folder + "morv_corvane_completion_test.rms";
    const auto saveTime = fs::last_write_time(save);
    const auto saveSize = fs::file_size(save);

    // A second copy finds the lock taken and asks the holder to come forward; it opens nothing else.
    {
        const std::string lockPath = h.folder + MORVApp::kTitle + ".lock";
        window::SingleInstance second;
        std::string error;
        EXPECT_FALSE(second.Acquire(lockPath, error));
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_TRUE(window::SingleInstance::AskHolderToShow(lockPath));
    }
    EXPECT_EQ(h.LogText(), logBefore);
    EXPECT_EQ(fs::last_write_time(save), saveTime);
    EXPECT_EQ(fs::file_size(save), saveSize);

    // The first copy's window is restored and raised at its next message pump.
    const int raised = h.host->raised;
    h.host->minimized = true;
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(h.host->raised, raised + 1);
    EXPECT_FALSE(h.host->minimized);
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(h.host->raised, raised + 1);
}

struct DisplayCase {
    const char* name;
    int desktopWidth, desktopHeight;
    bool savedFullscreen;
    bool fullscreen;
    int width, height, offsetX, offsetY;
    const char* prompt; // shown on the first frame, or null
    bool storedFullscreen;
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class AppDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(AppDisplay, ScreenModeSizeLetterboxAndPrompt) {
    const DisplayCase& c = GetParam();
    AppHarness h;
    AppHarness::Options options;
    options.desktopWidth = c.desktopWidth;
    options.desktopHeight = c.desktopHeight;
    options.makeApp = [&](WindowHandlerWin32* handler, const std::string& log) {
        return new ScreenApp(handler, log, c.savedFullscreen);
    };
    options.settle = false;
    ASSERT_TRUE(h.Start(options));
    EXPECT_EQ(h.handler->fullscreen, c.fullscreen);
    EXPECT_EQ(h.handler->width, c.width);
    EXPECT_EQ(h.handler->height, c.height);
    EXPECT_EQ(g_letterboxX, c.offsetX);
    EXPECT_EQ(g_letterboxY, c.offsetY);
    EXPECT_EQ(Graphics::Instance()->marginX, c.offsetX);
    EXPECT_EQ(Graphics::Instance()->marginY, c.offsetY);
    // The prompt is asked for on the first frame and shown by the popups at the next one.
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(popups.IsShowQueued("Prompt"), c.prompt != nullptr);
    ASSERT_TRUE(h.Frames(1));
    gameflow::UIPopup* prompt = popups.FindPopup("Prompt");
    ASSERT_NE(prompt, nullptr);
    if (c.prompt) {
        EXPECT_TRUE(prompt->IsVisible());
        EXPECT_EQ(prompt->FindWidget("messagebox")->GetText(), c.prompt);
        EXPECT_EQ(h.app->GetRMS()->IsFullscreen(), c.storedFullscreen);
    } else {
        EXPECT_FALSE(prompt->IsVisible());
    }
    ASSERT_TRUE(h.Frames(30));
    EXPECT_FALSE(popups.IsShowQueued("Prompt")) << "one prompt only";
    h.Stop();
    g_letterboxX = g_letterboxY = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, AppDisplay,
    ::testing::Values(
        DisplayCase{"window", 1920, 1080, false, false, 1024, 768, 0, 0, nullptr, false},
        DisplayCase{"too_small", 800, 600, false, true, 1024, 768, 0, 0, "RESOLUTION_TOO_SMALL_TXT", true},
        DisplayCase{"portrait", 1024, 1280, true, false, 1024, 768, 0, 0,
                    "PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT", false},
        DisplayCase{"wide_full", 1280, 800, true, true, 1280, 800, 128, 16, nullptr, false},
        // A 4:3 design on a 5:4 desktop keeps its shape: bars above and below.
        DisplayCase{"five_four_full", 1280, 1024, true, true, 1024, 819, 0, 25, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A font that measures every line 20 pixels high and notes what it draws.
class ProbeFont : public Font {
public:
    ProbeFont() : Font("probe") { height = 20; }
    void DrawTextW(const std::wstring& text, const math::Vec2& position, const math::Vec2&, uint32_t,
                   uint32_t, int) override {
        drawn.push_back({util::ToNarrow(text), position});
    }
    void MeasureTextW(const std::wstring&, const math::Vec2&, math::Vec2&, math::Vec2& size, uint32_t,
                      int*) override {
        size = math::Vec2(0.5f, 20.0f / 768.0f);
    }
    void BindTexture() override {}
    void UnloadTexture() override { ++unloads; }
    bool Reload() override {
        ++reloads;
        return true;
    }
    struct Drawn {
        std::string text;
        math::Vec2 position;
    };
    std::vector<Drawn> drawn;
    int unloads = 0;
    int reloads = 0;
};

TEST(AppShell, ScreenModeSwitchesGoThroughTheDeviceReset) {
    AppHarness h;
    AppHarness::Options options;
    options.desktopWidth = 1280;
    options.desktopHeight = 1024;
    ASSERT_TRUE(h.Start(options));
    ASSERT_TRUE(h.Frames(2));
    auto* font = new ProbeFont;
    ASSERT_TRUE(FontManager::Instance().Add("probe", font));

    ASSERT_TRUE(h.handler->GoFullscreen());
    EXPECT_TRUE(h.handler->fullscreen);
    EXPECT_EQ(h.handler->width, 1024);
    EXPECT_EQ(h.handler->height, 819);
    EXPECT_EQ(g_letterboxY, 25);
    EXPECT_EQ(Graphics::Instance()->marginY, 25);
    EXPECT_EQ(font->unloads, 1);
    EXPECT_EQ(font->reloads, 1);
    EXPECT_TRUE(h.host->shown);
    ASSERT_TRUE(h.Frames(2));

    ASSERT_TRUE(h.handler->GoWindowed());
    EXPECT_FALSE(h.handler->fullscreen);
    EXPECT_EQ(h.handler->width, 1024);
    EXPECT_EQ(h.handler->height, 768);
    EXPECT_EQ(g_letterboxX, 0);
    EXPECT_EQ(g_letterboxY, 0);
    EXPECT_EQ(font->unloads, 2);
    EXPECT_EQ(font->reloads, 2);
    ASSERT_TRUE(h.Frames(2));
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "MainMenu");
}

// Full screen on a desktop of the client's size, the back buffer of the buffer's size shown with those bars.
void GoFullScreen(AppHarness& h, int clientWidth, int clientHeight, int bufferWidth, int bufferHeight,
                  int barX, int barY) {
    h.host->fullscreen = true;
    h.host->clientWidth = clientWidth;
    h.host->clientHeight = clientHeight;
    h.handler->width = bufferWidth;
    h.handler->height = bufferHeight;
    g_letterboxX = barX;
    g_letterboxY = barY;
}

TEST(AppShell, MouseMapsThroughTheLetterboxAndClampsOutside) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    GoFullScreen(h, 1280, 800, 1280, 800, 128, 16);
    const math::Vec2 corner = h.handler->ClientToNormalised(128, 16);
    const math::Vec2 far = h.handler->ClientToNormalised(1152, 784);
    EXPECT_NEAR(corner.x, 0.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-5f);
    EXPECT_NEAR(far.x, 1.0f, 1e-5f);
    EXPECT_NEAR(far.y, 1.0f, 1e-5f);
    int px = 0, py = 0;
    h.handler->NormalisedToScreen(0.5f, 0.5f, px, py);
    EXPECT_EQ(px, 640);
    EXPECT_EQ(py, 400);

    struct Recorder : input::MouseListener {
        void OnMouseLeave(const math::Vec2&) override { ++leaves; }
        void OnMouseEnter(const math::Vec2&) override { ++enters; }
        int leaves = 0, enters = 0;
    } recorder;
    window::Event move;
    move.type = window::Event::kMouseMove;
    move.x = 10; // left of the design area
    move.y = 400;
    h.handler->WindowProc(move);
    EXPECT_FALSE(h.handler->mouseInside);
    EXPECT_EQ(h.handler->mouseX, 0.0f);
    EXPECT_EQ(input::Mouse::Instance().GetPosition().x, 0.0f);
    EXPECT_EQ(recorder.leaves, 1);
    move.x = 640;
    h.handler->WindowProc(move);
    EXPECT_TRUE(h.handler->mouseInside);
    EXPECT_EQ(recorder.enters, 1);
    g_letterboxX = g_letterboxY = 0;
}

// Full screen on a 5:4 desktop: the 1024 x 819 back buffer is shown stretched over the 1280 x 1024 window.
// A point of the design area put on the screen comes back as the same point.
TEST(AppShell, ThePointerPutOnAStretchedLetterboxComesBackWhereItWasPut) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    GoFullScreen(h, 1280, 1024, 1024, 819, 0, 25);
    for (const math::Vec2& at : {math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(0.3f, 0.8f)}) {
        int px = 0, py = 0;
        h.handler->NormalisedToScreen(at.x, at.y, px, py);
        const math::Vec2 back =
            h.handler->ClientToNormalised(px - h.handler->clientLeft, py - h.handler->clientTop);
        EXPECT_NEAR(back.x, at.x, 1.5f / 1024.0f) << at.x << "," << at.y;
        EXPECT_NEAR(back.y, at.y, 1.5f / 768.0f) << at.x << "," << at.y;
    }
    g_letterboxX = g_letterboxY = 0;
}

// Every mouse and keyboard event a listener can get, in the order it got them.
struct EventLog : input::MouseListener, input::KeyboardListener {
    explicit EventLog(std::vector<std::string>& out, const std::string& tag) : out(out), tag(tag) {}
    void Note(const std::string& what) { out.push_back(tag + what); }
    void OnClick(const input::MouseButton& b, const math::Vec2&) override {
        Note("click" + std::to_string(b.id));
    }
    void OnRelease(const input::MouseButton& b, const math::Vec2&) override {
        Note("release" + std::to_string(b.id));
    }
    void OnPress(const input::MouseButton& b, const math::Vec2&) override {
        Note("press" + std::to_string(b.id));
    }
    void OnWheel(int direction, const math::Vec2&) override { Note("wheel" + std::to_string(direction)); }
    void OnHover(const math::Vec2&) override { Note("hover"); }
    void OnDrag(const math::Vec2&, const math::Vec2&) override { Note("drag"); }
    void OnDragEnd(const math::Vec2&, const math::Vec2&) override { Note("drop"); }
    void OnKeyDown(const input::KeyState& k) override { Note("down" + std::to_string(k.code)); }
    void OnKeyUp(const input::KeyState& k) override { Note("up" + std::to_string(k.code)); }
    void OnKeyHeld(const input::KeyState& k) override { Note("held" + std::to_string(k.code)); }
    void OnChar(unsigned int ch) override { Note("char" + std::to_string(ch)); }
    std::vector<std::string>& out;
    std::string tag;
};

TEST(AppShell, MouseEventsReachListenersInRegistrationOrderWithHeldButtonsDragAndDrop) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    EnterProbe(h);
    std::vector<std::string> events;
    EventLog first(events, "1:"), second(events, "2:");
    h.MoveMouse(0.5f, 0.5f);
    ASSERT_TRUE(h.Frames(1));
    events.clear();

    h.Button(0, true);
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(events, (std::vector<std::string>{"1:click0", "2:click0", "1:press0", "2:press0"}));
    events.clear();
    // A move of 0.002 while held: the drag is noted at this update and reported from the next one.
    h.MoveMouse(0.502f, 0.5f);
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(events, (std::vector<std::string>{"1:press0", "2:press0"}));
    events.clear();
    h.MoveMouse(0.51f, 0.5f);
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(events, (std::vector<std::string>{"1:drag", "2:drag", "1:press0", "2:press0"}));
    events.clear();
    h.Button(0, false);
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(events, (std::vector<std::string>{"1:release0", "2:release0", "1:drop", "2:drop"}));
    events.clear();

    // A press and its release in one pump: the release waits for the next frame, so that what reads the
    // held buttons once a frame sees the quick click as held for one frame.
    h.Wheel(-120);
    h.Button(1, true);
    h.Button(1, false);
    h.Button(0, true);
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(events, (std::vector<std::string>{"1:wheel-1", "2:wheel-1", "1:click1", "2:click1", "1:press1",
                                                "2:press1"}));
    EXPECT_TRUE(input::Mouse::Instance().IsButtonDown(1));
    EXPECT_FALSE(input::Mouse::Instance().IsButtonDown(0)) << "what came after the release waits with it";
    events.clear();
    h.Button(0, false);
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(events, (std::vector<std::string>{"1:release1", "2:release1", "1:click0", "2:click0", "1:press0",
                                                "2:press0"}));
    events.clear();
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(events, (std::vector<std::string>{"1:release0", "2:release0"}));
    EXPECT_FALSE(input::Mouse::Instance().IsButtonDown(0));
}

TEST(AppShell, RestingPointerHoversAfterAFifthOfASecond) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    EnterProbe(h);
    std::vector<std::string> events;
    EventLog listener(events, "");
    h.MoveMouse(0.3f, 0.3f);
    ASSERT_TRUE(h.Frames(1, 0.06f));
    events.clear();
    // 0.06 s steps: 0.06, 0.12 and 0.18 s of rest, then a hover on every update.
    ASSERT_TRUE(h.Frames(6, 0.06f));
    EXPECT_EQ(events.size(), 3u);
    for (const std::string& e : events)
        EXPECT_EQ(e, "hover");
}

TEST(AppShell, KeysAndCharactersArriveAsTheWindowsCodesTheGameUses) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    EnterProbe(h);
    // The pointer rested through the start-up fade; moved now, it does not hover during these frames.
    h.MoveMouse(0.5f, 0.5f);
    ASSERT_TRUE(h.Frames(1));
    std::vector<std::string> events;
    EventLog listener(events, "");
    h.KeyDown('A');
    h.KeyDown('A'); // auto-repeat
    h.Type(u"a\r\u00e9\U0001F600");
    ASSERT_TRUE(h.Frames(2));
    h.KeyUp('A');
    // Alt alone and Alt combinations stay with the system; F10 is a key like any other, and so is a
    // key pressed with Ctrl and Alt together.
    h.KeyDown(18, true);
    h.KeyDown('X', true);
    h.KeyDown(kF10, true);
    h.KeyUp(kF10, true);
    h.KeyDown('1', true, true);
    h.KeyUp('1', true, true);
    h.KeyUp(18, true);
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(events,
              (std::vector<std::string>{"down65", "char97", "char233", "char55357", "char56832", "held65",
                                        "held65", "up65", "down121", "up121", "down49", "up49"}));
    events.clear();
    // Every release reaches the game, whatever is held then: Ctrl+Alt+6 with Ctrl let go first, a key
    // let go after Alt went down, a key let go while the window is in the background. Each key's next
    // press is a press again.
    h.KeyDown('6', true, true);
    h.KeyUp('6', true);
    h.KeyDown('6', true, true);
    h.KeyUp('6', true, true);
    h.KeyDown('B');
    h.KeyUp('B', true);
    h.KeyDown('B');
    h.KeyUp('B');
    ASSERT_TRUE(h.Frames(1));
    h.KeyDown('C');
    ASSERT_TRUE(h.Frames(1));
    h.Push(window::Event::kFocusLost);
    h.KeyUp('C');
    ASSERT_TRUE(h.Frames(1));
    h.Push(window::Event::kFocusGained);
    h.KeyDown('C');
    h.KeyUp('C');
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(events,
              (std::vector<std::string>{"down54", "up54", "down54", "up54", "down66", "up66", "down66",
                                        "up66", "down67", "held67", "up67", "down67", "up67"}));
}

TEST(AppShell, ClipboardCarriesUtf8BothWays) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    std::string text = "kept";
    EXPECT_FALSE(input::GetClipboardText(text));
    EXPECT_EQ(text, "kept");
    h.host->clipboard = "gr\xc3\xbc\xc3\x9f"
                        "e";
    ASSERT_TRUE(input::GetClipboardText(text));
    EXPECT_EQ(text, "gr\xc3\xbc\xc3\x9f"
                    "e");
    ASSERT_TRUE(input::SetClipboardText(L"\u00e9t\u00e9"));
    EXPECT_EQ(h.host->clipboard, "\xc3\xa9t\xc3\xa9");
}

TEST(AppShell, ConsoleRunsTypedLinesInItsStateAndShowsTheLog) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Frames(2));
    console::Console& console = console::Console::Instance();
    // A log capture of a test before may have taken the log's hook from the console, made once a process.
    util::Log::Instance().firstHook = &console::Console::OnLogLine;
    h.KeyDown(kF11);
    h.KeyUp(kF11);
    ASSERT_TRUE(h.Frames(1));
    ASSERT_TRUE(console.visible);
    h.Type(u"answer = 6 * 7; print(answer)");
    h.KeyDown(13);
    h.KeyUp(13);
    ASSERT_TRUE(h.Frames(1));
    std::vector<std::string> lines = console.GetLines();
    // The typed line and its answer; the game switches the echo of run commands off.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "answer = 6 * 7; print(answer)");
    EXPECT_NE(lines.back().find("42"), std::string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "answer = 6 * 7; print(answer)"), 1);
    ASSERT_EQ(console.history.size(), 1u);

    // Shift+Insert pastes the clipboard onto the command line.
    h.host->clipboard = "GoToState('MainMenu')";
    h.host->pressedKeys = {160};
    h.KeyDown(45);
    ASSERT_TRUE(h.Frames(1));
    h.host->pressedKeys.clear();
    EXPECT_EQ(console.commandLine, "GoToState('MainMenu')");

    // Every log entry reaches the console, the newest kept.
    ELOG(MSG_COMMENT) << "a line for the console";
    EXPECT_NE(console.GetLines().back().find("a line for the console"), std::string::npos);
    // Escape's binding runs while the console is open: the quit question, and yes quits.
    h.KeyDown(kEscape);
    ASSERT_TRUE(h.Frames(1));
    ASSERT_TRUE(h.AnswerYesNo(true));
    EXPECT_FALSE(h.Frames(1));
}

TEST(AppShell, ConsoleDrawsNewestLinesUpwardAndTheCommandLine) {
    console::Console& console = console::Console::Instance();
    ProbeFont* font = new ProbeFont;
    FontManager& fonts = FontManager::Instance();
    ASSERT_TRUE(fonts.Add("probe", font));
    fonts.SetDefaultFont(font);
    for (int i = 0; i < 60; ++i)
        console.AddLine("line " + std::to_string(i));
    console.commandLine = "typed %d";
    console.textHeight = 0.1f;
    console.backgroundHeight = 0.45f;
    console.visible = true;
    console.locked = false;
    GameApp::DrawConsole(console);

    const float step = 20.0f / 768.0f - 5.0f / 768.0f;
    ASSERT_GE(font->drawn.size(), 2u);
    // Lines step up by their height less 5 pixels while y stays above 0, newest first.
    const size_t lineCount = font->drawn.size() - 1;
    EXPECT_EQ(lineCount, size_t(0.1f / step) + 1);
    EXPECT_EQ(font->drawn[0].text, "line 59");
    EXPECT_NEAR(font->drawn[0].position.y, 0.1f - step, 1e-6f);
    EXPECT_NEAR(font->drawn[0].position.x, 0.02f, 1e-6f);
    EXPECT_EQ(font->drawn[1].text, "line 58");
    // The command line goes through the print queue as it is, at one line above the band's bottom.
    EXPECT_EQ(font->drawn.back().text, "typed %d");
    EXPECT_NEAR(font->drawn.back().position.x, 0.01f, 1e-6f);
    EXPECT_NEAR(font->drawn.back().position.y, 0.45f - 20.0f / 768.0f, 1e-6f);
    EXPECT_TRUE(fonts.GetQueue().empty());

    // Nothing while hidden or locked, nothing without a line when the output area has no height.
    font->drawn.clear();
    console.locked = true;
    GameApp::DrawConsole(console);
    console.locked = false;
    console.visible = false;
    GameApp::DrawConsole(console);
    EXPECT_TRUE(font->drawn.empty());
    console.visible = true;
    console.textHeight = 0.0f;
    GameApp::DrawConsole(console);
    ASSERT_EQ(font->drawn.size(), 1u);
    EXPECT_EQ(font->drawn[0].text, "typed %d");
    fonts.Shutdown();
    console.visible = false;
    console.commandLine.clear();
}

struct LanguageCase {
    const char* name;
    const char* config;
    const char* saved; // stored by a first run, or null
    const char* locale;
    const char* language; // chosen by the configuration step, and kept in the store
    const char* table;    // the string table that step loads
    const char* running;  // the language the game runs in once set up
};

// Notes what the configuration step chose before the language set-up runs.
class ConfigProbeApp : public harness::WindowedApp {
public:
    using WindowedApp::WindowedApp;
    void LoadConfig(const std::string& file) override {
        WindowedApp::LoadConfig(file);
        stored = rms->GetLanguage();
    }
    std::string stored;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.name;
}

class AppLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(AppLanguage, ChoiceStoreAndStringTable) {
    const LanguageCase& c = GetParam();
    setenv("LANG", c.locale, 1);
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    AppHarness h;
    AppHarness::Options options;
    options.contentDir = GameFolderWithConfig(h, c.config);
    if (c.saved) {
        ASSERT_TRUE(h.Start(options));
        h.app->GetRMS()->SetLanguage(c.saved);
        h.Stop();
    }
    options.makeApp = [](WindowHandlerWin32* handler, const std::string& log) {
        return new ConfigProbeApp(handler, "", log);
    };
    ASSERT_TRUE(h.Start(options));
    EXPECT_EQ(static_cast<ConfigProbeApp*>(h.app)->stored, c.language);
    EXPECT_EQ(h.app->stringTablePath, std::string("localization/") + c.table + ".bin");
    EXPECT_FALSE(lang::StrMan::Instance().Empty());
    ASSERT_TRUE(h.Frames(2));
    EXPECT_FALSE(h.app->IsQuitting());
    EXPECT_EQ(h.app->GetRMS()->GetLanguage(), c.running);
    EXPECT_EQ(h.app->GetLanguage(), c.running);
    EXPECT_NE(h.LogText().find(std::string("Language set up: ") + c.running), std::string::npos);
    unsetenv("LANG");
}

INSTANTIATE_TEST_SUITE_P(
    Choices, AppLanguage,
    ::testing::Values(
        LanguageCase{"auto_any_case", "Config = { Language = 'AuTo' }", nullptr, "fr_FR.UTF-8", "french",
                     "french", "french"},
        LanguageCase{"auto_unknown_system", "Config = { Language = 'auto' }", nullptr, "it_IT.UTF-8",
                     "english", "english", "english"},
        LanguageCase{"auto_without_table", "Config = {}", nullptr, "ko_KR.UTF-8", "english", "english",
                     "english"},
        LanguageCase{"saved_wins", "Config = { Language = 'english' }", "french", "C", "french", "french",
                     "french"},
        LanguageCase{"forced_setting_wins", "Config = { Language = 'english', ForceLang = true }", "french",
                     "C", "english", "english", "english"},
        // A saved language without its string table keeps its name and reads the english table; the
        // language set-up then falls back to the default language.
        LanguageCase{"saved_without_table", "Config = {}", "german", "C", "german", "english", "english"},
        // Names that would change the start-up script or the string table's path are refused.
        LanguageCase{"quote_in_setting", "Config = { Language = \"x'); QuitGame(); --\", ForceLang = true }",
                     nullptr, "C", "english", "english", "english"},
        LanguageCase{"path_in_save", "Config = {}", "../../french", "C", "english", "english", "english"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppShell, CheatProfileNameIsASettingAndNoStoreMeansNoCheats) {
    AppHarness h;
    AppHarness::Options options;
    options.contentDir = GameFolderWithConfig(h, "Config = { CheatProfile = 'tester' }");
    ASSERT_TRUE(h.Start(options));
    EXPECT_EQ(h.app->GetCheatProfileName(), "tester");
    h.Stop();
    options.contentDir = GameFolderWithConfig(h, "Config = {}");
    ASSERT_TRUE(h.Start(options));
    EXPECT_EQ(h.app->GetCheatProfileName(), MORVApp::kCheatProfile) << "the game's own default";
    std::unique_ptr<GameRMS> store = std::move(h.app->rms);
    GameRMS::SetInstance(nullptr);
    EXPECT_FALSE(h.app->IsCheatMode());
    h.app->rms = std::move(store);
    GameRMS::SetInstance(h.app->rms.get());
}

TEST(AppShell, AGivenSeedRepeatsBothRandomSequencesAndAnotherSeedDoesNot) {
    AppHarness h;
    const auto draws = [&h](uint32_t seed) {
        AppHarness::Options options;
        options.settle = false;
        options.seed = seed;
        std::vector<int> values;
        if (!h.Start(options))
            return values;
        for (int i = 0; i < 4; ++i) {
            values.push_back(std::rand());
            values.push_back(util::Rand());
        }
        h.Stop();
        return values;
    };
    const std::vector<int> first = draws(7);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(draws(7), first);
    EXPECT_NE(draws(8), first);
}

TEST(AppShell, LoadingUnitsCountOnlyWhileTheWindowIsActive) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    h.app->ResetLoadingProgress(4);
    ui::UIManager::Instance().loadingCallback = {&GameApp::UpdateLoadingProgress, h.app};
    h.handler->active = false;
    h.app->StepLoadingProgress();
    EXPECT_EQ(h.app->loadingDone, 0);
    h.handler->active = true;
    h.app->StepLoadingProgress();
    h.app->StepLoadingProgress();
    EXPECT_EQ(h.app->loadingDone, 2);
    EXPECT_EQ(h.app->loadingTotal, 4);
    h.app->ResetLoadingProgress(0);
    EXPECT_EQ(h.app->loadingDone, 0);
    EXPECT_EQ(h.app->loadingTotal, 4);
}

TEST(AppShell, UnusableDataFolderIsReportedAndTheGameGoesOnInItsOwnFolder) {
    AppHarness h;
    const fs::path notAFolder = h.root / "plain_file";
    std::ofstream(notAFolder) << "x";
    setenv("XDG_DATA_HOME", notAFolder.c_str(), 1);
    fs::current_path(h.root);
    MORVWin32Handler handler(std::make_unique<window::NullHost>());
    const std::string folder = handler.GetSaveFolder();
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0], "Unable to find Save Folder: Unable to get SpecialFolderPathA");
    EXPECT_EQ(folder, "Corvane/brindle_cross_beta_ce/");
    EXPECT_TRUE(fs::is_directory(h.root / folder));
}

} // namespace
