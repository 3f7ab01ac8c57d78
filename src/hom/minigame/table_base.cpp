// The table board, its layers, objects and decorations, and its board files.
#include "hom/minigame/table_base.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "foundation/write_lua.h"

namespace table {

namespace {

// Entries 1..N of a Lua array that are tables, N counting every key, so a sparse table cannot make the
// walk longer than the table is.
template <typename Visit> void ForEachTable(const script::LuaObject& array, Visit&& visit) {
    // A field absent from the file arrives here as something other than a table, so a board
    // without that section loads as if the section were empty.
    if (!array.IsTable()) {
        return;
    }
    const int count = array.GetCount();
    for (int i = 1; i <= count; ++i) {
        script::LuaObject entry = array.GetByIndex(i);
        if (entry.IsTable()) {
            // Lua counts from 1, the visitor from 0. Entries that are skipped still use up their
            // index.
            visit(entry, i - 1);
        }
    }
}

// Truncation toward zero that stays defined for any float.
int TruncToInt(float v) {
    // Converting NaN, an infinity or a value beyond int's range to int is undefined in C++, so the
    // first two become 0 and the rest are clamped.
    if (!std::isfinite(v)) {
        return 0;
    }
    // Well inside a 32-bit int, so callers can still add or subtract 1 without overflow. Ordinary
    // values just lose their fraction: 3.7 gives 3 and -0.5 gives 0.
    const float limit = 1.0e9f;
    return int(std::clamp(v, -limit, limit));
}

} // namespace

// Object ----------------------------------------------------------------------------------------------

TableObject::TableObject(const std::string& typeName_, int value_) : typeName(typeName_), value(value_) {}

TableObject::~TableObject() = default;

void TableObject::Tick(float dt) {
    face.Update(dt);
    leftSide.Update(dt);
    bottomSide.Update(dt);
}

void TableObject::RenderAt(const math::Vec2& pos) {
    DrawAt(pos, false, nullptr);
}

void TableObject::Render() {
    if (layer == nullptr) {
        return;
    }
    // Grid steps are half a cell, so a piece spans two columns and two rows and its touching
    // neighbour is two steps away. For a piece at (4, 2), one at (2, 2) hides the left side and
    // one at (4, 4) the bottom side.
    if (!layer->Has(col - 2, row)) {
        DrawLeftSide();
    }
    if (!layer->Has(col, row + 2)) {
        DrawBottomSide();
    }
    // Just a piece exactly on top hides the face. One shifted by a half step leaves part of it in
    // view, so the face is still drawn.
    if (!layer->HasAbove(col, row)) {
        DrawFace();
    }
}

int TableObject::GetLayerIndex() const {
    return layer != nullptr ? layer->GetIndex() : -1;
}

TableBoard* TableObject::GetBoard() const {
    return layer != nullptr ? layer->GetBoard() : nullptr;
}

math::Vec2 TableObject::GetScreenPos() const {
    const TableBoard* board = GetBoard();
    if (board == nullptr) {
        return math::Vec2(0.0f, 0.0f);
    }
    // A board can be had only through a layer, so layer is not null here. Its offset brings in
    // both the stacking shift and the board's scroll.
    return board->CellToPosition(col, row) + layer->GetOffset();
}

void TableObject::DrawFace() {
    const TableBoard* board = GetBoard();
    if (board == nullptr) {
        return;
    }
    // The rectangle is set again for each draw, because the screen position moves with the board's
    // scroll.
    face.SetRect(GetScreenPos(), board->CellSize(1, 1), 0.0f, 0.0f, color);
    face.Render();
}

void TableObject::DrawLeftSide() {
    const TableBoard* board = GetBoard();
    if (board == nullptr) {
        return;
    }
    leftSide.SetRect(GetScreenPos() - math::Vec2(board->sideFaceSize.x, 0.0f), board->sideFaceSize, 0.0f,
                     0.0f, color);
    leftSide.Render();
}

void TableObject::DrawBottomSide() {
    const TableBoard* board = GetBoard();
    if (board == nullptr) {
        return;
    }
    // The bottom face begins one side width to the left, so that it also runs beneath the left
    // side. With a piece at (0.5, 0.3), a side width of 0.01 and a cell height of 0.1, it starts
    // at (0.49, 0.4).
    const math::Vec2 pos = GetScreenPos() + math::Vec2(-board->sideFaceSize.x, board->cellSize.y);
    bottomSide.SetRect(pos, board->bottomFaceSize, 0.0f, 0.0f, color);
    // Render comes here only if the cell straight below is empty, which leaves the neighbour half
    // a cell further right to check. The clip area ends halfway along the face, so its left half
    // remains.
    if (layer->Has(col + 1, row + 2)) {
        // The neighbour below and to the right covers the other half of this face.
        bottomSide.RenderClipped(math::Vec2(0.0f, 0.0f),
                                 pos + math::Vec2(board->bottomFaceSize.x * 0.5f, board->bottomFaceSize.y));
    } else {
        bottomSide.Render();
    }
}

void TableObject::DrawAt(const math::Vec2& pos, bool withSides, ui::UISprite* sprite) {
    const TableBoard* board = GetBoard();
    // A piece on no layer has no board to ask for measurements: it is drawn at its sprite's own
    // size, and without sides even if they were requested.
    const math::Vec2 size = board != nullptr ? board->CellSize(1, 1) : face.size;
    if (withSides && board != nullptr) {
        leftSide.SetRect(pos - math::Vec2(board->sideFaceSize.x, 0.0f), board->sideFaceSize, 0.0f, 0.0f,
                         color);
        leftSide.Render();
        bottomSide.SetRect(pos + math::Vec2(-board->sideFaceSize.x, board->cellSize.y), board->bottomFaceSize,
                           0.0f, 0.0f, color);
        bottomSide.Render();
    }
    // A replacement sprite stands in for the face alone, and its rectangle and colour are
    // overwritten. Drawn last, it lies over the sides.
    ui::UISprite& drawn = sprite != nullptr ? *sprite : face;
    drawn.SetRect(pos, size, 0.0f, 0.0f, color);
    drawn.Render();
}

// Layer -----------------------------------------------------------------------------------------------

TableLayer::TableLayer(TableBoard* board_, int index_)
    : board(board_), index(index_), width(board_->GetWidth()), height(board_->GetHeight()),
      cells(size_t(width) * size_t(height)) {}

TableLayer::~TableLayer() = default;

bool TableLayer::InGrid(int col, int row) const {
    return col >= 0 && col < width && row >= 0 && row < height;
}

TableObject* TableLayer::Get(int col, int row) const {
    // Cells are stored row by row: in a grid 10 wide, (3, 2) is index 3 + 2 * 10 = 23. Outside the
    // grid the answer is null, so callers may ask about neighbours past the edge without checking
    // first.
    return InGrid(col, row) ? cells[size_t(col) + size_t(row) * size_t(width)].get() : nullptr;
}

bool TableLayer::HasAbove(int col, int row) const {
    // This works because a layer's index equals its position in the board's list. The top layer
    // gets null here and so has nothing above it.
    const TableLayer* above = board->GetLayer(index + 1);
    return above != nullptr && above->Has(col, row);
}

bool TableLayer::IsFree(int col, int row) const {
    if (!InGrid(col, row)) {
        return false;
    }
    // Pieces are two steps wide and high, so two of them overlap when both their columns and their
    // rows differ by less than 2. A piece at (4, 4) blocks (5, 5) but not (6, 4). Neighbours
    // outside the grid count as empty.
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            if (Has(c, r)) {
                return false;
            }
        }
    }
    return true;
}

