// Ending the game from outside (SIGTERM, SIGINT) at each phase of its run, saving on the way out, and a
// configuration script that never returns.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app_harness.h"
#include "gameflow/game_flow_manager.h"
#include "platform/os/stop_signals.h"
#include "ui/ui_manager.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using harness::AppHarness;

// The built sample content with a configuration of the test's own.
std::string GameWithConfig(const AppHarness& h, const std::string& config) {
    const fs::path content = fs::path(ENGINE_BINARY_DIR) / "content";
    const fs::path game = h.root / "game";
    fs::create_directories(game);
    // Every entry but the configuration is linked, not copied. A link for config.ini would make
    // the write below go through it into the built content that other tests share, so that name is
    // left out and becomes a real file in this folder.
    for (const fs::directory_entry& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "config.ini")
            fs::create_symlink(entry.path(), game / entry.path().filename());
    std::ofstream(game / "config.ini") << config;
    return game.string();
}

// The name of the first profile in the save file at path, read from its fixed block.
std::string FirstProfileOnDisk(const std::string& path) {
    const std::vector<char> bytes = testsupport::FileBytes<std::vector<char>>(path);
    // The length is checked first, so a short or empty file gives an empty name and a failed
    // comparison, not a read outside the buffer.
    if (bytes.size() < GameRMS::kFixedBlockSize || bytes[277] < 1)
        return std::string();
    // Reads up to the first zero byte, so the name must be terminated within the file's bytes.
    return std::string(&bytes[GameRMS::kProfileOffset]);
}

class StopRequests : public ::testing::Test {
protected:
    // The handlers must be in place before a test raises anything: by default SIGTERM and SIGINT
    // would end the whole test process.
    void SetUp() override { os::InstallStopSignals(); }
    void TearDown() override { os::RemoveStopSignals(); }
    AppHarness h;
};

TEST_F(StopRequests, ConfigurationScriptThatNeverReturnsIsStoppedAndNamed) {
    AppHarness::Options options;
    // SaveFile is set before the endless loop, so the default name expected in the log also shows
    // that nothing is kept from a script that was stopped.
    options.contentDir = GameWithConfig(h, "Config = { SaveFile = 'looping' }\nwhile true do end\n");
    ASSERT_TRUE(h.Start(options)); // on the defaults
    const std::string log = h.LogText();
    EXPECT_NE(log.find("Script config.ini stopped: it ran past 200000 instructions  [MSG_ERROR]"),
              std::string::npos);
    EXPECT_NE(log.find("Unable to load Script from config.ini!  [MSG_ERROR]"), std::string::npos);
    EXPECT_NE(log.find("Configuration read: save file corvane"), std::string::npos);
}

TEST_F(StopRequests, ConfigurationScriptThatOnlyGrowsIsStoppedAndNamed) {
    AppHarness::Options options;
    // The string doubles on each pass: 28 passes would make 2^28 characters, 256 MB. The memory
    // limit is therefore met long before the limit of 200000 instructions that stops the plain
    // loop.
    options.contentDir =
        GameWithConfig(h, "Config = { SaveFile = 'growing' }\nlocal s = 'x'\nwhile true do s = s .. s end\n");
    ASSERT_TRUE(h.Start(options)); // on the defaults
    const std::string log = h.LogText();
    EXPECT_NE(log.find("Script config.ini stopped: it took more than 256 MB of memory  [MSG_ERROR]"),
              std::string::npos);
    EXPECT_NE(log.find("Configuration read: save file corvane"), std::string::npos);
}

TEST_F(StopRequests, AtStartUpTheGameEndsBeforeItsWindowOpensAndSaves) {
    // raise returns only after the handler has run, so the request is already waiting when Start
    // begins.
    ASSERT_EQ(raise(SIGTERM), 0);
    AppHarness::Options options;
    options.settle = false;
    EXPECT_FALSE(h.Start(options));
    EXPECT_TRUE(h.app->IsQuitting());
    // Start returns false here, yet the app and its store exist and can still take a profile.
    GameRMS* store = h.app->GetRMS();
    ASSERT_NE(store, nullptr);
    // Copied before Stop, so the check at the end needs nothing from the store.
    const std::string path = store->GetSavePath();
    ASSERT_TRUE(store->AddProfile("Early", "english", ""));
    h.Stop();
    const std::string log = h.LogText();
    EXPECT_NE(log.find("Signal 15 received: quitting"), std::string::npos);
    EXPECT_EQ(log.find("Creating the graphics device"), std::string::npos);
    EXPECT_EQ(FirstProfileOnDisk(path), "Early");
}

// Steps the loading bar as the game does, and asks the game to end at the first unit, on the loading
// task's worker.
class StopWhileLoadingApp : public harness::WindowedApp {
public:
    using WindowedApp::WindowedApp;
    void LoadContent() override {
        // Set before the base class loads, so that the first unit is already counted.
        ui::UIManager::Instance().loadingCallback = {&Step, this};
        WindowedApp::LoadContent();
    }
    static void Step(void* application) {
        auto* app = static_cast<StopWhileLoadingApp*>(application);
        // The first call sees 0 and raises the signal; the second sees 1 and only steps the bar.
        if (app->units++ == 0)
            raise(SIGINT);
        GameApp::UpdateLoadingProgress(application);
    }
    int units = 0;
};

TEST_F(StopRequests, WhileContentLoadsTheLoadingEndsEarly) {
    AppHarness::Options options;
    options.settle = false;
    options.makeApp = [](WindowHandlerWin32* handler, const std::string& log) {
        return new StopWhileLoadingApp(handler, "", log);
    };
    h.Start(options);
    ASSERT_NE(h.app, nullptr);
    // A lower bound only, since units may still step after the request.
    EXPECT_GE(static_cast<StopWhileLoadingApp*>(h.app)->units, 1);
    EXPECT_TRUE(h.app->IsQuitting());
    EXPECT_FALSE(h.Frames(1));
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "unknown"); // no menu was made
    EXPECT_NE(h.LogText().find("Signal 2 received: quitting"), std::string::npos);
}

TEST_F(StopRequests, InTheFrameLoopTheGameEndsAndSaves) {
    ASSERT_TRUE(h.Start());
    GameRMS* store = h.app->GetRMS();
    const std::string path = store->GetSavePath();
    ASSERT_TRUE(store->AddProfile("Late", "english", ""));
    // Two frames pass first, which shows the loop running before the signal arrives; the next call
    // for a frame is then refused.
    ASSERT_TRUE(h.Frames(2));
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_FALSE(h.Frames(1));
    h.Stop();
    EXPECT_EQ(FirstProfileOnDisk(path), "Late");
}

} // namespace
