// The selection base: CustomData read as round values and sprite suffixes (bad text reported), the
// correct set's size and order per round, clicks, messages and their delay, and the hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "foundation/random.h"
#include "foundation/string_util.h"
#include "test_selection_fixture.h"

namespace {

using hom::HOMSelectionData;
using selection_test::ProbePick;
using selection_test::SelectionFixture;

// One row of the parse table. Expected results are kept as flat strings, in the very form that
// Describe and Joined produce, so a failed case prints readable text instead of a nested
// container.
struct ParseCase {
    const char* text;
    bool customSprite;
    int rounds;
    const char* sprite;
    // "round:v,v;round:v" with rounds counted from 1; empty for no values.
    const char* values;
    // A round prefix counts even when its value is dropped: "0:3, 4:1, -2, 2:-5" in a record of
    // three rounds keeps no value, yet expects true. A plain "3" expects false.
    bool hasRoundValues;
    // The rejected tokens in the order they stand in the text, joined with "|"; empty when nothing
    // was rejected.
    const char* bad;
};

// The separator depends on the text gathered so far, so an empty piece at the front leaves no
// trace in the result.
std::string Joined(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces) {
        text += (text.empty() ? "" : "|") + piece;
    }
    return text;
}

// Flattens roundValues into the notation of ParseCase::values. Keys count rounds from 0 and the
// output from 1, so {0: 4,2} and {1: 9} become "1:4,2;2:9". Values keep their stored order, which
// is how the cases can tell "4,2" from "2,4".
std::string Describe(const HOMSelectionData& data) {
    std::string text;
    for (const auto& [round, values] : data.roundValues) {
        // A round stored with an empty list reads the same as a round not stored at all, so the
        // cases don't depend on which of the two Parse leaves behind.
        if (values.empty()) {
            continue;
        }
        text += (text.empty() ? "" : ";") + std::to_string(round + 1) + ":";
        for (size_t i = 0; i < values.size(); ++i) {
            text += (i ? "," : "") + std::to_string(values[i]);
        }
    }
    return text;
}

class SelectionParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(SelectionParseTest, ReadsRoundValuesAndSuffix) {
    const ParseCase& c = GetParam();
    const HOMSelectionData data = HOMSelectionData::Parse(c.text, c.customSprite, c.rounds);
    EXPECT_EQ(data.spriteName, c.sprite);
    EXPECT_EQ(Describe(data), c.values);
    EXPECT_EQ(data.hasRoundValues, c.hasRoundValues);
    EXPECT_EQ(Joined(data.bad), c.bad);
}

// Unprefixed values are stored under round 1 only, even when the record has three rounds. Dropped
// and bad are different outcomes: -2 vanishes silently, while 99999999999, too large for a 32-bit
// int, is reported. In "_a[1, 2]x]" the tokens are cut from "1, 2]x", giving the value 1 and the
// bad token "2]x". In "]x[" the last "]" stands before the first "[", so there is no token part
// and the whole text is the suffix.
INSTANTIATE_TEST_SUITE_P(
    Texts, SelectionParseTest,
    testing::Values(
        ParseCase{"", false, 3, "", "", false, ""}, ParseCase{"3", false, 3, "", "1:3", false, ""},
        ParseCase{" 7 ,, \t8 ", false, 1, "", "1:7,8", false, ""},
        ParseCase{"1:4, 1:2, 2:9", false, 3, "", "1:4,2;2:9", true, ""},
        // Round 0 and rounds past the record's add nothing, nor do negative values.
        ParseCase{"0:3, 4:1, -2, 2:-5", false, 3, "", "", true, ""},
        ParseCase{"+5", false, 1, "", "1:5", false, ""},
        // Not numbers: left out and named.
        ParseCase{"x, 1:, :3, 2:y, 1:2, 99999999999", false, 3, "", "1:2", true, "x|1:|:3|2:y|99999999999"},
        ParseCase{"1.5", false, 1, "", "", false, "1.5"},
        ParseCase{"_lit[1:3, 2]", true, 2, "_lit", "1:3,2", true, ""},
        ParseCase{"_lit", true, 1, "_lit", "", false, ""}, ParseCase{"[5]", true, 1, "", "1:5", false, ""},
        // The tokens lie between the first "[" and the last "]".
        ParseCase{"_a[1, 2]x]", true, 1, "_a", "1:1", false, "2]x"},
        ParseCase{"]x[", true, 1, "]x[", "", false, ""}, ParseCase{"_on[", true, 1, "_on[", "", false, ""},
        // Without CustomSprite brackets are only bad tokens.
        ParseCase{"_on[1]", false, 1, "", "", false, "_on[1]"},
        // A record of very many rounds keeps only the rounds named.
        ParseCase{"1000000:2", false, 2000000000, "", "1000000:2", true, ""}));

