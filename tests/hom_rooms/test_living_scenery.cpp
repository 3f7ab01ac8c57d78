// The room's living scenery without pictures: flocks resting and travelling between waypoints (with
// trails, bobbing and fleeing the pointer), critters and their table, lightning bursts with their flash
// layer, and bad definition files of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "hom/actions/hom_flee_mouse.h"
#include "hom/actions/hom_room_water.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/kinds/hom_animsprite_item.h"
#include "hom/rooms/kinds/hom_critter_item.h"
#include "hom/rooms/kinds/hom_lightning_item.h"
#include "hom/rooms/kinds/hom_scroll_item.h"
#include "rooms_test_support.h"
#include "scene/vfx_lightning.h"
#include "scene/vfx_water.h"
#include "ui/sprite_set.h"

namespace {

namespace fs = std::filesystem;
using rooms_test::LogCapture;

class LivingSceneryTest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        fs::create_directories("anim");
        fs::create_directories("effects");
        // Both random sources are seeded, so that the waypoints picked and the rests drawn repeat
        // from run to run.
        util::SeedRand(7);
        util::Random::Instance().Seed(7);
        WriteRooms({{"r", "Info = { Width = 1024, Height = 768 }", ""}});
        room = std::make_unique<hom::HOMRoom>();
        ASSERT_TRUE(room->Load("r"));
        // Three waypoints far apart.
        Write("layouts/perches.lua", "Waypoints = {\n"
                                     "  { UID = 1, Pos = { 0.1, 0.1 }, Type = 0 },\n"
                                     "  { UID = 2, Pos = { 0.9, 0.1 }, Type = 2 },\n"
                                     "  { UID = 3, Pos = { 0.5, 0.8 }, Type = 0 } }\n");
    }
    void TearDown() override {
        room.reset();
        RoomsFixture::TearDown();
    }
    // A flock of the file "anim/<name>.lua", whose global table holds the fields.
    hom::HOMAnimSpriteItem* Flock(const std::string& name, const std::string& fields) {
        // The global table bears the file's name, which is how the item finds its definition. A
        // flock written again under one name overwrites the earlier file.
        Write("anim/" + name + ".lua", name + " = { " + fields + " }\n");
        return AddFlock(name);
    }
    hom::HOMAnimSpriteItem* AddFlock(const std::string& name) {
        auto* item = new hom::HOMAnimSpriteItem(room.get());
        item->Init("flock_" + name, "", 0, 0, 0, 0, 5, name);
        // The room's list takes the item over; the tests keep a bare pointer and do not delete it.
        room->items.Add(item);
        return item;
    }
    static void Run(hom::HOMItem* item, float seconds, float step = 0.02f) {
        // The small margin keeps float rounding from adding a step: 1 second in steps of 0.25
        // gives four updates, not five.
        for (float t = 0.0f; t < seconds - 1e-6f; t += step)
            item->Update(step);
    }
    // Compares with the bare waypoint coordinates, so it holds for objects without a size. One
    // with a size stands at a corner offset from the point.
    static bool AtWaypoint(const math::Vec2& p) {
        const math::Vec2 points[] = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.8f}};
        for (const math::Vec2& w : points)
            if (std::fabs(p.x - w.x) < 1e-5f && std::fabs(p.y - w.y) < 1e-5f)
                return true;
        return false;
    }

    std::unique_ptr<hom::HOMRoom> room;
};

TEST_F(LivingSceneryTest, AFlockTakesOneWaypointPerObjectAndNeverMoreObjectsThanWaypoints) {
    // The count is capped by the three waypoints, so even two billion makes three objects, and
    // zero or a negative count makes none.
    const std::pair<int, size_t> cases[] = {{1, 1}, {2, 2}, {3, 3}, {5, 3}, {2000000000, 3}, {0, 0}, {-4, 0}};
    for (const auto& [count, made] : cases) {
        SCOPED_TRACE(count);
        hom::HOMAnimSpriteItem* flock =
            Flock("bats", "Layout = 'perches', ObjectCount = " + std::to_string(count) + ", Image = 'bat'");
        ASSERT_EQ(flock->GetObjects().size(), made);
        for (size_t i = 0; i < made; ++i) {
            EXPECT_TRUE(AtWaypoint(flock->GetObjects()[i]->position));
            // The sum of x and y serves as a mark of the waypoint. The three sums are 0.2, 1.0 and
            // 1.3, so unequal sums mean that no two objects share one.
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(flock->GetObjects()[i]->position.x + flock->GetObjects()[i]->position.y,
                          flock->GetObjects()[j]->position.x + flock->GetObjects()[j]->position.y);
        }
    }
}

