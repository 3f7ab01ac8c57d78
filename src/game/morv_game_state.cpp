/*
 * Runs the play screen: it loads rooms, drives the HUD, turns input into pause menus, hints and
 * developer tools, and answers console commands. Enter binds the widgets and starts the play
 * clock. After that Update advances the panels, the clock, the exit label and the pickup message
 * each frame, while UpdateHUD steps the first tutorial. The anonymous helpers serve as menu
 * callbacks, read the marks kept in the profile and work out which room an exit leads to, and
 * hints build on that to find a way through the rooms. Overlays are created here and then handed
 * to the popup manager's queue.
 */
#include "game/morv_game_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "app/game_application.h"
#include "cutscene/tutorial.h"
#include "foundation/frame_timer.h"
#include "foundation/hash.h"
#include "foundation/input_host.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/scripthelper.h"
#include "foundation/state_cache.h"
#include "foundation/string_util.h"
#include "game/morv_chapter_overlay.h"
#include "game/morv_cheat_panels.h"
#include "game/morv_credit_state.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "game/morv_journal_ui.h"
#include "game/morv_pause_panel.h"
#include "game/morv_room.h"
#include "game/morv_strategy_ui.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "graphics/font.h"
#include "graphics/strman.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_story.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/data/hom_scene_data.h"
#include "hom/data/keyword_def_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_factory.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_tutorial_overlay.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {
// Key codes as OnKeyDown receives them; both match the ASCII values, as do the letters in
// HandleDeveloperKey.
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr float kPickupSeconds = 1.0f;
constexpr float kSetMessageSeconds = 1.0f;
// The exit tooltip sits this far from the pointer.
constexpr float kLabelOffsetX = 0.016f;
// Added to the pointer's y for the default label and subtracted for a "down" exit, so that label
// lies on the other side of the pointer.
constexpr float kLabelOffsetY = 0.04f;
// Applies to a "left" exit only. There the offset goes to the label's left edge, while
// kLabelOffsetX shifts a centred label.
constexpr float kLabelOffsetLeft = 0.04f;

// The label's plate shows only with a name on it.
void ClearExitLabel(ui::UIWidget& label) {
    label.SetText(std::string());
    label.visible = false;
}

hom::HOMPopupManager& Popups() {
    return hom::HOMPopupManager::Instance();
}

bool StoryOverlayOpen() {
    return Popups().FindOverlay(std::string(), hom::HOMOverlay::kTypeStory, nullptr) != nullptr;
}

// Rounding the frame timer down to whole seconds lets Update see a new second by comparing two
// integers.
int WholeSeconds() {
    return int(std::floor(util::FrameTimer::Instance().GetTotalTime()));
}

void WarnMissing(const std::string& widget, const std::string& panel) {
    // The joined pieces lack a blank before "in"; the log has always read so.
    ELOG(MSG_WARNING) << "Can't find widget " << widget << "in panel " << panel;
}

// Gives null for an unknown popup as well as for one without a panel. BindRelease accepts that
// null and logs the widget as missing.
ui::UIWidget* PopupPanel(const std::string& name) {
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(name);
    return popup ? popup->GetPanel() : nullptr;
}

// Binds the release of the panel's widget, or says which one is missing.
void BindRelease(ui::UIWidget* panel, const std::string& panelName, const std::string& widgetName,
                 ui::UIEventCallback::Function function, void* object) {
    ui::UIWidget* widget = panel ? panel->FindChild(widgetName) : nullptr;
    if (!widget) {
        WarnMissing(widgetName, panelName);
        return;
    }
    widget->callbacks[ui::kEventLmbRelease] = {object, function};
}

// The state is found by name and then compared with the flow's current one, so a game screen that
// exists but is not showing also gives null. The menu callbacks rely on this to tell the game from
// the main menu.
MORVGameState* CurrentGameScreen() {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    auto* state = dynamic_cast<MORVGameState*>(flow.Find(MORVGameState::kStateName));
    return state && flow.current == state ? state : nullptr;
}

void OnSettingsResume(void*, int, ui::UIWidget*) {
    Popups().ClosePopup("settings");
    // The settings menu is reached from the main menu too; only the game screen has a pause menu.
    if (CurrentGameScreen())
        MORVPausePanel::Instance().Open();
}

void OnPauseResume(void*, int, ui::UIWidget*) {
    Popups().ClosePopup("pause");
}

// The state change is asked for first and the popups are closed after it. When the game screen is
// not current, only the closing happens.
void OnPauseMainMenu(void*, int, ui::UIWidget*) {
    if (MORVGameState* state = CurrentGameScreen())
        state->RequestStateChange("MainMenu", 1.0f, false);
    Popups().CloseAll(true);
}

// The pause menu closes before the settings open; OnSettingsResume opens it again on the way back,
// so the two are not stacked.
void OnPauseSettings(void*, int, ui::UIWidget*) {
    Popups().ClosePopup("pause");
    Popups().OpenPopup("settings", true, 0);
}

void OnPauseHelp(void*, int, ui::UIWidget*) {
    Popups().ClosePopup("pause");
    if (hom::HOMHelpUI* help = hom::HOMHelpUI::Instance())
        help->OpenFirst();
}

