// The switch lock: switches by numbered or listed images, start variations, the step directions, the
// dial lock and the events its turns fire, the hint's clicks, solving and the bad data it survives.
#include <gtest/gtest.h>

#include "ui/sprite_set.h"

#include "test_combi_support.h"

namespace {

using combi_test::CombiFixture;
using combi_test::LockGame;

// Three switches of 4 variations: gear_001, cog_001, pin_001.
const std::vector<std::string> kThree = {"Item = 'gear', VariationC = 4", "Item = 'cog', VariationC = 4",
                                         "Item = 'pin', VariationC = 4"};
// Same order as kThree, with _001 added to each entry's name. The hint test takes an item's index
// here as its switch's list position, so the two lists must stay in step.
const std::vector<std::string> kThreeItems = {"gear_001", "cog_001", "pin_001"};

// Stands in for the room and records which texts the game asked to show, so a test can check them
// without any display.
class ShowingRoom : public hom::HOMRoom {
public:
    // Keeps the text id and drops the other two arguments; the order of calls is kept, so back()
    // is the latest message.
    void ShowMessage(const std::string& textId, float, int) override { shown.push_back(textId); }
    std::vector<std::string> shown;
};

class CombiLockTest : public CombiFixture {
protected:
    // Builds the lock under test, by default with the three switches. A test that builds several
    // in a loop clears games before it replaces the room, so the old game is gone before the room
    // it was made with.
    LockGame* Lock(const std::string& fields, const std::vector<std::string>& rows = kThree,
                   const std::vector<std::string>& items = kThreeItems) {
        return Make<LockGame>("combi", rows, fields, items);
    }
    // The sprite set is a singleton, so entries added by one test would otherwise still be found
    // by the next and make a missing image look usable.
    void TearDown() override {
        ui::SpriteSet::ResetForTests();
        CombiFixture::TearDown();
    }
    // A sprite-set entry: what a listed image must be without a renderer.
    static void AddSprite(const std::string& name) {
        // Set before the entry is added, since the name.png passed below is not a file the test
        // provides.
        ui::SpriteSet::Instance().deferredLoading = true;
        ui::SpriteSet::Instance().AddSprite(name, name + ".png", 1, 0, false, false, 0, 0, false, -1, false);
    }
};

TEST_F(CombiLockTest, SwitchesComeFromTheListWithTheirNumberedItems) {
    LockGame* game = Lock("");
    ASSERT_EQ(game->switches.size(), 3u);
    EXPECT_EQ(game->switches[1]->name, "cog");
    EXPECT_EQ(game->switches[1]->item, Item("cog_001"));
    EXPECT_EQ(game->switches[1]->variations, 4);
    EXPECT_FALSE(game->customImages);
    EXPECT_EQ(game->kindCode, 3);
}

// Variation 0 is the correct one, so a random start that drew it would hand the player a solved
// switch.
TEST_F(CombiLockTest, RandomStartsNeverShowTheCorrectVariation) {
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded before the game is built and started, so a failing draw can be repeated from the
        // traced seed.
        util::SeedRand(uint32_t(seed));
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        // With 2 variations the only wrong index is 1, so gear's start is certain whatever the
        // seed, while cog may start at 1, 2 or 3.
        LockGame* game = Lock("", {"Item = 'gear', VariationC = 2", "Item = 'cog', VariationC = 4"},
                              {"gear_001", "cog_001"});
        game->Start();
        EXPECT_EQ(game->switches[0]->current, 1);
        EXPECT_GE(game->switches[1]->current, 1);
        EXPECT_EQ(Item("gear_001")->image, "gear_002");
        // Indexes count from 0 and image numbers from 1: a current of 2 shows cog_003.
        EXPECT_EQ(Item("cog_001")->image, "cog_00" + std::to_string(game->switches[1]->current + 1));
    }
}

