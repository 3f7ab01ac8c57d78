// Video storyboards on pages, videos and a story panel written on the spot: the buttons across a chain,
// the fades and the page flow, the end, and damaged chains.
#include <gtest/gtest.h>

#include <string>

#include "cutscene/character_test_support.h"
#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "cutscene/video_storyboard.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// One second of video: a sprite without a picture, keyframed at frames 0 and 29.
constexpr const char* kSecond =
    "VideoSettings = { Looping = 1 } "
    "VideoObjects = { { Type = 'sprite', Timeline = { { Frame = 0 }, { Frame = 29 } } } }";

class Storyboards : public cutscene_test::CharacterFiles {
protected:
    void SetUp() override {
        CharacterFiles::SetUp();
        cutscene::VideoCache::ResetForTests();
        cutscene::VideoStoryboardData::ResetForTests();
        dir.Write("ui/story.ui", R"(
Panel = { Name = "story", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {
    { Name = "story_title", Pos = { 0.1, 0.05 }, Size = { 0.8, 0.06 } },
    { Name = "story_text_container", Pos = { 0.1, 0.7 }, Size = { 0.8, 0.16 }, Children = {
        { Name = "story_text", Pos = { 0, 0 }, Size = { 0.8, 0.13 } } } },
    { Name = "story_controls", Pos = { 0.7, 0.88 }, Size = { 0.21, 0.07 }, Children = {
        { Name = "btn_left", Pos = { 0, 0 }, Size = { 0.05, 0.07 } },
        { Name = "btn_skip", Pos = { 0.06, 0 }, Size = { 0.08, 0.05 } },
        { Name = "btn_right", Pos = { 0.15, 0 }, Size = { 0.05, 0.07 } } } },
} }
)");
        for (const char* name : {"one", "two", "three"})
            dir.Write(std::string("cutscenes/") + name + ".lua", kSecond);
        dir.Write("infos/video_storyboard.lua", R"(
VideoStoryboard = {
    { Name = "p1", Next = "p2", Video = "cutscenes/one.lua", Title = "100% %s", Text = "%n%n%s", FadeIn = 0.5,
      FadeOut = 0.5 },
    { Name = "p2", Next = "p3", Video = "cutscenes/two.lua", Title = "Second", FadeIn = 0 },
    { Name = "P2", Next = "", Video = "cutscenes/none.lua", Title = "never read" },
    { Name = "p3", Video = "cutscenes/three.lua", AutoAdvance = false, ShowUI = 0 },
    { Name = "loop1", Next = "loop2", Video = "cutscenes/one.lua" },
    { Name = "loop2", Next = "LOOP1", Video = "cutscenes/two.lua" },
    { Name = "broken", Next = "p3", Video = "cutscenes/none.lua" },
    "not a page", { Next = "p1" },
}
)");
    }
    void TearDown() override {
        board.reset();
        cutscene::VideoCache::ResetForTests();
        cutscene::VideoStoryboardData::ResetForTests();
        ui::UIManager::ResetForTests();
        CharacterFiles::TearDown();
    }
    static ui::UIWidget* Widget(const std::string& name) {
        ui::UIWidget* panel = ui::UIManager::Instance().FindWidget("story");
        return panel ? panel->FindChild(name) : nullptr;
    }
    static bool Shown(const std::string& name) {
        ui::UIWidget* widget = Widget(name);
        return widget && widget->visible;
    }
    std::unique_ptr<cutscene::VideoStoryboard> board;
};

TEST_F(Storyboards, TheButtonsAcrossAChainOfThreePages) {
    board = std::make_unique<cutscene::VideoStoryboard>();
    board->Start("P1");
    ASSERT_EQ(board->GetPageCount(), 3);
    EXPECT_EQ(board->GetCurrentPage()->Title, "100% %s");
    EXPECT_EQ(Widget("story_title")->GetText(), "100% %s")
        << "data texts are printed, never used as a format";
    EXPECT_EQ(Widget("story_text")->GetText(), "%n%n%s");

    // "btn_left" goes forward and "btn_right" back, as the storyboard binds them.
    struct Step {
        const char* click;
        int index;
        bool forward; // "btn_left" shown
        bool back;    // "btn_right" shown
    };
    const Step steps[] = {
        {nullptr, 0, true, false},     {"btn_left", 1, true, true}, // the last page but one can still go
                                                                    // forward
        {"btn_left", 2, false, true},  {"btn_right", 1, true, true}, {"btn_right", 0, true, false},
        {"btn_right", 0, true, false}, // nothing before the first page
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.click ? step.click : "start");
        if (step.click) {
            ASSERT_TRUE(Widget(step.click)->FireEvent(ui::kEventLmbRelease));
        }
        EXPECT_EQ(board->GetPageIndex(), step.index);
        EXPECT_EQ(Shown("btn_left"), step.forward);
        EXPECT_EQ(Shown("btn_right"), step.back);
        EXPECT_EQ(board->GetVideo()->GetName(),
                  std::vector<std::string>(
                      {"cutscenes/one.lua", "cutscenes/two.lua", "cutscenes/three.lua"})[size_t(step.index)]);
    }
    EXPECT_EQ(board->GetCurrentPage()->ShowUI, true);
    Widget("btn_skip")->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(cutscene::VideoCache::Instance().GetActiveCount(), 1)
        << "the page videos went back but the last";
}

