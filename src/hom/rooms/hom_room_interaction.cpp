// How the player acts on a room: clicks on the scene and on the inventory bar, using a carried item on a
// room item, hints, sparkles, find messages, tooltips, the item list of a hidden-object scene and the
// item queries of mini-games.
#include "cutscene/tutorial.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_state.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

// Passed with the messages of clicks and combinations; ShowTooltip passes the room's own
// messageSeconds field instead, which starts at the same 4 seconds.
constexpr float kMessageSeconds = 4.0f;

// The lengths are compared first, so names of different length are told apart without hashing.
// Names of equal length count as the same when their hashes agree.
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && util::HashName(a, true) == util::HashName(b, true);
}

// With no tutorial running every name is allowed.
bool TutorialAllows(const std::string& name) {
    tutorial::Tutorial* running = tutorial::Tutorial::Current();
    return !running || running->IsTargetAllowed(name);
}

HOMAudioManager& Sounds() {
    return HOMAudioManager::Instance();
}

// A rule without a prerequisite, or a game without a keyword store, counts as met. The order of
// the tests also keeps a null store from being used.
bool PrerequisiteHolds(const CombinationInfo& rule) {
    HOMGameRMS* store = HOMGameRMS::Instance();
    return rule.Prerequisite.empty() || !store || store->TestKeywords(rule.Prerequisite);
}

// The refusal's own text: the rule's, else the target's, else the carried item's; empty for the room's stock text.
std::string RefusalText(const CombinationInfo* rule, const ItemInfo& target, const ItemInfo& carried) {
    // The rule may be null here, since CombineItems also refuses pairs that no rule joins.
    if (rule && !rule->RequisiteString.empty())
        return rule->RequisiteString;
    return !target.CombineFailed.empty() ? target.CombineFailed : carried.CombineFailed;
}

// Looks the pair up by the name in the item's data, not by the item's own name. The rule found
// does not tell which of the two is its ItemA, so callers work that out before they read DeleteA
// and DeleteB.
const CombinationInfo* FindRule(const HOMItem* item, const ItemInfo* carried) {
    if (!item || !carried || !item->data)
        return nullptr;
    return CombinationData::Instance().FindPair(carried->Name, item->data->Name);
}

} // namespace

