/*
 * Connects the minigame panels' widgets to the running game: buttons become exit, skip and leave
 * requests, and the items to find are written into a list widget. Init looks the widgets up by
 * name, Show binds the buttons and reads the game's parameters, and Hide undoes the bindings. The
 * first SetItemList after Show also fits the rows, since the item count is not known earlier. The
 * names written last are kept in shown, whose indices serve as the cells' data and which answers
 * HasItem. Widgets that were not found stay null and their part of the work is skipped.
 */
#include "hom/minigame/hom_minigame_panels.h"

#include <algorithm>

#include "cutscene/tutorial.h"
#include "foundation/color.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "gameflow/ui_popup.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// The hooks object's names and colours; the framework's own before a game has made its hooks object.
std::string HookName(std::string (HOMSysOpt::*get)() const, const char* fallback) {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    return hooks ? (hooks->*get)() : std::string(fallback);
}

math::Color HookColor(math::Color (HOMSysOpt::*get)() const, const math::Color& fallback) {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    return hooks ? (hooks->*get)() : fallback;
}

// Without a hooks object this is false, and Show and Hide then leave the panel's visibility alone.
bool ActivatesPanel() {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    return hooks && hooks->ActivateMinigamePanel();
}

std::string SmallIconName(const std::string& name) {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    // Without hooks, "key" becomes "icon_key_sm".
    return hooks ? hooks->GetSmallIconName(name) : "icon_" + name + "_sm";
}

bool NavigationBlocked() {
    tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    return tutorial != nullptr && tutorial->IsNavigationBlocked();
}

// The object is the pointer handed to Bind, so the cast must name the class whose Show made the
// binding: HOMGenUI here and for skip, HOMHOUI for leave.
void OnCloseEvent(void* object, int, ui::UIWidget*) {
    static_cast<HOMGenUI*>(object)->OnCloseButton();
}

void OnSkipEvent(void* object, int, ui::UIWidget*) {
    static_cast<HOMGenUI*>(object)->OnSkipButton();
}

void OnLeaveEvent(void* object, int, ui::UIWidget*) {
    static_cast<HOMHOUI*>(object)->OnLeaveButton();
}

} // namespace

// Generic panel ------------------------------------------------------------------------------------------

void HOMGenUI::Init() {
    if (!panel) {
        return;
    }
    closeButton = panel->FindChild(HookName(&HOMSysOpt::GetMinigameCloseName, "minigame_close"));
    skipButton = panel->FindChild(HookName(&HOMSysOpt::GetMinigameSkipName, "minigame_skip"));
    panelWidget = panel->FindChild(HookName(&HOMSysOpt::GetMinigamePanelName, "panel_minigame"));
    activeArea = panel->FindChild(HookName(&HOMSysOpt::GetActiveAreaName, "active_area"));
}

void HOMGenUI::Show() {
    bindings.Bind(closeButton, ui::kEventLmbRelease, this, &OnCloseEvent);
    bindings.Bind(skipButton, ui::kEventLmbRelease, this, &OnSkipEvent);
    if (panel && ActivatesPanel()) {
        panel->SetVisible(true);
    }
    // Without an active area playMin and playMax keep the values they had.
    if (activeArea) {
        playMin = activeArea->GetPos();
        playMax = activeArea->GetPos() + activeArea->GetSize();
    }
}

void HOMGenUI::Hide() {
    bindings.Unbind(closeButton, ui::kEventLmbRelease);
    bindings.Unbind(skipButton, ui::kEventLmbRelease);
    if (panel && ActivatesPanel()) {
        panel->SetVisible(false);
    }
    HOMMinigameUIBase::Hide();
}

void HOMGenUI::LockButtons(bool locked) {
    for (ui::UIWidget* button : {skipButton, closeButton}) {
        if (button) {
            button->SetActive(!locked);
        }
    }
}

