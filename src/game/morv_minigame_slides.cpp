/*
 * Works out which tile or shelf the player should drag next in two sliding puzzles and rings it.
 * For the picture, NextSlide copies the live tiles into a SlideSearch as plain cell numbers, and
 * the tile number that search returns is turned back into a tile; without one, the framework's own
 * hint answers. The shelves need no deep search: NextShift compares the ways to line up one town
 * and keeps the one moving the fewest shelves. Both are const and only plan a move; the player
 * still makes it.
 */
#include "game/morv_minigame_slides.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "hom/minigame/hom_minigame_factory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace {

template <typename T> hom::HOMMinigameBase* MakeSlideKind(hom::HOMRoom* room) {
    return new T(room);
}

// A board of cells, each holding a tile's index or -1 when free; a slide moves a tile onto a free cell
// beside it. Deepening searches bounded by the tiles' distances from home find a shortest way.
class SlideSearch {
public:
    static constexpr int kFound = -1;

    int columns = 0;
    int rows = 0;
    std::vector<int> cells;
    // The reverse of cells: cells[at[tile]] is tile, so Search has to change the two together.
    std::vector<int> at;
    std::vector<int> home;
    // A tile on its home cell cannot be picked.
    bool lockHome = false;
    // Counts positions over all bounds together. The counter is never reset, so one object serves
    // one search.
    size_t limit = 0;

    // The tile that moves first on a shortest way home; -1 when home already, when no way is found or
    // when the search gives up.
    int FirstSlide() {
        int distance = 0;
        for (size_t tile = 0; tile < at.size(); ++tile) {
            distance += Distance(int(tile), at[tile]);
        }
        if (distance == 0) {
            return -1;
        }
        // A slide changes the distance by exactly one, so the sum of distances never exceeds the
        // slides needed, and the first bound that succeeds is the shortest way. From distance 3, a
        // slide away from home gives 1 + 4 = 5, the next bound to try.
        for (int bound = distance;;) {
            const int next = Search(0, bound, distance, -1, -1);
            if (next == kFound) {
                return first;
            }
            // INT_MAX without giving up means that the bound cut no branch, so a larger one would
            // find nothing either.
            if (gaveUp || next == INT_MAX) {
                return -1;
            }
            bound = next;
        }
    }

private:
    // Cells are numbered row by row: with 3 columns, cell 7 is column 1, row 2, which is three
    // slides from a home on cell 0.
    int Distance(int tile, int cell) const {
        const int to = home[size_t(tile)];
        return std::abs(cell % columns - to % columns) + std::abs(cell / columns - to / columns);
    }

    // kFound, or the least length above the bound that a way through here needs.
    int Search(int depth, int bound, int distance, int lastTile, int lastFrom) {
        if (depth + distance > bound) {
            return depth + distance;
        }
        if (distance == 0) {
            return kFound;
        }
        if (++visited > limit) {
            gaveUp = true;
            return INT_MAX;
        }
        int least = INT_MAX;
        static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int cell = 0; cell < columns * rows; ++cell) {
            if (cells[size_t(cell)] >= 0) {
                continue;
            }
            // A step leads from the free cell to the tile that would fill it, so {1, 0} tries the
            // right-hand neighbour, which would move left.
            for (const auto& step : kSteps) {
                const int column = cell % columns + step[0];
                const int row = cell / columns + step[1];
                if (column < 0 || column >= columns || row < 0 || row >= rows) {
                    continue;
                }
                const int from = column + columns * row;
                const int tile = cells[size_t(from)];
                // Besides free neighbours and locked tiles, the slide that would merely undo the
                // last one is passed over. At depth 0 lastTile is -1, so nothing counts as
                // undoing.
                if (tile < 0 || (tile == lastTile && cell == lastFrom) ||
                    (lockHome && home[size_t(tile)] == from)) {
                    continue;
                }
                // Only this tile's share of the sum changes: going from two cells off to one turns
                // a distance of 5 into 5 - 2 + 1 = 4.
                const int moved = distance - Distance(tile, from) + Distance(tile, cell);
                cells[size_t(cell)] = tile;
                cells[size_t(from)] = -1;
                at[size_t(tile)] = cell;
                const int got = Search(depth + 1, bound, moved, tile, from);
                // The board is put back before the result is looked at, so the next step and the
                // level above find it unchanged.
                cells[size_t(from)] = tile;
                cells[size_t(cell)] = -1;
                at[size_t(tile)] = from;
                if (got == kFound) {
                    if (depth == 0) {
                        first = tile;
                    }
                    return kFound;
                }
                if (gaveUp) {
                    return INT_MAX;
                }
                least = std::min(least, got);
            }
        }
        return least;
    }

    size_t visited = 0;
    bool gaveUp = false;
    int first = -1;
};

} // namespace

// --- the sliding picture

