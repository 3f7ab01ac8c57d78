#pragma once
// The sample game played as a player plays it, from a table of steps: each step is an action on a target
// looked up by name at run time (a room item, a close-up's piece, a widget, an inventory slot) and the
// result the game must reach afterwards. The runner stops at the first step whose result does not come,
// naming the step, the room and the last lines of the game's log. Steps whose feature the sample lacks
// are listed as pending, never skipped silently.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/in_game_fixture.h"
#include "cutscene/dialog_player.h"
#include "cutscene/video.h"
#include "cutscene/video_storyboard.h"
#include "foundation/frame_timer.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "game/morv_app.h"
#include "game/morv_chapter_overlay.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "game/morv_minigame_ho.h"
#include "game/morv_minigame_selection.h"
#include "game/morv_minigame_swaps.h"
#include "game/morv_room.h"
#include "gameflow/flow_test_support.h"
#include "gameflow/storyboard.h"
#include "gameflow/ui_popup.h"
#include "graphics/dx8_graphics.h"
#include "graphics/graphics.h"
#include "graphics/strman.h"
#include "hom/actions/hom_goals.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_journal_screen.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_room_transition.h"
#include "hom/actions/hom_story.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_sound_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_combi.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_panels.h"
#include "hom/minigame/hom_minigame_simonsays.h"
#include "hom/minigame/hom_minigame_tabletop.h"
#include "hom/minigame/hom_tripeaks.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_text_item.h"
#include "hom/rooms/tutorial_hom.h"
#include "scene/part2d.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress.h"
#include "ui/ui_widget.h"

#include "hom_minigame/closeup_moves.h"
#include "hom_minigame/drag_play.h"
#include "screen_pictures.h"
#include "view_checks.h"

namespace playthrough {

enum class Act {
    kClick,   // a room item, or a piece of the open close-up, scrolled into view
    kWidget,  // "panel/widget"
    kUse,     // "item>target": the item's inventory slot, then the target
    kCombine, // "item>other": the item's inventory slot, then the other item's slot
    kMiss,    // empty ground of the open close-up
    kLeave,   // beside the open close-up, where nothing of it or of the panels lies
    kPutBack, // a right click: what the cursor carries goes back to the bar
    kType,    // text into the focused box
    kKey,     // a key code, pressed and released ("8x20": twenty times)
    kWait,    // nothing: the game goes on by itself
    // Close-ups a player solves by looking at them: the target names nothing, the game on screen is played.
    kFindListed, // every object on the hidden-object list, and the groups' members
    kFindPairs,  // the objects two by two, each with its like
    kRepeatTune, // the tune the close-up plays, repeated round by round
    kSwapHome,   // every piece swapped with the one that belongs where it lies
    kBalance,    // weights exchanged between the pans until the beam levels
    kSlide,      // "from>to": the token on the first place dragged along the track to the second
    kTurnHome,   // every dial of the lock clicked round until it stands where it belongs
    kTurn,       // "dial>n" clicked on until it shows n ("dial<n": right-clicked back), once at least
    kPullOnTime, // every lever of the timing board pulled in its order while the parts it stops stand right
    kSkip,       // the close-up's skip button, once its meter has filled
    kPicture,    // the screen as it is now, compared with the stored picture of that name
    kPending,    // a step of the walk-through the sample does not have yet; the target says why
    // Close-ups played with the button held, read off the screen as well.
    kUntangle,  // every round's knots carried round a ring where no strings cross
    kTrace,     // every round's routes traced along their legs
    kInk,       // rows of dabs across the print until it is inked
    kFitPieces, // each piece of the physics puzzle turned, carried or slid to its place
};

struct Step {
    Act act;
    std::string target;
    // Checks joined by ';', each "kind:value" (a leading '!' negates): keyword, inventory ("name" or
    // "name=count"), room, open (an overlay of that name), tutorial (the step running, "-" none), journal
    // (open or closed), popup (a UI popup showing), profile (the profile's name), log (a text in the log),
    // integer ("24=1": the profile's integer), state (the game-flow state showing), greyed
    // ("panel/widget"), story (the video the storyboard shows, "-" none), played (seconds of that video
    // played, at least), page (the slideshow's or video storyboard's page on screen, "-" none), stays (that
    // page on screen, and still there after a long wait without a click), shown (a widget "panel/widget" on
    // screen, standing still), card (the chapter card of that title, taking clicks), step (a step of that
    // target has been done in this walk). A picture's checks are met before it is taken.
    std::string expect;
};

// A hint the walk knows: what it names (the thing of the room the hint button's sparkles fly to, or the id
// of the text it shows) and the check that holds once that step of the story is done ("a|b": either).
struct HintMeaning {
    const char* hint;
    const char* doneWhen;
};

// What one press of the hint button named: the thing it pointed at (empty: none) and the text it showed,
// and what the player saw change: a new line in the banner, a ring, a glow, a piece moving.
struct HintAnswer {
    std::string item;
    bool inCloseup = false;
    std::string text;
    bool newLine = false;
    bool ring = false;
    bool glow = false;
    bool move = false;
    bool spent = false;
    // The ringed thing is an exit of the shown room: the way to a step in another room.
    bool toExit = false;
    // A ring that a click aims into but an exit takes, or that stands round an exit; empty when none.
    std::string ringOnExit;
    // A ring on a thing whose step wants something the bar does not hold now; empty when none.
    std::string ringOnWanting;
    // A ring on a thing whose step wants something the bar holds: the held thing is what to ring.
    std::string ringOnTaker;
    // The held things whose slots a ring in the bar stands on.
    std::vector<std::string> bar;
    bool ShowsSomething() const { return newLine || ring || glow || move; }
    std::string Describe() const {
        std::string out = item.empty() ? std::string("no thing") : "the thing " + item;
        out += text.empty() ? std::string(" and no text")
                            : " and the text " + text + (newLine ? "" : " (not new)");
        for (const auto& [shown, what] :
             {std::pair{ring, " rung"}, std::pair{glow, " glowing"}, std::pair{move, " moving"},
              std::pair{toExit, " (an exit)"}, std::pair{spent, " charge spent"}})
            if (shown)
                out += std::string(",") + what;
        for (const std::string& held : bar)
            out += ", " + held + " rung in the bar";
        return out;
    }
};

// A new profile of the player's own at the menu of a fresh save: Backspace over the offered name, then hers.
inline const std::vector<Step> kNewProfileSteps = {
    {Act::kWait, "", "popup:CreateProfile"},
    {Act::kKey, "8x20", ""},
    {Act::kType, "Wren", ""},
    {Act::kWidget, "createprofile/OKWidget", "!popup:CreateProfile;profile:Wren"},
};

// Quit from the game's own menus: the pause menu, the main menu, its quit question.
inline const std::vector<Step> kQuitSteps = {
    {Act::kWidget, "game_screen/MenuBtn", ""},
    {Act::kWidget, "pause/main_menu", ""},
    {Act::kWidget, "main_menu/QUIT_GAME", "popup:YesNo"},
    {Act::kWidget, "YesNo/YesWidget", "quit"},
};

inline const char* ActName(Act act) {
    switch (act) {
    case Act::kClick:
        return "click";
    case Act::kWidget:
        return "widget";
    case Act::kUse:
        return "use";
    case Act::kCombine:
        return "combine";
    case Act::kMiss:
        return "miss";
    case Act::kLeave:
        return "leave";
    case Act::kPutBack:
        return "put back";
    case Act::kType:
        return "type";
    case Act::kKey:
        return "key";
    case Act::kWait:
        return "wait";
    case Act::kPending:
        return "pending";
    case Act::kFindListed:
        return "find listed";
    case Act::kFindPairs:
        return "find pairs";
    case Act::kRepeatTune:
        return "repeat tune";
    case Act::kSwapHome:
        return "swap home";
    case Act::kBalance:
        return "balance";
    case Act::kSlide:
        return "slide";
    case Act::kTurnHome:
        return "turn home";
    case Act::kTurn:
        return "turn";
    case Act::kPullOnTime:
        return "pull on time";
    case Act::kSkip:
        return "skip";
    case Act::kPicture:
        return "picture";
    case Act::kUntangle:
        return "untangle";
    case Act::kTrace:
        return "trace";
    case Act::kInk:
        return "ink";
    case Act::kFitPieces:
        return "fit pieces";
    }
    return "?";
}

// The play-through's fixture: the game on a real GL context where a display is, steps run from tables.
// Every line of the log that reports a fault: each fatal, error and warning line, and at any level a line
// that says something could not be found, loaded or made, is unknown or invalid, or was asked for in the
// wrong letter case. A content or lookup fault (a file or script not found, a case error, a widget,
// string, font or glyph not found, an unknown effect or item kind) fails a play-through. Let through are
// only the lines below, each for the reason beside it.
struct LetThrough {
    const char* source; // the logging file's "src/...cpp(" prefix; "" for any
    const char* piece;  // a part of the message itself
    const char* reason;
};
inline const std::vector<LetThrough>& LetThroughLines() {
    static const std::vector<LetThrough> lines = {
        // What the engine logs on every start, or on every picture or clip, as it is meant to.
        {"", "Savegame doesn't exist. Recreating!",
         "the save store's word on the first start of a save folder: every run starts a new one"},
        {"", "Only pow2 textures will run correctly on some hardware",
         "the renderer's note on each picture whose sides are not powers of two; the GL draws them all"},
        {"src/audio/audio_set.cpp(", "> Audio files ",
         "the sound bank's count and size, at warning level on every start"},
        {"", "unable to check texture requirements for render to texture",
         "the render targets' note on a GL without that check, on every start"},
        {"src/graphics/image_cache.cpp(", "> Render Cache status",
         "the render targets' report on leaving, at error level"},
        {"src/graphics/image_cache.cpp(", "> Used : ", "as above"},
        {"src/graphics/image_cache.cpp(", "> Free : ", "as above"},
        {"src/graphics/image_cache.cpp(", "> Peak : ", "as above"},
        {"src/graphics/image_cache.cpp(", "> Render targets: ", "as above"},
        {"src/graphics/image_cache.cpp(", "> Target #", "as above"},
        {"", "Unknown OS", "the system report on every start: it knows Windows versions only"},
        {"src/graphics/avi.cpp(", "> Loading AVI file ",
         "the AVI loader's steps, at warning level on every clip opened"},
        {"src/graphics/avi.cpp(", "> \tFile Loaded into memory", "as above"},
        {"src/graphics/avi.cpp(", "> \tDevice Independent Bitmap open", "as above"},
        {"src/graphics/avi.cpp(", "> \tAVI files initialized", "as above"},
        {"src/graphics/avi.cpp(", "> \tAVI stream open from ", "as above"},
        {"src/graphics/avi.cpp(", "> \tAVI : [", "as above"},
        {"src/graphics/avi.cpp(", "> \tBitmap created", "as above"},
        {"src/graphics/avi.cpp(", "> \tBitmap selected as drawing context", "as above"},
        {"src/graphics/avi.cpp(", "> \tFile stream open. Frame acquired", "as above"},
        {"src/graphics/avi.cpp(", "> \tAttempting to intialize texture", "as above"},
        {"src/graphics/avi.cpp(", "> \tTexture successfully initialized", "as above"},
        {"src/graphics/avi.cpp(", "> \tFinished initial blit to set up texture", "as above"},
        {"", "Log already open.. why are you trying to open again?",
         "the harness starts the game again in the same process, whose log stays open"},
    };
    return lines;
}
inline bool ReportsAFault(const std::string& line) {
    for (const char* level : {"[MSG_FATAL]", "[MSG_ERROR]", "[MSG_WARNING]"})
        if (line.find(level) != std::string::npos)
            return true;
    const std::string lower = util::ToLower(line);
    for (const char* phrase : {"not found", "unable to", "can't ", "cannot ", "could not", "failed",
                               "doesn't exist", "does not exist", "unknown", "invalid", "case sensitivity"})
        if (lower.find(phrase) != std::string::npos)
            return true;
    return false;
}
inline bool IsLetThrough(const std::string& line) {
    const auto& allowed = LetThroughLines();
    return std::any_of(allowed.begin(), allowed.end(), [&](const LetThrough& let) {
        return line.find(let.source) != std::string::npos && line.find(let.piece) != std::string::npos;
    });
}

class Playthrough : public harness::InGameTest {
protected:
    // Game seconds a step's result may take; waiting runs at the frame timer's largest step.
    float stepSeconds = 90.0f;
    // Longer than any story page's video and fades.
    static constexpr float kPageWaitSeconds = 20.0f;
    static constexpr int kLogLines = 12;

    // The game's application with the real renderer when GL can be had, else the harness's own.
    harness::AppHarness::Options GameOptions() {
        harness::AppHarness::Options options;
        options.makeApp = [this](WindowHandlerWin32* handler, const std::string& logPath) -> GameApp* {
            if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
            auto owned = std::make_unique<CapturingGraphics>();
            owned->sleep = [](int) {};
            if (owned->Init() && owned->CreateDevice(1024, 768, false, false)) {
                realGL = true;
                Graphics::SetInstance(std::move(owned));
            }
            return new harness::WindowedApp(handler, handler->GetSaveFolder() + "morv.lua", logPath);
        };
        return options;
    }

