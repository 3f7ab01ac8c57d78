// Rooms: loading the room file and its bad forms, the depth order, bounds, action lists, effects that
// pause the scene, popups whose texts are shown as they stand, and the ambient sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/actions/hom_action.h"
#include "hom/actions/hom_effects.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_item.h"
#include "rooms_test_support.h"

namespace {

using rooms_test::LogCapture;

class RoomTest : public rooms_test::RoomsFixture {};

TEST_F(RoomTest, TheRoomFileGivesSizeAndLayersAndBadEntriesAreSkippedWithAWarning) {
    // Each room is given by its name, the Lua text of its room file, and the fields of its own
    // record, such as Layout, CanScroll, OnLoad or Ambient.
    WriteRooms(
        {{"plain", "Layers = { { Name = 'back', X = 10, LayerID = 5 } }", ""},
         {"zero", "Info = { Width = 0, Height = 600 } Layers = {}", ""},
         {"odd",
          "Info = { Width = 'wide' }\n"
          "Layers = { 42, 'text', { Name = 'a', LayerID = 'deep', BlendMode = 'BlendMode.Multiply' },\n"
          "  { Name = 'b', BlendMode = 'blendmode.normal' }, { Name = 'c', BlendMode = 'Screen' },\n"
          "  { Name = 'big', Width = 300, ImageWidth = 200, Height = 10, ImageHeight = 10 } }",
          ""}});
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("plain"));
    EXPECT_EQ(room.widthPx, 1024) << "no Info: the screen size";
    EXPECT_EQ(room.heightPx, 768);
    ASSERT_EQ(room.items.Count(), 1);
    EXPECT_EQ(room.items[0]->depth, 5);
    room.Unload();

    ASSERT_TRUE(room.Load("zero"));
    EXPECT_EQ(room.widthPx, 1024) << "a width below 1: the screen width";
    // Width and height are checked apart: the width of 0 falls back to the screen's 1024 while the
    // height of 600 is kept.
    EXPECT_EQ(room.heightPx, 600);
    room.Unload();

    LogCapture log;
    ASSERT_TRUE(room.Load("odd"));
    EXPECT_EQ(room.widthPx, 1024);
    EXPECT_EQ(log.Count("is not a table and is skipped"), 2);
    EXPECT_EQ(log.Count("Width that is not a number"), 1);
    EXPECT_EQ(log.Count("LayerID that is not a number"), 1);
    // The comparison is strict: 300 against 200 is reported, the equal 10 and 10 of Height is not.
    const std::string sizeError = log.Find("Width = 300 is greater than ImageWidth = 200. Is this correct?");
    EXPECT_NE(sizeError.find("hom_room"), std::string::npos) << sizeError;
    EXPECT_NE(sizeError.find("[MSG_ERROR]"), std::string::npos);
    EXPECT_EQ(log.Count("Height = 10 is greater"), 0);
    ASSERT_EQ(room.items.Count(), 4) << "the layer is still built";
    EXPECT_EQ(room.items.FindByName("a")->blendMode, 1);
    EXPECT_EQ(room.items.FindByName("b")->blendMode, 0);
    EXPECT_EQ(room.items.FindByName("c")->blendMode, 0) << "an unknown mode leaves the default";
}

// One room object goes through all three loads. A failed load must clear 'loading' and leave the
// object fit for the next one: 'absent' was never written, 'broken' does not parse, and 'nolayout'
// then loads without an Unload between, with a null layout.
TEST_F(RoomTest, AMissingRoomFailsAndAMissingLayoutOrFileOnlyWarns) {
    WriteRooms({{"broken", "this is not lua", ""}, {"nolayout", "", "Layout = 'nowhere'"}});
    hom::HOMRoom room;
    LogCapture log;
    EXPECT_FALSE(room.Load("absent"));
    const std::string missing = log.Find("Unable to load room absent");
    EXPECT_NE(missing.find("hom_room"), std::string::npos);
    EXPECT_EQ(room.info, nullptr);
    EXPECT_FALSE(room.Load("broken"));
    EXPECT_FALSE(room.loading);
    EXPECT_TRUE(room.Load("nolayout"));
    EXPECT_EQ(log.Count("Room could not load layout nowhere from layouts/nowhere.lua !!"), 1);
    EXPECT_EQ(room.GetLayout(), nullptr);
}

