// The list widget: clicks and selection, sorting on insertion, layout of tables and grids, scroll-bar
// synchronisation, its file keys and copies.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "kinds_test_support.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_slider.h"

using namespace ui_test;
using List = ui::UIListWidget;

namespace {

constexpr float kRowHeight = 0.05f;
const float kRowStep = kRowHeight + 5.0f / 768.0f;

class ListTest : public KindsTest {
protected:
    List* MakeList(const std::string& keys, const std::string& extraChildren = "") {
        ui::UIWidget* panel =
            Panel("{ Name = 'list', Type = 'list', Pos = { 0.1, 0.1 }, Size = { 0.6, 0.4 }, " + keys + " }" +
                  extraChildren);
        return Child<List>(panel, "list");
    }
    // A table of fixed-height rows with a header row of two titles.
    List* Table(const std::string& more = "") {
        return MakeList("ColumnHeaders = true, ColumnC = 2, AutoRowHeight = false, RowHeight = 0.05, "
                        "ColumnTitle1 = 'Name', ColumnTitle2 = 'Age', " +
                        more);
    }
    // The centre of data row k of a fixed-height table with a header row (k = -1: the header).
    static math::Vec2 RowPoint(int k) { return {0.2f, 0.1f + float(k + 1) * kRowStep + kRowHeight / 2}; }
    static std::vector<std::string> Texts(List* list) {
        std::vector<std::string> out;
        for (const auto& row : list->GetRows())
            if (!row->header)
                out.push_back(util::ToNarrow(row->first.text));
        return out;
    }
    static std::vector<int> Selected(List* list) {
        std::vector<int> out;
        int k = 0;
        for (const auto& row : list->GetRows()) {
            if (row->header)
                continue;
            if (row->IsSelected())
                out.push_back(k);
            ++k;
        }
        return out;
    }
    // The texts a frame draws, in order.
    std::vector<std::wstring> Drawn(ui::UIWidget* w) {
        font.font->texts.clear();
        w->Render(false);
        return font.font->texts;
    }
    std::vector<std::string> clicks;
};

void OnItemClick(List::Cell* cell, bool selected, List*, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(util::ToNarrow(cell->text) +
                                                            (selected ? "+" : "-"));
}

TEST_F(ListTest, ClicksSelectRowsAsTheSelectModeSays) {
    struct Case {
        bool multi;
        std::vector<int> clicks; // data rows; -1 the header, 4 under the rows
        std::vector<int> selected;
        std::vector<std::string> handler;
    };
    const Case cases[] = {
        // Single select: a click on a selected row keeps it; another row takes the selection.
        {false, {1, 1, 2}, {2}, {"b+", "b+", "c+"}},
        // Multi select: each click toggles its row.
        {true, {0, 1, 0}, {1}, {"a+", "b+", "a-"}},
        // The header row and the space under the rows change nothing.
        {false, {-1, 4}, {}, {}},
    };
    for (const Case& c : cases) {
        ui::UIManager::ResetForTests();
        ui().soundPlayer = [this](const std::string& s) { sounds.push_back(s); };
        List* list = Table(std::string("EnableMultiSelect = ") + (c.multi ? "true" : "false"));
        ASSERT_NE(list, nullptr);
        for (const char* text : {"c", "a", "b"})
            list->AddRow(text, -1);
        clicks.clear();
        sounds.clear();
        list->SetItemClickHandler(&OnItemClick, &clicks);
        Frame();
        for (int k : c.clicks) {
            const math::Vec2 p = RowPoint(k);
            Click(p.x, p.y);
        }
        EXPECT_EQ(Selected(list), c.selected) << "multi " << c.multi;
        EXPECT_EQ(clicks, c.handler) << "multi " << c.multi;
        EXPECT_EQ(sounds, std::vector<std::string>(c.handler.size(), "button_press"));
    }
}

TEST_F(ListTest, ADisabledCellIgnoresClicks) {
    List* list = Table();
    list->AddRow("a", -1);
    list->AddRow("b", -1);
    list->SetItemClickHandler(&OnItemClick, &clicks);
    list->CellAt(0, 0)->enabled = false;
    Frame();
    EXPECT_FALSE(list->OnRelease(RowPoint(0), 0));
    EXPECT_TRUE(Selected(list).empty());
    EXPECT_TRUE(clicks.empty());
    Frame();
    EXPECT_EQ(list->CellAt(0, 0)->state, List::kStateDisabled);
    // The rest of its row still answers.
    EXPECT_TRUE(list->OnRelease(RowPoint(1), 0));
    EXPECT_EQ(Selected(list), (std::vector<int>{1}));
}

TEST_F(ListTest, HoverAndSelectionGiveTheCellStates) {
    List* list = Table();
    list->AddRow("a", -1);
    list->AddRow("b", -1);
    list->SetRowSelected(1, 0, true);
    Move(RowPoint(0).x, RowPoint(0).y);
    Frame();
    EXPECT_EQ(list->CellAt(0, 0)->state, List::kStateOver);
    EXPECT_EQ(list->CellAt(0, 1)->state, List::kStateOver); // the whole row is hovered
    EXPECT_EQ(list->CellAt(1, 1)->state, List::kStateSelected);
    Move(0.9f, 0.9f);
    Frame();
    EXPECT_EQ(list->CellAt(0, 0)->state, List::kStateOff);
}

TEST_F(ListTest, InsertionPlacesRowsByTheCompareFunctionAndKeepsEqualOnesInOrder) {
    struct Case {
        const char* keys;
        std::vector<std::pair<std::string, int>> adds; // text, index
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"", {{"d", -1}, {"b", -1}, {"c", -1}}, {"b", "c", "d"}},
        // Ordinal: capitals first.
        {"", {{"b", -1}, {"B", -1}, {"a", -1}}, {"B", "a", "b"}},
        // An explicit index wins; past the end appends.
        {"", {{"b", -1}, {"z", 0}, {"y", 99}}, {"z", "b", "y"}},
        // Unsortable: first under the header row.
        {"CanSort = false, ", {{"a", -1}, {"b", -1}, {"c", -1}}, {"c", "b", "a"}},
    };
    for (const Case& c : cases) {
        ui::UIManager::ResetForTests();
        List* list = Table(c.keys);
        ASSERT_NE(list, nullptr);
        for (const auto& [text, index] : c.adds)
            list->AddRow(text, index);
        EXPECT_EQ(Texts(list), c.order) << c.keys;
        EXPECT_TRUE(list->HasHeaderRow());
    }
    // Equal rows: the new one goes after those already there, and Sort keeps their order.
    ui::UIManager::ResetForTests();
    List* list = Table();
    for (int i = 0; i < 3; ++i) {
        const int at = list->AddRow("same", -1);
        list->SetCellData(i, at, 0);
    }
    EXPECT_EQ(list->GetCellData(0, 0), 0);
    EXPECT_EQ(list->GetCellData(2, 0), 2);
    list->AddRow("aaa", 0);
    list->AddRow("zzz", 0);
    list->Sort(true);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"aaa", "same", "same", "same", "zzz"}));
    EXPECT_EQ(list->GetCellData(1, 0), 0);
    EXPECT_EQ(list->GetCellData(3, 0), 2);
    EXPECT_TRUE(list->GetRows().front()->header); // the header stays on top
}

