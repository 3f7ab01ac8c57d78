// Simon Says on a fake clock: the demo's steps, marks and pauses, clicks refused while it plays, the
// wrong image and the lost round, sequences growing per round, timed and toggled marks, the hint, the
// control that shows the sequence again.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_selection_fixture.h"

namespace {

using selection_test::ProbeSimon;
using selection_test::ProbeToggle;
using selection_test::SelectionFixture;

// A power of two, so the step is exact in a float and sums of steps do not drift. The tolerances
// below are written as multiples of it: 2 * kDt is about 0.031 s.
constexpr float kDt = 1.0f / 64.0f;
// Uses only the Param1 slot, so a test that appends this may number its own parameters from
// Param2.
constexpr const char* kQuiet = "Param1 = 'DisableMessage', Value1 = 1";
// Takes the Param1 and Param2 slots, so tests that append this number their own parameters from
// Param3.
constexpr const char* kQuietNoDemo =
    "Param1 = 'DisableMessage', Value1 = 1, Param2 = 'DisableDemo', Value2 = 1";

class SimonSaysTest : public SelectionFixture {
protected:
    // Clicks the rest of the round's sequence in order.
    static void PlaySequence(ProbeSimon& game) {
        // Read once before clicking, because the last click decides the round. The loop starts
        // behind the clicks already made: with one of three items selected it clicks indices 1 and
        // 2. A failed ASSERT leaves this helper only, not the test that called it.
        const std::vector<std::string> sequence = game.Sequence();
        for (size_t i = game.selection.size(); i < sequence.size(); ++i) {
            ASSERT_EQ(Click(game, game.room->items.FindByName(sequence[i])), 1) << sequence[i];
        }
    }
    // An item of the room's entries that is not in the sequence, after skipping `skip` of them.
    static std::string Outsider(const ProbeSimon& game, int skip = 0) {
        const std::vector<std::string> sequence = game.Sequence();
        // The skip count drops only for items outside the sequence, since && evaluates it last.
        // With skip = 1 the first outsider compares 1 == 0 and is passed over, the second compares
        // 0 == 0 and is returned.
        for (const auto& entry : game.entries) {
            if (std::find(sequence.begin(), sequence.end(), entry->item->name) == sequence.end() &&
                skip-- == 0) {
                return entry->item->name;
            }
        }
        // Too few outsiders gives an empty name, so a test that needs a second one checks for it
        // before clicking.
        return std::string();
    }
};

TEST_F(SimonSaysTest, TheDemoShowsEachItemForItsMarkThenPauses) {
    ProbeSimon* game = Make<ProbeSimon>("simonsays", Rows(4), std::string("ItemC = 3, ") + kQuiet);
    game->Start();
    const std::vector<std::string> sequence = game->Sequence();
    ASSERT_EQ(sequence.size(), 3u);
    std::vector<float> stepTimes;
    std::vector<float> markEnds;
    float demoEnd = -1.0f;
    int lastIndex = -1;
    size_t lastMarks = 0;
    bool inactiveDuringDemo = true;
    bool clicksRefused = true;
    // The callback finds events by comparing the game with what it saw on the call before: a new
    // index is a step beginning, fewer marks is a mark ending. That is why lastIndex and lastMarks
    // are updated at the very end.
    Run(*game, 5.0f, kDt, [&](float t) {
        if (game->demoIndex >= 0 && game->demoIndex != lastIndex) {
            stepTimes.push_back(t);
        }
        // Counts one ending per drop in size. This works because a mark is gone half a second
        // before the next step adds its own, so an ending and a beginning do not cancel out.
        if (game->marks.size() < lastMarks) {
            markEnds.push_back(t);
        }
        if (game->demoIndex >= 0) {
            inactiveDuringDemo =
                inactiveDuringDemo && std::none_of(game->entries.begin(), game->entries.end(),
                                                   [](const auto& e) { return e->item->active; });
            // The first item of the sequence would be a right answer, so a refusal here comes from
            // the demo and not from the choice of item.
            clicksRefused = clicksRefused && Click(*game, Item(sequence[0])) == 0;
        } else if (lastIndex >= 0 && demoEnd < 0.0f) {
            // The demoEnd < 0 test keeps the first moment without a running step and ignores the
            // later ones.
            demoEnd = t;
        }
        lastIndex = game->demoIndex;
        lastMarks = game->marks.size();
    });
    ASSERT_EQ(stepTimes.size(), 3u);
    ASSERT_EQ(markEnds.size(), 3u);
    EXPECT_LE(stepTimes[0], 0.5f + 2 * kDt);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(markEnds[i] - stepTimes[i], 0.75f, 2 * kDt) << i;
        if (i > 0) {
            // A step is 0.75 s of mark plus 0.5 s of pause. With the first step at about 0.5 s the
            // others fall near 1.75 s and 3.0 s, and the demo ends near 4.25 s, inside the 5 s
            // run.
            EXPECT_NEAR(stepTimes[i] - stepTimes[i - 1], 1.25f, 3 * kDt) << i;
        }
    }
    // The last step has its pause too: the demo ends 1.25 s after that step began, not when its
    // mark goes off.
    EXPECT_NEAR(demoEnd - stepTimes[2], 1.25f, 3 * kDt);
    EXPECT_TRUE(inactiveDuringDemo);
    EXPECT_TRUE(clicksRefused);
    EXPECT_TRUE(std::all_of(game->entries.begin(), game->entries.end(),
                            [](const auto& e) { return e->item->active; }));
    // Each step lit its item and counted as a correct item.
    EXPECT_EQ(actions, (std::vector<std::string>{"DEMO_GLOW@" + sequence[0], "DEMO_GLOW@" + sequence[1],
                                                 "DEMO_GLOW@" + sequence[2]}));
    EXPECT_EQ(game->correct, sequence);
    // Once the demo is over the player's clicks are taken.
    EXPECT_EQ(Click(*game, Item(sequence[0])), 1);
    EXPECT_EQ(game->selection.size(), 1u);
}

