// The room-layout editor in the running sample, as a content author uses it: F1 in rm001 with the
// developer profile, waypoints, a link, a path and a volume placed with keys and clicks, F9 through the
// file dialog; and the sample's own layouts saved back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "editor/hom_layout_editor.h"
#include "editor_test_support.h"
#include "foundation/file_test_support.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"

namespace {

constexpr int kKeyF1 = 112;
constexpr int kKeyF9 = 120;
constexpr int kKeySpace = 32;
constexpr int kKeyShift = input::kVkLeftShift;
constexpr int kKeyCtrl = input::kVkLeftControl;

// Equal records, compared by value and, for links and paths, by the UIDs they join.
void ExpectSameLayout(const hom::HOMLayout& a, const hom::HOMLayout& b, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(a.GetWaypointList().size(), b.GetWaypointList().size());
    for (size_t i = 0; i < a.GetWaypointList().size(); ++i) {
        const hom::HOMLayoutWaypoint& x = *a.GetWaypointList()[i];
        const hom::HOMLayoutWaypoint& y = *b.GetWaypointList()[i];
        EXPECT_EQ(x.UID, y.UID);
        EXPECT_EQ(x.Type, y.Type);
        EXPECT_NEAR(x.Pos.x, y.Pos.x, 1e-6f);
        EXPECT_NEAR(x.Pos.y, y.Pos.y, 1e-6f);
        EXPECT_NEAR(x.Rot, y.Rot, 1e-6f);
        EXPECT_EQ(x.Layer, y.Layer);
        EXPECT_EQ(x.Alignment, y.Alignment);
    }
    ASSERT_EQ(a.GetLinkList().size(), b.GetLinkList().size());
    for (size_t i = 0; i < a.GetLinkList().size(); ++i) {
        EXPECT_EQ(a.GetLinkList()[i]->from->UID, b.GetLinkList()[i]->from->UID);
        EXPECT_EQ(a.GetLinkList()[i]->to->UID, b.GetLinkList()[i]->to->UID);
    }
    ASSERT_EQ(a.GetPathList().size(), b.GetPathList().size());
    for (size_t i = 0; i < a.GetPathList().size(); ++i) {
        const auto& x = a.GetPathList()[i]->points;
        const auto& y = b.GetPathList()[i]->points;
        ASSERT_EQ(x.size(), y.size());
        for (size_t n = 0; n < x.size(); ++n)
            EXPECT_EQ(x[n]->UID, y[n]->UID);
    }
    ASSERT_EQ(a.GetVolumeList().size(), b.GetVolumeList().size());
    for (size_t i = 0; i < a.GetVolumeList().size(); ++i) {
        const hom::HOMLayoutVolume& x = *a.GetVolumeList()[i];
        const hom::HOMLayoutVolume& y = *b.GetVolumeList()[i];
        EXPECT_EQ(x.Type, y.Type);
        EXPECT_NEAR(x.min.x, y.min.x, 1e-6f);
        EXPECT_NEAR(x.min.y, y.min.y, 1e-6f);
        EXPECT_NEAR(x.max.x, y.max.x, 1e-6f);
        EXPECT_NEAR(x.max.y, y.max.y, 1e-6f);
    }
}

class LayoutEditor : public harness::InGameTest {
protected:
    void Key(int code) {
        harness->KeyDown(code);
        harness->Frames(1);
        harness->KeyUp(code);
        harness->Frames(1);
    }
    void Hold(int code) { harness->host->pressedKeys.push_back(code); }
    void Release(int code) { std::erase(harness->host->pressedKeys, code); }

