// The game in a real window on a display (CI runs the tests under Xvfb), and the game's executable as a
// player starts it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/CrashReporter.h"
#include "app/app_harness.h"
#include "app/game_rms.h"
#include "app/window_cursor.h"
#include "app/windowed_app.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/console.h"
#include "foundation/log.h"
#include "game/morv_app.h"
#include "game/morv_win32_handler.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/graphics.h"
#include "platform/window/animated_cursor.h"
#include "platform/window/key_map.h"
#include "platform/window/message_box.h"
#include "platform/window/sdl_host.h"
#include "support/file_bytes.h"
#include "ui/ui_manager.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

uint32_t Read32(const std::vector<uint8_t>& data, size_t at) {
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
           uint32_t(data[at + 3]) << 24;
}

// A 24-bit bottom-up BMP as the screenshot writes it.
struct Bitmap {
    explicit Bitmap(const fs::path& path) {
        bytes = testsupport::FileBytes<std::vector<uint8_t>>(path);
        if (bytes.size() > 54) {
            offset = Read32(bytes, 10);
            width = Read32(bytes, 18);
            height = Read32(bytes, 22);
        }
    }
    // The sum of the three channels of the pixel at (x, y), y counted from the top.
    int Brightness(uint32_t x, uint32_t y) const {
        const size_t stride = (width * 3 + 3) & ~size_t(3);
        const size_t at = offset + size_t(height - 1 - y) * stride + size_t(x) * 3;
        return at + 2 < bytes.size() ? bytes[at] + bytes[at + 1] + bytes[at + 2] : -1;
    }
    std::vector<uint8_t> bytes;
    uint32_t offset = 0, width = 0, height = 0;
};

bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body) {
    out.insert(out.end(), tag, tag + 4);
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// A 2x2 cursor file with 32-bit pixels and an empty mask.
std::vector<uint8_t> CursorFile() {
    std::vector<uint8_t> image;
    for (uint32_t v : {40u, 2u, 4u})
        Put32(image, v);
    Put16(image, 1);
    Put16(image, 32);
    for (int i = 0; i < 6; ++i)
        Put32(image, 0);
    for (int i = 0; i < 4; ++i)
        Put32(image, 0xFF336699u);
    Put32(image, 0);
    Put32(image, 0);
    std::vector<uint8_t> file;
    for (uint32_t v : {0u, 2u, 1u})
        Put16(file, v);
    for (uint8_t b : {2, 2, 0, 0})
        file.push_back(b);
    Put16(file, 0);
    Put16(file, 0);
    Put32(file, uint32_t(image.size()));
    Put32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// An animated cursor of the given number of frames.
std::vector<uint8_t> AniFile(uint32_t frames) {
    std::vector<uint8_t> header;
    for (uint32_t v : {36u, frames, frames, 0u, 0u, 0u, 0u, 10u, 1u})
        Put32(header, v);
    std::vector<uint8_t> list = {'f', 'r', 'a', 'm'};
    for (uint32_t i = 0; i < frames; ++i)
        PutChunk(list, "icon", CursorFile());
    std::vector<uint8_t> body = {'A', 'C', 'O', 'N'};
    PutChunk(body, "anih", header);
    PutChunk(body, "LIST", list);
    std::vector<uint8_t> file;
    PutChunk(file, "RIFF", body);
    return file;
}

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay())
            GTEST_SKIP() << "no display";
        root = fs::path(testing::TempDir()) / ("app_window_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("SDL_VIDEODRIVER");
        previous = fs::current_path();
        fs::current_path(fs::path(ENGINE_BINARY_DIR) / "content");
        window::SetMessageSink([](const std::string& caption, const std::string& text) {
            ADD_FAILURE() << caption << ": " << text;
        });
    }
    void TearDown() override {
        if (!HaveDisplay())
            return;
        if (app)
            Stop();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        gameflow::GameFlowManager::Instance().Reset();
        util::Log::Instance().Close();
        window::SetMessageSink(nullptr);
        fs::current_path(previous);
        SDL_Quit();
        fs::remove_all(root);
    }

    void Start() {
        std::string error;
        ASSERT_TRUE(window::SdlHost::StartVideo(error)) << error;
        // A new run starts without the framework's objects of the last one, as a new process does.
        harness::ResetFramework();
        handler = new MORVWin32Handler(std::make_unique<window::SdlHost>());
        folder = handler->GetSaveFolder();
        ASSERT_TRUE(handler->ClaimInstance(MORVApp::kTitle, folder));
        app = new harness::WindowedApp(handler, folder + "morv.lua", folder + "morv.log");
        app->splashPages.clear(); // they play in real time
        ASSERT_TRUE(handler->Create(MORVApp::kTitle, MORVApp::kTitle, 0, 0, 1024, 768));
        ASSERT_TRUE(app->Init());
        // Straight to the menu: the fade from the first screen needs the window's focus, which a window
        // among other tests' windows may not get.
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.transitions = gameflow::TransitionManager();
        ui::UIManager::Instance().SetInputEnabled(true);
        flow.GoToState("MainMenu", 0.0f);
    }
    void Stop() {
        if (GameRMS* store = app->GetRMS(); store && store->IsLoaded())
            store->Save();
        app->Shutdown();
        delete app;
        GameApp::ClearInstance();
        app = nullptr;
    }
    // Frames until the screenshot asked for now is on disk.
    Bitmap Screenshot(const std::string& name) {
        Graphics::Instance()->RequestScreenshot(folder + name, false);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(app->Tick());
        return Bitmap(fs::path(folder) / (name + ".bmp"));
    }

    fs::path root;
    fs::path previous;
    std::string folder;
    MORVWin32Handler* handler = nullptr;
    MORVApp* app = nullptr;
};