TEST_F(SimonSaysTest, MessagesComeBeforeTheDemo) {
    ProbeSimon* game = Make<ProbeSimon>("simonsays", Rows(3), "ItemC = 2");
    game->Start();
    EXPECT_EQ(game->message, L"SIMONSAYS_START_MSG");
    // One tick takes the message away but must not begin the demo in the same go; the first step
    // still has its own wait of up to half a second, which the 0.6 s run below covers.
    game->Tick(kDt);
    EXPECT_TRUE(game->message.empty());
    EXPECT_EQ(game->demoIndex, -1);
    Run(*game, 0.6f);
    EXPECT_GE(game->demoIndex, 0);
    // A kind's own texts replace the ids.
    game->startText = L"Listen";
    game->winText = L"Done";
    EXPECT_EQ(game->GetStartText(), L"Listen");
    EXPECT_EQ(game->GetWinText(), L"Done");
    // No text of its own was given for a wrong answer, so the getter returns an empty string and
    // not the message id.
    EXPECT_EQ(game->GetWrongText(), L"");
}

TEST_F(SimonSaysTest, DisableDemoTakesClicksAtOnce) {
    ProbeSimon* game = Make<ProbeSimon>("simonsays", Rows(3), std::string("ItemC = 2, ") + kQuietNoDemo);
    game->Start();
    game->Tick(kDt);
    EXPECT_EQ(game->demoIndex, -1);
    EXPECT_FALSE(game->demoPending);
    EXPECT_EQ(Click(*game, Item(game->Sequence()[0])), 1);
    // The player's own click still lights the item.
    EXPECT_EQ(actions, std::vector<std::string>{"DEMO_GLOW@" + game->Sequence()[0]});
}