// Settles the target once, in hoverItem, then tries in order: putting the carried item back,
// leaving through an exit, combining, and at last a plain click or a pickup. Nothing happens while
// linkedFrom is set or the scene click lock is held.
void HOMRoom::OnSceneClick(const math::Vec2& pos, bool rightButton) {
    HOMCursorManager& cursors = HOMCursorManager::Instance();
    if (linkedFrom || cursors.GetLock(HOMCursorManager::kLockSceneClick) >= 1)
        return;
    HOMDragItem* drag = HOMDragItem::Instance();
    const ItemInfo* carried = drag ? drag->GetCarried() : nullptr;
    hoverItem = drag ? drag->FindTarget(pos, this, true) : items.FindAt(pos, 0, -1);
    // A target the tutorial forbids is dropped, so the rest of the method treats the click as one
    // on empty scene.
    if (hoverItem && !TutorialAllows(hoverItem->name))
        hoverItem = nullptr;
    // The registry hears of the click before the button is looked at, so right clicks and clicks
    // that later come to nothing are reported too.
    if (hoverItem)
        HOMItemRegistry::Instance().NotifyClicked(hoverItem);

    if (rightButton) {
        // A right click only ever puts the carried item back.
        if (carried) {
            // No test of drag is needed: carried can be non-null only when drag is.
            Sounds().PlayItemDataEvent(carried, kSoundOnInventory);
            drag->Release(true, true);
        }
        return;
    }

    // Any rule for the pair, even one whose prerequisite is not met, sends the click to
    // CombineItems instead, so the exit can take part in combinations and show its refusal.
    if (carried && hoverItem && hoverItem->IsActive() && IsExit(*hoverItem) &&
        !FindRule(hoverItem, carried)) {
        // The exit is drawn under the pointer: the thing in hand goes back and the player leaves.
        Sounds().PlayItemDataEvent(carried, kSoundOnInventory);
        // There is no return after this: control drops to the active test further down, and the
        // exit then gets its ordinary click.
        drag->Release(true, true);
    } else if (carried) {
        const bool clickThrough = hoverItem && hoverItem->data && hoverItem->data->CombinationClickThru;
        if (!hoverItem) {
            HOMSysOpt* hooks = HOMSysOpt::Instance();
            // Without a hook object the item goes back on an empty click; a hook that says no
            // leaves it in hand with no message.
            if (!hooks || hooks->ReturnItemOnEmptyClick()) {
                drag->Release(true, true);
                ShowMessage(GetCombineFailedText(), kMessageSeconds, 0);
            }
            return;
        }
        // An item busy with an effect ignores the carried one, which stays in hand.
        if (hoverItem->HasActiveEffect())
            return;
        const bool combined = CombineItems(hoverItem, carried, clickThrough);
        // CombineItems may have released the item or put a result in its place, so the hand is
        // read again instead of trusting carried. What is still held plays its sound, but it is
        // released only when HasItem does not find it or there is no inventory.
        if (const ItemInfo* still = drag->GetCarried(); still && (!clickThrough || combined)) {
            Sounds().PlayItemDataEvent(still, kSoundOnInventory);
            HOMInventory* inventory = HOMInventory::Instance();
            if (!inventory || !inventory->HasItem(still->Name, true, false))
                drag->Release(true, true);
        }
        // Only a click-through item whose combination did not apply gets past this line.
        if (!clickThrough || combined)
            return;
        // The combination did not apply: the click goes on to the item itself.
        int index = 0;
        // The combine step can run hooks that change the room. The pointer is looked up in the
        // item list before IsDeleted touches it, so an item already gone from the list is not
        // read.
        if (!hoverItem || !items.IndexOf(hoverItem, index) || hoverItem->IsDeleted())
            return;
    }

    if (!hoverItem || !hoverItem->IsActive() || hoverItem->HasActiveEffect())
        return;
    // Items without data, or not meant for the inventory, just receive the click. The pickup lock
    // below therefore stops taking things but not using them.
    if (!hoverItem->data || !hoverItem->data->IsInventory) {
        hoverItem->OnClick(0);
        return;
    }
    if (cursors.GetLock(HOMCursorManager::kLockPickup) != 0)
        return;
    // Only an item in a passive state (or without states) can be taken, and only while the inventory has
    // room for what it gives.
    const HOMItemState* machine = hoverItem->GetStateMachine();
    HOMInventory* inventory = HOMInventory::Instance();
    // An item can give something other than itself: AddInventory names it, and when that is empty
    // the item's own data name is used.
    const std::string& gives =
        hoverItem->data->AddInventory.empty() ? hoverItem->data->Name : hoverItem->data->AddInventory;
    if ((machine && !machine->IsPassive()) || !inventory || !inventory->HasRoomFor(gives))
        return;
    // An OnPickup list replaces the standard sound and flight altogether.
    if (!hoverItem->data->OnPickup.empty()) {
        hoverItem->RunActions(hoverItem->data->OnPickup);
        return;
    }
    Sounds().PlayItemEvent(hoverItem, kSoundOnPickup);
    CreateItemTransition(hoverItem, hoverItem->data->FlyInFX);
    hoverItem = nullptr;
}