    hom::HOMLayoutEditor* OpenEditor() {
        if (!EnterRoomAsPlayer("rm001", MORVApp::kCheatProfile))
            return nullptr;
        Key(kKeyF1);
        hom::HOMLayout* layout = Play()->GetEditedLayout();
        return layout ? layout->GetEditor() : nullptr;
    }
    // A click on a point of the layout, wherever the room is scrolled.
    void ClickScene(float x, float y, int button = 0) {
        const hom::HOMLayoutEditor* editor = Play()->GetEditedLayout()->GetEditor();
        Click((x - editor->viewOffset.x) * editor->zoom, (y - editor->viewOffset.y) * editor->zoom, button);
    }
    void MoveScene(float x, float y) {
        const hom::HOMLayoutEditor* editor = Play()->GetEditedLayout()->GetEditor();
        harness->MoveMouse((x - editor->viewOffset.x) * editor->zoom, (y - editor->viewOffset.y) * editor->zoom);
        harness->Frames(2);
    }
    size_t Waypoints() const { return Play()->GetEditedLayout()->GetWaypointList().size(); }
};

TEST_F(LayoutEditor, ScriptedEditSavesTheExpectedFileThatLoadsBackEqual) {
    editor_test::DialogStandIn dialog;
    hom::HOMLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    hom::HOMLayout& layout = *Play()->GetEditedLayout();
    ASSERT_EQ(Waypoints(), 5u);

    Key('G');
    ASSERT_TRUE(editor->showGrid);
    // Type 3: each click places one and the next follows the pointer; Space drops the follower.
    Key('3');
    Click(0.25f, 0.5f);
    Click(0.5f, 0.5f);
    EXPECT_EQ(Waypoints(), 8u);
    Key(kKeySpace);
    ASSERT_EQ(Waypoints(), 7u);
    EXPECT_EQ(layout.GetWaypointList()[5]->Type, 2);

    // A link between the two, clicked half-way.
    Key('L');
    Click(0.375f, 0.5f);
    Key(kKeySpace);
    // A path through both, then a volume drawn from its lower right corner.
    Key('S');
    Click(0.25f, 0.5f);
    Click(0.5f, 0.5f);
    Key(kKeySpace);
    Key('V');
    Click(0.75f, 0.75f);
    Click(0.625f, 0.25f);
    Key(kKeySpace);
    // The first bat's waypoint goes with a right click; the others are numbered again.
    ClickScene(0.40f, 0.25f, 1);
    ASSERT_EQ(Waypoints(), 6u);

    std::error_code error;
    const std::string saved = dialog.dir + "/rm001_edited.lua";
    dialog.Answer(saved);
    Key(kKeyF9);
    EXPECT_NE(dialog.Arguments().find("--filename=layouts/"), std::string::npos);
    const std::string text = editor_test::ReadAll(saved);
    EXPECT_EQ(text, editor_test::ReadAll(std::string(ENGINE_TEST_DATA) + "/editor/rm001_edited.lua"));

    hom::HOMLayout reloaded(nullptr, false);
    ASSERT_TRUE(reloaded.Load(saved));
    ExpectSameLayout(layout, reloaded, "saved and reloaded");

    Key(kKeyF1);
    EXPECT_EQ(Play()->GetEditedLayout(), nullptr);
}

TEST_F(LayoutEditor, ShiftLocksTheFirstAxisAndTheWheelTurnsTheWaypoint) {
    hom::HOMLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    hom::HOMLayout& layout = *Play()->GetEditedLayout();
    // Pick up waypoint 2 (0.55, 0.80) with a click, then drag it mostly sideways with Shift held.
    ClickScene(0.55f, 0.80f);
    auto* brush = dynamic_cast<hom::HOMWaypointBrush*>(editor->GetBrush());
    ASSERT_NE(brush, nullptr);
    hom::HOMLayoutWaypoint* held = brush->waypoint;
    ASSERT_NE(held, nullptr);
    const float y = held->Pos.y;
    Hold(kKeyShift);
    MoveScene(0.65f, 0.83f);
    MoveScene(0.70f, 0.60f);
    EXPECT_FLOAT_EQ(held->Pos.y, y);
    EXPECT_NEAR(held->Pos.x, 0.70f, 0.002f);

    Release(kKeyShift);
    harness->Frames(1);

    struct Turn {
        int startAngle;
        bool shift;
        int wheel;
        int angle;
    };
    for (const Turn& t : {Turn{0, false, 1, 5}, Turn{359, false, 1, 4}, Turn{100, true, 1, 135},
                          Turn{100, true, -1, 45}, Turn{3, false, -1, 358}}) {
        brush->angle = t.startAngle;
        if (t.shift)
            Hold(kKeyShift);
        harness->Wheel(t.wheel);
        harness->Frames(1);
        if (t.shift)
            Release(kKeyShift);
        EXPECT_EQ(brush->angle, t.angle) << t.startAngle;
        EXPECT_FLOAT_EQ(held->Rot, float(t.angle));
    }
    // Space before the release deletes the picked-up waypoint.
    Key(kKeySpace);
    EXPECT_EQ(Waypoints(), 4u);
    EXPECT_EQ(layout.GetWaypointList().back()->UID, 4);
}

TEST_F(LayoutEditor, GridSizesStayWithinFourAndTwoHundredFiftySixPixels) {
    hom::HOMLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    struct Step {
        int modifier;
        int size;
        bool shown;
    };
    // G alone only shows and hides the grid.
    const Step steps[] = {{0, 32, true},         {0, 32, false},        {kKeyCtrl, 64, true},
                          {kKeyCtrl, 128, true}, {kKeyCtrl, 256, true}, {kKeyCtrl, 256, true},
                          {kKeyShift, 128, true}, {kKeyShift, 64, true}, {kKeyShift, 32, true},
                          {kKeyShift, 16, true}, {kKeyShift, 8, true},  {kKeyShift, 4, true},
                          {kKeyShift, 4, true}};
    for (const Step& step : steps) {
        if (step.modifier)
            Hold(step.modifier);
        Key('G');
        if (step.modifier)
            Release(step.modifier);
        EXPECT_EQ(editor->gridSize, step.size);
        EXPECT_EQ(editor->showGrid, step.shown);
    }
    EXPECT_FALSE(editor->snapToGrid);
}

TEST_F(LayoutEditor, PreviewImagesStandOnEveryWaypoint) {
    editor_test::DialogStandIn dialog;
    hom::HOMLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    hom::HOMLayout& layout = *Play()->GetEditedLayout();
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& placement : layout.GetPlacements())
            found.push_back(placement.item->name);
        std::sort(found.begin(), found.end());
        return found;
    };
    auto asked = [&] {
        const std::string args = dialog.Arguments();
        int count = 0;
        for (size_t at = args.find("--title=Load image\n"); at != std::string::npos;
             at = args.find("--title=Load image\n", at + 1))
            ++count;
        return count;
    };
    // Ctrl+P always asks; a cancelled dialog places nothing new.
    dialog.Answer("");
    Hold(kKeyCtrl);
    Key('P');
    Release(kKeyCtrl);
    EXPECT_EQ(asked(), 1);
    dialog.Answer(std::filesystem::absolute("img/circle.png").string());
    Hold(kKeyCtrl);
    Key('P');
    Release(kKeyCtrl);
    EXPECT_EQ(asked(), 2);
    EXPECT_NE(dialog.Arguments().find("--filename=img/"), std::string::npos);
    EXPECT_EQ(names(), (std::vector<std::string>{"img1", "img2", "img3", "img4", "img5"}));
    hom::HOMItem* third = layout.GetPlacedItem(layout.GetWaypointList()[2].get());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->depth, layout.GetWaypointList()[2]->Layer);

    // P alone keeps the image and fills only the waypoints without one.
    layout.RemovePlacement(layout.GetWaypointList()[3].get(), true);
    ASSERT_EQ(names().size(), 4u);
    Key('P');
    EXPECT_EQ(asked(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"img1", "img2", "img3", "img4", "img5"}));
}

TEST_F(LayoutEditor, EverySampleLayoutSavesBackToEqualData) {
    ASSERT_TRUE(harness->Start());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("layouts"))
        if (entry.path().extension() == ".lua")
            files.push_back(entry.path().string());
    ASSERT_FALSE(files.empty());
    std::sort(files.begin(), files.end());
    editor_test::DialogStandIn scratch;
    for (const std::string& file : files) {
        hom::HOMLayout original(nullptr, false);
        ASSERT_TRUE(original.Load(file)) << file;
        const std::string copy = scratch.dir + "/" + std::filesystem::path(file).filename().string();
        ASSERT_TRUE(original.Save(copy)) << file;
        hom::HOMLayout again(nullptr, false);
        ASSERT_TRUE(again.Load(copy)) << file;
        ExpectSameLayout(original, again, file);
    }
}

} // namespace
