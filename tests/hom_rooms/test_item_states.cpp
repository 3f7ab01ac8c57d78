// Item states: when a state applies and when its OnChangeTo runs, the saved "Name[Previous]" text, the
// limits and steps of a drag round the centre, and a plain drag past its threshold inside a volume.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "cutscene/video_test_support.h"
#include "cutscene/video_vis.h"
#include "foundation/screen_values.h"
#include "hom/actions/hom_action.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_state.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/kinds/hom_video_item.h"
#include "rooms_test_support.h"
#include "support/file_bytes.h"

namespace rooms_test {
namespace {

// Stands in for the real factory: it makes no action but notes each request as "name@item", with
// "-" where no item is given. Tests can thus tell an item's actions from those run for the room
// alone.
class RecordingActions : public hom::HOMActionFactory {
public:
    // Holds a reference to the fixture's list, so the factory must be uninstalled before that list
    // goes.
    explicit RecordingActions(std::vector<std::string>& made) : made(made) {}
    void CreateActions(std::vector<hom::HOMAction*>&, const std::string& name, hom::HOMRoom*,
                       hom::HOMItem* item) override {
        made.push_back(name + "@" + (item ? item->name : std::string("-")));
    }
    std::vector<std::string>& made;
};

class ItemStateTest : public RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        // "open" is the one state here with both a Duration and an OnChangeTo, which the timing
        // tests rely on. "closed" and "stopped" set no offset, and "lever" gives its limits in
        // reverse order on purpose.
        Write("infos/itemstates.lua", R"(ItemStates = {
  { Name = "closed", PassiveState = true, LeftClick = "open" },
  { Name = "open", OffsetX = 100, Rotation = 90, Duration = 0.5, OnChangeTo = "door_opened",
    LeftClick = "closed" },
  { Name = "lever", CanDragRotate = "min[270], max[90], steps[2]" },
  { Name = "drawer", CanDragX = true, DragConstrains = "vol[1]", OnDragDone = "drawer_moved",
    LeftClick = "closed" },
  { Name = "playing", OnAnimEnd = "played", AnimationEnd = "stopped" },
  { Name = "stopped" },
})");
        ItemStateData::ResetForTests();
        Write("layouts/hall.lua", "Volumes = { { From = { 0.2, 0.1 }, To = { 0.6, 0.5 } } }");
        WriteRooms({{"hall", "", "Layout = 'hall'"}});
        room = std::make_unique<hom::HOMRoom>();
        ASSERT_TRUE(room->Load("hall"));
        ASSERT_NE(room->GetLayout(), nullptr);
        item = new hom::HOMItem(room.get());
        item->Init("door", "", 307, 154, 102, 77, 0, "");
        // Both positions are set, since a state's offset counts from the initial one and a move
        // starts at the current one.
        item->position = item->initialPosition = math::Vec2(0.3f, 0.2f);
        item->size = math::Vec2(0.1f, 0.1f);
        item->visible = item->active = true;
        room->items.Add(item);
        // Installed after the room has loaded, so the list starts empty whatever loading asked
        // for.
        hom::HOMActionFactory::SetInstance(std::make_unique<RecordingActions>(made));
    }
    void TearDown() override {
        // The mouse is shared by all tests; a button left down by a failed drag test would reach
        // the next one.
        input::Mouse::Instance().buttons[0].down = false;
        // The room goes while the recording factory is still installed, and the factory goes
        // before the list it writes to.
        room.reset();
        hom::HOMActionFactory::SetInstance(nullptr);
        ItemStateData::ResetForTests();
        RoomsFixture::TearDown();
    }
    hom::HOMItemState& Machine() { return *item->GetStateMachine(); }
    int Made(const std::string& entry) const { return int(std::count(made.begin(), made.end(), entry)); }

    std::unique_ptr<hom::HOMRoom> room;
    hom::HOMItem* item = nullptr;
    std::vector<std::string> made;
};