void OnPauseStrategyGuide(void*, int, ui::UIWidget*) {
    Popups().ClosePopup("pause");
    MORVStrategyUI::Instance().Open();
}

// Set as the story player's end callback in Enter, with HidePanels as its start callback. Both
// must name the same three panels, or one would stay hidden after a story.
void ShowPanels(void*) {
    for (int i : {MORVGameUI::kBottom, MORVGameUI::kLeftBar, MORVGameUI::kRightBar})
        MORVGameUI::Instance().ShowPanel(i);
}

void HidePanels(void*) {
    for (int i : {MORVGameUI::kBottom, MORVGameUI::kLeftBar, MORVGameUI::kRightBar})
        MORVGameUI::Instance().HidePanel(i);
}

GameRMS* Store() {
    return GameRMS::Instance();
}

// Without a store this gives 0, the same as a mark that was not set. Callers therefore treat a
// missing store like a new profile.
int ProfileInt(int index) {
    GameRMS* store = Store();
    return store ? store->GetProfileInt(index) : 0;
}

void SetProfileInt(int index, int value) {
    if (GameRMS* store = Store())
        store->SetProfileInt(index, value);
}

// Keywords a story step sets that saves from before the step set them lack, and the journal entry the
// same step added, which such a save holds: reading the note put it in the journal long before it also
// marked the note read, and without the mark the hint button sends the player back to the note.
constexpr std::pair<const char*, const char*> kKeywordsFromJournal[] = {{"jn001", "rm001_note_taken"}};

// Enter calls this before it rebuilds the goals and before the base class enters, so both start
// from the completed keywords. A keyword already set is skipped, which makes repeated calls
// harmless.
void DeriveKeywordsFromJournal() {
    HOMGameRMS* store = HOMGameRMS::Instance();
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    if (!store || !journal)
        return;
    for (const auto& [entry, keyword] : kKeywordsFromJournal)
        if (journal->FindEntry(entry, nullptr) && !store->TestKeywords(keyword))
            store->SetKeywords(keyword, false, nullptr, true);
}

// The room an exit leads to: its data's first MetaData entry "room[X]" gives X; empty for a thing that is
// no exit.
std::string ExitDestination(const ItemInfo* data) {
    if (!data || data->MetaData.empty() || data->MetaData.front().find("room") == std::string::npos)
        return std::string();
    const std::string& entry = data->MetaData.front();
    // For "room[rm002]" the search finds the opening bracket at 4 and the closing one at 10, so
    // the substring from 5 with length 5 is "rm002". The search starts at 1, so a bracket in the
    // very first place does not count.
    const size_t open = entry.find('[', 1);
    const size_t close = entry.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close <= open)
        return std::string();
    return entry.substr(open + 1, close - open - 1);
}

// The rooms a room's exits lead to, read from its file without loading the room.
std::vector<std::string> RoomExits(const std::string& roomName) {
    // Stays empty when the room is unknown, has no file or its script state cannot be had, so a
    // search simply finds no way on from that room. The order follows the layers, and a
    // destination reached by two exits is listed once.
    std::vector<std::string> out;
    const RoomInfo* record = RoomData::Instance().Find(roomName);
    if (!record || record->File.empty())
        return out;
    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState(record->File, false);
    if (!state)
        return out;
    {
        // The Lua objects live in this inner block so that they are destroyed before ReleaseState
        // gives the state back; they must not outlive it.
        script::LuaObject layers;
        script::GetGlobal(layers, state, "Layers");
        const int count = layers.IsTable() ? layers.GetCount() : 0;
        // Lua arrays count from 1, hence the range 1 to count inclusive. A "Layers" that is not a
        // table gives a count of 0 and the loop does not run.
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject layer = layers.GetByIndex(i);
            if (!layer.IsTable())
                continue;
            // A layer's Name is a spec that the item factory splits into parts; only the item name
            // is needed here, to look up its data. An item without data counts as no exit.
            std::string spec;
            script::GetString(spec, layer, "Name", std::string());
            std::string name, kind, extra;
            hom::HOMItemFactory::ParseSpec(spec, name, kind, extra);
            const std::string to = ExitDestination(ItemData::Instance().Find(name));
            if (!to.empty() && std::find(out.begin(), out.end(), to) == out.end())
                out.push_back(to);
        }
    }
    cache.ReleaseState(state);
    return out;
}
// The rule that makes the named item of two held ones; null when none does.
const CombinationInfo* MadeInBar(const std::string& made) {
    // The callback cannot stop ForEach, so the test on found makes the first match win and passes
    // over the later ones. Both parts must have data and be inventory items, which leaves out
    // rules that use a thing in the scene.
    const CombinationInfo* found = nullptr;
    CombinationData::Instance().records.ForEach([&](CombinationInfo* rule) {
        if (!found && rule && hom::EqualNoCase(rule->Result, made)) {
            const ItemInfo* a = ItemData::Instance().Find(rule->ItemA);
            const ItemInfo* b = ItemData::Instance().Find(rule->ItemB);
            if (a && b && a->IsInventory && b->IsInventory)
                found = rule;
        }
    });
    return found;
}
} // namespace

