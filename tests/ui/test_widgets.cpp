// The widget base: reading every key, writing them back (load-save-load round trips), the tree, names,
// copies, moving and snapping.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/write_lua.h"
#include "graphics/image.h"
#include "ui/sprite_set.h"
#include "ui/ui_checkbox.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress.h"
#include "ui/ui_skin_set.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// Checks UI widgets by loading Lua panel text through the UI manager, inspecting the tree that
// comes out, then saving and reloading it to compare both trees and text. The fixture gives each
// test a fresh manager, sprite set, skin set and widget counters, and its scratch folder is the
// working directory, so relative panel paths resolve there. Load writes a file and has the manager
// load it and keep the panel; Save writes a panel into the same folder and returns the text. A
// recursive comparison walks two trees in step. Where no file is needed, tests build widgets by
// hand to check child ownership, cloning and text fitting.
class WidgetTest : public ::testing::Test {
protected:
    // ResetUi comes first because it replaces the manager: a sound player set before it would be
    // lost. The counters must restart too, since tests expect exact generated names such as
    // Clone_0 and Noname_widget1.
    void SetUp() override {
        ResetUi();
        ui::SpriteSet::ResetForTests();
        ui::UISkinSet::ResetForTests();
        ui::UIWidget::ResetCountersForTests();
        ui::UIManager::Instance().soundPlayer = [](const std::string&) {};
        // Sprite-set entries stand in for pictures: they keep their names without a renderer.
        ui::SpriteSet::Instance().deferredLoading = true;
    }
    // A test's own locals are gone by now, so what remains is the panels still held by the
    // manager. It is reset before the sprite and skin sets that those panels refer to.
    void TearDown() override {
        ui::UIManager::ResetForTests();
        ui::SpriteSet::ResetForTests();
        ui::UISkinSet::ResetForTests();
    }
    // An entry with a picture of the given pixel size.
    void Entry(const std::string& name, int w = 32, int h = 16) {
        // The picture file is never created on disk; deferred loading lets the entry exist without
        // it, and the sized image below takes its place.
        ui::SpriteInstance* e = ui::SpriteSet::Instance().AddSprite(name, name + ".png", 1, 10, false, false,
                                                                    0, 0, false, -1, false);
        // A fatal assertion in a helper leaves only the helper, so the calling test runs on,
        // already marked as failed.
        ASSERT_NE(e, nullptr);
        // The pixel size matters to widgets without a Size key, which take theirs from the
        // picture.
        e->image = std::make_unique<SizedImage>(w, h);
        e->right = 1.0f;
        e->bottom = 1.0f;
    }
    // The manager keeps the panel, so the caller must not delete the result unless it first takes
    // it out with RemovePanel. A failed load gives null, which tests assert against before using
    // the tree.
    ui::UIWidget* Load(const std::string& file, const std::string& text) {
        dir.Write(file, text);
        return ui::UIManager::Instance().LoadPanel(file);
    }
    // The caller opens the Panel table and the widget fills it in, which gives the file the same
    // outer shape as the hand-written panels, so LoadPanel can read it back.
    std::string Save(ui::UIWidget* panel, const std::string& file) {
        {
            // The writer is closed and destroyed inside this block, so the whole text is on disk
            // before it is read back.
            script::WriteLua writer;
            EXPECT_TRUE(writer.Open((dir.root / file).string()));
            writer.BeginTable("Panel");
            EXPECT_TRUE(panel->Save(writer));
            writer.EndTable(false);
            writer.Close();
        }
        std::ifstream in(dir.root / file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    ScratchDir dir;
    LogCapture log;
};

// Values are mostly unlike the defaults, so a key lost on the way shows up in the comparison.
// Flags are given both as booleans and as numbers, type names vary in case, one key is unknown,
// and "deep" sits two levels down to exercise recursion.
const char* const kGallery = R"(
Panel = {
    Name = "gallery", Pos = { 0.1, 0.2 }, Size = { 0.6, 0.5 }, UV1 = { 0.1, 0.2 }, UV2 = { 0.9, 0.8 },
    PlaySoundEvent = 0, DisableOverSound = true, DisableClickSound = 1, Next = "ok", BlockAll = true,
    Color = { 1, 0.5, 0.25, 0.75 }, TextColor = { 0.2, 0.4, 0.6, 0.8 }, Rotation = 12.5, SkinElement = "frame",
    UseMask = true, MouseOff = "btn_off", MouseOver = "btn_over", MouseClick = "btn_down", Font = "Serif",
    FontScale = 1.25, BorderSize = { 0.01, 0.02 }, HJust = "left", VJust = "bottom", MaxInput = 12,
    CanEdit = true, Text = "Hello", Underline = true, Additive = true, lmb_release = "released = 1",
    graph_dropped = "dropped = 1", CanDrag = 1, Active = 0, Tip = "TIP_TXT", SnapToHorz = "Right",
    SnapToVert = "center", Unknown = "ignored",
    Children = {
        { Name = "ok", Type = "Progress", Pos = { 0.05, 0.05 }, Size = { 0.2, 0.05 }, ProgressType = "fade_vert",
          Progress = 0.25, Flipped = 1, FlipFade = 0, ProgressFull = "bar_full", ProgressEmpty = "bar_empty",
          Next = "vol" },
        { Name = "vol", Type = "slider", Pos = { 0.05, 0.15 }, Size = { 0.3, 0.05 }, SliderValue = 0.5,
          SliderIcon = "knob" },
        { Name = "scroll", Type = "VerSlider", Pos = { 0.5, 0 }, Size = { 0.05, 0.4 }, SliderValue = 0.75 },
        { Name = "tick", Type = "checkbox", Size = { 0.03, 0.04 }, IsChecked = true, CheckedImg = "box_on",
          UncheckedImg = "box_off" },
        { Name = "pass", Size = { 0.2, 0.05 }, CanEditMultiline = 1, IsPassword = 1, PlaySoundEvent = false,
          Children = { { Name = "deep", Size = { 0.01, 0.01 }, mouse_over = "over = 1" } } },
        { Name = "lst", Type = "LIST", Size = { 0.1, 0.1 } },
    },
}
)";

// Every field that a save must carry, compared between two trees.
void ExpectSameTree(ui::UIWidget& a, ui::UIWidget& b) {
    // Traces pile up through the recursion, so a failure deep in the tree prints the names of all
    // the widgets above it.
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.type, b.type);
    // Relative and absolute positions are both compared: a load that forgot the parent's offset
    // could get one right and the other wrong. Floats are compared without a tolerance here, so
    // the saved text must carry enough digits.
    EXPECT_EQ(a.GetRelativePos(), b.GetRelativePos());
    EXPECT_EQ(a.GetPos(), b.GetPos());
    EXPECT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(a.uv1, b.uv1);
    EXPECT_EQ(a.uv2, b.uv2);
    EXPECT_EQ(a.playSoundEvent, b.playSoundEvent);
    EXPECT_EQ(a.noHoverSound, b.noHoverSound);
    EXPECT_EQ(a.noClickSound, b.noClickSound);
    EXPECT_EQ(a.next, b.next);
    EXPECT_EQ(a.prev, b.prev);
    EXPECT_EQ(a.password, b.password);
    EXPECT_EQ(a.textBox.password, b.textBox.password);
    EXPECT_EQ(a.blockAll, b.blockAll);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.textBox.color, b.textBox.color);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.textBox.rotation, b.textBox.rotation);
    // Presence is compared first; the names are read only when both sides have an element, so a
    // missing one is reported instead of dereferenced.
    EXPECT_EQ(a.GetSkinElement() != nullptr, b.GetSkinElement() != nullptr);
    if (a.GetSkinElement() && b.GetSkinElement()) {
        EXPECT_EQ(a.GetSkinElement()->GetName(), b.GetSkinElement()->GetName());
    }
    EXPECT_EQ(a.useMask, b.useMask);
    for (int i = 0; i < ui::UIWidget::kStateSprites; ++i) {
        EXPECT_EQ(a.sprites[i].GetName(), b.sprites[i].GetName()) << i;
        // The additive flag is compared only for slots that hold a picture; an empty slot may
        // differ in it without failing.
        if (a.sprites[i].HasImage()) {
            EXPECT_EQ(a.sprites[i].additive, b.sprites[i].additive) << i;
        }
    }
    EXPECT_EQ(a.textBox.GetFontName(), b.textBox.GetFontName());
    EXPECT_EQ(a.textBox.scale, b.textBox.scale);
    EXPECT_EQ(a.textBox.border, b.textBox.border);
    EXPECT_EQ(a.textBox.hJust, b.textBox.hJust);
    EXPECT_EQ(a.textBox.vJust, b.textBox.vJust);
    EXPECT_EQ(a.textBox.maxInput, b.textBox.maxInput);
    EXPECT_EQ(a.textBox.editable, b.textBox.editable);
    EXPECT_EQ(a.textBox.multiLine, b.textBox.multiLine);
    EXPECT_EQ(a.textBox.filter, b.textBox.filter);
    EXPECT_EQ(a.textBox.GetSourceText(), b.textBox.GetSourceText());
    EXPECT_EQ(a.textBox.underline, b.textBox.underline);
    for (int id = 0; id < ui::kEventCount; ++id)
        EXPECT_EQ(a.commands[id], b.commands[id]) << ui::UIWidget::EventName(id);
    EXPECT_EQ(a.draggable, b.draggable);
    EXPECT_EQ(a.enabled, b.enabled);
    EXPECT_EQ(a.snapHorz, b.snapHorz);
    EXPECT_EQ(a.snapVert, b.snapVert);
    // The fields of derived types are reached by casting. Here a mismatch on the other side ends
    // this level through the assertion; the reference casts further down throw std::bad_cast
    // instead, which fails the test.
    if (auto* pa = dynamic_cast<ui::UIProgress*>(&a)) {
        auto* pb = dynamic_cast<ui::UIProgress*>(&b);
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(pa->progressType, pb->progressType);
        EXPECT_EQ(pa->value, pb->value);
        EXPECT_EQ(pa->flipped, pb->flipped);
        EXPECT_EQ(pa->flipFade, pb->flipFade);
        EXPECT_EQ(pa->fullColor, pb->fullColor);
    }
    if (auto* sa = dynamic_cast<ui::UISlider*>(&a)) {
        EXPECT_EQ(sa->value, dynamic_cast<ui::UISlider&>(b).value);
    }
    if (auto* sa = dynamic_cast<ui::UIVerSlider*>(&a)) {
        EXPECT_EQ(sa->value, dynamic_cast<ui::UIVerSlider&>(b).value);
    }
    if (auto* ca = dynamic_cast<ui::UICheckBox*>(&a)) {
        EXPECT_EQ(ca->checked, dynamic_cast<ui::UICheckBox&>(b).checked);
    }
    // This must be fatal: with unequal counts the loop would ask the second tree for children it
    // does not have. Children are paired by index, so their order has to survive the save as well.
    ASSERT_EQ(a.GetChildCount(), b.GetChildCount());
    for (int i = 0; i < a.GetChildCount(); ++i)
        ExpectSameTree(*a.GetChild(i), *b.GetChild(i));
}