TEST_F(LivingSceneryTest, AnObjectRestsThenTravelsAtItsSpeedToAnotherWaypointAndRestsThere) {
    // 102.4 pixels a second on a 1024-pixel screen: a tenth of the screen's width per second.
    hom::HOMAnimSpriteItem* flock =
        Flock("bats", "Layout = 'perches', ObjectCount = 1, MoveSpeed = 102.4, "
                      "IdleTime = 0.5, IdlePostcat = '_fly', MovePostcat = '_rest'");
    ASSERT_EQ(flock->GetObjects().size(), 1u);
    hom::HOMAnimObject& bat = *flock->GetObjects()[0];
    const math::Vec2 start = bat.position;
    // A rest is drawn between a tenth of IdleTime and the whole of it, here 0.05 to 0.5 seconds.
    EXPECT_GT(bat.idleTimer, 0.049f);
    EXPECT_LE(bat.idleTimer, 0.5f);
    // Still resting within the shortest rest.
    Run(flock, 0.04f);
    // 0.04 seconds is less than the shortest rest of 0.05, so no draw can have let the object go
    // yet.
    EXPECT_EQ(bat.position, start);
    // Leaves once the rest is over, for another waypoint.
    Run(flock, 0.5f);
    // By now 0.54 seconds have passed, more than the longest rest, so the object must have chosen
    // a target.
    EXPECT_NE(bat.target, start);
    EXPECT_TRUE(AtWaypoint(bat.target));
    EXPECT_EQ(bat.facingLeft, bat.target.x < start.x);
    const math::Vec2 before = bat.position;
    const float distanceLeft = (bat.target - before).Length();
    bat.Update(0.1f);
    // A step of 0.1 seconds covers 0.01. With less than that left the object would stop at the
    // waypoint, and the length would prove nothing about its speed.
    if (distanceLeft > 0.011f) {
        EXPECT_NEAR((bat.position - before).Length(), 0.01f, 1e-5f);
    }
    // The longest leg (0.8 of the screen) takes 8 seconds; then the object rests on the waypoint.
    Run(flock, 8.2f, 0.05f);
    // The object may have arrived, rested and set off again within the 8.2 seconds, so being under
    // way, with its rest used up, is accepted too.
    EXPECT_TRUE(AtWaypoint(bat.position) || bat.idleTimer <= 0.0f);
}

TEST_F(LivingSceneryTest, ATargetIsAFarWaypointPlacedForTheObjectsOwnSize) {
    hom::HOMAnimSpriteItem* flock = Flock("bats", "Layout = 'perches', ObjectCount = 1");
    ASSERT_EQ(flock->GetObjects().size(), 1u);
    hom::HOMAnimObject& bat = *flock->GetObjects()[0];
    // Sizes taking turns, as objects of two pictures in one flock would: each pick stands the object
    // at a waypoint by its own size (waypoint 2 is aligned by its bottom edge), never where it is.
    const math::Vec2 sizes[] = {{0.1f, 0.2f}, {0.3f, 0.05f}, {0.1f, 0.2f}, {0.0f, 0.0f}};
    for (int round = 0; round < 3; ++round) {
        for (const math::Vec2& size : sizes) {
            // The size changes between picks on one and the same object, so a place worked out for
            // an earlier size would not be among those gathered below.
            bat.size = size;
            // Stands the object centred on the third waypoint's point. That waypoint would lead
            // nowhere, so the pick has to be one of the others.
            bat.position = math::Vec2(0.5f, 0.8f) - size * 0.5f;
            const math::Vec2 target = flock->PickTarget(bat);
            std::vector<math::Vec2> places;
            for (const auto& waypoint : flock->GetLayout()->GetWaypointList())
                places.push_back(waypoint->GetTopLeft(size));
            // Searched by exact equality: the target has to be what GetTopLeft yields for this
            // size, not a point close to it.
            EXPECT_NE(std::find(places.begin(), places.end(), target), places.end())
                << size.x << " x " << size.y;
            EXPECT_NE(target, bat.position);
        }
    }
}

TEST_F(LivingSceneryTest, ObjectsThatCannotRestOrMoveStayWhereTheyAre) {
    // An idle time of zero or less means that the object does not leave at all; a speed of zero or
    // less means that it may leave but gets nowhere.
    const char* cases[] = {
        "IdleTime = 0",
        "IdleTime = -3",
        "MoveSpeed = 0, IdleTime = 0.1",
        "MoveSpeed = -5, IdleTime = 0.1",
    };
    for (const char* fields : cases) {
        SCOPED_TRACE(fields);
        hom::HOMAnimSpriteItem* flock =
            Flock("still", std::string("Layout = 'perches', ObjectCount = 3, ") + fields);
        ASSERT_EQ(flock->GetObjects().size(), 3u);
        std::vector<math::Vec2> start;
        for (const auto& object : flock->GetObjects())
            start.push_back(object->position);
        Run(flock, 3.0f, 0.05f);
        for (size_t i = 0; i < start.size(); ++i) {
            const math::Vec2 now = flock->GetObjects()[i]->position;
            // Checked before the distance, because a zero speed could turn a travel time into
            // infinity or no number. The distance allowed below is 1e-4, and for the speed of -5
            // also the 15 pixels it could cover in three seconds, 15 / 1024 or about 0.015.
            EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y));
            // A zero or negative speed never gets anywhere: not past the start, never beyond the box.
            EXPECT_LE(
                (now - start[i]).Length(),
                1e-4f + (std::string(fields).find("-5") != std::string::npos ? 3.0f * 5.0f / 1024.0f : 0.0f));
        }
    }
}

