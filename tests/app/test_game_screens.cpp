// The sample game as a new player sees it, in a real window on an X display of the test's own (so that
// no other test's window takes the focus): the splash pages, the loading bar filling, the fade from the
// loading screen into the main menu, a button under the mouse and the quit question. The frames are
// captured as the game draws them; CORVANE_KEEP_SCREENSHOTS=<folder> keeps the pictures.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/app_harness.h"
#include "app/boot_loader.h"
#include "app/game_rms.h"
#include "app/windowed_app.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "game/morv_app.h"
#include "game/morv_win32_handler.h"
#include "gameflow/flow_test_support.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "graphics/dx8_graphics.h"
#include "platform/window/message_box.h"
#include "platform/window/sdl_host.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// An X server of the test's own on a free display number; empty name when none could be started.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        const int failed =
            posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (failed != 0) {
            pid = -1;
            ::close(fds[0]);
            return;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&ready, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            name = ":" + number;
    }
    ~PrivateDisplay() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    pid_t pid = -1;
    std::string name;
};

// The game's renderer; at the end of every scene it asks which frame this is, and keeps the frames that
// have a name as picture files and as pixels.
class FilmingGraphics : public Dx8Graphics {
public:
    void EndScene() override {
        const std::string name = choose ? choose() : std::string();
        if (!name.empty())
            RequestScreenshot(folder + "/" + name, false);
        Dx8Graphics::EndScene();
        if (!name.empty())
            frames[name] = flow_test::ReadBackBuffer(*this);
    }
    std::function<std::string()> choose;
    std::string folder;
    std::map<std::string, std::vector<uint32_t>> frames;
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
int Sum(uint32_t argb) {
    return int(Red(argb) + Green(argb) + Blue(argb));
}

class GameScreens : public ::testing::Test {
protected:
    void SetUp() override {
        if (display.name.empty()) {
            if (std::getenv("CI"))
                FAIL() << "Xvfb did not start";
            GTEST_SKIP() << "no Xvfb here";
        }
        content = fs::path(ENGINE_BINARY_DIR) / "content";
        if (!fs::exists(content / "distro/intro.avi") || !fs::exists(content / "ui_img/menu_bg.png")) {
            if (std::getenv("CI"))
                FAIL() << "the sample pictures were not made";
            GTEST_SKIP() << "no generated pictures (ImageMagick or ffmpeg missing)";
        }
        if (const char* previous = std::getenv("DISPLAY"))
            previousDisplay = previous;
        setenv("DISPLAY", display.name.c_str(), 1);
        root = fs::path(testing::TempDir()) / ("game_screens_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "shots");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("SDL_VIDEODRIVER");
        previousDir = fs::current_path();
        fs::current_path(content);
        window::SetMessageSink([](const std::string& caption, const std::string& text) {
            ADD_FAILURE() << caption << ": " << text;
        });
        util::FrameTimer::ResetForTests();
        // A game process starts with a fresh UI and without sprites (each one loaded advances the
        // loading bar), whatever ran before in this process.
        ui::UIManager::ResetForTests();
        ui::SpriteSet::ResetForTests();
    }
    void TearDown() override {
        if (app) {
            if (GameRMS* store = app->GetRMS(); store && store->IsLoaded())
                store->Save();
            app->Shutdown();
            delete app;
            GameApp::ClearInstance();
        }
        gameflow::GameFlowManager::Instance().Reset();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        util::Log::Instance().Close();
        window::SetMessageSink(nullptr);
        SDL_Quit();
        if (!previousDir.empty())
            fs::current_path(previousDir);
        if (!previousDisplay.empty())
            setenv("DISPLAY", previousDisplay.c_str(), 1);
        if (const char* keep = std::getenv("CORVANE_KEEP_SCREENSHOTS"); keep && fs::exists(root / "shots")) {
            fs::create_directories(keep);
            for (const auto& shot : fs::directory_iterator(root / "shots"))
                fs::copy_file(shot.path(), fs::path(keep) / shot.path().filename(),
                              fs::copy_options::overwrite_existing);
        }
        if (!root.empty())
            fs::remove_all(root);
    }

    // Which frame the game is drawing, asked at the end of each scene; each name is kept once.
    std::string Choose() {
        const auto once = [this](const std::string& name) {
            return chosen.insert(name).second ? name : std::string();
        };
        if (TaskLoader* task = TaskLoader::WorkerTask()) {
            if (dynamic_cast<TaskLoaderSplash*>(task)) {
                // The pages' own clock: studio 0.4 + 1.0 + 0.4 s, clip 0.2 + 1.2 + 0.2 s, logo 0.25 +
                // 0.6 + 0.25 s; each is taken halfway through its stay.
                const float now = util::FrameTimer::Instance().GetTotalTime();
                if (splashStart < 0.0f)
                    splashStart = now;
                const float t = now - splashStart;
                if (t >= 3.95f && !chosen.count("splash_3_logo"))
                    return once("splash_3_logo");
                if (t >= 2.6f && t < 3.2f)
                    return once("splash_2_clip");
                if (t >= 0.9f && t < 1.4f)
                    return once("splash_1_studio");
            } else if (dynamic_cast<TaskLoaderAssets*>(task)) {
                return once("loading_bar");
            }
            return {};
        }
        const gameflow::TransitionManager& transitions = gameflow::GameFlowManager::Instance().transitions;
        if (transitions.outTransition && transitions.outTransition->Progress() >= 0.5f)
            return once("fade_out_of_loading");
        if (transitions.inTransition && transitions.inTransition->Progress() <= 0.5f)
            return once("fade_into_menu");
        return std::exchange(wanted, std::string());
    }

    void Start(bool splash = true) {
        // A new run starts without the framework's objects of the last one, as a new process does.
        harness::ResetFramework();
        std::string error;
        ASSERT_TRUE(window::SdlHost::StartVideo(error)) << error;
        handler = new MORVWin32Handler(std::make_unique<window::SdlHost>());
        ASSERT_TRUE(handler->ClaimInstance(MORVApp::kTitle, handler->GetSaveFolder()));
        app = new harness::WindowedApp(handler, handler->saveFolder + "morv.lua",
                                       handler->saveFolder + "morv.log");
        if (!splash)
            app->splashPages.clear();
        ASSERT_TRUE(handler->Create(MORVApp::kTitle, MORVApp::kTitle, 0, 0, 1024, 768));
        auto owned = std::make_unique<FilmingGraphics>();
        graphics = owned.get();
        graphics->folder = (root / "shots").string();
        graphics->choose = [this] { return Choose(); };
        Graphics::SetInstance(std::move(owned));
        ASSERT_TRUE(handler->InitGraphics());
        ASSERT_TRUE(app->SetUpDisplay());
        window = handler->GetHost().GetSdlWindow();
        ASSERT_TRUE(app->Init());
    }

    // A frame of a steady sixtieth of a second; false once the game quits.
    bool Frame() {
        util::FrameTimer& timer = util::FrameTimer::Instance();
        timer.dt = 1.0f / 60.0f;
        timer.lastReading = util::FrameTimer::Now() - timer.dt;
        const bool running = app->Tick();
        // Without a window manager nobody hands the focus back when the X server takes it (seen on a
        // slow machine as the window is mapped again); a player would click the window, a desktop would
        // give it back. The game pauses while it lacks the focus, which is not what these tests look at.
        if (running && window && !handler->active) {
            if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)
                SDL_RestoreWindow(window);
            SDL_RaiseWindow(window);
            SDL_SetWindowInputFocus(window);
        }
        return running;
    }
    // Frames until the condition holds (true) or the game quits or a minute of game time passes.
    bool FramesUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 3600; ++i) {
            if (condition())
                return true;
            if (!Frame())
                return false;
        }
        return condition();
    }
    // The next frame drawn is kept under this name.
    const std::vector<uint32_t>& Shoot(const std::string& name) {
        wanted = name;
        EXPECT_TRUE(Frame());
        return graphics->frames[name];
    }

    void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    // The pointer to a pixel of the window.
    void MoveTo(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window);
        event.motion.x = x;
        event.motion.y = y;
        Push(event);
        mouseX = x;
        mouseY = y;
    }
    void Button(bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = mouseX;
        event.button.y = mouseY;
        Push(event);
    }
    // A click with the button held for one frame.
    bool Click(int x, int y) {
        MoveTo(x, y);
        Button(true);
        if (!Frame())
            return false;
        Button(false);
        return Frame();
    }
    // A click on the middle of a widget.
    bool ClickWidget(const ui::UIWidget* widget) {
        if (!widget)
            return false;
        const math::Vec2 centre = widget->GetPos() + widget->GetSize() * 0.5f;
        return Click(int(centre.x * 1024.0f), int(centre.y * 768.0f));
    }
    void PressKey(SDL_Keycode key, SDL_Scancode scancode) {
        SDL_Event event{};
        event.key.windowID = SDL_GetWindowID(window);
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            event.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            Push(event);
        }
    }
    void TypeText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window);
        std::snprintf(event.text.text, sizeof(event.text.text), "%s", text);
        Push(event);
    }
    static ui::UIWidget* Widget(const char* popup, const char* name) {
        const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup(popup);
        return box ? box->FindWidget(name) : nullptr;
    }
    static bool Open(const char* popup) {
        const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup(popup);
        return box && box->IsVisible() && !box->GetPanel()->HasMovers();
    }

    PrivateDisplay display;
    fs::path content;
    fs::path root;
    fs::path previousDir;
    std::string previousDisplay;
    MORVWin32Handler* handler = nullptr;
    MORVApp* app = nullptr;
    FilmingGraphics* graphics = nullptr;
    SDL_Window* window = nullptr;
    std::set<std::string> chosen;
    std::string wanted;
    float splashStart = -1.0f;
    int mouseX = 0;
    int mouseY = 0;
};