TEST_F(WidgetTest, PanelWithEveryKeySurvivesSaveAndLoad) {
    // Pictures and the skin are registered before the panel is loaded, because the panel and the
    // skin refer to them by name.
    for (const char* e :
         {"btn_off", "btn_over", "btn_down", "bar_full", "bar_empty", "knob", "box_on", "box_off"})
        Entry(e);
    dir.Write("ui/skins.skin", "Skin = { { Name = 'frame', MouseOff = { TL = 'btn_off' } } }");
    ui::UISkinSet::Instance().Load("ui/skins.skin");
    ui::UIWidget* first = Load("ui/gallery.ui", kGallery);
    ASSERT_NE(first, nullptr);

    // What the file said arrived.
    EXPECT_EQ(first->GetPos(), math::Vec2(0.1f, 0.2f));
    EXPECT_EQ(first->uv1, math::Vec2(0.1f, 0.2f));
    EXPECT_FALSE(first->playSoundEvent);
    EXPECT_TRUE(first->noHoverSound && first->noClickSound && first->blockAll && first->useMask);
    // Channels are given as red, green, blue, alpha and packed with alpha on top, fractions cut
    // off: 0.75 * 255 = 191.25 gives BF, 1 gives FF, 127.5 gives 7F and 63.75 gives 3F.
    EXPECT_EQ(first->color, 0xBFFF7F3Fu);
    EXPECT_EQ(first->textBox.color, math::PackColor(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(first->rotation, 12.5f);
    // The one Rotation key sets both the widget and its text box.
    EXPECT_EQ(first->textBox.rotation, 12.5f);
    EXPECT_EQ(first->textBox.GetFontName(), "Serif");
    EXPECT_EQ(first->textBox.hJust, ui::UITextBox::kHLeft);
    EXPECT_EQ(first->textBox.vJust, ui::UITextBox::kVBottom);
    EXPECT_EQ(first->textBox.maxInput, 12);
    EXPECT_TRUE(first->textBox.editable && first->textBox.filter && first->textBox.underline);
    EXPECT_EQ(first->GetText(), "Hello");
    // One Additive key reaches several state sprites; two of the slots are sampled here.
    EXPECT_TRUE(first->sprites[0].additive && first->sprites[8].additive);
    EXPECT_TRUE(first->draggable);
    EXPECT_FALSE(first->enabled);
    EXPECT_EQ(first->tip, "TIP_TXT");
    EXPECT_EQ(first->snapHorz, ui::UIWidget::kSnapRight);
    EXPECT_EQ(first->snapVert, ui::UIWidget::kSnapCenter);
    EXPECT_EQ(first->commands[ui::kEventLmbRelease], "released = 1");
    EXPECT_EQ(first->sourceFile, "ui/gallery.ui");
    // Lookup ignores case: the file calls this child "ok".
    ui::UIWidget* ok = first->FindChild("OK");
    ASSERT_NE(ok, nullptr);
    // Children are placed relative to the parent: 0.1 + 0.05 = 0.15 across and 0.2 + 0.05 = 0.25
    // down.
    EXPECT_EQ(ok->GetPos(), math::Vec2(0.15f, 0.25f));
    // The panel names ok as its next and ok names vol: each learns its prev from that.
    EXPECT_EQ(ok->prev, "gallery");
    EXPECT_EQ(first->FindChild("vol")->prev, "ok");
    // "deep" and its parent "pass" have no Pos, so both offsets are zero and it lands on the
    // panel's own corner.
    EXPECT_EQ(first->FindChild("deep")->GetPos(), math::Vec2(0.1f, 0.2f));
    EXPECT_EQ(first->FindList("lst")->GetTypeName(), "list");
    EXPECT_EQ(first->FindSlider("scroll"), nullptr); // a vertical slider is not a slider
    EXPECT_NE(first->FindSlider("vol"), nullptr);
    EXPECT_NE(first->FindCheckBox("tick"), nullptr);
    EXPECT_NE(first->FindProgress("ok"), nullptr);
    EXPECT_EQ(first->FindProgress("vol"), nullptr);

    const std::string saved = Save(first, "ui/gallery_saved.ui");
    // The tip is not written; prev comes back from the next links.
    EXPECT_EQ(saved.find("TIP_TXT"), std::string::npos);
    // The writer puts a Lua comment ahead of child entries; the loader has to read past it in the
    // next step.
    EXPECT_NE(saved.find("-- Child entry = "), std::string::npos);
    // Passing false takes the panel out without deleting it, so the unique_ptr can own it. It has
    // to leave before the second load, because both panels are named "gallery" and both must be
    // alive to be compared.
    ui::UIManager::Instance().RemovePanel(first, false);
    std::unique_ptr<ui::UIWidget> original(first);
    ui::UIWidget* second = ui::UIManager::Instance().LoadPanel("ui/gallery_saved.ui");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    original->tip.clear();
    ExpectSameTree(*original, *second);
    // And a second round writes the very same text.
    EXPECT_EQ(Save(second, "ui/gallery_again.ui"), saved);
}

TEST_F(WidgetTest, KeysThatAreMissingOrMistypedTakeTheirDefaults) {
    Entry("pic", 64, 32);
    // Eight child entries go in and six widgets come out: the plain string and the second "PLAIN"
    // are dropped. The others show what a missing, mistyped or incomplete value turns into.
    ui::UIWidget* panel = Load("ui/defaults.ui", R"(
        Panel = { Name = "defaults", Children = {
            { Name = "sized", MouseOff = "pic" },
            { Name = "plain" },
            { Name = "typed", Pos = "0.5", Size = { 0.1 }, Color = { 1, 1, 1 }, BlockAll = "yes", Active = false,
              CanDrag = true, MaxInput = "9", Rotation = "90", Text = 5, Type = "button" },
            { Name = "numbers", Active = 0, CanDrag = 1, BlockAll = 2 },
            { Type = "widget" }, { },
            "not a table",
            { Name = "PLAIN" },
        } }
    )");
    ASSERT_NE(panel, nullptr);
    // Without a Size key the picture decides, measured against a 1024 x 768 screen: 64 / 1024 =
    // 0.0625 wide and 32 / 768, about 0.0417, high. With no picture either, the size is 0.3 by
    // 0.3.
    EXPECT_EQ(panel->FindChild("sized")->GetSize(), math::Vec2(64.0f / 1024.0f, 32.0f / 768.0f));
    EXPECT_EQ(panel->FindChild("plain")->GetSize(), math::Vec2(0.3f, 0.3f));
    ui::UIWidget* typed = panel->FindChild("typed");
    // An unrecognised type name yields a plain widget, and the log does not mention it, as the
    // last check confirms.
    EXPECT_EQ(typed->GetType(), ui::kTypeWidget);
    EXPECT_EQ(typed->GetPos(), math::Vec2(0.0f, 0.0f));
    // A table with too few numbers is ignored as a whole: the 0.1 given for the width is not used.
    // The three-part Color falls back to opaque white in the same way.
    EXPECT_EQ(typed->GetSize(), math::Vec2(0.3f, 0.3f));
    EXPECT_EQ(typed->color, 0xFFFFFFFFu);
    EXPECT_FALSE(typed->blockAll);
    EXPECT_TRUE(typed->enabled);    // Active is read as a number only
    EXPECT_FALSE(typed->draggable); // so is CanDrag
    EXPECT_EQ(typed->textBox.maxInput, 256);
    EXPECT_EQ(typed->rotation, 0.0f);
    EXPECT_EQ(typed->GetText(), "");
    ui::UIWidget* numbers = panel->FindChild("numbers");
    EXPECT_FALSE(numbers->enabled);
    EXPECT_TRUE(numbers->draggable);
    EXPECT_TRUE(numbers->blockAll); // a boolean key takes a number
    // Unnamed widgets are numbered; the second PLAIN is not kept.
    EXPECT_NE(panel->FindChild("Noname_widget1"), nullptr);
    EXPECT_NE(panel->FindChild("Noname_widget2"), nullptr);
    EXPECT_EQ(panel->GetChildCount(), 6);
    // Only one of the two dropped entries is reported in the log.
    EXPECT_EQ(log.Count("Unable to create child!"), 1);
    EXPECT_FALSE(log.Contains("button"));
}

TEST_F(WidgetTest, TreeNamesCopiesAndMoves) {
    ui::UIWidget parent(nullptr, "parent");
    parent.Init("parent", {0.2f, 0.3f}, {0.5f, 0.5f});
    std::unique_ptr<ui::UIWidget> none;
    // A null pointer and a widget without a name are both refused with false.
    EXPECT_FALSE(parent.AddChild(none));
    auto unnamed = std::make_unique<ui::UIWidget>();
    EXPECT_FALSE(parent.AddChild(unnamed));
    auto a = std::make_unique<ui::UIWidget>(nullptr, "a");
    ui::UIWidget* ra = a.get();
    ra->Init("a", {0.1f, 0.1f}, {0.1f, 0.1f});
    EXPECT_TRUE(parent.AddChild(a));
    // AddChild takes the pointer by reference and empties it only when the child is really taken
    // over, so the raw pointer kept above is the way to reach it afterwards.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(ra->GetPos(), math::Vec2(0.1f, 0.1f)); // placed before it had a parent
    // Adding a child leaves its absolute position alone. SetPos counts from the parent once there
    // is one: 0.2 + 0.1 = 0.3 across and 0.3 + 0.1 = 0.4 down.
    ra->SetPos({0.1f, 0.1f});
    EXPECT_NEAR(ra->GetPos().x, 0.3f, 1e-6f);
    EXPECT_NEAR(ra->GetPos().y, 0.4f, 1e-6f);
    EXPECT_NEAR(ra->GetRelativePos().x, 0.1f, 1e-6f);
    EXPECT_NEAR(ra->GetRelativePos().y, 0.1f, 1e-6f);
    // Names clash regardless of case. The caller still owns the rejected widget although its
    // parent pointer is already set, so the true result alone does not tell whether it was added.
    auto dup = std::make_unique<ui::UIWidget>(nullptr, "A");
    EXPECT_TRUE(parent.AddChild(dup)); // reported true, not added
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->GetParent(), &parent);
    EXPECT_EQ(parent.GetChildCount(), 1);
    auto front = std::make_unique<ui::UIWidget>(nullptr, "front");
    EXPECT_TRUE(parent.AddChildFront(front));
    auto mid = std::make_unique<ui::UIWidget>(nullptr, "mid");
    EXPECT_TRUE(parent.AddChildBefore("a", mid));
    auto last = std::make_unique<ui::UIWidget>(nullptr, "last");
    // An unknown reference name is no error; the child goes to the end. The list grows from a, to
    // front a, to front mid a, to front mid a last.
    EXPECT_TRUE(parent.AddChildBefore("nobody", last));
    std::vector<ui::UIWidget*> kids;
    parent.GetChildren(kids);
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0]->name, "front");
    EXPECT_EQ(kids[1]->name, "mid");
    EXPECT_EQ(kids[2]->name, "a");
    EXPECT_EQ(kids[3]->name, "last");
    // The formatted name is "last0", which matches no child; the next call builds "last", which
    // does.
    EXPECT_EQ(parent.FindChildF("%s%i", "last", 0), nullptr);
    EXPECT_EQ(parent.FindChildF("l%st", "as"), kids[3]);
    EXPECT_EQ(ra->GetRoot(), &parent);

    // Moving the parent moves the subtree with it.
    parent.SetPos({0.0f, 0.0f});
    // The child shifts by the same amount as its parent: 0.3 - 0.2 = 0.1 and 0.4 - 0.3 = 0.1.
    EXPECT_NEAR(ra->GetPos().x, 0.1f, 1e-6f);
    EXPECT_NEAR(ra->GetPos().y, 0.1f, 1e-6f);

    // Copies: named in turn, without children, movers or prev, visible, default sounds.
    ra->visible = false;
    ra->noClickSound = true;
    ra->prev = "mid";
    ra->commands[ui::kEventLmbRelease] = "x = 1";
    ra->tip = "T";
    // Both copies draw on one counter, whichever widget they are made from. A copy points at its
    // source's parent but is not in that parent's child list, so the caller owns it.
    std::unique_ptr<ui::UIWidget> c0 = ra->Clone();
    std::unique_ptr<ui::UIWidget> c1 = parent.Clone();
    EXPECT_EQ(c0->name, "Clone_0");
    EXPECT_EQ(c1->name, "Clone_1");
    EXPECT_EQ(c0->GetParent(), &parent);
    EXPECT_EQ(parent.GetChildCount(), 4);
    EXPECT_EQ(c1->GetChildCount(), 0);
    EXPECT_TRUE(c0->visible);
    EXPECT_FALSE(c0->noClickSound);
    EXPECT_EQ(c0->prev, "");
    EXPECT_EQ(c0->commands[ui::kEventLmbRelease], "x = 1");
    EXPECT_EQ(c0->tip, "T");
    // The text box points back at its widget; a plain member copy would leave it pointing at the
    // source.
    EXPECT_EQ(c0->textBox.owner, c0.get());
    EXPECT_EQ(c0->GetPos(), ra->GetPos());
}