TEST_F(LivingSceneryTest, AFleeingObjectLeavesWhenThePointerComesNearAndOnlyThen) {
    // Makes the behaviour types known by name; the flock's 'flee_mouse' is looked up among them.
    hom::HOMSysOpt::Instance()->RegisterTypes();
    // With IdleTime 100 the shortest rest is 10 seconds. The test runs for less than one, so an
    // object that leaves can have done so only because of the pointer.
    hom::HOMAnimSpriteItem* flock =
        Flock("moths", "Layout = 'perches', ObjectCount = 3, IdleTime = 100, Behaviour = 'flee_mouse'");
    ASSERT_EQ(flock->GetObjects().size(), 3u);
    for (const auto& object : flock->GetObjects())
        ASSERT_NE(object->GetBehaviour(), nullptr);
    // The pointer far from all of them: nobody leaves.
    MoveMouse(0.3f, 0.5f);
    Run(flock, 0.5f);
    // An object at rest has its own position as its target, which is how the tests tell resting
    // from travelling.
    for (const auto& object : flock->GetObjects())
        EXPECT_EQ(object->target, object->position);
    // Next to the one on (0.9, 0.1): that one alone leaves.
    MoveMouse(0.9f, 0.1f);
    Run(flock, 0.1f);
    int leaving = 0;
    for (const auto& object : flock->GetObjects()) {
        const bool leaves = object->target != object->position;
        leaving += leaves;
        if (leaves) {
            // The one leaving may already have moved a little in the tenth of a second, hence the
            // tolerance of 0.01.
            EXPECT_NEAR(object->position.x, 0.9f, 0.01f);
        }
    }
    EXPECT_EQ(leaving, 1);
    // An unknown behaviour leaves the objects to their own rests.
    hom::HOMAnimSpriteItem* plain =
        Flock("plain", "Layout = 'perches', ObjectCount = 1, IdleTime = 100, Behaviour = 'dance'");
    // The unknown name costs the flock its behaviour but not its object.
    ASSERT_EQ(plain->GetObjects().size(), 1u);
    EXPECT_EQ(plain->GetObjects()[0]->GetBehaviour(), nullptr);
}

TEST_F(LivingSceneryTest, TrailsAreLeftOnlyWhileTravellingUpToTheirCountAndFade) {
    // A trail every 0.05 seconds that lives for 0.3 would leave about six at once, so a most of
    // three shows that TrailCount limits them. At 10 pixels a second a leg takes over a minute, so
    // the object is still travelling when the loop ends.
    hom::HOMAnimSpriteItem* flock = Flock(
        "trail", "Layout = 'perches', ObjectCount = 1, IdleTime = 0.1, MoveSpeed = 10, TrailTime = 0.05, "
                 "TrailDuration = 0.3, TrailCount = 3, TrailTransparency = 0.5");
    ASSERT_EQ(flock->GetObjects().size(), 1u);
    hom::HOMAnimObject& object = *flock->GetObjects()[0];
    // Resting: no trail.
    object.Update(0.01f);
    EXPECT_TRUE(object.GetTrails().empty());
    size_t most = 0;
    for (int i = 0; i < 100; ++i) {
        flock->Update(0.02f);
        most = std::max(most, object.GetTrails().size());
        for (const hom::HOMAnimTrail& trail : object.GetTrails()) {
            EXPECT_GE(trail.life.remaining, 0.0f);
            EXPECT_LE(trail.life.remaining, 0.3f);
        }
    }
    EXPECT_EQ(most, 3u);
    // Stopped for good (no waypoint left to go to): the trails die within their duration.
    object.target = object.position;
    // A long rest on top of the target set to the present place keeps the object from leaving, so
    // no new trail can replace the dying ones.
    object.idleTimer = 1000.0f;
    Run(flock, 0.35f);
    EXPECT_TRUE(object.GetTrails().empty());
}

TEST_F(LivingSceneryTest, ASpriteObjectsSetAnimationRunsWithItsUpdate) {
    // The sprite set is shared by the whole process, so it is emptied before the test and again
    // after it; otherwise the 'bat' entry would reach other tests.
    ui::SpriteSet::ResetForTests();
    ui::SpriteSet::Instance().deferredLoading = true; // no renderer: the entry is made without its picture
    Write("sprites.lua", "Sprites = { { Name = 'bat', ImageFile = 'bat.png', SpriteC = 4, FrameTime = 8 } }");
    ui::LoadSpriteSetFile("sprites.lua");
    hom::HOMAnimSpriteItem* flock = Flock("bats", "Layout = 'perches', ObjectCount = 1, Image = 'bat'");
    ASSERT_EQ(flock->GetObjects().size(), 1u);
    const hom::HOMAnimObject& bat = *flock->GetObjects()[0];
    EXPECT_EQ(bat.GetAnimTime(), 0.0f);
    // Four frames at eight a second: a tenth of a second in, the clock has not yet wrapped.
    Run(flock, 0.1f, 0.025f);
    // Four updates of 0.025 add up to 0.1 of a loop that lasts 4 / 8 = 0.5 seconds.
    EXPECT_NEAR(bat.GetAnimTime(), 0.1f, 1e-5f);
    ui::SpriteSet::ResetForTests();
}