TEST_F(AppWindowTest, StartsInACentredTitledWindowDrawsTheFirstStateAndQuits) {
    Start();
    SDL_Window* sdlWindow = handler->GetHost().GetSdlWindow();
    ASSERT_NE(sdlWindow, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Echoes of Brindle Cross");
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN);

    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(app->Tick());
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "MainMenu");
    console::Console::Instance().Execute("CaptureAutoScreenshot()");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(app->Tick());
    const Bitmap shot(fs::path(folder) / "screenshot001.bmp");
    ASSERT_EQ(shot.width, 1024u);
    ASSERT_EQ(shot.height, 768u);
    EXPECT_GT(shot.Brightness(512, 384), 60) << "the frame is black";
    app->Quit();
    EXPECT_FALSE(app->Tick());
}

// A key pressed with Ctrl and Alt leaves the window as a key with both held; Alt alone is told apart.
TEST_F(AppWindowTest, KeysCarryTheirCtrlAndAltFromTheWindow) {
    Start();
    SDL_Window* sdlWindow = handler->GetHost().GetSdlWindow();
    ASSERT_NE(sdlWindow, nullptr);
    const struct {
        Uint16 mod;
        bool alt;
        bool ctrl;
    } cases[] = {{KMOD_LCTRL | KMOD_LALT, true, true}, {KMOD_RALT, true, false}, {KMOD_RCTRL, false, true}};
    for (const auto& c : cases) {
        SDL_Event sdl{};
        sdl.type = SDL_KEYDOWN;
        sdl.key.windowID = SDL_GetWindowID(sdlWindow);
        sdl.key.state = SDL_PRESSED;
        sdl.key.keysym.sym = SDLK_5;
        sdl.key.keysym.scancode = SDL_SCANCODE_5;
        sdl.key.keysym.mod = c.mod;
        ASSERT_EQ(SDL_PushEvent(&sdl), 1);
        std::vector<window::Event> events;
        handler->GetHost().PollEvents(events);
        const window::Event* key = nullptr;
        for (const window::Event& event : events)
            if (event.type == window::Event::kKeyDown)
                key = &event;
        ASSERT_NE(key, nullptr) << c.mod;
        EXPECT_EQ(key->key, '5');
        EXPECT_EQ(key->altHeld, c.alt) << c.mod;
        EXPECT_EQ(key->ctrlHeld, c.ctrl) << c.mod;
    }
}