int TableLayer::CountObjects() const {
    return int(
        std::count_if(cells.begin(), cells.end(), [](const CellSlot& slot) { return slot != nullptr; }));
}

bool TableLayer::Place(std::unique_ptr<TableObject>& object, int col, int row) {
    // On failure the caller's pointer is left untouched and still owns the piece; on success it is
    // emptied. A piece already on this layer is refused, so moving it within the layer means
    // removing it first.
    if (!object || object->layer == this || !IsFree(col, row)) {
        return false;
    }
    // Taken before the move, which empties object.
    TableObject* raw = object.get();
    cells[size_t(col) + size_t(row) * size_t(width)] = std::move(object);
    raw->layer = this;
    raw->col = col;
    raw->row = row;
    return true;
}

std::unique_ptr<TableObject> TableLayer::RemoveObject(TableObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    // Searched by address rather than by the piece's own column and row, so a pointer to a piece
    // of another layer simply finds nothing and is not dereferenced.
    for (CellSlot& slot : cells) {
        if (slot.get() == object) {
            std::unique_ptr<TableObject> taken = std::move(slot);
            // Off the layer the piece reports no board and layer index -1. Its column and row keep
            // their last values. The caller now owns it, and ignoring the result deletes it.
            taken->layer = nullptr;
            return taken;
        }
    }
    return nullptr;
}

