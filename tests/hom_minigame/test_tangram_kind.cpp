// The tangram game on a room in memory: pieces loaded from a tangram file, scattered onto the layout's
// waypoints, picked up and dropped by the mouse, turned by a click that stays within its dead zone,
// snapped onto the board within half a shape, and the game won when the board is covered; bad files load
// nothing and never win; the file written by the editor's save loads back equal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../app/editor_test_support.h"
#include "editor/editor_main.h"
#include "editor/hom_tangram_editor.h"
#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_tangram_data.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_tangram.h"
#include "hom/rooms/hom_layout.h"
#include "test_tangram_fixture.h"
#include "ui/sprite_set.h"

using hom::HOMMinigameTangram;
using hom::HOMTangramPiece;
using rooms_test::LogCapture;
using namespace tangram_test;

namespace {

std::string Num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7f", double(v));
    return buffer;
}
std::string Pair(const math::Vec2& v) {
    return "{ " + Num(v.x) + ", " + Num(v.y) + " }";
}

// A square and a 2:1 bar, in 4 steps; the bar looks the same after half a turn.
constexpr const char* kGrid = R"(TangramGrid = { RotationCount = 4,
    ElementBases = { { Image = "sq", RotationCount = 1 }, { Image = "bar", RotationCount = 2 } },
    Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, Displacements = {} } } })";

// The board is a 2 x 2 block: the bar below, two squares on top. Piece "ell" is the bar with the left
// square, piece "sq" the right square; each lies where it belongs in the file.
const math::Vec2 kBar(0.5f, 0.5f);
const math::Vec2 kLeft(0.5f - kSqW * 0.5f, 0.5f - kSqH);
const math::Vec2 kRight(0.5f + kSqW * 0.5f, 0.5f - kSqH);

std::string Element(const math::Vec2& offset, int idx, int rotation = 0) {
    return "{ Pos = " + Pair(offset) + ", Rotation = " + std::to_string(rotation) +
           ", Idx = " + std::to_string(idx) + " }";
}
std::string Board() {
    return "Layout = { Pos = " + Pair(kBar) + ", Elements = { " + Element(math::Vec2(0, 0), 1) + ", " +
           Element(kLeft - kBar, 0) + ", " + Element(kRight - kBar, 0) + " } },\n";
}
std::string EllPiece(const std::string& image = "") {
    return "{ Image = \"" + image + "\", Pos = " + Pair(kBar) + ", Elements = { " +
           Element(math::Vec2(0, 0), 1) + ", " + Element(kLeft - kBar, 0) + " } }";
}
std::string SquarePiece(const math::Vec2& at = kRight) {
    return "{ Pos = " + Pair(at) + ", Elements = { " + Element(math::Vec2(0, 0), 0) + " } }";
}
std::string TangramText(const std::string& pieces) {
    return "Tangram = { Grid = \"grid.lua\",\n" + Board() + "Pieces = { " + pieces + " } }\n";
}

// Four waypoints in the bottom corners and on the left, away from the board.
constexpr const char* kCorners = R"(Waypoints = {
    { UID = 1, Pos = { 0.1, 0.85 }, Type = 0 },
    { UID = 2, Pos = { 0.85, 0.85 }, Type = 0 },
    { UID = 3, Pos = { 0.1, 0.2 }, Type = 0 },
    { UID = 4, Pos = { 0.85, 0.2 }, Type = 0 },
})";

class TangramKind : public TangramFixture {
protected:
    void SetUp() override {
        TangramFixture::SetUp();
        screen::SetScreenSize(1024, 768);
        Write("grid.lua", kGrid);
        Write("layouts/corners.lua", kCorners);
        Write("layouts/one.lua", "Waypoints = { { UID = 1, Pos = { 0.1, 0.85 }, Type = 0 } }");
        Write("layouts/none.lua", "Waypoints = {}");
        Write("puzzle.lua", TangramText(EllPiece() + ", " + SquarePiece()));
        WriteRecords("Layout = 'corners'");
        mouse().position = math::Vec2(0.0f, 0.0f);
        mouse().OnButtonUp(input::Mouse::kLeft);
        util::SeedRand(11);
        // The room's picture covers the screen: the game's play area.
        auto* desk = new hom::HOMItem(room.get());
        desk->name = "desk";
        desk->room = room.get();
        desk->size = math::Vec2(1.0f, 1.0f);
        desk->depth = 100;
        room->items.Add(desk);
    }
    void TearDown() override {
        mouse().OnButtonUp(input::Mouse::kLeft);
        game.reset();
        hom::ResetDataTablesForTests();
        TangramFixture::TearDown();
    }
    static input::Mouse& mouse() { return input::Mouse::Instance(); }
    static math::Vec2 Px(float x, float y) { return math::Vec2(x / 1024.0f, y / 768.0f); }