TEST_F(GameScreens, SplashLoadingBarFadeIntoTheMenuAndTheQuitQuestion) {
    Start();
    if (HasFatalFailure())
        return;
    const auto& frames = graphics->frames;
    const auto frame = [&](const std::string& name) -> const std::vector<uint32_t>& {
        static const std::vector<uint32_t> none;
        const auto found = frames.find(name);
        EXPECT_NE(found, frames.end()) << "no frame " << name;
        return found == frames.end() ? none : found->second;
    };
    using flow_test::Pixel;

    // The studio picture fills the screen upright: its gradient runs from night blue at the top to a
    // lighter blue at the bottom.
    const auto& studio = frame("splash_1_studio");
    EXPECT_LT(Blue(Pixel(studio, 10, 10)), 70u);
    EXPECT_GT(Blue(Pixel(studio, 10, 757)), 90u);
    EXPECT_GT(Sum(Pixel(studio, 10, 757)), Sum(Pixel(studio, 10, 10)) + 60);
    // The clip fits the screen's height and stands upright: its light band runs along the top.
    const auto& clip = frame("splash_2_clip");
    EXPECT_GT(Sum(Pixel(clip, 512, 12)), 3 * 200);
    EXPECT_LT(Sum(Pixel(clip, 512, 700)), 3 * 200);
    EXPECT_GT(Sum(Pixel(clip, 8, 384)), 60) << "the clip covers the screen's width";
    // The logo is smaller than the screen: centred on black.
    const auto& logo = frame("splash_3_logo");
    EXPECT_LT(Sum(Pixel(logo, 100, 100)), 30);
    EXPECT_GT(Blue(Pixel(logo, 280, 300)), 45u);

    // The worker draws the loading screen while the content loads; the bar, counted in thousandths, is
    // still far from full.
    const auto& loading = frame("loading_bar");
    const int barY = int(0.78f * 768) + 16;
    EXPECT_LT(Red(Pixel(loading, 768 - 100, barY)), 0x80u);

    // The loading screen is the first state and fades to black; the menu comes up out of black.
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    ASSERT_TRUE(Frame());
    EXPECT_EQ(flow.GetCurrentStateName(), "loading");
    ASSERT_TRUE(FramesUntil([&] { return !flow.transitions.IsRunning(); }));
    EXPECT_EQ(flow.GetCurrentStateName(), "MainMenu");
    MoveTo(40, 40);
    const auto& menu = Shoot("menu");
    const auto& fadeOut = frame("fade_out_of_loading");
    const auto& fadeIn = frame("fade_into_menu");
    for (const auto& [x, y] : {std::pair{40, 40}, std::pair{900, 700}}) {
        const int full = Sum(Pixel(menu, x, y));
        const int half = Sum(Pixel(fadeIn, x, y));
        EXPECT_GT(half, full * 3 / 10) << x << "," << y;
        EXPECT_LT(half, full * 7 / 10) << x << "," << y;
        const int loadingFull = Sum(Pixel(loading, x, y));
        const int loadingHalf = Sum(Pixel(fadeOut, x, y));
        EXPECT_GT(loadingHalf, loadingFull * 3 / 10) << x << "," << y;
        EXPECT_LT(loadingHalf, loadingFull * 7 / 10) << x << "," << y;
    }

    // A fresh save has no profile, so the menu asks for one at once; the offered name is taken.
    ASSERT_TRUE(FramesUntil([] { return Open("CreateProfile"); }));
    ASSERT_TRUE(ClickWidget(Widget("CreateProfile", "OKWidget")));
    ASSERT_TRUE(FramesUntil([&] {
        const ui::UIWidget* dim = gameflow::UIPopupManager::Instance().GetDimPanel();
        return !gameflow::UIPopupManager::Instance().FindPopup("CreateProfile")->IsVisible() && dim &&
               !dim->visible;
    }));
    EXPECT_EQ(app->GetRMS()->GetProfileName(), "Player");
    MoveTo(40, 40);
    const auto& ready = Shoot("menu_with_player");

    // A button lights up under the mouse.
    // The menu's button, not the settings popup of the same name.
    ui::UIWidget* settings = ui::UIManager::Instance().FindPanel("main_menu")->FindChild("SETTINGS");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->state, 0);
    MoveTo(512, 404);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(settings->state, 1);
    const auto& hover = Shoot("menu_hover");
    EXPECT_NE(Pixel(hover, 440, 404), Pixel(ready, 440, 404));
    EXPECT_EQ(Pixel(hover, 440, 542), Pixel(ready, 440, 542)) << "only the button under the mouse";

    // Quit asks first: the question slides in over the dimmed menu.
    ASSERT_TRUE(Click(512, 542));
    ASSERT_TRUE(FramesUntil([] { return Open("YesNo"); }));
    const auto& question = Shoot("quit_question");
    EXPECT_LT(Sum(Pixel(question, 40, 40)), Sum(Pixel(ready, 40, 40)) * 7 / 10) << "the menu is dimmed";
    EXPECT_GT(Red(Pixel(question, 512, 485)), 0xD0u) << "the dialog's frame";
    EXPECT_GT(Green(Pixel(question, 512, 485)), 0xD0u);
    // "No" closes it and the game goes on; the dim panel fades away after it.
    ASSERT_TRUE(Click(624, 441));
    ASSERT_TRUE(FramesUntil([&] {
        const ui::UIWidget* dim = gameflow::UIPopupManager::Instance().GetDimPanel();
        return !gameflow::UIPopupManager::Instance().FindPopup("YesNo")->IsVisible() && dim && !dim->visible;
    }));
    MoveTo(40, 40);
    const auto& after = Shoot("after_no");
    EXPECT_EQ(Pixel(after, 40, 40), Pixel(ready, 40, 40));
    EXPECT_EQ(flow.GetCurrentStateName(), "MainMenu");
    // Asked again, "Yes" ends the game.
    ASSERT_TRUE(Click(512, 542));
    ASSERT_TRUE(FramesUntil([] { return Open("YesNo"); }));
    MoveTo(400, 441);
    Button(true);
    ASSERT_TRUE(Frame());
    Button(false);
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(handler->quit);
}