void TableLayer::ForEach(const ObjectCallback& callback, void* user, int flags) {
    // Bit 2 reverses the columns, bit 4 reverses the rows and bit 8 walks column by column instead
    // of row by row. With a width of 3 and flags 2, each row is visited in the column order 2, 1,
    // 0. Bit 1 is handled by the board, which orders the layers.
    const bool colsDown = (flags & 2) != 0;
    const bool rowsUp = (flags & 4) != 0;
    const bool colsOuter = (flags & 8) != 0;
    const int outerCount = colsOuter ? width : height;
    const int innerCount = colsOuter ? height : width;
    for (int o = 0; o < outerCount; ++o) {
        for (int i = 0; i < innerCount; ++i) {
            int c = colsOuter ? o : i;
            int r = colsOuter ? i : o;
            if (colsDown) {
                c = width - 1 - c;
            }
            if (rowsUp) {
                r = height - 1 - r;
            }
            CellSlot& slot = cells[size_t(c) + size_t(r) * size_t(width)];
            if (slot) {
                // The callback gets the owning slot itself and can empty or refill it. It must not
                // resize the layer, which would replace the array being walked.
                callback(slot, board, user);
            }
        }
    }
}

math::Vec2 TableLayer::GetShift() const {
    // Higher layers move right and up, which leaves the left and bottom sides in view and makes
    // the stack look raised. With a side width of 0.01 and a bottom height of 0.02, layer 2 shifts
    // by (0.02, -0.04).
    return math::Vec2(float(index) * board->sideFaceSize.x, -float(index) * board->bottomFaceSize.y);
}

math::Vec2 TableLayer::GetOffset() const {
    return GetShift() - board->boardOffset;
}

TableLayer::Range TableLayer::VisibleRange() const {
    // The scroll seen from this layer: its stacking shift is taken out, so a higher layer gets a
    // slightly different range from the one below.
    const math::Vec2 v = board->boardOffset - GetShift();
    const math::Vec2 half = board->cellSize * 0.5f;
    Range range{0, 0, width - 1, height - 1};
    // Without a cell size every cell is in view.
    if (half.x > 0.0f) {
        // The screen is 1 unit wide and a column step is half a cell. The extra column on the left
        // is for a piece that starts outside and reaches in. With v.x 0.5, cells 0.125 wide and 40
        // columns, the range is 8 - 1 = 7 to 1.5 * 16 = 24. The inner max keeps the clamp's upper
        // bound from falling below 0.
        range.minCol = std::clamp(TruncToInt(v.x * (1.0f / half.x)) - 1, 0, std::max(width - 1, 0));
        range.maxCol = std::clamp(TruncToInt((v.x + 1.0f) * (1.0f / half.x)), 0, std::max(width - 1, 0));
    }
    if (half.y > 0.0f) {
        range.minRow = std::clamp(TruncToInt(v.y * (1.0f / half.y)) - 1, 0, std::max(height - 1, 0));
        range.maxRow = std::clamp(TruncToInt((v.y + 1.0f) * (1.0f / half.y)), 0, std::max(height - 1, 0));
    }
    return range;
}

void TableLayer::Tick(float dt) {
    // Pieces outside the visible range are not ticked, so their sprites stand still until they
    // scroll back into view.
    const Range range = VisibleRange();
    for (int c = range.minCol; c <= range.maxCol; ++c) {
        for (int r = range.minRow; r <= range.maxRow; ++r) {
            if (TableObject* object = Get(c, r)) {
                object->Tick(dt);
            }
        }
    }
}

void TableLayer::Render(bool ascending) {
    const Range range = VisibleRange();
    if (ascending) {
        for (int c = range.minCol; c <= range.maxCol; ++c) {
            for (int r = range.minRow; r <= range.maxRow; ++r) {
                if (TableObject* object = Get(c, r)) {
                    object->Render();
                }
            }
        }
        return;
    }
    // Columns run right to left, so a piece further left is drawn over the left side that its
    // right-hand neighbour pushes towards it. Here the rows cover the full height, not just the
    // visible range.
    for (int c = range.maxCol; c >= range.minCol; --c) {
        for (int r = 0; r < height; ++r) {
            if (TableObject* object = Get(c, r)) {
                object->Render();
            }
        }
    }
}

