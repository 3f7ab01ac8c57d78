/*
 * Runs a close-up game in which the player drops items from a temporary inventory onto their
 * places in a room. Start swaps the current sub-game's inventory for a fresh one, and
 * FillInventory sorts the room's items into places to fill and an optional reward. OnClickEmpty
 * and Solve make placed items visible, and CheckDone takes that visibility as the sign that the
 * scene is whole. RestoreInventory undoes the swap, on completion or at the latest from the
 * destructor.
 */
#include "game/morv_minigame_reverse_ho.h"

#include <algorithm>
#include <strings.h>

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

constexpr const char* kScreenPanel = "game_screen";
constexpr const char* kLeaveButton = "minigame_leave";
constexpr const char* kWrongDropText = "HO_error_txt";
constexpr float kWrongDropSeconds = 4.0f;
// The "down" cursor over the leave button.
constexpr int kLeaveCursor = 4;

// Null without a current profile or sub-game, so both callers have to allow for that.
hom::HOMSubGame* CurrentSubGame() {
    hom::HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
    return profile != nullptr ? profile->currentSubGame : nullptr;
}

// The carried unit goes home to the inventory that is current now, before that one is swapped.
void ReturnCarried() {
    if (hom::HOMDragItem* drag = hom::HOMDragItem::Instance())
        drag->ReturnToInventory();
}

} // namespace

MORVMinigameReverseHO::MORVMinigameReverseHO(hom::HOMRoom* room) : hom::HOMMinigameBase(room) {}

MORVMinigameReverseHO::~MORVMinigameReverseHO() {
    RestoreInventory();
    // Nothing else hides the button while it is still this game's (the screen may have gone first while
    // the process shuts down): left showing, it would stay on the game screen with no game behind it.
    if (bindings.IsBound(leaveButton, ui::kEventLmbRelease))
        leaveButton->SetVisible(false);
}

// Input is held back from the room only while the end delay runs; before the ending and after the
// delay it passes.
bool MORVMinigameReverseHO::PassesInputToRoom() {
    return !(IsEnding() && !IsEndDelayDone());
}

void MORVMinigameReverseHO::Load(const MinigameInfo* data) {
    hom::HOMMinigameBase::Load(data);
    kindCode = kKindCode;
}

void MORVMinigameReverseHO::Start() {
    hom::HOMMinigameBase::Start();
    // A second Start must not swap again: it would move the game's own inventory into heldAside
    // over the player's.
    if (ownInventory == nullptr) {
        subGame = CurrentSubGame();
        if (subGame != nullptr) {
            // A unit of the player's on the cursor would otherwise stay marked as carried in its slot.
            ReturnCarried();
            // The player's waits in the sub-game, where saves still find it.
            subGame->heldAside = std::move(subGame->inventory);
            savedInventory = subGame->heldAside.get();
            subGame->inventory = std::make_unique<hom::HOMInventory>();
            ownInventory = subGame->inventory.get();
        } else {
            ELOG(MSG_WARNING) << "reverse_ho: no profile, the game has no inventory of its own";
        }
    }
    if (ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(kScreenPanel)) {
        if (ownInventory != nullptr)
            ownInventory->BindUI(panel, kInventorySlots);
        leaveButton = panel->FindChild(kLeaveButton);
        if (leaveButton != nullptr) {
            bindings.Bind(leaveButton, ui::kEventLmbRelease, this, &OnLeaveReleased);
            leaveButton->SetVisible(true);
        }
    }
    if (record != nullptr)
        FillInventory();
    PrepareEndDelay(false);
}

void MORVMinigameReverseHO::FillInventory() {
    if (room == nullptr)
        return;
    const std::string& rewardName = record != nullptr ? record->RewardItem : std::string();
    for (hom::HOMItem* item : room->items) {
        if (item == nullptr || item->data == nullptr || !item->data->IsInventory)
            continue;
        // The reward is tested first, so although it is hidden here it does not join itemsToPlace
        // and completion does not wait for it.
        if (!rewardName.empty() && item->GetName() == rewardName) {
            rewardItem = item;
            item->SetVisible(false);
            item->SetActive(false);
        } else if (!item->IsVisible()) {
            item->SetVisible(false);
            // Active but invisible is the state of an empty place; Hint looks for just this pair.
            item->SetActive(true);
            itemsToPlace.push_back(item);
            if (ownInventory != nullptr)
                ownInventory->AddItem(item->GetName(), true, 1);
        }
    }
}

