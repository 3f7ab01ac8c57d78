// The constructor base through its test kind: scattering on type-0 waypoints, rotation steps, clicks that
// turn and drags that drop, the attach test's radius and agreement, drag return, rounds and completion.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "foundation/mouse.h"
#include "foundation/random.h"
#include "hom/rooms/hom_layout.h"
#include "test_constructor_kind.h"
#include "test_ho_fixture.h"

using namespace constructor_test;

namespace {

// Positions are fractions of the screen, so this is one pixel of a screen 1024 wide. The click and
// drag tests use it for horizontal moves.
constexpr float kPx = 1.0f / 1024.0f;

constexpr const char* kItems = "{ Name = 'a', IsVisible = true, IsActive = true },"
                               "{ Name = 'b', IsVisible = true, IsActive = true },"
                               "{ Name = 'c', IsVisible = true, IsActive = true },";

// Four type-0 waypoints across the middle, one of type 1, and a volume on the left half.
constexpr const char* kBoard = R"(Waypoints = {
    { UID = 1, Pos = { 0.2, 0.5 }, Type = 0 },
    { UID = 2, Pos = { 0.4, 0.5 }, Type = 0 },
    { UID = 3, Pos = { 0.6, 0.5 }, Type = 0 },
    { UID = 4, Pos = { 0.8, 0.5 }, Type = 0 },
    { UID = 9, Pos = { 0.5, 0.9 }, Type = 1 },
}
Volumes = { { From = { 0.05, 0.05 }, To = { 0.45, 0.95 } } }
)";

// Writes the layouts and tables, puts pieces in the room, and plays the game through the real
// mouse object, one Tick at a time. A test normally calls WriteGame, then Piece, then Make, and
// then Start, because building the game already changes the items it finds.
class ConstructorFixture : public ho_test::SceneFixture {
protected:
    // The mouse is one object shared by every test, so its position and button are reset before
    // the game sees them. "board_2" is the layout of the second round of "board", and "bare" has a
    // waypoint, but none of type 0.
    void SetUp() override {
        SceneFixture::SetUp();
        Write("layouts/board.lua", kBoard);
        Write("layouts/board_2.lua", "Waypoints = { { UID = 1, Pos = { 0.5, 0.2 }, Type = 0 } }");
        Write("layouts/bare.lua", "Waypoints = { { UID = 1, Pos = { 0.5, 0.2 }, Type = 3 } }");
        mouse().position = math::Vec2(0.0f, 0.0f);
        mouse().OnButtonUp(input::Mouse::kLeft);
    }
    void TearDown() override {
        // Some tests end with a piece still held. Without this release the button would stay down
        // for whichever test runs next.
        mouse().OnButtonUp(input::Mouse::kLeft);
        SceneFixture::TearDown();
    }
    static input::Mouse& mouse() { return input::Mouse::Instance(); }
    // Pieces "a" and "b" (each 0.1 x 0.1) with the links given, and the record "cons".
    void WriteGame(const std::string& fields, const std::string& linksA = "0.05:0",
                   const std::string& linksB = "-0.05:0", const std::string& extraRows = "") {
        // Links are written "x:y", as offsets from the piece's centre. By default a's link lies on
        // its right edge and b's on its left edge, so the two fit side by side with their centres
        // 0.1 apart. Empty fields leave a trailing comma in the record, which a Lua table accepts.
        WriteTables(kItems,
                    "{ Name = 'cons', Item = 'a', CustomData = '" + linksA + "' }," +
                        "{ Name = 'cons', Item = 'b', CustomData = '" + linksB + "' }," + extraRows,
                    "{ Name = 'cons', Type = 'test_constructor', ItemList = 'cons', " + fields + " },");
    }
    // The place given is the corner, not the centre: a piece at (0.3, 0.3) has its centre at
    // (0.35, 0.35). The rotation has to be set here, before the game is built, because building
    // snaps it to a step.
    hom::HOMItem* Piece(const std::string& name, const math::Vec2& at, float rotation = 0.0f) {
        hom::HOMItem* item = AddItem(name);
        item->position = item->initialPosition = at;
        item->size = math::Vec2(0.1f, 0.1f);
        item->rotation = rotation;
        item->persistent = false;
        return item;
    }
    // The whole screen to play on: the room here has no backdrop to measure.
    TestConstructor* Make() {
        // The pieces have to be in the room before this call. The play area is replaced after
        // building and before the caller's Start, so the drags that follow are held to the whole
        // screen.
        TestConstructor* game = MakeGame<TestConstructor>("cons");
        game->playMin = math::Vec2(0.0f, 0.0f);
        game->playMax = math::Vec2(1.0f, 1.0f);
        return game;
    }
    // One frame with the pointer there and the button as given.
    static void Frame(hom::HOMMinigameBase& game, const math::Vec2& at, bool down) {
        // The pointer and the button are set before the Tick, so that frame already acts on them.
        // A click therefore takes at least two calls, one with the button down and one with it up.
        mouse().position = at;
        if (down) {
            mouse().OnButtonDown(input::Mouse::kLeft);
        } else {
            mouse().OnButtonUp(input::Mouse::kLeft);
        }
        game.Tick(0.02f);
    }
    // Press on from, drag to to, release.
    static void Drag(hom::HOMMinigameBase& game, const math::Vec2& from, const math::Vec2& to) {
        // The first frame brings the pointer over the piece with the button up, so the press
        // starts there and not on the way. A piece taken by its centre ends with its centre at the
        // drop point, unless it then attaches or is sent back.
        Frame(game, from, false);
        Frame(game, from, true);
        Frame(game, (from + to) * 0.5f, true);
        Frame(game, to, true);
        Frame(game, to, false);
    }
};

