// The items that host a bigger object: cut-scenes (their actions reach the item, the room or another item;
// hidden, they do nothing), videos (loaded lazily, frozen, rewound when hidden, given back to the cache)
// and physics puzzles (the pointer handed over, the solved sound on release).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cutscene/actor.h"
#include "hom/rooms/room_item_actor.h"
#include "cutscene/video.h"
#include "cutscene/video_test_support.h"
#include "cutscene/video_cache.h"
#include "foundation/mouse.h"
#include "hom/actions/hom_action.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/rooms/hom_item_factory.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/kinds/hom_cutscene_item.h"
#include "hom/rooms/kinds/hom_puzzle_item.h"
#include "hom/rooms/kinds/hom_video_item.h"
#include "rooms_test_support.h"

namespace {

// Notes who ran it: "room" or the item's name.
class ProbeAction : public hom::HOMAction {
public:
    using HOMAction::HOMAction;
    // Finishes within the same call, so a single update of its owner is enough. An action without
    // an item counts as run by the room.
    void Execute() override {
        Ran().push_back(item ? item->name : "room");
        finished = true;
    }
    // The actions are created by the factory and the test has no pointer to them, so they report
    // to one shared list. SetUp clears it, as it would otherwise carry over between tests.
    static std::vector<std::string>& Ran() {
        static std::vector<std::string> ran;
        return ran;
    }
    // The factory passes item, row, room, while the constructor takes room, row, item.
    static hom::HOMAction* Make(hom::HOMItem* item, const ActionInfo* row, hom::HOMRoom* room) {
        return new ProbeAction(room, row, item);
    }
};

class TestVideo : public cutscene::Video {
public:
    // The path is noted on construction, so the list counts the videos created and not the calls
    // to Load.
    explicit TestVideo(const std::string& path) : Video(path) { Loaded().push_back(path); }
    // Fills in 300 frames without reading a file, so a video script need not exist.
    bool Load() override {
        videotest::SpanFrames(*this, 300);
        return true;
    }
    // Only the left half counts as hit, which lets a test tell the video's own answer from that of
    // the item's box.
    bool HitTest(const math::Vec2& point) const override { return point.x < 0.5f; }
    static std::vector<std::string>& Loaded() {
        static std::vector<std::string> loaded;
        return loaded;
    }
};

// Every object correct or not, as the test says; notes the pointer it is handed.
class ProbePuzzle : public puzzle::PuzzleSystem {
public:
    void OnMouseDown(int, const math::Vec2&) override { calls.push_back("down"); }
    void OnMouseUp(int, const math::Vec2&) override { calls.push_back("up"); }
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override { calls.push_back("move"); }
    void Tick(float) override { ++ticks; }
    std::vector<std::string> calls;
    int ticks = 0;
};

// Hit wherever its box is.
class Solid : public puzzle::PuzzleVisual {
public:
    using PuzzleVisual::PuzzleVisual;
    bool HitTest(const math::Vec2&) override { return true; }
};

// Covers the right half of the top of the screen.
class Correct : public puzzle::PuzzleObject {
public:
    // Pos is the centre: 0.75 with a width of 0.5 covers x from 0.5 to 1, and 0.25 with a height
    // of 0.5 covers y from 0 to 0.5. So (0.9, 0.1) hits and (0.1, 0.1) misses.
    Correct(puzzle::PuzzleSystem* system, bool on) : PuzzleObject(system), on(on) {
        Pos = math::Vec2(0.75f, 0.25f);
        Size = math::Vec2(0.5f, 0.5f);
        visual = std::make_unique<Solid>(this);
    }
    bool IsCorrect() const override { return on; }
    bool on;
};

class HostItemsTest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        ProbeAction::Ran().clear();
        TestVideo::Loaded().clear();
        hom::HOMActionFactory::Instance().Register("PROBE", &ProbeAction::Make, true);
        cutscene::VideoCache::Instance().SetFactory(
            [](const std::string& path) { return std::make_unique<TestVideo>(path); });
        WriteRooms({{"hall", "Layers = { { Name = 'clerk' } }\n", ""}});
        room = std::make_unique<hom::HOMRoom>();
        ASSERT_TRUE(room->Load("hall"));
    }
    // The room goes first, because a video item gives its video back to the cache when it is
    // destroyed. The cache may only be reset after that.
    void TearDown() override {
        room.reset();
        hom::HOMActionFactory::SetInstance(nullptr);
        cutscene::VideoCache::ResetForTests();
        RoomsFixture::TearDown();
    }
    template <typename T>
    T* Add(const std::string& spec, const std::string& image = "", const std::string& extra = "") {
        // CreateItem splits a spec such as "tape[video]" into name, kind and extra text. If the
        // kind is not T the result is null and the unique_ptr frees the item. Otherwise the room
        // takes ownership, and the returned pointer is valid only while the item stays in the
        // room.
        std::string name, kind, parsedExtra;
        std::unique_ptr<hom::HOMItem> made =
            hom::HOMItemFactory::Instance().CreateItem(spec, room.get(), name, kind, parsedExtra);
        auto* item = dynamic_cast<T*>(made.get());
        if (!item)
            return nullptr;
        item->Init(name, image, 0, 0, 100, 100, 10, extra.empty() ? parsedExtra : extra);
        room->items.Add(made.release());
        return item;
    }

    std::unique_ptr<hom::HOMRoom> room;
};

