// Smoke definitions and the smoke, particle-grid and flee-the-mouse room objects: bad files, the
// cross-fade between named states, the item that hides once its smoke is gone, grid hits and the
// pointer box.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "hom/actions/hom_flee_mouse.h"
#include "hom/actions/hom_fx_items.h"
#include "hom/actions/hom_smoke.h"
#include "test_actions_support.h"

namespace {

using rooms_test::LogCapture;

// Feeds small Lua files and hand-made time steps to smoke definitions, the room items that draw
// smoke and grids, and the sprite behaviour that reacts to the pointer. The smoke tests go from
// Load through Tick or Update to the public fields: the current generator, the next one during a
// cross-fade, and the one state name remembered until that fade ends. Screen size and pointer
// position are process-wide, so the fixture saves and restores them.
class SmokeTest : public actions_test::ActionsFixture {
protected:
    void SetUp() override {
        ActionsFixture::SetUp();
        std::filesystem::create_directories("effects");
        screenBefore = screen::values;
        mouseBefore = input::Mouse::Instance().position;
    }
    // Only the fields the tests touched go back: the application's listeners stay registered.
    void TearDown() override {
        screen::values = screenBefore;
        input::Mouse::Instance().position = mouseBefore;
        ActionsFixture::TearDown();
    }
    // Two states whose puffs live one cycle of exactly half a second.
    static std::string TwoStates(const std::string& defaultState) {
        // Equal FadeMin and FadeMax take the randomness out of puff life, so a fade of exactly 0.5
        // s can be expected. White against half-transparent red gives the blend numbers to check.
        // The third state, still, leaves out the rebirth counts and serves as a second target
        // while a fade runs.
        return "Smoke = { DefaultState = '" + defaultState +
               "', States = {\n"
               "  { Name = 'calm', TextureSet = 'mist', GenTime = 0.1, RebirthC = 1, XFadeBirthC = 1,"
               " FadeMin = 0.5, FadeMax = 0.5, Color = { 1, 1, 1, 1 } },\n"
               "  { Name = 'storm', TextureSet = 'mist', GenTime = 0.1, RebirthC = 1, XFadeBirthC = 1,"
               " FadeMin = 0.5, FadeMax = 0.5, Color = { 1, 0, 0, 0.5 }, MinSpeed = { 0.2, 0.1 },"
               " MaxSpeed = { 0.2, 0.1 } },\n"
               "  { Name = 'still', TextureSet = 'mist', GenTime = 0.1, FadeMin = 0.5, FadeMax = 0.5 } } }\n";
    }
    // Rounding in the float sum may add one tick, so callers must not rely on an exact tick count.
    static void Run(hom::HOMSmokeDef& smoke, float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            smoke.Tick(0.05f);
    }