// Scattering draws from the type-0 waypoints and gives each to one piece at most. A piece that
// names a usable waypoint gets that one, and a name that points to another type is ignored. Eight
// seeds check that this doesn't hang on one lucky draw.
TEST_F(ConstructorFixture, PiecesAreScatteredOnTypeZeroWaypointsTheirOwnFirst) {
    // a asks for waypoint 3 (and, first in the list, gets it); c names a waypoint of type 1 and gets a
    // random one.
    WriteTables(kItems,
                "{ Name = 'cons', Item = 'a', CustomData = '0.05:0', Params = 'Waypoint[3]' },"
                "{ Name = 'cons', Item = 'b', CustomData = '-0.05:0' },"
                "{ Name = 'cons', Item = 'c', CustomData = '0:0.05', Params = 'Waypoint[9]' },"
                "{ Name = 'cons', Item = 'nolinks' },",
                "{ Name = 'cons', Type = 'test_constructor', ItemList = 'cons', Layout = 'board', "
                "Parameters = 'RotateAngles[4]' },");
    for (int seed = 1; seed <= 8; ++seed) {
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        Piece("a", math::Vec2(0.05f, 0.05f));
        Piece("b", math::Vec2(0.05f, 0.2f));
        Piece("c", math::Vec2(0.05f, 0.35f));
        hom::HOMItem* still = Piece("nolinks", math::Vec2(0.05f, 0.8f));
        util::SeedRand(uint32_t(seed));
        TestConstructor* game = Make();
        // The row without links still counts as a piece, but building makes its item inactive, and
        // scattering passes it by.
        ASSERT_EQ(game->pieces.size(), 4u);
        EXPECT_FALSE(still->active);
        game->Start();
        std::set<int> used;
        for (const char* name : {"a", "b", "c"}) {
            hom::HOMItem* item = Item(name);
            const math::Vec2 centre = item->GetCenter(true);
            EXPECT_NEAR(centre.y, 0.5f, 1e-5f) << name;
            // Turns the centre back into the waypoint's UID: 0.6 gives (0.6 - 0.2) / 0.2 + 1 = 3.
            // Rounding absorbs the float error of the division.
            const int uid = int(std::lround((centre.x - 0.2f) / 0.2f)) + 1;
            // The insert fails when an earlier piece already has this waypoint, which is how a
            // shared spot shows up.
            EXPECT_TRUE(used.insert(uid).second) << name << " seed " << seed;
            EXPECT_GE(game->Piece(name)->rotationStep, 0);
            EXPECT_LT(game->Piece(name)->rotationStep, 4);
            // Four angles make a step of 90 degrees, and the item's rotation has to agree with the
            // step drawn for it, so step 3 means 270.
            EXPECT_FLOAT_EQ(item->rotation, float(game->Piece(name)->rotationStep) * 90.0f) << name;
        }
        EXPECT_NEAR(Item("a")->GetCenter(true).x, 0.6f, 1e-5f) << seed;
        // A piece without links stays where it was.
        EXPECT_NEAR(still->position.x, 0.05f, 1e-6f);
    }
}