    // The game in its built content folder, or in the folder given.
    bool StartGame(const std::string& contentDir = std::string()) {
        realGL = false;
        harness::AppHarness::Options options = GameOptions();
        if (!contentDir.empty())
            options.contentDir = contentDir;
        if (!harness->Start(options))
            return false;
        if (!realGL && std::getenv("CI"))
            ADD_FAILURE() << "no OpenGL context in CI";
        return true;
    }

    // The game stopped as its entry point stops it and started again on the same save folder, as the next
    // run of the program finds it.
    void RestartGame() {
        realGL = false;
        quit = false;
        Restart(GameOptions());
        if (!realGL && std::getenv("CI"))
            ADD_FAILURE() << "no OpenGL context in CI";
    }

    // ---- what the game shows

    static hom::HOMMinigameOverlay* OpenCloseup() {
        return dynamic_cast<hom::HOMMinigameOverlay*>(hom::HOMPopupManager::Instance().FindOverlay(
            std::string(), hom::HOMOverlay::kTypeMinigame, nullptr));
    }
    static hom::HOMRoom* CloseupRoom() {
        hom::HOMMinigameOverlay* overlay = OpenCloseup();
        hom::HOMMinigameHolder* holder = overlay ? overlay->GetHolder() : nullptr;
        return holder && holder->game ? holder->game->room : nullptr;
    }
    static hom::HOMRoom* PlayRoom() { return Play() ? Play()->GetRoom() : nullptr; }
    static std::string WhereName() {
        hom::HOMRoom* room = PlayRoom();
        std::string where = room ? room->GetName() : std::string("(no room)");
        if (hom::HOMMinigameOverlay* overlay = OpenCloseup())
            where += " (close-up " + overlay->GetName() + ")";
        return where;
    }
    static std::string TutorialStep() {
        hom::HOMTutorial* running = hom::HOMTutorial::Current();
        const tutorial::TutorialInfo* step = running ? running->GetStep() : nullptr;
        return step ? step->Name : std::string("-");
    }
    static bool PopupShowing(const std::string& name) {
        const gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(name);
        return popup && popup->IsVisible() && (!popup->GetPanel() || !popup->GetPanel()->HasMovers());
    }
    // "name": at least one in hand; "name=count": exactly that many.
    static bool Holds(const std::string& what) {
        const size_t equals = what.find('=');
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        const hom::HOMInventoryEntry* entry =
            inventory ? inventory->FindEntry(what.substr(0, equals)) : nullptr;
        const int held = entry ? entry->count - entry->pendingCount : 0;
        return equals == std::string::npos ? held > 0 : held == std::stoi(what.substr(equals + 1));
    }
    // The video the storyboard on screen shows now, by its file's name alone; "-" when no story plays.
    static std::string StoryVideo() {
        hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
        if (!player.IsActive())
            return "-";
        auto* step = dynamic_cast<hom::HOMVideoStep*>(player.GetStep());
        cutscene::Video* video = step && step->video ? step->video->GetVideo() : nullptr;
        if (!video)
            return std::string();
        std::string name = video->GetName();
        name = name.substr(name.find_last_of('/') + 1);
        return name.substr(0, name.find('.'));
    }
    // How far, in seconds, the storyboard's video on screen has played; below zero when none plays.
    static float StoryVideoTime() {
        hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
        auto* step = player.IsActive() ? dynamic_cast<hom::HOMVideoStep*>(player.GetStep()) : nullptr;
        cutscene::Video* video = step && step->video ? step->video->GetVideo() : nullptr;
        return video ? video->GetTime() : -1.0f;
    }
    // The slideshow page on screen once its change of page is over, or the video storyboard's page ("-":
    // no story plays).
    static std::string StoryPage() {
        hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
        if (!player.IsPlaying())
            return "-";
        if (auto* video = dynamic_cast<hom::HOMVideoStep*>(player.GetStep()); video && video->video) {
            const cutscene::VideoStoryboardPage* page = video->video->GetCurrentPage();
            return page && !video->video->IsFinished() ? page->Name : std::string();
        }
        auto* step = dynamic_cast<hom::HOMStoryboardStep*>(player.GetStep());
        if (!step || !step->storyboard)
            return player.GetStoryName();
        const gameflow::Storyboard::Page* page = step->storyboard->GetCurrentPage();
        return page && !step->storyboard->IsBusy() ? page->name : std::string();
    }
    static bool JournalOpen() {
        hom::HOMJournalUI* journal = hom::HOMJournalUI::Instance();
        return journal && journal->IsOpen();
    }

    // One check of a step's result.
    bool Holds1(const std::string& check) {
        const bool negate = !check.empty() && check[0] == '!';
        const std::string body = negate ? check.substr(1) : check;
        const size_t colon = body.find(':');
        const std::string kind = body.substr(0, colon);
        const std::string value = colon == std::string::npos ? std::string() : body.substr(colon + 1);
        bool result = false;
        HOMGameRMS* store = HOMGameRMS::Instance();
        if (kind == "quit") {
            // The game's own loop has ended, as its quit does.
            result = quit;
        } else if (kind == "keyword") {
            result = store && store->TestKeywords(value);
        } else if (kind == "inventory") {
            result = Holds(value);
        } else if (kind == "room") {
            // Arrived: the change is over, though a question on arrival may hold the room.
            const int wait = Play() ? Play()->GetWaitMode() : -1;
            result = PlayRoom() && PlayRoom()->GetName() == value &&
                     (wait == HOMGameState::kWaitNone || wait == HOMGameState::kWaitHeld) &&
                     !gameflow::GameFlowManager::Instance().transitions.IsRunning();
        } else if (kind == "open") {
            result = hom::HOMPopupManager::Instance().FindOverlay(value, -1, nullptr) != nullptr;
        } else if (kind == "carried") {
            // What the cursor carries ("-": nothing).
            hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
            const ItemInfo* carried = drag ? drag->GetCarried() : nullptr;
            result = carried ? carried->Name == value : value == "-";
        } else if (kind == "listens") {
            // The open close-up takes clicks on its pieces again (after its win effect).
            auto* game = OpenGame<hom::HOMMinigameBase>();
            result = game && game->PassesInputToRoom();
        } else if (kind == "penalty") {
            // The hidden-object game has taken the cursor away after misses.
            auto* game = OpenGame<MORVMinigameHO>();
            result = game && game->IsPenaltyActive();
        } else if (kind == "dialog") {
            // The dialog on screen plays the scene ("-": no dialog).
            auto* dialog = dynamic_cast<hom::HOMDialogOverlay*>(hom::HOMPopupManager::Instance().FindOverlay(
                std::string(), hom::HOMOverlay::kTypeDialog, nullptr));
            const dialog::DialogScene* scene =
                dialog && dialog->GetPlayer() ? dialog->GetPlayer()->GetCurrentScene() : nullptr;
            result = scene ? scene->Name == value : value == "-" && !dialog;
        } else if (kind == "message") {
            // The tutorial's message over the room, opened and standing still.
            hom::HOMOverlay* message = hom::HOMPopupManager::Instance().FindOverlay(
                std::string(), hom::HOMOverlay::kTypeTutorial, nullptr);
            result = message && message->open && !message->animating;
        } else if (kind == "tutorial") {
            result = TutorialStep() == value;
        } else if (kind == "tooltip") {
            // The text id the game screen's banner shows.
            result = Tooltip() == value;
        } else if (kind == "journal") {
            result = JournalOpen() == (value == "open");
        } else if (kind == "drawer") {
            // The goals drawer slid all the way out ("open") or in ("closed").
            const int state = MORVGameUI::Exists() ? MORVGameUI::Instance().GetSlide(MORVGameUI::kGoals).state
                                                   : MORVPanelSlide::kHidden;
            result = state == (value == "open" ? MORVPanelSlide::kShown : MORVPanelSlide::kHidden);
        } else if (kind == "popup") {
            // Shown and settled; not shown means gone, not on its way out.
            const gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(value);
            result = negate ? popup && popup->IsVisible() : PopupShowing(value);
        } else if (kind == "shown") {
            // A widget ("panel/widget") on screen and standing still.
            ui::UIWidget* widget = FindWidget(value);
            result = widget && widget->IsShown() && !widget->GetRoot()->IsAnimating();
        } else if (kind == "page") {
            result = StoryPage() == value;
        } else if (kind == "stays") {
            // The page on screen, left alone, is still there once the longest page would have played out
            // (its video, its fades): it waits for the player's click.
            result = StoryPage() == value;
            for (float waited = 0.0f; result && waited < kPageWaitSeconds;
                 waited += util::FrameTimer::kMaxStep)
                result = Frame(util::FrameTimer::kMaxStep) && StoryPage() == value;
        } else if (kind == "profile") {
            result = store && store->GetProfileName() == value;
        } else if (kind == "greyed") {
            // Drawn in another colour than the white of a button that can be used.
            ui::UIWidget* widget = FindWidget(value);
            result = widget && widget->IsShown() && widget->textBox.color != 0xFFFFFFFFu;
        } else if (kind == "story") {
            result = StoryVideo() == value;
        } else if (kind == "played") {
            result = StoryVideoTime() >= std::stof(value);
        } else if (kind == "card") {
            // Standing long enough to take a click.
            auto* card = dynamic_cast<MORVChapterOverlay*>(
                hom::HOMPopupManager::Instance().FindOverlay(MORVChapterOverlay::kName, -1, nullptr));
            result = card && card->GetTitle() == value && card->IsShowing() && !card->IsClosing() &&
                     card->GetHold() >= MORVChapterOverlay::kClickHold;
        } else if (kind == "log") {
            result = harness->LogText().find(value) != std::string::npos;
        } else if (kind == "step") {
            result = stepsDone.count(value) != 0;
        } else if (kind == "integer") {
            const size_t equals = value.find('=');
            result = store && equals != std::string::npos &&
                     store->GetProfileInt(std::stoi(value.substr(0, equals))) ==
                         std::stoi(value.substr(equals + 1));
        } else if (kind == "state") {
            result = gameflow::GameFlowManager::Instance().GetCurrentStateName() == value &&
                     !gameflow::GameFlowManager::Instance().transitions.IsRunning();
        } else {
            ADD_FAILURE() << "unknown check " << check;
        }
        return result != negate;
    }
    bool Reached(const std::string& expect) {
        std::stringstream checks(expect);
        std::string check;
        while (std::getline(checks, check, ';'))
            if (!check.empty() && !Holds1(check))
                return false;
        return true;
    }

    // ---- frames

    // A frame as the game runs it at sixty a second; the frame count is kept for the figures.
    bool Frame(float step = 1.0f / 60.0f) {
        if (quit)
            return false;
        ++frames;
        gameTime += step;
        quit = !harness->Frames(1, step);
        if (!quit) {
            CheckSlideFrame();
            LookForForeignLines();
            AutoPictures();
            CheckViewAfterChange();
            WatchBanner();
        }
        return !quit;
    }
    // Frames until the result holds: a few at the game's usual step (animations start), then at the
    // frame timer's largest step, so that waiting for timers costs no real time.
    bool WaitFor(const std::string& expect) {
        const float seconds = stepSeconds;
        float waited = 0.0f;
        for (int i = 0; waited < seconds; ++i) {
            if (Reached(expect))
                return true;
            const float step = i < 30 ? 1.0f / 60.0f : util::FrameTimer::kMaxStep;
            if (!Frame(step))
                return false;
            waited += step;
        }
        return Reached(expect);
    }

    // ---- input as a player gives it

    // The window's cursor goes with the pointer, as on a real window (the headless one keeps them apart).
    void MoveTo(const math::Vec2& at) {
        harness->MoveMouse(at.x, at.y);
        input::Mouse::Instance().SetCursorPosition(at);
        Frame();
        Frame();
    }
    void ClickAt(const math::Vec2& at) {
        MoveTo(at);
        harness->Button(0, true);
        Frame();
        harness->Button(0, false);
        Frame();
        Frame();
    }

    // A point of the item that a click there reaches, nearest its middle; false when none is on screen.
    static bool PointOn(hom::HOMItem* item, hom::HOMRoom* room, math::Vec2& out) {
        hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
        if (!item || !room || !drag)
            return false;
        const math::Vec2 topLeft = item->position - room->offset;
        const math::Vec2 middle = topLeft + item->size * 0.5f;
        bool found = false;
        float best = 0.0f;
        constexpr int kGrid = 16;
        for (int gy = 0; gy <= kGrid; ++gy) {
            for (int gx = 0; gx <= kGrid; ++gx) {
                const math::Vec2 p = topLeft + math::Vec2(item->size.x * (0.5f + gx) / (kGrid + 1),
                                                          item->size.y * (0.5f + gy) / (kGrid + 1));
                if (p.x < 0.01f || p.x > 0.99f || p.y < 0.01f || p.y > 0.99f)
                    continue;
                if (drag->FindTarget(p, room, false) != item)
                    continue;
                const float d = (p.x - middle.x) * (p.x - middle.x) + (p.y - middle.y) * (p.y - middle.y);
                if (!found || d < best) {
                    found = true;
                    best = d;
                    out = p;
                }
            }
        }
        return found;
    }