// InitialVariation counts from 1 and current from 0. A parameter within 1 to 4 wins over the
// entry; one outside that range falls back to the entry, and if that is unusable too the start is
// random.
TEST_F(CombiLockTest, StartVariationFromTheParameterElseTheEntry) {
    struct Case {
        const char* param;
        const char* entry;
        int expected; // -1: random, never 0
    };
    // For example, parameter 4 with entry 2 gives index 3, but parameter 9 with entry 3 gives
    // index 2. The 1e30 row is a number far beyond int range, which must also fall back to the
    // entry: 2 becomes index 1.
    const Case cases[] = {
        {"", "", -1},
        {"InitialVariation=3", "", 2},
        {"InitialVariation=4", "InitialVariation = 2", 3},
        {"InitialVariation=0", "InitialVariation = 2", 1},
        {"InitialVariation=9", "InitialVariation = 3", 2},
        {"InitialVariation=9", "InitialVariation = 7", -1},
        {"Param1 = 'InitialVariation', Value1 = 1e30", "InitialVariation = 2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " / " + c.entry);
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        // The comma is added only when there is an entry text to follow it.
        const std::string entry =
            std::string("Item = 'gear', VariationC = 4") + (*c.entry ? ", " : "") + c.entry;
        const std::string param = c.param;
        // The Param1 row is already written as separate fields and goes in as it is; the others
        // are wrapped in a Params string.
        const std::string fields =
            param.empty() || param.rfind("Param1", 0) == 0 ? param : "Params = '" + param + "'";
        LockGame* game = Lock(fields, {entry}, {"gear_001"});
        game->Start();
        // A random start can only be checked for not being the correct index 0.
        if (c.expected < 0) {
            EXPECT_GE(game->switches[0]->current, 1);
        } else {
            EXPECT_EQ(game->switches[0]->current, c.expected);
        }
    }
}

// A click steps forwards unless something flips it: ReverseDirection, an odd list position under
// AlternateDirection, or an alt click. Two flips cancel out, so AlternateDirection with
// ReverseDirection moves position 1 forwards again.
TEST_F(CombiLockTest, ClicksStepByDirectionParityAndAltClick) {
    struct Case {
        const char* params;
        int index; // switch at list position
        bool alt;
        int expected; // from variation 1 of 4
    };
    // All rows start at index 1, so a step forwards gives 2 and a step backwards gives 0, which
    // tells the two directions apart.
    const Case cases[] = {
        {"InitialVariation=2", 0, false, 2},
        {"InitialVariation=2", 1, false, 2},
        {"InitialVariation=2|AltClick=1", 0, true, 0},
        {"InitialVariation=2|ReverseDirection=1", 0, false, 0},
        {"InitialVariation=2|AlternateDirection=1", 0, false, 2},
        {"InitialVariation=2|AlternateDirection=1", 1, false, 0},
        {"InitialVariation=2|AlternateDirection=1|ReverseDirection=1", 1, false, 2},
        {"InitialVariation=2|AlternateDirection=1|AltClick=1", 1, true, 2},
        {"InitialVariation=2|AlternateDirection=1|AltClick=1", 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.params) + " at " + std::to_string(c.index) + (c.alt ? " alt" : ""));
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        LockGame* game = Lock(std::string("Params = '") + c.params + "'");
        game->Start();
        hom::HOMItem* item = game->switches[size_t(c.index)]->item;
        // A return of 1 means the click was used, 0 that it was not.
        EXPECT_EQ(c.alt ? Alt(*game, item) : Click(*game, item), 1);
        EXPECT_EQ(game->switches[size_t(c.index)]->current, c.expected);
        // One event per step, named after the item: + when the switch lands on the correct
        // variation 0, - otherwise. Going from 1 back to 0 on gear gives +gear_001.
        EXPECT_EQ(game->events, (std::vector<std::string>{(c.expected == 0 ? "+" : "-") + item->name}));
    }
}