// A layout that loads but has no type-0 waypoint gets one message; a layout that can't be found
// and a record that names none share the other. In each case the pieces stay at their places and
// the game still has both of them.
TEST_F(ConstructorFixture, LayoutsWithoutTypeZeroWaypointsLeaveThePiecesWhereTheyAre) {
    const char* const cases[][2] = {
        {"Layout = 'bare'", "No valid waypoints found to randomize jigsaw pieces!"},
        {"Layout = 'missing'", "Can't randomize jigsaw pieces if there is no valid layout!"},
        {"ItemC = 1", "Can't randomize jigsaw pieces if there is no valid layout!"},
    };
    for (const auto& c : cases) {
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        WriteGame(c[0]);
        Piece("a", math::Vec2(0.1f, 0.1f));
        Piece("b", math::Vec2(0.3f, 0.1f));
        // A new capture for each case keeps the counts apart. It starts before Make, so messages
        // from building and from Start are both caught.
        rooms_test::LogCapture log;
        TestConstructor* game = Make();
        game->Start();
        EXPECT_EQ(log.Count(c[1]), 1) << c[0];
        EXPECT_NEAR(Item("a")->position.x, 0.1f, 1e-6f) << c[0];
        EXPECT_NEAR(Item("b")->position.x, 0.3f, 1e-6f) << c[0];
        ASSERT_EQ(game->pieces.size(), 2u);
    }
    // A missing item list: logged, no pieces, nothing to scatter.
    games.clear();
    WriteTables("", "", "{ Name = 'cons', Type = 'test_constructor', ItemList = 'none', Layout = 'board' },");
    rooms_test::LogCapture log;
    TestConstructor* game = Make();
    game->Start();
    EXPECT_EQ(log.Count("Warning! Could not find itemlist none for minigame cons !!!"), 1);
    EXPECT_TRUE(game->pieces.empty());
    // An empty game does not count as assembled, so a missing list can't finish the minigame by
    // itself.
    EXPECT_FALSE(game->IsAssembled());
}

// The rotation is brought into one full turn and rounded to the nearest multiple of 360 /
// RotateAngles. The last step wraps round to 0. No Start is needed, because the snapping happens
// while the game is built.
TEST_F(ConstructorFixture, BuildingSnapsEachRotationToTheNearestStep) {
    // (RotateAngles, item rotation) -> (step, rotation after).
    struct Case {
        int angles;
        float rotation;
        int step;
        float after;
    };
    // A tie goes to the lower step: 45 gives 0 and 135 gives 1. With 350 degrees the nearest
    // multiple is 360, which is step 0 again. Six angles are 60 degrees apart, so 100 goes to 120.
    // For -1e9 the remainder is -280, which is 80 degrees, and the nearest step is 90. Zero or
    // negative angles give step 0 and rotation 0, while a rotation already within a tiny distance
    // of its step is left untouched.
    const Case cases[] = {
        {4, 44.0f, 0, 0.0f},    {4, 46.0f, 1, 90.0f},         {4, 45.0f, 0, 0.0f},   {4, 135.0f, 1, 90.0f},
        {4, -90.0f, 3, 270.0f}, {4, 350.0f, 0, 0.0f},         {4, 7200.5f, 0, 0.0f}, {6, 100.0f, 2, 120.0f},
        {0, 30.0f, 0, 0.0f},    {1, 0.000004f, 0, 0.000004f}, {-1, -12.0f, 0, 0.0f}, {4, -1e9f, 1, 90.0f},
    };
    for (const Case& c : cases) {
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        WriteGame("Parameters = 'RotateAngles[" + std::to_string(c.angles) + "]'");
        hom::HOMItem* item = Piece("a", math::Vec2(0.1f, 0.1f), c.rotation);
        TestConstructor* game = Make();
        EXPECT_EQ(game->Piece("a")->rotationStep, c.step) << c.angles << " " << c.rotation;
        EXPECT_FLOAT_EQ(item->rotation, c.after) << c.angles << " " << c.rotation;
    }
}

