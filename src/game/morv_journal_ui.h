#pragma once
// The game's journal screen: a story tab that turns its pages with a page-turn effect over "flip_bg",
// a goals tab with a tick box per goal that also fills the game screen's goals drawer, and the glitter
// of the game screen's journal button while the journal holds unread pages.
#include <memory>
#include <string>

#include "hom/actions/hom_journal_screen.h"
#include "ui/ui_widget.h"

struct GoalGroup;

namespace part2d {
class ParticleSystem;
}
namespace ui {
class UIListWidget;
}
namespace vfx {
class VFXBook;
}

class MORVJournalStoryTabUI;
class MORVJournalGoalsTabUI;

class MORVJournalUI : public hom::HOMJournalUI {
public:
    static constexpr const char* kPanelName = "journal";

    // The framework's journal screen when it is the game's; none before the journal is enabled.
    static MORVJournalUI* Instance();
    // Rebuilds the goals tab's lists (and the drawer's) of the current journal screen.
    static void RebuildGoals();

    ~MORVJournalUI() override;

    std::string GetPanelName() const override { return kPanelName; }
    void LoadPanel() override;
    void CreateTabs() override;
    void Close() override;

    MORVJournalStoryTabUI* GetStoryTab() const { return storyTab; }
    MORVJournalGoalsTabUI* GetGoalsTab() const { return goalsTab; }

private:
    // Both tabs are owned by the framework's tab list, which lives as long as this screen.
    MORVJournalStoryTabUI* storyTab = nullptr;
    MORVJournalGoalsTabUI* goalsTab = nullptr;
};

class MORVJournalUIHelper;

class MORVJournalStoryTabUI : public hom::HOMJournalStoryTabUI {
public:
    static constexpr const char* kPageArea = "flip_bg";
    static constexpr float kDefaultFlipSeconds = 0.5f;

    explicit MORVJournalStoryTabUI(ui::UIWidget* panel);
    ~MORVJournalStoryTabUI() override;

    void Open(const std::string& entryId, int page) override;
    void Close() override;
    void Tick(float dt) override;
    void BindWidgets() override;
    bool IsBusy() const override;
    std::string GetTabButtonName() const override { return "hint_thumbnail"; }
    void OnNextClicked() override { NextPage(); }
    void OnPreviousClicked() override { PreviousPage(); }
    void NextPage();
    void PreviousPage();

    // The turn over the page area, drawn by the helper while it runs.
    void RenderTurn();
    // Ends a turn at once (the journal closes) and gives its page snapshots back.
    void EndTurn();

    vfx::VFXBook* GetBook() const { return book.get(); }
    ui::UIWidget* GetPageArea() const { return pageArea; }
    // The helper goes with the panel; it tells the tab so.
    void ForgetHelper() { helper = nullptr; }

private:
    void Turn(bool forward);
    void RefreshArrows();
    // The page snapshots, from the pool for the time of a turn.
    void TakePages();
    void GivePagesBack();

    std::unique_ptr<vfx::VFXBook> book;
    ui::UIWidget* pageArea = nullptr;
    MORVJournalUIHelper* helper = nullptr;
};

// Draws the page turn within the journal panel; draws nothing of its own.
class MORVJournalUIHelper : public ui::UIWidget {
public:
    static constexpr const char* kName = "__JOURNAL_UI_HELPER_";

    MORVJournalUIHelper(ui::UIWidget* parent, MORVJournalStoryTabUI* tab);
    ~MORVJournalUIHelper() override;
    bool Render(bool force) override;

    MORVJournalStoryTabUI* tab;
};

class MORVJournalGoalsTabUI : public hom::HOMJournalGoalsTabUI {
public:
    static constexpr const char* kDoneImage = "jn001_check_001";
    static constexpr const char* kOpenImage = "jn001_check_002";
    static constexpr uint32_t kDoneColor = 0xFF64647Du; // ARGB 255, 100, 100, 125
    static constexpr uint32_t kOpenColor = 0xFF5B3714u; // ARGB 255, 91, 55, 20
    static constexpr uint32_t kDrawerColor = 0xFFFFFFFFu;

    using hom::HOMJournalGoalsTabUI::HOMJournalGoalsTabUI;
    ~MORVJournalGoalsTabUI() override;

    void BindWidgets() override;
    std::string GetTabButtonName() const override { return "goal_thumbnail"; }
    std::string GetBackgroundName() const override { return "goal_panel"; }
    void ShowGroup(GoalGroup* /*group*/) override {}
    bool RefreshHistoryOnOpen() const override { return false; }

    // The goal tracker's notifications.
    static void FillGroup(GoalGroup* group, MORVJournalGoalsTabUI* tab);
    static void OnGoalsChanged(bool changed, MORVJournalGoalsTabUI* tab);
    void RebuildLists();

    ui::UIListWidget* GetJournalList() const { return journalList; }
    // The game screen's drawer list, looked up each time: that panel has a life of its own.
    static ui::UIListWidget* FindDrawerList();
    const std::string& GetLastGroupName() const { return lastGroup; }

private:
    void InstallNotifications();

    ui::UIWidget* goalPanel = nullptr;
    ui::UIListWidget* journalList = nullptr;
    // By name: the goal table may be read again, and its groups with it.
    std::string lastGroup;
    bool rebuild = false;
};

// The journal button's glitter: a child of "JournalBtn" that emits over the button while active.
class MORVJournalFX : public ui::UIWidget {
public:
    static constexpr const char* kName = "__MORV_JOURNAL_FX_";
    static constexpr const char* kFile = "effects/vfx_journal.p2d";

    explicit MORVJournalFX(ui::UIWidget* parent);
    ~MORVJournalFX() override;
    bool Tick(float dt) override;
    bool Render(bool force) override;

    // Off stops new particles; the live ones fade out on their own.
    void SetOn(bool on) { active = on; }
    bool IsOn() const { return active; }
    part2d::ParticleSystem* GetSystem() const { return system.get(); }

private:
    std::unique_ptr<part2d::ParticleSystem> system;
    bool active = false;
};