TEST_F(CombiLockTest, WrapsBothWaysAndRefusesWhatItShould) {
    // All three switches start at index 3, the last of 4, so one step forwards wraps gear to 0.
    LockGame* game = Lock("Params = 'InitialVariation=4|AltClick=1|LockCorrect=1'");
    game->Start();
    hom::HOMItem* gear = Item("gear_001");
    EXPECT_EQ(Click(*game, gear), 1);
    EXPECT_EQ(game->switches[0]->current, 0);
    // Correct and locked: the click is not used, and an alt click is refused too.
    EXPECT_EQ(Click(*game, gear), 0);
    EXPECT_EQ(Alt(*game, gear), 0);
    // The lock holds only the switch that is correct: cog is still at 3 and steps back to 2.
    EXPECT_EQ(Alt(*game, Item("cog_001")), 1);
    EXPECT_EQ(game->switches[1]->current, 2);
    // Neither a switch nor an item.
    AddItem("stray");
    EXPECT_EQ(Click(*game, Item("stray")), 0);
    EXPECT_EQ(Click(*game, nullptr), 0);
}

// Without AltClick=1 an alt click is reported as unused and must leave the variation alone.
TEST_F(CombiLockTest, AltClickIsOffUnlessAsked) {
    LockGame* game = Lock("Params = 'InitialVariation=2'");
    game->Start();
    EXPECT_EQ(Alt(*game, Item("gear_001")), 0);
    EXPECT_EQ(game->switches[0]->current, 1);
}

TEST_F(CombiLockTest, SolvedByClicksCompletesAndAClickOutsideEndsTheDelay) {
    auto* showing = new ShowingRoom();
    // The recording room has to be in place before the lock is built. The room pointer owns it, so
    // showing stays valid until room is replaced.
    room.reset(showing);
    LockGame* game = Lock("Params = 'InitialVariation=4', ClickContinue = true",
                          {"Item = 'gear', VariationC = 4"}, {"gear_001"});
    game->Start();
    EXPECT_FALSE(game->CheckDone());
    EXPECT_EQ(Click(*game, Item("gear_001")), 1);
    // The call that finds the lock solved sets done and won and starts the end delay, but returns
    // false until that delay is over.
    EXPECT_FALSE(game->CheckDone());
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(game->won);
    EXPECT_TRUE(game->IsEnding());
    // The end delay shows it as well.
    ASSERT_FALSE(showing->shown.empty());
    EXPECT_EQ(showing->shown.back(), "CLICK_TO_CONTINUE");
    // During the end delay the solved switch must not move, or the finished lock would be seen
    // turning wrong again.
    EXPECT_EQ(Click(*game, Item("gear_001")), 0);
    EXPECT_EQ(game->switches[0]->current, 0);
    EXPECT_FALSE(game->CheckDone());
    game->OnClickOutside();
    // While the game is ending, a click outside cuts the delay short and is not taken as a wish to
    // leave.
    EXPECT_FALSE(game->exitRequested);
    EXPECT_TRUE(game->CheckDone());
}

TEST_F(CombiLockTest, AnEmptyOrUnusableListIsDoneAtOnce) {
    // The capture is made before the lock because the warnings come while the list is read, ahead
    // of Start.
    rooms_test::LogCapture log;
    LockGame* game = Lock("", {"Item = 'gear', VariationC = 1"}, {"gear_001"});
    EXPECT_EQ(log.Count("Item gear does not have enough variations for combination minigame!!!"), 1);
    EXPECT_EQ(log.Count("Warning: No switches found for minigame c !!!"), 1);
    game->Start();
    // With no switches left there is nothing to solve, so the first check already returns true and
    // the player is not stuck in an empty game.
    EXPECT_TRUE(game->CheckDone());
}

TEST_F(CombiLockTest, ListedImagesKeepTheUsableOnesBehindTheSwitchName) {
    // The sprites must be known before the lock is built, as unknown images are dropped while the
    // list is read.
    AddSprite("dial_a");
    AddSprite("dial_b");
    rooms_test::LogCapture log;
    // The list mixes commas, semicolons, a bar and stray spaces; names are split at the separators
    // and trimmed, and the empty piece at the end adds no image.
    LockGame* game = Lock("Params = 'InitialVariation=3'",
                          {"Item = 'dial', CustomData = ' dial_a, missing.tga; dial_b |'",
                           "Item = 'knob', CustomData = 'nothere.tga'"},
                          {"dial", "knob"});
    EXPECT_EQ(log.Count("Warning: could not load and use sprite image missing.tga !!"), 1);
    EXPECT_EQ(log.Count("Warning: could not load and use sprite image nothere.tga !!"), 1);
    ASSERT_EQ(game->switches.size(), 1u); // the knob has no usable image and is dropped
    EXPECT_TRUE(game->customImages);
    // The switch's own name becomes image 0, the correct one, and the usable listed images follow
    // in order. That makes 3 variations, so InitialVariation=3 starts on dial_b.
    EXPECT_EQ(game->switches[0]->images, (std::vector<std::string>{"dial", "dial_a", "dial_b"}));
    EXPECT_EQ(game->switches[0]->variations, 3);
    EXPECT_EQ(game->switches[0]->item, Item("dial"));
    game->Start();
    EXPECT_EQ(Item("dial")->image, "dial_b");
    // From index 2 of 3 the step wraps to 0, which shows the plain switch name again.
    EXPECT_EQ(Click(*game, Item("dial")), 1);
    EXPECT_EQ(Item("dial")->image, "dial");
}