void TableLayer::RenderExtras() {
    const Range range = VisibleRange();
    for (int c = range.minCol; c <= range.maxCol; ++c) {
        for (int r = range.minRow; r <= range.maxRow; ++r) {
            if (TableObject* object = Get(c, r)) {
                object->RenderExtra();
            }
        }
    }
}

void TableLayer::Load(const script::LuaObject& table) {
    script::LuaObject tiles;
    script::GetField(tiles, table, "Tiles");
    ForEachTable(tiles, [&](const script::LuaObject& tile, int) {
        const int x = script::GetInt(tile, "X", 0);
        const int y = script::GetInt(tile, "Y", 0);
        std::string name;
        script::GetString(name, tile, "Name", "");
        std::unique_ptr<TableObject> object = board->CreateObject(name, script::GetInt(tile, "Value", 0));
        // A name the board cannot make a piece for is skipped, and the remaining tiles still load.
        if (!object) {
            return;
        }
        // Tiles are placed in file order, so of two that overlap the first stays. A refused one is
        // still owned by object and is deleted when this visit returns.
        if (!Place(object, x, y)) {
            ELOG(MSG_WARNING) << "Board " << board->GetSource() << ": tile " << name << " at (" << x << ", "
                              << y << ") of layer " << index << " is off the grid or overlaps; dropped";
        }
    });
}

void TableLayer::Save(script::WriteLua& writer) const {
    writer.WriteInt("LayerID", index);
    writer.BeginTable("Tiles");
    // Walking the grid writes the tiles by row and then column, whatever order they were placed
    // in. Coordinates come from the cell, the place Load will put them back into.
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            if (const TableObject* object = Get(c, r)) {
                writer.BeginTable("");
                writer.WriteInt("X", c);
                writer.WriteInt("Y", r);
                writer.WriteString("Name", object->typeName);
                writer.WriteInt("Value", object->value);
                writer.EndTable(true);
            }
        }
    }
    writer.EndTable(true);
}

void TableLayer::Resize(int oldWidth, int oldHeight, int newWidth, int newHeight) {
    // A new array is needed because an index depends on the width: going from 10 to 12 columns,
    // the piece at (3, 2) moves from index 23 to 27. Its column and row stay the same, so the
    // piece itself needs no update.
    std::vector<CellSlot> resized(size_t(newWidth) * size_t(newHeight));
    // The layer's own width and height join the minimum, so old sizes that disagree with them
    // cannot lead to reading past the cells.
    const int keepW = std::min({oldWidth, newWidth, width});
    const int keepH = std::min({oldHeight, newHeight, height});
    for (int r = 0; r < keepH; ++r) {
        for (int c = 0; c < keepW; ++c) {
            resized[size_t(c) + size_t(r) * size_t(newWidth)] =
                std::move(cells[size_t(c) + size_t(r) * size_t(width)]);
        }
    }
    // What is left in the old array lies outside the new size: it goes with the array.
    cells = std::move(resized);
    width = newWidth;
    height = newHeight;
}

// Decoration ------------------------------------------------------------------------------------------

void TableDeco::SetImage(const std::string& name) {
    // Stored even if the image fails to load, so that saving the board writes the name back.
    imageName = name;
    if (!sprite.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false)) {
        // Without an image the decoration has no area, so Contains accepts nothing but the exact
        // point of its position.
        sprite.size = math::Vec2(0.0f, 0.0f);
    }
}

void TableDeco::Tick(float dt) {
    sprite.Update(dt);
}

void TableDeco::Render(const math::Vec2& offset) {
    Draw(position - offset);
}

void TableDeco::Draw(const math::Vec2& pos) {
    sprite.pos = pos;
    sprite.orientation = rotation;
    sprite.Render();
}

bool TableDeco::Contains(const math::Vec2& point) const {
    math::Vec2 size = sprite.size;
    // Rotations 1 and 3 lay the picture on its side: one 0.2 wide and 0.1 high then covers 0.1 by
    // 0.2, measured from the same top left corner.
    if (rotation == 1 || rotation == 3) {
        std::swap(size.x, size.y);
    }
    return position.x <= point.x && point.x <= position.x + size.x && position.y <= point.y &&
           point.y <= position.y + size.y;
}

// Shuffle bag -----------------------------------------------------------------------------------------

ShuffleBag::ShuffleBag(int n_, int copies_)
    : n(std::max(n_, 1)), copies(std::clamp(copies_, 1, std::numeric_limits<int>::max() / std::max(n_, 1))),
      counts(size_t(std::max(n_, 1)), 0) {}