    // The wide platform scrolls when the pointer rests at its edge: rest there until the item is in view.
    void ScrollToward(hom::HOMItem* item, hom::HOMRoom* room) {
        for (int i = 0; i < 600; ++i) {
            const float left = item->position.x - room->offset.x;
            const float right = left + item->size.x;
            if (left >= 0.02f && right <= 0.98f)
                break;
            const float before = room->offset.x;
            harness->MoveMouse(left < 0.02f ? 0.002f : 0.998f, 0.4f);
            Frame();
            if (i > 10 && room->offset.x == before)
                break;
        }
        // Away from the edge, the view comes to rest before the item is aimed at.
        harness->MoveMouse(0.5f, 0.4f);
        float last = room->offset.x;
        for (int i = 0; i < 120; ++i) {
            Frame();
            if (room->offset.x == last && i > 2)
                break;
            last = room->offset.x;
        }
    }

    // A player waits until the room answers: it holds still while a box opens or closes over it.
    void UntilRoomListens() {
        for (int i = 0;
             i < 600 && !OpenCloseup() && Play() && Play()->GetWaitMode() != HOMGameState::kWaitNone; ++i)
            Frame();
        // A close-up takes no clicks while it opens, shows something or a box stands over it.
        for (int i = 0; i < 600 && OpenCloseup(); ++i) {
            const hom::HOMMinigameOverlay* overlay = OpenCloseup();
            auto* game = OpenGame<hom::HOMMinigameBase>();
            if (overlay->open && !overlay->animating && (!game || !game->IsBusy()) &&
                gameflow::UIPopupManager::Instance().CountOpenPopups(true) == 0)
                break;
            Frame();
        }
    }

    // Where the named thing is on the screen now; empty text when found, else what was wrong. A drop
    // target may be an outline that is not drawn: its place is the middle of its box.
    std::string Locate(const std::string& name, math::Vec2& at, bool dropTarget = false) {
        UntilRoomListens();
        for (hom::HOMRoom* room : {CloseupRoom(), OpenCloseup() ? nullptr : PlayRoom()}) {
            hom::HOMItem* item = room ? room->items.FindByName(name) : nullptr;
            if (!item)
                continue;
            if (dropTarget && !item->IsVisible()) {
                at = item->position + item->size * 0.5f - room->offset;
                return std::string();
            }
            // Something just shown fades in before it takes clicks.
            for (int i = 0; i < 300 && !item->IsVisible(); ++i)
                Frame();
            if (!item->IsVisible())
                return name + " is not shown";
            if (room == PlayRoom())
                ScrollToward(item, room);
            // Nor while an effect plays on it (it appears, it shrinks away).
            bool reached = PointOn(item, room, at) && !item->HasActiveEffect();
            for (int i = 0; i < 300 && !reached; ++i) {
                Frame();
                reached = PointOn(item, room, at) && !item->HasActiveEffect();
            }
            if (!reached)
                return name + " cannot be reached by a click";
            if (const std::string panel = CoveringPanel(at); !panel.empty())
                return name + " lies under the panel " + panel;
            return std::string();
        }
        return "no item " + name + " here";
    }
    // The shown panel that takes a click at the point before the room does, or empty.
    static std::string CoveringPanel(const math::Vec2& at) {
        const auto& panels = ui::UIManager::Instance().GetPanels();
        for (size_t i = panels.size(); i-- > 0;)
            if (panels[i]->IsShown() && panels[i]->BlocksPoint(at))
                return panels[i]->name;
        return std::string();
    }
    static ui::UIWidget* FindWidget(const std::string& path) {
        const size_t slash = path.find('/');
        ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(path.substr(0, slash));
        if (!panel || slash == std::string::npos)
            return panel;
        return panel->FindChild(path.substr(slash + 1));
    }
    std::string LocateWidget(const std::string& path, math::Vec2& at) {
        ui::UIWidget* widget = FindWidget(path);
        // A player waits for the widget to come, and clicks once it and the screen stand still.
        const gameflow::TransitionManager& screens = gameflow::GameFlowManager::Instance().transitions;
        for (int i = 0; widget && i < 600 &&
                        (!widget->IsShown() || widget->GetRoot()->IsAnimating() || screens.IsRunning());
             ++i)
            Frame();
        if (!widget)
            return "no widget " + path;
        if (!widget->IsShown())
            return path + " is not shown";
        at = widget->GetPos() + widget->GetSize() * 0.5f;
        return std::string();
    }
    // The inventory slot showing the item, scrolling the bar by its arrows when it is out of view.
    std::string LocateSlot(const std::string& item, math::Vec2& at) {
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        if (!inventory || !inventory->FindEntry(item))
            return item + " is not in the inventory";
        for (int turn = 0; turn < 2 * inventory->GetEntryCount() + 2; ++turn) {
            for (int i = 0; i < inventory->GetSlotCount(); ++i) {
                hom::HOMInventorySlot* slot = inventory->GetSlot(i);
                if (slot->entry && slot->entry->item && slot->entry->item->Name == item && slot->slotWidget) {
                    at = slot->slotWidget->GetPos() + slot->slotWidget->GetSize() * 0.5f;
                    return std::string();
                }
            }
            // Left until the start, then right.
            ui::UIWidget* arrow = turn < inventory->GetEntryCount() + 1 ? inventory->GetLeftArrow()
                                                                        : inventory->GetRightArrow();
            if (arrow && arrow->IsShown())
                ClickAt(arrow->GetPos() + arrow->GetSize() * 0.5f);
        }
        return item + " has no slot on the bar";
    }
    // A spot of the open close-up where a click finds nothing: no item, or (in a hidden-object scene)
    // none of the listed objects.
    static std::string LocateGround(math::Vec2& at) {
        hom::HOMRoom* room = CloseupRoom();
        hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
        auto* ho = OpenGame<hom::HOMMinigameHO>();
        if (!room || !drag)
            return "no close-up is open";
        for (float y = 0.2f; y < 0.75f; y += 0.01f)
            for (float x = 0.15f; x < 0.85f; x += 0.01f) {
                hom::HOMItem* target = drag->FindTarget(math::Vec2(x, y), room, true);
                const bool exit = target && target->name.size() > 5 &&
                                  target->name.compare(target->name.size() - 5, 5, "_exit") == 0;
                if (!target || (ho && !exit && !ho->IsListedItem(target, false) &&
                                !ho->IsListedGroupMember(target, false))) {
                    at = math::Vec2(x, y);
                    return std::string();
                }
            }
        return "the close-up has no empty ground";
    }

    // A spot at the screen's side, beside the open close-up: none of its items and no panel there.
    std::string LocateBeside(math::Vec2& at) {
        UntilRoomListens();
        hom::HOMRoom* room = CloseupRoom();
        hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
        if (!room || !drag)
            return "no close-up is open";
        for (float y = 0.3f; y < 0.8f; y += 0.02f)
            for (float x : {0.03f, 0.97f, 0.06f, 0.94f})
                if (!drag->FindTarget(math::Vec2(x, y), room, true) &&
                    CoveringPanel(math::Vec2(x, y)).empty()) {
                    at = math::Vec2(x, y);
                    return std::string();
                }
        return "nothing lies beside the close-up";
    }

    // ---- close-ups played by looking at them

    template <typename T> static T* OpenGame() {
        hom::HOMMinigameOverlay* overlay = OpenCloseup();
        hom::HOMMinigameHolder* holder = overlay ? overlay->GetHolder() : nullptr;
        return holder ? dynamic_cast<T*>(holder->game.get()) : nullptr;
    }
    // A click on a piece of the open close-up, found as a click finds it.
    std::string ClickPiece(hom::HOMItem* item) {
        math::Vec2 at;
        if (!item || !PointOn(item, item->room, at))
            return (item ? item->name : std::string("a piece")) + " cannot be reached by a click";
        ClickAt(at);
        return std::string();
    }
    // Frames until the close-up takes clicks again (a find's flight, a round's message).
    void WhileBusy(hom::HOMMinigameBase* game) {
        for (int i = 0; i < 600 && OpenGame<hom::HOMMinigameBase>() == game && game->IsBusy(); ++i)
            Frame();
    }

    std::string FindListed() {
        auto* game = OpenGame<hom::HOMMinigameHO>();
        if (!game)
            return "no hidden-object close-up is open";
        for (int turn = 0; turn < 200 && OpenGame<hom::HOMMinigameHO>() == game && !game->done; ++turn) {
            WhileBusy(game);
            hom::HOMItem* next = nullptr;
            for (int i = 0; i < game->room->items.Count() && !next; ++i) {
                hom::HOMItem* item = game->room->items.At(i);
                if (item && item->IsVisible() && item->IsActive() &&
                    (game->IsListedItem(item, true) || game->IsListedGroupMember(item, true)))
                    next = item;
            }
            if (!next)
                break;
            if (std::string problem = ClickPiece(next); !problem.empty())
                return problem;
        }
        return std::string();
    }

    std::string FindPairs() {
        auto* game = OpenGame<hom::HOMMinigameHOPair>();
        if (!game)
            return "no pair close-up is open";
        // The game closes itself, and is freed, a moment after its last pair is found.
        auto open = [&] { return OpenGame<hom::HOMMinigameHOPair>() == game; };
        for (int turn = 0; turn < 50 && open() && !game->done; ++turn) {
            WhileBusy(game);
            if (!open())
                break;
            hom::HOMItem* first = nullptr;
            hom::HOMItem* second = nullptr;
            for (const auto& pair : game->pairs)
                if (pair && pair->IsComplete() && game->IsListedItem(pair->first, true) &&
                    game->IsListedItem(pair->second, true)) {
                    first = pair->first;
                    second = pair->second;
                    break;
                }
            if (!first)
                break;
            if (std::string problem = ClickPiece(first); !problem.empty())
                return problem;
            if (!open())
                break;
            if (std::string problem = ClickPiece(second); !problem.empty())
                return problem;
        }
        return std::string();
    }

    // Watches the demonstration of each round and plays it back.
    // The tune as the close-up shows it, not as it sounds: the pieces that light up while it is played,
    // in order, are the answer. Once, before answering, the close-up's control shows the tune again, and
    // the second showing must be the first.
    std::string RepeatTune() {
        auto* game = OpenGame<hom::HOMMinigameSimonSays>();
        if (!game)
            return "no tune close-up is open";
        if (game->replayControls.empty())
            return "the tune close-up has nothing that shows the tune again";
        auto names = [](const std::vector<hom::HOMItem*>& items) {
            std::string out;
            for (hom::HOMItem* item : items)
                out += (out.empty() ? "" : ", ") + item->name;
            return "(" + out + ")";
        };
        std::set<hom::HOMItem*> lit;
        std::vector<hom::HOMItem*> shown;
        std::vector<hom::HOMItem*> firstShowing;
        bool showing = false;
        bool replayed = false;
        for (int i = 0; i < 20000 && OpenGame<hom::HOMMinigameSimonSays>() == game && !game->done; ++i) {
            const bool demo = game->IsDemoRunning() || game->demoPending;
            for (const auto& entry : game->entries) {
                hom::HOMItem* item = entry->item;
                const bool now =
                    item && item->IsVisible() &&
                    (entry->spriteName.empty() ? !item->GetActions().empty()
                                               : item->GetImage() == item->name + entry->spriteName);
                if (now && !lit.count(item) && demo)
                    shown.push_back(item);
                if (now)
                    lit.insert(item);
                else
                    lit.erase(item);
            }
            showing = showing || demo;
            if (showing && !demo && !game->roundOver && game->message.empty() && !game->IsBusy()) {
                showing = false;
                std::vector<hom::HOMItem*> tune;
                for (const hom::HOMSelectionEntry* entry : game->correctSet)
                    tune.push_back(entry->item);
                if (shown != tune)
                    return "the close-up lit " + names(shown) + " for the tune " + names(tune);
                if (!replayed) {
                    replayed = true;
                    firstShowing = shown;
                    shown.clear();
                    hom::HOMItem* control = game->replayControls.front();
                    if (std::string problem = ClickPiece(control); !problem.empty())
                        return problem;
                    if (!game->demoPending && !game->IsDemoRunning())
                        return control->name + " did not show the tune again";
                    continue;
                }
                if (!firstShowing.empty() && shown != firstShowing)
                    return "the tune shown again " + names(shown) + " was not the one shown " +
                           names(firstShowing);
                firstShowing.clear();
                const std::vector<hom::HOMItem*> answer = shown;
                shown.clear();
                for (hom::HOMItem* item : answer)
                    if (std::string problem = ClickPiece(item); !problem.empty())
                        return problem;
                continue;
            }
            AnswerPromptIfAny();
            Frame();
        }
        if (!replayed)
            return "the tune was never shown";
        // Its last word said, the close-up goes.
        for (int i = 0; i < 600 && OpenGame<hom::HOMMinigameSimonSays>() == game; ++i) {
            AnswerPromptIfAny();
            Frame();
        }
        return std::string();
    }

    std::string SwapHome() {
        auto* game = OpenGame<hom::HOMMinigamePictureSwap>();
        if (!game)
            return "no picture-swap close-up is open";
        for (size_t home = 0; home < game->pieces.size(); ++home) {
            hom::HOMSwapPiece* belongs = game->pieces[home].get();
            for (auto& lying : game->pieces) {
                if (lying->slot != int(home) || lying.get() == belongs)
                    continue;
                WhileBusy(game);
                for (hom::HOMItem* item : {lying->item, belongs->item})
                    if (std::string problem = ClickPiece(item); !problem.empty())
                        return problem;
                break;
            }
        }
        return std::string();
    }

