// The tabletop host, its table item, and the tripeaks kind.
#include "hom/minigame/hom_minigame_tabletop.h"

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_tripeaks_data.h"
#include "hom/minigame/hom_content_report.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/minigame/hom_tripeaks.h"
#include "hom/minigame/table_base.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "scene/editor.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

// How long, in seconds, CheckDone asks the room to show its click-to-continue text.
constexpr float kClickContinueSeconds = 4.0f;

} // namespace

// Table item ------------------------------------------------------------------------------------------

HOMTableTopItem::HOMTableTopItem(HOMRoom* room_, HOMMinigameTableTop* owner_,
                                 std::unique_ptr<table::TableBoard> board_)
    : HOMItem(room_), owner(owner_), board(std::move(board_)) {}

// Defined here, where table_base.h is included: the header only forward-declares TableBoard, and
// the unique_ptr needs the complete type to delete it.
HOMTableTopItem::~HOMTableTopItem() = default;

// Clears the hovered pointer before the board ticks and looks it up again afterwards, so it
// matches the objects as they stand after the tick. Adding boardOffset turns the pointer position
// into board coordinates: with the pointer at (400, 300) and an offset of (0, 20), the board is
// asked about (400, 320).
void HOMTableTopItem::Update(float dt) {
    hovered = nullptr;
    if (board) {
        board->Tick(dt);
        hovered = board->ObjectAt(input::Mouse::Instance().GetPosition() + board->boardOffset);
    }
    HOMItem::Update(dt);
}

// The room's position, offset and zoom are ignored because the board draws itself. The extras are
// drawn second, over the board.
void HOMTableTopItem::RenderImage(const math::Vec2&, const math::Vec2&, float) {
    if (board) {
        board->Render(false);
        board->RenderExtras();
    }
}

// An object already found by Update is reused without a new lookup. With no object hit the item
// reports a miss, although its bounds cover the screen.
bool HOMTableTopItem::HitTest(const math::Vec2& point) {
    // The object under the point asked about, which is the pointer's when the room asks.
    if (board && hovered == nullptr) {
        hovered = board->ObjectAt(point + board->boardOffset);
    }
    return hovered != nullptr;
}

// Host ------------------------------------------------------------------------------------------------

HOMMinigameTableTop::HOMMinigameTableTop(HOMRoom* room_) : HOMMinigameBase(room_) {
    kindCode = kKindCode;
    // The key made from this must match the one the destructor erases, or the pool would later
    // call back into a deleted game.
    HOMRoomPool::Instance().AddListener(num::CallbackList<HOMRoom*>::KeyOf(this), &OnRoomReleased,
                                        reinterpret_cast<intptr_t>(this));
}

HOMMinigameTableTop::~HOMMinigameTableTop() {
    // Existing() can return null, in which case there is no pool left to unregister from.
    if (HOMRoomPool* pool = HOMRoomPool::Existing()) {
        pool->Erase(num::CallbackList<HOMRoom*>::KeyOf(this));
    }
    RemoveTableItem();
}

void HOMMinigameTableTop::OnRoomReleased(HOMRoom* released, int64_t, intptr_t value) {
    auto* game = reinterpret_cast<HOMMinigameTableTop*>(value);
    // A released room has deleted its items, the table item among them.
    if (game != nullptr && game->room == released) {
        game->tableItem = nullptr;
    }
}

// Clears the room's hover pointer before the item is removed, since it would otherwise dangle.
// Without a room the item is deleted directly. Calling this with no table item does nothing, so
// Load and the destructor can both call it freely.
void HOMMinigameTableTop::RemoveTableItem() {
    if (tableItem == nullptr) {
        return;
    }
    if (room != nullptr) {
        if (room->hoverItem == tableItem) {
            room->hoverItem = nullptr;
        }
        room->items.Remove(tableItem, true);
    } else {
        delete tableItem;
    }
    tableItem = nullptr;
}

