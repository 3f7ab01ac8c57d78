/*
 * Runs one minigame from its data record to its reward, and wraps it in an overlay that can be
 * queued as a popup. Open finds the record and creates room, game and panel; Activate starts play,
 * Tick advances it and tests for completion, Finish hands out keywords, rewards and the next game,
 * and Deactivate saves and stops. Input handlers share clicks and keys between game and room. The
 * holder never closes itself: it sets closeRequested, which the overlay picks up in its own Tick.
 * A room other than homeRoom comes from the pool and has to be returned there.
 */
#include "hom/minigame/hom_minigame_holder.h"

#include <cctype>

#include "cutscene/tutorial.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_reward_popup.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

constexpr float kMessageSeconds = 4.0f;
constexpr int kCompletionSaveLevel = 3;
const char* const kListSeparators = ",;|";

// Lengths are compared first, so the hashes are worked out only for names of equal size.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && util::HashName(a.c_str(), true) == util::HashName(b.c_str(), true);
}

// Empty text counts as blank too, which lets a reward written as "gem[]" keep its default count.
bool IsBlank(const std::string& text) {
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// A whole number of at least 1, else false.
bool ParseCount(const std::string& text, int& out) {
    const std::string trimmed = util::TrimLeft(util::TrimRight(text));
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so the loop below cannot
    // overflow.
    if (trimmed.empty() || trimmed.size() > 9) {
        return false;
    }
    int value = 0;
    for (char c : trimmed) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1) {
        return false;
    }
    // out is written on success only; a refused text leaves the caller's value as it was.
    out = value;
    return true;
}

} // namespace

HOMMinigameHolder::HOMMinigameHolder(HOMRoom* home) : homeRoom(home) {}

HOMMinigameHolder::~HOMMinigameHolder() {
    // The last live game takes the keywords it staged with it.
    if (HOMMinigameRegistry::Instance().GetStack().size() == 1) {
        if (HOMGameRMS* store = HOMGameRMS::Instance()) {
            store->ClearKeywords(nullptr, true);
        }
    }
    Release();
}

// Can be called again with nothing left to release. The room is given back last, after the game
// and the panel that were built on it.
void HOMMinigameHolder::Release() {
    // Let go while it shows (its overlay dropped unclosed): the panel is hidden first, so that the screen
    // does not keep the game's bars and buttons.
    if (active && panel) {
        panel->Hide();
    }
    active = false;
    game.reset();
    panel.reset();
    // homeRoom belongs to whoever created the holder and must not go to the pool.
    if (room != nullptr && room != homeRoom) {
        HOMRoomPool::Instance().Free(room);
    }
    room = nullptr;
}

// Loads everything but does not start play; that is left to Activate. The fields are assigned only
// after the checks and the room load have passed, so a refusal up to there leaves the holder
// unchanged.
bool HOMMinigameHolder::Open(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    const MinigameInfo* data = MinigameData::Instance().Find(name);
    if (data == nullptr) {
        ELOG(MSG_WARNING) << "Could not find minigame data " << name << " !!!";
        return false;
    }
    if (HOMMinigameRegistry::Instance().IsOpen(data)) {
        ELOG(MSG_WARNING) << "Minigame " << data->Name << " is already open!!!";
        return false;
    }
    // A completed game does not open again unless ignoreCompletion is set. The player gets
    // CompletedMessage, if there is one, and the caller gets false.
    if (!ignoreCompletion && !data->CompletionKeyword.empty()) {
        HOMGameRMS* store = HOMGameRMS::Instance();
        if (store != nullptr && store->TestKeywords(data->CompletionKeyword)) {
            if (homeRoom != nullptr && !data->CompletedMessage.empty()) {
                homeRoom->ShowMessage(data->CompletedMessage, kMessageSeconds, 0);
            }
            ELOG(MSG_COMMENT) << "Not opening minigame " << name << " because it was already completed.";
            return false;
        }
    }
    HOMRoom* gameRoom = LoadRoom(data);
    if (gameRoom == nullptr) {
        return false;
    }
    record = data;
    // Has to be set before the two lookups below, because they search this room.
    room = gameRoom;
    triggerItem = FindTriggerItem(data);
    exitItem = FindExitItem(data);
    game.reset(CreateMinigame(data, room));
    if (!game) {
        // Nothing stays open: the room goes back to the pool.
        Release();
        record = nullptr;
        triggerItem = nullptr;
        exitItem = nullptr;
        return false;
    }
    // A null panel is no failure here: a game without a UI type runs without one.
    panel.reset(CreateUI(data, game.get()));
    return true;
}