TEST_F(ListTest, AnEmptyTableWithHeadersGetsItsHeaderRowAtTheFirstLayout) {
    List* list = MakeList("ColumnHeaders = true, ColumnC = 3");
    EXPECT_TRUE(list->HasHeaderRow());
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->CellAt(0, 0), nullptr);
    EXPECT_NE(list->CellAt(0, 2, true), nullptr); // the header's third cell
    // Switching the headers off removes the row.
    list->SetFlags(list->GetFlags() & ~List::kColumnHeaders);
    EXPECT_FALSE(list->HasHeaderRow());
}

TEST_F(ListTest, NarrowColumnsStretchAndWideOnesKeepTheirWidthAndClipTheRow) {
    List* list = MakeList("ColumnC = 2, AutoRowHeight = false, RowHeight = 0.05");
    list->AddRow("aa", 0);
    list->SetCellText("bbbb", 0, 1);
    list->GetRowCount();
    const auto& cols = list->GetColumns();
    // Measured: text plus twice the border; then both grow by the same factor to fill the widget.
    const float w1 = 20.0f / 1024 + 0.01f, w2 = 40.0f / 1024 + 0.01f;
    const float total = w1 + w2 + list->columnSpacing;
    EXPECT_NEAR(cols[0].width, w1 * 0.6f / total, 1e-5f);
    EXPECT_NEAR(cols[1].width, w2 * 0.6f / total, 1e-5f);
    EXPECT_EQ(list->CellAt(0, 1)->width, cols[1].width);

    // Too wide together: nothing shrinks, and the second cell is not drawn.
    list->SetCellText(std::string(60, 'x'), 0, 0);
    list->GetRowCount();
    EXPECT_NEAR(cols[0].width, 600.0f / 1024 + 0.01f, 1e-5f);
    EXPECT_NEAR(cols[1].width, w2, 1e-5f);
    EXPECT_EQ(Drawn(list), (std::vector<std::wstring>{std::wstring(60, L'x')}));
}

