// Start-up and idle cost of the game on the sample content, in a real window (run it under Xvfb:
// xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_startup).
//
// Startup/Executable: from starting the executable to the log line of the first state's entry; the
//   state's first frame is drawn and presented by the tick that follows. Includes loading the program
//   and the splash pages, which last as long as the content says (about 4.5 s of the sample's).
// Startup/InProcess: the entry point's steps in this process, from the window handler to the first
//   presented frame of the first state, without the splash pages.
// Startup/FirstRoomFrame: as InProcess, on to the first presented frame of the story's first room for a
//   new profile: the menu settles, a profile is made in the box the menu offers, the start button is
//   clicked and the opening is passed as a player in a hurry passes it (the slideshow's skip button, a
//   click on the chapter card once it takes clicks) until the room answers the player. Includes the
//   opening's own animations.
// IdleFrame: one tick of the main menu, once the fade into it has ended, without the game's cap on the
//   frame rate. cpu_time is this thread's; the ProcessCpu variant adds the renderer's and the audio
//   mixer's threads. Real time includes the loop's 1 ms sleep.
// IdleFrame/FirstRoom: one tick of the first room once its entry has ended and its tutorial is declined,
//   measured as IdleFrame is; the two are meant to be read side by side.
// IdleFrame/FirstRoom/Capped: the same room with the game's cap on the frame rate, as a player runs it:
//   real time is one display refresh a tick, and "cores" is the process's CPU time over the wall time
//   (the aim: under a quarter of one core).
// IdleFrame/JournalTurn: one tick of the first room with the journal open and a page always turning (a
//   new turn starts as soon as one ends, back and forth over the note's two pages); read beside
//   IdleFrame/FirstRoom, the aim is twice its time at most.
// IdleFrame/LayoutEditor: one tick of the first room for a developer profile with the room-layout editor
//   open over it (F1), drawing the room, its layout's shapes and the help text; read beside
//   IdleFrame/FirstRoom, the aim is twice its time at most.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <SDL2/SDL.h>

#include "app/framework_reset.h"
#include "app/game_rms.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/log.h"
#include "game/morv_app.h"
#include "game/morv_chapter_overlay.h"
#include "game/morv_game_state.h"
#include "game/morv_journal_ui.h"
#include "game/morv_sys_opt.h"
#include "game/morv_win32_handler.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_story.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "platform/window/message_box.h"
#include "platform/window/sdl_host.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Measured in a window, as before the game asked for full screen on a fresh save.
// The frame rate is not capped: the idle frames measure a tick's own cost (the Capped variant excepted).
class WindowedApp : public MORVApp {
public:
    WindowedApp(WindowHandlerWin32* handler, const std::string& scriptPath, const std::string& logPath)
        : MORVApp(handler, scriptPath, logPath) {
        frameCap = false;
    }
    void LoadConfig(const std::string& file) override {
        MORVApp::LoadConfig(file);
        if (rms)
            rms->SetFullscreen(false);
    }
};