// Exchanges the game inside a holder that is already in use, keeping the room and the panel where
// the new record allows it.
bool HOMMinigameHolder::Switch(const std::string& name, bool activate) {
    const MinigameInfo* data = MinigameData::Instance().Find(name);
    if (data == nullptr) {
        ELOG(MSG_WARNING) << "Warning!!! Could not change to data " << name << " because it doesn't exist!!!";
        return false;
    }
    // The record that is already running is torn down and opened afresh instead of being
    // exchanged.
    if (data == record) {
        Release();
        return Open(name);
    }
    record = data;
    // A record that names no room, or names the present one, plays on in the room already loaded.
    if (!data->Room.empty() && (room == nullptr || !SameName(data->Room, room->GetName()))) {
        if (room != nullptr && room != homeRoom) {
            HOMRoomPool::Instance().Free(room);
        }
        room = LoadRoom(data);
        if (room == nullptr) {
            panel.reset();
            game.reset();
            return false;
        }
    }
    // The old game is kept alive until the panel has been linked to the new one; destroyed any
    // earlier, it would leave panel->game dangling.
    std::unique_ptr<HOMMinigameBase> old = std::move(game);
    game.reset(CreateMinigame(data, room));
    if (!game) {
        old.reset();
        panel.reset();
        return false;
    }
    std::string type = data->UIType;
    const std::string forced = game->GetUIType();
    // A type the game itself asks for wins over the record's UIType, as in CreateUI.
    if (!forced.empty()) {
        type = forced;
    }
    if (type.empty() && panel && !panel->typeName.empty()) {
        panel.reset();
    }
    if (!panel && !type.empty()) {
        panel.reset(CreateUI(data, game.get()));
    }
    // A panel carried over still points at the old game, so the links are renewed in both
    // directions before that game is destroyed.
    if (panel) {
        panel->game = game.get();
        panel->holder = this;
        game->panel = panel.get();
    }
    old.reset();
    // Flags left over from the old game would make Tick treat the new one as already finished or
    // closing.
    closeRequested = false;
    finished = false;
    if (activate) {
        Activate();
    }
    return true;
}

void HOMMinigameHolder::Activate() {
    HOMCursorManager::Instance().RequestCursor(HOMCursorManager::kNormal, false, false);
    if (record != nullptr) {
        HOMDragItem* drag = HOMDragItem::Instance();
        // The record can demand that one item stays on the mouse during play. If it is already
        // carried it is just locked; otherwise whatever is carried goes back and the item is
        // picked from the inventory. If the inventory lacks it, nothing is locked.
        if (!record->LockMouseItem.empty()) {
            if (drag != nullptr) {
                const ItemInfo* carried = drag->GetCarried();
                if (carried != nullptr && SameName(carried->Name, record->LockMouseItem)) {
                    drag->SetLocked(true);
                } else {
                    if (carried != nullptr) {
                        drag->SetLocked(false);
                        drag->Release(true, false);
                    }
                    HOMInventory* inventory = HOMInventory::Instance();
                    HOMInventoryEntry* entry =
                        inventory != nullptr ? inventory->FindEntry(record->LockMouseItem) : nullptr;
                    if (entry != nullptr && drag->Pick(entry->item)) {
                        drag->SetLocked(true);
                    }
                }
            }
        } else if (record->ClearMouseItem && drag != nullptr && drag->GetCarried() != nullptr) {
            drag->Release(true, false);
        }
        if (!record->OnStart.empty()) {
            // Only staged here: the actions run in the first Tick that brings time with it, after
            // the game has started.
            pendingOnStart = record->OnStart;
        }
    }
    if (game) {
        HOMAudioManager::Instance().PlayMinigameEvent(game.get(), kSoundOnActivate);
        // The game is started before the event is fired, so listeners to kStarted meet a running
        // game.
        game->Start();
        HOMMinigameRegistry::Instance().Fire(HOMMinigameRegistry::kStarted, game.get(), nullptr);
    }
    active = true;
}

void HOMMinigameHolder::Deactivate() {
    active = false;
    HOMCursorManager::Instance().RequestCursor(HOMCursorManager::kNormal, false, false);
    // Only a room of its own is left; the home room goes on being played after the game.
    if (room != nullptr && room != homeRoom) {
        room->Exit();
    }
    if (game) {
        // Progress is saved before Stop, because stopping can drop what the save needs:
        // HOMMinigameHOSlave::Stop clears the parent whose state its SaveState also writes.
        if (!game->done && record != nullptr) {
            game->SaveState(*record);
        }
        HOMAudioManager::Instance().PlayMinigameEvent(game.get(), kSoundOnDeactivate);
        game->Stop();
        // A nested HOMMinigameHOSlave listens for this event and asks to close when its parent is
        // the game named here.
        HOMMinigameRegistry::Instance().Fire(HOMMinigameRegistry::kClosed, game.get(), nullptr);
    }
    if (record == nullptr) {
        return;
    }
    // Undoes the lock made in Activate and puts the carried item back.
    if (!record->LockMouseItem.empty()) {
        if (HOMDragItem* drag = HOMDragItem::Instance()) {
            drag->SetLocked(false);
            if (drag->GetCarried() != nullptr) {
                drag->Release(true, false);
            }
        }
    }
    // Runs in the home room, as a room of the game's own has been left by now.
    if (!record->OnClose.empty() && homeRoom != nullptr) {
        homeRoom->RunActions(record->OnClose, false, std::string());
    }
    if (room != nullptr) {
        room->ShowMessage(std::string(), kMessageSeconds, record->ClearTooltip);
    }
}