    // One weight of each pan exchanged at a time; an exchange that does not level the beam is undone.
    std::string Balance() {
        auto* game = OpenGame<hom::HOMMinigameScaleSwap>();
        if (!game)
            return "no scale close-up is open";
        auto onPan = [&](size_t pan) {
            std::vector<hom::HOMSwapPiece*> found;
            for (auto& piece : game->pieces) {
                hom::HOMScaleGroup* group = game->FindGroup(game->IndexOfItem(piece.get()));
                if (group && pan < game->groupOrder.size() && group == game->groupOrder[pan])
                    found.push_back(piece.get());
            }
            return found;
        };
        // The game closes itself, and is freed, a moment after the pans balance.
        auto open = [&] { return OpenGame<hom::HOMMinigameScaleSwap>() == game; };
        auto exchange = [&](hom::HOMSwapPiece* a, hom::HOMSwapPiece* b) {
            WhileBusy(game);
            std::string problem = ClickPiece(a->item);
            if (problem.empty())
                problem = ClickPiece(b->item);
            for (int i = 0; i < 120 && problem.empty() && open(); ++i)
                Frame();
            return problem;
        };
        for (int round = 0; round < 4 && open() && !game->balanced; ++round) {
            const auto left = onPan(0);
            const auto right = onPan(1);
            if (left.size() < 2 || right.size() < 2)
                return "the pans do not hold two weights each";
            hom::HOMSwapPiece* a = left[size_t(round % 2)];
            hom::HOMSwapPiece* b = right[size_t(round / 2)];
            if (std::string problem = exchange(a, b); !problem.empty())
                return problem;
            if (open() && !game->balanced)
                if (std::string problem = exchange(a, b); !problem.empty())
                    return problem;
        }
        return std::string();
    }

    // Pressed on the token standing on the place, moved along to the other place and let go there.
    std::string Slide(const std::string& target) {
        auto* game = OpenGame<hom::HOMMinigameLinksBase>();
        if (!game)
            return "no track close-up is open";
        const size_t arrow = target.find('>');
        const int from = std::stoi(target.substr(0, arrow));
        const int to = std::stoi(target.substr(arrow + 1));
        hom::HOMLinkNode* start = nullptr;
        hom::HOMLinkNode* end = nullptr;
        for (const auto& node : game->nodes) {
            if (node->waypoint && node->waypoint->UID == from)
                start = node.get();
            if (node->waypoint && node->waypoint->UID == to)
                end = node.get();
        }
        if (!start || !start->item || !end)
            return "no token on place " + std::to_string(from);
        const math::Vec2 a = hom::HOMMinigameLinksBase::NodePoint(*start);
        const math::Vec2 b = end->waypoint->Pos;
        MoveTo(a);
        harness->Button(0, true);
        Frame();
        Frame();
        for (int step = 1; step <= 6; ++step)
            MoveTo(a + (b - a) * (float(step) / 6.0f));
        harness->Button(0, false);
        for (int i = 0; i < 4; ++i)
            Frame();
        return std::string();
    }

    // The lock closes itself, and is freed, once its last dial stands right: it is looked at only while open.
    // Clicked dials are clicked round; dragged ones dragged; switch groups turned by their levers.
    std::string TurnHome() {
        auto* game = OpenGame<hom::HOMMinigameCombi>();
        if (!game)
            return "no lock close-up is open";
        auto open = [&] { return OpenGame<hom::HOMMinigameCombi>() == game; };
        // Dials that take no clicks: dragged round, or turned by the levers of their groups.
        if (auto* dragged = dynamic_cast<hom::HOMMinigameCombiDragRotate*>(game))
            return closeup_moves::DragHome(PlayerHand(open), *dragged);
        if (auto* grouped = dynamic_cast<hom::HOMMinigameCombiSwitch*>(game))
            return closeup_moves::TurnByTriggers(PlayerHand(open), *grouped);
        for (size_t i = 0; open() && i < game->switches.size(); ++i) {
            for (int n = 0; open() && n < game->switches[i]->variations; ++n) {
                if (game->switches[i]->current == game->switches[i]->correct)
                    break;
                // A turn still running may finish the lock, which then goes.
                WhileBusy(game);
                if (!open() || game->switches[i]->current == game->switches[i]->correct)
                    break;
                if (std::string problem = ClickPiece(game->switches[i]->item); !problem.empty())
                    return problem;
            }
        }
        return std::string();
    }

    // A lock's dial turned by clicks to the number the player read off the puzzle: a left click turns it
    // on, a right click back; it is clicked once even when it shows the number already.
    std::string Turn(const std::string& target) {
        auto* game = OpenGame<hom::HOMMinigameCombi>();
        if (!game)
            return "no lock close-up is open";
        const size_t mark = target.find_first_of("<>");
        const std::string name = target.substr(0, mark);
        const int number = std::stoi(target.substr(mark + 1));
        const bool back = target[mark] == '<';
        auto open = [&] { return OpenGame<hom::HOMMinigameCombi>() == game; };
        size_t index = 0;
        while (index < game->switches.size() && game->switches[index]->name != name &&
               game->switches[index]->item->name != name)
            ++index;
        if (index == game->switches.size())
            return "the lock has no dial " + name;
        for (int n = 0; open() && n <= game->switches[index]->variations; ++n) {
            if (n > 0 && game->switches[index]->current == number)
                return std::string();
            WhileBusy(game);
            if (!open())
                break;
            math::Vec2 at;
            hom::HOMItem* dial = game->switches[index]->item;
            if (!PointOn(dial, dial->room, at))
                return name + " cannot be reached by a click";
            MoveTo(at);
            harness->Button(back ? 1 : 0, true);
            Frame();
            harness->Button(back ? 1 : 0, false);
            Frame();
            Frame();
        }
        return open() ? name + " did not come to " + std::to_string(number) : std::string();
    }

    // The open close-up's skip button, clicked once its meter has filled, round after round until the
    // close-up has gone; the meter fills in game time, so the wait runs at the frame timer's largest step.
    // The close-up, its panel and its game are freed when it closes: they are looked at only while open.
    std::string SkipWhenCharged() {
        hom::HOMMinigameOverlay* overlay = OpenCloseup();
        hom::HOMMinigameHolder* holder = overlay ? overlay->GetHolder() : nullptr;
        auto* panel = holder ? dynamic_cast<hom::HOMGenUI*>(holder->panel.get()) : nullptr;
        if (!panel || !panel->skipButton || !holder->game)
            return "the close-up has no skip button";
        auto open = [&] { return OpenCloseup() == overlay; };
        // Nor while its pieces are still being dealt: the button does nothing then.
        auto ready = [&] {
            ui::UIWidget* skip = panel->skipButton;
            return skip->IsShown() && skip->enabled && !skip->GetRoot()->IsAnimating() &&
                   !holder->game->IsBusy();
        };
        // The meter's game time in frames of the largest step; past them the wait goes on with short
        // pauses for a while, for a machine that starves the game's loaders.
        const int meterFrames = int(stepSeconds / util::FrameTimer::kMaxStep);
        auto charged = [&] {
            if (!open() || ready())
                return true;
            AnswerPromptIfAny();
            ++frames;
            return false;
        };
        for (int round = 0; round < 8 && open(); ++round) {
            if (!harness->FramesUntil(charged, meterFrames, util::FrameTimer::kMaxStep) && !Frame())
                return "the game quit while the skip meter filled";
            if (!open())
                break;
            if (!ready())
                return "the skip button did not come";
            // Its message boxes answered, the close-up is at rest: what is due for it is done first.
            TakeDueOpenPicture();
            if (!open() || !ready())
                continue;
            ClickAt(panel->skipButton->GetPos() + panel->skipButton->GetSize() * 0.5f);
            // The round's end and its message box, before the next round's skip.
            for (int i = 0; i < 120 && open(); ++i) {
                AnswerPromptIfAny();
                if (!Frame())
                    break;
            }
        }
        return std::string();
    }

    // A message box the close-up shows between rounds, closed by its OK button.
    void AnswerPromptIfAny() {
        const gameflow::UIPopup* prompt = gameflow::UIPopupManager::Instance().FindPopup("Prompt");
        if (!prompt || !prompt->IsVisible() || !prompt->GetPanel() || prompt->GetPanel()->HasMovers())
            return;
        if (ui::UIWidget* ok = prompt->FindWidget("btn_ok"))
            ClickAt(ok->GetPos() + ok->GetSize() * 0.5f);
    }

    // The open close-up of the kind played with the player's hand; the close-up is freed when it closes, so
    // its game is looked at only while it is open.
    template <typename T>
    std::string PlayDragged(const char* kind,
                            std::string (*play)(drag_play::Hand&, T&, const drag_play::Open&)) {
        UntilRoomListens();
        T* game = OpenGame<T>();
        if (!game)
            return std::string("no ") + kind + " close-up is open";
        // A frame for each move of the pointer, as a steady hand drags and draws.
        drag_play::Hand hand{[this](const math::Vec2& at) {
                                 harness->MoveMouse(at.x, at.y);
                                 input::Mouse::Instance().SetCursorPosition(at);
                                 Frame();
                             },
                             [this](bool down) {
                                 harness->Button(0, down);
                                 Frame();
                                 Frame();
                             },
                             [this](int count) {
                                 for (int i = 0; i < count; ++i)
                                     if (!Frame())
                                         break;
                             }};
        return play(hand, *game, [game] { return OpenGame<T>() == game; });
    }

    // The player's hand for the shared close-up solvers: this fixture's pointer, frames and message boxes.
    closeup_moves::Hand PlayerHand(std::function<bool()> open) {
        closeup_moves::Hand hand;
        hand.move = [this](const math::Vec2& at) { MoveTo(at); };
        hand.button = [this](int which, bool down) { harness->Button(which, down); };
        hand.frame = [this] { return Frame(); };
        hand.pointOn = [](hom::HOMItem* item) {
            math::Vec2 at = item->position + item->size * 0.5f - item->room->offset;
            PointOn(item, item->room, at);
            return at;
        };
        hand.answer = [this] {
            const gameflow::UIPopup* prompt = gameflow::UIPopupManager::Instance().FindPopup("Prompt");
            if (!prompt || !prompt->IsVisible())
                return false;
            AnswerPromptIfAny();
            return true;
        };
        hand.open = std::move(open);
        return hand;
    }

    // The timing board's levers pulled on time, then its last message answered until it has gone.
    std::string PullOnTime() {
        auto* game = OpenGame<hom::HOMMinigameTimer>();
        if (!game)
            return "no timing close-up is open";
        auto open = [&] { return OpenGame<hom::HOMMinigameTimer>() == game; };
        const closeup_moves::Hand hand = PlayerHand(open);
        if (std::string problem = closeup_moves::PullAllOnTime(hand, *game, 3600); !problem.empty())
            return problem;
        for (int i = 0; i < 600 && open(); ++i) {
            hand.answer();
            if (!Frame())
                break;
        }
        return std::string();
    }

    // ---- the language on screen

    // Every text of the string table loaded now.
    static std::set<std::wstring> StringTableLines() {
        std::set<std::wstring> lines;
        lang::StrMan::Instance().ForEach([&](const lang::StrEntry* entry) {
            if (entry)
                lines.insert(entry->text);
        });
        return lines;
    }
    // What the screen shows as text: every widget on screen, and the text items of the room and the
    // close-up; each with where it stands.
    static void TextsOnScreen(std::vector<std::pair<std::string, std::wstring>>& out) {
        std::vector<std::pair<const ui::UIWidget*, std::string>> todo;
        for (const auto& panel : ui::UIManager::Instance().GetPanels())
            if (panel->visible)
                todo.emplace_back(panel.get(), panel->name);
        while (!todo.empty()) {
            const auto [widget, where] = todo.back();
            todo.pop_back();
            if (!widget->textBox.GetDisplayText().empty())
                out.emplace_back(where, widget->textBox.GetDisplayText());
            std::vector<ui::UIWidget*> children;
            widget->GetChildren(children);
            for (const ui::UIWidget* child : children)
                if (child->visible)
                    todo.emplace_back(child, where + "/" + child->name);
        }
        for (hom::HOMRoom* room : {PlayRoom(), CloseupRoom()}) {
            if (!room)
                continue;
            for (int i = 0; i < room->items.Count(); ++i) {
                auto* text = dynamic_cast<hom::HOMTextItem*>(room->items.At(i));
                if (text && text->IsVisible() && !text->textBox.GetDisplayText().empty())
                    out.emplace_back(room->GetName() + "/" + text->name, text->textBox.GetDisplayText());
            }
        }
    }
    // Switches the game to French and watches the screen from then on for the English table's lines
    // that the French one does not share. A line of a letter or two ("L", "EN") may stand for anything.
    void WatchForEnglishOnlyLines() {
        console::Console::Instance().Execute("SetupLanguage('english')");
        const std::set<std::wstring> english = StringTableLines();
        console::Console::Instance().Execute("SetupLanguage('french')");
        const std::set<std::wstring> french = StringTableLines();
        ASSERT_EQ(lang::StrMan::Instance().GetText("HINT_TXT"), L"Indice");
        for (const std::wstring& line : english) {
            const auto letters = std::count_if(line.begin(), line.end(),
                                               [](wchar_t c) { return std::iswalpha(wint_t(c)) != 0; });
            if (!french.count(line) && letters > 2)
                foreignLines.insert(line);
        }
        ASSERT_FALSE(foreignLines.empty());
    }
    // The lines of foreignLines on screen now are noted, each the first time it shows.
    void LookForForeignLines() {
        if (foreignLines.empty())
            return;
        std::vector<std::pair<std::string, std::wstring>> shown;
        TextsOnScreen(shown);
        for (const auto& [where, text] : shown) {
            if (!foreignLines.count(text) || !foreignSeen.insert(text).second)
                continue;
            foreignProblems.push_back("\"" + util::ToNarrow(text) + "\" on the screen (" + where + ") in " +
                                      WhereName() + ", " + tableName);
        }
    }