// Press and release are told apart as click or drag by how far the pointer moved in between. A
// click lowers the rotation step by one and wraps below 0; a drag moves the piece and leaves its
// step alone.
TEST_F(ConstructorFixture, AClickTurnsAPieceAndASmallMoveIsStillAClick) {
    WriteGame("Parameters = 'RotateAngles[4]'");
    hom::HOMItem* a = Piece("a", math::Vec2(0.3f, 0.3f));
    Piece("b", math::Vec2(0.6f, 0.3f));
    TestConstructor* game = Make();
    game->Start();
    // With no layout nothing is scattered, so the pieces stay where they were put and these points
    // can be worked out beforehand.
    const math::Vec2 centre = a->GetCenter(true);

    // Pressed and released on the spot: step 0 turns back to step 3, about the pointer.
    Frame(*game, centre, false);
    Frame(*game, centre, true);
    EXPECT_EQ(game->held, game->Piece("a"));
    EXPECT_EQ(game->calls.back(), "Pickup a");
    Frame(*game, centre, false);
    EXPECT_EQ(game->held, nullptr);
    EXPECT_EQ(game->Piece("a")->rotationStep, 3);
    EXPECT_FLOAT_EQ(a->rotation, 270.0f);
    // The pointer was on the centre, so turning about the pointer leaves the centre in place.
    EXPECT_NEAR(a->GetCenter(true).x, centre.x, 1e-6f);

    // Up to two pixels of movement is a click; the turn is about the pointer, so the centre swings round it.
    const math::Vec2 grab = centre + math::Vec2(0.02f, 0.0f);
    Frame(*game, grab, true);
    Frame(*game, grab + math::Vec2(1.5f * kPx, 0.0f), true);
    EXPECT_FALSE(game->moved);
    Frame(*game, grab + math::Vec2(1.5f * kPx, 0.0f), false);
    EXPECT_EQ(game->Piece("a")->rotationStep, 2);
    EXPECT_FLOAT_EQ(a->rotation, 180.0f);
    // The centre was about 0.02 to the left of the pointer. A quarter turn puts it above or below
    // the pointer, so its x changes by about 0.02, and the check asks for more than half of that.
    EXPECT_GT(std::fabs(a->GetCenter(true).x - centre.x), 0.01f);

    // Three pixels is a drag: no turn.
    const math::Vec2 now = a->GetCenter(true);
    Frame(*game, now, true);
    Frame(*game, now + math::Vec2(3.0f * kPx, 0.0f), true);
    EXPECT_TRUE(game->moved);
    Frame(*game, now + math::Vec2(3.0f * kPx, 0.0f), false);
    EXPECT_EQ(game->Piece("a")->rotationStep, 2);
    EXPECT_NEAR(a->GetCenter(true).x, now.x + 3.0f * kPx, 1e-5f);
}

// No setting, 0 and 1 all leave a single allowed rotation. Building straightens the piece from 20
// degrees to 0, and a click, which would otherwise lower the step, has no other step to go to.
TEST_F(ConstructorFixture, PiecesWithoutRotateAnglesNeverTurn) {
    for (const char* angles : {"", "Parameters = 'RotateAngles[1]'", "Parameters = 'RotateAngles[0]'"}) {
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        WriteGame(angles);
        hom::HOMItem* a = Piece("a", math::Vec2(0.3f, 0.3f), 20.0f);
        Piece("b", math::Vec2(0.6f, 0.3f));
        TestConstructor* game = Make();
        game->Start();
        EXPECT_FLOAT_EQ(a->rotation, 0.0f) << angles;
        const math::Vec2 centre = a->GetCenter(true);
        Frame(*game, centre, false);
        Frame(*game, centre, true);
        Frame(*game, centre, false);
        EXPECT_EQ(game->Piece("a")->rotationStep, 0) << angles;
        EXPECT_FLOAT_EQ(a->rotation, 0.0f) << angles;
    }
}