// Passes through a series of gates, each of which can end the tick: no time passed, a modal panel,
// a busy room or open editor, a blocking panel, a game already finished. Completion is tested only
// behind all of them.
void HOMMinigameHolder::Tick(float dt) {
    if (dt > 0.0f && !pendingOnStart.empty() && room != nullptr) {
        // The text is moved out and cleared before it runs, so actions that lead back into Tick
        // cannot start it a second time.
        const std::string actions = std::move(pendingOnStart);
        pendingOnStart.clear();
        room->RunActions(actions, false, std::string());
    }
    // The room is updated even with a step of 0; everything below needs time to have passed.
    if (room != nullptr) {
        room->Update(dt);
    }
    if (dt <= 0.0f) {
        return;
    }
    // A modal panel holds up the game: it gets TickWhileModal in place of its normal Tick, and no
    // completion test is made.
    if (panel && panel->IsModal()) {
        panel->Tick(dt);
        if (game) {
            game->TickWhileModal();
        }
        return;
    }
    if (game) {
        game->Tick(dt);
    }
    if ((room != nullptr && room->IsBusy(false)) || (game && game->IsEditing())) {
        return;
    }
    // Shows the exit cursor where a click would count as outside the play area, but not over the
    // interface.
    if (game && record != nullptr && !record->ExitCursor.empty() && !game->CoversScreen()) {
        const math::Vec2 mouse = input::Mouse::Instance().GetPosition();
        if (!game->IsInPlayArea(mouse) && !ui::UIManager::Instance().IsPointOverUI(mouse)) {
            HOMCursorManager::Instance().SetCursorState(record->ExitCursor, true, false);
        }
    }
    if ((panel && panel->IsBlocking()) || !game || !active || (panel && panel->DelaysCompletion())) {
        return;
    }
    // A finished game is closing: its completion must not be handed out twice.
    if (finished) {
        return;
    }
    bool roundTested = false;
    // Without a trigger item completion is tested on every tick that gets here. With one, the
    // player has to click it first to have the solution judged.
    if (triggerItem == nullptr || triggerClicked) {
        roundTested = true;
        if (game->CheckDone()) {
            ++round;
            // With Rounds at 3, raising round to 1 or 2 goes on to another round and raising it to
            // 3 finishes. NextRound can also refuse, which finishes the game early.
            if (record != nullptr && round < record->Rounds && game->NextRound(round)) {
                HOMMinigameRegistry::Instance().Fire(HOMMinigameRegistry::kRoundAdvanced, game.get(),
                                                     nullptr);
                // The trigger has to be clicked anew for the next round.
                triggerClicked = false;
                return;
            }
            // Another record can supply the rewards and actions of the finish. If no record has
            // that name, Find gives null and Finish falls back to the game's own.
            if (!finishRecordName.empty()) {
                Finish(true, MinigameData::Instance().Find(finishRecordName));
            } else {
                Finish(false, nullptr);
            }
            return;
        }
    }
    // The keyword may be set by something other than this game, for example by room actions; the
    // game then counts as completed whatever CheckDone says. Items still in flight are waited for.
    if (!ignoreCompletion && record != nullptr && !record->CompletionKeyword.empty()) {
        if (HOMItemTransitionManager::Instance().IsBusy()) {
            return;
        }
        HOMGameRMS* store = HOMGameRMS::Instance();
        if (store != nullptr && store->TestKeywords(record->CompletionKeyword)) {
            Finish(true, nullptr);
            return;
        }
    }
    // The trigger was clicked on an unsolved game: the game is told, and the click is used up so
    // that it is not judged again on the next tick.
    if (roundTested && triggerItem != nullptr && triggerClicked && !game->won && !game->IsEnding()) {
        game->OnTriggerFailed(triggerItem);
        triggerClicked = false;
    }
    if (!closeRequested && game->exitRequested) {
        closeRequested = true;
    }
}

