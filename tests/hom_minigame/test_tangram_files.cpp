// The tangram's files: grids and element-set tables written through the Lua writer and read back equal,
// bad grids refused or mended with a warning, and the tangram level table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_tangram_data.h"
#include "test_tangram_fixture.h"

using namespace tangram_test;

namespace {

// Returns the whole file, or an empty string when it cannot be opened, so a missing file shows up
// as a failed comparison. It is opened in text mode, so line ends compare as \n on Windows too.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything a grid holds, as text, for comparing two grids.
std::string Describe(const hom::HOMTangramGrid& grid) {
    // Lists bases, elements and displacements in their stored order, so a changed order counts as
    // a difference. Positions are cut to six decimals, which keeps tiny rounding from the trip
    // through the file out of the comparison.
    std::ostringstream out;
    out << "steps " << grid.GetRotationCount() << "\n";
    for (const auto& base : grid.GetBases()) {
        out << "base " << base->index << " " << base->GetImageName() << " " << base->GetStepsPerTurn() << "/"
            << base->GetPeriod() << "\n";
    }
    char line[128];
    for (const auto& element : grid.GetGridElements()) {
        // snprintf cuts a line at the buffer's 128 bytes and does not write past it. Displacements
        // are added one at a time, so their number is not limited by the buffer.
        std::snprintf(line, sizeof line, "element %d %d %.6f %.6f", element->base->index, element->rotation,
                      double(element->position.x), double(element->position.y));
        out << line;
        for (const math::Vec2& d : element->displacements) {
            std::snprintf(line, sizeof line, " (%.6f %.6f)", double(d.x), double(d.y));
            out << line;
        }
        out << "\n";
    }
    return out.str();
}

class TangramFiles : public TangramFixture {};

TEST_F(TangramFiles, AGridWrittenAndReadBackIsTheSameGrid) {
    hom::HOMTangramGrid grid;
    // 0.25, 0.125 and 0.0625 are exact as floats, while 0.333333, 0.7 and 0.1 are not, so the trip
    // is tried with both kinds. The elements name their bases in reverse order, which would show
    // up mixed indices.
    LoadGrid(grid, R"(TangramGrid = {
        RotationCount = 8,
        ElementBases = { { Image = "sq", RotationCount = 2 }, { Image = "bar", RotationCount = 4 } },
        Elements = {
            { ElementBase = 1, Pos = { 0.25, 0.3 }, Rotation = 3,
              Displacements = { { x = 0.125, y = 0 }, { x = 0.0625, y = 0.1 } } },
            { ElementBase = 0, Pos = { 0.333333, 0.7 }, Rotation = 1, Displacements = {} },
        },
    })");
    const std::string first = Describe(grid);
    // Checks the description itself first, since two empty ones would also be equal: base 1 is the
    // bar, with the grid's 8 steps and its own period of 4.
    EXPECT_NE(first.find("base 1 bar 8/4"), std::string::npos) << first;

    ASSERT_TRUE(grid.Save("written.lua"));
    // Saving renames the grid when no editor is attached; a path without a folder gives just the
    // file name.
    EXPECT_EQ(grid.GetName(), "written.lua");
    hom::HOMTangramGrid again;
    ASSERT_TRUE(again.Load("written.lua"));
    EXPECT_EQ(Describe(again), first);
    // The element without displacements keeps its empty table and stays valid.
    ASSERT_EQ(again.GetGridElements().size(), 2u);
    EXPECT_TRUE(again.GetGridElements()[1]->displacements.empty());
    const std::string text = ReadText("written.lua");
    // The spaces are part of the check: an empty list is still written as a table. On reading, an
    // element without its Displacements table is dropped, so leaving it out would lose the
    // element.
    EXPECT_NE(text.find("         Displacements = \n         { \n         }, \n"), std::string::npos) << text;
    // rfind with position 0 can match only at the very start, so this tests what the text begins
    // with.
    EXPECT_EQ(text.rfind("TangramGrid = \n{ \n   RotationCount = 8,\n   ElementBases = \n", 0), 0u) << text;
    // Writing the grid read back writes the same text.
    ASSERT_TRUE(again.Save("written2.lua"));
    // Loading and saving again must change nothing, or a grid would drift a little with each edit.
    EXPECT_EQ(ReadText("written2.lua"), text);

