/*
 * Lets the player drag tiles with the mouse, on a grid fitted to their layout or freely, and wins
 * once all tiles are correct. Load builds the tiles and the grid, Start shuffles them once, and
 * Tick turns the mouse state into hovering, dragging and dropping. MoveTile does the moving: it
 * applies axis limits and bounds, then collisions or pushes; SnapTile uses it to settle a dropped
 * tile. Positions and sizes are fractions of the screen, with half a pixel as the usual tolerance.
 * The hovered and dragged pointers point into the tile list and must be cleared whenever it is.
 */
#include "hom/minigame/hom_minigame_slider.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

// A cell index no grid reaches; keeps the float-to-int conversion defined for any position.
constexpr float kCellLimit = 1.0e6f;

// On a screen 1000 pixels wide this is 0.0005.
float HalfPixelX() {
    return 0.5f * screen::values.inverseWidth;
}

float HalfPixelY() {
    return 0.5f * screen::values.inverseHeight;
}

int CellIndex(float v) {
    // NaN would pass through the clamp below, and converting it to int is undefined.
    if (!std::isfinite(v)) {
        return 0;
    }
    // floor rather than plain truncation: -0.3 becomes -1, not 0, so a position left of the grid
    // is not taken for its first column.
    return int(std::floor(std::clamp(v, -kCellLimit, kCellLimit)));
}

float Length(const math::Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void Select(HOMSliderTile* tile, bool on) {
    // Null is accepted so that callers can pass the hovered or dragged tile without checking it.
    if (tile != nullptr && tile->item != nullptr) {
        tile->item->SetSelected(on, false, false);
    }
}

} // namespace

HOMMinigameSliderBase::HOMMinigameSliderBase(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = kKindCode;
}

HOMMinigameSliderBase::~HOMMinigameSliderBase() {
    dragged = nullptr;
    hovered = nullptr;
    tiles.clear();
}

void HOMMinigameSliderBase::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
        // A missing list is only logged; loading goes on without one.
        if (itemList == nullptr) {
            ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                              << data->Name << " !!!";
        }
    }
    lockCorrect = GetParam("LockCorrect", -1.0f) > 0.0f;
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
    }
    // A restored state skips building and the grid fit below, and clearing firstStart keeps Start
    // from shuffling the restored layout.
    if (LoadState(*data)) {
        firstStart = false;
        return;
    }
    PrepareEndDelay(false);
    BuildTiles();
    if (UsesGrid()) {
        SetUpGrid();
    }
}

void HOMMinigameSliderBase::SetUpGrid() {
    // The bounds start inverted so that the first tile sets them. With no tiles the extent stays
    // at -1, which ends in the setup error below and locks the game.
    math::Vec2 low(1.0f, 1.0f);
    math::Vec2 high(0.0f, 0.0f);
    math::Vec2 cell(0.0f, 0.0f);
    for (const auto& tile : tiles) {
        if (tile->item == nullptr) {
            continue;
        }
        const math::Vec2 pos = tile->item->initialPosition;
        const math::Vec2 size = tile->item->size;
        low = math::Vec2(std::min(low.x, pos.x), std::min(low.y, pos.y));
        high = math::Vec2(std::max(high.x, pos.x + size.x), std::max(high.y, pos.y + size.y));
        // Width and height are taken separately, so the cell fits the widest and the tallest tile
        // even when they are different ones.
        cell = math::Vec2(std::max(cell.x, size.x), std::max(cell.y, size.y));
    }
    const math::Vec2 extent = high - low;
    const std::string name = record != nullptr ? record->Name : std::string();
    // Half a pixel of slack: a single tile's extent is its size give or take float rounding.
    const bool larger = extent.x > cell.x + HalfPixelX() && extent.y > cell.y + HalfPixelY();
    // The layout must span more than one cell both across and down; otherwise no grid is set and
    // the game is locked.
    if (extent.x > 0.0f && extent.y > 0.0f && cell.x > 0.0f && cell.y > 0.0f && larger) {
        gridOrigin = low;
        cellSize = cell;
        // Less half a pixel: tiles laid edge to edge must not gain a column from rounding.
        columns = int(std::ceil(std::min(extent.x / cell.x - HalfPixelX() / cell.x, kCellLimit)));
        // An extent of 0.6 over cells of 0.2 may divide to 3.0000001, which ceil alone would turn
        // into 4 rows. With half a pixel taken off first it stays 3.
        rows = int(std::ceil(std::min(extent.y / cell.y - HalfPixelY() / cell.y, kCellLimit)));
        for (const auto& tile : tiles) {
            UpdateCell(tile.get());
        }
        return;
    }
    if (extent.x > 0.0f && extent.y > 0.0f && !larger) {
        ELOG(MSG_ERROR) << "Error, some items are larger than the grid for minigame " << name << " !!!";
    } else {
        ELOG(MSG_ERROR) << "Error setting up grid for minigame " << name << " !!!";
    }
    locked = true;
}