TEST_F(SelectionFixture, BadCustomDataIsReportedAndTheRestPlays) {
    // The capture has to exist before Make, because the warnings checked below are logged while
    // the game is being made, before Start.
    rooms_test::LogCapture log;
    ProbePick* game =
        Make<ProbePick>("pick",
                        {"Item = 's1', CustomData = '_a[1:2, oops]'", "Item = 's2', CustomData = 'nothing'",
                         "Item = 's3'", "Item = 'missing'"},
                        "ItemC = 3, Param1 = 'CustomSprite', Value1 = 1");
    // Four rows give three entries, as the row naming an unknown item is left out. The assertion
    // also guards the indexing further down.
    ASSERT_EQ(game->entries.size(), 3u);
    EXPECT_EQ(log.Count("Warning! CustomData _a[1:2, oops] of item s1 has a bad value oops; it is ignored"),
              1);
    EXPECT_EQ(log.Count("Could not find item missing in room!!!"), 1);
    // Only the entry without any text lacks a suffix.
    EXPECT_EQ(log.Count("CustomSprite is ON, but item s3 does not have valid CustomData!!!"), 1);
    // Counting the bare prefix as well shows that s2 draws no such warning: with CustomSprite on,
    // "nothing" has no brackets and is taken whole as the suffix.
    EXPECT_EQ(log.Count("CustomSprite is ON"), 1);
    EXPECT_EQ(game->entries[0]->spriteName, "_a");
    EXPECT_EQ(game->entries[0]->ValuesFor(0), std::vector<int>{2});
    EXPECT_EQ(game->entries[1]->spriteName, "nothing");
    game->Start();
    // The bad token costs s1 only that token, and s2 and s3 take part without any values, so all
    // three places are filled.
    EXPECT_EQ(game->correctSet.size(), 3u);
}

TEST_F(SelectionFixture, MissingItemListAndEmptySetAreWarnings) {
    rooms_test::LogCapture log;
    ProbePick* game = Make<ProbePick>("pick", {"Item = 'missing'"}, "ItemC = 2");
    game->Start();
    EXPECT_TRUE(game->correctSet.empty());
    EXPECT_EQ(log.Count("Correct set is empty!!!"), 1);
    // The first game is dropped before the tables are rewritten; the game pointer must not be used
    // after this.
    games.clear();
    WriteTables(selection_test::kItems, "", "{ Name = 'g2', Type = 'pick', ItemList = 'nolist', ItemC = 2 }");
    MakeGame<ProbePick>("g2");
    EXPECT_EQ(log.Count("Warning! Could not find itemlist nolist for minigame g2 !!!"), 1);
}

