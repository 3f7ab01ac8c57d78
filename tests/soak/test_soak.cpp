// Random play: the sample game on the headless harness with a developer profile, moved through every
// room and close-up by the developer lists while seeded random clicks, drags, right clicks, keys
// (Escape, Space and the developer keys among them) and presses of the hint button arrive. Any ERROR or
// FATAL line the game logs from then on fails the run (but the notices below, which the game writes at
// ERROR level by design), and so do a room drawn away from its place after a change of room or
// close-up, and a frame that hangs: 5 seconds of the game thread's processor time, or a minute in all
// (four times both under the sanitizers). The seed is printed; SOAK_SEED=<n> repeats a run and
// SOAK_FRAMES=<n> changes its length.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <random>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

#include "app/in_game_fixture.h"
#include "cutscene/video.h"
#include "foundation/input_host.h"
#include "game/morv_app.h"
#include "game/morv_cheat_panels.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_overlay.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "platform/window/file_dialog.h"
#include "playthrough/view_checks.h"
#include "scene/bg_scene.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kDefaultSeed = 20261215;
constexpr int kDefaultFrames = 10000;
// A frame that spends this much of the game thread's processor time is caught in a loop; one that waits
// this long on the clock is stuck. Processor time, as a machine busy with other work stretches the clock
// of a sound frame (the game screen's first frame takes a second or two of it); the sanitizers make
// the game's own work several times slower.
#ifdef ENGINE_ASAN
constexpr int kSlowdown = 4;
#else
constexpr int kSlowdown = 1;
#endif
constexpr auto kFrameCpuLimit = std::chrono::seconds(5 * kSlowdown);
constexpr auto kFrameWallLimit = std::chrono::seconds(60 * kSlowdown);
// Frames a change of screen under way may take before a visit goes on regardless.
constexpr int kSettleFrames = 600;

// Entries the game writes at ERROR level by design, about the shape of the content rather than a fault:
// a picture whose sides are no powers of two, a room layer wider than its picture, an upper-case file
// name, a character no font holds (a line break drawn as text), the first start's missing save, and the
// graphics device's start.
const char* const kNotices[] = {
    "Only pow2 textures will run correctly on some hardware.",
    "is greater than ImageWidth",
    "is greater than ImageHeight",
    "Case sensitivity error! The filename you're using is case sensitive.",
    "Unable to find support for glyph 10 in either font!",
    "Savegame doesn't exist. Recreating!",
    "DX8 initialized ok!",
};

// A close-up the developer's list opens runs over whatever room is shown, and its endings hide or show
// items of its own room, which are not there: the game says so at ERROR level. While a close-up is up (and
// for its ending's delays after) that line is a notice; the play-throughs open every close-up in its own
// room, where the line is a fault.
const char* const kAwayFromItsRoom = "No valid item passed to Action_";
constexpr int kCloseUpEndingFrames = 180;

bool IsNotice(const std::string& line) {
    for (const char* notice : kNotices)
        if (line.find(notice) != std::string::npos)
            return true;
    return false;
}

int EnvNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// Ends the process when a frame does not come back in time: a hang would otherwise hold the run until
// the test's time-out, without saying where it stood. Made on the game's thread, whose processor time it
// reads.
class Watchdog {
public:
    using Clock = std::chrono::steady_clock;

    Watchdog() {
        if (pthread_getcpuclockid(pthread_self(), &gameClock) != 0)
            gameClock = CLOCK_PROCESS_CPUTIME_ID;
        thread = std::thread([this] { Watch(); });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> hold(lock);
            done = true;
        }
        wake.notify_all();
        thread.join();
    }
    void FrameStarts(int frame, const std::string& doing) {
        std::lock_guard<std::mutex> hold(lock);
        current = frame;
        action = doing;
        started = Clock::now();
        cpuStarted = GameCpu();
        running = true;
    }
    void FrameEnds() {
        std::lock_guard<std::mutex> hold(lock);
        running = false;
        const auto took = Clock::now() - started;
        if (took > slowest) {
            slowest = took;
            slowestCpu = GameCpu() - cpuStarted;
            slowestFrame = current;
            slowestAction = action;
        }
    }
    // The slowest frame so far, to see how far the run stayed from the limits.
    void PrintSlowest() {
        std::lock_guard<std::mutex> hold(lock);
        std::printf(
            "soak: slowest frame %d took %lld ms (%lld ms of processor time; %s)\n", slowestFrame,
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()),
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowestCpu).count()),
            slowestAction.c_str());
    }