// The drop is accepted when the links lie close enough, and the piece is then shifted so that they
// meet exactly. The link is stored on both sides, and joining these two pieces completes the game.
TEST_F(ConstructorFixture, ADroppedPieceAttachesAndMovesOntoTheOtherPiecesLink) {
    WriteGame("Parameters = 'RotateAngles[4]'");
    hom::HOMItem* a = Piece("a", math::Vec2(0.3f, 0.3f));
    hom::HOMItem* b = Piece("b", math::Vec2(0.6f, 0.6f));
    TestConstructor* game = Make();
    game->Start();
    // b's link sits 0.05 left of its centre; a's link 0.05 right of a's centre: b belongs 0.1 right of a.
    const math::Vec2 target = a->GetCenter(true) + math::Vec2(0.1f, 0.0f);
    // This miss is 0.025 long (0.015 across and 0.02 down), inside the attach radius of 0.04. The
    // two checks after the drag show that it is taken out in both directions.
    const math::Vec2 off(0.015f, -0.02f);
    Drag(*game, b->GetCenter(true), target + off);
    EXPECT_NEAR(b->GetCenter(true).x, target.x, 1e-5f);
    EXPECT_NEAR(b->GetCenter(true).y, target.y, 1e-5f);
    hom::HOMConstructorLink* la = game->Piece("a")->links[0].get();
    hom::HOMConstructorLink* lb = game->Piece("b")->links[0].get();
    ASSERT_EQ(lb->connections.size(), 1u);
    EXPECT_EQ(lb->connections[0], la);
    EXPECT_EQ(la->connections[0], lb);
    EXPECT_TRUE(game->IsAssembled());
    // The first call marks the game done and starts the end delay, but returns false until that
    // delay has run out.
    EXPECT_FALSE(game->CheckDone());
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(game->IsEnding());
    // The end delay runs out with the frames, and the game is over.
    for (int i = 0; i < 200 && !game->CheckDone(); ++i) {
        Frame(*game, target, false);
    }
    EXPECT_TRUE(game->IsEndDelayDone());

    // Taking a piece again loosens its links.
    games.clear();
    room = std::make_unique<hom::HOMRoom>();
    a = Piece("a", math::Vec2(0.3f, 0.3f));
    b = Piece("b", math::Vec2(0.6f, 0.6f));
    // The tables written at the top still stand, so a new room and new pieces are enough for a
    // second game.
    game = Make();
    game->Start();
    Drag(*game, b->GetCenter(true), target);
    ASSERT_EQ(game->Piece("a")->links[0]->connections.size(), 1u);
    // This is a press without a release. The links are already cut when the piece is picked up,
    // not when it is dropped, and they are cut on both sides.
    Frame(*game, b->GetCenter(true), true);
    EXPECT_TRUE(game->Piece("a")->links[0]->connections.empty());
    EXPECT_TRUE(game->Piece("b")->links[0]->connections.empty());
    // Held, the game is not done.
    EXPECT_FALSE(game->CheckDone());
    EXPECT_FALSE(game->done);
}

// Without EnableDragReturn a piece that finds no partner stays where it was dropped, and no wrong
// move is reported. With it the piece goes back to where it was taken, or, when
// ConstrainDragReturn is also set, to the nearest place inside the layout's volume.
TEST_F(ConstructorFixture, ADropThatDoesNotAttachStaysOrGoesBack) {
    struct Case {
        const char* params;
        // Where b ends: 0 where dropped, 1 where taken, 2 inside the volume.
        int ends;
        bool wrong;
    };
    const Case cases[] = {
        {"", 0, false},
        {"EnableDragReturn[1]", 1, true},
        {"EnableDragReturn[1]|ConstrainDragReturn[1]", 2, true},
    };
    for (const Case& c : cases) {
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        WriteGame(std::string("Layout = 'board', Parameters = '") + c.params + "'");
        Piece("a", math::Vec2(0.1f, 0.1f));
        hom::HOMItem* b = Piece("b", math::Vec2(0.6f, 0.6f));
        util::SeedRand(3);
        TestConstructor* game = Make();
        game->Start();
        // Read after Start, because the "board" layout has moved the piece from (0.6, 0.6) to a
        // waypoint by then.
        const math::Vec2 taken = b->GetPos(true);
        // No waypoint can make this drop attach. Scattering leaves a's centre and link at y 0.5,
        // and b's link lands at y 0.3, so they are 0.2 apart against a radius of 0.04.
        const math::Vec2 drop(0.7f, 0.3f);
        Drag(*game, b->GetCenter(true), drop);
        const math::Vec2 at = b->GetCenter(true);
        if (c.ends == 0) {
            EXPECT_NEAR(at.x, drop.x, 1e-5f) << c.params;
        } else if (c.ends == 1) {
            EXPECT_NEAR(b->GetPos(true).x, taken.x, 1e-5f) << c.params;
            EXPECT_NEAR(b->GetPos(true).y, taken.y, 1e-5f) << c.params;
        } else {
            // The nearest spot of the volume (x up to 0.45) from where it was dropped.
            EXPECT_NEAR(b->GetPos(true).x + b->size.x, 0.45f, 1e-5f) << c.params;
            // The drop height of 0.3 already lies within the volume, which runs from 0.05 to 0.95,
            // so the piece is moved sideways only.
            EXPECT_NEAR(at.y, drop.y, 1e-5f) << c.params;
        }
        EXPECT_EQ(!game->calls.empty() && game->calls.back() == "Wrong b", c.wrong) << c.params;
        EXPECT_EQ(game->held, nullptr);
    }
}

