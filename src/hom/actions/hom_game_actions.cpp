/*
 * Implements the action keywords that steer the game, from room changes and tests to popups, and
 * registers them with the action factory. A registered creator builds the action object, whose
 * Execute reads its text arguments through Var(1) to Var(3). Apart from the widget hint and the
 * yes/no question, an action sets finished first in Execute, so it is over after that one call
 * even when it stops early on a bad argument. Tests, the random pick and the yes/no answer go on
 * through RunBranch into a further action list. The two lasting actions must take back their
 * effect or question in Finish or the destructor.
 */
#include "hom/actions/hom_game_actions.h"

#include <algorithm>
#include <vector>

#include "audio/audio_manager.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_journal_screen.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_reward_popup.h"
#include "hom/actions/hom_story.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_state.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_puzzle_item.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// The factory's creator signature puts the item first while the action constructors put the room
// first, so the two are swapped here. The object comes from new and nothing here keeps it, so the
// caller must own it.
template <typename T> HOMAction* MakePlain(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new T(room, row, item);
}

// Mode is a template argument, so each value gives a separate function that still fits the plain
// creator signature. That is how two keywords can share one class, as ADD_JOURNAL (0) and
// SHOW_JOURNAL (1) do.
template <typename T, int Mode> HOMAction* Make(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new T(room, row, item, Mode);
}

// The kind part of a "kind[arguments]" spec.
std::string KindOf(const std::string& spec) {
    // For "sparkle [3]" the part before the bracket is "sparkle " and the trims make it "sparkle".
    // Without them the comparison with an effect's kind name would fail on the stray space.
    std::string kind;
    std::string arguments;
    util::SplitEnclosed(spec, kind, arguments, '[', ']');
    return util::TrimLeft(util::TrimRight(kind));
}

} // namespace

// An empty list is a valid branch that does nothing, which lets a test fill in only one of its two
// outcomes.
void RunBranch(HOMAction& action, const std::string& list) {
    if (list.empty())
        return;
    // The item goes first, so the room's list is used only by actions that have no item. With
    // neither, the list is dropped without a message, which is why several callers check for both
    // beforehand and log it themselves.
    if (action.item != nullptr)
        action.item->RunActions(list);
    else if (action.room != nullptr)
        action.room->RunActions(list, false, std::string());
}

void RegisterGameActions(HOMActionFactory& factory) {
    struct Keyword {
        const char* name;
        HOMActionFactory::Creator creator;
    };
    // The number given to Make must match what the class tests as mode: REMOVE_ROOMFX is 0 and
    // ADD_ROOMFX is 1, so the remove form comes first there. A new keyword needs a row here as
    // well as its class.
    const Keyword keywords[] = {
        {"GO_ROOM", &MakePlain<HOMActionGoRoom>},
        {"ROOM_ACTION", &MakePlain<HOMActionRoomAction>},
        {"RANDOM_ACTION", &MakePlain<HOMActionRandom>},
        {"SET_KEYWORD", &MakePlain<HOMActionSetKeyword>},
        {"TEST_KEYWORD", &MakePlain<HOMActionTestKeyword>},
        {"COMMIT_KEYWORDS", &Make<HOMActionKeywordStage, 0>},
        {"CLEAR_KEYWORDS", &Make<HOMActionKeywordStage, 1>},
        {"TEST_ITEM", &MakePlain<HOMActionTestItem>},
        {"TEST_INVENTORY", &MakePlain<HOMActionTestInventory>},
        {"TEST_PUZZLE", &MakePlain<HOMActionTestPuzzle>},
        {"TEST_STATE", &MakePlain<HOMActionTestState>},
        {"ADD_INVENTORY", &MakePlain<HOMActionAddInventory>},
        {"ADD_INVENTORY_INSTANT", &MakePlain<HOMActionAddInventoryInstant>},
        {"REMOVE_INVENTORY", &MakePlain<HOMActionRemoveInventory>},
        {"TEMP_REMOVE_INVENTORY", &MakePlain<HOMActionTempRemoveInventory>},
        {"CLEAR_MOUSE", &MakePlain<HOMActionClearMouse>},
        {"START_MINIGAME", &MakePlain<HOMActionStartMinigame>},
        {"CLOSE_MINIGAME", &MakePlain<HOMActionCloseMinigame>},
        {"START_DIALOG", &MakePlain<HOMActionStartDialog>},
        {"END_DIALOG", &MakePlain<HOMActionEndDialog>},
        {"START_STORY", &MakePlain<HOMActionStartStory>},
        {"ADD_JOURNAL", &Make<HOMActionJournal, 0>},
        {"SHOW_JOURNAL", &Make<HOMActionJournal, 1>},
        {"TRIGGER_SOUND", &MakePlain<HOMActionTriggerSound>},
        {"REMOVE_ROOMFX", &Make<HOMActionRoomEffect, 0>},
        {"ADD_ROOMFX", &Make<HOMActionRoomEffect, 1>},
        {"SET_TOOLTIP", &MakePlain<HOMActionSetTooltip>},
        {"CLEAR_TOOLTIP", &MakePlain<HOMActionClearTooltip>},
        {"ADD_REWARD", &MakePlain<HOMActionAddReward>},
        {"HINT_WIDGET", &MakePlain<HOMActionHintWidget>},
        {"START_PROMPT", &MakePlain<HOMActionStartPrompt>},
        {"START_YESNO", &MakePlain<HOMActionYesNo>},
    };
    for (const Keyword& keyword : keywords)
        factory.Register(keyword.name, keyword.creator, false);
}

