/*
 * Lays out a sliding picture, scrambles it, limits drags to free cells and tells when it is whole.
 * A tile's home cell is derived from its item's initial position, while column, row and the cached
 * correct flag describe where it stands now, so code that moves a tile must keep position, cell
 * and flag in step. Shuffle needs the tiles from BuildTiles and records the hole's home row, which
 * IsSolvable needs for its parity test. Hint uses that test to put one tile home and keep the rest
 * solvable.
 */
#include "hom/minigame/hom_minigame_pictureslide.h"

#include <algorithm>
#include <vector>

#include "foundation/log.h"
#include "foundation/random.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

void HOMMinigamePictureSlide::Load(const MinigameInfo* data) {
    HOMMinigameSliderBase::Load(data);
    // A missing parameter reads as -1 and so leaves the option off, as does 0.
    randomHole = GetParam("RandomHole", -1.0f) > 0.0f;
}

void HOMMinigamePictureSlide::BuildTiles() {
    if (room == nullptr) {
        return;
    }
    ForEachListItem(
        this, itemList,
        [this](const std::string& name, const ItemListRow& /*entry*/) {
            if (HOMItem* item = room->items.FindByName(name)) {
                AddTile(item, int(tiles.size()));
            }
        },
        kListGroups | kListExpandGroups);
}

void HOMMinigamePictureSlide::HomeCell(const HOMSliderTile* tile, int& column, int& row) const {
    column = row = 0;
    if (tile != nullptr && tile->item != nullptr) {
        CellFromPosition(tile->item->initialPosition, true, column, row);
    }
}

int HOMMinigamePictureSlide::HomeIndex(const HOMSliderTile* tile) const {
    int column = 0;
    int row = 0;
    HomeCell(tile, column, row);
    // Reading-order number of the home cell: column 2, row 1 on a grid 4 wide gives 2 + 4 * 1 = 6.
    return column + columns * row;
}

bool HOMMinigamePictureSlide::IsTileCorrect(HOMSliderTile* tile) {
    int column = 0;
    int row = 0;
    HomeCell(tile, column, row);
    return tile != nullptr && tile->column == column && tile->row == row;
}

void HOMMinigamePictureSlide::PlaceAt(HOMSliderTile* tile, int column, int row) {
    tile->item->SetPos(CellPosition(column, row), true);
    tile->column = column;
    tile->row = row;
    // Comes last because IsTileCorrect compares the tile's stored column and row, which must
    // already be the new ones.
    tile->correct = IsTileCorrect(tile);
}

HOMSliderTile* HOMMinigamePictureSlide::PickHoleNeighbour(int column, int row) {
    std::vector<HOMSliderTile*> neighbours;
    std::vector<HOMSliderTile*> correctOnes;
    for (const auto& tile : tiles) {
        if (tile->item == nullptr) {
            continue;
        }
        const int dc = tile->column - column;
        const int dr = tile->row - row;
        if ((dc == 0 && (dr == 1 || dr == -1)) || (dr == 0 && (dc == 1 || dc == -1))) {
            neighbours.push_back(tile.get());
            if (tile->correct) {
                correctOnes.push_back(tile.get());
            }
        }
    }
    // Moving a tile that is still at home adds disorder, while taking just any neighbour would
    // more often undo earlier slides.
    const std::vector<HOMSliderTile*>& pool = correctOnes.empty() ? neighbours : correctOnes;
    if (pool.empty()) {
        return nullptr;
    }
    return pool[size_t(util::Rand()) % pool.size()];
}