// A click with something in hand scrolls the bar, combines or puts the item back; only an empty
// hand can pick something up. The order matters, as each step returns once it has dealt with the
// click.
void HOMRoom::OnInventoryClick(const math::Vec2& pos, bool rightButton) {
    HOMInventory* inventory = HOMInventory::Instance();
    if (linkedFrom || !inventory)
        return;
    HOMDragItem* drag = HOMDragItem::Instance();
    if (!drag)
        return;
    const ItemInfo* carried = drag->GetCarried();
    // The bar's arrows scroll it under a carried item, which stays in hand: the item it is meant for may
    // lie out of view.
    if (carried && !rightButton && inventory->IsOnArrow(pos))
        return;
    if (carried && !rightButton) {
        // Dropped on another item of the bar: the two combine when a rule joins them.
        const HOMInventoryEntry* under = inventory->GetEntryAt(pos);
        const ItemInfo* target = under ? under->item : nullptr;
        // A target must be a full set with at least one piece not pending. With MaxQuantity 3, a
        // count of 2 fails; a count of 3 with 1 pending passes, since 3 - 1 is above 0 and 3
        // reaches 3. A MaxQuantity of 0 is treated as 1, and multi items skip the quantity test.
        const bool complete = target && under->count > 0 && under->count - under->pendingCount > 0 &&
                              (target->IsMultiItem || under->count >= std::max(1, target->MaxQuantity));
        // When no rule joins the two, CombineInInventory returns false and the carried item is put
        // back below.
        if (complete && target != carried && TutorialAllows(target->Name) &&
            !HOMItemTransitionManager::Instance().IsRecordFlying(target) &&
            CombineInInventory(target, carried))
            return;
    }
    // Carrying, either button puts the item back here; a right click with an empty hand does
    // nothing.
    if (rightButton || carried) {
        if (carried) {
            Sounds().PlayItemDataEvent(carried, kSoundOnInventory);
            drag->Release(true, true);
        }
        return;
    }
    HOMInventoryEntry* entry = nullptr;
    const ItemInfo* record = drag->FindPickableItem(pos, &entry);
    if (!record || !entry)
        return;
    // While a tutorial runs, its permission alone decides; the test for a record in flight applies
    // only without one.
    if (tutorial::Tutorial::Current()) {
        if (!TutorialAllows(record->Name))
            return;
    } else if (HOMItemTransitionManager::Instance().IsRecordFlying(record)) {
        return;
    }
    if (entry->count <= 0)
        return;
    // A part of a set stays in the bar: with MaxQuantity 3 and a count of 2 the player gets the
    // message about the complete set instead of the item.
    if (record->IsMultiItem || entry->count >= std::max(1, record->MaxQuantity)) {
        Sounds().PlayItemDataEvent(record, kSoundOnPickup);
        drag->Pick(record);
        ShowMessage(record->Tooltip, kMessageSeconds, 0);
    } else {
        ShowMessage(GetNeedCompleteSetText(), kMessageSeconds, 0);
    }
}

// Returns true whenever a rule exists, even if it was refused, because the carried item has then
// been dealt with here. False leaves the item in hand for the caller to put back.
bool HOMRoom::CombineInInventory(const ItemInfo* target, const ItemInfo* carried) {
    HOMInventory* inventory = HOMInventory::Instance();
    HOMDragItem* drag = HOMDragItem::Instance();
    if (!target || !carried || !inventory || !drag)
        return false;
    const CombinationInfo* rule = CombinationData::Instance().FindPair(carried->Name, target->Name);
    if (!rule)
        return false;
    if (!PrerequisiteHolds(*rule)) {
        Sounds().PlayItemDataEvent(carried, kSoundOnWrong);
        std::string text = RefusalText(rule, *target, *carried);
        ShowMessage(text.empty() ? GetCombineFailedText() : text, kMessageSeconds, 0);
        drag->Release(true, true);
        return true;
    }
    Sounds().PlayItemDataEvent(carried, kSoundOnCorrect);
    // The rule may list the pair in either order, so the delete flags are matched to the two sides
    // first. If ItemA is a rope with DeleteA set and the player drops a hook on it, targetIsA is
    // true: the rope is removed and the hook is kept.
    const bool targetIsA = SameNoCase(rule->ItemA, target->Name);
    const bool deleteTarget = targetIsA ? rule->DeleteA : rule->DeleteB;
    const bool deleteCarried = targetIsA ? rule->DeleteB : rule->DeleteA;
    // Used up unless it has uses left; either way it is dropped here, not flown home.
    bool carriedGone = false;
    if (deleteCarried) {
        Sounds().PlayItemDataEvent(carried, kSoundOnDrop);
        carriedGone = inventory->RemoveItem(carried->Name, false);
    }
    if (deleteTarget)
        inventory->RemoveItem(target->Name, false);
    // The result is added after the removals, so one that bears the name of a used-up item is not
    // taken away again by them.
    if (!rule->Result.empty()) {
        const ItemInfo* result = ItemData::Instance().Find(rule->Result);
        inventory->AddItem(rule->Result, true, 1);
        if (rule->KeepResultOnCursor && result) {
            // The hand is emptied before the result is picked. The release further down compares
            // with carried, so a result that is another record stays on the cursor.
            drag->Release(false, true);
            drag->Pick(result);
        } else {
            if (result)
                Sounds().PlayItemDataEvent(result, kSoundOnInventory);
            ShowFindMessage(rule->Result);
        }
    }
    // Kept by the rule, it goes back to its slot; used up, it goes; with uses left it stays in hand.
    if (drag->GetCarried() == carried && (carriedGone || !deleteCarried))
        drag->Release(false, true);
    if (!rule->Journal.empty())
        if (HOMJournal* journal = HOMJournal::Current())
            journal->AddEntry(rule->Journal, std::string(), true);
    // Run for the room with an empty item name, after the inventory has changed, so the actions
    // meet the new contents.
    if (!rule->Action.empty())
        RunActions(rule->Action, false, std::string());
    inventory->Refresh();
    return true;
}

