// Splash pages update by update (fades, stays, skips, pictures and videos) and the loading tasks on a
// worker thread: drawing from the worker while the main thread pumps a real window, a click that skips,
// a close that ends the task early, and loaded units that advance the progress display.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/boot_loader.h"
#include "app/game_application.h"
#include "app/window_handler_win32.h"
#include "foundation/frame_timer.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "gameflow/flow_test_support.h"
#include "graphics/avi.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image.h"
#include "platform/window/sdl_host.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

constexpr float kStep = 0.0625f;

// A texture of the device in two colours: the top half and the bottom half.
struct ColourTexture {
    ColourTexture(gfxdev::Device* device, int w, int h, uint32_t top, uint32_t bottom) : device(device) {
        device->CreateTexture(uint32_t(w), uint32_t(h), 1, 0, gfxdev::kFmtA8R8G8B8, gfxdev::kPoolManaged,
                              texture);
        if (!texture)
            return;
        gfxdev::LockedRect locked;
        if (texture->LockRect(0, locked, nullptr, 0) != gfxdev::kOk)
            return;
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch);
            for (int x = 0; x < w; ++x)
                row[x] = y < h / 2 ? top : bottom;
        }
        texture->UnlockRect(0);
    }
    bool Bind(int stage) {
        return texture && gfxdev::Succeeded(device->SetTexture(uint32_t(stage), texture.get()));
    }
    gfxdev::Device* device;
    std::unique_ptr<gfxdev::Texture> texture;
};

// A picture of one colour.
class ColourImage : public Image {
public:
    ColourImage(gfxdev::Device* device, const std::string& file, int w, int h, uint32_t colour)
        : pixels(device, w, h, colour, colour) {
        name = file;
        width = w;
        height = h;
    }
    bool Bind(int stage) override {
        lastBound.store(colourOf(name));
        return pixels.Bind(stage);
    }
    static uint32_t colourOf(const std::string& file) { return uint32_t(std::hash<std::string>()(file)); }
    ColourTexture pixels;
    static inline std::atomic<uint32_t> lastBound{0};
};

// A video of 320 by 240 stored bottom row first, blue below and green above, whose length is its frame
// count times its frame time.
class ColourVideo : public AVI {
public:
    ColourVideo(gfxdev::Device* device, const std::string& file, int frames, int msPerFrame)
        : pixels(device, 320, 240, 0xFF0000FFu, 0xFF00FF00u) {
        name = file;
        width = 320;
        height = 240;
        frameCount = frames;
        millisecondsPerFrame = msPerFrame;
    }
    bool Bind(int stage) override { return pixels.Bind(stage); }
    bool Update() override {
        ++updates;
        return false;
    }
    void UploadFrame() override {}
    bool CreateTexture() override { return true; }
    bool ReleaseTexture() override { return true; }
    ColourTexture pixels;
    int updates = 0;
};

// A renderer whose pictures and videos are made from their names: "red_512x256.png" is a red picture
// of that size; "clip.avi" is a video of five frames of 100 ms.
class SplashGraphics : public Dx8Graphics {
public:
    Image* LoadImage(const std::string& file) override {
        requested.push_back(file);
        static const std::map<std::string, uint32_t> colours = {
            {"red", 0xFFFF0000u}, {"green", 0xFF00FF00u}, {"blue", 0xFF0000FFu}, {"white", 0xFFFFFFFFu}};
        const size_t underscore = file.find('_');
        int w = 0, h = 0;
        if (underscore == std::string::npos ||
            std::sscanf(file.c_str() + underscore + 1, "%dx%d", &w, &h) != 2)
            return nullptr;
        const auto colour = colours.find(file.substr(0, underscore));
        if (colour == colours.end() || !device)
            return nullptr;
        // The sprite that asked for the picture owns it.
        return new ColourImage(device.get(), file, w, h, colour->second);
    }
    Image* CreateAVI(const std::string& file) override {
        requested.push_back(file);
        if (file != "clip.avi" || !device)
            return nullptr;
        auto* video = new ColourVideo(device.get(), file, 5, 100);
        videos.push_back(video);
        return video;
    }
    void ReleaseAVI(Image* video) override {
        ++released;
        Dx8Graphics::ReleaseAVI(video);
    }
    bool Present() override {
        presented.store(ColourImage::lastBound.load());
        return Dx8Graphics::Present();
    }
    // The picture of the frame shown last, for the thread that plays the desktop.
    static inline std::atomic<uint32_t> presented{0};
    std::vector<std::string> requested;
    int released = 0;
};

