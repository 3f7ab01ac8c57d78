// The jigsaw kinds: the orientation snap when the pieces are built, the placement tolerance of a drop,
// the click that turns a piece, the room file's scattering kept or the pieces dealt onto the layout, the
// ordered kind's blockers and its "wrong_order" refusal, the rounds with their background items, hints
// and the automatic solve.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/frame_timer.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_jigsaw.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_layout.h"
#include "test_ho_fixture.h"

using hom::HOMJigsawPiece;
using hom::HOMMinigameJigsaw;
using rooms_test::LogCapture;

namespace {

// Six places down the left and right edges.
constexpr const char* kSides = R"(Waypoints = {
    { UID = 1, Pos = { 0.1, 0.2 }, Type = 0 },
    { UID = 2, Pos = { 0.1, 0.5 }, Type = 0 },
    { UID = 3, Pos = { 0.1, 0.8 }, Type = 0 },
    { UID = 4, Pos = { 0.9, 0.2 }, Type = 0 },
    { UID = 5, Pos = { 0.9, 0.5 }, Type = 0 },
    { UID = 6, Pos = { 0.9, 0.8 }, Type = 0 },
}
)";

// An item's position is its corner, while waypoints are compared with its middle. A piece of this
// size dealt to waypoint 1 at (0.1, 0.2) therefore has its position at (0.05, 0.15).
const math::Vec2 kSize(0.1f, 0.1f);
// Where a test leaves a piece away from home.
const math::Vec2 kAway(0.02f, 0.05f);

// A panel that records what the game would show. A message is kept as "text|title", so one with an
// empty title reads "wrong_order|".
class MessagePanel : public hom::HOMMinigameUIBase {
public:
    explicit MessagePanel(hom::HOMRoom* room) : HOMMinigameUIBase(room, nullptr) {}
    void Init() override {}
    void Show() override {}
    void ShowMessage(const std::string& text, const std::string& title) override {
        messages.push_back(text + "|" + title);
    }
    std::vector<std::string> messages;
};