    // A folder written with backslashes names the grid by its last folder only.
    ASSERT_TRUE(grid.Save("levels\\tangram\\grid.lua"));
    // The levels folder is left out and the separator becomes a forward slash.
    EXPECT_EQ(grid.GetName(), "tangram/grid.lua");
}

TEST_F(TangramFiles, AGridOfThirteenStepsTurnsInOneStepAndWritesItsThirteenBack) {
    rooms_test::LogCapture log;
    hom::HOMTangramGrid grid;
    LoadGrid(grid, R"(TangramGrid = { RotationCount = 13,
        ElementBases = { { Image = "sq", RotationCount = 13 } },
        Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, Rotation = 5, Displacements = {} } } })");
    // GetRotationCount keeps the number from the file, while the steps used for turning fall back
    // to 1 because 13 is outside 1 to 12.
    EXPECT_EQ(grid.GetRotationCount(), 13);
    EXPECT_EQ(grid.GetStepsPerTurn(), 1);
    EXPECT_EQ(grid.GetBase(0)->GetStepsPerTurn(), 1);
    // The shape asks for 13 as well, but its period has to divide the single step, which leaves 1.
    EXPECT_EQ(grid.GetBase(0)->GetPeriod(), 1);
    // Exactly one warning for the grid, although the shape gives the same number.
    EXPECT_EQ(log.Count("RotationCount 13 is not 1 to 12"), 1);
    // The element's Rotation of 5 is beyond the one step there is, and the lattice must still be
    // built.
    grid.Update();
    ASSERT_TRUE(grid.Save("thirteen.lua"));
    // The file's own number is written, not the 1 in use, so opening and saving such a grid does
    // not alter it.
    EXPECT_NE(ReadText("thirteen.lua").find("   RotationCount = 13,\n"), std::string::npos);
}

// One faulty file and what must be left of it: loads is the result of Load, bases and elements are
// the numbers kept. A mended grid loads with the bad parts left out or corrected.
struct BadGrid {
    const char* name;
    const char* text;
    bool loads;
    size_t bases;
    size_t elements;
    // A log line that must be there, or empty.
    const char* logged;
};

class BadGrids : public TangramFixture, public ::testing::WithParamInterface<BadGrid> {};

// First compares what Load kept with the table, then runs the kept grid through the calls a level
// would make, where a bad count or position could still do harm.
TEST_P(BadGrids, AreRefusedOrMendedWithoutACrash) {
    const BadGrid& c = GetParam();
    rooms_test::LogCapture log;
    Write("bad.lua", c.text);
    hom::HOMTangramGrid grid;
    EXPECT_EQ(grid.Load("bad.lua"), c.loads);
    EXPECT_EQ(grid.GetBases().size(), c.bases);
    EXPECT_EQ(grid.GetGridElements().size(), c.elements);
    // Not every fault is logged, so an empty text skips this check.
    if (c.logged[0] != '\0') {
        EXPECT_GE(log.Count(c.logged), 1) << c.logged;
    }
    for (const auto& base : grid.GetBases()) {
        EXPECT_GE(base->GetStepsPerTurn(), 1);
        EXPECT_LE(base->GetStepsPerTurn(), 12);
        // The period must divide the steps, and must not be 0, or this line itself would divide by
        // zero.
        EXPECT_EQ(base->GetStepsPerTurn() % base->GetPeriod(), 0);
    }
    // Whatever was kept makes a lattice and snaps without trouble.
    grid.Update();
    // Outline and piece get the same elements from the same slots, so the snap below is tried with
    // matching shapes. Grids that kept no elements go through the same calls.
    auto* outline = MakeSet<hom::HOMTangramOutline>(grid);
    auto* piece = MakeSet<hom::HOMTangramPiece>(grid);
    for (const auto& slot : grid.GetSlots()) {
        outline->AddElement(*slot->element);
        piece->AddElement(*slot->element);
    }
    outline->RecomputeBounds();
    piece->RecomputeBounds();
    // Turned by 3 even when the grid has fewer steps, as with the one that falls back to a single
    // step, and then turned back.
    piece->SetRotation(3);
    piece->SetRotation(0);
    // The results are left unchecked, since they differ between the cases; reaching the end is the
    // test.
    outline->TrySnapPiece(*piece);
    outline->IsComplete();
}