private:
    Clock::duration GameCpu() const {
        timespec now{};
        clock_gettime(gameClock, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }

    void Watch() {
        std::unique_lock<std::mutex> hold(lock);
        while (!done) {
            wake.wait_for(hold, std::chrono::milliseconds(250));
            if (!running)
                continue;
            const auto wall = Clock::now() - started;
            const auto cpu = GameCpu() - cpuStarted;
            if (cpu > kFrameCpuLimit || wall > kFrameWallLimit) {
                std::fprintf(
                    stderr,
                    "soak: frame %d did not come back: %lld s of processor time, %lld s in all (%s)\n",
                    current,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(cpu).count()),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(wall).count()),
                    action.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    clockid_t gameClock = CLOCK_PROCESS_CPUTIME_ID;
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
    bool running = false;
    int current = 0;
    std::string action;
    Clock::time_point started;
    Clock::duration cpuStarted{};
    Clock::duration slowest{};
    Clock::duration slowestCpu{};
    int slowestFrame = 0;
    std::string slowestAction;
    std::thread thread;
};

class Soak : public harness::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        // A copy of the sample content: the developer keys open editors that may write into it.
        content = fs::path(testing::TempDir()) / ("soak_content_" + std::to_string(::getpid()));
        fs::remove_all(content);
        fs::copy(fs::path(ENGINE_BINARY_DIR) / "content", content, fs::copy_options::recursive);
        // The editors' open and save dialogs wait for a person: here each is cancelled at once.
        window::SetFileDialogProgram("false");
    }
    void TearDown() override {
        window::SetFileDialogProgram("");
        InGameTest::TearDown();
        fs::remove_all(content);
    }

    // One frame under the watchdog; false once the game has quit.
    bool Frame() {
        watchdog->FrameStarts(frame, doing);
        if (recent.empty() || recent.back().second != doing) {
            recent.emplace_back(frame, doing);
            if (recent.size() > 12)
                recent.pop_front();
        }
        bool closeUpUp = hom::HOMMinigameRegistry::Instance().Top() != nullptr;
        const bool running = harness->Frames(1);
        closeUpUp = closeUpUp || hom::HOMMinigameRegistry::Instance().Top() != nullptr;
        framesSinceCloseUp = closeUpUp ? 0 : framesSinceCloseUp + 1;
        watchdog->FrameEnds();
        ++frame;
        ScanLog();
        CheckViews();
        return running;
    }

    // After each change of the room or close-up shown, the room lies where it belongs: a room of the
    // screen's size at offset 0, a wider one within its bounds, the play screen's view at 0, unless an
    // automatic scroll runs (the hint's pan).
    void CheckViews() {
        if (!Play())
            return;
        hom::HOMMinigameBase* game = hom::HOMMinigameRegistry::Instance().Top();
        std::vector<std::string> shown;
        for (hom::HOMRoom* room : {Play()->GetRoom(), game ? game->room : nullptr}) {
            if (!room)
                continue;
            shown.push_back(room->GetName() + "@" + std::to_string(reinterpret_cast<uintptr_t>(room)));
            if (std::find(viewsShown.begin(), viewsShown.end(), shown.back()) != viewsShown.end())
                continue;
            for (const std::string& problem :
                 {view_checks::RoomPlacement(*room), view_checks::ViewPlacement(Play()->GetView())})
                if (!problem.empty())
                    complaints.push_back("frame " + std::to_string(frame) + " (" + doing + "): " + problem);
        }
        viewsShown = shown;
    }
    bool Frames(int count) {
        for (int i = 0; i < count; ++i)
            if (!Frame())
                return false;
        return true;
    }

    // ERROR and FATAL lines written since the last look, with what the run was doing.
    void ScanLog() {
        if (!watching)
            return;
        util::Log::Instance().Flush();
        std::ifstream in(harness->folder + "morv.log", std::ios::binary);
        in.seekg(std::streamoff(logRead));
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof())
                break; // a line still being written is read next time
            logRead += line.size() + 1;
            const bool fatal = line.find("[MSG_FATAL]") != std::string::npos;
            const bool awayFromItsRoom = line.find(kAwayFromItsRoom) != std::string::npos &&
                                         framesSinceCloseUp <= kCloseUpEndingFrames;
            if (fatal ||
                (line.find("[MSG_ERROR]") != std::string::npos && !IsNotice(line) && !awayFromItsRoom))
                complaints.push_back("frame " + std::to_string(frame) + " (" + doing + "): " + line);
        }
    }

    void Key(int code, bool ctrl = false) {
        if (ctrl)
            harness->host->pressedKeys.push_back(input::kVkLeftControl);
        harness->KeyDown(code);
        Frame();
        harness->KeyUp(code);
        Frame();
        harness->host->pressedKeys.clear();
    }

    // Back in play on the game screen after the random input left it (the main menu, a quit).
    bool EnsureInPlay() {
        if (Play() && Play()->GetRoom())
            return true;
        if (gameflow::GameFlowManager::Instance().current == nullptr || harness->app->IsQuitting()) {
            doing = "restart after a quit";
            Restart(Options());
            StartWatching();
        }
        doing = "back into play";
        // The credits roll until their return button is clicked; the main menu waits for its start.
        bool started = false;
        // Once the play screen is on, its room may still be loading (slow on a busy machine): that is
        // waited for up to ten times as long.
        for (int i = 0; !(Play() && Play()->GetRoom()) && (i < 600 || (Play() && i < 6000)); ++i) {
            if (i % 60 == 0) {
                // A click that began in play may have landed on the main menu and opened one of its
                // boxes (the settings): closed as a player would before starting.
                if (!started && !Play() && gameflow::UIPopupManager::Instance().CountOpenPopups(true) > 0)
                    gameflow::UIPopupManager::Instance().HideAll(false);
                if (ui::UIWidget* back = ShownButton("credits", "ReturnWidget")) {
                    back->FireEvent(ui::kEventLmbRelease);
                } else if (ui::UIWidget* start = ShownButton("main_menu", "start_bg"); start && !started) {
                    start->FireEvent(ui::kEventLmbRelease);
                    started = true;
                }
            }
            if (!Frame())
                return false;
        }
        PassOpening();
        return Play() && Play()->GetRoom();
    }

    static ui::UIWidget* ShownButton(const char* panelName, const char* buttonName) {
        ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(panelName);
        return panel && panel->visible ? panel->FindChild(buttonName) : nullptr;
    }

    harness::AppHarness::Options Options() const {
        harness::AppHarness::Options options;
        options.contentDir = content.string();
        return options;
    }

    void StartWatching() {
        util::Log::Instance().Flush();
        logRead = fs::exists(harness->folder + "morv.log") ? fs::file_size(harness->folder + "morv.log") : 0;
        watching = true;
    }

    // An editor a random key opened takes every key; the developer closes it with its own key.
    void CloseEditors() {
        if (Play() && Play()->GetEditedLayout())
            Key(112);
        if (Play() && Play()->GetGridEditor())
            Key(116);
        if (Play() && Play()->GetRoom() && Play()->GetRoom()->IsEditorActive()) {
            // The room hears its key only while the game screen is not held (a popup open, a change of
            // room under way, the keys locked away from the room by a script).
            hom::HOMPopupManager::Instance().CloseAll(false);
            for (int waited = 0; Play() && (Play()->GetWaitMode() > 0 || KeysLocked()) && waited < kSettleFrames;
                 ++waited)
                Frame();
            Key(114);
        }
    }

    // The room or close-up of that name, opened from the developer's list as the developer opens it;
    // what covers the room is closed first, as the list is a panel of the game screen. What the random
    // keys opened or queued (an editor, a close-up, a chapter card) can hold the keys or come up over the
    // room in between, so the developer closes what is in the way and tries again.
    void Visit(bool closeUp, const std::string& name) {
        const std::string visit = std::string(closeUp ? "close-up " : "room ") + name;
        doing = visit;
        MORVRecordCheat& panel = closeUp ? static_cast<MORVRecordCheat&>(MORVMinigameCheat::Instance())
                                         : static_cast<MORVRecordCheat&>(MORVLevelCheat::Instance());
        std::string why;
        for (int attempt = 0; attempt < 4; ++attempt) {
            // Escape closes what covers the play screen; on the main menu it would ask to quit.
            if (attempt > 0 && Play()) {
                CloseEditors();
                Key(27);
            }
            // A change of screen the random input asked for (a quit to the menu) closes every list the
            // moment it opens: the developer lets it happen and comes back into play first.
            for (int waited = 0; Play() && !Play()->GetPendingState().empty() && waited < kSettleFrames;
                 ++waited)
                Frame();
            if (!EnsureInPlay())
                break;
            doing = visit;
            hom::HOMPopupManager::Instance().CloseAll(false);
            Frames(attempt == 0 ? 2 : 10);
            const int opens = panel.GetOpenCount();
            Key(closeUp ? 'M' : 'R', !closeUp);
            if (!panel.GetPanel() || !panel.GetPanel()->IsShown()) {
                why = panel.GetOpenCount() == opens ? "its key did not reach the game"
                                                    : "its list did not show";
                continue;
            }
            const std::vector<std::string>& names = panel.GetNames();
            const auto row = std::find(names.begin(), names.end(), name);
            if (row == names.end()) {
                why = "its list does not name it";
                break;
            }
            panel.Choose(int(row - names.begin()));
            ++visited;
            Frames(60);
            return;
        }
        missed.push_back(name + " (frame " + std::to_string(frame) + ": " + why + "; " + Screen() + ")");
        hom::HOMPopupManager::Instance().CloseAll(false);
        Frames(60);
    }

    std::string Recent() const {
        std::string out = "; before it:";
        for (const auto& [at, what] : recent)
            out += "\n  frame " + std::to_string(at) + ": " + what;
        return out;
    }

    // What is on the screen, for a visit that did not happen.
    static std::string Screen() {
        std::string out = "state ";
        gameflow::GameState* state = gameflow::GameFlowManager::Instance().current;
        out += state ? state->GetName() : "none";
        out += ", overlays:";
        for (const auto& entry : hom::HOMPopupManager::Instance().GetEntries())
            out += " " + (entry.overlay ? entry.overlay->GetName() : std::string("?"));
        out += ", " + std::to_string(hom::HOMPopupManager::Instance().GetQueuedCount()) + " queued";
        if (!hom::HOMPopupManager::Instance().HasNoModalPopup())
            out += ", a modal popup open";
        const int gameflowPopups = gameflow::UIPopupManager::Instance().CountOpenPopups(true);
        if (gameflowPopups > 0) {
            out += ", " + std::to_string(gameflowPopups) + " other popups open:";
            for (const auto& popup : gameflow::UIPopupManager::Instance().GetPopups())
                if (popup->GetPanel() && popup->GetPanel()->visible)
                    out += " " + popup->GetName();
        }
        if (Play() && Play()->GetRoom())
            out += ", room " + Play()->GetRoom()->GetName();
        if (Play() && !Play()->GetPendingState().empty())
            out += ", leaving for " + Play()->GetPendingState() + " in " +
                   std::to_string(Play()->GetPendingDelay()) + " s";
        if (Play() && (Play()->IsBlocked() || (Play()->GetRoom() && Play()->GetRoom()->IsEditorActive())))
            out += ", keys held by " + Editor();
        if (hom::HOMMinigameBase* game = hom::HOMMinigameRegistry::Instance().Top())
            out += std::string(", close-up ") + (game->record ? game->record->Name : "?") +
                   (game->IsEditing() ? " (its editor open)" : "");
        if (ui::UIManager::Instance().textFocus)
            out += ", a text box has the keys";
        if (KeysLocked())
            out += ", keys locked away from the room";
        GameApp* app = GameApp::Instance();
        if (!app || !app->IsCheatMode())
            out += ", not a developer profile";
        return out;
    }

    static bool KeysLocked() {
        return hom::HOMCursorManager::Instance().IsLocked(hom::HOMCursorManager::kLockKeyboard);
    }

    // The editor that holds the keys.
    static std::string Editor() {
        if (Play()->GetEditedLayout())
            return "the room layout editor";
        if (Play()->GetGridEditor())
            return "the particle grid editor";
        if (hom::HOMMinigameBase* game = hom::HOMMinigameRegistry::Instance().Top();
            game && game->IsEditing())
            return "the close-up's editor";
        if (Play()->GetRoom() && Play()->GetRoom()->IsEditorActive())
            return Play()->GetRoom()->GetSelectedBGScene() && Play()->GetRoom()->GetSelectedBGScene()->editor
                       ? "the room's scene editor"
                       : "the room's particle editor";
        hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
        if (popups.GetInputTarget() && popups.GetInputTarget()->editor)
            return "an overlay's scene editor";
        if (popups.GetVideoTarget() && popups.GetVideoTarget()->GetEditor())
            return "the video editor";
        return "the game screen's scene editor";
    }

    // One random act of a player: a click, a drag, a right click, a key or a move.
    void RandomAct(std::mt19937& random) {
        std::uniform_real_distribution<float> place(0.0f, 1.0f);
        const int kind = int(random() % 100);
        const float x = place(random), y = place(random);
        char text[64];
        if (kind < 35) {
            std::snprintf(text, sizeof text, "click at %.3f,%.3f", x, y);
            doing = text;
            harness->MoveMouse(x, y);
            Frame();
            harness->Button(0, true);
            Frame();
            harness->Button(0, false);
            Frame();
        } else if (kind < 50) {
            const float toX = place(random), toY = place(random);
            std::snprintf(text, sizeof text, "drag %.3f,%.3f to %.3f,%.3f", x, y, toX, toY);
            doing = text;
            harness->MoveMouse(x, y);
            Frame();
            harness->Button(0, true);
            Frame();
            for (int step = 1; step <= 6; ++step) {
                harness->MoveMouse(x + (toX - x) * float(step) / 6.0f, y + (toY - y) * float(step) / 6.0f);
                Frame();
            }
            harness->Button(0, false);
            Frame();
        } else if (kind < 60) {
            std::snprintf(text, sizeof text, "right click at %.3f,%.3f", x, y);
            doing = text;
            harness->MoveMouse(x, y);
            Frame();
            harness->Button(1, true);
            Frame();
            harness->Button(1, false);
            Frame();
        } else if (kind < 80) {
            // Escape, Space, Enter, arrows and the developer keys: the mini-game solve (Space), the
            // editors (F1, F3, F5), the counter's scene (H), a chapter card (P), the story's debug key
            // (F7) and the chapter, item, room and mini-game lists (C, I, Ctrl+R, M).
            static const struct {
                int code;
                bool ctrl;
                const char* name;
            } keys[] = {{27, false, "Escape"}, {32, false, "Space"},  {13, false, "Enter"},
                        {37, false, "Left"},   {39, false, "Right"},  {112, false, "F1"},
                        {114, false, "F3"},    {116, false, "F5"},    {118, false, "F7"},
                        {'H', false, "H"},     {'P', false, "P"},     {'C', false, "C"},
                        {'I', false, "I"},     {'R', true, "Ctrl+R"}, {'M', false, "M"}};
            const auto& key = keys[random() % (sizeof keys / sizeof keys[0])];
            doing = std::string("key ") + key.name;
            Key(key.code, key.ctrl);
        } else if (kind < 85 && HintButton()) {
            // The hint button, which pans a wide room to what it names (a developer's refills at once).
            ui::UIWidget* button = HintButton();
            const math::Vec2 at = button->GetPos() + button->GetSize() * 0.5f;
            doing = "the hint button";
            harness->MoveMouse(at.x, at.y);
            Frame();
            harness->Button(0, true);
            Frame();
            harness->Button(0, false);
            Frame();
        } else {
            std::snprintf(text, sizeof text, "move to %.3f,%.3f", x, y);
            doing = text;
            harness->MoveMouse(x, y);
            Frame();
        }
    }

    // The play screen's hint button while it shows.
    static ui::UIWidget* HintButton() {
        MORVHintController* hint =
            MORVGameUI::Exists() ? MORVGameUI::Instance().GetHintController() : nullptr;
        ui::UIWidget* button = hint ? hint->GetButton() : nullptr;
        return button && button->IsVisibleInTree() ? button : nullptr;
    }

    fs::path content;
    std::unique_ptr<Watchdog> watchdog = std::make_unique<Watchdog>();
    int frame = 0;
    int framesSinceCloseUp = kCloseUpEndingFrames + 1;
    std::string doing = "start";
    // The last few things done, with the frame each began, for a run that went astray.
    std::deque<std::pair<int, std::string>> recent;
    bool watching = false;
    size_t logRead = 0;
    int visited = 0;
    std::vector<std::string> missed;
    std::vector<std::string> complaints;
    // The rooms shown at the last frame, by name and object.
    std::vector<std::string> viewsShown;
};

