// The untangle kind: its settings, the hints on crossing links, the round filter, and the rounds played on
// Layout, Layout_2, ... with the lines fading out and in between them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_untangle.h"
#include "hom/rooms/hom_room.h"
#include "test_links_fixture.h"

using namespace links_test;
using rooms_test::LogCapture;

namespace {

// The untangle kind with the test nodes of a fixed size; its own solved test, not the test kind's.
class TestUntangle : public TestLinksKind<hom::HOMMinigameUntangle> {
public:
    using TestLinksKind::TestLinksKind;
    bool IsLinksSolved() override { return HOMMinigameUntangle::IsLinksSolved(); }
};

// Notes the items it is asked to hint.
class HintRoom : public hom::HOMRoom {
public:
    void HintItem(hom::HOMItem* item, int mode) override {
        hinted.push_back(item);
        HOMRoom::HintItem(item, mode);
    }
    std::vector<hom::HOMItem*> hinted;
};

// An X of two links (1-4 and 2-3) on a square of the given half size around the middle.
std::string CrossLayout(float half) {
    const std::string lo = std::to_string(0.5f - half);
    const std::string hi = std::to_string(0.5f + half);
    return "Waypoints = {\n"
           "    { UID = 1, Pos = { " +
           lo + ", " + lo +
           " }, Type = 0, Layer = 10 },\n"
           "    { UID = 2, Pos = { " +
           hi + ", " + lo +
           " }, Type = 0, Layer = 10 },\n"
           "    { UID = 3, Pos = { " +
           lo + ", " + hi +
           " }, Type = 0, Layer = 10 },\n"
           "    { UID = 4, Pos = { " +
           hi + ", " + hi +
           " }, Type = 0, Layer = 10 },\n"
           "}\nLinks = { { LinkFrom = 1, LinkTo = 4 }, { LinkFrom = 2, LinkTo = 3 } }\n";
}

class UntangleFixture : public LinksFixture {
protected:
    void SetUp() override {
        LinksFixture::SetUp();
        auto spy = std::make_unique<HintRoom>();
        spy->name = "scene";
        hints = spy.get();
        room = std::move(spy);
        Write("layouts/x.lua", CrossLayout(0.3f));
        Write("layouts/x_2.lua", CrossLayout(0.2f));
        Write("layouts/x_3.lua", CrossLayout(0.1f));
        Write("layouts/single.lua", "Waypoints = { { UID = 1, Pos = { 0.3, 0.3 }, Type = 0 },"
                                    " { UID = 2, Pos = { 0.7, 0.7 }, Type = 0 } }\n"
                                    "Links = { { LinkFrom = 1, LinkTo = 2 } }\n");
    }
    TestUntangle* MakeUntangle(const std::string& fields) {
        WriteGame(fields);
        return Make<TestUntangle>();
    }
    // Node 4 of the X moved above the other link: no crossing is left.
    void Untangle(TestUntangle& game) {
        hom::HOMLinkNode* four = NodeAt(game, 4);
        ASSERT_NE(four, nullptr);
        const math::Vec2 top = NodeAt(game, 1)->waypoint->Pos;
        four->item->SetPos(math::Vec2(0.5f, top.y - 0.05f) - four->item->size * 0.5f, true);
        game.DropNode(four);
    }
    static void Run(hom::HOMMinigameBase& game, float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            game.Tick(0.05f);
        }
    }

    HintRoom* hints = nullptr;
};

struct SettingsCase {
    const char* name;
    std::string fields;
    int rounds;
    bool hintsOff;
};

