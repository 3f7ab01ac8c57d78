// Movers: their timing rules, the four kinds and how a widget runs its queue.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "foundation/console.h"
#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_widget.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// Records every progress it is given, into a record that outlives it.
struct Record {
    // One entry for each Apply call, in call order, so the size of the vector also tells how often
    // the mover was applied.
    std::vector<float> applied;
    int finished = 0;
    // Clock value of the first Apply; -1 as long as there was none.
    int firstApply = -1;
    int finishedAt = -1;
};

// Stands in for a real mover and moves nothing: Apply and OnFinished only write down what the
// widget's queue asked for and when. The command and the callback stay with the base class.
class ProbeMover : public ui::UIMover {
public:
    ProbeMover(ui::UIWidget* w, float delay, float duration, Record& r)
        : UIMover(w, delay, duration, true), record(r) {}
    void Apply(float progress) override {
        if (record.applied.empty())
            record.firstApply = clock;
        record.applied.push_back(progress);
    }
    void OnFinished() override {
        ++record.finished;
        record.finishedAt = clock;
        // The base handler still has to run, since this override replaces it for the widget. The
        // record is filled in before it.
        UIMover::OnFinished();
    }
    // A reference, because the widget deletes the mover while the test still wants to read the
    // results.
    Record& record;
    // Shared by all probes. Only MoversRunOneAfterAnother advances it, so firstApply and
    // finishedAt mean something in that test alone.
    static inline int clock = 0;
};

class MoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUi();
        QuietConsole();
        // No parent and not handed to the manager: time passes for this widget only when a test
        // calls its Tick.
        widget = std::make_unique<ui::UIWidget>(nullptr, "w");
        widget->Init("w", {0.1f, 0.1f}, {0.2f, 0.2f});
    }
    void TearDown() override {
        // The widget, with any movers left in its queue, goes before the manager is reset.
        widget.reset();
        ui::UIManager::ResetForTests();
    }
    // Reads a number from the console's Lua state. A global that was never set gives -1, which the
    // tests use to show that a command did not run. The value is popped again, so the Lua stack
    // stays level.
    double Global(const char* name) {
        lua_State* L = console::Console::Instance().GetState();
        lua_getglobal(L, name);
        const double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
        lua_pop(L, 1);
        return v;
    }
    std::unique_ptr<ui::UIWidget> widget;
    LogCapture log;
};

TEST_F(MoverTest, DelayOfZeroCostsOneTickThenProgressRunsFromZero) {
    Record r;
    auto* probe = new ProbeMover(widget.get(), 0.0f, 0.5f, r);
    widget->AddMover(probe);
    widget->Tick(0.2f); // the delay
    EXPECT_TRUE(r.applied.empty());
    widget->Tick(0.2f);
    widget->Tick(0.2f);
    EXPECT_EQ(r.finished, 0);
    widget->Tick(0.2f); // remaining 0.1 -> -0.1: finishes in this tick
    ASSERT_EQ(r.applied.size(), 3u);
    EXPECT_FLOAT_EQ(r.applied[0], 0.0f);
    EXPECT_NEAR(r.applied[1], 0.4f, 1e-5f);
    EXPECT_NEAR(r.applied[2], 0.8f, 1e-5f);
    EXPECT_EQ(r.finished, 1);
    EXPECT_TRUE(probe->done);
    EXPECT_TRUE(widget->HasMovers()); // deleted at the next tick
    // This tick deletes the mover, so probe must not be read from here on.
    widget->Tick(0.2f);
    EXPECT_FALSE(widget->HasMovers());
}

TEST_F(MoverTest, HideActsOnTheSecondTickAndGoesOnTheThird) {
    // Create puts the mover into the widget's queue itself; the result is only checked, not passed
    // to AddMover.
    ASSERT_NE(ui::UIHide::Create(widget.get()), nullptr);
    widget->Tick(0.01f);
    EXPECT_TRUE(widget->visible);
    widget->Tick(0.01f);
    EXPECT_FALSE(widget->visible);
    EXPECT_TRUE(widget->HasMovers());
    widget->Tick(0.01f);
    EXPECT_FALSE(widget->HasMovers());
    // Creators attach nothing to no widget.
    EXPECT_EQ(ui::UIHide::Create(nullptr), nullptr);
    EXPECT_EQ(ui::UIMove::Create({{0, 0}, {1, 1}}, nullptr, 0.0f, 1.0f, ""), nullptr);
    EXPECT_EQ(ui::UIXFade::Create({0.0f, 1.0f}, nullptr, 0.0f, 1.0f), nullptr);
    EXPECT_EQ(ui::UISetImage::Create(nullptr, 0.0f, "x.png"), nullptr);
}

