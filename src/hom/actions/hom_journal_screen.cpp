/*
 * Runs the journal popup. One screen object is made on first demand, registers the popup and
 * builds its tabs; the popup's tick then drives the screen, which carries out a requested tab
 * change before it ticks the current tab. Clicks arrive through handlers bound to widgets and end
 * in calls on the screen or a tab. The story tab works on the current HOMJournal and the goals tab
 * on HOMGoalTracker, both looked up again at each use. The panel must exist before the tabs are
 * made, and the tabs before their widgets are bound.
 */
#include "hom/actions/hom_journal_screen.h"

#include "foundation/callback.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_goals.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_sound_data.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// Owns the only screen. Being a function-local static, it is built at the first call, so no
// start-up order between source files matters.
std::unique_ptr<HOMJournalUI>& ScreenSlot() {
    static std::unique_ptr<HOMJournalUI> slot;
    return slot;
}

// Reads the slot instead of calling Instance(), so a tick can't create a screen; after
// ResetForTests it does nothing.
void TickScreen(gameflow::UIPopup* /*popup*/, int /*userValue*/) {
    if (HOMJournalUI* screen = ScreenSlot().get())
        screen->Tick(HOMPopupManager::Instance().GetStep());
}

// Method is a template argument, so the lambda captures nothing and the object travels as the
// untyped self pointer. T must be the type the object was bound as, because the cast back is
// unchecked. A virtual Method still reaches the override.
template <auto Method, typename T> void OnRelease(ui::UIBindings& bindings, ui::UIWidget* widget, T* object) {
    bindings.Bind(widget, ui::kEventLmbRelease, object,
                  [](void* self, int, ui::UIWidget*) { (static_cast<T*>(self)->*Method)(); });
}

// None for a missing panel, and also when the widget found is not a UIListWidget, so callers have
// a single null test to make.
ui::UIListWidget* ListOf(ui::UIWidget* panel, const std::string& name) {
    if (panel == nullptr)
        return nullptr;
    return dynamic_cast<ui::UIListWidget*>(panel->FindList(name));
}

} // namespace

// The screen ---------------------------------------------------------------------------------------------

HOMJournalUI* HOMJournalUI::Instance() {
    std::unique_ptr<HOMJournalUI>& slot = ScreenSlot();
    // An empty slot is retried at each call, so a missing hooks object or a hook that returns none
    // only delays the screen. The slot is filled before LoadPanel runs: a call to Instance() from
    // inside LoadPanel gets this same screen rather than making a second one.
    if (!slot && JournalEnabled) {
        if (HOMSysOpt* hooks = HOMSysOpt::Instance()) {
            slot.reset(hooks->CreateJournalUI());
            if (slot)
                slot->LoadPanel();
        }
    }
    return slot.get();
}

void HOMJournalUI::ResetForTests() {
    ScreenSlot().reset();
}

HOMJournalUI::HOMJournalUI() = default;
HOMJournalUI::~HOMJournalUI() = default;

void HOMJournalUI::LoadPanel() {
    // The name serves twice: "journal" gives the file "ui/journal.ui" here, while Open and Close
    // pass plain "journal" to the popup manager. If registration fails, panel stays null, no tab
    // is made, and Open, Close, Tick and the inputs do nothing.
    gameflow::UIPopup* popup = HOMPopupManager::Instance().RegisterPopup("ui/" + GetPanelName() + ".ui",
                                                                         &TickScreen, nullptr, nullptr, 0);
    if (popup == nullptr)
        return;
    panel = popup->GetPanel();
    if (panel != nullptr) {
        HOMPanelPreloader::Instance().Load(panel);
        CreateTabs();
        if (CloseOnPanelClick())
            OnRelease<&HOMJournalUI::OnPanelClick>(bindings, panel, this);
    }
    // A separate pass after CreateTabs, so tabs added by an override are bound too. A tab added
    // later has to have BindWidgets called on it by whoever adds it.
    for (const auto& tab : tabs)
        tab->BindWidgets();
}