TEST_F(ItemStateTest, RequestedStatesWaitForTheUpdateAndChangeActionsWaitForRest) {
    // With false the state is only noted and the next Update takes it; with true, as further down,
    // it applies within the call.
    item->SetState("open", false);
    EXPECT_EQ(Machine().GetStateName(), "") << "only requested";
    item->Update(0.1f);
    // The first state applies at once, whatever its Duration.
    EXPECT_EQ(Machine().GetStateName(), "open");
    // OffsetX is in pixels and positions are fractions of the screen, hence 100 divided by the
    // width.
    const float openX = 0.3f + 100.0f / screen::values.Width();
    EXPECT_NEAR(item->position.x, openX, 1e-6f);
    EXPECT_FLOAT_EQ(item->rotation, 90.0f);
    EXPECT_FALSE(Machine().IsMoving());
    EXPECT_EQ(Made("door_opened@door"), 0) << "a first state runs no OnChangeTo";

    item->SetState("closed", true);
    item->Update(0.0f);
    EXPECT_NEAR(item->position.x, openX, 1e-6f) << "closed has no offset: the door stays";
    // Put back by hand, so that the coming move has a way to go: from 0.3 to openX.
    item->position = item->initialPosition;
    item->SetState("open", false);
    item->Update(0.0f);
    EXPECT_TRUE(Machine().IsMoving());
    // While the change is under way the text names both states, which lets a load take it up
    // again.
    EXPECT_EQ(Machine().GetSaveString(), "open[closed]");
    // 0.25 of the 0.5 seconds of Duration, so the door is at the midpoint.
    item->Update(0.25f);
    EXPECT_NEAR(item->position.x, 0.3f + 0.5f * (openX - 0.3f), 1e-5f) << "half way";
    // In all 0.55 seconds, past the Duration: the door stops at its target and does not overshoot.
    item->Update(0.3f);
    EXPECT_NEAR(item->position.x, openX, 1e-6f);
    EXPECT_EQ(Made("door_opened@door"), 0) << "it came to rest only in this frame";
    // The actions run in the first update that finds the item already at rest, and the one after
    // it must not run them again.
    item->Update(0.01f);
    EXPECT_EQ(Made("door_opened@door"), 1);
    item->Update(0.01f);
    EXPECT_EQ(Made("door_opened@door"), 1);
    EXPECT_EQ(Machine().GetSaveString(), "open");
}

// The profile's record of the item follows its state, also a state that neither moves nor turns it, so
// that the room shows it again as the player left it; once the change's actions have run, the record no
// longer names the state it came from.
TEST_F(ItemStateTest, EveryStateTheItemTakesIsRecorded) {
    // Drops records of earlier tests, so that the first lookup cannot find an old state.
    HOMProfileData::ResetForTests();
    // Looks the record up anew at each call, and "(none)" sets a missing record apart from one
    // with an empty state.
    const auto recorded = [&] {
        hom::HOMItemSaveData* records = HOMProfileData::Instance().GetItemSaveData();
        const hom::HOMItemSaveRecord* record = records ? records->Find(item->GetSaveKey()) : nullptr;
        return record ? record->state : std::string("(none)");
    };
    item->SetState("closed", true);
    EXPECT_EQ(recorded(), "closed");
    item->SetState("stopped", true);
    EXPECT_EQ(recorded(), "stopped") << "nothing moved";
    item->SetState("open", true);
    EXPECT_EQ(recorded(), "open[stopped]");
    // One second in steps of 0.1: the move takes the first half, and the rest leaves updates for
    // the actions to run once.
    for (int i = 0; i < 10; ++i)
        item->Update(0.1f);
    EXPECT_EQ(Made("door_opened@door"), 1);
    EXPECT_EQ(recorded(), "open");
}

TEST_F(ItemStateTest, ASavedChangeRunsItsMoveAndActionsAgainAndBadTextsWarn) {
    item->SetState("closed", true);
    // The text gives the current state and, in brackets, the one before. Restoring it starts the
    // move from the beginning, so OnChangeTo runs after a load even if the game was saved in
    // mid-change.
    Machine().RestoreState("open[closed]");
    EXPECT_EQ(Machine().GetStateName(), "open");
    ASSERT_NE(Machine().GetPrevious(), nullptr);
    EXPECT_EQ(Machine().GetPrevious()->Name, "closed");
    EXPECT_TRUE(Machine().IsMoving());
    for (int i = 0; i < 10; ++i)
        item->Update(0.1f);
    EXPECT_NEAR(item->position.x, 0.3f + 100.0f / screen::values.Width(), 1e-6f);
    EXPECT_EQ(Made("door_opened@door"), 1);

    LogCapture log;
    // A bracket that is not closed, a name the table lacks, and a previous state without a current
    // one: each is refused with a single warning.
    for (const char* bad : {"Name[", "nowhere", "[closed]"}) {
        Machine().RestoreState(bad);
        EXPECT_EQ(log.Count(std::string("Warning!! Could not restore item state ") + bad + " !!"), 1) << bad;
    }
    // An unknown name given to SetState has a message of its own, which names the item too.
    item->SetState("nope", true);
    EXPECT_EQ(log.Count("Attempting to set invalid state nope for item door !!"), 1);
}

