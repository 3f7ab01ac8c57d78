// The slide and layer kinds. The sliding picture: the shuffle's legal slides (25 to 75 of them, always
// solvable), the hole, the solvability rule, the 4 x 4 hint and its repair, drags that cannot pass over a
// tile, the missing tile's return. The sliding rows: the shuffle moving every tile off its column, rows
// dragged as one, a lined-up column removed after a release and the rest cascading. The layer groups:
// the rotation of layers, the grouping test, deals that never read as grouped and the entries left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "hom/minigame/hom_minigame_layergroup.h"
#include "hom/minigame/hom_minigame_pictureslide.h"
#include "hom/minigame/hom_minigame_vertmatchslide.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "test_ho_fixture.h"

namespace {

using hom::HOMMinigamePictureSlide;
using hom::HOMSliderTile;

constexpr float kCell = 0.1f;
const math::Vec2 kOrigin(0.2f, 0.1f);

math::Vec2 CellAt(int column, int row) {
    return kOrigin + math::Vec2(float(column) * kCell, float(row) * kCell);
}

// A room that notes the items it was asked to hint.
class HintRoom : public hom::HOMRoom {
public:
    void HintItems(const std::vector<hom::HOMItem*>& list) override {
        for (hom::HOMItem* item : list) {
            hinted.push_back(item->name);
        }
    }
    std::vector<std::string> hinted;
};

class SlideKindsTest : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        screen::ResetScreenValues();
        ReleaseMouse();
    }
    void TearDown() override {
        ReleaseMouse();
        SceneFixture::TearDown();
    }
    // A picture of `count` tiles t0.. laid row by row on a grid `columns` wide from kOrigin.
    HOMMinigamePictureSlide* Picture(int columns, int count, const std::string& fields = "") {
        games.clear();
        room = std::make_unique<HintRoom>();
        room->name = "scene";
        std::string items;
        std::string list;
        for (int i = 0; i < count; ++i) {
            const std::string name = "t" + std::to_string(i);
            items += "{ Name = '" + name + "', IsVisible = true, IsActive = true },\n";
            list += "{ Name = 'ps', Item = '" + name + "' },\n";
        }
        WriteTables(items, list,
                    "{ Name = 'ps', Type = 'pictureslide', ItemList = 'ps'" +
                        (fields.empty() ? "" : ", " + fields) + " }");
        for (int i = 0; i < count; ++i) {
            hom::HOMItem* item = AddItem("t" + std::to_string(i));
            item->visible = item->active = true;
            item->position = item->initialPosition = CellAt(i % columns, i / columns);
            item->size = math::Vec2(kCell, kCell);
        }
        return MakeGame<HOMMinigamePictureSlide>("ps");
    }
    // Tiles rR_cC (home row R, column C) on a grid of the given size, over a full-screen backdrop that
    // is not listed (the rows slide within the play area).
    hom::HOMMinigameVertMatchSlide* Rows(int columns, int rowCount) {
        games.clear();
        room = std::make_unique<HintRoom>();
        room->name = "scene";
        std::string items = "{ Name = 'bg', IsVisible = true },\n";
        std::string list;
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columns; ++c) {
                const std::string name = "r" + std::to_string(r) + "_c" + std::to_string(c);
                items += "{ Name = '" + name + "', IsVisible = true, IsActive = true },\n";
                list += "{ Name = 'vm', Item = '" + name + "' },\n";
            }
        }
        WriteTables(items, list, "{ Name = 'vm', Type = 'vertmatchslide', ItemList = 'vm' }");
        hom::HOMItem* bg = AddItem("bg");
        bg->position = bg->initialPosition = math::Vec2(0.0f, 0.0f);
        bg->size = math::Vec2(1.0f, 1.0f);
        bg->active = false;
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columns; ++c) {
                hom::HOMItem* item = AddItem("r" + std::to_string(r) + "_c" + std::to_string(c));
                item->visible = item->active = true;
                item->position = item->initialPosition = CellAt(c, r);
                item->size = math::Vec2(kCell, kCell);
            }
        }
        return MakeGame<hom::HOMMinigameVertMatchSlide>("vm");
    }
    // Each row's tiles by home column, in the order they stand from column `first[row]` on.
    static void Lay(hom::HOMMinigameVertMatchSlide& game, const std::vector<std::vector<int>>& homes,
                    const std::vector<int>& first) {
        for (size_t r = 0; r < homes.size(); ++r) {
            hom::HOMSlideRow& row = game.slideRows[r];
            std::vector<hom::HOMSliderTile*> laid;
            for (size_t i = 0; i < homes[r].size(); ++i) {
                for (hom::HOMSliderTile* tile : row.tiles) {
                    if (game.HomeColumn(tile) == homes[r][i]) {
                        tile->column = first[r] + int(i);
                        tile->item->SetPos(CellAt(tile->column, int(r)), true);
                        laid.push_back(tile);
                    }
                }
            }
            row.tiles = laid;
        }
    }
    // Each row's home columns in column order, with the first tile's column: "0123@0|...".
    static std::string Describe(hom::HOMMinigameVertMatchSlide& game) {
        std::string text;
        for (const hom::HOMSlideRow& row : game.slideRows) {
            text += &row == &game.slideRows.front() ? "" : "|";
            for (const hom::HOMSliderTile* tile : row.tiles) {
                text += std::to_string(game.HomeColumn(tile));
            }
            if (!row.tiles.empty()) {
                text += "@" + std::to_string(row.tiles.front()->column);
            }
        }
        return text;
    }
    HintRoom& Hints() { return static_cast<HintRoom&>(*room); }
    static HOMSliderTile* Tile(HOMMinigamePictureSlide& game, const std::string& name) {
        for (const auto& tile : game.tiles) {
            if (tile->item != nullptr && tile->item->name == name) {
                return tile.get();
            }
        }
        return nullptr;
    }
    // Tile tN stands on the given cell (index = column + columns x row), its item there too.
    static void Arrange(HOMMinigamePictureSlide& game, const std::vector<int>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            HOMSliderTile* tile = Tile(game, "t" + std::to_string(i));
            tile->column = cells[i] % game.columns;
            tile->row = cells[i] / game.columns;
            tile->item->SetPos(CellAt(tile->column, tile->row), true);
            tile->correct = game.IsTileCorrect(tile);
        }
    }
    static std::vector<int> Cells(HOMMinigamePictureSlide& game, int count) {
        std::vector<int> cells;
        for (int i = 0; i < count; ++i) {
            const HOMSliderTile* tile = Tile(game, "t" + std::to_string(i));
            cells.push_back(tile != nullptr ? tile->column + game.columns * tile->row : -1);
        }
        return cells;
    }
    // Solvable by slides, worked out apart from the game's own rule: the parity of the whole board's
    // permutation (hole included) must equal the parity of the hole's distance from its home cell.
    static bool SolvableBySlides(HOMMinigamePictureSlide& game, int homeHole) {
        const int cellCount = game.columns * game.rows;
        std::vector<int> homeOf(size_t(cellCount), -1);
        int hole = -1;
        for (const auto& tile : game.tiles) {
            homeOf[size_t(tile->column + game.columns * tile->row)] = game.HomeIndex(tile.get());
        }
        for (int cell = 0; cell < cellCount; ++cell) {
            if (homeOf[size_t(cell)] < 0) {
                hole = cell;
                homeOf[size_t(cell)] = homeHole;
            }
        }
        int transpositions = 0;
        std::vector<bool> seen(size_t(cellCount), false);
        for (int start = 0; start < cellCount; ++start) {
            int length = 0;
            for (int at = start; !seen[size_t(at)]; at = homeOf[size_t(at)]) {
                seen[size_t(at)] = true;
                ++length;
            }
            transpositions += length > 0 ? length - 1 : 0;
        }
        const int distance = std::abs(hole % game.columns - homeHole % game.columns) +
                             std::abs(hole / game.columns - homeHole / game.columns);
        return transpositions % 2 == distance % 2;
    }
    static void ReleaseMouse() {
        for (auto& button : input::Mouse::Instance().buttons) {
            button.down = false;
        }
        input::Mouse::Instance().position = math::Vec2(0.0f, 0.0f);
    }
    static void PointAt(const math::Vec2& point) { input::Mouse::Instance().position = point; }
    static void Press(bool down) { input::Mouse::Instance().buttons[input::Mouse::kLeft].down = down; }
    static bool Near(const math::Vec2& a, const math::Vec2& b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
    }
};