// force hands out the completion even if the game was not won. otherRecord replaces the source of
// keywords, rewards and actions, while the state is still saved under the game's own record.
void HOMMinigameHolder::Finish(bool force, const MinigameInfo* otherRecord) {
    if (!game || record == nullptr) {
        return;
    }
    game->SaveState(*record);
    closeRequested = true;
    // Set before rewards and actions are handled, so that a later Tick cannot hand them out again.
    finished = true;
    HOMMinigameRegistry::Instance().Fire(HOMMinigameRegistry::kFinished, game.get(), nullptr);
    const MinigameInfo* data = otherRecord != nullptr ? otherRecord : record;
    // A game that ended without being won still closes, but gives nothing.
    if (!force && !game->won) {
        return;
    }
    HOMAudioManager::Instance().PlayMinigameEvent(game.get(), kSoundOnCorrect);
    HOMGameRMS* store = HOMGameRMS::Instance();
    // Set ahead of the OnComplete actions and the save, so both already see the game as completed.
    if (store != nullptr && !data->CompletedKeyword.empty()) {
        store->SetKeywords(data->CompletedKeyword, false, nullptr, true);
    }
    std::vector<HOMRewardSpec> rewards;
    // A malformed text is only reported; the pieces that could be read are still given.
    if (!ParseRewards(data->RewardItem, rewards)) {
        ELOG(MSG_WARNING) << "Minigame " << data->Name << " has a malformed RewardItem: " << data->RewardItem;
    }
    if (!rewards.empty()) {
        // The reward popup shows each reward and sends it to the inventory; without a room to show it in,
        // the inventory takes it at once rather than lose it.
        HOMInventory* inventory = HOMInventory::Instance();
        for (const HOMRewardSpec& reward : rewards) {
            const bool given =
                homeRoom != nullptr
                    ? HOMRewardPopup::Instance().Give(reward.name, std::string(), reward.count, homeRoom,
                                                      nullptr)
                    : inventory != nullptr &&
                          inventory->AddItem(HOMRewardPopup::InventoryName(reward.name), true, reward.count);
            if (!given) {
                ELOG(MSG_WARNING) << "Could not give reward item " << reward.name << " of minigame "
                                  << data->Name;
            }
        }
        if (inventory != nullptr) {
            inventory->Refresh();
        }
    }
    if (!data->OnComplete.empty() && homeRoom != nullptr) {
        homeRoom->RunActions(data->OnComplete, false, std::string());
    }
    // Comes after keywords, rewards and OnComplete so that the save can include their effects.
    if (store != nullptr && HOMGameRMS::GetSaveLevel() >= kCompletionSaveLevel) {
        store->Save();
    }
    if (!data->NextGame.empty()) {
        ContinueToNextGame(data->NextGame);
    }
}

// Reads a list of names with optional counts in brackets. "gem,coin[3],key[x]" yields gem with its
// default count, 3 coins and 1 key, and returns false because of the bad count; the good pieces
// stay in out.
bool HOMMinigameHolder::ParseRewards(const std::string& text, std::vector<HOMRewardSpec>& out) {
    bool wellFormed = true;
    for (const std::string& piece : util::Split(text, kListSeparators, true)) {
        HOMRewardSpec reward;
        const size_t open = piece.find('[');
        if (open == std::string::npos) {
            // A closing bracket without an opening one makes the name unreliable, so the piece is
            // dropped.
            if (piece.find(']') != std::string::npos) {
                wellFormed = false;
                continue;
            }
            reward.name = piece;
            out.push_back(reward);
            continue;
        }
        const size_t close = piece.find(']', open);
        reward.name = util::TrimRight(piece.substr(0, open));
        // The bracket must end the piece: "coin[3]" is accepted, "coin[3]x" is dropped, and so is
        // "[3]", which has no name.
        const bool closed = close != std::string::npos && close == piece.size() - 1;
        if (reward.name.empty() || !closed) {
            wellFormed = false;
            continue;
        }
        const std::string count = piece.substr(open + 1, close - open - 1);
        if (!IsBlank(count) && !ParseCount(count, reward.count)) {
            // The item is still given once rather than lost.
            wellFormed = false;
            reward.count = 1;
        }
        out.push_back(reward);
    }
    return wellFormed;
}

// Splits "Map[fade,zoom]" into the name "Map" and the arguments "fade,zoom". The last closing
// bracket is used, so arguments may contain brackets themselves: "Map[a[1]]" gives "a[1]".
bool HOMMinigameHolder::ParseNextGame(const std::string& spec, std::string& name, std::string& args) {
    name.clear();
    args.clear();
    const size_t open = spec.find('[');
    const size_t close = spec.rfind(']');
    if (open == std::string::npos) {
        if (close != std::string::npos) {
            return false;
        }
        // Blank text is accepted with an empty name, which ContinueToNextGame takes to mean that
        // no game follows.
        name = util::TrimLeft(util::TrimRight(spec));
        return true;
    }
    if (close == std::string::npos || close < open || close != spec.size() - 1) {
        return false;
    }
    name = util::TrimLeft(util::TrimRight(spec.substr(0, open)));
    args = spec.substr(open + 1, close - open - 1);
    return !name.empty();
}