    screen::ScreenValues screenBefore;
    math::Vec2 mouseBefore;
};

struct BadFileCase {
    const char* name;
    const char* text;
    // The complete list: each warning must be logged once and no others may appear. Paths are
    // written as effects/s.lua and swapped for the case's own file before the comparison.
    std::vector<const char*> warnings;
    int states;
};

TEST_F(SmokeTest, BadSmokeFilesAreLoggedAndLeaveNoState) {
    // The longest row expects four warnings: a has no texture set, b has a SetC of 0, c has a
    // FadeMin of 0, and the default a is then missing because it was rejected. The string 'junk'
    // adds no warning, and ok survives as the one state.
    const BadFileCase cases[] = {
        {"no table", "Fog = {}", {}, 0},
        {"not lua", "Smoke = { DefaultState = ", {}, 0},
        {"no default",
         "Smoke = { States = { { Name = 'mist', TextureSet = 'mist' } } }",
         {"Smoke file effects/s.lua does not contain any default state!!!"},
         1},
        {"states not a table",
         "Smoke = { DefaultState = 'mist', States = 3 }",
         {"Smoke file effects/s.lua does not contain any valid states!!!",
          "Smoke file effects/s.lua does not have any states!!!"},
         0},
        {"fade range upside down",
         "Smoke = { DefaultState = 'mist', States = { { Name = 'mist', TextureSet = 'mist', FadeMin = 3, "
         "FadeMax = 2 } } }",
         {"State info mist contains invalid data!!!", "Smoke file effects/s.lua does not have any states!!!"},
         0},
        {"no texture set, no pictures, no fade",
         "Smoke = { DefaultState = 'a', States = { { Name = 'a' }, { Name = 'b', TextureSet = 't', SetC = 0 "
         "},"
         " { Name = 'c', TextureSet = 't', FadeMin = 0 }, 'junk', { Name = 'ok', TextureSet = 't' } } }",
         {"State info a contains invalid data!!!", "State info b contains invalid data!!!",
          "State info c contains invalid data!!!",
          "Smoke file effects/s.lua default state not found among states!!!"},
         1},
        {"default not among the states",
         "Smoke = { DefaultState = 'fog', States = { { Name = 'mist', TextureSet = 'mist' } } }",
         {"Smoke file effects/s.lua default state not found among states!!!"},
         1},
        {"a name twice, in other case",
         "Smoke = { DefaultState = 'MIST', States = { { Name = 'mist', TextureSet = 'a' }, { Name = 'Mist', "
         "TextureSet = 'b' } } }",
         {},
         1},
    };
    int n = 0;
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own per case: the script state cache may keep what it ran.
        const std::string file = "effects/s" + std::to_string(n++) + ".lua";
        Write(file, c.text);
        LogCapture log;
        hom::HOMSmokeDef smoke;
        smoke.Load(file);
        EXPECT_EQ(smoke.stateCount, c.states);
        for (std::string line : c.warnings) {
            const size_t at = line.find("effects/s.lua");
            // 13 is the length of effects/s.lua; in the third case the text then names
            // effects/s2.lua. Messages that name a state instead of a file stay as they are.
            if (at != std::string::npos)
                line.replace(at, 13, file);
            EXPECT_EQ(log.Count(line), 1) << line;
        }
        EXPECT_EQ(log.Count("[MSG_WARNING]"), int(c.warnings.size()));
        // Ticking must also work on a definition that ended up with no state at all.
        Run(smoke, 0.5f);
    }
    // The first of two states of one name is kept, and names match without regard to case.
    Write("effects/s.lua", "Smoke = { DefaultState = 'MIST', States = { { Name = 'mist', TextureSet = 'a' }, "
                           "{ Name = 'Mist', TextureSet = 'b' } } }");
    hom::HOMSmokeDef smoke;
    smoke.Load("effects/s.lua");
    ASSERT_NE(smoke.current, nullptr);
    EXPECT_EQ(smoke.current->state->TextureSet, "a");
}