TEST_F(SlideKindsTest, TheShuffleMakesTwentyFiveToSeventyFiveSlidesAndStaysSolvable) {
    struct Case {
        const char* name;
        int columns;
        int count;
        bool randomHole;
    };
    const Case cases[] = {
        {"3 x 3, 8 tiles", 3, 8, false},   {"3 x 3, a random tile taken out", 3, 9, true},
        {"4 x 4, 15 tiles", 4, 15, false}, {"4 x 4, a random tile taken out", 4, 16, true},
        {"2 x 2, 3 tiles", 2, 3, false},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            util::SeedRand(seed);
            HOMMinigamePictureSlide* game =
                Picture(c.columns, c.count, c.randomHole ? "Parameters = 'RandomHole[1]'" : "");
            game->Start();
            const int tileCount = c.randomHole ? c.count - 1 : c.count;
            ASSERT_EQ(int(game->tiles.size()), tileCount);
            EXPECT_EQ(game->holeItem != nullptr, c.randomHole);
            if (game->holeItem != nullptr) {
                EXPECT_FALSE(game->holeItem->visible);
            }
            EXPECT_GE(game->shuffleMoves, 25);
            EXPECT_LE(game->shuffleMoves, 75);
            EXPECT_EQ(game->shuffleMoves % 5, 0);
            // Extended only while a quarter or more of the tiles stood right.
            const long correct = std::count_if(game->tiles.begin(), game->tiles.end(),
                                               [](const auto& t) { return t->correct; });
            EXPECT_TRUE(game->shuffleMoves == 75 || 4 * correct < tileCount) << game->shuffleMoves;
            // Every tile on a cell of its own, its item there.
            std::vector<int> taken;
            for (const auto& tile : game->tiles) {
                EXPECT_TRUE(Near(tile->item->position, CellAt(tile->column, tile->row))) << tile->item->name;
                EXPECT_EQ(tile->correct, game->IsTileCorrect(tile.get()));
                taken.push_back(tile->column + c.columns * tile->row);
            }
            std::sort(taken.begin(), taken.end());
            EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end());
            // The first hole: the free cell after the tiles, or the missing tile's own cell.
            int homeHole = c.count;
            if (game->holeItem != nullptr) {
                int column = 0;
                int row = 0;
                game->CellFromPosition(game->holeItem->initialPosition, true, column, row);
                homeHole = column + c.columns * row;
            }
            EXPECT_EQ(game->homeHoleRow, homeHole / c.columns);
            EXPECT_TRUE(SolvableBySlides(*game, homeHole));
            if (c.columns == 4) {
                EXPECT_TRUE(game->IsSolvable());
            }
        }
    }
}

