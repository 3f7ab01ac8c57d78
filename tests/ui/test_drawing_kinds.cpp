// The drag handle, multi-line text, poly-line, flex-effect, biped and particle widgets.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/strman.h"
#include "scene/biped_library.h"
#include "scene/part2d.h"
#include "scene/ui_bipedwidget.h"
#include "ui/ui_dragwidget.h"
#include "ui/ui_flexeffect.h"
#include "ui/ui_multiline.h"
#include "scene/ui_part2dwidget.h"
#include "ui/ui_polyline.h"
#include "kinds_test_support.h"

using namespace ui_test;

namespace {

// A sub-panel with a handle along its top, and a handle placed straight in the root panel.
const char* const kDragPanel =
    "{ Name = 'sub', Pos = { 0.2, 0.2 }, Size = { 0.3, 0.2 }, Children = {"
    "  { Name = 'handle', Type = 'drag', Pos = { 0, 0 }, Size = { 0.3, 0.05 },"
    "    StartDragScript = 'started = (started or 0) + 1', EndDragScript = 'ended = (ended or 0) + 1' } } },"
    "{ Name = 'solo', Type = 'drag', Pos = { 0.7, 0.7 }, Size = { 0.1, 0.05 }, DoNotPushToFront = true }";

// Loads two overlapping whole-screen panels, with the one holding the handles below, so a test can
// see whether a grab reorders them. The pointers are borrowed from the UI manager: they end with
// the panel, and a test that removes it must not use them again.
class DragTest : public KindsTest {
protected:
    // The base set-up comes first because it resets the UI and the sprite set; panels loaded
    // before it would be lost. A failed ASSERT here makes gtest skip the test body, so the tests
    // use the pointers without checking them again.
    void SetUp() override {
        KindsTest::SetUp();
        panel = Panel(kDragPanel);
        other = Panel("{ Name = 'o' }", "other");
        ASSERT_NE(panel, nullptr);
        sub = panel->FindChild("sub");
        handle = Child<ui::UIDragWidget>(panel, "handle");
        solo = Child<ui::UIDragWidget>(panel, "solo");
        Frame(); // the handles find what they move
    }
    // Leaves the button held, so the caller decides when, or whether, to send Up(). The distance
    // from the moved widget's corner to the press point stays fixed for the whole drag, which
    // makes the press position matter to the expected results.
    void Grab(float x, float y) {
        Move(x, y);
        Down();
    }
    ui::UIWidget* panel = nullptr;
    ui::UIWidget* other = nullptr;
    ui::UIWidget* sub = nullptr;
    ui::UIDragWidget* handle = nullptr;
    ui::UIDragWidget* solo = nullptr;
};

// The grab at (0.25, 0.21) is (0.05, 0.01) inside the sub-panel's corner at (0.2, 0.2). A mouse at
// (0.5, 0.5) therefore puts the corner at (0.45, 0.49). The 0.3 by 0.2 sub-panel must stay on
// screen, so its corner is held between 0 and 0.7 across and between 0 and 0.8 down.
TEST_F(DragTest, TheHandleDragsItsSubPanelAndKeepsItOnScreen) {
    ASSERT_EQ(handle->GetMovedWidget(), sub);
    EXPECT_FALSE(handle->draggable);
    Grab(0.25f, 0.21f);
    EXPECT_EQ(ui::UIDragWidget::GetDragged(), sub);
    EXPECT_EQ(Global("started"), 1.0);
    EXPECT_EQ(ui().GetPanels().back().get(), panel); // its root panel came to the front
    struct Step {
        math::Vec2 mouse;
        math::Vec2 expected; // the sub-panel's position
    };
    const Step steps[] = {
        {{0.5f, 0.5f}, {0.45f, 0.49f}},
        {{0.99f, 0.99f}, {0.7f, 0.8f}}, // flush with the right and bottom edges
        {{0.02f, 0.0f}, {0.0f, 0.0f}},  // and with the left and top ones
        {{0.9f, 0.3f}, {0.7f, 0.29f}},
    };
    // The steps run within one drag and build on the same grab offset. The last one shows that
    // being held at an edge does not shift that offset: y is again 0.3 - 0.01 = 0.29, while x,
    // which would be 0.85, is held at 0.7.
    for (const Step& s : steps) {
        Move(s.mouse.x, s.mouse.y);
        Frame();
        EXPECT_NEAR(sub->GetPos().x, s.expected.x, 1e-5f) << s.mouse.x << "," << s.mouse.y;
        EXPECT_NEAR(sub->GetPos().y, s.expected.y, 1e-5f) << s.mouse.x << "," << s.mouse.y;
        // The handle goes along with its panel.
        EXPECT_NEAR(handle->GetPos().y, sub->GetPos().y, 1e-5f);
    }
    // Global() gives -1 for a global that is not a number, so this means the end script has not
    // run during the moves.
    EXPECT_EQ(Global("ended"), -1.0);
    Up();
    Frame();
    EXPECT_EQ(ui::UIDragWidget::GetDragged(), nullptr);
    EXPECT_EQ(Global("ended"), 1.0);
    Move(0.1f, 0.1f);
    Frame();
    EXPECT_NEAR(sub->GetPos().x, 0.7f, 1e-5f); // no longer follows
}

// With no sub-panel between it and the root, the handle is its own target. It is grabbed (0.02,
// 0.01) inside its corner, so a mouse at (0.52, 0.31) puts it at (0.5, 0.3) while the root panel
// stays at 0.
TEST_F(DragTest, AHandleInTheRootPanelMovesItselfAlone) {
    ASSERT_EQ(solo->GetMovedWidget(), solo);
    ui().BringToFront(other);
    Grab(0.72f, 0.71f);
    EXPECT_EQ(ui::UIDragWidget::GetDragged(), solo);
    EXPECT_EQ(ui().GetPanels().back().get(), other); // DoNotPushToFront
    Move(0.52f, 0.31f);
    Frame();
    EXPECT_NEAR(solo->GetPos().x, 0.5f, 1e-5f);
    EXPECT_NEAR(solo->GetPos().y, 0.3f, 1e-5f);
    EXPECT_EQ(panel->GetPos().x, 0.0f);
    // This handle has no StartDragScript, so the global set by the other handle's script must
    // still be unset.
    EXPECT_EQ(Global("started"), -1.0);
    // A second press while dragging starts nothing new.
    handle->OnClick({0.25f, 0.21f}, 0);
    EXPECT_EQ(ui::UIDragWidget::GetDragged(), solo);
}

// The dragged widget is shared, static state that outlives a panel, so deleting the handle has to
// clear it; otherwise the next frame would move a freed widget. After RemovePanel the fixture's
// panel, sub, handle and solo pointers dangle, and the rest of the test goes through static calls
// alone.
TEST_F(DragTest, DeletingTheHandleBeingDraggedEndsTheDrag) {
    Grab(0.25f, 0.21f);
    ASSERT_EQ(ui::UIDragWidget::GetDragged(), sub);
    ui().RemovePanel(panel, true);
    EXPECT_EQ(ui::UIDragWidget::GetDragged(), nullptr);
    // One frame with the button still down and one after it goes up: neither may revive the drag
    // or run the end script.
    Frame();
    Up();
    Frame();
    EXPECT_EQ(Global("ended"), -1.0);
}

TEST_F(DragTest, AStaleDragIsClearedWhenTheButtonIsUp) {
    // The handle misses the button going up while hidden; another handle notices.
    Grab(0.25f, 0.21f);
    // Hiding the sub-panel hides the handle inside it, while the solo handle in the root stays
    // visible. The drag is dropped without running the end script, unlike a release that the
    // handle itself sees.
    sub->SetVisible(false);
    Up();
    Frame();
    EXPECT_EQ(ui::UIDragWidget::GetDragged(), nullptr);
    EXPECT_EQ(Global("ended"), -1.0);
    const std::string saved = SaveExtra(handle);
    EXPECT_NE(saved.find("StartDragScript = \"started = (started or 0) + 1\""), std::string::npos) << saved;
    // The flag is written when it is set and left out otherwise, so both handles are checked.
    EXPECT_EQ(saved.find("DoNotPushToFront"), std::string::npos) << saved;
    EXPECT_NE(SaveExtra(solo).find("DoNotPushToFront = 1"), std::string::npos);
}

// The 19 characters do not fit in a line of ten: "aaaa bbbb" takes nine, and the rest goes to a
// second line. A key with no entry is shown as it stands.
TEST_F(KindsTest, MultiLineTextIsTranslatedAndBrokenOnceIntoLines) {
    auto* entry = new lang::StrEntry{L"aaaa bbbb cccc dddd"};
    // The string table is a singleton, so the key is removed before it is added and again at the
    // end, to keep this test's text out of others.
    lang::StrMan::Instance().Remove("ML_TEXT");
    lang::StrMan::Instance().Add("ML_TEXT", entry);
    // 0.11 wide less the borders: 102 pixels, ten characters a line.
    ui::UIWidget* panel =
        Panel("{ Name = 'ml', Type = 'multiline', Size = { 0.11, 0.3 }, Text = 'ML_TEXT' },"
              "{ Name = 'raw', Type = 'multiline', Size = { 0.5, 0.3 }, Text = 'NO_SUCH_KEY' }");
    auto* ml = Child<ui::UIMultiLine>(panel, "ml");
    auto* raw = Child<ui::UIMultiLine>(panel, "raw");
    ASSERT_NE(ml, nullptr);
    EXPECT_EQ(ml->GetShownText(), L"aaaa bbbb cccc dddd");
    EXPECT_EQ(ml->GetLineCount(), 2);
    EXPECT_EQ(ml->GetText(), "ML_TEXT"); // saved and copied as the key
    EXPECT_EQ(raw->GetShownText(), L"NO_SUCH_KEY");
    EXPECT_EQ(raw->GetLineCount(), 1);
    // Drawn once, from the kept text, and not a second time by the text box.
    font.font->texts.clear();
    EXPECT_TRUE(ml->Render(false));
    EXPECT_EQ(font.font->texts, (std::vector<std::wstring>{L"aaaa bbbb cccc dddd"}));
    // This changes the entry already in the table, which works because the table holds this very
    // object. The widget keeps its translated and broken text, so the refresh is what makes it
    // read the entry again.
    entry->text = L"x";
    ui().RefreshLocalizedText();
    EXPECT_EQ(ml->GetShownText(), L"x");
    EXPECT_EQ(ml->GetLineCount(), 1);
    auto copy = ml->Clone();
    EXPECT_EQ(static_cast<ui::UIMultiLine*>(copy.get())->GetShownText(), L"x");
    lang::StrMan::Instance().Remove("ML_TEXT");
}

// Points are relative to the widget's position. An element that is not a pair still takes a place
// in the list, as a zero point, so the count stays four. A list of one point cannot make a segment
// and is dropped. Without a LineWidth, the line is one pixel of a 1024 by 768 screen.
TEST_F(KindsTest, PolyLineKeepsItsPointsOnlyFromAListOfTwoOrMore) {
    ui::UIWidget* panel = Panel("{ Name = 'a', Type = 'polyline', Pos = { 0.1, 0.1 }, Points = { { 0, 0 }, { "
                                "0.2, 0 }, 'x', { 0.2, 0.3 } },"
                                "  LineWidth = { 0.01, 0.02 }, SegmentColor = { 1, 0, 0, 0.5 } },"
                                "{ Name = 'b', Type = 'polyline', Points = { { 0.5, 0.5 } } }");
    auto* a = Child<ui::UIPolyLine>(panel, "a");
    auto* b = Child<ui::UIPolyLine>(panel, "b");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->points.size(), 4u);
    EXPECT_EQ(a->points[2].x, 0.0f); // not a pair
    EXPECT_TRUE(b->points.empty());
    EXPECT_FLOAT_EQ(b->lineWidth.x, 1.0f / 1024);
    EXPECT_FLOAT_EQ(b->lineWidth.y, 1.0f / 768);
    EXPECT_EQ(a->segment.uv2.x, 1.0f);
    a->alpha = 0.5f;
    EXPECT_TRUE(a->Render(false));
    // The step from (0, 0) to (0.2, 0.3) is diagonal and leaves a gap: the last segment drawn is the
    // horizontal one back from (0.2, 0) to (0, 0), widened by half the line width.
    EXPECT_NEAR(a->segment.corners[ui::TrSprite::kTopLeft].x, 0.1f - 0.005f, 1e-6f);
    EXPECT_NEAR(a->segment.corners[ui::TrSprite::kBottomRight].x, 0.3f + 0.005f, 1e-6f);
    // The segment's alpha is multiplied by the widget's: 0.5 * 0.5 = 0.25. As a byte that is
    // 63.75, cut to 63, in the top eight bits of the colour.
    EXPECT_EQ(a->segment.colors[0] >> 24, uint32_t(0.25f * 255));
}

