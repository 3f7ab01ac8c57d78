/*
 * Checks a view whose offset is moved either by the pointer near a screen edge or by a timed
 * automatic scroll, and which is held inside bounds. Pointer and screen state arrive through a
 * replaceable input function; the fixture points it at the shared fakeInput and puts the default
 * back after each test. Tests set the view's public fields, call Update, EdgeScroll or SnapToEnd,
 * and read the offset and the counter. In Update a running automatic scroll comes before the
 * pointer, and its end is reported one call later.
 */
#include "foundation/scrolling.h"

#include "foundation/mouse.h"

#include <gtest/gtest.h>

using math::Scrolling;
using math::ScrollInput;
using math::Vec2;

namespace {

ScrollInput fakeInput;
// The input source is a plain function pointer and cannot carry state, so the values live in a
// variable at file level that tests change before they call the view.
ScrollInput FakeInput() {
    return fakeInput;
}

// A view whose switches and bounds are plain fields. The default bounds of 100 either way are so
// wide that clamping stays out of the way until a test narrows them, and stopped counts the stop
// notices.
class TestScroll : public Scrolling {
public:
    bool IsScrollActive() override { return active; }
    bool CanEdgeScroll() override { return edge; }
    void GetBounds(Vec2& min, Vec2& max) override {
        min = boundsMin;
        max = boundsMax;
    }
    void OnScrollStopped() override { ++stopped; }
    Vec2 boundsMin{-100.0f, -100.0f};
    Vec2 boundsMax{100.0f, 100.0f};
    int stopped = 0;
    bool active = true;
    bool edge = true;
};

class ScrollingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // fakeInput outlives each test, so it is reset here to keep one test's pointer out of the
        // next.
        fakeInput = ScrollInput();
        Scrolling::SetInputSource(&FakeInput);
    }
    void TearDown() override { Scrolling::SetInputSource(nullptr); }
};

TEST(ScrollingClamp, BoundsAndZoom) {
    Vec2 offset(1.5f, 0.3f);
    // The expected values fit an upper limit of max * zoom - 1 / zoom. At zoom 1 that is 2 - 1 = 1
    // and 1 - 1 = 0; at zoom 2 below it is 4 - 0.5 = 3.5 and 2 - 0.5 = 1.5.
    Scrolling::ClampOffset(offset, Vec2(0, 0), Vec2(2, 1), 1.0f);
    EXPECT_EQ(offset, Vec2(1.0f, 0.0f));

    offset = Vec2(9.0f, 9.0f);
    Scrolling::ClampOffset(offset, Vec2(0, 0), Vec2(2, 1), 2.0f);
    EXPECT_EQ(offset, Vec2(3.5f, 1.5f));

    // Crossing bounds: the minimum wins.
    offset = Vec2(0.0f, 0.0f);
    Scrolling::ClampOffset(offset, Vec2(0.5f, 0.5f), Vec2(0.2f, 0.2f), 1.0f);
    EXPECT_EQ(offset, Vec2(0.5f, 0.5f));

    offset = Vec2(9.0f, -9.0f);
    // At zoom 0 the term 1 / zoom has no finite value, so the offset is left as it was.
    Scrolling::ClampOffset(offset, Vec2(0, 0), Vec2(1, 1), 0.0f);
    EXPECT_EQ(offset, Vec2(9.0f, -9.0f));
}

// The band is 0.1 wide and the speed 1.5 per unit of depth and second, times the zoom. A pointer
// at 0.95 is 0.05 deep and moves the view by 0.075, or 0.15 at zoom 2. The corner case is at full
// depth on both axes, with opposite signs.
TEST_F(ScrollingTest, EdgeScrollGrowsWithDepthInTheMargin) {
    struct Case {
        Vec2 pointer;
        float zoom;
        Vec2 moved;
    } cases[] = {
        {{0.95f, 0.5f}, 1.0f, {0.075f, 0.0f}},
        {{0.95f, 0.5f}, 2.0f, {0.15f, 0.0f}},
        {{0.5f, 0.5f}, 1.0f, {0.0f, 0.0f}},
        {{0.0f, 1.0f}, 1.0f, {-0.15f, 0.15f}},
    };
    for (const auto& c : cases) {
        TestScroll view;
        view.zoom = c.zoom;
        fakeInput.pointer = c.pointer;
        const bool moved = view.EdgeScroll(1.0f);
        EXPECT_EQ(moved, c.moved != Vec2()) << c.pointer.x;
        EXPECT_NEAR(view.offset.x, c.moved.x, 1e-6f) << c.pointer.x;
        EXPECT_NEAR(view.offset.y, c.moved.y, 1e-6f) << c.pointer.x;
    }
}