// Only raises a request on the game; OnExit runs before the flag is set, and nothing happens if
// the game refuses the exit.
void HOMGenUI::OnCloseButton() {
    if (game && game->CanExit(true)) {
        OnExit();
        game->exitRequested = true;
    }
}

void HOMGenUI::OnSkipButton() {
    if (!game || game->locked || !game->CanCheatSolve()) {
        return;
    }
    // This test comes before the one for done, so that a click during the closing delay cuts the
    // delay short instead of being dropped as a click on a finished game.
    if (game->IsEnding()) {
        game->SkipEndDelay(true);
        return;
    }
    if (game->done || game->exitRequested) {
        return;
    }
    OnSkip();
    if (game->record && game->record->FastSkip) {
        game->SolveAndFinish();
    } else {
        game->Solve();
    }
}

// Hidden-object text list --------------------------------------------------------------------------------

void HOMHOUI::Init() {
    HOMGenUI::Init();
    if (!panel) {
        return;
    }
    const std::string listName = HookName(&HOMSysOpt::GetHOListName, "ho_list");
    list = dynamic_cast<ui::UIListWidget*>(panel->FindList(listName));
    if (!list) {
        ELOG(MSG_WARNING) << "Minigame panel " << panel->name << " has no list " << listName
                          << "; the items to find are not shown";
    }
    leaveButton = panel->FindChild(HookName(&HOMSysOpt::GetHOLeaveName, "ho_leave"));
    if (leaveButton) {
        leaveButton->SetVisible(false);
    }
}

void HOMHOUI::Show() {
    HOMGenUI::Show();
    if (panel && leaveButton) {
        if (game && game->CoversScreen()) {
            bindings.Bind(leaveButton, ui::kEventLmbRelease, this, &OnLeaveEvent);
            leaveButton->SetVisible(true);
        } else {
            bindings.Unbind(leaveButton, ui::kEventLmbRelease);
            leaveButton->SetVisible(false);
        }
    }
    if (game && list) {
        // Without the parameter n is -1 and the list keeps its own columns. With n at 3, a list of
        // one column gains two. A list with more than n is cleared and given n - 1 new columns,
        // which counts on Clear leaving one.
        const int n = static_cast<int>(game->GetParam("ColumnC", -1.0f));
        while (list->GetColumnCount() < n) {
            list->AddColumnW(std::wstring());
        }
        if (n > 0 && n < list->GetColumnCount()) {
            list->Clear();
            for (int i = 1; i < n; ++i) {
                list->AddColumnW(std::wstring());
            }
        }
        // The row height depends on the number of items, so the fitting waits for the next
        // SetItemList.
        rowFitPending = true;
    }
    if (game) {
        showFound = game->GetParam("ShowFound", -1.0f) > 0.0f;
    }
}

void HOMHOUI::Hide() {
    HOMGenUI::Hide();
    bindings.Unbind(leaveButton, ui::kEventLmbRelease);
    if (leaveButton) {
        leaveButton->SetVisible(false);
    }
}

void HOMHOUI::Tick(float dt) {
    HOMMinigameUIBase::Tick(dt);
    if (leaveButton && leaveButton->visible && leaveButton->HitTest(ui::UIManager::Instance().mousePos)) {
        HOMCursorManager::Instance().RequestCursor(4, false, false);
    }
}

// Unlike the close button, this asks neither CanExit nor OnExit; it is held back only by the
// tutorial's navigation block and by a game that is solved or ending.
void HOMHOUI::OnLeaveButton() {
    if (NavigationBlocked() || !game) {
        return;
    }
    if (!game->IsSolved() && !game->IsEnding()) {
        game->exitRequested = true;
    }
}

uint32_t HOMHOUI::HookTextColor(bool found) {
    return math::PackColor(
        found ? HookColor(&HOMSysOpt::GetListFoundColor, math::Color(0.5f, 0.5f, 0.5f, 1.0f))
              : HookColor(&HOMSysOpt::GetListTextColor, math::Color(1.0f, 1.0f, 1.0f, 1.0f)));
}