void HOMJournalUI::CreateTabs() {
    // The story tab goes in first because Open picks tabs.front() as the starting tab.
    AddTab(new HOMJournalStoryTabUI(panel));
    if (HOMSysOpt* hooks = HOMSysOpt::Instance(); hooks != nullptr && hooks->HasGoalsTab())
        AddTab(new HOMJournalGoalsTabUI(panel));
}

// Takes ownership of the tab; null is ignored.
void HOMJournalUI::AddTab(HOMJournalTabUI* tab) {
    if (tab != nullptr)
        tabs.emplace_back(tab);
}

bool HOMJournalUI::IsOpen() const {
    return panel != nullptr && panel->IsShown();
}

void HOMJournalUI::OnPanelClick() {
    if (panel == nullptr || panel->IsAnimating())
        return;
    // Goes through the tab rather than straight to Close, so a tab that overrides OnCloseClicked
    // handles panel clicks in the same way as its close button.
    if (currentTab != nullptr)
        currentTab->OnCloseClicked();
    else
        Close();
}

void HOMJournalUI::Open(const std::string& entryId, int page) {
    if (HOMJournal* journal = HOMJournal::Current())
        journal->MarkAllRead();
    if (panel == nullptr || !HOMPopupManager::Instance().OpenPopup(GetPanelName(), true, 0))
        return;
    // By default each opening starts at the first tab. When SelectFirstTabOnOpen gives false, the
    // tab of the previous opening is kept, and the first one is used only if there was none.
    if ((currentTab == nullptr || SelectFirstTabOnOpen()) && !tabs.empty())
        currentTab = tabs.front().get();
    if (currentTab == nullptr)
        return;
    // Every other tab is closed explicitly, which puts its background away and brings its tab
    // button back. Close therefore has to work on a tab that was never opened.
    for (const auto& tab : tabs) {
        if (tab.get() == currentTab)
            tab->Open(entryId, page);
        else
            tab->Close();
    }
}

void HOMJournalUI::Close() {
    if (panel != nullptr)
        HOMPopupManager::Instance().ClosePopup(GetPanelName());
}

// Only notes the wish; Tick makes the change, so a tab is not closed from within its own click
// handler. The last request wins: asking for one tab and then another before the next tick leaves
// the second.
void HOMJournalUI::SelectTab(HOMJournalTabUI* tab) {
    if (tab != nullptr && tab != currentTab)
        pendingTab = tab;
}

void HOMJournalUI::Tick(float dt) {
    if (panel == nullptr || !panel->IsShown() || currentTab == nullptr)
        return;
    // A busy tab holds the change back, and the request waits for a later tick.
    if (pendingTab != nullptr && !currentTab->IsBusy()) {
        currentTab->Close();
        currentTab = pendingTab;
        // Cleared before Open, so a SelectTab made while the new tab opens is kept for the next
        // tick instead of being wiped.
        pendingTab = nullptr;
        currentTab->Open(std::string(), -1);
    }
    currentTab->Tick(dt);
}

void HOMJournalUI::InputA(int a, int b) {
    if (panel != nullptr && panel->IsShown() && currentTab != nullptr)
        currentTab->InputA(a, b);
}

void HOMJournalUI::InputB(int a, int b) {
    if (panel != nullptr && panel->IsShown() && currentTab != nullptr)
        currentTab->InputB(a, b);
}

// Tabs ---------------------------------------------------------------------------------------------------

HOMJournalTabUI::HOMJournalTabUI(ui::UIWidget* panel) : panel(panel) {}
HOMJournalTabUI::~HOMJournalTabUI() = default;

// Can't be done in the constructor: the names come from pure virtual getters, which need the
// derived object. Without a panel the widget pointers stay null, which is why Open and Close test
// them.
void HOMJournalTabUI::BindWidgets() {
    if (panel == nullptr)
        return;
    background = panel->FindChild(GetBackgroundName());
    tabButton = panel->FindChild(GetTabButtonName());
    closeButton = panel->FindChild(GetCloseButtonName());
    OnRelease<&HOMJournalTabUI::OnTabClicked>(bindings, tabButton, this);
    OnRelease<&HOMJournalTabUI::OnCloseClicked>(bindings, closeButton, this);
}