TEST_F(KindsTest, FlexEffectHandsItsFrameToItsFunctions) {
    ui::UIWidget* panel = Panel("{ Name = 'fx', Type = 'flexeffect' }");
    auto* fx = Child<ui::UIFlexEffect>(panel, "fx");
    ASSERT_NE(fx, nullptr);
    // With no functions set, both calls report true; once set, the function's own result is passed
    // on, which is why the ones below return false.
    EXPECT_TRUE(fx->Tick(0.1f));
    EXPECT_TRUE(fx->Render(false));
    float ticked = 0.0f;
    int drawn = 0;
    // Both lambdas refer to locals of this test, so the widget must not be ticked or drawn after
    // the body ends.
    fx->tickFunction = [&](float dt) {
        ticked += dt;
        return false;
    };
    fx->renderFunction = [&](bool) {
        ++drawn;
        return false;
    };
    EXPECT_FALSE(fx->Tick(0.25f));
    EXPECT_FALSE(fx->Render(false));
    fx->SetVisible(false);
    // The return value is false whether the function ran or not, so the count at the end is what
    // tells the hidden call from the forced one.
    EXPECT_FALSE(fx->Render(false));
    EXPECT_FALSE(fx->Render(true));
    EXPECT_FLOAT_EQ(ticked, 0.25f);
    EXPECT_EQ(drawn, 2); // not while hidden unless forced
}