TEST_F(SimonSaysTest, AWrongPressShowsTheWrongImageThenLosesTheRound) {
    // Two of the four items stay outside a sequence of two, which gives the test its two different
    // wrong items.
    ProbeSimon* game = Make<ProbeSimon>(
        "simonsays", Rows(4),
        std::string("ItemC = 2, Rounds = 2, Param3 = 'EnableWrong', Value3 = 1, ") + kQuietNoDemo);
    game->Start();
    game->Tick(kDt);
    const std::string wrong = Outsider(*game);
    ASSERT_EQ(Click(*game, Item(game->Sequence()[0])), 1);
    // The wrong-item events the registry fires.
    int wrongEvents = 0;
    hom::HOMMinigameItemEvent& wrongEvent =
        hom::HOMMinigameRegistry::Instance().GetItemEvent(hom::HOMMinigameRegistry::kWrongItem);
    // The handler captures nothing and reaches the counter through the user pointer. The id 1 is
    // what Unsubscribe needs later; the registry is shared and the counter is a local, so the
    // subscription must not outlive this test.
    wrongEvent.SubscribeFunction(
        1, [](hom::HOMMinigameBase*, hom::HOMItem*, int32_t, void* count) { ++*static_cast<int*>(count); },
        &wrongEvents);
    // A wrong click still returns 1: the game took it, it was just not the right item.
    ASSERT_EQ(Click(*game, Item(wrong)), 1);
    EXPECT_EQ(wrongEvents, 1);
    EXPECT_EQ(Item(wrong)->GetImage(), wrong + "_wrong");
    // A second wrong click while the image shows fires nothing.
    const std::string second = Outsider(*game, 1);
    ASSERT_FALSE(second.empty());
    Click(*game, Item(second));
    EXPECT_NE(Item(second)->GetImage(), second + "_wrong");
    EXPECT_EQ(wrongEvents, 1);
    EXPECT_EQ(game->wrongItem, Item(wrong));
    wrongEvent.Unsubscribe(1);
    // Remembered so that the checks below can tell when the round's sequence is built again: not
    // while the wrong image shows, nor at the moment it goes, but after a further pause.
    const int builds = game->builds;
    // The timed mark of the first click holds the game for its 0.75 s first.
    Run(*game, 0.75f + 2 * kDt);
    // Once the mark has gone, the wrong image lasts about 0.5 s more: it is still there after 0.45
    // s and gone after 0.55 s.
    Run(*game, 0.45f);
    EXPECT_EQ(Item(wrong)->GetImage(), wrong + "_wrong");
    Run(*game, 0.1f);
    EXPECT_EQ(Item(wrong)->GetImage(), wrong);
    EXPECT_EQ(game->builds, builds);
    Run(*game, 0.5f);
    EXPECT_EQ(game->builds, builds + 1);
    EXPECT_TRUE(game->selection.empty());
    // The round was 0 before, so this shows that a lost round does not count as one played.
    EXPECT_EQ(game->round, 0);
    EXPECT_FALSE(game->wrongShown);
}

TEST_F(SimonSaysTest, WithoutEnableWrongTheRoundEndsAtTheClickWithItsMessage) {
    // The parameters are written out instead of using kQuietNoDemo, because this test needs the
    // messages that constant turns off.
    ProbeSimon* game = Make<ProbeSimon>(
        "simonsays", Rows(4),
        "ItemC = 2, Rounds = 3, Param1 = 'DisableDemo', Value1 = 1, Param2 = 'ResetAllRounds', Value2 = 1");
    game->Start();
    game->Tick(kDt);
    PlaySequence(*game);
    // The round counter moves with the last right click, while roundOver stays set until the pause
    // has run; hence the 1.5 s before the next round is played.
    EXPECT_EQ(game->round, 1);
    EXPECT_EQ(game->message, L"SIMONSAYS_CORRECT_MSG");
    Run(*game, 1.5f);
    ASSERT_FALSE(game->roundOver);
    const std::string wrong = Outsider(*game);
    Click(*game, Item(wrong));
    EXPECT_TRUE(game->roundOver);
    EXPECT_EQ(game->message, L"SIMONSAYS_WRONG_MSG");
    // ResetAllRounds sends the player from round 1 back to 0.
    EXPECT_EQ(game->round, 0);
    EXPECT_EQ(game->ends, (std::vector<bool>{true, false}));
    EXPECT_NE(Item(wrong)->GetImage(), wrong + "_wrong");
}