TEST_F(SmokeTest, AStateChangeCrossFadesTheOldPuffsAndKeepsOnlyTheLastAskedForMeanwhile) {
    Write("effects/two.lua", TwoStates("calm"));
    hom::HOMSmokeDef smoke;
    smoke.Load("effects/two.lua");
    ASSERT_NE(smoke.current, nullptr);
    EXPECT_EQ(smoke.current->state->Name, "calm");
    Run(smoke, 0.3f);
    ASSERT_FALSE(smoke.current->puffs.empty());
    // Kept to watch the outgoing generator after SetState. smoke.current owns it, so the pointer
    // is good only until the cross-fade ends and the next generator takes its place.
    hom::HOMSmokeGenerator* calm = smoke.current.get();

    smoke.SetState("STORM");
    ASSERT_NE(smoke.next, nullptr);
    EXPECT_EQ(smoke.next->fadeMode, 1);
    EXPECT_TRUE(calm->IsFadingOut());
    EXPECT_FLOAT_EQ(calm->crossFade.duration, 0.5f);
    for (const auto& puff : calm->puffs) {
        EXPECT_EQ(puff->cyclesLeft, 0) << "XFadeBirthC 1 leaves no rebirth";
        EXPECT_FLOAT_EQ(puff->drift.x, 0.2f) << "old puffs drift as the new state does";
    }
    const size_t oldPuffs = calm->puffs.size();
    // Half of the 0.5 s fade: green goes from 1 towards 0 and stands at 0.5, alpha goes from 1
    // towards 0.5 and stands at 0.75.
    smoke.Tick(0.25f);
    EXPECT_LE(calm->puffs.size(), oldPuffs) << "no new puffs while fading out";
    for (const auto& puff : calm->puffs) {
        EXPECT_NEAR(puff->green, 0.5f, 0.01f) << "half-way from white to red";
        EXPECT_NEAR(puff->alpha, 0.75f, 0.01f);
    }
    EXPECT_TRUE(smoke.IsActive());

    // Three requests during a running fade share a single slot, and the last one wins. The second
    // names no state of the file.
    smoke.SetState("calm");
    smoke.SetState("nothing");
    smoke.SetState("still");
    EXPECT_TRUE(smoke.pending);
    EXPECT_EQ(smoke.pendingState, "still");
    ASSERT_NE(smoke.next, nullptr);
    EXPECT_EQ(smoke.next->state->Name, "storm") << "applied only after the cross-fade";

    // About 0.25 s of fade is left, some five ticks; the limit of 40 makes an endless fade fail
    // instead of hanging. The loop stops right after the tick that swaps the generators, so the
    // checks below show that the remembered state starts in that same tick.
    for (int i = 0; i < 40 && smoke.current->state->Name == "calm"; ++i)
        smoke.Tick(0.05f);
    ASSERT_NE(smoke.current, nullptr);
    EXPECT_EQ(smoke.current->state->Name, "storm");
    ASSERT_NE(smoke.next, nullptr) << "the remembered state started once the first cross-fade ended";
    EXPECT_EQ(smoke.next->state->Name, "still");
    EXPECT_FALSE(smoke.pending);
}

TEST_F(SmokeTest, TheSmokeItemHidesOnceAnUnknownStateHasFadedAndShowsAgainOnAKnownOne) {
    Write("effects/two.lua", TwoStates("calm"));
    auto* item = new hom::HOMSmokeItem(room.get());
    // The image name doubles as the smoke file name, without folder or extension: two stands for
    // effects/two.lua.
    item->Init("chimney", "two", 100, 100, 50, 50, 0, "");
    room->items.Add(item);
    EXPECT_EQ(item->GetKindName(), "smoke");
    ASSERT_NE(item->smoke, nullptr);
    EXPECT_EQ(item->GetImage(), "two");
    for (int i = 0; i < 6; ++i)
        item->Update(0.05f);
    EXPECT_TRUE(item->visible);

    // From here on the image name asks for a state. GetImage returns even an unknown name, while
    // the smoke fades out with nothing to follow it.
    item->SetImage("gone");
    EXPECT_EQ(item->GetImage(), "gone");
    for (int i = 0; i < 30 && item->visible; ++i)
        item->Update(0.05f);
    EXPECT_FALSE(item->visible) << "hidden once the last puff died";
    EXPECT_FALSE(item->smoke->IsActive());

    item->SetImage("storm");
    // Shown at once, before any update; the update that follows must not hide it again.
    EXPECT_TRUE(item->visible);
    item->Update(0.05f);
    EXPECT_TRUE(item->visible);
    EXPECT_TRUE(item->smoke->IsActive());
    EXPECT_EQ(item->smoke->current->state->Name, "storm");

    // A file without any usable state shows nothing until a state is named.
    Write("effects/empty.lua", "Smoke = {}");
    auto* bare = new hom::HOMSmokeItem(room.get());
    bare->Init("bare", "", 0, 0, 10, 10, 0, "empty");
    room->items.Add(bare);
    bare->Update(0.05f);
    EXPECT_FALSE(bare->visible);
}

