// Switch groups: the trigger specs, the group step's sign and wrap, steps that wait for the trigger's
// animation, the start from the triggers, the hint over triggers, and the rotating kind's queued turns.
#include <gtest/gtest.h>

#include "test_combi_support.h"

namespace {

using combi_test::CombiFixture;
using combi_test::HoldingAnim;
using combi_test::RotGame;
using combi_test::SwitchGame;
using Steps = std::vector<std::pair<std::string, int>>;

// A step list is split at commas and each entry is trimmed. An entry without a count moves its
// group by 1, whichever side of the colon is blank, so ":x" and "a:" give x and a one step each. A
// count that is there but isn't a number reads as 0, as in "a:abc", and does not fall back to 1.
// Blank entries drop out, so ",,", which holds nothing else, gives an empty list.
TEST(CombiSwitchSpec, StepsParseFromTheBracketedList) {
    struct Case {
        const char* inner;
        Steps steps;
    };
    const Case cases[] = {
        {"ringA:1,ringB:-2,ringC", {{"ringA", 1}, {"ringB", -2}, {"ringC", 1}}},
        {" a : 3 , , b ", {{"a", 3}, {"b", 1}}},
        {":x", {{"x", 1}}},
        {"a:", {{"a", 1}}},
        {"a:abc,b:+4", {{"a", 0}, {"b", 4}}},
        {",,", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        EXPECT_EQ(hom::HOMMinigameCombiSwitch::ParseSteps(c.inner), c.steps);
    }
}

// The result lies in 0 to variations - 1 for negative values too. C++'s % keeps the sign, so -6 %
// 4 is -2, and one more 4 has to be added to reach the expected 2. The value is 64-bit:
// -2147483649 lies just below the 32-bit range and still wraps to 3. One or zero variations give
// 0, and zero must not reach the division.
TEST(CombiSwitchSpec, WrapKeepsEveryStepInsideTheVariations) {
    struct Case {
        int64_t value;
        int variations;
        int expected;
    };
    const Case cases[] = {
        {0, 4, 0},  {-4, 4, 0}, {-8, 4, 0},
        {4, 4, 0},  {-1, 4, 3}, {5, 4, 1},
        {-6, 4, 2}, {3, 4, 3},  {-2147483649LL, 4, 3},
        {7, 1, 0},  {7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.variations));
        EXPECT_EQ(hom::HOMMinigameCombiSwitch::Wrap(c.value, c.variations), c.expected);
    }
}

// A lid (4 variations) moving ringA by 1, ringB by -2 and ringC by 1; a key (4 variations) moving ringC by
// 1; three rings of 4.
const std::vector<std::string> kRows = {
    "Item = 'lid', VariationC = 4, CustomData = 'lid[ringA:1,ringB:-2,ringC]'",
    "Item = 'key', VariationC = 4, CustomData = 'key[ringC]'",
    "Item = 'ra', VariationC = 4, CustomData = 'ringA'",
    "Item = 'rb', VariationC = 4, CustomData = 'RINGB'",
    "Item = 'rc', VariationC = 4, CustomData = 'ringC'",
};
// The rows name the items without a number, while the room items carry the number of their first
// picture. Variation 0 therefore shows "_001" and variation 2 shows "_003".
const std::vector<std::string> kItems = {"lid_001", "key_001", "ra_001", "rb_001", "rc_001"};

class CombiSwitchTest : public CombiFixture {
protected:
    // The game class and the record's type are chosen separately, so tests of the rotating kind
    // pass both RotGame and "combi_switchrot".
    template <typename T = SwitchGame>
    T* Game(const std::string& fields, const std::string& type = "combi_switch") {
        return Make<T>(type, kRows, fields, kItems);
    }
    // The index follows the order of the bracketed rows: 0 is the lid and 1 is the key.
    static hom::HOMCombiTrigger& Trigger(hom::HOMMinigameCombiSwitch& game, size_t i) {
        return *game.triggers[i];
    }
};

// CustomData decides what a row becomes: a name with a bracketed list makes a trigger, a bare
// group name makes a switch. The five rows split into two triggers and three switches, and each
// list keeps row order.
TEST_F(CombiSwitchTest, TriggersAndSwitchesComeFromTheirCustomData) {
    SwitchGame* game = Game("");
    ASSERT_EQ(game->triggers.size(), 2u);
    EXPECT_EQ(Trigger(*game, 0).item, Item("lid_001"));
    EXPECT_EQ(Trigger(*game, 0).steps, (Steps{{"ringA", 1}, {"ringB", -2}, {"ringC", 1}}));
    ASSERT_EQ(game->switches.size(), 3u);
    EXPECT_EQ(game->switches[0]->item, Item("ra_001"));
    EXPECT_FALSE(game->UsesVariationSprites());
}

// Each rejected row is dropped by itself and the rest still load. The log must hold each warning
// once, in a line that also names the module.
TEST_F(CombiSwitchTest, BadEntriesAreSkippedWithTheirWarnings) {
    rooms_test::LogCapture log;
    SwitchGame* game = Make<SwitchGame>("combi_switch",
                                        {"Item = 'flat', VariationC = 1, CustomData = 'ringA'",
                                         "Item = 'bare', VariationC = 3",
                                         "Item = 'ghost', VariationC = 3, CustomData = 'ghost[ringA]'",
                                         "Item = 'open', VariationC = 3, CustomData = 'lid[ring:'",
                                         "Item = 'ra', VariationC = 3, CustomData = 'lid[:x]'"},
                                        "", {"open_001", "ra_001"});
    const char* warnings[] = {
        "Item flat does not have enough variations for combination minigame!!!",
        "Item bare does not have valid CustomData for switched combination minigame!!!",
        "Warning! Could not find trigger item ghost_001 in room!!!",
    };
    for (const char* warning : warnings) {
        EXPECT_EQ(log.Count(warning), 1) << warning;
        EXPECT_NE(log.Find(warning).find("hom_minigame_combi_switch"), std::string::npos);
    }
    // "lid[ring:" has no closing bracket: a switch of group "lid[ring:". "lid[:x]" is a trigger of group x.
    ASSERT_EQ(game->switches.size(), 1u);
    EXPECT_EQ(game->switches[0]->name, "open");
    ASSERT_EQ(game->triggers.size(), 1u);
    EXPECT_EQ(game->triggers[0]->steps, (Steps{{"x", 1}}));
    game->Start();
    // Group x has no switch, so the click turns the trigger and its step moves nothing. The one
    // switch stays at 0.
    EXPECT_EQ(Click(*game, Item("ra_001")), 1);
    Settle(*game, 0.1f, 2);
    EXPECT_EQ(game->switches[0]->current, 0);
}

// A click turns the trigger at once but leaves its group step pending. A later Tick applies the
// step, and does so once the trigger's item is no longer animating.
TEST_F(CombiSwitchTest, AGroupStepWaitsForTheTriggerToStopAnimating) {
    SwitchGame* game = Game("Params = 'InitialVariation=1'");
    auto* anim = new HoldingAnim(game);
    // The game owns the animation from here on. The raw pointer is kept to change the held names
    // and is valid as long as the game keeps this animation.
    game->itemAnim.reset(anim);
    game->Start();
    EXPECT_EQ(Currents(*game), (std::vector<int>{0, 0, 0}));
    anim->held.insert("lid_001");
    // Animating: the click is handled without effect.
    EXPECT_EQ(Click(*game, Item("lid_001")), 3);
    anim->held.clear();
    EXPECT_EQ(Click(*game, Item("lid_001")), 1);
    EXPECT_EQ(Trigger(*game, 0).current, 1);
    EXPECT_TRUE(Trigger(*game, 0).pending);
    // The hold begins between the click and the first Tick, which is the gap in which a pending
    // step has to wait.
    anim->held.insert("lid_001");
    game->Tick(0.1f);
    EXPECT_EQ(Currents(*game), (std::vector<int>{0, 0, 0}));
    anim->held.clear();
    game->Tick(0.1f);
    EXPECT_FALSE(Trigger(*game, 0).pending);
    // ringA +1, ringB -2 (case ignored), ringC +1.
    EXPECT_EQ(Currents(*game), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(Item("rb_001")->image, "rb_003");
    EXPECT_EQ(Item("lid_001")->image, "lid_002");
    // No item events and no list refresh for trigger turns.
    EXPECT_TRUE(game->events.empty());
    // A switch itself takes no clicks.
    EXPECT_EQ(Click(*game, Item("ra_001")), 0);
}

// The rings start as if each trigger had been turned from 0 to its start variation, so turning
// both triggers back to 0 also brings the rings to 0. Six seeds try different starts.
TEST_F(CombiSwitchTest, TurningEveryTriggerBackToZeroSolves) {
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        util::SeedRand(uint32_t(seed));
        // The old game goes before the room, because its triggers and switches point at the room's
        // items.
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        SwitchGame* game = Game("");
        game->Start();
        EXPECT_NE(Trigger(*game, 0).current, 0);
        EXPECT_NE(Trigger(*game, 1).current, 0);
        const int lid = Trigger(*game, 0).current;
        const int key = Trigger(*game, 1).current;
        // The 8 keeps the ringB term from going negative, since lid is at most 3. With lid 3 and
        // key 2 the rings stand at 3, (8 - 6) % 4 = 2 and 5 % 4 = 1.
        EXPECT_EQ(Currents(*game), (std::vector<int>{lid % 4, (8 - 2 * lid) % 4, (lid + key) % 4}));
        // The hint turns one trigger back to 0; two hints solve the rings.
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(game->Hint(0), 2);
            // A hint queues its clicks, so they have to run out before the next hint is asked for.
            Settle(*game);
        }
        EXPECT_EQ(game->Hint(0), 0);
        EXPECT_EQ(Currents(*game), (std::vector<int>{0, 0, 0}));
        // CheckDone returns false here although the game is already marked done, so a false result
        // does not mean unsolved.
        EXPECT_FALSE(game->CheckDone());
        EXPECT_TRUE(game->done);
    }
}

