/*
 * Builds the mini-game panels on top of the game screen, which is the root of every kind
 * registered here. Show and Hide run the framework's version, put the root's visibility back and
 * then tell MORVGameUI which bar to show; Hide returns to the bottom bar. The generic and
 * Simon-says panels also own a skip meter, which Show restarts and Tick advances after the
 * framework's own tick. The pair panel fills its list itself and, with two or more columns, writes
 * one summary line instead of rows.
 */
#include "game/morv_minigame_ui.h"

#include <algorithm>

#include "app/game_application.h"
#include "audio/audio_manager.h"
#include "foundation/color.h"
#include "foundation/state_holder.h"
#include "foundation/string_util.h"
#include "game/morv_game_ui.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress.h"
#include "ui/ui_widget.h"

namespace {

constexpr const char* kRootPanel = "game_screen";
constexpr const char* kWinSting = "sting_minigame_win";

bool CheatMode() {
    GameApp* app = GameApp::Instance();
    return app && app->IsCheatMode();
}

void PlayWinSting() {
    audio::AudioManager::Instance().PlaySting(kWinSting);
}

// The framework shows and hides a panel of the mini-game's own with it; here the root is the game screen,
// which must stay as it was.
template <typename F> void KeepRootShown(ui::UIWidget* root, F&& run) {
    // The flag is read before the call and written back after it, so a root that was hidden stays
    // hidden too. Without a root the call still runs.
    const bool shown = root && root->visible;
    run();
    if (root)
        root->SetVisible(shown);
}

template <typename T> hom::HOMMinigameUIBase* MakeOnGameScreen(hom::HOMRoom* room, ui::UIWidget* /*panel*/) {
    // The panel handed in is ignored. The KeepRootShown calls rely on the root being the game
    // screen.
    return new T(room, ui::UIManager::Instance().FindPanel(kRootPanel));
}

} // namespace

// Skip meter ---------------------------------------------------------------------------------------------

MORVSkipMeter::MORVSkipMeter() {
    const float reload = script::GetConstant("SKIP_RELOAD_TIME", 30.0f);
    timer = math::Counter(reload, reload);
}

void MORVSkipMeter::Show(ui::UIWidget* root, ui::UIWidget* skipButton) {
    timer.remaining = timer.duration;
    if (!root)
        return;
    // A missing child or one of another type gives null. The skip button is then left as it is,
    // and the time still runs down unseen.
    progress = dynamic_cast<ui::UIProgress*>(root->FindChild("skip_progress"));
    if (progress) {
        progress->SetProgress(timer.GetProgress());
        progress->SetVisible(true);
        if (skipButton)
            skipButton->SetVisible(false);
    }
}

void MORVSkipMeter::Tick(float dt, bool won, ui::UIWidget* skipButton) {
    if (!running)
        return;
    // Going below zero here makes the next test succeed in the same tick, so the button needs no
    // waiting.
    if (CheatMode())
        timer.remaining = -1.0f;
    // This test comes before the one for a win, so a win only halts a meter that is still
    // counting. Once filled, the branch repeats on each tick while the meter runs and keeps the
    // button visible.
    if (timer.remaining < 0.0f) {
        if (progress)
            progress->SetVisible(false);
        if (skipButton)
            skipButton->SetVisible(true);
        return;
    }
    if (won)
        return;
    // With 0.01 s left and a tick of 0.016 s the rest becomes -0.006, and the following tick swaps
    // the bar for the button.
    timer.remaining -= dt;
    if (progress)
        progress->SetProgress(timer.GetProgress());
}

// Generic and selection panels ---------------------------------------------------------------------------

MORVMiniGenUI::~MORVMiniGenUI() = default;

void MORVMiniGenUI::Show() {
    KeepRootShown(panel, [this] { hom::HOMGenUI::Show(); });
    // Runs after the framework's Show, so the meter has the last word on whether the skip button
    // is visible.
    skip.Show(panel, skipButton);
    MORVGameUI::Instance().ShowOnlyPanel(MORVGameUI::kMinigame);
}

void MORVMiniGenUI::Hide() {
    KeepRootShown(panel, [this] { hom::HOMGenUI::Hide(); });
    MORVGameUI::Instance().ShowOnlyPanel(MORVGameUI::kBottom);
}

void MORVMiniGenUI::Tick(float dt) {
    hom::HOMGenUI::Tick(dt);
    skip.Tick(dt, game && game->won, skipButton);
}

void MORVMiniGenUI::OnMinigameComplete() {
    // From here on the meter's Tick returns at once, so it no longer brings up the skip button
    // after the win.
    skip.running = false;
    PlayWinSting();
}

hom::MORVSelectionUI::~MORVSelectionUI() = default;

// Simon-says panel ---------------------------------------------------------------------------------------

MORVSimonsaysUI::~MORVSimonsaysUI() = default;

void MORVSimonsaysUI::Show() {
    KeepRootShown(panel, [this] { hom::HOMSimonSaysUI::Show(); });
    skip.Show(panel, skipButton);
    MORVGameUI::Instance().ShowOnlyPanel(MORVGameUI::kMinigame);
}

void MORVSimonsaysUI::Hide() {
    KeepRootShown(panel, [this] { hom::HOMSimonSaysUI::Hide(); });
    MORVGameUI::Instance().ShowOnlyPanel(MORVGameUI::kBottom);
}

void MORVSimonsaysUI::Tick(float dt) {
    hom::HOMSimonSaysUI::Tick(dt);
    skip.Tick(dt, game && game->won, skipButton);
}

void MORVSimonsaysUI::OnMinigameComplete() {
    // The meter goes on, so a won game still offers the skip button once it has filled.
    PlayWinSting();
}

// Hidden-object panels -----------------------------------------------------------------------------------