void HOMMinigameSliderBase::CellFromPosition(const math::Vec2& pos, bool nearest, int& column,
                                             int& row) const {
    const float vx = cellSize.x > 0.0f ? (pos.x - gridOrigin.x) / cellSize.x : 0.0f;
    const float vy = cellSize.y > 0.0f ? (pos.y - gridOrigin.y) / cellSize.y : 0.0f;
    if (nearest) {
        // Nearest picks the closest cell: 1.6 cells from the origin gives 2. The other mode picks
        // the cell that holds the corner, here 1, with a little slack so that 1.9999 still counts
        // as 2.
        column = CellIndex(vx + 0.5f);
        row = CellIndex(vy + 0.5f);
    } else {
        column = CellIndex(vx + HalfPixelX());
        row = CellIndex(vy + HalfPixelY());
    }
}

math::Vec2 HOMMinigameSliderBase::CellPosition(int column, int row) const {
    return gridOrigin + math::Vec2(float(column) * cellSize.x, float(row) * cellSize.y);
}

math::Vec2 HOMMinigameSliderBase::TileSize(const HOMSliderTile* tile) {
    // On a grid a tile takes up a full cell, even when its picture is smaller.
    if (UsesGrid() || tile->item == nullptr) {
        return cellSize;
    }
    return tile->item->size;
}

void HOMMinigameSliderBase::UpdateCell(HOMSliderTile* tile) {
    if (tile != nullptr && tile->item != nullptr && UsesGrid()) {
        // The stored cell is a copy of the position that TileAt relies on, so it has to be
        // refreshed after each change of position.
        CellFromPosition(tile->item->GetPos(true), true, tile->column, tile->row);
    }
}

HOMSliderTile* HOMMinigameSliderBase::AddTile(HOMItem* item, int value) {
    auto tile = std::make_unique<HOMSliderTile>();
    tile->item = item;
    tile->value = value;
    tiles.push_back(std::move(tile));
    // The tile lives on the heap, so this pointer stays valid when the list grows, until the tile
    // is removed.
    return tiles.back().get();
}

// The moving tile is passed as the exception, since its stored cell may be the very one being
// tested.
HOMSliderTile* HOMMinigameSliderBase::TileAt(int column, int row, const HOMSliderTile* except) const {
    for (const auto& tile : tiles) {
        if (tile.get() != except && tile->item != nullptr && tile->column == column && tile->row == row) {
            return tile.get();
        }
    }
    return nullptr;
}

// The push is the shift that takes the first tile out of the second; swapping the arguments turns
// its direction round.
bool HOMMinigameSliderBase::Overlap(const HOMSliderTile* tile, const HOMSliderTile* other, math::Vec2& push) {
    push = math::Vec2(0.0f, 0.0f);
    if (tile->item == nullptr || other->item == nullptr) {
        return false;
    }
    const math::Vec2 aMin = tile->item->GetPos(true);
    const math::Vec2 aMax = aMin + TileSize(tile);
    const math::Vec2 bMin = other->item->GetPos(true);
    const math::Vec2 bMax = bMin + TileSize(other);
    // Strict comparisons: tiles that only touch at an edge do not overlap.
    if (!(aMin.x < bMax.x && aMax.x > bMin.x && aMin.y < bMax.y && aMax.y > bMin.y)) {
        return false;
    }
    const auto axis = [](float lowA, float highA, float lowB, float highB, float halfPixel) {
        float out = 0.0f;
        // A tile from 0.30 to 0.50 over one from 0.10 to 0.35 gets +0.05, out past the high edge.
        // One from 0.10 to 0.30 over 0.25 to 0.45 gets -0.05. When both edges coincide the axis
        // gives 0, so tiles level in a row are pushed only sideways.
        if (lowA > lowB && lowA < highB) {
            out = highB - lowA;
        } else if (highA > lowB && highA < highB) {
            out = lowB - highA;
        }
        return std::fabs(out) < halfPixel ? 0.0f : out;
    };
    push = math::Vec2(axis(aMin.x, aMax.x, bMin.x, bMax.x, HalfPixelX()),
                      axis(aMin.y, aMax.y, bMin.y, bMax.y, HalfPixelY()));
    return push.x != 0.0f || push.y != 0.0f;
}