namespace {

// A one-bone walk: a 64-pixel bone whose key moves it 100 pixels to the right halfway through.
const char* const kWalk = R"(AnimationData = {
    { Name = 'body', Height = 64, DefaultImg = 'bone', Frames = {
        { Pos = { 0, 0 }, Rot = 0 }, { Pos = { 50, 0 }, Rot = 0 }, { Pos = { 100, 0 }, Rot = 0 } } } })";

class BipedWidgetTest : public KindsTest {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        bones::BipedLibrary::ResetForTests();
        AddEntry("bone", 16, 64);
        dir.Write("anim/walk.sbp", kWalk);
    }
    // The reverse of the set-up order: the UI is reset while the library its bipeds took their
    // animations from is still in place.
    void TearDown() override {
        KindsTest::TearDown();
        bones::BipedLibrary::ResetForTests();
    }
    ui::UIBipedWidget* Make(const std::string& keys) {
        ui::UIWidget* panel = Panel("{ Name = 'b', Type = 'biped', Pos = { 0.1, 0.1 }, Size = { 0.2, 0.4 }, "
                                    "Biped = 'walk', " +
                                    keys + " }");
        return Child<ui::UIBipedWidget>(panel, "b");
    }
    // The biped's extent at scale 1, as the widget measures it.
    static math::Vec2 Extent(bones::Biped& biped) {
        const float kept = biped.scale;
        // The bounds depend on the scale, so it is set to 1 for the measurement and put back
        // afterwards; the tests compare the widget's own scale after calling this.
        biped.scale = 1.0f;
        math::Vec2 a0, a1, p0, p1;
        biped.GetAnimationBounds(a0, a1);
        biped.GetBounds(p0, p1);
        biped.scale = kept;
        return {std::max(a1.x - a0.x, p1.x - p0.x), std::max(a1.y - a0.y, p1.y - p0.y)};
    }
};

} // namespace