TEST_F(SlideKindsTest, TheRandomHoleComesBackWhenThePictureIsWhole) {
    util::SeedRand(4);
    HOMMinigamePictureSlide* game = Picture(3, 9, "Parameters = 'RandomHole[1]'");
    game->Start();
    hom::HOMItem* hole = game->holeItem;
    ASSERT_NE(hole, nullptr);
    // The missing tile's own cell was the first hole: a slide puzzle solved puts the hole back there.
    int column = 0;
    int row = 0;
    game->CellFromPosition(hole->initialPosition, true, column, row);
    EXPECT_EQ(game->homeHoleRow, row);
    EXPECT_FALSE(game->CheckDone());
    EXPECT_FALSE(game->done);
    game->Solve();
    game->CheckDone();
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(Near(hole->position, hole->initialPosition));
    for (const auto& tile : game->tiles) {
        EXPECT_TRUE(Near(tile->item->position, tile->item->initialPosition));
    }
}

TEST_F(SlideKindsTest, NoFreeCellMeansNoShuffle) {
    rooms_test::LogCapture log;
    HOMMinigamePictureSlide* game = Picture(3, 9);
    game->Start();
    EXPECT_EQ(log.Count("Warning! Could not get a proper hole slot for minigame ps !!!"), 1);
    EXPECT_EQ(game->shuffleMoves, 0);
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

TEST_F(SlideKindsTest, SolvabilityFollowsTheParityRuleOfEvenWidths) {
    struct Case {
        const char* name;
        // The cells of t0..t14 on the 4 x 4 board (home: t_n on cell n, the hole on 15).
        std::vector<int> cells;
        bool solvable;
    };
    std::vector<int> solved(15);
    for (int i = 0; i < 15; ++i) {
        solved[size_t(i)] = i;
    }
    std::vector<int> oneSlide = solved;
    oneSlide[14] = 15;
    std::vector<int> upSlide = solved;
    upSlide[11] = 15;
    std::vector<int> swapped = solved;
    std::swap(swapped[0], swapped[1]);
    std::vector<int> swappedAndSlid = oneSlide;
    std::swap(swappedAndSlid[0], swappedAndSlid[1]);
    std::vector<int> cycle = solved;
    cycle[0] = 1;
    cycle[1] = 2;
    cycle[2] = 0;
    const Case cases[] = {
        {"solved, hole in row 3", solved, true},
        {"one slide left", oneSlide, true},
        {"one slide up", upSlide, true},
        {"two tiles exchanged", swapped, false},
        {"exchanged and slid", swappedAndSlid, false},
        {"three tiles turned", cycle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HOMMinigamePictureSlide* game = Picture(4, 15);
        game->homeHoleRow = 3;
        Arrange(*game, c.cells);
        EXPECT_EQ(game->IsSolvable(), c.solvable);
        EXPECT_EQ(SolvableBySlides(*game, 15), c.solvable);
    }
}

TEST_F(SlideKindsTest, TheHintPutsTheLowestWrongTileHomeAndKeepsThePictureSolvable) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        int result;
        const char* hinted;
        // The cells afterwards.
        std::vector<int> after;
        bool errorLogged = false;
    };
    std::vector<int> solved(15);
    for (int i = 0; i < 15; ++i) {
        solved[size_t(i)] = i;
    }
    std::vector<int> oneSlide = solved;
    oneSlide[14] = 15;
    std::vector<int> twoSlides = solved;
    twoSlides[13] = 14;
    twoSlides[14] = 15;
    std::vector<int> twoSlidesAfter = twoSlides;
    twoSlidesAfter[13] = 13;
    std::vector<int> cycle = solved;
    cycle[0] = 1;
    cycle[1] = 2;
    cycle[2] = 0;
    std::vector<int> swapped = solved;
    std::swap(swapped[0], swapped[1]);
    const Case cases[] = {
        // Into the hole: the picture is whole again and still solvable.
        {"one slide left", oneSlide, 0, "t14", solved},
        {"two slides left", twoSlides, 0, "t13", twoSlidesAfter},
        // t0 exchanged with t2 on its home leaves t1 and t2 exchanged: the next pair in reading order
        // (both wrong) is exchanged too.
        {"three tiles turned", cycle, 2, "t0", solved},
        // Not solvable to begin with: no hint.
        {"two tiles exchanged", swapped, 0, "", swapped},
        {"solved", solved, 0, "", solved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rooms_test::LogCapture log;
        HOMMinigamePictureSlide* game = Picture(4, 15);
        game->homeHoleRow = 3;
        Arrange(*game, c.cells);
        EXPECT_EQ(game->Hint(0), c.result);
        EXPECT_EQ(Cells(*game, 15), c.after);
        std::string hinted;
        for (const std::string& name : Hints().hinted) {
            hinted += name;
        }
        EXPECT_EQ(hinted, c.hinted);
        EXPECT_EQ(log.Count("Seems like this algorithm is not always correct."), 0);
        for (const auto& tile : game->tiles) {
            EXPECT_TRUE(Near(tile->item->position, CellAt(tile->column, tile->row))) << tile->item->name;
            EXPECT_EQ(tile->correct, game->IsTileCorrect(tile.get()));
        }
    }
}

TEST_F(SlideKindsTest, TheHintOnlyWorksOnFourByFour) {
    HOMMinigamePictureSlide* game = Picture(3, 8);
    Arrange(*game, {0, 1, 2, 3, 4, 5, 6, 8});
    EXPECT_EQ(game->Hint(0), 0);
    EXPECT_EQ(Cells(*game, 8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8}));
    EXPECT_TRUE(Hints().hinted.empty());
}