// Full screen on a 5:4 desktop: the window covers the desktop and the 4:3 design area keeps its shape
// between two bars; back in a window everything is as before.
TEST_F(AppWindowTest, FullScreenLetterboxesTheDesignAreaAndTheWindowComesBack) {
    Start();
    SDL_Window* sdlWindow = handler->GetHost().GetSdlWindow();
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(app->Tick());

    ASSERT_TRUE(handler->GoFullscreen());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(app->Tick());
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);
    // The back buffer has the desktop's shape; the design area sits in it at the letterbox offsets.
    EXPECT_NEAR(double(handler->width) / handler->height, double(desktop.w) / desktop.h, 0.002);
    const Bitmap full = Screenshot("full");
    ASSERT_EQ(full.width, uint32_t(handler->width));
    ASSERT_EQ(full.height, uint32_t(handler->height));
    if (g_letterboxY > 0) {
        EXPECT_EQ(full.Brightness(full.width / 2, uint32_t(g_letterboxY) / 2), 0) << "no bar above";
        EXPECT_EQ(full.Brightness(full.width / 2, full.height - 1 - uint32_t(g_letterboxY) / 2), 0)
            << "no bar below";
    }
    EXPECT_GT(full.Brightness(full.width / 2, full.height / 2), 60);

    ASSERT_TRUE(handler->GoWindowed());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(app->Tick());
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(g_letterboxX, 0);
    EXPECT_EQ(g_letterboxY, 0);
    const Bitmap windowed = Screenshot("windowed");
    EXPECT_EQ(windowed.width, 1024u);
    EXPECT_EQ(windowed.height, 768u);
    EXPECT_GT(windowed.Brightness(512, 2), 60) << "a bar is left over in the window";
}