// A saved state the table does not name leaves the item without a state, and its record keeps the saved
// text until the item takes a state or is reset.
TEST_F(ItemStateTest, ASavedStateTheTableDoesNotNameStaysInTheItemsRecord) {
    hom::HOMItemSaveRecord saved;
    saved.state = "ajar[closed]";
    // "ajar" is not in the table, so no state becomes current, yet the text must survive the next
    // copy to a record.
    item->ApplySavedRecord(saved);
    EXPECT_EQ(Machine().GetCurrent(), nullptr);
    hom::HOMItemSaveRecord stored;
    item->CopyToRecord(stored);
    EXPECT_EQ(stored.state, "ajar[closed]");

    // A state really taken replaces the kept text; otherwise the old one would be written over it
    // at the next save.
    item->SetState("closed", true);
    item->CopyToRecord(stored);
    EXPECT_EQ(stored.state, "closed");
    // Reset is the other way to drop the kept text: without it the save string would still carry
    // "ajar".
    Machine().RestoreState("ajar");
    Machine().Reset();
    EXPECT_EQ(Machine().GetSaveString(), "");
}

// Runs the two static helpers in the order a drag needs them: limit first, then snap to a step.
// The snap flag only decides when the second happens, during the drag or at its release.
TEST_F(ItemStateTest, RotateDragLimitsInvertAndStepsAsOneTable) {
    struct Case {
        float min, max;
        int steps;
        bool invert, snap;
        float angle;
        float dragged;  // while dragging
        float released; // after release
    };
    // Outside the range the nearer limit wins, going round the circle: with 30 to 120, 200 is 80
    // past the maximum and gives 120, while 300 is 90 short of 30 and gives 30. Invert allows the
    // outer arc instead, from 120 up to 390; three steps cut its 270 degrees into 90 each, so 200
    // snaps to 210, and 350 to 390, which is 30. With 0 to 360 in four steps, 370 wraps to 10 and
    // snaps to 0.
    const Case cases[] = {
        {30, 120, 0, false, false, 100, 100, 100}, {30, 120, 0, false, false, 10, 30, 30},
        {30, 120, 0, false, false, 200, 120, 120}, {30, 120, 0, false, false, 300, 30, 30},
        {30, 120, 0, true, false, 100, 120, 120},  {30, 120, 0, true, false, 50, 30, 30},
        {30, 120, 0, true, false, 200, 200, 200},  {0, 90, 3, false, false, 40, 30, 30},
        {0, 90, 3, false, false, 50, 60, 60},      {30, 120, 3, true, false, 200, 210, 210},
        {30, 120, 3, true, false, 350, 30, 30},    {0, 90, 3, false, true, 40, 40, 30},
        {0, 360, 4, false, false, 370, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " steps " << c.steps << " invert "
                                          << c.invert << " snap " << c.snap << " at " << c.angle);
        const hom::HOMItemState::RotateLimits limits{c.min, c.max, c.steps, c.invert, c.snap};
        float angle = hom::HOMItemState::LimitAngle(c.angle, limits);
        // Without the snap flag the angle already jumps from step to step under the pointer. With
        // it, 40 stays 40 until the release makes it 30. Zero steps leave the angle as it is.
        if (!c.snap)
            angle = hom::HOMItemState::SnapAngle(angle, limits);
        EXPECT_NEAR(angle, c.dragged, 1e-4f);
        if (c.snap)
            angle = hom::HOMItemState::SnapAngle(angle, limits);
        EXPECT_NEAR(angle, c.released, 1e-4f);
    }
    // Limits given the wrong way round are swapped.
    item->SetState("lever", true);
    EXPECT_FLOAT_EQ(Machine().GetRotateLimits().min, 90.0f);
    EXPECT_FLOAT_EQ(Machine().GetRotateLimits().max, 270.0f);
    EXPECT_EQ(Machine().GetRotateLimits().steps, 2);
}