// One turn of a four-way trigger is 360 / 4 = 90 degrees. StaticTriggers wins over RotateTriggers:
// with both set the rotation stays 0 and no picture is set.
TEST_F(CombiSwitchTest, RotatingAndStaticTriggersShowTheirTurnOrNothing) {
    struct Case {
        const char* params;
        float rotation; // after a turn from variation 0 of 4 to 1
        const char* image;
    };
    const Case cases[] = {
        {"InitialVariation=1", 0.0f, "lid_002"},
        {"InitialVariation=1|RotateTriggers=1", 90.0f, ""},
        {"InitialVariation=1|RotateTriggers=1|StaticTriggers=1", 0.0f, ""},
        {"InitialVariation=1|StaticTriggers=1", 0.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        SwitchGame* game = Game(std::string("Params = '") + c.params + "'");
        game->Start();
        EXPECT_EQ(Click(*game, Item("lid_001")), 1);
        EXPECT_FLOAT_EQ(Item("lid_001")->rotation, c.rotation);
        EXPECT_EQ(Item("lid_001")->image, c.image);
    }
}

TEST_F(CombiSwitchTest, RotatingKindQueuesItsTurnsAtItsSpeed) {
    RotGame* game = Game<RotGame>("Params = 'InitialVariation=1|RotateSpeed=90'", "combi_switchrot");
    EXPECT_FLOAT_EQ(game->rotateSpeed, 90.0f);
    game->Start();
    EXPECT_EQ(Click(*game, Item("lid_001")), 1);
    game->Tick(0.01f); // the lid's group steps queue the turns
    EXPECT_EQ(Currents(*game), (std::vector<int>{1, 2, 1}));
    ASSERT_EQ(game->turns.size(), 3u);
    // Switches keep their first image and turn.
    EXPECT_EQ(Item("rb_001")->image, "rb_001");
    // Half a second at 90 degrees a second gives 45. The earlier 0.01 s frame queued the turns
    // without advancing them, or the angle would be 45.9.
    game->Tick(0.5f);
    EXPECT_NEAR(Item("ra_001")->rotation, 45.0f, 0.01f);
    // A turning switch takes no click; a second lid turn arrives while ringA turns and is dropped.
    hom::HOMGameItem ra(Item("ra_001"));
    EXPECT_EQ(game->TurnSwitch(ra, false), 0);
    EXPECT_EQ(Click(*game, Item("lid_001")), 1);
    game->Tick(0.01f);
    EXPECT_EQ(Trigger(*game, 0).current, 2);
    // The lid now stands at 2 while the rings keep the values of its first turn. A dropped step is
    // not made up later.
    EXPECT_EQ(Currents(*game), (std::vector<int>{1, 2, 1}));
    // Four seconds cover the longest turn, ringB's 180 degrees, which takes two.
    Settle(*game, 0.1f, 40);
    EXPECT_TRUE(game->turns.empty());
    EXPECT_FLOAT_EQ(Item("ra_001")->rotation, 90.0f);
    EXPECT_FLOAT_EQ(Item("rb_001")->rotation, 180.0f);
    // The key moves ringC once the lid's turns are over.
    EXPECT_EQ(Click(*game, Item("key_001")), 1);
    Settle(*game, 0.1f, 40);
    EXPECT_EQ(Currents(*game), (std::vector<int>{1, 2, 2}));
    EXPECT_FLOAT_EQ(Item("rc_001")->rotation, 180.0f);
}

// The sign of the speed is ignored, so -45 becomes 45, while 10 is too slow and is replaced by the
// default 180. Start sets each ring straight to its variation's angle, 90 degrees per step, and
// queues no turn.
TEST_F(CombiSwitchTest, RotatingKindPlacesItsStartAtOnceAndMendsItsSpeed) {
    struct Case {
        const char* params;
        float speed;
    };
    const Case cases[] = {{"", 180.0f}, {"RotateSpeed=-45", 45.0f}, {"RotateSpeed=10", 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        util::SeedRand(3);
        RotGame* game =
            Game<RotGame>(*c.params ? std::string("Params = '") + c.params + "'" : "", "combi_switchrot");
        EXPECT_FLOAT_EQ(game->rotateSpeed, c.speed);
        game->Start();
        EXPECT_TRUE(game->turns.empty());
        for (const auto& sw : game->switches) {
            EXPECT_FLOAT_EQ(sw->item->rotation, float(sw->current) * 90.0f);
        }
    }
}

TEST_F(CombiSwitchTest, SolveAndStopLeaveNoTurnBehind) {
    RotGame* game = Game<RotGame>("Params = 'InitialVariation=1'", "combi_switchrot");
    game->Start();
    Click(*game, Item("lid_001"));
    game->Tick(0.01f);
    ASSERT_FALSE(game->turns.empty());
    // Solving begins while the rings still turn, when an ordinary lid step would be dropped.
    // Ending with every ring at 0 shows that no step was lost on the way.
    game->Solve();
    Settle(*game, 0.1f, 40);
    EXPECT_EQ(Currents(*game), (std::vector<int>{0, 0, 0}));
    EXPECT_FLOAT_EQ(Item("ra_001")->rotation, 0.0f);
    Click(*game, Item("lid_001"));
    game->Tick(0.01f);
    game->Stop();
    EXPECT_TRUE(game->turns.empty());
    // Stop empties the switch list as well, so a switch must not be looked up after it.
    EXPECT_TRUE(game->switches.empty());
}

} // namespace