    // ---- pictures of the screen

    // The next frame compared with the stored picture of that name; empty when alike. Without a picture
    // stored the step fails and says how to make one; UPDATE_PLAYTHROUGH_PICTURES=1 stores this run's.
    std::string LookAt(const std::string& name) {
        auto* graphics = dynamic_cast<CapturingGraphics*>(Graphics::Instance());
        if (!realGL || !graphics) {
            std::printf("[ PICTURE  ] %s not compared: no OpenGL context\n", name.c_str());
            return std::string();
        }
        graphics->wanted = true;
        Frame();
        if (graphics->wanted || graphics->captured.empty())
            return "no frame was drawn for the picture " + name;
        namespace fs = std::filesystem;
        // PLAYTHROUGH_FRAMES=<folder> keeps each whole frame as well, to look at.
        if (const char* frames = std::getenv("PLAYTHROUGH_FRAMES"))
            WriteFrame(fs::path(frames) / (name + ".png"), graphics->captured, 1024, 768);
        const Picture seen = Shrink(graphics->captured, 1024, 768);
        graphics->captured.clear();
        compared.insert(name);
        const fs::path stored = fs::path(ENGINE_SOURCE_DIR) / pictureFolder / (name + ".png");
        const fs::path actual = fs::path(ENGINE_BINARY_DIR) / "tests/playthrough_pictures" / (name + ".png");
        const bool update = std::getenv("UPDATE_PLAYTHROUGH_PICTURES") != nullptr;
        Picture expected;
        const bool have = ReadPicture(stored, expected);
        if (!have && !update) {
            WritePicture(actual, seen);
            return "no stored picture " + stored.string() +
                   "; run the play-through with UPDATE_PLAYTHROUGH_PICTURES=1 to store this run's (kept in " +
                   actual.string() + ")";
        }
        const PictureDistance d = have ? Compare(seen, expected) : PictureDistance{};
        if (have)
            std::printf("[ PICTURE  ] %s: mean difference %.1f, cells changed %.1f%%\n", name.c_str(),
                        d.meanDifference, d.changedShare * 100.0);
        // Old, new and their difference side by side, beside this run's picture.
        const fs::path sideBySide = actual.parent_path() / (name + ".old_new_difference.png");
        if (have && !Alike(d))
            WritePicture(sideBySide, SideBySide(expected, seen));
        if (update) {
            if (!Renews(have, d))
                return std::string();
            if (!WritePicture(stored, seen))
                return "could not write " + stored.string();
            std::printf("[ PICTURE  ] %s stored as %s%s\n", name.c_str(), stored.c_str(),
                        have ? (" (old, new and difference in " + sideBySide.string() + ")").c_str() : "");
            return std::string();
        }
        if (Alike(d))
            return std::string();
        WritePicture(actual, seen);
        char figures[160];
        std::snprintf(figures, sizeof figures,
                      "the screen differs from the picture %s (mean difference %.1f, cells changed %.1f%%); "
                      "this run's is in ",
                      name.c_str(), d.meanDifference, d.changedShare * 100.0);
        return figures + actual.string() + ", old, new and difference in " + sideBySide.string();
    }

    // Pictures taken as the player goes, when autoPictures is set: every room at its first entry, once it
    // has arrived and nothing but a tutorial or a question covers it, and every close-up once its opening
    // is over and again when it is solved. Their names: "room_" + room, close-up + "_open" / "_end".
    void AutoPictures() {
        if (!autoPictures || photographing)
            return;
        std::string name;
        if (hom::HOMMinigameOverlay* overlay = OpenCloseup()) {
            hom::HOMMinigameHolder* holder = overlay->GetHolder();
            hom::HOMMinigameBase* game = holder ? holder->game.get() : nullptr;
            if (!game || !overlay->open)
                return;
            const std::string id = overlay->GetName();
            // A close-up that comes back on top (a scene opened from it has closed) settles anew.
            if (id != openedName) {
                openedName = id;
                openedAt = -1.0f;
                quietSince = -1.0f;
            }
            const bool solved = game->done || game->IsEnding();
            // The test's checks, once the close-up has stood at rest for a while with no box over it.
            if (checksAtRest && !restChecked.count(id)) {
                if (overlay->animating || solved || !AtRest(*game) ||
                    gameflow::UIPopupManager::Instance().CountOpenPopups(true) != 0)
                    quietSince = -1.0f;
                else if (quietSince < 0.0f)
                    quietSince = gameTime;
                else if (gameTime - quietSince >= kSettleSeconds) {
                    restChecked.insert(id);
                    if (std::string problem = CheckAtRest(*overlay, *game); !problem.empty())
                        restProblems.push_back(id + ": " + problem);
                }
            }
            if (!solved)
                solvedSince = -1.0f;
            else if (solvedSince < 0.0f)
                solvedSince = gameTime;
            if (overlay->animating)
                openedAt = -1.0f;
            else if (openedAt < 0.0f)
                openedAt = gameTime;
            if (!photographed.count(id + "_open")) {
                // Once its opening has played, its pieces are dealt and the bars have come to rest.
                if (!overlay->animating && !solved && gameTime - openedAt >= kSettleSeconds && AtRest(*game))
                    name = id + "_open";
            } else if (solved && !photographed.count(id + "_end")) {
                // A second after the win, once what moves at the win has come to rest; sooner when the
                // close-up starts to close.
                if ((gameTime - solvedSince >= 1.0f && AtRest(*game)) || overlay->closeRequested ||
                    overlay->animating)
                    name = id + "_end";
            }
        } else if (hom::HOMRoom* room = PlayRoom()) {
            // The way in (a fade, a slide) runs for a while after the room has become the play screen's.
            if (room->GetName() != arrivedIn) {
                arrivedIn = room->GetName();
                arrivedAt = gameTime;
            }
            const int wait = Play() ? Play()->GetWaitMode() : -1;
            bool covered = hom::HOMStoryPlayer::Instance().IsActive() || JournalOpen() ||
                           gameflow::GameFlowManager::Instance().transitions.IsRunning() ||
                           (Play() && (Play()->GetRoomTransition() || Play()->GetScreenTransition())) ||
                           (wait != HOMGameState::kWaitNone && wait != HOMGameState::kWaitHeld);
            for (const auto& entry : hom::HOMPopupManager::Instance().GetEntries())
                covered =
                    covered || (entry.overlay && entry.overlay->GetType() != hom::HOMOverlay::kTypeTutorial);
            if (!covered && gameTime - arrivedAt >= 1.0f && BarsAtRest() &&
                !photographed.count("room_" + room->GetName()))
                name = "room_" + room->GetName();
        }
        if (name.empty())
            return;
        photographed.insert(name);
        photographing = true;
        const std::string problem = LookAt(name);
        photographing = false;
        if (!problem.empty())
            pictureProblems.push_back(problem);
    }

    // What a test looks for on each close-up once it has opened and stood at rest for a while, with no
    // message box over it (when checksAtRest is set); empty when all is well. Found problems are kept for
    // RestProblems.
    virtual std::string CheckAtRest(hom::HOMMinigameOverlay& /*overlay*/, hom::HOMMinigameBase& /*game*/) {
        return std::string();
    }
    // What a test looks for after each step has reached its result; a problem fails the step.
    virtual std::string CheckAfterStep(const Step& /*step*/) { return std::string(); }
    std::string RestProblems() const {
        std::string out;
        for (const std::string& problem : restProblems)
            out += problem + "\n";
        return out;
    }

    // The game screen's bars are not sliding in or out, and no panel (a message box) is on its way.
    static bool BarsAtRest() {
        const MORVGameUI& bars = MORVGameUI::Instance();
        for (int i = 0; i < MORVGameUI::kPanelCount; ++i) {
            const int state = bars.GetSlide(i).state;
            if (state == MORVPanelSlide::kSlidingIn || state == MORVPanelSlide::kSlidingOut)
                return false;
        }
        for (const auto& panel : ui::UIManager::Instance().GetPanels())
            if (panel->visible && panel->HasMovers())
                return false;
        return true;
    }
    // Nothing of the close-up moves of itself: no piece or card on its way, no bar sliding.
    static bool AtRest(hom::HOMMinigameBase& game) {
        if (game.IsBusy() || !BarsAtRest())
            return false;
        if (auto* cards = dynamic_cast<hom::HOMMinigameTripeaks*>(&game);
            cards && cards->GetTable() && cards->GetTable()->IsBusy())
            return false;
        return true;
    }
    // A close-up is open whose opening picture is still to be taken.
    bool OpenPictureDue() {
        hom::HOMMinigameOverlay* overlay = autoPictures ? OpenCloseup() : nullptr;
        hom::HOMMinigameHolder* holder = overlay ? overlay->GetHolder() : nullptr;
        hom::HOMMinigameBase* game = holder ? holder->game.get() : nullptr;
        return game && overlay->open && !game->done && !game->IsEnding() &&
               !photographed.count(overlay->GetName() + "_open");
    }
    // The open close-up's checks at rest are still to run, and no message box stands in their way.
    bool RestCheckDue() {
        hom::HOMMinigameOverlay* overlay = checksAtRest ? OpenCloseup() : nullptr;
        hom::HOMMinigameHolder* holder = overlay ? overlay->GetHolder() : nullptr;
        hom::HOMMinigameBase* game = holder ? holder->game.get() : nullptr;
        return game && overlay->open && !game->done && !game->IsEnding() &&
               !restChecked.count(overlay->GetName()) &&
               gameflow::UIPopupManager::Instance().CountOpenPopups(true) == 0;
    }
    // Before the player's next move, the open close-up is pictured as it came to rest, and checked.
    void TakeDueOpenPicture() {
        for (int i = 0; i < 1200 && (OpenPictureDue() || RestCheckDue()); ++i)
            if (!Frame())
                return;
        if (OpenPictureDue() || RestCheckDue())
            pictureProblems.push_back("the close-up " + OpenCloseup()->GetName() +
                                      " did not come to rest for its picture and checks within 20 s");
    }

    // What the automatic pictures found wrong, and every stored picture of the folder that this run (with
    // the names in alsoTaken, taken by an earlier process of the same run) did not compare.
    std::string PictureProblems(const std::set<std::string>& alsoTaken = {}) const {
        std::string out;
        for (const std::string& problem : pictureProblems)
            out += problem + "\n";
        if (!realGL || std::getenv("UPDATE_PLAYTHROUGH_PICTURES"))
            return out;
        namespace fs = std::filesystem;
        for (const auto& file : fs::directory_iterator(fs::path(ENGINE_SOURCE_DIR) / pictureFolder)) {
            const std::string name = file.path().stem().string();
            if (file.path().extension() == ".png" && !compared.count(name) && !alsoTaken.count(name))
                out += "the stored picture " + name + " was not taken\n";
        }
        return out;
    }

    // ---- where the room is drawn after each change of room or close-up

