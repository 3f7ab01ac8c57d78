// The table board: placing and finding objects on stacked half-cell layers, the cover test, the walking
// orders, board files written and read back equal, damaged board files, resizing and the shuffle bag; and
// the board editor that places objects by layer and takes away what lies under a right click.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "../hom_rooms/rooms_test_support.h"
#include "editor/editor_main.h"
#include "editor/table_editor.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/font_manager.h"
#include "hom/minigame/table_base.h"
#include "hom/minigame/transient_backdrop.h"
#include "support/file_bytes.h"

namespace {

using rooms_test::LogCapture;

// Counts live objects, so that a test sees which were deleted.
int& LiveObjects() {
    // Returned by reference so that a test can set it to zero by assignment. It is shared by all
    // tests of the process, and it goes below zero when objects made before such a reset are
    // deleted after it.
    static int live = 0;
    return live;
}

// The boards own their objects through pointers to TableObject, so the count falls only because
// the base destructor is virtual.
class CountedObject : public table::TableObject {
public:
    CountedObject(const std::string& name, int value) : TableObject(name, value) { ++LiveObjects(); }
    ~CountedObject() override { --LiveObjects(); }
};

// Creates any named object; "nothing" is a type it does not know.
class TestBoard : public table::TableBoard {
public:
    // Every coordinate in these tests follows from this size: a half-cell is 0.05 wide and 0.1
    // high, and an object covers two by two of them.
    TestBoard() { cellSize = math::Vec2(0.1f, 0.2f); }
    std::unique_ptr<table::TableObject> CreateObject(const std::string& name, int value) override {
        if (name == "nothing") {
            return nullptr;
        }
        return std::make_unique<CountedObject>(name, value);
    }
    // Places a new object and hands back where it went, null when refused.
    table::TableObject* Put(int layer, int col, int row, const std::string& name = "tile", int value = 0) {
        std::unique_ptr<table::TableObject> object = CreateObject(name, value);
        // The address is taken first because PlaceObject empties the owner when it succeeds. When
        // it refuses, the object stays in the local owner and is deleted on return, so the address
        // must not be given out.
        table::TableObject* raw = object.get();
        return PlaceObject(object, layer, col, row) ? raw : nullptr;
    }
    void Resized(int w, int h) { SetSize(w, h); }
};

// Every object as "layer:col,row=name/value", in walking order.
std::string Describe(table::TableBoard& board, int flags = 0) {
    // The text depends on the flags, since they set the walking order. Two boards are compared
    // with equal flags, so equal texts mean equal layers, cells, names and values.
    std::string out;
    board.ForEachObject(
        [&](table::CellSlot& slot, table::TableBoard*, void*) {
            out += std::to_string(slot->GetLayerIndex()) + ":" + std::to_string(slot->col) + "," +
                   std::to_string(slot->row) + "=" + slot->typeName + "/" + std::to_string(slot->value) + " ";
        },
        nullptr, flags);
    return out;
}

class TableBoardTest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        // Objects that earlier tests left uncounted or counted twice must not show up here.
        LiveObjects() = 0;
    }
    TestBoard board;
};

// A half-cell and whether a further object could be placed there while one lies on (4, 4).
struct FreeCase {
    int col, row;
    bool accepted;
};

// Two objects overlap when both their columns and their rows differ by less than two. Beside (4,
// 4), (5, 5) is refused and (6, 4) accepted, because two columns apart the edges only touch.
// Column 10 and column -1 are outside the default grid of ten.
TEST_F(TableBoardTest, ObjectsOfOneLayerMayTouchButNeverOverlap) {
    ASSERT_NE(board.Put(0, 4, 4), nullptr);
    const FreeCase cases[] = {{5, 4, false}, {5, 5, false}, {3, 3, false},  {4, 5, false}, {6, 4, true},
                              {4, 6, true},  {2, 2, true},  {10, 4, false}, {-1, 0, false}};
    for (const FreeCase& c : cases) {
        EXPECT_EQ(board.GetLayer(0)->IsFree(c.col, c.row), c.accepted) << c.col << "," << c.row;
    }
    // In a corner only the neighbours inside the grid count.
    EXPECT_TRUE(board.GetLayer(0)->IsFree(0, 0));
    EXPECT_EQ(board.Put(0, 5, 5), nullptr);
    EXPECT_EQ(LiveObjects(), 1) << "a refused object stays with the caller, who lets it go";
}

