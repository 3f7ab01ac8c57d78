// Cut-scenes: reading the file (bad content is logged and left out), the order in which frames wait,
// start and end across tracks, movements, drawing order, and the actors a cut-scene does not own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cutscene/actor.h"
#include "cutscene/character_test_support.h"
#include "cutscene/cutscene.h"
#include "foundation/frame_timer.h"

namespace {

using cutscene::Cutscene;
using cutscene_test::CharacterFiles;

// What the probes and the custom-action handler saw, as "<tick> <what>".
struct Journal {
    // Kept in function statics because the factory makes probes through plain function pointers,
    // which cannot carry a journal of their own. The values live across tests, so the fixture's
    // SetUp clears them.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // Advanced by RunToEnd alone. Tests that call the cut-scene's Tick themselves leave it at 0,
    // and their notes start with "0 ".
    static int& Tick() {
        static int tick = 0;
        return tick;
    }
    static int& Destroyed() {
        static int destroyed = 0;
        return destroyed;
    }
    static void Note(const std::string& what) { Lines().push_back(std::to_string(Tick()) + " " + what); }
};

// An actor that notes its animations ("+name"), draws ("draw name") and ticks.
class ProbeActor : public cutscene::Actor {
public:
    ProbeActor(Cutscene* owner, bool isExternal) : Actor(owner), external(isExternal) {}
    ~ProbeActor() override { ++Journal::Destroyed(); }
    // Counted rather than noted, so that the journals hold only animations, draws and custom
    // actions.
    void Tick(float) override { ++ticks; }
    void Render(const math::Vec2&, float) override { Journal::Note("draw " + name); }
    // Accepts any source and keeps it as the name, which lets a test see what FromData handed over
    // and tell the draws apart.
    bool SetSource(const std::string& source) override {
        name = source;
        return true;
    }
    void SetAnimation(const std::string& animation) override { Journal::Note("+" + animation); }
    bool IsExternal() const override { return external; }

    // The caller takes ownership of the new probe; the cut-scene frees it with its track.
    static cutscene::Actor* Make(Cutscene* owner) { return new ProbeActor(owner, false); }
    static cutscene::Actor* MakeExternal(Cutscene* owner) { return new ProbeActor(owner, true); }

    std::string name;
    int ticks = 0;
    bool external;
};

// Gives each test an empty cut-scene, probe actors in place of real ones and a journal of what
// happens. Two clocks are under the test's control: the global frame timer, which feeds the waits,
// and the step passed to Tick, which feeds the movements.
class CutsceneTest : public CharacterFiles {
protected:
    void SetUp() override {
        CharacterFiles::SetUp();
        Journal::Lines().clear();
        Journal::Tick() = 0;
        Journal::Destroyed() = 0;
        // Has to follow the base SetUp, which resets the factory and would drop these types again.
        cutscene::ActorFactory::Instance().Register("probe", &ProbeActor::Make, true);
        cutscene::ActorFactory::Instance().Register("outside", &ProbeActor::MakeExternal, true);
        // The frame timer is global, so a step left over from another test would make waits run
        // here; 0 holds them until a test sets its own.
        util::FrameTimer::Instance().dt = 0.0f;
        scene = std::make_unique<Cutscene>();
        scene->actionCallback.function = [](const std::string& action, const std::string& target,
                                            cutscene::ActorTrack* track, void*) {
            // Notes an action as "-name", with "@target" only when a target is given. A missing
            // track would show up as extra text and fail the comparison.
            Journal::Note("-" + action + (target.empty() ? "" : "@" + target) +
                          (track ? "" : " without track"));
        };
    }
    void TearDown() override {
        // The cut-scene and its actors go before the base resets the database, factory and sprites
        // they were built from.
        scene.reset();
        util::FrameTimer::Instance().dt = 0.0f;
        CharacterFiles::TearDown();
    }
    bool Load(const std::string& text) {
        dir.Write("cutscenes/test.lua", text);
        return scene->Load("cutscenes/test.lua");
    }
    // Ticks until the cut-scene is finished; the tick that found it so, or -1 after the limit.
    int RunToEnd(float dt, int limit = 40) {
        // The limit ends the runs of cut-scenes that wait forever. It is compared with the
        // journal's tick, so it counts from the start of the test and not from this call.
        while (Journal::Tick() < limit) {
            // Raised before the cut-scene ticks, so notes made during the first tick read "1 ".
            ++Journal::Tick();
            scene->Tick(dt);
            if (scene->IsFinished())
                return Journal::Tick();
        }
        return -1;
    }
    // Null when there is no such track, when it has no actor, or when the actor is not a probe.
    ProbeActor* Probe(const std::string& track) const {
        cutscene::ActorTrack* found = scene->FindTrack(track);
        return found ? dynamic_cast<ProbeActor*>(found->actor.get()) : nullptr;
    }
    // Gives the tracks in their present order: that of the file after loading, that of the sort
    // keys once Render has sorted them.
    std::vector<std::string> TrackNames() const {
        std::vector<std::string> names;
        for (const auto& track : scene->GetTracks())
            names.push_back(track->name);
        return names;
    }