int ShuffleBag::Draw() {
    // Once each of the n values has come up copies times, the bag is refilled. With n 3 and copies
    // 2, six draws give 1, 2 and 3 twice each in random order. The product cannot overflow because
    // the constructor caps copies.
    if (drawn >= n * copies) {
        std::fill(counts.begin(), counts.end(), 0);
        drawn = 0;
    }
    const int start = std::rand() % n;
    // From a random start the search takes the first value with copies left, wrapping at the end.
    // With n 3 and start 2, if value 3 is used up, index 0 is next and 1 is returned.
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        if (counts[size_t(i)] < copies) {
            ++counts[size_t(i)];
            ++drawn;
            return i + 1;
        }
    }
    // Not reached as long as drawn equals the sum of counts: fewer draws than n * copies means
    // that some value has copies left.
    return 1;
}

void ShuffleBag::Return(int value) {
    if (value < 1 || value > n) {
        return;
    }
    // A value not drawn since the last refill is ignored. This keeps its count from going negative
    // and drawn in step with the sum of the counts.
    if (counts[size_t(value - 1)] > 0) {
        --counts[size_t(value - 1)];
        --drawn;
    }
}

// Board -----------------------------------------------------------------------------------------------

TableBoard::TableBoard() : TransientBackdropHolder(false) {}

TableBoard::~TableBoard() {
    // The editor's tool takes its object off the layers, which must still be there.
    boardEditor.reset();
}

void TableBoard::SetEditor(std::unique_ptr<BoardEditor> newEditor) {
    boardEditor = std::move(newEditor);
}

math::Vec2 TableBoard::CellToPosition(int col, int row) const {
    // A step is half a cell: with cells 0.1 wide, column 3 lies 0.15 to the right of the origin.
    return origin + math::Vec2(float(col) * cellSize.x * 0.5f, float(row) * cellSize.y * 0.5f);
}

math::Vec2 TableBoard::CellSize(float a, float b) const {
    // Counted in whole cells, unlike CellToPosition: (1, 1) is the size of one piece, which is two
    // grid steps each way.
    return math::Vec2(a * cellSize.x, b * cellSize.y);
}

void TableBoard::PositionToCell(const math::Vec2& pos, int& col, int& row) const {
    const float hw = cellSize.x * 0.5f;
    const float hh = cellSize.y * 0.5f;
    // The inverse of CellToPosition, rounded toward zero. A cell size of zero gives 0 instead of a
    // division by zero. The result may lie outside the grid, which TableLayer::Get answers with
    // null.
    col = hw != 0.0f ? TruncToInt((pos.x - origin.x) / hw) : 0;
    row = hh != 0.0f ? TruncToInt((pos.y - origin.y) / hh) : 0;
}

TableLayer* TableBoard::GetLayer(int index) const {
    return index >= 0 && index < int(layers.size()) ? layers[size_t(index)].get() : nullptr;
}

bool TableBoard::PlaceObject(std::unique_ptr<TableObject>& object, int layer, int col, int row) {
    if (!object) {
        return false;
    }
    layer = std::max(layer, 0);
    if (layer >= int(layers.size())) {
        // One layer at most is added, and none on top of an empty one. With two layers and a
        // request for layer 7, the piece goes to a new layer 2 if layer 1 has pieces, otherwise to
        // layer 1. At kMaxLayers the top layer is used.
        if ((layers.empty() || layers.back()->CountObjects() > 0) && int(layers.size()) < kMaxLayers) {
            layers.push_back(std::make_unique<TableLayer>(this, int(layers.size())));
        }
        if (layers.empty()) {
            return false;
        }
        layer = int(layers.size()) - 1;
    }
    // If the cell is taken, the caller keeps the piece, but a layer added above stays. Being
    // empty, it serves the next request for a higher layer.
    return layers[size_t(layer)]->Place(object, col, row);
}

std::unique_ptr<TableObject> TableBoard::RemoveObject(TableObject* object) {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (std::unique_ptr<TableObject> taken = (*it)->RemoveObject(object)) {
            return taken;
        }
    }
    return nullptr;
}

TableObject* TableBoard::TopObjectAt(int col, int row) const {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        // Matches pieces whose own column and row are exactly these; a piece that merely reaches
        // into the cell from one step away is not found.
        if (TableObject* object = (*it)->Get(col, row)) {
            return object;
        }
    }
    return nullptr;
}

