// The shared brushes and list panels: the spline brush's nodes and hand-over, the colour picker's colour
// arithmetic, and the panels' scrolling and sprite lists.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor_main.h"
#include "editor/editor_panel.h"
#include "editor/spline_brush.h"
#include "foundation/file_test_support.h"
#include "foundation/screen_values.h"
#include "foundation/spline2d.h"
#include "graphics/debug_draw.h"
#include "ui/ui_manager.h"

namespace {

// An editor with no edited object that keeps the points of the last spline handed to it. AddSpline
// clears the list first, so a second hand-over replaces the first instead of adding to it, and an
// empty list means nothing was handed over since the editor was made.
class SplineTaker : public editor::EditorMain {
public:
    SplineTaker() : EditorMain(nullptr) {}
    void AddSpline(const math::SplineCache2D& spline) override {
        handed.clear();
        for (int i = 0; i < spline.GetPointCount(); ++i)
            handed.push_back(math::Vec2(spline.GetPoint(i)->x, spline.GetPoint(i)->y));
    }
    std::vector<math::Vec2> handed;
};

class EditorBrushes : public ::testing::Test {
protected:
    void SetUp() override { screen::SetScreenSize(1024, 768); }
    void TearDown() override {
        // The queue keeps the brushes' splines until it is drawn; those splines are gone.
        dd::DebugDraw::Instance().Flush();
        ui::UIManager::ResetForTests();
    }