    // The record "tan" of the kind and the tangram "puz" it names.
    void WriteRecords(const std::string& extra, const std::string& file = "puzzle.lua") {
        Write("infos/minigames.lua",
              "Minigames = { { Name = 'tan', Type = 'tangram', CustomData = 'puz', " + extra + " } }\n");
        Write("infos/tangram.lua",
              "TangramData = { { Name = 'puz', File = '" + file + "', BGScene = '' } }\n");
        hom::ResetDataTablesForTests();
    }
    HOMMinigameTangram* Make(bool start = true) {
        game.reset();
        game = std::make_unique<HOMMinigameTangram>(room.get());
        game->Load(MinigameData::Instance().Find("tan"));
        if (start) {
            game->Start();
        }
        return game.get();
    }
    HOMTangramPiece* Piece(size_t index) const {
        return index < game->GetPieces().size() ? game->GetPieces()[index] : nullptr;
    }
    // The room sorts its items in its own update, as the game's layers ask.
    void Frame() {
        game->Tick(1.0f / 60.0f);
        room->SortItems(true);
    }
    // Pressed at from, moved to `to` in a few frames, let go there.
    void Drag(const math::Vec2& from, const math::Vec2& to) {
        mouse().position = from;
        Frame();
        mouse().OnButtonDown(input::Mouse::kLeft);
        Frame();
        for (int step = 1; step <= 3; ++step) {
            mouse().position = from + (to - from) * (float(step) / 3.0f);
            Frame();
        }
        mouse().OnButtonUp(input::Mouse::kLeft);
        Frame();
    }
    // Carries the piece so that its element `index` lands on `target`, plus an offset in pixels.
    void DragElementTo(HOMTangramPiece* piece, int index, const math::Vec2& target, const math::Vec2& off) {
        const math::Vec2 grab = piece->GetElement(index)->position;
        Drag(grab, target + Px(off.x, off.y));
    }
    static math::Vec2 ElementAt(const HOMTangramPiece* piece, int index) {
        return piece->GetElement(index)->position;
    }

    std::unique_ptr<HOMMinigameTangram> game;
};

TEST_F(TangramKind, TheFileGivesTheBoardAndThePiecesInTheirColoursAndLayers) {
    HOMMinigameTangram* g = Make(false);
    ASSERT_NE(g->GetBoard(), nullptr);
    EXPECT_EQ(g->GetBoard()->GetElementCount(), 3);
    ASSERT_EQ(g->GetPieces().size(), 2u);
    EXPECT_EQ(Piece(0)->GetElementCount(), 2);
    EXPECT_EQ(Piece(0)->elementColour, 0xFFFF80FFu);
    EXPECT_EQ(Piece(1)->elementColour, 0xFFFF00FFu);
    EXPECT_EQ(Piece(0)->GetStepsPerTurn(), 4);
    EXPECT_EQ(Piece(0)->depth, HOMMinigameTangram::kLayerLoose);
    EXPECT_EQ(g->GetBoard()->depth, HOMMinigameTangram::kLayerBoard);
    EXPECT_TRUE(Piece(0)->IsActive());
    EXPECT_NE(room->items.FindByName(Piece(1)->name), nullptr);
    EXPECT_FALSE(g->IsBoardComplete());
    // The pieces lie where the file puts them until the game starts.
    EXPECT_NEAR(ElementAt(Piece(1), 0).x, kRight.x, 1e-5f);
    EXPECT_NEAR(ElementAt(Piece(1), 0).y, kRight.y, 1e-5f);
}

TEST_F(TangramKind, ThirteenPiecesTakeTheTwelveColoursInOrderAndBeginAgain) {
    std::string pieces;
    for (int i = 0; i < 13; ++i) {
        pieces += SquarePiece(math::Vec2(0.05f + 0.07f * float(i), 0.9f)) + ", ";
    }
    Write("puzzle.lua", TangramText(pieces));
    HOMMinigameTangram* g = Make(false);
    ASSERT_EQ(g->GetPieces().size(), 13u);
    for (size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(g->GetPieces()[i]->elementColour, HOMMinigameTangram::kColours[i % 12]) << i;
    }
    EXPECT_EQ(g->GetPieces()[12]->elementColour, 0xFFFF80FFu);
    EXPECT_EQ(HOMMinigameTangram::kColours[11], 0xFF8080FFu);
}

TEST_F(TangramKind, TheFirstStartScattersThePiecesOntoWaypointsTurnedAtRandom) {
    HOMMinigameTangram* g = Make();
    std::vector<hom::HOMLayoutWaypoint*> waypoints;
    g->layout->GetWaypoints(waypoints, -1);
    ASSERT_EQ(waypoints.size(), 4u);
    std::vector<int> used;
    for (HOMTangramPiece* piece : g->GetPieces()) {
        int found = -1;
        for (size_t w = 0; w < waypoints.size(); ++w) {
            const math::Vec2 at = waypoints[w]->GetTopLeft(piece->size);
            if (std::fabs(at.x - piece->position.x) < 1e-5f && std::fabs(at.y - piece->position.y) < 1e-5f) {
                found = int(w);
            }
        }
        EXPECT_GE(found, 0) << piece->name;
        EXPECT_EQ(std::count(used.begin(), used.end(), found), 0) << "two pieces on one waypoint";
        used.push_back(found);
        EXPECT_GE(piece->GetCurrentStep(), 0);
        EXPECT_LT(piece->GetCurrentStep(), 4);
    }
    // A later start keeps them where they are.
    const math::Vec2 before = Piece(0)->position;
    g->Start();
    EXPECT_EQ(Piece(0)->position.x, before.x);
}

struct ScatterCase {
    const char* layout;
    const char* message;
    int pieces;
};

class TangramScatter : public TangramKind, public ::testing::WithParamInterface<ScatterCase> {};

