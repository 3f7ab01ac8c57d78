// The "selection" kind: the right set picked in any order, wrong picks kept selected until clicked
// again, deselecting a right one counted as wrong, and the message texts it hands the panel. The "timer"
// kind: its turning and video parts with their windows, clicks that count only while an entry's parts
// stand in them (in order with Ordered), a wrong click ending the round and starting every part again,
// the pending hint and the solve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_layergroup.h"
#include "hom/minigame/hom_minigame_pictureslide.h"
#include "hom/minigame/hom_minigame_selection_kind.h"
#include "hom/minigame/hom_minigame_timer.h"
#include "hom/minigame/hom_minigame_vertmatchslide.h"
#include "hom/rooms/kinds/hom_video_item.h"
#include "test_selection_fixture.h"

namespace {

using selection_test::Probe;
using selection_test::SelectionFixture;
using ProbeSelection = Probe<hom::HOMMinigameSelection>;

class SelectionKindTest : public SelectionFixture {
protected:
    // s1..s3 are always the right set; s4..s6 are there to be left.
    ProbeSelection* Tray(const std::string& fields = "ItemC = 3") {
        return Make<ProbeSelection>("selection",
                                    {"Item = 's1', IsStatic = true", "Item = 's2', IsStatic = true",
                                     "Item = 's3', IsStatic = true", "Item = 's4'", "Item = 's5'",
                                     "Item = 's6'"},
                                    fields);
    }
    std::vector<std::string> Selected(const ProbeSelection& game) const {
        std::vector<std::string> names;
        for (const hom::HOMSelectionEntry* entry : game.selection) {
            names.push_back(entry->item->name);
        }
        return names;
    }
};

TEST_F(SelectionKindTest, TheFactoryMakesEachKindByName) {
    struct Case {
        const char* name;
        bool (*is)(hom::HOMMinigameBase*);
    };
    const Case cases[] = {
        {"Selection",
         [](hom::HOMMinigameBase* g) { return dynamic_cast<hom::HOMMinigameSelection*>(g) != nullptr; }},
        {"pictureslide",
         [](hom::HOMMinigameBase* g) { return dynamic_cast<hom::HOMMinigamePictureSlide*>(g) != nullptr; }},
        {"TIMER", [](hom::HOMMinigameBase* g) { return dynamic_cast<hom::HOMMinigameTimer*>(g) != nullptr; }},
        {"vertmatchslide",
         [](hom::HOMMinigameBase* g) { return dynamic_cast<hom::HOMMinigameVertMatchSlide*>(g) != nullptr; }},
        {"layergroup",
         [](hom::HOMMinigameBase* g) { return dynamic_cast<hom::HOMMinigameLayerGroup*>(g) != nullptr; }},
    };
    Tray();
    const MinigameInfo* record = MinigameData::Instance().Find("g");
    for (const Case& c : cases) {
        std::unique_ptr<hom::HOMMinigameBase> game(
            hom::HOMMinigameFactory::Instance().Create(c.name, record, room.get(), nullptr));
        EXPECT_TRUE(c.is(game.get())) << c.name;
    }
}

TEST_F(SelectionKindTest, ClicksSelectDeselectAndFinishOnExactlyTheRightSet) {
    struct Step {
        const char* item;
        // The selection after the click, "|"-joined, and whether the game is done.
        const char* selected;
        bool done;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The wrong-item events in order.
        std::vector<std::string> wrong;
    };
    const Case cases[] = {
        {"in order", {{"s1", "s1", false}, {"s2", "s1|s2", false}, {"s3", "s1|s2|s3", true}}, {}},
        {"any order", {{"s3", "s3", false}, {"s1", "s3|s1", false}, {"s2", "s3|s1|s2", true}}, {}},
        {"a wrong pick stays selected and blocks the finish",
         {{"s4", "s4", false},
          {"s1", "s4|s1", false},
          {"s2", "s4|s1|s2", false},
          {"s3", "s4|s1|s2|s3", false},
          {"s4", "s1|s2|s3", true}},
         {"s4"}},
        {"deselecting a right one counts as wrong",
         {{"s1", "s1", false},
          {"s1", "", false},
          {"s2", "s2", false},
          {"s1", "s2|s1", false},
          {"s3", "s2|s1|s3", true}},
         {"s1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeSelection* game = Tray();
        game->Start();
        ASSERT_EQ(game->correctSet.size(), 3u);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.item);
            EXPECT_EQ(Click(*game, Item(step.item)), 1);
            std::string joined;
            for (const std::string& name : Selected(*game)) {
                joined += (joined.empty() ? "" : "|") + name;
            }
            EXPECT_EQ(joined, step.selected);
            EXPECT_EQ(game->done, step.done);
        }
        EXPECT_EQ(game->wrong, c.wrong);
    }
}

TEST_F(SelectionKindTest, ItsOwnTextsOrTheTextIds) {
    ProbeSelection* game = Tray("ItemC = 3, Parameters = 'AllowDuplicates[1]'");
    EXPECT_TRUE(game->TogglesSelection());
    // Duplicates never, whatever the record says.
    EXPECT_FALSE(game->AllowsDuplicates());
    EXPECT_EQ(game->GetStartText(), L"SELECTION_START_MSG");
    EXPECT_EQ(game->GetCorrectText(), L"SELECTION_CORRECT_MSG");
    EXPECT_EQ(game->GetWinText(), L"SELECTION_WIN_MSG");
    EXPECT_EQ(game->GetWrongText(), L"");
    game->startText = L"Pick them";
    game->correctText = L"Again";
    game->winText = L"Done";
    game->wrongText = L"No";
    EXPECT_EQ(game->GetStartText(), L"Pick them");
    EXPECT_EQ(game->GetCorrectText(), L"Again");
    EXPECT_EQ(game->GetWinText(), L"Done");
    EXPECT_EQ(game->GetWrongText(), L"No");
}

TEST_F(SelectionKindTest, RoundsDrawTheirOwnSetsAndShowTheMessagesInTurn) {
    ProbeSelection* game = Make<ProbeSelection>("selection", Rows(6), "ItemC = 2, Rounds = 2");
    game->Start();
    EXPECT_EQ(game->message, L"SELECTION_START_MSG");
    Run(*game, 0.1f);
    ASSERT_EQ(game->correctSet.size(), 2u);
    for (hom::HOMSelectionEntry* entry : std::vector<hom::HOMSelectionEntry*>(game->correctSet)) {
        EXPECT_EQ(Click(*game, entry->item), 1);
    }
    EXPECT_EQ(game->round, 1);
    EXPECT_EQ(game->message, L"SELECTION_CORRECT_MSG");
    EXPECT_EQ(game->ends, std::vector<bool>{true});
    Run(*game, 1.0f);
    EXPECT_TRUE(game->selection.empty());
    ASSERT_EQ(game->correctSet.size(), 2u);
    for (hom::HOMSelectionEntry* entry : std::vector<hom::HOMSelectionEntry*>(game->correctSet)) {
        EXPECT_EQ(Click(*game, entry->item), 1);
    }
    EXPECT_TRUE(game->done);
    EXPECT_EQ(game->message, L"SELECTION_WIN_MSG");
}

using ProbeTimer = Probe<hom::HOMMinigameTimer>;

struct RotateCase {
    const char* params;
    float angle1;
    float angle2;
    float seconds;
};

class TimerRotateTest : public testing::TestWithParam<RotateCase> {};

TEST_P(TimerRotateTest, TheWindowAndTurnComeFromTheParams) {
    const RotateCase& c = GetParam();
    ItemListRow row;
    row.Params.SetSeparators("|");
    row.Params.Parse(c.params, true);
    hom::HOMTimerRotatePart part(&row, nullptr);
    EXPECT_FLOAT_EQ(part.angle1, c.angle1);
    EXPECT_FLOAT_EQ(part.angle2, c.angle2);
    EXPECT_FLOAT_EQ(part.counter.duration, c.seconds);
    EXPECT_FLOAT_EQ(part.counter.remaining, c.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Params, TimerRotateTest,
    testing::Values(RotateCase{"Angle1[350]|Angle2[10]|Time[4]", 350.0f, 10.0f, 4.0f},
                    // Equal angles: the window is 0 to 180.
                    RotateCase{"", 0.0f, 180.0f, 5.0f},
                    RotateCase{"Angle1[90]|Angle2[90]", 0.0f, 180.0f, 5.0f},
                    // Negative angles are counted from 360; beyond a full turn they are held at it.
                    RotateCase{"Angle1[-30]|Angle2[30]|Time[0.1]", 330.0f, 30.0f, 0.1f},
                    RotateCase{"Angle1[-720]|Angle2[720]|Time[0.09]", 0.0f, 360.0f, 5.0f},
                    RotateCase{"Angle1[10]|Angle2[20]|Time[-3]", 10.0f, 20.0f, 5.0f}));

class TimerKindTest : public SelectionFixture {
protected:
    // s1 and s2 are the right set; s1 goes with the turning part on s4, s2 with the one on s5 (a quarter
    // turn a second, right from 0 to 90 degrees); s3 is there to be left.
    ProbeTimer* Clock(const std::string& fields = "ItemC = 2") {
        return Make<ProbeTimer>("timer",
                                {"Item = 's1', IsStatic = true, Params = \"UseTimer['s4']\"",
                                 "Item = 's2', IsStatic = true, Params = \"UseTimer[' s5 ,, S4x']\"",
                                 "Item = 's3'",
                                 "Item = 's4', Params = \"Timer['rotate']|Angle1[0]|Angle2[90]|Time[4]\"",
                                 "Item = 's5', Params = \"Timer['rotate']|Angle1[0]|Angle2[90]|Time[4]\""},
                                fields);
    }
    static hom::HOMTimerEntry* Entry(ProbeTimer& game, const std::string& name) {
        for (const auto& entry : game.entries) {
            if (entry->item->name == name) {
                return static_cast<hom::HOMTimerEntry*>(entry.get());
            }
        }
        return nullptr;
    }
    // Ticks until the part's item has turned to at least the angle (in one turn).
    static void TurnTo(ProbeTimer& game, hom::HOMTimerPart& part, float degrees) {
        for (int i = 0; i < 400 && !(part.item->rotation >= degrees && part.item->rotation < degrees + 10.0f);
             ++i) {
            game.Tick(1.0f / 64.0f);
        }
    }
};

TEST_F(TimerKindTest, PartsAreMadeFromTheirEntriesAndJoinTheEntriesThatUseThem) {
    ProbeTimer* game = Clock();
    ASSERT_EQ(game->parts.size(), 2u);
    EXPECT_EQ(game->parts[0]->item, Item("s4"));
    EXPECT_NE(dynamic_cast<hom::HOMTimerRotatePart*>(game->parts[0].get()), nullptr);
    // The parts' items are no candidates.
    ASSERT_EQ(game->entries.size(), 3u);
    EXPECT_EQ(Entry(*game, "s4"), nullptr);
    EXPECT_EQ(Entry(*game, "s1")->parts, std::vector<hom::HOMTimerPart*>{game->parts[0].get()});
    // Names trimmed, empty ones dropped, compared exactly.
    EXPECT_EQ(Entry(*game, "s2")->parts, std::vector<hom::HOMTimerPart*>{game->parts[1].get()});
    EXPECT_TRUE(Entry(*game, "s3")->parts.empty());
    EXPECT_EQ(game->GetStartText(), L"TIMER_START_MSG");
    EXPECT_EQ(game->GetCorrectText(), L"TIMER_CORRECT_MSG");
    EXPECT_EQ(game->GetWrongText(), L"TIMER_WRONG_MSG");
    EXPECT_EQ(game->GetWinText(), L"TIMER_WIN_MSG");
}

TEST_F(TimerKindTest, AnUnknownPartKindOrAMissingItemMakesNoPart) {
    ProbeTimer* game = Make<ProbeTimer>("timer",
                                        {"Item = 's1', Params = \"Timer['spin']\"",
                                         "Item = 'gone', Params = \"Timer['rotate']\"", "Item = 's2'"},
                                        "ItemC = 1");
    EXPECT_TRUE(game->parts.empty());
    ASSERT_EQ(game->entries.size(), 2u);
    EXPECT_EQ(game->entries[0]->item->name, "s1");
}

TEST_F(TimerKindTest, ThePartTurnsOnceEveryTimeSecondsWhileRunning) {
    ProbeTimer* game = Clock();
    hom::HOMTimerPart& part = *game->parts[0];
    EXPECT_FALSE(part.running);
    game->parts[0]->Tick(1.0f);
    EXPECT_FLOAT_EQ(part.item->rotation, 0.0f);
    game->Start();
    EXPECT_TRUE(part.running);
    Run(*game, 1.0f, 0.25f);
    EXPECT_NEAR(part.item->rotation, 90.0f, 0.01f);
    Run(*game, 2.0f, 0.25f);
    EXPECT_NEAR(part.item->rotation, 270.0f, 0.01f);
    // Past the end it starts over.
    Run(*game, 1.25f, 0.25f);
    EXPECT_NEAR(part.item->rotation, 0.0f, 0.01f);
}

TEST_F(TimerKindTest, TheAngleWindowMayWrapPastAFullTurn) {
    struct Case {
        float angle1;
        float angle2;
        float rotation;
        bool correct;
    };
    const Case cases[] = {
        {350.0f, 10.0f, 355.0f, true}, {350.0f, 10.0f, 5.0f, true},    {350.0f, 10.0f, 0.0f, true},
        {350.0f, 10.0f, 10.0f, false}, {350.0f, 10.0f, 350.0f, false}, {350.0f, 10.0f, 180.0f, false},
        {0.0f, 180.0f, 0.0f, true},    {0.0f, 180.0f, 180.0f, true},   {0.0f, 180.0f, 180.5f, false},
        {30.0f, 60.0f, 29.9f, false},
    };
    ProbeTimer* game = Clock();
    hom::HOMTimerRotatePart* part = dynamic_cast<hom::HOMTimerRotatePart*>(game->parts[0].get());
    ASSERT_NE(part, nullptr);
    for (const Case& c : cases) {
        part->angle1 = c.angle1;
        part->angle2 = c.angle2;
        part->item->rotation = c.rotation;
        EXPECT_EQ(part->IsCorrect(), c.correct) << c.angle1 << ".." << c.angle2 << " at " << c.rotation;
    }
}

TEST_F(TimerKindTest, ARightClickInTheWindowStopsThePartAndAWrongOneRestartsEverything) {
    ProbeTimer* game = Clock("ItemC = 2, Rounds = 1");
    game->Start();
    hom::HOMTimerPart& first = *game->parts[0];
    hom::HOMTimerPart& second = *game->parts[1];
    // In its window: selected, its part stops where it stands.
    TurnTo(*game, first, 45.0f);
    EXPECT_EQ(Click(*game, Item("s1")), 1);
    EXPECT_TRUE(game->IsSelected(Entry(*game, "s1")));
    EXPECT_FALSE(first.running);
    EXPECT_TRUE(second.running);
    const float held = first.item->rotation;
    Run(*game, 0.5f);
    EXPECT_FLOAT_EQ(first.item->rotation, held);
    // Out of its window: a wrong click, the round ends with the wrong text and everything runs again.
    TurnTo(*game, second, 180.0f);
    EXPECT_EQ(Click(*game, Item("s2")), 1);
    EXPECT_EQ(game->wrong, std::vector<std::string>{"s2"});
    EXPECT_TRUE(game->roundOver);
    EXPECT_EQ(game->message, L"TIMER_WRONG_MSG");
    EXPECT_EQ(game->ends, std::vector<bool>{false});
    EXPECT_TRUE(first.running);
    EXPECT_TRUE(second.running);
    EXPECT_FALSE(game->IsSelected(Entry(*game, "s2")));
    // The round is laid out again: nothing selected.
    Run(*game, 1.0f);
    EXPECT_TRUE(game->selection.empty());
    EXPECT_FALSE(game->roundOver);
    // An entry outside the set is wrong whenever it is clicked.
    EXPECT_EQ(Click(*game, Item("s3")), 1);
    EXPECT_EQ(game->wrong.back(), "s3");
    Run(*game, 1.0f);
    TurnTo(*game, first, 20.0f);
    EXPECT_EQ(Click(*game, Item("s1")), 1);
    TurnTo(*game, second, 60.0f);
    EXPECT_EQ(Click(*game, Item("s2")), 1);
    EXPECT_TRUE(game->done);
}

TEST_F(TimerKindTest, OrderedClicksMustFollowTheSet) {
    ProbeTimer* game = Clock("ItemC = 2, Parameters = 'Ordered[1]'");
    game->Start();
    ASSERT_EQ(game->correctSet.size(), 2u);
    hom::HOMTimerEntry* secondEntry = static_cast<hom::HOMTimerEntry*>(game->correctSet[1]);
    hom::HOMTimerPart& secondPart = *secondEntry->parts[0];
    // The second one first, in its window: wrong.
    TurnTo(*game, secondPart, 30.0f);
    EXPECT_TRUE(secondPart.IsCorrect());
    EXPECT_EQ(Click(*game, secondEntry->item), 1);
    EXPECT_EQ(game->wrong, std::vector<std::string>{secondEntry->item->name});
    EXPECT_TRUE(game->roundOver);
    // The round's set is drawn again (its order too): the clicks follow it.
    Run(*game, 1.0f);
    ASSERT_EQ(game->correctSet.size(), 2u);
    for (hom::HOMSelectionEntry* next : std::vector<hom::HOMSelectionEntry*>(game->correctSet)) {
        auto* timed = static_cast<hom::HOMTimerEntry*>(next);
        TurnTo(*game, *timed->parts[0], 30.0f);
        EXPECT_EQ(Click(*game, timed->item), 1);
    }
    EXPECT_TRUE(game->done);
}

TEST_F(TimerKindTest, AHintWaitsForAWindowThenClicksThatItem) {
    ProbeTimer* game = Clock();
    game->Start();
    Run(*game, 0.1f);
    // Both parts turn together: both stand out of their window from 90 degrees on.
    TurnTo(*game, *game->parts[0], 100.0f);
    EXPECT_EQ(game->Hint(0), 2);
    EXPECT_TRUE(game->hintPending);
    Run(*game, 1.0f, 1.0f / 64.0f, [&](float) {
        if (game->parts[0]->item->rotation > 95.0f && game->parts[0]->item->rotation < 350.0f) {
            EXPECT_TRUE(game->steps.empty());
        }
    });
    EXPECT_TRUE(game->selection.empty());
    // Round the turn into the window: the first candidate in the window is taken and its part stops.
    Run(*game, 4.0f);
    EXPECT_FALSE(game->hintPending);
    EXPECT_TRUE(game->IsSelected(Entry(*game, "s1")));
    EXPECT_FALSE(game->parts[0]->running);
    // Nothing to hint between rounds or once the game is over.
    game->Solve();
    EXPECT_TRUE(game->done);
    EXPECT_EQ(game->Hint(0), 0);
}

TEST_F(TimerKindTest, AVideoPartCountsItsFramesAndPausesTheVideo) {
    auto* item = new hom::HOMVideoItem(room.get());
    item->name = "film";
    item->room = room.get();
    room->items.Add(item);
    // A video of 30 frames whose frame the test sets.
    struct Film : cutscene::Video {
        Film() : Video("film") { lastFrame = 30; }
    } video;
    item->video = &video;
    ItemListRow row;
    row.Params.SetSeparators("|");
    row.Params.Parse("Timer['video']|Frame1[12]|Frame2[4]", true);
    std::unique_ptr<hom::HOMTimerPart> part(hom::HOMTimerPartFactory::Instance().Create("VIDEO", &row, item));
    ASSERT_NE(part, nullptr);
    auto* framed = dynamic_cast<hom::HOMTimerVideoPart*>(part.get());
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->frame1, 4);
    EXPECT_EQ(framed->frame2, 12);
    for (const auto& [frame, correct] :
         std::vector<std::pair<int, bool>>{{3, false}, {4, true}, {12, true}, {13, false}}) {
        video.SetFrame(frame);
        EXPECT_EQ(part->IsCorrect(), correct) << frame;
    }
    part->Stop();
    EXPECT_TRUE(item->frozen);
    EXPECT_FALSE(part->running);
    part->Start();
    EXPECT_FALSE(item->frozen);
    EXPECT_TRUE(part->running);
    // On an item that is no video it is never right.
    std::unique_ptr<hom::HOMTimerPart> plain(
        hom::HOMTimerPartFactory::Instance().Create("video", &row, Item("s1")));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsCorrect());
    EXPECT_EQ(hom::HOMTimerPartFactory::Instance().Create("spin", &row, item), nullptr);
    item->video = nullptr;
}