fs::path DataFolder() {
    const fs::path folder = fs::temp_directory_path() / ("bench_startup_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void StartupExecutable(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const std::string exe = std::string(ENGINE_BINARY_DIR) + "/src/game/corvane";
    const fs::path data = DataFolder();
    const fs::path log = data / "Corvane" / "brindle_cross_beta_ce" / "morv.log";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0)
            env.push_back(*e);
    env.push_back("XDG_DATA_HOME=" + data.string());
    env.push_back("ALSOFT_DRIVERS=null");
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    for (auto _ : state) {
        fs::remove(log);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const auto start = Clock::now();
        const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("the executable did not start");
            break;
        }
        bool entered = false;
        while (!entered && Clock::now() - start < std::chrono::seconds(30)) {
            entered = ReadFile(log).find("Entering game state loading") != std::string::npos;
            if (!entered)
                std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const auto end = Clock::now();
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!entered) {
            state.SkipWithError("the first state was not entered");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    fs::remove_all(data);
}
BENCHMARK(StartupExecutable)
    ->Name("Startup/Executable")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The entry point's order, in this process.
struct Game {
    bool Start() {
        // Google Benchmark runs a benchmark's function more than once in the process.
        harness::ResetFramework();
        std::string error;
        if (!window::SdlHost::StartVideo(error))
            return false;
        handler = new MORVWin32Handler(std::make_unique<window::SdlHost>());
        const std::string folder = handler->GetSaveFolder();
        if (!handler->ClaimInstance(MORVApp::kTitle, folder)) {
            delete handler;
            return false;
        }
        // The hooks object comes before the application and goes after it, as in the entry point.
        hooks = std::make_unique<MORVSysOpt>();
        hooks->Init();
        app = new WindowedApp(handler, folder + "morv.lua", folder + "morv.log");
        app->splashPages.clear();
        return handler->Create(MORVApp::kTitle, MORVApp::kTitle, 0, 0, 1024, 768) && app->Init();
    }
    // Ticks until the first state has been entered, drawn and presented once.
    bool FirstFrame() {
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        for (int i = 0; i < 100; ++i) {
            const bool entered = flow.current != nullptr;
            if (!app->Tick())
                return false;
            if (entered)
                return true;
        }
        return false;
    }
    // Ticks until the fade from the first state into the menu has ended.
    bool Settle() {
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        for (int i = 0; i < 1000 && flow.transitions.IsRunning(); ++i)
            if (!app->Tick())
                return false;
        return !flow.transitions.IsRunning();
    }
    // One tick after another; false once the game quits.
    bool Ticks(int count) {
        for (int i = 0; i < count; ++i)
            if (!app->Tick())
                return false;
        return true;
    }
    // A click as the player makes it, at a point of the design area (fractions): the pointer moves there,
    // the left button goes down and a frame later up, each delivered as the window system delivers it.
    bool Click(const math::Vec2& at) {
        int px = 0, py = 0;
        handler->NormalisedToScreen(at.x, at.y, px, py);
        const int x = px - handler->clientLeft, y = py - handler->clientTop;
        SDL_Window* window = handler->GetHost().GetSdlWindow();
        const Uint32 id = window ? SDL_GetWindowID(window) : 0;
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = id;
        move.motion.x = x;
        move.motion.y = y;
        SDL_PushEvent(&move);
        if (!Ticks(2))
            return false;
        for (const bool down : {true, false}) {
            SDL_Event press{};
            press.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            press.button.windowID = id;
            press.button.button = SDL_BUTTON_LEFT;
            press.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            press.button.clicks = 1;
            press.button.x = x;
            press.button.y = y;
            SDL_PushEvent(&press);
            if (!Ticks(down ? 1 : 2))
                return false;
        }
        return true;
    }
    static math::Vec2 Centre(const ui::UIWidget& widget) { return widget.GetPos() + widget.GetSize() * 0.5f; }
    // A key pressed and released, as the window system delivers it.
    bool Key(SDL_Keycode key, SDL_Scancode scancode) {
        for (const bool down : {true, false}) {
            SDL_Event press{};
            press.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            press.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            press.key.keysym.sym = key;
            press.key.keysym.scancode = scancode;
            SDL_PushEvent(&press);
            if (!Ticks(1))
                return false;
        }
        return true;
    }
    // Text typed into the focused box.
    bool Type(const std::string& text) {
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        text.copy(typed.text.text, sizeof typed.text.text - 1);
        SDL_PushEvent(&typed);
        return Ticks(1);
    }
    // A fresh save's menu asks for a profile at once: the offered name is rubbed out, the player's typed
    // and the box's OK clicked. True once the profile is the current one.
    bool CreateProfile(const std::string& player) {
        const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup("CreateProfile");
        for (int i = 0; i < 600 && box && (!box->IsVisible() || box->GetPanel()->HasMovers()); ++i)
            if (!Ticks(1))
                return false;
        ui::UIWidget* ok = box && box->IsVisible() ? box->FindWidget("OKWidget") : nullptr;
        if (!ok)
            return false;
        for (int i = 0; i < 20; ++i)
            if (!Key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE))
                return false;
        if (!Type(player) || !Click(Centre(*ok)))
            return false;
        for (int i = 0; i < 600 && box->IsVisible(); ++i)
            if (!Ticks(1))
                return false;
        GameRMS* store = app->GetRMS();
        return !box->IsVisible() && store && store->GetProfileName() == player;
    }
    // From the settled menu into the first room for a new profile: the profile made, the start button, then
    // the opening passed as a player in a hurry passes it (the slideshow's skip button, a click on the
    // chapter card once it takes clicks), until the room answers the player; one frame of it is then
    // presented.
    bool EnterFirstRoom(const char* player = "bench") {
        ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
        ui::UIWidget* start = menu ? menu->FindChild("start_bg") : nullptr;
        if (start == nullptr || !CreateProfile(player) || !Click(Centre(*start)))
            return false;
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
        bool skipped = false, carded = false;
        int quiet = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline) {
            auto* play = dynamic_cast<MORVGameState*>(flow.current);
            hom::HOMRoom* room = play ? play->GetRoom() : nullptr;
            hom::HOMOverlay* shown = popups.FindOverlay(std::string(), hom::HOMOverlay::kTypeStory, nullptr);
            if (skipped && carded && room && room->name == "rm001" && !shown && popups.GetQueuedCount() == 0 &&
                play->IsInputAllowed() && play->GetWaitMode() == HOMGameState::kWaitNone)
                return Ticks(1);
            if (shown && shown->open && !shown->animating && !shown->closed && quiet <= 0) {
                if (auto* card = dynamic_cast<MORVChapterOverlay*>(shown)) {
                    if (card->IsShowing() && card->GetHold() >= MORVChapterOverlay::kClickHold) {
                        if (!Click(math::Vec2(0.5f, 0.5f)))
                            return false;
                        carded = true;
                        quiet = 10;
                    }
                } else if (hom::HOMStoryPlayer::Instance().IsPlaying()) {
                    ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("story");
                    ui::UIWidget* skip = panel ? panel->FindChild("btn_skip") : nullptr;
                    if (skip && skip->IsShown()) {
                        if (!Click(Centre(*skip)))
                            return false;
                        skipped = true;
                        // The story ends at its next tick; the button is not pressed twice.
                        quiet = 10;
                    }
                }
            }
            --quiet;
            if (!Ticks(1))
                return false;
        }
        return false;
    }
    // The first room's offer of the tutorial, declined as a player who knows the game does; the room is
    // then idle. True when no offer comes.
    bool DeclineTutorial() {
        for (int i = 0; i < 600; ++i) {
            const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup("YesNo");
            if (box && box->IsVisible() && !box->GetPanel()->HasMovers()) {
                ui::UIWidget* no = box->FindWidget("NoWidget");
                if (!no || !Click(Centre(*no)))
                    return false;
                for (int k = 0; k < 600 && box->IsVisible(); ++k)
                    if (!Ticks(1))
                        return false;
                return !box->IsVisible();
            }
            if (i >= 120 && !(box && box->IsVisible()))
                return true;
            if (!Ticks(1))
                return false;
        }
        return false;
    }
    void Stop() {
        if (app) {
            if (GameRMS* store = app->GetRMS(); store && store->IsLoaded())
                store->Save();
            app->Shutdown();
            delete app;
            GameApp::ClearInstance();
        }
        app = nullptr;
        if (hooks) {
            hooks->Shutdown();
            hooks.reset();
        }
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        gameflow::GameFlowManager::Instance().Reset();
        util::Log::Instance().Close();
    }
    MORVWin32Handler* handler = nullptr;
    std::unique_ptr<MORVSysOpt> hooks;
    MORVApp* app = nullptr;
};