// Bad lists and dial files: what is left and what is said.
struct BadCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    std::vector<std::string> rows;
    const char* fields;
    const char* dialFile; // written to dial.lua when set
    // Each text must be logged exactly once; other log lines are not checked.
    std::vector<std::string> warnings;
    // How many switches are left once unusable entries are dropped.
    size_t switches;
    // Whether the dials were kept. Without them the lock plays as a plain switch lock.
    bool combinationLock;
};

class CombiBadData : public CombiLockTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CombiBadData, WarnsAndKeepsWhatIsValid) {
    const BadCase& c = GetParam();
    if (c.dialFile) {
        // Written before the lock is built, since the dial file is read during construction.
        Write("dial.lua", c.dialFile);
    }
    rooms_test::LogCapture log;
    // The room holds gear_001 and cog_001 in all cases, so an entry for another item has nothing
    // to attach to.
    LockGame* game = Lock(c.fields, c.rows, {"gear_001", "cog_001"});
    for (const std::string& warning : c.warnings) {
        EXPECT_EQ(log.Count(warning), 1) << warning;
        // The log line must also name the module it came from.
        EXPECT_NE(log.Find(warning).find("hom_minigame_combi"), std::string::npos) << log.Find(warning);
    }
    EXPECT_EQ(game->switches.size(), c.switches);
    EXPECT_EQ(game->combinations != nullptr, c.combinationLock);
    // Whatever was left plays: start, click every switch, ask for a hint, solve.
    game->Start();
    // Return values are ignored here, as some clicks may rightly be refused; the point is that
    // partly loaded data can still be played.
    for (const auto& sw : game->switches) {
        Click(*game, sw->item);
        Alt(*game, sw->item);
    }
    game->Hint(0);
    // A plain lock's hint queues clicks that take time, so they are run out before Solve sets the
    // switches.
    Settle(*game);
    game->Solve();
    game->CheckDone();
    for (const auto& sw : game->switches) {
        EXPECT_TRUE(game->IsSwitchCorrect(*sw));
    }
}

// Two valid dials. Used with a list that has only gear, it gives 2 dials for 1 switch, and the
// mismatch warns without discarding the dials.
const char* kDialOk =
    "Combinations = { { Name = 'gear_001', Positions = 4, StartIdx = 0, Combination = { 2, 0 } },"
    " { Name = 'cog_001', Positions = 4, StartIdx = 1, Combination = { 1 } } }";