// Forty items, because common std::sort implementations handle short ranges by insertion, which
// happens to keep equal elements in order; a small room would not reveal an unstable sort. Even
// numbers get depth 3, odd ones 7, and the larger depth comes first: order[0] is i1, order[19] is
// i39, order[20] is i0 and order[39] is i38.
TEST_F(RoomTest, ItemsOfEqualDepthKeepTheirOrderInLargeRooms) {
    std::string layers = "Layers = {\n";
    for (int i = 0; i < 40; ++i)
        layers += "  { Name = 'i" + std::to_string(i) + "', LayerID = " + std::to_string(i % 2 == 0 ? 3 : 7) +
                  " },\n";
    WriteRooms({{"many", layers + "}", ""}});
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("many"));
    ASSERT_EQ(room.items.Count(), 40);
    std::vector<std::string> order;
    for (hom::HOMItem* item : room.items)
        order.push_back(item->name);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(order[size_t(i)], "i" + std::to_string(2 * i + 1)) << "depth 7, back to front";
        EXPECT_EQ(order[size_t(20 + i)], "i" + std::to_string(2 * i)) << "depth 3";
    }
}

TEST_F(RoomTest, BoundsSpanTheItemsAndAnEmptyRoomCoversTheScreen) {
    WriteRooms({{"empty", "", ""},
                {"wide", "Info = { Width = 1600 } Layers = { { Name = 'bg', Width = 1600, Height = 768 } }",
                 "CanScroll = true"}});
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("empty"));
    EXPECT_EQ(room.boundsMin, math::Vec2(0.0f, 0.0f));
    EXPECT_EQ(room.boundsMax, math::Vec2(1.0f, 1.0f));
    room.Unload();
    ASSERT_TRUE(room.Load("wide"));
    // Bounds are in screens, not pixels: 1600 / 1024 gives 1.5625 across and 768 / 768 gives 1
    // down.
    EXPECT_NEAR(room.boundsMax.x, 1600.0f / 1024.0f, 1e-5f);
    EXPECT_NEAR(room.boundsMax.y, 1.0f, 1e-5f);
}

// Actions by group name: "quick" finishes when started, "slow" runs until finished by hand.
class Recorder : public hom::HOMAction {
public:
    Recorder(hom::HOMRoom* room, std::vector<std::string>* log, std::string name, bool quick)
        : HOMAction(room, nullptr, nullptr), log(log), name(std::move(name)), quick(quick) {}
    ~Recorder() override { log->push_back("delete:" + name); }
    void Execute() override {
        log->push_back("run:" + name);
        // A quick action is finished before Execute returns, so the room can delete it in the same
        // pass. A slow one keeps running until a test sets 'finished'.
        if (quick)
            finished = true;
    }
    std::vector<std::string>* log;
    std::string name;
    bool quick;
};

class RecordingFactory : public hom::HOMActionFactory {
public:
    explicit RecordingFactory(std::vector<std::string>* log) : log(log) {}
    // Turns a group name straight into one action, with no look-up. rfind with position 0 matches
    // at the start of the name and nowhere else, so 'quick_load' is quick and 'slow_enter' is not.
    // The caller gets raw pointers, and the room deletes the actions.
    void CreateActions(std::vector<hom::HOMAction*>& out, const std::string& name, hom::HOMRoom* room,
                       hom::HOMItem*) override {
        out.push_back(new Recorder(room, log, name, name.rfind("quick", 0) == 0));
    }
    std::vector<std::string>* log;
};

TEST_F(RoomTest, OnLoadRunsInsideLoadOnEnterAtTheFirstActiveUpdateAndQuickActionsNeverWait) {
    // Declared before the room, so it outlives it and can still take the lines of actions deleted
    // with the room.
    std::vector<std::string> log;
    hom::HOMActionFactory::SetInstance(std::make_unique<RecordingFactory>(&log));
    WriteRooms({{"r", "", "OnLoad = 'quick_load', OnEnter = 'slow_enter,quick_enter'"}});
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("r"));
    EXPECT_EQ(log, (std::vector<std::string>{"run:quick_load", "delete:quick_load"}));
    // The two names of OnEnter wait as one entry and are split when it is run.
    EXPECT_EQ(room.GetQueuedActions().size(), 1u);
    room.Update(0.0f);
    EXPECT_EQ(log.size(), 2u) << "a step of 0 runs nothing queued";
    room.Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"run:quick_load", "delete:quick_load", "run:slow_enter",
                                             "run:quick_enter", "delete:quick_enter"}));
    EXPECT_EQ(room.GetRunningActions().size(), 1u);
    EXPECT_TRUE(room.IsBusy(true));

    room.RunActions("", false, "");
    // The target is kept as a name beside the group. No item is called 'nobody', yet the entry is
    // still used up by the next update.
    room.RunActions("quick_later", true, "nobody");
    EXPECT_EQ(room.GetQueuedActions().back(), (std::pair<std::string, std::string>("quick_later", "nobody")));
    room.GetRunningActions().front()->finished = true;
    room.Update(0.1f);
    EXPECT_FALSE(room.HasPendingActions());
    EXPECT_FALSE(room.IsBusy(false));
}

