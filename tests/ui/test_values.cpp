// Value widgets: sliders, check boxes, the progress bar's values, graphs and the step-reveal list.
#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "foundation/console.h"
#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "ui/step_reveal.h"
#include "ui/ui_checkbox.h"
#include "ui/ui_graph.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// Loads one widget at a time from a small panel description and records, in order, the names of
// the events it fires and the sounds it asks for. The step list and the UI manager are singletons,
// so both are reset before and after each test.
class ValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUi();
        ui::StepReveal::ResetForTests();
        ui::UIManager::Instance().soundPlayer = [this](const std::string& s) { sounds.push_back(s); };
        QuietConsole();
    }
    void TearDown() override {
        ui::StepReveal::ResetForTests();
        ui::UIManager::ResetForTests();
    }
    // Wraps the description in a full-screen panel, loads it and returns its first child as T. It
    // returns null after a failed load or a wrong type, so callers must check. EXPECT is used
    // because the ASSERT macros return without a value and cannot stand in a function that returns
    // one. Events are hooked after loading, so any fired during the load are not recorded.
    template <typename T> T* Make(const std::string& text) {
        dir.Write("ui/v.ui", "Panel = { Name = 'v', Size = { 1, 1 }, Children = { " + text + " } }");
        ui::UIWidget* panel = ui::UIManager::Instance().LoadPanel("ui/v.ui");
        EXPECT_NE(panel, nullptr);
        T* w = panel ? dynamic_cast<T*>(panel->GetChild(0)) : nullptr;
        EXPECT_NE(w, nullptr);
        if (w)
            Count(w);
        return w;
    }
    // Hooks every event id, so an unexpected event shows up in the list too and the tests can
    // compare the whole sequence.
    void Count(ui::UIWidget* w) {
        for (int id = 0; id < ui::kEventCount; ++id)
            w->callbacks[id] = {this, [](void* self, int event, ui::UIWidget*) {
                                    static_cast<ValueTest*>(self)->events.push_back(
                                        ui::UIWidget::EventName(event));
                                }};
    }
    ScratchDir dir;
    LogCapture log;
    std::vector<std::string> events;
    std::vector<std::string> sounds;
};

TEST_F(ValueTest, VerticalSliderClampsToItsEnds) {
    auto* s =
        Make<ui::UIVerSlider>("{ Name = 's', Type = 'verslider', Pos = { 0.1, 0.2 }, Size = { 0.05, 0.5 } }");
    ASSERT_NE(s, nullptr);
    // The slider runs from 0.2 to 0.7 down the screen, so 0.45 gives (0.45 - 0.2) / 0.5 = 0.5. The
    // press returns false even though it moved the value.
    EXPECT_TRUE(s->OnPress({0.12f, 0.45f}, 0) == false);
    EXPECT_NEAR(s->value, 0.5f, 1e-5f);
    // The first point is where the drag began, which decides whether it belongs to the slider; the
    // second sets the value.
    s->OnDrag({0.12f, 0.3f}, {0.12f, 0.0f}); // above the top
    EXPECT_EQ(s->value, 0.0f);
    s->OnDragEnd({0.12f, 0.3f}, {0.12f, 0.95f}, nullptr); // below the bottom
    EXPECT_EQ(s->value, 1.0f);
    // The drag end first applies its position and then reports the release, so a listener already
    // sees the final value.
    EXPECT_EQ(events,
              (std::vector<std::string>{"slider_change", "slider_change", "slider_change", "lmb_release"}));
    // A drag that did not start on it changes nothing.
    s->OnDrag({0.5f, 0.5f}, {0.12f, 0.3f});
    EXPECT_EQ(s->value, 1.0f);
    s->SetValue(-3.0f);
    EXPECT_EQ(s->value, 0.0f);
}

TEST_F(ValueTest, HorizontalSliderFollowsTheMouseOnceItWentDownOnIt) {
    auto* s = Make<ui::UISlider>("{ Name = 's', Type = 'slider', Pos = { 0.2, 0.1 }, Size = { 0.5, 0.05 } }");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->followWhileDown);
    s->OnPress({0.9f, 0.9f}, 0); // not down on it: nothing
    EXPECT_EQ(s->value, 0.0f);
    // The click marks the slider as held, which lets later presses move it from anywhere on the
    // screen.
    s->OnClick({0.45f, 0.12f}, 0);
    EXPECT_TRUE(s->pressed);
    // The slider ends at 0.7, so 0.95 clamps to 1. The height is ignored while following.
    s->OnPress({0.95f, 0.9f}, 0); // far outside, still following
    EXPECT_EQ(s->value, 1.0f);
    s->OnPress({0.3f, 0.9f}, 0);
    // (0.3 - 0.2) / 0.5 = 0.2.
    EXPECT_NEAR(s->value, 0.2f, 1e-5f);
    // The release after a press on it fires nothing; the drag end reports it.
    events.clear();
    s->OnRelease({0.3f, 0.12f}, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s->pressed);
    // The slider is no longer held, so this second release is reported like one on a plain widget.
    s->OnRelease({0.3f, 0.12f}, 0);
    EXPECT_EQ(events, std::vector<std::string>{"lmb_release"});
    // Without following, only presses on the slider move it.
    s->followWhileDown = false;
    s->OnClick({0.45f, 0.12f}, 0);
    s->OnPress({0.95f, 0.9f}, 0);
    // The click at 0.45 would stand for 0.5, so the unchanged 0.2 also shows that a click alone
    // does not move the value.
    EXPECT_NEAR(s->value, 0.2f, 1e-5f);
    // The cast goes through the base class so that the type is tested at run time.
    EXPECT_FALSE(dynamic_cast<ui::UIVerSlider*>(static_cast<ui::UIWidget*>(s)));
}