// --- rooms and lists ---

void HOMActionGoRoom::Execute() {
    finished = true;
    if (room == nullptr) {
        ELOG(MSG_ERROR) << "No valid room passed to Go_room " << Var(1);
        return;
    }
    // The room is not changed here: the name is only stored as a request in the current room. An
    // empty name leaves a request that is already there untouched.
    if (!Var(1).empty())
        room->RoomRequest() = Var(1);
}

void HOMActionRoomAction::Execute() {
    finished = true;
    if (Var(1).empty() || Var(2).empty()) {
        ELOG(MSG_WARNING) << "Room action need at Var1 and Var2 set!";
        return;
    }
    // The target is looked up by name in the room pool, so the list can run in a room other than
    // the one this action belongs to.
    HOMRoom* target = HOMRoomPool::Instance().FindByName(Var(1));
    if (target == nullptr) {
        ELOG(MSG_WARNING) << "Room action could not find any active room " << Var(1) << " !!!";
        return;
    }
    // Only the first character decides: "0" and "0.5" mean not deferred, while "1" and "yes" mean
    // deferred. Testing for empty first keeps the [0] on real text.
    const bool deferred = !Var(3).empty() && Var(3)[0] != '0';
    // The ID of this action's item goes along with the list, although the list runs in the target
    // room.
    target->RunActions(Var(2), deferred, GetItemID());
}

void HOMActionRandom::Execute() {
    finished = true;
    if (Var(1).empty() || Var(2).empty()) {
        ELOG(MSG_WARNING) << "Random action needs at least VAR1 and VAR2 to work!";
        return;
    }
    if (item == nullptr && room == nullptr) {
        ELOG(MSG_WARNING) << "Randoma action needs a valid item or room to work!";
        return;
    }
    // Var(1) and Var(2) are required, so the pick is among two lists, or three when Var(3) is
    // filled. A random 7 with three lists gives 7 % 3 = 1, and the added 1 turns that into Var(2).
    const uint32_t count = Var(3).empty() ? 2u : 3u;
    const uint32_t choice = util::Random::Instance().NextU32() % count;
    RunBranch(*this, Var(static_cast<int>(choice) + 1));
}

// --- keywords ---

void HOMActionSetKeyword::Execute() {
    finished = true;
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Keywords need at least Var1 set!";
        return;
    }
    // Var(2) and Var(3) count as switches by being filled at all, so a "0" also turns them on,
    // unlike the third argument of ROOM_ACTION. A filled Var(3) passes the room as the tag, the
    // same pointer the commit and clear keywords pass when their Var(1) is filled.
    if (HOMGameRMS* store = HOMGameRMS::Instance())
        store->SetKeywords(Var(1), !Var(2).empty(), !Var(3).empty() ? room : nullptr, true);
}