TEST_F(ItemStateTest, APlainDragStartsPastFivePixelsStaysInItsVolumeAndItsReleaseIsNoClick) {
    int started = 0;
    int ended = 0;
    using Event = hom::HOMItemRegistry::Event;
    // A lambda without captures, so the address of the counter travels as the handler's number
    // argument.
    auto count = [](hom::HOMItem*, Event::Key, intptr_t counter) { ++*reinterpret_cast<int*>(counter); };
    // The counter's address also serves as the key under which the handler is removed at the end.
    hom::HOMItemRegistry::Instance().OnItemDragged.Add(Event::KeyOf(&started), count, intptr_t(&started));
    hom::HOMItemRegistry::Instance().OnItemDragEnded.Add(Event::KeyOf(&ended), count, intptr_t(&ended));
    item->SetState("drawer", true);
    ASSERT_TRUE(Machine().IsDraggable());
    const float pixel = 1.0f / screen::values.Width();
    input::Mouse& mouse = input::Mouse::Instance();
    // The centre of the item, which reaches from 0.3 to 0.4 across and from 0.2 to 0.3 down.
    MoveMouse(0.35f, 0.25f);
    mouse.buttons[0].down = true;
    // Set by hand, as this test updates the item alone and not the room.
    room->hoverItem = item;
    item->Update(0.01f);
    // The press already claims the item; it becomes a drag only once the pointer has gone far
    // enough.
    EXPECT_EQ(hom::HOMItemState::GetDraggedItem(), item);
    EXPECT_FALSE(hom::HOMItemState::IsDragging());
    MoveMouse(0.35f + 4.9f * pixel, 0.25f);
    item->Update(0.01f);
    EXPECT_FALSE(hom::HOMItemState::IsDragging()) << "five pixels or less is still a click";
    // The drag counts from here and not from the press, so the item does not jump by the 20 pixels
    // already covered.
    MoveMouse(0.35f + 20.0f * pixel, 0.25f);
    item->Update(0.01f);
    EXPECT_TRUE(hom::HOMItemState::IsDragging());
    EXPECT_EQ(started, 1);
    // Along x only, and no further than the volume's right edge (0.6 less the width).
    MoveMouse(0.40f, 0.45f);
    item->Update(0.01f);
    // The pointer went from 0.35 plus 20 pixels to 0.40, and the item moves by that difference
    // from 0.3. The pointer's step down to 0.45 changes nothing, since the state allows x only.
    EXPECT_NEAR(item->position.x, 0.35f - 20.0f * pixel, 1e-5f) << "the grab point stays under the pointer";
    EXPECT_NEAR(item->position.y, 0.2f, 1e-6f);
    MoveMouse(0.90f, 0.25f);
    item->Update(0.01f);
    // The pointer asks for about 0.85; the volume ends at 0.6 and the item is 0.1 wide, so 0.5 is
    // the furthest it can go.
    EXPECT_NEAR(item->position.x, 0.5f, 1e-5f);
    // The release arrives as a click first: it ends the drag and is taken, with no state change.
    mouse.buttons[0].down = false;
    // Called before any Update has seen the button up. The state has a LeftClick to "closed", so a
    // release passed on as a click would change it.
    item->OnClick(0);
    EXPECT_FALSE(hom::HOMItemState::IsDragging());
    EXPECT_EQ(hom::HOMItemState::GetDraggedItem(), nullptr);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Made("drawer_moved@door"), 1);
    // One more update, to show that no state change was left waiting and that the drag is not
    // ended twice.
    item->Update(0.01f);
    EXPECT_EQ(Machine().GetStateName(), "drawer");
    // The registry outlives this test while the counters are locals: a handler left in it would
    // write to dead stack memory.
    hom::HOMItemRegistry::Instance().OnItemDragged.Remove(Event::KeyOf(&started));
    hom::HOMItemRegistry::Instance().OnItemDragEnded.Remove(Event::KeyOf(&ended));
}