// Gives the neighbouring room to enter first, not the whole way. The result is empty when a name
// is empty, when both are the same room or when no chain of exits joins them. Exits are read from
// the room files, so one that is hidden at the moment still counts as a way.
std::string MORVGameState::NextRoomToward(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty() || hom::EqualNoCase(from, to))
        return std::string();
    // Breadth first over the rooms' exits; each room reached keeps the first room of its way.
    std::vector<std::pair<std::string, std::string>> reached{{from, std::string()}};
    // Names are compared without regard to case, so the same room spelled two ways is not visited
    // twice. This check also ends the search when exits lead round in a circle.
    auto known = [&](const std::string& name) {
        return std::any_of(reached.begin(), reached.end(),
                           [&](const auto& entry) { return hom::EqualNoCase(entry.first, name); });
    };
    for (size_t i = 0; i < reached.size(); ++i) {
        // Room and first are copies on purpose: emplace_back below may move the vector's storage,
        // and references into it would then dangle.
        const auto [room, first] = reached[i];
        for (const std::string& next : RoomExits(room)) {
            if (known(next))
                continue;
            // From the start room the first step is the neighbour itself; farther on it is
            // inherited. With exits A to B and B to C, B is stored with way B, and C is then found
            // through B with way B, so the answer for A to C is B.
            const std::string way = first.empty() ? next : first;
            if (hom::EqualNoCase(next, to))
                return way;
            reached.emplace_back(next, way);
        }
    }
    return std::string();
}

// Looks for the exit among the items of the loaded room, and it must be visible, active and not
// deleted. The result is null if the next room on the way has no such exit now, even when another,
// longer way is open.
hom::HOMItem* MORVGameState::ExitToward(hom::HOMRoom* room, const std::string& target) {
    if (!room)
        return nullptr;
    const std::string next = NextRoomToward(room->GetName(), target);
    if (next.empty())
        return nullptr;
    for (hom::HOMItem* item : room->items)
        if (item && item->IsVisible() && item->IsActive() && !item->IsDeleted() &&
            hom::EqualNoCase(ExitDestination(item->data), next))
            return item;
    return nullptr;
}

// Tries a combination the player can make at once before it leaves the hint to the base class.
// That step is skipped while a mini-game overlay is open and when the room is not a MORVRoom.
bool MORVGameState::ShowHint(int mode) {
    auto* gameRoom = dynamic_cast<MORVRoom*>(room);
    const bool closeup = hom::HOMPopupManager::Instance().FindOverlay(
                             std::string(), hom::HOMOverlay::kTypeMinigame, nullptr) != nullptr;
    if (gameRoom && !closeup) {
        const CombinationInfo* ready = nullptr;
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        HOMGameRMS* store = HOMGameRMS::Instance();
        // A rule is ready when its result has a hint record, it is the rule MadeInBar picks for
        // that result, both parts are held and its prerequisite keywords are set. The first such
        // rule is kept. An empty prerequisite or a missing store counts as met.
        CombinationData::Instance().records.ForEach([&](CombinationInfo* rule) {
            if (ready || !rule || !inventory || !HintData::Instance().Find(rule->Result) ||
                MadeInBar(rule->Result) != rule)
                return;
            if (inventory->HasItem(rule->ItemA, true, true) && inventory->HasItem(rule->ItemB, true, true) &&
                (rule->Prerequisite.empty() || !store || store->TestKeywords(rule->Prerequisite)))
                ready = rule;
        });
        if (ready) {
            gameRoom->ShowHintText(ready->Result, 4.0f, nullptr, mode);
            // Only parts that could really be ringed end the hint here; otherwise the base class
            // still gives its own hint.
            if (gameRoom->HintBarItems({ready->ItemA, ready->ItemB}))
                return true;
        }
    }
    return HOMGameState::ShowHint(mode);
}

bool MORVGameState::ShowGlobalHint(int mode) {
    // Looked up before the base class shows the hint, so that the additions below belong to the
    // step that was current at the time of the call.
    const GlobalHintInfo* record = FindGlobalHint();
    if (!HOMGameState::ShowGlobalHint(mode))
        return false;
    // A step done by bringing a held thing to a thing of another room: its line says to bring it.
    auto* gameRoom = dynamic_cast<MORVRoom*>(room);
    if (gameRoom && record)
        if (const ItemInfo* thing = ItemData::Instance().Find(record->Hint))
            if (const std::string held = MORVRoom::HeldItemTaken(thing, std::string()); !held.empty())
                gameRoom->ShowHintLine(gameRoom->HeldItemHintText(held, *thing), 4.0f);
    // A step in another room: the hint flies to the exit that leads there. Its hint's first room entry
    // names the room the step is done in.
    const HintInfo* hint = record ? HintData::Instance().Find(record->Hint) : nullptr;
    if (room && hint && hint->RoomCount > 0)
        if (hom::HOMItem* exit = ExitToward(room, hint->Room[0]))
            room->HintItem(exit, mode);
    // A step of the bar, named after what it makes: its two held parts are rung where they lie.
    if (gameRoom && hint && hint->RoomCount == 0)
        if (const CombinationInfo* rule = MadeInBar(hint->Name))
            gameRoom->HintBarItems({rule->ItemA, rule->ItemB});
    return true;
}

