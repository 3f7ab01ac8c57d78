// Room transitions by kind: what the factory makes, how long each half runs, the one-click speed-up,
// the pan's path, and the room asset registry's age rule.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/mouse.h"
#include "foundation/resman.h"
#include "graphics/dx8_surface.h"
#include "hom/actions/hom_room_transition.h"
#include "hom_rooms/rooms_test_support.h"
#include "scene/part2d_cache.h"

namespace {

using rooms_test::LogCapture;
using rooms_test::TestState;

// Runs room transitions without drawing them. Record builds a table entry in which -1 stands for a
// value that is not set, Pair has the factory turn it into two linked halves, and RunTime or
// single updates then move a half along. The out-half runs first, and deleting it hands over to
// the in-half, so the order of those steps matters. One test plays the same records through the
// game state and its table. The rest visit rooms one after another and watch which images the
// asset registry unloads.
TransitionInfo Record(const std::string& kind, float duration = -1.0f, float speedUp = -1.0f) {
    TransitionInfo record;
    record.CustomTransitionName = kind;
    record.Duration = duration;
    record.SpeedUp = speedUp;
    return record;
}

// The pair of a record, owned by the test; the out-half goes first, as the game state deletes it.
struct Pair {
    // Members are destroyed in reverse order, which would take the in-half first. The tests
    // therefore reset this one by hand when the out-half is over.
    std::unique_ptr<hom::GameTransitionRoom> out;
    std::unique_ptr<hom::GameTransitionRoom> in;
    // On false both halves stay as they were. The factory receives a pointer to the record, and
    // the tests declare the record before the pair so that it outlives both halves.
    bool Make(const TransitionInfo& record) {
        gameflow::GameTransition* a = nullptr;
        gameflow::GameTransition* b = nullptr;
        if (!hom::HOMRoomTransitionFactory::Instance().Create(&record, "from", "to", nullptr, a, b))
            return false;
        out.reset(static_cast<hom::GameTransitionRoom*>(a));
        in.reset(static_cast<hom::GameTransitionRoom*>(b));
        return true;
    }
};

// The hold is a second timer: a half whose counter has run out still counts as running until the
// hold is done too.
bool Ended(const gameflow::GameTransition& t) {
    return t.counter.IsDone() && t.hold.IsDone();
}

// Seconds until the transition ends at the step.
float RunTime(gameflow::GameTransition& t, float step = 0.01f) {
    // The result is a number of whole steps, so a half that ends on its first tick reports 0.01
    // and not 0. The loop limit makes a half that does not end give a wildly wrong time instead of
    // hanging.
    float seconds = 0.0f;
    for (int i = 0; i < 100000 && !Ended(t); ++i) {
        t.Update(step);
        seconds += step;
    }
    return seconds;
}

// Goes through the shared mouse, so the click reaches whichever half has its listener enabled at
// that moment.
void Click() {
    input::Mouse::Instance().OnButtonDown(input::Mouse::kLeft);
    input::Mouse::Instance().OnButtonUp(input::Mouse::kLeft);
}

class RoomTransitionTest : public rooms_test::RoomsFixture {};

// The field to applies to pans and leftward to sweeps; the table leaves them at zero and false for
// other kinds.
struct KindCase {
    const char* name;
    const std::type_info* type;
    math::Vec2 to;
    bool leftward;
    bool keepsRoomRunning;
    bool showsScene;
};

TEST_F(RoomTransitionTest, TheFactoryMakesEachKindAsALinkedPairAndNothingForAnUnknownName) {
    // Mixed spellings such as "PAN_RIGHT" check that kinds are found without regard to case, while
    // the half keeps the name as the record wrote it. Pan directions are in screens, with down as
    // positive y.
    const KindCase cases[] = {
        {"crossfade", &typeid(hom::GameTransitionCrossfade), {}, false, false, true},
        {"pan_left", &typeid(hom::GameTransitionPan), {-1.0f, 0.0f}, false, true, false},
        {"PAN_RIGHT", &typeid(hom::GameTransitionPan), {1.0f, 0.0f}, false, true, false},
        {"pan_up", &typeid(hom::GameTransitionPan), {0.0f, -1.0f}, false, true, false},
        {"pan_down", &typeid(hom::GameTransitionPan), {0.0f, 1.0f}, false, true, false},
        {"sweep_left", &typeid(hom::GameTransitionSweep), {}, true, true, true},
        {"Sweep_Right", &typeid(hom::GameTransitionSweep), {}, false, true, true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TransitionInfo record = Record(c.name);
        Pair pair;
        ASSERT_TRUE(pair.Make(record));
        // References are bound first so that typeid sees the objects and gives the kinds actually
        // made.
        const auto& out = *pair.out;
        const auto& in = *pair.in;
        EXPECT_EQ(typeid(out), *c.type);
        EXPECT_EQ(typeid(in), *c.type);
        EXPECT_FALSE(pair.out->reversed);
        EXPECT_TRUE(pair.in->reversed);
        EXPECT_EQ(pair.out->toPartner, pair.in.get());
        EXPECT_EQ(pair.in->fromPartner, pair.out.get());
        EXPECT_EQ(pair.out->roomName, "from");
        EXPECT_EQ(pair.in->roomName, "to");
        EXPECT_EQ(pair.in->name, c.name);
        EXPECT_EQ(pair.out->owner, &gameflow::GameFlowManager::Instance().transitions);
        EXPECT_EQ(pair.in->red + pair.in->green + pair.in->blue, 0);
        EXPECT_EQ(pair.in->KeepsRoomRunning(), c.keepsRoomRunning);
        EXPECT_EQ(pair.in->ShowsScene(), c.showsScene);
        // Picks out the kinds that have the extra field; for the others the cast gives null and
        // the check is passed over.
        if (auto* pan = dynamic_cast<hom::GameTransitionPan*>(pair.in.get())) {
            EXPECT_EQ(pan->toOffset.x, c.to.x);
            EXPECT_EQ(pan->toOffset.y, c.to.y);
        }
        if (auto* sweep = dynamic_cast<hom::GameTransitionSweep*>(pair.in.get())) {
            EXPECT_EQ(sweep->leftward, c.leftward);
        }
        // Deleting the out-half must clear the link in its partner, which would otherwise point at
        // a deleted object.
        pair.out.reset();
        EXPECT_EQ(pair.in->fromPartner, nullptr) << "deleting the out-half completes it";
    }

    // A marker that is not null and is not followed. Had the pointers started as null, a factory
    // that wrote null for an unknown kind could not be told from one that wrote nothing.
    gameflow::GameTransition* out = reinterpret_cast<gameflow::GameTransition*>(this);
    gameflow::GameTransition* in = out;
    const TransitionInfo fade = Record("slide_left");
    EXPECT_FALSE(hom::HOMRoomTransitionFactory::Instance().Create(&fade, "a", "b", nullptr, out, in));
    EXPECT_EQ(out, reinterpret_cast<gameflow::GameTransition*>(this)) << "nothing written";
    EXPECT_EQ(in, out);
}

struct TimingCase {
    const char* kind;
    float duration;
    float outTime;
    float inTime;
};

// The in-half takes its duration plus a hold of 0.1 s: 0.5 gives 0.6. Without a duration, whether
// -1 or 0, a pan or sweep lasts 0.8 s and so ends at 0.9.
TEST_F(RoomTransitionTest, EachKindRunsItsHalvesForTheirTimes) {
    const TimingCase cases[] = {
        {"crossfade", 2.0f, 0.2f, 3.1f}, // the crossfade ignores Duration
        {"crossfade", -1.0f, 0.2f, 3.1f},
        {"pan_left", 0.5f, 0.01f, 0.6f}, // the out-half ends at its first tick
        {"pan_down", -1.0f, 0.01f, 0.9f},
        {"sweep_right", 1.5f, 0.01f, 1.6f},
        {"sweep_left", 0.0f, 0.01f, 0.9f},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.duration));
        const TransitionInfo record = Record(c.kind, c.duration);
        Pair pair;
        ASSERT_TRUE(pair.Make(record));
        EXPECT_NEAR(RunTime(*pair.out), c.outTime, 0.015f);
        // The in-half is timed after its partner is gone, the order in which the two really play.
        pair.out.reset();
        EXPECT_NEAR(RunTime(*pair.in), c.inTime, 0.015f);
    }
}