TEST_F(ListTest, CellsWithImagesMeasureByTheirTextAlignment) {
    AddEntry("icon", 64, 32);
    const float iw = 64.0f / 1024, ih = 32.0f / 768;
    const float tw = 30.0f / 1024 + 0.01f, th = 20.0f / 768 + 0.01f, line = 20.0f / 768;
    struct Case {
        const char* alignment;
        float width, height;
    };
    const Case cases[] = {
        {"right", iw + std::max(iw, tw), std::max({ih, th, line})},
        {"left", iw + std::max(iw, tw), std::max({ih, th, line})},
        {"bottom", std::max(iw, tw), ih + std::max(line, th)},
        {"top", std::max(iw, tw), ih + std::max(line, th)},
    };
    for (const Case& c : cases) {
        ui::UIManager::ResetForTests();
        // A widget wider than its content would stretch the column; this one is narrower.
        ui::UIWidget* panel =
            Panel(std::string("{ Name = 'list', Type = 'list', Pos = { 0, 0 }, Size = { 0.01, 0.5 }, "
                              "TextAlignmentType = '") +
                  c.alignment + "' }");
        List* list = Child<List>(panel, "list");
        list->AddRowW(L"abc", "icon", math::Vec2(0.0f, 0.0f), -1);
        EXPECT_EQ(list->GetRowCount(), 1);
        EXPECT_NEAR(list->GetColumns()[0].width, c.width, 1e-5f) << c.alignment;
        EXPECT_NEAR(list->rowHeight, c.height, 1e-5f) << c.alignment;
    }
}

TEST_F(ListTest, AGridFlowsItsCellsIntoLines) {
    List* list =
        MakeList("ListType = 'grid', AutoColumnWidth = false, ColumnWidth = 0.1, ColumnSpacing = 0.02, "
                 "AutoRowHeight = false, RowHeight = 0.05, RowSpacing = 0.01");
    list->SetSize(math::Vec2(0.35f, 0.4f));
    for (int i = 0; i < 7; ++i)
        list->AddRow(std::to_string(i), 99);
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->GetRowCount(), 3);
    // Line 1, column 2: cell 5.
    List::Cell* cell = list->CellAtPoint({0.1f + 2 * 0.12f + 0.05f, 0.1f + 0.06f + 0.025f}, false);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(util::ToNarrow(cell->text), "5");
    EXPECT_EQ(list->CellAt(1, 2), cell);
    EXPECT_EQ(list->CellAt(5, -1), cell);
    // The gap between cells is no cell.
    EXPECT_EQ(list->CellAtPoint({0.1f + 0.11f, 0.125f}, false), nullptr);

    // Automatic widths share the widget among ColumnC cells per line.
    ui::UIManager::ResetForTests();
    list = MakeList("ListType = 'grid', ColumnC = 4, ColumnSpacing = 0.02");
    list->AddRow("x", -1);
    EXPECT_EQ(list->GetColumnCount(), 4);
    EXPECT_NEAR(list->GetColumns()[0].width, (0.6f - 3 * 0.02f) / 4, 1e-6f);
}