// Calls the attach and link methods directly on hand-made pieces, without tables, scattering or
// mouse, so each link's place is known exactly.
class ConstructorAttach : public ConstructorFixture {
protected:
    // Pieces made by hand: one fixed piece with links at the given places, and a moving one.
    hom::HOMConstructorPiece* AddPiece(TestConstructor& game, const std::string& name,
                                       const math::Vec2& centre, const std::vector<math::Vec2>& linkOffsets) {
        auto piece = std::make_unique<hom::HOMConstructorPiece>();
        // The centre is given here while Piece takes the corner, so half the size, 0.05, is taken
        // off.
        piece->item = Piece(name, centre - math::Vec2(0.05f, 0.05f));
        for (const math::Vec2& offset : linkOffsets) {
            auto link = std::make_unique<hom::HOMConstructorLink>();
            // The link points back at its piece without owning it. The pointer stays good when the
            // piece is moved into the game's list, because moving a unique_ptr doesn't move the
            // object. Clearing the list ends both the piece and its links.
            link->piece = piece.get();
            link->offset = offset;
            piece->links.push_back(std::move(link));
        }
        game.pieces.push_back(std::move(piece));
        return game.pieces.back().get();
    }
};

// Two limits decide. Each link of the moving piece needs a partner within 0.04, and the shifts
// those pairs ask for must lie within 0.02 of their mean. The second limit refuses pairs that are
// each close enough but pull the piece in different directions.
TEST_F(ConstructorAttach, LinksMustLieWithinTheRadiusAndAgreeOnOneShift) {
    struct Case {
        const char* name;
        // The moving piece's two links land this far from the fixed piece's two links.
        math::Vec2 first;
        math::Vec2 second;
        bool attaches;
    };
    const Case cases[] = {
        {"both close, same shift", {0.01f, 0.0f}, {0.01f, 0.0f}, true},
        {"just inside the radius", {0.0399f, 0.0f}, {0.0399f, 0.0f}, true},
        {"just outside the radius", {0.0401f, 0.0f}, {0.0401f, 0.0f}, false},
        {"one outside", {0.01f, 0.0f}, {0.0f, 0.041f}, false},
        // 0.03 and 0.035 away in opposite directions: 0.0325 from their mean.
        {"shifts disagree", {0.03f, 0.0f}, {-0.035f, 0.0f}, false},
        // 0.02 apart: 0.01 from the mean.
        {"shifts agree within 0.02", {0.03f, 0.0f}, {0.01f, 0.0f}, true},
        {"shifts 0.019 from the mean", {0.0f, 0.019f}, {0.0f, -0.019f}, true},
        {"shifts 0.021 from the mean", {0.0f, 0.021f}, {0.0f, -0.021f}, false},
    };
    for (const Case& c : cases) {
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        WriteGame("");
        TestConstructor* game = Make();
        // Building may already have made pieces from the item list. They are removed so that the
        // hand-made ones are the whole game.
        game->pieces.clear();
        // The fixed links lie at (0.35, 0.47) and (0.35, 0.53). The moving piece's links would
        // fall on the same two points if the case added nothing, so first and second are the exact
        // misses.
        hom::HOMConstructorPiece* fixed = AddPiece(*game, "a", math::Vec2(0.3f, 0.5f),
                                                   {math::Vec2(0.05f, -0.03f), math::Vec2(0.05f, 0.03f)});
        // The moving piece's links sit 0.05 left of its centre; its centre is placed so that they land
        // the case's distance from the fixed links, each on its own.
        const math::Vec2 centre(0.4f, 0.5f);
        hom::HOMConstructorPiece* moving = AddPiece(
            *game, "b", centre, {math::Vec2(-0.05f, -0.03f) + c.first, math::Vec2(-0.05f, 0.03f) + c.second});
        // Starts at a value that no case can produce, so a shift that was never written would be
        // noticed.
        math::Vec2 shift(9.0f, 9.0f);
        const bool attached = game->TryAttach(moving, shift);
        EXPECT_EQ(attached, c.attaches) << c.name;
        if (attached) {
            // The shift is the move that brings the piece home, so it is the mean miss with its
            // sign turned. Misses of 0.03 and 0.01 give a shift of -0.02.
            EXPECT_NEAR(shift.x, -(c.first.x + c.second.x) * 0.5f, 1e-6f) << c.name;
            EXPECT_NEAR(shift.y, -(c.first.y + c.second.y) * 0.5f, 1e-6f) << c.name;
            EXPECT_EQ(moving->links[0]->connections[0], fixed->links[0].get()) << c.name;
            EXPECT_EQ(moving->links[1]->connections[0], fixed->links[1].get()) << c.name;
        } else {
            // A refused attach must leave nothing half joined. In the case with one link outside,
            // the other link did have a partner in reach and still must not be connected.
            EXPECT_TRUE(moving->links[0]->connections.empty()) << c.name;
            EXPECT_TRUE(fixed->links[1]->connections.empty()) << c.name;
        }
    }
}