TEST_P(TangramScatter, TooFewPlacesAreReportedAndThePiecesLeftOverStay) {
    const ScatterCase& c = GetParam();
    std::string pieces;
    for (int i = 0; i < c.pieces; ++i) {
        pieces += SquarePiece(math::Vec2(0.05f + 0.07f * float(i), 0.5f)) + ", ";
    }
    Write("puzzle.lua", TangramText(pieces));
    WriteRecords(std::string("Layout = '") + c.layout + "'");
    LogCapture log;
    HOMMinigameTangram* g = Make(false);
    ASSERT_EQ(int(g->GetPieces().size()), c.pieces);
    const math::Vec2 last = g->GetPieces().back()->position;
    g->Start();
    EXPECT_EQ(log.Count(c.message), 1) << c.layout;
    EXPECT_NE(log.Find(c.message).find("MSG_FATAL"), std::string::npos);
    EXPECT_EQ(g->GetPieces().back()->position.x, last.x);
    EXPECT_EQ(g->GetPieces().back()->position.y, last.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TangramScatter,
    ::testing::Values(ScatterCase{"one", "Not enough waypoints in layout one, need at least 3", 3},
                      ScatterCase{"corners", "Not enough waypoints in layout corners, need at least 7", 7},
                      ScatterCase{"none",
                                  "No valid waypoints found to randomize tangram pieces in layout none!", 2},
                      ScatterCase{"", "Can't randomize tangram pieces if there is no valid layout!", 2}));

TEST_F(TangramKind, AClickWithinTwoPixelsTurnsAPieceAndFourClicksBringItBack) {
    HOMMinigameTangram* g = Make(false);
    HOMTangramPiece* ell = Piece(0);
    const math::Vec2 pivot = ell->pivot;
    const math::Vec2 square = ElementAt(ell, 1);
    for (int turn = 1; turn <= 4; ++turn) {
        // Pressed on the bar wherever it lies now; let go 1.5 px away is still a click.
        const math::Vec2 at = ElementAt(ell, 0);
        Drag(at, at + Px(turn == 2 ? 1.5f : 0.0f, 0.0f));
        EXPECT_EQ(ell->GetCurrentStep(), turn % 4) << turn;
        EXPECT_EQ(g->GetDragged(), nullptr);
    }
    EXPECT_NEAR(ElementAt(ell, 1).x, square.x, 1e-5f);
    EXPECT_NEAR(ElementAt(ell, 1).y, square.y, 1e-5f);
    EXPECT_EQ(ell->GetElement(1)->rotation, 0);
    // Turned about its pivot.
    Drag(ElementAt(ell, 0), ElementAt(ell, 0));
    EXPECT_NEAR(ell->pivot.x, pivot.x, 1e-4f);
    EXPECT_EQ(ell->GetCurrentStep(), 1);
    EXPECT_EQ(ell->GetElement(0)->rotation, 1);
}

TEST_F(TangramKind, ADragBeyondTheDeadZoneMovesWithoutTurning) {
    Make(false);
    HOMTangramPiece* sq = Piece(1);
    const math::Vec2 at = ElementAt(sq, 0);
    Drag(at, at + Px(2.5f, 0.0f) + math::Vec2(0.0f, 0.2f));
    EXPECT_EQ(sq->GetCurrentStep(), 0);
    EXPECT_NEAR(ElementAt(sq, 0).y, at.y + 0.2f, 1e-5f);
    EXPECT_FALSE(sq->placed);
}

struct SnapCase {
    // The drop's distance from the free board square, in pixels (the square is 64 px).
    float dx;
    float dy;
    bool placed;
};

class TangramSnap : public TangramKind, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(TangramSnap, AnElementWithinHalfItsShapeOfAFreeBoardElementSnapsOntoIt) {
    const SnapCase& c = GetParam();
    HOMMinigameTangram* g = Make(false);
    HOMTangramPiece* sq = Piece(1);
    // Away from the board first, then carried back to the right square with the offset.
    sq->SetPos(math::Vec2(0.1f, 0.85f), true);
    const math::Vec2 dropped = kRight + Px(c.dx, c.dy);
    DragElementTo(sq, 0, kRight, math::Vec2(c.dx, c.dy));
    EXPECT_EQ(sq->placed, c.placed) << c.dx << "," << c.dy;
    const math::Vec2 now = ElementAt(sq, 0);
    if (c.placed) {
        EXPECT_NEAR(now.x, kRight.x, 1e-5f);
        EXPECT_NEAR(now.y, kRight.y, 1e-5f);
        EXPECT_EQ(g->GetBoard()->GetOutlineElement(2)->coveredBy, sq->GetElement(0));
    } else {
        // Left where it was dropped; the pointer moves in whole steps, so within a pixel.
        EXPECT_NEAR(now.x, dropped.x, 1.0f / 1024.0f);
        EXPECT_NEAR(now.y, dropped.y, 1.0f / 768.0f);
        EXPECT_EQ(g->GetBoard()->GetOutlineElement(2)->coveredBy, nullptr);
    }
    EXPECT_EQ(sq->depth, c.placed ? HOMMinigameTangram::kLayerPlaced : HOMMinigameTangram::kLayerLoose);
}

INSTANTIATE_TEST_SUITE_P(Table, TangramSnap,
                         ::testing::Values(SnapCase{0.0f, 0.0f, true}, SnapCase{20.0f, -20.0f, true},
                                           SnapCase{31.0f, 31.0f, true}, SnapCase{-31.0f, 0.0f, true},
                                           SnapCase{33.0f, 0.0f, false}, SnapCase{0.0f, -33.0f, false},
                                           SnapCase{0.0f, 60.0f, false}));

TEST_F(TangramKind, APlacedPieceTakenUpFreesItsBoardElementsAndAWrongTurnDoesNotFit) {
    HOMMinigameTangram* g = Make(false);
    HOMTangramPiece* ell = Piece(0);
    HOMTangramPiece* sq = Piece(1);
    sq->SetPos(math::Vec2(0.1f, 0.85f), true);
    ell->SetPos(math::Vec2(0.1f, 0.2f), true);
    // The square first lies on the left square, where the ell needs to go.
    DragElementTo(sq, 0, kLeft, math::Vec2(5.0f, 5.0f));
    ASSERT_TRUE(sq->placed);
    EXPECT_EQ(g->GetBoard()->GetOutlineElement(1)->coveredBy, sq->GetElement(0));
    DragElementTo(ell, 0, kBar, math::Vec2(3.0f, 0.0f));
    EXPECT_FALSE(ell->placed);
    EXPECT_NEAR(ElementAt(ell, 0).x, kBar.x + 3.0f / 1024.0f, 1.0f / 1024.0f);
    // Out of the way, so that the square can be taken up from under it.
    DragElementTo(ell, 0, math::Vec2(0.2f, 0.8f), math::Vec2(0.0f, 0.0f));
    // Taken up again, it frees the left square.
    DragElementTo(sq, 0, kRight, math::Vec2(-4.0f, 2.0f));
    ASSERT_TRUE(sq->placed);
    EXPECT_EQ(g->GetBoard()->GetOutlineElement(1)->coveredBy, nullptr);
    EXPECT_EQ(g->GetBoard()->GetOutlineElement(2)->coveredBy, sq->GetElement(0));
    EXPECT_FALSE(g->IsBoardComplete());
    // Half a turn: the bar still fits, the square would hang below it.
    Drag(ElementAt(ell, 0), ElementAt(ell, 0));
    Drag(ElementAt(ell, 0), ElementAt(ell, 0));
    ASSERT_EQ(ell->GetCurrentStep(), 2);
    DragElementTo(ell, 0, kBar, math::Vec2(0.0f, 0.0f));
    EXPECT_FALSE(ell->placed);
    EXPECT_FALSE(g->IsBoardComplete());
    // Turned back, it fits and the board is covered: the game completes and ends after its delay.
    Drag(ElementAt(ell, 0), ElementAt(ell, 0));
    Drag(ElementAt(ell, 0), ElementAt(ell, 0));
    DragElementTo(ell, 0, kBar, math::Vec2(-10.0f, 6.0f));
    EXPECT_TRUE(ell->placed);
    EXPECT_TRUE(g->IsBoardComplete());
    EXPECT_FALSE(g->CheckDone());
    EXPECT_TRUE(g->won);
    EXPECT_TRUE(g->IsEnding());
    // A won game lets no piece be taken up.
    Drag(ElementAt(sq, 0), ElementAt(sq, 0) + math::Vec2(0.0f, 0.2f));
    EXPECT_TRUE(sq->placed);
    bool finished = false;
    for (int i = 0; i < 600 && !finished; ++i) {
        Frame();
        finished = g->CheckDone();
    }
    EXPECT_TRUE(finished);
}

TEST_F(TangramKind, SolvePutsEveryPieceBackUnturnedOnItsPlace) {
    HOMMinigameTangram* g = Make();
    ASSERT_FALSE(g->IsBoardComplete());
    g->Solve();
    for (HOMTangramPiece* piece : g->GetPieces()) {
        EXPECT_TRUE(piece->placed) << piece->name;
        EXPECT_EQ(piece->GetCurrentStep(), 0);
    }
    EXPECT_TRUE(g->IsBoardComplete());
    EXPECT_NEAR(ElementAt(Piece(1), 0).x, kRight.x, 1e-5f);
    g->CheckDone();
    EXPECT_TRUE(g->IsEnding());
}

TEST_F(TangramKind, ClicksAreTakenOnlyOnTheHoveredPieceWhilePlaying) {
    HOMMinigameTangram* g = Make(false);
    HOMTangramPiece* sq = Piece(1);
    mouse().position = ElementAt(sq, 0);
    Frame();
    ASSERT_EQ(g->GetHovered(), sq);
    EXPECT_EQ(sq->depth, HOMMinigameTangram::kLayerDragged);
    hom::HOMGameItem onPiece(sq);
    hom::HOMGameItem onOther(Piece(0));
    EXPECT_EQ(g->ClickItem(onPiece), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(g->ClickItem(onOther), hom::HOMMinigameBase::kNotUsed);
    g->locked = true;
    EXPECT_EQ(g->ClickItem(onPiece), hom::HOMMinigameBase::kNotUsed);
    g->locked = false;
    // Outside the game, without an end delay running, asks to leave.
    g->OnClickOutside();
    EXPECT_TRUE(g->exitRequested);
}

struct BadFile {
    const char* name;
    std::string text;
    const char* warning;
    bool board;
};

class TangramBadFiles : public TangramKind, public ::testing::WithParamInterface<BadFile> {};

TEST_P(TangramBadFiles, LoadNothingWinnableAndNeverCrash) {
    const BadFile& c = GetParam();
    Write("bad.lua", c.text);
    WriteRecords("Layout = 'corners'", "bad.lua");
    LogCapture log;
    HOMMinigameTangram* g = Make();
    EXPECT_GE(log.Count(c.warning), 1) << c.name;
    EXPECT_EQ(g->GetBoard() != nullptr, c.board) << c.name;
    mouse().position = math::Vec2(0.5f, 0.5f);
    mouse().OnButtonDown(input::Mouse::kLeft);
    Frame();
    mouse().OnButtonUp(input::Mouse::kLeft);
    for (int i = 0; i < 5; ++i) {
        Frame();
        EXPECT_FALSE(g->CheckDone()) << c.name;
    }
    EXPECT_FALSE(g->IsBoardComplete()) << c.name;
    EXPECT_FALSE(g->won) << c.name;
    // Solving cannot cover what no piece fits.
    g->Solve();
    g->CheckDone();
    EXPECT_FALSE(g->won) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TangramBadFiles,
    ::testing::Values(
        BadFile{"no table", "Tangram = 3", "has no table Tangram with a Grid", false},
        BadFile{"no grid", "Tangram = { Layout = {}, Pieces = {} }", "has no table Tangram with a Grid",
                false},
        BadFile{"grid missing", "Tangram = { Grid = 'nowhere.lua', Layout = {}, Pieces = {} }",
                "grid nowhere.lua does not load", false},
        BadFile{"no layout", "Tangram = { Grid = 'grid.lua', Pieces = {} }", "has no Layout table", false},
        BadFile{"no pieces", "Tangram = { Grid = 'grid.lua', Layout = { Elements = { { Idx = 0 } } } }",
                "has no Pieces table", true},
        // The pieces name shapes the grid does not have: nothing fits them.
        BadFile{"off the grid",
                "Tangram = { Grid = 'grid.lua', Layout = { Pos = { 0.5, 0.5 }, Elements = { { Idx = 0 } } },"
                " Pieces = { { Pos = { 0.5, 0.5 }, Elements = { { Idx = 9 } } }, 'x', 7 } }",
                "piece 1 has elements of no grid shape", true},
        // A board without elements is no puzzle: it is not won by itself.
        BadFile{"empty board",
                "Tangram = { Grid = 'grid.lua', Layout = {}, Pieces = { { Elements = { { Idx = 0 } } } } }",
                "", true},
        BadFile{"not lua", "Tangram = {{{", "Unable to load tangram file bad.lua", false}));

TEST_F(TangramKind, AMissingRecordOrFileLeavesAnEmptyGameThatCanBeLeft) {
    WriteRecords("Layout = 'corners'", "missing.lua");
    {
        LogCapture log;
        HOMMinigameTangram* g = Make();
        EXPECT_EQ(log.Count("Unable to load tangram file missing.lua"), 1);
        EXPECT_TRUE(g->GetPieces().empty());
        EXPECT_EQ(g->GetBoard(), nullptr);
    }
    Write("infos/minigames.lua", "Minigames = { { Name = 'tan', Type = 'tangram', CustomData = 'other' } }");
    hom::ResetDataTablesForTests();
    LogCapture log;
    HOMMinigameTangram* g = Make();
    EXPECT_EQ(log.Count("No tangram other in infos/tangram.lua for minigame tan"), 1);
    g->OnClickOutside();
    EXPECT_TRUE(g->exitRequested);
}

TEST_F(TangramKind, TheFactoryMakesTheKindByName) {
    hom::HOMMinigameBase* made = hom::HOMMinigameFactory::Instance().Create(
        "tangram", MinigameData::Instance().Find("tan"), room.get(), nullptr);
    ASSERT_NE(made, nullptr);
    game.reset(dynamic_cast<HOMMinigameTangram*>(made));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->kindCode, 13);
    EXPECT_TRUE(game->HasEditor());
    EXPECT_EQ(game->GetPieces().size(), 2u);
}

// Editing and saving ---------------------------------------------------------------------------------

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sets of a tangram, element by element, for comparing two loads: the file keeps six decimals.
struct SetView {
    std::string image;
    std::vector<math::Vec2> places;
    std::vector<int> rotations;
    std::vector<int> bases;
};
std::vector<SetView> Sets(const HOMMinigameTangram& game) {
    std::vector<SetView> out;
    auto add = [&](const hom::HOMTangramElementSet& set) {
        SetView view;
        view.image = set.GetImageName();
        for (const auto& e : set.GetElements()) {
            view.places.push_back(e->position);
            view.rotations.push_back(e->rotation);
            view.bases.push_back(e->GetBaseIndex());
        }
        out.push_back(view);
    };
    add(*game.GetBoard());
    for (const HOMTangramPiece* piece : game.GetPieces()) {
        add(*piece);
    }
    return out;
}
void ExpectSameSets(const std::vector<SetView>& a, const std::vector<SetView>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].image, b[i].image) << i;
        EXPECT_EQ(a[i].rotations, b[i].rotations) << i;
        EXPECT_EQ(a[i].bases, b[i].bases) << i;
        ASSERT_EQ(a[i].places.size(), b[i].places.size()) << i;
        for (size_t k = 0; k < a[i].places.size(); ++k) {
            EXPECT_NEAR(a[i].places[k].x, b[i].places[k].x, 2e-6f) << i << "/" << k;
            EXPECT_NEAR(a[i].places[k].y, b[i].places[k].y, 2e-6f) << i << "/" << k;
        }
    }
}