// Scene fixture that the jigsaw tests share. A test writes the tables with WriteGame, adds the
// items with Piece and only then calls Make, since building the game turns the listed items into
// pieces and snaps their rotation. Start comes after that and deals the pieces or keeps their
// scattering; Frame, Drag and Settle then drive the game through the shared mouse.
class JigsawFixture : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // This size has to match the divisors in Px, or the pixel offsets in the drop table would
        // stand for other distances.
        screen::SetScreenSize(1024, 768);
        Write("layouts/sides.lua", kSides);
        // The mouse is a single shared instance, so a position or a held button left over from an
        // earlier test would leak into this one.
        mouse().position = math::Vec2(0.0f, 0.0f);
        mouse().OnButtonUp(input::Mouse::kLeft);
    }
    void TearDown() override {
        mouse().OnButtonUp(input::Mouse::kLeft);
        // Each game holds a raw pointer to a panel owned by the panels list. The pointers are
        // cleared first, then the games are destroyed, then the panels, so no game is left
        // pointing at a destroyed panel.
        for (auto& game : games) {
            game->panel = nullptr;
        }
        games.clear();
        panels.clear();
        SceneFixture::TearDown();
    }
    static input::Mouse& mouse() { return input::Mouse::Instance(); }
    static math::Vec2 Px(float x, float y) { return math::Vec2(x / 1024.0f, y / 768.0f); }

    // The record "jig" of the kind over the rows given (each "item" or "item#CustomData#Params").
    void WriteGame(const std::string& kind, const std::string& params, const std::vector<std::string>& rows,
                   const std::string& extra = "Layout = 'sides', ") {
        std::string items;
        std::string list;
        for (const std::string& row : rows) {
            // Splits a row at its first two '#' marks. "box#BlockedBy[lid]" gives the name box and
            // the custom data BlockedBy[lid] with empty params; "c##Waypoint[2]" gives empty
            // custom data and the params Waypoint[2]; a bare "a" leaves both empty.
            const size_t bar = row.find('#');
            const std::string name = row.substr(0, bar);
            std::string custom;
            std::string itemParams;
            if (bar != std::string::npos) {
                const std::string rest = row.substr(bar + 1);
                const size_t second = rest.find('#');
                custom = rest.substr(0, second);
                itemParams = second == std::string::npos ? std::string() : rest.substr(second + 1);
            }
            items += "{ Name = '" + name + "', IsVisible = true, IsActive = true },";
            list += "{ Name = 'jig', Item = '" + name + "', CustomData = '" + custom + "', Params = '" +
                    itemParams + "' },";
        }
        // The extra text goes in front of Parameters as it is, so it must end with a comma when it
        // isn't empty. Passing an empty string leaves the game without a layout.
        WriteTables(items, list,
                    "{ Name = 'jig', Type = '" + kind + "', ItemList = 'jig', " + extra + "Parameters = '" +
                        params + "' },");
    }
    // Adds an item whose home, the place where it counts as solved, is kept apart from where it
    // lies now. The rotation may be any angle, because Make snaps it to an orientation.
    hom::HOMItem* Piece(const std::string& name, const math::Vec2& home, const math::Vec2& at,
                        float rotation = 0.0f) {
        hom::HOMItem* item = AddItem(name);
        item->initialPosition = home;
        item->position = at;
        item->size = kSize;
        item->rotation = rotation;
        item->persistent = false;
        item->depth = 40;
        return item;
    }
    HOMMinigameJigsaw* Make(const std::string& kind) {
        hom::HOMMinigameBase* made = hom::HOMMinigameFactory::Instance().Create(
            kind, MinigameData::Instance().Find("jig"), room.get(), nullptr);
        auto* game = dynamic_cast<HOMMinigameJigsaw*>(made);
        // EXPECT is used because an ASSERT can't stand in a function that returns a value. Callers
        // therefore have to check for null themselves before they use the game.
        EXPECT_NE(game, nullptr) << kind;
        if (game == nullptr) {
            delete made;
            return nullptr;
        }
        // The games list takes ownership here, so the returned pointer stays valid until TearDown
        // and a test must not delete it.
        games.emplace_back(game);
        auto panel = std::make_unique<MessagePanel>(room.get());
        game->panel = panel.get();
        panels.push_back(std::move(panel));
        game->playMin = math::Vec2(0.0f, 0.0f);
        game->playMax = math::Vec2(1.0f, 1.0f);
        return game;
    }
    // The static cast holds because Make gives every game it returns a MessagePanel.
    MessagePanel* PanelOf(HOMMinigameJigsaw* game) { return static_cast<MessagePanel*>(game->panel); }

    static void Frame(hom::HOMMinigameBase& game, const math::Vec2& at, bool down) {
        mouse().position = at;
        if (down) {
            mouse().OnButtonDown(input::Mouse::kLeft);
        } else {
            mouse().OnButtonUp(input::Mouse::kLeft);
        }
        game.Tick(0.02f);
    }
    // Picks the item up by its middle, carries it so that its corner lands on the target, lets go, and
    // gives the drop a frame to settle.
    static void Drag(hom::HOMMinigameBase& game, hom::HOMItem* item, const math::Vec2& target) {
        const math::Vec2 grab = item->position + item->size * 0.5f;
        Frame(game, grab, true);
        // The halfway frame gives the game a movement with the button held, since a press let go
        // without moving turns the piece instead. From kAway to a home of (0.45, 0.45) the pointer
        // goes from (0.07, 0.1) through (0.285, 0.3) to (0.5, 0.5).
        Frame(game, (grab + target + item->size * 0.5f) * 0.5f, true);
        Frame(game, target + item->size * 0.5f, true);
        Frame(game, target + item->size * 0.5f, false);
        Frame(game, target + item->size * 0.5f, false);
    }
    static void Settle(hom::HOMMinigameBase& game) {
        // The limit of 400 ticks is 8 seconds of game time, so a game that stays busy makes the
        // test's later checks fail instead of hanging the run. The extra tick after the loop lets
        // the game act on the finished movement.
        for (int i = 0; i < 400 && game.IsBusy(); ++i) {
            game.Tick(0.02f);
        }
        game.Tick(0.02f);
    }
    static bool Near(const math::Vec2& a, const math::Vec2& b) {
        // The tolerance is about a hundredth of a pixel on a screen 1024 wide, fine enough to tell
        // a piece snapped home from one left a few pixels beside it.
        return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f;
    }
    bool OnAWaypoint(const hom::HOMItem* item) const {
        const math::Vec2 middle = item->position + item->size * 0.5f;
        // These coordinates repeat the six places in kSides and have to change together with them.
        for (float x : {0.1f, 0.9f}) {
            for (float y : {0.2f, 0.5f, 0.8f}) {
                if (Near(middle, math::Vec2(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }

    std::vector<std::unique_ptr<MessagePanel>> panels;
};

// One row of the snap table: the angle given to the item, the number of steps in a full turn, and
// the expected step with its angle. With 4 steps, orientation 1 is 90 degrees; with 3 it is 120.
struct SnapCase {
    const char* name;
    float rotation;
    int angles;
    int orientation;
    float snapped;
};

class OrientationSnap : public JigsawFixture, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(OrientationSnap, TheItemsRotationSnapsToTheNearestOrientation) {
    const SnapCase& c = GetParam();
    WriteGame("jigsaw", "RotateAngles[" + std::to_string(c.angles) + "]", {"p"});
    hom::HOMItem* item = Piece("p", math::Vec2(0.45f, 0.45f), kAway, c.rotation);
    HOMMinigameJigsaw* game = Make("jigsaw");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->pieces.size(), 1u);
    EXPECT_EQ(game->pieces[0]->orientation, c.orientation) << c.name;
    EXPECT_FLOAT_EQ(item->rotation, c.snapped) << c.name;
}

// An angle exactly half way goes to the lower step: 45 to 0, 135 to 1, 315 to 3. Angles outside
// one turn are brought into it first, so -45 counts as 315 and gives 3, -44 counts as 316 and
// wraps to 0, and 820 counts as 100 and gives 1. Turning switched off with -1, or an angle that is
// not a number, gives orientation 0 and a rotation of 0.
INSTANTIATE_TEST_SUITE_P(
    Table, OrientationSnap,
    ::testing::Values(
        SnapCase{"upright", 0.0f, 4, 0, 0.0f}, SnapCase{"just_under_half_way", 44.0f, 4, 0, 0.0f},
        SnapCase{"half_way_goes_down", 45.0f, 4, 0, 0.0f}, SnapCase{"just_past_half_way", 46.0f, 4, 1, 90.0f},
        SnapCase{"a_hundred_degrees", 100.0f, 4, 1, 90.0f},
        SnapCase{"half_way_between_one_and_two", 135.0f, 4, 1, 90.0f},
        SnapCase{"half_way_to_a_full_turn", 315.0f, 4, 3, 270.0f},
        SnapCase{"past_half_way_to_a_full_turn", 316.0f, 4, 0, 0.0f},
        SnapCase{"negative_small", -44.0f, 4, 0, 0.0f}, SnapCase{"negative_half_way", -45.0f, 4, 3, 270.0f},
        SnapCase{"two_turns_and_more", 820.0f, 4, 1, 90.0f},
        SnapCase{"three_steps_half_way", 60.0f, 3, 0, 0.0f},
        SnapCase{"three_steps_past", 61.0f, 3, 1, 120.0f}, SnapCase{"no_turning_resets", 30.0f, -1, 0, 0.0f},
        SnapCase{"not_a_number", std::numeric_limits<float>::quiet_NaN(), 4, 0, 0.0f}),
    [](const ::testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

namespace {

struct DropCase {
    const char* name;
    // The drop's offset from home, in pixels.
    float dx;
    float dy;
    // The item's scale, which widens the distance at which a drop still counts as home.
    float scale;
    // The item's rotation before the drag (RotateAngles 4).
    float rotation;
    bool dragReturn;
    bool placed;
    // Where the item ends: 0 home, 1 the drag start, 2 where it was dropped.
    int endsAt;
};

class DropTolerance : public JigsawFixture, public ::testing::WithParamInterface<DropCase> {};

} // namespace

TEST_P(DropTolerance, APieceIsPlacedWithinTheSnapDistanceOfHome) {
    const DropCase& c = GetParam();
    WriteGame("jigsaw", std::string("RotateAngles[4], EnableDragReturn[") + (c.dragReturn ? "1" : "0") + "]",
              {"p", "q"});
    const math::Vec2 home(0.45f, 0.45f);
    hom::HOMItem* item = Piece("p", home, kAway, c.rotation);
    item->scale = c.scale;
    // A second piece keeps the game from completing under the test.
    Piece("q", math::Vec2(0.7f, 0.7f), math::Vec2(0.85f, 0.05f));
    HOMMinigameJigsaw* game = Make("jigsaw");
    ASSERT_NE(game, nullptr);
    game->Start();
    ASSERT_FALSE(game->pieces[0]->placed);
    const math::Vec2 dropped = home + Px(c.dx, c.dy);
    Drag(*game, item, dropped);
    EXPECT_EQ(game->pieces[0]->placed, c.placed) << c.name;
    // Placing a piece also makes its item inactive, so a maintainer can't rely on a placed item
    // still being active.
    EXPECT_EQ(item->active, !c.placed) << c.name;
    // A piece dropped 9 pixels left of home lies at about x = 0.4412 and must end at exactly 0.45.
    // Near is much finer than that gap, so this check proves the snap and not merely a close drop.
    const math::Vec2 expected = c.endsAt == 0 ? home : c.endsAt == 1 ? kAway : dropped;
    EXPECT_TRUE(Near(item->position, expected))
        << c.name << ": at " << item->position.x << "," << item->position.y;
    EXPECT_EQ(game->dragged, nullptr);
}

// At scale 1 the limit lies between 9 and 10.5 pixels. At scale 1.5 an offset of 14 pixels on both
// axes still snaps, although its length is nearly 20 pixels. The last row drops the piece exactly
// at home but two steps round, which is refused: position and orientation must both be right.
INSTANTIATE_TEST_SUITE_P(
    Table, DropTolerance,
    ::testing::Values(DropCase{"nine_pixels_left", -9.0f, 0.0f, 1.0f, 0.0f, true, true, 0},
                      DropCase{"nine_pixels_down", 0.0f, 9.0f, 1.0f, 0.0f, true, true, 0},
                      DropCase{"ten_pixels_is_too_far", 10.5f, 0.0f, 1.0f, 0.0f, true, false, 1},
                      DropCase{"eleven_pixels_returns", -11.0f, 0.0f, 1.0f, 0.0f, true, false, 1},
                      DropCase{"eleven_pixels_stays_without_return", -11.0f, 0.0f, 1.0f, 0.0f, false, false,
                               2},
                      DropCase{"scale_widens_the_snap", 14.0f, -14.0f, 1.5f, 0.0f, true, true, 0},
                      DropCase{"home_but_turned_twice", 0.0f, 0.0f, 1.0f, 180.0f, true, false, 1}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(JigsawFixture, AClickWithoutMovingTurnsThePieceOneStepBack) {
    WriteGame("jigsaw", "RotateAngles[4]", {"p", "q"});
    const math::Vec2 home(0.45f, 0.45f);
    hom::HOMItem* item = Piece("p", home, home, 100.0f);
    Piece("q", math::Vec2(0.7f, 0.7f), math::Vec2(0.85f, 0.05f));
    HOMMinigameJigsaw* game = Make("jigsaw");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->pieces[0]->orientation, 1);
    EXPECT_FLOAT_EQ(item->rotation, 90.0f);
    game->Start();
    // The piece already lies at home, but 100 degrees snapped to orientation 1, and that alone
    // keeps Start from counting it as placed.
    ASSERT_FALSE(game->pieces[0]->placed);
    const math::Vec2 middle = item->position + item->size * 0.5f;
    Frame(*game, middle, true);
    Frame(*game, middle, false);
    Frame(*game, middle, false);
    EXPECT_EQ(game->pieces[0]->orientation, 0);
    EXPECT_FLOAT_EQ(item->rotation, 0.0f);
    // Turned about the pointer at its middle, it stayed home and is placed.
    EXPECT_TRUE(Near(item->position, home));
    EXPECT_TRUE(game->pieces[0]->placed);
    // A second click on the other piece turns it from 0 to 3.
    hom::HOMItem* other = game->pieces[1]->item;
    const math::Vec2 otherMiddle = other->position + other->size * 0.5f;
    Frame(*game, otherMiddle, true);
    Frame(*game, otherMiddle, false);
    EXPECT_EQ(game->pieces[1]->orientation, 3);
    EXPECT_FLOAT_EQ(other->rotation, 270.0f);
}

// A quick click, pressed and let go between two ticks, turns the piece as a held one does; a press made
// while the game was not ticking (a message box stood over it, it was opening) is not the game's.
TEST_F(JigsawFixture, AQuickClickBetweenTwoTicksTurnsThePieceUnlessTheGameWasNotTicking) {
    WriteGame("jigsaw", "RotateAngles[4]", {"p", "q"});
    hom::HOMItem* item = Piece("p", math::Vec2(0.45f, 0.45f), kAway, 90.0f);
    Piece("q", math::Vec2(0.7f, 0.7f), math::Vec2(0.85f, 0.05f));
    HOMMinigameJigsaw* game = Make("jigsaw");
    ASSERT_NE(game, nullptr);
    game->Start();
    const math::Vec2 middle = item->position + item->size * 0.5f;
    mouse().position = middle;
    // This tick comes before the press, so the game is already running when the click falls
    // between two of its ticks.
    game->Tick(0.02f);
    // Both events arrive before the next tick, which finds the button already up. The click would
    // be lost if the game looked only at whether the button is held.
    mouse().OnButtonDown(input::Mouse::kLeft);
    mouse().OnButtonUp(input::Mouse::kLeft);
    game->Tick(0.02f);
    EXPECT_EQ(game->pieces[0]->orientation, 0);
    EXPECT_FLOAT_EQ(item->rotation, 0.0f);
    EXPECT_EQ(game->dragged, nullptr);
    EXPECT_FALSE(game->pieces[0]->placed);
    EXPECT_TRUE(Near(item->position, kAway)) << "turned about the press at its middle, it stays";
    // Frames go by without a tick; the click made then is not turned into a turn when ticks resume.
    util::FrameTimer& timer = util::FrameTimer::Instance();
    // Moves the shared frame timer on by three frames without ticking the game, as happens while
    // something else holds the game up.
    for (int i = 1; i <= 3; ++i) {
        timer.UpdateAt(timer.lastReading + 0.02);
    }
    mouse().OnButtonDown(input::Mouse::kLeft);
    mouse().OnButtonUp(input::Mouse::kLeft);
    game->Tick(0.02f);
    game->Tick(0.02f);
    // Had the late click counted, the piece would have turned from 0 to 3. The second tick above
    // makes sure it isn't picked up one tick later either.
    EXPECT_EQ(game->pieces[0]->orientation, 0);
    EXPECT_EQ(game->dragged, nullptr);
}

// With ConstrainDragReturn a missed drop stays where it fell, brought back inside the layout's volumes
// when it lies outside them.
TEST_F(JigsawFixture, AConstrainedMissStaysWhereItFellInsideTheVolumes) {
    // The layout keeps the six waypoints and adds one volume reaching from (0.2, 0.1) to (0.8,
    // 0.8). Both drops below are far more than the snap distance from home, so they count as
    // misses.
    Write("layouts/boxed.lua",
          std::string(kSides) + "Volumes = { { From = { 0.2, 0.1 }, To = { 0.8, 0.8 }, Type = 0 } }\n");
    WriteGame("jigsaw", "ConstrainDragReturn[1]", {"p", "q"}, "Layout = 'boxed', ");
    hom::HOMItem* item = Piece("p", math::Vec2(0.45f, 0.45f), math::Vec2(0.3f, 0.2f));
    Piece("q", math::Vec2(0.7f, 0.7f), math::Vec2(0.6f, 0.2f));
    HOMMinigameJigsaw* game = Make("jigsaw");
    ASSERT_NE(game, nullptr);
    game->Start();
    // Inside: where it was dropped.
    Drag(*game, item, math::Vec2(0.3f, 0.4f));
    Settle(*game);
    EXPECT_FALSE(game->pieces[0]->placed);
    EXPECT_TRUE(Near(item->position, math::Vec2(0.3f, 0.4f))) << item->position.x << "," << item->position.y;
    // Its lower edge past the volume's: lifted to lie along it.
    Drag(*game, item, math::Vec2(0.3f, 0.75f));
    Settle(*game);
    EXPECT_TRUE(Near(item->position, math::Vec2(0.3f, 0.7f))) << item->position.x << "," << item->position.y;
}

namespace {

// One row of the deal table: a kind with its parameters, and whether Start deals the pieces onto
// waypoints or leaves them where the room file put them.
struct DealCase {
    const char* kind;
    const char* params;
    bool dealt;
};

class DealRule : public JigsawFixture, public ::testing::WithParamInterface<DealCase> {};

} // namespace

TEST_P(DealRule, TheRoomsScatteringIsKeptUnlessTheKindReshuffles) {
    const DealCase& c = GetParam();
    WriteGame(c.kind, c.params, {"a", "b", "c", "d", "e"});
    // Five pieces fit on the six waypoints, so a deal can give each its own place. Neither the
    // homes, with middles at y = 0.5 and x from 0.35 to 0.75, nor the two scattered places fall on
    // a waypoint, so OnAWaypoint tells the outcomes apart.
    const float homes[5] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    for (int i = 0; i < 5; ++i) {
        const math::Vec2 home(homes[i], 0.45f);
        // Two of the five lie out of place in the room file.
        Piece(std::string(1, char('a' + i)), home, i < 2 ? math::Vec2(homes[i], 0.05f) : home);
    }
    HOMMinigameJigsaw* game = Make(c.kind);
    ASSERT_NE(game, nullptr);
    game->Start();
    for (int i = 0; i < 5; ++i) {
        // The pieces stand in the order of the item list, so index i is the i-th row written
        // above. Other tests rely on the same order.
        const HOMJigsawPiece& piece = *game->pieces[size_t(i)];
        if (c.dealt) {
            EXPECT_TRUE(OnAWaypoint(piece.item)) << c.kind << " " << piece.item->name;
            EXPECT_FALSE(piece.placed) << c.kind << " " << piece.item->name;
        } else {
            // When the scattering is kept, Start counts the three pieces that already lie at home
            // as placed and leaves the first two to the player.
            EXPECT_EQ(piece.placed, i >= 2) << c.kind << " " << piece.item->name;
            EXPECT_FALSE(OnAWaypoint(piece.item)) << c.kind << " " << piece.item->name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DealRule,
                         ::testing::Values(DealCase{"jigsaw", "", false},
                                           DealCase{"jigsaw", "AlwaysReshuffle[1]", true},
                                           DealCase{"ordered_jigsaw", "", true},
                                           DealCase{"multiround_jigsaw", "", true}));

TEST_F(JigsawFixture, APieceGoesToTheWaypointItsEntryNamesWhileItIsFree) {
    WriteGame("jigsaw", "", {"c##Waypoint[2]", "a##Waypoint[5]", "b##Waypoint[5]"});
    for (const char* name : {"a", "b", "c"}) {
        // All the pieces begin at home here. In that state the plain kind deals them even without
        // AlwaysReshuffle, unlike the partly scattered room in the deal table.
        Piece(name, math::Vec2(0.45f, 0.45f), math::Vec2(0.45f, 0.45f));
    }
    const auto middle = [](const hom::HOMItem* item) { return item->position + item->size * 0.5f; };
    // Several seeds are tried because the leftover places are dealt at random; the named places
    // must come out the same whatever the seed.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        util::SeedRand(seed);
        HOMMinigameJigsaw* game = Make("jigsaw");
        ASSERT_NE(game, nullptr);
        game->Start();
        EXPECT_TRUE(Near(middle(Item("c")), math::Vec2(0.1f, 0.5f))) << seed;
        EXPECT_TRUE(Near(middle(Item("a")), math::Vec2(0.9f, 0.5f))) << seed;
        // The second asking for the same place gets another free one.
        EXPECT_TRUE(OnAWaypoint(Item("b"))) << seed;
        EXPECT_FALSE(Near(middle(Item("b")), math::Vec2(0.9f, 0.5f))) << seed;
        EXPECT_FALSE(Near(middle(Item("b")), math::Vec2(0.1f, 0.5f))) << seed;
        game->Stop();
        for (const char* name : {"a", "b", "c"}) {
            // Puts the pieces back home, so that the next game over the same items finds nothing
            // scattered and deals again.
            Item(name)->position = math::Vec2(0.45f, 0.45f);
        }
    }
}

TEST_F(JigsawFixture, WithoutAPlaceToDealToThePiecesStayAndTheWarningsSaySo) {
    WriteGame("jigsaw", "AlwaysReshuffle[1]", {"a"}, "");
    Piece("a", math::Vec2(0.45f, 0.45f), kAway);
    // The capture begins before the game is built, so warnings from both building and starting it
    // are counted.
    LogCapture log;
    HOMMinigameJigsaw* game = Make("jigsaw");
    ASSERT_NE(game, nullptr);
    game->Start();
    EXPECT_EQ(log.Count("Can't randomize jigsaw pieces if there is no valid layout!"), 1);
    EXPECT_EQ(log.Count("No valid waypoints found to randomize jigsaw pieces!"), 1);
    EXPECT_TRUE(Near(Item("a")->position, kAway));
}

TEST_F(JigsawFixture, AGameWithoutItsItemListWarnsAndIsNotWonByItself) {
    WriteTables("", "", "{ Name = 'jig', Type = 'jigsaw', ItemList = 'missing' },");
    LogCapture log;
    HOMMinigameJigsaw* game = Make("jigsaw");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(log.Count("Warning! Could not find itemlist missing for minigame jig !!!"), 1);
    game->Start();
    for (int i = 0; i < 5; ++i) {
        // With no list there are no pieces, and a check that every piece is placed would hold for
        // an empty set. The game must still not report itself finished.
        EXPECT_FALSE(game->CheckDone());
        game->Tick(0.02f);
    }
    EXPECT_FALSE(game->done);
}

namespace {

// One row of custom data with the blockers and the name expected from it. The flag turns on
// CustomCorrectSprite, which changes where the blockers are looked for.
struct BlockedCase {
    const char* customData;
    bool customCorrectSprite;
    std::vector<std::string> blockedBy;
    const char* customName;
};

class BlockedByData : public JigsawFixture, public ::testing::WithParamInterface<BlockedCase> {};

} // namespace

TEST_P(BlockedByData, TheCustomDataNamesThePiecesThatMustGoFirst) {
    const BlockedCase& c = GetParam();
    WriteGame("ordered_jigsaw", c.customCorrectSprite ? "CustomCorrectSprite[1]" : "",
              {std::string("p#") + c.customData});
    Piece("p", math::Vec2(0.45f, 0.45f), kAway);
    HOMMinigameJigsaw* game = Make("ordered_jigsaw");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->pieces.size(), 1u);
    const auto* piece = dynamic_cast<const hom::HOMOrderedJigsawPiece*>(game->pieces[0].get());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->blockedBy, c.blockedBy) << c.customData;
    EXPECT_EQ(piece->customName, c.customName) << c.customData;
}

// Commas, colons and bars separate the names; spaces round a name and empty entries are dropped,
// and the key is case-sensitive. The custom name is the text before the first bracket. With
// CustomCorrectSprite the blockers are read from inside the brackets of that name, so
// img[BlockedBy[a,b]] gives a and b, while a bare BlockedBy[a] gives none.
INSTANTIATE_TEST_SUITE_P(
    Table, BlockedByData,
    ::testing::Values(BlockedCase{"BlockedBy[lid]", false, {"lid"}, "BlockedBy"},
                      BlockedCase{"BlockedBy[ lid , key ]", false, {"lid", "key"}, "BlockedBy"},
                      BlockedCase{"BlockedBy[a:b|c,,]", false, {"a", "b", "c"}, "BlockedBy"},
                      BlockedCase{"blockedby[a]", false, {}, "blockedby"},
                      BlockedCase{"placed_image", false, {}, "placed_image"},
                      BlockedCase{"img[BlockedBy[a,b]]", true, {"a", "b"}, "img"},
                      BlockedCase{"BlockedBy[a]", true, {}, "BlockedBy"}));

TEST_F(JigsawFixture, ABlockedPieceDroppedHomeIsRefusedWithWrongOrderUntilItsBlockerLies) {
    WriteGame("ordered_jigsaw", "", {"lid", "box#BlockedBy[lid]", "tag"});
    const math::Vec2 lidHome(0.3f, 0.45f);
    const math::Vec2 boxHome(0.5f, 0.45f);
    Piece("lid", lidHome, lidHome);
    Piece("box", boxHome, boxHome);
    Piece("tag", math::Vec2(0.65f, 0.45f), math::Vec2(0.65f, 0.45f));
    HOMMinigameJigsaw* game = Make("ordered_jigsaw");
    ASSERT_NE(game, nullptr);
    game->Start();
    hom::HOMItem* box = Item("box");
    hom::HOMItem* lid = Item("lid");
    ASSERT_TRUE(OnAWaypoint(box));
    // Read after Start, because the deal has moved the box away from the home it was created at.
    const math::Vec2 boxStart = box->position;
    Drag(*game, box, boxHome);
    EXPECT_FALSE(game->pieces[1]->placed);
    EXPECT_TRUE(Near(box->position, boxStart)) << "an ordered game always returns a refused piece";
    EXPECT_EQ(PanelOf(game)->messages, std::vector<std::string>{"wrong_order|"});
    // Refused far from home: no message.
    Drag(*game, box, boxHome + Px(40.0f, 0.0f));
    // At 40 pixels from home the drop is an ordinary miss. The message belongs to a drop that
    // would have been placed but for the blocker, so the count stays at one.
    EXPECT_EQ(PanelOf(game)->messages.size(), 1u);
    Drag(*game, lid, lidHome);
    EXPECT_TRUE(game->pieces[0]->placed);
    Drag(*game, box, boxHome);
    EXPECT_TRUE(game->pieces[1]->placed);
    EXPECT_EQ(PanelOf(game)->messages.size(), 1u);
}

TEST_F(JigsawFixture, TheOrderedSolvePlacesThePiecesInPassesAndTheGameCompletes) {
    // The list runs against the order the blockers demand. A pass finds just one piece free, so c
    // has to wait for b, and b for a.
    WriteGame("ordered_jigsaw", "RotateAngles[4]", {"c#BlockedBy[b]", "b#BlockedBy[a]", "a"});
    for (const char* name : {"a", "b", "c"}) {
        Piece(name, math::Vec2(0.45f, 0.45f), math::Vec2(0.45f, 0.45f));
    }
    HOMMinigameJigsaw* game = Make("ordered_jigsaw");
    ASSERT_NE(game, nullptr);
    game->Start();
    game->Solve();
    // One move step per pass: a, then b, then c.
    EXPECT_EQ(game->steps.size(), 3u);
    // Solve marks the pieces as placed at once, while their movement is still queued in the steps.
    // Positions and rotations are therefore checked only after Settle.
    for (const auto& piece : game->pieces) {
        EXPECT_TRUE(piece->placed) << piece->item->name;
        EXPECT_EQ(piece->orientation, 0) << piece->item->name;
    }
    Settle(*game);
    for (const auto& piece : game->pieces) {
        EXPECT_TRUE(Near(piece->item->position, math::Vec2(0.45f, 0.45f))) << piece->item->name;
        EXPECT_FLOAT_EQ(piece->item->rotation, 0.0f) << piece->item->name;
    }
    game->CheckDone();
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(game->won);
}

TEST_F(JigsawFixture, AHintCarriesARandomMovablePieceHomeAndPlacesIt) {
    WriteGame("ordered_jigsaw", "", {"a", "b#BlockedBy[a]"});
    Piece("a", math::Vec2(0.3f, 0.45f), math::Vec2(0.3f, 0.45f));
    Piece("b", math::Vec2(0.5f, 0.45f), math::Vec2(0.5f, 0.45f));
    HOMMinigameJigsaw* game = Make("ordered_jigsaw");
    ASSERT_NE(game, nullptr);
    game->Start();
    // Only a is free of blockers.
    EXPECT_EQ(game->Hint(0), 2);
    EXPECT_EQ(game->hintPiece, game->pieces[0].get());
    EXPECT_EQ(game->Hint(0), 0) << "a moving piece is not offered again, b is blocked";
    Settle(*game);
    EXPECT_TRUE(game->pieces[0]->placed);
    EXPECT_TRUE(Near(Item("a")->position, math::Vec2(0.3f, 0.45f)));
    EXPECT_EQ(game->hintPiece, nullptr);
    EXPECT_EQ(game->Hint(0), 2);
    EXPECT_EQ(game->hintPiece, game->pieces[1].get());
}

TEST_F(JigsawFixture, RoundsPlaceOnlyTheirOwnPiecesAndSwapTheBackgroundItems) {
    WriteGame("multiround_jigsaw", "", {"bg1#Bg|Round[1]", "bg2#Bg|Round[2]", "p1#Round[1]", "p2#Round[2]"});
    Piece("bg1", math::Vec2(0.3f, 0.3f), math::Vec2(0.3f, 0.3f))->depth = 90;
    Piece("bg2", math::Vec2(0.3f, 0.3f), math::Vec2(0.3f, 0.3f))->depth = 90;
    Piece("p1", math::Vec2(0.3f, 0.45f), math::Vec2(0.3f, 0.45f));
    Piece("p2", math::Vec2(0.5f, 0.45f), math::Vec2(0.5f, 0.45f));
    HOMMinigameJigsaw* game = Make("multiround_jigsaw");
    ASSERT_NE(game, nullptr);
    auto* rounds = dynamic_cast<hom::HOMMinigameMultiRoundJigsaw*>(game);
    ASSERT_NE(rounds, nullptr);
    // Rows marked Bg become background items and not pieces, so the four rows give two pieces and
    // pieces[0] is p1. The visibility for round 1 is already set when the game is built, before
    // Start.
    ASSERT_EQ(game->pieces.size(), 2u);
    ASSERT_EQ(rounds->backgroundItems.size(), 2u);
    EXPECT_TRUE(Item("bg1")->visible);
    EXPECT_FALSE(Item("bg2")->visible);
    game->Start();
    EXPECT_EQ(rounds->currentRound, 1);
    // The second round's piece is refused at home during the first.
    Drag(*game, Item("p2"), math::Vec2(0.5f, 0.45f));
    EXPECT_FALSE(game->pieces[1]->placed);
    Drag(*game, Item("p1"), math::Vec2(0.3f, 0.45f));
    EXPECT_TRUE(game->pieces[0]->placed);
    // Placing the last piece of round 1 moves the game on at once; rounds are counted from 1.
    EXPECT_EQ(rounds->currentRound, 2);
    Drag(*game, Item("p2"), math::Vec2(0.5f, 0.45f));
    EXPECT_TRUE(game->pieces[1]->placed);
    EXPECT_EQ(rounds->currentRound, 2) << "no round after the last";
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

} // namespace