TEST_F(TimerKindTest, AVideoItemNamingAClipPlaysThatClipInALoop) {
    std::vector<std::string> loaded;
    static std::vector<std::string>* paths = nullptr;
    paths = &loaded;
    // Videos that load whatever the path, as a file that plays once.
    struct Loaded : cutscene::Video {
        using Video::Video;
        bool Load() override {
            SetLooping(false);
            return true;
        }
    };
    cutscene::VideoCache::Instance().SetFactory([](const std::string& path) -> std::unique_ptr<cutscene::Video> {
        paths->push_back(path);
        return std::make_unique<Loaded>(path);
    });
    struct Case {
        const char* image;
        const char* path;
        bool looping;
    };
    const Case cases[] = {{"lp16/pendulum.avi", "lp16/pendulum.avi", true},
                          {"clips/Swing.AVI", "clips/Swing.AVI", true},
                          {"strip", "cutscenes/strip.lua", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        loaded.clear();
        auto* item = new hom::HOMVideoItem(room.get());
        item->Init(std::string("clip_") + c.image, c.image, 0, 0, 160, 120, 40, "");
        room->items.Add(item);
        item->visible = true;
        item->Update(0.1f);
        EXPECT_EQ(loaded, std::vector<std::string>{c.path});
        ASSERT_NE(item->video, nullptr);
        EXPECT_EQ(item->video->IsLooping(), c.looping);
    }
    games.clear();
    room.reset();
    cutscene::VideoCache::ResetForTests();
}

} // namespace