void HOMActionTestKeyword::Execute() {
    finished = true;
    if (Var(1).empty() || (Var(2).empty() && Var(3).empty())) {
        ELOG(MSG_WARNING) << "Keyword tests need at least Var1 and (Var2 or Var3) set!";
        return;
    }
    if (item == nullptr && room == nullptr) {
        ELOG(MSG_WARNING) << "Keyword tests need a valid item or room!";
        return;
    }
    // Without a keyword store neither branch runs, so a missing store is not the same as a failed
    // test.
    if (HOMGameRMS* store = HOMGameRMS::Instance())
        RunBranch(*this, store->TestKeywords(Var(1)) ? Var(2) : Var(3));
}

void HOMActionKeywordStage::Execute() {
    finished = true;
    HOMGameRMS* store = HOMGameRMS::Instance();
    if (store == nullptr)
        return;
    // The room serves only as a tag here and is not used through this pointer. An empty Var(1), or
    // an action without a room, gives a null tag.
    const void* tag = !Var(1).empty() ? room : nullptr;
    if (mode == 0)
        store->CommitKeywords(tag);
    else
        store->ClearKeywords(tag, true);
}

// --- tests ---

void HOMActionTestItem::Execute() {
    finished = true;
    if (Var(1).empty() || (Var(2).empty() && Var(3).empty())) {
        ELOG(MSG_WARNING) << "Item tests need at least Var1 and (Var2 or Var3) set!";
        return;
    }
    if (room == nullptr) {
        ELOG(MSG_WARNING) << "Item tests need a valid room!";
        return;
    }
    // Only presence in this room's item list is tested; the item's state plays no part.
    // START_STATE-like questions belong to TEST_STATE.
    RunBranch(*this, room->items.FindByName(Var(1)) != nullptr ? Var(2) : Var(3));
}

void HOMActionTestInventory::Execute() {
    finished = true;
    if (Var(1).empty() || (Var(2).empty() && Var(3).empty())) {
        ELOG(MSG_WARNING) << "Inv tests need at least Var1 and (Var2 or Var3) set!";
        return;
    }
    if (item == nullptr && room == nullptr) {
        ELOG(MSG_WARNING) << "Inv tests need a valid item or room!";
        return;
    }
    HOMInventory* inventory = HOMInventory::Instance();
    if (inventory == nullptr) {
        ELOG(MSG_ERROR) << "Inventory has dieded. Check if it was killed.";
        return;
    }
    // The test asks for a complete item, not just a held one. With a MaxQuantity of 3, holding 2
    // pieces runs Var(3) and holding 3 runs Var(2). A missing entry, or an entry without item
    // data, counts as not complete.
    const HOMInventoryEntry* entry = inventory->FindEntry(Var(1));
    const bool complete =
        entry != nullptr && entry->item != nullptr && entry->count >= entry->item->MaxQuantity;
    RunBranch(*this, complete ? Var(2) : Var(3));
}

void HOMActionTestPuzzle::Execute() {
    finished = true;
    if (Var(1).empty() || (Var(2).empty() && Var(3).empty())) {
        ELOG(MSG_WARNING) << "Puzzle tests need at least Var1 and (Var2 or Var3) set!";
        return;
    }
    if (room == nullptr) {
        ELOG(MSG_WARNING) << "Puzzle tests need a valid room!";
        return;
    }
    HOMItem* puzzle = room->items.FindByName(Var(1));
    if (puzzle == nullptr) {
        ELOG(MSG_WARNING) << "Could not find item " << Var(1) << " for puzzle test!!!";
        return;
    }
    // The kind name and the C++ type are both checked: the name rejects other kinds of item, and
    // the cast gives access to IsSolved. Failing either one runs no branch at all, so an item that
    // is no puzzle is not reported as unsolved.
    if (!EqualNoCase(puzzle->GetKindName(), "puzzle")) {
        ELOG(MSG_WARNING) << "Item " << Var(1) << " is not a valid puzzle for puzzle test!!!";
        return;
    }
    auto* host = dynamic_cast<HOMPuzzleItem*>(puzzle);
    if (host == nullptr) {
        ELOG(MSG_WARNING) << "Item " << Var(1) << " is not a valid puzzle for puzzle test!!!";
        return;
    }
    RunBranch(*this, host->IsSolved() ? Var(2) : Var(3));
}