// The columns are name, text, load result, bases kept, elements kept and log line. In BadElements
// five of the six entries go: base index 1 with only one base, index -1, no Displacements,
// Displacements that is a number, and a string. In Lua 0/0 is not a number and 1/0 is infinite,
// which is how such values get into a file. SparseAndHugeIndices must keep just the bar and must
// not count up to the huge keys.
INSTANTIATE_TEST_SUITE_P(
    Table, BadGrids,
    ::testing::Values(
        BadGrid{"NoGlobal", "Grid = {}", false, 0, 0, ""},
        BadGrid{"NotATable", "TangramGrid = 5", false, 0, 0, ""},
        BadGrid{"Empty", "TangramGrid = {}", false, 0, 0, ""},
        BadGrid{"DoesNotParse", "TangramGrid = { ElementBases = {", false, 0, 0, "Unable to load script"},
        BadGrid{"NoBasesButElements",
                "TangramGrid = { RotationCount = 4, Elements = { { ElementBase = 0, Displacements = {} } } }",
                false, 0, 0, ""},
        BadGrid{"ZeroSteps", "TangramGrid = { ElementBases = { { Image = 'sq' } } }", true, 1, 0,
                "RotationCount 0 does not divide 1 steps"},
        BadGrid{"PeriodNotADivisor",
                "TangramGrid = { RotationCount = 8, ElementBases = { { Image = 'sq', RotationCount = 3 } } }",
                true, 1, 0, "RotationCount 3 does not divide 8 steps"},
        BadGrid{
            "NegativeSteps",
            "TangramGrid = { RotationCount = -8, ElementBases = { { Image = 'sq', RotationCount = -2 } } }",
            true, 1, 0, "RotationCount -8 is not 1 to 12"},
        BadGrid{
            "BasesThatAreNotTables",
            "TangramGrid = { RotationCount = 4, ElementBases = { 1, 'x', { Image = 'sq', RotationCount = 4 } "
            "}, Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, Displacements = {} } } }",
            true, 1, 1, ""},
        BadGrid{
            "BadElements",
            "TangramGrid = { RotationCount = 4, ElementBases = { { Image = 'sq', RotationCount = 4 } }, "
            "Elements = { { ElementBase = 1, Displacements = {} }, { ElementBase = -1, Displacements = {} }, "
            "{ ElementBase = 0 }, { ElementBase = 0, Displacements = 3 }, 'x', "
            "{ ElementBase = 0, Pos = { 0.3, 0.3 }, Displacements = {} } } }",
            true, 1, 1, ""},
        BadGrid{"DisplacementsOutOfRange",
                "TangramGrid = { RotationCount = 4, ElementBases = { { Image = 'sq', RotationCount = 4 } }, "
                "Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, Rotation = -7, Displacements = { "
                "{ x = 0/0, y = 0 }, { x = 1/0, y = 0 }, { x = 1e30, y = -1e30 }, { x = 'a' }, 5, "
                "{ x = 0.0625, y = 0 } } } } }",
                true, 1, 1, "has a displacement that is not a number"},
        BadGrid{
            "PositionsAndRotationsOutOfRange",
            "TangramGrid = { RotationCount = 12, ElementBases = { { Image = 'sq', RotationCount = 12 } }, "
            "Elements = { { ElementBase = 0, Pos = { 0/0, 1e38 }, Rotation = 2147483647, "
            "Displacements = { { x = 0.1, y = 0 } } }, { ElementBase = 0, Pos = { -1e38, 0.5 }, "
            "Rotation = -2147483648, Displacements = {} } } }",
            true, 1, 2, ""},
        BadGrid{"SparseAndHugeIndices",
                "TangramGrid = { RotationCount = 4, ElementBases = { [1000000000] = { Image = 'sq' }, "
                "{ Image = 'bar', RotationCount = 2 } }, Elements = { [2147483647] = { ElementBase = 0, "
                "Displacements = {} }, { ElementBase = 2147483647, Displacements = {} } } }",
                true, 1, 0, ""},
        BadGrid{
            "MissingPicture",
            "TangramGrid = { RotationCount = 2, ElementBases = { { Image = 'nothing.png', RotationCount = 2 "
            "} }, Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, Displacements = { { x = 0, y = 0 } } "
            "} } }",
            true, 1, 1, "Cannot load image nothing.png"}),
    [](const ::testing::TestParamInfo<BadGrid>& info) { return std::string(info.param.name); });

