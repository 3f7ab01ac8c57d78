/*
 * Ties the game's script keywords to their action classes and carries those actions out. The
 * factory calls a maker function, which builds the action from its script row, item and room;
 * Execute then works through the room, the popups, the game's panels, the state flow or the
 * profile. Setting finished ends an action at once, while the mirror's leaves it unset to run on
 * for its duration.
 */
#include "game/morv_game_actions.h"

#include "app/game_rms.h"
#include "foundation/log.h"
#include "game/morv_chapter_overlay.h"
#include "game/morv_credit_state.h"
#include "game/morv_game_ui.h"
#include "game/morv_pause_panel.h"
#include "gameflow/game_flow_manager.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"

namespace {

// Gives every action class a plain function the factory can store. The maker takes item, row,
// room, but the constructors take room, row, item.
template <typename T> hom::HOMAction* Make(hom::HOMItem* item, const ActionInfo* row, hom::HOMRoom* room) {
    return new T(room, row, item);
}

// A function pointer can't carry an extra argument, so the kind of card is fixed as a template
// parameter and one class serves both keywords.
template <bool Chapter>
hom::HOMAction* MakeChapter(hom::HOMItem* item, const ActionInfo* row, hom::HOMRoom* room) {
    return new MORVChapterTransition(room, row, item, Chapter);
}

int ProfileInt(int index) {
    GameRMS* store = GameRMS::Instance();
    // Without a store the value reads as 0, the same as a profile number still at zero.
    return store ? store->GetProfileInt(index) : 0;
}

void SetProfileInt(int index, int value) {
    if (GameRMS* store = GameRMS::Instance())
        store->SetProfileInt(index, value);
}

} // namespace

void RegisterMORVActions(hom::HOMActionFactory& factory) {
    factory.Register("ACTIVATE_INVENTORY", &Make<MORVActionEnableInv>, false);
    factory.Register("CHANGE_CHAPTER", &MakeChapter<true>, false);
    factory.Register("CHANGE_CHAPTER_EXIT", &MakeChapter<false>, false);
    factory.Register("MIRROR_BREAK", &Make<MORVBreakMirror>, false);
    factory.Register("SET_TOOLTIP", &Make<MORVActionSetTooltip>, false);
    factory.Register("SHOW_POPUP", &Make<MORVActionPopup>, false);
    factory.Register("TEST_VISIBLE", &Make<MORVTestVisibility>, false);
    factory.Register("SHOW_GOALS", &Make<MORVShowGoals>, false);
    factory.Register("END_GAME", &Make<MORVEndGame>, false);
    factory.Register("END_CE", &Make<MORVEndCE>, false);
}

void MORVActionEnableInv::Execute() {
    // While this number is 0, or there is no store, the bar stays as it is and the action simply
    // ends.
    if (ProfileInt(morv_profile::kGamesStarted) != 0) {
        SetProfileInt(morv_profile::kInventoryShown, 1);
        MORVGameUI::Instance().ShowPanel(MORVGameUI::kBottom);
    }
    finished = true;
}

void MORVChapterTransition::Execute() {
    auto* overlay = new MORVChapterOverlay(room, chapter);
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Chapter transition needs at least Var1 set!";
        // Kept as the scripts expect: the card still opens, with empty texts.
    } else if (!Var(2).empty()) {
        overlay->SetTexts(Var(1), Var(2), Var(3));
    } else {
        overlay->SetTexts(Var(1), std::string(), std::string());
    }
    // The overlay is queued, not waited for: the action is finished while the card may still be to
    // come.
    hom::HOMPopupManager::Instance().QueueOverlay(overlay, true, std::string(), std::string());
    finished = true;
}

void MORVBreakMirror::Execute() {
    if (!room)
        return;
    // Replaces the item the action was made with by the room's mirror, or by null when the room
    // has none.
    item = room->items.FindByName(kMirror);
    if (item)
        room->AddItemEffect(kEffect, item, item, 1);
    // Not finished here: the action lasts its whole duration even without a mirror, as the scripts'
    // delays were timed against it.
}

void MORVActionSetTooltip::Execute() {
    if (!room || Var(1).empty()) {
        ELOG(MSG_WARNING) << "Set tooltip need at least Var1 set!";
        finished = true;
        return;
    }
    // An empty Var2 means 4 seconds; otherwise the length is a whole number of seconds. -1 is the
    // default given for Var3.
    const float seconds = Var(2).empty() ? 4.0f : float(hom::ActionInt(Var(2), 0));
    room->ShowMessage(Var(1), seconds, hom::ActionInt(Var(3), -1));
    finished = true;
}

void MORVActionPopup::Execute() {
    // Both the text and the icon are needed; with either one empty nothing is shown, but the
    // action still ends.
    if (!Var(1).empty() && !Var(2).empty())
        MORVPromptIcon::Instance().Show(Var(1), Var(2));
    else
        ELOG(MSG_WARNING) << "Popup need at least Var1 and Var2 set!";
    finished = true;
}

void MORVTestVisibility::Execute() {
    if (!room)
        return;
    const std::string& target = Var(1);
    if (target.empty()) {
        ELOG(MSG_WARNING) << "test visibility needs a var1";
        return;
    }
    hom::HOMItem* found = nullptr;
    for (hom::HOMItem* candidate : room->items) {
        // Exact letter case: a name that differs only in case is another item.
        if (candidate && candidate->GetName() == target) {
            // The first item with this name decides; later ones are not looked at.
            found = candidate;
            break;
        }
    }
    if (!found) {
        ELOG(MSG_WARNING) << "test visibility couldn't find item to test!";
        finished = true;
        return;
    }
    // The list runs on the item that was tested, not on the one that holds this action. A hidden
    // item runs Var3, and an empty list means that this outcome does nothing.
    const std::string& list = found->IsVisible() ? Var(2) : Var(3);
    if (!list.empty())
        found->RunActions(list);
    finished = true;
}

void MORVShowGoals::Execute() {
    MORVGameUI::Instance().ShowPanel(MORVGameUI::kGoals);
    finished = true;
}

void MORVEndGame::Execute() {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    // The credits may have been opened from the game screen before, which leaves the flag cleared,
    // so it is set here before they open. If no such state is found, the change of state is still
    // asked for.
    if (auto* credits = dynamic_cast<MORVCreditState*>(flow.Find("credits")))
        credits->returnToMenu = true;
    flow.ChangeStateWithTransition("fade", "credits", std::string(), nullptr, nullptr);
    SetProfileInt(morv_profile::kStoryDone, 1);
    finished = true;
}

void MORVEndCE::Execute() {
    // Unlike END_GAME this skips the credits, and it marks the bonus chapter's number and not the
    // story's.
    gameflow::GameFlowManager::Instance().ChangeStateWithTransition("fade", "MainMenu", std::string(),
                                                                    nullptr, nullptr);
    SetProfileInt(morv_profile::kBonusDone, 1);
    finished = true;
}