// A layer number beyond the top means "on a new top layer", so asking for 3 on a board with one
// filled layer gives index 1 and leaves no empty layers in between.
TEST_F(TableBoardTest, PlacingAboveTheTopAddsALayerOnlyWhenTheTopHoldsSomething) {
    table::TableObject* first = board.Put(0, 2, 2);
    ASSERT_NE(first, nullptr);
    table::TableObject* second = board.Put(3, 2, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(board.GetLayerCount(), 2);
    EXPECT_EQ(second->GetLayerIndex(), 1);

    // An empty top layer is reused.
    auto taken = board.RemoveObject(second);
    // RemoveObject hands ownership back and clears the object's link to its layer. The emptied
    // layer stays on the board, which is why the next placement can use it.
    ASSERT_EQ(taken.get(), second);
    EXPECT_EQ(second->layer, nullptr);
    // Layer 7 is asked for and layer 1 is given, since the top layer is empty and no other is
    // added.
    EXPECT_TRUE(board.PlaceObject(taken, 7, 6, 6));
    EXPECT_EQ(board.GetLayerCount(), 2);
    EXPECT_EQ(second->GetLayerIndex(), 1);
    EXPECT_EQ(board.GetLayer(-1), nullptr);
    EXPECT_EQ(board.GetLayer(2), nullptr);
}

// The link alone decides: cell (6, 6) is free, yet an object whose layer pointer already names
// this layer is not taken. The caller still owns it and the cell stays empty.
TEST_F(TableBoardTest, AnObjectAlreadyLinkedToTheLayerIsRefused) {
    board.Put(0, 0, 0);
    auto loose = board.CreateObject("tile", 1);
    loose->layer = board.GetLayer(0);
    EXPECT_FALSE(board.GetLayer(0)->Place(loose, 6, 6));
    EXPECT_NE(loose, nullptr);
    EXPECT_EQ(board.GetLayer(0)->Get(6, 6), nullptr);
}

TEST_F(TableBoardTest, PointsMapToHalfCellsAndFindTheObjectsCoveringThem) {
    // Half-cells are 0.05 x 0.1; truncation toward zero keeps a point just left of the origin in column 0.
    int col = -9, row = -9;
    board.PositionToCell(math::Vec2(-0.025f, -0.05f), col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    // 0.26 / 0.05 is 5.2 and 0.31 / 0.1 is 3.1, which cut down to column 5 and row 3.
    board.PositionToCell(math::Vec2(0.26f, 0.31f), col, row);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(row, 3);

    table::TableObject* object = board.Put(0, 2, 2);
    // Its lower-right half-cell (3, 3) is found through the candidate (col - 1, row - 1).
    EXPECT_EQ(board.ObjectAt(math::Vec2(0.17f, 0.35f)), object);
    // The three points fall in half-cells (3, 3), (2, 2) and (4, 3). The object on (2, 2) covers
    // the first two, and column 4 is just past its right edge.
    EXPECT_EQ(board.ObjectAt(math::Vec2(0.11f, 0.21f)), object);
    EXPECT_EQ(board.ObjectAt(math::Vec2(0.21f, 0.35f)), nullptr);
    EXPECT_EQ(board.TopObjectAt(2, 2), object);
    // TopObjectAt looks only at the cell an object was placed on, unlike ObjectAt, so the covered
    // half-cell (3, 3) gives nothing.
    EXPECT_EQ(board.TopObjectAt(3, 3), nullptr);

    // A higher layer is shifted by the face sizes and wins where both lie.
    board.sideFaceSize = math::Vec2(0.01f, 0.0f);
    board.bottomFaceSize = math::Vec2(0.0f, 0.02f);
    // Layer 0 is not shifted and layer 1 is shifted once by the face sizes, so this object starts
    // at x 0.1 + 0.01 although its column is the same as the lower one's.
    table::TableObject* above = board.Put(1, 2, 2);
    EXPECT_EQ(board.ObjectAt(math::Vec2(0.17f, 0.30f)), above);
    EXPECT_FLOAT_EQ(above->GetScreenPos().x, 0.1f + 0.01f);
}

struct CoverCase {
    const char* what;
    int col, row; // of the object on layer 1; none when col < 0
    bool free;
};

// GetFreeLayer gives a layer when nothing lies above the object and null when it is covered. An
// object above covers it when column and row both differ by at most one, so (5, 5) covers (4, 4)
// while (6, 4) and (4, 6) do not.
TEST_F(TableBoardTest, AnObjectIsCoveredByAnyHigherObjectWithinOneHalfCell) {
    const CoverCase cases[] = {
        {"nothing above", -1, 0, true}, {"exactly on it", 4, 4, false}, {"one right, one down", 5, 5, false},
        {"one left", 3, 4, false},      {"two right", 6, 4, true},      {"two down", 4, 6, true},
    };
    for (const CoverCase& c : cases) {
        // A new board for each case, so that the covering object of one case cannot affect the
        // next.
        TestBoard fresh;
        table::TableObject* low = fresh.Put(0, 4, 4);
        fresh.Put(0, 8, 8);
        if (c.col >= 0) {
            // Layer 1 comes into being with this call, which works because layer 0 already holds
            // something.
            ASSERT_NE(fresh.Put(1, c.col, c.row), nullptr) << c.what;
        }
        EXPECT_EQ(fresh.GetFreeLayer(low) != nullptr, c.free) << c.what;
    }
    // A null object is accepted and answered with null.
    EXPECT_EQ(board.GetFreeLayer(nullptr), nullptr);
    // An object off the grid gets the first layer, or none without layers.
    auto loose = board.CreateObject("tile", 0);
    EXPECT_EQ(board.GetFreeLayer(loose.get()), nullptr);
    board.Put(0, 0, 0);
    EXPECT_EQ(board.GetFreeLayer(loose.get()), board.GetLayer(0));
}

struct WalkCase {
    int flags;
    const char* order;
};

// The flags are bits that add up: 1 starts with the top layer, 2 reverses the columns, 4 reverses
// the rows and 8 walks column by column instead of row by row. With a on (0, 0), b on (2, 0) and c
// on (0, 2), flag 8 gives a, c, b, and 10 also reverses the columns to give b, a, c.
TEST_F(TableBoardTest, WalkingOrdersFollowTheFlags) {
    board.Put(0, 0, 0, "a");
    board.Put(0, 2, 0, "b");
    board.Put(0, 0, 2, "c");
    board.Put(1, 2, 2, "d");
    auto names = [&](int flags) {
        std::string out;
        board.ForEachObject([&](table::CellSlot& slot, table::TableBoard*, void*) { out += slot->typeName; },
                            nullptr, flags);
        return out;
    };
    const WalkCase cases[] = {{0, "abcd"},
                              {1, "dabc"},
                              {2, "bac"
                                  "d"},
                              {4, "cab"
                                  "d"},
                              {6, "cba"
                                  "d"},
                              {7, "dcba"},
                              {8, "acbd"},
                              {10, "bacd"}};
    for (const WalkCase& c : cases) {
        EXPECT_EQ(names(c.flags), c.order) << "flags " << c.flags;
    }
    // The callback gets the slot itself: clearing it deletes the object.
    board.ForEachObject(
        [](table::CellSlot& slot, table::TableBoard*, void*) {
            if (slot->typeName == "b") {
                slot.reset();
            }
        },
        nullptr, 0);
    // The walk goes on past the emptied slot, and later walks skip it, so the callback may delete
    // what it is shown.
    EXPECT_EQ(names(0), "acd");
    EXPECT_EQ(LiveObjects(), 3);
}

// The file mixes what the reader has to accept: an empty layer, a layer without LayerID, a tile
// without Value and a decoration without Pos. The first save is loaded and saved again, and the
// two saved files must be equal byte for byte; the hand-written text is not compared, since its
// layout differs.
TEST_F(TableBoardTest, ABoardFileWrittenAndReadBackIsTheSameBoard) {
    Write("board.lua", R"(TableTop = {
        Width = 12, Height = 8, Background = "backgrounds/felt.png",
        Layers = {
            { LayerID = 0, Tiles = { { X = 0, Y = 0, Name = "card", Value = 3 },
                                     { X = 4, Y = 2, Name = "q\"uote\nline\\back", Value = -7 } } },
            { LayerID = 1, Tiles = {} },
            { Tiles = { { X = 1, Y = 1, Name = "card" } } },
        },
        Decos = { { Pos = { 0.25, 0.5 }, Image = "leaf", Layer = 7, Rotation = 1 },
                  { Image = "stone", Layer = 2 } },
    })");
    ASSERT_TRUE(board.LoadAll("board.lua"));
    EXPECT_EQ(board.GetWidth(), 12);
    EXPECT_EQ(board.GetHeight(), 8);
    EXPECT_EQ(board.GetLayerCount(), 3);
    ASSERT_NE(board.GetLayer(0)->Get(4, 2), nullptr);
    // The raw string passes the escapes on to the script, which turns them into a real quote, line
    // break and backslash.
    EXPECT_EQ(board.GetLayer(0)->Get(4, 2)->typeName, "q\"uote\nline\\back");
    ASSERT_EQ(board.GetDecos().size(), 2u);
    // The leaf is listed first but has Layer 7, so the stone with Layer 2 comes before it.
    EXPECT_EQ(board.GetDecos()[0]->imageName, "stone") << "decorations sorted by Layer";

    ASSERT_TRUE(board.SaveAll("first.lua"));
    TestBoard again;
    ASSERT_TRUE(again.LoadAll("first.lua"));
    ASSERT_TRUE(again.SaveAll("second.lua"));
    EXPECT_EQ(testsupport::FileBytes("first.lua"), testsupport::FileBytes("second.lua"));
    // The writer keeps quotes and line breaks and writes backslashes as the path separator "/".
    std::string expected = Describe(board);
    std::replace(expected.begin(), expected.end(), '\\', '/');
    EXPECT_EQ(Describe(again), expected);
    EXPECT_EQ(again.GetBackgroundName(), "backgrounds/felt.png");
    // An empty layer has to be written as well, or the layers above it would move down by one when
    // read.
    EXPECT_EQ(again.GetLayer(1)->CountObjects(), 0);
    // The writer breaks the line after "Tiles = ". This pins the layout of the file, not just its
    // meaning.
    EXPECT_NE(testsupport::FileBytes("first.lua").find("Tiles = \n"), std::string::npos);
}

// The tile on (9, 9) is kept only if the missing size became ten, because it is the last cell of
// such a grid. Only the object's own cell has to be inside; its other three half-cells may reach
// over the edge.
TEST_F(TableBoardTest, ABoardWithoutDecorationsWritesNoDecosAndDefaultsToTenByTen) {
    Write("plain.lua", "TableTop = { Layers = { { Tiles = { { X = 9, Y = 9, Name = 'card' } } } } }");
    ASSERT_TRUE(board.LoadAll("plain.lua"));
    EXPECT_EQ(board.GetWidth(), 10);
    EXPECT_EQ(board.GetHeight(), 10);
    EXPECT_EQ(board.GetLayer(0)->CountObjects(), 1);
    ASSERT_TRUE(board.SaveAll("out.lua"));
    EXPECT_EQ(testsupport::FileBytes("out.lua").find("Decos"), std::string::npos);
}

// A broken file, the log lines it must cause and the board that must remain. With an empty logged
// text the log is not checked at all, and logCount is then unused.
struct BadFile {
    const char* what;
    const char* text;
    const char* logged; // a piece of the expected log lines, or ""
    int logCount;
    int width, height, layers, objects;
};

// A size outside the range is replaced as a whole, so Width 1000000000 with Height 4 gives ten by
// ten. Bad tiles are dropped one at a time with a line each, and a wrong LayerID is reported while
// the layer keeps its position in the list. The endless script needs a loader that stops it.
TEST_F(TableBoardTest, DamagedBoardFilesAreLoggedAndLeaveASaneBoard) {
    const BadFile cases[] = {
        {"absurd size",
         "TableTop = { Width = 1000000000, Height = 4, Layers = { { Tiles = { {X=1,Y=1,Name='a'} } } } }",
         "outside 1 to", 1, 10, 10, 1, 1},
        {"negative size", "TableTop = { Width = -3, Height = -3 }", "outside 1 to", 1, 10, 10, 0, 0},
        {"tiles off the grid",
         "TableTop = { Width = 4, Height = 4, Layers = { { Tiles = { {X=3,Y=3,Name='a'}, {X=4,Y=0,Name='b'}, "
         "{X=-1,Y=0,Name='c'}, {X=2,Y=200000000,Name='d'} } } } }",
         "off the grid", 3, 4, 4, 1, 1},
        {"overlapping tiles",
         "TableTop = { Layers = { { Tiles = { {X=1,Y=1,Name='a'}, {X=2,Y=2,Name='b'} } } } }", "overlaps", 1,
         10, 10, 1, 1},
        {"layer ids out of step",
         "TableTop = { Layers = { { LayerID = 5, Tiles = { {Name='a'} } }, { LayerID = 0 } } }",
         "says LayerID 5", 1, 10, 10, 2, 1},
        {"header without layers", "TableTop = { Width = 6, Height = 6 }", "", 0, 6, 6, 0, 0},
        {"unknown type names", "TableTop = { Layers = { { Tiles = { {Name='nothing'}, {X=4,Name='a'} } } } }",
         "", 0, 10, 10, 1, 1},
        {"wrong types", "TableTop = { Width = 'wide', Layers = 7, Decos = { 1, 2, { Pos = 'x' } } }", "", 0,
         10, 10, 0, 0},
        {"not a table", "TableTop = 42", "", 0, 10, 10, 0, 0},
        {"syntax error", "TableTop = { Layers = {", "Unable to load board from bad.lua!", 1, 10, 10, 0, 0},
        {"script that never ends", "while true do end", "Unable to load board from bad.lua!", 1, 10, 10, 0,
         0},
    };
    for (const BadFile& c : cases) {
        LogCapture log;
        // Set to zero per case, since the previous case ended below zero.
        LiveObjects() = 0;
        {
            TestBoard fresh;
            Write("bad.lua", c.text);
            // The result is ignored on purpose: some cases fail to load and others load in part,
            // and the board has to be usable either way.
            fresh.LoadAll("bad.lua");
            if (*c.logged != '\0') {
                EXPECT_EQ(log.Count(c.logged), c.logCount) << c.what;
            }
            EXPECT_EQ(fresh.GetWidth(), c.width) << c.what;
            EXPECT_EQ(fresh.GetHeight(), c.height) << c.what;
            EXPECT_EQ(fresh.GetLayerCount(), c.layers) << c.what;
            int objects = 0;
            for (int i = 0; i < fresh.GetLayerCount(); ++i) {
                objects += fresh.GetLayer(i)->CountObjects();
            }
            EXPECT_EQ(objects, c.objects) << c.what;
            EXPECT_EQ(LiveObjects(), c.objects) << c.what << ": refused tiles are deleted";
            // From here only the second board's objects are counted. With one object, loading adds
            // 1, and the end of the block deletes one from each board, so the count goes 0, 1, -1.
            LiveObjects() = 0;
            // What was read can always be written and read again.
            EXPECT_TRUE(fresh.SaveAll("rewritten.lua")) << c.what;
            TestBoard again;
            EXPECT_TRUE(again.LoadAll("rewritten.lua")) << c.what;
            EXPECT_EQ(Describe(again), Describe(fresh)) << c.what;
            EXPECT_EQ(LiveObjects(), c.objects) << c.what;
        }
        EXPECT_EQ(LiveObjects(), -c.objects) << c.what << ": both boards deleted their objects";
    }
}

// The surplus layers are dropped and reported in a single line with their number, not one line
// each.
TEST_F(TableBoardTest, ManyLayersStopAtTheBound) {
    std::string text = "TableTop = { Layers = {";
    for (int i = 0; i < table::TableBoard::kMaxLayers + 5; ++i) {
        text += "{ LayerID = " + std::to_string(i) + " },";
    }
    Write("many.lua", text + "} }");
    LogCapture log;
    board.LoadAll("many.lua");
    EXPECT_EQ(board.GetLayerCount(), table::TableBoard::kMaxLayers);
    EXPECT_EQ(log.Count("5 dropped"), 1);
}

// On a grid of six, column 8 and row 8 are both outside, so one object is lost to each direction,
// on different layers.
TEST_F(TableBoardTest, ResizeKeepsCellsInsideAndDeletesTheObjectsOutside) {
    board.Put(0, 1, 1, "kept");
    board.Put(0, 8, 2, "right");
    board.Put(1, 2, 8, "below");
    board.Resize(6, 6);
    EXPECT_EQ(board.GetWidth(), 6);
    EXPECT_EQ(Describe(board), "0:1,1=kept/0 ");
    EXPECT_EQ(LiveObjects(), 1);
    board.Resize(12, 12);
    // Growing again does not bring anything back; the objects outside were deleted, not hidden.
    EXPECT_EQ(Describe(board), "0:1,1=kept/0 ");
    // (11, 11) is the last cell of the new grid, so the layer that was cut down has grown with the
    // board.
    EXPECT_NE(board.Put(0, 11, 11), nullptr);
}

// With kLoadHeader only the size is taken from the file. Its tile on (3, 3) does not appear, the
// existing layers stay and are cut to five by five, and the object on (8, 8) is deleted.
TEST_F(TableBoardTest, AHeaderOnlyLoadResizesTheLayersAndKeepsThem) {
    board.Put(0, 1, 1, "kept");
    board.Put(0, 8, 8, "outside");
    Write("header.lua",
          "TableTop = { Width = 5, Height = 5, Layers = { { Tiles = { { X = 3, Y = 3 } } } } }");
    ASSERT_TRUE(board.Load("header.lua", table::TableBoard::kLoadHeader));
    EXPECT_EQ(board.GetWidth(), 5);
    EXPECT_EQ(Describe(board), "0:1,1=kept/0 ");
    EXPECT_EQ(LiveObjects(), 1);
    // The cells agree with the header: the far corner is in the grid, one past it is not.
    EXPECT_TRUE(board.GetLayer(0)->IsFree(4, 4));
    EXPECT_FALSE(board.GetLayer(0)->IsFree(5, 4));
}

TEST_F(TableBoardTest, ClearingByFlagsEmptiesLayersAndDecorations) {
    Write("board.lua",
          "TableTop = { Layers = { { Tiles = { {Name='a'} } } }, Decos = { { Image = 'leaf' } } }");
    ASSERT_TRUE(board.LoadAll("board.lua"));
    // Clear takes the same flags as Load, so the decorations can go while the layer and its object
    // stay.
    board.Clear(table::TableBoard::kLoadDecos);
    EXPECT_TRUE(board.GetDecos().empty());
    EXPECT_EQ(board.GetLayerCount(), 1);
    board.ClearAll();
    EXPECT_EQ(board.GetLayerCount(), 0);
    EXPECT_EQ(LiveObjects(), 0);
}

// 52 x 41,297,763 does not fit an int: the bag used to count itself empty (or worse) from the start.
TEST(ShuffleBagTest, ABagTooLargeToCountIsKeptCountable) {
    // The product is 2,147,483,676, which is 29 more than the largest 32-bit int. The bag has to
    // limit the number of copies so that its count stays positive.
    table::ShuffleBag bag(52, 41297763);
    EXPECT_GT(bag.Remaining(), 0);
    const int value = bag.Draw();
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 52);
    EXPECT_GT(bag.Remaining(), 0);
}