void HOMActionTestState::Execute() {
    finished = true;
    if (room == nullptr) {
        ELOG(MSG_WARNING) << "Test state requires a valid room!!";
        return;
    }
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Test state requires VAR1 set!!";
        return;
    }
    if (Var(2).empty() && Var(3).empty()) {
        ELOG(MSG_WARNING) << "Test state requires VAR2 or VAR3 set!!";
        return;
    }
    std::vector<HOMItem*> found;
    // Var(1) may name several items, parted by a comma, semicolon or bar. A name that is not in
    // the room is logged and left out, so for "lamp,door" without a door in the room the lamp
    // alone decides.
    for (const std::string& name : util::Split(Var(1), ",;|", true)) {
        if (HOMItem* each = room->items.FindByName(name))
            found.push_back(each);
        else
            ELOG(MSG_WARNING) << "Test state could not find item " << name << " !!";
    }
    // With no item found there is no state that could be wrong, and the Var(2) list runs after the
    // warning.
    if (found.empty()) {
        ELOG(MSG_WARNING) << "Test state did not find any items to test!!";
        RunBranch(*this, Var(2));
        return;
    }
    // All found items must be correct for Var(2) to run, so the loop stops at the first that is
    // not. An item without a state machine, or whose machine has no current state, counts as not
    // correct.
    bool correct = true;
    for (HOMItem* each : found) {
        const HOMItemState* machine = each->GetStateMachine();
        if (machine == nullptr) {
            ELOG(MSG_COMMENT) << "Item " << each->GetName() << " does not have any state to test";
            correct = false;
            break;
        }
        if (machine->GetCurrent() == nullptr || !machine->GetCurrent()->IsCorrect) {
            correct = false;
            break;
        }
    }
    RunBranch(*this, correct ? Var(2) : Var(3));
}

// --- inventory ---

void HOMActionAddInventory::Execute() {
    finished = true;
    HOMInventory* inventory = HOMInventory::Instance();
    // The action has two forms. Any filled argument means that items are given by name, and the
    // action's own item is ignored. With all three empty, the action's own item is picked up from
    // the room.
    if (!Var(1).empty() || !Var(2).empty() || !Var(3).empty()) {
        if (inventory == nullptr)
            return;
        // The three names are handled independently: an empty or unknown one is skipped and the
        // others are still given.
        for (int i = 1; i <= 3; ++i) {
            const std::string& itemName = Var(i);
            if (itemName.empty())
                continue;
            const ItemInfo* record = ItemData::Instance().Find(itemName);
            if (record == nullptr) {
                ELOG(MSG_WARNING) << "Can't add " << itemName
                                  << " to inventory because item data doesn't exist!!!";
                continue;
            }
            HOMAudioManager::Instance().PlayItemDataEvent(record, kSoundOnInventory);
            // If a fly-in transition could be created, this loop does not add the item itself.
            // Otherwise, or without a room to show the flight in, the item is added directly, and
            // the find message follows when there is a room. Calling AddItem in both cases would
            // risk giving the item twice.
            if (room != nullptr && HOMItemTransitionManager::Instance().CreateForRecord(
                                       record->FlyInFX, record, room, false) != nullptr)
                continue;
            inventory->AddItem(itemName, true, 1);
            if (room != nullptr)
                room->ShowFindMessage(itemName);
        }
        return;
    }
    if (item == nullptr) {
        ELOG(MSG_WARNING) << "Inv adds need a valid item!";
        return;
    }
    if (room == nullptr) {
        ELOG(MSG_WARNING) << "Inv adds need a valid room!";
        return;
    }
    if (item->data == nullptr) {
        ELOG(MSG_WARNING) << "Inv adds need valid item data!";
        return;
    }
    // What the player receives can differ from the thing picked up: AddInventory names it, and the
    // item data's own name is used when that field is empty.
    const std::string& gives = item->data->AddInventory.empty() ? item->data->Name : item->data->AddInventory;
    // Checked before anything is played or hidden, so an item that cannot be taken stays in the
    // room as it was.
    if (inventory == nullptr || !inventory->HasRoomFor(gives)) {
        ELOG(MSG_WARNING) << "Inv adds can't add this item!";
        return;
    }
    // The transition is created while the item has not yet run its pickup actions, HIDE_ITEM by
    // default. The system hooks can put another action name in its place.
    HOMAudioManager::Instance().PlayItemEvent(item, kSoundOnPickup);
    room->CreateItemTransition(item, item->data->FlyInFX);
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    item->RunActions(hooks != nullptr ? hooks->GetPickupActionName() : std::string("HIDE_ITEM"));
    // The item has just been picked up, so the room must not go on treating it as the one under
    // the pointer.
    if (room->hoverItem == item)
        room->hoverItem = nullptr;
}

