// The slider and layer bases through their test-only kinds: the grid fitted around the tiles (and the
// error that locks the game), cells, moves that collide, push and snap, drags that pick one axis after
// four pixels, and the layer order a click changes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "test_ho_fixture.h"
#include "test_slider_kind.h"

namespace {

using slider_test::TestLayer;
using slider_test::TestSlider;

// A tile is as large as a cell, so a 3 x 3 board from kOrigin covers 0.2 to 0.5 on both axes. The
// expected values in the tests below follow from these two constants.
constexpr float kCell = 0.1f;
const math::Vec2 kOrigin(0.2f, 0.2f);

// Gives the corner of a cell with the smallest x and y, which is also where a tile in that cell
// has its position. CellAt(1, 2) is (0.3, 0.4). Cells off the board work too, as nothing is
// clamped.
math::Vec2 CellAt(int column, int row) {
    return kOrigin + math::Vec2(float(column) * kCell, float(row) * kCell);
}

struct Place {
    int column;
    int row;
};

// Holds the helpers for building a slider and driving the mouse. The mouse is a singleton that
// outlives a test, so it is put back to rest both before and after each one.
class SliderTest : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Pixels() scales by these values, so they are reset before any test converts a distance.
        screen::ResetScreenValues();
        ReleaseMouse();
    }
    void TearDown() override {
        ReleaseMouse();
        SceneFixture::TearDown();
    }
    // Tiles t1..tN placed on the cells given (kCell square from kOrigin); fields go into the record.
    TestSlider* Slider(const std::vector<Place>& places, const std::string& fields = "",
                       const math::Vec2& size = math::Vec2(kCell, kCell)) {
        // Two table texts grow side by side: the item records, and the list that ties each item
        // name to the game 'sl'.
        std::string items;
        std::string list;
        for (size_t i = 0; i < places.size(); ++i) {
            const std::string name = "t" + std::to_string(i + 1);
            items += "{ Name = '" + name + "', IsVisible = true, IsActive = true },\n";
            list += "{ Name = 'sl', Item = '" + name + "' },\n";
        }
        // The extra fields go in behind a comma of their own, which is left out when there are
        // none.
        WriteTables(items, list,
                    "{ Name = 'sl', Type = 'test_slider', ItemList = 'sl'" +
                        (fields.empty() ? "" : ", " + fields) + " }");
        // Items get their place and size before MakeGame, because the grid is fitted while the
        // game is being made: the tests read columns and rows without calling Start.
        for (size_t i = 0; i < places.size(); ++i) {
            hom::HOMItem* item = AddItem("t" + std::to_string(i + 1));
            item->visible = item->active = true;
            // Both positions are the same, so each tile begins in its home cell and the board
            // starts out solved.
            item->position = item->initialPosition = CellAt(places[i].column, places[i].row);
            item->size = size;
        }
        return MakeGame<TestSlider>("sl");
    }
    static void ReleaseMouse() {
        for (auto& button : input::Mouse::Instance().buttons) {
            button.down = false;
        }
        input::Mouse::Instance().position = math::Vec2(0.0f, 0.0f);
    }
    static void PointAt(const math::Vec2& point) { input::Mouse::Instance().position = point; }
    static void Press(bool down) { input::Mouse::Instance().buttons[input::Mouse::kLeft].down = down; }
    // Turns a distance in screen pixels into the fractions of the screen that positions use. Width
    // and height scale separately, so equal pixel counts on the two axes may give different
    // fractions.
    static math::Vec2 Pixels(float x, float y) {
        return math::Vec2(x * screen::values.inverseWidth, y * screen::values.inverseHeight);
    }
    // The tolerance is a thousandth of a cell, enough to absorb float rounding in sums such as 0.2
    // + 2 * 0.1.
    static bool Near(const math::Vec2& a, const math::Vec2& b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
    }
};