// The moving link is at (0.31, 0.5). The link of "a" at (0.33, 0.5) is 0.02 away and that of "b"
// at (0.3, 0.51) about 0.014, so both are in reach. The farther one comes first in the list, so
// taking the first match would fail here.
TEST_F(ConstructorAttach, TheNearestCandidateWinsAndAPieceWithoutLinksAttachesAtOnce) {
    WriteGame("");
    TestConstructor* game = Make();
    game->pieces.clear();
    hom::HOMConstructorPiece* far = AddPiece(*game, "a", math::Vec2(0.3f, 0.5f), {math::Vec2(0.03f, 0.0f)});
    hom::HOMConstructorPiece* near = AddPiece(*game, "b", math::Vec2(0.3f, 0.6f), {math::Vec2(0.0f, -0.09f)});
    hom::HOMConstructorPiece* moving =
        AddPiece(*game, "c", math::Vec2(0.5f, 0.5f), {math::Vec2(-0.19f, 0.0f)});
    math::Vec2 shift;
    ASSERT_TRUE(game->TryAttach(moving, shift));
    EXPECT_EQ(moving->links[0]->connections[0], near->links[0].get());
    EXPECT_TRUE(far->links[0]->connections.empty());

    hom::HOMConstructorPiece* bare = AddPiece(*game, "d", math::Vec2(0.8f, 0.8f), {});
    // The old value must be overwritten with zero, because a piece without links has nothing to
    // line up with and stays where it was dropped.
    shift = math::Vec2(5.0f, 5.0f);
    EXPECT_TRUE(game->TryAttach(bare, shift));
    EXPECT_FLOAT_EQ(shift.x, 0.0f);
    EXPECT_FLOAT_EQ(shift.y, 0.0f);
}