TEST_F(ValueTest, CheckBoxTogglesOnReleaseWithASound) {
    auto* c = Make<ui::UICheckBox>("{ Name = 'c', Type = 'checkbox', Size = { 0.1, 0.1 }, IsChecked = 1 }");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->checked);
    c->OnPress({0.05f, 0.05f}, 0);
    EXPECT_TRUE(c->checked);
    // The toggle happens on release, not on press, and the call returns false although the box
    // handled it.
    EXPECT_FALSE(c->OnRelease({0.05f, 0.05f}, 0));
    EXPECT_FALSE(c->checked);
    c->OnRelease({0.05f, 0.05f}, 0);
    EXPECT_TRUE(c->checked);
    c->OnRelease({0.5f, 0.5f}, 0); // missed
    EXPECT_TRUE(c->checked);
    // Three releases but two entries: the missed one makes no sound and fires no event.
    EXPECT_EQ(sounds, (std::vector<std::string>{"button_press", "button_press"}));
    EXPECT_EQ(events, (std::vector<std::string>{"lmb_release", "lmb_release"}));
}

TEST_F(ValueTest, ProgressValuesAndTypes) {
    auto* p = Make<ui::UIProgress>("{ Name = 'p', Type = 'progress', Progress = 2.5 }");
    ASSERT_NE(p, nullptr);
    // A value from the description is clamped to 0 to 1, just as SetProgress clamps it.
    EXPECT_EQ(p->value, 1.0f);
    EXPECT_EQ(p->progressType, ui::UIProgress::kVert); // neither key: HorizProgress false
    p->SetProgress(-1.0f);
    EXPECT_EQ(p->GetProgress(), 0.0f);
    struct Case {
        const char* keys;
        int type;
        bool flipFade;
    };
    // Type names match in either case. FlipFade follows Flipped unless it is given itself, as in
    // the third case. An unknown type name means horizontal, and a ProgressType that is present
    // overrides HorizProgress, as the last case shows.
    for (const Case& c :
         {Case{"HorizProgress = true", ui::UIProgress::kHorz, false},
          Case{"ProgressType = 'FADE', Flipped = 1", ui::UIProgress::kFade, true},
          Case{"ProgressType = 'fade_horz', Flipped = 1, FlipFade = 0", ui::UIProgress::kFadeHorz, false},
          Case{"ProgressType = 'sideways', HorizProgress = false", ui::UIProgress::kHorz, false}}) {
        // Removes the previous panel, so that the name q is found only once; pointers from earlier
        // Make calls are not used past this point.
        ui::UIManager::Instance().Clear();
        auto* q = Make<ui::UIProgress>(std::string("{ Name = 'q', Type = 'progress', ") + c.keys + " }");
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->progressType, c.type) << c.keys;
        EXPECT_EQ(q->flipFade, c.flipFade) << c.keys;
    }
    auto* q = dynamic_cast<ui::UIProgress*>(ui::UIManager::Instance().FindWidget("q"));
    // Setting the colour sets the full and empty colours along with it.
    q->SetColor(1.0f, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(q->fullColor, q->color);
    EXPECT_EQ(q->emptyColor, q->color);
    // The copy must keep the derived type and its own fields, not only those of the base widget.
    std::unique_ptr<ui::UIWidget> copy = q->Clone();
    auto* pc = dynamic_cast<ui::UIProgress*>(copy.get());
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->fullColor, q->fullColor);
    EXPECT_EQ(pc->GetType(), ui::kTypeProgress);
}