void HOMMinigamePictureSlide::Shuffle() {
    shuffleMoves = 0;
    for (const auto& tile : tiles) {
        tile->correct = true;
        if (tile->item == nullptr) {
            continue;
        }
        tile->item->SetVisible(true);
        tile->item->SetActive(true);
        tile->item->SetPos(tile->item->initialPosition, true);
        SnapTile(tile.get(), false);
        UpdateCell(tile.get());
    }
    int holeColumn = -1;
    int holeRow = -1;
    if (randomHole && !tiles.empty()) {
        const size_t at = size_t(util::Rand()) % tiles.size();
        HOMSliderTile* taken = tiles[at].get();
        holeItem = taken->item;
        holeColumn = taken->column;
        holeRow = taken->row;
        // The erase below destroys the tile, so the hover pointer must be dropped first; its item
        // and cell are already copied.
        if (hovered == taken) {
            hovered = nullptr;
        }
        tiles.erase(tiles.begin() + long(at));
        if (holeItem != nullptr) {
            holeItem->SetVisible(false);
        } else {
            holeColumn = holeRow = -1;
        }
    } else {
        for (int row = 0; row < rows && holeColumn < 0; ++row) {
            for (int column = 0; column < columns; ++column) {
                if (TileAt(column, row, nullptr) == nullptr) {
                    holeColumn = column;
                    holeRow = row;
                    break;
                }
            }
        }
    }
    if (holeColumn < 0) {
        ELOG(MSG_WARNING) << "Warning! Could not get a proper hole slot for minigame "
                          << (record != nullptr ? record->Name : std::string()) << " !!!";
        return;
    }
    homeHoleRow = holeRow;
    // Only legal slides, so the picture stays solvable.
    int movesLeft = kShuffleMoves;
    int extensionsLeft = kShuffleExtensions;
    // Each round uses up a move even when no tile can slide, so the loop ends. The extensions cap
    // it at 25 + 10 * 5 = 75 rounds.
    do {
        --movesLeft;
        if (HOMSliderTile* tile = PickHoleNeighbour(holeColumn, holeRow)) {
            const int fromColumn = tile->column;
            const int fromRow = tile->row;
            PlaceAt(tile, holeColumn, holeRow);
            holeColumn = fromColumn;
            holeRow = fromRow;
            ++shuffleMoves;
        }
        if (movesLeft == 0 && extensionsLeft > 0) {
            const long correct =
                std::count_if(tiles.begin(), tiles.end(), [](const auto& t) { return t->correct; });
            // With at least a quarter of the tiles at home the shuffle goes on: of 15 tiles, 4
            // correct gives 16 >= 15 and five more rounds, while 3 gives 12 and stops.
            if (4 * correct >= long(tiles.size())) {
                --extensionsLeft;
                movesLeft += kExtensionMoves;
            }
        }
    } while (movesLeft > 0);
}

bool HOMMinigamePictureSlide::AllCorrect() {
    for (const auto& tile : tiles) {
        if (!tile->correct) {
            return false;
        }
    }
    // Success has a side effect: the item taken out for the hole returns to its place and its
    // SHOW_ITEM actions run. Its tile is no longer in the list, so the loop above does not check
    // it.
    if (holeItem != nullptr) {
        holeItem->SetPos(holeItem->initialPosition, true);
        holeItem->RunActions("SHOW_ITEM");
    }
    return true;
}

void HOMMinigamePictureSlide::Solve() {
    if (IsEnding()) {
        return;
    }
    ClearSelections();
    dragged = nullptr;
    hovered = nullptr;
    for (const auto& tile : tiles) {
        tile->correct = true;
        if (tile->item != nullptr) {
            tile->item->SetPos(tile->item->initialPosition, true);
            UpdateCell(tile.get());
        }
    }
}

void HOMMinigamePictureSlide::SwapTiles(HOMSliderTile* a, HOMSliderTile* b) {
    if (a == nullptr || b == nullptr || a->item == nullptr || b->item == nullptr) {
        return;
    }
    const math::Vec2 at = a->item->GetPos(true);
    a->item->SetPos(b->item->GetPos(true), true);
    b->item->SetPos(at, true);
    std::swap(a->column, b->column);
    std::swap(a->row, b->row);
    a->correct = IsTileCorrect(a);
    b->correct = IsTileCorrect(b);
}

bool HOMMinigamePictureSlide::IsSolvable() const {
    std::vector<const HOMSliderTile*> placed;
    long rowSum = 0;
    for (const auto& tile : tiles) {
        placed.push_back(tile.get());
        rowSum += tile->row;
    }
    long inversions = 0;
    // Counts pairs where the tile standing earlier in reading order belongs later. Each pair is
    // visited both ways round, but the position test lets only one of them count.
    for (const HOMSliderTile* s : placed) {
        for (const HOMSliderTile* r : placed) {
            if (s->column + columns * s->row < r->column + columns * r->row && HomeIndex(s) > HomeIndex(r)) {
                ++inversions;
            }
        }
    }
    // The row sum of a full grid less the tiles' rows leaves the hole's row, given exactly one
    // hole: on 4 x 4 the full sum is 6 * 4 = 24, and a tile sum of 21 puts the hole in row 3.
    const long holeRow = long(rows) * (rows - 1) / 2 * columns - rowSum;
    // With the picture whole, both hole rows are equal and there are no inversions, so the sum is
    // even. On an even width a sideways slide changes neither term and a vertical one changes both
    // by an odd amount, so legal slides keep it even.
    return (inversions + holeRow + homeHoleRow) % 2 == 0;
}