// A SpeedUp above 0 makes a half listen for the click. The click can't slow it down: 0.5 is raised
// to 1.
struct SpeedCase {
    float speedUp;
    bool listening;
    float speedAfterClick;
};

TEST_F(RoomTransitionTest, OneClickSpeedsTheRunningHalfUpOnce) {
    const SpeedCase cases[] = {
        {3.0f, true, 3.0f}, {0.5f, true, 1.0f}, {-1.0f, false, 1.0f}, {0.0f, false, 1.0f}};
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.speedUp);
        const TransitionInfo record = Record("pan_right", 2.0f, c.speedUp);
        Pair pair;
        ASSERT_TRUE(pair.Make(record));
        // The qualified name selects the flag of the mouse listener base, which tells whether
        // clicks reach this half.
        EXPECT_EQ(pair.out->input::MouseListener::enabled, c.listening);
        EXPECT_FALSE(pair.in->input::MouseListener::enabled)
            << "the in-half listens once the out-half is gone";
        Click();
        EXPECT_EQ(pair.out->speed, c.speedAfterClick);
        EXPECT_EQ(pair.in->speed, 1.0f);
        // The listener is off after the click, which is what limits each half to one speed-up.
        EXPECT_FALSE(pair.out->input::MouseListener::enabled);

        // Removing the out-half passes the listening on. The in-half still runs at speed 1, so it
        // needs a click of its own.
        pair.out.reset();
        EXPECT_EQ(pair.in->input::MouseListener::enabled, c.listening);
        // Half a second at normal speed leaves 1.5 of the 2 s. With SpeedUp 3 the rest and the
        // hold take 1.6 / 3, about 0.53 s; with 0.5 they take the full 1.6 s.
        pair.in->Update(0.5f);
        Click();
        EXPECT_EQ(pair.in->speed, c.speedAfterClick);
        Click();
        EXPECT_EQ(pair.in->speed, c.speedAfterClick) << "a second click does nothing more";
        // 1.5 s of 2.0 left, at the new speed, then the 0.1 s hold.
        EXPECT_NEAR(RunTime(*pair.in), (1.5f + 0.1f) / c.speedAfterClick, 0.02f);
    }
}