// A colour of -1 means that the entry has none of its own and takes the found or the normal text
// colour.
uint32_t HOMHOUI::EntryColor(const HOMItemListEntry& entry) const {
    if (entry.color != -1) {
        return static_cast<uint32_t>(entry.color);
    }
    return HookTextColor(entry.found);
}

// Column 0 creates the row and the other columns fill cells of an existing one, so a row's first
// entry has to be written first. Returns the row actually used, or -1 when none could be made.
int HOMHOUI::WriteEntry(const HOMItemListEntry& entry, int row, int column) {
    if (row < 0) {
        return -1;
    }
    if (column == 0) {
        row = list->AddRowTextW(entry.text, row);
    } else {
        list->SetCellTextW(entry.text, row, column);
    }
    if (row < 0) {
        return -1;
    }
    shown.push_back(entry.name);
    list->SetCellData(static_cast<int>(shown.size()) - 1, row, column);
    list->SetCellTextColor(EntryColor(entry), row, column);
    return row;
}

void HOMHOUI::SetItemList(std::vector<HOMItemListEntry>& entries, int count, bool sort) {
    if (!list) {
        return;
    }
    const int n = list->GetColumnCount();
    if (n < 1) {
        return;
    }
    if (rowFitPending) {
        // Rounds up: 10 items in 3 columns need 4 rows. The spacing counts once more than the
        // rows, for both outer edges: a height of 100 with a spacing of 2 leaves (100 - 10) / 4 =
        // 22.5 for each row.
        const int rows = (count + n - 1) / n;
        if (rows > 0) {
            list->SetFlags(41);
            list->SetRowHeight((list->GetSize().y - list->rowSpacing * float(rows + 1)) / float(rows));
        }
        rowFitPending = false;
    }
    // Keeps the loops inside entries when count is too large, and turns a negative count into an
    // empty list.
    count = std::max(0, std::min(count, static_cast<int>(entries.size())));
    if (list->GetListType() != ui::UIListWidget::kTable) {
        WriteGridList(entries, count, sort);
        return;
    }
    // The cells the list is to show, in order; it writes only those that changed. One column keeps each
    // entry on its own row, a skipped one as an empty row; several pack the listed entries.
    const uint32_t textColor = HookTextColor(false);
    const uint32_t foundColor = HookTextColor(true);
    fills.clear();
    size_t listed = 0;
    for (int i = 0; i < count; ++i) {
        const HOMItemListEntry& entry = entries[size_t(i)];
        // keepShown holds a found entry in place only in a one-column list; with several columns
        // showFound alone decides.
        if (entry.found && !showFound && (n > 1 || !entry.keepShown)) {
            if (n == 1) {
                fills.emplace_back();
            }
            continue;
        }
        // Names are overwritten in place and the surplus is cut off after the loop. Skipped
        // entries take no index: if the second of three is skipped, the third cell carries 1.
        if (listed < shown.size()) {
            shown[listed] = entry.name;
        } else {
            shown.push_back(entry.name);
        }
        const uint32_t color =
            entry.color != -1 ? static_cast<uint32_t>(entry.color) : (entry.found ? foundColor : textColor);
        // The cell points at the entry's own text, so entries must stay unchanged until FillCells
        // has run.
        fills.push_back({&entry.text, color, static_cast<int>(listed)});
        ++listed;
    }
    shown.resize(listed);
    list->FillCells(fills);
    // Rows are sorted only when each holds a single entry; with several columns a row is just a
    // run of neighbours.
    if (n == 1 && sort) {
        list->Sort(true);
    }
}