void HOMMinigameSliderBase::MoveTile(HOMSliderTile* tile, math::Vec2 delta, bool snap, bool force) {
    if (tile == nullptr || tile->item == nullptr) {
        return;
    }
    const math::Vec2 pos = tile->item->GetPos(true);
    const math::Vec2 size = TileSize(tile);
    // An ordinary drag of a tile that does not push passes over the others freely; its collisions
    // are checked only when it snaps. A forced move skips the checks altogether.
    const bool checkCollisions = !force && (snap || PushesOthers(tile));
    // Once a drag is bound to one axis, movement along the other is dropped, also for the tiles
    // being pushed.
    if (axisY || !CanMoveX(tile)) {
        delta.x = 0.0f;
    }
    if (axisX || !CanMoveY(tile)) {
        delta.y = 0.0f;
    }
    math::Vec2 low = playMin;
    math::Vec2 high = playMax;
    if (SnapsToGrid()) {
        low = gridOrigin;
        high = gridOrigin + math::Vec2(float(columns) * cellSize.x, float(rows) * cellSize.y);
    }
    math::Vec2 newPos = pos + delta;
    // With bounds 0.1 to 0.9 and a width of 0.2 the position ends at 0.7 at most. For a tile
    // larger than the area the low edge wins, because max is applied last.
    newPos.x = std::max(low.x, std::min(newPos.x, high.x - size.x));
    newPos.y = std::max(low.y, std::min(newPos.y, high.y - size.y));
    tile->item->SetPos(newPos, true);

    // A tile that pushes moves the others out of its way; any other collides with them.
    const bool pushes = PushesOthers(tile);
    bool blocked = false;
    if (checkCollisions && !pushes) {
        if (UsesGrid() && SnapsToGrid()) {
            int column = 0;
            int row = 0;
            // Going left or up this is already the leading cell. Going right or down it is
            // replaced below: at 1.5 cells, a move left tests column 1 and a move right tests
            // column 2.
            CellFromPosition(newPos, false, column, row);
            // The leading edge's cell. On a cell boundary that is the cell itself: one further would
            // test the cell beyond the tile and let a snap land on an occupied cell.
            if (delta.x > 0.0f && cellSize.x > 0.0f) {
                column = CellIndex(std::ceil((newPos.x - gridOrigin.x) / cellSize.x - HalfPixelX()));
            }
            if (delta.y > 0.0f && cellSize.y > 0.0f) {
                row = CellIndex(std::ceil((newPos.y - gridOrigin.y) / cellSize.y - HalfPixelY()));
            }
            blocked = TileAt(column, row, tile) != nullptr;
        } else {
            math::Vec2 push;
            for (const auto& other : tiles) {
                if (other.get() != tile && Overlap(tile, other.get(), push)) {
                    blocked = true;
                    break;
                }
            }
        }
        if (blocked) {
            // A blocked move is undone as a whole; the tile does not slide up to the obstacle.
            tile->item->SetPos(pos, true);
        }
    }
    UpdateCell(tile);
    if (blocked || !checkCollisions || !pushes) {
        return;
    }
    // Every tile the move overlaps is pushed, not only those in the tile's own cell: a tile half a cell
    // ahead would otherwise be passed over and then pushed back the wrong way.
    for (const auto& owned : tiles) {
        HOMSliderTile* other = owned.get();
        if (other == tile || other->item == nullptr) {
            continue;
        }
        math::Vec2 push;
        // The other tile comes first, so the push carries it away from the moving one.
        if (!Overlap(other, tile, push)) {
            continue;
        }
        if (axisY || !CanMoveX(other)) {
            push.x = 0.0f;
        }
        if (axisX || !CanMoveY(other)) {
            push.y = 0.0f;
        }
        if (Length(push) > HalfPixelX()) {
            // Forced, so a pushed tile is still kept inside the bounds but pushes nothing further,
            // and the recursion ends after one level.
            MoveTile(other, push, true, true);
        }
    }
    // A pushed tile held by the edge stops the tile that pushes it.
    math::Vec2 push;
    for (const auto& other : tiles) {
        if (other.get() != tile && Overlap(tile, other.get(), push)) {
            tile->item->SetPos(pos, true);
            UpdateCell(tile);
            break;
        }
    }
}