TEST_F(ScrollingTest, WideScreenMappingOnlyForFourThreeOnRegularFullscreen) {
    TestScroll view;
    fakeInput.pointer = Vec2(0.85f, 0.5f); // inside the band only after the remap
    EXPECT_FALSE(view.EdgeScroll(1.0f));

    fakeInput.fullscreen = true;
    fakeInput.regularScreen = true;
    EXPECT_TRUE(view.EdgeScroll(1.0f));
    // The remap cuts an eighth off each side and stretches the rest: (0.85 - 0.125) * 4/3 is about
    // 0.967, which is 0.067 deep in the band and moves the view by 0.1.
    const float x = (0.85f - 0.12500001f) * 1.3333334f;
    EXPECT_NEAR(view.offset.x, 1.5f * (0.1f + x - 1.0f), 1e-6f);

    TestScroll wide;
    fakeInput.desktopWidescreen = true;
    EXPECT_FALSE(wide.EdgeScroll(1.0f));
}

TEST_F(ScrollingTest, AutoScrollRunsThenStops) {
    TestScroll view;
    view.scrollStart = Vec2(0, 0);
    view.scrollEnd = Vec2(1, 0);
    view.scrollCounter.duration = 2.0f;
    view.scrollCounter.remaining = 2.0f;

    view.Update(0.5f);
    EXPECT_NEAR(view.offset.x, 0.25f, 1e-6f);
    EXPECT_TRUE(view.moved);
    // 1.5 s were left, so this step overshoots. The offset must land exactly on the end, the
    // counter goes to -1 to mark that nothing runs, and the stop is not reported until the next
    // Update.
    view.Update(1.6f);
    EXPECT_EQ(view.offset, Vec2(1.0f, 0.0f));
    EXPECT_EQ(view.scrollCounter.remaining, -1.0f);
    EXPECT_EQ(view.stopped, 0);

    view.Update(0.1f);
    EXPECT_EQ(view.stopped, 1);
    view.Update(0.1f);
    EXPECT_EQ(view.stopped, 1) << "reported once per stop";
}

TEST_F(ScrollingTest, AutoScrollHoldsOffEdgeScrolling) {
    TestScroll view;
    fakeInput.pointer = Vec2(1.0f, 1.0f); // deep in the band
    view.scrollEnd = Vec2(0.5f, 0.0f);
    view.scrollCounter.duration = 1.0f;
    view.scrollCounter.remaining = 1.0f;
    view.Update(0.5f);
    EXPECT_EQ(view.offset, Vec2(0.25f, 0.0f));
    // Once the automatic scroll has ended, the pointer scrolls again.
    view.Update(0.6f);
    // The Update that finishes the scroll still ignores the pointer, deep in the band though it
    // is.
    EXPECT_EQ(view.offset, Vec2(0.5f, 0.0f));
    view.Update(1.0f);
    EXPECT_NEAR(view.offset.x, 0.5f + 0.15f, 1e-6f);
    EXPECT_NEAR(view.offset.y, 0.15f, 1e-6f);
}