// An effect that pauses the scene, and a layer that counts its updates.
class Pausing : public hom::HOMItemEffect {
public:
    // StopRoomEffects finds the effect by this name; the test passes 'PAUSE', so case does not
    // matter.
    explicit Pausing(hom::HOMRoom* room) : HOMItemEffect(room) { kindName = "pause"; }
    bool PausesRoom() const override { return true; }
};

TEST_F(RoomTest, AnEffectThatPausesTheSceneStopsItemsActionsAndHover) {
    WriteRooms({{"r", "Layers = { { Name = 'a', Width = 1024, Height = 768 } }", ""}});
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("r"));
    struct Counting : hom::HOMItem {
        using HOMItem::HOMItem;
        void Update(float dt) override {
            ++updates;
            HOMItem::Update(dt);
        }
        int updates = 0;
    };
    // Covers the whole screen, so the mouse at its middle is over it, and it, not layer 'a',
    // becomes the hover item. The room's list takes it over.
    auto* counting = new Counting(&room);
    counting->Init("counting", "", 0, 0, 1024, 768, 0, "");
    room.items.Add(counting);
    MoveMouse(0.5f, 0.5f);
    room.Update(0.1f);
    EXPECT_EQ(counting->updates, 1);
    EXPECT_EQ(room.hoverItem, counting);

    // While the effect lasts the item gets no updates at all, not even with a step of 0, and the
    // hover item is cleared rather than left standing.
    room.AdoptRoomEffect(std::make_unique<Pausing>(&room));
    room.Update(0.1f);
    EXPECT_EQ(counting->updates, 1);
    EXPECT_EQ(room.hoverItem, nullptr);
    room.StopRoomEffects("PAUSE", false);
    room.Update(0.1f);
    EXPECT_TRUE(room.GetRoomEffects().empty()) << "flagged to finish, removed at the next update";
}

// An item the room's list deletes, however the removal is asked for, is let go as the pointer's item
// before it goes; the next update must not read it (the sanitizer build sees such a read).
struct HoverRemovalCase {
    const char* removed;
    bool deferred; // asked while the list is walked, as an item's own update would
    bool hoverStays;
};

class HoverRemoval : public rooms_test::RoomsFixture,
                     public ::testing::WithParamInterface<HoverRemovalCase> {};

TEST_P(HoverRemoval, DeletingTheHoveredItemClearsThePointerAndOthersLeaveIt) {
    const HoverRemovalCase& c = GetParam();
    WriteRooms({{"r", "Layers = { { Name = 'a', Width = 1024, Height = 768 } }", ""}});
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("r"));
    auto* under = new hom::HOMItem(&room);
    under->Init("under", "", 0, 0, 512, 768, 0, "");
    auto* aside = new hom::HOMItem(&room);
    aside->Init("aside", "", 512, 0, 512, 768, 0, "");
    room.items.Add(under);
    room.items.Add(aside);
    // On a screen 1024 wide the pointer stands at x = 256, inside 'under' (0 to 512) and outside
    // 'aside' (512 to 1024).
    MoveMouse(0.25f, 0.5f);
    room.Update(0.1f);
    ASSERT_EQ(room.hoverItem, under);

    // Wrapped in a std::string because == on two char pointers would compare addresses, not text.
    hom::HOMItem* removed = std::string(c.removed) == "under" ? under : aside;
    if (c.deferred)
        room.items.BeginDeferred();
    // True also when the removal is put off: between BeginDeferred and EndDeferred the item is not
    // deleted yet, and it goes when the walk ends.
    ASSERT_TRUE(room.items.Remove(removed, true));
    if (c.deferred) {
        EXPECT_EQ(room.hoverItem, under) << "still alive until the walk ends";
        room.items.EndDeferred();
    }
    // The pointer must be cleared by the deletion itself, before an update has a chance to read
    // it. Layer 'a' also lies under the mouse but does not take the place of 'under', so the value
    // stays null after the update.
    EXPECT_EQ(room.hoverItem, c.hoverStays ? under : nullptr);
    room.Update(0.1f);
    EXPECT_EQ(room.hoverItem, c.hoverStays ? under : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, HoverRemoval,
    ::testing::Values(HoverRemovalCase{"under", false, false}, HoverRemovalCase{"under", true, false},
                      HoverRemovalCase{"aside", false, true}, HoverRemovalCase{"aside", true, true}),
    [](const ::testing::TestParamInfo<HoverRemovalCase>& info) {
        return std::string(info.param.removed) + (info.param.deferred ? "_while_walked" : "_at_once");
    });