// Pixels of the rectangle (x0, y0)-(x1, y1), ends excluded, for which the test holds.
int CountPixels(const std::vector<uint32_t>& frame, int x0, int y0, int x1, int y1,
                const std::function<bool(uint32_t)>& test) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += test(flow_test::Pixel(frame, x, y)) ? 1 : 0;
    return count;
}
bool Light(uint32_t argb) {
    return Red(argb) > 215 && Green(argb) > 215 && Blue(argb) > 215;
}
bool Orange(uint32_t argb) {
    return Red(argb) > 180 && Green(argb) > 120 && Green(argb) < 180 && Blue(argb) < 90;
}
bool TickGreen(uint32_t argb) {
    return Green(argb) > Red(argb) + 25 && Green(argb) > Blue(argb) + 25;
}
bool RegionsDiffer(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0, int x1,
                   int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (flow_test::Pixel(a, x, y) != flow_test::Pixel(b, x, y))
                return true;
    return false;
}

// A new player's way through the menus in the running game, clicked with the mouse: the first profile,
// the profile list, the settings with a ticked option, the language list with the switch to French,
// the credits scrolling and the way back to the menu and its settings. The menus are laid out
// on whole pixels of the 1024 x 768 window, so the places below are the panels' own.
TEST_F(GameScreens, SettingsProfilesLanguagesAndCredits) {
    Start(false);
    if (HasFatalFailure())
        return;
    // The device was made before the store was read, so the application takes the window's mode.
    app->fullscreen = handler->fullscreen;
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    ASSERT_TRUE(FramesUntil(
        [&] { return flow.GetCurrentStateName() == "MainMenu" && !flow.transitions.IsRunning(); }));
    ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
    ASSERT_NE(menu, nullptr);
    const auto closed = [&](const char* popup) { return !popups.FindPopup(popup)->IsVisible(); };
    using flow_test::Pixel;

    // Without a profile, the menu asks for a name at once; the offered "Player" is rubbed out and the
    // typed name shows in the dark field.
    ASSERT_TRUE(FramesUntil([] { return Open("CreateProfile"); }));
    for (int i = 0; i < 6; ++i)
        PressKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    ASSERT_TRUE(Frame());
    TypeText("Ada");
    ASSERT_TRUE(Frame());
    MoveTo(900, 700);
    const auto& create = Shoot("create_profile");
    EXPECT_LT(Sum(Pixel(create, 600, 312)), 200) << "the name field";
    EXPECT_GT(CountPixels(create, 300, 296, 340, 330, Light), 10) << "the typed name";
    EXPECT_GT(Red(Pixel(create, 290, 530)), 0xE0u) << "the dialog";
    ASSERT_TRUE(ClickWidget(Widget("CreateProfile", "OKWidget")));
    ASSERT_TRUE(FramesUntil([&] { return closed("CreateProfile"); }));
    ASSERT_EQ(app->GetRMS()->GetProfileName(), "Ada");

    // The list shows the new player in white on the first row; the other rows are empty.
    ASSERT_TRUE(ClickWidget(menu->FindChild("CHANGE_USER")));
    ASSERT_TRUE(FramesUntil([] { return Open("Profile"); }));
    MoveTo(900, 700);
    const auto& profiles = Shoot("profile_list");
    EXPECT_GT(CountPixels(profiles, 440, 206, 530, 234, Light), 10) << "the current player's name";
    EXPECT_EQ(CountPixels(profiles, 440, 256, 530, 284, Light), 0) << "an empty row";
    EXPECT_LT(Sum(Pixel(profiles, 345, 220)), 400) << "the row";
    ASSERT_TRUE(ClickWidget(Widget("Profile", "OkBtn")));
    ASSERT_TRUE(FramesUntil([&] { return closed("Profile"); }));

    // Settings: the thumbs stand at the stored volumes (music 70, sound 100) and a click ticks a box.
    ASSERT_TRUE(ClickWidget(menu->FindChild("SETTINGS")));
    ASSERT_TRUE(FramesUntil([] { return Open("Settings"); }));
    ASSERT_TRUE(ClickWidget(Widget("Settings", "HintsOn")));
    MoveTo(900, 700);
    const auto& settings = Shoot("settings");
    EXPECT_TRUE(Orange(Pixel(settings, 472 + 162, 225))) << "the music thumb at 70 %";
    EXPECT_FALSE(Orange(Pixel(settings, 472 + 70, 225)));
    EXPECT_TRUE(Orange(Pixel(settings, 472 + 230, 281))) << "the sound thumb at 100 %";
    EXPECT_GT(CountPixels(settings, 320, 420, 344, 444, TickGreen), 5) << "hints ticked";
    EXPECT_EQ(CountPixels(settings, 320, 324, 344, 348, TickGreen), 0) << "windowed";
    EXPECT_EQ(app->GetRMS()->header.hints, 1);

    // The language list: both string tables with their flags, English in white; a click on French
    // switches the texts, the titles and the menu's localized badge at once.
    ASSERT_TRUE(ClickWidget(Widget("Settings", "Language")));
    ASSERT_TRUE(FramesUntil([] { return Open("language"); }));
    MoveTo(900, 700);
    const auto& languages = Shoot("language_list");
    EXPECT_GT(Red(Pixel(languages, 384, 268)), 180u) << "the English flag's cross";
    EXPECT_LT(Green(Pixel(languages, 384, 268)), 60u);
    EXPECT_GT(Blue(Pixel(languages, 366, 318)), 120u) << "the French flag's blue";
    EXPECT_LT(Red(Pixel(languages, 366, 318)), 40u);
    EXPECT_GT(CountPixels(languages, 480, 256, 580, 282, Light), 10) << "English is current";
    EXPECT_EQ(CountPixels(languages, 480, 306, 580, 332, Light), 0);
    ASSERT_TRUE(ClickWidget(Widget("language", "language_2")));
    MoveTo(900, 700);
    const auto& french = Shoot("language_french");
    EXPECT_EQ(CountPixels(french, 480, 256, 580, 282, Light), 0);
    EXPECT_GT(CountPixels(french, 480, 306, 580, 332, Light), 10) << "French is current";
    EXPECT_TRUE(RegionsDiffer(languages, french, 344, 188, 680, 232)) << "the title";
    EXPECT_TRUE(RegionsDiffer(languages, french, 20, 722, 84, 754)) << "the language badge";
    EXPECT_EQ(app->GetRMS()->GetLanguage(), "french");
    ASSERT_TRUE(ClickWidget(Widget("language", "OkBtn")));
    ASSERT_TRUE(FramesUntil([&] { return closed("language"); }));

    // The credits scroll upward under the title band.
    ASSERT_TRUE(ClickWidget(Widget("Settings", "Credits")));
    ASSERT_TRUE(FramesUntil(
        [&] { return flow.GetCurrentStateName() == "credits" && !flow.transitions.IsRunning(); }));
    EXPECT_TRUE(closed("Settings"));
    const auto& credits = Shoot("credits");
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(Frame());
    const auto& later = Shoot("credits_later");
    EXPECT_GT(CountPixels(credits, 256, 20, 768, 68, Light), 20) << "the title";
    EXPECT_LT(Sum(Pixel(credits, 40, 8)), 80) << "the top band";
    EXPECT_GT(CountPixels(credits, 200, 120, 824, 640, Light), 100) << "the lines";
    EXPECT_TRUE(RegionsDiffer(credits, later, 200, 120, 824, 640)) << "the lines move";

    // Back: the menu; the settings open again as they were.
    ASSERT_TRUE(ClickWidget(ui::UIManager::Instance().FindPanel("credits")->FindChild("ReturnWidget")));
    ASSERT_TRUE(FramesUntil(
        [&] { return flow.GetCurrentStateName() == "MainMenu" && !flow.transitions.IsRunning(); }));
    ASSERT_TRUE(ClickWidget(menu->FindChild("SETTINGS")));
    ASSERT_TRUE(FramesUntil([] { return Open("Settings"); }));
    MoveTo(900, 700);
    const auto& back = Shoot("settings_after_credits");
    EXPECT_TRUE(Orange(Pixel(back, 472 + 162, 225)));
    EXPECT_GT(CountPixels(back, 320, 420, 344, 444, TickGreen), 5);
}

} // namespace
