#include "game/plain_game_state.h"

#include <deque>
#include <memory>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "cutscene/tutorial.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "game/plain_room.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_state.h"
#include "graphics/strman.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/hom_tutorial_overlay.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {
constexpr const char* kHudLine = "hud_line";
constexpr const char* kStartButton = "start_bg";

void OnStart(void*, int, ui::UIWidget*) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    auto* state = dynamic_cast<PlainGameState*>(flow.Find(PlainGameState::kStateName));
    if (!state)
        return;
    // The room loads as the state is entered, under the transition.
    if (!state->GetRoom())
        state->RequestRoomChange(PlainGameState::kFirstRoom, -1.0f, false);
    flow.ChangeStateWithTransition("fade", PlainGameState::kStateName, "", nullptr, nullptr);
}

int NativeRequestRoomChange(lua_State* lua) {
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

// Opens the help screen on its first page, or on the page of that title; the pause menu will open it too.
int NativeOpenHelp(lua_State* lua) {
    hom::HOMHelpUI* help = hom::HOMHelpUI::Instance();
    if (const char* title = lua_tostring(lua, 1))
        help->OpenByName(title);
    else
        help->OpenFirst();
    return 0;
}

// Steps opened from the console; an overlay keeps a pointer to its step, so they stay for the process.
std::deque<tutorial::TutorialInfo>& ConsoleSteps() {
    static std::deque<tutorial::TutorialInfo> steps;
    return steps;
}

// Shows a tutorial message until the tutorial's own steps send them: OpenTutorial(text id, white list,
// over, portrait). The white list names the room or inventory items that close it (separated by commas);
// without one any click does. "over" uses the panel for close-ups.
int NativeOpenTutorial(lua_State* lua) {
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
    lua_pushboolean(lua, PlainGameState::OpenTutorial(step, lua_toboolean(lua, 3) != 0) ? 1 : 0);
    return 1;
}

// The hint button: the room hints an item (or the global hints take over) and the hinted item's text shows.
void OnHintButton(void* object, int, ui::UIWidget*) {
    auto* state = static_cast<PlainGameState*>(object);
    hom::HOMRoom* room = state->GetRoom();
    if (!room)
        return;
    const bool hinted = room->ShowHint(0);
    if (!hinted)
        state->ShowHint(0);
    else if (hom::HOMItem* item = room->items.FindByName(room->hintMemory[room->name]);
             item && item->data && !item->data->HintID.empty())
        room->ShowHintText(item->data->HintID, 4.0f, item, 0);
}

// Puts items into the current profile's inventory by hand until the story's actions do it.
int NativeAddInventoryItem(lua_State* lua) {
    const char* itemName = lua_tostring(lua, 1);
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
    hom::HOMRoom* room = state ? state->GetRoom() : nullptr;
    if (!gameName || !room) {
        ELOG(MSG_WARNING) << "OpenMinigame needs a mini-game name and a room";
        lua_pushboolean(lua, 0);
        return 1;
    }
    lua_pushboolean(lua, PlainGameState::OpenMinigameOver(room, gameName) ? 1 : 0);
    return 1;
}
} // namespace

PlainGameState::PlainGameState(camera::AbstractCamera* stateCamera)
    : HOMGameState(stateCamera, "ui/plain_game.ui", "", "") {
    name = kStateName;
}

bool PlainGameState::Enter() {
    const bool entered = HOMGameState::Enter();
    const hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
    SetWidgetCallback(hooks ? hooks->GetHintButtonName() : "hintbtn", this, &OnHintButton,
                      ui::kEventLmbRelease);
    if (hom::HOMInventory* inventory = hom::HOMInventory::Instance())
        for (ui::UIWidget* panel : panels)
            if (panel->FindChild("inv_slot1")) {
                inventory->BindUI(panel, kInventorySlots);
                break;
            }
    return entered;
}

bool PlainGameState::Exit() {
    const bool exited = HOMGameState::Exit();
    // The panel stays with the state; the inventory lets go of its widgets.
    if (hom::HOMInventory* inventory = hom::HOMInventory::Instance())
        inventory->BindUI(nullptr, 0);
    return exited;
}