class InGame {
public:
    InGame() {
        data = DataFolder();
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        previous = fs::current_path();
        fs::current_path(fs::path(ENGINE_BINARY_DIR) / "content");
        window::SetMessageSink([](const std::string&, const std::string&) {});
    }
    ~InGame() {
        window::SetMessageSink(nullptr);
        fs::current_path(previous);
        fs::remove_all(data);
    }
    fs::path data;
    fs::path previous;
};

// Times the game from its window handler to the frame `reach` stops at, each run on a fresh save as a new
// player's is.
template <typename Reach> void TimeStartup(benchmark::State& state, Reach reach, const char* failure) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    InGame scope;
    for (auto _ : state) {
        for (const fs::directory_entry& entry : fs::directory_iterator(scope.data))
            fs::remove_all(entry.path());
        Game game;
        const auto start = Clock::now();
        const bool ok = game.Start() && reach(game);
        const auto end = Clock::now();
        game.Stop();
        if (!ok) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    SDL_Quit();
}

void StartupInProcess(benchmark::State& state) {
    TimeStartup(
        state, [](Game& game) { return game.FirstFrame(); }, "the game did not reach its first frame");
}
BENCHMARK(StartupInProcess)
    ->Name("Startup/InProcess")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void StartupFirstRoom(benchmark::State& state) {
    TimeStartup(
        state, [](Game& game) { return game.FirstFrame() && game.Settle() && game.EnterFirstRoom(); },
        "the game did not reach its first room");
}
BENCHMARK(StartupFirstRoom)
    ->Name("Startup/FirstRoomFrame")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Ticks an idle screen: the settled main menu, or the first room for a new profile (its tutorial declined).