    // Held by pointer so that a test can destroy the cut-scene early and count the actors freed
    // with it.
    std::unique_ptr<Cutscene> scene;
};

// --- reading ---

struct FileCase {
    const char* label;
    const char* text;
    bool loaded;
    const char* logged; // "" for no complaint
    // Names of the tracks that must remain, in file order.
    std::vector<std::string> tracks;
    std::vector<size_t> frames; // per track
};

class CutsceneFiles : public CutsceneTest, public ::testing::WithParamInterface<FileCase> {};

// A warning counts as a complaint here as well as an error. Tracks and frames are compared even
// when Load fails, which shows that a failed load leaves no half-read tracks.
TEST_P(CutsceneFiles, BadContentIsLoggedAndLeftOut) {
    const FileCase& c = GetParam();
    EXPECT_EQ(Load(c.text), c.loaded);
    if (*c.logged)
        EXPECT_TRUE(log.Contains(c.logged)) << c.label;
    else
        EXPECT_FALSE(log.Contains("[MSG_ERROR]") || log.Contains("[MSG_WARNING]")) << c.label;
    EXPECT_EQ(TrackNames(), c.tracks);
    std::vector<size_t> frames;
    for (const auto& track : scene->GetTracks())
        frames.push_back(track->frames.size());
    EXPECT_EQ(frames, c.frames);
    // Whatever was read plays without harm; with nothing left it is finished on the first tick.
    scene->Tick(0.1f);
    scene->Render(math::Vec2(), 1.0f);
    // Only asked when no track is left, because a row such as the one with two empty frames needs
    // more than one tick to finish.
    if (c.tracks.empty()) {
        EXPECT_TRUE(scene->IsFinished());
    }
}

// Bad entries cost only themselves: of { {}, 'not a frame', {} } two frames remain. A missing
// Frames table drops the actor, while an empty one keeps it with 0 frames, as c shows in the Type
// row. In the last row 1/0 is infinite and 0/0 not a number in Lua; both frames stay and the
// complaint is logged.
INSTANTIATE_TEST_SUITE_P(
    Table, CutsceneFiles,
    ::testing::Values(
        FileCase{"does not run",
                 "Cutscene = {",
                 false,
                 "Unable to load cutscene data cutscenes/test.lua!",
                 {},
                 {}},
        FileCase{"no Cutscene table",
                 "Cutscene = 'x'",
                 false,
                 "Unable to parse cutscene data cutscenes/test.lua!",
                 {},
                 {}},
        FileCase{"no Actors table",
                 "Cutscene = { Actors = 'a' }",
                 false,
                 "Unable to parse actor data cutscenes/test.lua!",
                 {},
                 {}},
        FileCase{"empty Actors", "Cutscene = { Actors = {} }", true, "", {}, {}},
        FileCase{"names that are not strings or not tables are skipped",
                 "Cutscene = { Actors = { 3, 'gone', 'text', 'a' } } text = 'x' "
                 "a = { Type = 'probe', Frames = { {}, 'not a frame', {} } }",
                 true,
                 "",
                 {"a"},
                 {2}},
        FileCase{"an actor without frames",
                 "Cutscene = { Actors = { 'a', 'b' } } a = { Type = 'probe' } "
                 "b = { Type = 'PROBE', Frames = { {} } }",
                 true,
                 "Actor contains no frames! Unable to load a",
                 {"b"},
                 {1}},
        FileCase{"an unknown or mistyped Type",
                 "Cutscene = { Actors = { 'a', 'b', 'c' } } "
                 "a = { Type = 'ghost', Frames = {} } b = { Type = 4, Frames = {} } c = { Type = 'probe', "
                 "Frames = {} }",
                 true,
                 "Invalid Type/FromData: Unable to load actor a",
                 {"c"},
                 {0}},
        FileCase{
            "numbers that are not finite",
            "Cutscene = { Actors = { 'a' } } "
            "a = { Type = 'probe', Frames = { { Duration = 1/0, To = { 100, 100 } }, { DelayTime = 0/0 } } }",
            true,
            "Duration is out of range",
            {"a"},
            {2}}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.label; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The first frame sets all the keys, the second mistypes or omits them to show the defaults, and
// the third holds extreme numbers.
TEST_F(CutsceneTest, FramesReadTheirKeysWithDefaultsAndPositionsOnlyInTheirTwoForms) {
    ASSERT_TRUE(Load(R"(
Cutscene = { Music = 'night', Waypoints = 'w', NextCutscene = 'next', Actors = { 'a' } }
a = { Type = 'probe', FromData = 'cat', Frames = {
    { DelayTime = 1.5, DelayEvent = 'e', DelayAnimation = true, SetAnimation = 'walk', TriggerEvent = 't',
      TriggerAudio = 'meow', TriggerVFX = 'v', RoomAction = 'r', CustomAction = 'c', CustomTarget = 'x',
      SetSort = 7, MoveSpeed = 2, Duration = 3, ToDelete = true, Flip = true, From = { 10, 20 }, To = 4 },
    { SetSort = 'high', To = { 1, 2, 3 }, From = { 'a', 'b' } },
    { To = { 1e12, -1e12 }, From = 2.9 } } }
)"));
    EXPECT_EQ(scene->Music, "night");
    EXPECT_EQ(scene->Waypoints, "w");
    EXPECT_EQ(scene->NextCutscene, "next");
    ASSERT_NE(Probe("a"), nullptr);
    EXPECT_EQ(Probe("a")->name, "cat") << "FromData is the actor's source";
    const auto& frames = scene->GetTracks()[0]->frames;
    ASSERT_EQ(frames.size(), 3u);
    const cutscene::ActorFrame& full = *frames[0];
    EXPECT_FLOAT_EQ(full.DelayTime, 1.5f);
    EXPECT_EQ(full.DelayEvent, "e");
    EXPECT_TRUE(full.DelayAnimation);
    // Joins seven strings so that one comparison covers them; a value stored under the wrong key
    // changes the order of the pieces.
    EXPECT_EQ(full.SetAnimation + full.TriggerEvent + full.TriggerAudio + full.TriggerVFX + full.RoomAction +
                  full.CustomAction + full.CustomTarget,
              "walktmeowvrcx");
    EXPECT_EQ(full.SetSort, 7);
    EXPECT_FLOAT_EQ(full.MoveSpeed, 2.0f);
    EXPECT_FLOAT_EQ(full.Duration, 3.0f);
    EXPECT_TRUE(full.ToDelete && full.Flip);
    // Checks both coordinates at once: 10 * 1000 + 20 = 10020. Frames keep the pixels as written,
    // not screen fractions.
    EXPECT_EQ(full.From.x * 1000 + full.From.y, 10020);
    // A single number is a waypoint index instead of a position.
    EXPECT_EQ(full.To.waypoint, 4);

    const cutscene::ActorFrame& plain = *frames[1];
    EXPECT_EQ(plain.SetSort, 0);
    EXPECT_FLOAT_EQ(plain.DelayTime, -1.0f);
    EXPECT_FLOAT_EQ(plain.MoveSpeed, 1.0f);
    EXPECT_FLOAT_EQ(plain.Duration, -1.0f);
    EXPECT_FALSE(plain.To.IsGiven()) << "three numbers are no position";
    EXPECT_FALSE(plain.From.IsGiven()) << "nor are two strings";

    const cutscene::ActorFrame& huge = *frames[2];
    EXPECT_TRUE(huge.To.IsGiven());
    // The fraction is cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(huge.From.waypoint, 2) << "a waypoint index is read as an integer";
    // 1e12 does not fit in 32 bits. The signs are checked because a value that wrapped round could
    // come out on the wrong side of zero.
    EXPECT_GT(huge.To.x, 0) << "huge pixels are held within an integer";
    EXPECT_LT(huge.To.y, 0);
}

// --- the order of frames across tracks ---

struct OrderCase {
    const char* label;
    const char* actors; // the actor tables; "Actors" lists them as given in order
    const char* order;
    // Feeds DelayTime; a step of 0 keeps such waits from running out.
    float timerStep; // the frame timer's smoothed step
    // The step passed to Tick, which feeds the movements.
    float tickStep;
    std::vector<std::string> journal;
    // One tick after the last note in the rows that finish, since the end is seen on the tick
    // after the last frame is done.
    int finishedAt; // -1: never within the limit
};

class CutsceneOrder : public CutsceneTest, public ::testing::WithParamInterface<OrderCase> {};

// The row's list goes into the Actors table and the actor tables follow as globals, so a row can
// change the visiting order without touching the actors.
TEST_P(CutsceneOrder, FramesWaitStartAndEndInTurn) {
    const OrderCase& c = GetParam();
    ASSERT_TRUE(Load(std::string("Cutscene = { Actors = { ") + c.order + " } }\n" + c.actors));
    // Set after loading and before the first tick, so the waits count this step from the start.
    util::FrameTimer::Instance().dt = c.timerStep;
    EXPECT_EQ(RunToEnd(c.tickStep), c.finishedAt) << c.label;
    EXPECT_EQ(Journal::Lines(), c.journal) << c.label;
}

// Each frame names itself in SetAnimation ("+") and CustomAction ("-"): start and end in the journal.
#define FRAME(n) "SetAnimation = '" n "', CustomAction = '" n "'"

// Waits add up per tick: 0.5 at steps of 0.25 is over on tick 2. In the row where a wait follows
// an event, b fires on tick 3; a is visited after b, counts 0.25 on that same tick and starts on
// tick 4. In the movement row 0.25 at steps of 0.125 is used up by ticks 1 and 2, a1 ends on tick
// 3 and a2 can start on tick 4. Rows with -1 run into the limit of 40 ticks.
INSTANTIATE_TEST_SUITE_P(
    Table, CutsceneOrder,
    ::testing::Values(
        OrderCase{
            "one start and one end per track and tick",
            "a = { Type = 'probe', Frames = { {" FRAME("a1") "}, {" FRAME("a2") "}, {" FRAME("a3") "} } }",
            "'a'",
            0.0f,
            0.1f,
            {"1 +a1", "1 -a1", "2 +a2", "2 -a2", "3 +a3", "3 -a3"},
            4},
        OrderCase{"tracks are visited from the last: a later track's event reaches an earlier one at once",
                  "a = { Type = 'probe', Frames = { {" FRAME("a1") ", DelayEvent = 'go'} } }\n"
                                                                   "b = { Type = 'probe', Frames = { {" FRAME(
                                                                       "b1") ", TriggerEvent = 'go'} } }",
                  "'a', 'b'",
                  0.0f,
                  0.1f,
                  {"1 +b1", "1 -b1", "1 +a1", "1 -a1"},
                  2},
        OrderCase{"an earlier track's event reaches a later one on the next tick",
                  "a = { Type = 'probe', Frames = { {" FRAME("a1") ", DelayEvent = 'GO'} } }\n"
                                                                   "b = { Type = 'probe', Frames = { {" FRAME(
                                                                       "b1") ", TriggerEvent = 'go'} } }",
                  "'b', 'a'",
                  0.0f,
                  0.1f,
                  {"1 +b1", "1 -b1", "2 +a1", "2 -a1"},
                  3},
        OrderCase{"a wait counts the frame timer's step, also while the tick's own step is 0",
                  "a = { Type = 'probe', Frames = { {" FRAME("a1") ", DelayTime = 0.5} } }",
                  "'a'",
                  0.25f,
                  0.0f,
                  {"2 +a1", "2 -a1"},
                  3},
        OrderCase{"a wait starts counting once its event has fired",
                  "a = { Type = 'probe', Frames = { {" FRAME(
                      "a1") ", DelayTime = 0.5, DelayEvent = 'go'} } }\n"
                            "b = { Type = 'probe', Frames = { {" FRAME(
                                "b1") ", DelayTime = 0.75, TriggerEvent = 'go'} } }",
                  "'a', 'b'",
                  0.25f,
                  0.0f,
                  {"3 +b1", "3 -b1", "4 +a1", "4 -a1"},
                  5},
        OrderCase{"a movement ends on the tick its time runs out",
                  "a = { Type = 'probe', Frames = { {" FRAME(
                      "a1") ", To = { 512, 384 }, Duration = 0.25}, {" FRAME("a2") "} } }",
                  "'a'",
                  0.0f,
                  0.125f,
                  {"1 +a1", "3 -a1", "4 +a2", "4 -a2"},
                  5},
        OrderCase{"a frame that takes the actor away ends its track",
                  "a = { Type = 'probe', Frames = { {" FRAME("a1") ", ToDelete = true}, {" FRAME(
                      "a2") "} } }\n"
                            "b = { Type = 'probe', Frames = { {" FRAME("b1") ", DelayTime = 0.2}, {" FRAME(
                                "b2") "} } }",
                  "'a', 'b'",
                  0.1f,
                  0.1f,
                  {"1 +a1", "1 -a1", "2 +b1", "2 -b1", "3 +b2", "3 -b2"},
                  4},
        OrderCase{"a wait on the animation of an actor that counts no frames never ends",
                  "a = { Type = 'probe', Frames = { {" FRAME("a1") ", DelayAnimation = true} } }",
                  "'a'",
                  0.1f,
                  0.1f,
                  {},
                  -1},
        OrderCase{
            "an event that never fires holds its waiters, and the cut-scene, forever",
            "a = { Type = 'probe', Frames = { {" FRAME("a1") "}, {" FRAME("a2") ", DelayEvent = 'never'} } }",
            "'a'",
            0.1f,
            0.1f,
            {"1 +a1", "1 -a1"},
            -1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

#undef FRAME

TEST_F(CutsceneTest, TheFirstRecordOfAnEventStaysAndOneFiredEventReleasesEveryWaiter) {
    // Tracks are visited from the last, so on tick 1 both waiters are looked at before early
    // fires, and they are released on tick 2, w2 before w1. The track late fires the same event on
    // tick 2, when its 0.2 has run out at steps of 0.1.
    ASSERT_TRUE(Load(R"(
Cutscene = { Actors = { 'late', 'early', 'w1', 'w2' } }
late = { Type = 'probe', Frames = { { DelayTime = 0.2, TriggerEvent = 'go' } } }
early = { Type = 'probe', Frames = { { TriggerEvent = 'go' } } }
w1 = { Type = 'probe', Frames = { { DelayEvent = 'go', CustomAction = 'w1' } } }
w2 = { Type = 'probe', Frames = { { DelayEvent = 'go', CustomAction = 'w2' } } }
)"));
    util::FrameTimer::Instance().dt = 0.1f;
    EXPECT_EQ(RunToEnd(0.1f), 3);
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"2 -w2", "2 -w1"}));
    // Event names are matched in any letter case.
    ASSERT_TRUE(scene->HasEvent("GO"));
    EXPECT_EQ(scene->FindEvent("go")->track, scene->FindTrack("early")) << "the first record stays";
}

// --- movement ---

TEST_F(CutsceneTest, AMovementGoesInAStraightLineAndItsLastTickStaysPut) {
    // In screen fractions the way leads from (0.25, 0.5) to (0.75, 0.25). One step of 0.125 out of
    // 0.25 is half of it, which gives (0.5, 0.375) after the first tick.
    ASSERT_TRUE(Load(R"(
Cutscene = { Actors = { 'a' } }
a = { Type = 'probe', Frames = {
    { From = { 256, 384 }, To = { 768, 192 }, Duration = 0.25, SetSort = 5, Flip = true },
    { SetSort = 9 },
    { To = { 768, 192 }, Duration = -1, MoveSpeed = 3 } } }
)"));
    ProbeActor* a = Probe("a");
    ASSERT_NE(a, nullptr);
    // A key that no frame uses, so the 5 seen after the first tick can only come from the frame's
    // SetSort.
    a->SetSort(-3.0f);
    struct Step {
        float x, y, sort;
        bool flipped;
    };
    // Ticks of 1/8 s: the first frame moves on ticks 1 and 2 and is done on 3 without moving; the second
    // frame does not move, so its SetSort never applies; the third has nowhere to go and is done at once.
    const std::vector<Step> steps = {
        {0.5f, 0.375f, 5.0f, true},  {0.75f, 0.25f, 5.0f, true},  {0.75f, 0.25f, 5.0f, true},
        {0.75f, 0.25f, 5.0f, false}, {0.75f, 0.25f, 5.0f, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        scene->Tick(0.125f);
        EXPECT_NEAR(a->position.x, steps[i].x, 1e-5f) << "tick " << i + 1;
        EXPECT_NEAR(a->position.y, steps[i].y, 1e-5f) << "tick " << i + 1;
        EXPECT_EQ(a->sortKey, steps[i].sort) << "tick " << i + 1;
        // Flip is applied by each frame, also by those that do not move: the second frame leaves
        // it out, and the actor faces the normal way again from tick 4.
        EXPECT_EQ(a->flipped, steps[i].flipped) << "tick " << i + 1;
    }
    // The three frames took five ticks, 3 + 1 + 1, so the sixth is the first to find nothing left.
    scene->Tick(0.125f);
    EXPECT_TRUE(scene->IsFinished());
}

struct MoveCase {
    const char* label;
    // Lua keys added to a frame that already starts at From = { 256, 384 }.
    const char* frame;
    // The tick on which the frame's custom action is noted.
    int endsAt; // tick with steps of 1/8 s
    // Where the actor ends up, as a fraction of the screen width; 0.25 means that it never left
    // its start.
    float x;
};

class CutsceneMoves : public CutsceneTest, public ::testing::WithParamInterface<MoveCase> {};

// The custom action marks the end of the movement in the journal, and the cut-scene must be found
// finished exactly one tick later.
TEST_P(CutsceneMoves, TakeTheirDurationOrTheirDistanceOverTheirSpeed) {
    const MoveCase& c = GetParam();
    ASSERT_TRUE(Load(std::string("Cutscene = { Actors = { 'a' } }\n"
                                 "a = { Type = 'probe', Frames = { { From = { 256, 384 }, ") +
                     c.frame + ", CustomAction = 'end' } } }"));
    EXPECT_EQ(RunToEnd(0.125f), c.endsAt + 1) << c.label;
    EXPECT_EQ(Journal::Lines(), std::vector<std::string>{std::to_string(c.endsAt) + " -end"}) << c.label;
    EXPECT_NEAR(Probe("a")->position.x, c.x, 1e-5f) << c.label;
}

// Distance is measured in screen fractions: from 0.25 to 0.75 is 0.5, and over a MoveSpeed of 2 it
// takes 0.25 s, two steps, with the end on tick 3. One second is eight steps and ends on tick 9.
// In the last row the target is refused, so the Duration has nothing to time and the frame ends on
// tick 1.
INSTANTIATE_TEST_SUITE_P(
    Table, CutsceneMoves,
    ::testing::Values(
        MoveCase{"Duration wins", "To = { 768, 384 }, Duration = 0.25, MoveSpeed = 100", 3, 0.75f},
        MoveCase{"distance over MoveSpeed", "To = { 768, 384 }, MoveSpeed = 2", 3, 0.75f},
        MoveCase{"no speed and no duration: one second", "To = { 768, 384 }, MoveSpeed = 0", 9, 0.75f},
        MoveCase{"a target where the actor stands takes no time", "To = { 256, 384 }", 1, 0.25f},
        MoveCase{"a waypoint resolves to the origin", "To = 3, Duration = 0.25", 3, 0.0f},
        MoveCase{"zero or negative pixels are no target", "To = { -5, 0 }, Duration = 0.25", 1, 0.25f}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- drawing and ownership ---

TEST_F(CutsceneTest, StartedActorsDrawByTheirSortKeysAndThatOrderIsKept) {
    // The second frames wait for an event that never fires, so a, b and c have started but their
    // tracks stay open. The SetSort of 0 for a equals the default and leaves the key given below
    // alone.
    ASSERT_TRUE(Load(R"(
Cutscene = { Actors = { 'a', 'b', 'c', 'd', 'gone' } }
a = { Type = 'probe', FromData = 'a', Frames = { { SetSort = 0 }, { DelayEvent = 'never' } } }
b = { Type = 'probe', FromData = 'b', Frames = { { }, { DelayEvent = 'never' } } }
c = { Type = 'probe', FromData = 'c', Frames = { { }, { DelayEvent = 'never' } } }
d = { Type = 'probe', FromData = 'd', Frames = { { DelayEvent = 'never' } } }
gone = { Type = 'probe', FromData = 'gone', Frames = { { ToDelete = true } } }
)"));
    // Set after loading, since a new actor gets a key from the order of construction. The keys of
    // d and gone lie between those of the drawn actors, so their places in the sorted list can be
    // checked as well.
    Probe("a")->SetSort(10.0f);
    Probe("b")->SetSort(10.0f);
    Probe("c")->SetSort(-1.0f);
    Probe("d")->SetSort(5.0f);
    Probe("gone")->SetSort(6.0f);
    scene->Tick(0.1f);
    scene->Render(math::Vec2(), 1.0f);
    // d never started and gone was taken away; a and b keep their order on equal keys.
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"0 draw c", "0 draw a", "0 draw b"}));
    // Tracks that draw nothing are sorted too: -1, 5, 6, 10, 10.
    EXPECT_EQ(TrackNames(), (std::vector<std::string>{"c", "d", "gone", "a", "b"}));
    Journal::Lines().clear();
    scene->Render(math::Vec2(), 1.0f);
    // A second draw sorts a list that is already in order; a sort that did not keep equal keys in
    // place could swap a and b from one picture to the next.
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"0 draw c", "0 draw a", "0 draw b"}));
}

TEST_F(CutsceneTest, ExternalActorsAreNotTickedAndTakenAwayActorsNoLongerTick) {
    // The external probe gets a custom action because its tick count stays 0; without the note
    // nothing would show that its track ran at all.
    ASSERT_TRUE(Load(R"(
Cutscene = { Actors = { 'own', 'outside', 'gone' } }
own = { Type = 'probe', Frames = { { } } }
outside = { Type = 'outside', Frames = { { CustomAction = 'ran' } } }
gone = { Type = 'probe', Frames = { { ToDelete = true } } }
)"));
    for (int i = 0; i < 4; ++i)
        scene->Tick(0.1f);
    EXPECT_TRUE(scene->IsFinished());
    EXPECT_EQ(Probe("own")->ticks, 4) << "a finished cut-scene still ticks its actors";
    EXPECT_EQ(Probe("outside")->ticks, 0);
    // The actor still ticks on the tick that takes it away, and not on the three after it.
    EXPECT_EQ(Probe("gone")->ticks, 1);
    EXPECT_EQ(Journal::Lines(), std::vector<std::string>{"0 -ran"}) << "its frames still run";
    // Taking an actor away only stops it; the object lives on in its track, which is why its tick
    // count can still be read above.
    EXPECT_EQ(Journal::Destroyed(), 0);
    scene.reset();
    // The external actor object stands for something else; the object itself is the cut-scene's to free.
    EXPECT_EQ(Journal::Destroyed(), 3);
}

} // namespace