void HOMActionAddInventoryInstant::Execute() {
    finished = true;
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "AddInventoryInstant needs a Var1";
        return;
    }
    HOMInventory* inventory = HOMInventory::Instance();
    if (inventory == nullptr)
        return;
    // Unlike ADD_INVENTORY, this plays no sound here, starts no transition and looks up no item
    // data first: the name goes straight to the inventory.
    inventory->AddItem(Var(1), true, 1);
    if (room != nullptr)
        room->ShowFindMessage(Var(1));
}

namespace {

// Shared by the lasting and the temporary removal, which differ only in the inventory call. A name
// in Var(1) wins over the action's item; the item's own name is the fallback, so one of the two
// must be present.
void RemoveFromInventory(HOMAction& action, bool temporary) {
    if (action.item == nullptr && action.Var(1).empty()) {
        ELOG(MSG_WARNING) << "Inv remove need either a valid item or name in Var1!";
        return;
    }
    const std::string itemName = !action.Var(1).empty() ? action.Var(1) : action.item->GetName();
    HOMInventory* inventory = HOMInventory::Instance();
    if (inventory == nullptr)
        return;
    const bool removed =
        temporary ? inventory->RemoveTemporarily(itemName, false) : inventory->RemoveItem(itemName, false);
    // Both the drop sound and the refresh are skipped unless the inventory reports a removal.
    if (!removed) {
        // A thing that serves more than once is still held after a counted use: that is no missing item.
        if (!inventory->FindEntry(itemName))
            ELOG(MSG_WARNING) << "Inv remove cannot find item " << itemName << "!";
        return;
    }
    if (const ItemInfo* record = ItemData::Instance().Find(itemName))
        HOMAudioManager::Instance().PlayItemDataEvent(record, kSoundOnDrop);
    inventory->Refresh();
}

} // namespace

void HOMActionRemoveInventory::Execute() {
    finished = true;
    RemoveFromInventory(*this, false);
}

void HOMActionTempRemoveInventory::Execute() {
    finished = true;
    RemoveFromInventory(*this, true);
}

void HOMActionClearMouse::Execute() {
    finished = true;
    if (HOMDragItem* drag = HOMDragItem::Instance())
        drag->Release(true, true);
}

// --- mini-games, dialogs, stories ---

void HOMActionStartMinigame::Execute() {
    finished = true;
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Minigames need at least Var1 set!";
        return;
    }
    // The unique_ptr holds the overlay until it is queued, so the early return after a failed Open
    // also frees it.
    auto overlay = std::make_unique<HOMMinigameOverlay>(room, false);
    if (!overlay->Open(Var(1), false)) {
        ELOG(MSG_WARNING) << "Start minigame failed -- Invalid minigame data!";
        return;
    }
    HOMPopupManager& manager = HOMPopupManager::Instance();
    // The overlay is already open and has its holder by now, and the argument is set before the
    // overlay goes into the queue.
    if (!Var(2).empty() && overlay->holder)
        overlay->holder->chainArgument = Var(2);
    // A filled Var(3) is meant for a mini-game that is already up: its holder keeps the text as
    // returnArgument and its game is asked to exit, unless it is already done. If none is running,
    // Var(3) has no effect and the new game is queued all the same.
    if (!Var(3).empty()) {
        if (auto* running = dynamic_cast<HOMMinigameOverlay*>(
                manager.FindOverlay(std::string(), HOMOverlay::kTypeMinigame, overlay.get()))) {
            if (HOMMinigameHolder* holder = running->holder.get()) {
                holder->returnArgument = Var(3);
                if (holder->game && !holder->game->done)
                    holder->game->exitRequested = true;
            }
        }
    }
    // QueueOverlay takes a raw pointer, so release gives up ownership here; the overlay must not
    // be touched through the unique_ptr afterwards.
    manager.QueueOverlay(overlay.release(), true, std::string(), std::string());
}