// A BipedScale of 0 asks for the automatic fit. The widget spans (0.1, 0.1) to (0.3, 0.5), so its
// bottom centre is (0.2, 0.5); moved to x = 0.3, the centre becomes 0.4. A frame marks the layout
// as stale, and Render does the layout and clears the mark, so the checks depend on that order.
TEST_F(BipedWidgetTest, AnAutomaticScaleFitsTheBipedIntoTheWidgetAtItsBottomCentre) {
    ui::UIBipedWidget* w = Make("BipedScale = 0");
    ASSERT_NE(w, nullptr);
    bones::Biped& biped = w->GetBiped();
    ASSERT_EQ(biped.GetAnimationName(), "walk");
    Frame();
    EXPECT_TRUE(w->Render(false));
    const math::Vec2 extent = Extent(biped);
    ASSERT_GT(extent.x, 0.0f);
    ASSERT_GT(extent.y, 0.0f);
    // Fitted on the tighter axis, inside on the other.
    EXPECT_NEAR(biped.scale, std::min(0.2f / extent.x, 0.4f / extent.y), 1e-5f);
    EXPECT_LE(extent.x * biped.scale, 0.2f + 1e-5f);
    EXPECT_LE(extent.y * biped.scale, 0.4f + 1e-5f);
    EXPECT_NEAR(biped.position.x, 0.2f, 1e-6f);
    EXPECT_NEAR(biped.position.y, 0.5f, 1e-6f);
    EXPECT_FALSE(w->IsLayoutDirty());
    // Standing still it is not laid out again; moved, it is, on the next frame.
    Frame();
    EXPECT_FALSE(w->IsLayoutDirty());
    w->SetPos({0.3f, 0.1f});
    Frame();
    EXPECT_TRUE(w->IsLayoutDirty());
    w->Render(false);
    EXPECT_NEAR(biped.position.x, 0.4f, 1e-6f);
}