MORVGameState::MORVGameState(camera::AbstractCamera* stateCamera, const std::string& panelFile)
    : HOMGameState(stateCamera, panelFile, "", "") {
    name = kStateName;
}

// The return value is the base class's; the setup after that call runs whatever it was. The
// widgets are bound once, but the panels, the story callbacks and the clock are set again on each
// entry.
bool MORVGameState::Enter() {
    DeriveKeywordsFromJournal();
    MORVJournalUI::RebuildGoals();
    const bool done = HOMGameState::Enter();
    MORVGameUI& gameUI = MORVGameUI::Instance();
    gameUI.Reset();
    for (int i : {MORVGameUI::kBottom, MORVGameUI::kLeftBar, MORVGameUI::kRightBar}) {
        // Snapped to hidden first, so that ShowPanel begins from the same position on every entry,
        // wherever the panels were left before.
        gameUI.SnapPanel(i, MORVPanelSlide::kHidden);
        gameUI.ShowPanel(i);
    }
    hom::HOMStoryPlayer& story = hom::HOMStoryPlayer::Instance();
    story.onEnd = {&ShowPanels, this};
    story.onStart = {&HidePanels, this};
    // Credits opened from here (the settings' button) come back here.
    if (auto* credits = dynamic_cast<MORVCreditState*>(gameflow::GameFlowManager::Instance().Find("credits")))
        credits->returnToMenu = false;
    BindWidgets();
    MORVItemCheat::Instance();
    if (MORVHintController* hint = gameUI.GetHintController())
        hint->SyncFromProfile();
    // UpdateHUD does nothing until this is set, so no tutorial starts before the screen is ready.
    // The clock's mark is set beside it, so time spent before entry is not counted as play.
    entered = true;
    lastCountedSecond = WholeSeconds();
    return done;
}

bool MORVGameState::Exit() {
    if (roomName)
        ClearExitLabel(*roomName);
    const bool done = HOMGameState::Exit();
    MORVChapterOverlay::HideCard();
    // The panel stays with the state; the inventory lets go of its widgets until the next Enter binds them.
    if (hom::HOMInventory* inventory = hom::HOMInventory::Instance())
        inventory->BindUI(nullptr, 0);
    return done;
}

void MORVGameState::BindWidgets() {
    if (widgetsBound)
        return;
    // Set before the lookups, so a missing widget is reported once and not on each entry. It also
    // means a widget that was not there the first time is not looked for again.
    widgetsBound = true;
    ui::UIWidget* screen = ui::UIManager::Instance().FindPanel("game_screen");
    roomName = screen ? screen->FindChild("room_name") : nullptr;
    if (roomName)
        ClearExitLabel(*roomName);
    else
        WarnMissing("room_name", "game_screen");
    BindRelease(PopupPanel("settings"), "settings", "resume", &OnSettingsResume, this);
    ui::UIWidget* pause =
        MORVPausePanel::Instance().GetPause() ? MORVPausePanel::Instance().GetPause()->GetPanel() : nullptr;
    if (!pause)
        return;
    BindRelease(pause, "pause", "resume", &OnPauseResume, this);
    BindRelease(pause, "pause", "main_menu", &OnPauseMainMenu, this);
    BindRelease(pause, "pause", "settings", &OnPauseSettings, this);
    BindRelease(pause, "pause", "help", &OnPauseHelp, this);
    BindRelease(pause, "pause", "strategy_guide", &OnPauseStrategyGuide, this);
}

// The base class updates first, so the label, the message and the clock work from this frame's
// room and popups. Its result is passed on unchanged.
bool MORVGameState::Update(float step) {
    const bool done = HOMGameState::Update(step);
    MORVGameUI& gameUI = MORVGameUI::Instance();
    gameUI.Tick(step);
    // The clock holds while a menu or other popup is open; a story playing counts as play.
    const int now = WholeSeconds();
    // Moving the mark along with the time drops the seconds spent in the popup. If a menu opens at
    // second 20 and closes at 50, counting goes on from 50 and the thirty seconds are not added.
    if (!Popups().HasNoModalPopup() && !StoryOverlayOpen())
        lastCountedSecond = now;
    // At most one second is added per frame, however far the timer has moved since the last one.
    if (lastCountedSecond < now) {
        SetProfileInt(kPlaySeconds, ProfileInt(kPlaySeconds) + 1);
        lastCountedSecond = now;
    }
    UpdateExitTooltip();
    UpdatePickupMessage();
    // A mini-game asked for before the screen was entered opens once the room is there.
    if (!pendingMinigame.empty() && room && HOMGameState::GetCurrent() == this) {
        // The name is moved out and cleared before the attempt, so a mini-game that fails to open
        // is not tried again on every frame.
        const std::string gameName = std::move(pendingMinigame);
        pendingMinigame.clear();
        OpenMinigameOver(room, gameName);
    }
    return done;
}