void HOMActionCloseMinigame::Execute() {
    finished = true;
    auto* overlay = dynamic_cast<HOMMinigameOverlay*>(
        HOMPopupManager::Instance().FindOverlay(Var(1), HOMOverlay::kTypeMinigame, nullptr));
    if (overlay == nullptr)
        return;
    HOMMinigameBase* game = overlay->holder ? overlay->holder->game.get() : nullptr;
    // Unless Var(2) gives a number other than 0, the game itself must agree through CanExit, and
    // an overlay without a game stays open. A nonzero Var(2) skips that question and also closes
    // an overlay that has no game.
    if (ActionInt(Var(2), 0) == 0 && (game == nullptr || !game->CanExit(true)))
        return;
    // Both are requests rather than an immediate teardown, so the overlay and its game still exist
    // when this returns.
    if (game != nullptr)
        game->exitRequested = true;
    overlay->closeRequested = true;
}

void HOMActionStartDialog::Execute() {
    finished = true;
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Start dialog need at least Var1 to be set!";
        return;
    }
    HOMDialogOverlay::Queue(room, Var(1), Var(2));
}

void HOMActionEndDialog::Execute() {
    finished = true;
    // The dialog is closed directly, unlike a mini-game, which is only asked to close. If no
    // dialog is found, nothing happens and nothing is logged.
    if (HOMOverlay* dialog =
            HOMPopupManager::Instance().FindOverlay(Var(1), HOMOverlay::kTypeDialog, nullptr))
        dialog->Close(std::string());
}

void HOMActionStartStory::Execute() {
    finished = true;
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Start story needs at least Var1 to be set!";
        return;
    }
    // The story is set up with its three arguments before it is queued, and the raw pointer is
    // handed to the popup manager. The empty message sent to the room just before takes the place
    // of its text message.
    auto* story = new HOMStoryOverlay(room);
    if (room != nullptr)
        room->ShowMessage(std::string(), 0.1f, 9999);
    story->Setup(Var(1), Var(2), Var(3));
    HOMPopupManager::Instance().QueueOverlay(story, true, std::string(), std::string());
}

// --- journal ---

void HOMActionJournal::Execute() {
    finished = true;
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Add Journal needs at least Var1 to be set!";
        return;
    }
    if (!JournalEnabled) {
        ELOG(MSG_WARNING) << "Journal not enabled! If you want journals for this game, please inform "
                             "programmer to enable it.";
        return;
    }
    HOMJournal* journal = HOMJournal::Current();
    if (journal == nullptr)
        return;
    HOMJournalEntry* entry = journal->AddEntry(Var(1), Var(2), true);
    // Both keywords add the entry, but only SHOW_JOURNAL opens the screen, and only when the entry
    // has something new. Showing an entry whose count of new things is 0 therefore leaves the
    // player in the room.
    if (mode == 1 && entry != nullptr && entry->NewCount() > 0)
        if (HOMJournalUI* screen = HOMJournalUI::Instance())
            screen->Open(std::string(), -1);
}

// --- sounds, room effects, tooltips, rewards ---

void HOMActionTriggerSound::Execute() {
    finished = true;
    const std::string& soundName = Var(1);
    const std::string& type = Var(2);
    if (soundName.empty() && type.empty()) {
        ELOG(MSG_WARNING) << "Sound need at least Var1 set!";
        return;
    }
    audio::AudioManager& sounds = audio::AudioManager::Instance();
    if (type.empty()) {
        sounds.PlaySound(soundName, false);
        return;
    }
    // Checked ahead of ParseSoundType because an event name goes through the audio manager of this
    // module instead of naming a sound.
    if (EqualNoCase(type, "event")) {
        HOMAudioManager::Instance().PlayNamedEvent(soundName, kSoundOnActivate);
        return;
    }
    // The numbers are those of ParseSoundType: 1 starts a loop, 2 a sting, 3 music and 4 a sound
    // set, the only one that reads Var(3). Any other result is played as a plain sound, just like
    // an empty type.
    switch (ParseSoundType(type)) {
    case 1:
        ELOG(MSG_COMMENT)
            << "You are using TRIGGER_SOUND to start a loop -- are you sure you know what you are "
               "doing?";
        sounds.StartLoop(soundName);
        break;
    case 2:
        sounds.PlaySting(soundName);
        break;
    case 3:
        sounds.PlayMusic(soundName, true);
        break;
    case 4:
        HOMAudioManager::Instance().PlaySoundSet(soundName, !Var(3).empty());
        break;
    default:
        sounds.PlaySound(soundName, false);
        break;
    }
}

