#include "game/morv_journal_ui.h"

#include "audio/audio_manager.h"
#include "foundation/log.h"
#include "foundation/state_holder.h"
#include "game/morv_game_ui.h"
#include "graphics/graphics.h"
#include "hom/actions/hom_goals.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_sound_data.h"
#include "scene/part2d.h"
#include "scene/vfx_book.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"

namespace {

void WarnMissing(const std::string& widget, ui::UIWidget* panel) {
    // The joined pieces lack a blank before "in"; the log has always read so.
    ELOG(MSG_WARNING) << "Can't find widget " << widget << "in panel "
                      << (panel ? panel->name : std::string());
}

void SetUsable(ui::UIWidget* widget, bool usable) {
    if (!widget)
        return;
    widget->SetActive(usable);
    const float c = usable ? 1.0f : 0.5f;
    widget->SetColor(c, c, c, 1.0f);
}

void OnJournalChanged(JournalInfo* /*record*/, void* /*user*/) {
    // A page may be added before the game screen is ever shown; it looks at the journal when made.
    if (MORVGameUI::Exists())
        MORVGameUI::Instance().RefreshJournalButton();
}

// The page as the player sees it: the page area with its shown children only (a forced draw would also
// draw the hidden page layouts).
class ShownPage : public vfx::VFXBookObj {
public:
    explicit ShownPage(ui::UIWidget* page) : page(page) {}
    void Draw(const math::Vec2& offset) override {
        if (!page)
            return;
        const math::Vec2 kept = page->GetPos();
        page->SetScreenPos(kept - offset);
        page->Render(false);
        page->SetScreenPos(kept);
    }
    math::Vec2 GetPos() override { return page ? page->GetPos() : math::Vec2(0.0f, 0.0f); }
    math::Vec2 GetSize() override { return page ? page->GetSize() : math::Vec2(1.0f, 1.0f); }

private:
    ui::UIWidget* page;
};

GoalGroup* GroupNamed(hom::HOMGoalTracker& tracker, const std::string& name) {
    if (name.empty())
        return nullptr;
    for (GoalGroup* group : tracker.groupsByIndex)
        if (group && group->Name == name)
            return group;
    return nullptr;
}

// A goal the player has been given (its include keywords met) and one he has finished.
bool IsListed(const GoalInfo& goal) {
    return goal.State >= hom::HOMGoalTracker::kStarted;
}
bool IsDone(const GoalInfo& goal) {
    return goal.State == hom::HOMGoalTracker::kDone;
}

// The goals tab the tracker's notifications reach; none once it is gone. A plain pointer, not the tab
// itself as the notifications' user: the tracker can outlive the tab (and, at exit, the other way round).
MORVJournalGoalsTabUI* gGoalsTab = nullptr;

template <typename T> void GoalNotice(T* /*item*/, void* /*user*/) {
    MORVJournalGoalsTabUI::OnGoalsChanged(true, gGoalsTab);
}
void GroupNotice(GoalGroup* group, void* /*user*/) {
    MORVJournalGoalsTabUI::FillGroup(group, gGoalsTab);
}
void IgnoreGroup(GoalGroup* /*group*/, void* /*user*/) {}

} // namespace

// The screen ---------------------------------------------------------------------------------------------

MORVJournalUI* MORVJournalUI::Instance() {
    return dynamic_cast<MORVJournalUI*>(hom::HOMJournalUI::Instance());
}

void MORVJournalUI::RebuildGoals() {
    if (MORVJournalUI* screen = Instance(); screen && screen->goalsTab)
        screen->goalsTab->RebuildLists();
}

// The entry listener stays registered: it holds no pointer, and the list may be gone at exit.
MORVJournalUI::~MORVJournalUI() = default;

void MORVJournalUI::LoadPanel() {
    hom::HOMJournalUI::LoadPanel();
    // One registration however often the panel loads.
    hom::HOMJournal::RemoveEntryListener(&OnJournalChanged, nullptr);
    hom::HOMJournal::AddEntryListener(&OnJournalChanged, nullptr);
}

void MORVJournalUI::Close() {
    // Closed in mid-turn, the story tab is not ticked again until the journal opens.
    if (storyTab)
        storyTab->EndTurn();
    hom::HOMJournalUI::Close();
}

void MORVJournalUI::CreateTabs() {
    storyTab = new MORVJournalStoryTabUI(panel);
    AddTab(storyTab);
    goalsTab = new MORVJournalGoalsTabUI(panel);
    AddTab(goalsTab);
}

// Story tab ----------------------------------------------------------------------------------------------

MORVJournalStoryTabUI::MORVJournalStoryTabUI(ui::UIWidget* panel)
    : hom::HOMJournalStoryTabUI(panel), book(std::make_unique<vfx::VFXBook>()) {}

MORVJournalStoryTabUI::~MORVJournalStoryTabUI() {
    if (helper)
        helper->tab = nullptr;
}