// Rebuilds the label from nothing each frame: it is cleared first and filled only if an exit is
// under the pointer. Any early return below therefore leaves it hidden and not showing an old
// name.
void MORVGameState::UpdateExitTooltip() {
    if (!roomName)
        return;
    const math::Vec2 pointer = input::Mouse::Instance().GetPosition();
    ClearExitLabel(*roomName);
    if (!room || hom::HOMMinigameRegistry::Instance().Top() ||
        ui::UIManager::Instance().IsPointOverUI(pointer))
        return;
    const hom::HOMItem* hovered = room->hoverItem;
    const ItemInfo* data = hovered ? hovered->data : nullptr;
    if (!data || data->MetaData.empty() || data->MetaData.front().find("room") == std::string::npos)
        return;
    // The room name between the brackets serves as the key into the string table. If the brackets
    // are missing the whole entry stays as the key, and a key without a text is shown as it is.
    std::string text = data->MetaData.front();
    const size_t open = text.find('[', 1);
    const size_t close = text.rfind(']');
    if (open != std::string::npos && close != std::string::npos && close > open)
        text = text.substr(open + 1, close - open - 1);

    const std::string& side = data->Cursor;
    math::Vec2 at = pointer;
    std::wstring shown = lang::StrMan::Instance().GetText(text);
    if (shown.empty())
        shown = util::ToWide(text);
    roomName->SetTextW(shown);
    roomName->visible = true;
    math::Vec2 size = roomName->GetSize();
    // The label is made half as wide again as its text: a measured width of 0.2 gives 0.3. This
    // comes before the placing because the right and centred positions are worked out from size.x.
    if (Font* font = roomName->textBox.GetFont()) {
        math::Vec2 origin(0.0f, 0.0f);
        math::Vec2 measured;
        font->MeasureTextW(shown, math::Vec2(1.0f, 1.0f), origin, measured, 0);
        size.x = measured.x * 1.5f;
        roomName->SetSize(size);
    }
    // The exit's cursor tells which side it lies on, and the label goes the other way: right of
    // the pointer for "left", ending at the pointer for "right". Other values are centred on the
    // pointer with a small shift.
    if (side == "left") {
        at = math::Vec2(pointer.x + kLabelOffsetLeft, pointer.y);
        roomName->SetHJust("left");
    } else if (side == "right") {
        at = math::Vec2(pointer.x - size.x, pointer.y);
        roomName->SetHJust("right");
    } else if (side == "down") {
        at = math::Vec2(pointer.x + kLabelOffsetX - size.x * 0.5f, pointer.y - kLabelOffsetY);
        roomName->SetHJust("center");
    } else {
        at = math::Vec2(pointer.x + kLabelOffsetX - size.x * 0.5f, pointer.y + kLabelOffsetY);
        roomName->SetHJust("center");
    }
    // Keeps the label within 0 to 1 on both axes. With the pointer at x 0.95 and a width of 0.3,
    // the centred place is 0.816 and is pulled back to 0.7. The inner max matters for a label
    // wider than 1: std::clamp is undefined when its upper bound is below its lower one.
    if (roomName->textBox.GetFont()) {
        at.x = std::clamp(at.x, 0.0f, std::max(0.0f, 1.0f - size.x));
        at.y = std::clamp(at.y, 0.0f, std::max(0.0f, 1.0f - size.y));
    }
    roomName->SetPos(at);
}

// Tells the player about an item as it is picked up. An item without a hint record shows its own
// description; one with a record shows the text that fits the progress made.
void MORVGameState::UpdatePickupMessage() {
    hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
    const ItemInfo* carried = drag ? drag->GetCarried() : nullptr;
    if (!lastCarried && carried && room) {
        const HintInfo* hint = carried->HintID.empty() ? nullptr : HintData::Instance().Find(carried->HintID);
        if (!hint) {
            room->ShowMessage(carried->Description, kPickupSeconds, 0);
            return;
        }
        HOMGameRMS* store = HOMGameRMS::Instance();
        // Walks from the last keyword down, so the furthest step reached decides the text. With
        // three keywords of which the first two are set, index 2 fails and the text at index 1 is
        // shown. If none is set there is no message.
        for (int i = hint->KeywordCount - 1; i >= 0; --i)
            if (store && store->TestKeywords(hint->Keyword[size_t(i)])) {
                room->ShowMessage(hint->Desc[size_t(i)], kPickupSeconds, 0);
                return;
            }
    }
    lastCarried = carried;
    MORVGameUI::Instance().TickTooltip(util::FrameTimer::Instance().GetDt());
}

void MORVGameState::LoadRoom(const std::string& roomName_) {
    LoadRoomNamed(roomName_);
}

// Replaces the current room and sets up what depends on it. On failure it returns false before the
// profile, the tutorial flags and the save are touched, but by then the old room has already been
// given back to the pool.
bool MORVGameState::LoadRoomNamed(const std::string& name_) {
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    // Taken as a copy before the room is freed, since the pool may hand the same object out again
    // for the new room.
    const std::string cameFrom = room ? room->GetName() : std::string();
    if (room)
        pool.Free(room);
    room = pool.Alloc(this);
    view.offset = math::Vec2(0.0f, 0.0f);
    if (!room || !room->Load(name_))
        return false;
    // A wide room opens where the player comes in: at its way back to the room just left.
    if (auto* entered = dynamic_cast<MORVRoom*>(room); entered && !cameFrom.empty())
        for (hom::HOMItem* item : room->items)
            if (item && item->visible && ExitDestination(item->data) == cameFrom) {
                entered->ShowAtOnce(*item);
                break;
            }
    if (hom::HOMProfile* profile = HOMProfileData::Instance().GetCurrent())
        profile->SetCurrentRoom(name_, false);
    // These two flags make UpdateHUD look at the tutorial again after each room change; firstRoom
    // holds only while the profile lacks its mark.
    firstRoom = ProfileInt(kFirstRoomReached) == 0;
    tutorialHandled = false;
    if (hom::HOMInventory* inventory = hom::HOMInventory::Instance())
        inventory->Refresh();
    // Entering the office starts the bonus chapter at every save level (no script can set the mark), so
    // that the menu's button brings the player back to the room left in it. Only the write keeps to level 1.
    if (name_.size() == 5 && util::HashName(name_, true) == util::HashName(kBonusRoom, true))
        SetProfileInt(kBonusStarted, 1);
    if (HOMGameRMS::GetSaveLevel() == 1)
        if (GameRMS* store = Store())
            store->Save();
    return true;
}