// Two copies of 52 values make 104 draws, and after those each value must have come exactly twice
// whatever the order.
TEST(ShuffleBagTest, EachValueComesAtMostCopiesTimesBeforeTheBagRefills) {
    std::srand(7);
    table::ShuffleBag bag(52, 2);
    // Values start at 1, so index 0 is left unused and a value can be its own index.
    std::vector<int> seen(53, 0);
    for (int i = 0; i < 104; ++i) {
        const int v = bag.Draw();
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 52);
        ++seen[size_t(v)];
    }
    for (int v = 1; v <= 52; ++v) {
        EXPECT_EQ(seen[size_t(v)], 2) << v;
    }
    EXPECT_EQ(bag.Remaining(), 0);
    bag.Draw();
    // The empty bag is filled to 104 by the draw itself, which then takes one and leaves 103.
    EXPECT_EQ(bag.Remaining(), 103) << "the 105th draw refills first";
    // A value handed back may be drawn again; one never drawn is ignored.
    table::ShuffleBag one(1, 1);
    EXPECT_EQ(one.Draw(), 1);
    one.Return(1);
    // Only one copy was out, so the second return has nothing to put back, and 99 is not a value
    // of this bag. The count stays at 1 and cannot exceed the bag's size.
    one.Return(1);
    one.Return(99);
    EXPECT_EQ(one.Remaining(), 1);
}

