/*
 * Declares a screen that owns its tabs and passes opening, ticks and input to one current tab.
 * Both screen and tabs are meant to be derived from: widget names, tab choice and similar
 * decisions are virtual getters, read while binding or opening. Setting up therefore happens in
 * LoadPanel and BindWidgets, after construction, when overrides are in force. Widget pointers are
 * borrowed from the popup's panel and may be null, while the tabs belong to the screen.
 */
#pragma once
// The journal screen: the popup "journal" with its tabs, a story tab that pages through the journal's
// entries and a goals tab that lists the goal groups of the goal tracker.
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "ui/ui_bindings.h"

struct GoalGroup;

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIListWidget;
}

namespace hom {

class HOMJournalTabUI;

class HOMJournalUI {
public:
    // None while the journal is not enabled; then made through the hooks object on first use, which
    // loads its panel.
    static HOMJournalUI* Instance();
    static void ResetForTests();

    HOMJournalUI();
    virtual ~HOMJournalUI();
    HOMJournalUI(const HOMJournalUI&) = delete;
    HOMJournalUI& operator=(const HOMJournalUI&) = delete;

    // The id and page go to the current tab only; the other tabs are closed.
    virtual void Open(const std::string& entryId, int page);
    virtual void Close();
    virtual void Tick(float dt);
    virtual void InputA(int a, int b);
    virtual void InputB(int a, int b);
    // Takes effect in a later Tick, once the current tab is not busy; asking for the current tab
    // does nothing.
    virtual void SelectTab(HOMJournalTabUI* tab);
    // Names both the popup and its file under "ui/", so an override needs a matching .ui file.
    virtual std::string GetPanelName() const { return "journal"; }
    // Read once, when the panel is loaded; a different answer later changes nothing.
    virtual bool CloseOnPanelClick() const { return true; }
    // Called by Instance() once the screen is stored. An override that skips the base has to set
    // panel, create the tabs and bind them itself.
    virtual void LoadPanel();
    // Override to change the set of tabs; the order of the AddTab calls decides which one opens
    // first.
    virtual void CreateTabs();
    virtual bool SelectFirstTabOnOpen() const { return true; }
    // The game state draws around the room; the framework's screen draws nothing there.
    virtual void RenderBack(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void RenderFront(const math::Vec2& /*offset*/, float /*zoom*/) {}

    void AddTab(HOMJournalTabUI* tab);
    void OnPanelClick();

    ui::UIWidget* GetPanel() const { return panel; }
    HOMJournalTabUI* GetCurrentTab() const { return currentTab; }
    HOMJournalTabUI* GetPendingTab() const { return pendingTab; }
    const std::vector<std::unique_ptr<HOMJournalTabUI>>& GetTabs() const { return tabs; }
    bool IsOpen() const;

protected:
    // Null when the popup could not be registered; the screen then can't open.
    ui::UIWidget* panel = nullptr;
    // Points into tabs, like pendingTab, and stays set when the popup closes.
    HOMJournalTabUI* currentTab = nullptr;
    // Set from SelectTab until the Tick that makes the change.
    HOMJournalTabUI* pendingTab = nullptr;
    // Declared before bindings, so it is destroyed after them: the screen's own handlers end while
    // the tabs still exist.
    std::vector<std::unique_ptr<HOMJournalTabUI>> tabs;
    // The popup's panel outlives the screen and its tabs: each ends its own handlers.
    ui::UIBindings bindings;
};

// One tab of the screen: a background shown while it is open and a button shown while it is not.
// Derived classes must at least name the button, the close button and the background.
class HOMJournalTabUI {
public:
    // Only keeps the panel; the widgets are found later by BindWidgets.
    explicit HOMJournalTabUI(ui::UIWidget* panel);
    virtual ~HOMJournalTabUI();
    HOMJournalTabUI(const HOMJournalTabUI&) = delete;
    HOMJournalTabUI& operator=(const HOMJournalTabUI&) = delete;