void HOMMinigameHolder::ContinueToNextGame(const std::string& spec) {
    if (spec.empty()) {
        return;
    }
    std::string name;
    std::string args;
    if (!ParseNextGame(spec, name, args)) {
        ELOG(MSG_WARNING) << "Could not continue to NextGame " << spec << " !!!";
        return;
    }
    if (name.empty()) {
        return;
    }
    // The running game gets the first chance to handle the continuation itself; a new overlay is
    // made only if it declines.
    if (game && game->HandleNextGame(name, args)) {
        return;
    }
    // Owned here until the popup manager takes it, so a failed Open simply destroys it.
    auto overlay = std::make_unique<HOMMinigameOverlay>(homeRoom, false);
    if (!overlay->Open(name, false)) {
        ELOG(MSG_WARNING) << "Could not continue to NextGame " << spec << " !!!";
        return;
    }
    if (!args.empty()) {
        const std::vector<std::string> pieces = util::Split(args, kListSeparators, true);
        // The first argument opens the next game and the second closes this one. "fade,zoom" opens
        // with fade and closes with zoom; "fade" alone serves for both.
        overlay->holder->openAnim = pieces.empty() ? args : pieces[0];
        closeAnim = pieces.size() > 1 ? pieces[1] : overlay->holder->openAnim;
    }
    // Taken before release, after which overlay is null and the game could no longer be reached
    // through it.
    HOMMinigameBase* next = overlay->holder->game.get();
    HOMPopupManager::Instance().QueueOverlay(overlay.release(), true, std::string(), std::string());
    HOMMinigameRegistry::Instance().Fire(HOMMinigameRegistry::kNextGame, next, game.get());
}

// Draws in layers: the game's back, the room if wanted, then the game's front. All three share the
// position shifted by renderOffset, so they stay aligned.
void HOMMinigameHolder::Render(const math::Vec2& offset, float zoom, bool withRoom, bool roomFlag) {
    if (!game) {
        return;
    }
    const math::Vec2 pos = offset - game->renderOffset;
    game->RenderBack(pos, zoom);
    if (room != nullptr && withRoom) {
        // Holds for this draw only and is taken back below, so that later draws of the same room
        // are not affected.
        room->preserveAlpha = roomFlag;
        room->Render(pos, zoom);
        if (room->linkedFrom == nullptr) {
            room->RenderExtra(pos, zoom);
        }
        room->preserveAlpha = false;
    }
    game->RenderFront(pos, zoom);
}

// Gives homeRoom when the record names no room or names that one, so the result can be null
// without a home room. Otherwise the room comes from the pool, and the holder must free it.
HOMRoom* HOMMinigameHolder::LoadRoom(const MinigameInfo* data) {
    if (data == nullptr) {
        return nullptr;
    }
    if (data->Room.empty() || (homeRoom != nullptr && SameName(data->Room, homeRoom->GetName()))) {
        return homeRoom;
    }
    HOMRoomPool& pool = HOMRoomPool::Instance();
    HOMRoom* loaded = pool.Alloc(this);
    if (loaded == nullptr) {
        ELOG(MSG_WARNING) << "Could not load room for minigame " << data->Name << " !!!";
        return nullptr;
    }
    loaded->SetItemList(data->BlackList);
    if (!loaded->Load(data->Room)) {
        // A room that failed to load is given back at once, as no caller would learn of it.
        pool.Free(loaded);
        ELOG(MSG_WARNING) << "Could not load room for minigame " << data->Name << " !!!";
        return nullptr;
    }
    loaded->SetLinkedRoom(homeRoom);
    return loaded;
}

// Null also results when the room has no item of that name; Tick then tests for completion without
// waiting for a click.
HOMItem* HOMMinigameHolder::FindTriggerItem(const MinigameInfo* data) {
    if (data == nullptr || data->TriggerItem.empty() || room == nullptr) {
        return nullptr;
    }
    return room->items.FindByName(data->TriggerItem);
}

HOMItem* HOMMinigameHolder::FindExitItem(const MinigameInfo* data) {
    if (data == nullptr || data->ExitItem.empty() || room == nullptr) {
        return nullptr;
    }
    return room->items.FindByName(data->ExitItem);
}

// The caller owns the result; Open and Switch both put it straight into game.
HOMMinigameBase* HOMMinigameHolder::CreateMinigame(const MinigameInfo* data, HOMRoom* gameRoom) {
    HOMMinigameBase* created = HOMMinigameFactory::Instance().Create(data->Type, data, gameRoom, this);
    if (created == nullptr) {
        ELOG(MSG_WARNING) << "Could not create minigame type " << data->Type << " !!!";
    }
    return created;
}