// The old room travels one screen plus the gap, so a pan to the right with a gap of 0.25 ends with
// it at 1.25. A gap of 0 makes the two rooms touch.
TEST_F(RoomTransitionTest, APanSlidesTheOldRoomOutPastThePictureAndTheNewRoomIn) {
    struct Case {
        const char* kind;
        math::Vec2 gap;
        math::Vec2 oldEnd;
        math::Vec2 newEnd;
    };
    // A 256-pixel-wide picture is a quarter screen wide.
    const Case cases[] = {
        {"pan_left", {0.25f, 0.0f}, {-1.25f, 0.0f}, {0.0f, 0.0f}},
        {"pan_right", {0.25f, 0.0f}, {1.25f, 0.0f}, {0.0f, 0.0f}},
        {"pan_up", {0.0f, 0.5f}, {0.0f, -1.5f}, {0.0f, 0.0f}},
        {"pan_down", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const TransitionInfo record = Record(c.kind, 1.0f);
        Pair pair;
        ASSERT_TRUE(pair.Make(record));
        pair.out.reset();
        auto* pan = static_cast<hom::GameTransitionPan*>(pair.in.get());
        // Set by hand in place of a loaded picture, so the path can be checked without graphics.
        pan->gap = c.gap;
        hom::GameTransitionPan::Places start = pan->GetPlaces();
        EXPECT_EQ(start.oldRoom.x, 0.0f);
        EXPECT_EQ(start.oldRoom.y, 0.0f);
        // Half of the 1 s duration puts the old room at exactly half its path: the pan moves at
        // constant speed.
        pan->Update(0.5f);
        const hom::GameTransitionPan::Places half = pan->GetPlaces();
        EXPECT_NEAR(half.oldRoom.x, c.oldEnd.x * 0.5f, 1e-5f);
        EXPECT_NEAR(half.oldRoom.y, c.oldEnd.y * 0.5f, 1e-5f);
        // This passes the end of the duration and the hold, and the rooms must rest at their end
        // places and not overshoot.
        pan->Update(0.6f);
        const hom::GameTransitionPan::Places end = pan->GetPlaces();
        EXPECT_NEAR(end.oldRoom.x, c.oldEnd.x, 1e-5f);
        EXPECT_NEAR(end.oldRoom.y, c.oldEnd.y, 1e-5f);
        EXPECT_NEAR(end.newRoom.x, c.newEnd.x, 1e-5f) << "the new room lies exactly on the screen";
        EXPECT_NEAR(end.newRoom.y, c.newEnd.y, 1e-5f);
        // The picture fills the gap between the two rooms, edge to edge, all the way: nothing of the
        // screen behind them shows.
        for (const hom::GameTransitionPan::Places& at : {start, half, end}) {
            const math::Vec2 d = pan->toOffset;
            // To the right or down, the new room has the smaller coordinate and leads; to the left
            // or up, the old room does.
            const bool forward = d.x > 0.0f || d.y > 0.0f;
            // Along the pan: the room that leads, then the picture, then the one that follows.
            const math::Vec2 first = forward ? at.newRoom : at.oldRoom;
            const math::Vec2 last = forward ? at.oldRoom : at.newRoom;
            const math::Vec2 along(std::fabs(d.x), std::fabs(d.y));
            // At the end of a pan to the right the new room is at 0, the picture at 1 and the old
            // room at 1.25, so each begins where the one before it ends.
            EXPECT_NEAR(at.picture.x, first.x + along.x, 1e-5f);
            EXPECT_NEAR(at.picture.y, first.y + along.y, 1e-5f);
            EXPECT_NEAR(last.x, at.picture.x + c.gap.x, 1e-5f);
            EXPECT_NEAR(last.y, at.picture.y + c.gap.y, 1e-5f);
        }
    }
}

TEST_F(RoomTransitionTest, TheGameStatePlaysTheRecordsPairAndFallsBackToTheFade) {
    WriteRooms({{"a", "", ""}, {"b", "", ""}, {"c", "", ""}});
    // One plain record, one whose picture is missing and one with an unknown kind, so a single
    // tour a, b, c, a covers the normal path and both ways of coping.
    Write("infos/transitions.lua", R"(Transitions = {
        { RoomFrom = "a", RoomTo = "b", CustomTransitionName = "sweep_left", Duration = 0.5 },
        { RoomFrom = "b", RoomTo = "c", CustomTransitionName = "pan_up", IntermediateSprite = "img/missing.png" },
        { RoomFrom = "c", RoomTo = "a", CustomTransitionName = "slide_left" },
    })");
    TransitionData::ResetForTests();
    LogCapture log;
    TestState state;
    // The first room is requested before Enter, so the state has one to load; it is the first "a"
    // in the list of loads at the end.
    state.RequestRoomChange("a", -1.0f, false);
    state.Enter();
    state.Update(0.05f);

    // The kind of the in-half that played.
    const auto change = [&](const std::string& target) {
        // Requests a room and steps once, after which the in-half can be read. The result is its
        // name, "engine" for a transition that is not of a room kind, or "none" if there was no
        // transition. The loop then waits up to 20 s for both halves to finish, so that the next
        // request starts from rest.
        state.RequestRoomChange(target, -1.0f, false);
        state.Update(0.05f);
        std::string kind = "none";
        if (gameflow::GameTransition* in = state.GetScreenTransition())
            kind = dynamic_cast<hom::GameTransitionRoom*>(in) ? in->name : "engine";
        for (int i = 0; i < 400 && (state.GetRoomTransition() || state.GetScreenTransition()); ++i)
            state.Update(0.05f);
        return kind;
    };
    EXPECT_EQ(change("b"), "sweep_left");
    EXPECT_EQ(state.GetRoom()->GetName(), "b");
    // A picture that does not load leaves no picture and no gap; the pan still runs to its end.
    EXPECT_EQ(change("c"), "pan_up");
    EXPECT_EQ(log.Count("Unable to load image img/missing.png"), 1);
    EXPECT_EQ(state.GetRoom()->GetName(), "c");
    EXPECT_EQ(change("a"), "engine") << "an unknown kind plays the fade";
    EXPECT_EQ(state.GetRoom()->GetName(), "a");
    // Each change loads its target once, including the one that fell back to the fade.
    EXPECT_EQ(state.loads, (std::vector<std::string>{"a", "b", "c", "a"}));
}