// The open tab hides its own button, leaving only the buttons of the other tabs to click; Close
// does the reverse.
void HOMJournalTabUI::Open(const std::string& /*entryId*/, int /*page*/) {
    if (background)
        background->SetVisible(true);
    if (tabButton)
        tabButton->SetVisible(false);
}

void HOMJournalTabUI::Close() {
    if (background)
        background->SetVisible(false);
    if (tabButton)
        tabButton->SetVisible(true);
}

void HOMJournalTabUI::OnTabClicked() {
    if (HOMJournalUI* screen = HOMJournalUI::Instance())
        screen->SelectTab(this);
}

void HOMJournalTabUI::OnCloseClicked() {
    if (HOMJournalUI* screen = HOMJournalUI::Instance())
        screen->Close();
}

// Story tab ----------------------------------------------------------------------------------------------

void HOMJournalStoryTabUI::BindWidgets() {
    HOMJournalTabUI::BindWidgets();
    // Tested again because the base method returns without a sign when there is no panel.
    if (panel == nullptr)
        return;
    rightArrow = panel->FindChild(GetRightArrowName());
    leftArrow = panel->FindChild(GetLeftArrowName());
    pageNumber = panel->FindChild(GetPageNumberName());
    OnRelease<&HOMJournalStoryTabUI::OnNextClicked>(bindings, rightArrow, this);
    OnRelease<&HOMJournalStoryTabUI::OnPreviousClicked>(bindings, leftArrow, this);
}

void HOMJournalStoryTabUI::Open(const std::string& entryId, int page) {
    HOMJournalTabUI::Open(entryId, page);
    if (HOMJournal* journal = HOMJournal::Current()) {
        journal->Show(entryId, page);
        // Must follow Show, which settles the page whose number is read.
        UpdatePageNumber();
    }
}

void HOMJournalStoryTabUI::Close() {
    HOMJournalTabUI::Close();
    if (HOMJournal* journal = HOMJournal::Current(); journal != nullptr && panel != nullptr)
        journal->OnClose();
}

void HOMJournalStoryTabUI::Tick(float dt) {
    // The screen ticks only its current tab, so this call is not made while the goals tab is in
    // front.
    if (HOMJournal* journal = HOMJournal::Current())
        journal->Tick(dt);
    // An entry added while the screen is open shows at once; its page number follows.
    UpdatePageNumber();
}

void HOMJournalStoryTabUI::InputA(int a, int b) {
    if (HOMJournal* journal = HOMJournal::Current())
        journal->InputA(a, b);
}

void HOMJournalStoryTabUI::InputB(int a, int b) {
    if (HOMJournal* journal = HOMJournal::Current())
        journal->InputB(a, b);
}

void HOMJournalStoryTabUI::OnNextClicked() {
    if (HOMJournal* journal = HOMJournal::Current())
        journal->NextPage();
    UpdatePageNumber();
}

void HOMJournalStoryTabUI::OnPreviousClicked() {
    if (HOMJournal* journal = HOMJournal::Current())
        journal->PreviousPage();
    UpdatePageNumber();
}

void HOMJournalStoryTabUI::UpdatePageNumber() {
    HOMJournal* journal = HOMJournal::Current();
    if (journal == nullptr || pageNumber == nullptr)
        return;
    int current = 0;
    // Only the current number is displayed, so no total is asked for.
    journal->PageNumbers(&current, nullptr);
    pageNumber->SetText(std::to_string(current));
}

// Goals tab ----------------------------------------------------------------------------------------------

