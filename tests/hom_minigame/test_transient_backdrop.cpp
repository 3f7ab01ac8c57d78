// The transient backdrop of table boards: elements kept in layer order drift and wrap round the screen,
// the topmost visible one is found under a point, removal hands an element back or deletes it, bad
// tables are skipped, and on the OpenGL renderer the picture and the elements draw, save and read back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../hom_rooms/rooms_test_support.h"
#include "../ui/ui_test_support.h"
#include "foundation/screen_values.h"
#include "hom/minigame/transient_backdrop.h"
#include "ui/sprite_set.h"
#include "support/file_bytes.h"

namespace {

using table::TransientBackdrop;
using table::TransientElement;

// Shared ground for the tests below: the UI and the sprite set start fresh for each test, and
// "cloud" is known by its entry's size alone. With a 1024 by 768 screen, 256 by 96 pixels become
// 0.25 by 0.125 of the screen, the figures the wrapping expectations are built on.
class BackdropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui_test::ResetUi();
        ui::SpriteSet::ResetForTests();
        // No file for "cloud" is written here, so the tests that use it work from the entry's size
        // and never look at pixels.
        ui::SpriteSet::Instance().deferredLoading = true;
        // A quarter of the screen wide and an eighth high.
        ui_test::AddEntry("cloud", 256, 96);
    }
    void TearDown() override {
        ui::SpriteSet::ResetForTests();
        // The renderer test writes screen::values.pixelSnap directly; resetting here keeps that
        // from reaching the next test.
        screen::ResetScreenValues();
    }

    // As a member it exists before SetUp runs and goes after TearDown, so it outlasts the resets
    // on both sides.
    ui_test::ScratchDir dir;
};

// A position is the element's upper-left corner, so leaving on the right or below means passing 1,
// while leaving on the left or above means passing minus the element's own width or height. The
// wrap sets the coordinate to the opposite limit and drops the overshoot.
TEST_F(BackdropTest, ElementsKeepLayerOrderDriftOnlyWhenAskedAndWrapFullyOutside) {
    TransientBackdrop backdrop;
    // One second takes x from 0.95 to 1.01, past 1, so it restarts at -0.25, one width left of the
    // screen, and not at -0.24.
    TransientElement* right = backdrop.AddElement("cloud", {0.95f, 0.5f}, {0.06f, 0.0f}, 1);
    // At -0.2 the element is more than its height of 0.125 above the top, so y becomes 1.
    TransientElement* up = backdrop.AddElement("cloud", {0.5f, 0.0f}, {0.0f, -0.2f}, 0);
    TransientElement* still = backdrop.AddElement("cloud", {0.1f, 0.1f}, {0.0f, 0.0f}, 1);
    // Both axes leave in the same tick: x reaches -0.3, beyond -0.25, and becomes 1; y reaches
    // 1.05 and becomes -0.125. The next tick moves on from those limits, to 0.7 and 0.025.
    TransientElement* left = backdrop.AddElement("cloud", {0.0f, 0.9f}, {-0.3f, 0.15f}, -2);
    std::vector<TransientElement*> order;
    for (const auto& element : backdrop.GetElements())
        order.push_back(element.get());
    EXPECT_EQ(order, (std::vector<TransientElement*>{left, up, right, still}))
        << "equal layers keep their order";

    backdrop.Tick(1.0f, false);
    EXPECT_FLOAT_EQ(right->position.x, 0.95f) << "no drift while the board is edited";
    backdrop.Tick(1.0f, true);
    EXPECT_FLOAT_EQ(right->position.x, -0.25f) << "past the right edge: fully outside the left one";
    EXPECT_FLOAT_EQ(up->position.y, 1.0f) << "wholly above the top: at the bottom edge";
    EXPECT_FLOAT_EQ(left->position.x, 1.0f) << "each axis wraps on its own";
    EXPECT_FLOAT_EQ(left->position.y, -0.125f);
    EXPECT_FLOAT_EQ(still->position.x, 0.1f);
    backdrop.Tick(1.0f, true);
    EXPECT_FLOAT_EQ(left->position.x, 0.7f);
    EXPECT_FLOAT_EQ(left->position.y, 0.025f);
    EXPECT_FLOAT_EQ(right->startPosition.x, 0.95f) << "the start is what is written back";
}