// The caller owns the result too. Null means that the game has no panel, because no type was named
// or the factory made none.
HOMMinigameUIBase* HOMMinigameHolder::CreateUI(const MinigameInfo* data, HOMMinigameBase* newGame) {
    if (data == nullptr || newGame == nullptr) {
        return nullptr;
    }
    std::string type = data->UIType;
    const std::string forced = newGame->GetUIType();
    if (!forced.empty()) {
        type = forced;
        ELOG(MSG_COMMENT) << "Minigame " << data->Name << " forcing UI type to " << type;
    }
    if (type.empty()) {
        return nullptr;
    }
    ui::UIWidget* widget = nullptr;
    if (!data->UIPanel.empty()) {
        ui::UIManager& manager = ui::UIManager::Instance();
        widget = manager.FindPanel(data->UIPanel);
        if (widget == nullptr) {
            // A panel the manager does not have yet is loaded and kept hidden; one that is found
            // is used as it stands.
            widget = manager.LoadPanel("ui/" + data->UIPanel + ".ui");
            if (widget != nullptr) {
                widget->SetVisible(false);
            }
        }
    }
    HOMMinigameUIBase* created = HOMMinigameUIFactory::Instance().Create(type, newGame->room, widget);
    if (created != nullptr) {
        // The link runs both ways: the panel reaches its game and holder, and the game its panel.
        created->game = newGame;
        created->holder = this;
        newGame->panel = created;
    }
    return created;
}

// round counts from 0, so with Rounds at 3 the last round is 2. Without a record, or with Rounds
// at 1 or less, any round is the last.
bool HOMMinigameHolder::IsLastRound() const {
    const int rounds = record != nullptr ? record->Rounds : 1;
    return rounds <= 1 || round + 1 >= rounds;
}

// The input handlers depend on this test: once it returns false, game and room are both known to
// be set, and they use them without further checks.
bool HOMMinigameHolder::IsInputRefused() {
    return (panel && panel->IsBlocking()) || room == nullptr || !game || room->IsBusy(true) ||
           game->IsEditing();
}

// Returns true on every path, so a key pressed during a game counts as handled even when it was
// refused.
bool HOMMinigameHolder::OnKey(int key) {
    if (IsInputRefused()) {
        return true;
    }
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    if (hooks != nullptr) {
        // The editor and cheat keys are tried before the game's own keys, and each also needs to
        // be enabled in the hooks.
        if (game->HasEditor() && key == hooks->GetMinigameEditorKey() && hooks->IsEditorEnabled()) {
            game->OpenEditor(true);
            return true;
        }
        if (game->CanCheatSolve() && key == hooks->GetMinigameCheatKey() && hooks->IsCheatEnabled()) {
            game->Solve();
            return true;
        }
    }
    // The room gets the key only if the game did not use it and lets input through.
    if (!game->OnKey(key) && game->PassesInputToRoom()) {
        room->OnKeyDown(key);
    }
    return true;
}

// Decides who gets a click: outside the play area the game alone, inside it the item under the
// mouse, and last the room, if nothing used the click and the game lets it through.
bool HOMMinigameHolder::OnRelease(const math::Vec2& pos, int button) {
    if (IsInputRefused()) {
        return true;
    }
    if (!game->IsInPlayArea(pos)) {
        game->OnClickOutside();
        return true;
    }
    if (!game->IgnoresRoomItems()) {
        const bool primary = button == 0;
        HOMDragItem* drag = HOMDragItem::Instance();
        HOMItem* item = drag != nullptr ? drag->FindTarget(pos, room, primary) : nullptr;
        const ItemInfo* held = drag != nullptr ? drag->GetCarried() : nullptr;
        // A game locked by a content error takes no clicks, but its exit item still leaves it.
        if (game->locked) {
            if (primary && item != nullptr && item == exitItem && game->CanExit(true)) {
                if (panel) {
                    panel->OnExit();
                }
                game->exitRequested = true;
            }
            return true;
        }
        // An item the tutorial does not allow now, or one with an effect running, is treated as if
        // nothing had been hit.
        const tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
        if (item == nullptr || (tutorial != nullptr && !tutorial->IsTargetAllowed(item->GetName())) ||
            item->HasActiveEffect()) {
            game->OnClickEmpty();
            return true;
        }
        if (primary) {
            HOMItemRegistry::Instance().NotifyClicked(item);
            // An item without data plays the sound as well; only an explicit DisableGenericSound
            // silences it.
            if (item->data == nullptr || !item->data->DisableGenericSound) {
                HOMAudioManager::Instance().PlayItemEvent(item, kSoundOnUse);
            }
        }
        HOMGameItem handle(item);
        // The order of the cases matters. The trigger needs an empty hand, so with an item carried
        // it is handled by UseItemOn like other items; the exit item works with or without one.
        int result = HOMMinigameBase::kNotUsed;
        if (!primary) {
            result = game->AltClickItem(handle);
        } else if (item == triggerItem && held == nullptr) {
            // Only noted here; the next Tick that reaches the completion test judges the solution.
            triggerClicked = true;
            result = HOMMinigameBase::kUsed;
        } else if (item == exitItem) {
            if (game->CanExit(true)) {
                if (panel) {
                    panel->OnExit();
                }
                // A request rather than a close: Tick copies it to closeRequested.
                game->exitRequested = true;
                result = HOMMinigameBase::kUsed;
            }
        } else if (held != nullptr) {
            result = game->UseItemOn(handle, held);
        } else {
            result = game->ClickItem(handle);
        }
        // Zero or a negative result means the item did not take the click, which may then go on to
        // the room.
        if (result > 0) {
            return true;
        }
    } else if (game->locked) {
        return true;
    }
    if (game->PassesInputToRoom()) {
        room->OnSceneClick(pos, button != 0);
    }
    return true;
}