    // The pointer moves there, a frame draws the brush, and the left button is released.
    static void ClickAt(SplineTaker& editor, editor::SplineBrush& brush, float x, float y) {
        // The frame has to come before the release. Drawing is what moves the spline's last,
        // floating node to mousePos, so a release without it would fix the node where the pointer
        // was before.
        editor.mousePos = math::Vec2(x, y);
        brush.Render(math::Vec2(0, 0), 1.0f);
        brush.OnMouseUp();
    }
};

TEST_F(EditorBrushes, FiveClicksAndSpaceHandOverSixNodes) {
    SplineTaker editor;
    auto* brush = new editor::SplineBrush(&editor);
    editor.SetBrush(brush);
    for (int i = 0; i < 5; ++i)
        ClickAt(editor, *brush, 0.1f + 0.1f * float(i), 0.5f);
    // The pointer moves and a frame is drawn, but the button is not released, so the sixth node is
    // still the floating one when space (32) ends the spline. The five clicks fixed x at 0.1 to
    // 0.5, which makes handed[4].x 0.5.
    editor.mousePos = math::Vec2(0.8f, 0.3f);
    brush->Render(math::Vec2(0, 0), 1.0f);
    editor.OnKeyDown(32);
    ASSERT_EQ(editor.handed.size(), 6u);
    EXPECT_FLOAT_EQ(editor.handed[4].x, 0.5f);
    EXPECT_FLOAT_EQ(editor.handed[5].x, 0.8f);
    EXPECT_FLOAT_EQ(editor.handed[5].y, 0.3f);
}

TEST_F(EditorBrushes, ARightClickAwayFromTheNodesTakesTheFloatingOne) {
    SplineTaker editor;
    auto* brush = new editor::SplineBrush(&editor);
    editor.SetBrush(brush);
    ClickAt(editor, *brush, 0.1f, 0.5f);
    ClickAt(editor, *brush, 0.3f, 0.5f);
    editor.mousePos = math::Vec2(0.6f, 0.6f);
    brush->Render(math::Vec2(0, 0), 1.0f);
    // Two placed nodes and the floating one make three. The right click takes one away, and the
    // node clicked at x 0.3 becomes the last and moves to 0.6 on the next frame.
    ASSERT_EQ(brush->spline->GetPointCount(), 3);
    EXPECT_TRUE(brush->OnRightClick(editor.mousePos));
    ASSERT_EQ(brush->spline->GetPointCount(), 2);
    // The node placed before it now follows the pointer.
    brush->Render(math::Vec2(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(brush->spline->GetPoint(1)->x, 0.6f);
    // A spline of one node is not handed over.
    brush->OnRightClick(editor.mousePos);
    // Dropping the brush is a chance to hand its spline over. By now the second right click has
    // left a single node, so AddSpline must not be called.
    editor.SetBrush(nullptr);
    EXPECT_TRUE(editor.handed.empty());
}

TEST_F(EditorBrushes, ColourPickerSyncsHueSaturationAndLightness) {
    editor::EditorMain owner(nullptr);
    editor::ColorPickerBrush picker(&owner);
    struct Case {
        float r, g, b;
        float hue, saturation, lightness;
    };
    // The last case by hand: the largest part is 0.75 and the smallest 0.25, so lightness is their
    // mean, 0.5, and saturation 0.5 / (1 - 0) = 0.5. Blue leads, so hue is (4 + (0.25 - 0.5) /
    // 0.5) / 6 = 7/12. Grey has no spread between its parts, and its hue is expected to be 0.
    for (const Case& c : {Case{1, 0, 0, 0, 1, 0.5f}, Case{0.5f, 0.5f, 0.5f, 0, 0, 0.5f}, Case{0, 1, 0, 1 / 3.0f, 1, 0.5f},
                          Case{0, 0, 1, 2 / 3.0f, 1, 0.5f}, Case{1, 0, 1, 5 / 6.0f, 1, 0.5f},
                          Case{0.25f, 0.5f, 0.75f, 7 / 12.0f, 0.5f, 0.5f}}) {
        picker.colour[0] = c.r;
        picker.colour[1] = c.g;
        picker.colour[2] = c.b;
        picker.colour[3] = 0.4f;
        picker.SyncFromColor();
        EXPECT_NEAR(picker.hue, c.hue, 1e-5f) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(picker.saturationLightness.x, c.saturation, 1e-5f);
        // The marker's y runs against lightness, so it is turned round both here and in the call
        // to HslToRgb.
        EXPECT_NEAR(1.0f - picker.saturationLightness.y, c.lightness, 1e-5f);
        EXPECT_FLOAT_EQ(picker.alphaMarker, 0.4f);
        // And back, within the rounding of the picker's thirds.
        float r = 0, g = 0, b = 0;
        editor::HslToRgb(picker.hue, picker.saturationLightness.x, 1.0f - picker.saturationLightness.y, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-3f);
        EXPECT_NEAR(g, c.g, 1e-3f);
        EXPECT_NEAR(b, c.b, 1e-3f);
    }
}

TEST_F(EditorBrushes, PanelsScrollWithinTheirLists) {
    struct Case {
        bool images;
        int count;
        int steps;
        int scroll;
    };
    // The expected offsets fit 19 visible rows in the selection panel and 36 visible pictures in
    // the image panel: 25 - 19 = 6, 40 - 36 = 4 and 90 - 36 = 54. A list that fits whole stays at
    // 0. The stop may fall inside a step, as 4 does with steps of 6.
    for (const Case& c : {Case{false, 25, 10, 6}, Case{false, 10, 3, 0}, Case{true, 40, 3, 4}, Case{true, 30, 2, 0},
                          Case{true, 90, 20, 54}}) {
        std::unique_ptr<editor::EditorPanelBase> panel;
        if (c.images)
            panel = std::make_unique<editor::ImagePanel>(nullptr, "");
        else
            panel = std::make_unique<editor::SelectionPanel>(nullptr, "pick");
        for (int i = 0; i < c.count; ++i)
            panel->items.push_back("item" + std::to_string(i));
        for (int i = 0; i < c.steps; ++i)
            panel->Scroll(1);
        EXPECT_EQ(panel->scroll, c.scroll) << c.count;
        panel->Scroll(-1);
        // One step back is one row or six pictures and stops at 0: 54 becomes 48, while 4 becomes
        // 0 and not -2.
        EXPECT_EQ(panel->scroll, std::max(c.scroll - (c.images ? 6 : 1), 0)) << c.count;
    }
}

TEST_F(EditorBrushes, SpriteListsReadNamesAndKeepTheListOnABadFile) {
    testsupport::LogCapture log;
    char pattern[] = "/tmp/editor_spritesXXXXXX";
    // mkdtemp writes the folder's real name over the X's, so the pattern must be a writable array
    // and not a pointer to a literal.
    const std::string dir = mkdtemp(pattern);
    std::ofstream(dir + "/good.lua") << "Sprites = { { Name = 'lamp' }, { File = 'x' }, { Name = 'bat' } }";
    std::ofstream(dir + "/bad.lua") << "Sprites = { { Name = ";
    // No standard library reaches a sprite list.
    std::ofstream(dir + "/os.lua") << "os.remove('" << dir << "/good.lua')";
    editor::ImagePanel panel(nullptr, "");
    panel.LoadSpriteList(dir + "/good.lua", true);
    // The entry without a Name keeps its place as an empty string, so positions in the list still
    // match those in the file.
    EXPECT_EQ(panel.items, (std::vector<std::string>{"lamp", "", "bat"}));
    panel.LoadSpriteList(dir + "/bad.lua", false);
    EXPECT_EQ(panel.items.size(), 3u);
    EXPECT_TRUE(log.Contains("Unable to load Script from " + dir + "/bad.lua!"));
    panel.LoadSpriteList(dir + "/os.lua", false);
    EXPECT_TRUE(std::filesystem::exists(dir + "/good.lua"));
    panel.LoadSpriteList(dir + "/good.lua", false);
    // Loading with false adds to the list, repeated names included: 3 from the first load, none
    // from the two files between, and 3 more now.
    EXPECT_EQ(panel.items.size(), 6u);
    std::filesystem::remove_all(dir);
}

} // namespace