TEST_F(ListTest, TheVerticalScrollBarAndTheFirstRowFollowEachOther) {
    const std::string bar =
        ", { Name = 'bar', Type = 'verslider', Pos = { 0.75, 0.1 }, Size = { 0.02, 0.4 } }";
    struct Case {
        bool headers;
        int lastShown; // the last data row on show at the bottom of the bar
    };
    for (const Case c : {Case{false, 19}, Case{true, 19}}) {
        ui::UIManager::ResetForTests();
        List* list =
            MakeList(std::string("AutoRowHeight = false, RowHeight = 0.05, VertScrollBar = 'bar', ") +
                         (c.headers ? "ColumnHeaders = true" : "ColumnHeaders = false"),
                     bar);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < 20; ++i)
            list->AddRow("row" + std::to_string(100 + i), 99);
        auto* slider = dynamic_cast<ui::UIVerSlider*>(list->GetRoot()->FindChild("bar"));
        ASSERT_NE(slider, nullptr);
        slider->SetValue(0.3f);
        Frame();
        // The first look sets the bar from the list.
        EXPECT_EQ(list->GetVertScrollBar(), slider);
        EXPECT_EQ(slider->GetValue(), 0.0f);
        Frame();
        EXPECT_EQ(list->firstVisibleRow, c.headers ? 1 : 0); // 0 and 1 show the same rows under a header
        // Moving the bar scrolls; its end shows the last row.
        slider->SetValue(1.0f);
        Frame();
        const std::vector<std::wstring> texts = Drawn(list);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), L"row" + std::to_wstring(100 + c.lastShown)) << "headers " << c.headers;
        // A new row starts the synchronisation again: the bar follows the list.
        slider->SetValue(0.5f);
        Frame();
        const int first = list->firstVisibleRow;
        EXPECT_GT(first, 0);
        list->AddRow("late", 99);
        Frame();
        const int n = list->GetRowCount() - list->GetVisibleRowCount(first) + (c.headers ? 1 : 0);
        EXPECT_NEAR(slider->GetValue(), float(first - (c.headers ? 1 : 0)) / float(n), 1e-6f);
        Frame();
        EXPECT_EQ(list->firstVisibleRow, first);
    }
}

TEST_F(ListTest, AScrollBarOfTheWrongKindOrOutsideTheTreeIsNotUsed) {
    List* list = MakeList("VertScrollBar = 'flat', CanScrollHorz = true, HorzScrollBar = 'nothing'",
                          ", { Name = 'flat', Type = 'slider' }");
    Frame();
    EXPECT_EQ(list->GetVertScrollBar(), nullptr);
    EXPECT_EQ(list->GetHorzScrollBar(), nullptr);
    // A bar found and then deleted is dropped, not read.
    ui::UIManager::ResetForTests();
    list = MakeList("VertScrollBar = 'bar'", ", { Name = 'bar', Type = 'verslider' }");
    Frame();
    ASSERT_NE(list->GetVertScrollBar(), nullptr);
    ui::UIWidget* panel = list->GetRoot();
    ui::UIWidget* slider = panel->FindChild("bar");
    panel->Detach(slider);
    delete slider;
    Frame();
    EXPECT_EQ(list->GetVertScrollBar(), nullptr);
}