TEST_F(WidgetTest, SnappingAlignsToTheVisibleAreaAndChildrenToTheirParent) {
    ui::UIWidget* panel = Load("ui/snap.ui", R"(
        Panel = { Name = "snap", Size = { 0.4, 0.2 }, SnapToHorz = "center", SnapToVert = "BOTTOM",
            Children = { { Name = "corner", Size = { 0.1, 0.1 }, SnapToHorz = "right", SnapToVert = "top" },
                         { Name = "free", Pos = { 0.01, 0.02 }, Size = { 0.1, 0.1 } } } }
    )");
    ASSERT_NE(panel, nullptr);
    // No viewport yet: loading snapped nothing.
    EXPECT_EQ(panel->GetPos(), math::Vec2(0.0f, 0.0f));
    // Stands for a visible area narrower than the screen: 0.1 to 0.9 across and the full height.
    ui::UIManager::Instance().viewportQuery = [](float& x0, float& y0, float& x1, float& y1) {
        x0 = 0.1f;
        y0 = 0.0f;
        x1 = 0.9f;
        y1 = 1.0f;
        return true;
    };
    ui::UIManager::Instance().SnapAllPanels();
    // Centred across: 0.1 + (0.8 - 0.4) / 2 = 0.3. Against the bottom: 1.0 - 0.2 = 0.8.
    EXPECT_NEAR(panel->GetPos().x, 0.3f, 1e-6f);
    EXPECT_NEAR(panel->GetPos().y, 0.8f, 1e-6f);
    ui::UIWidget* corner = panel->FindChild("corner");
    // The child snaps inside the panel's new place, not the visible area: 0.3 + 0.4 - 0.1 = 0.6
    // for the right edge, and the panel's own 0.8 for the top. "free" has no snapping and just
    // keeps its offset, 0.3 + 0.01.
    EXPECT_NEAR(corner->GetPos().x, 0.6f, 1e-6f);
    EXPECT_NEAR(corner->GetPos().y, 0.8f, 1e-6f);
    EXPECT_NEAR(panel->FindChild("free")->GetPos().x, 0.31f, 1e-6f);
}

TEST_F(WidgetTest, TextHelpersAndFitHeight) {
    // Declared ahead of the widget so that the font outlives it. Each of its glyphs advances 10
    // pixels, which makes the widths below exact.
    FontScope font;
    ui::UIWidget w(nullptr, "w");
    w.Init("w", {0.0f, 0.0f}, {100.0f / 1024.0f, 0.5f});
    ui::UIWidget::SetTextF(&w, "%s %d", "value", 42);
    EXPECT_EQ(w.GetDisplayText(), "value 42");
    ui::UIWidget::SetTextF(nullptr, "%d", 1); // nothing to do
    w.textBox.border = {0.0f, 0.0f};
    w.FitTextHeight(); // 80 pixels of text in a 100-pixel box: one line of 20
    // One 20-pixel line on a 768-pixel screen plus a fixed 0.01 of margin; the starting height of
    // 0.5 is replaced.
    EXPECT_NEAR(w.GetSize().y, 20.0f / 768.0f + 0.01f, 1e-6f);
    // Text longer than 1024 characters is cut to that length rather than refused.
    const std::string longText(1500, 'x');
    w.SetText(longText);
    EXPECT_EQ(w.GetText().size(), 1024u);
}

} // namespace
