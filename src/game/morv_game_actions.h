#pragma once
// The game's own action keywords: the inventory bar's first appearance, chapter cards, the platform
// mirror, the prompt with an icon, a visibility test, the goals drawer and the two endings.
#include "hom/actions/hom_action.h"

// Profile integers the actions write.
namespace morv_profile {
constexpr int kGamesStarted = 0;
constexpr int kInventoryShown = 2;
constexpr int kStoryDone = 24;
constexpr int kBonusDone = 25;
} // namespace morv_profile

// Registers the ten keywords after the framework's; a keyword the framework already has keeps its
// framework action (SET_TOOLTIP).
void RegisterMORVActions(hom::HOMActionFactory& factory);

// ACTIVATE_INVENTORY
class MORVActionEnableInv : public hom::HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};

// CHANGE_CHAPTER (chapter card) and CHANGE_CHAPTER_EXIT (exit card): Var1 title, Var2 subtitle, Var3
// the actions run when the card ends.
class MORVChapterTransition : public hom::HOMAction {
public:
    MORVChapterTransition(hom::HOMRoom* room, const ActionInfo* row, hom::HOMItem* item, bool chapterCard)
        : HOMAction(room, row, item), chapter(chapterCard) {}
    void Execute() override;

    bool chapter = true;
};

// MIRROR_BREAK: runs out its whole duration, mirror or not.
class MORVBreakMirror : public hom::HOMAction {
public:
    static constexpr const char* kMirror = "rm001_it006_mirror";
    static constexpr const char* kEffect = "ifx_mirror_break";

    using HOMAction::HOMAction;
    void Execute() override;
};

// The game's SET_TOOLTIP. The framework's keyword is registered first and stays in force, so the
// factory never makes this one; it shows the message through the room all the same.
class MORVActionSetTooltip : public hom::HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};

// SHOW_POPUP: Var1 text, Var2 icon picture.
class MORVActionPopup : public hom::HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};

// TEST_VISIBLE: Var1 item name (exact), Var2 list when visible, Var3 list when not.
class MORVTestVisibility : public hom::HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};

// SHOW_GOALS
class MORVShowGoals : public hom::HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};

// END_GAME: to the credits, which then return to the menu.
class MORVEndGame : public hom::HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};

// END_CE: the bonus chapter is done; back to the menu.
class MORVEndCE : public hom::HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};