TEST_F(SlideKindsTest, ADragSlidesOnlyIntoTheFreeCellsNextToTheTile) {
    struct Case {
        const char* name;
        const char* tile;
        // Where it is grabbed and how far (in cells) it is pulled along the row.
        int column;
        float pull;
        int endColumn;
    };
    const Case cases[] = {
        {"into the hole", "t7", 1, 1.0f, 2},
        {"stops at the hole's far side", "t7", 1, 2.5f, 2},
        {"cannot pass over the tile beside it", "t6", 0, 2.0f, 0},
        {"not back into another tile", "t7", 1, -1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HOMMinigamePictureSlide* game = Picture(3, 8);
        game->firstStart = false;
        game->Start();
        HOMSliderTile* tile = Tile(*game, c.tile);
        const math::Vec2 grab = CellAt(c.column, 2) + math::Vec2(0.05f, 0.05f);
        PointAt(grab);
        game->Tick(0.02f);
        Press(true);
        game->Tick(0.02f);
        ASSERT_EQ(game->dragged, tile);
        for (int step = 1; step <= 4; ++step) {
            PointAt(grab + math::Vec2(c.pull * kCell * float(step) / 4.0f, 0.0f));
            game->Tick(0.02f);
        }
        Press(false);
        game->Tick(0.02f);
        EXPECT_TRUE(Near(tile->item->position, CellAt(c.endColumn, 2)));
        EXPECT_EQ(tile->column, c.endColumn);
        EXPECT_TRUE(Near(Tile(*game, "t6")->item->position, CellAt(0, 2)));
        ReleaseMouse();
    }
}

TEST_F(SlideKindsTest, TheRowsAreShuffledSoThatNoTileStaysInItsColumn) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        util::SeedRand(seed);
        hom::HOMMinigameVertMatchSlide* game = Rows(4, 3);
        EXPECT_TRUE(game->busy);
        game->Start();
        EXPECT_FALSE(game->busy);
        ASSERT_EQ(game->slideRows.size(), 3u);
        for (const hom::HOMSlideRow& row : game->slideRows) {
            ASSERT_EQ(row.tiles.size(), 4u);
            for (size_t i = 0; i < row.tiles.size(); ++i) {
                const hom::HOMSliderTile* tile = row.tiles[i];
                EXPECT_EQ(tile->column, int(i));
                EXPECT_EQ(tile->row, row.row);
                EXPECT_NE(game->HomeColumn(tile), tile->column) << tile->item->name;
                EXPECT_TRUE(Near(tile->item->position, CellAt(tile->column, tile->row)));
            }
        }
        EXPECT_EQ(game->matchedColumn, -1);
        EXPECT_FALSE(game->AllCorrect());
    }
}

