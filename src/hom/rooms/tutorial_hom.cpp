#include "hom/rooms/tutorial_hom.h"

#include <algorithm>
#include <cctype>

#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_overlay.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_tutorial_overlay.h"
#include "ui/step_reveal.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

constexpr const char* kPanelNames[] = {"tutorial", "tutorial_over"};

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A room transition runs, a room or state change waits, or the room asked for one.
bool IsChangingRoom(const HOMGameState& state) {
    HOMRoom* room = state.GetRoom();
    return state.GetRoomTransition() || !state.GetPendingRoom().empty() || !state.GetPendingState().empty() ||
           (room && !room->RoomRequest().empty());
}

HOMRoom* CurrentRoom() {
    return HOMRoomPool::Instance().GetCurrent(nullptr);
}

// Items still flying are not where a condition would look for them, unless the step stops the game.
bool ItemsInFlight(const tutorial::TutorialEvent* event) {
    const bool pauses = event && event->step && event->step->PauseGame;
    return !pauses && HOMItemTransitionManager::Instance().IsBusy();
}

// The panel of that name, loaded and hidden when the UI does not hold it (the UI drops its panels when
// it is cleared).
ui::UIWidget* TutorialPanel(const std::string& name) {
    ui::UIManager& manager = ui::UIManager::Instance();
    if (ui::UIWidget* panel = manager.FindPanel(name))
        return panel;
    ui::UIWidget* panel = manager.LoadPanel("ui/" + name + ".ui");
    if (panel)
        panel->SetVisible(false);
    return panel;
}

bool OverlayListed(const HOMOverlay* overlay) {
    for (const HOMPopupManager::OverlayEntry& entry : HOMPopupManager::Instance().GetEntries())
        if (entry.overlay.get() == overlay)
            return true;
    return false;
}

// --- conditions and the action ---

bool KeywordCondition(const std::string& data, tutorial::TutorialEvent*) {
    HOMGameRMS* store = HOMGameRMS::Instance();
    return store && store->TestKeywords(data);
}

bool InventoryCondition(const std::string& data, tutorial::TutorialEvent* event) {
    HOMInventory* inventory = HOMInventory::Instance();
    if (!inventory || ItemsInFlight(event))
        return false;
    return inventory->FindEntry(data) != nullptr;
}

bool RoomItemCondition(const std::string& data, tutorial::TutorialEvent* event) {
    HOMRoom* room = CurrentRoom();
    if (!room || ItemsInFlight(event))
        return false;
    const HOMItem* item = room->items.FindByName(data);
    return !item || !item->IsVisible();
}

bool RoomCondition(const std::string& data, tutorial::TutorialEvent*) {
    const HOMRoom* room = CurrentRoom();
    return room && room->info && SameNoCase(room->info->Name, data);
}

const MinigameInfo* TopMinigameRecord() {
    const HOMMinigameBase* game = HOMMinigameRegistry::Instance().Top();
    return game ? game->record : nullptr;
}

bool MinigameCondition(const std::string& data, tutorial::TutorialEvent*) {
    const MinigameInfo* record = TopMinigameRecord();
    return record && SameNoCase(record->Name, data);
}

bool MinigameTypeCondition(const std::string& data, tutorial::TutorialEvent*) {
    const MinigameInfo* record = TopMinigameRecord();
    return record && SameNoCase(record->Type, data);
}

void RunStepActions(const std::string& data, const std::string& target, tutorial::TutorialEvent*) {
    HOMRoom* room = CurrentRoom();
    if (!room)
        return;
    if (target.empty()) {
        room->RunActions(data, false, std::string());
        return;
    }
    if (HOMItem* item = room->items.FindByName(target))
        item->RunActions(data);
}

template <typename Kind>
tutorial::TutorialEvent* MakeEvent(tutorial::Tutorial* runner, tutorial::TutorialInfo* step) {
    return new Kind(runner, step);
}

void MainPanelReleased(void* event, int, ui::UIWidget*) {
    static_cast<HOMTutorialMessageOver*>(event)->OnPanelReleased();
}

} // namespace

// --- the runner ---

HOMTutorial* HOMTutorial::Current() {
    return dynamic_cast<HOMTutorial*>(tutorial::Tutorial::Current());
}

HOMTutorial::HOMTutorial(HOMGameState* owner) : state(owner) {
    SetCurrent(this);
}

HOMTutorial::~HOMTutorial() {
    // A tutorial declined on its starter, or left with the play screen, goes without End: the screen
    // parts it kept back must not stay greyed out for the rest of the game.
    if (tutorial::TutorialData::Instance().RevealsLevels())
        ui::StepReveal::Instance().ShowUpTo(-1, false);
}

void HOMTutorial::Tick(float dt) {
    // Steps neither poll, show, end nor advance while the scene changes or animates.
    if (state && IsChangingRoom(*state))
        return;
    if (HOMPopupManager::Instance().IsAnimating())
        return;
    if (HOMItemTransitionManager::Instance().IsBusy())
        return;
    tutorial::Tutorial::Tick(dt);
}