MORVHOUI::~MORVHOUI() = default;

void MORVHOUI::Show() {
    KeepRootShown(panel, [this] { hom::HOMHOUI::Show(); });
    MORVGameUI::Instance().ShowOnlyPanel(MORVGameUI::kMinigameHO);
}

void MORVHOUI::Hide() {
    KeepRootShown(panel, [this] { hom::HOMHOUI::Hide(); });
    MORVGameUI::Instance().ShowOnlyPanel(MORVGameUI::kBottom);
}

void MORVHOUI::OnMinigameComplete() {
    PlayWinSting();
}

MORVHOSpriteUI::~MORVHOSpriteUI() = default;

void MORVHOSpriteUI::Show() {
    KeepRootShown(panel, [this] { hom::HOMHOSpriteUI::Show(); });
    MORVGameUI::Instance().ShowOnlyPanel(MORVGameUI::kMinigameHO);
}

void MORVHOSpriteUI::Hide() {
    KeepRootShown(panel, [this] { hom::HOMHOSpriteUI::Hide(); });
    MORVGameUI::Instance().ShowOnlyPanel(MORVGameUI::kBottom);
}

MORVHOPairUI::~MORVHOPairUI() = default;

void MORVHOPairUI::Show() {
    KeepRootShown(panel, [this] { hom::HOMHOUI::Show(); });
    MORVGameUI::Instance().ShowOnlyPanel(MORVGameUI::kMinigameHO);
}

void MORVHOPairUI::Hide() {
    KeepRootShown(panel, [this] { hom::HOMHOUI::Hide(); });
    MORVGameUI::Instance().ShowOnlyPanel(MORVGameUI::kBottom);
}

// Two entries make one pair, so 6 unfound entries read as 3 pairs. The done and single forms
// return the bare text id; only the plural form is localized here, because it takes a number.
std::wstring MORVHOPairUI::SummaryText(const std::string& key, int unfound) {
    if (unfound == 0)
        return util::ToWide(key + "_DONE");
    if (unfound == 2)
        return util::ToWide(key + "_SINGLE");
    return util::LocalizeParams(key + "_PLURAL", {std::to_string(unfound / 2)});
}

void MORVHOPairUI::SetItemList(std::vector<hom::HOMItemListEntry>& entries, int count, bool sort) {
    if (!list)
        return;
    const int columns = list->GetColumnCount();
    if (columns < 1)
        return;
    // The clamp keeps every index below inside `entries`, and a negative count acts as an empty
    // list.
    count = std::max(0, std::min(count, static_cast<int>(entries.size())));
    if (rowFitPending) {
        // Rounds up, so a half-filled last row counts: 7 entries in 2 columns need (7 + 1) / 2 = 4
        // rows.
        const int rows = (count + columns - 1) / columns;
        if (rows > 0) {
            list->SetFlags(41);
            list->SetRowHeight(list->GetSize().y / float(rows) - list->rowSpacing * float(rows - 1));
        }
        rowFitPending = false;
    }
    // The names must go as well as the rows, or HasItem would still accept entries from an earlier
    // fill.
    list->ClearRows();
    shown.clear();
    summarized.clear();
    summary = columns >= 2;
    if (!summary) {
        for (int i = 0; i < count; ++i) {
            const hom::HOMItemListEntry& entry = entries[size_t(i)];
            // An entry that is found and not to be shown gets an empty row under its own index
            // instead of being skipped.
            if (entry.keepShown || !entry.found || showFound)
                WriteEntry(entry, i, 0);
            else
                list->AddRowTextW(std::wstring(), i);
        }
        if (sort)
            list->Sort(true);
        return;
    }
    // The names are stored before the game is checked, so HasItem can answer even when no line can
    // be written.
    for (int i = 0; i < count; ++i)
        summarized.push_back(entries[size_t(i)].name);
    if (!game || !game->record)
        return;
    const int unfound =
        static_cast<int>(std::count_if(entries.begin(), entries.begin() + count,
                                       [](const hom::HOMItemListEntry& entry) { return !entry.found; }));
    // The line is written from a copy: the game's own entries stay as it made them, and an empty list
    // still gets its line.
    hom::HOMItemListEntry line = count > 0 ? entries[0] : hom::HOMItemListEntry();
    hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
    line.color = static_cast<int32_t>(
        math::PackColor(hooks ? hooks->GetListTextColor() : math::Color(1.0f, 1.0f, 1.0f, 1.0f)));
    // The record's CustomData is the stem of the text id: with 4 entries unfound, the stem plus
    // "_PLURAL" is filled with "2".
    line.text = SummaryText(game->record->CustomData, unfound);
    WriteEntry(line, 0, 0);
}

bool MORVHOPairUI::HasItem(const std::string& name) {
    // The mode chosen by the last SetItemList decides: plain rows are left to the framework, while
    // the summary line names no entry and needs the stored names.
    if (!summary)
        return hom::HOMHOUI::HasItem(name);
    return std::find(summarized.begin(), summarized.end(), name) != summarized.end();
}

// Registration -------------------------------------------------------------------------------------------

void RegisterMORVMinigameUIs(hom::HOMMinigameUIFactory& factory) {
    factory.Register("morv_generic", &MakeOnGameScreen<MORVMiniGenUI>, true);
    factory.Register("morv_selection", &MakeOnGameScreen<hom::MORVSelectionUI>, true);
    factory.Register("morv_ho", &MakeOnGameScreen<MORVHOUI>, true);
    factory.Register("morv_ho_pair", &MakeOnGameScreen<MORVHOPairUI>, true);
    factory.Register("morv_hosprite", &MakeOnGameScreen<MORVHOSpriteUI>, true);
    factory.Register("morv_simonsays", &MakeOnGameScreen<MORVSimonsaysUI>, true);
}
