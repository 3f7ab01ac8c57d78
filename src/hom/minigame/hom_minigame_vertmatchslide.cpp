/*
 * Runs a puzzle in which whole rows of tiles slide sideways and a column vanishes once its tiles
 * share a home column. BuildTiles makes the tiles, and Shuffle sorts them into slideRows and mixes
 * each row; busy stays set until then, so moves go straight to the base class. After that a drag
 * goes through MoveTile to MoveRow, and the release makes Tick call CheckMatch. A match only
 * records matchedColumn; the next Tick removes that column, closes the gap and tests again.
 * slideRows points at tiles owned by the tiles list.
 */
#include "hom/minigame/hom_minigame_vertmatchslide.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/random.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

void HOMMinigameVertMatchSlide::BuildTiles() {
    if (room != nullptr) {
        ForEachListItem(
            this, itemList,
            [this](const std::string& name, const ItemListRow& /*entry*/) {
                // A listed name without an item in the room is skipped and leaves no empty tile
                // behind.
                if (HOMItem* item = room->items.FindByName(name)) {
                    AddTile(item, int(tiles.size()));
                }
            },
            kListGroups | kListExpandGroups);
    }
    matchedColumn = -1;
    busy = true;
}

// Works from the item's initial position and not from tile->column, so the answer stays the same
// while the tile is shuffled, slid or moved up. A tile without an item reports column 0, so
// callers test the item first.
int HOMMinigameVertMatchSlide::HomeColumn(const HOMSliderTile* tile) const {
    int column = 0;
    int row = 0;
    if (tile != nullptr && tile->item != nullptr) {
        CellFromPosition(tile->item->initialPosition, false, column, row);
    }
    return column;
}

HOMSlideRow* HOMMinigameVertMatchSlide::RowOf(const HOMSliderTile* tile) {
    for (HOMSlideRow& row : slideRows) {
        if (std::find(row.tiles.begin(), row.tiles.end(), tile) != row.tiles.end()) {
            return &row;
        }
    }
    return nullptr;
}

void HOMMinigameVertMatchSlide::AddToRow(HOMSliderTile* tile) {
    if (tile == nullptr || tile->row < 0 || tile->row >= rows) {
        return;
    }
    // Rows missing before this one are created too, which keeps slideRows[n] the grid's row n: a
    // first tile in row 2 makes rows 0, 1 and 2.
    while (int(slideRows.size()) <= tile->row) {
        HOMSlideRow row;
        row.row = int(slideRows.size());
        slideRows.push_back(row);
    }
    slideRows[size_t(tile->row)].tiles.push_back(tile);
}

void HOMMinigameVertMatchSlide::Shuffle() {
    busy = true;
    slideRows.clear();
    for (const auto& tile : tiles) {
        tile->correct = true;
        if (tile->item == nullptr) {
            continue;
        }
        tile->item->SetVisible(true);
        tile->item->SetActive(true);
        // Mixing starts from the initial places, so a second shuffle does not build on the first,
        // and UpdateCell reads the row and column that AddToRow and the swaps below rely on.
        tile->item->SetPos(tile->item->initialPosition, true);
        SnapTile(tile.get(), false);
        UpdateCell(tile.get());
        AddToRow(tile.get());
    }
    const std::string name = record != nullptr ? record->Name : std::string();
    for (HOMSlideRow& row : slideRows) {
        std::vector<HOMSliderTile*>& list = row.tiles;
        // Each tile trades with a later one: every tile leaves its column.
        for (size_t i = 0; list.size() >= 2 && i + 1 < list.size(); ++i) {
            // The partner comes from the places after i: with 4 tiles and i = 1, the remainder is
            // taken by 2 and j is 2 or 3.
            const size_t j = i + 1 + size_t(util::Rand()) % (list.size() - 1 - i);
            const math::Vec2 at = list[i]->item->GetPos(true);
            list[i]->item->SetPos(list[j]->item->GetPos(true), true);
            list[j]->item->SetPos(at, true);
            // Columns trade together with positions, since no cell is worked out again after this;
            // the sort below then restores the column order within the row.
            std::swap(list[i]->column, list[j]->column);
        }
        std::stable_sort(list.begin(), list.end(), [](const HOMSliderTile* a, const HOMSliderTile* b) {
            return a->column < b->column;
        });
        // An empty row already satisfies AllCorrect, so such a layout counts as solved from the
        // start.
        if (list.empty()) {
            ELOG(MSG_WARNING) << "Warning! Minigame " << name << " has empty rows!!!";
        }
    }
    matchedColumn = -1;
    busy = false;
}

void HOMMinigameVertMatchSlide::Stop() {
    slideRows.clear();
    matchedColumn = -1;
    HOMMinigameSliderBase::Stop();
}

void HOMMinigameVertMatchSlide::MoveTile(HOMSliderTile* tile, math::Vec2 delta, bool snap, bool force) {
    // Building, snapping and forced moves concern a single tile. Only a plain drag after the
    // shuffle is turned into a move of the whole row.
    if (busy || snap || force) {
        HOMMinigameSliderBase::MoveTile(tile, delta, snap, force);
        return;
    }
    if (HOMSlideRow* row = RowOf(tile)) {
        MoveRow(*row, delta);
    }
}