    virtual void Open(const std::string& entryId, int page);
    // Also called on tabs that are not open, each time the screen opens on another tab.
    virtual void Close();
    virtual void Tick(float /*dt*/) {}
    virtual void InputA(int /*a*/, int /*b*/) {}
    virtual void InputB(int /*a*/, int /*b*/) {}
    virtual void BindWidgets();
    // While true, the screen puts off a requested tab change, for instance to let a tab finish
    // something that must not be cut short.
    virtual bool IsBusy() const { return false; }
    virtual std::string GetPanelName() const { return "journal"; }
    virtual std::string GetTabButtonName() const = 0;
    virtual std::string GetCloseButtonName() const = 0;
    virtual std::string GetBackgroundName() const = 0;
    virtual void OnTabClicked();
    virtual void OnCloseClicked();

    ui::UIWidget* panel;
    ui::UIWidget* background = nullptr;
    ui::UIWidget* tabButton = nullptr;
    ui::UIWidget* closeButton = nullptr;

protected:
    ui::UIBindings bindings;
};

// Pages through the current journal; all page state lives there, so this tab only keeps its arrows
// and page number.
class HOMJournalStoryTabUI : public HOMJournalTabUI {
public:
    using HOMJournalTabUI::HOMJournalTabUI;

    void Open(const std::string& entryId, int page) override;
    void Close() override;
    void Tick(float dt) override;
    void InputA(int a, int b) override;
    void InputB(int a, int b) override;
    void BindWidgets() override;
    std::string GetTabButtonName() const override { return "show_journal"; }
    std::string GetCloseButtonName() const override { return "close_btn"; }
    std::string GetBackgroundName() const override { return "flip_bg"; }
    virtual void OnNextClicked();
    virtual void OnPreviousClicked();
    // Runs after each page turn and also at every tick, so an override should stay cheap.
    virtual void UpdatePageNumber();
    virtual std::string GetRightArrowName() const { return "right_arrow"; }
    virtual std::string GetLeftArrowName() const { return "left_arrow"; }
    virtual std::string GetPageNumberName() const { return "page_number"; }

    ui::UIWidget* rightArrow = nullptr;
    ui::UIWidget* leftArrow = nullptr;
    ui::UIWidget* pageNumber = nullptr;
};

// Shows one goal group in detail beside a history list whose rows choose the group.
class HOMJournalGoalsTabUI : public HOMJournalTabUI {
public:
    using HOMJournalTabUI::HOMJournalTabUI;

    void Open(const std::string& entryId, int page) override;
    void BindWidgets() override;
    std::string GetTabButtonName() const override { return "show_goals"; }
    std::string GetCloseButtonName() const override { return "close_btn2"; }
    std::string GetBackgroundName() const override { return "goals_bg"; }
    virtual void ShowGroup(GoalGroup* group);
    virtual void RefreshHistory();
    // When false, Open leaves the history as it is and RefreshHistory has to be called by other
    // means.
    virtual bool RefreshHistoryOnOpen() const { return true; }
    virtual std::string GetGoalListName() const { return "goal_list"; }
    virtual std::string GetHistoryListName() const { return "goal_history_list"; }
    virtual std::string GetGoalTitleName() const { return "goal_title"; }
    virtual std::string GetGoalImageName() const { return "goal_image"; }
    // The two icon names are images for history rows, whereas GetCompleteMarkName names a widget
    // on the panel.
    virtual std::string GetCompleteIconName() const { return "btn_goal_complete"; }
    virtual std::string GetIncompleteIconName() const { return "btn_goal_incomplete"; }
    virtual std::string GetCompleteMarkName() const { return "goal_complete"; }
    // Handed to the tracker both for the history and for the fallback group in Open, so both draw
    // on the same collection.
    virtual int HistoryLength() const { return 5; }

    GoalGroup* GetShownGroup() const { return shownGroup; }

    ui::UIListWidget* goalList = nullptr;
    ui::UIListWidget* historyList = nullptr;
    ui::UIWidget* goalTitle = nullptr;
    ui::UIWidget* goalImage = nullptr;
    ui::UIWidget* completeMark = nullptr;

private:
    // Borrowed from the goal tracker; null until a group is first shown, and kept when the tab
    // closes.
    GoalGroup* shownGroup = nullptr;
};

} // namespace hom