TEST_F(HostItemsTest, ACutscenesActionsReachTheItemTheRoomOrANamedItem) {
    rooms_test::LogCapture log;
    auto* host = Add<hom::HOMCutsceneItem>("cs_cat[cutscene]", "cat_scene");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetKindName(), "cutscene");
    EXPECT_EQ(log.Count("Unable to load cutscene data cutscenes/cat_scene.lua!"), 1)
        << "a missing file says so once";
    // The callback carries the item as its user pointer, which is how a plain function finds its
    // way back to the item.
    ASSERT_EQ(host->cutscene.actionCallback.user, host);

    struct Case {
        std::string target;
        std::string ran;
    };
    // An empty target means the cut-scene's own item. "HALL" reaches the room "hall", so the case
    // of the name does not matter. "clerk" is an item from the room's script, and an unknown name
    // must run nothing.
    for (const Case& c :
         {Case{"", "cs_cat"}, Case{"HALL", "room"}, Case{"clerk", "clerk"}, Case{"nobody", ""}}) {
        ProbeAction::Ran().clear();
        host->cutscene.actionCallback.function("PROBE", c.target, nullptr,
                                               host->cutscene.actionCallback.user);
        // An action runs when its owner is updated, so all three possible owners get a zero step.
        // Updating only the expected one would hide an action that went to the wrong place.
        room->Update(0.0f);
        host->UpdateActions(0.0f);
        room->items.FindByName("clerk")->UpdateActions(0.0f);
        const std::string ran = ProbeAction::Ran().empty() ? "" : ProbeAction::Ran().front();
        EXPECT_EQ(ran, c.ran) << c.target;
    }
}

