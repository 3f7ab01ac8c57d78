#pragma once
// The headless harness: the game's application on the null window host (no display) and the recording
// renderer, run on the built sample content with its own data folder. Tests start it, queue input as the
// window would deliver it, run frames with a chosen step and read the log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/framework_reset.h"
#include "app/game_application.h"
#include "app/game_rms.h"
#include "app/window_handler_win32.h"
#include "app/windowed_app.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "cutscene/video_cache.h"
#include "foundation/console.h"
#include "foundation/frame_timer.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "game/morv_app.h"
#include "game/morv_cheat_panels.h"
#include "game/morv_game_ui.h"
#include "game/morv_pause_panel.h"
#include "game/morv_strategy_ui.h"
#include "game/morv_win32_handler.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_room_services.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room_pool.h"
#include "platform/window/message_box.h"
#include "platform/window/window_host.h"
#include "ui/ui_manager.h"
#include "ui/sprite_set.h"
#include "ui/ui_widget.h"

namespace harness {

namespace fs = std::filesystem;

class AppHarness {
public:
    using AppFactory = std::function<GameApp*(WindowHandlerWin32* handler, const std::string& logPath)>;

    struct Options {
        int desktopWidth = 1920;
        int desktopHeight = 1080;
        // The game folder the process runs in; the built sample content unless a test made its own.
        std::string contentDir = std::string(ENGINE_BINARY_DIR) + "/content";
        // The application under test; the game's own unless given.
        AppFactory makeApp;
        // Changes to the null window host before the window is made.
        std::function<void(window::NullHost& host)> prepareHost;
        // The game's splash pages file; empty: no splash (the pages play in real time).
        std::string splashPages;
        // Start runs frames until the start-up transition into the first state has ended.
        bool settle = true;
        // The random generators' seed: the same run plays out the same way each time.
        uint32_t seed = kSeed;
        // Frames run as fast as the test drives them unless the game's cap on the frame rate is wanted.
        bool frameCap = false;
    };

    static constexpr uint32_t kSeed = 41;

    // Frames that the start-up fade may take at most (0.9 s out and 0.9 s in at 60 frames a second,
    // with room to spare).
    static constexpr int kSettleFrames = 600;

    AppHarness() {
        root = fs::path(testing::TempDir()) / ("harness_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        previousDir = fs::current_path();
        window::SetMessageSink([this](const std::string& caption, const std::string& text) {
            messages.push_back(caption + ": " + text);
        });
        util::FrameTimer::ResetForTests();
        // A game process starts with a fresh UI, whatever an earlier test in this process left switched off.
        ui::UIManager::ResetForTests();
    }

    ~AppHarness() {
        if (app)
            Stop();
        window::SetMessageSink(nullptr);
        gameflow::GameFlowManager::Instance().Reset();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        ReleaseInput();
        util::Log::Instance().Close();
        fs::current_path(previousDir);
        fs::remove_all(root);
    }
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // The entry point's order up to the frame loop: handler, save folder, instance lock, application,
    // window, start-up. The answer is the start-up's.
    bool Start() { return Start(Options()); }
    bool Start(const Options& options) {
        // A new run starts without the framework's objects of the last one, as a new process does.
        ResetFramework();
        fs::current_path(options.contentDir);
        console::Console& console = console::Console::Instance();
        // The console hears the keys for the whole process; a test of the input layer may have reset the
        // keyboard's listeners since.
        input::Keyboard::Instance().AddListener(&console);
        console.visible = console.locked = false;
        console.echo = true;
        console.history.clear();
        console.historyPosition = 0;
        console.commandLine.clear();
        auto owned = std::make_unique<window::NullHost>(options.desktopWidth, options.desktopHeight);
        host = owned.get();
        if (options.prepareHost)
            options.prepareHost(*host);
        handler = new MORVWin32Handler(std::move(owned));
        folder = handler->GetSaveFolder();
        EXPECT_TRUE(handler->ClaimInstance(MORVApp::kTitle, folder));
        const std::string logPath = folder + "morv.log";
        app = options.makeApp ? options.makeApp(handler, logPath)
                              : new WindowedApp(handler, folder + "morv.lua", logPath);
        if (auto* game = dynamic_cast<MORVApp*>(app))
            game->splashPages = options.splashPages;
        app->randomSeed = options.seed;
        app->frameCap = options.frameCap;
        created = handler->Create(MORVApp::kTitle, MORVApp::kTitle, 0, 0, 1024, 768);
        started = created && app->Init();
        if (started && options.settle) {
            EXPECT_TRUE(Settle()) << "the start-up transition did not end";
        }
        return started;
    }

    // Frames until `done` holds; false when the game quit or it never held. A wait on a worker thread (the
    // loading screen, a decoder) can be starved on a busy machine (sanitizers, shards side by side, two
    // cores) for longer than the frames allow: past them, frames go on with a short pause for a while.
    template <typename Done> bool FramesUntil(Done done, int frames, float step = 1.0f / 60.0f) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; !done(); ++i) {
            if (i >= frames) {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (!Frames(1, step))
                return false;
        }
        return true;
    }

    // Frames until no screen transition runs; false when the game quit or the transition went on.
    bool Settle(float step = 1.0f / 60.0f) {
        const gameflow::TransitionManager& transitions = gameflow::GameFlowManager::Instance().transitions;
        return FramesUntil([&] { return !transitions.IsRunning(); }, kSettleFrames, step);
    }

