// The drop-down, calendar, roller and video widgets: input sequences on the drop-down, the calendar's
// grid of days, the roller's entries and stepping, and the video widget's clips through the video cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "cutscene/video.h"
#include "cutscene/video_test_support.h"
#include "foundation/timeanddate.h"
#include "kinds_test_support.h"
#include "ui/ui_calendar.h"
#include "ui/ui_dropdown.h"
#include "cutscene/ui_movie.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_roller.h"

using namespace ui_test;

namespace {

// ---------------------------------------------------------------------------------------------------
// Drop-down

const char* const kDropDown = "{ Name = 'dd', Type = 'dropdown', Pos = { 0.1, 0.1 }, Size = { 0.3, 0.05 }, "
                              "Options = { 'one', 'two', 12, 'three' } }";
// Under the list when it is open, with a release command of its own.
const char* const kUnder = ", { Name = 'under', Type = 'widget', Pos = { 0.1, 0.3 }, Size = { 0.3, 0.1 }, "
                           "lmb_click = 'clicked = 1' }";

class DropDownTest : public KindsTest {
protected:
    ui::UIDropDown* Make(const std::string& more = "", const std::string& extra = "") {
        std::string table = kDropDown;
        table.insert(table.size() - 2, ", " + more);
        ui::UIWidget* panel = Panel(table + extra);
        auto* dd = Child<ui::UIDropDown>(panel, "dd");
        if (dd)
            Record(dd, ui::kEventSelected);
        return dd;
    }
    // The middle of option i's line under the widget.
    static math::Vec2 OptionPoint(int i) { return {0.2f, 0.1f + 0.05f * float(i + 1) + 0.03f}; }
};

TEST_F(DropDownTest, OpensCapturingTheMousePicksAnOptionAndCloses) {
    ui::UIWidget* other = Panel("{ Name = 'x' }", "top");
    ui::UIDropDown* dd = Make();
    ASSERT_NE(dd, nullptr);
    // Non-string options are skipped; the first option is selected and shown.
    ASSERT_EQ(dd->GetOptions().size(), 3u);
    EXPECT_EQ(dd->GetSelected(), 0);
    EXPECT_EQ(dd->GetDisplayText(), "one");
    ui().BringToFront(other);

    Click(0.2f, 0.12f);
    EXPECT_TRUE(dd->IsOpen());
    EXPECT_EQ(ui().capture, dd);
    EXPECT_EQ(ui().GetPanels().back().get(), dd->GetRoot()); // brought to the front
    // Open, it covers its own line and one more per option, edges included.
    EXPECT_TRUE(dd->HitTest({0.4f, 0.1f + 0.05f * 4}));
    EXPECT_FALSE(dd->HitTest({0.4f, 0.1f + 0.05f * 4 + 0.001f}));

    Click(OptionPoint(1).x, OptionPoint(1).y);
    EXPECT_FALSE(dd->IsOpen());
    EXPECT_EQ(ui().capture, nullptr);
    EXPECT_EQ(dd->GetSelected(), 1);
    EXPECT_EQ(dd->GetDisplayText(), "two");
    EXPECT_EQ(events, (std::vector<std::string>{"dd:selected"}));
    EXPECT_FALSE(dd->HitTest(OptionPoint(1)));
}

TEST_F(DropDownTest, AClickOutsideTheOpenListClosesItAndReachesNothingElse) {
    ui::UIDropDown* dd = Make("", kUnder);
    ASSERT_NE(dd, nullptr);
    Click(0.2f, 0.12f);
    ASSERT_TRUE(dd->IsOpen());
    Move(0.8f, 0.8f);
    Down();
    EXPECT_FALSE(dd->IsOpen());
    EXPECT_EQ(ui().capture, nullptr);
    Up();
    Frame();
    EXPECT_FALSE(dd->open);
    // The widget under the list did not get the click that closed it; the next one reaches it.
    Click(0.2f, 0.35f);
    EXPECT_EQ(Global("clicked"), 1.0);
    EXPECT_TRUE(events.empty());
}

TEST_F(DropDownTest, TheToggleAreaAndTheTextFollowTheKeys) {
    AddEntry("arrow", 16, 16);
    struct Case {
        const char* keys;
        math::Vec2 release; // where a release should not toggle, or (0, 0)
        math::Vec2 toggle;
        std::string textAfterPick;
    };
    const Case cases[] = {
        // No button image: the whole widget toggles.
        {"", {0, 0}, {0.11f, 0.12f}, "three"},
        // A button image: a square of the widget's height at its right end.
        {"DropButton = 'arrow', ", {0.2f, 0.12f}, {0.38f, 0.12f}, "three"},
        // Covering completely: the widget keeps the text it has (the first option's, set while loading).
        {"CoversCompletely = true, Text = 'Pick', ", {0, 0}, {0.2f, 0.12f}, "one"},
    };
    for (const Case& c : cases) {
        ui::UIManager::ResetForTests();
        ui::UIDropDown* dd = Make(c.keys);
        ASSERT_NE(dd, nullptr);
        if (c.release.x > 0.0f) {
            EXPECT_FALSE(dd->OnRelease(c.release, 0)) << c.keys;
            EXPECT_FALSE(dd->IsOpen()) << c.keys;
        }
        EXPECT_TRUE(dd->OnRelease(c.toggle, 0)) << c.keys;
        EXPECT_TRUE(dd->IsOpen()) << c.keys;
        EXPECT_TRUE(dd->OnRelease(OptionPoint(2), 0));
        EXPECT_EQ(dd->GetDisplayText(), c.textAfterPick) << c.keys;
        EXPECT_EQ(dd->GetSelected(), 2);
    }
}

TEST_F(DropDownTest, ACopyHasItsOwnOptionsAndTheFileKeysSaveBack) {
    AddEntry("arrow", 16, 16);
    AddEntry("listbg", 16, 16);
    ui::UIDropDown* dd = Make("DropButton = 'arrow', DropBG = 'listbg', ");
    ASSERT_NE(dd, nullptr);
    std::unique_ptr<ui::UIWidget> copy = dd->Clone();
    auto* clone = dynamic_cast<ui::UIDropDown*>(copy.get());
    ASSERT_NE(clone, nullptr);
    clone->AddOption("four");
    EXPECT_EQ(clone->GetOptions().size(), 4u);
    EXPECT_EQ(dd->GetOptions().size(), 3u);
    EXPECT_EQ(clone->buttonPos.x, dd->buttonPos.x);
    EXPECT_TRUE(dd->HasImage());
    const std::string saved = SaveExtra(dd);
    for (const char* line :
         {"DropButton = \"arrow\"", "DropBG = \"listbg\"", "CoversCompletely = 0", "\"one\",", "\"three\","})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    auto* again = dynamic_cast<ui::UIDropDown*>(Reload(dd, "again"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SaveExtra(again), saved);
    // Moving the widget takes its button along.
    const float before = dd->buttonPos.x;
    dd->SetPos({0.2f, 0.1f});
    EXPECT_NEAR(dd->buttonPos.x, before + 0.1f, 1e-6f);
}

// ---------------------------------------------------------------------------------------------------
// Calendar

// A panel file's counts that make that many cells or columns: 200,000 weeks took seconds a frame and
// 7 x weeks overflowed; 100,000 columns took 34 MB. Kept to what the screen shows, with a warning naming
// the file and the value.
TEST_F(KindsTest, CountsPastWhatTheScreenShowsAreKeptWithAWarning) {
    struct Case {
        const char* widget;
        std::function<int(ui::UIWidget*)> read;
        int kept;
        const char* warning;
    };
    const Case cases[] = {
        {"{ Name = 'w', Type = 'calendar', Pos = { 0, 0 }, Size = { 0.5, 0.5 }, WeeksCount = 200000 }",
         [](ui::UIWidget* w) { return static_cast<ui::UICalendar*>(w)->weeks; }, 52,
         "ui/counts.ui: calendar w WeeksCount 200000 is more than 52; 52 taken"},
        {"{ Name = 'w', Type = 'list', Pos = { 0, 0 }, Size = { 0.5, 0.5 }, ColumnC = 100000 }",
         [](ui::UIWidget* w) { return int(static_cast<ui::UIListWidget*>(w)->GetColumns().size()); }, 256,
         "ui/counts.ui: list w ColumnC 100000 is more than 256; 256 taken"},
        {"{ Name = 'w', Type = 'list', Pos = { 0, 0 }, Size = { 0.5, 0.5 }, ListType = 'grid', "
         "ColumnC = 100000 }",
         [](ui::UIWidget* w) { return static_cast<ui::UIListWidget*>(w)->columnsPerRow; }, 256,
         "ui/counts.ui: list w ColumnC 100000 is more than 256; 256 taken"},
        {"{ Name = 'w', Type = 'calendar', Pos = { 0, 0 }, Size = { 0.5, 0.5 }, WeeksCount = 52 }",
         [](ui::UIWidget* w) { return static_cast<ui::UICalendar*>(w)->weeks; }, 52, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        ui().Clear();
        const char* warning = c.warning ? c.warning : "taken";
        const int before = log.Count(warning);
        ui::UIWidget* panel = Panel(c.widget, "counts");
        ASSERT_NE(panel, nullptr);
        ui::UIWidget* widget = panel->FindChild("w");
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(c.read(widget), c.kept);
        EXPECT_EQ(log.Count(warning) - before, c.warning ? 1 : 0);
        EXPECT_TRUE(widget->Render(false));
    }
}

TEST_F(KindsTest, TheCalendarShowsItsWeeksFromAMondayWithTodayHighlighted) {
    ui::UIWidget* panel = Panel("{ Name = 'cal', Type = 'calendar', Pos = { 0.1, 0.1 }, Size = { 0.7, 0.6 }, "
                                "WeeksCount = 5 }");
    auto* cal = Child<ui::UICalendar>(panel, "cal");
    ASSERT_NE(cal, nullptr);
    const int32_t today = TimeAndDate::Today();
    const int32_t thisMonday = TimeAndDate::WeekStart(today, false);
    EXPECT_EQ(cal->GridStart(), thisMonday - 21);
    EXPECT_EQ(TimeAndDate::WeekStart(cal->GridStart(), false), cal->GridStart());

    font.font->texts.clear();
    EXPECT_TRUE(cal->Render(false));
    const auto& texts = font.font->texts;
    // 35 day numbers, then the seven headings.
    ASSERT_EQ(texts.size(), 42u);
    EXPECT_EQ(texts[0], std::to_wstring(TimeAndDate::DayOfMonth(thisMonday - 21)));
    EXPECT_EQ(texts[34], std::to_wstring(TimeAndDate::DayOfMonth(thisMonday + 13)));
    EXPECT_EQ(texts[35], L"WEEKDAY_MONDAY");
    EXPECT_EQ(texts[41], L"WEEKDAY_SUNDAY");
    // Today sits in the fourth row of days, in its weekday's column.
    const ui::TrSprite& highlight = cal->cells[ui::UICalendar::kTodayHighlight];
    EXPECT_TRUE(highlight.visible);
    const int column = today - thisMonday;
    const math::Vec2 cell(0.1f, 0.1f);
    EXPECT_NEAR(highlight.corners[ui::TrSprite::kTopLeft].x, 0.1f + column * cell.x, 1e-5f);
    EXPECT_NEAR(highlight.corners[ui::TrSprite::kTopLeft].y, 0.1f + 4 * cell.y, 1e-5f);
}

// ---------------------------------------------------------------------------------------------------
// Roller

TEST_F(KindsTest, TheRollerShowsItsCurrentEntryAndStepsOnlyWhenGivenATarget) {
    for (const char* name : {"r1", "r2", "r3"})
        AddEntry(name);
    ui::UIWidget* panel = Panel(
        "{ Name = 'roll', Type = 'roller', Current = 7, Duration = 0.5, Entries = { 'r1', 5, 'r2', 'r3' } }, "
        "{ Name = 'none', Type = 'roller' }");
    auto* roller = Child<ui::UIRollerWidget>(panel, "roll");
    auto* empty = Child<ui::UIRollerWidget>(panel, "none");
    ASSERT_NE(roller, nullptr);
    ASSERT_EQ(roller->GetEntryCount(), 3);
    EXPECT_EQ(roller->currentIndex, 2);
    EXPECT_TRUE(roller->Render(false));
    EXPECT_EQ(empty->currentIndex, -1);
    EXPECT_FALSE(empty->Render(false));
    // Dormant: ticking moves nothing.
    Frame(1.0f);
    EXPECT_EQ(roller->currentIndex, 2);
    // With a target one step ahead (wrapping), one timer run moves it there and stops.
    roller->targetIndex = 0;
    Frame(0.3f);
    EXPECT_EQ(roller->currentIndex, 2);
    EXPECT_EQ(roller->rolling, 1);
    Frame(0.3f);
    EXPECT_EQ(roller->currentIndex, 0);
    EXPECT_EQ(roller->targetIndex, -1);
    EXPECT_EQ(roller->rolling, 0);
    const std::string saved = SaveExtra(roller);
    EXPECT_NE(saved.find("Current = 0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"r2\","), std::string::npos) << saved;
    // A copy holds no entries.
    auto copy = roller->Clone();
    EXPECT_FALSE(copy->Render(false));
}

// ---------------------------------------------------------------------------------------------------
// Video

namespace {

// A cut-scene of a fixed number of frames, for the widget's clip logic.
class TestVideo : public cutscene::Video {
public:
    TestVideo(const std::string& path, int frames) : Video(path), frames(frames) {}
    bool Load() override {
        videotest::SpanFrames(*this, frames);
        return true;
    }
    void Render(const math::Vec2&, float) override { ++renders; }
    int frames;
    int renders = 0;
};

class VideoTest : public KindsTest {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        // Every video is 3 frames long, a tenth of a second.
        cutscene::VideoCache::Instance().SetFactory(
            [](const std::string& path) { return std::make_unique<TestVideo>(path, 3); });
    }
    ui::UIVideoWidget* Make(const std::string& keys) {
        ui::UIWidget* panel = Panel("{ Name = 'vid', Type = 'video', " + keys + " }");
        return Child<ui::UIVideoWidget>(panel, "vid");
    }
};

} // namespace

TEST_F(VideoTest, LoopingFollowsTheKeysAndTheClipSet) {
    struct Case {
        const char* keys;
        bool looping;
    };
    const Case cases[] = {
        {"Video = 'intro'", true},
        {"Video = 'intro', Looping = false", false},
        {"Video = 'intro', AnimSet = {}", false},
        {"Video = 'intro', AnimSet = { 'a', 'b' }", true},
        {"Video = 'intro', AnimSet = { 4, {} }", false},
    };
    for (const Case& c : cases) {
        ui::UIManager::ResetForTests();
        ui::UIVideoWidget* w = Make(c.keys);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->GetVideo(), nullptr);
        EXPECT_EQ(w->GetVideo()->GetName(), "cutscenes/intro.lua");
        EXPECT_EQ(w->GetVideo()->IsLooping(), c.looping) << c.keys;
    }
}

TEST_F(VideoTest, AfterTheVideoEndsARandomClipStartsOnceTheDelayHasRun) {
    ui::UIVideoWidget* w = Make("Video = 'intro', Looping = false, AnimSet = { 'a', 'b' }, SetDelay = 2");
    ASSERT_NE(w, nullptr);
    Frame(0.5f); // the video reaches its last frame; the delay starts running
    EXPECT_EQ(w->GetVideoName(), "intro");
    for (int i = 0; i < 3; ++i)
        Frame(0.5f);
    EXPECT_EQ(w->GetVideoName(), "intro");
    Frame(0.5f); // two seconds of waiting have passed
    const std::string first = w->GetVideoName();
    EXPECT_TRUE(first == "a" || first == "b") << first;
    EXPECT_FALSE(w->GetVideo()->IsLooping());
    // It ends in its first tick; the next clip (perhaps the same one again) starts two seconds later.
    for (int i = 0; i < 4; ++i)
        Frame(0.5f);
    EXPECT_TRUE(w->GetVideo()->IsAtEnd());
    Frame(0.5f);
    EXPECT_EQ(w->GetVideo()->GetFrame(), 0);
    EXPECT_FALSE(w->GetVideo()->IsAtEnd());
    // The clips given back are kept for reuse, not read again.
    EXPECT_LE(cutscene::VideoCache::Instance().GetVideoCount(), 3);
}

TEST_F(VideoTest, StopMediaRestartsTheVideoAndAHiddenAncestorStopsTheClock) {
    ui::UIVideoWidget* w = Make("Video = 'intro', Looping = false");
    ASSERT_NE(w, nullptr);
    cutscene::Video* video = w->GetVideo();
    Frame(0.05f);
    EXPECT_EQ(video->GetFrame(), 2) << "1.5 frames in: the frame shown rounds up";
    w->StopMedia();
    EXPECT_EQ(w->GetVideo(), video); // the same video, from the cache
    EXPECT_EQ(video->GetFrame(), 0);
    w->GetParent()->SetVisible(false);
    EXPECT_FALSE(w->Tick(0.05f));
    EXPECT_EQ(video->GetFrame(), 0);
    w->GetParent()->SetVisible(true);
    // Drawn through the video itself, wherever the widget is.
    EXPECT_TRUE(w->Render(false));
    EXPECT_EQ(static_cast<TestVideo*>(video)->renders, 1);
    const std::string saved = SaveExtra(w);
    for (const char* line : {"Video = \"intro\"", "Looping = 0", "SetDelay = 0.000000"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
}

TEST_F(KindsTest, AVideoWhoseFileIsMissingShowsNothingAndSaysSo) {
    ui::UIWidget* panel = Panel("{ Name = 'vid', Type = 'video', Video = 'intro' }, "
                                "{ Name = 'vid2', Type = 'video', Video = 'intro' }");
    auto* w = Child<ui::UIVideoWidget>(panel, "vid");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetVideo(), nullptr);
    EXPECT_EQ(log.Count("Error loading Video system object cutscenes/intro.lua"), 2);
    EXPECT_EQ(cutscene::VideoCache::Instance().GetVideoCount(), 0) << "nothing kept of a failed load";
    Frame(1.0f);
    EXPECT_TRUE(w->Render(false));
}

} // namespace