// Null data returns after the base Load and leaves the current table item in place. A missing item
// list only logs a warning. Without a room no table item or board is made, yet SetupFromData can
// still run, so a kind must cope with a null board.
void HOMMinigameTableTop::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    if (!data->ItemList.empty() && ItemListData::Instance().Find(data->ItemList) == nullptr) {
        ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                          << data->Name << " !!!";
    }
    // A second Load replaces the table item instead of leaving one behind in the room.
    RemoveTableItem();
    if (room != nullptr) {
        tableItem = new HOMTableTopItem(room, this, CreateBoard());
        tableItem->persistent = false;
        tableItem->Init(data->Name, data->Name, 0, 0, int(screen::values.Width()),
                        int(screen::values.Height()), -1, std::string());
        tableItem->visible = true;
        tableItem->SetActive(true);
        room->items.Add(tableItem);
        room->SortItems(false);
        // The table spans the screen: clicks anywhere on it are in play.
        ComputePlayArea();
    }
    PrepareEndDelay(false);
    // When LoadState succeeds, the setup from data is skipped and firstStart is cleared, so Start
    // will not call OnFirstStart either.
    if (LoadState(*data)) {
        firstStart = false;
        return;
    }
    SetupFromData();
}

void HOMMinigameTableTop::Start() {
    PrepareEndDelay(false);
    if (firstStart) {
        OnFirstStart();
    }
    HOMMinigameBase::Start();
}

// Works in two phases. While play goes on it polls CheckOutcome, and a win starts the ending but
// still returns false. Later calls find IsEnding() true and return true only once the end delay is
// done.
bool HOMMinigameTableTop::CheckDone() {
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (CheckOutcome()) {
        Complete();
        Win(false);
        if (record != nullptr && record->ClickContinue && room != nullptr) {
            room->ShowMessage(room->GetClickToContinueText(), kClickContinueSeconds, 0);
        }
    }
    return false;
}

// Takes the same Complete and Win path as a real win, without asking CheckOutcome. A second call
// during the ending skips the delay instead of winning twice.
void HOMMinigameTableTop::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    Complete();
    Win(false);
}

// The order of the tests matters: a finished or locked game refuses the click first, then a click
// during the ending is spent on skipping the delay, and only then is the item compared with the
// table. A click on the table returns kUsed even if ClickBoard returns false; that result only
// decides whether the UI is refreshed.
int HOMMinigameTableTop::ClickItem(HOMMinigameItem& gameItem) {
    if (done || locked || HOMCursorManager::Instance().IsLocked(HOMCursorManager::kLockSceneClick)) {
        return kNotUsed;
    }
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    if (IsItemAnimating(gameItem.item, 0)) {
        return kRetry;
    }
    if (gameItem.item == nullptr || gameItem.item != tableItem) {
        return kNotUsed;
    }
    if (ClickBoard()) {
        RefreshUI();
    }
    return kUsed;
}

void HOMMinigameTableTop::OnClickEmpty() {
    if (IsEnding()) {
        SkipEndDelay(false);
    }
}

void HOMMinigameTableTop::OnClickOutside() {
    if (IsEnding()) {
        SkipEndDelay(true);
    } else {
        exitRequested = true;
    }
}

table::TableBoard* HOMMinigameTableTop::GetBoard() const {
    return tableItem != nullptr ? tableItem->GetBoard() : nullptr;
}

table::TableObject* HOMMinigameTableTop::GetHoverObject() const {
    return tableItem != nullptr ? tableItem->GetHovered() : nullptr;
}

table::TableObject* HOMMinigameTableTop::GetHintObject() const {
    table::TableBoard* board = GetBoard();
    return board != nullptr ? board->GetHintObject() : nullptr;
}

// Does nothing when the depth is unchanged, which spares the room a new sort.
void HOMMinigameTableTop::SetLayer(int layer) {
    if (tableItem == nullptr || tableItem->depth == layer) {
        return;
    }
    tableItem->depth = layer;
    if (room != nullptr) {
        room->SortItems(false);
    }
}

// Tripeaks --------------------------------------------------------------------------------------------

HOMMinigameTripeaks::HOMMinigameTripeaks(HOMRoom* room_) : HOMMinigameTableTop(room_) {}

HOMMinigameTripeaks::~HOMMinigameTripeaks() {
    // The editor works on the table, which goes with the table item.
    editor.reset();
}