class UntangleSettings : public UntangleFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(UntangleSettings, RoundsCountFromOneAndDisableHintIsOnFromZero) {
    const SettingsCase& c = GetParam();
    TestUntangle* game = MakeUntangle("Layout = 'web'" + c.fields);
    game->Start();
    EXPECT_EQ(game->roundCount, c.rounds) << c.name;
    EXPECT_EQ(game->disableHint, c.hintsOff) << c.name;
    // The web's crossing pairs, in link order: 1-4 with 2-3, 1-5 and 4-5 (both lie on it); 2-3 with 1-5
    // and 4-5 (it runs through node 5). Each pair hints the first link's first node.
    EXPECT_EQ(game->Hint(0), 0) << c.name;
    std::vector<hom::HOMItem*> expected;
    if (!c.hintsOff) {
        hom::HOMItem* one = NodeAt(*game, 1)->item;
        hom::HOMItem* two = NodeAt(*game, 2)->item;
        expected = {one, one, one, two, two};
    }
    EXPECT_EQ(hints->hinted, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UntangleSettings,
    ::testing::Values(SettingsCase{"defaults", "", 1, false},
                      SettingsCase{"three_rounds", ", Rounds = 3", 3, false},
                      SettingsCase{"zero_rounds", ", Rounds = 0", 1, false},
                      SettingsCase{"negative_rounds", ", Rounds = -2", 1, false},
                      SettingsCase{"hint_zero", ", Parameters = 'DisableHint[0]'", 1, true},
                      SettingsCase{"hint_minus_half", ", Parameters = 'DisableHint[-0.5]'", 1, true},
                      SettingsCase{"hint_one", ", Parameters = 'DisableHint[1]'", 1, true},
                      SettingsCase{"hint_minus_one", ", Parameters = 'DisableHint[-1]'", 1, false},
                      SettingsCase{"hint_minus_one_and_half", ", Parameters = 'DisableHint[-1.5]'", 1,
                                   false}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

namespace {

struct RangeCase {
    int min;
    int max;
    int round;
    bool inRange;
};

class UntangleRoundRange : public UntangleFixture, public ::testing::WithParamInterface<RangeCase> {};

} // namespace

TEST_P(UntangleRoundRange, TheRoundInPlayCountsFromOne) {
    const RangeCase& c = GetParam();
    TestUntangle* game = MakeUntangle("Layout = 'x', Rounds = 3");
    game->round = c.round;
    EXPECT_EQ(game->IsRoundInRange(c.min, c.max), c.inRange)
        << "min " << c.min << " max " << c.max << " round " << c.round;
}

INSTANTIATE_TEST_SUITE_P(Table, UntangleRoundRange,
                         ::testing::Values(RangeCase{0, 5, 2, true}, RangeCase{-1, 1, 2, true},
                                           RangeCase{2, 1, 0, true}, RangeCase{2, 1, 2, true},
                                           RangeCase{1, 1, 0, true}, RangeCase{2, 2, 0, false},
                                           RangeCase{2, 2, 1, true}, RangeCase{1, 2, 2, false},
                                           RangeCase{3, 3, 2, true}));

namespace {

struct CrossCase {
    const char* name;
    // Where node 4 of the X (links 1-4 and 2-3, corners 0.2 and 0.8) is dropped.
    math::Vec2 four;
    bool untangled;
};

class UntangleCrossing : public UntangleFixture, public ::testing::WithParamInterface<CrossCase> {};

} // namespace

TEST_P(UntangleCrossing, ADropEndsTheRoundOnlyWhenNoTwoLinksMeet) {
    const CrossCase& c = GetParam();
    TestUntangle* game = MakeUntangle("Layout = 'x', Rounds = 2");
    game->Start();
    EXPECT_FALSE(game->IsUntangled());
    hom::HOMLinkNode* four = NodeAt(*game, 4);
    four->item->SetPos(c.four - four->item->size * 0.5f, true);
    game->DropNode(four);
    EXPECT_EQ(game->IsUntangled(), c.untangled) << c.name;
    EXPECT_EQ(game->round, c.untangled ? 1 : 0) << c.name;
    EXPECT_EQ(game->nextRoundPending, c.untangled) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, UntangleCrossing,
                         ::testing::Values(CrossCase{"still_crossed", {0.7f, 0.7f}, false},
                                           CrossCase{"above_the_other_link", {0.5f, 0.15f}, true},
                                           CrossCase{"past_the_other_links_end", {0.85f, 0.15f}, true},
                                           CrossCase{"left_of_both", {0.05f, 0.6f}, true},
                                           CrossCase{"across_from_below", {0.5f, 0.9f}, false}),
                         [](const ::testing::TestParamInfo<CrossCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(UntangleFixture, ThreeRoundsPlayTheirLayoutsInTurnWithTheLinesFadingBetween) {
    TestUntangle* game = MakeUntangle("Layout = 'x', Rounds = 3");
    game->Start();
    ASSERT_EQ(game->links.size(), 2u);
    hom::HOMLinksItem* line = game->lineItem;
    ASSERT_NE(line, nullptr);
    // The lines fade in over a second; the game is busy meanwhile.
    EXPECT_TRUE(game->IsBusy());
    Run(*game, 0.5f);
    EXPECT_NEAR(line->alpha, 0.5f, 0.06f);
    Run(*game, 0.6f);
    EXPECT_FALSE(game->IsBusy());
    EXPECT_FLOAT_EQ(line->alpha, 1.0f);

    // A drop that leaves the crossing does not end the round.
    hom::HOMLinkNode* four = NodeAt(*game, 4);
    four->item->SetPos(four->item->GetPos(true) - Pixels(20.0f, 0.0f), true);
    game->DropNode(four);
    EXPECT_EQ(game->round, 0);
    EXPECT_FALSE(game->IsBusy());

    const float halves[] = {0.3f, 0.2f, 0.1f};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The round's own layout: node 1 stands at its corner of the X.
        ASSERT_NE(NodeAt(*game, 1), nullptr);
        EXPECT_NEAR(Centre(NodeAt(*game, 1)).x, 0.5f - halves[round], 1e-3f);
        EXPECT_TRUE(game->IsRoundInRange(round + 1, round + 1));
        Untangle(*game);
        EXPECT_EQ(game->round, round + 1);
        EXPECT_TRUE(game->fadingOut);
        EXPECT_EQ(game->nextRoundPending, round < 2);
        if (round < 2) {
            EXPECT_FALSE(game->IsFinished());
            EXPECT_TRUE(game->IsBusy());
            // Without an item animation the next layout comes at the next tick and its lines fade in.
            game->Tick(0.05f);
            EXPECT_FALSE(game->nextRoundPending);
            EXPECT_FALSE(game->fadingOut);
            ASSERT_EQ(game->links.size(), 2u);
            EXPECT_EQ(line->GetLinks().size(), 2u);
            Run(*game, 1.1f);
            EXPECT_FLOAT_EQ(line->alpha, 1.0f);
        }
    }
    // After the last round the game is finished at once, no longer busy with the fade, and the lines
    // fade out and go.
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(line->removed);
    Run(*game, 0.5f);
    EXPECT_NEAR(line->alpha, 0.5f, 0.06f);
    Run(*game, 0.6f);
    EXPECT_FLOAT_EQ(line->alpha, 0.0f);
    EXPECT_TRUE(line->removed);
    // The rounds were the kind's own: the holder is told not to count them again.
    EXPECT_FALSE(game->NextRound(1));
    EXPECT_FALSE(game->CheckDone());
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(game->won);
    EXPECT_EQ(game->completions, 1);
}

TEST_F(UntangleFixture, ASingleLinkNeverUntanglesButSolveFinishes) {
    TestUntangle* game = MakeUntangle("Layout = 'single'");
    game->Start();
    Run(*game, 1.1f);
    ASSERT_EQ(game->links.size(), 1u);
    hom::HOMLinkNode* two = NodeAt(*game, 2);
    two->item->SetPos(math::Vec2(0.2f, 0.6f), true);
    game->DropNode(two);
    EXPECT_EQ(game->round, 0);
    EXPECT_FALSE(game->IsUntangled());
    EXPECT_FALSE(game->CheckDone());
    EXPECT_FALSE(game->done);
    // Fewer than two links give no hint either.
    EXPECT_EQ(game->Hint(0), 0);
    EXPECT_TRUE(hints->hinted.empty());
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

TEST_F(UntangleFixture, AMissingRoundLayoutIsReportedAndTheGameCanStillBeLeft) {
    Write("layouts/lone.lua", CrossLayout(0.3f));
    TestUntangle* game = MakeUntangle("Layout = 'lone', Rounds = 2");
    game->Start();
    Run(*game, 1.1f);
    LogCapture log;
    Untangle(*game);
    EXPECT_EQ(game->round, 1);
    game->Tick(0.05f);
    EXPECT_EQ(log.Count("Failed to load layout lone_2 for minigame!!!"), 1);
    EXPECT_EQ(log.Count("Warning!!! Minigame web requires a valid layout with links!!!"), 1);
    EXPECT_TRUE(game->nodes.empty());
    EXPECT_TRUE(game->links.empty());
    Run(*game, 1.1f);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_FALSE(game->CheckDone());
    game->OnClickOutside();
    EXPECT_TRUE(game->exitRequested);
}

} // namespace
