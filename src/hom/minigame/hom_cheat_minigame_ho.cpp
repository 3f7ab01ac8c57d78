/*
 * Swaps a running hidden-object game for a copy with a larger item count, shown in a panel built
 * here. Open prepares the copied record and the panel, asks the running game to exit and leaves
 * the record pending. The closed event then reaches OnMinigameEvent, which opens the pending
 * record in an overlay and remembers its game. The next close event brings the controller back to
 * idle and ends the subscription.
 */
#include "hom/minigame/hom_cheat_minigame_ho.h"

#include <memory>

#include "foundation/input_host.h"
#include "foundation/log.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

constexpr const char* kAssert = "--- PROGRAMMER ASSERT!!! ---";

std::unique_ptr<HOMCheatMinigameHO>& Slot() {
    static std::unique_ptr<HOMCheatMinigameHO> cheat;
    return cheat;
}

HOMMinigameEvent& ClosedEvent() {
    return HOMMinigameRegistry::Instance().GetEvent(HOMMinigameRegistry::kClosed);
}

// The cheat panel as the UI manager holds it now; none once the manager let it go.
ui::UIWidget* CurrentPanel(ui::UIWidget* known) {
    ui::UIManager* manager = ui::UIManager::Current();
    if (manager == nullptr) {
        return nullptr;
    }
    // The remembered pointer is returned only while the manager still has that panel; otherwise
    // the panel is looked up by name.
    if (known != nullptr && manager->HasPanel(known)) {
        return known;
    }
    return manager->FindPanel(HOMCheatMinigameHO::kPanelName);
}

// Every field of the record; the parameter set holds its own entries and cannot be copied, so it is read
// again from the record's Parameters text (the numbered Param/Value pairs are not carried over).
void CopyRecord(const MinigameInfo& from, MinigameInfo& to) {
    to.Name = from.Name;
    to.Type = from.Type;
    to.Room = from.Room;
    to.Layout = from.Layout;
    to.UIType = from.UIType;
    to.UIPanel = from.UIPanel;
    to.ItemList = from.ItemList;
    to.ItemC = from.ItemC;
    to.Rounds = from.Rounds;
    to.Parameters = from.Parameters;
    to.StartAnim = from.StartAnim;
    to.CloseAnim = from.CloseAnim;
    to.ItemAnim = from.ItemAnim;
    to.ShadowFX = from.ShadowFX;
    to.RewardItem = from.RewardItem;
    to.NextGame = from.NextGame;
    to.OnStart = from.OnStart;
    to.OnHint = from.OnHint;
    to.OnComplete = from.OnComplete;
    to.OnClose = from.OnClose;
    to.ClearTooltip = from.ClearTooltip;
    to.CompletionKeyword = from.CompletionKeyword;
    to.CompletedMessage = from.CompletedMessage;
    to.CompletedKeyword = from.CompletedKeyword;
    to.HintID = from.HintID;
    to.BlackList = from.BlackList;
    to.CustomData = from.CustomData;
    to.AppData = from.AppData;
    to.EndDelayFX = from.EndDelayFX;
    to.WinRoundFX = from.WinRoundFX;
    to.WinDelay = from.WinDelay;
    to.ClickContinue = from.ClickContinue;
    to.FastSkip = from.FastSkip;
    to.ClearMouseItem = from.ClearMouseItem;
    to.TriggerItem = from.TriggerItem;
    to.OnTriggerFailed = from.OnTriggerFailed;
    to.ExitItem = from.ExitItem;
    to.ExitCursor = from.ExitCursor;
    to.LockMouseItem = from.LockMouseItem;
    // Parsed from Parameters and the numbered Param/Value pairs: the text alone would lose the pairs.
    to.Params = from.Params;
}

} // namespace

// Panel -----------------------------------------------------------------------------------------------