uint32_t Red(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
uint32_t Green(uint32_t argb) {
    return (argb >> 8) & 0xFF;
}
uint32_t Blue(uint32_t argb) {
    return argb & 0xFF;
}

class TempFolder {
public:
    explicit TempFolder(const std::string& stem) {
        folder = fs::path(testing::TempDir()) / (stem + "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        previous = fs::current_path();
        fs::current_path(folder);
    }
    ~TempFolder() {
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    fs::path folder;
    fs::path previous;
};

// ---------------------------------------------------------------------------------------------
// The page player, update by update on the main thread

class BootLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        util::FrameTimer::ResetForTests();
        input::Mouse::ResetForTests();
        input::Keyboard::ResetForTests();
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto owned = std::make_unique<SplashGraphics>();
        owned->sleep = [](int) {};
        graphics = owned.get();
        if (!owned->Init() || !owned->CreateDevice(1024, 768, false, false)) {
            if (std::getenv("CI"))
                FAIL() << "no OpenGL context in CI";
            GTEST_SKIP() << "no OpenGL context here";
        }
        Graphics::SetInstance(std::move(owned));
    }
    void TearDown() override {
        player.reset();
        Graphics::DestroyInstance();
        screen::ResetScreenValues();
    }
    void Pages(const std::string& text) {
        std::ofstream("pages.lua") << text;
        player = std::make_unique<BootLoader>(true);
        player->stepTimer = [](util::FrameTimer& timer) {
            timer.dt = kStep;
            timer.totalTime += kStep;
        };
        player->LoadPages("pages.lua");
    }
    // Updates until the player moves to another page or is done; the number of updates taken.
    int UpdatesOnPage() {
        const int page = player->currentIndex;
        int updates = 0;
        while (!player->IsDone() && updates < 1000) {
            player->Update();
            ++updates;
            if (page >= 0 && player->currentIndex != page)
                break;
        }
        return updates;
    }
    std::vector<uint32_t> Frame() {
        player->Render();
        return flow_test::ReadBackBuffer(*graphics);
    }

    TempFolder temp{"boot_loader"};
    SplashGraphics* graphics = nullptr;
    std::unique_ptr<BootLoader> player;
};

TEST_F(BootLoaderTest, PagesFadeInStayAndFadeOutInTurn) {
    Pages(R"(Pages = {
        { Image = "red_512x256.png", FadeIn = 0.3, StayTime = 0.5, FadeOut = 0.3 },
        { Image = "green_64x64.png", FadeIn = 0, StayTime = 0.2, FadeOut = 0 },
    })");
    ASSERT_EQ(player->pages.size(), 2u);
    EXPECT_FALSE(player->input::MouseListener::enabled); // listening starts with the first update
    player->Update();
    EXPECT_TRUE(player->input::MouseListener::enabled);
    EXPECT_EQ(player->currentIndex, 0);
    player->Update();
    // Two of the fade-in's 0.3 s have passed: the page shows at that brightness over black.
    auto pixels = Frame();
    EXPECT_NEAR(int(Red(flow_test::Pixel(pixels, 512, 384))), int(255 * 0.125f / 0.3f), 3);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 10, 10)), 0u); // outside the centred picture
    // 5 updates of fade-in, 9 of stay, 5 of fade-out, and the next one moves on.
    EXPECT_EQ(UpdatesOnPage() + 2, 20);
    EXPECT_EQ(player->currentIndex, 1);
    pixels = Frame();
    EXPECT_EQ(Green(flow_test::Pixel(pixels, 512, 384)), 255u); // no fade-in: full brightness at once
    EXPECT_EQ(UpdatesOnPage(), 5);                              // 4 of stay, no fade-out, then the end
    EXPECT_TRUE(player->IsDone());
    EXPECT_FALSE(player->input::MouseListener::enabled);
    EXPECT_FALSE(player->input::KeyboardListener::enabled);
}