TableObject* TableBoard::ObjectAt(const math::Vec2& p) const {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const TableLayer& layer = **it;
        int col = 0;
        int row = 0;
        // The stacking shift differs by layer, so the point is turned into a cell anew for each
        // one.
        PositionToCell(p - layer.GetShift(), col, row);
        // A piece covers its own cell and the next one right and down, so the piece over this cell
        // may be anchored here, one left, one up or both. A point in (5, 5) finds the piece at (4,
        // 4). IsFree keeps pieces apart, so at most one of the four cells is filled.
        for (TableObject* object : {layer.Get(col, row), layer.Get(col - 1, row), layer.Get(col, row - 1),
                                    layer.Get(col - 1, row - 1)}) {
            if (object != nullptr) {
                return object;
            }
        }
    }
    return nullptr;
}

TableLayer* TableBoard::GetFreeLayer(const TableObject* object) const {
    if (object == nullptr) {
        return nullptr;
    }
    const int i = object->GetLayerIndex();
    if (i < 0 || i >= int(layers.size())) {
        // A piece on none of the layers is given the bottom one, or null if the board has none.
        return layers.empty() ? nullptr : layers.front().get();
    }
    // A piece one step away still overlaps, so the 3 by 3 cells around the object are checked. For
    // a piece at (4, 4) on layer 0, one at (5, 5) on layer 1 leads to null, while one at (6, 4)
    // does not matter.
    for (int r = object->row - 1; r <= object->row + 1; ++r) {
        for (int c = object->col - 1; c <= object->col + 1; ++c) {
            const TableObject* top = TopObjectAt(c, r);
            if (top != nullptr && top->GetLayerIndex() > i) {
                return nullptr;
            }
        }
    }
    return layers[size_t(i)].get();
}

void TableBoard::ForEachObject(const ObjectCallback& callback, void* user, int flags) {
    // Bit 1 visits the layers from the top down; the remaining bits order the cells within a
    // layer. The callback must not add or remove layers, since that would invalidate the iterator
    // in use.
    if ((flags & 1) != 0) {
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            (*it)->ForEach(callback, user, flags);
        }
    } else {
        for (auto& layer : layers) {
            layer->ForEach(callback, user, flags);
        }
    }
}

void TableBoard::SetBackground(const std::string& image) {
    // Kept apart from the sprite because WriteHeader saves the name.
    backgroundName = image;
    if (image.empty()) {
        background.Release();
        return;
    }
    background.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    // The screen's share of the real texture, not a fixed 800 x 600 inside 1024 x 1024.
    FitTextureToScreen(background);
    background.SetRect(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0.0f, 0.0f, 0xFFFFFFFFu);
}

TableDeco* TableBoard::DecoAt(const math::Vec2& pos) const {
    for (const auto& deco : decos) {
        if (deco->Contains(pos)) {
            return deco.get();
        }
    }
    return nullptr;
}

void TableBoard::AddDeco(std::unique_ptr<TableDeco> deco) {
    if (!deco) {
        return;
    }
    RemoveDeco(deco.get());
    decos.push_back(std::move(deco));
    // Render and DecoAt rely on this order. A stable sort keeps decorations of equal layer in the
    // order they were added, so the newer one is drawn on top. Changing a decoration's layer later
    // does not move it: take it out and add it again.
    std::stable_sort(decos.begin(), decos.end(),
                     [](const auto& a, const auto& b) { return a->layer < b->layer; });
}

std::unique_ptr<TableDeco> TableBoard::RemoveDeco(TableDeco* deco) {
    for (auto it = decos.begin(); it != decos.end(); ++it) {
        if (it->get() == deco) {
            // Ownership leaves the list before the erase, which would otherwise delete the
            // decoration. A caller that ignores the result deletes it.
            std::unique_ptr<TableDeco> taken = std::move(*it);
            decos.erase(it);
            return taken;
        }
    }
    return nullptr;
}

void TableBoard::Tick(float dt) {
    if (backdrop) {
        backdrop->Tick(dt, boardEditor == nullptr);
    }
    for (auto& layer : layers) {
        layer->Tick(dt);
    }
    for (auto& deco : decos) {
        deco->Tick(dt);
    }
}