TEST_F(MoverTest, MoversRunOneAfterAnother) {
    Record a, b, c;
    widget->AddMover(new ProbeMover(widget.get(), 0.0f, 0.1f, a));
    widget->AddMover(new ProbeMover(widget.get(), 0.0f, 0.1f, b));
    widget->AddMover(new ProbeMover(widget.get(), 0.0f, 0.1f, c));
    // The probes' shared clock is the loop counter. The limit of 50 ends the test if the queue
    // never empties. For the first probe: tick 0 is its delay, tick 1 applies 0 and leaves 0.04 s,
    // tick 2 goes below zero and finishes. Tick 3 deletes it and is the second one's delay, so
    // that one first applies in tick 4.
    for (ProbeMover::clock = 0; widget->HasMovers() && ProbeMover::clock < 50; ++ProbeMover::clock)
        widget->Tick(0.06f);
    EXPECT_FALSE(widget->HasMovers());
    // Each starts in the tick after its predecessor finished (the finished one is deleted first).
    EXPECT_EQ(a.firstApply, 1);
    EXPECT_GT(a.finishedAt, a.firstApply);
    // The next one gets its first tick (its delay) in the tick that deletes the finished one.
    EXPECT_EQ(b.firstApply, a.finishedAt + 2);
    EXPECT_EQ(c.firstApply, b.finishedAt + 2);
}

TEST_F(MoverTest, FinishRunsTheCommandAndTheCallbackUnlessCancelled) {
    Record r, rs;
    auto* probe = new ProbeMover(widget.get(), 0.0f, 0.1f, r);
    // Counts its runs instead of setting a flag, so running twice fails the test as well as not
    // running.
    probe->command = "finished = (finished or 0) + 1";
    int called = 0;
    // Binds the address of the counter to a lambda without captures. Both probes get the same
    // callback, so a count that stays at 1 shows that the skipped one never called it.
    const auto callback =
        ui::UIMover::FinishCallback::Bind(&called, [](void* n, ui::UIMover*) { ++*static_cast<int*>(n); });
    probe->finishCallback = callback;
    widget->AddMover(probe);
    for (int i = 0; i < 4; ++i)
        widget->Tick(0.1f);
    EXPECT_EQ(Global("finished"), 1.0);
    EXPECT_EQ(called, 1);
    // Skipped movers reach their end state without their finish actions.
    auto* skipped = new ProbeMover(widget.get(), 0.0f, 1.0f, rs);
    skipped->command = "skipped = 1";
    skipped->finishCallback = callback;
    widget->AddMover(skipped);
    // Skipped before its first tick: the probe gets a single Apply(1) and no OnFinished.
    widget->SkipMovers();
    for (int i = 0; i < 4; ++i)
        widget->Tick(0.1f);
    EXPECT_FALSE(widget->HasMovers());
    EXPECT_EQ(Global("skipped"), -1.0);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(rs.finished, 0);
    EXPECT_EQ(rs.applied, std::vector<float>{1.0f}); // the end state, applied once
}

namespace {
// A Lua C function has no captures, so the widget reaches NestedTick through this pointer. While
// it is null the function does nothing.
ui::UIWidget* nestedWidget = nullptr;
int NestedTick(lua_State*) {
    if (nestedWidget)
        nestedWidget->Tick(0.1f);
    return 0;
}
} // namespace