TEST_F(ScrollingTest, SwitchedOffViewsStayStill) {
    fakeInput.pointer = Vec2(1.0f, 1.0f);
    TestScroll inactive;
    inactive.active = false;
    inactive.scrollEnd = Vec2(0.5f, 0.5f);
    inactive.scrollCounter.remaining = 1.0f;
    inactive.Update(2.0f);
    EXPECT_EQ(inactive.offset, Vec2());
    EXPECT_EQ(inactive.scrollCounter.remaining, 1.0f) << "the counter does not run either";

    // No edge scrolling, but an automatic scroll still runs.
    TestScroll noEdge;
    noEdge.edge = false;
    noEdge.Update(1.0f);
    EXPECT_EQ(noEdge.offset, Vec2());
    EXPECT_FALSE(noEdge.moved);
    noEdge.scrollEnd = Vec2(0.5f, 0.5f);
    noEdge.scrollCounter.remaining = 1.0f;
    // The step of 2 s is longer than the 1 s remaining, so one Update carries the view to its end.
    noEdge.Update(2.0f);
    EXPECT_EQ(noEdge.offset, Vec2(0.5f, 0.5f));
}

TEST_F(ScrollingTest, UpdateClampsAndSnaps) {
    TestScroll view;
    view.boundsMin = Vec2(0, 0);
    view.boundsMax = Vec2(1.05f, 1.0f);
    fakeInput.pointer = Vec2(1.0f, 0.5f);
    for (int i = 0; i < 10; ++i)
        view.Update(1.0f);
    // Each Update pushes by 0.15, but the limit is 1.05 - 1 = 0.05, so the view stays there
    // however often it is pushed.
    EXPECT_NEAR(view.offset.x, 0.05f, 1e-6f);

    view.scrollEnd = Vec2(0.3f, 0.2f);
    view.scrollCounter.remaining = 1.0f;
    // The end at 0.3 lies beyond that limit of 0.05 and is taken as it is: SnapToEnd does not
    // clamp.
    view.SnapToEnd();
    EXPECT_EQ(view.offset, Vec2(0.3f, 0.2f));
    EXPECT_EQ(view.scrollCounter.remaining, -1.0f);
}

// Only an automatic scroll under way is ended at its end; a view standing still, wherever the pointer
// left it, stays there, however long ago its last automatic scroll ended.
TEST_F(ScrollingTest, SnapToEndEndsOnlyAScrollUnderWay) {
    struct Case {
        const char* what;
        float runFor; // seconds of a scroll of 1 s from (0, 0) to (0.3, 0.2) run first (0: none)
        Vec2 movedTo; // then set by hand, as the pointer moves it (negative: left as it is)
        Vec2 expected;
    } cases[] = {
        {"under way", 0.5f, {-1.0f, -1.0f}, {0.3f, 0.2f}},
        {"ended, then moved by hand", 1.5f, {0.1f, 0.0f}, {0.1f, 0.0f}},
        {"never started, moved by hand", 0.0f, {0.25f, 0.0f}, {0.25f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestScroll view;
        if (c.runFor > 0.0f) {
            view.scrollEnd = Vec2(0.3f, 0.2f);
            view.scrollCounter.duration = 1.0f;
            view.scrollCounter.remaining = 1.0f;
            // After 0.5 s the scroll is still running; after 1.5 s it has finished and left the
            // counter at -1, so a later snap must not pull the view back.
            view.Update(c.runFor);
        }
        if (c.movedTo.x >= 0.0f)
            view.offset = c.movedTo;
        view.SnapToEnd();
        EXPECT_NEAR(view.offset.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(view.offset.y, c.expected.y, 1e-6f);
        EXPECT_EQ(view.scrollCounter.remaining, -1.0f);
    }
}

TEST(ScrollingDefaultInput, ReadsTheMouseStoredPosition) {
    input::Mouse::ResetForTests();
    // With a null source the view reads the position kept by the Mouse singleton. That object is
    // shared, so it is reset before and after; the pointer and the result are those of the first
    // edge case above.
    Scrolling::SetInputSource(nullptr);
    input::Mouse::Instance().position = Vec2(0.95f, 0.5f);
    TestScroll view;
    EXPECT_TRUE(view.EdgeScroll(1.0f));
    EXPECT_NEAR(view.offset.x, 0.075f, 1e-6f);
    input::Mouse::ResetForTests();
}

} // namespace