// Rebuilds the whole list on each call, for list types other than the table. With 3 columns, four
// listed entries fill row 0 and then column 0 of row 1; found entries leave no gap there.
void HOMHOUI::WriteGridList(std::vector<HOMItemListEntry>& entries, int count, bool sort) {
    const int n = list->GetColumnCount();
    list->ClearRows();
    shown.clear();
    if (count <= 0) {
        return;
    }
    if (n == 1) {
        for (int i = 0; i < count; ++i) {
            const HOMItemListEntry& entry = entries[i];
            if (entry.keepShown || !entry.found || showFound) {
                WriteEntry(entry, i, 0);
            } else {
                // A skipped entry keeps its place as an empty row.
                list->AddRowTextW(std::wstring(), i);
            }
        }
        if (sort) {
            list->Sort(true);
        }
        return;
    }
    int row = 0;
    int column = 0;
    for (int i = 0; i < count; ++i) {
        const HOMItemListEntry& entry = entries[i];
        if (entry.found && !showFound) {
            continue;
        }
        const int used = WriteEntry(entry, row, column);
        if (used < 0) {
            return;
        }
        // The list reports which row it made, and the remaining columns must write to that one.
        if (column == 0) {
            row = used;
        }
        if (++column >= n) {
            column = 0;
            ++row;
        }
    }
}

// Looks at what the last SetItemList wrote, so an entry skipped as found is not there. Without a
// list every name counts as present.
bool HOMHOUI::HasItem(const std::string& name) {
    if (!list) {
        return true;
    }
    return std::find(shown.begin(), shown.end(), name) != shown.end();
}

// Hidden-object picture row ------------------------------------------------------------------------------

math::Vec2 HOMHOSpriteUI::CellSize(const ui::UIListWidget& list, int columns) {
    const float n = float(columns);
    // The spacing is taken n times from one cell's width, not once per gap; kept as content expects it.
    float width = list.GetSize().x / n * 0.99f - n * list.columnSpacing;
    float height = list.GetSize().y * 0.99f - list.rowSpacing;
    // The lower bound of 1 keeps the ratios below from dividing by zero.
    const float screenW = std::max(float(screen::values.width), 1.0f);
    const float screenH = std::max(float(screen::values.height), 1.0f);
    // Sizes are fractions of the screen, so a square picture needs the aspect ratio. On 1600 by
    // 900, a cell of 0.2 by 0.1 becomes 0.05625 wide, which is 90 pixels both ways.
    if (width > height) {
        width = height * (screenH / screenW);
    } else {
        height = width * (screenW / screenH);
    }
    return math::Vec2(width, height);
}

// Fills a single row and stops at the last column. Entries beyond it are neither drawn nor put in
// shown, so HasItem denies them until found entries drop out and later ones move up.
void HOMHOSpriteUI::SetItemList(std::vector<HOMItemListEntry>& entries, int count, bool /*sort*/) {
    if (!list) {
        return;
    }
    const int n = list->GetColumnCount();
    if (n < 1) {
        return;
    }
    if (rowFitPending) {
        list->SetFlags(9);
        rowFitPending = false;
    }
    list->ClearRows();
    shown.clear();
    const int row = list->AddRowTextW(std::wstring(), -1);
    if (row < 0) {
        return;
    }
    count = std::min(count, static_cast<int>(entries.size()));
    const math::Vec2 cell = CellSize(*list, n);
    int column = 0;
    for (int i = 0; i < count && column < n; ++i) {
        const HOMItemListEntry& entry = entries[i];
        if (entry.found && !showFound) {
            continue;
        }
        list->SetCellImage(SmallIconName(entry.name), cell, row, column);
        shown.push_back(entry.name);
        list->SetCellData(static_cast<int>(shown.size()) - 1, row, column);
        // The tint goes on the cell's sprite, which may be null; the entry still counts as shown
        // then.
        if (ui::UISprite* image = list->GetCellImage(row, column)) {
            image->color = EntryColor(entry);
        }
        ++column;
    }
}

// Simon Says panel ---------------------------------------------------------------------------------------

void HOMSimonSaysUI::ShowMessage(const std::string& a, const std::string& b) {
    // The prompt takes the second string first, so the order here is deliberate to the call and
    // must not follow the parameter list.
    gameflow::UIPopupManager::Instance().ShowPrompt(b, a, "OK_TXT", {}, false, false);
}

} // namespace hom