void HOMMinigameSliderBase::SnapTile(HOMSliderTile* tile, bool snapOthers) {
    if (columns < 1 || rows < 1 || tile == nullptr || tile->item == nullptr) {
        return;
    }
    int column = 0;
    int row = 0;
    CellFromPosition(tile->item->GetPos(true), true, column, row);
    const math::Vec2 delta = CellPosition(column, row) - tile->item->GetPos(true);
    // A tile already within half a pixel of its cell is left alone.
    if (Length(delta) > HalfPixelX()) {
        // Snapping turns the collision check on, so this move can be refused and leave the tile
        // off its cell; Tick deals with that after a drop.
        MoveTile(tile, delta, true, false);
    }
    if (snapOthers && PushesOthers(tile)) {
        // Tiles pushed along during the drag may also stand between cells. Passing false keeps
        // them from snapping everyone again in turn.
        for (const auto& other : tiles) {
            if (other.get() != tile && other->item != nullptr) {
                SnapTile(other.get(), false);
            }
        }
    }
}

void HOMMinigameSliderBase::Start() {
    if (firstStart) {
        Shuffle();
        if (itemAnim) {
            for (const auto& tile : tiles) {
                if (tile->item != nullptr) {
                    itemAnim->OnItemPlaced(tile->item, 0, 0);
                }
            }
        }
        // Back from a child game the tiles stay where the player left them.
        firstStart = false;
    }
    HOMMinigameBase::Start();
}

void HOMMinigameSliderBase::ClearSelections() {
    Select(hovered, false);
    Select(dragged, false);
}

void HOMMinigameSliderBase::Stop() {
    // Must come before the list is cleared, as it still reaches the items through the tiles.
    ClearSelections();
    dragged = nullptr;
    hovered = nullptr;
    tiles.clear();
    HOMMinigameBase::Stop();
}

void HOMMinigameSliderBase::Tick(float dt) {
    const input::Mouse& mouse = input::Mouse::Instance();
    const bool held = mouse.IsButtonDown(input::Mouse::kLeft);
    const math::Vec2 pointer = mouse.GetPosition();
    if (IsEnding()) {
        // While the game is ending no tile can be picked; with ClickContinue a held button cuts
        // the delay short.
        if (record != nullptr && record->ClickContinue && held) {
            SkipEndDelay(true);
        }
        HOMMinigameBase::Tick(dt);
        return;
    }
    // A grid that could not be fitted locks the game: no tile is picked (it would be clamped onto
    // nothing).
    if (locked) {
        HOMMinigameBase::Tick(dt);
        return;
    }
    bool changed = false;
    if (dragged != nullptr && held) {
        if (!dragStarted) {
            const math::Vec2 moved = pointer - dragStart;
            const float pixel = screen::values.inverseWidth;
            // Squares are compared: the pointer has to go more than 4 pixels (4 x 4 = 16) from
            // where it was pressed, so a shaky click does not move the tile.
            dragStarted = moved.x * moved.x + moved.y * moved.y > 16.0f * pixel * pixel;
        }
        const math::Vec2 d = pointer - anchor;
        // The anchor moves only when the tile is moved, so tiny steps add up instead of being
        // lost, and the first move makes up for the distance covered before the drag began.
        if (dragStarted && Length(d) > HalfPixelX()) {
            // The axis is chosen once and holds until the tile is dropped.
            if (!FreeDrag() && !axisX && !axisY) {
                // Compared in pixels, so a mostly sideways drag picks the sideways axis on any screen.
                const float across = std::fabs(d.x * screen::values.Width());
                // On a 1600 by 900 screen a drag of 0.010 across and 0.015 down is 16 against 13.5
                // pixels, hence sideways, although the fractions alone would say down.
                const float down = std::fabs(d.y * screen::values.Height());
                if (CanMoveX(dragged) && across > down) {
                    axisX = true;
                } else if (CanMoveY(dragged)) {
                    axisY = true;
                }
            }
            MoveTile(dragged, d, false, false);
            anchor = pointer;
        }
    } else if (dragged != nullptr) {
        if (SnapsToGrid()) {
            SnapTile(dragged, true);
            // A snap that collided leaves the tile between cells, over its neighbour: it goes back.
            int column = 0;
            int row = 0;
            const math::Vec2 pos = dragged->item->GetPos(true);
            CellFromPosition(pos, true, column, row);
            if (columns >= 1 && rows >= 1 && Length(CellPosition(column, row) - pos) > HalfPixelX()) {
                // The position from the moment of picking is the one to return to, and the stored
                // cell has to follow it.
                dragged->item->SetPos(pickPosition, true);
                UpdateCell(dragged);
            }
        }
        // Judged after snapping, on the tile's final position.
        dragged->correct = IsTileCorrect(dragged);
        Select(dragged, false);
        dragged = nullptr;
        changed = true;
    }
    // Not an else: in the frame of a drop the tile under the pointer is looked up again at once.
    if (dragged == nullptr) {
        HOMSliderTile* under = nullptr;
        for (const auto& tile : tiles) {
            // With LockCorrect a tile in its right place cannot be hovered and so cannot be picked
            // up again.
            if (tile->item == nullptr || (lockCorrect && tile->correct)) {
                continue;
            }
            if (tile->item->HitTest(pointer)) {
                under = tile.get();
                break;
            }
        }
        if (under != hovered) {
            Select(hovered, false);
            hovered = under;
            Select(hovered, true);
        }
        if (hovered != nullptr && held) {
            // The selected look passes from hovered to dragged without being switched off, and
            // stays until the drop.
            dragged = hovered;
            hovered = nullptr;
            anchor = dragStart = pointer;
            pickPosition = dragged->item->GetPos(true);
            changed = true;
        }
    }
    if (changed) {
        // Reset on both pick and drop, so each drag passes the threshold and chooses its axis
        // afresh.
        axisX = axisY = dragStarted = false;
        RefreshUI();
    }
    HOMMinigameBase::Tick(dt);
}