TEST_F(ListTest, FileKeysTakeTheirDefaultsWhenMissingOrMistyped) {
    List* list = MakeList("ListType = 7, RowSpacing = 'wide', ColumnC = 'x', CanSort = 'no', "
                          "ColumnHeaders = 1, DataColor = { 1, 0 }");
    EXPECT_EQ(list->GetListType(), List::kTable);
    // Rows apart down, columns apart across, as a list made by code has them.
    EXPECT_FLOAT_EQ(list->rowSpacing, 5.0f / 768);
    EXPECT_FLOAT_EQ(list->columnSpacing, 5.0f / 1024);
    EXPECT_EQ(list->GetColumns().size(), 1u);
    EXPECT_TRUE(list->GetFlags() & List::kCanSort);
    EXPECT_TRUE(list->GetFlags() & List::kColumnHeaders); // a number counts as a flag
    EXPECT_EQ(list->dataColor, 0xFFFFFFFFu);
    // A list without columns is a one-column list.
    ui::UIManager::ResetForTests();
    list = MakeList("ColumnC = -4, ColumnWidth1 = {}, ColumnAlignH1 = 3");
    list->AddRow("a", -1);
    EXPECT_EQ(list->GetColumnCount(), 1);
    EXPECT_EQ(list->CellAt(0, 1), nullptr);
}