// Only asks: no hook, sound or change to the inventory, so it can be tried on one entry after
// another as CanTakeInventoryItem does.
bool HOMRoom::CheckCombination(HOMItem* item, const ItemInfo* carried) {
    const CombinationInfo* rule = FindRule(item, carried);
    return rule && PrerequisiteHolds(*rule);
}

// Returns true when the rule was applied or OnCombine took over, and false when there was no
// usable rule. With clickThrough set, OnSceneClick takes false as leave to pass the click on to
// the item.
bool HOMRoom::CombineItems(HOMItem* item, const ItemInfo* carried, bool clickThrough) {
    if (!item || !carried || !item->data)
        return false;
    bool applied = false;
    bool keepCarrying = true;
    HOMDragItem* drag = HOMDragItem::Instance();
    HOMInventory* inventory = HOMInventory::Instance();
    const CombinationInfo* rule = FindRule(item, carried);
    if (rule && PrerequisiteHolds(*rule)) {
        // A hook that returns false has handled the combination itself: nothing below runs, and
        // the hand stays as the hook left it.
        if (!OnCombine(item, rule))
            return true;
        applied = true;
        Sounds().PlayItemDataEvent(carried, kSoundOnCorrect);
        bool resultOnCursor = false;
        if (!rule->Result.empty()) {
            const ItemInfo* result = ItemData::Instance().Find(rule->Result);
            if (rule->KeepResultOnCursor) {
                if (inventory)
                    inventory->AddItem(rule->Result, true, 1);
                if (drag) {
                    drag->Release(false, true);
                    drag->Pick(result);
                    // The hand is read back to see whether the pick took effect. The null test
                    // matters, as a result with no record would otherwise equal an empty hand.
                    resultOnCursor = drag->GetCarried() != nullptr && drag->GetCarried() == result;
                }
                // Despite its name, false here means that the hand no longer holds the used item,
                // so the final release must not run on what replaced it.
                keepCarrying = false;
            } else {
                // A flight plays the inventory sound itself when it lands.
                if (!CreateInventoryTransition(result, "go_inv", false)) {
                    // No flight was created, so the sound, the inventory entry and the find
                    // message are all handled here at once. The message comes last because it
                    // reads the new count.
                    if (result)
                        Sounds().PlayItemDataEvent(result, kSoundOnInventory);
                    if (inventory)
                        inventory->AddItem(rule->Result, true, 1);
                    ShowFindMessage(rule->Result);
                }
            }
        }
        if (!rule->PlayEffect.empty())
            AddItemEffect(rule->PlayEffect, item, nullptr, 1);
        if (!rule->Journal.empty())
            if (HOMJournal* journal = HOMJournal::Current())
                journal->AddEntry(rule->Journal, std::string(), true);

        const bool itemIsA = SameNoCase(rule->ItemA, item->name);
        const bool deleteItem = itemIsA ? rule->DeleteA : rule->DeleteB;
        const bool deleteCarried = itemIsA ? rule->DeleteB : rule->DeleteA;
        // The item goes through an action list rather than being removed directly, and hoverItem
        // is cleared first so that it no longer points at it. The rule's action then runs on the
        // room, whereas an item that stays runs it itself.
        if (deleteItem) {
            if (hoverItem == item)
                hoverItem = nullptr;
            HOMSysOpt* hooks = HOMSysOpt::Instance();
            item->RunActions(hooks ? hooks->GetPickupActionName() : "HIDE_ITEM");
            if (!rule->Action.empty())
                RunActions(rule->Action, false, std::string());
        } else if (!rule->Action.empty()) {
            item->RunActions(rule->Action);
        }

        // A used item leaves the cursor: back to the bar when the rule keeps it, else used up. Only a tool
        // with uses left, or a result taken onto the cursor, stays in hand.
        bool cursorKeeps = false;
        // A kept item leaves the hand unless a result was meant to replace it. A used one stays
        // only if RemoveItem reports that it is not gone, as with a tool that has uses left, or if
        // the result is now held. No inventory counts as gone.
        if (!deleteCarried) {
            cursorKeeps = !keepCarrying;
        } else {
            Sounds().PlayItemDataEvent(carried, kSoundOnDrop);
            const bool gone = inventory ? inventory->RemoveItem(carried->Name, false) : true;
            cursorKeeps = !gone || resultOnCursor;
        }
        // Returns before the release at the end, which would empty the hand.
        if (cursorKeeps) {
            if (inventory)
                inventory->Refresh();
            return true;
        }
    } else {
        // The rule is null when nothing joins the pair, and set when only its prerequisite failed.
        // A hook that returns false suppresses the refusal sound and text and leaves the item in
        // hand.
        if (!OnCombineFailed(item, rule))
            return false;
        // No refusal is shown, since the click still goes on to the item; the carried thing stays
        // in hand.
        if (clickThrough) {
            if (inventory)
                inventory->Refresh();
            return false;
        }
        Sounds().PlayItemDataEvent(carried, kSoundOnWrong);
        std::string text = RefusalText(rule, *item->data, *carried);
        ShowMessage(text.empty() ? GetCombineFailedText() : text, kMessageSeconds, 0);
    }
    // The first argument is true after a refusal, which sends the item home, and false after use,
    // which just drops it from the cursor.
    if (drag)
        drag->Release(!applied, true);
    return applied;
}