// RemoveElement returns null both when it deletes an element and when it finds none, so the list
// has to be checked as well to tell the two apart.
TEST_F(BackdropTest, RemovalHandsTheElementBackOrDeletesItAndOnlyElementsCountAsContent) {
    TransientBackdrop backdrop;
    EXPECT_TRUE(backdrop.IsEmpty());
    backdrop.SetBackgroundImage("cloud");
    EXPECT_TRUE(backdrop.GetSprite().HasImage());
    EXPECT_TRUE(backdrop.IsEmpty()) << "the picture is not an element";
    TransientElement* a = backdrop.AddElement("cloud", {0.1f, 0.1f}, {}, 0);
    TransientElement* b = backdrop.AddElement("cloud", {0.2f, 0.2f}, {}, 0);
    EXPECT_FALSE(backdrop.IsEmpty());

    std::unique_ptr<TransientElement> kept = backdrop.RemoveElement(a, false);
    ASSERT_EQ(kept.get(), a) << "the caller keeps it";
    EXPECT_EQ(backdrop.GetElements().size(), 1u);
    // The pointer is still good to pass because kept owns the element. Reading imageName
    // afterwards relies on the delete flag having no effect on an element outside the list.
    EXPECT_EQ(backdrop.RemoveElement(a, true), nullptr) << "not in the list: nothing happens";
    EXPECT_EQ(kept->imageName, "cloud") << "and it was not deleted";
    // From here b points at a deleted element and must not be used again.
    EXPECT_EQ(backdrop.RemoveElement(b, true), nullptr);
    EXPECT_TRUE(backdrop.IsEmpty());

    backdrop.AddElement("cloud", {0.3f, 0.3f}, {}, 0);
    // Saving is what gives this backdrop its file name, which Clear then has to leave alone.
    ASSERT_TRUE(backdrop.Save("kept.lua"));
    backdrop.Clear();
    EXPECT_TRUE(backdrop.IsEmpty());
    EXPECT_FALSE(backdrop.Render()) << "the picture is released";
    EXPECT_EQ(backdrop.GetFileName(), "kept.lua") << "the file name stays";

    // A board's base forwards to its backdrop, and does nothing without one.
    table::TransientBackdropHolder bare(false);
    EXPECT_EQ(bare.GetBackdrop(), nullptr);
    EXPECT_EQ(bare.TransientAt({0.3f, 0.3f}), nullptr);
    EXPECT_EQ(bare.RemoveTransient(kept.get(), false), nullptr);
    table::TransientBackdropHolder holder(true);
    ASSERT_NE(holder.GetBackdrop(), nullptr);
    EXPECT_TRUE(holder.GetBackdrop()->IsEmpty());
    TransientElement* added = holder.GetBackdrop()->AddElement("cloud", {0.3f, 0.3f}, {}, 0);
    // The returned owner is a temporary, so the element dies at the end of this statement and
    // added must not be used after it.
    EXPECT_EQ(holder.RemoveTransient(added, false).get(), added);
    EXPECT_TRUE(holder.GetBackdrop()->IsEmpty());
}

// One table text and what loading it must leave: the result of Load, the image names in list
// order, and the picture's name or an empty string for none. An empty logged text means the log is
// not checked, not that it must be silent.
struct FileCase {
    const char* label;
    const char* text;
    bool read;
    std::vector<std::string> images;
    const char* background;
    const char* logged;
};

class BackdropFiles : public BackdropTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(BackdropFiles, BadRecordsAreSkipped) {
    const FileCase& c = GetParam();
    // Has to exist before Load, or the messages written during loading would be missed.
    rooms_test::LogCapture log;
    dir.Write("backdrop.lua", c.text);
    TransientBackdrop backdrop;
    EXPECT_EQ(backdrop.Load("backdrop.lua", true), c.read) << c.label;
    std::vector<std::string> images;
    for (const auto& element : backdrop.GetElements())
        images.push_back(element->imageName);
    EXPECT_EQ(images, c.images) << c.label;
    EXPECT_EQ(backdrop.GetSprite().HasImage() ? backdrop.GetSprite().GetName() : "", c.background) << c.label;
    if (*c.logged) {
        EXPECT_EQ(log.Count(c.logged), 1) << c.label;
    }
    // No expectation follows: whatever the load left must simply get through a drift. The speed of
    // 1e30 gives a step of 5e29, still finite in a float.
    backdrop.Tick(0.5f, true);
}