void HOMActionRoomEffect::Execute() {
    finished = true;
    if (room == nullptr) {
        ELOG(MSG_WARNING) << "Room effect needs a valid room!";
        return;
    }
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Room effect need at least Var1 set!";
        return;
    }
    // Room effects are known by their kind; a spec with arguments names the kind before its bracket.
    const std::string kind = KindOf(Var(1));
    // Removal goes by kind alone, so arguments written in the spec do not narrow down which
    // effects are stopped.
    if (mode == 0) {
        room->StopRoomEffects(kind, true);
        return;
    }
    // One running effect of a kind is enough: while "rain[5]" runs, "rain[2]" is refused, since
    // only the kinds are compared. An effect that is finished but still listed does not block a
    // new one.
    for (const auto& effect : room->GetRoomEffects()) {
        if (!effect->finished && EqualNoCase(effect->GetKindName(), kind)) {
            ELOG(MSG_COMMENT) << "Room effect " << Var(1) << " already exists!!!";
            return;
        }
    }
    // The whole spec is passed on, not just the kind, so that the arguments in the brackets reach
    // the new effect.
    room->AddRoomEffect(Var(1));
}

void HOMActionSetTooltip::Execute() {
    finished = true;
    if (room == nullptr) {
        ELOG(MSG_WARNING) << "Set tooltip needs a valid room!";
        return;
    }
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Set tooltip need at least Var1 set!";
        return;
    }
    // 4 and -1 are the fallbacks for arguments that are left out; the first is turned into the
    // float that ShowMessage takes.
    room->ShowMessage(Var(1), static_cast<float>(ActionInt(Var(2), 4)), ActionInt(Var(3), -1));
}

void HOMActionClearTooltip::Execute() {
    finished = true;
    if (room != nullptr)
        room->ShowMessage(std::string(), 0.0f, 100);
}

void HOMActionAddReward::Execute() {
    finished = true;
    if (room == nullptr) {
        ELOG(MSG_WARNING) << "Reward popup needs a valid room!";
        return;
    }
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Reward popup needs at least Var1 set!";
        return;
    }
    // The argument order changes here: Var(3) is passed ahead of the number from Var(2), which
    // falls back to 1.
    HOMRewardPopup::Instance().Give(Var(1), Var(3), ActionInt(Var(2), 1), room, nullptr);
}

// --- UI hint ---

HOMActionHintWidget::~HOMActionHintWidget() {
    // Deleted without Finish (an action finished in its first start): the effect still goes.
    if (effect != nullptr)
        HOMEffectManager::Instance().RemoveEffect(effect, true);
}

// Sets finished only on failure. On success the action stays alive and Tick decides when it ends.
void HOMActionHintWidget::Execute() {
    if (Var(1).empty() || Var(2).empty()) {
        ELOG(MSG_WARNING) << "HINT_WIDGET action needs Var1 for panel name AND Var2 for widget name!";
        finished = true;
        return;
    }
    panel = ui::UIManager::Instance().FindPanel(Var(1));
    if (panel == nullptr) {
        ELOG(MSG_WARNING) << "HINT_WIDGET cannot find panel " << Var(1) << "!";
        finished = true;
        return;
    }
    widget = panel->FindChild(Var(2));
    if (widget == nullptr) {
        ELOG(MSG_WARNING) << "HINT_WIDGET cannot find widget " << Var(2) << "!";
        finished = true;
        return;
    }
    // The effect is placed from the widget's position and size at this moment. If no effect comes
    // back, the pointer stays null and the first Tick ends the action.
    effect = HOMEffectManager::Instance().CreateEffect(Var(3).empty() ? std::string("vfx_hint") : Var(3),
                                                       widget->GetPos(), widget->GetSize(), true, 1, nullptr);
}