TEST_F(TangramKind, ASavedTangramLoadsBackEqualWithAPieceNameOfQuotesAndLineBreaks) {
    // A picture whose name holds a quote, a line break, a carriage return and a tab.
    const std::string odd = "odd\"piece\nname\r\tend";
    ui::SpriteSet::Instance().deferredLoading = true;
    ui_test::AddEntry(odd, 64, 64);
    ui::SpriteSet::Instance().deferredLoading = false;
    Write("puzzle.lua", TangramText(EllPiece("odd\\\"piece\\nname\\r\\tend") + ", " + SquarePiece()));
    HOMMinigameTangram* g = Make(false);
    ASSERT_EQ(g->GetPieces().size(), 2u);
    ASSERT_EQ(Piece(0)->GetImageName(), odd);
    EXPECT_EQ(Piece(0)->name, odd);
    const std::vector<SetView> before = Sets(*g);

    ASSERT_TRUE(g->Save("saved.lua"));
    const std::string text = ReadText("saved.lua");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\t'), std::string::npos);
    HOMMinigameTangram again(room.get());
    ASSERT_TRUE(again.Load("saved.lua"));
    EXPECT_EQ(again.GetGrid()->GetName(), "grid.lua");
    ExpectSameSets(Sets(again), before);
    EXPECT_EQ(again.GetPieces()[0]->GetImageName(), odd);
    // Written again, the file is the same.
    ASSERT_TRUE(again.Save("saved2.lua"));
    EXPECT_EQ(ReadText("saved2.lua"), text);
}