// Saves an outline inside a level table, reads it back into a second set on the same grid and
// compares the two element by element.
TEST_F(TangramFiles, AnElementSetWrittenIntoALevelReadsBackEqual) {
    hom::HOMTangramGrid grid;
    LoadGrid(grid, kThreeBases);
    auto* outline = MakeSet<hom::HOMTangramOutline>(grid);
    outline->AddElement(At(grid.GetBase(0), 0.4f, 0.5f));
    // Base 2 comes second, so a reader that took an element's place in the list for its base index
    // would be found out.
    outline->AddElement(At(grid.GetBase(2), 0.5f, 0.5f, 1));
    outline->AddElement(At(grid.GetBase(1), 0.4f, 0.6f, 3));
    // Works out pivot, size and the elements' offsets, which are compared after the reload, so it
    // has to come before Save.
    outline->RecomputeBounds();
    {
        script::WriteLua writer;
        ASSERT_TRUE(writer.Open("level.lua"));
        writer.BeginTable("Layout");
        EXPECT_TRUE(outline->Save(writer));
        writer.EndTable(false);
        // Close before reading: until then the end of the file may not have been written.
        writer.Close();
    }
    const std::string text = ReadText("level.lua");
    // No own picture: an empty name, which reads back as none.
    EXPECT_NE(text.find("   Image = \"\",\n"), std::string::npos) << text;
    // Bases are written by their index in the grid, counted from 0, so the file means something
    // only together with the same grid.
    EXPECT_NE(text.find("         Idx = 2,\n"), std::string::npos) << text;

    lua_State* state = script::NewState(false);
    ASSERT_TRUE(script::DoFile(state, "level.lua"));
    {
        // Held in an inner block so that the Lua object is gone before CloseState ends the state
        // it belongs to.
        script::LuaObject table;
        script::GetGlobal(table, state, "Layout");
        // Made on the same grid, so equal bases are the same pointers and can be compared
        // directly.
        auto* copy = MakeSet<hom::HOMTangramOutline>(grid);
        copy->Load(table);
        EXPECT_EQ(copy->GetImageName(), "");
        EXPECT_NEAR(copy->pivot.x, outline->pivot.x, 1e-6f);
        EXPECT_NEAR(copy->pivot.y, outline->pivot.y, 1e-6f);
        ASSERT_EQ(copy->GetElementCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const hom::HOMTangramElement* a = outline->GetElement(i);
            const hom::HOMTangramElement* b = copy->GetElement(i);
            EXPECT_EQ(b->base, a->base) << i;
            EXPECT_EQ(b->rotation, a->rotation) << i;
            EXPECT_NEAR(b->position.x, a->position.x, 1e-6f) << i;
            EXPECT_NEAR(b->position.y, a->position.y, 1e-6f) << i;
            EXPECT_NEAR(b->offset.x, a->offset.x, 1e-6f) << i;
        }
        // RecomputeBounds is not called on the copy: Load has to leave the size worked out.
        EXPECT_NEAR(copy->size.x, outline->size.x, 1e-6f);

        // A set without a grid reads nothing.
        hom::HOMTangramPiece orphan(nullptr, nullptr);
        orphan.Load(table);
        EXPECT_EQ(orphan.GetElementCount(), 0);
    }
    script::CloseState(state);
}