// sizes[r] is the expected size in round r, counted from 0, so the length of the list also decides
// how many rounds are tried. entries is the number of rows in the item list.
struct SizeCase {
    const char* fields;
    int entries;
    std::vector<int> sizes;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one SelectionFixture already has.
class SelectionSizeTest : public SelectionFixture, public testing::WithParamInterface<SizeCase> {};

TEST_P(SelectionSizeTest, TheCorrectSetGrowsPerRound) {
    const SizeCase& c = GetParam();
    ProbePick* game = Make<ProbePick>("pick", Rows(c.entries), c.fields);
    for (size_t r = 0; r < c.sizes.size(); ++r) {
        // Rounds are set directly instead of being played, and the old set is cleared, so each
        // size belongs to this round alone.
        game->round = int(r);
        game->correctSet.clear();
        game->BuildCorrectSet();
        EXPECT_EQ(int(game->correctSet.size()), c.sizes[r]) << "round " << r;
    }
}

// The size is ItemC plus RoundScaling for each round passed, capped by MaxScaling: 3, 5, then 7
// and 9 cut to 6. With MaxScaling left out the cap is ItemC itself, so 2 stays 2 although
// RoundScaling is 1 and six entries are at hand.
INSTANTIATE_TEST_SUITE_P(
    Rounds, SelectionSizeTest,
    testing::Values(
        SizeCase{"ItemC = 3, Rounds = 4, Param1 = 'RoundScaling', Value1 = 2, Param2 = 'MaxScaling', "
                 "Value2 = 6",
                 6,
                 {3, 5, 6, 6}},
        // MaxScaling below ItemC is raised to it; RoundScaling left out is 0.
        SizeCase{"ItemC = 3, Rounds = 2, Param1 = 'MaxScaling', Value1 = 1", 6, {3, 3}},
        SizeCase{"ItemC = 2, Rounds = 3, Param1 = 'RoundScaling', Value1 = 1", 6, {2, 2, 2}},
        // Without duplicates the pool caps the set.
        SizeCase{"ItemC = 4", 2, {2}},
        SizeCase{"ItemC = 4, Param1 = 'AllowDuplicates', Value1 = 1", 2, {4}}));

// The valued entries must come out as s2, s3, s1 (10, 20, 30) for every seed, while s4 may stand
// before, between or after them. Fixed seeds make the draws repeatable.
TEST_F(SelectionFixture, TheSetIsOrderedByItsValuesAndUnvaluedEntriesGoAnywhere) {
    std::map<size_t, int> placesOfS4;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        util::SeedRand(seed);
        ProbePick* game = Make<ProbePick>("pick",
                                          {"Item = 's1', CustomData = '30'", "Item = 's2', CustomData = '10'",
                                           "Item = 's3', CustomData = '20'", "Item = 's4'"},
                                          "ItemC = 4");
        game->Start();
        std::vector<std::string> keyed = game->Sequence();
        const auto s4 = std::find(keyed.begin(), keyed.end(), "s4");
        ASSERT_NE(s4, keyed.end());
        // The place is taken before s4 is erased. For s2, s4, s3, s1 it is 1, and what remains is
        // the keyed order.
        ++placesOfS4[size_t(s4 - keyed.begin())];
        keyed.erase(s4);
        EXPECT_EQ(keyed, (std::vector<std::string>{"s2", "s3", "s1"}));
    }
    // One key per place seen, so 4 means s4 turned up in each of the places 0 to 3.
    EXPECT_EQ(placesOfS4.size(), 4u);
}

// Each round has exactly three entries with a value for it, which fills ItemC and leaves nothing
// to chance. Round 1 orders s1, s2, s4 by 1, 2, 3 and omits s3; round 2 orders s2, s3, s1 and
// omits s4.
TEST_F(SelectionFixture, ValuesOfTheRoundOrderEachRoundAndEntriesWithoutThemSitOut) {
    ProbePick* game =
        Make<ProbePick>("pick",
                        {"Item = 's1', CustomData = '1:1, 2:3'", "Item = 's2', CustomData = '1:2, 2:1'",
                         "Item = 's3', CustomData = '2:2'", "Item = 's4', CustomData = '1:3'"},
                        "ItemC = 3, Rounds = 2");
    game->Start();
    EXPECT_EQ(game->Sequence(), (std::vector<std::string>{"s1", "s2", "s4"}));
    game->round = 1;
    game->correctSet.clear();
    game->BuildCorrectSet();
    EXPECT_EQ(game->Sequence(), (std::vector<std::string>{"s2", "s3", "s1"}));
}

// The three places are filled by three values: 2 and 4 of s1 and 3 of s2. Only the counts are
// checked here, not the order.
TEST_F(SelectionFixture, DuplicatesLetAnEntryStandOncePerValue) {
    ProbePick* game = Make<ProbePick>(
        "pick", {"Item = 's1', CustomData = '1:4, 1:2', IsStatic = true", "Item = 's2', CustomData = '1:3'"},
        "ItemC = 3, Param1 = 'AllowDuplicates', Value1 = 1");
    game->Start();
    const std::vector<std::string> sequence = game->Sequence();
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "s1"), 2);
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "s2"), 1);
}