TEST_F(SmokeTest, AGraphFXItemIsHitWithinTenScreenPixelsOfAGridLine) {
    screen::SetScreenSize(800, 600);
    Write("effects/lines.lua", "SFXGridData = { Looping = 1 }\nSFXGrid = { { Progress = 1, Lines = { "
                               "{ From = { 0.2, 0.5 }, To = { 0.8, 0.5 } } } } }\n");
    auto* item = new hom::HOMGraphFXItem(room.get());
    item->Init("sparks", "effects/lines.lua", 0, 0, 10, 10, 0, "");
    room->items.Add(item);
    EXPECT_EQ(item->GetKindName(), "graphfx");
    ASSERT_EQ(item->grids.GetGridCount(), 1);
    const float reach = 10.0f / 600.0f;
    // The line runs from x 0.2 to 0.8 at y 0.5, and the reach is 10 / 600, about 0.0167. The
    // fourth point lies 0.015 past the right end and must hit; 10 / 800 would be 0.0125 and miss,
    // so screen height is the unit on both axes.
    const std::pair<math::Vec2, bool> cases[] = {
        {{0.5f, 0.5f}, true},
        {{0.5f, 0.5f + reach * 0.95f}, true},
        {{0.5f, 0.5f - reach * 1.05f}, false},
        {{0.8f + reach * 0.9f, 0.5f}, true},
        {{0.1f, 0.5f}, false},
    };
    for (const auto& [point, hit] : cases)
        EXPECT_EQ(item->HitTest(point), hit) << point.x << ", " << point.y;
    item->visible = false;
    EXPECT_FALSE(item->HitTest(math::Vec2(0.5f, 0.5f)));
    item->visible = true;
    item->active = false;
    EXPECT_FALSE(item->HitTest(math::Vec2(0.5f, 0.5f)));
}

TEST_F(SmokeTest, AFleeMouseSpriteLeavesWhenThePointerComesNear) {
    // The factory creates behaviours by type name, so the types are registered before Create is
    // called.
    hom::HOMSysOpt::Instance()->RegisterTypes();
    hom::HOMAnimObject sprite;
    sprite.position = math::Vec2(0.5f, 0.5f);
    sprite.size = math::Vec2(0.1f, 0.1f);
    std::unique_ptr<hom::HOMAnimBehaviour> flee =
        hom::HOMAnimBehaviourFactory::Instance().Create("FLEE_MOUSE", &sprite);
    ASSERT_NE(flee, nullptr);
    // With position 0.5 and size 0.1, the pointer counts as near at 0.451 and 0.659 but not at
    // 0.44 or 0.67. Being outside on one axis is enough to miss, as (0.44, 0.5) shows.
    const std::pair<math::Vec2, bool> cases[] = {
        {{0.451f, 0.451f}, true}, {{0.659f, 0.659f}, true}, {{0.55f, 0.55f}, true},
        {{0.44f, 0.5f}, false},   {{0.5f, 0.67f}, false},   {{0.1f, 0.1f}, false},
    };
    for (const auto& [mouse, leaves] : cases) {
        SCOPED_TRACE(std::to_string(mouse.x) + ", " + std::to_string(mouse.y));
        input::Mouse::Instance().position = mouse;
        // Tick gets the remaining wait by reference and answers by shortening it: 3 s drop to 0.01
        // s when the pointer is near. The return value is false either way, so the wait is what
        // tells the cases apart.
        float wait = 3.0f;
        EXPECT_FALSE(flee->Tick(0.1f, wait));
        EXPECT_FLOAT_EQ(wait, leaves ? 0.01f : 3.0f);
    }
    // A sprite on its way is left alone.
    input::Mouse::Instance().position = math::Vec2(0.55f, 0.55f);
    // A wait of 0 stands for a sprite already moving. Tick must not raise it to 0.01, even with
    // the pointer inside the box.
    float moving = 0.0f;
    EXPECT_FALSE(flee->Tick(0.1f, moving));
    EXPECT_FLOAT_EQ(moving, 0.0f);
}

} // namespace