TEST_F(BootLoaderTest, PicturesShowAtOneTexelPerPixelCentredOrCropped) {
    Pages(R"(Pages = {
        { Image = "white_2048x1024.png", FadeIn = 0 },
        { Image = "blue_512x256.png", FadeIn = 0 },
    })");
    ASSERT_EQ(player->pages.size(), 2u);
    const ui::UISprite& large = player->pages[0]->picture;
    EXPECT_FLOAT_EQ(large.uv2.x, 0.5f);
    EXPECT_FLOAT_EQ(large.uv2.y, 0.75f);
    player->Update();
    auto pixels = Frame();
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 0, 0)), 255u); // fills the screen
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 1023, 767)), 255u);
    const ui::UISprite& small = player->pages[1]->picture;
    EXPECT_FLOAT_EQ(small.uv2.x, 1.0f);
    EXPECT_FLOAT_EQ(small.uv2.y, 1.0f);
    player->Skip();
    player->Update();
    ASSERT_EQ(player->currentIndex, 1);
    pixels = Frame();
    EXPECT_EQ(Blue(flow_test::Pixel(pixels, 257, 257)), 255u); // 512 x 256 centred: 256..767, 256..511
    EXPECT_EQ(Blue(flow_test::Pixel(pixels, 766, 510)), 255u);
    EXPECT_EQ(Blue(flow_test::Pixel(pixels, 250, 384)), 0u);
    EXPECT_EQ(Blue(flow_test::Pixel(pixels, 512, 520)), 0u);
}

TEST_F(BootLoaderTest, ReleasesSkipOnlyPagesThatAllowItAndOnlyWhileListening) {
    Pages(R"(Pages = {
        { Image = "red_64x64.png", FadeIn = 1, StayTime = 10, AllowSkip = false },
        { Image = "green_64x64.png", FadeIn = 1, StayTime = 10 },
        { Image = "blue_64x64.png", FadeIn = 1, StayTime = 10 },
    })");
    input::Keyboard::Instance().OnKeyDown('A');
    input::Keyboard::Instance().OnKeyUp('A'); // before the first update: not listening yet
    player->Update();
    input::Keyboard::Instance().OnKeyDown('A');
    input::Keyboard::Instance().OnKeyUp('A'); // during a fade-in that does not allow skipping
    input::Mouse::Instance().OnButtonUp(0);
    player->Update();
    EXPECT_EQ(player->currentIndex, 0);
    EXPECT_FALSE(player->skipping.load());
    // Through to the second page.
    player->Skip();
    player->Update();
    EXPECT_EQ(player->currentIndex, 0);
    player->pages[0]->skipAllowed = true;
    player->skipAllowed = true;
    player->Skip();
    player->Update();
    ASSERT_EQ(player->currentIndex, 1);
    player->Update();
    // A click during the fade-in: the next update starts the third page, with no fade-out.
    input::Mouse::Instance().OnButtonUp(0);
    player->Update();
    EXPECT_EQ(player->currentIndex, 2);
    input::Keyboard::Instance().OnKeyDown('B');
    input::Keyboard::Instance().OnKeyUp('B');
    player->Update();
    EXPECT_TRUE(player->IsDone());
}

TEST_F(BootLoaderTest, VideoPagesPlayTheVideoForItsLengthAndIgnoreTheImage) {
    Pages(R"(Pages = {
        { Video = "clip.avi", Image = "red_64x64.png", FadeIn = 0, FadeOut = 0, StayTime = 30, Sound = "logo" },
        { Video = "missing.avi" },
        { Image = "missing.png" },
        "not a page",
        { StayTime = 1 },
    })");
    EXPECT_EQ(graphics->requested, (std::vector<std::string>{"clip.avi", "missing.avi", "missing.png"}));
    ASSERT_EQ(player->pages.size(), 1u);
    BootLoader::Page& page = *player->pages[0];
    ASSERT_NE(page.video, nullptr);
    EXPECT_FALSE(page.picture.HasImage());
    EXPECT_FLOAT_EQ(page.stayTime, 0.5f);
    EXPECT_EQ(page.sound, "logo");
    player->Update();
    auto pixels = Frame();
    // Height-fitted (320 x 240 to 1024 x 768) and upright: green above, blue below.
    EXPECT_EQ(Green(flow_test::Pixel(pixels, 512, 100)), 255u);
    EXPECT_EQ(Blue(flow_test::Pixel(pixels, 512, 700)), 255u);
    EXPECT_EQ(UpdatesOnPage(), 9);
    EXPECT_TRUE(player->IsDone());
    // The fade-in was 0: no running fade-in ended, so the sound never started.
    EXPECT_EQ(page.soundChannel, 0u);
    // The video ran while the page stayed: eight updates.
    EXPECT_EQ(static_cast<ColourVideo*>(page.video)->updates, 8);
    player.reset();
    EXPECT_EQ(graphics->released, 1);
}