struct GrowthCase {
    const char* fields;
    std::vector<size_t> lengths;
};

class SimonGrowthTest : public SimonSaysTest, public testing::WithParamInterface<GrowthCase> {};

TEST_P(SimonGrowthTest, SequencesGrowByRoundScalingUpToMaxScaling) {
    ProbeSimon* game =
        Make<ProbeSimon>("simonsays", Rows(6), std::string(GetParam().fields) + ", " + kQuietNoDemo);
    game->Start();
    std::vector<size_t> lengths;
    while (!game->done) {
        // Lets the pause after a won round run out and the next sequence be drawn, so that the
        // length read below belongs to the new round. On the first pass the sequence is already
        // there.
        Run(*game, 1.0f);
        ASSERT_FALSE(game->roundOver);
        lengths.push_back(game->correctSet.size());
        PlaySequence(*game);
        // Ends the test if the game never reports done, which would otherwise keep the loop going
        // for ever.
        ASSERT_LE(lengths.size(), 5u);
    }
    EXPECT_EQ(lengths, GetParam().lengths);
    // The last round won is counted as well, so three rounds leave the counter at 3.
    EXPECT_EQ(game->round, int(lengths.size()));
}

// The first case starts at 2 and gains 1 per round, reaching the limit of 4 in the third. The
// second gives RoundScaling without MaxScaling, and the length stays at 2.
INSTANTIATE_TEST_SUITE_P(
    Rounds, SimonGrowthTest,
    testing::Values(
        GrowthCase{"ItemC = 2, Rounds = 3, Param3 = 'RoundScaling', Value3 = 1, Param4 = 'MaxScaling', "
                   "Value4 = 4",
                   {2, 3, 4}},
        GrowthCase{"ItemC = 2, Rounds = 3, Param3 = 'RoundScaling', Value3 = 1", {2, 2, 2}}));

TEST_F(SimonSaysTest, TimedMarksGoOffWhileToggledMarksStay) {
    const std::vector<std::string> rows = {"Item = 's1', CustomData = '_on'",
                                           "Item = 's2', CustomData = '_on'",
                                           "Item = 's3', CustomData = '_on'"};
    const std::string fields = std::string("ItemC = 2, Param3 = 'CustomSprite', Value3 = 1, ") + kQuietNoDemo;
    {
        ProbeSimon* game = Make<ProbeSimon>("simonsays", rows, fields);
        game->Start();
        game->Tick(kDt);
        const std::string first = game->Sequence()[0];
        Click(*game, Item(first));
        EXPECT_EQ(Item(first)->GetImage(), first + "_on");
        Run(*game, 0.8f);
        EXPECT_EQ(Item(first)->GetImage(), first);
        // The mark running out changes the image only; the item remains part of the player's
        // answer.
        EXPECT_TRUE(game->IsSelected(game->FindEntry(Item(first))));
        // With CustomSprite the mark is the item's own image, so no DEMO_GLOW action is run for
        // it.
        EXPECT_TRUE(actions.empty());
    }
    ProbeToggle* game = Make<ProbeToggle>("simonsays_toggle", rows, fields);
    game->Start();
    game->Tick(kDt);
    const std::string first = game->Sequence()[0];
    Click(*game, Item(first));
    // Well past the 0.75 s after which a timed mark would have gone.
    Run(*game, 2.0f);
    EXPECT_EQ(Item(first)->GetImage(), first + "_on");
    // Taken back: the mark goes and the right item deselected counts as wrong.
    EXPECT_EQ(Click(*game, Item(first)), 1);
    EXPECT_EQ(Item(first)->GetImage(), first);
    EXPECT_TRUE(game->selection.empty());
    EXPECT_EQ(game->wrong, std::vector<std::string>{first});
}