struct TextureCase {
    int w, h;
    float u, v;
};

// Each axis is the screen size over the picture size and at most 1. A height of 1024 gives 768 /
// 1024 = 0.75 and a width of 2048 gives 0.5, while 800 by 600 would come to 1.28 and is held at 1.
TEST(TableBackgroundTest, TheTextureAreaIsTheScreensShareOfTheRealPicture) {
    // The screen values are global, so they are put back to their defaults before the shares are
    // worked out.
    screen::ResetScreenValues();
    const TextureCase cases[] = {
        {1024, 768, 1.0f, 1.0f}, {1024, 1024, 1.0f, 0.75f}, {2048, 1536, 0.5f, 0.5f}, {800, 600, 1.0f, 1.0f}};
    for (const TextureCase& c : cases) {
        const math::Vec2 area = table::ScreenTextureArea(c.w, c.h);
        EXPECT_FLOAT_EQ(area.x, c.u) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(area.y, c.v) << c.w << "x" << c.h;
    }
}

// The board editor's place tool and right click ------------------------------------------------------

// A board with a backdrop; decorations and backdrop elements get areas without pictures.
class EditedBoard : public TestBoard {
public:
    // The editor keeps a pointer to this board, so the board must not be moved. Its own address is
    // saved before SetEditor takes ownership, and stays valid as long as the board keeps that
    // editor.
    EditedBoard() {
        backdrop = std::make_unique<table::TransientBackdrop>();
        auto made = std::make_unique<table::TableEditor>(this);
        editor = made.get();
        SetEditor(std::move(made));
    }
    table::TableDeco* AddDecoAt(const math::Vec2& pos) {
        auto deco = std::make_unique<table::TableDeco>();
        deco->position = pos;
        // Without a picture the sprite has no size of its own, so the area is set by hand;
        // otherwise no point could hit it.
        deco->sprite.size = math::Vec2(0.1f, 0.1f);
        table::TableDeco* raw = deco.get();
        AddDeco(std::move(deco));
        return raw;
    }
    table::TransientElement* AddTransientAt(const math::Vec2& pos) {
        // The element is made with an empty image name and no size, and gets its area afterwards
        // through the sprite. The backdrop owns it.
        table::TransientElement* element = backdrop->AddElement("", pos, math::Vec2(0.0f, 0.0f), 0);
        element->sprite.pos = pos;
        element->sprite.size = math::Vec2(0.1f, 0.1f);
        return element;
    }
    // Null when no tool is set and also when the tool is of another kind, so callers assert it
    // before use.
    table::TablePlaceTool* Tool() const { return dynamic_cast<table::TablePlaceTool*>(editor->GetTool()); }