TEST_F(BootLoaderTest, MissingOrEmptyPagesEndThePlayerAtItsFirstUpdate) {
    flow_test::LogCapture log;
    player = std::make_unique<BootLoader>(true);
    player->LoadPages("nowhere.lua");
    EXPECT_EQ(log.Count("Unable to load bootloader files from file nowhere.lua!"), 1);
    player->Update();
    EXPECT_TRUE(player->IsDone());
    Pages("Pages = {}");
    player->Update();
    EXPECT_TRUE(player->IsDone());
    Pages("Pages = { { Image = 'red_8x8.png' } ");
    EXPECT_TRUE(player->pages.empty());
    EXPECT_EQ(log.Count("Unable to load bootloader files from file pages.lua!"), 1);
}

// ---------------------------------------------------------------------------------------------
// Loading tasks in a real window: the worker draws, the main thread pumps

class TaskApp : public GameApp {
public:
    using GameApp::GameApp;
    void LoadFonts() override {}
    void ShowSplash() override {}
    void InitScripts() override {}
    void LoadContent() override {}
    std::string GetSaveFileName() override { return "task_test.rms"; }
    void MountArchives() override {}
    bool AllowFullscreen() override { return false; }
};

class LoadingTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            if (std::getenv("CI"))
                FAIL() << "no display in CI";
            GTEST_SKIP() << "needs a display (xvfb-run)";
        }
        unsetenv("SDL_VIDEODRIVER");
        setenv("ALSOFT_DRIVERS", "null", 1);
        util::FrameTimer::ResetForTests();
        input::Mouse::ResetForTests();
        input::Keyboard::ResetForTests();
        std::string error;
        ASSERT_TRUE(window::SdlHost::StartVideo(error)) << error;
        handler = new WindowHandlerWin32(std::make_unique<window::SdlHost>());
        app = std::make_unique<TaskApp>(handler, (temp.folder / "task.log").string());
        ASSERT_TRUE(handler->Create("CorvaneTaskTest", "Corvane", 0, 0, 1024, 768));
        auto owned = std::make_unique<SplashGraphics>();
        graphics = owned.get();
        Graphics::SetInstance(std::move(owned));
        ASSERT_TRUE(handler->InitGraphics());
        ASSERT_TRUE(app->SetUpDisplay());
        window = handler->GetHost().GetSdlWindow();
    }
    void TearDown() override {
        if (app) {
            Graphics::DestroyInstance();
            app.reset();
            GameApp::ClearInstance();
        }
        util::Log::Instance().Close();
        SDL_Quit();
    }
    // Pushes window events from another thread, as the desktop would, while the main thread is inside
    // the task; each event waits for the given wall-clock delay after the previous one.
    void Send(std::vector<std::pair<int, SDL_Event>> events) {
        sender = std::thread([events = std::move(events)] {
            for (auto [delayMs, event] : events) {
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                SDL_PushEvent(&event);
            }
        });
    }
    SDL_Event Release() const {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.windowID = SDL_GetWindowID(window);
        event.button.x = 100;
        event.button.y = 100;
        return event;
    }
    // Releases the mouse button once each of the pictures has been shown, in turn: a click before its
    // page showed could end the page before, together with the click meant for it.
    void ClickWhenShown(std::vector<std::string> pictures) {
        const SDL_Event release = Release();
        sender = std::thread([pictures = std::move(pictures), release] {
            for (const std::string& picture : pictures) {
                const uint32_t wanted = ColourImage::colourOf(picture);
                for (int i = 0; i < 6000 && SplashGraphics::presented.load() != wanted; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                SDL_Event event = release;
                SDL_PushEvent(&event);
            }
        });
    }
    void Finish() {
        if (sender.joinable())
            sender.join();
    }

    TempFolder temp{"loading_task"};
    WindowHandlerWin32* handler = nullptr;
    std::unique_ptr<TaskApp> app;
    SplashGraphics* graphics = nullptr;
    SDL_Window* window = nullptr;
    std::thread sender;
};