// The unchecked cast holds because CreateBoard below makes only HOMTripeaksTable boards. The
// result is null when there is no table item.
HOMTripeaksTable* HOMMinigameTripeaks::GetTable() const {
    return static_cast<HOMTripeaksTable*>(GetBoard());
}

std::unique_ptr<table::TableBoard> HOMMinigameTripeaks::CreateBoard() {
    return std::make_unique<HOMTripeaksTable>(this);
}

// If no layout matches CustomData, info stays null and the table is left unloaded, which
// ValidateContent reports. The card back sprite is temporary: it is set up only to read its size
// for the cells, before the layout is loaded.
void HOMMinigameTripeaks::SetupFromData() {
    info = record != nullptr ? HOMTripeaksInfoData::Find(record->CustomData, 1) : nullptr;
    if (info == nullptr) {
        return;
    }
    if (HOMTripeaksTable* table = GetTable()) {
        if (!info->CardBack.empty()) {
            ui::UISprite back;
            if (back.Setup(info->CardBack, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false) &&
                back.HasImage()) {
                table->SetCellSize(back.size);
            }
        }
        table->Load(info->File, table::TableBoard::kLoadAll);
        table->SetBackground(info->BGScene);
    }
    SetLayer(info->Layer);
}

// More than a query: it also moves a stalled table on. It waits until the table is idle with no
// recount pending, so that the counts are current. With 5 cards on the table, none playable and 2
// in the bag, it draws and returns false; once the bag is empty and still nothing is playable, it
// deals again and adds one to redeals. Only an empty table returns true.
bool HOMMinigameTripeaks::CheckOutcome() {
    HOMTripeaksTable* table = GetTable();
    if (table == nullptr || !table->IsIdle() || table->IsRecountRequested()) {
        return false;
    }
    if (table->GetTableCards() <= 0) {
        return true;
    }
    if (table->GetPlayableCount() > 0) {
        return false;
    }
    if (table->GetBagRemaining() > 0) {
        table->DrawFromDeck();
        return false;
    }
    if (panel != nullptr && panel->HasMessageBox()) {
        panel->ShowMessage("TRIPEAKS_NO_MORE_MOVES", "TRIPEAKS_NO_MORE_MOVES_TITLE");
    }
    ELOG(MSG_COMMENT) << "Tripeaks " << (record != nullptr ? record->Name : std::string())
                      << ": no more moves, the layout is dealt again";
    ++redeals;
    table->Redeal(true);
    return false;
}

// Returns true even when no card was under the pointer.
bool HOMMinigameTripeaks::ClickBoard() {
    HOMTripeaksTable* table = GetTable();
    if (table != nullptr && GetHoverObject() != nullptr) {
        table->OnCardClicked(GetHoverObject());
    }
    return true;
}

// Plays the suggested card as a click would, rather than just pointing at it, and returns 2. It
// returns 0 if there is no table, the suggestion is not a tripeaks card, or the card is not
// playable now. The mode is ignored.
int HOMMinigameTripeaks::Hint(int) {
    HOMTripeaksTable* table = GetTable();
    if (table == nullptr) {
        return 0;
    }
    auto* card = dynamic_cast<HOMTripeaksCard*>(table->GetHintObject());
    if (card == nullptr || !table->IsPlayable(card)) {
        return 0;
    }
    table->OnCardClicked(card);
    return 2;
}

// Relies on info, so it is meaningful only after SetupFromData has run.
void HOMMinigameTripeaks::ValidateContent() {
    if (info == nullptr) {
        HOMContentReport::Instance().AddDataError((record != nullptr ? record->Name : std::string()) +
                                                  " has no valid tripeaks layout in custom data");
    }
}

// An editor that is already open is kept, so repeated calls do not stack a second one.
void HOMMinigameTripeaks::OpenEditor(bool /*toggle*/) {
    if (editor) {
        return;
    }
    editor = editor::MakeEditor("tripeaks", this);
    // Without a table to edit it closes itself, and the next update deletes it.
    if (editor)
        editor->Activate();
}

} // namespace hom