TEST_F(Soak, RandomInputThroughEveryRoomAndCloseUp) {
    const uint32_t seed = uint32_t(EnvNumber("SOAK_SEED", int(kDefaultSeed)));
    const int frames = EnvNumber("SOAK_FRAMES", kDefaultFrames);
    std::printf("soak: seed %u, %d frames (SOAK_SEED=%u repeats this run)\n", seed, frames, seed);
    std::fflush(stdout);
    std::mt19937 random(seed);

    // A developer profile, made as the game makes one, on the game screen of the first room.
    ASSERT_TRUE(harness->Start(Options()));
    ASSERT_NE(HOMGameRMS::Instance(), nullptr);
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile(MORVApp::kCheatProfile, "english", ""));
    StartWatching();
    ASSERT_TRUE(EnsureInPlay());

    // The lists as the developer sees them: every room, then every close-up, spread over the run.
    Key('R', true);
    const std::vector<std::string> rooms = MORVLevelCheat::Instance().GetNames();
    Key('M');
    const std::vector<std::string> closeUps = MORVMinigameCheat::Instance().GetNames();
    ASSERT_FALSE(rooms.empty());
    ASSERT_FALSE(closeUps.empty());
    const int visits = int(rooms.size() + closeUps.size());
    const int perVisit = std::max(1, frames / visits);

    int next = 0;
    int nextVisitAt = frame;
    while (frame < frames || next < visits) {
        if (!EnsureInPlay()) {
            ADD_FAILURE() << "the game could not be brought back into play at frame " << frame << " ("
                          << Screen() << ")" << Recent();
            break;
        }
        if (frame >= nextVisitAt && next < visits) {
            const bool closeUp = next >= int(rooms.size());
            Visit(closeUp, closeUp ? closeUps[size_t(next) - rooms.size()] : rooms[size_t(next)]);
            ++next;
            nextVisitAt += perVisit;
            continue;
        }
        RandomAct(random);
    }
    std::printf("soak: %d frames, %d of %d rooms and close-ups opened from the lists\n", frame, visited,
                visits);
    watchdog->PrintSlowest();
    EXPECT_EQ(next, visits) << "the run ended before every room and close-up had its turn";
    for (const std::string& name : missed)
        ADD_FAILURE() << "did not open from its list: " << name;
    for (const std::string& complaint : complaints)
        ADD_FAILURE() << complaint;
    if (!complaints.empty())
        std::printf("soak: seed %u had %zu ERROR or FATAL lines\n", seed, complaints.size());
}

} // namespace