// Steps the tutorial over several frames, and only while the room has no pending actions and no
// popup is open. On a new profile the first pass marks the room as reached and sets
// tutorialStartPending, and the next one starts the tutorial. In other rooms a single pass resumes
// a tutorial, and tutorialHandled then keeps it quiet until the next load.
void MORVGameState::UpdateHUD(float, bool) {
    if (!entered || !room || room->HasPendingActions() || !Popups().GetEntries().empty() ||
        !Popups().HasNoModalPopup())
        return;
    if (firstRoom && !tutorialStartPending) {
        SetProfileInt(kFirstRoomReached, 1);
        tutorialStartPending = ProfileInt(kTutorialStarted) == 0;
        tutorialHandled = true;
        return;
    }
    if (tutorialStartPending) {
        firstRoom = false;
        SetProfileInt(kTutorialStarted, 1);
        StartTutorial(std::string());
        tutorialStartPending = false;
        tutorialHandled = true;
        return;
    }
    if (!tutorialHandled) {
        ResumeTutorial();
        tutorialHandled = true;
    }
}

// Clicks are refused while a state change is waiting or running. The pending tutorial start is
// included so that a click cannot slip in between the two UpdateHUD passes that lead to it.
bool MORVGameState::IsInputAllowed() {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    return !flow.pending && !flow.transitions.IsRunning() && !tutorialStartPending && !screenTransition;
}

void MORVGameState::OnRelease(const input::MouseButton& button, const math::Vec2& pos) {
    if (!IsInputAllowed())
        return;
    HOMGameState::OnRelease(button, pos);
    MORVPausePanel::Instance().CloseLoseFocus();
    // A click on the scene ends the hint ring.
    if (MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        hint && hint->GetState() == MORVHintController::kArrived)
        hint->ShowHint(nullptr);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    const hom::HOMInventoryEntry* entry = inventory ? inventory->GetEntryAt(pos) : nullptr;
    // Clicking a stack that is not yet complete, say 3 of 5, shows one of several messages at
    // random. The precision in the format pads the number to two digits: a draw of 3 gives
    // "NEED_COMPLETE_SET_03".
    if (entry && entry->item && entry->count < entry->item->MaxQuantity && room) {
        char text[32];
        std::snprintf(text, sizeof(text), "NEED_COMPLETE_SET_%.2d", util::Random::Instance().Int(1, 10));
        room->ShowMessage(text, kSetMessageSeconds, 0);
    }
}

// Opens nothing when a modal popup is already up, so the popup for lost focus does not cover a
// menu.
void MORVGameState::OnFocusLost() {
    if (Popups().HasNoModalPopup())
        Popups().OpenPopup("losefocus", true, 0);
}

// An open developer list takes the wheel first; the game sees the movement only if no list used
// it.
void MORVGameState::OnWheel(int direction, const math::Vec2& pos) {
    if (ScrollDeveloperList(direction))
        return;
    HOMGameState::OnWheel(direction, pos);
}

void MORVGameState::OnKeyDown(const input::KeyState& keyState) {
    const int key = keyState.code;
    if (key == kKeyEscape) {
        // A developer list closes as every other list does.
        if (CloseDeveloperPanel())
            return;
        // Escape opens the pause menu only when nothing modal and no story is in the way;
        // otherwise it closes the pause menu if that is showing. A carried item is let go so that
        // it does not hang on the pointer under the menu. In every case the key stops here and
        // does not reach the base class.
        if (!StoryOverlayOpen() && Popups().HasNoModalPopup() && waitMode != kWaitEntered) {
            MORVPausePanel::Instance().Open();
            if (hom::HOMDragItem* drag = hom::HOMDragItem::Instance())
                drag->Release(true, true);
        } else if (ui::UIWidget* pause = PopupPanel("pause"); pause && pause->IsShown()) {
            Popups().ClosePopup("pause");
        }
        return;
    }
    GameApp* app = GameApp::Instance();
    const bool cheat = app && app->IsCheatMode();
    if (key == kKeySpace && room && cheat)
        // Space is also a key of the mini-game editors.
        if (hom::HOMMinigameBase* game = hom::HOMMinigameRegistry::Instance().Top();
            game && !game->IsEditing())
            game->Solve();
    HOMGameState::OnKeyDown(keyState);
    // An open editor's keys are its own: C, H, L, P and S must not open the game's panels as well.
    if ((room && room->IsEditorActive()) || IsBlocked() || !app)
        return;
    HandleDeveloperKey(key);
}