    // Right after each change of the room or close-up shown, and again once it has come to rest, the room
    // lies where it belongs (view_checks.h); at rest the frame shows no black band where the room should
    // be. A fault fails the test at once, naming the place; the frame is kept to look at.
    void CheckViewAfterChange() {
        if (photographing)
            return;
        std::string where;
        hom::HOMRoom* room = nullptr;
        bool atRest = false;
        if (hom::HOMMinigameOverlay* overlay = OpenCloseup()) {
            auto* game = OpenGame<hom::HOMMinigameBase>();
            room = CloseupRoom();
            where = "close-up " + overlay->GetName();
            atRest = room && game && overlay->open && !overlay->animating && !overlay->closeRequested &&
                     gameTime - viewChangedAt >= kSettleSeconds && AtRest(*game);
        } else if ((room = PlayRoom()) != nullptr) {
            where = "room " + room->GetName();
            const int wait = Play()->GetWaitMode();
            bool covered = hom::HOMStoryPlayer::Instance().IsActive() || JournalOpen() ||
                           gameflow::GameFlowManager::Instance().transitions.IsRunning() ||
                           Play()->GetRoomTransition() || Play()->GetScreenTransition() ||
                           (wait != HOMGameState::kWaitNone && wait != HOMGameState::kWaitHeld);
            for (const auto& entry : hom::HOMPopupManager::Instance().GetEntries())
                covered =
                    covered || (entry.overlay && entry.overlay->GetType() != hom::HOMOverlay::kTypeTutorial);
            atRest = !covered && gameTime - viewChangedAt >= kSettleSeconds && BarsAtRest();
        }
        if (!room)
            return;
        const std::string key = where + "@" + std::to_string(reinterpret_cast<uintptr_t>(room));
        if (key != viewShown) {
            viewShown = key;
            viewChangedAt = gameTime;
            viewAtRestSeen = false;
            viewFaulted = ViewFault(where, view_checks::RoomPlacement(*room));
            viewFaulted = ViewFault(where, view_checks::ViewPlacement(Play()->GetView())) || viewFaulted;
            return;
        }
        if (viewAtRestSeen || !atRest)
            return;
        viewAtRestSeen = true;
        if (!viewFaulted) {
            ViewFault(where, view_checks::RoomPlacement(*room));
            ViewFault(where, view_checks::ViewPlacement(Play()->GetView()));
        }
        auto* graphics = dynamic_cast<CapturingGraphics*>(Graphics::Instance());
        if (!realGL || !graphics)
            return;
        photographing = true;
        graphics->wanted = true;
        Frame();
        photographing = false;
        if (graphics->wanted || graphics->captured.empty()) {
            graphics->wanted = false;
            return;
        }
        const Picture seen = Shrink(graphics->captured, 1024, 768);
        const std::vector<uint32_t> frame = std::move(graphics->captured);
        graphics->captured.clear();
        viewsLookedAt.push_back(where);
        namespace fs = std::filesystem;
        std::string file = "view_" + std::to_string(viewsLookedAt.size()) + "_" + where;
        std::replace(file.begin(), file.end(), ' ', '_');
        // PLAYTHROUGH_FRAMES=<folder> keeps each of these frames too, to look at.
        if (const char* frames = std::getenv("PLAYTHROUGH_FRAMES"))
            WriteFrame(fs::path(frames) / (file + ".png"), frame, 1024, 768);
        const std::string band = view_checks::BlackBand(seen.rgb, seen.width, seen.height);
        if (band.empty())
            return;
        const fs::path kept = fs::path(ENGINE_BINARY_DIR) / "tests/playthrough_pictures" / (file + ".png");
        WriteFrame(kept, frame, 1024, 768);
        ViewFault(where, band + " (the frame is in " + kept.string() + ")");
    }
    bool ViewFault(const std::string& where, const std::string& problem) {
        if (!problem.empty())
            ADD_FAILURE() << "after the change to the " << where << " in " << tableName << ": " << problem;
        return !problem.empty();
    }
    // The room or close-up last shown, when it came, whether it was looked at once at rest, and the
    // places whose frames were looked at.
    std::string viewShown;
    float viewChangedAt = 0.0f;
    bool viewAtRestSeen = false;
    bool viewFaulted = false;
    std::vector<std::string> viewsLookedAt;

    // ---- the frames of a slide from room to room

    // While one room slides out and the next slides in, every frame shows no black band: the two rooms and
    // the picture between them cover the screen all the way. The first frame with one fails the test,
    // naming the room, and is kept to look at; PLAYTHROUGH_FRAMES keeps them all.
    void CheckSlideFrame() {
        auto* graphics = dynamic_cast<CapturingGraphics*>(Graphics::Instance());
        if (!realGL || !graphics || photographing)
            return;
        namespace fs = std::filesystem;
        if (slideFrameAsked) {
            // The frame just drawn, asked for by the last one.
            slideFrameAsked = false;
            if (!graphics->captured.empty()) {
                const std::vector<uint32_t> frame = std::move(graphics->captured);
                graphics->captured.clear();
                ++slideFramesLookedAt;
                std::string file = "slide_" + std::to_string(slideFramesLookedAt) + "_" + slideInto;
                if (const char* frames = std::getenv("PLAYTHROUGH_FRAMES"))
                    WriteFrame(fs::path(frames) / (file + ".png"), frame, 1024, 768);
                const Picture seen = Shrink(frame, 1024, 768);
                const std::string band = view_checks::BlackBand(seen.rgb, seen.width, seen.height);
                if (!band.empty() && !slideFaulted) {
                    slideFaulted = true;
                    const fs::path kept =
                        fs::path(ENGINE_BINARY_DIR) / "tests/playthrough_pictures" / (file + ".png");
                    WriteFrame(kept, frame, 1024, 768);
                    ADD_FAILURE() << "while the room slides into " << slideInto << " in " << tableName << ": "
                                  << band << " (the frame is in " << kept.string() << ")";
                }
            }
        }
        // The in-half, drawn once the out-half has ended and it holds the old room.
        auto* pan = Play() && !Play()->GetRoomTransition()
                        ? dynamic_cast<hom::GameTransitionPan*>(Play()->GetScreenTransition())
                        : nullptr;
        if (!pan || !pan->reversed || !pan->oldRoom || pan->IsFinished() || graphics->wanted)
            return;
        graphics->wanted = true;
        slideFrameAsked = true;
        slideInto = pan->roomName;
    }
    bool slideFrameAsked = false;
    bool slideFaulted = false;
    int slideFramesLookedAt = 0;
    std::string slideInto;

    // ---- the hint button, pressed before the steps of a walk

    // The player can press the hint button now: the play screen shows it, and nothing stands over the room
    // but an open close-up that takes clicks; nothing is carried.
    static constexpr const char* kBarsMoving = "the bars are moving";
    bool CanPressHint() { return HintBlockedBy().empty(); }
    // What keeps the player from pressing the hint button now; empty when nothing does.
    std::string HintBlockedBy() {
        MORVHintController* hint =
            MORVGameUI::Exists() ? MORVGameUI::Instance().GetHintController() : nullptr;
        ui::UIWidget* button = hint ? hint->GetButton() : nullptr;
        // A button still charging is greyed out, not hidden: the player waits for it.
        if (!button || !button->IsVisibleInTree() || button->GetRoot()->IsAnimating())
            return "no hint button on screen";
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        if (!Play() || !PlayRoom() || flow.current != Play() || flow.transitions.IsRunning() ||
            (Play()->GetWaitMode() != HOMGameState::kWaitNone &&
             Play()->GetWaitMode() != HOMGameState::kWaitHeld) ||
            Play()->GetRoomTransition() || Play()->GetScreenTransition())
            return "the play screen is changing";
        if (hom::HOMStoryPlayer::Instance().IsActive() || JournalOpen() ||
            gameflow::UIPopupManager::Instance().CountOpenPopups(true) != 0)
            return "a story, the journal or a box is open";
        if (!Holds1("carried:-"))
            return "a thing is carried";
        if (!BarsAtRest())
            return kBarsMoving;
        for (const auto& entry : hom::HOMPopupManager::Instance().GetEntries())
            if (entry.overlay && !entry.overlay->closed &&
                entry.overlay->GetType() != hom::HOMOverlay::kTypeMinigame)
                return "the overlay " + entry.overlay->GetName() + " is open";
        if (hom::HOMMinigameOverlay* overlay = OpenCloseup()) {
            auto* game = OpenGame<hom::HOMMinigameBase>();
            if (!overlay->open || overlay->animating || overlay->closeRequested || !game || game->done ||
                game->IsEnding() || game->IsBusy())
                return "the close-up is busy";
        }
        return std::string();
    }

    // The player's state as far as the hint goes: where, and what the story and the bar hold.
    static std::string HintState() {
        std::string state = WhereName();
        if (HOMGameRMS* store = HOMGameRMS::Instance()) {
            Keywords& keywords = store->GetKeywords();
            if (const int slot = keywords.CurrentSlot(); slot >= 0)
                for (const auto& entry : keywords.GetSet(slot + 1))
                    if (entry.second)
                        state += " " + entry.second->name + "=" + std::to_string(entry.second->value);
        }
        if (hom::HOMInventory* inventory = hom::HOMInventory::Instance())
            for (int i = 0; i < inventory->GetEntryCount(); ++i)
                if (const hom::HOMInventoryEntry* entry = inventory->GetEntry(i); entry && entry->item)
                    state += " " + entry->item->Name + "x" + std::to_string(entry->count);
        return state;
    }

    // The things of the room the player sees (the open close-up's, else the play screen's): how many glow
    // (picked out, lit by a glow that picks nothing, or held by an effect), and where the close-up's pieces
    // stand, whether they show and the picture each shows (some puzzles trade pictures, not pieces).
    struct PieceLook {
        int glowing = 0;
        std::vector<std::tuple<math::Vec2, bool, std::string>> placed;
    };
    static PieceLook LookAtPieces() {
        PieceLook look;
        hom::HOMRoom* closeup = OpenCloseup() ? CloseupRoom() : nullptr;
        hom::HOMRoom* room = closeup ? closeup : PlayRoom();
        if (room)
            for (hom::HOMItem* item : room->items) {
                if (!item)
                    continue;
                look.glowing += item->HasActiveEffect() || item->IsSelected() || item->selected ? 1 : 0;
                if (closeup)
                    look.placed.emplace_back(item->position, item->IsVisible(), item->GetImage());
            }
        return look;
    }

    // Presses the hint button where it is drawn, as a player who waited for its charge, and reads what it
    // names once its sparkles have landed. The ring is then ended and the text cleared, as the player's
    // next click and the text's few seconds would, so that the screen goes on as it would have.
    std::string PressHint(HintAnswer& answer) {
        MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        for (int i = 0; i < 100 && hint->IsBusy(); ++i)
            Frame(util::FrameTimer::kMaxStep);
        if (hint->IsBusy())
            return "the hint button is still busy with its last hint";
        if (ui::UIProgress* meter = hint->GetProgress())
            meter->SetProgress(1.0f);
        Frame();
        // The banner as the player sees it before the press; it comes back after it, so that the walk's
        // pictures show what the player saw.
        const MORVTooltip before = MORVGameUI::Instance().GetTooltip();
        const PieceLook look = LookAtPieces();
        ui::UIWidget* button = hint->GetButton();
        pressingHint = true;
        ClickAt(button->GetPos() + button->GetSize() * 0.5f);
        auto* game = OpenGame<hom::HOMMinigameBase>();
        const PieceLook after = LookAtPieces();
        answer.move = (game && game->IsBusy()) || after.placed != look.placed;
        answer.glow = after.glowing > look.glowing;
        answer.spent = !hint->IsCharged();
        for (int i = 0; i < 120 && hint->GetState() == MORVHintController::kFlying; ++i)
            Frame(i < 10 ? 1.0f / 60.0f : 0.05f);
        pressingHint = false;
        if (hint->GetState() == MORVHintController::kFlying)
            return "the hint's sparkles never landed";
        if (const MORVHintTarget* target = hint->GetTarget(); target && target->item) {
            answer.item = target->item->name;
            answer.inCloseup = CloseupRoom() && target->item->room == CloseupRoom();
        }
        answer.ring = hint->GetState() == MORVHintController::kArrived && hint->GetCircle().IsRunning();
        if (answer.ring) {
            answer.ringOnExit = RingOnExit(hint->GetCircle(), hint->GetTarget());
            if (const MORVHintTarget* target = hint->GetTarget(); target && target->item) {
                answer.ringOnWanting = WantsWhatBarLacks(*target->item);
                if (const std::string held = MORVRoom::HeldItemTaken(*target->item);
                    !held.empty() && !answer.inCloseup && target->item->room == PlayRoom() &&
                    !PlayRoom()->IsExit(*target->item))
                    answer.ringOnTaker =
                        "the hint rings " + target->item->name + ", not the " + held + " in the bar it takes";
            }
            if (const MORVHintTarget* target = hint->GetTarget();
                target && target->kind == MORVRoom::kBarTarget)
                answer.bar = BarThingsAt(target->position);
        }
        hom::HOMRoom* shown = nullptr;
        for (hom::HOMItem* exit : ShownExits(shown))
            answer.toExit = answer.toExit || (hint->GetTarget() && hint->GetTarget()->item == exit);
        answer.text = util::ToNarrow(MORVGameUI::Instance().GetTooltip().text);
        answer.newLine = !answer.text.empty() && MORVGameUI::Instance().GetTooltip().text != before.text;
        if (!answer.text.empty()) {
            // Shown in the player's language: the string table's text for the id, not the id itself.
            const std::wstring wanted = lang::StrMan::Instance().GetTextW(util::ToWide(answer.text));
            ui::UIWidget* shown = FindWidget("game_screen/tooltip_text");
            if (wanted.empty())
                return "the hint's text " + answer.text + " has no string in this language";
            if (!shown || shown->textBox.GetDisplayText() != wanted)
                return "the hint's text " + answer.text + " is not shown as this language's string";
        }
        // PLAYTHROUGH_FRAMES=<folder> keeps the screen with the hint's ring and line too, to look at.
        if (const char* frames = std::getenv("PLAYTHROUGH_FRAMES"); frames && realGL) {
            // The ring grown to its size.
            for (int i = 0; i < 15; ++i)
                Frame();
            if (auto* graphics = dynamic_cast<CapturingGraphics*>(Graphics::Instance())) {
                graphics->wanted = true;
                Frame();
                const std::string name = "hint_" + std::to_string(hintsPressed) + "_" + WhereName();
                WriteFrame(std::filesystem::path(frames) / (name + ".png"), graphics->captured, 1024, 768);
                graphics->captured.clear();
            }
        }
        // The player reads it, and goes on once the button has filled again and its sparkles are gone.
        if (hint->GetState() == MORVHintController::kArrived)
            hint->ShowHint(nullptr);
        MORVGameUI::Instance().ShowTooltip(std::string(), 0.1f, 100);
        if (ui::UIProgress* meter = hint->GetProgress())
            meter->SetProgress(1.0f);
        auto sparkling = [hint] {
            for (part2d::ParticleSystem* system :
                 {hint->GetTrail(), hint->GetRingSystem(), hint->GetRefill()})
                if (system && system->GetLiveCount() > 0)
                    return true;
            return false;
        };
        Frame();
        for (int i = 0; i < 60 && (hint->IsBusy() || sparkling()); ++i)
            Frame(util::FrameTimer::kMaxStep);
        if (!before.text.empty() && before.duration > before.elapsed)
            MORVGameUI::Instance().ShowTooltipW(before.text, before.duration - before.elapsed,
                                                before.priority);
        ++hintsPressed;
        return std::string();
    }