// A video item passes its video's end to its state machine and runs a keyframe's trigger event in the room;
// both were dropped.
TEST_F(ItemStateTest, AVideoItemsEndAndItsKeyframeTriggersReachTheStatesAndTheRoom) {
    // A clip of thirty frames whatever the path; the cache loads what its factory makes.
    struct Clip : cutscene::Video {
        using Video::Video;
        // Fills in the frames itself and reads no file, so the path "reel" need not exist.
        bool Load() override {
            videotest::SpanFrames(*this, 30);
            return true;
        }
    };
    cutscene::VideoCache::Instance().SetFactory(
        [](const std::string& path) -> std::unique_ptr<cutscene::Video> {
            return std::make_unique<Clip>(path);
        });
    auto* tape = new hom::HOMVideoItem(room.get());
    tape->Init("tape", "reel", 0, 0, 100, 100, 0, "");
    tape->visible = tape->active = true;
    room->items.Add(tape);
    tape->SetState("playing", true);
    tape->Update(0.01f);
    ASSERT_NE(tape->video, nullptr);
    // Looping is turned off so that the clip reaches an end for the state machine to hear of.
    tape->video->SetLooping(false);
    EXPECT_EQ(tape->GetStateMachine()->GetStateName(), "playing");

    cutscene::VideoKeyframe key;
    key.TriggerEvent = "bell_rang";
    // The trigger is called directly, without playing up to a keyframe; the "-" in the record
    // shows that its event ran without an item.
    EXPECT_EQ(tape->video->OnTrigger(tape->video->GetObjects().Items()[0].get(), &key), 1);
    EXPECT_EQ(Made("bell_rang@-"), 1) << "at once, in the room";

    // Bounded at 30 updates, so a video that never reports its end fails the checks below and does
    // not hang the test.
    for (int i = 0; i < 30 && tape->GetStateMachine()->GetStateName() == "playing"; ++i)
        tape->Update(0.1f);
    // The end does two things: OnAnimEnd runs its action for the tape, and AnimationEnd names the
    // state that follows.
    EXPECT_EQ(Made("played@tape"), 1);
    EXPECT_EQ(tape->GetStateMachine()->GetStateName(), "stopped");
    // The tape goes before the cache is reset, since its video came out of that cache.
    room->items.Remove(tape, true);
    cutscene::VideoCache::ResetForTests();
}

class LayoutTest : public RoomsFixture {};

TEST_F(LayoutTest, TheWriterTextIsExact) {
    hom::HOMLayout layout(nullptr, false);
    // The first waypoint of an empty layout gets UID 1.
    layout.AddWaypoint(math::Vec2(0.5f, 0.25f), 0, 0.0f, 0);
    ASSERT_TRUE(layout.Save("layouts/one.lua"));
    const std::string text = testsupport::FileBytes("layouts/one.lua");
    // Floats have six decimals, and a list without entries is still written as an empty table.
    EXPECT_EQ(text, "Waypoints = \n{ \n   { \n      UID = 1,\n      Pos = { 0.500000, 0.250000 },\n"
                    "      Type = 0,\n      Rot = 0.000000,\n      Layer = 0,\n      Alignment = 0,\n   }, \n"
                    "}\n\nLinks = \n{ \n}\n\nPaths = \n{ \n}\n\nVolumes = \n{ \n}\n\n");
}