bool HOMMinigameHolder::OnReleaseOverUI(const math::Vec2& pos, int button) {
    if (IsInputRefused() || button != 0) {
        return true;
    }
    if (!game->PassesInputToRoom()) {
        return true;
    }
    // Pressed on a thing in the bar and let go over the scene: the thing is carried there and dropped, as a
    // click on it and a click on the scene would. The press point is still the mouse's until its update.
    const input::Mouse& mouse = input::Mouse::Instance();
    HOMDragItem* drag = HOMDragItem::Instance();
    if (mouse.pressed && drag != nullptr && drag->GetCarried() == nullptr &&
        !ui::UIManager::Instance().IsPointOverUI(pos) && game->IsInPlayArea(pos)) {
        // The press point is clicked first to pick the thing up; if that worked, OnRelease treats
        // the release point as a click with the thing in hand.
        room->OnInventoryClick(mouse.dragStart, false);
        if (drag->GetCarried() != nullptr) {
            return OnRelease(pos, button);
        }
        return true;
    }
    // Press and release both belong to the bar, or something was already carried: an ordinary
    // click on the inventory.
    room->OnInventoryClick(pos, false);
    return true;
}

// The room is told of the movement first, wherever the mouse is; the game's hover needs an item
// inside the play area.
bool HOMMinigameHolder::OnMouseMove(const math::Vec2& previous, const math::Vec2& pos) {
    if (IsInputRefused()) {
        return true;
    }
    if (game->PassesInputToRoom()) {
        room->OnMouseMove(previous, pos);
    }
    if (game->IsInPlayArea(pos) && !game->IgnoresRoomItems()) {
        HOMDragItem* drag = HOMDragItem::Instance();
        HOMItem* item = drag != nullptr ? drag->FindTarget(pos, room, false) : nullptr;
        if (item != nullptr && !item->HasActiveEffect()) {
            HOMGameItem handle(item);
            // An item is found only through drag, so drag cannot be null here.
            game->HoverItem(handle, drag->GetCarried());
        }
    }
    return true;
}

// Actions in the record's OnHint replace the hint entirely. Otherwise the game is asked, and the
// room's own hint steps in if the game gives a result below 1.
bool HOMMinigameHolder::OnHint(int mode) {
    if (IsInputRefused() || !active || game->done) {
        return true;
    }
    if (record != nullptr && !record->OnHint.empty()) {
        room->RunActions(record->OnHint, false, std::string());
        return true;
    }
    if (game->Hint(0) < 1) {
        if (game->PassesInputToRoom()) {
            room->ShowHint(mode);
        } else {
            room->HintItem(nullptr, 0);
        }
    }
    return true;
}

bool HOMMinigameHolder::OnGlint() {
    if (IsInputRefused()) {
        return true;
    }
    // As with hints, the room takes over only if the game shows nothing and lets input through.
    if (game->Glint(0) < 1 && game->PassesInputToRoom()) {
        room->SparkleRandomItem();
    }
    return true;
}

// The overlay ------------------------------------------------------------------------------------------

HOMMinigameOverlay::HOMMinigameOverlay(HOMRoom* homeRoom, bool ignoreCompletion)
    : HOMOverlay("minigame_generic", homeRoom) {
    // The hooks may supply a holder of their own kind; if they give none, the standard one is
    // made. The other methods count on holder being set.
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    holder.reset(hooks != nullptr ? hooks->CreateMinigameHolder(homeRoom) : nullptr);
    if (!holder) {
        holder = std::make_unique<HOMMinigameHolder>(homeRoom);
    }
    holder->ignoreCompletion = ignoreCompletion;
    type = kTypeMinigame;
}

HOMMinigameOverlay::~HOMMinigameOverlay() = default;

// Prepares the game without showing or starting it; the overload taking animation names does that
// afterwards.
bool HOMMinigameOverlay::Open(const std::string& gameName, bool withEditor) {
    if (!holder->Open(gameName)) {
        return false;
    }
    if (holder->game) {
        position = holder->game->playMin;
        const math::Vec2 extent = holder->game->playMax - holder->game->playMin;
        // A game with an empty play area keeps the overlay's existing size, though its position is
        // still taken over.
        if (extent.x > 0.0f && extent.y > 0.0f)
            size = extent;
        holder->game->openEditorOnStart = withEditor;
    }
    return true;
}