    table::TableEditor* editor = nullptr;
};

class TableEditorTest : public TableBoardTest {
protected:
    // A refused save of an earlier test stays on screen for a few seconds: this test's prints are its own.
    void SetUp() override {
        TableBoardTest::SetUp();
        editor::ClearNotice();
    }
    void TearDown() override {
        // The mouse is shared by the whole process. Releasing the button here covers a test that
        // stops early at a failed assertion while painting.
        input::Mouse::Instance().buttons[input::Mouse::kLeft].down = false;
        TableBoardTest::TearDown();
    }
    // The middle of the half-cell's upper-left quarter.
    static math::Vec2 At(int col, int row) {
        // The offset keeps the point away from the cell's edge, where rounding could put it into
        // the neighbour: At(2, 3) is (0.11, 0.32).
        return math::Vec2(0.05f * float(col) + 0.01f, 0.1f * float(row) + 0.02f);
    }
    // What the font queue got since `from`.
    static std::vector<std::string> PrintedSince(size_t from) {
        // The caller notes the queue's length before drawing, so that texts queued earlier are
        // left out.
        std::vector<std::string> texts;
        const auto& queue = FontManager::Instance().GetQueue();
        for (size_t i = from; i < queue.size(); ++i) {
            texts.push_back(queue[i].text);
        }
        return texts;
    }
};