TEST_F(LivingSceneryTest, ObjectsBobBySineOfTheirPhase) {
    hom::HOMAnimSpriteItem* flock =
        Flock("bob", "Layout = 'perches', ObjectCount = 1, IdleTime = 0, BobSpeed = 90, BobAmplitude = 20");
    ASSERT_EQ(flock->GetObjects().size(), 1u);
    hom::HOMAnimObject& object = *flock->GetObjects()[0];
    // Four steps at 90 degrees a second bring the phase to 90. An IdleTime of 0 keeps the object
    // in place, so just the bob changes.
    Run(flock, 1.0f, 0.25f);
    EXPECT_NEAR(object.bobPhase, 90.0f, 1e-3f);
    // The amplitude is in pixels of the 768 high screen, so the offset is about 20 / 768 = 0.026.
    // The rounded degree factor 0.01745 is part of the expected value; a more exact one would
    // shift it slightly.
    EXPECT_NEAR(object.bobOffset, std::sin(90.0f * 0.01745f) * 20.0f / 768.0f, 1e-6f);
    // Four more seconds: the phase wraps at 360.
    Run(flock, 4.0f, 0.25f);
    // Another 360 degrees were added, 450 in all, and the wrap leaves 90.
    EXPECT_NEAR(object.bobPhase, 90.0f, 1e-2f);
}

TEST_F(LivingSceneryTest, TheBobPhaseStaysBelowAWholeTurnWhateverTheStep) {
    // The phase has to be reduced by as many whole turns as it holds, not by one per step: 2000
    // degrees in a single step are five turns and 200 over. Exactly 360 counts as 0.
    struct Case {
        const char* speed;
        float step;
        int steps;
        float phase;
    } cases[] = {
        {"90", 1.0f, 4, 0.0f},     // lands on 360 exactly
        {"90", 1.0f, 5, 90.0f},    // and goes on from 0
        {"1000", 1.0f, 1, 280.0f}, // more than a turn in one step
        {"1000", 2.0f, 1, 200.0f}, // more than two
    };
    for (const Case& c : cases) {
        const std::string speed = c.speed;
        SCOPED_TRACE(speed + " x " + std::to_string(c.steps));
        hom::HOMAnimSpriteItem* flock =
            Flock("bob" + speed, "Layout = 'perches', ObjectCount = 1, IdleTime = 0, BobSpeed = " + speed +
                                     ", BobAmplitude = 20");
        ASSERT_EQ(flock->GetObjects().size(), 1u);
        for (int i = 0; i < c.steps; ++i)
            flock->Update(c.step);
        EXPECT_FLOAT_EQ(flock->GetObjects()[0]->bobPhase, c.phase);
    }
}