HOMMinigameUIBase* HOMCheatHOUI::Create(HOMRoom* room, ui::UIWidget* /*panel*/) {
    // The panel argument is ignored. The pointer is refreshed first because the manager may have
    // dropped the panel since BuildPanel; it can be null, which Show and Hide allow for.
    HOMCheatMinigameHO& cheat = HOMCheatMinigameHO::Instance();
    cheat.panel = CurrentPanel(cheat.panel);
    return new HOMCheatHOUI(room, cheat.panel);
}

void HOMCheatHOUI::Show() {
    // The widget is visible and in front before the base class shows its list. Hide goes in the
    // opposite order.
    if (panel != nullptr) {
        panel->SetVisible(true);
        ui::UIManager::Instance().BringToFront(panel);
    }
    HOMHOUI::Show();
}

void HOMCheatHOUI::Hide() {
    HOMHOUI::Hide();
    if (panel != nullptr) {
        panel->SetVisible(false);
    }
}

// Controller ------------------------------------------------------------------------------------------

HOMCheatMinigameHO& HOMCheatMinigameHO::Instance() {
    std::unique_ptr<HOMCheatMinigameHO>& cheat = Slot();
    if (!cheat) {
        cheat = std::make_unique<HOMCheatMinigameHO>();
    }
    return *cheat;
}

void HOMCheatMinigameHO::ResetForTests() {
    if (Slot()) {
        // The event holds this object's address as key and context, so the subscription has to end
        // before the object is destroyed.
        Slot()->Clear();
    }
    Slot().reset();
    PanelSwitch = false;
}

bool HOMCheatMinigameHO::IsCheatKey(int key) {
    // With the switch off, neither the hooks nor the keyboard state are consulted.
    if (!PanelSwitch) {
        return false;
    }
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    return hooks != nullptr && hooks->IsCheatEnabled() && input::IsCtrlDown() && key == kCheatKey;
}

void HOMCheatMinigameHO::Open(HOMMinigameBase* game) {
    if (game == nullptr || game->record == nullptr) {
        ELOG(MSG_FATAL) << kAssert;
        return;
    }
    // One cheat at a time: a second call does nothing while a copy is waiting to open or is
    // running. This also keeps a running cheat game from being copied into a "CHEAT_CHEAT_"
    // record.
    if (cheatGame != nullptr || pendingRecord != nullptr) {
        return;
    }
    MinigameInfo* cheatRecord = MakeCheatRecord(*game->record);
    if (cheatRecord == nullptr) {
        return;
    }
    BuildPanel();
    HOMMinigameUIFactory::Instance().Register(kUIType, &HOMCheatHOUI::Create, false);
    // The cheat game starts fresh, whatever an earlier one left.
    HOMMinigameSaveData::Instance().DropRecord(*cheatRecord, true);
    // This only requests the exit. The game still exists when Open returns, so the record is
    // parked and the subscription made now, ready for the closed event.
    game->exitRequested = true;
    pendingRecord = cheatRecord;
    Subscribe();
}

MinigameInfo* HOMCheatMinigameHO::MakeCheatRecord(const MinigameInfo& record) {
    MinigameData& table = MinigameData::Instance();
    const std::string cheatName = kRecordPrefix + record.Name;
    // A second cheat on the same game reuses the first copy as it stands; the source record is not
    // copied again.
    if (MinigameInfo* existing = table.Find(cheatName)) {
        return existing;
    }
    auto copy = std::make_unique<MinigameInfo>();
    CopyRecord(record, *copy);
    copy->Name = cheatName;
    copy->ItemC = kCheatItemCount;
    // This is the type Open registers with the panel factory, so the copy gets HOMCheatHOUI
    // instead of the source game's panel.
    copy->UIType = kUIType;
    // Taken before Add, which empties copy when it accepts the record.
    MinigameInfo* raw = copy.get();
    // The table owns it from here for the rest of the run.
    if (!table.records.Add(cheatName, copy)) {
        return table.Find(cheatName);
    }
    return raw;
}