TEST_F(SlideKindsTest, ADraggedRowMovesWholeAndItsReleaseRemovesALinedUpColumn) {
    hom::HOMMinigameVertMatchSlide* game = Rows(4, 3);
    game->Start();
    Lay(*game, {{0, 1, 2, 3}, {0, 1, 2, 3}, {3, 0, 1, 2}}, {0, 0, 0});
    game->Tick(0.02f);
    EXPECT_EQ(game->matchedColumn, -1);
    // The last row pulled one column left by its second tile: all its tiles go along, the others stay.
    const math::Vec2 grab = CellAt(1, 2) + math::Vec2(0.05f, 0.05f);
    PointAt(grab);
    game->Tick(0.02f);
    Press(true);
    game->Tick(0.02f);
    for (int step = 1; step <= 4; ++step) {
        PointAt(grab - math::Vec2(kCell * float(step) / 4.0f, 0.0f));
        game->Tick(0.02f);
    }
    EXPECT_EQ(Describe(*game), "0123@0|0123@0|3012@-1");
    EXPECT_TRUE(Near(game->slideRows[2].tiles[0]->item->position, CellAt(-1, 2)));
    EXPECT_TRUE(Near(game->slideRows[0].tiles[0]->item->position, CellAt(0, 0)));
    EXPECT_EQ(game->matchedColumn, -1);
    // Released: columns 0-2 line up; the first of them is found.
    Press(false);
    game->Tick(0.02f);
    EXPECT_EQ(game->matchedColumn, 0);
    // One column a frame: removed, the tiles after it close up, the next match is found at once.
    hom::HOMItem* gone = game->slideRows[0].tiles[0]->item;
    game->Tick(0.02f);
    EXPECT_FALSE(gone->visible);
    EXPECT_EQ(Describe(*game), "123@0|123@0|312@-1");
    EXPECT_TRUE(Near(game->slideRows[2].tiles[1]->item->position, CellAt(0, 2)));
    EXPECT_EQ(game->matchedColumn, 0);
    game->Tick(0.02f);
    EXPECT_EQ(Describe(*game), "23@0|23@0|32@-1");
    game->Tick(0.02f);
    EXPECT_EQ(Describe(*game), "3@0|3@0|3@-1");
    EXPECT_EQ(game->matchedColumn, -1);
    EXPECT_FALSE(game->CheckDone());
    EXPECT_FALSE(game->done);
    // The last row pulled back: the last column goes and a row has run empty.
    const math::Vec2 last = CellAt(-1, 2) + math::Vec2(0.05f, 0.05f);
    PointAt(last);
    game->Tick(0.02f);
    Press(true);
    game->Tick(0.02f);
    for (int step = 1; step <= 4; ++step) {
        PointAt(last + math::Vec2(kCell * float(step) / 4.0f, 0.0f));
        game->Tick(0.02f);
    }
    Press(false);
    game->Tick(0.02f);
    game->Tick(0.02f);
    EXPECT_EQ(Describe(*game), "||");
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

TEST_F(SlideKindsTest, ARowIsHeldAtThePlayAreasEdge) {
    hom::HOMMinigameVertMatchSlide* game = Rows(4, 3);
    game->Start();
    Lay(*game, {{1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}}, {0, 0, 0});
    hom::HOMSlideRow& row = game->slideRows[0];
    // Far to the left: the first tile stops at the screen's edge and the row keeps its spacing.
    game->MoveTile(row.tiles[1], math::Vec2(-0.9f, 0.0f), false, false);
    EXPECT_NEAR(row.tiles[0]->item->position.x, 0.0f, 1e-5f);
    for (size_t i = 1; i < row.tiles.size(); ++i) {
        EXPECT_NEAR(row.tiles[i]->item->position.x - row.tiles[i - 1]->item->position.x, kCell, 1e-5f);
    }
    EXPECT_TRUE(Near(game->slideRows[1].tiles[0]->item->position, CellAt(0, 1)));
}

class LayerGroupTest : public SlideKindsTest {
protected:
    // Items g1..gN on the layers given, in the groups given (empty: no CustomData), `width` wide and each
    // `step` right of the one before: by default all under one spot.
    hom::HOMMinigameLayerGroup* Stack(const std::vector<int>& depths, const std::vector<std::string>& groups,
                                      float step = 0.02f, float width = 0.2f) {
        games.clear();
        room = std::make_unique<HintRoom>();
        room->name = "scene";
        std::string items;
        std::string list;
        for (size_t i = 0; i < depths.size(); ++i) {
            const std::string name = "g" + std::to_string(i + 1);
            items += "{ Name = '" + name + "', IsVisible = true, IsActive = true },\n";
            list += "{ Name = 'lg', Item = '" + name + "'" +
                    (groups[i].empty() ? std::string() : ", CustomData = '" + groups[i] + "'") + " },\n";
        }
        WriteTables(items, list, "{ Name = 'lg', Type = 'layergroup', ItemList = 'lg' }");
        for (size_t i = 0; i < depths.size(); ++i) {
            hom::HOMItem* item = AddItem("g" + std::to_string(i + 1));
            item->visible = item->active = true;
            item->position = item->initialPosition = math::Vec2(0.1f + step * float(i), 0.3f);
            item->size = math::Vec2(width, 0.2f);
            item->depth = depths[i];
        }
        room->SortItems(false);
        return MakeGame<hom::HOMMinigameLayerGroup>("lg");
    }
    std::string Depths() const {
        std::string text;
        for (int i = 1; room->items.FindByName("g" + std::to_string(i)) != nullptr; ++i) {
            text +=
                (i > 1 ? "," : "") + std::to_string(room->items.FindByName("g" + std::to_string(i))->depth);
        }
        return text;
    }
};

TEST_F(LayerGroupTest, AClickSendsAnItemToTheLowestLayerAndTheOnesBetweenMoveUp) {
    hom::HOMMinigameLayerGroup* game = Stack({10, 11, 12, 13}, {"a", "b", "a", "b"});
    game->firstStart = false;
    game->Start();
    EXPECT_EQ(game->lowestLayer, 10);
    // The item already lowest: nothing.
    EXPECT_EQ(Click(*game, Item("g1")), 0);
    EXPECT_EQ(Depths(), "10,11,12,13");
    EXPECT_FALSE(game->changed);
    // g3 goes to 10; g1 and g2 move up one place each; g4 stays.
    EXPECT_EQ(Click(*game, Item("g3")), 1);
    EXPECT_EQ(Depths(), "11,12,10,13");
    EXPECT_TRUE(game->changed);
    // a, a, b, b from the front: grouped, recognised on this click.
    EXPECT_TRUE(game->AllCorrect());
    EXPECT_FALSE(game->changed);
    // Tested once per change.
    EXPECT_FALSE(game->AllCorrect());
}

TEST_F(LayerGroupTest, GroupsMustLieOnConsecutiveLayers) {
    struct Case {
        const char* name;
        std::vector<int> depths;
        std::vector<std::string> groups;
        bool grouped;
    };
    const Case cases[] = {
        {"two groups apart", {1, 2, 3, 4}, {"a", "a", "b", "b"}, true},
        {"split", {1, 2, 3, 4}, {"a", "b", "a", "b"}, false},
        {"split at the ends", {1, 2, 3, 4}, {"a", "b", "b", "a"}, false},
        {"case does not matter", {1, 2, 3, 4}, {"Red", "red", "RED", "blue"}, true},
        {"layers not in list order", {4, 1, 3, 2}, {"a", "b", "a", "b"}, true},
        {"one group", {5, 3, 9}, {"x", "x", "x"}, true},
        {"three groups", {1, 2, 3, 4, 5, 6}, {"a", "a", "b", "c", "c", "b"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hom::HOMMinigameLayerGroup* game = Stack(c.depths, c.groups);
        game->changed = true;
        EXPECT_EQ(game->AllCorrect(), c.grouped);
    }
}

TEST_F(LayerGroupTest, TheShuffleTradesLayersAndSolveGivesThemBack) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        util::SeedRand(seed);
        hom::HOMMinigameLayerGroup* game = Stack({1, 2, 3, 4, 5, 6}, {"a", "a", "b", "b", "c", "c"});
        game->Start();
        // Every tile but the last left its home layer; the layers are the same six.
        std::vector<int> depths;
        for (const auto& entry : game->entries) {
            depths.push_back(entry->item->depth);
        }
        for (size_t i = 0; i + 1 < depths.size(); ++i) {
            EXPECT_NE(depths[i], int(i) + 1) << i;
        }
        std::sort(depths.begin(), depths.end());
        EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        game->Solve();
        EXPECT_EQ(Depths(), "1,2,3,4,5,6");
        game->CheckDone();
        EXPECT_TRUE(game->done);
    }
}

// Six cards of three views in a row, each overlapping only its neighbours, as the van's postcards lie: the
// player sees which of two neighbours lies in front. Whatever the seed, no stacking that shows the same has
// every view together, so neither the deal nor clicks that change nothing to be seen can win.
TEST_F(LayerGroupTest, NoDealReadsAsGrouped) {
    const std::vector<std::string> views = {"sea", "hills", "town", "sea", "hills", "town"};
    const std::vector<int> home = {40, 42, 44, 41, 43, 45};
    auto together = [&](const std::vector<size_t>& frontToBack) {
        std::vector<std::string> closed;
        for (size_t i = 1; i < frontToBack.size(); ++i) {
            const std::string& before = views[frontToBack[i - 1]];
            const std::string& now = views[frontToBack[i]];
            if (now == before) {
                continue;
            }
            if (std::find(closed.begin(), closed.end(), now) != closed.end()) {
                return false;
            }
            closed.push_back(before);
        }
        return true;
    };
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        util::SeedRand(seed);
        hom::HOMMinigameLayerGroup* game = Stack(home, views, 0.1f, 0.15f);
        game->Start();
        std::vector<int> dealt;
        for (int i = 1; i <= 6; ++i) {
            dealt.push_back(Item("g" + std::to_string(i))->depth);
        }
        std::vector<int> sorted = dealt;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{40, 41, 42, 43, 44, 45}));
        // Every stacking of the six, front first, that keeps each pair of neighbours as dealt.
        std::vector<size_t> order = {0, 1, 2, 3, 4, 5};
        do {
            std::vector<size_t> place(6);
            for (size_t at = 0; at < 6; ++at) {
                place[order[at]] = at;
            }
            bool same = true;
            for (size_t i = 0; i + 1 < 6 && same; ++i) {
                same = (place[i] < place[i + 1]) == (dealt[i] < dealt[i + 1]);
            }
            if (same) {
                ASSERT_FALSE(together(order)) << "dealt " << Depths();
            }
        } while (std::next_permutation(order.begin(), order.end()));
        EXPECT_FALSE(game->LooksGrouped());
        game->changed = true;
        EXPECT_FALSE(game->AllCorrect()) << "dealt " << Depths();
    }
}