TEST_F(ListTest, SavedKeysLoadBackTheSameListExceptAGridsColumnCount) {
    AddEntry("bg_off");
    List* table =
        MakeList("ColumnHeaders = true, ColumnC = 3, ColumnTitle2 = 'Age', AutoColumnWidth = false, "
                 "ColumnWidth3 = 0.2, ColumnAlignH3 = 'right', ItemBgOff = 'bg_off', "
                 "TextAlignmentType = 'TOP', EnableMultiSelect = true, VertScrollBar = 'bar'");
    const std::string saved = SaveExtra(table);
    for (const char* line : {"ColumnTitle2 = \"Age\"", "ColumnWidth3 = 0.200000", "ColumnAlignH3 = \"right\"",
                             "ItemBgOff = \"bg_off\"", "TextAlignmentType = \"top\"", "EnableMultiSelect = 1",
                             "AutoColumnWidth = 0", "ColumnC = 3", "VertScrollBar = \"bar\""})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    ui::UIWidget* again = Reload(table, "again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SaveExtra(again), saved);

    // A grid forgets its cells per line: the file keys were never written for it.
    ui::UIManager::ResetForTests();
    List* grid = MakeList("ListType = 'grid', ColumnC = 3");
    EXPECT_EQ(grid->GetColumnCount(), 3);
    auto* reloaded = dynamic_cast<List*>(Reload(grid, "grid2"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetListType(), List::kGrid);
    EXPECT_EQ(reloaded->GetColumnCount(), 1);
}

TEST_F(ListTest, ACopyHoldsTheRowsButNotTheirSelection) {
    List* list = Table();
    list->AddRow("a", -1);
    list->AddRow("b", -1);
    list->SetCellData(7, 1, 0);
    list->SetCellText("42", 1, 1);
    list->SetRowSelected(1, 0, true);
    list->SetCellTextColor(0xFF00FF00u, 0, 0);
    std::unique_ptr<ui::UIWidget> copy = list->Clone();
    auto* clone = dynamic_cast<List*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Texts(clone), Texts(list));
    EXPECT_EQ(clone->GetColumnTitle(1), "Age");
    EXPECT_EQ(clone->GetCellData(1, 0), 7);
    EXPECT_EQ(util::ToNarrow(clone->CellAt(1, 1)->text), "42");
    EXPECT_TRUE(Selected(clone).empty());
    EXPECT_EQ(clone->CellAt(0, 0)->textColor, clone->dataColor);
    EXPECT_EQ(clone->GetColumnCount(), 2);
    EXPECT_EQ(Selected(list), (std::vector<int>{1}));
}

TEST_F(ListTest, ClearingKeepsTheHeaderRowAndForgetsTheHoveredRow) {
    List* list = Table();
    for (int i = 0; i < 5; ++i)
        list->AddRow("r", -1);
    Move(RowPoint(1).x, RowPoint(1).y);
    Frame();
    ASSERT_NE(list->hoveredRow, nullptr);
    list->ClearRows();
    EXPECT_EQ(list->hoveredRow, nullptr);
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_TRUE(list->HasHeaderRow());
    EXPECT_EQ(list->GetColumnTitle(0), "Name");
    Frame();
    list->Clear();
    EXPECT_TRUE(list->GetRows().empty());
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_EQ(list->GetRows().size(), 1u); // laid out again: a new, empty header row
    EXPECT_EQ(list->GetColumnTitle(0), "");
}

// A list's cells as texts, "" for an empty cell; a leading "!" gives the text a colour of its own.
using CellTexts = std::vector<std::string>;
constexpr uint32_t kMarked = 0xFF808080u;

std::vector<List::CellFill> Fills(const CellTexts& texts, std::vector<std::wstring>& store) {
    store.clear();
    for (const std::string& t : texts)
        store.push_back(util::ToWide(!t.empty() && t[0] == '!' ? t.substr(1) : t));
    std::vector<List::CellFill> fills;
    for (size_t i = 0; i < texts.size(); ++i) {
        List::CellFill fill;
        if (!texts[i].empty()) {
            fill.text = &store[i];
            fill.textColor = texts[i][0] == '!' ? kMarked : 0xFFFFFFFFu;
            fill.data = 100 + int(i);
        }
        fills.push_back(fill);
    }
    return fills;
}

// The rows made again from nothing, a row at a time, as a list is filled cell by cell.
void Rebuild(List* list, const std::vector<List::CellFill>& fills, int perRow) {
    list->ClearRows();
    int row = 0;
    for (size_t p = 0; p < fills.size(); ++p) {
        const int column = int(p) % perRow;
        const std::wstring text = fills[p].text ? *fills[p].text : std::wstring();
        if (column == 0)
            row = list->AddRowTextW(text, int(p) / perRow);
        else
            list->SetCellTextW(text, row, column);
        if (fills[p].text) {
            list->SetCellData(fills[p].data, row, column);
            list->SetCellTextColor(fills[p].textColor, row, column);
        }
    }
}

// What each data cell shows once drawn.
std::vector<std::string> Shown(List* list) {
    std::vector<std::string> out;
    for (const auto& row : list->GetRows()) {
        if (row->header)
            continue;
        std::vector<const List::Cell*> cells{&row->first};
        for (const auto& cell : row->cells)
            cells.push_back(cell.get());
        for (const List::Cell* c : cells) {
            const ui::UITextBox& box = c->textBox;
            std::ostringstream line;
            line << util::ToNarrow(c->text) << " '" << util::ToNarrow(box.GetDisplayText()) << "' data "
                 << c->data << " colour " << std::hex << c->textColor << std::dec << " image "
                 << c->image.HasImage() << " width " << c->width << " just " << c->hJust << c->vJust;
            // Where the text was drawn; an empty cell draws none.
            if (!c->text.empty())
                line << " at " << box.textPos.x << "," << box.textPos.y << " size " << box.measuredSize.x
                     << "," << box.measuredSize.y;
            out.push_back(line.str());
        }
    }
    return out;
}

TEST_F(ListTest, FillingCellsShowsWhatRebuildingTheRowsShows) {
    AddEntry("icon", 64, 32);
    const CellTexts twelve{"apple", "bell", "candle", "dagger", "egg",  "feather",
                           "globe", "harp", "ink",    "jar",    "kite", "lantern"};
    struct Case {
        const char* what;
        int perRow;
        CellTexts before, after;
    };
    CellTexts noEgg = twelve;
    noEgg.erase(noEgg.begin() + 4);
    CellTexts noFirst(twelve.begin() + 1, twelve.end());
    CellTexts noLast(twelve.begin(), twelve.end() - 1);
    CellTexts tenGone{"apple", "lantern"};
    CellTexts marked = twelve;
    marked[6] = "!globe";
    CellTexts renamed = twelve;
    renamed[2] = "torch";
    CellTexts grown = twelve;
    grown.push_back("mask");
    CellTexts oneColumn{"apple", "bell", "", "dagger", "egg"};
    const Case cases[] = {
        {"an entry taken out of the middle", 4, twelve, noEgg},
        {"the first taken out", 4, twelve, noFirst},
        {"the last taken out", 4, twelve, noLast},
        {"more taken out at once than are looked ahead", 4, twelve, tenGone},
        {"one recoloured", 4, twelve, marked},
        {"one renamed", 4, twelve, renamed},
        {"a row added", 4, twelve, grown},
        {"all taken out", 4, twelve, {}},
        {"one column keeping an empty row", 1, {"apple", "bell", "candle", "dagger", "egg"}, oneColumn},
        {"an empty row filled again", 1, oneColumn, {"apple", "bell", "candle", "dagger", "egg"}},
        {"the same again", 4, twelve, twelve},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::UIManager::ResetForTests();
        const std::string keys =
            "ColumnC = " + std::to_string(c.perRow) + ", AutoRowHeight = false, RowHeight = 0.05";
        List* filled = MakeList(keys);
        ASSERT_NE(filled, nullptr);
        std::vector<std::wstring> beforeStore, afterStore;
        Rebuild(filled, Fills(c.before, beforeStore), c.perRow);
        // A cell holding a picture and its own placing must show only its text after a fill.
        filled->SetCellImage("icon", math::Vec2(0.05f, 0.05f), 0, 1 % c.perRow);
        if (List::Cell* cell = filled->CellAt(0, 1 % c.perRow))
            cell->hJust = ui::UITextBox::kHLeft;
        Drawn(filled);
        const std::vector<List::CellFill> after = Fills(c.after, afterStore);
        filled->FillCells(after);
        const std::vector<std::wstring> drawn = Drawn(filled);
        const std::vector<std::string> shown = Shown(filled);

        ui::UIManager::ResetForTests();
        List* rebuilt = MakeList(keys);
        ASSERT_NE(rebuilt, nullptr);
        Rebuild(rebuilt, after, c.perRow);
        EXPECT_EQ(drawn, Drawn(rebuilt));
        EXPECT_EQ(shown, Shown(rebuilt));
    }
}

TEST_F(ListTest, AFillMeasuresOnlyTheCellsWhoseTextChanged) {
    List* list = MakeList("ColumnC = 4, AutoRowHeight = false, RowHeight = 0.05");
    ASSERT_NE(list, nullptr);
    const CellTexts before{"apple", "bell", "candle", "dagger", "egg", "feather", "globe", "harp"};
    std::vector<std::wstring> store, next;
    list->FillCells(Fills(before, store));
    Drawn(list);
    auto unmeasured = [&] {
        std::vector<std::string> out;
        for (const auto& row : list->GetRows()) {
            if (!row->first.measured && !row->first.text.empty())
                out.push_back(util::ToNarrow(row->first.text));
            for (const auto& cell : row->cells)
                if (!cell->measured && !cell->text.empty())
                    out.push_back(util::ToNarrow(cell->text));
        }
        return out;
    };
    ASSERT_TRUE(unmeasured().empty());
    // A found entry leaves the list: the texts after it move up and keep their measures.
    list->FillCells(Fills({"apple", "bell", "dagger", "egg", "feather", "globe", "harp"}, next));
    EXPECT_TRUE(unmeasured().empty());
    Drawn(list);
    // A new text is measured; the others are not.
    list->FillCells(Fills({"apple", "bell", "torch", "egg", "feather", "globe", "harp"}, store));
    EXPECT_EQ(unmeasured(), (std::vector<std::string>{"torch"}));
}

} // namespace