void HOMActionHintWidget::Tick(float /*dt*/) {
    // The panel and widget are looked up again: the UI may have dropped them since.
    ui::UIManager& manager = ui::UIManager::Instance();
    // The order of the tests matters: HasPanel only looks for the stored pointer, and IsShown is
    // called on the panel only once the manager still knows it. The widget is treated the same
    // way, being used only if the panel still returns that very pointer for its name.
    const bool panelThere = panel != nullptr && manager.HasPanel(panel) && panel->IsShown();
    const bool widgetThere = panelThere && panel->FindChild(Var(2)) == widget && widget->IsShown();
    bool effectThere = false;
    // The stored effect is first searched for among the effects still held, and IsFinished is
    // asked only on a match, because the manager may have deleted it on its own.
    if (effect != nullptr)
        for (const auto& held : HOMEffectManager::Instance().GetEffects())
            if (held.get() == effect)
                effectThere = !effect->IsFinished();
    if (!panelThere || !widgetThere || !effectThere)
        finished = true;
}

void HOMActionHintWidget::Finish() {
    // Clearing the pointer afterwards keeps the destructor from removing the same effect a second
    // time.
    if (effect != nullptr)
        HOMEffectManager::Instance().RemoveEffect(effect, true);
    effect = nullptr;
}

// --- prompts ---

void HOMActionStartPrompt::Execute() {
    finished = true;
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Start Prompt requires at least Var1 set!!";
        return;
    }
    std::string message;
    std::string title;
    // "Well done[Chapter 1]" gives the message "Well done" and the title "Chapter 1". Text without
    // any bracket is used whole as the message, with an empty title.
    util::SplitEnclosed(Var(1), message, title, '[', ']');
    if (title.empty() && Var(1).find('[') == std::string::npos)
        message = Var(1);
    gameflow::UIPopupManager::Instance().ShowPrompt(title, message, "OK", {}, false, true);
}

namespace {

// The questions waiting for an answer: an answer reaches only an action that still lives.
std::vector<HOMActionYesNo*>& Waiting() {
    // Holds plain pointers and owns none of them, so an action must leave the list before it is
    // gone; its destructor sees to that.
    static std::vector<HOMActionYesNo*> waiting;
    return waiting;
}

// Harmless for an action that is not in the list, so the answer, Finish and the destructor may
// each call it.
void Forget(HOMActionYesNo* action) {
    auto& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), action), waiting.end());
}

// The popup keeps only an untyped pointer, which may outlive the action. It is therefore just
// compared with the waiting list, and used only when found there.
template <bool Yes> void Answer(void* object, void* /*button*/) {
    auto* action = static_cast<HOMActionYesNo*>(object);
    const auto& waiting = Waiting();
    if (std::find(waiting.begin(), waiting.end(), action) != waiting.end())
        action->OnAnswer(Yes);
}

} // namespace

HOMActionYesNo::~HOMActionYesNo() {
    // Still waiting here means that neither an answer nor Finish came first, so the box is still
    // open and would ask on behalf of a deleted action.
    if (waiting)
        gameflow::UIPopupManager::Instance().ClosePopup("yesno", {}, false);
    Forget(this);
}

void HOMActionYesNo::Execute() {
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Start Prompt requires at least Var1 set!!";
        finished = true;
        return;
    }
    if (!gameflow::UIPopupManager::Instance().ShowYesNo(Var(1), "YES", {this, &Answer<true>}, "NO",
                                                        {this, &Answer<false>}, false, true)) {
        // No box to ask with: nothing could ever answer, so the action does not wait.
        finished = true;
        return;
    }
    // Set only once the box is really up, since this flag makes Finish and the destructor close
    // the popup named "yesno".
    waiting = true;
    Waiting().push_back(this);
}

void HOMActionYesNo::Tick(float dt) {
    // The base Tick is held back while the question is open, so the action cannot run out of time
    // before the player answers.
    if (!waiting)
        HOMAction::Tick(dt);
}

void HOMActionYesNo::OnAnswer(bool yes) {
    // All state is settled before the branch runs. If that list asks a new question, a later
    // Finish or destructor of this action finds waiting false and leaves the new box alone.
    waiting = false;
    Forget(this);
    finished = true;
    RunBranch(*this, yes ? Var(2) : Var(3));
}

void HOMActionYesNo::Finish() {
    if (!waiting)
        return;
    // Cleared and forgotten before the popup closes, so an answer arriving during the close finds
    // no waiting action and runs no branch.
    waiting = false;
    Forget(this);
    gameflow::UIPopupManager::Instance().ClosePopup("yesno", {}, false);
}

} // namespace hom