TEST_F(LoadingTaskTest, TheWorkerDrawsThePagesAndClicksOnTheMainThreadSkipThem) {
    // Pages that would last for hours: only the two clicks can end them.
    std::ofstream("pages.lua") << R"(Pages = {
        { Image = "red_1024x768.png", FadeIn = 0, StayTime = 9000, FadeOut = 0 },
        { Image = "green_1024x768.png", FadeIn = 0, StayTime = 9000, FadeOut = 0 },
    })";
    graphics->RequestScreenshot((temp.folder / "splash").string(), false);
    SplashGraphics::presented.store(0);
    ClickWhenShown({"red_1024x768.png", "green_1024x768.png"});
    TaskLoaderSplash splash(app.get(), "pages.lua");
    EXPECT_TRUE(splash.Run());
    Finish();
    EXPECT_FALSE(splash.running.load());
    EXPECT_FALSE(handler->quit);
    EXPECT_EQ(TaskLoader::WorkerTask(), nullptr);
    // The pictures were made, drawn and released by the worker, which had the drawing context.
    EXPECT_EQ(graphics->requested, (std::vector<std::string>{"red_1024x768.png", "green_1024x768.png"}));
    const fs::path shot = temp.folder / "splash.bmp";
    ASSERT_TRUE(fs::exists(shot));
    std::vector<uint8_t> bmp = testsupport::FileBytes<std::vector<uint8_t>>(shot);
    ASSERT_GT(bmp.size(), 54u + 3u * 1024u * 384u);
    const uint32_t offset = uint32_t(bmp[10]) | uint32_t(bmp[11]) << 8 | uint32_t(bmp[12]) << 16;
    const size_t centre = offset + size_t(384) * 1024 * 3 + 512 * 3;
    EXPECT_EQ(int(bmp[centre + 2]), 255); // red, stored blue-green-red
    EXPECT_EQ(int(bmp[centre + 1]), 0);
    // The main thread has the context again and draws.
    ASSERT_TRUE(Graphics::Instance()->BeginScene());
    Graphics::Instance()->EndScene();
    EXPECT_TRUE(Graphics::Instance()->Present());
}

TEST_F(LoadingTaskTest, ClosingTheWindowEndsTheTaskEarly) {
    std::ofstream("pages.lua") << R"(Pages = { { Image = "blue_64x64.png", StayTime = 9000 } })";
    SDL_Event close{};
    close.type = SDL_QUIT;
    Send({{300, close}});
    TaskLoaderSplash splash(app.get(), "pages.lua");
    EXPECT_TRUE(splash.Run());
    Finish();
    EXPECT_TRUE(handler->quit);
    EXPECT_TRUE(splash.IsQuitRequested());
}

TEST_F(LoadingTaskTest, SpriteSetsLoadedOnTheWorkerAdvanceTheProgressAndAQuitStopsBeforeTheRest) {
    // Each sprite's picture is made on the worker, which holds the drawing context.
    std::ofstream("one.lua") << "Sprites = { { Name = 'a', ImageFile = 'red_8x8.png', SpriteC = 1 }, "
                                "{ Name = 'b', ImageFile = 'green_8x8.png', SpriteC = 1 }, "
                                "{ Name = 'c', ImageFile = 'blue_8x8.png', SpriteC = 1 } }";
    std::ofstream("two.lua") << "Sprites = { { Name = 'd', ImageFile = 'white_8x8.png', SpriteC = 1 }, "
                                "{ Name = 'e', ImageFile = 'red_16x8.png', SpriteC = 2 } }";
    std::ofstream("skin.lua") << "Skin = {}";
    handler->active = true;
    ui::UIManager::Instance().loadingCallback = {&GameApp::UpdateLoadingProgress, app.get()};
    app->ResetLoadingProgress(10);
    TaskLoaderAssets assets(app.get(), {"one.lua", "two.lua"}, {"skin.lua"}, true, false);
    // The work is over before the first pump, so another test's window taking the focus cannot make
    // this window inactive (and its loading frames uncounted) meanwhile.
    assets.serviceIntervalMs = 1000;
    EXPECT_TRUE(assets.Run());
    EXPECT_EQ(app->loadingDone, 5); // one unit per sprite, each drawn as a loading frame on the worker
    ui::SpriteInstance* last = ui::SpriteSet::Instance().Find("e");
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->GetImage(), nullptr);
    EXPECT_EQ(last->GetImage()->GetWidth(), 16);
    // The pictures' textures belong to the device: they go while it is still there.
    ui::SpriteSet::Instance().Clear();

    // Closed before the first file was done: no further sprite sets, no skins.
    flow_test::LogCapture log;
    std::ofstream("three.lua") << "Sprites = { { Name = 'f' } }";
    handler->Quit();
    TaskLoaderAssets stopped(app.get(), {"three.lua", "four.lua"}, {"noskin.lua"}, false, false);
    EXPECT_TRUE(stopped.Run());
    EXPECT_EQ(log.Count("three.lua"), 1);
    EXPECT_EQ(log.Count("four.lua"), 0);
    EXPECT_EQ(log.Count("noskin.lua"), 0);
    ui::UIManager::Instance().loadingCallback = {};
}

} // namespace