TEST_F(LayoutTest, LoadingSkipsBadEntriesAndASavedLayoutReadsBackTheSame) {
    // One good entry beside each kind of bad one. The waypoint with UID 7 lacks a Pos, which warns
    // but keeps it. Links to 42 and from 0 are dropped, as are paths left with fewer than two
    // points and the volume without any extent.
    Write("layouts/l.lua", R"(
Waypoints = { { UID = 4, Pos = { 0.1, 0.1 } }, { UID = 5, Pos = { 0.2, 0.2 }, Type = 2 }, { Pos = { 0.5, 0.5 } },
  'junk', { UID = 7 } }
Links = { { LinkFrom = 4, LinkTo = 5 }, { LinkFrom = 4, LinkTo = 42 }, { LinkFrom = 0, LinkTo = 5 } }
Paths = { { 4, 4, 5 }, { 4 }, { 99 }, { 5, 3, 7 } }
Volumes = { { From = { 0.8, 0.9 }, To = { 0.2, 0.1 }, Type = 1 }, { From = { 0.3, 0.3 }, To = { 0.3, 0.3 } } }
)");
    LogCapture log;
    hom::HOMLayout layout(nullptr, false);
    ASSERT_TRUE(layout.Load("layouts/l.lua"));
    ASSERT_EQ(layout.GetWaypointList().size(), 4u);
    EXPECT_EQ(layout.GetWaypointList()[2]->UID, 3) << "no UID: its index";
    // After loading, this is the highest UID in use, 7; the next waypoint added gets one more, 8.
    EXPECT_EQ(layout.GetNextUID(), 7);
    EXPECT_EQ(layout.AddWaypoint(math::Vec2(0.9f, 0.9f), 0, 0.0f, 0)->UID, 8);
    EXPECT_EQ(log.Count("Could not load links 4, 42 from layout layouts/l.lua !!!"), 1);
    EXPECT_EQ(log.Count("is not a table and is skipped"), 1);
    EXPECT_EQ(log.Count("Waypoint 7 of layout layouts/l.lua has no Pos"), 1);
    EXPECT_EQ(log.Count("names no waypoint 99"), 1);
    EXPECT_EQ(layout.GetLinkList().size(), 1u);
    ASSERT_EQ(layout.GetPathList().size(), 2u);
    EXPECT_EQ(layout.GetPathList()[0]->points.size(), 2u) << "4, 4, 5 gives 4, 5";
    EXPECT_NE(layout.GetPathList()[0]->spline, nullptr);
    ASSERT_EQ(layout.GetVolumeList().size(), 1u);
    // The corners came the wrong way round, from 0.8, 0.9 to 0.2, 0.1, and are sorted into a
    // minimum and a maximum.
    EXPECT_FLOAT_EQ(layout.GetVolumeList()[0]->min.x, 0.2f);
    EXPECT_FLOAT_EQ(layout.GetVolumeList()[0]->max.y, 0.9f);

    ASSERT_TRUE(layout.Save("layouts/again.lua"));
    hom::HOMLayout again(nullptr, false);
    ASSERT_TRUE(again.Load("layouts/again.lua"));
    // The four that were loaded and the one added before saving.
    ASSERT_EQ(again.GetWaypointList().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(again.GetWaypointList()[i]->UID, layout.GetWaypointList()[i]->UID);
        // Compared with a tolerance, because the text keeps only six decimals.
        EXPECT_NEAR(again.GetWaypointList()[i]->Pos.x, layout.GetWaypointList()[i]->Pos.x, 1e-6f);
        EXPECT_EQ(again.GetWaypointList()[i]->Type, layout.GetWaypointList()[i]->Type);
    }
    EXPECT_EQ(again.GetLinkList().size(), 1u);
    EXPECT_EQ(again.GetPathList().size(), 2u);
    EXPECT_EQ(again.GetVolumeList().size(), 1u);
    // Renumbered, the links are written with the new UIDs.
    again.RemoveWaypoint(again.FindWaypointByUID(3), true);
    again.RenumberWaypoints();
    EXPECT_EQ(again.GetLinkList()[0]->from->UID, 1);
    EXPECT_EQ(again.GetLinkList()[0]->to->UID, 2);
}

// Path numbers past the int range were cast as they stood (undefined); they are read as the waypoints' own
// UIDs are, clamped, so a path names the waypoint whose UID was clamped alike.
TEST_F(LayoutTest, PathNumbersPastTheIntRangeAreClampedLikeTheUIDs) {
    // In Lua 1/0 is infinity and clamps to the largest int, like 1e30, so the second path ends at
    // the first waypoint. 0/0 is not a number: its path is dropped without the warning about a
    // missing waypoint.
    Write("layouts/far.lua", R"(
Waypoints = { { UID = 1e30, Pos = { 0.1, 0.1 } }, { UID = -1e30, Pos = { 0.2, 0.2 } },
  { UID = 2, Pos = { 0.3, 0.3 } } }
Paths = { { 1e30, 2 }, { -1e30, 2, 1/0 }, { 0/0, 2 } }
)");
    LogCapture log;
    hom::HOMLayout layout(nullptr, false);
    ASSERT_TRUE(layout.Load("layouts/far.lua"));
    ASSERT_EQ(layout.GetWaypointList().size(), 3u);
    EXPECT_EQ(layout.GetWaypointList()[0]->UID, std::numeric_limits<int>::max());
    ASSERT_EQ(layout.GetPathList().size(), 2u) << log.Find("names no waypoint");
    ASSERT_EQ(layout.GetPathList()[0]->points.size(), 2u);
    EXPECT_EQ(layout.GetPathList()[0]->points[0], layout.GetWaypointList()[0].get());
    ASSERT_EQ(layout.GetPathList()[1]->points.size(), 3u);
    EXPECT_EQ(layout.GetPathList()[1]->points[0], layout.GetWaypointList()[1].get());
    EXPECT_EQ(layout.GetPathList()[1]->points[2], layout.GetWaypointList()[0].get());
    EXPECT_EQ(log.Count("names no waypoint"), 0) << log.Find("names no waypoint");
}