// RoundMin and RoundMax count from 1 and include both ends, while game->round counts from 0, so
// round 2 below is the third round. Only two entries are allowed in either round, so the set is
// the whole pool; sorting removes its random order.
TEST_F(SelectionFixture, RoundLimitsOfTheListKeepEntriesOutOfOtherRounds) {
    ProbePick* game = Make<ProbePick>(
        "pick",
        {"Item = 's1', RoundMin = 2, RoundMax = 3", "Item = 's2'", "Item = 's3', RoundMin = 1, RoundMax = 1"},
        "ItemC = 3, Rounds = 3");
    game->Start();
    std::vector<std::string> first = game->Sequence();
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"s2", "s3"}));
    game->round = 2;
    game->correctSet.clear();
    game->BuildCorrectSet();
    std::vector<std::string> third = game->Sequence();
    std::sort(third.begin(), third.end());
    EXPECT_EQ(third, (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(SelectionFixture, ClicksSelectCountWrongAndEndTheGame) {
    ProbePick* game = Make<ProbePick>("pick", Rows(4), "ItemC = 2, Rounds = 2");
    game->Start();
    const std::vector<std::string> first = game->Sequence();
    std::string other;
    for (const char* name : {"s1", "s2", "s3", "s4"}) {
        if (std::find(first.begin(), first.end(), name) == first.end()) {
            other = name;
        }
    }
    // Click gives 1 for a click the game took, even a wrong one, and 0 once the round or the game
    // is over.
    EXPECT_EQ(Click(*game, Item(other)), 1);
    EXPECT_EQ(game->wrong, std::vector<std::string>{other});
    EXPECT_TRUE(game->selection.empty());
    EXPECT_EQ(Click(*game, Item(first[0])), 1);
    EXPECT_TRUE(game->IsSelected(game->FindEntry(Item(first[0]))));
    EXPECT_TRUE(Item(first[0])->selected);
    // A second click on a selected entry does nothing without toggling.
    EXPECT_EQ(Click(*game, Item(first[0])), 1);
    EXPECT_EQ(game->selection.size(), 1u);
    EXPECT_EQ(Click(*game, Item(first[1])), 1);
    // The counter moves on with the completing click, while roundOver still blocks input until the
    // next set is drawn.
    EXPECT_EQ(game->round, 1);
    EXPECT_TRUE(game->roundOver);
    EXPECT_EQ(game->ends, std::vector<bool>{true});
    // Over until the next frame has drawn a new set.
    EXPECT_EQ(Click(*game, Item(first[0])), 0);
    EXPECT_EQ(Click(*game, Item("s5")), 0);
    // Long enough to pass the half-second message delay and the frame that begins the next round.
    Run(*game, 0.6f);
    EXPECT_FALSE(game->roundOver);
    EXPECT_TRUE(game->selection.empty());
    for (const std::string& name : game->Sequence()) {
        EXPECT_EQ(Click(*game, Item(name)), 1);
    }
    // round now equals Rounds: it counts finished rounds, so it is no longer the index of a
    // playable one.
    EXPECT_EQ(game->round, 2);
    EXPECT_TRUE(game->done);
    EXPECT_EQ(Click(*game, Item("s1")), 0);
    // The win starts the record's end delay (the default one, 2 s).
    EXPECT_FALSE(game->CheckDone());
    EXPECT_TRUE(game->IsEnding());
    Run(*game, 2.1f);
    EXPECT_TRUE(game->CheckDone());
}

TEST_F(SelectionFixture, MessagesWaitHalfASecondAndTheStartOneShowsAtOnce) {
    ProbePick* game = Make<ProbePick>("pick", Rows(3), "ItemC = 1, Rounds = 2");
    // The texts are set between Make and Start because Start already puts the start text into
    // message.
    game->startText = L"START";
    game->correctText = L"RIGHT";
    game->Start();
    EXPECT_EQ(game->message, L"START");
    EXPECT_TRUE(game->IsBusy());
    game->Tick(0.01f);
    // message holds a text only while it waits; it is emptied when the text is shown.
    EXPECT_TRUE(game->message.empty());
    Click(*game, Item(game->Sequence()[0]));
    EXPECT_EQ(game->message, L"RIGHT");
    // 1/64 is exact in binary, so 32 steps add up to exactly 0.5 with no rounding. That pins the
    // border: at 0.5 s the text still waits, and one step later it is out.
    constexpr float kDt = 1.0f / 64.0f;
    Run(*game, 0.5f, kDt);
    EXPECT_EQ(game->message, L"RIGHT");
    EXPECT_TRUE(game->roundOver);
    game->Tick(kDt);
    EXPECT_TRUE(game->message.empty());
    // The new round begins the frame after the message showed.
    EXPECT_TRUE(game->roundOver);
    game->Tick(kDt);
    EXPECT_FALSE(game->roundOver);
}

TEST_F(SelectionFixture, EnableWrongOnlyReportsAndDisableMessageKeepsQuiet) {
    ProbePick* game = Make<ProbePick>(
        "pick", Rows(3),
        "ItemC = 1, Param1 = 'EnableWrong', Value1 = 1, Param2 = 'DisableMessage', Value2 = 1");
    // Toggling is on, yet the wrong click below selects nothing: EnableWrong takes precedence and
    // the click is only recorded.
    game->toggles = true;
    game->startText = L"START";
    game->Start();
    EXPECT_TRUE(game->message.empty());
    std::string other = game->Sequence()[0] == "s1" ? "s2" : "s1";
    EXPECT_EQ(Click(*game, Item(other)), 1);
    EXPECT_EQ(game->wrong.size(), 1u);
    EXPECT_TRUE(game->selection.empty());
    EXPECT_FALSE(game->roundOver);
}

TEST_F(SelectionFixture, ToggleSelectsWrongItemsAndTheHintUndoesThem) {
    ProbePick* game = Make<ProbePick>("pick", Rows(3), "ItemC = 1, Param1 = 'DisableMessage', Value1 = 1");
    game->toggles = true;
    game->Start();
    const std::string right = game->Sequence()[0];
    const std::string wrong = right == "s1" ? "s2" : "s1";
    Click(*game, Item(wrong));
    EXPECT_TRUE(game->IsSelected(game->FindEntry(Item(wrong))));
    // Candidates: the wrongly selected entry and the right one; each is drawn sometime.
    std::map<std::string, int> drawn;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        util::SeedRand(seed);
        // Drops the step queued by the previous draw, so that the front step belongs to this hint.
        game->ClearAnimations(false);
        ASSERT_EQ(game->Hint(0), 2);
        ASSERT_FALSE(game->steps.empty());
        auto* step = dynamic_cast<hom::HOMAutoClickStep*>(game->steps.front().get());
        ASSERT_NE(step, nullptr);
        ++drawn[step->items.front()->name];
    }
    // The third entry is neither selected nor in the set; drawing it would add another key.
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_GT(drawn[wrong], 0);
    // Clicked for the player: the wrong entry is taken back.
    game->ClearAnimations(false);
    // The hint picks at random, so the step for the wrong entry is built directly to make the
    // outcome certain.
    game->QueueAnimation(hom::HOMAutoClickStep::Create(game, {Item(wrong)}, -1.0f));
    Run(*game, 0.3f);
    EXPECT_FALSE(game->IsSelected(game->FindEntry(Item(wrong))));
}

// The image name is the item's name plus the suffix, without the bracketed values. ItemC = 2
// matters: selecting s1 alone must not finish the round, or the second click could not toggle it
// back.
TEST_F(SelectionFixture, CustomSpriteShowsTheSuffixWhileSelected) {
    ProbePick* game =
        Make<ProbePick>("pick", {"Item = 's1', CustomData = '_on[1]'", "Item = 's2', CustomData = '_on'"},
                        "ItemC = 2, Param1 = 'CustomSprite', Value1 = 1, Param2 = 'DisableMessage', "
                        "Value2 = 1");
    game->toggles = true;
    game->Start();
    Click(*game, Item("s1"));
    EXPECT_EQ(Item("s1")->GetImage(), "s1_on");
    Click(*game, Item("s1"));
    EXPECT_EQ(Item("s1")->GetImage(), "s1");
}

TEST_F(SelectionFixture, SolveSelectsTheSetAndFinishes) {
    ProbePick* game = Make<ProbePick>("pick", Rows(4), "ItemC = 2, Rounds = 3");
    game->Start();
    game->Tick(0.01f);
    game->SolveAndFinish();
    EXPECT_EQ(game->round, 3);
    // Only the last round's selection remains, not the six picks of all three rounds.
    EXPECT_EQ(game->selection.size(), 2u);
    // Solved counts as won, so a skipped game hands out its completion.
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(game->won);
    // A tenth of a second is enough here, whereas a game won by clicks waits out its 2 s end
    // delay.
    Run(*game, 0.1f);
    EXPECT_TRUE(game->IsEnding());
    EXPECT_TRUE(game->CheckDone());
}

} // namespace