TEST_F(HostItemsTest, ARoomItemActorLetsGoOfAnItemThatLeftTheRoom) {
    std::filesystem::create_directories("cutscenes");
    Write("cutscenes/lens_drop.lua", R"(
Cutscene = { Actors = { 'lens' } }
lens = { Type = 'roomitem', FromData = 'lens', Frames = {
    { SetAnimation = 'lens_a' },
    { DelayEvent = 'fall', SetAnimation = 'lens_b', To = { 512, 700 }, Duration = 0.2 } } }
)");
    WriteRooms({{"yard", "Layers = { { Name = 'lens' }, { Name = 'drop[cutscene:lens_drop]' } }\n", ""}});
    // The cut-scene is read while its room loads: the pool's current room is the one being loaded.
    const int owner = 0;
    // Only the address of the local is passed, as a mark of who holds the room; its value plays no
    // part.
    hom::HOMRoom* yard = hom::HOMRoomPool::Instance().Alloc(&owner);
    ASSERT_TRUE(yard->Load("yard"));
    auto* host = dynamic_cast<hom::HOMCutsceneItem*>(yard->items.FindByName("drop"));
    hom::HOMItem* lens = yard->items.FindByName("lens");
    ASSERT_TRUE(host && lens);
    ASSERT_EQ(host->cutscene.GetTracks().size(), 1u);
    auto* actor = dynamic_cast<cutscene::RoomItemActor*>(host->cutscene.GetTracks()[0]->actor.get());
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->item, lens);
    // The first frame sets "lens_a". The second one waits for the event "fall", so the cut-scene
    // stands still here with the actor still tied to the lens.
    host->cutscene.Tick(0.1f);
    EXPECT_EQ(lens->GetImage(), "lens_a");
    EXPECT_TRUE(actor->HitTest(math::Vec2(0.0f, 0.0f)) == lens->HitTest(math::Vec2(0.0f, 0.0f)));

    // The lens leaves the room and is gone. The cut-scene never ticks this actor, so only a check on every
    // use keeps its next frame off the freed item; the frame itself still runs.
    yard->items.Remove(lens, true);
    // Lets the waiting frame start. It lasts 0.2 and a tick is 0.1, so five ticks leave room to
    // spare.
    host->cutscene.AddEvent("fall", nullptr);
    for (int i = 0; i < 5 && !host->cutscene.IsFinished(); ++i)
        host->cutscene.Tick(0.1f);
    EXPECT_TRUE(host->cutscene.IsFinished());
    EXPECT_EQ(actor->item, nullptr);
    EXPECT_FALSE(actor->HitTest(math::Vec2(0.5f, 0.5f)));
    // The frame moves to x = 512, which is 0.5 of a width of 1024. The actor gets there although
    // it has no item left to move.
    EXPECT_NEAR(actor->position.x, 0.5f, 1e-5f) << "positions are kept on the actor alone";
}

TEST_F(HostItemsTest, AVideoLoadsTheLastNameOnItsFirstVisibleUpdate) {
    auto* video = Add<hom::HOMVideoItem>("tape[video]", "strip_a");
    ASSERT_NE(video, nullptr);
    // The name changes before the first visible update, so "strip_a" must not show up in the list
    // of loaded videos.
    video->SetImage("strip_b");
    video->SetVisible(false);
    video->Update(0.1f);
    EXPECT_TRUE(TestVideo::Loaded().empty()) << "not while hidden";
    // Before loading there is no video to ask, so the hit test says no and the frame is 0.
    EXPECT_FALSE(video->HitTest(math::Vec2(0.1f, 0.1f)));
    EXPECT_EQ(video->GetFrame(), 0);
    video->SetVisible(true);
    video->Update(0.1f);
    EXPECT_EQ(TestVideo::Loaded(), (std::vector<std::string>{"cutscenes/strip_b.lua"}));
    EXPECT_EQ(video->image, "strip_b");
    ASSERT_NE(video->video, nullptr);
    EXPECT_TRUE(video->HitTest(math::Vec2(0.1f, 0.1f)));
    EXPECT_FALSE(video->HitTest(math::Vec2(0.9f, 0.1f)));

    video->Update(1.0f);
    const int frame = video->GetFrame();
    EXPECT_GT(frame, 0);
    // Freezing stops the picture where it is and does not rewind it; hiding, further down, is what
    // goes back to frame 0.
    video->frozen = true;
    video->Update(1.0f);
    EXPECT_EQ(video->GetFrame(), frame) << "a frozen video keeps its picture";
    video->frozen = false;

    video->SetVisible(false);
    EXPECT_EQ(video->GetFrame(), 0) << "hiding rewinds";
    video->SetVisible(true);
    // Removing with true destroys the item, so the pointer must not be used afterwards. The video
    // itself survives as a free entry in the cache.
    room->items.Remove(video, true);
    EXPECT_EQ(cutscene::VideoCache::Instance().GetFreeCount(), 1) << "given back to the cache";
}

TEST_F(HostItemsTest, AVideoThatDoesNotLoadShowsNothingAndIsTriedOnce) {
    // Without a factory the cache cannot make a video, so loading fails. The failure has to be
    // remembered for this name, or three updates would log three errors.
    cutscene::VideoCache::Instance().SetFactory(nullptr);
    rooms_test::LogCapture log;
    auto* video = Add<hom::HOMVideoItem>("tape[video]", "strip");
    ASSERT_NE(video, nullptr);
    for (int i = 0; i < 3; ++i)
        video->Update(0.1f);
    EXPECT_EQ(log.Count("Error loading Video system object cutscenes/strip.lua"), 1) << "one try per name";
    EXPECT_EQ(video->GetFrame(), 0);
    EXPECT_FALSE(video->HitTest(math::Vec2(0.1f, 0.1f)));
    // Nothing is checked after this call: the point is that drawing without a video returns
    // normally.
    video->RenderImage(video->position, math::Vec2(0.0f, 0.0f), 1.0f);
}