void MORVMinigameReverseHO::Tick(float dt) {
    hom::HOMMinigameBase::Tick(dt);
    if (leaveButton != nullptr && leaveButton->HitTest(input::Mouse::Instance().GetPosition()))
        hom::HOMCursorManager::Instance().RequestCursor(kLeaveCursor, false, false);
}

// Tries the carried unit on the room items of the same name, ignoring case, and takes the first
// one under the mouse. With two items named cup and a drop over the second, the first is shown,
// missed and put back, then the second is hit, stays visible and becomes inactive.
void MORVMinigameReverseHO::OnClickEmpty() {
    hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
    const ItemInfo* carried = drag != nullptr ? drag->GetCarried() : nullptr;
    if (carried == nullptr)
        return;
    const std::string name = carried->Name;
    const math::Vec2 mouse = input::Mouse::Instance().GetPosition();
    // Stays null when no room item has the carried name; otherwise a miss reports the last one
    // tried.
    hom::HOMItem* lastMatch = nullptr;
    if (room != nullptr) {
        for (hom::HOMItem* item : room->items) {
            if (item == nullptr || item->data == nullptr ||
                strcasecmp(item->GetName().c_str(), name.c_str()) != 0)
                continue;
            lastMatch = item;
            // The place is an invisible item: shown for the hit test only.
            const bool wasShown = item->IsVisible();
            // The item's own flag is kept beside what IsVisible() reports, because the flag is
            // what gets written back after a miss.
            const bool ownVisible = item->visible;
            const bool wasActive = item->IsActive();
            item->SetVisible(true);
            item->SetActive(true);
            if (item->HitTest(mouse)) {
                if (ownInventory != nullptr)
                    ownInventory->RemoveItem(name, false);
                // Stays visible: it is placed now.
                item->SetActive(false);
                drag->Release(true, true);
                OnCorrectItem(item, true);
                return;
            }
            item->SetActive(wasActive);
            if (item->IsVisible() != wasShown)
                item->SetVisible(ownVisible);
        }
    }
    drag->Release(true, true);
    OnWrongItem(lastMatch);
    if (room != nullptr)
        room->ShowMessage(kWrongDropText, kWrongDropSeconds, -1);
}

// Returns true at once if the record's CompletedKeyword tests true, or after the end delay when
// there is no reward item. The call that finds all items placed runs the completion steps and
// still returns false, so a later call reports the end.
bool MORVMinigameReverseHO::CheckDone() {
    HOMGameRMS* store = HOMGameRMS::Instance();
    if (record != nullptr && store != nullptr && !record->CompletedKeyword.empty() &&
        store->TestKeywords(record->CompletedKeyword))
        return true;
    if (IsEnding()) {
        // With a reward item the game stays in its ending until something else closes it.
        if (IsEndDelayDone() && rewardItem == nullptr) {
            Complete();
            return true;
        }
        return false;
    }
    // No other record of a placed item is kept. An empty list, as when there is no record, counts
    // as all placed.
    const bool allPlaced = std::all_of(itemsToPlace.begin(), itemsToPlace.end(),
                                       [](hom::HOMItem* item) { return item->IsVisible(); });
    if (allPlaced && !completed) {
        completed = true;
        // Must come before RunActions, so the actions already find the player's inventory in the
        // sub-game.
        RestoreInventory();
        if (record != nullptr && room != nullptr && !record->OnComplete.empty())
            room->RunActions(record->OnComplete, false, std::string());
        if (rewardItem != nullptr) {
            rewardItem->SetVisible(true);
            rewardItem->SetActive(true);
        }
        Win(false);
        OnComplete();
    }
    return false;
}

// The first call places what is left and leaves the win to the next CheckDone; a call during the
// ending cuts the delay short.
void MORVMinigameReverseHO::Solve() {
    if (IsEnding()) {
        SkipEndDelay(false);
        return;
    }
    for (hom::HOMItem* item : itemsToPlace) {
        if (item->data == nullptr)
            continue;
        if (ownInventory != nullptr)
            ownInventory->RemoveItem(item->GetName(), false);
        item->SetVisible(true);
        item->SetActive(false);
    }
    if (hom::HOMDragItem* drag = hom::HOMDragItem::Instance())
        drag->Release(true, true);
}