// ---------------------------------------------------------------------------------------------
// The room asset registry

// A resource that notes its unloading.
class NotedFile : public res::ResourceFile {
public:
    // Notes the name in place of freeing something, so the tests can read exactly which files the
    // registry let go.
    void Unload() override { Unloaded().insert(GetName()); }
    // The set outlives the files that write to it, since it belongs to the function and not to an
    // object; SetUp has to clear it between tests.
    static std::set<std::string>& Unloaded() {
        static std::set<std::string> names;
        return names;
    }
    static res::ResourceFile* Make() { return new NotedFile(); }
};

class RoomAssetsTest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        std::vector<RoomFile> rooms;
        for (const char* name : {"r1", "r2", "r3", "r4", "r5", "r6"})
            rooms.push_back({name, "", ""});
        rooms.push_back({"loose", "", "UnmanagedAssets = true"});
        WriteRooms(rooms);
        part2d::Part2DCache::ResetForTests();
        res::ResMan::ResetForTests();
        // Must follow the reset, so that the fresh manager knows the "tst" files. Being NotedFile
        // objects, they need no real picture content.
        res::ResMan::Instance().RegisterExtension(&NotedFile::Make, "tst");
        NotedFile::Unloaded().clear();
        std::filesystem::create_directories("img");
    }
    void TearDown() override {
        // A renderer made later registers its picture formats with the fresh manager again.
        part2d::Part2DCache::ResetForTests();
        res::ResMan::ResetForTests();
        Dx8Surface::ResetForTests();
        RoomsFixture::TearDown();
    }
    // The room loads with its images, as a room does: entry, images, then the release pass.
    void Visit(const std::string& name, const std::vector<std::string>& images, int keep = 0) {
        // A local room that is gone when the visit ends. The registry entries outlast it and are
        // looked up by room name.
        hom::HOMRoom room;
        room.info = RoomData::Instance().Find(name);
        ASSERT_NE(room.info, nullptr);
        // Copied from the record by hand because this helper sets info directly and does not call
        // Load.
        room.managesAssets = !room.info->UnmanagedAssets;
        hom::HOMRoomAssets& assets = hom::HOMRoomAssets::Instance();
        assets.AddRoom(&room);
        for (const std::string& image : images) {
            Write(image, "x");
            ASSERT_NE(res::ResMan::Instance().LoadResource(image), nullptr) << image;
            // A non-zero keep marks the image as one to hold on to even when its room's entry is
            // released.
            assets.AddAsset(image, &room, keep);
        }
        // Runs after the new room's images are registered, so that one shared with an old room is
        // seen as in use and stays loaded.
        assets.ReleaseOld(&room);
    }
    static const std::set<std::string>& Unloaded() { return NotedFile::Unloaded(); }
};