void TableBoard::Render(bool ascending) {
    if (background.HasImage()) {
        background.Render();
    }
    if (backdrop) {
        backdrop->RenderAll();
    }
    if (boardEditor) {
        boardEditor->Render();
    }
    // Decorations below layer 5 lie behind the pieces, those from 5 up in front. The zero offset
    // means they do not follow the board's scroll.
    for (auto& deco : decos) {
        if (deco->layer < 5) {
            deco->Render(math::Vec2(0.0f, 0.0f));
        }
    }
    // From the bottom layer up, so that higher pieces cover lower ones.
    for (auto& layer : layers) {
        layer->Render(ascending);
    }
    for (auto& deco : decos) {
        if (deco->layer >= 5) {
            deco->Render(math::Vec2(0.0f, 0.0f));
        }
    }
    if (boardEditor) {
        boardEditor->RenderInfo();
    }
}

void TableBoard::RenderExtras() {
    for (auto& layer : layers) {
        layer->RenderExtras();
    }
}

void TableBoard::ForwardMouseButton(int button, const math::Vec2& pos) {
    if (boardEditor) {
        boardEditor->OnMouseDown(button, pos);
    }
}

void TableBoard::ForwardMouseMove(const math::Vec2& /*from*/, const math::Vec2& to) {
    if (boardEditor) {
        boardEditor->OnMouseMove(to);
    }
}

void TableBoard::ForwardMouseWheel(int delta, const math::Vec2& /*pos*/) {
    if (boardEditor) {
        boardEditor->OnWheel(delta);
    }
}

void TableBoard::ForwardKey(int key) {
    if (boardEditor) {
        boardEditor->OnKey(key);
    }
}

void TableBoard::SetSize(int newWidth, int newHeight) {
    // Changes the board's numbers alone. Layers keep their own width and cells, so existing ones
    // must be resized first, as Resize and ReadHeader do.
    width = newWidth;
    height = newHeight;
}

void TableBoard::Resize(int newWidth, int newHeight) {
    newWidth = std::clamp(newWidth, 1, kMaxSide);
    newHeight = std::clamp(newHeight, 1, kMaxSide);
    if (newWidth == width && newHeight == height) {
        return;
    }
    // The editor's unplaced object is the tool's, not one the resize may delete.
    if (boardEditor) {
        boardEditor->LiftPreview();
    }
    // The layers need the old size, so SetSize has to wait until after this loop. Pieces outside
    // the new size are deleted.
    for (auto& layer : layers) {
        layer->Resize(width, height, newWidth, newHeight);
    }
    SetSize(newWidth, newHeight);
}

void TableBoard::Clear(int flags) {
    // A preview still on a layer would be deleted along with it, although the editor's tool owns
    // it.
    if (boardEditor) {
        boardEditor->LiftPreview();
    }
    if ((flags & kLoadLayers) != 0) {
        layers.clear();
    }
    if ((flags & kLoadDecos) != 0) {
        decos.clear();
    }
}

void TableBoard::ReadHeader(const script::LuaObject& table) {
    int w = script::GetInt(table, "Width", 10);
    int h = script::GetInt(table, "Height", 10);
    // One bad side discards both: 50 x 0 becomes 10 x 10, not 50 x 10.
    if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) {
        ELOG(MSG_WARNING) << "Board " << source << ": size " << w << " x " << h << " is outside 1 to "
                          << kMaxSide << "; 10 x 10 taken";
        w = 10;
        h = 10;
    }
    // Layers already there take the header's size, so that the grid and its cells agree.
    for (auto& layer : layers) {
        layer->Resize(width, height, w, h);
    }
    SetSize(w, h);
    std::string image;
    script::GetString(image, table, "Background", "");
    SetBackground(image);
}

void TableBoard::WriteHeader(script::WriteLua& writer) const {
    writer.WriteInt("Width", width);
    writer.WriteInt("Height", height);
    writer.WriteString("Background", backgroundName);
}

void TableBoard::ReadLayers(const script::LuaObject& table) {
    script::LuaObject list;
    script::GetField(list, table, "Layers");
    int dropped = 0;
    ForEachTable(list, [&](const script::LuaObject& entry, int) {
        if (int(layers.size()) >= kMaxLayers) {
            // Counted here and reported once after the loop, instead of one warning for each layer
            // too many.
            ++dropped;
            return;
        }
        const int position = int(layers.size());
        const int id = script::GetInt(entry, "LayerID", position);
        if (id != position) {
            // The cover tests find layers by position.
            ELOG(MSG_WARNING) << "Board " << source << ": layer " << position << " says LayerID " << id
                              << "; " << position << " taken";
        }
        auto layer = std::make_unique<TableLayer>(this, position);
        TableLayer* raw = layer.get();
        // The layer joins the board before its tiles are read, so GetLayer already finds it while
        // they are being placed. raw stays valid because the move hands over ownership without
        // moving the layer itself.
        layers.push_back(std::move(layer));
        raw->Load(entry);
    });
    if (dropped > 0) {
        ELOG(MSG_WARNING) << "Board " << source << ": more than " << kMaxLayers << " layers; " << dropped
                          << " dropped";
    }
}