int HOMMinigamePictureSlide::Hint(int /*mode*/) {
    if (columns != 4 || rows != 4 || !IsSolvable() || IsEnding() || done) {
        return 0;
    }
    HOMSliderTile* chosen = nullptr;
    // The wrong tile with the lowest home index is chosen, so hints fill the picture in reading
    // order.
    for (const auto& tile : tiles) {
        if (tile->item != nullptr && !tile->correct &&
            (chosen == nullptr || HomeIndex(tile.get()) < HomeIndex(chosen))) {
            chosen = tile.get();
        }
    }
    if (chosen == nullptr) {
        return 0;
    }
    int homeColumn = 0;
    int homeRow = 0;
    HomeCell(chosen, homeColumn, homeRow);
    // Exchanging two tiles flips the parity, so this branch needs a second exchange below; a move
    // into the hole may keep it.
    if (HOMSliderTile* occupant = TileAt(homeColumn, homeRow, chosen)) {
        SwapTiles(chosen, occupant);
    } else {
        chosen->item->SetPos(chosen->item->initialPosition, true);
        chosen->column = homeColumn;
        chosen->row = homeRow;
        chosen->correct = IsTileCorrect(chosen);
    }
    if (room != nullptr) {
        room->HintItems({chosen->item});
    }
    if (IsSolvable()) {
        return 0;
    }
    // Exchanging two tiles next to each other in reading order puts the parity right again.
    HOMSliderTile* pairA = nullptr;
    HOMSliderTile* pairB = nullptr;
    bool bothWrong = false;
    // The hinted tile is left out so that it stays home. A pair with both tiles wrong ends the
    // search; otherwise the last pair found is used, which may move a correct tile away.
    for (auto s = tiles.rbegin(); s != tiles.rend() && !bothWrong; ++s) {
        for (auto r = tiles.rbegin(); r != tiles.rend(); ++r) {
            HOMSliderTile* a = s->get();
            HOMSliderTile* b = r->get();
            if (a == b || a == chosen || b == chosen || a->item == nullptr || b->item == nullptr) {
                continue;
            }
            const int ia = a->column + columns * a->row;
            const int ib = b->column + columns * b->row;
            if (ib - ia != 1) {
                continue;
            }
            pairA = a;
            pairB = b;
            if (!a->correct && !b->correct) {
                bothWrong = true;
                break;
            }
        }
    }
    if (pairA == nullptr) {
        ELOG(MSG_ERROR) << "Seems like this algorithm is not always correct.";
        return 0;
    }
    SwapTiles(pairA, pairB);
    if (!IsSolvable()) {
        ELOG(MSG_ERROR) << "Seems like this algorithm is not always correct.";
    }
    return 2;
}

void HOMMinigamePictureSlide::FreeRun(int column, int row, bool horizontal, const HOMSliderTile* except,
                                      int& low, int& high) const {
    low = high = horizontal ? column : row;
    const int limit = horizontal ? columns : rows;
    // The moving tile is passed as the exception so that it does not block itself. With it in
    // column 1 and only column 2 free, the run is 1 to 2.
    auto free = [&](int at) {
        return horizontal ? TileAt(at, row, except) == nullptr : TileAt(column, at, except) == nullptr;
    };
    while (low - 1 >= 0 && free(low - 1)) {
        --low;
    }
    while (high + 1 < limit && free(high + 1)) {
        ++high;
    }
}

void HOMMinigamePictureSlide::MoveTile(HOMSliderTile* tile, math::Vec2 delta, bool snap, bool force) {
    HOMMinigameSliderBase::MoveTile(tile, delta, snap, force);
    if (snap || force || tile == nullptr || tile->item == nullptr || tile != dragged || columns < 1 ||
        rows < 1) {
        return;
    }
    int column = 0;
    int row = 0;
    // The limits start from the picked-up cell, not the current one, so a fast drag cannot jump a
    // neighbour and then count the free cells beyond it.
    CellFromPosition(pickPosition, true, column, row);
    const math::Vec2 home = CellPosition(column, row);
    math::Vec2 pos = tile->item->GetPos(true);
    int low = 0;
    int high = 0;
    if (!axisY) {
        FreeRun(column, row, true, tile, low, high);
        pos.x = std::clamp(pos.x, CellPosition(low, row).x, CellPosition(high, row).x);
        pos.y = home.y;
    } else {
        FreeRun(column, row, false, tile, low, high);
        pos.y = std::clamp(pos.y, CellPosition(column, low).y, CellPosition(column, high).y);
        pos.x = home.x;
    }
    tile->item->SetPos(pos, true);
    // The base move ran before the clamping, so the cell is worked out again from the final
    // position.
    UpdateCell(tile);
}

} // namespace hom