// Each visit to another room adds 1 to an entry's age, and an entry goes when it reaches 4. r1 is
// at 3 after r4 and goes with r5, while the shared image stays because r5 has registered it too.
TEST_F(RoomAssetsTest, ARoomsImagesGoOnTheFourthOtherRoomLoadExceptThoseTheNewRoomUses) {
    Visit("r1", {"img/r1.tst", "img/shared.tst"});
    Visit("r2", {"img/r2.tst"});
    Visit("r3", {"img/r3.tst"});
    Visit("r4", {"img/r4.tst"});
    EXPECT_TRUE(Unloaded().empty());
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Find("r1")->age, 3);
    Visit("r5", {"img/r5.tst", "img/shared.tst"});
    EXPECT_EQ(Unloaded(), (std::set<std::string>{"img/r1.tst"}));
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Find("r1"), nullptr) << "released entries are removed";
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Find("r2")->age, 3);
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Find("R5")->age, 0);
}

// The second visit sets r1 back to 0, and r4 and r5 bring it to 2. r2 gets no second visit, so r3,
// r1, r4 and r5 take it to 4 and it is released.
TEST_F(RoomAssetsTest, EnteringARoomAgainResetsItsAge) {
    Visit("r1", {"img/r1.tst"});
    Visit("r2", {"img/r2.tst"});
    Visit("r3", {"img/r3.tst"});
    Visit("r1", {"img/r1.tst"});
    Visit("r4", {"img/r4.tst"});
    Visit("r5", {"img/r5.tst"});
    EXPECT_EQ(Unloaded(), (std::set<std::string>{"img/r2.tst"}));
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Find("r1")->age, 2);
}