// Returns true when the key was acted on. Each case checks its own conditions, and a key that
// fails them gives false just as an unknown one does.
bool MORVGameState::HandleDeveloperKey(int key) {
    GameApp* app = GameApp::Instance();
    const bool cheat = app && app->IsCheatMode();
    const bool ctrl = input::IsCtrlDown();
    switch (key) {
    case 'A':
        if (!cheat || !ctrl)
            return false;
        StartTutorial(std::string());
        return true;
    case 'C':
        if (!cheat)
            return false;
        MORVChapterCheat::Instance().Open(room);
        return true;
    case 'F':
        if (!room || !cheat || !ctrl)
            return false;
        room->RunActions("set_keyword[rm001_ruvel_appear]", false, std::string());
        room->RunActions("ANI_rm001_ruvel_appear", false, std::string());
        return true;
    case 'H': {
        if (!room || !cheat)
            return false;
        // The unique_ptr frees the overlay if the mini-game cannot be opened; release gives it up
        // only when the queue takes it. The key counts as handled either way.
        auto overlay = std::make_unique<hom::HOMMinigameOverlay>(room, false);
        if (overlay->Open("ho001a", false))
            Popups().QueueOverlay(overlay.release(), true, std::string(), std::string());
        return true;
    }
    case 'I':
        if (!cheat)
            return false;
        MORVItemCheat::Instance().Open(room);
        return true;
    case 'K':
        if (!ctrl)
            return false;
        LogKeywords();
        return true;
    case 'M':
        if (!room || !cheat)
            return false;
        MORVMinigameCheat::Instance().Open(room);
        return true;
    case 'O':
        DumpDebugInfo();
        return true;
    case 'P': {
        if (!room || !cheat)
            return false;
        auto* card = new MORVChapterOverlay(room, true);
        card->SetTexts("Chapter One", "Subtitle Test", std::string());
        Popups().QueueOverlay(card, true, std::string(), std::string());
        return true;
    }
    case 'R':
        if (!room || !cheat || !ctrl)
            return false;
        MORVLevelCheat::Instance().Open(room);
        return true;
    case 'S': {
        if (!room || !cheat)
            return false;
        auto* overlay = new hom::HOMStoryOverlay(room);
        overlay->Setup("slide_scene_001", std::string(), std::string());
        Popups().QueueOverlay(overlay, true, std::string(), std::string());
        return true;
    }
    case 'T':
        if (!room || !cheat || !ctrl)
            return false;
        room->RunActions("TEST", false, std::string());
        return true;
    default:
        return false;
    }
}

// Goes through the defined keywords and logs those set in the store, so a name that is set but has
// no definition does not appear or count.
void MORVGameState::LogKeywords() {
    HOMGameRMS* store = HOMGameRMS::Instance();
    if (!store)
        return;
    const std::string dashes(46, '-');
    ELOG(MSG_COMMENT) << dashes;
    ELOG(MSG_COMMENT) << "Start logging keywords...";
    ELOG(MSG_COMMENT) << dashes;
    std::vector<const KeywordDefInfo*> all;
    KeywordDefData::Instance().GetAll(all);
    int count = 0;
    for (const KeywordDefInfo* keyword : all)
        if (keyword && store->TestKeywords(keyword->Name)) {
            ELOG(MSG_COMMENT) << "   " << keyword->Name;
            ++count;
        }
    if (count == 0)
        ELOG(MSG_COMMENT) << "   ";
    ELOG(MSG_COMMENT) << dashes;
    ELOG(MSG_COMMENT) << "Total keywords set: " << count;
    ELOG(MSG_COMMENT) << dashes;
}