// Entries with a count of 0 are passed over. The cast is there only because CheckCombination takes
// a non-const item.
bool HOMRoom::CanTakeInventoryItem(const HOMItem* item) {
    HOMInventory* inventory = HOMInventory::Instance();
    if (!inventory || !item || !item->data)
        return false;
    for (int i = 0; i < inventory->GetEntryCount(); ++i) {
        const HOMInventoryEntry* entry = inventory->GetEntry(i);
        if (entry->count >= 1 && CheckCombination(const_cast<HOMItem*>(item), entry->item))
            return true;
    }
    return false;
}

// Keywords come before the room, and the room before the default text. An unknown hint gives back
// its own name, which the caller can still show as a message.
std::string HOMRoom::GetHintText(const std::string& hintName) {
    const HintInfo* record = HintData::Instance().Find(hintName);
    if (!record)
        return hintName;
    HOMGameRMS* store = HOMGameRMS::Instance();
    if (record->KeywordCount > 0 && store) {
        // Goes from the last slot down, so a later keyword wins when several hold. Three slots at
        // most are read: a KeywordCount of 5 starts at index 2, one of 2 at index 1.
        for (int i = std::min(record->KeywordCount, 3) - 1; i >= 0; --i)
            if (store->TestKeywords(record->Keyword[size_t(i)]))
                return record->Desc[size_t(i)];
    }
    if (info && record->RoomCount > 0) {
        // The same downward walk over at most three rooms, compared without regard to case.
        for (int i = std::min(record->RoomCount, 3) - 1; i >= 0; --i)
            if (SameNoCase(record->Room[size_t(i)], info->Name))
                return record->RoomDesc[size_t(i)];
    }
    return record->DefaultDesc;
}