    // The entry point's order after the frame loop: save, shutdown, delete.
    void Stop() {
        if (GameRMS* store = app->GetRMS(); store && store->IsLoaded())
            store->Save();
        app->Shutdown();
        delete app;
        GameApp::ClearInstance();
        // The next start loads its sprites again, as a new run of the game does; the cached videos hold
        // sprites of the set, so they go first.
        cutscene::VideoCache::Instance().Clear();
        ui::SpriteSet::ResetForTests();
        ui::UIManager::ResetForTests();
        app = nullptr;
        handler = nullptr;
        host = nullptr;
    }

    // Frames with a steady step (seconds) until the game quits (false) or the count is reached (true).
    bool Frames(int count, float step = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            util::FrameTimer& timer = util::FrameTimer::Instance();
            timer.dt = step;
            timer.lastReading = util::FrameTimer::Now() - step;
            if (!app->Tick())
                return false;
        }
        return true;
    }

    // Input, as the window delivers it at the next frame's message pump.
    void Push(window::Event::Type type, int key = 0) {
        window::Event event;
        event.type = type;
        event.key = key;
        host->Push(event);
    }
    void KeyDown(int code, bool alt = false, bool ctrl = false) {
        window::Event event;
        event.type = window::Event::kKeyDown;
        event.key = code;
        event.altHeld = alt;
        event.ctrlHeld = ctrl;
        host->Push(event);
    }
    void KeyUp(int code, bool alt = false, bool ctrl = false) {
        window::Event event;
        event.type = window::Event::kKeyUp;
        event.key = code;
        event.altHeld = alt;
        event.ctrlHeld = ctrl;
        host->Push(event);
    }
    // UTF-16 units, one character message each.
    void Type(const std::u16string& text) {
        for (char16_t unit : text)
            Push(window::Event::kChar, int(unit));
    }
    // A point of the design area given as fractions, sent as the client pixel the window reports.
    void MoveMouse(float x, float y) {
        int px = 0, py = 0;
        handler->NormalisedToScreen(x, y, px, py);
        window::Event event;
        event.type = window::Event::kMouseMove;
        event.x = px - handler->clientLeft;
        event.y = py - handler->clientTop;
        host->Push(event);
    }
    void Button(int button, bool down) {
        window::Event event;
        event.type = down ? window::Event::kButtonDown : window::Event::kButtonUp;
        event.button = button;
        host->Push(event);
    }
    void Wheel(int delta) {
        window::Event event;
        event.type = window::Event::kWheel;
        event.wheel = delta;
        host->Push(event);
    }

    // Waits for the yes/no box and clicks its answer; false when the box did not open.
    // On a save without profiles the menu asks for one at once: takes the offered name with the box's
    // OK, as a player would, and waits until the box has gone. False when no box came.
    bool AcceptFirstProfile() {
        const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup("CreateProfile");
        for (int i = 0; i < 120 && box && (!box->IsVisible() || box->GetPanel()->HasMovers()); ++i)
            if (!Frames(1))
                return false;
        ui::UIWidget* ok = box && box->IsVisible() ? box->FindWidget("OKWidget") : nullptr;
        if (!ok)
            return false;
        ok->FireEvent(ui::kEventLmbRelease);
        for (int i = 0; i < 120 && box->IsVisible(); ++i)
            if (!Frames(1))
                return false;
        return !box->IsVisible();
    }
    bool AnswerYesNo(bool yes) {
        for (int i = 0; i < 120; ++i) {
            const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup("YesNo");
            if (box && box->IsVisible() && !box->GetPanel()->HasMovers()) {
                ui::UIWidget* button = box->FindWidget(yes ? "YesWidget" : "NoWidget");
                if (!button)
                    return false;
                button->FireEvent(ui::kEventLmbRelease);
                return true;
            }
            if (!Frames(1))
                return false;
        }
        return false;
    }

    std::string LogText() const {
        util::Log::Instance().Flush();
        std::ifstream in(folder + "morv.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The pieces appear in this order in the text.
    static void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces) {
        size_t at = 0;
        for (const std::string& piece : pieces) {
            const size_t found = text.find(piece, at);
            ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece;
            at = found + piece.size();
        }
    }
    static size_t Count(const std::string& text, const std::string& piece) {
        size_t count = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
            ++count;
        return count;
    }

    // Keys and buttons left down by a test must not reach the next one.
    static void ReleaseInput() {
        input::Keyboard& keyboard = input::Keyboard::Instance();
        for (input::KeyState& key : keyboard.keys)
            key.down = key.changed = false;
        input::Mouse& mouse = input::Mouse::Instance();
        for (input::MouseButton& button : mouse.buttons)
            button.down = button.changed = false;
        mouse.pressed = mouse.dragging = false;
        // The pointer starts a new process at the corner, not resting where this run left it: the next
        // run's first move would otherwise be no move, and the pointer would hover.
        mouse.position = mouse.previousPosition = math::Vec2();
        mouse.hoverTime = 0.0f;
    }

    fs::path root;
    fs::path previousDir;
    std::string folder;
    window::NullHost* host = nullptr;
    WindowHandlerWin32* handler = nullptr;
    GameApp* app = nullptr;
    bool created = false;
    bool started = false;
    std::vector<std::string> messages;
};

} // namespace harness