TEST_F(RoomTest, PopupTextsAreShownAsTheyStand) {
    Write("ui/basic_popup.ui",
          "Panel = { Name = 'basic_popup', Children = { { Name = 'Title' }, { Name = 'Body' } } }");
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().AddPopup("ui/basic_popup.ui");
    ASSERT_NE(popup, nullptr);
    hom::HOMRoom room;
    // Texts full of percent signs, since a printf-style call would take %s and %n as orders to
    // read or write through missing arguments. The room has no file loaded, which ShowPopup does
    // not need.
    room.ShowPopup("100% sure %s", "%n%n%x", "");
    EXPECT_EQ(popup->FindWidget("Title")->GetText(), "100% sure %s");
    EXPECT_EQ(popup->FindWidget("Body")->GetText(), "%n%n%x");
    EXPECT_TRUE(gameflow::UIPopupManager::Instance().IsShowQueued("basic_popup"));

    LogCapture log;
    room.ShowPopup("t", "b", "pic.png");
    EXPECT_EQ(log.Count("Unable to find popup UI image_popup"), 1);
}

TEST_F(RoomTest, TheAmbientRecordGivesTheLoopRandomOneShotsAndCountedFootsteps) {
    Write(
        "infos/ambientsfx.lua",
        "AmbientSFX = {\n"
        "  { Name = 'rain', AmbientLoop = 'rain_loop', Footstep = 'step', FootstepC = 3, FootstepInterval = "
        "0.5, IntervalMin = 2.0, IntervalMax = 3.0, SFX_1 = 'thunder', SFX_2 = 'owl' },\n"
        "  { Name = 'still', Footstep = 'step', FootstepC = 3, FootstepInterval = 0, IntervalMin = 3.0, "
        "IntervalMax = 2.0, SFX_1 = 'thunder' },\n"
        "}\n");
    AmbientSFXData::ResetForTests();
    WriteRooms({{"wet", "", "Ambient = 'rain'"}, {"dry", "", "Ambient = 'still'"}, {"bare", "", ""}});
    hom::HOMAudioManager& sounds = hom::HOMAudioManager::Instance();

    hom::HOMRoom wet;
    ASSERT_TRUE(wet.Load("wet"));
    EXPECT_EQ(sounds.GetAmbientLoop(), "rain_loop");
    const float firstWait = wet.ambientTimer.duration;
    EXPECT_GE(firstWait, 2.0f);
    EXPECT_LE(firstWait, 3.0f);
    wet.Update(0.3f);
    EXPECT_EQ(wet.footstepCount, 0) << "the first step waits for its interval";
    float elapsed = 0.3f;
    // About 6 seconds in steps of 0.3. Three footsteps at 0.5 seconds need under 2, and the
    // longest wait is 3, so both the count limit and at least one one-shot are reached.
    for (; elapsed < 6.0f; elapsed += 0.3f)
        wet.Update(0.3f);
    EXPECT_EQ(wet.footstepCount, 3) << "footsteps stop at their count";
    EXPECT_GT(wet.ambientTimer.remaining, 0.0f) << "a one-shot played and the wait was drawn again";
    EXPECT_LE(wet.ambientTimer.remaining, 3.0f);
    EXPECT_GE(wet.ambientTimer.duration, 2.0f);
    EXPECT_LE(wet.ambientTimer.duration, 3.0f);

    // Without a footstep interval nothing is counted; with IntervalMax below IntervalMin no one-shot waits.
    hom::HOMRoom dry;
    ASSERT_TRUE(dry.Load("dry"));
    // The loop belongs to the shared audio manager, so the room loaded last decides it although
    // 'wet' is still alive.
    EXPECT_EQ(sounds.GetAmbientLoop(), "") << "a record without a loop fades the old one out";
    for (int i = 0; i < 20; ++i)
        dry.Update(0.3f);
    EXPECT_EQ(dry.footstepCount, 0);
    EXPECT_EQ(dry.ambientTimer.remaining, 0.0f);

    // Lets the earlier fade run out and starts the loop again by hand; the check after it makes
    // sure that loading 'bare' is what clears the name.
    sounds.Update(3.0f);
    sounds.StartAmbientLoop("rain_loop", 0.0f);
    ASSERT_EQ(sounds.GetAmbientLoop(), "rain_loop");
    hom::HOMRoom bare;
    ASSERT_TRUE(bare.Load("bare"));
    EXPECT_EQ(sounds.GetAmbientLoop(), "") << "a room without a record fades the loop out";
}

} // namespace