TEST_F(TangramKind, SavingWithoutABoardOrPiecesOrIntoNoFileFails) {
    LogCapture log;
    HOMMinigameTangram empty(room.get());
    EXPECT_FALSE(empty.Save("never.lua"));
    EXPECT_FALSE(std::ifstream("never.lua").good());
    HOMMinigameTangram* g = Make(false);
    EXPECT_FALSE(g->Save("no/such/folder/out.lua"));
    EXPECT_EQ(log.Count("Unable to open file!"), 1);
    EXPECT_NE(log.Find("Unable to open file!").find("MSG_ERROR"), std::string::npos);
}

// A grid whose lattice has a cell on each board square and around them.
constexpr const char* kLatticeGrid = R"(TangramGrid = { RotationCount = 4,
    ElementBases = { { Image = "sq", RotationCount = 1 }, { Image = "bar", RotationCount = 2 } },
    Elements = { { ElementBase = 0, Pos = { 0.53125, 0.4166667 }, Displacements = {
        { x = 0.0625, y = 0 }, { x = -0.0625, y = 0 }, { x = 0, y = 0.0833333 }, { x = 0, y = -0.0833333 } } } } })";

class TangramEditorTest : public TangramKind {
protected:
    void SetUp() override {
        TangramKind::SetUp();
        editor::SetSnapshotFolder(folder.string());
        editor::Snapshots() = editor::SnapshotState();
        Write("grid.lua", kLatticeGrid);
    }
    void TearDown() override {
        input::Keyboard::ResetForTests();
        editor::SetSnapshotFolder("");
        editor::Snapshots() = editor::SnapshotState();
        TangramKind::TearDown();
    }
    // The game opened in its editor, past the frame that opened it.
    hom::HOMTangramEditor* OpenEditor(bool start = true) {
        HOMMinigameTangram* g = Make(start);
        g->OpenEditor(true);
        auto* opened = dynamic_cast<hom::HOMTangramEditor*>(g->editor.get());
        if (opened != nullptr) {
            Frame();
        }
        return opened;
    }
    void ClickAt(hom::HOMTangramEditor& e, const math::Vec2& at) {
        mouse().position = at;
        e.OnMouseUp(0, at);
    }
    size_t SelectedCount() const {
        std::vector<hom::HOMTangramElement*> selected;
        game->GetSelectedPieces(selected);
        return selected.size();
    }