// Mode 1 asks for the plainer variant: "door" is looked up as "door_explicit", and if no record
// has that name the suffixed name itself is shown.
void HOMRoom::ShowHintText(const std::string& hintName, float seconds, HOMItem*, int mode) {
    ShowMessage(GetHintText(mode == 1 ? hintName + "_explicit" : hintName), seconds, 0);
}

bool HOMRoom::ShowHint(int mode) {
    // The count test keeps the lookup from adding an empty entry for a room that has given no hint
    // yet.
    const std::string remembered = hintMemory.count(name) ? hintMemory[name] : std::string();
    std::vector<HOMItem*> candidates;
    int best = 0;
    for (HOMItem* item : items) {
        if (!item->TestHint(mode))
            continue;
        // The item hinted last waits while another one can be hinted.
        const int weight = item->name == remembered ? 0 : item->GetHintPriority();
        // A higher weight restarts the list and an equal one joins it. Weights of 0 for the item
        // hinted last, then 5, 5 and 3 leave the two fives. As best starts at 0, the remembered
        // item is a candidate only if nothing weighs more, and negative priorities are never
        // picked.
        if (weight > best) {
            best = weight;
            candidates.assign(1, item);
        } else if (weight == best) {
            candidates.push_back(item);
        }
    }
    if (candidates.empty()) {
        // The base HintItem ignores null, but an override learns this way that nothing could be
        // hinted.
        HintItem(nullptr, 0);
        return false;
    }
    HOMItem* chosen =
        candidates.size() == 1 ? candidates.front() : candidates[size_t(util::Rand()) % candidates.size()];
    HintItem(chosen, mode);
    // The name is kept rather than the pointer, so the memory stays valid when the item is gone.
    hintMemory[name] = chosen->name;
    return true;
}

// The mode has no influence here. The effect has the same item as source and target, and items
// without HintFX get only the sound.
void HOMRoom::HintItem(HOMItem* item, int) {
    if (!item)
        return;
    Sounds().PlayItemEvent(item, kSoundOnHint);
    if (item->data && !item->data->HintFX.empty())
        AddItemEffect(item->data->HintFX, item, item, 9999);
}

void HOMRoom::HintItems(const std::vector<HOMItem*>& list) {
    for (HOMItem* item : list)
        if (item)
            HintItem(item, 0);
}

void HOMRoom::SparkleRandomItem() {
    std::vector<HOMItem*> candidates;
    for (HOMItem* item : items)
        if (CanSparkle(item) && TutorialAllows(item->name))
            candidates.push_back(item);
    // The test also protects the modulo, which would divide by zero on an empty list.
    if (!candidates.empty())
        SparkleItem(candidates[size_t(util::Rand()) % candidates.size()]);
}

bool HOMRoom::CanSparkle(HOMItem* item) {
    return item && item->data && item->glint && item->IsVisible() && item->IsActive();
}

void HOMRoom::SparkleItem(HOMItem* item) {
    if (item && item->data && !item->data->SparkleFX.empty())
        AddItemEffect(item->data->SparkleFX, item, item, 1);
}