// The cursor table: every "cursors/*.ani" by its name without regard to case; of two names that differ
// only in case the first listed wins; the first file listed is the current cursor.
TEST_F(AppWindowTest, CursorTableTakesTheFirstOfEachName) {
    std::string error;
    ASSERT_TRUE(window::SdlHost::StartVideo(error)) << error;
    const fs::path game = root / "game";
    fs::create_directories(game / "cursors");
    const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(game / "cursors" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write("hand.ani", AniFile(1));
    write("arrow.ani", AniFile(3));
    write("Arrow.ani", AniFile(2));
    write("broken.ani", {'R', 'I', 'F', 'F'});
    fs::current_path(game);
    WindowCursor cursors;
    EXPECT_EQ(cursors.GetCount(), 2);
    ASSERT_NE(cursors.GetCurrent(), nullptr);
    EXPECT_EQ(cursors.GetCurrent()->name, "Arrow");
    EXPECT_EQ(cursors.GetCurrent()->cursor->GetFrameCount(), 2u);
    cursors.SetCursor("HAND", false);
    EXPECT_EQ(cursors.GetCurrent()->name, "hand");
    cursors.enabled = false;
    cursors.SetCursor("arrow", false);
    EXPECT_EQ(cursors.GetCurrent()->name, "hand");
    cursors.Update();
}

// The executable as a player runs it.
class GameProcess {
public:
    // In the folder given, or where the test runs (the game then finds the content next to the build); the
    // built program, or the copy given.
    explicit GameProcess(const fs::path& data, bool display = true, const fs::path& folder = fs::path(),
                         const fs::path& program = fs::path()) {
        const std::string exe =
            program.empty() ? std::string(ENGINE_BINARY_DIR) + "/src/game/corvane" : program.string();
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_DATA_HOME=", 0) == 0 || entry.rfind("SDL_VIDEODRIVER=", 0) == 0 ||
                entry.rfind("TMPDIR=", 0) == 0 || entry.rfind(CrashReporter::kHandOffVariable, 0) == 0 ||
                (!display && entry.rfind("DISPLAY=", 0) == 0) ||
                (!display && entry.rfind("WAYLAND_DISPLAY=", 0) == 0))
                continue;
            env.push_back(entry);
        }
        env.push_back("XDG_DATA_HOME=" + data.string());
        // A crash under a test writes its report and ends: no reporter window waits for a person. The
        // report goes to the test's folder.
        env.push_back(std::string(CrashReporter::kHandOffVariable) + "=0");
        env.push_back("TMPDIR=" + data.string());
        env.push_back("ALSOFT_DRIVERS=null");
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (data / "stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (data / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            Wait(10);
        }
    }
    // The exit status, or -1 when it did not end in time.
    int Wait(int seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    pid_t pid = -1;
    bool exited = false;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitForText(const fs::path& path, const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (ReadFile(path).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(GameExecutable, RunsUntilClosedRefusesASecondCopyAndEndsWithStatusZero) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    const fs::path data = fs::path(testing::TempDir()) / ("game_exe_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path folder = data / "Corvane" / "brindle_cross_beta_ce";
    const fs::path log = folder / "morv.log";
    const fs::path save = folder / "morv_corvane_completion_test.rms";

    GameProcess first(data);
    ASSERT_GT(first.pid, 0);
    // Its first state: the fade into the menu waits while another test's window has the focus.
    ASSERT_TRUE(WaitForText(log, "Entering game state loading", 30)) << ReadFile(data / "stderr.txt");
    ASSERT_TRUE(fs::exists(save));
    const std::string logBefore = ReadFile(log);
    const std::string saveBefore = ReadFile(save);

    GameProcess second(data);
    EXPECT_EQ(second.Wait(30), 255);
    EXPECT_NE(ReadFile(data / "stderr.txt").find("Already one instance of game running!"), std::string::npos);
    EXPECT_EQ(ReadFile(log).substr(0, logBefore.size()), logBefore) << "the first copy's log was touched";
    EXPECT_EQ(ReadFile(save), saveBefore);

    // Closing the game (the system's request to end it arrives as a close) saves and ends with 0.
    fs::remove(save);
    ASSERT_EQ(::kill(first.pid, SIGTERM), 0);
    EXPECT_EQ(first.Wait(30), 0);
    EXPECT_TRUE(fs::exists(save));
    const std::string finalLog = ReadFile(log);
    EXPECT_NE(finalLog.find("Graphics shutdown"), std::string::npos);
    EXPECT_EQ(finalLog.find("Already one instance"), std::string::npos);
    fs::remove_all(data);
}

// A configuration script that never returns is stopped; a request to end the game (SIGTERM) during
// its start-up ends it with its save written.
TEST(GameExecutable, StartUpEndsOnATerminateRequestEvenWithAConfigurationThatNeverReturns) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    const fs::path data = fs::path(testing::TempDir()) / ("game_term_" + std::to_string(::getpid()));
    fs::remove_all(data);
    const fs::path game = data / "game";
    fs::create_directories(game);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(ENGINE_BINARY_DIR) / "content"))
        if (entry.path().filename() != "config.ini")
            fs::create_symlink(entry.path(), game / entry.path().filename());
    std::ofstream(game / "config.ini") << "while true do end\n";
    const fs::path folder = data / "Corvane" / "brindle_cross_beta_ce";
    const fs::path log = folder / "morv.log";

    GameProcess process(data, true, game);
    ASSERT_GT(process.pid, 0);
    ASSERT_TRUE(WaitForText(log, "Script config.ini stopped", 30)) << ReadFile(data / "stderr.txt");
    ASSERT_EQ(::kill(process.pid, SIGTERM), 0);
    EXPECT_EQ(process.Wait(30), 0);
    EXPECT_TRUE(fs::exists(folder / "morv_corvane_completion_test.rms"));
    EXPECT_NE(ReadFile(log).find("Signal 15 received: quitting"), std::string::npos);
    fs::remove_all(data);
}

// A game that aborts under a test (as a sanitizer's finding at exit does) writes its report and ends at
// once with the signal.
TEST(GameExecutable, AnAbortEndsTheGameWithItsReportWrittenAndNothingWaiting) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    const fs::path data = fs::path(testing::TempDir()) / ("game_abort_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path log = data / "Corvane" / "brindle_cross_beta_ce" / "morv.log";

    GameProcess process(data);
    ASSERT_GT(process.pid, 0);
    ASSERT_TRUE(WaitForText(log, "Entering game state loading", 30)) << ReadFile(data / "stderr.txt");
    ASSERT_EQ(::kill(process.pid, SIGABRT), 0);
    EXPECT_EQ(process.Wait(30), 128 + SIGABRT) << ReadFile(data / "stderr.txt");
    std::string report;
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
        if (entry.is_regular_file() && ReadFile(entry.path()).rfind("Crash report\n", 0) == 0)
            report = ReadFile(entry.path());
    EXPECT_NE(report.find("Signal: 6 (SIGABRT)"), std::string::npos) << "no report in " << data;
    fs::remove_all(data);
}

