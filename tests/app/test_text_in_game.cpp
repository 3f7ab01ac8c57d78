// The running game on the built sample content: its string tables and fonts load, a language change
// refreshes them, and text queued through the font manager shows in a screenshot.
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
#include "app/app_harness.h"
#include "app/windowed_app.h"
#include "game/morv_app.h"
#include "game/morv_win32_handler.h"
#include "graphics/image.h"
#include "ui/sprite_set.h"
#include "graphics/font_manager.h"
#include "graphics/game_script.h"
#include "graphics/lang_rules.h"
#include "graphics/strman.h"
#include "platform/window/message_box.h"
#include "platform/window/sdl_host.h"
#include "support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

uint32_t Read32(const std::vector<uint8_t>& data, size_t at) {
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
           uint32_t(data[at + 3]) << 24;
}

// Pixels of a rectangle of a 24-bit BMP (rows stored bottom-up) that are clearly red.
int RedPixels(const std::vector<uint8_t>& bmp, int x0, int y0, int x1, int y1) {
    const uint32_t offset = Read32(bmp, 10), width = Read32(bmp, 18), height = Read32(bmp, 22);
    const size_t stride = (width * 3 + 3) & ~size_t(3);
    int red = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t at = offset + size_t(height - 1 - uint32_t(y)) * stride + size_t(x) * 3;
            if (at + 2 < bmp.size() && bmp[at + 2] > 160 && bmp[at + 1] < 90 && bmp[at] < 90)
                ++red;
        }
    }
    return red;
}

TEST(TextInGame, QueuedTextShowsInAScreenshotAndLanguagesSwitch) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    const fs::path content = fs::path(ENGINE_BINARY_DIR) / "content";
    ASSERT_TRUE(fs::exists(content / "localization/french.bin")) << "the build makes the string tables";
    const fs::path root = fs::path(testing::TempDir()) / ("text_in_game_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("SDL_VIDEODRIVER");
    const fs::path previous = fs::current_path();
    fs::current_path(content);
    window::SetMessageSink([](const std::string& caption, const std::string& text) {
        ADD_FAILURE() << caption << ": " << text;
    });
    std::string error;
    if (!window::SdlHost::StartVideo(error)) {
        fs::current_path(previous);
        GTEST_SKIP() << "no video: " << error;
    }
    // A new run starts without the framework's objects of the last one, as a new process does.
    harness::ResetFramework();
    auto* handler = new MORVWin32Handler(std::make_unique<window::SdlHost>());
    const std::string folder = handler->GetSaveFolder();
    ASSERT_TRUE(handler->ClaimInstance(MORVApp::kTitle, folder));
    auto* app = new harness::WindowedApp(handler, folder + "morv.lua", folder + "morv.log");
    app->splashPages.clear(); // they play in real time
    ASSERT_TRUE(handler->Create(MORVApp::kTitle, MORVApp::kTitle, 0, 0, 1024, 768));
    ASSERT_TRUE(app->Init());

    // Start-up: the string table, the game's fonts and the fonts file of the language.
    FontManager& fonts = FontManager::Instance();
    EXPECT_NE(fonts.GetDefaultFont(), nullptr);
    EXPECT_NE(fonts.Find("Default"), nullptr);
    EXPECT_NE(fonts.Find("smallfont"), nullptr);
    Font* title = fonts.Find("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(lang::StrMan::Instance().GetText("CANCEL_TXT"), L"Cancel");
    ASSERT_NE(GameScript::Instance(), nullptr);
    EXPECT_EQ(GameScript::GetCurrentLanguage(), "english");

    // The localized badge shows the english picture until the language changes.
    ui::SpriteInstance* badge = ui::SpriteSet::Instance().Find("language_badge");
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->LoadImage());
    ASSERT_NE(badge->GetImage(), nullptr);
    EXPECT_EQ(badge->GetImage()->GetName(), "english/language_badge.png");

    console::Console::Instance().Execute("SetupLanguage('french')");
    // The panels showing it load it again at once, now from the new language's folder.
    ASSERT_TRUE(badge->LoadImage());
    ASSERT_NE(badge->GetImage(), nullptr);
    EXPECT_EQ(badge->GetImage()->GetName(), "french/language_badge.png");
    EXPECT_EQ(lang::StrMan::Instance().GetText("CANCEL_TXT"), L"Annuler");
    EXPECT_EQ(app->GetRMS()->GetLanguage(), "french");
    EXPECT_EQ(GameScript::GetCurrentLanguage(), "french");
    EXPECT_NE(dynamic_cast<const lang::Rule_GenericLatin*>(lang::Rules::Instance().GetRule()), nullptr);
    title = fonts.Find("title"); // made again for the new language
    ASSERT_NE(title, nullptr);

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(app->Tick());
    // Fonts come through a device reset: textures released before it, fonts reloaded after it.
    EXPECT_TRUE(app->ResetDevice());
    EXPECT_EQ(fonts.Find("title"), title);
    console::Console::Instance().Execute("CaptureAutoScreenshot()");
    for (int i = 0; i < 3; ++i) {
        fonts.printColor = 0xFFFF2020;
        fonts.PrintWithFont(title, math::Vec2(100.0f / 1024, 100.0f / 768), "Annuler %s", "la partie");
        fonts.printColor = 0xFFFF2020;
        fonts.PrintWithFont(fonts.Find("Default"), math::Vec2(100.0f / 1024, 200.0f / 768), "%s",
                            "Default font line");
        ASSERT_TRUE(app->Tick());
    }
    app->Quit();
    EXPECT_FALSE(app->Tick());
    if (GameRMS* store = app->GetRMS(); store && store->IsLoaded())
        store->Save();
    app->Shutdown();
    EXPECT_EQ(fonts.Count(), 0);
    delete app;
    GameApp::ClearInstance();
    audio::AudioManager::ResetForTests();
    audio::BassAudio::ResetForTests();
    util::Log::Instance().Close();
    window::SetMessageSink(nullptr);
    fs::current_path(previous);
    SDL_Quit();

    const fs::path shot = fs::path(folder) / "screenshot001.bmp";
    ASSERT_TRUE(fs::exists(shot)) << shot;
    const std::vector<uint8_t> bmp = testsupport::FileBytes<std::vector<uint8_t>>(shot);
    ASSERT_GT(bmp.size(), 54u);
    ASSERT_EQ(Read32(bmp, 18), 1024u);
    ASSERT_EQ(Read32(bmp, 22), 768u);
    // The title line (30 pixels high) and the line of the font made at start-up, in red over the blue
    // background.
    EXPECT_GT(RedPixels(bmp, 100, 95, 400, 140), 200);
    EXPECT_GT(RedPixels(bmp, 100, 198, 260, 216), 40);
    EXPECT_EQ(RedPixels(bmp, 600, 400, 900, 600), 0);
    if (const char* keep = std::getenv("CORVANE_KEEP_SCREENSHOT"))
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    fs::remove_all(root);
}

} // namespace
