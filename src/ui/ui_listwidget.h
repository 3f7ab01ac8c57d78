#pragma once
// The widget kind "list": rows of cells, each an optional image and a line of text over a background
// that follows the cell's state. Laid out as a table (columns, an optional header row of titles,
// sorting, horizontal scrolling) or as a grid (equal cells flowing left to right and wrapping). Layout
// is lazy: content changes mark it dirty and the next query or draw lays it out again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ui_sprite.h"
#include "ui/ui_textbox.h"
#include "ui/ui_widget.h"

namespace ui {

class UISlider;
class UIVerSlider;

class UIListWidget : public UIWidget {
public:
    enum ListType { kTable = 0, kGrid = 1 };
    // Where a cell's text sits relative to its image.
    enum TextAlignment { kTextRight = 0, kTextLeft = 1, kTextBottom = 2, kTextTop = 3 };
    enum CellState { kStateOff = 0, kStateOver = 1, kStateSelected = 2, kStateDisabled = 3 };

    // Option bits.
    static constexpr uint32_t kCanScrollVert = 0x1;
    static constexpr uint32_t kCanScrollHorz = 0x2;
    static constexpr uint32_t kColumnHeaders = 0x4;
    static constexpr uint32_t kCanSort = 0x8;
    static constexpr uint32_t kFixedColumnWidth = 0x10;
    static constexpr uint32_t kFixedRowHeight = 0x20;
    static constexpr uint32_t kDisableText = 0x100;
    static constexpr uint32_t kEnableMultiSelect = 0x200;
    static constexpr uint32_t kVariableHeight = 0x400;
    // Columns narrower than 4 pixels of a 1024-pixel screen show nothing.
    static constexpr int kMaxColumns = 256;

    struct Column {
        float width = 0.0f;
        int hJust = UITextBox::kHCenter;
        int vJust = UITextBox::kVCenter;
    };

    struct Row;

    struct Cell {
        std::wstring text;
        std::string imageName;
        int data = 0;
        // -1: the column's.
        int hJust = -1;
        int vJust = -1;
        uint32_t textColor = 0xFFFFFFFFu;
        bool enabled = true;
        // The row of a further cell; null for a row's first cell.
        Row* owner = nullptr;
        UISprite image;
        UITextBox textBox;
        float width = 0.0f;
        int state = kStateOff;

        // The row the cell belongs to, first cell or not.
        Row* row = nullptr;
        // The list time the image was last advanced to; images advance when drawn.
        float imageClock = 0.0f;
        // The area the layout last measured the text in; while text, font and area stay it is not measured
        // again.
        bool measured = false;
        math::Vec2 measuredArea;
    };

    struct Row {
        Cell first;
        bool header = false;
        // -1: not selected; else the column it was selected by.
        int selection = -1;
        std::vector<std::unique_ptr<Cell>> cells;
        float height = 0.0f;

        bool IsSelected() const { return selection >= 0; }
    };

    // A cell's content for FillCells: its text (none leaves the cell empty, as a new row's), colour, data.
    struct CellFill {
        const std::wstring* text = nullptr;
        uint32_t textColor = 0xFFFFFFFFu;
        int data = 0;
    };

    // Negative when a goes before b.
    using CompareFunction = int (*)(Row* a, Row* b, UIListWidget* list, void* user);
    using ItemClickFunction = void (*)(Cell* cell, bool selected, UIListWidget* list, void* user);

    explicit UIListWidget(UIWidget* parent = nullptr, const std::string& name = std::string(),
                          int listType = kTable, uint32_t flags = kCanScrollVert | kCanSort);
    ~UIListWidget() override;

    // Ordinal comparison of the rows' first texts.
    static int CompareRowTexts(Row* a, Row* b, UIListWidget* list, void* user);