    editor_test::ModifierHost keys;
};

TEST_F(TangramEditorTest, ClicksSelectCellsThatBecomePiecesAndTheSavedFileComesBackOnClose) {
    Dialogs dialogs;
    hom::HOMTangramEditor* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    HOMMinigameTangram* g = game.get();
    EXPECT_EQ(editor::Snapshots().baseName, "Tng");
    EXPECT_EQ(e->fileFolder, "tangram");
    // The file's pieces again, unturned where the file puts them; the board shows the grid and is current.
    EXPECT_NEAR(ElementAt(Piece(1), 0).x, kRight.x, 1e-5f);
    EXPECT_TRUE(g->GetBoard()->showGrid);
    EXPECT_EQ(g->GetEditorSelection(), g->GetBoard());
    // N goes round: first piece, second piece, the layout.
    for (hom::HOMTangramElementSet* next : {static_cast<hom::HOMTangramElementSet*>(Piece(0)),
                                            static_cast<hom::HOMTangramElementSet*>(Piece(1)),
                                            static_cast<hom::HOMTangramElementSet*>(g->GetBoard())}) {
        e->OnKeyDown('N');
        EXPECT_EQ(g->GetEditorSelection(), next);
        EXPECT_TRUE(next->marked);
    }
    // While editing a press on a piece drags nothing.
    mouse().position = ElementAt(Piece(0), 0);
    mouse().OnButtonDown(input::Mouse::kLeft);
    Frame();
    mouse().OnButtonUp(input::Mouse::kLeft);
    Frame();
    EXPECT_EQ(g->GetDragged(), nullptr);

    // Two cells beside the board: without Ctrl the second click keeps only itself, with Ctrl both.
    const math::Vec2 beside(kRight.x + kSqW, kRight.y);
    const math::Vec2 below(kRight.x + kSqW, kRight.y + kSqH);
    ClickAt(*e, beside);
    ClickAt(*e, below);
    EXPECT_EQ(SelectedCount(), 1u);
    keys.pressed.insert(input::kVkLeftControl);
    ClickAt(*e, beside);
    keys.pressed.clear();
    EXPECT_EQ(SelectedCount(), 2u);
    e->OnKeyDown('1');
    ASSERT_EQ(g->GetPieces().size(), 3u);
    EXPECT_EQ(g->GetPieces()[2]->GetElementCount(), 2);
    EXPECT_EQ(g->GetBoard()->GetElementCount(), 5);
    EXPECT_EQ(g->GetEditorSelection(), g->GetPieces()[2]);
    EXPECT_EQ(SelectedCount(), 0u);
    e->OnKeyDown('1');
    EXPECT_EQ(g->GetPieces().size(), 3u) << "nothing selected, no piece";

    // The cell under the square piece makes a new piece: the old one, left empty, goes.
    ClickAt(*e, kRight);
    e->OnKeyDown('1');
    ASSERT_EQ(g->GetPieces().size(), 3u);
    EXPECT_EQ(g->GetBoard()->GetElementCount(), 5);
    // Delete takes the selected cell out of the board and its piece.
    ClickAt(*e, below);
    e->OnKeyDown(46);
    EXPECT_EQ(g->GetBoard()->GetElementCount(), 4);
    EXPECT_EQ(g->GetPieces()[1]->GetElementCount(), 1);
    EXPECT_EQ(SelectedCount(), 0u);

    dialogs.Answer("puzzle.lua");
    e->OnKeyDown(120);
    EXPECT_EQ(dialogs.asked(), std::vector<std::string>{"Save level File|tangram"});
    // The editor key closes it; the game loads the saved file and scatters it again.
    e->OnKeyDown(112);
    Frame();
    EXPECT_FALSE(g->IsEditing());
    EXPECT_FALSE(g->GetBoard()->showGrid);
    ASSERT_EQ(g->GetPieces().size(), 3u);
    EXPECT_EQ(g->GetBoard()->GetElementCount(), 4);
    for (const HOMTangramPiece* piece : g->GetPieces()) {
        EXPECT_TRUE(ElementAt(piece, 0).x < 0.3f || ElementAt(piece, 0).x > 0.7f) << piece->name;
    }
    g->Solve();
    EXPECT_TRUE(g->IsBoardComplete());
}