namespace {
int NativeRequestRoomChange(lua_State* lua) {
    // lua_tostring gives null for a missing argument but accepts a number as text. Without a
    // second argument the delay is -1.
    const char* roomName = lua_tostring(lua, 1);
    const float delay = float(luaL_optnumber(lua, 2, -1.0));
    HOMGameState* state = HOMGameState::GetCurrent();
    if (!roomName || !state) {
        ELOG(MSG_WARNING) << "RequestRoomChange needs a room name and a play screen";
        return 0;
    }
    state->RequestRoomChange(roomName, delay, false);
    return 0;
}

// Opens the help screen on its first page, or on the page of that title.
int NativeOpenHelp(lua_State* lua) {
    hom::HOMHelpUI* help = hom::HOMHelpUI::Instance();
    if (!help)
        return 0;
    if (const char* title = lua_tostring(lua, 1))
        help->OpenByName(title);
    else
        help->OpenFirst();
    return 0;
}

// Steps opened from the console; an overlay keeps a pointer to its step, so they stay for the process.
std::deque<tutorial::TutorialInfo>& ConsoleSteps() {
    // A deque and not a vector, because push_back on a deque leaves the existing elements where
    // they are. A vector could move them and break the pointers held by overlays.
    static std::deque<tutorial::TutorialInfo> steps;
    return steps;
}

// OpenTutorial(text id, white list, over, portrait): the white list names the room or inventory items
// that close it (separated by commas); without one any click does. "over" uses the close-ups' panel.
int NativeOpenTutorial(lua_State* lua) {
    // The step is built in a local, which is enough because OpenTutorial stores its own copy. The
    // first result tells the script whether the message was queued; a missing message gives false.
    const char* message = lua_tostring(lua, 1);
    if (!message) {
        ELOG(MSG_WARNING) << "OpenTutorial needs a message";
        lua_pushboolean(lua, 0);
        return 1;
    }
    tutorial::TutorialInfo step;
    step.Name = "console_tutorial";
    step.Message = message;
    if (const char* names = lua_tostring(lua, 2))
        step.WhiteList = util::Split(names, ",", true);
    if (const char* image = lua_tostring(lua, 4))
        step.Image = image;
    lua_pushboolean(lua, MORVGameState::OpenTutorial(step, lua_toboolean(lua, 3) != 0) ? 1 : 0);
    return 1;
}

// Puts items into the current profile's inventory by hand.
int NativeAddInventoryItem(lua_State* lua) {
    const char* itemName = lua_tostring(lua, 1);
    // The count is cut to a whole number, so 2.9 adds 2. Anything that comes out at zero or below,
    // 0.5 included, adds 1.
    const int count = int(luaL_optnumber(lua, 2, 1.0));
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    if (!itemName || !inventory) {
        ELOG(MSG_WARNING) << "AddInventoryItem needs an item name and a current profile";
        return 0;
    }
    lua_pushboolean(lua, inventory->AddItem(itemName, true, count > 0 ? count : 1));
    return 1;
}

// Opens a mini-game by name over the current room; true when it opened.
int NativeOpenMinigame(lua_State* lua) {
    const char* gameName = lua_tostring(lua, 1);
    HOMGameState* state = HOMGameState::GetCurrent();
    hom::HOMRoom* current = state ? state->GetRoom() : nullptr;
    if (!gameName || !current) {
        ELOG(MSG_WARNING) << "OpenMinigame needs a mini-game name and a room";
        lua_pushboolean(lua, 0);
        return 1;
    }
    lua_pushboolean(lua, MORVGameState::OpenMinigameOver(current, gameName) ? 1 : 0);
    return 1;
}
} // namespace

void MORVGameState::RegisterConsoleCommands(lua_State* lua) {
    if (!lua)
        return;
    static const luaL_Reg natives[] = {
        {"RequestRoomChange", NativeRequestRoomChange}, {"AddInventoryItem", NativeAddInventoryItem},
        {"OpenMinigame", NativeOpenMinigame},           {"OpenHelp", NativeOpenHelp},
        {"OpenTutorial", NativeOpenTutorial},           {nullptr, nullptr}};
    // luaL_register adds the functions to the global table "Engine", creating it if needed, and
    // reads the list up to the null pair. It leaves that table on the stack, so the pop below
    // keeps the stack as the caller had it.
    luaL_register(lua, "Engine", natives);
    lua_pop(lua, 1);
}

// True means the overlay was opened and queued. If Open fails, the unique_ptr destroys the overlay
// and the queue is left untouched.
bool MORVGameState::OpenMinigameOver(hom::HOMRoom* target, const std::string& gameName) {
    if (!target || gameName.empty())
        return false;
    auto overlay = std::make_unique<hom::HOMMinigameOverlay>(target, false);
    if (!overlay->Open(gameName, false))
        return false;
    Popups().QueueOverlay(overlay.release(), true, std::string(), std::string());
    return true;
}

bool MORVGameState::OpenTutorial(const tutorial::TutorialInfo& step, bool over) {
    if (!HOMGameState::GetCurrent()) {
        ELOG(MSG_WARNING) << "A tutorial message needs a play screen";
        return false;
    }
    const std::string panelName = over ? "tutorial_over" : "tutorial";
    ui::UIManager& manager = ui::UIManager::Instance();
    // The panel is loaded on first use and found by name afterwards. It is hidden right after
    // loading so that it does not show before its overlay does.
    if (!manager.FindPanel(panelName)) {
        ui::UIWidget* panel = manager.LoadPanel("ui/" + panelName + ".ui");
        if (!panel)
            return false;
        panel->SetVisible(false);
    }
    // The copy must be stored before the overlay is made: the overlay gets a pointer to it, and
    // the caller's step may be gone as soon as this returns.
    ConsoleSteps().push_back(step);
    Popups().QueueOverlay(new hom::HOMTutorialOverlay(&ConsoleSteps().back(), panelName), true, std::string(),
                          std::string());
    return true;
}

// True means the mini-game was asked for, not that it opened; Update makes the attempt once a room
// is there and this state is the current one. A second call before then replaces the name.
bool MORVGameState::OpenMinigameOnPlayScreen(const std::string& gameName) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    auto* state = dynamic_cast<MORVGameState*>(flow.Find(kStateName));
    if (!state || gameName.empty())
        return false;
    state->pendingMinigame = gameName;
    if (flow.current == state)
        return true;
    // Update waits for a room, so one is requested if the state has none yet. A room already
    // loaded is kept and the mini-game opens over it.
    if (!state->GetRoom())
        state->RequestRoomChange("rm001", -1.0f, false);
    flow.ChangeStateWithTransition("fade", kStateName, "", nullptr, nullptr);
    return true;
}