// A copy laid out as an installed game, the program beside its content folder, finds its data from any
// working folder: the menu's panel loads.
TEST(GameExecutable, ACopyBesideItsContentFolderFindsItsContentFromAnyFolder) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    const fs::path data = fs::path(testing::TempDir()) / ("game_copy_" + std::to_string(::getpid()));
    fs::remove_all(data);
    const fs::path install = data / "install";
    fs::create_directories(install);
    fs::copy_file(fs::path(ENGINE_BINARY_DIR) / "src" / "game" / "corvane", install / "corvane");
    fs::create_directory_symlink(fs::path(ENGINE_BINARY_DIR) / "content", install / "content");
    const fs::path log = data / "Corvane" / "brindle_cross_beta_ce" / "morv.log";

    GameProcess process(data, true, data, install / "corvane");
    ASSERT_GT(process.pid, 0);
    EXPECT_TRUE(WaitForText(log, "UI panel main_menu loaded from file ui/main_menu.ui", 60))
        << ReadFile(data / "stderr.txt");
    ASSERT_EQ(::kill(process.pid, SIGTERM), 0);
    EXPECT_EQ(process.Wait(30), 0);
    fs::remove_all(data);
}

// The processes whose parent is pid, from /proc.
std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> children;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "pid (command) state ppid ...": the command may hold spaces, so the fields start after ')'.
        const std::string stat = ReadFile(entry.path() / "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == pid)
            children.push_back(pid_t(std::stoi(name)));
    }
    return children;
}

// A damaged save with no backup opens the box at start-up; a request to end the game while the box is
// open closes the box and ends the game as closing it does.
TEST(GameExecutable, ATerminateRequestWhileTheDamagedSaveBoxIsOpenEndsTheGame) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    const fs::path data = fs::path(testing::TempDir()) / ("game_box_" + std::to_string(::getpid()));
    fs::remove_all(data);
    const fs::path folder = data / "Corvane" / "brindle_cross_beta_ce";
    fs::create_directories(folder);
    std::ofstream(folder / "morv_corvane_completion_test.rms") << std::string(1000, 'x');
    const fs::path log = folder / "morv.log";

    GameProcess process(data);
    ASSERT_GT(process.pid, 0);
    ASSERT_TRUE(WaitForText(log, "Invalid CRC32! Resetting savegame", 30)) << ReadFile(data / "stderr.txt");
    // The box is up once the game has a process showing it.
    std::vector<pid_t> box;
    for (int i = 0; i < 600 && box.empty(); ++i) {
        box = ChildrenOf(process.pid);
        if (box.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(box.empty()) << "no box";
    ASSERT_EQ(::kill(process.pid, SIGTERM), 0);
    EXPECT_EQ(process.Wait(30), 0);
    EXPECT_NE(ReadFile(log).find("Signal 15 received: quitting"), std::string::npos);
    for (pid_t child : box)
        EXPECT_NE(::kill(child, 0), 0) << "the box outlived the game";
    EXPECT_EQ(ReadFile(folder / "morv_corvane_completion_test.crc"), std::string(1000, 'x'));
    fs::remove_all(data);
}

TEST(GameExecutable, SaysSoWhenThereIsNoDisplay) {
    const fs::path data = fs::path(testing::TempDir()) / ("game_nodisplay_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    GameProcess game(data, false);
    ASSERT_GT(game.pid, 0);
    EXPECT_NE(game.Wait(30), 0);
    EXPECT_NE(ReadFile(data / "stderr.txt").find("No display is available"), std::string::npos);
    fs::remove_all(data);
}

// SDL keys become the Windows key codes the game's bindings and listeners use.
TEST(KeyMap, SdlKeysBecomeWindowsKeyCodes) {
    const struct {
        SDL_Keycode key;
        SDL_Scancode scancode;
        int code;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 65},
        {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F2, SDL_SCANCODE_F2, 113},
        {SDLK_F3, SDL_SCANCODE_F3, 114},
        {SDLK_F10, SDL_SCANCODE_F10, 121},
        {SDLK_F11, SDL_SCANCODE_F11, 122},
        {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {SDLK_LALT, SDL_SCANCODE_LALT, 18},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window::VirtualKeyOf(c.key, c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
}

} // namespace