// Sorts the empty places into buckets and picks at random from the highest one that is not empty.
// With priorities 3, 2 and 1 there are four buckets: a plain place lands in 1, one that combines
// with a complete inventory entry in 2, and the last one hinted in 0, so it is repeated only when
// the higher buckets are empty.
int MORVMinigameReverseHO::Hint(int /*mode*/) {
    if (room == nullptr)
        return 0;
    const hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
    const int p3 = hooks != nullptr ? hooks->GetHintPriority3() : 3;
    const int p2 = hooks != nullptr ? hooks->GetHintPriority2() : 2;
    const int p1 = hooks != nullptr ? hooks->GetHintPriority1() : 1;
    const int top = std::max({p1, p2, p3, 0});
    std::vector<std::vector<hom::HOMItem*>> buckets(size_t(top) + 1);
    const std::string gameName = record != nullptr ? record->Name : std::string();
    const auto last = lastHinted.find(gameName);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    auto combines = [&](hom::HOMItem* item) {
        if (inventory == nullptr)
            return false;
        for (int i = 0; i < inventory->GetEntryCount(); ++i) {
            const hom::HOMInventoryEntry* entry = inventory->GetEntry(i);
            if (entry != nullptr && entry->item != nullptr && inventory->IsEntryComplete(i) &&
                room->CheckCombination(item, entry->item))
                return true;
        }
        return false;
    };
    for (hom::HOMItem* item : room->items) {
        // Only the places still empty.
        if (item == nullptr || item->data == nullptr || !item->hint || !item->IsActive() || item->IsVisible())
            continue;
        // Tested in order: the last hint wins over an item's own hintPriority, and a hintPriority
        // outside 0 to top, such as 5 with top 3, falls through to the combination test.
        int bucket = p1;
        if (last != lastHinted.end() && item->GetName() == last->second)
            bucket = 0;
        else if (item->hintPriority >= 0 && item->hintPriority <= top)
            bucket = item->hintPriority;
        else if (combines(item))
            bucket = p2;
        // A negative p1 or p2 from HOMSysOpt drops the item from the hint instead of indexing
        // outside the buckets.
        if (bucket >= 0 && bucket <= top)
            buckets[size_t(bucket)].push_back(item);
    }
    for (int i = top; i >= 0; --i) {
        const auto& bucket = buckets[size_t(i)];
        if (bucket.empty())
            continue;
        hom::HOMItem* chosen = bucket[size_t(util::Rand()) % bucket.size()];
        room->HintItem(chosen, 0);
        lastHinted[gameName] = chosen->GetName();
        return 2;
    }
    room->HintItem(nullptr, 0);
    return 0;
}

// Only raises exitRequested; no inventory is moved here.
void MORVMinigameReverseHO::OnLeaveReleased(void* object, int /*event*/, ui::UIWidget* /*widget*/) {
    if (object != nullptr)
        static_cast<MORVMinigameReverseHO*>(object)->exitRequested = true;
}

void MORVMinigameReverseHO::RestoreInventory() {
    if (ownInventory == nullptr)
        return;
    hom::HOMSubGame* current = CurrentSubGame();
    // The same sub-game must be current and both inventories must be where Start put them. If not,
    // nothing is moved and the game only forgets its own inventory.
    if (current == subGame && current != nullptr && current->inventory.get() == ownInventory &&
        current->heldAside.get() == savedInventory) {
        // The game's units must not stay on the cursor once the player's inventory is back.
        ReturnCarried();
        // The game's own goes with the game.
        lentInventory = std::move(current->inventory);
        // The slot was emptied into lentInventory first; assigning straight over it would destroy
        // the game's own inventory here. savedInventory still points at the right object, since
        // only ownership moves.
        current->inventory = std::move(current->heldAside);
        if (ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(kScreenPanel))
            savedInventory->BindUI(panel, kInventorySlots);
        savedInventory->Refresh();
    }
    // Marks the swap as undone, so the destructor's call after a completed game returns at once.
    ownInventory = nullptr;
}