// A grid drops elements whose base index is bad, but a set keeps them with a null base, so the
// calls that use the base have to cope with that.
TEST_F(TangramFiles, ElementsWithABadBaseIndexHaveNoBaseAndAreNeverHitOrMatched) {
    hom::HOMTangramGrid grid;
    LoadGrid(grid, kThreeBases);
    lua_State* state = script::NewState(false);
    // kThreeBases has indices 0 to 2, so 7 and -1 are both outside. The valid element stands
    // between them, with a rotation of 9 in a grid of 4 steps.
    Write("set.lua", "Set = { Image = 'missing.png', Pos = { 0.5, 0.5 }, Elements = { { Idx = 7 }, 'x', "
                     "{ Pos = { 0.1, 0 }, Idx = 0, Rotation = 9 }, { Idx = -1 } } }");
    ASSERT_TRUE(script::DoFile(state, "set.lua"));
    {
        rooms_test::LogCapture log;
        script::LuaObject table;
        script::GetGlobal(table, state, "Set");
        auto* piece = MakeSet<hom::HOMTangramPiece>(grid);
        piece->Load(table);
        EXPECT_EQ(log.Count("Cannot load image missing.png"), 1);
        // Four entries less the string: the string takes no place, so the valid element is number
        // 1, not 2.
        ASSERT_EQ(piece->GetElementCount(), 3);
        EXPECT_EQ(piece->GetElement(0)->base, nullptr);
        EXPECT_EQ(piece->GetElement(1)->base, grid.GetBase(0));
        // The point is the set's own Pos, and this element gives none of its own, so the missing
        // base is what must make the test miss.
        EXPECT_FALSE(piece->GetElement(0)->HitTest(math::Vec2(0.5f, 0.5f)));
        // Each is compared with itself, so position and rotation agree and only the null base can
        // make the answer false.
        EXPECT_FALSE(hom::HOMTangramElement::Fits(*piece->GetElement(0), *piece->GetElement(0), 0.5f));
        EXPECT_FALSE(hom::HOMTangramElement::Coincides(*piece->GetElement(2), *piece->GetElement(2)));
        // The bounds come from the one element with a shape.
        EXPECT_NEAR(piece->size.x, kSqW, 1e-6f);
    }
    script::CloseState(state);
}

class TangramLevels : public TangramFixture {
protected:
    void TearDown() override {
        // The table is one shared instance, so without this a later test would find these records.
        TangramData::ResetForTests();
        TangramFixture::TearDown();
    }
};

TEST_F(TangramLevels, TheLevelTableKeepsNamedRecordsWithTheirDefaults) {
    // Two of the five entries stay, lp32 and bare. The one without a name and the string are left
    // out, and LP32 counts as a repeat of lp32, since case is ignored and the first record wins.
    Write("infos/tangram.lua", R"(TangramData = {
        { Name = "lp32", File = "tangram/lp32.lua", BGScene = "lp32_bg", Layer = 3 },
        { File = "tangram/nameless.lua" },
        { Name = "bare" },
        "not a table",
        { Name = "LP32", File = "second.lua" },
    })");
    // Reset after the file is written, so that the Instance call below reads this file and not
    // records from before.
    TangramData::ResetForTests();
    TangramData& table = TangramData::Instance();
    EXPECT_EQ(table.GetRecordCount(), 2);
    const TangramInfo* level = table.Find("Lp32");
    ASSERT_NE(level, nullptr);
    // Shows that the first record was kept: the later LP32 would have given second.lua.
    EXPECT_EQ(level->File, "tangram/lp32.lua");
    EXPECT_EQ(level->BGScene, "lp32_bg");
    EXPECT_EQ(level->Layer, 3);
    const TangramInfo* bare = table.Find("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->File, "");
    // A Layer that is not given is -1, which differs from a layer set to 0.
    EXPECT_EQ(bare->Layer, -1);
    // The same table is registered under two names, the short one and the one used in the Lua
    // file.
    EXPECT_NE(hom::FindDataTable("tangram"), nullptr);
    EXPECT_NE(hom::FindDataTable("TangramData"), nullptr);
}

} // namespace