TEST_F(LayoutTest, AlignmentHitsAndVolumes) {
    const math::Vec2 size(0.2f, 0.1f);
    // Alignment 1 puts the item's lower edge on the point, 0.5 less the height of 0.1. Alignment 0
    // centres it: 0.5 less half of each side gives 0.4 and 0.45.
    EXPECT_NEAR(hom::HOMLayout::AlignToWaypoint(1, math::Vec2(0.5f, 0.5f), size).y, 0.4f, 1e-6f);
    EXPECT_NEAR(hom::HOMLayout::AlignToWaypoint(0, math::Vec2(0.5f, 0.5f), size).y, 0.45f, 1e-6f);
    EXPECT_NEAR(hom::HOMLayout::AlignToWaypoint(0, math::Vec2(0.5f, 0.5f), size).x, 0.4f, 1e-6f);
    hom::HOMLayoutWaypoint waypoint;
    waypoint.Pos = math::Vec2(0.5f, 0.5f);
    const float pixel = 1.0f / screen::values.Width();
    EXPECT_TRUE(hom::HOMLayout::HitTestWaypoint(waypoint, math::Vec2(0.5f + 4.9f * pixel, 0.5f)));
    // The radius is exclusive: at exactly five pixels the point is missed.
    EXPECT_FALSE(hom::HOMLayout::HitTestWaypoint(waypoint, math::Vec2(0.5f + 5.0f * pixel, 0.5f)));

    WriteRooms({{"r", "", ""}});
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("r"));
    hom::HOMLayout layout(&room, false);
    layout.AddVolume(math::Vec2(0.1f, 0.1f), math::Vec2(0.5f, 0.5f), 0);
    hom::HOMItem item(&room);
    item.position = math::Vec2(0.2f, 0.2f);
    item.size = math::Vec2(0.1f, 0.1f);
    // Group -1 takes volumes of any group; the result is true when the item is inside at the end,
    // moved or not.
    EXPECT_TRUE(layout.ClampToVolumes(&item, -1, false, nullptr));
    EXPECT_FLOAT_EQ(item.position.x, 0.2f) << "inside: nothing moves";
    // With its size of 0.1 the item would reach 0.55 on the right and starts above the volume's
    // top at 0.1, so both axes need a correction, to 0.4 and 0.1.
    item.position = math::Vec2(0.45f, 0.05f);
    math::Vec2 delta;
    EXPECT_FALSE(layout.ClampToVolumes(&item, -1, true, nullptr)) << "a test only";
    EXPECT_TRUE(layout.ClampToVolumes(&item, 0, false, &delta));
    EXPECT_NEAR(item.position.x, 0.4f, 1e-6f);
    EXPECT_NEAR(item.position.y, 0.1f, 1e-6f);
    EXPECT_FALSE(layout.ClampToVolumes(&item, 3, false, nullptr)) << "no volume of that group";

    // One item per waypoint and one waypoint per item.
    hom::HOMLayoutWaypoint* first = layout.AddWaypoint(math::Vec2(0.3f, 0.3f), 0, 45.0f, 7);
    hom::HOMLayoutWaypoint* second = layout.AddWaypoint(math::Vec2(0.6f, 0.6f), 0, 0.0f, 0);
    auto* placed = new hom::HOMItem(&room);
    placed->size = math::Vec2(0.1f, 0.1f);
    // Placing takes over more than the position: the waypoint's rotation and layer become the
    // item's rotation and depth, and the item stops being persistent. It is centred, so x is 0.3
    // less half its width.
    ASSERT_TRUE(layout.PlaceItem(placed, first, true));
    EXPECT_NEAR(placed->position.x, 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(placed->rotation, 45.0f);
    EXPECT_EQ(placed->depth, 7);
    EXPECT_FALSE(placed->persistent);
    // Refused because the item already stands at the first waypoint, though the second is free;
    // the next call is refused because the waypoint is taken.
    EXPECT_FALSE(layout.PlaceItem(placed, second, true));
    hom::HOMItem other(&room);
    EXPECT_FALSE(layout.PlaceItem(&other, first, true));
    EXPECT_EQ(layout.GetPlacedItem(first), placed);
    layout.RemovePlacement(first, true);
    EXPECT_EQ(layout.GetPlacedItem(first), nullptr);
}

} // namespace
} // namespace rooms_test