    // Empty when the hint shows the player something and names a step of the story still open; else what
    // is wrong with it.
    std::string CheckHint(const HintAnswer& answer) {
        if (!answer.ShowsSomething())
            return "the hint showed nothing: no new line, ring, glow or move";
        if (!answer.ringOnExit.empty())
            return answer.ringOnExit;
        if (!answer.ringOnWanting.empty())
            return answer.ringOnWanting;
        if (!answer.ringOnTaker.empty())
            return answer.ringOnTaker;
        // Two held things that make a thing of the story come first, rung in the bar (together when they
        // lie side by side, else the first).
        if (const auto pair = PairReadyInBar(); !pair.empty() && !answer.inCloseup) {
            const bool rung = std::any_of(answer.bar.begin(), answer.bar.end(), [&](const std::string& held) {
                return held == pair.front() || held == pair.back();
            });
            if (!rung || !MadeInBar(answer.text))
                return "the bar's " + pair.front() + " and " + pair.back() +
                       " make a thing of the story, yet the hint did not ring them";
        }
        // A line that says to bring a held thing: that thing is rung in the bar, or the way to its step.
        if (const std::string held = HeldNamedBy(answer.text);
            !held.empty() && !answer.toExit && (answer.bar.size() != 1 || answer.bar[0] != held))
            return "the hint names " + answer.text + " but does not ring the " + held + " in the bar";
        if (const std::string covered = ExitUnderBanner(); !covered.empty())
            return covered;
        const bool nothing = answer.newLine && answer.text == "NO_HINTS_HERE";
        if (nothing && answer.spent)
            return "the hint said there is nothing to look for, yet spent its charge";
        if (nothing && !answer.ring && !answer.glow && !answer.move)
            return "the hint names nothing while the story goes on";
        // The way to another room: its line names the step there, and a line for a step in another room
        // comes with the way there.
        if (answer.toExit && !answer.newLine)
            return "the hint rings the exit " + answer.item + " without a line naming the step beyond it";
        // A step of the bar (two held things dropped one on the other) is rung where they lie.
        if (answer.newLine && !answer.ring && MadeInBar(answer.text))
            return "the hint names " + answer.text + ", a step of the bar, but rings nothing there";
        if (const std::string elsewhere = StepRoomOf(answer.text); answer.newLine && !answer.toExit &&
                                                                   !elsewhere.empty() && PlayRoom() &&
                                                                   elsewhere != PlayRoom()->GetName())
            return "the hint sends the player to " + elsewhere + " but rings no exit on the way";
        auto check = [&](const std::string& name) -> std::string {
            for (const HintMeaning& meaning : *hintMeanings) {
                if (name != meaning.hint)
                    continue;
                std::stringstream checks(meaning.doneWhen);
                for (std::string done; std::getline(checks, done, '|');)
                    if (Holds1(done))
                        return "the hint names " + name + ", whose step is done (" + done + ")";
                return std::string();
            }
            return "the hint names " + name + ", which the walk does not know: add it to the walk's hints";
        };
        // A piece of the open close-up: the close-up is the step, open and not solved.
        std::string problem;
        if (!answer.item.empty() && !answer.inCloseup && !answer.toExit)
            problem = check(answer.item);
        if (problem.empty() && answer.newLine && answer.text != "NO_HINTS_HERE")
            problem = check(answer.text);
        return problem;
    }

    // The room of the story step a hint's line from elsewhere names: the first room of the hint whose
    // default text it is (infos/hints.lua); empty for any other line.
    static std::string StepRoomOf(const std::string& text) {
        std::string room;
        HintData::Instance().records.ForEach([&](HintInfo* hint) {
            if (hint && room.empty() && hint->DefaultDesc == text && hint->RoomCount > 0)
                room = hint->Room[0];
        });
        return room;
    }

    // A thing the player can do nothing with but bring it something from the bar (no action of its own,
    // nothing to take, no one to talk to; a combination rule names it), while the bar holds nothing it
    // takes now: what it is and what it wants. Empty for any other thing.
    static std::string WantsWhatBarLacks(const hom::HOMItem& thing) {
        const ItemInfo* data = thing.data;
        const std::string kind = thing.GetKindName();
        if (!data || !data->OnUse.empty() || data->IsInventory || (!kind.empty() && kind != "sprite"))
            return std::string();
        hom::HOMInventory* bar = hom::HOMInventory::Instance();
        std::string wanted;
        bool takes = false;
        CombinationData::Instance().records.ForEach([&](CombinationInfo* rule) {
            const bool first = rule && hom::EqualNoCase(rule->ItemA, data->Name);
            if (!rule || (!first && !hom::EqualNoCase(rule->ItemB, data->Name)))
                return;
            const std::string& other = first ? rule->ItemB : rule->ItemA;
            const ItemInfo* otherData = ItemData::Instance().Find(other);
            if (!otherData || !otherData->IsInventory)
                return;
            wanted += (wanted.empty() ? "" : " or ") + other;
            const bool story =
                rule->Prerequisite.empty() || HOMGameRMS::Instance()->TestKeywords(rule->Prerequisite);
            takes = takes || (bar && bar->HasItem(other, true, true) && story);
        });
        if (wanted.empty() || takes)
            return std::string();
        return "the hint's ring stands on " + thing.name + ", which wants " + wanted +
               " from the bar, and the bar holds none it takes now";
    }

    // The held things whose bar slots a ring in the bar at the point stands on: the one under it, or the
    // two it lies between.
    static std::vector<std::string> BarThingsAt(const math::Vec2& at) {
        std::vector<std::string> held;
        hom::HOMInventory* bar = hom::HOMInventory::Instance();
        for (int i = 0; bar && i < bar->GetEntryCount(); ++i) {
            const hom::HOMInventoryEntry* entry = bar->GetEntry(i);
            math::Vec2 slot;
            if (entry && entry->item && bar->GetEntryPosition(slot, entry, true, nullptr) &&
                std::abs(slot.x - at.x) <= MORVRoom::kBarRingSpan * 0.5f &&
                std::abs(slot.y - at.y) <= MORVRoom::kBarRingSpan * 0.5f)
                held.push_back(entry->item->Name);
        }
        return held;
    }
    // Two held things a rule makes a thing of the story of (one with a hint named after it) now; empty
    // when the bar holds no such pair.
    static std::vector<std::string> PairReadyInBar() {
        std::vector<std::string> pair;
        hom::HOMInventory* bar = hom::HOMInventory::Instance();
        CombinationData::Instance().records.ForEach([&](CombinationInfo* rule) {
            const ItemInfo* a = rule ? ItemData::Instance().Find(rule->ItemA) : nullptr;
            const ItemInfo* b = rule ? ItemData::Instance().Find(rule->ItemB) : nullptr;
            if (!pair.empty() || !a || !b || !a->IsInventory || !b->IsInventory || !bar ||
                !HintData::Instance().Find(rule->Result))
                return;
            if (bar->HasItem(a->Name, true, true) && bar->HasItem(b->Name, true, true) &&
                (rule->Prerequisite.empty() || HOMGameRMS::Instance()->TestKeywords(rule->Prerequisite)))
                pair = {a->Name, b->Name};
        });
        return pair;
    }
    // The held thing a line says to bring somewhere: the line is a text of a hint named
    // "<held>><thing>" (infos/hints.lua); empty for any other line.
    static std::string HeldNamedBy(const std::string& text) {
        std::string held;
        HintData::Instance().records.ForEach([&](HintInfo* hint) {
            const size_t mark = hint ? hint->Name.find('>') : std::string::npos;
            if (!held.empty() || mark == std::string::npos)
                return;
            bool names = hint->DefaultDesc == text;
            for (int i = 0; i < hint->RoomCount; ++i)
                names = names || hint->RoomDesc[size_t(i)] == text;
            if (names)
                held = hint->Name.substr(0, mark);
        });
        return held;
    }

    // The line is the text of a hint named after a thing two held things make (infos/combinations.lua),
    // with no room of its own: a step done in the bar.
    static bool MadeInBar(const std::string& text) {
        bool made = false;
        HintData::Instance().records.ForEach([&](HintInfo* hint) {
            if (!hint || made || hint->DefaultDesc != text || hint->RoomCount > 0)
                return;
            CombinationData::Instance().records.ForEach([&](CombinationInfo* rule) {
                const ItemInfo* a = rule ? ItemData::Instance().Find(rule->ItemA) : nullptr;
                const ItemInfo* b = rule ? ItemData::Instance().Find(rule->ItemB) : nullptr;
                made = made || (a && b && a->IsInventory && b->IsInventory && rule->Result == hint->Name);
            });
        });
        return made;
    }

    // The shown room's exits: things whose cursor points a way out, visible and taking clicks.
    static std::vector<hom::HOMItem*> ShownExits(hom::HOMRoom*& room) {
        room = OpenCloseup() ? CloseupRoom() : PlayRoom();
        std::vector<hom::HOMItem*> exits;
        if (room)
            for (hom::HOMItem* item : room->items)
                if (item && item->data && item->IsVisible() && item->IsActive() && !item->IsDeleted())
                    for (const char* way : {"up", "down", "left", "right"})
                        if (item->data->Cursor == way)
                            exits.push_back(item);
        return exits;
    }
    // A ring for a thing other than an exit that an exit spoils: a click at the ring's middle reaches the
    // exit, or the exit's middle lies inside the ring. Empty when none does.
    static std::string RingOnExit(const MORVHintCircle& circle, const MORVHintTarget* target) {
        hom::HOMRoom* room = nullptr;
        hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
        const float radius = std::max(circle.radius, circle.targetRadius);
        for (hom::HOMItem* exit : ShownExits(room)) {
            if (target && target->item == exit)
                continue;
            const math::Vec2 middle = exit->position + exit->size * 0.5f - room->offset;
            const math::Vec2 d = (middle - circle.centre) * (1.0f / std::max(radius, 1e-4f));
            if (d.x * d.x + d.y * d.y <= 1.0f ||
                (drag && drag->FindTarget(circle.centre, room, false) == exit))
                return "the hint's ring stands on the exit " + exit->name;
        }
        return std::string();
    }
    // An exit of the shown room under the game screen's banner, where the hint's lines show; empty when none.
    static std::string ExitUnderBanner() {
        ui::UIWidget* banner = FindWidget("game_screen/panel_tooltip");
        if (!banner)
            return std::string();
        const math::Vec2 top = banner->GetPos();
        const math::Vec2 bottom = top + banner->GetSize();
        hom::HOMRoom* room = nullptr;
        for (hom::HOMItem* exit : ShownExits(room)) {
            const math::Vec2 a = exit->position - room->offset;
            const math::Vec2 b = a + exit->size;
            if (a.x < bottom.x && b.x > top.x && a.y < bottom.y && b.y > top.y)
                return "the banner covers the exit " + exit->name;
        }
        return std::string();
    }

    // ---- what the banner says on its own

    // Every frame of a walk that knows its hints: a hint's line the banner takes up for a step already
    // done (a line the story left over) is kept for the walk's failure. A close-up's own line, shown while
    // it is open, is its goal until it closes.
    void WatchBanner() {
        if (!hintMeanings || pressingHint || !MORVGameUI::Exists())
            return;
        const MORVTooltip& banner = MORVGameUI::Instance().GetTooltip();
        const bool taken = banner.text != watchedBanner || banner.elapsed < watchedElapsed;
        watchedBanner = banner.text;
        watchedElapsed = banner.elapsed;
        if (!taken || banner.text.empty() || !staleBanner.empty())
            return;
        const std::string id = util::ToNarrow(banner.text);
        if (auto* game = OpenGame<hom::HOMMinigameBase>(); game && game->record && game->record->HintID == id)
            return;
        for (const HintMeaning& meaning : *hintMeanings) {
            if (id != meaning.hint)
                continue;
            std::stringstream checks(meaning.doneWhen);
            for (std::string done; std::getline(checks, done, '|');)
                if (Holds1(done))
                    staleBanner = "the banner showed " + id + ", whose step is done (" + done + ")";
        }
    }