// The tool always holds one object that is not yet part of the board. A click places it and
// creates the next. Render puts the held object on the board as a red preview and RenderInfo takes
// it off again, so the two must be called as a pair.
TEST_F(TableEditorTest, TheToolPlacesWhiteObjectsCellByCellAndShowsTheNextInRedOnlyWhileDrawn) {
    EditedBoard edited;
    table::TableEditor& editor = *edited.editor;
    editor.OnMouseDown(0, At(2, 3));
    EXPECT_EQ(Describe(edited), "") << "no tool yet";
    editor.SetTool("tile", 3);
    ASSERT_NE(edited.Tool(), nullptr);
    EXPECT_TRUE(editor.toolMode);
    EXPECT_EQ(LiveObjects(), 1) << "the tool holds one unplaced object";

    editor.OnMouseDown(0, At(2, 3));
    EXPECT_EQ(Describe(edited), "0:2,3=tile/3 ");
    EXPECT_EQ(edited.GetLayer(0)->Get(2, 3)->color, table::TablePlaceTool::kPlacedTint);
    // One object on the board and one in the tool; the same sum explains the counts below.
    EXPECT_EQ(LiveObjects(), 2) << "a fresh object for the next place";
    EXPECT_EQ(edited.Tool()->GetObject()->layer, nullptr);

    editor.OnMouseMove(At(6, 3));
    EXPECT_EQ(Describe(edited), "0:2,3=tile/3 ") << "moving without the button places nothing";
    editor.Render();
    EXPECT_EQ(Describe(edited), "0:2,3=tile/3 0:6,3=tile/3 ");
    EXPECT_EQ(edited.GetLayer(0)->Get(6, 3)->color, table::TablePlaceTool::kPreviewTint);
    editor.RenderInfo();
    EXPECT_EQ(Describe(edited), "0:2,3=tile/3 ") << "the preview leaves the board after drawing";

    // Painting: every cell passed with the button held, none overlapping another.
    input::Mouse::Instance().buttons[input::Mouse::kLeft].down = true;
    // Column 3 overlaps the tile just placed on 2 and is refused, so only 2, 4 and 6 are filled.
    for (int col : {2, 3, 4, 6}) {
        editor.OnMouseMove(At(col, 7));
    }
    editor.OnPress(0, At(8, 7));
    EXPECT_EQ(Describe(edited), "0:2,3=tile/3 0:2,7=tile/3 0:4,7=tile/3 0:6,7=tile/3 0:8,7=tile/3 ");
    // Five objects lie on the board and the sixth waits in the tool.
    EXPECT_EQ(LiveObjects(), 6);
    input::Mouse::Instance().buttons[input::Mouse::kLeft].down = false;

    // Space drops the tool with its unplaced object; clicks then do nothing.
    editor.OnKey(table::TableEditor::kKeySpace);
    EXPECT_EQ(editor.GetTool(), nullptr);
    EXPECT_EQ(LiveObjects(), 5);
    editor.OnMouseDown(0, At(2, 9));
    EXPECT_EQ(LiveObjects(), 5);
}

