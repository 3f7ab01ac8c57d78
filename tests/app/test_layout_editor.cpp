// The room-layout editor in the running sample, as a content author uses it: F1 in rm001 with the
// developer profile, waypoints, a link, a path and a volume placed with keys and clicks, F9 through the
// file dialog; and the sample's own layouts saved back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "editor/editor_panel.h"
#include "editor/hom_layout_editor.h"
#include "editor/hom_room_puzzle_editor.h"
#include "editor/spline_brush.h"
#include "editor_test_support.h"
#include "foundation/file_test_support.h"
#include "foundation/screen_values.h"
#include "graphics/game_script.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"

namespace {

// Key codes for the harness. Letters and digits need no constants, because a virtual key code for
// 'G' or '3' is the character itself. Shift and Ctrl are used with Hold, not Key.
constexpr int kKeyF1 = 112;
constexpr int kKeyF9 = 120;
constexpr int kKeySpace = 32;
constexpr int kKeyShift = input::kVkLeftShift;
constexpr int kKeyCtrl = input::kVkLeftControl;

// Equal records, compared by value and, for links and paths, by the UIDs they join.
void ExpectSameLayout(const hom::HOMLayout& a, const hom::HOMLayout& b, const std::string& what) {
    SCOPED_TRACE(what);
    // The sizes are asserted because the loops index b by a's count, so a shorter b would be read
    // past its end. A fatal failure here leaves this helper alone; the calling test goes on, with
    // the trace naming the layout.
    ASSERT_EQ(a.GetWaypointList().size(), b.GetWaypointList().size());
    for (size_t i = 0; i < a.GetWaypointList().size(); ++i) {
        const hom::HOMLayoutWaypoint& x = *a.GetWaypointList()[i];
        const hom::HOMLayoutWaypoint& y = *b.GetWaypointList()[i];
        EXPECT_EQ(x.UID, y.UID);
        EXPECT_EQ(x.Type, y.Type);
        // Coordinates may differ by a small rounding on the way through a file. Near 0.5
        // neighbouring floats lie about 6e-8 apart, so 1e-6 forgives a few steps and still catches
        // a real move.
        EXPECT_NEAR(x.Pos.x, y.Pos.x, 1e-6f);
        EXPECT_NEAR(x.Pos.y, y.Pos.y, 1e-6f);
        EXPECT_NEAR(x.Rot, y.Rot, 1e-6f);
        EXPECT_EQ(x.Layer, y.Layer);
        EXPECT_EQ(x.Alignment, y.Alignment);
    }
    ASSERT_EQ(a.GetLinkList().size(), b.GetLinkList().size());
    for (size_t i = 0; i < a.GetLinkList().size(); ++i) {
        // A link holds pointers to the waypoints it joins. Two layouts have their own waypoint
        // objects, so the addresses differ even when the layouts are equal, and the UIDs are
        // compared instead.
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

// Keys reach the editor in two ways: Key sends a press and a release as events, while Hold and
// Release edit the host's list of pressed keys, which is how a modifier is down during another
// key, a mouse move or a wheel turn. The scene helpers dereference the edited layout and its
// editor, so they need OpenEditor to have succeeded.
class LayoutEditor : public harness::InGameTest {
protected:
    // The frame between press and release lets the game handle the key while it is down, and the
    // last frame lets its effect settle before the caller checks it.
    void Key(int code) {
        harness->KeyDown(code);
        harness->Frames(1);
        harness->KeyUp(code);
        harness->Frames(1);
    }
    void Hold(int code) { harness->host->pressedKeys.push_back(code); }
    // Every equal entry is erased, so one Release undoes any number of Holds. Neither call runs a
    // frame; the change counts from the next one.
    void Release(int code) { std::erase(harness->host->pressedKeys, code); }

    // Gives null when the room can't be entered or F1 leaves no layout being edited, so callers
    // assert on the result. F1 also closes an open editor, which makes this a call for a closed
    // one.
    hom::HOMLayoutEditor* OpenEditor() {
        if (!EnterRoomAsPlayer("rm001", MORVApp::kCheatProfile))
            return nullptr;
        Key(kKeyF1);
        hom::HOMLayout* layout = Play()->GetEditedLayout();
        return layout ? dynamic_cast<hom::HOMLayoutEditor*>(layout->GetEditor()) : nullptr;
    }
    // A click on a point of the layout, wherever the room is scrolled.
    void ClickScene(float x, float y, int button = 0) {
        const auto* editor =
            dynamic_cast<const hom::HOMLayoutEditor*>(Play()->GetEditedLayout()->GetEditor());
        // From layout to screen: take off the scroll, then scale. With a view offset of 0.1 and a
        // zoom of 2, layout x 0.4 becomes (0.4 - 0.1) * 2 = 0.6. The offset is read on each call,
        // so a scroll between two clicks does no harm.
        Click((x - editor->viewOffset.x) * editor->zoom, (y - editor->viewOffset.y) * editor->zoom, button);
    }
    void MoveScene(float x, float y) {
        const auto* editor =
            dynamic_cast<const hom::HOMLayoutEditor*>(Play()->GetEditedLayout()->GetEditor());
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
    // The later counts build on these five: 8 with a follower in hand, 7 once it is dropped, 6
    // after the right click.
    ASSERT_EQ(Waypoints(), 5u);

    Key('G');
    ASSERT_TRUE(editor->showGrid);
    // Type 3: each click places one and the next follows the pointer; Space drops the follower.
    Key('3');
    // Key 3 has already made a follower, the sixth waypoint. This click places it and brings a
    // seventh, the next click an eighth. Click takes screen coordinates directly, with no
    // conversion for scroll or zoom.
    Click(0.25f, 0.5f);
    Click(0.5f, 0.5f);
    EXPECT_EQ(Waypoints(), 8u);
    Key(kKeySpace);
    ASSERT_EQ(Waypoints(), 7u);
    // Index 5 is the first waypoint after the original five. The key is 3 but the stored Type is
    // 2.
    EXPECT_EQ(layout.GetWaypointList()[5]->Type, 2);

    // A link between the two, clicked half-way.
    Key('L');
    // Halfway in x between the two new waypoints: (0.25 + 0.5) / 2 = 0.375.
    Click(0.375f, 0.5f);
    Key(kKeySpace);
    // A path through both, then a volume drawn from its lower right corner.
    Key('S');
    Click(0.25f, 0.5f);
    Click(0.5f, 0.5f);
    Key(kKeySpace);
    Key('V');
    // The second corner has the smaller x and the smaller y, so the volume is drawn backwards and
    // its min comes from the later click.
    Click(0.75f, 0.75f);
    Click(0.625f, 0.25f);
    Key(kKeySpace);
    // The first bat's waypoint goes with a right click; the others are numbered again.
    ClickScene(0.40f, 0.25f, 1);
    ASSERT_EQ(Waypoints(), 6u);

    std::error_code error;
    const std::string saved = dialog.dir + "/rm001_edited.lua";
    // The answer has to be ready before F9, since the dialog is asked while the key is handled.
    dialog.Answer(saved);
    Key(kKeyF9);
    // Opened in the layouts folder (zenity takes a relative one for its own folder), within the screen.
    const std::string args = dialog.Arguments();
    // The newline ends the argument, so a match shows the folder with its closing slash and no
    // file name after it.
    EXPECT_NE(args.find("--filename=" + std::filesystem::current_path().string() + "/layouts/\n"),
              std::string::npos)
        << args;
    int desktopWidth = 0;
    int desktopHeight = 0;
    GameScript::Instance()->GetHost().GetDesktopMode(desktopWidth, desktopHeight);
    ASSERT_GT(desktopWidth, 0);
    const size_t width = args.find("--width=");
    ASSERT_NE(width, std::string::npos) << args;
    // The 8 skips the length of "--width=", as the 9 below skips "--height=". stoi stops at the
    // first character that is no digit, so the arguments that follow don't matter.
    EXPECT_LE(std::stoi(args.substr(width + 8)), desktopWidth);
    const size_t height = args.find("--height=");
    ASSERT_NE(height, std::string::npos) << args;
    EXPECT_LE(std::stoi(args.substr(height + 9)), desktopHeight);
    const std::string text = editor_test::ReadAll(saved);
    // The whole text is compared, so a change in the order or place of the edits above, or in the
    // way a layout is written, needs a new expected file.
    EXPECT_EQ(text, editor_test::ReadAll(std::string(ENGINE_TEST_DATA) + "/editor/rm001_edited.lua"));

    // A layout without a room is enough to read a file back. It is compared with the one still
    // open in the editor, which must hold no leftover follower by now.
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
    // The brush's type shows that the click picked a waypoint up. The held pointer is read only
    // until Space removes that waypoint at the end.
    auto* brush = dynamic_cast<hom::HOMWaypointBrush*>(editor->GetBrush());
    ASSERT_NE(brush, nullptr);
    hom::HOMLayoutWaypoint* held = brush->waypoint;
    ASSERT_NE(held, nullptr);
    // Taken after the pick-up instead of assuming 0.80, so the check below measures the drag
    // alone.
    const float y = held->Pos.y;
    Hold(kKeyShift);
    // This move goes 0.10 sideways and 0.03 down, so x becomes the free axis. The next ends 0.15
    // across and 0.20 up from the start: the vertical part is now larger, yet y must stay locked.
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
    // A plain notch turns by 5 degrees and wraps at 360: 359 + 5 = 364 gives 4, and 3 - 5 = -2
    // gives 358. With Shift the angle lands on multiples of 45: from 100 it goes up to 135 or down
    // to 45, without stopping at 90.
    for (const Turn& t : {Turn{0, false, 1, 5}, Turn{359, false, 1, 4}, Turn{100, true, 1, 135},
                          Turn{100, true, -1, 45}, Turn{3, false, -1, 358}}) {
        // The start angle is set on the brush itself, so no case depends on the one before.
        brush->angle = t.startAngle;
        if (t.shift)
            Hold(kKeyShift);
        harness->Wheel(t.wheel);
        // The frame runs before Shift is released, so the wheel turn is handled with the modifier
        // still down.
        harness->Frames(1);
        if (t.shift)
            Release(kKeyShift);
        EXPECT_EQ(brush->angle, t.angle) << t.startAngle;
        EXPECT_FLOAT_EQ(held->Rot, float(t.angle));
    }
    // Space before the release deletes the picked-up waypoint.
    Key(kKeySpace);
    EXPECT_EQ(Waypoints(), 4u);
    // Waypoint 2 was removed from the middle of five, yet the last UID is 4: the ones after it
    // were numbered again and left no gap.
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
    // None of the G combinations above may turn snapping on as a side effect.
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
        // Sorted so that the comparison doesn't depend on the order in which the items were
        // placed.
        std::sort(found.begin(), found.end());
        return found;
    };
    // Counts the image dialogs opened so far, as the recorded arguments pile up over the test.
    // That is why the count is 1, then 2, and still 2 after P alone.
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
    EXPECT_NE(dialog.Arguments().find("--filename=" + std::filesystem::current_path().string() + "/img/"),
              std::string::npos);
    EXPECT_EQ(names(), (std::vector<std::string>{"img1", "img2", "img3", "img4", "img5"}));
    hom::HOMItem* third = layout.GetPlacedItem(layout.GetWaypointList()[2].get());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->depth, layout.GetWaypointList()[2]->Layer);

    // P alone keeps the image and fills only the waypoints without one.
    layout.RemovePlacement(layout.GetWaypointList()[3].get(), true);
    ASSERT_EQ(names().size(), 4u);
    Key('P');
    EXPECT_EQ(asked(), 2);
    // The refilled waypoint must get the name that was freed. A name taken from the number of
    // items, or a new image on a filled waypoint, would give a duplicate or a sixth entry here.
    EXPECT_EQ(names(), (std::vector<std::string>{"img1", "img2", "img3", "img4", "img5"}));
}

TEST_F(LayoutEditor, TheRoomListLoadsTheChosenRoomIntoTheSameEditor) {
    hom::HOMLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    hom::HOMLayout& layout = *Play()->GetEditedLayout();
    // A waypoint brush holds a floating waypoint of the layout that is about to go.
    Key('4');
    // Makes sure that there is a brush to lose, or the check for none after the room change would
    // prove nothing.
    ASSERT_NE(editor->GetBrush(), nullptr);

    Key('R');
    ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("levellist");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible);
    EXPECT_TRUE(ui::UIManager::Instance().enabled);
    ASSERT_NE(editor->levelList, nullptr);
    std::vector<std::string> rooms;
    // Collected in the order of the room records, which the list is expected to share, so an index
    // here serves as a row number below.
    RoomData::Instance().records.ForEach([&](const RoomInfo* record) { rooms.push_back(record->Name); });
    ASSERT_EQ(editor->levelList->GetRowCount(), int(rooms.size()));
    const auto at = std::find(rooms.begin(), rooms.end(), "rm002");
    ASSERT_NE(at, rooms.end());
    // The hall's row may lie below the list's end: the scroll bar brings it up.
    const int row = int(at - rooms.begin());
    harness->Frames(2);
    auto* bar = dynamic_cast<ui::UIVerSlider*>(panel->FindChild("vslider"));
    ASSERT_NE(bar, nullptr);
    // The bar's value is a fraction of the rows that don't fit. With 20 rows and 8 visible, 12 are
    // hidden: row 3 asks for 3 / 12 = 0.25, and row 15 is capped at 12 / 12 = 1. When all rows fit
    // there is nothing to scroll and no division by zero.
    const int hidden = editor->levelList->GetRowCount() - editor->levelList->GetVisibleRowCount(0);
    if (hidden > 0)
        bar->SetValue(float(std::min(row, hidden)) / float(hidden));
    // The list needs frames to follow its bar before the row's place on the screen is worked out.
    harness->Frames(2);
    ClickRow(*editor->levelList, row);

    // Still the same editor on the same layout object, now holding the hall's layout.
    ASSERT_EQ(Play()->GetEditedLayout(), &layout);
    ASSERT_EQ(layout.GetEditor(), editor);
    EXPECT_EQ(editor->GetBrush(), nullptr);
    EXPECT_FALSE(panel->visible);
    EXPECT_FALSE(ui::UIManager::Instance().enabled);
    ASSERT_NE(layout.GetRoom(), nullptr);
    EXPECT_EQ(layout.GetRoom()->name, "rm002");
    EXPECT_EQ(layout.GetName(), "rm002");
    // A fresh load of the file is the reference, independent of the editor and of the layout
    // object it reused.
    hom::HOMLayout hall(nullptr, false);
    ASSERT_TRUE(hall.Load("layouts/rm002.lua"));
    ExpectSameLayout(layout, hall, "the hall's layout");

    // The player's own room keeps its layout when the editor closes.
    Key(kKeyF1);
    EXPECT_EQ(Play()->GetEditedLayout(), nullptr);
    ASSERT_NE(Play()->GetRoom(), nullptr);
    EXPECT_EQ(Play()->GetRoom()->name, "rm001");
    ASSERT_NE(Play()->GetRoom()->GetLayout(), nullptr);
    EXPECT_EQ(Play()->GetRoom()->GetLayout()->GetName(), "rm001");
}

TEST_F(LayoutEditor, AListPanelWithoutItsListGetsOneMadeInCode) {
    hom::HOMLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // A "levellist" panel of another making, with neither list nor scroll bar.
    auto bare = std::make_unique<ui::UIWidget>(nullptr, "levellist");
    bare->Init("levellist", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    // The manager takes ownership, so only the returned pointer is used from here on. The panel
    // has to be in place before R, as the editor finds it by its name.
    ui::UIWidget* panel = ui::UIManager::Instance().AddPanel(std::move(bare));
    ASSERT_NE(panel, nullptr);

    Key('R');
    ASSERT_EQ(editor->levelListPanel, panel);
    ASSERT_NE(editor->levelList, nullptr);
    EXPECT_EQ(panel->FindList("list"), editor->levelList);
    EXPECT_EQ(editor->levelList->GetRowCount(), int(editor->levelNames.size()));
    EXPECT_FALSE(editor->levelNames.empty());
    auto* bar = dynamic_cast<ui::UIVerSlider*>(panel->FindChild("vslider"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->iconSize.x, 0.01f);
    harness->Frames(2);
    // The list scrolls with its bar.
    bar->SetValue(1.0f);
    harness->Frames(2);
    math::Vec2 at;
    // With the bar at its end, finding a point on the last row shows that the list scrolled all
    // the way.
    EXPECT_TRUE(RowPoint(*editor->levelList, int(editor->levelNames.size()) - 1, at));
}

TEST_F(LayoutEditor, AnUndoneStepKeepsTheLayoutsOwnName) {
    hom::HOMLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    hom::HOMLayout& layout = *Play()->GetEditedLayout();
    ASSERT_EQ(layout.GetName(), "rm001");
    // The right click writes a snapshot of the five waypoints before it removes one.
    ClickScene(0.40f, 0.25f, 1);
    ASSERT_EQ(Waypoints(), 4u);
    editor->Undo();
    // The count is read from the edited layout afresh and the name below through the earlier
    // reference, so the test also relies on Undo refilling the same layout object.
    EXPECT_EQ(Waypoints(), 5u);
    // The room reloads its layout by this name when the editor closes.
    EXPECT_EQ(layout.GetName(), "rm001");
}

TEST_F(LayoutEditor, CtrlOneReadiesOnePuzzleItemAndNeedsARoom) {
    testsupport::LogCapture log;
    hom::HOMLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    hom::HOMRoom* room = Play()->GetEditedLayout()->GetRoom();
    ASSERT_NE(room, nullptr);
    // Gathers the room's puzzle items anew on each call, so the lists before and after the key
    // presses can be compared.
    auto puzzles = [&] {
        std::vector<hom::HOMItem*> found;
        for (hom::HOMItem* item : room->items)
            if (item->GetKindName() == "puzzle")
                found.push_back(item);
        return found;
    };
    const size_t before = puzzles().size();
    for (int press = 0; press < 2; ++press) {
        Hold(kKeyCtrl);
        Key('1');
        Release(kKeyCtrl);
        // Ctrl+1 is the plug-in, never a waypoint of type 1.
        EXPECT_EQ(editor->GetBrush(), nullptr);
        EXPECT_EQ(Waypoints(), 5u);
    }
    const std::vector<hom::HOMItem*> found = puzzles();
    // A room that already has puzzle items must keep exactly those; one without gets a single new
    // item, however often the keys are pressed. Two presses that each made an item would give 2
    // here.
    ASSERT_EQ(found.size(), before == 0 ? 1u : before);
    if (before == 0) {
        EXPECT_EQ(found.front()->name, "__editor_puzzle_item");
    }
    // The plug-in is the puzzle editor on that item's puzzle.
    auto* sub = dynamic_cast<hom::HOMRoomPuzzleEditor*>(editor->GetSubEditor());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetItemName(), found.front()->name);
    // The item hands out its kind's data as an untyped pointer, so the two are compared as
    // addresses: the plug-in must work on the item's own puzzle, not on a copy.
    EXPECT_EQ(static_cast<void*>(sub->GetSystem()), found.front()->GetKindData());

    hom::HOMLayout roomless(nullptr, false);
    EXPECT_EQ(hom::HOMLayoutEditor::CreatePuzzleEditor(editor, &roomless), nullptr);
    EXPECT_TRUE(log.Contains("Can't start puzzle editor without valid room!!!"));
}

// A brush that keeps what a panel hands it.
class ChoiceBrush : public editor::EditorBrush {
public:
    using EditorBrush::EditorBrush;
    void Render(const math::Vec2&, float) override {}
    // Each choice is appended, so one click that reports twice shows up as two entries.
    void OnSelect(const std::string& name) override { chosen.push_back(name); }
    std::vector<std::string> chosen;
};

TEST_F(LayoutEditor, ThePanelFilesGiveEveryEntryAndAClickChoosesIt) {
    hom::HOMLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    struct Case {
        bool images;
        int entries;
        int clicked;
        std::string chosen;
    };
    for (const Case& c : {Case{false, 19, 2, "rm002"}, Case{true, 36, 8, "img/circle.png"}}) {
        SCOPED_TRACE(c.images ? "images" : "names");
        auto* brush = new ChoiceBrush(editor);
        editor->SetBrush(brush);
        editor::EditorPanelBase* panel = nullptr;
        std::vector<std::string> items;
        // Entries count from 1 and items from 0, so entry 2 shows items[1]. Every other slot holds
        // a different name, and a click that lands one entry off is noticed.
        for (int i = 0; i < 9; ++i)
            items.push_back(i == c.clicked - 1 ? c.chosen : "img/square.png");
        if (c.images) {
            editor::ImagePanel* images = editor->OpenImagePanel(brush, "");
            images->items = items;
            // The items were assigned directly to the panel's field, so the panel has to be told
            // to show them.
            images->Refresh();
            panel = images;
        } else {
            editor::SelectionPanel* names = editor->OpenSelectionPanel(brush, "Rooms");
            names->SetItems(items);
            panel = names;
        }
        ASSERT_NE(panel->widget, nullptr);
        EXPECT_TRUE(panel->widget->visible);
        // All entries of the panel must exist, even though only nine items are given.
        for (int i = 1; i <= c.entries; ++i)
            EXPECT_NE(panel->widget->FindChild("Entry" + std::to_string(i)), nullptr) << i;
        for (const char* button : {"ArrowUp", "ArrowDown", "Exit"})
            EXPECT_NE(panel->widget->FindChild(button), nullptr) << button;
        ui::UIWidget* entry = panel->widget->FindChild("Entry" + std::to_string(c.clicked));
        ASSERT_NE(entry, nullptr);
        // The middle of the entry: its corner plus half its size.
        Click(entry->GetPos() + entry->GetSize() * 0.5f);
        EXPECT_EQ(brush->chosen, std::vector<std::string>{c.chosen});
        // The panel closes itself after the choice.
        EXPECT_FALSE(panel->widget->visible);
    }
}

// Closing the editor gives the game its UI back, whether its list panel was used and closed or is still open.
TEST_F(LayoutEditor, ClosingTheEditorGivesTheGameItsUIBackAfterAListPanel) {
    // The order matters. The first pass enters the room and opens the editor; the second finds the
    // game still in that room with the editor closed, so F1 alone opens it.
    for (const bool chooseFirst : {true, false}) {
        SCOPED_TRACE(chooseFirst ? "panel closed by a choice" : "panel still open");
        hom::HOMLayoutEditor* editor = nullptr;
        if (chooseFirst) {
            editor = OpenEditor();
        } else {
            Key(kKeyF1);
            editor = Play()->GetEditedLayout()
                         ? dynamic_cast<hom::HOMLayoutEditor*>(Play()->GetEditedLayout()->GetEditor())
                         : nullptr;
        }
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(ui::UIManager::Instance().enabled);
        auto* brush = new ChoiceBrush(editor);
        editor->SetBrush(brush);
        editor::SelectionPanel* names = editor->OpenSelectionPanel(brush, "Rooms");
        names->SetItems({"rm001", "rm002"});
        // The editor switches the game's UI off and its panel switches it on again to get clicks.
        // Closing must therefore end with the UI on from either state: off after a choice, on with
        // the panel still open.
        ASSERT_TRUE(ui::UIManager::Instance().enabled);
        if (chooseFirst) {
            ui::UIWidget* entry = names->widget->FindChild("Entry1");
            ASSERT_NE(entry, nullptr);
            Click(entry->GetPos() + entry->GetSize() * 0.5f);
            ASSERT_FALSE(names->widget->visible);
        }
        Key(kKeyF1);
        ASSERT_EQ(Play()->GetEditedLayout(), nullptr);
        EXPECT_TRUE(ui::UIManager::Instance().enabled);
    }
}

TEST_F(LayoutEditor, TheColourWheelAnswersOnItsRingWithHuesClockwiseFromTheTop) {
    hom::HOMLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor::ColorPickerBrush picker(editor);
    // The wheel's place and size are read just below, so the layout has to be done first. This
    // picker is never set as the editor's brush, which is why the test calls its mouse handler
    // itself.
    picker.Layout();
    ASSERT_TRUE(picker.wheel.HasHitMask());
    const math::Vec2 centre = picker.wheel.pos + picker.wheel.size * 0.5f;
    // One pixel in screen units, so that the cases can be written in pixels.
    const float px = 1.0f / screen::values.Width();
    const float py = 1.0f / screen::values.Height();
    struct Case {
        const char* where;
        float dx, dy; // pixels from the wheel's centre
        float hue;    // below 0: the press misses the ring and the hue stays
    };
    // The ring is pressed 87 pixels from the centre; 62 falls in the hole and 104 beyond the rim.
    // y grows downwards, so -87 is the top, and each quarter turn clockwise adds 0.25 to the hue.
    for (const Case& c : {Case{"top", 0, -87, 0.0f}, Case{"right", 87, 0, 0.25f}, Case{"bottom", 0, 87, 0.5f},
                          Case{"left", -87, 0, 0.75f}, Case{"hole", 0, -62, -1.0f},
                          Case{"outside", 0, -104, -1.0f}}) {
        // No case expects 0.6 from the ring, so a press that is ignored there fails, and a miss is
        // known by this value staying.
        picker.hue = 0.6f;
        harness->MoveMouse(centre.x + c.dx * px, centre.y + c.dy * py);
        harness->Frames(1);
        picker.OnMouseDown();
        // Around the circle (straight up may land just left of it); the picker's turn is 6.28, not two pi.
        const float off = std::fabs(picker.hue - (c.hue < 0.0f ? 0.6f : c.hue));
        EXPECT_LT(std::min(off, 1.0f - off), 0.01f) << c.where << ": " << picker.hue;
    }
}

TEST_F(LayoutEditor, EverySampleLayoutSavesBackToEqualData) {
    ASSERT_TRUE(harness->Start());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("layouts"))
        if (entry.path().extension() == ".lua")
            files.push_back(entry.path().string());
    ASSERT_FALSE(files.empty());
    // A directory is listed in no fixed order; sorting makes every run go through the files alike.
    std::sort(files.begin(), files.end());
    editor_test::DialogStandIn scratch;
    for (const std::string& file : files) {
        hom::HOMLayout original(nullptr, false);
        ASSERT_TRUE(original.Load(file)) << file;
        const std::string copy = scratch.dir + "/" + std::filesystem::path(file).filename().string();
        ASSERT_TRUE(original.Save(copy)) << file;
        // The copy goes into a new layout, so nothing kept in the first one can hide a value lost
        // in saving.
        hom::HOMLayout again(nullptr, false);
        ASSERT_TRUE(again.Load(copy)) << file;
        ExpectSameLayout(original, again, file);
    }
}

} // namespace