// Load answers for the element table, so a file holding just a picture returns false and still
// sets the picture. A mistyped layer does not cost a record its place, but a missing or mistyped
// image does, and so does an infinite or NaN position or speed. Cases are named by index because
// test names cannot hold the spaces and commas of the labels.
INSTANTIATE_TEST_SUITE_P(
    Table, BackdropFiles,
    ::testing::Values(
        FileCase{"does not run",
                 "Transient = {",
                 false,
                 {},
                 "",
                 "Unable to load transient backdrop from file backdrop.lua!"},
        FileCase{"runs for ever",
                 "while true do end",
                 false,
                 {},
                 "",
                 "Unable to load transient backdrop from file backdrop.lua!"},
        FileCase{"no element table, a picture",
                 "Transient_Background = { Image = 'cloud' }",
                 false,
                 {},
                 "cloud",
                 ""},
        FileCase{"records without an image or mistyped",
                 "Transient = { 'x', { Image = 5 }, { Pos = { 1, 1 } }, { Image = 'cloud', Layer = 'top' } }",
                 true,
                 {"cloud"},
                 "",
                 ""},
        FileCase{"positions and speeds beyond a float",
                 "Transient = { { Image = 'a', Pos = { 1/0, 0 } }, { Image = 'b', Dir = { 0, 0/0 } }, "
                 "{ Image = 'c', Pos = { 0.5, 0.5 }, Dir = { 1e30, 0 } } }",
                 true,
                 {"c"},
                 "",
                 "Transient element a skipped"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- on the renderer ---

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class BackdropPixels : public BackdropTest {
protected:
    // The base turns deferred loading on, so it must run first; switching it off afterwards makes
    // the pictures really load for drawing.
    void SetUp() override {
        BackdropTest::SetUp();
        ui::SpriteSet::Instance().deferredLoading = false;
        g = renderer.Make();
    }
    // Reverse of SetUp: the renderer is dropped while the sprite set is still as the test left it.
    void TearDown() override {
        renderer.Drop();
        BackdropTest::TearDown();
    }
    // Reads a 1024 by 768 frame stored row by row; 0.28, 0.28 becomes column 286 of row 215. Both
    // coordinates must stay below 1: y at 1 indexes past the last row, and x at 1 lands in the
    // next one.
    static uint32_t At(const std::vector<uint32_t>& px, float x, float y) {
        return px[size_t(y * 768.0f) * 1024 + size_t(x * 1024.0f)];
    }

    ui_test::OwnRenderer renderer;
    Dx8Graphics* g = nullptr;
};

TEST_F(BackdropPixels, TheTopmostVisibleElementDrawsAndIsFoundAndTheTablesReadBackEqual) {
    UI_REQUIRE_GL(g);
    ui_test::WriteSolidTga("blue.tga", 32, 32, kBlue);
    ui_test::WriteSolidTga("red.tga", 64, 64, kRed);
    ui_test::WriteSolidTga("green.tga", 64, 64, kGreen);
    TransientBackdrop backdrop;
    backdrop.SetBackgroundImage("blue.tga");
    // At 64 pixels square, red covers x 0.25 to 0.3125 and y 0.25 to 0.333, and green x 0.27 to
    // 0.3325 and y 0.27 to 0.353. So 0.28, 0.28 lies in both and 0.32, 0.34 in green alone. Green
    // is added later but on a lower layer, which shows that the layer decides and not the order of
    // adding.
    TransientElement* red = backdrop.AddElement("red.tga", {0.25f, 0.25f}, {0.01f, 0.0f}, 1);
    TransientElement* green = backdrop.AddElement("green.tga", {0.27f, 0.27f}, {0.0f, -0.02f}, 0);
    TransientElement* hidden = backdrop.AddElement("red.tga", {0.5f, 0.5f}, {}, 5);
    hidden->visible = false;

    // Both settings must give the same picture at the sampled points, which lie well inside the
    // shapes, away from edges that snapping could shift.
    for (const bool snap : {true, false}) {
        screen::values.pixelSnap = snap;
        const std::vector<uint32_t> px = ui_test::DrawFrame(g, [&] { backdrop.RenderAll(); });
        EXPECT_EQ(screen::values.pixelSnap, snap) << "the switch is put back";
        EXPECT_EQ(At(px, 0.28f, 0.28f), kRed) << "the higher layer covers the lower";
        EXPECT_EQ(At(px, 0.32f, 0.34f), kGreen);
        EXPECT_EQ(At(px, 0.52f, 0.52f), kBlue) << "a hidden element is not drawn";
        EXPECT_EQ(At(px, 0.9f, 0.9f), kBlue) << "the small picture is stretched over the screen";
    }
    EXPECT_EQ(backdrop.ElementAt({0.28f, 0.28f}), red);
    EXPECT_EQ(backdrop.ElementAt({0.32f, 0.34f}), green);
    EXPECT_EQ(backdrop.ElementAt({0.52f, 0.52f}), nullptr) << "never a hidden one";
    // Keeping the result keeps red alive, so the next check is about the list and not about a
    // deleted element.
    auto taken = backdrop.RemoveElement(red, false);
    EXPECT_EQ(backdrop.ElementAt({0.28f, 0.28f}), green) << "a removed element is never found";

    backdrop.RemoveElement(green, true);
    backdrop.AddElement("green.tga", {0.27f, 0.27f}, {0.0f, -0.02f}, 0);
    // Moves green's y from 0.27 to 0.23 before saving, so a file that held current positions
    // instead of starts would fail the comparison below.
    backdrop.Tick(2.0f, true);
    ASSERT_TRUE(backdrop.Save("first.lua"));
    TransientBackdrop again;
    ASSERT_TRUE(again.Load("first.lua", true));
    ASSERT_EQ(again.GetElements().size(), backdrop.GetElements().size());
    for (size_t i = 0; i < again.GetElements().size(); ++i) {
        const TransientElement& a = *backdrop.GetElements()[i];
        const TransientElement& b = *again.GetElements()[i];
        EXPECT_EQ(a.imageName, b.imageName) << i;
        EXPECT_FLOAT_EQ(a.startPosition.x, b.startPosition.x) << i;
        EXPECT_FLOAT_EQ(a.startPosition.y, b.startPosition.y) << i;
        EXPECT_FLOAT_EQ(a.direction.x, b.direction.x) << i;
        EXPECT_FLOAT_EQ(a.direction.y, b.direction.y) << i;
        EXPECT_EQ(a.layer, b.layer) << i;
        EXPECT_TRUE(b.visible) << "visibility is not saved";
    }
    EXPECT_EQ(again.GetSprite().GetName(), "blue.tga");
    ASSERT_TRUE(again.Save("second.lua"));
    // Stricter than the float comparisons above, which allow small rounding: loading and saving
    // again must not change a single byte.
    EXPECT_EQ(testsupport::FileBytes("first.lua"), testsupport::FileBytes("second.lua"));
    EXPECT_NE(testsupport::FileBytes("first.lua").find("Transient_Background"), std::string::npos);
}

// A picture's size in pixels and the texture corner expected for it. Each axis stands alone: the
// screen's size over the picture's, at most 1. So 2048 by 1024 gives 0.5 and 0.75, 800 by 600
// gives 1 and 1, and 1024 by 900 is cut in height alone.
struct PictureCase {
    int w, h;
    float u, v;
};

TEST_F(BackdropPixels, ALargerPictureIsCutAtTheScreenAndASmallerOneStretched) {
    UI_REQUIRE_GL(g);
    for (const PictureCase& c : {PictureCase{2048, 1024, 0.5f, 0.75f}, PictureCase{800, 600, 1.0f, 1.0f},
                                 PictureCase{1024, 900, 1.0f, 768.0f / 900.0f}}) {
        // The width alone tells the files apart, so a new case needs a width not yet used.
        const std::string name = "back_" + std::to_string(c.w) + ".tga";
        ui_test::WriteSolidTga(name, c.w, c.h, kBlue);
        TransientBackdrop backdrop;
        backdrop.SetBackgroundImage(name);
        const ui::UISprite& sprite = backdrop.GetSprite();
        ASSERT_TRUE(sprite.HasImage()) << name;
        EXPECT_FLOAT_EQ(sprite.uv2.x, c.u) << name;
        EXPECT_FLOAT_EQ(sprite.uv2.y, c.v) << name;
        EXPECT_FLOAT_EQ(sprite.size.x, 1.0f) << "the whole screen";
        EXPECT_FLOAT_EQ(sprite.size.y, 1.0f);
    }
    TransientBackdrop none;
    none.SetBackgroundImage("missing.tga");
    EXPECT_FALSE(none.Render()) << "a picture that does not load draws nothing";
}

} // namespace