void HOMMinigameVertMatchSlide::MoveRow(HOMSlideRow& row, math::Vec2 delta) {
    if (row.tiles.empty()) {
        return;
    }
    delta.y = 0.0f;
    // The row moves as one piece: held at the play area's edge by its leading tile.
    float low = 1.0e9f;
    float high = -1.0e9f;
    for (const HOMSliderTile* tile : row.tiles) {
        if (tile->item != nullptr) {
            low = std::min(low, tile->item->GetPos(true).x);
            high = std::max(high, tile->item->GetPos(true).x + tile->item->size.x);
        }
    }
    // Still inverted when no tile in the row has an item, so there is nothing to move.
    if (low > high) {
        return;
    }
    // The limits always include 0, so a row already past an edge is not pushed back by a drag.
    // With a play area from 0 to 10 and a row from 2 to 9, a delta of 3 becomes 1 and a delta of
    // -5 becomes -2.
    delta.x = std::clamp(delta.x, std::min(0.0f, playMin.x - low), std::max(0.0f, playMax.x - high));
    // Tiles move starting at the end that leads, so each one enters space its neighbour has
    // already left.
    if (delta.x < 0.0f) {
        for (HOMSliderTile* tile : row.tiles) {
            HOMMinigameSliderBase::MoveTile(tile, delta, false, false);
        }
    } else {
        for (auto it = row.tiles.rbegin(); it != row.tiles.rend(); ++it) {
            HOMMinigameSliderBase::MoveTile(*it, delta, false, false);
        }
    }
}

void HOMMinigameVertMatchSlide::SnapTile(HOMSliderTile* tile, bool snapOthers) {
    HOMMinigameSliderBase::SnapTile(tile, snapOthers);
    if (snapOthers && !busy) {
        CheckMatch(nullptr);
    }
}

bool HOMMinigameVertMatchSlide::CheckMatch(HOMSliderTile* tile) {
    if (tile == nullptr) {
        if (slideRows.empty()) {
            return false;
        }
        for (HOMSliderTile* first : slideRows.front().tiles) {
            if (CheckMatch(first)) {
                return true;
            }
        }
        return false;
    }
    if (tile->item == nullptr) {
        return false;
    }
    const int home = HomeColumn(tile);
    const HOMSlideRow* own = RowOf(tile);
    // The tile counts for its own row. Every other row must add one tile that stands in the same
    // column and has the same home, so three rows need a count of 3.
    size_t count = 1;
    for (const HOMSlideRow& row : slideRows) {
        if (&row == own) {
            continue;
        }
        for (const HOMSliderTile* other : row.tiles) {
            if (other->item != nullptr && other->column == tile->column) {
                if (HomeColumn(other) == home) {
                    ++count;
                }
                // A row has one tile per column, so a tile with another home settles this row
                // without looking further.
                break;
            }
        }
    }
    if (count != slideRows.size()) {
        return false;
    }
    matchedColumn = tile->column;
    return true;
}

void HOMMinigameVertMatchSlide::ForgetTile(HOMSliderTile* tile) {
    for (const auto& owned : tiles) {
        if (owned.get() == tile) {
            // Only the link to the item goes. The tile stays in the owning list, so pointers to it
            // remain valid.
            owned->item = nullptr;
            return;
        }
    }
}

void HOMMinigameVertMatchSlide::RemoveColumn(int column) {
    for (HOMSlideRow& row : slideRows) {
        auto it = std::find_if(row.tiles.begin(), row.tiles.end(),
                               [column](const HOMSliderTile* tile) { return tile->column == column; });
        if (it == row.tiles.end()) {
            continue;
        }
        HOMSliderTile* gone = *it;
        if (gone->item != nullptr) {
            gone->item->SetVisible(false);
            gone->item->ApplyState();
            gone->item->StoreRecord();
        }
        ForgetTile(gone);
        // The row is ordered by column, so everything after the erased tile stands to its right
        // and moves one column left: removing column 1 from 0, 1, 2, 3 leaves 0, 1, 2.
        it = row.tiles.erase(it);
        for (; it != row.tiles.end(); ++it) {
            HOMSliderTile* later = *it;
            --later->column;
            if (later->item != nullptr) {
                later->item->SetPos(CellPosition(later->column, later->row), true);
            }
        }
    }
}

void HOMMinigameVertMatchSlide::Tick(float dt) {
    if (matchedColumn >= 0) {
        // Selection, drag and hover are dropped before the removal, because they may refer to a
        // tile that is about to lose its item.
        ClearSelections();
        dragged = nullptr;
        hovered = nullptr;
        RemoveColumn(matchedColumn);
        matchedColumn = -1;
        RefreshUI();
        // Closing the gap can line up another column. It is removed on the next Tick, so a chain
        // goes one column per call.
        CheckMatch(nullptr);
    }
    const bool wasDragging = dragged != nullptr;
    HOMMinigameSliderBase::Tick(dt);
    // A released row is not snapped, so the release itself asks for a match.
    if (wasDragging && dragged == nullptr && !busy && matchedColumn < 0) {
        CheckMatch(nullptr);
    }
}

// One empty row is enough. Before Shuffle and after Stop there are no rows at all, and the answer
// is false.
bool HOMMinigameVertMatchSlide::AllCorrect() {
    for (const HOMSlideRow& row : slideRows) {
        if (row.tiles.empty()) {
            return true;
        }
    }
    return false;
}

} // namespace hom