hom::HOMSliderTile* MORVMinigameTileSlide::NextSlide() const {
    // Each side is checked before the product is formed, so the product cannot overflow, and the
    // search never divides by zero columns.
    if (columns < 1 || rows < 1 || columns > kMaxCells || rows > kMaxCells || columns * rows > kMaxCells) {
        return nullptr;
    }
    SlideSearch search;
    search.columns = columns;
    search.rows = rows;
    search.cells.assign(size_t(columns * rows), -1);
    search.lockHome = lockCorrect;
    search.limit = kMaxPositions;
    std::vector<hom::HOMSliderTile*> placed;
    std::vector<bool> homeTaken(size_t(columns * rows), false);
    for (const auto& tile : tiles) {
        // The cell of a tile without an item stays -1 and counts as free.
        if (tile->item == nullptr) {
            continue;
        }
        int homeColumn = 0;
        int homeRow = 0;
        HomeCell(tile.get(), homeColumn, homeRow);
        // Only tiles standing each on a cell of their own, with a home of their own, are read.
        if (tile->column < 0 || tile->column >= columns || tile->row < 0 || tile->row >= rows ||
            homeColumn < 0 || homeColumn >= columns || homeRow < 0 || homeRow >= rows) {
            return nullptr;
        }
        const int cell = tile->column + columns * tile->row;
        const int home = homeColumn + columns * homeRow;
        if (search.cells[size_t(cell)] >= 0 || homeTaken[size_t(home)]) {
            return nullptr;
        }
        homeTaken[size_t(home)] = true;
        // A tile's number is its index in placed; at, home and placed grow together so that the
        // number fits all three.
        search.cells[size_t(cell)] = int(placed.size());
        search.at.push_back(cell);
        search.home.push_back(home);
        placed.push_back(tile.get());
    }
    const int first = search.FirstSlide();
    return first >= 0 ? placed[size_t(first)] : nullptr;
}

int MORVMinigameTileSlide::Hint(int mode) {
    if (done || IsEnding() || room == nullptr || dragged != nullptr) {
        return 0;
    }
    hom::HOMSliderTile* next = NextSlide();
    if (next == nullptr) {
        return hom::HOMMinigamePictureSlide::Hint(mode);
    }
    room->HintItem(next->item, 0);
    return 2;
}

// --- the sliding shelves

bool MORVMinigameShelfSlide::NextShift(hom::HOMSliderTile*& tile, int& column,
                                       std::vector<hom::HOMSliderTile*>& lined) const {
    tile = nullptr;
    column = 0;
    lined.clear();
    if (busy || slideRows.empty() || cellSize.x <= 0.0f) {
        return false;
    }
    // An empty shelf can complete no town, and front() below needs a first tile.
    for (const hom::HOMSlideRow& row : slideRows) {
        if (row.tiles.empty()) {
            return false;
        }
    }
    // A shelf keeps inside the play area: the columns its first sticker may stand in.
    constexpr float kSlack = 0.01f;
    // The slack absorbs rounding: a quotient of 2.000001 still gives column 2, not 3. With lowest
    // 0 and past 6, a shelf of four may start in columns 0 to 2.
    const int lowest = int(std::ceil((playMin.x - gridOrigin.x) / cellSize.x - kSlack));
    const int past = int(std::floor((playMax.x - gridOrigin.x) / cellSize.x + kSlack));
    int fewest = INT_MAX;
    for (const hom::HOMSliderTile* top : slideRows.front().tiles) {
        const int town = HomeColumn(top);
        std::vector<hom::HOMSliderTile*> ofTown;
        // One sticker is taken from each shelf in order, so ofTown[r] belongs to shelf r once the
        // sizes match. A town missing from a shelf is dropped.
        for (const hom::HOMSlideRow& row : slideRows) {
            for (hom::HOMSliderTile* other : row.tiles) {
                if (HomeColumn(other) == town) {
                    ofTown.push_back(other);
                    break;
                }
            }
        }
        if (ofTown.size() != slideRows.size()) {
            continue;
        }
        // Lined up in the column of one of the town's stickers, the fewest shelves moving.
        for (const hom::HOMSliderTile* target : ofTown) {
            const int to = target->column;
            int moves = 0;
            bool fits = true;
            for (size_t r = 0; r < slideRows.size() && fits; ++r) {
                if (ofTown[r]->column == to) {
                    continue;
                }
                ++moves;
                // The whole shelf shifts with its sticker: if the first tile is in column 1 and
                // the sticker goes from 3 to 5, the shelf then starts at 1 + 5 - 3 = 3.
                const int start = slideRows[r].tiles.front()->column + to - ofTown[r]->column;
                fits = start >= lowest && start + int(slideRows[r].tiles.size()) <= past;
            }
            if (!fits || moves >= fewest) {
                continue;
            }
            fewest = moves;
            column = to;
            tile = nullptr;
            lined.clear();
            for (hom::HOMSliderTile* sticker : ofTown) {
                if (sticker->column == to) {
                    lined.push_back(sticker);
                } else if (tile == nullptr) {
                    // Only the first sticker out of line is named; the others that must move are
                    // left for later hints.
                    tile = sticker;
                }
            }
            // Lined up already: the next release takes the column off.
            if (tile == nullptr) {
                tile = lined.front();
                lined.erase(lined.begin());
            }
        }
    }
    return tile != nullptr;
}

int MORVMinigameShelfSlide::Hint(int /*mode*/) {
    if (done || IsEnding() || busy || room == nullptr || dragged != nullptr || matchedColumn >= 0) {
        return 0;
    }
    hom::HOMSliderTile* tile = nullptr;
    int column = 0;
    std::vector<hom::HOMSliderTile*> lined;
    if (!NextShift(tile, column, lined) || tile->item == nullptr) {
        return 0;
    }
    std::vector<hom::HOMItem*> shown;
    for (const hom::HOMSliderTile* sticker : lined) {
        shown.push_back(sticker->item);
    }
    if (!shown.empty()) {
        room->HintItems(shown);
    }
    room->HintItem(tile->item, 0);
    return 2;
}

void RegisterMORVSlideKinds(hom::HOMMinigameFactory& factory) {
    factory.Register("shelf_slide", &MakeSlideKind<MORVMinigameShelfSlide>, false);
    factory.Register("tile_slide", &MakeSlideKind<MORVMinigameTileSlide>, false);
}