// Must be called after the item has been added, since it reads the count from the inventory. An
// item that is not there, or has no pieces, gives no message.
void HOMRoom::ShowFindMessage(const std::string& itemName) {
    HOMInventory* inventory = HOMInventory::Instance();
    const ItemInfo* record = ItemData::Instance().Find(itemName);
    if (!inventory || !record || !record->ShowFindMessage)
        return;
    const HOMInventoryEntry* entry = inventory->FindEntry(itemName);
    if (!entry || entry->count <= 0)
        return;
    std::string text;
    // With MaxQuantity 3 and a count of 1, the text is FIND_MORE_ plus the name while the room
    // still has a usable item that gives one, and FOUND_PARTIAL_ otherwise. At a count of 3 it is
    // FOUND_ALL_.
    if (entry->count < record->MaxQuantity)
        text = (CountItemsGiving(itemName, nullptr, true) >= 1 ? "FIND_MORE_" : "FOUND_PARTIAL_") + itemName;
    else
        text = "FOUND_ALL_" + itemName;
    ShowMessage(text, kMessageSeconds, 0);
}

void HOMRoom::ShowTooltip(const ItemInfo* itemInfo, HOMItem* item) {
    if (!itemInfo)
        return;
    // An item's own description replaces the record's even when it is empty, in which case no
    // tooltip appears.
    const std::string text = item ? item->GetDescription() : itemInfo->Description;
    if (!text.empty())
        ShowMessage(text, messageSeconds, -1);
}

void HOMRoom::SetItemList(const std::string& listName) {
    // An empty name clears the list, after which IsInItemList answers false for every item.
    itemList = listName.empty() ? nullptr : ItemListData::Instance().Find(listName);
}

bool HOMRoom::IsInItemList(const std::string& itemName) {
    if (!itemList || itemName.empty())
        return false;
    for (const auto& entry : itemList->Entries)
        if (entry && entry->Matches(itemName))
            return true;
    return false;
}

// Matches are appended to out, which is not cleared first; pass null to get only the count.
int HOMRoom::FindItems(const std::string& group, std::vector<HOMItem*>* out, bool onlyVisible,
                       bool firstGroupOnly) {
    int count = 0;
    for (HOMItem* item : items) {
        if (onlyVisible && !item->IsVisible())
            continue;
        if (!item->HasGroupName(group, firstGroupOnly))
            continue;
        ++count;
        if (out)
            out->push_back(item);
    }
    return count;
}

int HOMRoom::PickRandomItems(const std::string& group, std::vector<HOMItem*>& out, int count,
                             bool onlyVisible, bool firstGroupOnly) {
    std::vector<HOMItem*> candidates;
    FindItems(group, &candidates, onlyVisible, firstGroupOnly);
    // With too few matches all of them are taken, so the return value can be less than the count
    // asked for.
    if (int(candidates.size()) <= count) {
        out.insert(out.end(), candidates.begin(), candidates.end());
        return int(candidates.size());
    }
    for (int i = 0; i < count; ++i) {
        const size_t index = size_t(util::Rand()) % candidates.size();
        out.push_back(candidates[index]);
        // Removing the drawn item prevents duplicates and shrinks the next draw: picking 2 of 5
        // draws from 5, then from 4.
        candidates.erase(candidates.begin() + long(index));
    }
    return count;
}

int HOMRoom::CountItemsGiving(const std::string& itemName, std::vector<HOMItem*>* out, bool onlyUsable) {
    int count = 0;
    for (HOMItem* item : items) {
        if (!item || item->IsDeleted())
            continue;
        // These are the conditions a scene click sets too, so what counts as usable is what the
        // player could click now.
        if (onlyUsable && (!item->IsVisible() || !item->IsActive() || item->HasActiveEffect()))
            continue;
        if (!item->data)
            continue;
        // Once AddInventory is set, the item's own name no longer counts: a "nail_1" that gives
        // "nail" is counted for "nail" but not for "nail_1".
        const bool gives = !item->data->AddInventory.empty()
                               ? SameNoCase(item->data->AddInventory, itemName)
                               : item->data->IsInventory && item->data->Name == itemName;
        if (!gives)
            continue;
        ++count;
        if (out)
            out->push_back(item);
    }
    return count;
}

} // namespace hom