TEST_F(HostItemsTest, APuzzleTakesThePointerAndSoundsItsStateOnRelease) {
    rooms_test::LogCapture log;
    auto* host = Add<hom::HOMPuzzleItem>("van[puzzle]", "floor");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(log.Count("Error loading Puzzle system object puzzle/floor.lua"), 1);
    EXPECT_EQ(host->image, "floor") << "the image name stays";
    EXPECT_FALSE(host->HitTest(math::Vec2(0.9f, 0.1f))) << "an empty puzzle has nothing to hit";

    auto probe = std::make_unique<ProbePuzzle>();
    // The plain pointer is taken before the ownership moves to the host, so the test can still
    // read the calls and ticks.
    ProbePuzzle* puzzle = probe.get();
    puzzle->objects.Add(new Correct(puzzle, false));
    host->puzzle = std::move(probe);
    host->SetVisible(false);
    EXPECT_TRUE(host->HitTest(math::Vec2(0.9f, 0.1f))) << "the item's own flags play no part";
    EXPECT_FALSE(host->HitTest(math::Vec2(0.1f, 0.1f)));
    host->SetVisible(true);

    input::Mouse& mouse = input::Mouse::Instance();
    hom::HOMAudioManager& audio = hom::HOMAudioManager::Instance();
    // Collects the sound events of this item only and empties the log, so a second call without
    // new sounds gives an empty list.
    auto sounds = [&] {
        std::vector<int> events;
        for (const auto& call : audio.GetCalls())
            if (call.what == "item" && call.object == host)
                events.push_back(call.event);
        audio.ClearCalls();
        return events;
    };
    audio.ClearCalls();
    // One thing changes per update, so one call per step is expected: move, down, move, up. The
    // sound has to wait for the release, so the list is still empty while the button is held.
    mouse.position = math::Vec2(0.6f, 0.2f);
    host->Update(0.1f);
    mouse.buttons[0].down = true;
    host->Update(0.1f);
    mouse.position = math::Vec2(0.7f, 0.2f);
    host->Update(0.1f);
    EXPECT_TRUE(sounds().empty());
    mouse.buttons[0].down = false;
    host->Update(0.1f);
    EXPECT_EQ(puzzle->calls, (std::vector<std::string>{"move", "down", "move", "up"}));
    // The single object reports that it is not correct, so the release plays the wrong sound. The
    // update after it has no release and stays silent.
    EXPECT_EQ(sounds(), (std::vector<int>{hom::kSoundOnWrong}));
    host->Update(0.1f);
    EXPECT_TRUE(sounds().empty()) << "no change, no sound";

    // The object turns correct without the puzzle being told. The state is looked at on the next
    // release, which now plays the correct sound.
    static_cast<Correct*>(puzzle->objects[0])->on = true;
    mouse.buttons[0].down = true;
    host->Update(0.1f);
    mouse.buttons[0].down = false;
    host->Update(0.1f);
    EXPECT_EQ(sounds(), (std::vector<int>{hom::kSoundOnCorrect}));

    // An inactive item hands a held button back as a release and a new press in one frame.
    puzzle->calls.clear();
    mouse.buttons[0].down = true;
    host->Update(0.1f);
    host->SetActive(false);
    host->Update(0.1f);
    EXPECT_EQ(puzzle->calls, (std::vector<std::string>{"down", "up", "down"}));
    const int ticks = puzzle->ticks;
    // A frozen item does not pass its update on, so the tick count stays the same.
    host->frozen = true;
    host->Update(0.1f);
    EXPECT_EQ(puzzle->ticks, ticks);
    // The mouse is shared by the whole process, and a button left down would look like a press to
    // the next test.
    mouse.buttons[0].down = false;
}

} // namespace