TEST_F(TangramEditorTest, KeysWaitForTheFrameAfterOpeningAndCtrlDeleteClearsAll) {
    hom::HOMTangramEditor* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    HOMMinigameTangram* g = game.get();
    // Reopened: the key that opened it, and any before its first update, is not the editor's.
    e->OnKeyDown(112);
    Frame();
    ASSERT_FALSE(g->IsEditing());
    g->OpenEditor(true);
    e = dynamic_cast<hom::HOMTangramEditor*>(g->editor.get());
    ASSERT_NE(e, nullptr);
    e->OnKeyDown('N');
    EXPECT_EQ(g->GetEditorSelection(), g->GetBoard());
    Frame();
    e->OnKeyDown('N');
    EXPECT_EQ(g->GetEditorSelection(), Piece(0));

    keys.pressed.insert(input::kVkLeftControl);
    e->OnKeyDown(46);
    EXPECT_TRUE(g->GetPieces().empty());
    EXPECT_EQ(g->GetBoard()->GetElementCount(), 0);
    EXPECT_EQ(g->GetEditorSelection(), g->GetBoard());
}

TEST_F(TangramEditorTest, TheCurrentPictureGetsItsImageAndHeldArrowsShiftItAFixedStepEachFrame) {
    Dialogs dialogs;
    ui::SpriteSet::Instance().deferredLoading = true;
    ui_test::AddEntry("tangram/ell_art", 128, 128);
    ui::SpriteSet::Instance().deferredLoading = false;
    hom::HOMTangramEditor* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    e->OnKeyDown('N');
    HOMTangramPiece* piece = Piece(0);
    ASSERT_EQ(game->GetEditorSelection(), piece);
    dialogs.Answer("");
    e->OnKeyDown('S');
    dialogs.Answer("a/b");
    e->OnKeyDown('S');
    EXPECT_EQ(piece->GetImageName(), "") << "cancelled or too short";
    dialogs.Answer("/home/dev/content/tangram/ell_art");
    e->OnKeyDown('S');
    EXPECT_EQ(piece->GetImageName(), "tangram/ell_art");
    EXPECT_EQ(dialogs.asked(), std::vector<std::string>(3, "Select image|tangram"));

    const math::Vec2 before = piece->imageOffset;
    input::Keyboard::Instance().OnKeyDown(39);
    input::Keyboard::Instance().OnKeyDown(38);
    for (float dt : {1.0f / 60.0f, 0.5f, 1.0f / 60.0f, 0.25f}) {
        game->Tick(dt);
    }
    EXPECT_NEAR(piece->imageOffset.x - before.x, 4 * 0.00002f, 1e-7f) << "Right comes before Up";
    EXPECT_FLOAT_EQ(piece->imageOffset.y, before.y);
    // A set without a picture does not move.
    e->OnKeyDown('N');
    const math::Vec2 other = Piece(1)->imageOffset;
    game->Tick(1.0f / 60.0f);
    EXPECT_EQ(Piece(1)->imageOffset, other);
    // V draws the layout's picture over the pieces.
    EXPECT_FALSE(e->IsLayoutSpriteShown());
    e->OnKeyDown('V');
    EXPECT_TRUE(e->IsLayoutSpriteShown());
}