// Connecting a new link also adds it to the links its first side was already joined to. After a-b
// and a-c, b lists c as well, although those two were never connected directly.
TEST_F(ConstructorAttach, JoiningLinksSharesTheirGroupsAndDisconnectingLeavesIt) {
    WriteGame("");
    TestConstructor* game = Make();
    game->pieces.clear();
    hom::HOMConstructorPiece* p = AddPiece(*game, "a", math::Vec2(0.3f, 0.5f), {math::Vec2(0.0f, 0.0f)});
    hom::HOMConstructorPiece* q = AddPiece(*game, "b", math::Vec2(0.5f, 0.5f), {math::Vec2(0.0f, 0.0f)});
    hom::HOMConstructorPiece* r = AddPiece(*game, "c", math::Vec2(0.7f, 0.5f), {math::Vec2(0.0f, 0.0f)});
    hom::HOMConstructorLink* a = p->links[0].get();
    hom::HOMConstructorLink* b = q->links[0].get();
    hom::HOMConstructorLink* c = r->links[0].get();
    game->ConnectLinks(a, b);
    game->ConnectLinks(a, c);
    // The same pair again must not be listed twice, and the null link in the next call is ignored.
    game->ConnectLinks(a, c);
    game->ConnectLinks(nullptr, c);
    EXPECT_EQ(a->connections, (std::vector<hom::HOMConstructorLink*>{b, c}));
    EXPECT_EQ(b->connections, (std::vector<hom::HOMConstructorLink*>{a, c}));
    // The links joined to the second side get the first, not the other way round.
    EXPECT_EQ(c->connections, (std::vector<hom::HOMConstructorLink*>{a}));
    // Taking a piece out clears its own lists and removes it from the others'. What b and c hold
    // of each other stays as it was: b still lists c, and c, which never listed b, ends up empty.
    game->DisconnectPiece(p);
    EXPECT_TRUE(a->connections.empty());
    EXPECT_EQ(b->connections, (std::vector<hom::HOMConstructorLink*>{c}));
    EXPECT_TRUE(c->connections.empty());
}

// The first round uses the layout as named and the second adds "_2" to it. The pieces are
// scattered again over the new layout's waypoints.
TEST_F(ConstructorFixture, EachRoundLoadsItsOwnLayout) {
    WriteGame("Layout = 'board', Rounds = 2, Parameters = 'RotateAngles[2]'");
    Piece("a", math::Vec2(0.1f, 0.1f));
    Piece("b", math::Vec2(0.3f, 0.1f));
    TestConstructor* game = Make();
    game->Start();
    ASSERT_NE(game->layout, nullptr);
    EXPECT_EQ(game->layout->GetName(), "board");
    // Cleared so that the front entry is the first call made by the new round, not one from the
    // first.
    game->calls.clear();
    EXPECT_TRUE(game->NextRound(1));
    ASSERT_NE(game->layout, nullptr);
    EXPECT_EQ(game->layout->GetName(), "board_2");
    EXPECT_EQ(game->calls.front(), "Built 2");
    // One waypoint in the second round's layout: one piece goes there, the other stays.
    const bool aThere = std::fabs(Item("a")->GetCenter(true).y - 0.2f) < 1e-5f;
    const bool bThere = std::fabs(Item("b")->GetCenter(true).y - 0.2f) < 1e-5f;
    EXPECT_NE(aThere, bThere);
}

// The cheat is not offered while a piece is held, but a direct Solve still works. It lets go of
// the piece and takes off its selection, so the release in the next frame finds nothing to drop.
TEST_F(ConstructorFixture, SolvingCompletesAndClearsTheHeldPiece) {
    WriteGame("Parameters = 'RotateAngles[4]'");
    hom::HOMItem* a = Piece("a", math::Vec2(0.3f, 0.3f));
    Piece("b", math::Vec2(0.6f, 0.3f));
    TestConstructor* game = Make();
    game->Start();
    Frame(*game, a->GetCenter(true), true);
    ASSERT_NE(game->held, nullptr);
    EXPECT_FALSE(game->CanCheatSolve());
    game->Solve();
    EXPECT_TRUE(game->done);
    EXPECT_EQ(game->held, nullptr);
    EXPECT_FALSE(a->selected);
    Frame(*game, a->GetCenter(true), false);
    // This call is made for its effect: it sees the solved game and starts the end delay.
    game->CheckDone();
    EXPECT_TRUE(game->IsEnding());
    // A click while the end delay runs skips it; outside the game, the same.
    game->OnClickOutside();
    // Skipping the delay must not also count as a request to leave the minigame.
    EXPECT_FALSE(game->exitRequested);
}

} // namespace
