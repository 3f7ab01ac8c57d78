#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "app/game_rms.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/console.h"
#include "foundation/log.h"
#include "game/plain_game_app.h"
#include "gameflow/game_flow_manager.h"
#include "platform/window/message_box.h"
#include "platform/window/sdl_host.h"

namespace fs = std::filesystem;

namespace {

uint32_t Read32(const std::vector<uint8_t>& data, size_t at) {
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
           uint32_t(data[at + 3]) << 24;
}

// The real window on a display (CI runs the tests under Xvfb): the game starts, draws its first state
// and quits through its script command.
TEST(AppWindow, StartsDrawsAFrameAndQuits) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    const fs::path root = fs::path(testing::TempDir()) / ("app_window_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("SDL_VIDEODRIVER");
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(ENGINE_SOURCE_DIR) / "content");
    window::SetMessageSink([](const std::string& caption, const std::string& text) {
        ADD_FAILURE() << caption << ": " << text;
    });

    std::string error;
    if (!window::SdlHost::StartVideo(error)) {
        fs::current_path(previous);
        GTEST_SKIP() << "no video: " << error;
    }
    auto* handler = new PlainWindowHandler(std::make_unique<window::SdlHost>());
    const std::string folder = handler->GetSaveFolder();
    ASSERT_TRUE(handler->ClaimInstance("Corvane", folder));
    auto* app = new PlainGameApp(handler, folder + "morv.log");
    ASSERT_TRUE(handler->Create("Corvane", "Corvane", 0, 0, 1024, 768));
    ASSERT_TRUE(app->Init());

    SDL_Window* sdlWindow = handler->GetHost().GetSdlWindow();
    ASSERT_NE(sdlWindow, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Corvane");
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN);

    // Straight to the menu: the fade from the first screen needs the window's focus, which a window
    // among other tests' windows may not get.
    gameflow::GameFlowManager::Instance().transitions = gameflow::TransitionManager();
    gameflow::GameFlowManager::Instance().GoToState("MainMenu", 0.0f);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(app->Tick());
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "MainMenu");
    console::Console::Instance().Execute("CaptureAutoScreenshot()");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(app->Tick());
    console::Console::Instance().Execute("QuitGame()");
    EXPECT_FALSE(app->Tick());
    if (GameRMS* store = app->GetRMS(); store && store->IsLoaded())
        store->Save();
    app->Shutdown();
    delete app;
    GameApp::ClearInstance();
    audio::AudioManager::ResetForTests();
    audio::BassAudio::ResetForTests();
    util::Log::Instance().Close();
    window::SetMessageSink(nullptr);
    fs::current_path(previous);
    SDL_Quit();

    const fs::path shot = fs::path(folder) / "screenshot001.bmp";
    std::ifstream in(shot, std::ios::binary);
    ASSERT_TRUE(in) << shot;
    std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bmp.size(), 54u);
    const uint32_t offset = Read32(bmp, 10), width = Read32(bmp, 18), height = Read32(bmp, 22);
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);
    const size_t stride = (width * 3 + 3) & ~size_t(3);
    const size_t centre = offset + (height / 2) * stride + (width / 2) * 3;
    ASSERT_LT(centre + 2, bmp.size());
    EXPECT_GT(int(bmp[centre]) + bmp[centre + 1] + bmp[centre + 2], 60) << "the frame is black";
    fs::remove_all(root);
}

} // namespace