void MORVJournalStoryTabUI::BindWidgets() {
    hom::HOMJournalStoryTabUI::BindWidgets();
    if (panel) {
        if (ui::UIWidget* found = panel->FindChild(MORVJournalUIHelper::kName)) {
            helper = dynamic_cast<MORVJournalUIHelper*>(found);
        } else {
            std::unique_ptr<ui::UIWidget> made = std::make_unique<MORVJournalUIHelper>(panel, this);
            auto* raw = static_cast<MORVJournalUIHelper*>(made.get());
            if (panel->AddChild(made))
                helper = raw;
        }
        if (helper)
            helper->tab = this;
    }
    pageArea = panel ? panel->FindChild(kPageArea) : nullptr;
    if (!leftArrow)
        WarnMissing(GetLeftArrowName(), panel);
    if (!rightArrow)
        WarnMissing(GetRightArrowName(), panel);
    // The turn's place and size are set now; its pages are taken only while a turn runs.
    TakePages();
    GivePagesBack();
}

void MORVJournalStoryTabUI::TakePages() {
    if (pageArea)
        book->Setup(pageArea->GetPos(), pageArea->GetSize());
    else
        book->Setup(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
}

void MORVJournalStoryTabUI::GivePagesBack() {
    vfx::ReleaseTarget(book->frontPage);
    vfx::ReleaseTarget(book->backPage);
}

void MORVJournalStoryTabUI::Open(const std::string& entryId, int /*page*/) {
    hom::HOMJournalStoryTabUI::Open(entryId, -1);
    if (MORVGameUI::Exists())
        MORVGameUI::Instance().RefreshJournalButton();
}

void MORVJournalStoryTabUI::Close() {
    // A turn cut short by closing would otherwise go on when the journal opens again.
    EndTurn();
    hom::HOMJournalStoryTabUI::Close();
}

void MORVJournalStoryTabUI::EndTurn() {
    book->Stop();
    book->Tick(0.0f);
    GivePagesBack();
}

bool MORVJournalStoryTabUI::IsBusy() const {
    return book->IsTurning();
}

void MORVJournalStoryTabUI::Tick(float dt) {
    book->Tick(dt);
    // The two page snapshots serve the turn alone: the pool has them back once it is over.
    if (!book->IsTurning())
        GivePagesBack();
    hom::HOMJournalStoryTabUI::Tick(dt);
    RefreshArrows();
}

void MORVJournalStoryTabUI::RefreshArrows() {
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    SetUsable(leftArrow, !(journal && journal->IsAtFirstPage()));
    SetUsable(rightArrow, !(journal && journal->IsAtLastPage()));
}

void MORVJournalStoryTabUI::NextPage() {
    Turn(true);
}

void MORVJournalStoryTabUI::PreviousPage() {
    Turn(false);
}

void MORVJournalStoryTabUI::Turn(bool forward) {
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    if (book->IsTurning() || !journal || (forward ? journal->IsAtLastPage() : journal->IsAtFirstPage()))
        return;
    TakePages();
    ShownPage shown(pageArea);
    // The front page is the right-hand one: the page left when going forward, the page reached when
    // going back.
    if (forward)
        book->RenderToFrontPage(shown);
    else
        book->RenderToBackPage(shown);
    if (forward)
        journal->NextPage();
    else
        journal->PreviousPage();
    UpdatePageNumber();
    if (forward)
        book->RenderToBackPage(shown);
    else
        book->RenderToFrontPage(shown);
    book->StartTurn(script::GetConstant("JOURNAL_FLIP_DURATION", kDefaultFlipSeconds), forward ? 1 : 0);
    audio::AudioManager::Instance().PlaySound("journal_page_flip", false);
}

void MORVJournalStoryTabUI::RenderTurn() {
    if (!pageArea || !pageArea->IsShown() || !book->IsTurning() || !panel || panel->IsAnimating())
        return;
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return;
    // The snapshots are drawn pixel for pixel.
    const bool filtering = graphics->linearFiltering;
    graphics->SetLinearFiltering(false);
    book->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    graphics->SetLinearFiltering(filtering);
}

MORVJournalUIHelper::MORVJournalUIHelper(ui::UIWidget* parent, MORVJournalStoryTabUI* tab)
    : ui::UIWidget(parent, kName), tab(tab) {}

MORVJournalUIHelper::~MORVJournalUIHelper() {
    // The panel can go before the journal screen that owns the tab.
    if (tab)
        tab->ForgetHelper();
}

bool MORVJournalUIHelper::Render(bool force) {
    if (!force && !visible)
        return false;
    if (tab)
        tab->RenderTurn();
    return true;
}

// Goals tab ----------------------------------------------------------------------------------------------

MORVJournalGoalsTabUI::~MORVJournalGoalsTabUI() {
    if (gGoalsTab == this)
        gGoalsTab = nullptr;
}

void MORVJournalGoalsTabUI::BindWidgets() {
    hom::HOMJournalGoalsTabUI::BindWidgets();
    if (!panel)
        return;
    goalPanel = panel->FindChild(GetBackgroundName());
    if (!goalPanel)
        WarnMissing(GetBackgroundName(), panel);
    journalList = goalList;
    if (journalList)
        InstallNotifications();
}

void MORVJournalGoalsTabUI::InstallNotifications() {
    gGoalsTab = this;
    hom::HOMGoalTracker* tracker = hom::HOMGoalTracker::Instance();
    if (!tracker)
        return;
    tracker->goalStarted = {&GoalNotice<GoalInfo>, nullptr};
    tracker->goalDone = {&GoalNotice<GoalInfo>, nullptr};
    tracker->groupStarted = {&GroupNotice, nullptr};
    tracker->groupDone = {&IgnoreGroup, nullptr};
}

ui::UIListWidget* MORVJournalGoalsTabUI::FindDrawerList() {
    ui::UIWidget* screen = ui::UIManager::Instance().FindPanel("game_screen");
    return screen ? dynamic_cast<ui::UIListWidget*>(screen->FindList("goal_list")) : nullptr;
}

void MORVJournalGoalsTabUI::FillGroup(GoalGroup* group, MORVJournalGoalsTabUI* tab) {
    if (!tab || !tab->journalList)
        return;
    ui::UIListWidget* drawer = FindDrawerList();
    if (!drawer)
        return;
    ui::UIListWidget* list = tab->journalList;
    if (tab->rebuild) {
        list->Clear();
        // Two columns: the tick box and the goal's text.
        list->AddColumn(std::string());
        list->SetColumnWidth(0.2f, 1);
        drawer->Clear();
    }
    if (!group)
        return;
    tab->lastGroup = group->Name;
    // A row's data is the goal's place in its group.
    int index = -1;
    for (const auto& goal : group->Goals) {
        ++index;
        if (!IsListed(*goal))
            continue;
        const bool done = IsDone(*goal);
        int drawerRow = -1;
        if (!done)
            drawerRow = drawer->AddRow(goal->Name, -1);
        const int row =
            list->AddRowW(std::wstring(), done ? kDoneImage : kOpenImage, math::Vec2(0.0f, 0.0f), -1);
        if (row < 0)
            continue;
        list->SetCellText(goal->Name, row, 1);
        list->SetCellTextColor(done ? kDoneColor : kOpenColor, row, 1);
        list->SetCellData(index, row, 0);
        if (drawerRow >= 0) {
            drawer->SetCellTextColor(kDrawerColor, drawerRow, 0);
            drawer->SetCellData(index, drawerRow, 0);
        }
    }
}

void MORVJournalGoalsTabUI::OnGoalsChanged(bool changed, MORVJournalGoalsTabUI* tab) {
    if (!changed || !tab)
        return;
    hom::HOMGoalTracker* tracker = hom::HOMGoalTracker::Instance();
    FillGroup(tracker ? GroupNamed(*tracker, tab->lastGroup) : nullptr, tab);
}

void MORVJournalGoalsTabUI::RebuildLists() {
    hom::HOMGoalTracker* tracker = hom::HOMGoalTracker::Instance();
    // The game screen rebuilds before the tracker is reset for the new game: work the states out now, or
    // the lists would show the last game's goals (or none).
    if (tracker)
        tracker->Reset();
    ui::UIListWidget* drawer = FindDrawerList();
    if (journalList)
        journalList->Clear();
    if (drawer)
        drawer->Clear();
    if (!tracker) {
        rebuild = true;
        return;
    }
    std::vector<GoalGroup*> inProgress;
    for (GoalGroup* group : tracker->groupsByIndex) {
        if (!group)
            continue;
        bool listed = false;
        bool allDone = true;
        for (const auto& goal : group->Goals) {
            listed = listed || IsListed(*goal);
            allDone = allDone && (goal->State == hom::HOMGoalTracker::kLeftOut || IsDone(*goal));
        }
        if (listed && !allDone)
            inProgress.push_back(group);
    }
    rebuild = false;
    lastGroup.clear();
    for (size_t i = 0; i < inProgress.size(); ++i) {
        if (i + 1 == inProgress.size())
            rebuild = true;
        FillGroup(inProgress[i], this);
    }
    rebuild = true;
}

// Journal button glitter ---------------------------------------------------------------------------------

MORVJournalFX::MORVJournalFX(ui::UIWidget* parent)
    : ui::UIWidget(parent, kName), system(std::make_unique<part2d::ParticleSystem>()) {
    if (!system->Load(kFile))
        system.reset();
}

MORVJournalFX::~MORVJournalFX() = default;

bool MORVJournalFX::Tick(float dt) {
    if (system) {
        if (active && parent)
            system->EmitInRect(dt, parent->GetPos(), parent->GetSize());
        system->Update(dt);
    }
    return ui::UIWidget::Tick(dt);
}

bool MORVJournalFX::Render(bool force) {
    if (!ui::UIWidget::Render(force))
        return false;
    if (system)
        system->Render(math::Vec2(0.0f, 0.0f), 1.0f, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    return true;
}