bool HOMMinigameSliderBase::CheckDone() {
    // A tile still in hand cannot win the game, even if the layout happens to be right.
    if (dragged != nullptr) {
        return false;
    }
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (!done && AllCorrect()) {
        Complete();
    }
    // The win waits until whatever keeps the game busy is over; later calls come back here with
    // done already set.
    if (!done || IsBusy()) {
        return false;
    }
    ClearSelections();
    Win(false);
    if (itemAnim) {
        for (const auto& tile : tiles) {
            if (tile->item != nullptr) {
                itemAnim->OnItemRemoved(tile->item, 1, 0);
            }
        }
    }
    if (record != nullptr && record->ClickContinue && room != nullptr) {
        room->ShowMessage(room->GetClickToContinueText(), 4.0f, 0);
    }
    // Still false after the win: the game counts as done only when a later call finds the end
    // delay over.
    return false;
}

void HOMMinigameSliderBase::Solve() {
    if (IsEnding()) {
        return;
    }
    ClearSelections();
    Win(false);
}

void HOMMinigameSliderBase::OnClickEmpty() {
    if (IsEnding()) {
        SkipEndDelay(true);
    }
}

void HOMMinigameSliderBase::OnClickOutside() {
    // Leaving the board with a tile in hand must not count as a wish to exit.
    if (dragged != nullptr) {
        return;
    }
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    exitRequested = true;
}

void HOMMinigameSliderBase::RefreshUI() {
    if (panel == nullptr) {
        return;
    }
    if (!panel->HasItemList()) {
        panel->OnRefresh();
        return;
    }
    // The buffer only grows and is reused; the count passed to the panel says how many lines are
    // valid.
    if (listEntries.size() < tiles.size()) {
        listEntries.resize(tiles.size());
    }
    int count = 0;
    for (const auto& tile : tiles) {
        if (tile->item == nullptr || tile->item->data == nullptr) {
            continue;
        }
        // The count advances only for tiles with item data, so skipped tiles leave no gaps in the
        // list.
        HOMItemListEntry& line = listEntries[size_t(count++)];
        line = HOMItemListEntry();
        line.text = util::ToWide(tile->item->name);
        line.name = tile->item->data->Name;
        line.found = tile->correct;
    }
    panel->SetItemList(listEntries, count, false);
}

} // namespace hom