TEST_F(LivingSceneryTest, DefinitionsReadTheirTypesImagesAndFlags) {
    // The type is read without regard to case, the numbers 1 and 0 serve as flags, and the image
    // list splits at blanks, tabs, commas, semicolons, slashes and bars, with the empty pieces
    // between them dropped.
    hom::HOMAnimSpriteItem* flock =
        Flock("walkers", "Layout = 'perches', ObjectCount = 2, Type = 'BiPeD', ClickThru = 1, "
                         "Image = ' a ,b;; c/|d\t', IsAdditive = true, ReverseFlip = 0");
    EXPECT_TRUE(flock->GetInfo().IsBiped());
    EXPECT_TRUE(flock->GetInfo().clickThrough);
    EXPECT_TRUE(flock->GetInfo().additive);
    EXPECT_FALSE(flock->GetInfo().reverseFlip);
    EXPECT_EQ(flock->GetInfo().images, (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_EQ(flock->GetObjects().size(), 2u);
    EXPECT_NE(dynamic_cast<hom::HOMAnimBipedObject*>(flock->GetObjects()[0].get()), nullptr);
    // The point is right on an object, so it is the ClickThru flag that lets the click pass.
    EXPECT_FALSE(flock->HitTest(flock->GetObjects()[0]->position));
    EXPECT_EQ(flock->GetKindName(), "animsprite");

    // A type that does not name the biped makes sprite objects.
    hom::HOMAnimSpriteItem* sprites =
        Flock("sprites", "Layout = 'perches', ObjectCount = 1, Type = 'sprites'");
    EXPECT_FALSE(sprites->GetInfo().IsBiped());
    ASSERT_EQ(sprites->GetObjects().size(), 1u);
    EXPECT_NE(dynamic_cast<hom::HOMAnimSpriteObject*>(sprites->GetObjects()[0].get()), nullptr);
    // A sprite object without a picture is a point: it is hit only there.
    const math::Vec2 at = sprites->GetObjects()[0]->position;
    EXPECT_TRUE(sprites->HitTest(at));
    EXPECT_FALSE(sprites->HitTest(at + math::Vec2(0.01f, 0.0f)));
    // An invisible item is not hit even at the point that hit a moment ago.
    sprites->visible = false;
    EXPECT_FALSE(sprites->HitTest(at));
}

TEST_F(LivingSceneryTest, BadFlockFilesMakeNoObjectsAndDoNotCrash) {
    // An empty warning means that the case does not check the log; the flock must still end up
    // empty and usable.
    struct Case {
        const char* what;
        const char* file; // null: no file at all
        const char* warning;
    };
    const Case cases[] = {
        {"no file", nullptr, ""},
        {"not lua", "bad = { Layout = ", ""},
        {"global not a table", "bad = 3", ""},
        {"another global", "Bats = { Layout = 'perches', ObjectCount = 2 }", ""},
        {"no layout", "bad = { ObjectCount = 2 }", ""},
        {"layout missing", "bad = { Layout = 'nowhere', ObjectCount = 2 }", "has no waypoints"},
        {"layout mistyped", "bad = { Layout = 5, ObjectCount = 2 }", ""},
        {"no objects", "bad = { Layout = 'perches' }", "make no objects"},
        {"count mistyped", "bad = { Layout = 'perches', ObjectCount = 'many' }", "make no objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file of the case before, so that the case without a file really has none.
        fs::remove("anim/bad.lua");
        if (c.file)
            Write("anim/bad.lua", c.file);
        // Script files are cached once read, so without the reset a case would meet the definition
        // of the one before it.
        script::StateCache::ResetForTests();
        LogCapture log;
        hom::HOMAnimSpriteItem* flock = AddFlock("bad");
        EXPECT_TRUE(flock->GetObjects().empty());
        if (*c.warning) {
            EXPECT_EQ(log.Count(c.warning), 1);
        }
        // A flock without objects stays in its room like another item, so updating, drawing and
        // hit testing must all cope with the empty list.
        Run(flock, 0.5f);
        flock->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        EXPECT_FALSE(flock->HitTest(math::Vec2(0.1f, 0.1f)));
    }
    // Odd numbers in an otherwise good file: a warning where the value is refused, nothing not finite.
    LogCapture log;
    // In Lua 0/0 is no number and raises no error, so such values do reach the item and have to be
    // dealt with there.
    hom::HOMAnimSpriteItem* odd = Flock(
        "odd", "Layout = 'perches', ObjectCount = 3, Image = '', TrailTime = 0.01, TrailDuration = 1e9, "
               "TrailCount = 99999999, BobSpeed = 1e30, BobAmplitude = 0/0, TrailTransparency = 0/0, "
               "RotateSpeed = -1, CanRotate = true, MoveSpeed = 1e30");
    EXPECT_EQ(log.Count("name no Image"), 1);
    EXPECT_EQ(log.Count("TrailCount 99999999"), 1);
    Run(odd, 2.0f);
    odd->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    // The huge TrailCount is cut to the item's own maximum, which bounds the memory an object's
    // trails can take.
    for (const auto& object : odd->GetObjects())
        EXPECT_LE(object->GetTrails().size(), size_t(hom::HOMAnimSpriteItem::kMaxTrailCount));
}

// --- water ---

TEST_F(LivingSceneryTest, WaterOfAHugeGridOrOfPowersThatAreNoNumbersStaysBoundedAndStill) {
    // The height does not fit into a signed 32-bit integer, so it has to be limited before it is
    // narrowed; the two powers are no number and infinity.
    Write("infos/water.lua", "Water = { { Name = 'old_style', Width = 100000, Height = 3000000000, "
                             "WavePowerIdle = 0/0, WavePowerPressed = 1/0, RandomWave = true } }");
    // The water table is kept once loaded, so it must be dropped for the file just written to be
    // read.
    WaterData::ResetForTests();
    {
        LogCapture log;
        hom::HOMWaterController water(room.get(), "rain");
        ASSERT_NE(water.water, nullptr);
        // Both sides are cut to the same maximum, 256, as the warning counted below says.
        EXPECT_EQ(water.water->columns, hom::HOMWaterController::kMaxGridSide);
        EXPECT_EQ(water.water->rows, hom::HOMWaterController::kMaxGridSide);
        EXPECT_EQ(log.Count("is cut to 256 x 256"), 1);
        // One splash of either kind, so that both the idle and the pressed power would reach the
        // grid if they were used as they stand.
        water.Splash(false, math::Vec2(0.5f, 0.5f), false);
        water.Splash(true, math::Vec2(0.5f, 0.5f), false);
        for (int i = 0; i < 5; ++i)
            water.Update(0.05f);
        int moving = 0;
        // One cell that is not zero would show that a bad power got into the heights, from where
        // the waves would spread it.
        for (int32_t height : water.water->current)
            moving += height != 0;
        EXPECT_EQ(moving, 0);
    }
    // The controller is gone by the end of the inner scope, so the table can be dropped; left in
    // place, it would serve later tests in this process.
    WaterData::ResetForTests();
}

// --- critters ---

class CritterTest : public LivingSceneryTest {
protected:
    void SetUp() override {
        LivingSceneryTest::SetUp();
        // The table of critters is read once and kept. Dropping it here makes the test's first use
        // read the file that the test has just written.
        CritterData::ResetForTests();
    }
    void TearDown() override {
        CritterData::ResetForTests();
        LivingSceneryTest::TearDown();
    }
    hom::HOMCritterItem* AddCritter(const std::string& record) {
        auto* critter = new hom::HOMCritterItem(room.get());
        // The running count makes the names differ, so that several critters can share a room.
        critter->Init("critter" + std::to_string(room->items.Count()), "", 100, 100, 0, 0, 5, record);
        room->items.Add(critter);
        return critter;
    }
};

TEST_F(CritterTest, TheTableKeepsTheFirstRecordOfANameAndDropsUnnamedOnes) {
    Write("infos/critter.lua", "Critter = {\n"
                               "  { Name = 'mouse', MoveTime = 2, AlignPath = true, StartPoint = 3 },\n"
                               "  { Name = 'MOUSE', MoveTime = 9 },\n"
                               "  { MoveTime = 4 },\n"
                               "  { Name = '', MoveTime = 5 },\n"
                               "  { Name = 'rat', IsBiped = 1, MoveIdle = 'yes', MoveTime = 'slow' } }\n");
    CritterData& table = CritterData::Instance();
    // Five entries leave two: MOUSE equals mouse when case is ignored, and the entry without a
    // name and the one with an empty name are dropped.
    EXPECT_EQ(table.GetRecordCount(), 2);
    const CritterInfo* mouse = table.Find("Mouse");
    ASSERT_NE(mouse, nullptr);
    // The 2 of the first record stands; the 9 of the later MOUSE did not overwrite it.
    EXPECT_FLOAT_EQ(mouse->MoveTime, 2.0f);
    EXPECT_TRUE(mouse->AlignPath);
    EXPECT_EQ(mouse->StartPoint, 3);
    const CritterInfo* rat = table.Find("rat");
    ASSERT_NE(rat, nullptr);
    // The number 1 is taken as true, the text 'yes' is not, and a MoveTime that is no number falls
    // back to 1.
    EXPECT_TRUE(rat->IsBiped);
    EXPECT_FALSE(rat->MoveIdle);
    EXPECT_FLOAT_EQ(rat->MoveTime, 1.0f);
}

TEST_F(CritterTest, ACritterStaysPutUntilStartedOrMovingWhenIdleThenTravelsItsPathOnce) {
    Write("infos/critter.lua", "Critter = {\n"
                               "  { Name = 'still', MoveTime = 2 },\n"
                               "  { Name = 'restless', MoveTime = 2, MoveIdle = true, AlignPath = true },\n"
                               "  { Name = 'instant', MoveTime = 0, MoveIdle = true } }\n");
    hom::HOMCritterItem* still = AddCritter("still");
    hom::HOMCritterItem* restless = AddCritter("restless");
    hom::HOMCritterItem* instant = AddCritter("instant");
    EXPECT_EQ(still->GetKindName(), "");
    for (hom::HOMCritterItem* critter : {still, restless, instant}) {
        // The path is set by hand after Init, which leaves the critter where its layer placed it
        // until it moves.
        critter->pathStart = math::Vec2(0.2f, 0.5f);
        critter->pathEnd = math::Vec2(0.6f, 0.5f);
    }
    const math::Vec2 placed = still->position;
    Run(still, 1.0f);
    EXPECT_EQ(still->position, placed);
    // The answer tells whether the critter was already moving: the first call starts it and says
    // false, the second finds it started and says true.
    EXPECT_FALSE(still->StartMoving());
    EXPECT_TRUE(still->StartMoving());
    Run(still, 1.0f, 0.05f);
    // Half of the 2 seconds have passed, so it is halfway: 0.2 + 0.4 / 2 = 0.4.
    EXPECT_NEAR(still->position.x, 0.4f, 1e-3f);

    Run(restless, 1.0f, 0.05f);
    EXPECT_NEAR(restless->position.x, 0.4f, 1e-3f);
    // The heading turns at speed 0: an aligned critter keeps 180 degrees.
    EXPECT_FLOAT_EQ(restless->rotation, 180.0f);
    Run(restless, 5.0f, 0.05f);
    // Six seconds in all are three times the travel, and the critter still stands at the end: it
    // neither starts over nor overshoots.
    EXPECT_FLOAT_EQ(restless->position.x, 0.6f);

    // A travel of no time is over at once.
    instant->Update(0.02f);
    // With a MoveTime of 0 there is no share of the way to work out, so the first update must land
    // on the end of the path.
    EXPECT_FLOAT_EQ(instant->position.x, 0.6f);
}

TEST_F(CritterTest, CrittersWithoutARecordUpdateAsPlainItemsAndDrawNothing) {
    Write("infos/critter.lua", "Critter = { { Name = 'mouse' } }\n");
    // An empty record name and one that the table lacks must behave alike.
    for (const char* record : {"", "ghost"}) {
        SCOPED_TRACE(record);
        hom::HOMCritterItem* critter = AddCritter(record);
        EXPECT_EQ(critter->GetInfo(), nullptr);
        EXPECT_FALSE(critter->StartMoving());
        // A path leading away from the item makes a wrong move visible in the position check
        // below.
        critter->pathEnd = math::Vec2(0.9f, 0.9f);
        const math::Vec2 placed = critter->position;
        Run(critter, 0.5f);
        critter->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        EXPECT_EQ(critter->position, placed);
        EXPECT_FALSE(critter->HitTest(critter->position + critter->size * 0.5f));
    }
}

// --- lightning ---

class LightningTest : public LivingSceneryTest {
protected:
    // Overwrites one file for each storm and drops the cached scripts, so that the new fields are
    // the ones read.
    hom::HOMLightningItem* Storm(const std::string& fields) {
        Write("effects/storm.lua", "Lightning = { " + fields + " }\n");
        script::StateCache::ResetForTests();
        auto* storm = new hom::HOMLightningItem(room.get());
        storm->Init("storm", "", 0, 0, 0, 0, 50, "storm");
        room->items.Add(storm);
        return storm;
    }
    hom::HOMItem* AddFlash() {
        auto* flash = new hom::HOMItem(room.get());
        // A plain item over the whole 1024 by 768 screen. Its name is what FlashLayer in the
        // storm's file refers to.
        flash->Init("sky_flash", "", 0, 0, 1024, 768, 60, "");
        room->items.Add(flash);
        return flash;
    }
    // Strike times over the seconds, a frame every 10 ms.
    static std::vector<float> StrikeTimes(hom::HOMLightningItem* storm, float seconds) {
        std::vector<float> times;
        // Starts from the present count, so strikes made before the call are left out. Several
        // strikes in one frame would be noted as one time.
        int seen = storm->GetController()->strikes;
        for (float t = 0.0f; t < seconds; t += 0.01f) {
            storm->Update(0.01f);
            if (storm->GetController()->strikes != seen) {
                seen = storm->GetController()->strikes;
                times.push_back(t);
            }
        }
        return times;
    }
    // Strike counts of bursts: strikes less than the gap apart belong to one burst.
    static std::vector<int> Bursts(const std::vector<float>& times, float gap) {
        std::vector<int> out;
        for (size_t i = 0; i < times.size(); ++i) {
            // The first strike or a wide gap opens a burst: with a gap of 0.5 the times 2.0, 2.1
            // and 5.0 give bursts of 2 and 1.
            if (i == 0 || times[i] - times[i - 1] > gap)
                out.push_back(0);
            ++out.back();
        }
        return out;
    }
    static constexpr const char* kBolts = "Bolts = { { From = { 0.2, 0.0 }, To = { 0.3, 0.5 } } }";
};

TEST_F(LightningTest, StrikesComeInBurstsOfTheirCountAfterPausesOfTheirInterval) {
    struct Case {
        const char* fields;
        int fewest;
        int most;
        float shortestPause;
        float longestPause;
    };
    const Case cases[] = {
        {"MinInterval = 2, MaxInterval = 3, MinTrigger = 1, MaxTrigger = 1", 1, 1, 2.0f, 3.0f},
        {"MinInterval = 2, MaxInterval = 3, MinTrigger = 2, MaxTrigger = 4", 2, 4, 2.0f, 3.0f},
        // Upside-down bounds: pauses of the minimum (plus a hundredth), bursts of the fewest.
        {"MinInterval = 2, MaxInterval = 1, MinTrigger = 3, MaxTrigger = 1", 3, 3, 2.0f, 2.01f},
        {"MinInterval = 0, MaxInterval = 0, MinTrigger = 0, MaxTrigger = 0", 1, 1, 0.01f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        hom::HOMLightningItem* storm =
            Storm(std::string(c.fields) + ", Duration = 0.05, RepeatC = 1, " + kBolts);
        const std::vector<float> times = StrikeTimes(storm, 40.0f);
        // Also keeps the loops below from passing on nothing: they check gaps between strikes, so
        // too few strikes would leave them empty.
        ASSERT_GE(times.size(), 4u);
        // Bolts of one strike live about 0.1 s: later strikes of a burst follow within a few frames.
        const std::vector<int> bursts = Bursts(times, c.shortestPause > 0.5f ? 0.5f : 0.0f);
        // With pauses of a hundredth of a second, pauses and the gaps inside a burst cannot be
        // told apart, so that case checks just that strikes come.
        if (c.shortestPause > 0.5f) {
            // The last burst is left out because the end of the 40 seconds may have cut it short.
            for (size_t i = 0; i + 1 < bursts.size(); ++i) {
                EXPECT_GE(bursts[i], c.fewest);
                EXPECT_LE(bursts[i], c.most);
            }
            for (size_t i = 1; i < times.size(); ++i) {
                const float gap = times[i] - times[i - 1];
                if (gap > 0.5f) {
                    // The pause runs once the burst's bolts are gone.
                    EXPECT_GE(gap, c.shortestPause - 0.02f);
                    // The half second on top allows for the bolts of the last strike to die out
                    // before the pause starts.
                    EXPECT_LE(gap, c.longestPause + 0.5f);
                }
            }
        }
        // Removed and deleted, so that the next case does not share the room with this storm.
        room->items.Remove(storm, true);
    }
}

TEST_F(LightningTest, TheFlashLayerShowsExactlyWhileBoltsLive) {
    // Added before the storm, so the layer is already in the room when the controller looks for it
    // by name.
    hom::HOMItem* flash = AddFlash();
    // The flash starts out shown, so that it takes the controller to hide it.
    flash->removed = false;
    hom::HOMLightningItem* storm =
        Storm("MinInterval = 0.5, MaxInterval = 0.5, FlashLayer = 'sky_flash', Duration = 0.1, " +
              std::string(kBolts));
    hom::HOMLightningController* controller = storm->GetController();
    ASSERT_NE(controller, nullptr);
    storm->Update(0.01f);
    EXPECT_EQ(controller->flashItem, flash);
    EXPECT_FALSE(flash->persistent);
    EXPECT_FALSE(flash->active);
    int shownFrames = 0;
    for (int i = 0; i < 300; ++i) {
        // Read before the update, because the choice for a frame depends on the bolts it begins
        // with, not on those it ends with.
        const bool liveBefore = !controller->effect->Bolts().empty();
        const int strikesBefore = controller->strikes;
        storm->Update(0.01f);
        if (!flash->removed)
            ++shownFrames;
        // The controller shows the flash on a frame that begins with live bolts (the effect may hide it
        // again when a flash ends during the frame), and never on a frame that begins without them.
        if (!liveBefore) {
            EXPECT_TRUE(flash->removed) << i;
        }
        if (liveBefore && !flash->removed) {
            // While the flash shows and bolts live, no new strike may begin; strikes of a burst
            // follow one another.
            EXPECT_EQ(controller->strikes, strikesBefore) << i;
        }
    }
    // Without this the loop would also pass if the flash were hidden all the time.
    EXPECT_GT(shownFrames, 0);
    EXPECT_GE(controller->strikes, 2);

    // Turning invisible hides the flash at once; frozen, nothing strikes.
    controller->effect->bolts.clear();
    // Shown again by hand, so that the hiding has to come from the single update that follows.
    flash->removed = false;
    storm->visible = false;
    storm->Update(0.01f);
    EXPECT_TRUE(flash->removed);
    storm->visible = true;
    storm->frozen = true;
    const int before = controller->strikes;
    // Three seconds would be enough for several strikes at pauses of half a second, so an
    // unchanged count shows that the freeze holds.
    Run(storm, 3.0f, 0.01f);
    EXPECT_EQ(controller->strikes, before);
}

TEST_F(LightningTest, BadLightningFilesStrikeNothingAndDoNotCrash) {
    struct Case {
        const char* what;
        const char* file;
        const char* warning;
    };
    const Case cases[] = {
        {"no table", "Storm = {}", "has no table Lightning"},
        {"not lua", "Lightning = { Bolts = ", ""},
        {"no bolts", "Lightning = { MinInterval = 0.01 }", "has no bolts"},
        {"bolts not a list", "Lightning = { Bolts = 7 }", "has no bolts"},
        {"bolts naming no point",
         "Lightning = { MinInterval = 0.01, Bolts = { {}, { From = { 1, 1 }, To = { 1, 1 } } } }",
         "names no two distinct points"},
        {"bolt entries not tables", "Lightning = { Bolts = { 'a', 3 } }", "has no bolts"},
        {"points mistyped", "Lightning = { Bolts = { { From = 'sky', To = { 0.5 } } } }", "names no two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("effects/storm.lua", c.file);
        script::StateCache::ResetForTests();
        // Opened before the item exists, because the warnings are expected while it loads; they
        // are counted before the first update.
        LogCapture log;
        auto* storm = new hom::HOMLightningItem(room.get());
        storm->Init("storm", "", 0, 0, 0, 0, 50, "storm");
        room->items.Add(storm);
        if (*c.warning) {
            EXPECT_GE(log.Count(c.warning), 1);
        }
        // Two seconds would give a storm with pauses of a hundredth of a second ample time to
        // strike, had it anything to strike with.
        Run(storm, 2.0f, 0.01f);
        storm->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        // A file may leave the item without a controller at all, which also counts as not
        // striking.
        if (hom::HOMLightningController* controller = storm->GetController()) {
            EXPECT_EQ(controller->strikes, 0);
        }
        room->items.Remove(storm, true);
    }
    // Numbers that are not finite take their defaults; huge counts only make long bursts.
    hom::HOMLightningItem* storm = Storm("MinInterval = 0/0, MaxInterval = 1/0, Jitter = 0/0, Duration = 0, "
                                         "RepeatC = 0, MaxTrigger = 2000000000, " +
                                         std::string(kBolts));
    // A jitter that is no number gives way to the default of 0.14.
    EXPECT_FLOAT_EQ(storm->GetController()->effect->jitter, 0.14f);
    // Twelve seconds leave room for the default pause. A burst limit of two billion must not stall
    // an update, so the strikes have to be spread over the frames.
    Run(storm, 12.0f, 0.01f);
    EXPECT_GE(storm->GetController()->strikes, 1);
}

} // namespace