// The opening animation comes from the argument, else from the holder's openAnim set by a
// preceding game, else from the record's StartAnim.
void HOMMinigameOverlay::Open(const std::string& animationName, const std::string& effectName) {
    const MinigameInfo* data = holder->record;
    std::string animation = animationName;
    if (animation.empty()) {
        animation = !holder->openAnim.empty() ? holder->openAnim : (data ? data->StartAnim : std::string());
    }
    std::string effectToUse = effectName;
    if (effectToUse.empty() && data != nullptr) {
        effectToUse = data->ShadowFX;
    }
    // The game starts before the opening animation, but Tick keeps time from it until the
    // animation is over, so the staged OnStart actions wait as well.
    holder->Activate();
    if (data != nullptr) {
        name = data->Name;
    }
    if (HOMInventory* inventory = HOMInventory::Instance()) {
        inventory->Refresh();
    }
    HOMOverlay::Open(animation, effectToUse);
}

void HOMMinigameOverlay::Close(const std::string& animationName) {
    const MinigameInfo* data = holder->record;
    std::string animation = animationName;
    if (animation.empty()) {
        // closeAnim is filled when this game leads on to another, and then wins over the record's
        // CloseAnim.
        animation = !holder->closeAnim.empty() ? holder->closeAnim : (data ? data->CloseAnim : std::string());
    }
    // The game is saved and stopped before the closing animation begins, so it does not play on
    // while the overlay disappears.
    holder->Deactivate();
    if (HOMInventory* inventory = HOMInventory::Instance()) {
        inventory->Refresh();
    }
    HOMOverlay::Close(animation);
}

bool HOMMinigameOverlay::CanDelete() {
    // A room of its own that a nested game's room still hangs on stays until that one has gone.
    HOMRoom* gameRoom = holder->room;
    // The home room is not the overlay's to keep, so it never holds up deletion.
    return gameRoom == nullptr || gameRoom == holder->homeRoom || gameRoom->linkedFrom == nullptr;
}

background::BGScene* HOMMinigameOverlay::GetInputTarget() {
    return holder->room != nullptr ? holder->room->GetSelectedBGScene() : nullptr;
}

void HOMMinigameOverlay::Tick(float step) {
    // While the overlay is not fully open the game stands still; its room gets a step of 0, which
    // updates it without letting time pass.
    if (!open || animating || closed) {
        if (holder->room != nullptr) {
            holder->room->Update(0.0f);
        }
        HOMOverlay::Tick(step);
        return;
    }
    HOMOverlay::Tick(step);
    holder->Tick(step);
    if (holder->closeRequested) {
        closeRequested = true;
    }
}

void HOMMinigameOverlay::RenderContent(const math::Vec2& offset, float zoom) {
    // During such an animation the overlay is drawn by the animation alone, and the live game is
    // skipped.
    if (AnimationDraws()) {
        animation->Render(offset, zoom);
        return;
    }
    // A room of the game's own is always drawn here, the home room only when the game covers the
    // screen.
    const bool ownRoom = holder->room != nullptr && holder->room != holder->homeRoom;
    const bool withRoom = ownRoom || (holder->game && holder->game->CoversScreen());
    const bool roomFlag = animation != nullptr && animation->capturing;
    holder->Render(offset, zoom, withRoom, roomFlag);
}

void HOMMinigameOverlay::RenderOverUI(const math::Vec2& offset, float zoom) {
    if (holder->game) {
        holder->game->RenderEditor(offset, zoom);
    }
}

bool HOMMinigameOverlay::OnKey(int key) {
    return holder->OnKey(key);
}

bool HOMMinigameOverlay::OnRelease(const math::Vec2& pos, bool rightButton) {
    // The holder counts buttons from 0, where 0 is the primary one and any other is an alternative
    // click.
    return holder->OnRelease(pos, rightButton ? 1 : 0);
}

bool HOMMinigameOverlay::OnReleaseOverUI(const math::Vec2& pos, bool rightButton) {
    return holder->OnReleaseOverUI(pos, rightButton ? 1 : 0);
}

bool HOMMinigameOverlay::OnMouseMove(const math::Vec2& from, const math::Vec2& to) {
    return holder->OnMouseMove(from, to);
}

bool HOMMinigameOverlay::OnHintRequest(int mode) {
    return holder->OnHint(mode);
}

bool HOMMinigameOverlay::OnGlintRequest() {
    return holder ? holder->OnGlint() : false;
}

void HOMMinigameOverlay::DebugDump() {
    HOMOverlay::DebugDump();
    if (holder->record != nullptr) {
        ELOG(MSG_COMMENT) << "    Minigame Data : " << holder->record->Name;
    }
    if (holder->room != nullptr) {
        ELOG(MSG_COMMENT) << "    Minigame Room Data :";
        holder->room->DumpDebugInfo();
    }
}

bool HOMMinigameOverlay::CoversScreen() {
    // Without a game the answer is false, which also covers a holder whose Open failed.
    return holder->game && holder->game->CoversScreen();
}

bool HOMMinigameOverlay::IsCloseup() {
    return holder->game && holder->game->IsCloseup();
}

} // namespace hom