TEST_F(Storyboards, PagesFadeInPlayFadeOutAndMoveOnThenNothingMoreHappens) {
    board = std::make_unique<cutscene::VideoStoryboard>();
    board->Start("p1");
    cutscene::Video* first = board->GetVideo();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsLooping()) << "a page plays its video once";
    EXPECT_EQ(first->GetColor(), math::Color(0, 0, 0, 1)) << "from black";
    struct Row {
        float at;    // seconds since the start, in ticks of 0.125
        int index;   // page shown
        float video; // the page video's time
        float shade; // its colour as drawn
    };
    // Page 1: half a second of fade-in (video held), one second of video, half a second of fade-out.
    // Page 2 has no fade-in: its video starts on its first tick.
    const Row rows[] = {
        {0.25f, 0, 0.0f, 0.5f},    {1.0f, 0, 0.5f, 1.0f},    {1.75f, 0, 1.0f, 0.25f},
        {2.125f, 1, 0.125f, 1.0f}, {3.625f, 2, 0.0f, 0.25f},
    };
    float time = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at);
        while (time < row.at - 0.01f) {
            EXPECT_TRUE(board->Tick(0.125f));
            time += 0.125f;
        }
        board->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        EXPECT_EQ(board->GetPageIndex(), row.index);
        EXPECT_NEAR(board->GetVideo()->GetTime(), row.video, 0.02f);
        EXPECT_NEAR(board->GetVideo()->GetColor().r, row.shade, 0.06f);
        EXPECT_FLOAT_EQ(board->GetVideo()->GetColor().a, 1.0f);
    }
    // Past the last page the storyboard keeps its video and stays finished.
    for (int i = 0; i < 60; ++i)
        board->Tick(0.1f);
    EXPECT_TRUE(board->IsFinished());
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(board->Tick(0.1f));
    EXPECT_EQ(board->GetPageIndex(), board->GetPageCount()) << "the end is not run again on every tick";
    EXPECT_NE(board->GetVideo(), nullptr);
    board->NextPage();
    EXPECT_EQ(board->GetPageIndex(), board->GetPageCount());
}

// Held by its owner, a page whose video has played stands at its last frame at full strength, however long,
// until a page move; the next page then plays as usual.
TEST_F(Storyboards, AHeldPageStandsAtItsEndUntilAPageMove) {
    board = std::make_unique<cutscene::VideoStoryboard>();
    board->Start("p1");
    board->SetHoldAtEnd(true);
    EXPECT_FALSE(board->IsHoldingAtEnd()) << "still fading in";
    for (int i = 0; i < 80; ++i)
        EXPECT_TRUE(board->Tick(0.125f));
    board->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(board->GetPageIndex(), 0);
    EXPECT_TRUE(board->IsHoldingAtEnd());
    EXPECT_NEAR(board->GetVideo()->GetTime(), 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(board->GetVideo()->GetColor().r, 1.0f) << "not faded out";
    board->NextPage();
    EXPECT_EQ(board->GetPageIndex(), 1);
    EXPECT_FALSE(board->IsHoldingAtEnd());
    board->SetHoldAtEnd(false);
    for (int i = 0; i < 80 && board->GetPageIndex() == 1; ++i)
        board->Tick(0.125f);
    EXPECT_EQ(board->GetPageIndex(), 2) << "let go, a page moves on by itself";
}

TEST_F(Storyboards, DamagedChainsAreLoggedAndPlayWhatTheyHave) {
    struct Case {
        const char* start;
        int pages;
        const char* logged;
        bool video;
    };
    const Case cases[] = {
        {"loop1", 2, "SOMEONE MANAGED TO LOOP THE CUTSCENE ON loop1. CHECK THE DATA.", true},
        {"broken", 2, "Next video isn't valid! : cutscenes/none.lua", false},
        {"nowhere", 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        board = std::make_unique<cutscene::VideoStoryboard>();
        board->Start(c.start);
        EXPECT_EQ(board->GetPageCount(), c.pages);
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1);
        }
        EXPECT_EQ(board->GetVideo() != nullptr, c.video);
        EXPECT_EQ(board->Tick(0.1f), c.video);
        EXPECT_EQ(board->IsFinished(), c.pages == 0);
    }
    // The broken page's buttons still move on to a page that plays.
    board = std::make_unique<cutscene::VideoStoryboard>();
    board->Start("broken");
    board->NextPage();
    EXPECT_NE(board->GetVideo(), nullptr);
    EXPECT_TRUE(board->Tick(0.1f));
}

} // namespace