// The steps to take, the layer they must lead to, and the line printed for the topmost object
// under the pointer.
struct LayerCase {
    const char* name;
    std::vector<int> keys; // 38 up, 40 down; 1 and -1 are wheel directions
    int layer;
    const char* top;
};

// With three layers the tool may go to 3, one above the highest index, which lets it start a new
// layer. The wheel steps 1, 1, -1, 1 pass through 1, 2, 1 and end on 2, and a step of zero counts
// as down.
TEST_F(TableEditorTest, TheLayerStepsUpToTheBoardsLayerCountAndNeverBelowZero) {
    const LayerCase cases[] = {
        {"up three times", {38, 38, 38}, 3, "Top : 3"},
        {"up past the count", {38, 38, 38, 38, 38}, 3, "Top : 3"},
        {"down below zero", {40, 40}, 0, "Top : 0"},
        {"the wheel", {1, 1, -1, 1}, 2, "Top : 2"},
        {"a wheel step of zero goes down", {38, 38, 0}, 1, "Top : 1"},
    };
    for (const LayerCase& c : cases) {
        EditedBoard edited;
        for (int layer = 0; layer < 3; ++layer) {
            ASSERT_NE(edited.Put(layer, 2 * layer, 0), nullptr);
        }
        table::TableEditor& editor = *edited.editor;
        editor.SetTool("tile", 1);
        for (int key : c.keys) {
            // Keys and wheel steps share one list; 38 and 40 are far from any wheel step used
            // here, so the value tells them apart.
            if (key == 38 || key == 40) {
                editor.OnKey(key);
            } else {
                editor.OnWheel(key);
            }
        }
        EXPECT_EQ(edited.Tool()->layer, c.layer) << c.name;
        editor.OnMouseDown(0, At(5, 5));
        const table::TableObject* placed = edited.ObjectAt(At(5, 5));
        ASSERT_NE(placed, nullptr) << c.name;
        // For layer 3 the click creates that layer, because the top one already holds an object.
        EXPECT_EQ(placed->GetLayerIndex(), c.layer) << c.name;

        const size_t before = FontManager::Instance().GetQueue().size();
        editor.RenderInfo();
        // Over the empty cell the tool's layer is unchanged, while the second line falls back to
        // 0.
        editor.OnMouseMove(At(5, 9));
        editor.RenderInfo();
        EXPECT_EQ(PrintedSince(before),
                  (std::vector<std::string>{"Layer : " + std::to_string(c.layer), c.top,
                                            "Layer : " + std::to_string(c.layer), "Top : 0"}))
            << c.name;
    }
}