// The command ticks the widget that is just finishing this mover. A tick normally deletes a
// finished mover, which here would free the command's owner in mid-run; setting "after" comes
// behind the nested tick and shows that the rest still ran.
TEST_F(MoverTest, AMoverRunningItsCommandIsNotDeletedUnderIt) {
    lua_register(console::Console::Instance().GetState(), "TickWidget", &NestedTick);
    nestedWidget = widget.get();
    Record r;
    auto* probe = new ProbeMover(widget.get(), 0.0f, 0.1f, r);
    probe->command = "TickWidget(); after = 1";
    widget->AddMover(probe);
    for (int i = 0; i < 4; ++i)
        widget->Tick(0.1f);
    // Cleared before the fixture destroys the widget, so the Lua function cannot reach a dead one.
    nestedWidget = nullptr;
    EXPECT_EQ(Global("after"), 1.0); // the command ran to its end on a live mover
    EXPECT_FALSE(widget->HasMovers());
}

TEST_F(MoverTest, MoveFollowsTheParentAndEndsExactly) {
    ui::UIWidget parent(nullptr, "p");
    parent.Init("p", {0.2f, 0.3f}, {0.5f, 0.5f});
    std::unique_ptr<ui::UIWidget> child = std::make_unique<ui::UIWidget>(&parent, "c");
    ui::UIWidget* c = child.get();
    c->Init("c", {0.0f, 0.0f}, {0.1f, 0.1f});
    ASSERT_TRUE(parent.AddChild(child));
    // The first vector is the place at progress 1, the second the place at progress 0, both
    // relative to the parent. So x goes from 0.2 + 0 through 0.2 + 0.1 to 0.2 + 0.2, and y ends at
    // 0.3 + 0.1.
    ui::UIMove::Create(math::Vec2(0.2f, 0.1f), math::Vec2(0.0f, 0.0f), c, 0.0f, 0.5f);
    c->Tick(0.25f);
    c->Tick(0.25f);
    EXPECT_NEAR(c->GetPos().x, 0.2f, 1e-6f);
    c->Tick(0.25f);
    EXPECT_NEAR(c->GetPos().x, 0.3f, 1e-6f);
    c->Tick(0.25f);
    EXPECT_FLOAT_EQ(c->GetPos().x, 0.4f);
    EXPECT_FLOAT_EQ(c->GetPos().y, 0.4f);
}

TEST_F(MoverTest, FadeKeepsTheColourItFoundAndChangesOnlyAlpha) {
    widget->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    // The colour is taken here, at creation, and not when the fade starts: the result is the red
    // from before with alpha 0, not the green set on the next line.
    ui::UIXFade::Create({1.0f, 0.0f}, widget.get(), 0.0f, 0.2f);
    widget->SetColor(0.0f, 1.0f, 0.0f, 1.0f); // changed meanwhile: the fade does not care
    for (int i = 0; i < 5; ++i)
        widget->Tick(0.1f);
    EXPECT_EQ(widget->color, 0x00FF0000u);
}

TEST_F(MoverTest, SetImageChangesTheNormalImageWhenItsTurnComes) {
    ui::UISetImage::Create(widget.get(), 0.1f, "ui_img/none.png", "imaged = 1");
    // The delay of 0.1 s has 0.05 s left after this tick. The next one uses it up but does not act
    // yet; the third sets the image and runs the command.
    widget->Tick(0.05f);
    widget->Tick(0.1f);
    EXPECT_EQ(Global("imaged"), -1.0);
    widget->Tick(0.1f);
    EXPECT_EQ(Global("imaged"), 1.0);
    // There is no such picture: the sprite says so and stays empty.
    EXPECT_TRUE(log.Contains("Unable to load image ui_img/none.png into the UI sprite"));
}

TEST_F(MoverTest, AnInvisibleWidgetKeepsRunningItsMovers) {
    widget->visible = false;
    Record r;
    widget->AddMover(new ProbeMover(widget.get(), 0.0f, 0.1f, r));
    // Tick returns false for a hidden widget, yet its queue advances: the first tick is the delay,
    // the second applies progress 0.
    EXPECT_FALSE(widget->Tick(0.1f));
    EXPECT_FALSE(widget->Tick(0.1f));
    EXPECT_FALSE(r.applied.empty());
    EXPECT_FALSE(widget->IsAnimating()); // not visible: not animating
}

} // namespace
