#pragma once
// The action keywords that steer the game rather than one item: room changes and lists run elsewhere,
// keywords and tests, the inventory and the carried item, mini-games, dialogs, stories, the journal,
// sounds, room effects, tooltips, rewards, UI hints and popups.
#include <string>

#include "hom/actions/hom_action.h"

namespace ui {
class UIWidget;
}

namespace hom {

class HOMActionFactory;
class HOMEffect;

// Registers the game-flow keywords into the factory (the first registration of a name wins).
void RegisterGameActions(HOMActionFactory& factory);

// Runs a branch list the way tests and answers do: on the action's item, else in its room.
void RunBranch(HOMAction& action, const std::string& list);

// COMMIT_KEYWORDS (0), CLEAR_KEYWORDS (1).
class HOMActionKeywordStage : public HOMAction {
public:
    HOMActionKeywordStage(HOMRoom* room, const ActionInfo* row, HOMItem* item, int mode)
        : HOMAction(room, row, item), mode(mode) {}
    void Execute() override;
    int mode;
};

// ADD_JOURNAL (0), SHOW_JOURNAL (1).
class HOMActionJournal : public HOMAction {
public:
    HOMActionJournal(HOMRoom* room, const ActionInfo* row, HOMItem* item, int mode)
        : HOMAction(room, row, item), mode(mode) {}
    void Execute() override;
    int mode;
};

// REMOVE_ROOMFX (0), ADD_ROOMFX (1).
class HOMActionRoomEffect : public HOMAction {
public:
    HOMActionRoomEffect(HOMRoom* room, const ActionInfo* row, HOMItem* item, int mode)
        : HOMAction(room, row, item), mode(mode) {}
    void Execute() override;
    int mode;
};

// HINT_WIDGET[panel|widget|effect]: runs until the effect, the widget or the panel is gone.
class HOMActionHintWidget : public HOMAction {
public:
    using HOMAction::HOMAction;
    ~HOMActionHintWidget() override;
    void Execute() override;
    void Finish() override;
    void Tick(float dt) override;

    HOMEffect* effect = nullptr;
    ui::UIWidget* widget = nullptr;
    ui::UIWidget* panel = nullptr;
};

// START_YESNO[question|yes list|no list]: waits for the answer.
class HOMActionYesNo : public HOMAction {
public:
    using HOMAction::HOMAction;
    ~HOMActionYesNo() override;
    void Execute() override;
    void Finish() override;
    // The question waits as long as the player takes: no running time counts down meanwhile.
    void Tick(float dt) override;
    void OnAnswer(bool yes);

    bool waiting = false;
};

// The keywords without fields of their own, one class each.
#define HOM_PLAIN_ACTION(Name)                                                                               \
    class Name : public HOMAction {                                                                          \
    public:                                                                                                  \
        using HOMAction::HOMAction;                                                                          \
        void Execute() override;                                                                             \
    }

HOM_PLAIN_ACTION(HOMActionGoRoom);
HOM_PLAIN_ACTION(HOMActionRoomAction);
HOM_PLAIN_ACTION(HOMActionRandom);
HOM_PLAIN_ACTION(HOMActionSetKeyword);
HOM_PLAIN_ACTION(HOMActionTestKeyword);
HOM_PLAIN_ACTION(HOMActionTestItem);
HOM_PLAIN_ACTION(HOMActionTestInventory);
HOM_PLAIN_ACTION(HOMActionTestPuzzle);
HOM_PLAIN_ACTION(HOMActionTestState);
HOM_PLAIN_ACTION(HOMActionAddInventory);
HOM_PLAIN_ACTION(HOMActionAddInventoryInstant);
HOM_PLAIN_ACTION(HOMActionRemoveInventory);
HOM_PLAIN_ACTION(HOMActionTempRemoveInventory);
HOM_PLAIN_ACTION(HOMActionClearMouse);
HOM_PLAIN_ACTION(HOMActionStartMinigame);
HOM_PLAIN_ACTION(HOMActionCloseMinigame);
HOM_PLAIN_ACTION(HOMActionStartDialog);
HOM_PLAIN_ACTION(HOMActionEndDialog);
HOM_PLAIN_ACTION(HOMActionStartStory);
HOM_PLAIN_ACTION(HOMActionTriggerSound);
HOM_PLAIN_ACTION(HOMActionSetTooltip);
HOM_PLAIN_ACTION(HOMActionClearTooltip);
HOM_PLAIN_ACTION(HOMActionAddReward);
HOM_PLAIN_ACTION(HOMActionStartPrompt);

#undef HOM_PLAIN_ACTION

} // namespace hom