// Items that overlap nowhere read as grouped in any stacking: the deal settles for one that is not grouped;
// with one group there is none, and the log says so.
TEST_F(LayerGroupTest, ADealThatCannotHideTheGroupsKeepsThemApartOrSaysSo) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        util::SeedRand(seed);
        hom::HOMMinigameLayerGroup* game = Stack({1, 2, 3, 4}, {"a", "a", "b", "b"}, 0.1f, 0.08f);
        game->Start();
        EXPECT_TRUE(game->LooksGrouped());
        EXPECT_FALSE(game->IsGrouped()) << Depths();
    }
    rooms_test::LogCapture log;
    hom::HOMMinigameLayerGroup* game = Stack({1, 2, 3}, {"x", "x", "x"});
    game->Start();
    EXPECT_EQ(log.Count("Warning! layergroup minigame lg lies grouped whatever the deal!"), 1);
}

TEST_F(LayerGroupTest, EntriesWithoutCustomDataOrItemAreLeftOut) {
    rooms_test::LogCapture log;
    hom::HOMMinigameLayerGroup* game = Stack({1, 2, 3}, {"a", "", "a"});
    EXPECT_EQ(log.Count("Warning! layergroup minigame lg requires item g2 to have CustomData!!!"), 1);
    ASSERT_EQ(game->entries.size(), 2u);
    EXPECT_EQ(game->GroupOf(game->entries[1].get()), "a");
    EXPECT_EQ(game->FindEntry(Item("g2")), nullptr);
}

} // namespace
