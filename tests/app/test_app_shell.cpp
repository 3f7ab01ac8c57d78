#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_application.h"
#include "app/game_rms.h"
#include "app/window_handler_win32.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/console.h"
#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "game/plain_game_app.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/graphics.h"
#include "platform/window/message_box.h"
#include "ui/ui_manager.h"

namespace fs = std::filesystem;

namespace {

// The headless harness: the plain game on the null window host and the recording renderer, run on
// the sample content with its own data folder.
class AppShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(testing::TempDir()) / ("app_shell_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        previous = fs::current_path();
        fs::current_path(fs::path(ENGINE_SOURCE_DIR) / "content");
        window::SetMessageSink(
            [this](const std::string& caption, const std::string&) { messages.push_back(caption); });
        util::FrameTimer::ResetForTests();
    }
    void TearDown() override {
        if (app)
            Stop();
        window::SetMessageSink(nullptr);
        gameflow::GameFlowManager::Instance().Reset();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        util::Log::Instance().Close();
        fs::current_path(previous);
        fs::remove_all(root);
    }

    window::NullHost* Start(int desktopWidth = 1920, int desktopHeight = 1080) {
        auto owned = std::make_unique<window::NullHost>(desktopWidth, desktopHeight);
        host = owned.get();
        handler = new PlainWindowHandler(std::move(owned));
        folder = handler->GetSaveFolder();
        EXPECT_TRUE(handler->ClaimInstance("Corvane", folder));
        app = new PlainGameApp(handler, folder + "morv.log");
        EXPECT_TRUE(handler->Create("Corvane", "Corvane", 0, 0, 1024, 768));
        initialised = app->Init();
        return host;
    }
    void Stop() {
        if (GameRMS* store = app->GetRMS(); store && store->IsLoaded())
            store->Save();
        app->Shutdown();
        delete app;
        GameApp::ClearInstance();
        app = nullptr;
        handler = nullptr;
    }
    // Frames until the game quits (false) or the count is reached (true).
    bool Run(int frames) {
        for (int i = 0; i < frames; ++i)
            if (!app->Tick())
                return false;
        return true;
    }
    std::string LogText() {
        util::Log::Instance().Flush();
        std::ifstream in(folder + "morv.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The pieces appear in this order in the log.
    static void ExpectInOrder(const std::string& log, const std::vector<std::string>& pieces) {
        size_t at = 0;
        for (const std::string& piece : pieces) {
            const size_t found = log.find(piece, at);
            ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece;
            at = found + piece.size();
        }
    }

    fs::path root;
    fs::path previous;
    std::string folder;
    window::NullHost* host = nullptr;
    PlainWindowHandler* handler = nullptr;
    PlainGameApp* app = nullptr;
    bool initialised = false;
    std::vector<std::string> messages;
};

TEST_F(AppShellTest, StartsEntersFirstStateAndQuitsThroughScript) {
    Start();
    ASSERT_TRUE(initialised);
    EXPECT_EQ(host->title, "Corvane");
    EXPECT_EQ(host->clientWidth, 1024);
    EXPECT_EQ(host->windowX, (1920 - 1024) / 2);
    EXPECT_EQ(host->windowY, (1080 - 768) / 2);
    ASSERT_NE(Graphics::Instance(), nullptr);
    // The first screen fades over into the menu.
    EXPECT_TRUE(Run(3));
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "loading");
    EXPECT_TRUE(gameflow::GameFlowManager::Instance().transitions.IsRunning());
    window::Event focus;
    focus.type = window::Event::kFocusGained; // a paused window holds the transition
    host->Push(focus);
    const double giveUp = util::FrameTimer::Now() + 30.0;
    while (gameflow::GameFlowManager::Instance().transitions.IsRunning() && util::FrameTimer::Now() < giveUp)
        ASSERT_TRUE(Run(1));
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "MainMenu");
    console::Console::Instance().Execute("QuitGame()");
    EXPECT_FALSE(Run(1));
    Stop();
    EXPECT_TRUE(messages.empty());
    const std::string log = LogText();
    ExpectInOrder(log, {"Logfile created", "Starting up application Corvane", "Configuration read",
                        "DX8 initialized ok!", "Input initializes", "Console initialized", "OnStartUp",
                        "Language set up: ", "Camera created", "ReloadGame", "Entering game state loading",
                        "Entering game state MainMenu", "Server connection shutdown",
                        "Exiting game state MainMenu", "Gameflow manager shutdown", "Console shutdown",
                        "UI shutdown", "Graphics shutdown"});
    EXPECT_TRUE(fs::exists(folder + "morv_corvane_completion_test.rms"));
}