TEST_F(BipedWidgetTest, AGivenScaleIsKeptAndCentringUsesTheScaledHeight) {
    ui::UIBipedWidget* w = Make("BipedScale = 0.5, CenterBiped = 1, BipedOffset = { 0.01, 0.02 }");
    ASSERT_NE(w, nullptr);
    bones::Biped& biped = w->GetBiped();
    w->Render(false);
    EXPECT_EQ(biped.scale, 0.5f);
    const math::Vec2 extent = Extent(biped);
    // The biped's position is at its feet, so centring puts it at half the free space plus the
    // scaled height, which is (0.4 + height) / 2 below the widget's top. A scaled height of 0.1
    // would give 0.35, with 0.15 free above and below. BipedOffset does not enter this position.
    EXPECT_NEAR(biped.position.y, 0.1f + (0.4f + extent.y * 0.5f) / 2.0f, 1e-6f);
    const std::string saved = SaveExtra(w);
    for (const char* line : {"Biped = \"walk\"", "BipedScale = 0.500000", "CenterBiped = 1",
                             "BipedOffset = { 0.010000, 0.020000 }"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    auto copy = w->Clone();
    auto* clone = static_cast<ui::UIBipedWidget*>(copy.get());
    EXPECT_EQ(clone->GetBiped().GetAnimationName(), "walk");
    EXPECT_TRUE(clone->centerBiped);
    // An empty name clears the biped; an unknown one leaves it without animation.
    w->SetAnimation("");
    EXPECT_EQ(biped.GetAnimation(), nullptr);
    w->SetAnimation("no_such_walk");
    EXPECT_EQ(biped.GetAnimation(), nullptr);
}

// GenRate is the time between births, so 0.35 seconds bring three, at 0.1, 0.2 and 0.3. A lifespan
// of five seconds keeps them alive, and zero speeds leave them where they were born, so their
// positions can be checked against the widget's area.
TEST_F(KindsTest, ParticlesAreBornInsideTheWidgetAndTheSameFileIsNotLoadedTwice) {
    AddEntry("dot", 4, 4);
    dir.Write("fx.p2d", "Part2D = { { Image = 'dot', MaxC = 50, GenRate = 0.1, Lifespan = { 5, 5 }, "
                        "MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 } } }");
    ui::UIWidget* panel =
        Panel("{ Name = 'fx', Type = 'part2d', Pos = { 0.2, 0.3 }, Size = { 0.1, 0.1 }, Partsys = 'fx.p2d' }");
    auto* w = Child<ui::UIPart2DWidget>(panel, "fx");
    ASSERT_NE(w, nullptr);
    part2d::ParticleSystem* system = w->GetParticleSystem();
    ASSERT_NE(system, nullptr);
    Frame(0.35f); // three tenths of a second are due
    ASSERT_EQ(system->GetLiveCount(), 3);
    const part2d::ParticleGroup* group = system->GetGroup(0);
    // The group's storage has MaxC = 50 places, and live particles are told apart by their flag,
    // so the whole range is searched.
    for (int i = 0; i < 50; ++i) {
        const part2d::Particle& p = group->GetParticles()[i];
        if (!p.alive)
            continue;
        EXPECT_GE(p.position.x, 0.2f);
        EXPECT_LE(p.position.x, 0.3f);
        EXPECT_GE(p.position.y, 0.3f);
        EXPECT_LE(p.position.y, 0.4f);
    }
    // Setting the name already in use keeps the running system and its three particles, and logs a
    // message instead of starting again.
    w->SetParticleSystem("fx.p2d");
    EXPECT_EQ(w->GetParticleSystem(), system);
    EXPECT_EQ(system->GetLiveCount(), 3);
    EXPECT_EQ(log.Count("Trying to re-set the file. Reset instead?"), 1);
    EXPECT_NE(SaveExtra(w).find("Partsys = \"fx.p2d\""), std::string::npos);
    // A copy has no particles of its own.
    EXPECT_EQ(static_cast<ui::UIPart2DWidget*>(w->Clone().get())->GetParticleSystem(), nullptr);
    // An empty name drops the system, so the system and group pointers taken above must not be
    // used from here on, and the key is no longer saved.
    w->SetParticleSystem("");
    EXPECT_EQ(w->GetParticleSystem(), nullptr);
    EXPECT_TRUE(SaveExtra(w).find("Partsys") == std::string::npos);
}

} // namespace