TEST_F(ValueTest, GraphRisesAndDropsAlongItsCurve) {
    auto* g = Make<ui::UIGraph>("{ Name = 'g', Type = 'graph', Pos = { 0, 0 }, Size = { 0.5, 0.4 }, "
                                "Nodes = { 0, 10, 5, 'x' }, ZeroHeight = 0.1 }");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->nodes.size(), 4u);
    // An entry that is not a number becomes 0 and keeps its place, so the count stays at four.
    EXPECT_EQ(g->nodes[3], 0.0f); // not a number
    EXPECT_TRUE(g->areaValid);
    // The widget's height less ZeroHeight: 0.4 - 0.1 = 0.3.
    EXPECT_NEAR(g->areaHeight, 0.3f, 1e-6f);
    // Dropped at level 0: every point on the baseline.
    const float baseline = 0.4f;
    for (float h : g->heights)
        EXPECT_NEAR(h, baseline, 1e-6f);
    g->StartRise();
    // The limit of 100 ticks makes a rise that never finishes fail the next check instead of
    // hanging the test.
    for (int i = 0; i < 100 && g->graphState == ui::UIGraph::kRising; ++i)
        g->Tick(0.05f);
    EXPECT_EQ(g->graphState, ui::UIGraph::kRisen);
    EXPECT_EQ(g->levelValue, 1.0f);
    // Heights count down from the top. With nodes from 0 to 10 over an area of 0.3, the value 10
    // lies at 0, the value 0 at 0.3, and 5 halfway at 0.15.
    EXPECT_NEAR(g->heights[1], 0.0f, 1e-6f); // the largest node at the top
    EXPECT_NEAR(g->heights[0], 0.3f, 1e-6f); // the smallest at the area's bottom
    EXPECT_NEAR(g->heights[2], 0.15f, 1e-6f);
    g->StartDrop();
    for (int i = 0; i < 100 && g->graphState == ui::UIGraph::kDropping; ++i)
        g->Tick(0.05f);
    EXPECT_EQ(g->graphState, ui::UIGraph::kDropped);
    EXPECT_EQ(events, (std::vector<std::string>{"graph_risen", "graph_dropped"}));
    // All equal nodes use a span of 1; a single node gives no curve.
    g->levelValue = 1.0f;
    g->SetNodes({3.0f, 3.0f, 3.0f});
    EXPECT_NEAR(g->heights[1], 0.3f, 1e-6f);
    ui::UIManager::Instance().Clear();
    auto* one = Make<ui::UIGraph>("{ Name = 'one', Type = 'graph', Size = { 0.5, 0.4 }, Nodes = { 7 } }");
    ASSERT_NE(one, nullptr);
    // The single node is dropped altogether, and rendering the empty graph must still succeed.
    EXPECT_TRUE(one->nodes.empty());
    EXPECT_TRUE(one->heights.empty());
    EXPECT_TRUE(one->Render(true));
}

TEST_F(ValueTest, StepRevealShowsGreysAndNotifiesNewSteps) {
    ui::UIWidget a(nullptr, "a"), b(nullptr, "b");
    ui::StepReveal& list = ui::StepReveal::Instance();
    ui::StepReveal::Entry ea;
    ea.widget = &a;
    ea.id = 1;
    ea.step = 1;
    ea.controlsActive = ea.controlsVisible = true;
    ea.command = "revealed = (revealed or 0) + 1";
    // Copies the flags from the first entry. The command is cleared below so that only the first
    // widget's step counts in revealed.
    ui::StepReveal::Entry eb = ea;
    eb.widget = &b;
    eb.id = 2;
    eb.step = 3;
    eb.grey = 0.5f;
    eb.command.clear();
    list.Add(ea);
    list.Add(eb);
    std::vector<int> notified;
    list.stepCallback = ui::StepReveal::StepCallback::Bind(
        &notified, [](void* n, ui::UIWidget*, int id) { static_cast<std::vector<int>*>(n)->push_back(id); });
    list.ShowUpTo(0, false);
    EXPECT_FALSE(a.visible || a.enabled || b.visible);
    // The grey is applied even while the widget is still hidden.
    EXPECT_EQ(b.color, math::PackColor(0.5f, 0.5f, 0.5f, 1.0f));
    // Step 2 reaches the entry at step 1 but not the one at step 3.
    list.ShowUpTo(2, true);
    EXPECT_TRUE(a.visible && a.enabled);
    EXPECT_FALSE(b.visible);
    EXPECT_EQ(notified, std::vector<int>{1});
    list.ShowUpTo(2, true); // nothing new
    EXPECT_EQ(notified, std::vector<int>{1});
    list.ShowUpTo(-1, true); // everything, nobody told
    EXPECT_TRUE(b.visible);
    // Once its step is reached the grey is lifted and the widget is drawn in full white.
    EXPECT_EQ(b.color, 0xFFFFFFFFu);
    EXPECT_EQ(notified, std::vector<int>{1});
    EXPECT_EQ(list.currentStep, 2); // -1 does not replace a step
    // The entry's command ran once, when its step was first reached.
    lua_State* L = console::Console::Instance().GetState();
    // The command counts up from nil, so 1 means it ran exactly once over all the calls above.
    lua_getglobal(L, "revealed");
    EXPECT_EQ(lua_tonumber(L, -1), 1.0);
    // The Lua state belongs to the console and is shared, so its stack is left as it was found.
    lua_pop(L, 1);
}

} // namespace