// Eight tiles of a 3 x 3 board, the gap in the last cell.
const std::vector<Place> kBoard = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}};

// The grid comes from the extent of the tiles, not their number: two tiles at (0, 0) and (3, 2)
// span 0.4 by 0.3, which makes 4 columns and 3 rows. A lone tile, a single row, an empty list and
// tiles without height give no grid; columns and rows then stay 0.
TEST_F(SliderTest, TheGridIsFittedAroundTheTilesOrLocksTheGame) {
    struct Case {
        const char* name;
        std::vector<Place> places;
        math::Vec2 size;
        int columns;
        int rows;
        // Null means the grid must fit; otherwise this is the message that must be logged and the
        // game must be locked.
        const char* error;
    };
    const Case cases[] = {
        {"board", kBoard, {kCell, kCell}, 3, 3, nullptr},
        {"full",
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
         {kCell, kCell},
         3,
         3,
         nullptr},
        {"diagonal", {{0, 0}, {3, 2}}, {kCell, kCell}, 4, 3, nullptr},
        {"one tile",
         {{1, 1}},
         {kCell, kCell},
         0,
         0,
         "Error, some items are larger than the grid for minigame sl !!!"},
        {"one row",
         {{0, 0}, {1, 0}, {2, 0}},
         {kCell, kCell},
         0,
         0,
         "Error, some items are larger than the grid for minigame sl !!!"},
        {"no tiles", {}, {kCell, kCell}, 0, 0, "Error setting up grid for minigame sl !!!"},
        {"flat tiles", {{0, 0}, {1, 1}}, {kCell, 0.0f}, 0, 0, "Error setting up grid for minigame sl !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old game points at its room and tiles, so it goes before the room is replaced. A
        // fresh room is needed because every case uses the names t1, t2 and so on again.
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        // Opened before the game is made, since the error is logged during that step, and anew for
        // each case so that counts don't add up.
        rooms_test::LogCapture log;
        TestSlider* game = Slider(c.places, "", c.size);
        EXPECT_EQ(game->columns, c.columns);
        EXPECT_EQ(game->rows, c.rows);
        EXPECT_EQ(game->locked, c.error != nullptr);
        if (c.error != nullptr) {
            EXPECT_EQ(log.Count(c.error), 1);
            // The player can still leave a locked game, but picks no tile.
            EXPECT_TRUE(game->CanExit(false));
            // The case without tiles has nothing to point at, and tiles[0] would be out of range.
            if (!game->tiles.empty()) {
                PointAt(game->tiles[0]->item->position + math::Vec2(0.01f, 0.01f));
                Press(true);
                // Two ticks give hovering and picking one each, as the drag tests below need.
                game->Tick(0.02f);
                game->Tick(0.02f);
                // The next case shares this mouse, so the button must not stay down.
                Press(false);
                EXPECT_EQ(game->dragged, nullptr);
                EXPECT_EQ(game->hovered, nullptr);
            }
        } else {
            EXPECT_TRUE(Near(game->gridOrigin, kOrigin));
            EXPECT_TRUE(Near(game->cellSize, math::Vec2(kCell, kCell)));
        }
    }
}

// Without nearest the position is rounded down to the cell holding it, with nearest to the closest
// cell corner. The offset (0.06, 0.04) from cell (1, 2) is 1.6 and 2.4 in cells: nearest gives (2,
// 2), the other (1, 2). Results are not clamped, so 0.06 left of the first column is -0.6 and
// gives column -1.
TEST_F(SliderTest, CellsFromPositions) {
    TestSlider* game = Slider(kBoard);
    struct Case {
        math::Vec2 pos;
        bool nearest;
        int column;
        int row;
    };
    const Case cases[] = {
        {CellAt(1, 2), false, 1, 2},
        {CellAt(1, 2), true, 1, 2},
        {CellAt(1, 2) + math::Vec2(0.06f, 0.04f), true, 2, 2},
        {CellAt(1, 2) + math::Vec2(0.06f, 0.04f), false, 1, 2},
        // A hair short of a cell (less than half a pixel in cell units) counts as in it.
        {CellAt(2, 1) - math::Vec2(0.00002f, 0.00002f), false, 2, 1},
        {CellAt(2, 1) - Pixels(1.0f, 1.0f), false, 1, 0},
        {CellAt(0, 0) - math::Vec2(0.04f, 0.0f), true, 0, 0},
        {CellAt(0, 0) - math::Vec2(0.06f, 0.0f), true, -1, 0},
    };
    for (const Case& c : cases) {
        // No case expects -9, so an output left unwritten shows up as a failure.
        int column = -9;
        int row = -9;
        game->CellFromPosition(c.pos, c.nearest, column, row);
        EXPECT_EQ(column, c.column) << c.pos.x << "," << c.pos.y << " nearest " << c.nearest;
        EXPECT_EQ(row, c.row) << c.pos.x << "," << c.pos.y << " nearest " << c.nearest;
    }
    // The way back, from cell to position, must agree with CellAt.
    EXPECT_TRUE(Near(game->CellPosition(2, 1), CellAt(2, 1)));
}

// Calls MoveTile directly, without mouse or Start. In these cases a plain move may overlap a
// neighbour, a snapping move onto an occupied cell leaves the tile where it was, and a push takes
// the neighbour along. A delta of 0.5 is cut off so that the tile ends in the corner cell.
TEST_F(SliderTest, MovesCollideSnapAndStayOnTheGrid) {
    struct Case {
        const char* name;
        const char* tile;
        math::Vec2 delta;
        bool snap;
        bool push;
        // Where the tile and the tile "t8" end.
        math::Vec2 tileEnd;
        // When the moved tile is t8 itself, this repeats tileEnd.
        math::Vec2 t8End;
        // Only the last case sets this. Its first push takes t8 from x 0.3 to 0.36; the second
        // would reach 0.42, past the last column at 0.4, so t8 ends at 0.4 and t7 keeps its 0.06.
        int steps = 1;
    };
    const Case cases[] = {
        {"drag passes freely",
         "t7",
         {0.05f, 0.0f},
         false,
         false,
         CellAt(0, 2) + math::Vec2(0.05f, 0.0f),
         CellAt(1, 2)},
        {"snap into the gap", "t8", {kCell, 0.0f}, true, false, CellAt(2, 2), CellAt(2, 2)},
        {"snap right onto a tile collides", "t7", {kCell, 0.0f}, true, false, CellAt(0, 2), CellAt(1, 2)},
        {"snap left onto a tile collides", "t8", {-kCell, 0.0f}, true, false, CellAt(1, 2), CellAt(1, 2)},
        {"snap down onto a tile collides", "t1", {0.0f, kCell}, true, false, CellAt(0, 0), CellAt(1, 2)},
        {"kept inside the grid", "t8", {0.5f, 0.5f}, false, false, CellAt(2, 2), CellAt(2, 2)},
        {"kept inside the grid, left", "t1", {-0.5f, -0.5f}, false, false, CellAt(0, 0), CellAt(1, 2)},
        {"push moves the next tile on",
         "t7",
         {0.06f, 0.0f},
         false,
         true,
         CellAt(0, 2) + math::Vec2(0.06f, 0.0f),
         CellAt(1, 2) + math::Vec2(0.06f, 0.0f)},
        // The second step would push t8 off the grid: t7 stays where the first left it.
        {"push stops at the grid's edge",
         "t7",
         {0.06f, 0.0f},
         false,
         true,
         CellAt(0, 2) + math::Vec2(0.06f, 0.0f),
         CellAt(2, 2),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        TestSlider* game = Slider(kBoard, c.push ? "Parameters = 'Push[1]'" : "");
        hom::HOMSliderTile* tile = game->Tile(c.tile);
        for (int step = 0; step < c.steps; ++step) {
            game->MoveTile(tile, c.delta, c.snap, false);
        }
        EXPECT_TRUE(Near(tile->item->position, c.tileEnd))
            << tile->item->position.x << "," << tile->item->position.y;
        const hom::HOMItem* t8 = game->Tile("t8")->item;
        EXPECT_TRUE(Near(t8->position, c.t8End)) << t8->position.x << "," << t8->position.y;
    }
}

// Both snaps start from x 0.37, which is 1.7 cells and rounds to column 2. The first time t8 comes
// from column 1, the second time it already belongs to column 2, so the result depends on the
// position and not on the column it had.
TEST_F(SliderTest, SnapGoesToTheNearestCell) {
    TestSlider* game = Slider(kBoard, "Parameters = 'Push[1]'");
    hom::HOMSliderTile* t8 = game->Tile("t8");
    t8->item->SetPos(CellAt(1, 2) + math::Vec2(0.07f, 0.0f), true);
    game->SnapTile(t8, true);
    EXPECT_TRUE(Near(t8->item->position, CellAt(2, 2)));
    EXPECT_EQ(t8->column, 2);
    t8->item->SetPos(CellAt(2, 2) - math::Vec2(0.03f, 0.0f), true);
    game->SnapTile(t8, true);
    EXPECT_TRUE(Near(t8->item->position, CellAt(2, 2)));
}

TEST_F(SliderTest, ADragStartsAfterFourPixelsOnOneAxisAndSnapsOnRelease) {
    TestSlider* game = Slider(kBoard);
    game->Start();
    EXPECT_EQ(game->shuffles, 1);
    hom::HOMSliderTile* t8 = game->Tile("t8");
    const math::Vec2 grab = CellAt(1, 2) + math::Vec2(0.05f, 0.05f);
    PointAt(grab);
    // A tick with the button up lets the tile become hovered first; the press on the next tick
    // then picks it.
    game->Tick(0.02f);
    EXPECT_EQ(game->hovered, t8);
    Press(true);
    game->Tick(0.02f);
    ASSERT_EQ(game->dragged, t8);
    // Three pixels: no drag yet.
    PointAt(grab + Pixels(3.0f, 0.0f));
    game->Tick(0.02f);
    EXPECT_FALSE(game->dragStarted);
    EXPECT_TRUE(Near(t8->item->position, CellAt(1, 2)));
    // Further, mostly sideways (30 degrees down): the sideways axis, the vertical part dropped.
    PointAt(grab + Pixels(60.0f, 34.6f));
    // The tile follows the whole 60 pixels from the grab point; the four pixels of the threshold
    // are not taken off.
    game->Tick(0.02f);
    EXPECT_TRUE(game->dragStarted);
    EXPECT_TRUE(game->axisX);
    EXPECT_FALSE(game->axisY);
    EXPECT_TRUE(Near(t8->item->position, CellAt(1, 2) + Pixels(60.0f, 0.0f)));
    EXPECT_FALSE(game->CheckDone());
    // Released past the middle: it snaps into the gap.
    Press(false);
    game->Tick(0.02f);
    EXPECT_EQ(game->dragged, nullptr);
    EXPECT_FALSE(game->axisX);
    EXPECT_TRUE(Near(t8->item->position, CellAt(2, 2)));
    // It sits in a cell, but its home is (1, 2) and not (2, 2).
    EXPECT_FALSE(t8->correct);
    // Back into its own cell: the board is solved.
    PointAt(CellAt(2, 2) + math::Vec2(0.05f, 0.05f));
    game->Tick(0.02f);
    Press(true);
    game->Tick(0.02f);
    // The pointer goes from x 0.45 to 0.34, so the tile is dragged by -0.11 from 0.4. That is
    // nearest to column 1, and the snap on release puts it exactly there.
    PointAt(CellAt(1, 2) + math::Vec2(0.04f, 0.05f));
    game->Tick(0.02f);
    EXPECT_TRUE(game->axisX);
    Press(false);
    game->Tick(0.02f);
    EXPECT_TRUE(t8->correct);
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

// The pointer moves up by 0.07, taking t8 from y 0.4 to 0.33, or 1.3 rows. The nearest row is 1,
// where t5 lies, so the snap is refused. t8 must return to its cell with its row unchanged, and t5
// must not have moved.
TEST_F(SliderTest, ADropOntoAnotherTileGoesBackWhereItWasPicked) {
    TestSlider* game = Slider(kBoard);
    game->Start();
    hom::HOMSliderTile* t8 = game->Tile("t8");
    const math::Vec2 grab = CellAt(1, 2) + math::Vec2(0.05f, 0.05f);
    PointAt(grab);
    game->Tick(0.02f);
    Press(true);
    game->Tick(0.02f);
    // Up, most of the way onto t5: the snap collides.
    PointAt(grab - math::Vec2(0.0f, 0.07f));
    game->Tick(0.02f);
    EXPECT_TRUE(game->axisY);
    Press(false);
    game->Tick(0.02f);
    EXPECT_TRUE(Near(t8->item->position, CellAt(1, 2)));
    EXPECT_EQ(t8->row, 2);
    EXPECT_TRUE(Near(game->Tile("t5")->item->position, CellAt(1, 1)));
}

TEST_F(SliderTest, FivePixelsStartADragAndLockCorrectKeepsCorrectTilesPut) {
    TestSlider* game = Slider(kBoard, "Parameters = 'LockCorrect[1]'");
    game->Start();
    hom::HOMSliderTile* t5 = game->Tile("t5");
    // Marked by hand, so that hovering t5 is refused because of this flag. t4 also lies in its
    // starting cell and can still be picked.
    t5->correct = true;
    hom::HOMSliderTile* t4 = game->Tile("t4");
    const math::Vec2 grab = CellAt(0, 1) + math::Vec2(0.05f, 0.05f);
    PointAt(CellAt(1, 1) + math::Vec2(0.05f, 0.05f));
    game->Tick(0.02f);
    EXPECT_EQ(game->hovered, nullptr);
    PointAt(grab);
    game->Tick(0.02f);
    Press(true);
    game->Tick(0.02f);
    ASSERT_EQ(game->dragged, t4);
    // Together with the three pixels that start nothing in the test above, this brackets the
    // threshold from both sides, here on the vertical axis.
    PointAt(grab + Pixels(0.0f, 5.0f));
    game->Tick(0.02f);
    EXPECT_TRUE(game->dragStarted);
    EXPECT_TRUE(game->axisY);
}

// Builds on SliderTest for its mouse helpers and for the reset around each test.
class LayerTest : public SliderTest {
protected:
    // Items l1..lN on the layers given; all under the same spot.
    TestLayer* Layers(const std::vector<int>& depths) {
        std::string items;
        std::string list;
        for (size_t i = 0; i < depths.size(); ++i) {
            const std::string name = "l" + std::to_string(i + 1);
            items += "{ Name = '" + name + "', IsVisible = true, IsActive = true },\n";
            list += "{ Name = 'ly', Item = '" + name + "' },\n";
        }
        WriteTables(items, list, "{ Name = 'ly', Type = 'test_layer', ItemList = 'ly' }");
        for (size_t i = 0; i < depths.size(); ++i) {
            hom::HOMItem* item = AddItem("l" + std::to_string(i + 1));
            item->visible = item->active = true;
            // Each item is 0.2 wide and shifted by only 0.02, so three of them share the stretch
            // from 0.34 to 0.5.
            item->position = math::Vec2(0.3f + 0.02f * float(i), 0.3f);
            item->size = math::Vec2(0.2f, 0.2f);
            // Set before MakeGame, because the lowest layer is already read from the game before
            // Start.
            item->depth = depths[i];
        }
        return MakeGame<TestLayer>("ly");
    }
    // Lists the layers in the order of the entries, not sorted, so a test can see which item holds
    // which layer.
    static std::vector<int> Depths(const TestLayer& game) {
        std::vector<int> out;
        for (const auto& entry : game.entries) {
            out.push_back(entry->item->depth);
        }
        return out;
    }
};

// The clicked item takes the lowest layer and each item that was below it takes the next higher
// layer in use; items above it stay. With 5, 4, 3, 2, 1 and a click on the 3, that one becomes 1,
// the 2 becomes 3 and the 1 becomes 2. With 10, 30, 20 and a click on the 30, the set of values
// stays the same. A click on the lowest item changes nothing and is reported as not used.
TEST_F(LayerTest, AClickSendsAnItemToTheLowestLayerAndLiftsTheOnesBelow) {
    struct Case {
        std::vector<int> depths;
        int clicked;
        int result;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{5, 4, 3, 2, 1}, 2, hom::HOMMinigameBase::kUsed, {5, 4, 1, 3, 2}},
        {{5, 4, 3, 2, 1}, 0, hom::HOMMinigameBase::kUsed, {1, 5, 4, 3, 2}},
        {{5, 4, 3, 2, 1}, 4, hom::HOMMinigameBase::kNotUsed, {5, 4, 3, 2, 1}},
        // Gaps between layers keep their values.
        {{10, 30, 20}, 1, hom::HOMMinigameBase::kUsed, {20, 10, 30}},
    };
    for (const Case& c : cases) {
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        TestLayer* game = Layers(c.depths);
        EXPECT_EQ(game->lowestLayer, *std::min_element(c.depths.begin(), c.depths.end()));
        game->Start();
        EXPECT_EQ(game->shuffles, 1);
        EXPECT_EQ(Click(*game, game->entries[size_t(c.clicked)]->item), c.result);
        EXPECT_EQ(Depths(*game), c.after) << "clicked " << c.clicked;
    }
}

// The game is won when the layers rise along the entries. Starting from 2, 1, 3, a click on l1
// swaps it with l2 and leaves l3 alone, giving 1, 2, 3.
TEST_F(LayerTest, TheTopItemUnderThePointerIsHoveredAndTheRightOrderWins) {
    TestLayer* game = Layers({2, 1, 3});
    game->Start();
    // l1..l3 overlap at 0.35; l2 is on the lowest layer, drawn on top.
    game->room->SortItems(true);
    PointAt(math::Vec2(0.35f, 0.35f));
    game->Tick(0.02f);
    // Stops the test here on null, as the next line reads through the pointer.
    ASSERT_NE(game->hovered, nullptr);
    EXPECT_EQ(game->hovered->item->name, "l2");
    EXPECT_FALSE(game->CheckDone());
    EXPECT_EQ(Click(*game, Item("l1")), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(Depths(*game), (std::vector<int>{1, 2, 3}));
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

// The list names an item that was never added. It is skipped with a warning, which leaves no
// entries; that brings the second warning, and both layer bounds are 0.
TEST_F(LayerTest, MissingItemsAndEmptyLayering) {
    rooms_test::LogCapture log;
    WriteTables("", "{ Name = 'ly', Item = 'ghost' },",
                "{ Name = 'ly', Type = 'test_layer', ItemList = 'ly' }");
    TestLayer* game = MakeGame<TestLayer>("ly");
    EXPECT_TRUE(game->entries.empty());
    EXPECT_EQ(log.Count("Warning! Could not find item ghost for minigame ly !!!"), 1);
    EXPECT_EQ(log.Count("Warning!!! No items or invalid layering of minigame ly !!!"), 1);
    EXPECT_EQ(game->lowestLayer, 0);
    EXPECT_EQ(game->highestLayer, 0);
}

} // namespace