void HOMTutorial::Advance() {
    if (finished)
        return;
    if (pendingStep.empty()) {
        End();
        SavedTutorialStep().clear();
        return;
    }
    const std::string name = pendingStep;
    pendingStep.clear();
    if (event) {
        event->OnEnd();
        event.reset();
    }
    tutorial::TutorialInfo* step = tutorial::TutorialData::Instance().Find(name);
    if (step)
        event = tutorial::TutorialEventFactory::Instance().Create(step->Type, this, step);
    if (!event) {
        End();
        // A step the data cannot run stays the one in progress: the tutorial goes on from it once the
        // data names it.
        SavedTutorialStep() = name;
        return;
    }
    // Unlike the engine's runner, no begin hook here.
    BeginEvent(false);
    SavedTutorialStep() = step->Name;
}

// --- registration ---

void RegisterTutorialEvents() {
    tutorial::TutorialEventFactory& factory = tutorial::TutorialEventFactory::Instance();
    factory.Register("message", &MakeEvent<HOMTutorialMessage>);
    factory.Register("message_over", &MakeEvent<HOMTutorialMessageOver>);
    factory.Register("dialog", &MakeEvent<HOMTutorialDialog>);
    if (!ui::UIManager::Current())
        return;
    for (const char* name : kPanelNames)
        TutorialPanel(name);
}

void RegisterTutorialConditions() {
    tutorial::TutorialConditionTester& tester = tutorial::TutorialConditionTester::Instance();
    tester.Register("keyword", &KeywordCondition, false);
    tester.Register("inventory", &InventoryCondition, false);
    tester.Register("roomitem", &RoomItemCondition, false);
    tester.Register("room", &RoomCondition, false);
    tester.Register("minigame", &MinigameCondition, false);
    tester.Register("minigame_type", &MinigameTypeCondition, false);
    tutorial::TutorialActionHandler::Instance().Register("action", &RunStepActions, false);
}

// --- "message" ---

HOMTutorialOverlay* HOMTutorialMessage::QueueOverlay(const std::string& panelName) {
    TutorialPanel(panelName);
    auto* overlay = new HOMTutorialOverlay(step, panelName);
    HOMPopupManager::Instance().QueueOverlay(overlay, true, std::string(), std::string());
    queued = true;
    seen = false;
    return overlay;
}

void HOMTutorialMessage::OpenOverlay(const std::string&) {
    // The overlay takes everything from the step.
    QueueOverlay("tutorial");
}

bool HOMTutorialMessage::IsOverlayOpen() {
    const bool open =
        HOMPopupManager::Instance().FindOverlay(std::string(), HOMOverlay::kTypeTutorial, nullptr) != nullptr;
    seen = seen || open;
    return open;
}

bool HOMTutorialMessage::IsOverlayPending() {
    return queued && !seen && HOMPopupManager::Instance().GetQueuedCount() > 0;
}

// --- "message_over" ---

HOMTutorialMessageOver::~HOMTutorialMessageOver() {
    ReleaseHandler();
}

void HOMTutorialMessageOver::ReleaseHandler() {
    bindings.Clear();
    mainPanel = nullptr;
}

void HOMTutorialMessageOver::OpenOverlay(const std::string&) {
    HOMTutorialOverlay* queuedOverlay = QueueOverlay("tutorial_over");
    queuedOverlay->keepInFront = true;
    overlay = queuedOverlay;
    ui::UIManager* manager = ui::UIManager::Current();
    ui::UIWidget* panel = manager ? manager->FindPanel("tutorial_over") : nullptr;
    mainPanel = panel ? panel->FindChild("main_panel") : nullptr;
    bindings.Bind(mainPanel, ui::kEventLmbRelease, this, &MainPanelReleased);
}

void HOMTutorialMessageOver::OnPanelReleased() {
    done = true;
}

void HOMTutorialMessageOver::OnEnd() {
    ReleaseHandler();
    if (ui::UIManager* manager = ui::UIManager::Current())
        if (ui::UIWidget* panel = manager->FindPanel("tutorial_over"))
            panel->SetVisible(false);
    // The manager deletes an overlay once it has closed: only a listed one is asked.
    if (overlay && OverlayListed(overlay))
        overlay->closeRequested = true;
    overlay = nullptr;
}

// --- "dialog" ---

void HOMTutorialDialog::OpenOverlay(const std::string& message) {
    // Outside a room nothing opens and the step is done on the next tick.
    HOMRoom* room = CurrentRoom();
    if (!room || !HOMDialogOverlay::Queue(room, message, std::string()))
        return;
    queued = true;
    seen = false;
}

bool HOMTutorialDialog::IsOverlayOpen() {
    const bool open =
        HOMPopupManager::Instance().FindOverlay(std::string(), HOMOverlay::kTypeDialog, nullptr) != nullptr;
    seen = seen || open;
    return open;
}

bool HOMTutorialDialog::IsOverlayPending() {
    return queued && !seen && HOMPopupManager::Instance().GetQueuedCount() > 0;
}

} // namespace hom