    // Before a step: the hint button pressed, once in each state of the story and of the place.
    std::string HintBeforeStep() {
        if (!hintMeanings)
            return std::string();
        // A bar sliding back after a close-up is waited for, as a player would.
        for (int i = 0; i < 60 && HintBlockedBy() == kBarsMoving; ++i)
            Frame();
        if (const std::string blocked = HintBlockedBy(); !blocked.empty()) {
            if (std::getenv("PLAYTHROUGH_TRACE"))
                std::printf("[ NO HINT  ] %s\n", blocked.c_str());
            return std::string();
        }
        // The pictures due are taken first, without the hint's sparkles and text.
        for (int i = 0; i < 200 && autoPictures && PlayRoom() && !OpenCloseup() &&
                        !photographed.count("room_" + PlayRoom()->GetName());
             ++i)
            Frame();
        TakeDueOpenPicture();
        if (!CanPressHint())
            return std::string();
        const std::string state = HintState();
        if (state == lastHintState)
            return std::string();
        lastHintState = state;
        return PressAndCheckHint(WhereName());
    }

    // Presses the hint and checks its answer: empty when it shows something and names a step still open,
    // else what is wrong with it and what it showed. The trace names the place.
    std::string PressAndCheckHint(const std::string& where) {
        HintAnswer answer;
        std::string problem = PressHint(answer);
        if (problem.empty())
            problem = CheckHint(answer);
        if (std::getenv("PLAYTHROUGH_TRACE"))
            std::printf("[ HINT     ] %s: %s\n", where.c_str(), answer.Describe().c_str());
        return problem.empty() ? problem : problem + " (the hint showed " + answer.Describe() + ")";
    }

    // ---- what a save keeps

    // The player's state as lines of text: room, inventory, keywords of the profile, journal pages,
    // goals, tutorial step and the mini-games' stored records.
    static std::string Snapshot() {
        std::vector<std::string> lines;
        lines.push_back("room " + (PlayRoom() ? PlayRoom()->GetName() : std::string("-")));
        if (hom::HOMInventory* inventory = hom::HOMInventory::Instance())
            for (int i = 0; i < inventory->GetEntryCount(); ++i)
                if (const hom::HOMInventoryEntry* entry = inventory->GetEntry(i); entry && entry->item)
                    lines.push_back("inventory " + entry->item->Name + " " + std::to_string(entry->count));
        if (HOMGameRMS* store = HOMGameRMS::Instance()) {
            Keywords& keywords = store->GetKeywords();
            if (const int slot = keywords.CurrentSlot(); slot >= 0)
                for (const auto& entry : keywords.GetSet(slot + 1))
                    if (entry.second)
                        lines.push_back("keyword " + entry.second->name + " " +
                                        std::to_string(entry.second->value));
        }
        if (hom::HOMJournal* journal = hom::HOMJournal::Current())
            for (const auto& entry : journal->entries) {
                std::string pages;
                for (int32_t state : entry->pageStates)
                    pages += " " + std::to_string(state);
                lines.push_back("journal " + entry->GetID() + pages);
            }
        if (hom::HOMGoalTracker* goals = hom::HOMGoalTracker::Instance())
            for (const GoalInfo* goal : goals->activeGoals)
                lines.push_back("goal " + goal->Name + (goals->DoneMet(goal) ? " done" : " open"));
        lines.push_back("tutorial " + hom::SavedTutorialStep());
        for (hom::HOMMinigameSaveRecord* record : hom::HOMMinigameSaveData::Instance().GetRecords())
            if (record && !record->invalid)
                lines.push_back("minigame " + record->GetKey());
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines)
            out += line + "\n";
        return out;
    }

    // ---- the runner

    std::string LastLogLines() {
        const std::string text = harness->LogText();
        std::vector<std::string> lines;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::string out;
        for (size_t i = lines.size() > kLogLines ? lines.size() - kLogLines : 0; i < lines.size(); ++i)
            out += "  | " + lines[i] + "\n";
        return out;
    }
    // The log's faults (LogFaults below), one line each; empty when there is none.
    std::string LogFaults() {
        std::string out;
        std::stringstream in(harness->LogText());
        for (std::string line; std::getline(in, line);) {
            if (!ReportsAFault(line))
                continue;
            if (!IsLetThrough(line))
                out += "  | " + line + "\n";
        }
        return out;
    }

    std::string Failure(size_t index, const Step& step, const std::string& what) {
        std::ostringstream out;
        out << "play-through step " << index + 1 << " of " << tableName << " (" << ActName(step.act) << " "
            << step.target << ") in room " << WhereName() << ": " << what << "\n(tutorial step "
            << TutorialStep() << ", room wait " << (Play() ? Play()->GetWaitMode() : -1) << ", screen change "
            << (gameflow::GameFlowManager::Instance().transitions.IsRunning() ? "running" : "none")
            << ", popups shown:";
        for (const auto& popup : gameflow::UIPopupManager::Instance().GetPopups())
            if (popup && popup->IsVisible())
                out << " " << popup->GetName();
        out << ", overlays:";
        for (const auto& entry : hom::HOMPopupManager::Instance().GetEntries())
            if (entry.overlay)
                out << " " << entry.overlay->GetName() << "/" << entry.overlay->GetType()
                    << (entry.overlay->closed ? "(closed)" : "");
        if (PlayRoom())
            out << ", room input " << (PlayRoom()->inputBlocked ? "blocked" : "open");
        out << ", input locks:";
        for (int lock = 0; lock < hom::HOMCursorManager::kLockCount; ++lock)
            out << " " << hom::HOMCursorManager::Instance().GetLock(lock);
        out << ")\nlast log lines:\n" << LastLogLines();
        return out.str();
    }

    // Does the step; empty when its result came, else the failure's message.
    std::string RunStep(size_t index, const Step& step) {
        // What a step sets off at random (a close-up's shuffle, a lock's first turn) comes out alike on every
        // run, however many frames a busy machine put before it: the pictures compared must repeat.
        util::SeedRand(uint32_t(index) + 1);
        util::Random::Instance().Seed(uint32_t(index) + 1);
        TakeDueOpenPicture();
        math::Vec2 at;
        std::string problem;
        switch (step.act) {
        case Act::kClick:
            problem = Locate(step.target, at);
            if (problem.empty())
                ClickAt(at);
            break;
        case Act::kWidget:
            problem = LocateWidget(step.target, at);
            if (problem.empty())
                ClickAt(at);
            break;
        case Act::kUse:
        case Act::kCombine: {
            const size_t arrow = step.target.find('>');
            problem = LocateSlot(step.target.substr(0, arrow), at);
            if (!problem.empty())
                break;
            ClickAt(at);
            if (!hom::HOMDragItem::Instance() || !hom::HOMDragItem::Instance()->GetCarried()) {
                problem = step.target.substr(0, arrow) + " did not come onto the cursor";
                break;
            }
            if (step.act == Act::kCombine)
                problem = LocateSlot(step.target.substr(arrow + 1), at);
            else
                problem = Locate(step.target.substr(arrow + 1), at, true);
            if (problem.empty())
                ClickAt(at);
            break;
        }
        case Act::kMiss:
            problem = LocateGround(at);
            if (problem.empty())
                ClickAt(at);
            break;
        case Act::kLeave:
            problem = LocateBeside(at);
            if (problem.empty())
                ClickAt(at);
            break;
        case Act::kPutBack:
            UntilRoomListens();
            MoveTo(math::Vec2(0.5f, 0.4f));
            harness->Button(1, true);
            Frame();
            harness->Button(1, false);
            Frame();
            break;
        case Act::kType: {
            std::u16string text(step.target.begin(), step.target.end());
            harness->Type(text);
            Frame();
            break;
        }
        case Act::kKey: {
            // "code" or "codexcount".
            const size_t times = step.target.find('x');
            const int code = std::stoi(step.target.substr(0, times));
            const int count = times == std::string::npos ? 1 : std::stoi(step.target.substr(times + 1));
            for (int i = 0; i < count; ++i) {
                harness->KeyDown(code);
                Frame();
                harness->KeyUp(code);
                Frame();
            }
            break;
        }
        case Act::kFindListed:
            problem = FindListed();
            break;
        case Act::kFindPairs:
            problem = FindPairs();
            break;
        case Act::kRepeatTune:
            problem = RepeatTune();
            break;
        case Act::kSwapHome:
            problem = SwapHome();
            break;
        case Act::kBalance:
            problem = Balance();
            break;
        case Act::kSlide:
            problem = Slide(step.target);
            break;
        case Act::kTurnHome:
            problem = TurnHome();
            break;
        case Act::kTurn:
            problem = Turn(step.target);
            break;
        case Act::kPullOnTime:
            problem = PullOnTime();
            break;
        case Act::kSkip:
            problem = SkipWhenCharged();
            break;
        case Act::kPicture:
            // The checks say when the screen is ready for its picture.
            if (!WaitFor(step.expect))
                return Failure(index, step, "expected " + step.expect + " before the picture, not reached");
            problem = LookAt(step.target);
            break;
        case Act::kUntangle:
            problem = PlayDragged<hom::HOMMinigameUntangle>("knots", drag_play::PlayUntangle);
            break;
        case Act::kTrace:
            problem = PlayDragged<hom::HOMMinigameTraceLine>("route", drag_play::PlayTrace);
            break;
        case Act::kInk:
            problem = PlayDragged<hom::HOMMinigameInkBlot>("ink", drag_play::PlayInk);
            break;
        case Act::kFitPieces:
            problem = PlayDragged<hom::HOMMinigamePuzzleBase>("physics", drag_play::PlayPieces);
            break;
        case Act::kWait:
        case Act::kPending:
            break;
        }
        if (!problem.empty())
            return Failure(index, step, problem);
        if (!WaitFor(step.expect))
            return Failure(index, step, "expected " + step.expect + ", not reached");
        return std::string();
    }

    // Runs the table; the steps pending are printed and kept. Empty when every step came through.
    std::string Run(const std::string& name, const std::vector<Step>& steps) {
        tableName = name;
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            if (step.act == Act::kPending) {
                pending.push_back(step.expect + ": " + step.target);
                std::printf("[ PENDING  ] %s (%s)\n", step.expect.c_str(), step.target.c_str());
                continue;
            }
            if (std::string problem = HintBeforeStep(); !problem.empty())
                return Failure(i, step, "before the step, " + problem);
            if (std::string failure = RunStep(i, step); !failure.empty())
                return failure;
            if (std::string problem = CheckAfterStep(step); !problem.empty())
                return Failure(i, step, problem);
            if (!staleBanner.empty())
                return Failure(i, step, staleBanner);
            stepsDone.insert(step.target);
            if (std::getenv("PLAYTHROUGH_TRACE"))
                std::printf("[ STEP     ] %zu %s %s -> room %s, tutorial %s, cursor empty %d\n", i + 1,
                            ActName(step.act), step.target.c_str(), WhereName().c_str(),
                            TutorialStep().c_str(), int(Holds1("carried:-")));
        }
        return std::string();
    }

    // The figures of a run: wall time, frames and the process's peak memory.
    void PrintFigures(const char* what, std::chrono::steady_clock::time_point start) const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("[ FIGURES  ] %s: %.1f s wall time, %d frames, peak memory %ld MiB, %zu steps pending, "
                    "%d hints\n",
                    what, seconds, frames, usage.ru_maxrss / 1024, pending.size(), hintsPressed);
    }

    bool realGL = false;
    bool quit = false;
    int frames = 0;
    // Stored pictures, under the source tree.
    std::string pictureFolder = "tests/playthrough/pictures";
    bool autoPictures = false;
    bool photographing = false;
    // Seconds of game time run, and when the open close-up was first seen solved (-1: not solved).
    float gameTime = 0.0f;
    float solvedSince = -1.0f;
    // When the open close-up's opening ended (-1: still opening), and how long it then has to settle.
    float openedAt = -1.0f;
    std::string openedName;
    // The test's checks at rest: on when it has some; the close-ups checked, and since when the open one
    // has stood at rest with no box over it (-1: not at rest).
    bool checksAtRest = false;
    std::set<std::string> restChecked;
    float quietSince = -1.0f;
    static constexpr float kSettleSeconds = 1.0f;
    // The play screen's room and when it became so.
    std::string arrivedIn;
    float arrivedAt = 0.0f;
    std::set<std::string> photographed;
    std::set<std::string> compared;
    std::vector<std::string> pictureProblems;
    std::vector<std::string> restProblems;
    // Lines the screen must never show, looked for at every frame (another language's that the chosen one
    // does not share); those seen, once each, with where.
    std::set<std::wstring> foreignLines;
    std::set<std::wstring> foreignSeen;
    std::vector<std::string> foreignProblems;
    std::string tableName;
    std::vector<std::string> pending;
    // The hint walk: on when the walk knows its hints; the targets of the steps done, and the state the
    // hint button was last pressed in.
    const std::vector<HintMeaning>* hintMeanings = nullptr;
    std::set<std::string> stepsDone;
    std::string lastHintState;
    int hintsPressed = 0;
    // The banner as the last frame left it, and the first line it took up for a step done.
    bool pressingHint = false;
    std::wstring watchedBanner;
    float watchedElapsed = -1.0f;
    std::string staleBanner;
};

} // namespace playthrough