void PlainGameState::LoadRoom(const std::string& roomName) {
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    if (room) {
        pool.Free(room);
        room = nullptr;
    }
    view.offset = math::Vec2(0.0f, 0.0f);
    hom::HOMRoom* fresh = pool.Alloc(this);
    if (!fresh)
        return;
    if (!fresh->Load(roomName)) {
        pool.Free(fresh);
        return;
    }
    room = fresh;
}

ui::UIWidget* PlainGameState::GetHudLine() {
    for (ui::UIWidget* panel : panels)
        if (ui::UIWidget* widget = panel->FindChild(kHudLine))
            return widget;
    return nullptr;
}

void PlainGameState::UpdateHUD(float, bool) {
    auto* plain = dynamic_cast<PlainRoom*>(room);
    const std::string text = plain ? plain->GetMessage() : std::string();
    if (text == shownText)
        return;
    shownText = text;
    if (ui::UIWidget* line = GetHudLine()) {
        // A text id the string table lacks shows as it stands.
        const std::wstring shown = text.empty() ? std::wstring() : lang::StrMan::Instance().GetText(text);
        line->SetTextW(shown.empty() ? util::ToWide(text) : shown);
    }
}

bool PlainGameState::OpenMinigameOver(hom::HOMRoom* room, const std::string& gameName) {
    if (!room || gameName.empty())
        return false;
    auto overlay = std::make_unique<hom::HOMMinigameOverlay>(room, false);
    if (!overlay->Open(gameName, false))
        return false;
    hom::HOMPopupManager::Instance().QueueOverlay(overlay.release(), true, std::string(), std::string());
    return true;
}

bool PlainGameState::OpenTutorial(const tutorial::TutorialInfo& step, bool over) {
    if (!HOMGameState::GetCurrent()) {
        ELOG(MSG_WARNING) << "A tutorial message needs a play screen";
        return false;
    }
    const std::string panelName = over ? "tutorial_over" : "tutorial";
    ui::UIManager& manager = ui::UIManager::Instance();
    if (!manager.FindPanel(panelName)) {
        ui::UIWidget* panel = manager.LoadPanel("ui/" + panelName + ".ui");
        if (!panel)
            return false;
        panel->SetVisible(false);
    }
    ConsoleSteps().push_back(step);
    hom::HOMPopupManager::Instance().QueueOverlay(
        new hom::HOMTutorialOverlay(&ConsoleSteps().back(), panelName), true, std::string(), std::string());
    return true;
}

bool PlainGameState::OpenMinigameOnPlayScreen(const std::string& gameName) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    auto* state = dynamic_cast<PlainGameState*>(flow.Find(kStateName));
    if (!state || gameName.empty())
        return false;
    state->pendingMinigame = gameName;
    if (flow.current == state)
        return true;
    if (!state->GetRoom())
        state->RequestRoomChange(kFirstRoom, -1.0f, false);
    flow.ChangeStateWithTransition("fade", kStateName, "", nullptr, nullptr);
    return true;
}

bool PlainGameState::Update(float step) {
    const bool updated = HOMGameState::Update(step);
    // Waits for the room the state change loads.
    if (!pendingMinigame.empty() && room && HOMGameState::GetCurrent() == this) {
        const std::string gameName = std::move(pendingMinigame);
        pendingMinigame.clear();
        OpenMinigameOver(room, gameName);
    }
    return updated;
}

void PlainGameState::BindStartButton(gameflow::UIState* menu) {
    if (menu)
        menu->SetWidgetCallback(kStartButton, nullptr, &OnStart, ui::kEventLmbRelease);
}

void PlainGameState::RegisterConsoleCommands(lua_State* lua) {
    if (!lua)
        return;
    static const luaL_Reg natives[] = {
        {"RequestRoomChange", NativeRequestRoomChange}, {"AddInventoryItem", NativeAddInventoryItem},
        {"OpenMinigame", NativeOpenMinigame},           {"OpenHelp", NativeOpenHelp},
        {"OpenTutorial", NativeOpenTutorial},           {nullptr, nullptr}};
    luaL_register(lua, "Engine", natives);
    lua_pop(lua, 1);
}