void HOMJournalGoalsTabUI::BindWidgets() {
    HOMJournalTabUI::BindWidgets();
    if (panel == nullptr)
        return;
    goalList = ListOf(panel, GetGoalListName());
    goalTitle = panel->FindChild(GetGoalTitleName());
    goalImage = panel->FindChild(GetGoalImageName());
    completeMark = panel->FindChild(GetCompleteMarkName());
    historyList = ListOf(panel, GetHistoryListName());
    if (historyList != nullptr) {
        historyList->SetItemClickHandler(
            [](ui::UIListWidget::Cell* cell, bool selected, ui::UIListWidget* list, void* user) {
                // Only a selection shows a group; a click that reports the cell as unselected is
                // ignored.
                if (!selected || cell == nullptr || cell->row == nullptr)
                    return;
                (void)list;
                // The group's Index is read from the first cell of the clicked cell's row, where
                // RefreshHistory stored it, so a click on the name works like one on the icon.
                // With Index 7, either click looks up GroupAt(7).
                HOMGoalTracker* tracker = HOMGoalTracker::Instance();
                if (tracker != nullptr)
                    static_cast<HOMJournalGoalsTabUI*>(user)->ShowGroup(
                        tracker->GroupAt(cell->row->first.data));
            },
            this);
    }
}

void HOMJournalGoalsTabUI::Open(const std::string& entryId, int page) {
    HOMJournalTabUI::Open(entryId, page);
    HOMGoalTracker* tracker = HOMGoalTracker::Instance();
    if (tracker != nullptr) {
        GoalGroup* shown = nullptr;
        // The first started group wins. Failing that, the last group of the same collection the
        // history uses is shown; if that is empty too, the tab keeps what it showed before.
        for (GoalGroup* group : tracker->activeGroups) {
            if (group->State == HOMGoalTracker::kStarted) {
                shown = group;
                break;
            }
        }
        if (shown == nullptr) {
            std::vector<GoalGroup*> collected;
            tracker->Collect(collected, false, HistoryLength());
            if (!collected.empty())
                shown = collected.back();
        }
        if (shown != nullptr)
            ShowGroup(shown);
    }
    if (RefreshHistoryOnOpen())
        RefreshHistory();
}

// Accepts null, so the result of a group lookup can be passed in directly.
void HOMJournalGoalsTabUI::ShowGroup(GoalGroup* group) {
    if (group == nullptr)
        return;
    shownGroup = group;
    if (goalTitle)
        goalTitle->SetText(group->Name);
    if (goalList) {
        goalList->ClearRows();
        for (size_t i = 0; i < group->Goals.size(); ++i) {
            // The row text is the goal's name with a suffix: a goal named "find_key" gives
            // "find_key_longdesc". The cell data holds the goal's position in the group.
            const int row = goalList->AddRow(group->Goals[i]->Name + "_longdesc", -1);
            goalList->SetCellData(static_cast<int>(i), row, 0);
        }
    }
    // The first goal's image stands for the whole group; the empty test has to come before
    // front().
    if (goalImage && !group->Goals.empty() && !group->Goals.front()->Image.empty())
        goalImage->SetStateImage(0, group->Goals.front()->Image);
    HOMGoalTracker* tracker = HOMGoalTracker::Instance();
    if (completeMark)
        completeMark->SetVisible(tracker != nullptr && tracker->AllGoalsDone(group));
}

void HOMJournalGoalsTabUI::RefreshHistory() {
    HOMGoalTracker* tracker = HOMGoalTracker::Instance();
    if (historyList == nullptr || tracker == nullptr)
        return;
    historyList->Clear();
    // Column 0 takes the icon and column 1 the name. The count is tested at each refresh, so a
    // list that has both gets no third column.
    if (historyList->GetColumnCount() < 2)
        historyList->AddColumn(std::string());
    std::vector<GoalGroup*> collected;
    tracker->Collect(collected, false, HistoryLength());
    for (GoalGroup* group : collected) {
        const std::string icon =
            tracker->AllGoalsDone(group) ? GetCompleteIconName() : GetIncompleteIconName();
        const int row = historyList->AddRowW(std::wstring(), icon, math::Vec2(0.0f, 0.0f), -1);
        historyList->SetCellText(group->Name, row, 1);
        // The click handler depends on this value being in column 0.
        historyList->SetCellData(group->Index, row, 0);
    }
    // Selected in code: no click handler runs, so the shown group stays.
    if (!collected.empty())
        historyList->SetRowSelected(0, 0, true);
}

} // namespace hom