// A plate struck again out of turn while its first strike still glows: the wrong sign keeps its whole
// time, the glow running out does not take it off.
TEST_F(SimonSaysTest, TheWrongSignOnAStillGlowingItemStaysItsWholeTime) {
    const std::vector<std::string> rows = {"Item = 's1', CustomData = '_on'",
                                           "Item = 's2', CustomData = '_on'",
                                           "Item = 's3', CustomData = '_on'"};
    // As the telegraph's plates: one may be struck again.
    const std::string fields =
        std::string("ItemC = 2, Param3 = 'CustomSprite', Value3 = 1, Param4 = "
                    "'EnableWrong', Value4 = 1, Param5 = 'AllowDuplicates', Value5 = 1, ") +
        kQuietNoDemo;
    ProbeSimon* game = nullptr;
    // Duplicates may draw the same item twice, and then striking it again would be right. Games
    // are made anew until the two differ, at most 50 times, and the ASSERT below catches a run
    // without luck.
    for (int i = 0; i < 50 && (!game || game->Sequence()[0] == game->Sequence()[1]); ++i) {
        game = Make<ProbeSimon>("simonsays", rows, fields);
        game->Start();
        game->Tick(kDt);
    }
    ASSERT_NE(game->Sequence()[0], game->Sequence()[1]);
    const std::string first = game->Sequence()[0];
    ASSERT_EQ(Click(*game, Item(first)), 1);
    // Leaves about 0.35 s of the 0.75 s glow, so it runs out inside the 0.45 s loop below, while
    // the wrong sign must still show.
    Run(*game, 0.4f);
    ASSERT_EQ(Item(first)->GetImage(), first + "_on");
    ASSERT_EQ(Click(*game, Item(first)), 1);
    for (float t = 0.0f; t < 0.45f; t += kDt) {
        ASSERT_EQ(Item(first)->GetImage(), first + "_wrong") << t << " s after the wrong strike";
        game->Tick(kDt);
    }
    Run(*game, 1.2f);
    EXPECT_EQ(Item(first)->GetImage(), first);
    EXPECT_FALSE(game->wrongShown);
}

TEST_F(SimonSaysTest, TheHintClicksTheNextItemAndNothingOnceTheSequenceIsDone) {
    ProbeSimon* game =
        Make<ProbeSimon>("simonsays", Rows(4), std::string("ItemC = 3, Rounds = 2, ") + kQuietNoDemo);
    game->Start();
    game->Tick(kDt);
    const std::vector<std::string> sequence = game->Sequence();
    Click(*game, Item(sequence[0]));
    // The hint does not select the item itself but queues a step that clicks it, so the selection
    // grows only after the game has run on for a moment.
    ASSERT_EQ(game->Hint(0), 2);
    auto* step = dynamic_cast<hom::HOMAutoClickStep*>(game->steps.front().get());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->items, std::vector<hom::HOMItem*>{Item(sequence[1])});
    Run(*game, 0.3f);
    EXPECT_EQ(game->selection.size(), 2u);
    Click(*game, Item(sequence[2]));
    // The third click completed the sequence, so there is no next item to click.
    EXPECT_EQ(game->Hint(0), 0);
}

