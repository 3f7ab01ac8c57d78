// The SWF bridge without a player kit: handlers made and handed over, callbacks, no player.
#include "graphics/flash_driver.h"

#include "graphics_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace graphics_test;

namespace {

// Each test gets a hidden 1024 x 768 device whose owner is the Graphics singleton, because the
// driver and its handlers find the renderer there. The raw pointer g only borrows it for
// Dx8-specific calls and dangles once TearDown destroys the instance.
class FlashDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        auto graphics = MakeGraphics();
        ASSERT_TRUE(graphics->Init());
        ASSERT_TRUE(graphics->CreateDevice(1024, 768, false, false));
        // Taken before the move, which leaves the local unique_ptr null.
        g = graphics.get();
        Graphics::SetInstance(std::move(graphics));
    }
    void TearDown() override {
        Graphics::DestroyInstance();
        screen::ResetScreenValues();
    }
    Dx8Graphics* g = nullptr;
};

TEST_F(FlashDriverTest, InitHandsHandlersToTheKitAndMakesNoPlayer) {
    LogCapture log;
    FlashDriver driver;
    EXPECT_EQ(driver.renderHandler, nullptr);
    EXPECT_EQ(driver.soundHandler, nullptr);
    driver.Init();
    ASSERT_NE(driver.renderHandler, nullptr);
    ASSERT_NE(driver.soundHandler, nullptr);
    EXPECT_EQ(driver.player, nullptr);
    EXPECT_EQ(driver.renderHandler->device, g->GetDevice());
    EXPECT_EQ(driver.renderHandler->viewportWidth, 1024);
    EXPECT_EQ(driver.renderHandler->viewportHeight, 768);
    // The kit keeps its own global handler pointers, so they must match what the driver owns here
    // and be null again after Shutdown has freed the handlers.
    EXPECT_EQ(gameswf::get_render_handler(), driver.renderHandler.get());
    EXPECT_EQ(gameswf::get_sound_handler(), driver.soundHandler.get());

    // The kit's log reaches the engine log through the registered callback.
    gameswf::log_message(true, "bad frame");
    gameswf::log_message(false, "loaded");
    EXPECT_GE(log.IndexOf("bad frame  [MSG_ERROR]"), 0);
    EXPECT_GE(log.IndexOf("loaded  [MSG_COMMENT]"), 0);

    driver.Shutdown();
    EXPECT_EQ(driver.renderHandler, nullptr);
    EXPECT_EQ(driver.soundHandler, nullptr);
    EXPECT_EQ(gameswf::get_render_handler(), nullptr);
    EXPECT_EQ(gameswf::get_sound_handler(), nullptr);
    driver.Shutdown(); // twice is harmless
}

TEST_F(FlashDriverTest, RenderHandlerFollowsTheDevice) {
    std::unique_ptr<FlashRenderHandler> handler(g->CreateFlashRenderHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->device, g->GetDevice());
    // Only the screen values change here, with no device reset, so the handler can get 1280 x 720
    // from them alone and not from the size the device was created with.
    screen::SetScreenSize(1280, 720);
    gameswf::reset_render_handler_d3d(g->GetDevice(), handler.get());
    EXPECT_EQ(handler->viewportWidth, 1280);
    EXPECT_EQ(handler->viewportHeight, 720);
    gameswf::release_render_handler_d3d(handler.get());
    EXPECT_EQ(handler->device, nullptr);
}

TEST_F(FlashDriverTest, FsCommandAndSounds) {
    LogCapture log;
    FlashDriver::OnFsCommand("quit", "now");
    // The command is logged as three consecutive entries, so the other two are checked by position
    // relative to this one.
    const int first = log.IndexOf("fs_callback: '  [MSG_COMMENT]");
    ASSERT_GE(first, 0);
    EXPECT_EQ(log.IndexOf("   Command  : quit  [MSG_COMMENT]"), first + 1);
    EXPECT_EQ(log.IndexOf("   Argument : now  [MSG_COMMENT]"), first + 2);

    FlashDriver driver;
    driver.Init();
    auto* sound = static_cast<gameswf::sound_handler_bass*>(driver.soundHandler.get());
    // Sounds never load from movie data: each one is an empty handle, reported through the kit's log.
    EXPECT_EQ(sound->create_sound(nullptr, 10, 0, 22050, false), 0);
    // Ids are indices into sounds: a failed load still takes a slot holding 0, so ids run 0, 1, 2.
    EXPECT_EQ(sound->create_sound(nullptr, 10, 0, 22050, true), 1);
    EXPECT_EQ(log.Count("Unable to load sound"), 2);
    // Disabled sound still hands out the next id but skips the load attempt, so the message count
    // stays at 2.
    sound->enabled = false;
    EXPECT_EQ(sound->create_sound(nullptr, 10, 0, 22050, true), 2);
    EXPECT_EQ(log.Count("Unable to load sound"), 2);
    EXPECT_EQ(sound->sounds, (std::vector<uint32_t>{0, 0, 0}));
    // Stray ids are ignored.
    sound->play_sound(7, 0);
    // 7, -1 and 99 lie outside slots 0 to 2, while 1 is a real slot with an empty handle. Deleting
    // must not shrink the list, or later ids would shift.
    sound->stop_sound(-1);
    sound->stop_sound(1);
    sound->delete_sound(99);
    EXPECT_EQ(sound->sounds.size(), 3u);
}

TEST(FlashDriverFiles, MoviesOpenOnlyFilesInsideTheGameFolder) {
    const std::string name = "flash_driver_movie.swf";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // OpenFile runs.
    std::ofstream(name) << "FWS";
    std::FILE* f = FlashDriver::OpenFile(name.c_str());
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // "a/../../b" enters one folder and climbs two, ending above the start; "missing.swf" stays
    // inside but does not exist.
    for (const char* url : {"/etc/passwd", "../flash_driver_movie.swf", "a/../../b", "", "missing.swf"})
        EXPECT_EQ(FlashDriver::OpenFile(url), nullptr) << url;
    EXPECT_EQ(FlashDriver::OpenFile(nullptr), nullptr);
    std::filesystem::remove(name);
}

} // namespace