// Capped, the game's own cap on the frame rate holds, and the counter "cores" gives the process's CPU time
// over the wall time.
void IdleTicks(benchmark::State& state, bool inRoom, bool capped = false) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    InGame scope;
    Game game;
    if (!game.Start() || !game.FirstFrame() || !game.Settle() ||
        (inRoom && (!game.EnterFirstRoom() || !game.DeclineTutorial()))) {
        state.SkipWithError(inRoom ? "the game did not reach its first room"
                                   : "the game did not reach its main menu");
        game.Stop();
        return;
    }
    game.app->frameCap = capped;
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.app->Tick());
    if (capped)
        state.counters["cores"] = (ProcessCpuSeconds() - cpuBefore) /
                                  std::chrono::duration<double>(Clock::now() - wallBefore).count();
    game.Stop();
    SDL_Quit();
}

void IdleFrame(benchmark::State& state) {
    IdleTicks(state, false);
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(IdleFrame)
    ->Name("IdleFrame/ProcessCpu")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime();

void IdleRoomFrame(benchmark::State& state) {
    IdleTicks(state, true);
}
void CappedRoomFrame(benchmark::State& state) {
    IdleTicks(state, true, true);
}

void JournalTurnFrame(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    InGame scope;
    Game game;
    if (!game.Start() || !game.FirstFrame() || !game.Settle() || !game.EnterFirstRoom() ||
        !game.DeclineTutorial()) {
        state.SkipWithError("the game did not reach its first room");
        game.Stop();
        return;
    }
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    MORVJournalUI* screen = MORVJournalUI::Instance();
    if (journal)
        journal->AddEntry("jn001", "1-2", true);
    MORVJournalStoryTabUI* tab = screen ? screen->GetStoryTab() : nullptr;
    if (tab) {
        screen->Open(std::string(), -1);
        // The popup's slide is over before the turns start.
        for (int i = 0; i < 120; ++i)
            game.app->Tick();
    }
    if (!tab || !screen->IsOpen()) {
        state.SkipWithError("the journal did not open");
        game.Stop();
        return;
    }
    for (auto _ : state) {
        if (!tab->IsBusy()) {
            if (journal->IsAtLastPage())
                tab->PreviousPage();
            else
                tab->NextPage();
        }
        benchmark::DoNotOptimize(game.app->Tick());
    }
    game.Stop();
    SDL_Quit();
}
void LayoutEditorFrame(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    InGame scope;
    Game game;
    if (!game.Start() || !game.FirstFrame() || !game.Settle() || !game.EnterFirstRoom(MORVApp::kCheatProfile) ||
        !game.DeclineTutorial()) {
        state.SkipWithError("the game did not reach its first room");
        game.Stop();
        return;
    }
    auto* play = dynamic_cast<HOMGameState*>(gameflow::GameFlowManager::Instance().current);
    input::KeyState f1;
    f1.code = 112;
    f1.down = f1.changed = true;
    if (play)
        play->OnKeyDown(f1);
    if (!play || !play->GetEditedLayout() || !play->GetEditedLayout()->GetEditor()) {
        state.SkipWithError("the layout editor did not open");
        game.Stop();
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(game.app->Tick());
    game.Stop();
    SDL_Quit();
}
BENCHMARK(LayoutEditorFrame)->Name("IdleFrame/LayoutEditor")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(JournalTurnFrame)->Name("IdleFrame/JournalTurn")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(IdleRoomFrame)->Name("IdleFrame/FirstRoom")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(IdleRoomFrame)
    ->Name("IdleFrame/FirstRoom/ProcessCpu")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime();
BENCHMARK(CappedRoomFrame)
    ->Name("IdleFrame/FirstRoom/Capped")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(5.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