TEST_F(RoomAssetsTest, RoomsInThePoolKeptImagesAndUnmanagedRoomsAreNeverReleased) {
    // A room in the pool with this record protects r1: its age stays at 0 however many other rooms
    // are visited.
    hom::HOMRoom* held = hom::HOMRoomPool::Instance().Alloc(this);
    ASSERT_NE(held, nullptr);
    held->info = RoomData::Instance().Find("r1");
    Visit("r1", {"img/r1.tst"});
    Visit("r2", {"img/keep.tst"}, 1);
    Visit("loose", {"img/loose.tst"});
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Find("loose"), nullptr);
    // Four more rooms are enough to release r2's entry. Its image was added with keep set, so the
    // entry disappears while the file stays loaded.
    for (const char* name : {"r3", "r4", "r5", "r6"})
        Visit(name, {});
    EXPECT_TRUE(Unloaded().empty()) << "r1 is held, r2's image is kept";
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Find("r1")->age, 0);
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Find("r2"), nullptr);
    hom::HOMRoomPool::Instance().Free(held);
}

TEST_F(RoomAssetsTest, ReleaseOthersLetsGoOfEveryOtherRoomAtOnce) {
    Visit("r1", {"img/r1.tst"});
    Visit("r2", {"img/r2.tst"});
    hom::HOMRoom room;
    room.info = RoomData::Instance().Find("r3");
    hom::HOMRoomAssets::Instance().AddRoom(&room);
    // Takes no account of age: r1 and r2 are both younger than the limit and still go, leaving
    // just the entry of r3.
    hom::HOMRoomAssets::Instance().ReleaseOthers(&room);
    EXPECT_EQ(Unloaded(), (std::set<std::string>{"img/r1.tst", "img/r2.tst"}));
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Count(), 1);
    // The age limit is back at its normal 4 afterwards, so later visits follow the usual rule.
    EXPECT_EQ(hom::HOMRoomAssets::Instance().keepCount, 4);
}

TEST_F(RoomAssetsTest, ALoadingRoomJoinsUnlessItsRecordSaysUnmanaged) {
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("loose"));
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Count(), 0);
    // The same room object loads a second record, so whether it joins is decided anew at each Load
    // and is not carried over from "loose".
    ASSERT_TRUE(room.Load("r3"));
    ASSERT_NE(hom::HOMRoomAssets::Instance().Find("r3"), nullptr);
}

} // namespace