TEST_F(AppShellTest, EscapeAndClosingTheWindowQuit) {
    Start();
    ASSERT_TRUE(initialised);
    EXPECT_TRUE(Run(2));
    window::Event escape;
    escape.type = window::Event::kKeyDown;
    escape.key = 27;
    host->Push(escape);
    EXPECT_FALSE(Run(1));
    EXPECT_TRUE(app->IsQuitting());
    Stop();

    Start();
    ASSERT_TRUE(initialised);
    window::Event close;
    close.type = window::Event::kClose;
    host->Push(close);
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(WindowHandlerWin32::Current(), nullptr);
}

TEST_F(AppShellTest, FocusLossSuspendsAndRegainedFocusPausesTheStep) {
    Start();
    ASSERT_TRUE(initialised);
    EXPECT_TRUE(Run(2));
    gameflow::GameState* state = gameflow::GameFlowManager::Instance().current;
    ASSERT_NE(state, nullptr);
    window::Event lost;
    lost.type = window::Event::kFocusLost;
    host->Push(lost);
    host->sleptMs = 0;
    EXPECT_TRUE(Run(2));
    EXPECT_FALSE(handler->active);
    EXPECT_TRUE(handler->suspended);
    EXPECT_EQ(host->sleptMs, 200);
    // Keys are ignored while the window is in the background.
    window::Event key;
    key.type = window::Event::kKeyDown;
    key.key = 27;
    host->Push(key);
    EXPECT_TRUE(Run(1));

    window::Event gained;
    gained.type = window::Event::kFocusGained;
    host->Push(gained);
    host->sleptMs = 0;
    EXPECT_TRUE(Run(1));
    EXPECT_TRUE(handler->active);
    EXPECT_FALSE(handler->suspended);
    EXPECT_EQ(host->sleptMs, 1);
    const float focusTime = gameflow::GameFlowManager::Instance().focusTime;
    EXPECT_LE(util::FrameTimer::Instance().GetTotalTime() - focusTime,
              gameflow::GameFlowManager::kFocusPause);
    EXPECT_NE(LogText().find("GAINED FOCUS"), std::string::npos);
}

TEST_F(AppShellTest, SecondCopyIsRefusedWithoutTouchingTheLog) {
    Start();
    ASSERT_TRUE(initialised);
    const std::string before = LogText();
    PlainWindowHandler second(std::make_unique<window::NullHost>());
    EXPECT_FALSE(second.ClaimInstance("Corvane", folder));
    // Nothing of the first copy's log is lost (both handlers share this process's log).
    EXPECT_EQ(LogText().rfind(before, 0), 0u);
}

TEST_F(AppShellTest, PortraitDesktopStaysWindowedWithPrompt) {
    Start(1024, 1280);
    ASSERT_TRUE(initialised);
    EXPECT_FALSE(handler->fullscreen);
    EXPECT_TRUE(app->portraitPromptPending);
    EXPECT_TRUE(Run(1));
    EXPECT_FALSE(app->portraitPromptPending);
    EXPECT_FALSE(app->GetRMS()->IsFullscreen());
}

TEST_F(AppShellTest, MouseMapsThroughTheLetterbox) {
    Start();
    ASSERT_TRUE(initialised);
    host->fullscreen = true;
    host->clientWidth = 1280;
    host->clientHeight = 800;
    handler->width = 1280;
    handler->height = 800;
    g_letterboxX = 128;
    g_letterboxY = 16;
    const math::Vec2 corner = handler->ClientToNormalised(128, 16);
    const math::Vec2 far = handler->ClientToNormalised(1152, 784);
    EXPECT_NEAR(corner.x, 0.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-5f);
    EXPECT_NEAR(far.x, 1.0f, 1e-5f);
    EXPECT_NEAR(far.y, 1.0f, 1e-5f);
    window::Event move;
    move.type = window::Event::kMouseMove;
    move.x = 10;
    move.y = 400;
    handler->WindowProc(move);
    EXPECT_FALSE(handler->mouseInside);
    EXPECT_EQ(handler->mouseX, 0.0f);
    EXPECT_EQ(input::Mouse::Instance().GetPosition().x, 0.0f);
    g_letterboxX = g_letterboxY = 0;
}

TEST(AppNames, PlainNamesAndQuoting) {
    for (const char* good : {"english", "pt-BR", "zh_TW", "A1"})
        EXPECT_TRUE(GameApp::IsPlainName(good)) << good;
    for (const char* bad : {"", "x'); os.exit(1) --", "../etc", "a b", "fr.bin", "a/b"})
        EXPECT_FALSE(GameApp::IsPlainName(bad)) << bad;
    EXPECT_EQ(GameApp::LuaQuote("it's \\ \"x\"\n"), "'it\\'s \\\\ \\\"x\\\"\\n'");
}

} // namespace