void TableBoard::WriteLayers(script::WriteLua& writer) const {
    writer.BeginTable("Layers");
    for (const auto& layer : layers) {
        writer.BeginTable("");
        layer->Save(writer);
        writer.EndTable(true);
    }
    writer.EndTable(true);
}

void TableBoard::ReadDecos(const script::LuaObject& table) {
    script::LuaObject list;
    script::GetField(list, table, "Decos");
    ForEachTable(list, [&](const script::LuaObject& entry, int) {
        auto deco = std::make_unique<TableDeco>();
        std::string image;
        script::GetString(image, entry, "Image", "");
        deco->SetImage(image);
        script::GetVec2(deco->position, entry, "Pos", math::Vec2(0.0f, 0.0f));
        // A decoration without a layer gets 5, which puts it in front of the pieces.
        deco->layer = script::GetInt(entry, "Layer", 5);
        deco->rotation = script::GetInt(entry, "Rotation", 0);
        // Comes last because AddDeco sorts by layer, which has to be set by then.
        AddDeco(std::move(deco));
    });
}

void TableBoard::WriteDecos(script::WriteLua& writer) const {
    // No table is written for an empty list; ReadDecos treats a missing one as no decorations.
    if (decos.empty()) {
        return;
    }
    writer.BeginTable("Decos");
    for (const auto& deco : decos) {
        writer.BeginTable("");
        writer.WriteVec2("Pos", deco->position);
        writer.WriteString("Image", deco->imageName);
        writer.WriteInt("Layer", deco->layer);
        writer.WriteInt("Rotation", deco->rotation);
        writer.EndTable(true);
    }
    writer.EndTable(true);
}

bool TableBoard::Load(const std::string& file, int flags) {
    // Clearing comes before the file is tried, so after a failed load the chosen layers and
    // decorations are gone.
    Clear(flags);
    source = file;
    script::StateHolder holder;
    // A board file is a Lua script that gets run; the instruction budget stops one that would loop
    // forever.
    if (!holder.LoadScript(file, script::kScriptInstructionBudget)) {
        ELOG(MSG_ERROR) << "Unable to load board from " << file << "!";
        return false;
    }
    lua_State* state = holder.GetState();
    script::LuaObject root;
    script::GetGlobal(root, state, "TableTop");
    // A script that runs but sets no TableTop table is no error: the board parts and OnLoaded are
    // skipped, and the load still returns true.
    if (root.IsTable()) {
        // The header goes first because a new layer takes its grid size from the board. Read
        // later, it would find tiles already dropped for lying outside the old size.
        if ((flags & kLoadHeader) != 0) {
            ReadHeader(root);
        }
        if ((flags & kLoadLayers) != 0) {
            ReadLayers(root);
        }
        if ((flags & kLoadDecos) != 0) {
            ReadDecos(root);
        }
        OnLoaded(state);
    }
    if ((flags & kLoadCustom) != 0) {
        ReadCustom(state);
    }
    if ((flags & kLoadHeader) != 0 && backdrop) {
        backdrop->Read(state);
    }
    root.Reset();
    return true;
}

bool TableBoard::Save(const std::string& file, int flags) {
    if (boardEditor) {
        // Done before writing, so that a piece the tool has on a layer but has not placed does not
        // end up in the file. The tool is gone even if the file then fails to open.
        boardEditor->DeleteTool();
    }
    script::WriteLua writer;
    if (!writer.Open(file)) {
        return false;
    }
    writer.BeginTable("TableTop");
    if ((flags & kLoadHeader) != 0) {
        WriteHeader(writer);
    }
    if ((flags & kLoadLayers) != 0) {
        WriteLayers(writer);
    }
    if ((flags & kLoadDecos) != 0) {
        WriteDecos(writer);
    }
    writer.EndTable(false);
    // Written after TableTop is closed, so custom data stands beside that table and not in it.
    // ReadCustom accordingly gets the Lua state rather than the table.
    if ((flags & kLoadCustom) != 0) {
        WriteCustom(writer);
    }
    OnSaved(writer);
    if (backdrop) {
        backdrop->Write(writer);
    }
    return writer.Close();
}

} // namespace table