    bool Init(const std::string& name, const math::Vec2& pos, const math::Vec2& size) override;
    bool Load(const script::LuaObject& table) override;
    bool SaveExtra(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    bool OnMouseMove(const math::Vec2& from, const math::Vec2& to) override;
    bool OnClick(const math::Vec2& point, int button) override;
    bool OnRelease(const math::Vec2& point, int button) override;
    void RefreshText() override;
    std::unique_ptr<UIWidget> Clone() override;
    void ReloadLocalizedImages() override;
    void RefreshFont() override;

    // Content. Row numbers are data rows (under the header row) unless raw is asked.
    void Clear();
    void ClearRows();
    int AddRow(const std::string& text, int index);
    int AddRowTextW(const std::wstring& text, int index);
    int AddRowW(const std::wstring& text, const std::string& image, const math::Vec2& imageSize, int index);
    bool AddColumn(const std::string& title);
    bool AddColumnW(const std::wstring& title);
    void SetColumnTitle(int column, const std::wstring& title);
    std::wstring GetColumnTitleW(int column);
    std::string GetColumnTitle(int column);
    Cell* CellAt(int row, int column, bool raw = false);
    bool SetCellText(const std::string& text, int row, int column);
    bool SetCellTextW(const std::wstring& text, int row, int column);
    void SetCellImage(const std::string& name, const math::Vec2& size, int row, int column);
    UISprite* GetCellImage(int row, int column);
    Cell* SetCellData(int data, int row, int column);
    int GetCellData(int row, int column);
    Cell* SetCellTextColor(uint32_t color, int row, int column, bool raw = false);
    void SetRowSelected(int row, int column, bool selected);
    void DeselectAll();
    void Sort(bool markDirty);
    // A table's data rows made to show these cells left to right, top to bottom, the column count to a row,
    // as ClearRows and adding the rows and cells again would show them. A cell that already shows its text
    // and colour keeps them, or moves to its place when a few cells were taken out before it, so that only
    // the cells that changed are written and measured again.
    void FillCells(const std::vector<CellFill>& cells);

    // Options and measures.
    void SetFlags(uint32_t bits);
    uint32_t GetFlags() const { return flags; }
    void SetRowHeight(float height);
    void SetColumnWidth(float width, int column);
    void SetDataFont(const std::string& name);
    void SetDataColor(uint32_t color, bool force);
    void SetCompareFunction(CompareFunction function, void* user);
    void SetItemClickHandler(ItemClickFunction function, void* user);
    int GetRowCount();
    int GetColumnCount();
    int GetVisibleRowCount(int first);
    int GetVisibleColumnCount(int first);
    void Layout(bool force);
    Cell* CellAtPoint(const math::Vec2& point, bool allowHeader);

    int GetListType() const { return listType; }
    bool HasHeaderRow() const { return !rows.empty() && rows.front()->header; }
    const std::vector<std::unique_ptr<Row>>& GetRows() const { return rows; }
    const std::vector<Column>& GetColumns() const { return columns; }
    UIVerSlider* GetVertScrollBar() const { return vertScrollBar; }
    UISlider* GetHorzScrollBar() const { return horzScrollBar; }

    static std::string ListTypeName(int type);
    static std::string TextAlignmentName(int type);

    int listType = kTable;
    std::string columnFont;
    std::string dataFont;
    uint32_t columnColor = 0xFFFFFFFFu;
    uint32_t dataColor = 0xFFFFFFFFu;
    UISprite backgrounds[4];
    int textAlignment = kTextBottom;
    float columnSpacing;
    float rowSpacing;
    float rowHeight = 0.0f;
    int columnsPerRow = 1;
    int lineCount = 0;
    int firstVisibleRow = 0;
    int firstVisibleColumn = 0;
    Row* hoveredRow = nullptr;
    Cell* hoveredCell = nullptr;
    std::string vertScrollBarName;
    std::string horzScrollBarName;
    float lastVertValue = -1.0f;
    float lastHorzValue = -1.0f;

private:
    // "ColumnC" of a panel file, kept to kMaxColumns.
    int ReadColumnCount(const script::LuaObject& table) const;
    bool Has(uint32_t bit) const { return (flags & bit) != 0; }
    bool IsTable() const { return listType == kTable; }
    int HeaderOffset() const { return HasHeaderRow() ? 1 : 0; }
    std::unique_ptr<Row> MakeRow(bool header);
    std::unique_ptr<Cell> MakeCell(Row* row, bool further, bool header);
    void ForEachCell(Row& row, void (*visit)(Cell&, void*), void* user);
    void DeleteRowAt(size_t index);
    void ForgetHover();
    float RowHeightOf(const Row& row) const;
    void MeasureCell(Cell& cell, const Column& column, float& heightRef);
    bool CellShowsText(const Cell& cell) const;
    void UpdateCellState(Cell& cell, const Row& row);
    void DrawRow(Row& row, float y, float height);
    void DrawCell(Cell& cell, const math::Vec2& p, const math::Vec2& s, int column);
    void SetCellTextArea(Cell& cell, float height);
    // What FillCells asks of a cell: whether it shows the fill as a new cell written with it would; the
    // fill written into it; its text moved to another cell of the list.
    bool ShowsFill(const Cell& cell, const CellFill& fill) const;
    void WriteFill(Cell& cell, const CellFill& fill);
    static bool HoldsOnlyText(const Cell& cell);
    static void SwapTexts(Cell& a, Cell& b);
    void ResolveScrollBars();
    void SyncVertScrollBar();
    void SyncHorzScrollBar();
    // The rows drawn from the top: the header row first when scrolled, then from the first visible row.
    template <typename Visit> void ForEachShownRow(Visit&& visit);

    uint32_t flags = 0;
    std::vector<Column> columns;
    std::vector<std::unique_ptr<Row>> rows;
    UIVerSlider* vertScrollBar = nullptr;
    UISlider* horzScrollBar = nullptr;
    bool lookUpScrollBars = false;
    CompareFunction compare = &UIListWidget::CompareRowTexts;
    void* compareUser = nullptr;
    ItemClickFunction itemClick = nullptr;
    void* itemClickUser = nullptr;
    bool dirty = true;
    float clock = 0.0f;
    // FillCells' cells in fill order (null where a row has fewer), kept between calls for its storage.
    std::vector<Cell*> fillOrder;
};

} // namespace ui
