/*
 * Keeps rows of text and image cells and shows them as a table with columns or as a grid in which
 * each row holds one cell. Changes set dirty, and Layout then measures the cells, sets widths,
 * heights and line counts and clamps the scroll position; drawing, hit testing and the counts that
 * depend on it call it first when needed. Table drawing, hit testing and state updates share
 * ForEachShownRow, so they agree on what is on show. Tick ties the list to its scroll bars, with
 * -1 as the last value meaning that the list's position goes to the bar. Hover is held as raw
 * pointers, so rows must not be deleted without ForgetHover.
 */
#include "ui/ui_listwidget.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "foundation/write_lua.h"
#include "graphics/font.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"

namespace ui {

namespace {

// Rows and cells that end exactly on the widget's edge still fit.
constexpr float kEdgeTolerance = 0.0001f;

// How far on a fill looks for a cell that already shows its text: past the entries taken out at once.
constexpr size_t kFillLookAhead = 8;

// A name's index is the alignment's value, for parsing and for saving alike, so the order must
// match the enum.
const char* const kAlignmentNames[4] = {"right", "left", "bottom", "top"};

// A name other than "grid", in any case of letters, gives a table.
int ParseListType(const std::string& name) {
    return util::ToLower(name) == "grid" ? UIListWidget::kGrid : UIListWidget::kTable;
}

int ParseAlignment(const std::string& name) {
    const std::string lower = util::ToLower(name);
    for (int i = 0; i < 4; ++i)
        if (lower == kAlignmentNames[i])
            return i;
    return UIListWidget::kTextBottom;
}

// Alpha sits in the top byte, then red, green and blue: 0x80FF0000 becomes red 1 with alpha 128 /
// 255, about 0.5.
math::Color UnpackColor(uint32_t c) {
    return math::Color(float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                       float(c & 0xFF) / 255.0f, float((c >> 24) & 0xFF) / 255.0f);
}

uint32_t ReadColor(const script::LuaObject& table, const char* key) {
    math::Color c;
    script::GetColor(c, table, key, math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    return math::PackColor(c);
}

std::string Numbered(const char* key, int n) {
    return key + util::IntToString(n, false);
}

} // namespace

// One column is there from the start, because Layout, DrawCell and CellAtPoint read columns[0]
// without a check. For the same reason Load adds columns from the second on.
UIListWidget::UIListWidget(UIWidget* parent, const std::string& widgetName, int type, uint32_t bits)
    : UIWidget(parent, widgetName), listType(type), flags(bits) {
    this->type = kTypeList;
    columnFont = dataFont = textBox.GetFontName();
    columnSpacing = 5.0f / screen::values.Width();
    rowSpacing = 5.0f / screen::values.Height();
    columns.push_back(Column{});
}

UIListWidget::~UIListWidget() {
    ForgetHover();
    rows.clear();
}

// Compares character codes, so "B" comes before "a" and "item10" before "item2". A negative result
// puts a in front of b.
int UIListWidget::CompareRowTexts(Row* a, Row* b, UIListWidget*, void*) {
    return a->first.text.compare(b->first.text);
}

std::string UIListWidget::ListTypeName(int type) {
    return type == kGrid ? "grid" : "table";
}

std::string UIListWidget::TextAlignmentName(int type) {
    return type >= 0 && type < 4 ? kAlignmentNames[type] : "bottom";
}

// ---------------------------------------------------------------------------------------------------
// Rows and cells

std::unique_ptr<UIListWidget::Cell> UIListWidget::MakeCell(Row* row, bool further, bool header) {
    auto cell = std::make_unique<Cell>();
    cell->row = row;
    cell->owner = further ? row : nullptr;
    cell->textBox.owner = this;
    cell->textBox.SetFont(header ? columnFont : dataFont);
    cell->textColor = header ? columnColor : dataColor;
    // Starting at the list's present clock, the image's first update covers only the time since
    // the cell was made.
    cell->imageClock = clock;
    return cell;
}

// Cells point back at their row, so rows are held by pointer: inserting or sorting moves the
// pointers while each Row keeps its address. Fonts, colours and the number of columns are read
// now, so they must be set before a row is made.
std::unique_ptr<UIListWidget::Row> UIListWidget::MakeRow(bool header) {
    auto row = std::make_unique<Row>();
    row->header = header;
    Cell& first = row->first;
    first.row = row.get();
    first.textBox.owner = this;
    first.textBox.SetFont(header ? columnFont : dataFont);
    first.textColor = header ? columnColor : dataColor;
    first.imageClock = clock;
    if (IsTable())
        for (size_t c = 1; c < columns.size(); ++c)
            row->cells.push_back(MakeCell(row.get(), true, header));
    return row;
}

// visit is a plain function pointer, so the lambdas passed in capture nothing and get their data
// through user.
void UIListWidget::ForEachCell(Row& row, void (*visit)(Cell&, void*), void* user) {
    visit(row.first, user);
    for (auto& cell : row.cells)
        visit(*cell, user);
}

void UIListWidget::ForgetHover() {
    hoveredRow = nullptr;
    hoveredCell = nullptr;
}

// The index counts the header row: Layout removes the header with index 0. Hover is dropped first,
// as it may point into the row.
void UIListWidget::DeleteRowAt(size_t index) {
    if (index >= rows.size())
        return;
    ForgetHover();
    rows.erase(rows.begin() + long(index));
}

// Drops the header row too; the next Layout makes a new one if the flags ask for it. The columns
// themselves stay.
void UIListWidget::Clear() {
    ForgetHover();
    rows.clear();
    columnsPerRow = 1;
    lineCount = 0;
    firstVisibleRow = 0;
    firstVisibleColumn = 0;
    dirty = true;
}

void UIListWidget::ClearRows() {
    ForgetHover();
    // Rows go from the back until nothing or only the header is left, so the column titles
    // survive.
    while (!rows.empty() && !(rows.size() == 1 && rows.front()->header))
        rows.pop_back();
    lastVertValue = -1.0f;
    dirty = true;
}

int UIListWidget::AddRow(const std::string& text, int index) {
    return AddRowW(util::ToWide(text), std::string(), math::Vec2(0.0f, 0.0f), index);
}

int UIListWidget::AddRowTextW(const std::wstring& text, int index) {
    return AddRowW(text, std::string(), math::Vec2(0.0f, 0.0f), index);
}

int UIListWidget::AddRowW(const std::wstring& text, const std::string& image, const math::Vec2& imageSize,
                          int index) {
    std::unique_ptr<Row> row = MakeRow(false);
    // Set before the row is placed, because the compare function reads it while the row is still
    // outside the list.
    row->first.text = text;
    row->first.imageName = image;
    Row* raw = row.get();
    const size_t offset = size_t(HeaderOffset());
    size_t at;
    // The index counts data rows, and one past the end appends. Without an index a sorted list
    // puts the row before the first one it is less than, so equal rows keep their order of
    // arrival; an unsorted list puts it on top, under the header.
    if (index >= 0) {
        at = std::min(size_t(index) + offset, rows.size());
    } else if (compare && Has(kCanSort)) {
        at = rows.size();
        for (size_t i = offset; i < rows.size(); ++i) {
            if (compare(raw, rows[i].get(), this, compareUser) < 0) {
                at = i;
                break;
            }
        }
    } else {
        at = std::min(offset, rows.size());
    }
    rows.insert(rows.begin() + long(at), std::move(row));
    // Rows already there keep their addresses, so the hover pointers remain valid through the
    // insertion.
    if (!text.empty()) {
        raw->first.text = text;
        SetCellTextArea(raw->first, RowHeightOf(*raw));
        raw->first.textBox.SetText(text);
    }
    // The column argument comes to 0 in a table and -1 in a grid, where CellAt then takes the row
    // number as a plain cell index.
    if (!image.empty())
        SetCellImage(image, imageSize, int(at - offset), -1 + (IsTable() ? 1 : 0));
    // -1 makes the next sync move the scroll bar to the list's position rather than the other way
    // round.
    lastVertValue = -1.0f;
    dirty = true;
    return int(at - offset);
}

bool UIListWidget::AddColumn(const std::string& title) {
    return AddColumnW(util::ToWide(title));
}

bool UIListWidget::AddColumnW(const std::wstring& title) {
    // A table gains a real column and a cell in each row; a grid only gets one more cell per line
    // and keeps its single Column.
    if (IsTable()) {
        columns.push_back(Column{});
        for (auto& row : rows)
            row->cells.push_back(MakeCell(row.get(), true, false));
        if (Has(kColumnHeaders) && !title.empty() && HasHeaderRow())
            SetColumnTitle(int(columns.size()) - 1, title);
    }
    ++columnsPerRow;
    lastHorzValue = -1.0f;
    dirty = true;
    return true;
}

void UIListWidget::SetColumnTitle(int column, const std::wstring& title) {
    if (!IsTable() || !Has(kColumnHeaders) || !HasHeaderRow() || column < 0)
        return;
    Row& header = *rows.front();
    Cell* cell =
        column == 0
            ? &header.first
            : (size_t(column - 1) < header.cells.size() ? header.cells[size_t(column - 1)].get() : nullptr);
    if (!cell)
        return;
    cell->text = title;
    cell->measured = false;
    const float height = RowHeightOf(header);
    // A cell not laid out yet has no size, so the title gets a unit rectangle for now and the
    // dirty flag brings the real one.
    if (cell->width > 0.0f && height > 0.0f) {
        cell->textBox.SetRect(math::Vec2(0.0f, 0.0f), math::Vec2(cell->width, height));
    } else {
        cell->textBox.SetRect(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
        dirty = true;
    }
    cell->textBox.SetText(title);
}

std::wstring UIListWidget::GetColumnTitleW(int column) {
    if (!HasHeaderRow() || column < 0)
        return std::wstring();
    Row& header = *rows.front();
    if (column == 0)
        return header.first.text;
    if (size_t(column - 1) < header.cells.size())
        return header.cells[size_t(column - 1)]->text;
    return std::wstring();
}

std::string UIListWidget::GetColumnTitle(int column) {
    return util::ToNarrow(GetColumnTitleW(column));
}

// In a grid a negative column makes row a cell index; otherwise the index is column + row *
// columnsPerRow, so row 2, column 1 with 3 per line is cell 7. In a table row counts data rows, or
// with raw the header as well, and a column of 0 or less means the first cell. Anything out of
// range gives null.
UIListWidget::Cell* UIListWidget::CellAt(int row, int column, bool raw) {
    if (!IsTable()) {
        const long index = column < 0 ? long(row) : long(column) + long(row) * long(columnsPerRow);
        if (index < 0 || size_t(index) >= rows.size())
            return nullptr;
        return &rows[size_t(index)]->first;
    }
    long index = row;
    if (!raw)
        index += HeaderOffset();
    if (index < 0 || size_t(index) >= rows.size())
        return nullptr;
    Row& r = *rows[size_t(index)];
    if (column <= 0)
        return &r.first;
    if (size_t(column - 1) >= r.cells.size())
        return nullptr;
    return r.cells[size_t(column - 1)].get();
}

float UIListWidget::RowHeightOf(const Row& row) const {
    return Has(kVariableHeight) ? row.height : rowHeight;
}

void UIListWidget::SetCellTextArea(Cell& cell, float height) {
    cell.textBox.SetRect(math::Vec2(0.0f, 0.0f), math::Vec2(cell.width, height));
}

bool UIListWidget::SetCellText(const std::string& text, int row, int column) {
    return SetCellTextW(util::ToWide(text), row, column);
}

// Clearing measured is what makes the next layout measure the new text; dirty alone would reuse
// the old size.
bool UIListWidget::SetCellTextW(const std::wstring& text, int row, int column) {
    Cell* cell = CellAt(row, column);
    if (!cell)
        return false;
    cell->text = text;
    cell->measured = false;
    SetCellTextArea(*cell, RowHeightOf(*cell->row));
    cell->textBox.SetText(text);
    dirty = true;
    return true;
}

void UIListWidget::SetCellImage(const std::string& imageName, const math::Vec2& imageSize, int row,
                                int column) {
    Cell* cell = CellAt(row, column);
    if (!cell)
        return;
    cell->imageName = imageName;
    if (imageName.empty()) {
        cell->image.Release();
        cell->image.size = math::Vec2(0.0f, 0.0f);
    } else {
        cell->image.Setup(imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        // An image that could not be set up takes no room. The given size counts only if both
        // sides are positive; otherwise the size left by Setup stands.
        if (!cell->image.HasImage())
            cell->image.size = math::Vec2(0.0f, 0.0f);
        else if (imageSize.x > 0.0f && imageSize.y > 0.0f)
            cell->image.size = imageSize;
        cell->imageClock = clock;
    }
    dirty = true;
}

UISprite* UIListWidget::GetCellImage(int row, int column) {
    Cell* cell = CellAt(row, column);
    return cell ? &cell->image : nullptr;
}

UIListWidget::Cell* UIListWidget::SetCellData(int data, int row, int column) {
    Cell* cell = CellAt(row, column);
    if (cell)
        cell->data = data;
    return cell;
}

// A missing cell reads as 0, the same as a cell whose data is 0.
int UIListWidget::GetCellData(int row, int column) {
    Cell* cell = CellAt(row, column);
    return cell ? cell->data : 0;
}

UIListWidget::Cell* UIListWidget::SetCellTextColor(uint32_t argb, int row, int column, bool raw) {
    Cell* cell = CellAt(row, column, raw);
    if (cell)
        cell->textColor = argb;
    return cell;
}

void UIListWidget::SetRowSelected(int row, int column, bool selected) {
    Cell* cell = CellAt(row, column);
    if (!cell)
        return;
    Row* target = cell->row;
    // A row already in the wanted state is left as it is, so selecting it again does not change
    // the stored column.
    if (target->IsSelected() == selected)
        return;
    if (selected) {
        if (!Has(kEnableMultiSelect))
            DeselectAll();
        // selection holds the column, with -1 for a row that is not selected, so a negative column
        // must become 0 here.
        target->selection = std::max(column, 0);
    } else {
        target->selection = -1;
    }
}

void UIListWidget::DeselectAll() {
    for (auto& row : rows)
        row->selection = -1;
}

// An insertion sort into a fresh list: each row goes before the first one it is less than, so
// equal rows keep their order. The header stays in front and is never compared. While the compare
// function runs, the list it is handed holds only the rows placed so far.
void UIListWidget::Sort(bool markDirty) {
    const size_t offset = size_t(HeaderOffset());
    if (!compare || !Has(kCanSort) || rows.size() < 2 + offset)
        return;
    std::vector<std::unique_ptr<Row>> old;
    old.swap(rows);
    if (offset)
        rows.push_back(std::move(old.front()));
    for (size_t i = offset; i < old.size(); ++i) {
        Row* moving = old[i].get();
        auto at = rows.end();
        for (auto it = rows.begin() + long(offset); it != rows.end(); ++it) {
            if (compare(moving, it->get(), this, compareUser) < 0) {
                at = it;
                break;
            }
        }
        rows.insert(at, std::move(old[i]));
    }
    dirty = dirty || markDirty;
}

// The fill code moves texts between cells by swapping. A cell with an image, its own alignment or
// a disabled state has more than SwapTexts carries, so it may not take part.
bool UIListWidget::HoldsOnlyText(const Cell& cell) {
    return cell.imageName.empty() && cell.hJust < 0 && cell.vJust < 0 && cell.enabled;
}

bool UIListWidget::ShowsFill(const Cell& cell, const CellFill& fill) const {
    if (!HoldsOnlyText(cell))
        return false;
    // A fill without a text stands for an empty cell in the plain data colour. The data number is
    // not compared, so callers must still set it after a match.
    if (!fill.text)
        return cell.text.empty() && cell.textColor == dataColor;
    // Inline and from the end: the texts of a list are short and mostly differ late ("item12", "item15").
    const std::wstring& text = *fill.text;
    return cell.textColor == fill.textColor && cell.text.size() == text.size() &&
           std::equal(text.rbegin(), text.rend(), cell.text.rbegin());
}

void UIListWidget::WriteFill(Cell& cell, const CellFill& fill) {
    // First as a new row's cell.
    if (!cell.imageName.empty() || cell.image.HasImage()) {
        cell.imageName.clear();
        cell.image.Release();
        cell.image.size = math::Vec2(0.0f, 0.0f);
    }
    cell.hJust = -1;
    cell.vJust = -1;
    cell.enabled = true;
    cell.imageClock = clock;
    if (cell.textBox.GetFontName() != dataFont)
        cell.textBox.SetFont(dataFont);
    cell.data = fill.data;
    cell.textColor = fill.text ? fill.textColor : dataColor;
    if (fill.text)
        cell.text = *fill.text;
    else
        cell.text.clear();
    cell.measured = false;
    SetCellTextArea(cell, RowHeightOf(*cell.row));
    cell.textBox.SetText(cell.text);
    // DrawCell shifts images by the measured text width, so an empty cell must not keep the width
    // of its former text.
    if (cell.text.empty())
        cell.textBox.measuredSize = math::Vec2(0.0f, 0.0f);
}

// The measurement travels with the text, so a moved text is not measured again as long as its new
// column gives it the same area.
void UIListWidget::SwapTexts(Cell& a, Cell& b) {
    a.text.swap(b.text);
    std::swap(a.data, b.data);
    std::swap(a.textColor, b.textColor);
    std::swap(a.measured, b.measured);
    std::swap(a.measuredArea, b.measuredArea);
    a.textBox.SwapText(b.textBox);
}

// Shows the given fills row by row in a table, reusing cells that already hold the right text, so
// a small change to a long list rewrites few cells. The header is left alone. Layout is only
// marked as due, not run.
void UIListWidget::FillCells(const std::vector<CellFill>& fills) {
    if (!IsTable())
        return;
    ForgetHover();
    lastVertValue = -1.0f;
    dirty = true;
    const size_t perRow = size_t(std::max(columnsPerRow, 1));
    const size_t offset = size_t(HeaderOffset());
    // Rounded up: 7 fills in 3 columns need 3 rows, and the last two cells are emptied below.
    const size_t wanted = (fills.size() + perRow - 1) / perRow;
    // Rows are added before the texts move and dropped after, so that no text a row keeps is lost.
    while (rows.size() - offset < wanted)
        rows.push_back(MakeRow(false));
    // The cells in fill order, found once: the walk below reads most of them more than once.
    fillOrder.clear();
    for (size_t r = offset; r < rows.size(); ++r) {
        Row& row = *rows[r];
        fillOrder.push_back(&row.first);
        // A row with fewer cells than the list has columns gets null entries, which keeps position
        // p at row p / perRow; the walks below test for them.
        for (size_t column = 1; column < perRow; ++column)
            fillOrder.push_back(column - 1 < row.cells.size() ? row.cells[column - 1].get() : nullptr);
    }
    const size_t cellCount = fillOrder.size();
    auto at = [&](size_t p) -> Cell* { return fillOrder[p]; };
    const CellFill empty;
    for (size_t p = 0; p < fills.size(); ++p) {
        Cell* cell = at(p);
        if (!cell)
            continue;
        const CellFill& fill = fills[p];
        if (ShowsFill(*cell, fill)) {
            cell->data = fill.data;
            continue;
        }
        // A cell a little further on that shows it moves here and the ones between one place on: the cell
        // of an entry taken out travels to the end.
        const size_t last = std::min(cellCount, p + 1 + kFillLookAhead);
        size_t q = p + 1;
        while (q < last && at(q) && !ShowsFill(*at(q), fill))
            ++q;
        // Nothing near enough shows the text, or a missing cell bars the way, so this cell is
        // written afresh.
        if (q == last || !at(q)) {
            WriteFill(*cell, fill);
            continue;
        }
        // Swapping backwards from q to p brings the found text to p and moves those between one
        // place on in their old order.
        for (size_t k = q; k > p; --k) {
            Cell& before = *at(k - 1);
            // Only texts move: a cell that holds more cannot show a fill and is emptied first.
            if (!HoldsOnlyText(before))
                WriteFill(before, empty);
            SwapTexts(before, *at(k));
        }
        // The found cell brought its old number along, so the new one is set here.
        cell->data = fill.data;
    }
    // Only cells in rows that stay are emptied; rows beyond wanted are dropped below anyway.
    for (size_t p = fills.size(); p < wanted * perRow; ++p) {
        if (Cell* cell = at(p)) {
            if (ShowsFill(*cell, empty))
                cell->data = 0;
            else
                WriteFill(*cell, empty);
        }
    }
    // Emptied before rows are dropped, so it holds no pointers to deleted cells; the vector keeps
    // its storage for the next fill.
    fillOrder.clear();
    while (rows.size() - offset > wanted)
        rows.pop_back();
    // Texts may have moved to other rows, so an old selection would now mark a different entry.
    for (size_t i = offset; i < rows.size(); ++i)
        rows[i]->selection = -1;
}

// ---------------------------------------------------------------------------------------------------
// Options

void UIListWidget::SetFlags(uint32_t bits) {
    flags = bits;
    // Done at once, because the flags decide whether a header row exists and which sizes are
    // fixed.
    Layout(true);
}

// Ignored unless the height is fixed and shared by all rows, since Layout would otherwise measure
// over it or not use it.
void UIListWidget::SetRowHeight(float height) {
    if (!Has(kFixedRowHeight) || Has(kVariableHeight))
        return;
    rowHeight = height;
    dirty = true;
}

// Columns count from 0. With automatic widths the call does nothing, because Layout starts those
// from 0 again.
void UIListWidget::SetColumnWidth(float width, int column) {
    if (!Has(kFixedColumnWidth) || column < 0 || size_t(column) >= columns.size())
        return;
    columns[size_t(column)].width = width;
    dirty = true;
}

// Header cells keep the column font. Measurements are void in the new font, so measured is cleared
// along with the layout.
void UIListWidget::SetDataFont(const std::string& fontName) {
    dataFont = fontName;
    for (auto& row : rows) {
        if (row->header)
            continue;
        ForEachCell(
            *row,
            [](Cell& cell, void* font) {
                cell.textBox.SetFont(*static_cast<std::string*>(font));
                cell.measured = false;
            },
            &dataFont);
    }
    dirty = true;
}

// Without force only cells still in the old data colour change, so a cell coloured through
// SetCellTextColor keeps its own. Sizes do not depend on colour, so no layout is asked for.
void UIListWidget::SetDataColor(uint32_t argb, bool force) {
    if (!force && argb == dataColor)
        return;
    struct Change {
        uint32_t from, to;
        bool all;
    } change{dataColor, argb, force};
    for (auto& row : rows) {
        if (row->header)
            continue;
        ForEachCell(
            *row,
            [](Cell& cell, void* user) {
                const Change& c = *static_cast<Change*>(user);
                if (c.all || cell.textColor == c.from)
                    cell.textColor = c.to;
            },
            &change);
    }
    dataColor = argb;
}

void UIListWidget::SetCompareFunction(CompareFunction function, void* user) {
    compare = function;
    compareUser = user;
}

void UIListWidget::SetItemClickHandler(ItemClickFunction function, void* user) {
    itemClick = function;
    itemClickUser = user;
}

// Counts data rows in a table and lines in a grid: 7 cells at 3 per line are 3.
int UIListWidget::GetRowCount() {
    if (dirty)
        Layout(false);
    return lineCount;
}

int UIListWidget::GetColumnCount() {
    // Only a grid's count follows from its layout; a table's is its columns.
    if (dirty && !IsTable())
        Layout(false);
    return columnsPerRow;
}

int UIListWidget::GetVisibleRowCount(int first) {
    if (dirty)
        Layout(false);
    if (!Has(kVariableHeight)) {
        if (rowHeight <= 0.0f)
            return 0;
        // Each row counts together with the spacing under it: a height of 0.5 holds 10 rows of
        // 0.04 with 0.01 between. A header on show takes up one of them, which SyncVertScrollBar
        // allows for.
        return int((size.y + kEdgeTolerance) / (rowHeight + rowSpacing));
    }
    int count = 0;
    float remaining = size.y;
    // Rows of differing heights have to be added up one by one, so here the result depends on
    // first, an index that counts the header row.
    for (size_t i = size_t(std::max(first, 0)); i < rows.size(); ++i) {
        remaining -= rows[i]->height + rowSpacing;
        if (remaining < -kEdgeTolerance)
            break;
        ++count;
    }
    return count;
}

// Counts whole columns from first on. Spacing is added only after a column has fitted, so none is
// needed behind the last one.
int UIListWidget::GetVisibleColumnCount(int first) {
    if (dirty)
        Layout(false);
    if (first < 0 || size_t(first) >= columns.size())
        return 0;
    int count = 0;
    float used = 0.0f;
    for (size_t c = size_t(first); c < columns.size(); ++c) {
        used += columns[c].width;
        if (used > size.x + kEdgeTolerance)
            break;
        ++count;
        used += columnSpacing;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------------
// Layout

bool UIListWidget::CellShowsText(const Cell& cell) const {
    // kDisableText has an effect in grids only; a table shows its texts regardless.
    return !cell.text.empty() && (IsTable() || !Has(kDisableText));
}

// Raises cell.width and heightRef to what this cell needs, except where the size is fixed. On
// entry cell.width holds the width of the column so far, not the cell's own, and the caller copies
// the result back. With both sizes fixed there is nothing to measure.
void UIListWidget::MeasureCell(Cell& cell, const Column& column, float& heightRef) {
    const bool widthFixed = column.width > 0.0f && Has(kFixedColumnWidth);
    const bool heightFixed = heightRef > 0.0f && Has(kFixedRowHeight);
    if (widthFixed && heightFixed)
        return;
    float w = 0.0f, h = 0.0f;
    if (cell.image.HasImage()) {
        w = cell.image.size.x;
        h = cell.image.size.y;
    }
    if (CellShowsText(cell)) {
        UITextBox& box = cell.textBox;
        const math::Vec2 area(widthFixed ? column.width : size.x, heightFixed ? heightRef : size.y);
        // Refreshing the text box is repeated only if the text or font changed or the area differs
        // from the last one. Code that changes either must clear measured, or the old size is
        // kept.
        if (!cell.measured || cell.measuredArea.x != area.x || cell.measuredArea.y != area.y) {
            box.SetRect(math::Vec2(0.0f, 0.0f), area);
            box.Refresh();
            cell.measured = true;
            cell.measuredArea = area;
        }
        const float lineHeight = box.GetFont() ? box.GetFont()->GetLineHeight() : 0.0f;
        const float tw = box.measuredSize.x + 2.0f * box.border.x;
        const float th = box.measuredSize.y + 2.0f * box.border.y;
        // Text beside the image adds to the width, text above or below it to the height: an image
        // 0.05 high with a line of 0.02 under it needs 0.07.
        if (textAlignment == kTextRight || textAlignment == kTextLeft) {
            w = w + std::max(w, tw);
            h = std::max({h, th, lineHeight});
        } else {
            w = std::max(w, tw);
            h = h + std::max(lineHeight, th);
        }
    }
    if (!widthFixed)
        cell.width = std::max(cell.width, w); // the column's, copied back below
    if (!heightFixed)
        heightRef = std::max(heightRef, h);
}

// The order of the steps matters: the header must exist before measuring so that titles count
// towards the widths, columns are spread before cells copy their widths, and the line count must
// be known before the scroll position is clamped.
void UIListWidget::Layout(bool force) {
    if (!force && !dirty)
        return;
    dirty = false;
    // 1. The header row exists exactly in a table with column headers.
    if (IsTable() && Has(kColumnHeaders)) {
        if (!HasHeaderRow())
            rows.insert(rows.begin(), MakeRow(true));
    } else if (HasHeaderRow()) {
        DeleteRowAt(0);
    }
    // 2. Measured sizes start from nothing unless fixed.
    if (!Has(kFixedRowHeight))
        rowHeight = 0.0f;
    if (!Has(kFixedColumnWidth))
        for (Column& c : columns)
            c.width = 0.0f;
    // 3. Measure every cell against its column.
    for (auto& rowPtr : rows) {
        Row& row = *rowPtr;
        // By default all rows raise the one shared height, which ends as that of the tallest; with
        // variable heights each row raises its own.
        float* ref = &rowHeight;
        if (Has(kVariableHeight)) {
            row.height = 0.0f;
            ref = &row.height;
        }
        // Passes the column's width through the cell and back, so it only grows: a column at 0.1
        // becomes 0.15 with a cell of 0.15 and stays there with one of 0.08.
        auto measure = [&](Cell& cell, Column& column) {
            cell.width = column.width;
            MeasureCell(cell, column, *ref);
            column.width = cell.width;
        };
        measure(row.first, columns[0]);
        if (IsTable())
            for (size_t k = 0; k < row.cells.size() && k + 1 < columns.size(); ++k)
                measure(*row.cells[k], columns[k + 1]);
    }
    // 4. Spread the columns over the widget.
    if (!Has(kFixedColumnWidth)) {
        if (!IsTable()) {
            const int perRow = std::max(columnsPerRow, 1);
            // The cells share what the gaps leave: a width of 0.6 with 3 per line and spacing 0.01
            // gives each 0.58 / 3, about 0.193.
            columns[0].width = (size.x - columnSpacing * float(perRow - 1)) / float(perRow);
        } else {
            // Columns of 0.1 and 0.2 without spacing in a widget 0.6 wide become 0.2 and 0.4. The
            // total includes the spacing but only the widths grow, so with gaps the columns end a
            // little short of the right edge.
            float total = 0.0f;
            for (size_t c = 0; c < columns.size(); ++c)
                total += columns[c].width + (c > 0 ? columnSpacing : 0.0f);
            // Narrow columns stretch to fill the widget; wide ones are never shrunk.
            if (total > 0.0f && total < size.x)
                for (Column& c : columns)
                    c.width *= size.x / total;
        }
    }
    // 5. Cells take their column's width.
    for (auto& row : rows) {
        row->first.width = columns[0].width;
        if (IsTable())
            for (size_t k = 0; k < row->cells.size() && k + 1 < columns.size(); ++k)
                row->cells[k]->width = columns[k + 1].width;
    }
    // 6. Lines.
    if (!IsTable()) {
        if (Has(kFixedColumnWidth)) {
            const float cellWidth = columns[0].width;
            // Counts the fixed cells that fit on a line, at least one even if it is too wide. With
            // a width of 0.5, cells of 0.12 and spacing 0.01 the rest runs 0.38, 0.25, 0.12,
            // -0.01, which gives 3.
            int count = 0;
            float rest = size.x - cellWidth;
            while (rest > 0.0f || count == 0) {
                ++count;
                rest -= cellWidth + columnSpacing;
                if (count > 100000)
                    break; // a zero-width cell would never fill the line
            }
            columnsPerRow = count;
        }
        const int perRow = std::max(columnsPerRow, 1);
        lineCount = int((rows.size() + size_t(perRow) - 1) / size_t(perRow));
    } else {
        lineCount = int(rows.size()) - (Has(kColumnHeaders) && HasHeaderRow() ? 1 : 0);
    }
    // 7. Keep the scroll positions inside the content. A grid's first row is a cell index on a line
    // start, and a table's counts its header row, so both clamp so that the last line stays reachable.
    int maxFirst = std::max(lineCount - 1, 0);
    // With 7 cells at 3 per line the last line starts at cell 6, which is 2 * 3. A table with a
    // header and 5 data rows may scroll to index 5, its last row.
    if (!IsTable())
        maxFirst *= std::max(columnsPerRow, 1);
    else if (HasHeaderRow())
        maxFirst = std::max(lineCount, 0);
    firstVisibleRow = std::clamp(firstVisibleRow, 0, maxFirst);
    firstVisibleColumn = std::clamp(firstVisibleColumn, 0, std::max(columnsPerRow - 1, 0));
}

// ---------------------------------------------------------------------------------------------------
// Drawing and pointer

template <typename Visit> void UIListWidget::ForEachShownRow(Visit&& visit) {
    // Walks the rows on show from top to bottom and hands each its top edge and height. Only whole
    // rows count: the first whose lower edge passes the widget's ends the walk, as does a visit
    // that returns false.
    const float bottom = pos.y + size.y + kEdgeTolerance;
    float y = pos.y;
    auto step = [&](Row& row) {
        const float h = RowHeightOf(row);
        if (y + h > bottom)
            return false;
        if (!visit(row, y, h))
            return false;
        y += h + rowSpacing;
        return true;
    };
    const size_t first = size_t(std::clamp(firstVisibleRow, 0, int(rows.size())));
    // Once the list is scrolled, the header is visited on its own so that it stays on top; at
    // position 0 it is simply the first row of the loop below.
    if (Has(kColumnHeaders) && HasHeaderRow() && first > 0 && !step(*rows.front()))
        return;
    for (size_t i = first; i < rows.size(); ++i)
        if (!step(*rows[i]))
            return;
}

// Disabled wins over selected, and selected over hovered. In a table the pointer lights the whole
// row, in a grid just its cell. The state picks the background image in DrawCell.
void UIListWidget::UpdateCellState(Cell& cell, const Row& row) {
    const bool hovered = IsTable() ? hoveredRow == &row : hoveredCell == &cell;
    if (!cell.enabled)
        cell.state = kStateDisabled;
    else if (row.IsSelected())
        cell.state = kStateSelected;
    else if (hovered)
        cell.state = kStateOver;
    else
        cell.state = kStateOff;
}

// Draws one cell at p with size s: the image first, then the text in the room left beside it. A
// justification of the cell's own, 0 or more, goes before that of its column.
void UIListWidget::DrawCell(Cell& cell, const math::Vec2& p, const math::Vec2& s, int column) {
    UpdateCellState(cell, *cell.row);
    const Column& col = columns[std::min(size_t(std::max(column, 0)), columns.size() - 1)];
    const int hJust = cell.hJust >= 0 ? cell.hJust : col.hJust;
    const int vJust = cell.vJust >= 0 ? cell.vJust : col.vJust;
    UITextBox& box = cell.textBox;
    Font* font = box.GetFont();
    const float lineHeight = font ? font->GetLineHeight() : 0.0f;
    const float textWidth = box.measuredSize.x + 2.0f * box.border.x;
    const bool hasImage = cell.image.HasImage();
    math::Vec2 imagePos = p;
    const math::Vec2 imageSize = cell.image.size;
    if (hasImage) {
        // One step covers the whole time since the cell was last drawn: drawn at clock 2.0 and
        // again at 3.5, the image advances by 1.5.
        cell.image.Update(clock - cell.imageClock);
        cell.imageClock = clock;
        if (hJust == UITextBox::kHLeft) {
            imagePos.x = p.x;
        } else if (hJust == UITextBox::kHRight) {
            imagePos.x = p.x + s.x - imageSize.x;
        } else {
            imagePos.x = p.x + (s.x - imageSize.x) / 2.0f;
            // The shift by half the text width centres image and text as a pair. In a cell 0.4
            // wide, an image of 0.1 with a text of 0.1 to its right starts at 0.1, and the pair
            // fills 0.1 to 0.3.
            if (textAlignment == kTextLeft)
                imagePos.x += textWidth / 2.0f;
            else if (textAlignment == kTextRight)
                imagePos.x -= textWidth / 2.0f;
        }
        const float above = textAlignment == kTextTop ? lineHeight : 0.0f;
        const float below = textAlignment == kTextBottom ? lineHeight : 0.0f;
        if (vJust == UITextBox::kVTop)
            imagePos.y = p.y + above;
        else if (vJust == UITextBox::kVBottom)
            imagePos.y = p.y + s.y - imageSize.y - below;
        else
            imagePos.y = p.y + (s.y - imageSize.y - below) / 2.0f + above;
        cell.image.SetRect(imagePos, imageSize, 0.0f, 1.0f, color);
        cell.image.Render();
    }
    // The background lies behind the text and is drawn after this point, so a cell that shows no
    // text gets none.
    if (!CellShowsText(cell) || !font)
        return;
    math::Vec2 areaPos = p, areaSize = s;
    int h = hJust, v = vJust;
    if (hasImage) {
        // The text area starts where the image ends, and the text is aligned towards the image
        // whatever the column says. The minimum of 0.01 keeps the area's width positive when the
        // image fills the cell.
        switch (textAlignment) {
        case kTextRight:
            areaPos = math::Vec2(imagePos.x + imageSize.x, p.y);
            areaSize = math::Vec2(std::max(p.x + s.x - areaPos.x, 0.01f), std::max(s.y, lineHeight));
            h = UITextBox::kHLeft;
            v = UITextBox::kVCenter;
            break;
        case kTextLeft:
            areaSize = math::Vec2(std::max(imagePos.x - p.x, 0.01f), std::max(s.y, lineHeight));
            h = UITextBox::kHRight;
            v = UITextBox::kVCenter;
            break;
        case kTextTop:
            areaSize = math::Vec2(s.x, std::max(imagePos.y - p.y, lineHeight));
            h = UITextBox::kHCenter;
            v = UITextBox::kVBottom;
            break;
        default:
            areaPos = math::Vec2(p.x, p.y + imageSize.y);
            areaSize = math::Vec2(s.x, lineHeight);
            h = UITextBox::kHCenter;
            v = UITextBox::kVTop;
            break;
        }
    }
    // The box is set up anew on each draw, because its place, alignment and colour follow from the
    // cell and the scroll position.
    box.hJust = h;
    box.vJust = v;
    box.SetRect(areaPos, areaSize);
    box.color = cell.textColor;
    UISprite& background = backgrounds[cell.state];
    if (background.HasImage()) {
        // As wide as the text with its borders, not as the cell.
        background.SetRect(areaPos, math::Vec2(textWidth, s.y), 0.0f, 1.0f, color);
        background.Render();
    }
    box.Render();
}

// The header row takes this path too, so the titles scroll sideways with their columns. The start
// is clamped to the row's own cells, and at least one cell is drawn.
void UIListWidget::DrawRow(Row& row, float y, float height) {
    const int count = int(row.cells.size()) + 1;
    const int start = std::clamp(firstVisibleColumn, 0, count - 1);
    const float right = pos.x + size.x + kEdgeTolerance;
    float x = pos.x;
    for (int k = start; k < count; ++k) {
        Cell& cell = k == 0 ? row.first : *row.cells[size_t(k - 1)];
        // The first cell shown is always drawn; the others only while they fit.
        if (k > start && x + cell.width > right)
            break;
        DrawCell(cell, math::Vec2(x, y), math::Vec2(cell.width, height), k);
        x += cell.width + columnSpacing;
    }
}

bool UIListWidget::Render(bool force) {
    if (!UIWidget::Render(force))
        return false;
    util::ProfileScope scope("UIListWidget_Render");
    if (dirty)
        Layout(false);
    // SyncVertScrollBar may have set the position after the last layout, without a clamp.
    firstVisibleRow = std::clamp(firstVisibleRow, 0, int(rows.size()));
    if (IsTable()) {
        ForEachShownRow([&](Row& row, float y, float h) {
            DrawRow(row, y, h);
            return true;
        });
        return true;
    }
    const float right = pos.x + size.x + kEdgeTolerance;
    const float bottom = pos.y + size.y + kEdgeTolerance;
    const int perRow = std::max(columnsPerRow, 1);
    float x = pos.x, y = pos.y;
    int inLine = 0;
    // If not even one line fits, nothing is drawn.
    if (y + rowHeight > bottom)
        return true;
    for (size_t i = size_t(firstVisibleRow); i < rows.size(); ++i) {
        Cell& cell = rows[i]->first;
        // A line breaks after perRow cells or when the next would pass the right edge. The test
        // for inLine gives each line at least one cell, so a cell wider than the widget cannot
        // stall the loop.
        if (inLine > 0 && (inLine >= perRow || x + cell.width > right)) {
            x = pos.x;
            y += rowHeight + rowSpacing;
            inLine = 0;
            if (y + rowHeight > bottom)
                break;
        }
        DrawCell(cell, math::Vec2(x, y), math::Vec2(cell.width, rowHeight), 0);
        x += cell.width + columnSpacing;
        ++inLine;
    }
    return true;
}

// In a table a hit returns the first cell of the row, whichever column the point is in; in a grid
// it returns the very cell. Points in the spacing give null, and so does the header unless
// allowHeader is set.
UIListWidget::Cell* UIListWidget::CellAtPoint(const math::Vec2& point, bool allowHeader) {
    if (point.x < pos.x || point.x > pos.x + size.x || point.y < pos.y || point.y > pos.y + size.y)
        return nullptr;
    if (dirty)
        Layout(false);
    if (IsTable()) {
        Cell* found = nullptr;
        ForEachShownRow([&](Row& row, float y, float h) {
            if (point.y >= y && point.y <= y + h) {
                if (!row.header || allowHeader)
                    found = &row.first;
                return false;
            }
            // The walk goes on only while the point lies below this row; a point in the gap above
            // it ends the search.
            return point.y > y + h;
        });
        return found;
    }
    const int perRow = std::max(columnsPerRow, 1);
    const float cellWidth = columns[0].width;
    const size_t first = size_t(std::clamp(firstVisibleRow, 0, int(rows.size())));
    for (int line = 0;; ++line) {
        const float y = pos.y + (rowHeight + rowSpacing) * float(line);
        if (y + rowHeight > pos.y + size.y + kEdgeTolerance)
            return nullptr;
        for (int j = 0; j < perRow; ++j) {
            const size_t index = first + size_t(line) * size_t(perRow) + size_t(j);
            if (index >= rows.size())
                return nullptr;
            const float x = pos.x + (columnSpacing + cellWidth) * float(j);
            if (point.x >= x && point.x <= x + cellWidth && point.y >= y && point.y <= y + rowHeight)
                return &rows[index]->first;
        }
        if (rowHeight + rowSpacing <= 0.0f)
            return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Per frame and input

void UIListWidget::ResolveScrollBars() {
    // The names are looked up from the root, so a bar may sit anywhere in the same tree. One that
    // is not found stays null and the sync methods skip it.
    UIWidget* root = GetRoot();
    horzScrollBar = nullptr;
    vertScrollBar = nullptr;
    if (Has(kCanScrollHorz) && !horzScrollBarName.empty())
        horzScrollBar = root->FindSlider(horzScrollBarName);
    if (Has(kCanScrollVert) && !vertScrollBarName.empty()) {
        UIWidget* found = root->FindChild(vertScrollBarName);
        // Both the kind and the C++ type must fit: a widget of another kind with this name is not
        // taken as the vertical bar.
        if (found && found->type == kTypeVerSlider)
            vertScrollBar = dynamic_cast<UIVerSlider*>(found);
    }
}

// Works in two directions. After a change to the list the last value is -1 and the list's position
// is put on the bar; after that a new bar value moves the list. An unchanged value costs only the
// comparison.
void UIListWidget::SyncVertScrollBar() {
    if (!vertScrollBar || !Has(kCanScrollVert))
        return;
    const float value = vertScrollBar->GetValue();
    if (value == lastVertValue)
        return;
    const bool header = IsTable() && Has(kColumnHeaders) && HasHeaderRow();
    const int perRow = IsTable() ? 1 : std::max(columnsPerRow, 1);
    // Counting the visible rows lays a changed list out, so the line count is read after it.
    const int visible = GetVisibleRowCount(firstVisibleRow);
    // n is the number of steps the list can scroll. A header with 20 data rows and 11 rows
    // visible, header included, gives 20 - 11 + 1 = 10.
    const int n = lineCount - visible + (header ? 1 : 0);
    // Scroll positions count lines from the top of the data: a table's first row index counts its
    // header row, a grid's counts cells.
    if (lastVertValue < 0.0f) {
        const int offset = header ? std::max(firstVisibleRow - 1, 0) : firstVisibleRow / perRow;
        vertScrollBar->SetValue(n < 1 ? 0.0f : float(offset) / float(n));
    } else {
        // Rounds to the nearest step: with n at 10, a value of 0.5 gives offset 5, so a table with
        // a header starts at row index 6. In a grid the step is a whole line, which keeps the
        // first cell on a line start. If everything fits, n is 0 or less and the offset becomes 0.
        const int offset = std::max(int(std::floor(value * float(n) + 0.5f)), 0);
        firstVisibleRow = header ? offset + 1 : offset * perRow;
    }
    // This is the value read before SetValue, so a pushed position that differs from it is read
    // back from the bar on the next Tick.
    lastVertValue = value;
}

// The same scheme for a table's columns: 8 columns with 5 visible leave 3 steps, and a value of
// 0.5 gives floor(2.0), column 2. The visible count depends on the first column, so with unequal
// widths n changes while scrolling.
void UIListWidget::SyncHorzScrollBar() {
    if (!horzScrollBar || !IsTable() || !Has(kCanScrollHorz))
        return;
    const float value = horzScrollBar->GetValue();
    if (value == lastHorzValue)
        return;
    const int visible = GetVisibleColumnCount(firstVisibleColumn);
    const int n = columnsPerRow - visible;
    if (lastHorzValue < 0.0f)
        horzScrollBar->SetValue(n < 1 ? 0.0f : float(firstVisibleColumn) / float(n));
    else
        firstVisibleColumn = std::max(int(std::floor(value * float(n) + 0.5f)), 0);
    lastHorzValue = value;
}

bool UIListWidget::Tick(float dt) {
    util::ProfileScope scope("UIListWidget_Tick");
    UIWidget* root = GetRoot();
    if (lookUpScrollBars) {
        // Load leaves only the names, and the bars are looked up in the first Tick after it.
        // Resetting both last values makes the bars take over the list's position.
        lookUpScrollBars = false;
        ResolveScrollBars();
        lastHorzValue = lastVertValue = -1.0f;
    } else {
        // The scroll bars live elsewhere in the tree: one taken out of it is no longer ours to read.
        if (vertScrollBar && root->FindChild(vertScrollBarName) != vertScrollBar)
            vertScrollBar = nullptr;
        if (horzScrollBar && root->FindChild(horzScrollBarName) != horzScrollBar)
            horzScrollBar = nullptr;
    }
    // If the base reports false, the clock stands still and the bars are not read.
    if (!UIWidget::Tick(dt))
        return false;
    clock += dt;
    // States of the cells on show; the others are worked out when they come into view. Images advance
    // by the list's clock when they are drawn.
    if (IsTable()) {
        ForEachShownRow([&](Row& row, float, float) {
            UpdateCellState(row.first, row);
            for (auto& cell : row.cells)
                UpdateCellState(*cell, row);
            return true;
        });
    } else {
        const size_t first = size_t(std::clamp(firstVisibleRow, 0, int(rows.size())));
        const size_t shown =
            size_t(std::max(GetVisibleRowCount(firstVisibleRow), 1)) * size_t(std::max(columnsPerRow, 1));
        for (size_t i = first; i < rows.size() && i < first + shown; ++i)
            UpdateCellState(rows[i]->first, *rows[i]);
    }
    for (UISprite& background : backgrounds)
        background.Update(dt);
    SyncVertScrollBar();
    SyncHorzScrollBar();
    return true;
}

// Worked out afresh on each move, so leaving the widget or pointing at the header clears the
// hover. Both pointers are set together, as tables compare the row and grids the cell.
bool UIListWidget::OnMouseMove(const math::Vec2& from, const math::Vec2& to) {
    const bool result = UIWidget::OnMouseMove(from, to);
    hoveredCell = CellAtPoint(to, false);
    hoveredRow = hoveredCell ? hoveredCell->row : nullptr;
    return result;
}

bool UIListWidget::OnClick(const math::Vec2& point, int button) {
    const bool result = UIWidget::OnClick(point, button);
    if (button == 0) {
        hoveredCell = CellAtPoint(point, false);
        hoveredRow = hoveredCell ? hoveredCell->row : nullptr;
    }
    return result;
}

// Without a cell under the point the base's result stands. A disabled cell returns false whatever
// the base said, and changes no selection.
bool UIListWidget::OnRelease(const math::Vec2& point, int button) {
    const bool result = UIWidget::OnRelease(point, button);
    Cell* cell = CellAtPoint(point, false);
    if (!cell)
        return result;
    if (!cell->enabled)
        return false;
    Row* row = cell->row;
    // In single select every row is deselected first, so the click always selects.
    if (!Has(kEnableMultiSelect))
        DeselectAll();
    // With multiple selection this toggles the row and leaves the others alone.
    row->selection = row->IsSelected() ? -1 : 0;
    if (itemClick) {
        manager->PlayUISound("button_press");
        // The handler comes last and neither the cell nor the row is read after it, so it may
        // clear or refill the list.
        itemClick(cell, row->IsSelected(), this, itemClickUser);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

bool UIListWidget::Init(const std::string& widgetName, const math::Vec2& p, const math::Vec2& s) {
    UIWidget::Init(widgetName, p, s);
    Clear();
    Layout(false);
    return true;
}

int UIListWidget::ReadColumnCount(const script::LuaObject& table) const {
    const int count = script::GetInt(table, "ColumnC", 1);
    // A count below 1 passes through too: the loops that add columns start at 1, so the list then
    // keeps its one column.
    if (count <= kMaxColumns)
        return count;
    ELOG(MSG_WARNING) << UIManager::LoadingFile() << ": list " << name << " ColumnC " << count
                      << " is more than " << kMaxColumns << "; " << kMaxColumns << " taken";
    return kMaxColumns;
}

bool UIListWidget::Load(const script::LuaObject& table) {
    // Must come first, since the widget's own font is the default for the data and column fonts
    // read below.
    UIWidget::Load(table);
    // The flags are built up from nothing, key by key. The list type is read before them because
    // it decides which keys apply.
    flags = 0;
    std::string text;
    script::GetString(text, table, "ListType", "table");
    listType = ParseListType(text);
    script::GetString(text, table, "TextAlignmentType", "bottom");
    textAlignment = ParseAlignment(text);
    const char* const backgroundKeys[4] = {"ItemBgOff", "ItemBgOver", "ItemBgSelected", "ItemBgDisabled"};
    for (int i = 0; i < 4; ++i) {
        script::GetString(text, table, backgroundKeys[i], "");
        if (!text.empty())
            backgrounds[i].Setup(text, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    }
    // Spacing defaults follow the constructor: columns apart across, rows apart down.
    rowSpacing = script::GetFloat(table, "RowSpacing", 5.0f / screen::values.Height());
    columnSpacing = script::GetFloat(table, "ColumnSpacing", 5.0f / screen::values.Width());
    script::GetString(dataFont, table, "DataFont", textBox.GetFontName());
    dataColor = ReadColor(table, "DataColor");
    if (script::GetBool(table, "CanScrollVert", true))
        flags |= kCanScrollVert;
    if (script::GetBool(table, "CanSort", true))
        flags |= kCanSort;
    // The file states the automatic sizes, the flags the fixed ones, so these two keys are turned
    // round here and again in SaveExtra.
    if (!script::GetBool(table, "AutoRowHeight", true))
        flags |= kFixedRowHeight;
    if (!script::GetBool(table, "AutoColumnWidth", true))
        flags |= kFixedColumnWidth;
    if (script::GetBool(table, "EnableMultiSelect", false))
        flags |= kEnableMultiSelect;
    if (!IsTable()) {
        if (script::GetBool(table, "DisableText", false))
            flags |= kDisableText;
        // With fixed cell widths Layout works out how many fit on a line, so a column count would
        // be overwritten.
        if (!Has(kFixedColumnWidth)) {
            const int count = ReadColumnCount(table);
            for (int i = 1; i < count; ++i)
                AddColumnW(std::wstring());
        }
    } else {
        script::GetString(columnFont, table, "ColumnFont", textBox.GetFontName());
        columnColor = ReadColor(table, "ColumnColor");
        if (script::GetBool(table, "ColumnHeaders", false))
            flags |= kColumnHeaders;
        if (script::GetBool(table, "CanScrollHorz", false))
            flags |= kCanScrollHorz;
        if (script::GetBool(table, "VariableHeight", false))
            flags |= kVariableHeight;
        const int count = ReadColumnCount(table);
        for (int i = 1; i < count; ++i)
            AddColumnW(std::wstring());
    }
    if (Has(kCanScrollVert)) {
        script::GetString(vertScrollBarName, table, "VertScrollBar", "");
        if (!vertScrollBarName.empty())
            lookUpScrollBars = true;
    }
    if (Has(kCanScrollHorz)) {
        script::GetString(horzScrollBarName, table, "HorzScrollBar", "");
        if (!horzScrollBarName.empty())
            lookUpScrollBars = true;
    }
    // A row height in the file is used only with automatic height switched off.
    if (Has(kFixedRowHeight))
        rowHeight = script::GetFloat(table, "RowHeight", 0.0f);
    if (!IsTable()) {
        if (Has(kFixedColumnWidth))
            columns[0].width = script::GetFloat(table, "ColumnWidth", 0.0f);
        script::GetString(text, table, "ColumnAlignH", "");
        if (!text.empty())
            columns[0].hJust = UITextBox::ParseHJust(text);
        script::GetString(text, table, "ColumnAlignV", "");
        if (!text.empty())
            columns[0].vJust = UITextBox::ParseVJust(text);
    } else {
        for (size_t c = 0; c < columns.size(); ++c) {
            const int n = int(c) + 1;
            if (Has(kFixedColumnWidth))
                columns[c].width = script::GetFloat(table, Numbered("ColumnWidth", n), 0.0f);
            script::GetString(text, table, Numbered("ColumnAlignH", n), "");
            if (!text.empty())
                columns[c].hJust = UITextBox::ParseHJust(text);
            script::GetString(text, table, Numbered("ColumnAlignV", n), "");
            if (!text.empty())
                columns[c].vJust = UITextBox::ParseVJust(text);
        }
    }
    // Creates the header row, without which SetColumnTitle returns at once, and gives its cells
    // their widths; so the titles are read afterwards.
    Layout(true);
    if (IsTable() && Has(kColumnHeaders)) {
        for (size_t c = 0; c < columns.size(); ++c) {
            script::GetString(text, table, Numbered("ColumnTitle", int(c) + 1), "");
            if (!text.empty())
                SetColumnTitle(int(c), util::ToWide(text));
        }
    }
    return true;
}

bool UIListWidget::SaveExtra(script::WriteLua& w) {
    // The titles are read from the header row, which may not exist until a layout has run.
    if (dirty)
        Layout(true);
    w.WriteString("ListType", ListTypeName(listType));
    w.WriteString("TextAlignmentType", TextAlignmentName(textAlignment));
    const char* const backgroundKeys[4] = {"ItemBgOff", "ItemBgOver", "ItemBgSelected", "ItemBgDisabled"};
    for (int i = 0; i < 4; ++i)
        w.WriteString(backgroundKeys[i], vfs::GetBaseName(backgrounds[i].GetName()));
    w.WriteFloat("RowSpacing", rowSpacing);
    w.WriteFloat("ColumnSpacing", columnSpacing);
    w.WriteString("DataFont", dataFont);
    w.WriteColor("DataColor", UnpackColor(dataColor));
    w.WriteInt("CanScrollVert", Has(kCanScrollVert) ? 1 : 0);
    w.WriteInt("CanSort", Has(kCanSort) ? 1 : 0);
    w.WriteInt("AutoRowHeight", Has(kFixedRowHeight) ? 0 : 1);
    w.WriteInt("EnableMultiSelect", Has(kEnableMultiSelect) ? 1 : 0);
    if (!IsTable()) {
        // Neither AutoColumnWidth nor ColumnC is written for a grid: it reloads with automatic widths
        // and one cell per line, as the file format always had it.
        w.WriteInt("DisableText", Has(kDisableText) ? 1 : 0);
    } else {
        w.WriteString("ColumnFont", columnFont);
        w.WriteColor("ColumnColor", UnpackColor(columnColor));
        w.WriteInt("ColumnHeaders", Has(kColumnHeaders) ? 1 : 0);
        w.WriteInt("CanScrollHorz", Has(kCanScrollHorz) ? 1 : 0);
        w.WriteInt("AutoColumnWidth", Has(kFixedColumnWidth) ? 0 : 1);
        w.WriteInt("VariableHeight", Has(kVariableHeight) ? 1 : 0);
        w.WriteInt("ColumnC", int(columns.size()));
    }
    // A bar that has been found is saved under its present name, so renaming it does not break the
    // link; otherwise the loaded name is kept.
    if (Has(kCanScrollVert))
        w.WriteString("VertScrollBar", vertScrollBar ? vertScrollBar->name : vertScrollBarName);
    if (Has(kCanScrollHorz))
        w.WriteString("HorzScrollBar", horzScrollBar ? horzScrollBar->name : horzScrollBarName);
    if (Has(kFixedRowHeight))
        w.WriteFloat("RowHeight", rowHeight);
    if (!IsTable()) {
        if (!columns.empty()) {
            if (Has(kFixedColumnWidth))
                w.WriteFloat("ColumnWidth", columns[0].width);
            w.WriteString("ColumnAlignH", UITextBox::HJustName(columns[0].hJust));
            w.WriteString("ColumnAlignV", UITextBox::VJustName(columns[0].vJust));
        }
    } else {
        for (size_t c = 0; c < columns.size(); ++c) {
            const int n = int(c) + 1;
            // Column keys are numbered from 1, as Load reads them, while GetColumnTitle counts
            // from 0.
            if (Has(kColumnHeaders))
                w.WriteString(Numbered("ColumnTitle", n), GetColumnTitle(int(c)));
            if (Has(kFixedColumnWidth))
                w.WriteFloat(Numbered("ColumnWidth", n), columns[c].width);
            w.WriteString(Numbered("ColumnAlignH", n), UITextBox::HJustName(columns[c].hJust));
            w.WriteString(Numbered("ColumnAlignV", n), UITextBox::VJustName(columns[c].vJust));
        }
    }
    return true;
}

// Fonts, colours and columns are copied before the rows because MakeRow reads them from the copy.
// The copy starts with the same scroll bars, and its own Tick drops any that its root does not
// hold.
std::unique_ptr<UIWidget> UIListWidget::Clone() {
    auto copy = std::make_unique<UIListWidget>(parent, NextCloneName(), listType, flags);
    CopyInto(*copy);
    copy->columnFont = columnFont;
    copy->dataFont = dataFont;
    copy->columnColor = columnColor;
    copy->dataColor = dataColor;
    copy->textAlignment = textAlignment;
    copy->columnSpacing = columnSpacing;
    copy->rowSpacing = rowSpacing;
    copy->rowHeight = rowHeight;
    copy->columns = columns;
    copy->vertScrollBarName = vertScrollBarName;
    copy->horzScrollBarName = horzScrollBarName;
    copy->vertScrollBar = vertScrollBar;
    copy->horzScrollBar = horzScrollBar;
    copy->compare = compare;
    copy->compareUser = compareUser;
    copy->itemClick = itemClick;
    copy->itemClickUser = itemClickUser;
    for (int i = 0; i < 4; ++i)
        if (!backgrounds[i].GetName().empty())
            copy->backgrounds[i].Setup(backgrounds[i].GetName(), math::Vec2(0.0f, 0.0f),
                                       math::Vec2(1.0f, 1.0f), false);
    // Sets the cells per line back to 1, so the real number has to follow it.
    copy->Clear();
    // A table's column count is its columns; a grid keeps its cells per line.
    copy->columnsPerRow = columnsPerRow;
    for (const auto& source : rows) {
        std::unique_ptr<Row> row = copy->MakeRow(source->header);
        auto copyCell = [&](const Cell& from, Cell& to) {
            to.text = from.text;
            to.data = from.data;
            to.hJust = from.hJust;
            to.vJust = from.vJust;
            if (!from.text.empty())
                to.textBox.SetText(from.text);
            to.imageName = from.imageName;
            // The source's size, which may have been set by hand, is taken over only if the image
            // could be set up in the copy.
            if (!from.imageName.empty() &&
                to.image.Setup(from.imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false))
                to.image.size = from.image.size;
        };
        copyCell(source->first, row->first);
        for (size_t k = 0; k < source->cells.size() && k < row->cells.size(); ++k)
            copyCell(*source->cells[k], *row->cells[k]);
        copy->rows.push_back(std::move(row));
    }
    // The copied rows have no widths of their own yet and the line count is still 0, so the layout
    // is forced.
    copy->Layout(true);
    return copy;
}

void UIListWidget::RefreshText() {
    UIWidget::RefreshText();
    // Texts in another language measure differently: the next layout measures them again.
    for (auto& row : rows)
        ForEachCell(
            *row,
            [](Cell& cell, void*) {
                cell.textBox.Refresh();
                cell.measured = false;
            },
            nullptr);
}

// Each cell sets the font it already names once more, so header cells stay in the column font.
// Sizes may differ afterwards, hence the new measuring and layout.
void UIListWidget::RefreshFont() {
    UIWidget::RefreshFont();
    for (auto& row : rows)
        ForEachCell(
            *row,
            [](Cell& cell, void*) {
                cell.textBox.SetFont(cell.textBox.GetFontName());
                cell.measured = false;
            },
            nullptr);
    dirty = true;
}

void UIListWidget::ReloadLocalizedImages() {
    UIWidget::ReloadLocalizedImages();
    for (UISprite& background : backgrounds)
        background.ReloadLocalizedImage();
    for (auto& row : rows)
        ForEachCell(
            *row, [](Cell& cell, void*) { cell.image.ReloadLocalizedImage(); }, nullptr);
    // A localized image may have another size, which automatic widths and heights depend on.
    dirty = true;
}

} // namespace ui