TEST_F(TangramEditorTest, GLoadsAGridByItsFolderAndFileAndACancelOrBadGridChangesNothing) {
    Dialogs dialogs;
    LogCapture log;
    hom::HOMTangramEditor* e = OpenEditor(false);
    ASSERT_NE(e, nullptr);
    HOMMinigameTangram* g = game.get();
    std::filesystem::create_directories("grids");
    Write("grids/other.lua", kLatticeGrid);
    Write("grids/broken.lua", "TangramGrid = { RotationCount = 4, ElementBases = {} }");
    const hom::HOMTangramGrid* grid = g->GetGrid();
    for (const char* answer : {"", "a/b", "/somewhere/content/grids/broken.lua"}) {
        dialogs.Answer(answer);
        e->OnKeyDown('G');
        EXPECT_EQ(g->GetGrid(), grid) << answer;
        EXPECT_EQ(g->GetPieces().size(), 2u) << answer;
    }
    EXPECT_EQ(log.Count("Unable to load tangram grid grids/broken.lua!"), 1);
    dialogs.Answer("/somewhere/content/grids/other.lua");
    e->OnKeyDown('G');
    EXPECT_EQ(dialogs.asked(), std::vector<std::string>(4, "Select grid|tangram"));
    EXPECT_EQ(g->GetGrid()->GetName(), "grids/other.lua");
    EXPECT_GT(g->GetGrid()->GetSlots().size(), 1u);
    EXPECT_TRUE(g->GetPieces().empty());
    ASSERT_NE(g->GetBoard(), nullptr);
    EXPECT_EQ(g->GetBoard()->GetElementCount(), 0);
    EXPECT_TRUE(g->GetBoard()->showGrid);
}

TEST_F(TangramEditorTest, EEditsTheGridInsideAndTheTangramKeysWaitUntilItCloses) {
    hom::HOMTangramEditor* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    HOMMinigameTangram* g = game.get();
    e->OnKeyDown('E');
    auto* grid = dynamic_cast<hom::HOMTangramElementEditor*>(e->GetSubEditor());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(g->GetGrid()->GetEditor(), grid);
    EXPECT_TRUE(g->GetPieces().empty()) << "the layout may no longer fit the grid";
    EXPECT_EQ(g->GetBoard()->GetElementCount(), 0);
    EXPECT_EQ(editor::Snapshots().baseName, "TngGrid");
    // The tangram's own keys and clicks wait.
    ClickAt(*e, kRight);
    EXPECT_EQ(SelectedCount(), 0u);
    e->OnKeyDown('N');
    EXPECT_EQ(g->GetEditorSelection(), nullptr);
    // E again closes the element editor at the next frame; the tangram's history starts over.
    e->OnKeyDown('E');
    Frame();
    EXPECT_EQ(e->GetSubEditor(), nullptr);
    EXPECT_EQ(g->GetGrid()->GetEditor(), nullptr);
    Frame();
    EXPECT_EQ(editor::Snapshots().baseName, "Tng");
    e->OnKeyDown('N');
    EXPECT_NE(g->GetEditorSelection(), nullptr);
    ClickAt(*e, kRight);
    EXPECT_EQ(SelectedCount(), 1u);
}

TEST_F(TangramEditorTest, ADamagedOrMissingTangramFileIsLoggedAndTheEditorStaysOpen) {
    Dialogs dialogs;
    LogCapture log;
    hom::HOMTangramEditor* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    Write("damaged.lua", "Tangram = { Grid = ");
    const std::string before = ReadText("puzzle.lua");
    for (const char* answer : {"damaged.lua", "missing.lua"}) {
        dialogs.Answer(answer);
        e->OnKeyDown(121);
        EXPECT_EQ(log.Count(std::string("Unable to load ") + answer + "!"), 1) << answer;
        EXPECT_TRUE(game->IsEditing());
        EXPECT_EQ(game->editor.get(), e);
    }
    // Nothing to save now: the old file stays as it was.
    dialogs.Answer("puzzle.lua");
    e->OnKeyDown(120);
    EXPECT_EQ(log.Count("Unable to save puzzle.lua! The old file is kept."), 1);
    EXPECT_EQ(ReadText("puzzle.lua"), before);
    // The file loads again.
    dialogs.Answer("puzzle.lua");
    e->OnKeyDown(121);
    EXPECT_EQ(game->GetPieces().size(), 2u);
    EXPECT_TRUE(game->GetBoard()->showGrid);
}

} // namespace