TEST_F(SimonSaysTest, TheReplayControlShowsTheSequenceAgainFromItsStart) {
    std::vector<std::string> rows = Rows(4);
    rows.push_back("Item = 's5', CustomData = '_replay'");
    ProbeSimon* game = Make<ProbeSimon>("simonsays", rows, std::string("ItemC = 3, Rounds = 2, ") + kQuiet);
    game->Start();
    // The control takes no part in the tune.
    EXPECT_EQ(game->entries.size(), 4u);
    EXPECT_EQ(game->FindEntry(Item("s5")), nullptr);
    EXPECT_EQ(game->replayControls, std::vector<hom::HOMItem*>{Item("s5")});
    // Not while the first showing is on its way.
    EXPECT_EQ(Click(*game, Item("s5")), 0);
    Run(*game, 5.0f);
    ASSERT_EQ(game->demoIndex, -1);
    const std::vector<std::string> sequence = game->Sequence();
    ASSERT_EQ(Click(*game, Item(sequence[0])), 1);
    // Drops what the first showing and the click recorded, so that the checks below see the second
    // showing alone.
    actions.clear();
    game->correct.clear();

    // The answer so far is taken back and the same sequence shown again, item by item.
    EXPECT_EQ(Click(*game, Item("s5")), 1);
    EXPECT_TRUE(game->selection.empty());
    EXPECT_EQ(Click(*game, Item("s5")), 0) << "a second press while the showing waits";
    std::vector<std::string> shown;
    Run(*game, 5.0f, kDt, [&](float) {
        // Takes one name per step: at index 0 the list is empty and a name is added, then the size
        // is 1 and nothing more is added until the index reaches 1.
        if (game->demoIndex >= 0 && shown.size() == size_t(game->demoIndex))
            shown.push_back(game->correctSet[size_t(game->demoIndex)]->item->name);
    });
    EXPECT_EQ(shown, sequence);
    EXPECT_EQ(game->Sequence(), sequence);
    EXPECT_EQ(actions, (std::vector<std::string>{"DEMO_GLOW@" + sequence[0], "DEMO_GLOW@" + sequence[1],
                                                 "DEMO_GLOW@" + sequence[2]}));
    EXPECT_TRUE(game->wrong.empty()) << "the control is no wrong answer";
    // The replay emptied the selection, so this plays the sequence from its first item.
    PlaySequence(*game);
    EXPECT_EQ(game->round, 1);
    // Once the round is decided there is nothing to show again until the next one is drawn.
    EXPECT_EQ(Click(*game, Item("s5")), 0);

    // The toggle kind's marks, the demo's and the player's, all go off before the showing.
    rows = {"Item = 's1', CustomData = '_on'", "Item = 's2', CustomData = '_on'",
            "Item = 's3', CustomData = '_on'", "Item = 's4', CustomData = '_replay'"};
    ProbeToggle* toggle = Make<ProbeToggle>(
        "simonsays_toggle", rows, std::string("ItemC = 2, Param2 = 'CustomSprite', Value2 = 1, ") + kQuiet);
    toggle->Start();
    Run(*toggle, 5.0f);
    const std::string first = toggle->Sequence()[0];
    ASSERT_EQ(Click(*toggle, Item(first)), 1);
    ASSERT_EQ(Item(first)->GetImage(), first + "_on");
    ASSERT_EQ(Click(*toggle, Item("s4")), 1);
    // Checked without a tick in between: the marks go off in the click itself, not when the
    // showing begins.
    for (const std::string name : {"s1", "s2", "s3"})
        EXPECT_NE(Item(name)->GetImage(), name + "_on") << name;
    EXPECT_TRUE(toggle->selection.empty());

    // Without a demo there is nothing to show again.
    game =
        Make<ProbeSimon>("simonsays", {"Item = 's1'", "Item = 's2'", "Item = 's5', CustomData = '_replay'"},
                         std::string("ItemC = 2, ") + kQuietNoDemo);
    game->Start();
    game->Tick(kDt);
    EXPECT_EQ(Click(*game, Item("s5")), 0);
    EXPECT_FALSE(game->demoPending);
}

TEST_F(SimonSaysTest, AnEmptySequenceDoesNotHoldTheItems) {
    // Made before the game so that the line logged while it starts is caught.
    rooms_test::LogCapture log;
    ProbeSimon* game =
        Make<ProbeSimon>("simonsays", {"Item = 's1', CustomData = '2:1'", "Item = 's2', CustomData = '2:2'"},
                         std::string("ItemC = 2, Rounds = 2, ") + kQuiet);
    game->Start();
    EXPECT_EQ(log.Count("Correct set is empty!!!"), 1);
    // Longer than the wait before a first step, so a demo that was still pending would have begun
    // by now.
    Run(*game, 1.0f);
    EXPECT_FALSE(game->demoPending);
    EXPECT_EQ(game->demoIndex, -1);
    // A demo keeps the items inactive while it runs; with nothing to show they must stay
    // clickable.
    EXPECT_TRUE(Item("s1")->active);
    EXPECT_TRUE(Item("s2")->active);
}

} // namespace