// Two outcomes are told apart. If the file gives no usable dial at all, as with 0 positions or an
// empty number list, the dials are given up and the switches stay. If some dials are usable but do
// not fit the switches, the lock warns and keeps them.
INSTANTIATE_TEST_SUITE_P(
    Table, CombiBadData,
    ::testing::Values(
        BadCase{"MissingList",
                {},
                "ItemList = 'none'",
                nullptr,
                {"Warning! Could not find itemlist none for minigame c !!!",
                 "Warning: No valid list none for minigame c !!!"},
                0,
                false},
        BadCase{"MissingRoomItem",
                {"Item = 'gear', VariationC = 3", "Item = 'lost', VariationC = 3"},
                "",
                nullptr,
                {"Warning: Could not find switch lost_001 in room!!!"},
                1,
                false},
        BadCase{"NoFile",
                {"Item = 'gear', VariationC = 4"},
                "Params = 'IsCombinationLock=1'",
                nullptr,
                {"Warning!! Minigame c requires CustomData in order to use combination lock properly!!"},
                1,
                false},
        BadCase{"UnreadableFile",
                {"Item = 'gear', VariationC = 4"},
                "Params = 'IsCombinationLock=1', CustomData = 'nofile.lua'",
                nullptr,
                {"Warning!! Minigame c unable to load combination nofile.lua !!"},
                1,
                false},
        BadCase{"NoTable",
                {"Item = 'gear', VariationC = 4"},
                "Params = 'IsCombinationLock=1', CustomData = 'dial.lua'",
                "Other = {}",
                {"Warning!! Minigame c unable to load combination dial.lua !!"},
                1,
                false},
        BadCase{"ZeroPositionsAndEmptyList",
                {"Item = 'gear', VariationC = 4"},
                "Params = 'IsCombinationLock=1', CustomData = 'dial.lua'",
                "Combinations = { { Name = 'gear_001', Positions = 0, Combination = { 1 } },"
                " { Name = 'cog_001', Positions = 4, Combination = { } } }",
                {"Warning!! Minigame c unable to load combination dial.lua !!"},
                1,
                false},
        BadCase{"CountsDiffer",
                {"Item = 'gear', VariationC = 4"},
                "Params = 'IsCombinationLock=1', CustomData = 'dial.lua'",
                kDialOk,
                {"Warning!! Number of switches and combination locks for minigame c do not match!!"},
                1,
                true},
        BadCase{"NoDialForAnItem",
                {"Item = 'gear', VariationC = 4", "Item = 'cog', VariationC = 4"},
                "Params = 'IsCombinationLock=1', CustomData = 'dial.lua'",
                "Combinations = { { Name = 'gear_001', Positions = 4, Combination = { 1 } },"
                " { Name = 'other', Positions = 4, Combination = { 1 } } }",
                {"Warning!! Could not find combination data for item cog_001 !!"},
                2,
                true},
        BadCase{
            "PositionsDiffer",
            {"Item = 'gear', VariationC = 3", "Item = 'cog', VariationC = 4"},
            "Params = 'IsCombinationLock=1', CustomData = 'dial.lua'",
            "Combinations = { { Name = 'gear_001', Positions = 6, StartIdx = 99, Combination = { 5, 1 } },"
            " { Name = 'cog_001', Positions = 4, StartIdx = -3, Combination = { 1 } } }",
            {"Warning!! Number of positions for combination index 0 does not math data gear that has 3 "
             "variations!!"},
            2,
            true}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Each click's events in a dial lock: the dial's own (from its turn result) come first, the click's follow.
struct TurnCase {
    const char* clicks; // '+' a click, '-' an alt click
    // One string per click, made of the first character of each event in firing order. "+-" is the
    // dial's + followed by the click's own -.
    std::vector<std::string> events;
    bool done;
};

class CombiDialTurns : public CombiLockTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(CombiDialTurns, TurnResultsFireTheirEvents) {
    const TurnCase& c = GetParam();
    // One dial of 4 positions: turn to 2, reverse, turn to 0.
    Write("dial.lua",
          "Combinations = { { Name = 'gear_001', Positions = 4, StartIdx = 0, Combination = { 2, 0 } } }");
    // The switch starts at index 0, the same as the dial's StartIdx, so the two positions can be
    // compared turn by turn.
    LockGame* game = Lock(
        "Params = 'InitialVariation=1|IsCombinationLock=1|AlternateDirection=1', CustomData = 'dial.lua'",
        {"Item = 'gear', VariationC = 4"}, {"gear_001"});
    ASSERT_NE(game->combinations, nullptr);
    // A dial must be turned both ways, so a dial lock switches alt clicks on by itself and drops
    // AlternateDirection even though the parameters ask for it.
    EXPECT_TRUE(game->altClick);
    EXPECT_FALSE(game->alternateDirection);
    game->Start();
    num::Combination* dial = game->FindDial(Item("gear_001"));
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->GetPosition(), 0);
    std::vector<std::string> events;
    for (const char* k = c.clicks; *k; ++k) {
        // Cleared before each click so that the events of one turn are not mixed with those of the
        // last.
        game->events.clear();
        EXPECT_EQ(*k == '+' ? Click(*game, Item("gear_001")) : Alt(*game, Item("gear_001")), 1);
        std::string joined;
        for (const std::string& e : game->events) {
            joined += e.substr(0, 1);
        }
        events.push_back(joined);
        // The dial follows the switch, except on a reset: that turn stops the dial where it was.
        if (joined != "--") {
            EXPECT_EQ(dial->GetPosition(), game->switches[0]->current);
        }
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(dial->IsDone(), c.done);
    // The game's done flag is only brought up to date by this check, so it must run before the
    // flag is compared.
    game->CheckDone();
    EXPECT_EQ(game->done, c.done);
}

// In "++--" the switch goes 0, 1, 2, 1, 0: the first turn back confirms the 2, and reaching 0
// finishes the dial. In "+-" the switch is also back at 0, yet the click's event is -, because in
// a dial lock the shown variation alone does not make a switch correct.
INSTANTIATE_TEST_SUITE_P(Table, CombiDialTurns,
                         ::testing::Values(
                             // moved, on target, confirmed (+ then the click's -), final (+ twice)
                             TurnCase{"++--", {"-", "-", "+-", "++"}, true},
                             // reversing before the target resets the dial: wrong twice
                             TurnCase{"+-", {"-", "--"}, false},
                             // overshooting then coming back is a reversal off the target
                             TurnCase{"+++-", {"-", "-", "-", "--"}, false},
                             // turning on past the last number undoes it
                             TurnCase{"++---", {"-", "-", "+-", "++", "-"}, false}));

TEST_F(CombiLockTest, ReverseDirectionDoesNotChangeTheDialsSense) {
    Write("dial.lua",
          "Combinations = { { Name = 'gear_001', Positions = 4, StartIdx = 0, Combination = { 2, 0 } } }");
    LockGame* game =
        Lock("Params = 'InitialVariation=1|IsCombinationLock=1|ReverseDirection=1', CustomData = 'dial.lua'",
             {"Item = 'gear', VariationC = 4"}, {"gear_001"});
    game->Start();
    // A plain click steps the switch backwards: 0 -> 3 -> 2; the dial still counts that as forwards.
    Click(*game, Item("gear_001"));
    Click(*game, Item("gear_001"));
    EXPECT_EQ(game->switches[0]->current, 2);
    // Only the events of the turn back matter here, so those of the first two clicks are thrown
    // away.
    game->events.clear();
    Alt(*game, Item("gear_001"));
    // The alt click is seen as a reversal on the first number: the dial confirms it with +, and
    // the click gives - because the second number is still to come. Had the plain clicks counted
    // as backwards turns, the 2 would not have been confirmed.
    EXPECT_EQ(game->events, (std::vector<std::string>{"+gear_001", "-gear_001"}));
}

// A hint picks one wrong switch and queues as many plain clicks as it needs. Hint returns 2 when
// it starts and 0 when it is busy or has nothing left to do.
TEST_F(CombiLockTest, HintCountsTheClicksAndClicksThem) {
    for (const char* params :
         {"", "ReverseDirection=1", "AlternateDirection=1", "AlternateDirection=1|ReverseDirection=1"}) {
        for (int seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(params) + " seed " + std::to_string(seed));
            util::SeedRand(uint32_t(seed));
            games.clear();
            room = std::make_unique<hom::HOMRoom>();
            LockGame* game = Lock(std::string("Params = '") + params + "'");
            game->Start();
            // Read before the hint, because its clicks change the variations the expected count is
            // worked out from.
            const std::vector<int> before = Currents(*game);
            ASSERT_EQ(game->Hint(0), 2);
            ASSERT_EQ(game->steps.size(), 1u);
            auto* step = dynamic_cast<hom::HOMAutoClickStep*>(game->steps.front().get());
            ASSERT_NE(step, nullptr);
            ASSERT_FALSE(step->items.empty());
            // An unknown name makes std::find return the end, which gives index 3 and fails the
            // range check below instead of reading past the vectors.
            const size_t index =
                size_t(std::find(kThreeItems.begin(), kThreeItems.end(), step->items[0]->name) -
                       kThreeItems.begin());
            ASSERT_LT(index, 3u);
            const int direction = game->ClickDirection(index % 2 == 1);
            // Plain clicks go one way only, so the count follows the click direction: from
            // variation 3 of 4 it is 4 - 3 = 1 click forwards, but 3 clicks backwards.
            const int expected = direction > 0 ? 4 - before[index] : before[index];
            EXPECT_EQ(int(step->items.size()), expected);
            // A second hint waits while the first clicks.
            EXPECT_EQ(game->Hint(0), 0);
            Settle(*game);
            EXPECT_EQ(game->switches[index]->current, 0);
            // Hints until none is left solve the lock.
            for (int i = 0; i < 3 && game->Hint(0) == 2; ++i) {
                Settle(*game);
            }
            EXPECT_EQ(Currents(*game), (std::vector<int>{0, 0, 0}));
            EXPECT_EQ(game->Hint(0), 0);
        }
    }
}

TEST_F(CombiLockTest, SolveShowsEveryCorrectVariationAndMarksTheDials) {
    Write("dial.lua", "Combinations = { { Name = 'gear_001', Positions = 4, Combination = { 2, 1 } } }");
    LockGame* game = Lock("Params = 'IsCombinationLock=1', CustomData = 'dial.lua'",
                          {"Item = 'gear', VariationC = 4"}, {"gear_001"});
    game->Start();
    EXPECT_EQ(game->Hint(0), 0); // no hint in a dial lock
    game->Solve();
    // The dial's numbers end on 1, but Solve shows variation 0 all the same and marks the dial
    // done without turning it through its numbers.
    EXPECT_EQ(Item("gear_001")->image, "gear_001");
    EXPECT_TRUE(game->FindDial(Item("gear_001"))->IsDone());
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

TEST_F(CombiLockTest, ASkipWinsTheGame) {
    LockGame* game = Lock("FastSkip = true");
    game->Start();
    game->SolveAndFinish();
    // The skip needs a tick before the game is seen to be ending.
    game->Tick(0.1f);
    EXPECT_TRUE(game->IsEnding());
    // Unlike a lock solved by clicks, this one reports done on the first check although it is
    // still marked as ending.
    EXPECT_TRUE(game->CheckDone());
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(game->won);
}

TEST_F(CombiLockTest, TriggerFailureRestartsTheDialsAndRandomizesWithAStartVariation) {
    Write("dial.lua",
          "Combinations = { { Name = 'gear_001', Positions = 4, StartIdx = 0, Combination = { 2, 0 } } }");
    LockGame* game = Lock("Params = 'InitialVariation=2|IsCombinationLock=1', CustomData = 'dial.lua'",
                          {"Item = 'gear', VariationC = 4"}, {"gear_001"});
    game->Start();
    // From index 1 the two clicks lead to 3, away from the start, so the return to 1 below can
    // only come from the failure.
    Click(*game, Item("gear_001"));
    Click(*game, Item("gear_001"));
    EXPECT_EQ(game->switches[0]->current, 3);
    // With InitialVariation set, the switch goes back to that start instead of a random one: 2 in
    // the parameter, index 1 here.
    game->OnTriggerFailed(nullptr);
    EXPECT_EQ(game->switches[0]->current, 1);
    num::Combination* dial = game->FindDial(Item("gear_001"));
    // The dial forgets its progress as well: it waits for its first number again and has no
    // turning direction until the next click.
    EXPECT_EQ(dial->GetIndex(), 0);
    EXPECT_EQ(dial->GetDirection(), 0);
}

// Stop empties the switch list, so pointers to switches taken earlier must not be used afterwards.
// The stopped game then counts as done, as an empty list does.
TEST_F(CombiLockTest, StopDropsTheSwitches) {
    LockGame* game = Lock("");
    game->Start();
    game->Stop();
    EXPECT_TRUE(game->switches.empty());
    EXPECT_TRUE(game->CheckDone());
}

} // namespace