// The help is on at the start and each press flips it. The percent sign in the text has to be
// printed as it is, which fails if the text is ever used as a format string.
TEST_F(TableEditorTest, HKeyTogglesTheHelpThatRenderPrints) {
    EditedBoard edited;
    table::TableEditor& editor = *edited.editor;
    editor.helpText = "100% help";
    for (const bool shown : {true, false, true}) {
        const size_t before = FontManager::Instance().GetQueue().size();
        editor.Render();
        EXPECT_EQ(PrintedSince(before),
                  shown ? std::vector<std::string>{"100% help"} : std::vector<std::string>{});
        editor.OnKey(table::TableEditor::kKeyH);
    }
}

// What is put under the point and whether a tool is active, followed by what must be left there.
struct RemovalCase {
    const char* name;
    bool deco, object, transient, tool;
    // What remains under the point after one right click.
    bool decoLeft, objectLeft, transientLeft;
};

// One click takes one thing at most, in the order decoration, object, backdrop element. Without a
// tool the click takes nothing, even with all three under the point.
TEST_F(TableEditorTest, ARightClickRemovesADecorationThenAnObjectThenABackdropElement) {
    const RemovalCase cases[] = {
        {"all three", true, true, true, true, false, true, true},
        {"object and element", false, true, true, true, false, false, true},
        {"element alone", false, false, true, true, false, false, false},
        {"nothing", false, false, false, true, false, false, false},
        {"no tool", true, true, true, false, true, true, true},
    };
    for (const RemovalCase& c : cases) {
        LiveObjects() = 0;
        EditedBoard edited;
        const math::Vec2 point = At(4, 4);
        if (c.deco) {
            // The area is 0.1 wide and high and starts 0.02 before the point, so the point lies
            // inside it.
            edited.AddDecoAt(point - math::Vec2(0.02f, 0.02f));
        }
        if (c.object) {
            ASSERT_NE(edited.Put(0, 4, 4), nullptr);
        }
        if (c.transient) {
            edited.AddTransientAt(point - math::Vec2(0.02f, 0.02f));
        }
        table::TableEditor& editor = *edited.editor;
        if (c.tool) {
            editor.SetTool("tile", 1);
            // The preview lies exactly under the point: it is never what the click takes.
            editor.OnMouseMove(point);
            // Render leaves the preview on the board, so the right click arrives while the tool's
            // own object lies topmost under the pointer.
            editor.Render();
        }
        editor.OnMouseDown(1, point);
        EXPECT_EQ(edited.DecoAt(point) != nullptr, c.decoLeft) << c.name;
        EXPECT_EQ(edited.ObjectAt(point) != nullptr, c.objectLeft) << c.name;
        EXPECT_EQ(edited.TransientAt(point) != nullptr, c.transientLeft) << c.name;
        // The tool's object is still alive after the click, so it counts for one in addition to
        // the board's object.
        EXPECT_EQ(LiveObjects(), (c.objectLeft ? 1 : 0) + (c.tool ? 1 : 0))
            << c.name << ": the removed object is deleted";
        if (c.tool) {
            EXPECT_EQ(edited.Tool()->GetObject()->layer, nullptr) << c.name;
        }
    }
}

// While the preview is shown, the tool's object sits in a layer of the board. Everything that
// clears, cuts or writes the layers has to give it back first, or the tool would be left with a
// deleted object or the preview would end up in the file.
TEST_F(TableEditorTest, TheToolKeepsItsObjectWhenTheBoardIsClearedSavedOrResizedWhileShowingIt) {
    Write(
        "small.lua",
        "TableTop = { Width = 10, Height = 10, Layers = { { Tiles = { { X = 1, Y = 1, Name = 'a' } } } } }");
    EditedBoard edited;
    table::TableEditor& editor = *edited.editor;
    editor.SetTool("tile", 1);
    editor.OnMouseMove(At(8, 8));
    editor.Render();
    ASSERT_NE(edited.ObjectAt(At(8, 8)), nullptr);
    // Called between Render and RenderInfo, when the preview on (8, 8) is part of the board that
    // is about to be cleared.
    ASSERT_TRUE(edited.Load("small.lua", table::TableBoard::kLoadAll));
    EXPECT_EQ(Describe(edited), "0:1,1=a/0 ");
    EXPECT_EQ(LiveObjects(), 2) << "the loaded object and the tool's";
    editor.Render();
    editor.RenderInfo();

    editor.Render();
    // The preview lies on (8, 8), outside the new grid, yet it must not be deleted with the cells
    // there.
    edited.Resize(5, 5);
    EXPECT_EQ(LiveObjects(), 2);
    editor.OnMouseMove(At(3, 3));
    editor.Render();
    EXPECT_EQ(Describe(edited), "0:1,1=a/0 0:3,3=tile/1 ");

    // Saving drops the tool, and its unplaced object is not written.
    ASSERT_TRUE(edited.SaveAll("out.lua"));
    EXPECT_EQ(editor.GetTool(), nullptr);
    EXPECT_EQ(LiveObjects(), 1);
    // The search is case-sensitive, so the field name "Tiles" does not match and only an object
    // named "tile" would.
    EXPECT_EQ(testsupport::FileBytes("out.lua").find("tile"), std::string::npos);
}

} // namespace