void HOMCheatMinigameHO::BuildPanel() {
    if (CurrentPanel(panel) != nullptr) {
        panel = CurrentPanel(panel);
        return;
    }
    // The remembered panel is gone here. Clearing the pointer first means a failed CreatePanel
    // leaves null, not a stale address.
    panel = nullptr;
    ui::UIManager& manager = ui::UIManager::Instance();
    ui::UIWidget* created = manager.CreatePanel(kPanelName);
    if (created == nullptr) {
        ELOG(MSG_FATAL) << kAssert;
        return;
    }
    created->SetPos(math::Vec2(0.0f, 0.0f));
    created->SetSize(math::Vec2(1.0f, 1.0f));
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    // The list takes its name from the system hooks, or "ho_list" when there are none.
    const std::string listName = hooks != nullptr ? hooks->GetHOListName() : std::string("ho_list");
    auto list = std::make_unique<ui::UIListWidget>(
        created, listName, ui::UIListWidget::kTable,
        ui::UIListWidget::kCanScrollVert | ui::UIListWidget::kCanSort | ui::UIListWidget::kFixedRowHeight);
    const math::Vec2 listSize(0.85f, 0.85f);
    list->Init(listName, math::Vec2(0.1f, 0.1f), listSize);
    list->SetFont("SmallFont");
    list->SetDataFont("SmallFont");
    // Nine rows fill the list's height: 0.85 / 9 is about 0.094 for each.
    list->SetRowHeight(listSize.y / float(kListRows));
    // AddChild takes a reference to a base-class pointer, so the list has to be moved into one
    // first.
    std::unique_ptr<ui::UIWidget> child = std::move(list);
    created->AddChild(child);
    // Stays hidden until HOMCheatHOUI::Show.
    created->SetVisible(false);
    panel = created;
}

void HOMCheatMinigameHO::Subscribe() {
    if (subscribed) {
        return;
    }
    // The object's address is the subscription key, and Unsubscribe must pass the same one.
    ClosedEvent().SubscribeFunction(reinterpret_cast<intptr_t>(this), &HOMCheatMinigameHO::OnMinigameEvent,
                                    this);
    subscribed = true;
}

void HOMCheatMinigameHO::Unsubscribe() {
    if (!subscribed) {
        return;
    }
    // The event defers the removal while it fires.
    ClosedEvent().Unsubscribe(reinterpret_cast<intptr_t>(this));
    subscribed = false;
}

// Forgets the game and the record without freeing them, since neither is owned here. The panel
// pointer stays, so the next Open can reuse the panel.
void HOMCheatMinigameHO::Clear() {
    cheatGame = nullptr;
    pendingRecord = nullptr;
    Unsubscribe();
}

void HOMCheatMinigameHO::OnMinigameEvent(HOMMinigameBase* game, HOMMinigameBase* /*other*/, int32_t /*key*/,
                                         void* context) {
    auto* self = static_cast<HOMCheatMinigameHO*>(context);
    if (self == nullptr) {
        return;
    }
    // Opens the copy in the room of the game that just closed, but only while a record is pending.
    // A close of the cheat game itself skips this and ends in Clear.
    if (game != nullptr && (self->cheatGame == nullptr || game != self->cheatGame) &&
        self->pendingRecord != nullptr) {
        auto overlay = std::make_unique<HOMMinigameOverlay>(game->room, false);
        if (overlay->Open(self->pendingRecord->Name, false) && overlay->GetHolder() != nullptr &&
            overlay->GetHolder()->game) {
            self->cheatGame = overlay->GetHolder()->game.get();
            // Running now: nothing is pending any more, so a later close of another game opens nothing.
            self->pendingRecord = nullptr;
            // release gives up the overlay to the popup manager; the game pointer had to be read
            // from it before.
            HOMPopupManager::Instance().QueueOverlay(overlay.release(), true, std::string(), std::string());
            return;
        }
    }
    // Also reached when the copy could not be opened. The overlay has then been destroyed by its
    // unique_ptr, and Clear lets a later Open try again.
    self->Clear();
}

} // namespace hom
