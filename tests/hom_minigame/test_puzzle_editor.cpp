// The physics-puzzle editor on a puzzle of its own: what a click or right click without a brush takes,
// each brush's keys and clicks, undo, files that cannot be read or written, and the room layout
// editor's puzzle sub-editor stepping through a room's puzzle items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../app/editor_test_support.h"
#include "../hom_rooms/rooms_test_support.h"
#include "editor/editor_panel.h"
#include "editor/hom_layout_editor.h"
#include "editor/hom_puzzle_brushes.h"
#include "editor/hom_room_puzzle_editor.h"
#include "editor/puzzle_editor.h"
#include "foundation/frame_timer.h"
#include "foundation/input_host.h"
#include "foundation/mouse.h"
#include "foundation/spline2d.h"
#include "graphics/debug_draw.h"
#include "graphics/game_script.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_puzzle_item.h"
#include "puzzle_test_support.h"
#include "support/full_disk.h"

namespace {

using puzzle_test::Describe;

// These equal the Windows virtual key codes, where digits and capital letters have their character
// codes, so the tests can pass '3' or 'Z' to the same key calls.
constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyCtrl = 17;
constexpr int kKeySpace = 32;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyF4 = 115;
constexpr int kKeyF9 = 120;
constexpr int kKeyF10 = 121;

// Drives the editor by calling its mouse and key handlers directly, on a puzzle that starts empty.
// The editor keeps a raw pointer to the system, so the system has to outlive it.
class PuzzleEditorTest : public rooms_test::RoomsFixture {
protected:
    // The snapshot history is shared by all editors, so it is emptied before the editor is made:
    // making one already records the puzzle. The frame time is fixed at 0.1 s, which turns a rate
    // per second into a known step for each held key call: 10 degrees a second becomes 1 degree a
    // call. The "solid" visual is registered first, since Add asks for it by name.
    void SetUp() override {
        RoomsFixture::SetUp();
        puzzle::VisualFactory::Instance().Register("solid", &puzzle_test::Solid::Make);
        std::filesystem::create_directories("puzzle");
        editor::Snapshots() = editor::SnapshotState();
        hom::ResetPuzzleEditorDefaults();
        util::FrameTimer::Instance().dt = 0.1f;
        editor = std::make_unique<hom::HOMPhysicsPuzzleEditor>(nullptr, &system);
    }
    // The editor goes before the system is reset, because it points into it. The defaults are
    // reset again so that an image state or remembered image does not reach the next test.
    void TearDown() override {
        editor.reset();
        system.Reset();
        dd::DebugDraw::Instance().Flush();
        hom::ResetPuzzleEditorDefaults();
        RoomsFixture::TearDown();
    }

    // The system's list takes the new object and the pointer returned is only borrowed: once a
    // test has the piece removed and a frame run, it must not be used. The kind name is "pivot" or
    // "pickup" whatever T is, so a slider made here is a "pickup" by name.
    template <typename T = puzzle::PickupObject>
    T* Add(const math::Vec2& pos, const math::Vec2& size = math::Vec2(0.1f, 0.1f)) {
        auto* object = new T(&system);
        object->kindName = object->IsPivot() ? "pivot" : "pickup";
        object->SetVisual("solid");
        object->Pos = pos;
        object->Size = size;
        object->AssignNextID();
        system.objects.Add(object);
        return object;
    }
    // Makes a volume of a single rectangle and hands it to the system. The corners must already be
    // in order, min at the upper left, as nothing here sorts them.
    puzzle::PuzzleVolume* Volume(const math::Vec2& min, const math::Vec2& max) {
        auto* volume = new puzzle::PuzzleVolume(&system);
        volume->AssignNextID();
        volume->AddRect(min, max);
        system.volumes.Add(volume);
        return volume;
    }
    // Goes through the editor's own AddSpline, so it needs a live editor. The new path is then
    // taken from the end of the list, where it was just added.
    puzzle::PuzzlePath* Path(const math::Vec2& from, const math::Vec2& to) {
        math::SplineCache2D spline(0.001f);
        spline.AddPoint(from);
        spline.AddPoint(to);
        editor->AddSpline(spline);
        return system.paths[system.paths.size() - 1];
    }

    // The editor's last pointer position is given as the old one, so a row of calls reads as one
    // unbroken movement.
    void MoveTo(const math::Vec2& at) { editor->OnMouseMove(editor->mousePos, at); }
    // The pointer is moved to the place before the press, so that whatever follows the pointer is
    // already there when the button goes down.
    void Click(const math::Vec2& at, int button = 0) {
        MoveTo(at);
        editor->OnMouseDown(button, at);
        editor->OnMouseUp(button, at);
    }
    // A left drag with a single move between press and release. The brush sees only the two end
    // points, so the rectangles expected below follow from those alone.
    void Drag(const math::Vec2& from, const math::Vec2& to) {
        MoveTo(from);
        editor->OnMouseDown(0, from);
        MoveTo(to);
        editor->OnMouseUp(0, to);
    }
    void Key(int key) { editor->OnKeyDown(key); }
    // Held for the seconds at 0.1 s a frame.
    void Hold(int key, float seconds) {
        // Adding 0.5 rounds to the nearest whole frame instead of cutting off: 0.2 s gives 2 calls
        // and 0.5 s gives 5, even if the product comes out slightly below the whole number.
        for (int frame = 0; frame < int(seconds * 10.0f + 0.5f); ++frame)
            editor->OnKeyHeld(key);
    }
    // A frame of the puzzle: the editor's update drops a finished brush, removed elements leave.
    void Tick() { system.Tick(0.1f); }
    // Gives null both when there is no brush and when the brush is of another kind, so a check for
    // non-null also proves which brush is active.
    template <typename T> T* Brush() const { return dynamic_cast<T*>(editor->GetBrush()); }

    // Modifiers stay down until a test clears them. One left in the set would turn the following
    // plain clicks and drags into Ctrl ones.
    editor_test::ModifierHost keys;
    puzzle::PuzzleSystem system;
    std::unique_ptr<hom::HOMPhysicsPuzzleEditor> editor;
};

TEST_F(PuzzleEditorTest, AClickWithoutABrushMovesAnObjectOrEditsAVolume) {
    puzzle::PuzzleObject* piece = Add(math::Vec2(0.2f, 0.2f));
    puzzle::PuzzleVolume* slot = Volume(math::Vec2(0.5f, 0.5f), math::Vec2(0.7f, 0.7f));
    // An empty place opens nothing.
    Click(math::Vec2(0.9f, 0.1f));
    EXPECT_EQ(editor->GetBrush(), nullptr);

    Click(math::Vec2(0.6f, 0.6f));
    ASSERT_NE(Brush<hom::PuzzleVolumeBrush>(), nullptr);
    EXPECT_EQ(Brush<hom::PuzzleVolumeBrush>()->current, slot);
    // Space ends the brush. Without it the next click would go to the volume brush instead of
    // letting the editor pick the piece.
    Key(kKeySpace);

    Click(math::Vec2(0.2f, 0.2f));
    ASSERT_NE(Brush<hom::PuzMoveObjectBrush>(), nullptr);
    EXPECT_EQ(editor->GetBrush()->helpText, "Select an Object using the LMB. \n");
    MoveTo(math::Vec2(0.3f, 0.4f));
    editor->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(piece->Pos.x, 0.3f);
    EXPECT_FLOAT_EQ(piece->Pos.y, 0.4f);
    Click(math::Vec2(0.3f, 0.4f));
    Tick();
    EXPECT_EQ(editor->GetBrush(), nullptr) << "the next click ends the move";
    EXPECT_FLOAT_EQ(piece->Pos.x, 0.3f) << "the puzzle does not move pieces while it is edited";
}

TEST_F(PuzzleEditorTest, ARightClickTakesAVolumeThenAPathThenAnObjectAndSlidersLetGoOfTheirPath) {
    // The piece, the volume and the path all meet at (0.5, 0.5), so repeated right clicks on that
    // one point show the order in which they are taken. The slider lies apart at (0.3, 0.5) and is
    // tiny, so it is still there at the end as the one object left.
    Add(math::Vec2(0.5f, 0.5f), math::Vec2(0.2f, 0.2f));
    Volume(math::Vec2(0.45f, 0.45f), math::Vec2(0.55f, 0.55f));
    puzzle::PuzzlePath* path = Path(math::Vec2(0.3f, 0.5f), math::Vec2(0.7f, 0.5f));
    auto* slider = Add<puzzle::SliderObject>(math::Vec2(0.3f, 0.5f), math::Vec2(0.01f, 0.01f));
    slider->SetPath(path, math::Vec2(0.3f, 0.5f));
    const int before = editor::Snapshots().index;
    struct Case {
        math::Vec2 at;
        size_t volumes, paths, objects;
    };
    // The counts are those after the click. The first row hits an empty place and changes nothing;
    // the next three take the volume, then the path, then the piece, one a click.
    const Case cases[] = {
        {{0.9f, 0.9f}, 1, 1, 2}, {{0.5f, 0.5f}, 0, 1, 2}, {{0.5f, 0.5f}, 0, 0, 2}, {{0.5f, 0.5f}, 0, 0, 1}};
    for (const Case& c : cases) {
        Click(c.at, 1);
        // Taken elements leave their lists in the puzzle's frame, so the sizes are read only after
        // one has run.
        Tick();
        EXPECT_EQ(system.volumes.size(), c.volumes) << c.at.x;
        EXPECT_EQ(system.paths.size(), c.paths) << c.at.x;
        EXPECT_EQ(system.objects.size(), c.objects) << c.at.x;
    }
    // The slider itself is still alive to be read here, since the last right click took the other
    // piece.
    EXPECT_EQ(slider->path, nullptr) << "a slider keeps no path that is gone";
    // Every right click wrote a snapshot first, even the one that took nothing.
    EXPECT_EQ(editor::Snapshots().index, before + 4);
}

TEST_F(PuzzleEditorTest, TheVolumeBrushDrawsSelectsResizesMovesAndDeletesRectangles) {
    Key('3');
    ASSERT_NE(Brush<hom::PuzzleVolumeBrush>(), nullptr);
    // Without a current volume a drag makes nothing; Ctrl+drag makes a volume of one rectangle.
    Drag(math::Vec2(0.1f, 0.1f), math::Vec2(0.3f, 0.2f));
    EXPECT_TRUE(system.volumes.empty());
    keys.pressed.insert(input::kVkLeftControl);
    // Dragged from the lower right to the upper left, so the corners arrive in the wrong order on
    // both axes. The brush has to sort them: (0.3, 0.4) to (0.1, 0.2) becomes min (0.1, 0.2) and
    // max (0.3, 0.4).
    Drag(math::Vec2(0.3f, 0.4f), math::Vec2(0.1f, 0.2f));
    keys.pressed.clear();
    ASSERT_EQ(system.volumes.size(), 1u);
    puzzle::PuzzleVolume* first = system.volumes[0];
    ASSERT_EQ(first->rects.size(), 1u);
    EXPECT_FLOAT_EQ(first->rects[0].min.x, 0.1f);
    EXPECT_FLOAT_EQ(first->rects[0].min.y, 0.2f);
    EXPECT_FLOAT_EQ(first->rects[0].max.x, 0.3f);
    EXPECT_FLOAT_EQ(first->rects[0].max.y, 0.4f);
    // A second rectangle goes into the current volume; a drag of 0.01 or less in either direction selects.
    Drag(math::Vec2(0.5f, 0.5f), math::Vec2(0.6f, 0.6f));
    EXPECT_EQ(first->rects.size(), 2u);
    keys.pressed.insert(input::kVkLeftControl);
    // With Ctrl the drag starts a new volume even though one is current, and the new one becomes
    // current.
    Drag(math::Vec2(0.7f, 0.7f), math::Vec2(0.8f, 0.8f));
    keys.pressed.clear();
    ASSERT_EQ(system.volumes.size(), 2u);
    EXPECT_EQ(Brush<hom::PuzzleVolumeBrush>()->current, system.volumes[1]);
    // Only 0.005 across but 0.05 down: one short side is enough to make it a selection. It lies
    // inside the first volume's rectangle from (0.1, 0.2) to (0.3, 0.4), so that volume becomes
    // current and gets no third rectangle.
    Drag(math::Vec2(0.2f, 0.3f), math::Vec2(0.205f, 0.35f));
    EXPECT_EQ(Brush<hom::PuzzleVolumeBrush>()->current, first);
    EXPECT_EQ(first->rects.size(), 2u);

    // Held arrows: 0.0001 a frame, resizing about the middle, or moving with Ctrl.
    Hold(kKeyRight, 1.0f);
    // Ten calls of 0.0001 widen the rectangle by 0.001 in all, half of it on either side, so its
    // middle stays at 0.2.
    EXPECT_NEAR(first->rects[0].min.x, 0.1f - 0.0005f, 1e-6f);
    EXPECT_NEAR(first->rects[0].max.x, 0.3f + 0.0005f, 1e-6f);
    keys.pressed.insert(input::kVkLeftControl);
    Hold(kKeyUp, 1.0f);
    keys.pressed.clear();
    // Moving shifts both edges by the whole 0.001, unlike resizing, which splits it.
    EXPECT_NEAR(first->rects[0].min.y, 0.2f - 0.001f, 1e-6f);
    EXPECT_NEAR(first->rects[0].max.y, 0.4f - 0.001f, 1e-6f);
    // The lower bound of the volume comes from its second rectangle, which ended at 0.6. That it
    // is now 0.599 shows that the move carried this rectangle too and that the bounds were brought
    // up to date.
    EXPECT_NEAR(first->boundsMax.y, 0.6f - 0.001f, 1e-6f);

    // A right click deletes the rectangle under the pointer and clears the current volume.
    Click(math::Vec2(0.55f, 0.55f), 1);
    EXPECT_EQ(first->rects.size(), 1u);
    EXPECT_EQ(Brush<hom::PuzzleVolumeBrush>()->current, nullptr);
    EXPECT_EQ(system.volumes.size(), 2u) << "the brush took the click, not the editor";
}

TEST_F(PuzzleEditorTest, TheAssignBrushGivesVolumesAsCorrectOrOptionalTargets) {
    puzzle::PuzzleObject* piece = Add(math::Vec2(0.2f, 0.2f));
    auto* pivot = Add<puzzle::PivotObject>(math::Vec2(0.8f, 0.2f));
    puzzle::PuzzleVolume* a = Volume(math::Vec2(0.4f, 0.4f), math::Vec2(0.5f, 0.5f));
    puzzle::PuzzleVolume* b = Volume(math::Vec2(0.6f, 0.6f), math::Vec2(0.7f, 0.7f));
    Key('4');
    auto* brush = Brush<hom::PuzAssignVolumesBrush>();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->helpText, "Assigning target volumes to Objects: \nSelect an Object using the LMB. \n");
    Click(math::Vec2(0.2f, 0.2f));
    EXPECT_EQ(brush->selected, piece);
    EXPECT_NE(brush->helpText.find("CTRL+LMB to add a correct volume"), std::string::npos);
    Click(math::Vec2(0.45f, 0.45f));
    // The right Ctrl key is used here and the left one further down, so both are shown to mean a
    // correct target.
    keys.pressed.insert(input::kVkRightControl);
    Click(math::Vec2(0.65f, 0.65f));
    keys.pressed.clear();
    ASSERT_EQ(piece->volumes.size(), 2u);
    EXPECT_EQ(piece->volumes[0].volume, a);
    EXPECT_FALSE(piece->volumes[0].correct);
    EXPECT_EQ(piece->volumes[1].volume, b);
    EXPECT_TRUE(piece->volumes[1].correct);
    // Again with Ctrl: one entry per volume, now correct.
    keys.pressed.insert(input::kVkLeftControl);
    Click(math::Vec2(0.45f, 0.45f));
    keys.pressed.clear();
    ASSERT_EQ(piece->volumes.size(), 2u);
    // Assigning a volume again removes its old entry and adds the new one at the end. The list
    // goes from a (optional), b (correct) to b (correct), a (correct), which is why a is now at
    // index 1.
    EXPECT_TRUE(piece->volumes[1].correct);
    EXPECT_EQ(piece->volumes[1].volume, a);
    // A right click on b takes only the piece's entry for it, so a moves back to index 0 while
    // both volumes stay in the puzzle.
    Click(math::Vec2(0.65f, 0.65f), 1);
    ASSERT_EQ(piece->volumes.size(), 1u);
    EXPECT_EQ(piece->volumes[0].volume, a);
    EXPECT_EQ(system.volumes.size(), 2u) << "the brush took the right click";

    // A pivot takes no volumes: it is dropped at the next frame.
    Key(kKeySpace);
    Key('4');
    // The brush is fetched again because Space ended the earlier one, and the old pointer must not
    // be used after that.
    brush = Brush<hom::PuzAssignVolumesBrush>();
    Click(math::Vec2(0.8f, 0.2f));
    EXPECT_EQ(brush->selected, pivot);
    editor->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(brush->selected, nullptr);
    EXPECT_EQ(brush->helpText, "Assigning target volumes to Objects: \nSelect an Object using the LMB. \n");
}

TEST_F(PuzzleEditorTest, ThePivotBrushMovesOnlyAPivotsPointWithinTheScreen) {
    puzzle::PuzzleObject* piece = Add(math::Vec2(0.2f, 0.2f));
    auto* pivot = Add<puzzle::PivotObject>(math::Vec2(0.6f, 0.5f));
    // Starts near the right and upper edges so that both limits can be reached with short holds.
    // The point is in screen coordinates, not relative to the piece, as the centring at the end
    // shows.
    pivot->Pivot = math::Vec2(0.9f, 0.1f);
    const math::Vec2 piecePivot = piece->Pivot;
    Key('5');
    auto* brush = Brush<hom::PuzObjectPivot>();
    ASSERT_NE(brush, nullptr);
    Click(math::Vec2(0.2f, 0.2f));
    EXPECT_EQ(brush->selected, nullptr) << "a piece without a pivot is dropped";
    Hold(kKeyRight, 1.0f);
    EXPECT_FLOAT_EQ(piece->Pivot.x, piecePivot.x);

    Click(math::Vec2(0.6f, 0.5f));
    ASSERT_EQ(brush->selected, pivot);
    // 0.4 a second, held within 0 and 1.
    Hold(kKeyRight, 1.0f);
    Hold(kKeyUp, 0.2f);
    // Right for one second would give 0.9 + 0.4 = 1.3 and is held at 1. Up for 0.2 s gives 0.1 -
    // 0.08 = 0.02, still within range; the further second would take it to -0.38 and is held at 0.
    EXPECT_FLOAT_EQ(pivot->Pivot.x, 1.0f);
    EXPECT_NEAR(pivot->Pivot.y, 0.02f, 1e-6f);
    Hold(kKeyUp, 1.0f);
    EXPECT_FLOAT_EQ(pivot->Pivot.y, 0.0f);
    // A click on nothing keeps the selection; Ctrl centres the pivot.
    Click(math::Vec2(0.95f, 0.95f));
    EXPECT_EQ(brush->selected, pivot);
    Key(kKeyCtrl);
    // Centring puts the point on the piece's own position, (0.6, 0.5).
    EXPECT_FLOAT_EQ(pivot->Pivot.x, 0.6f);
    EXPECT_FLOAT_EQ(pivot->Pivot.y, 0.5f);
}

TEST_F(PuzzleEditorTest, TheRotationBrushTurnsTenDegreesASecondAndSnapsOnlyPivots) {
    auto* pivot = Add<puzzle::PivotObject>(math::Vec2(0.3f, 0.3f));
    // Chosen so that one second of turning crosses the full circle: 355 + 10 = 365, which is kept
    // as 5.
    pivot->InitialRotation = 355.0f;
    pivot->TargetRotation = 90.0f;
    // Close enough to 180 for a short hold to run into the upper stop. The value must be whole for
    // the help text compared below, which prints it as 170.
    pivot->SnapAngle = 170.0f;
    puzzle::PuzzleObject* piece = Add(math::Vec2(0.7f, 0.7f));
    puzzle::PuzzleObject* walker = Add(math::Vec2(0.7f, 0.2f));
    // Only the kind name is changed. The visual is still the solid one, so the piece can be
    // picked, and the brush refuses it by that name alone.
    walker->visual->kindName = "biped";
    Key('6');
    auto* brush = Brush<hom::PuzSetRotationBrush>();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->helpText, "Select an Object using the LMB. Note that bipeds can't be rotated.\n");

    Click(math::Vec2(0.3f, 0.3f));
    ASSERT_EQ(brush->selected, pivot);
    EXPECT_FLOAT_EQ(pivot->rotation.current, 355.0f) << "a pivot shows its initial rotation";
    Hold(kKeyRight, 1.0f);
    EXPECT_FLOAT_EQ(pivot->InitialRotation, 5.0f);
    EXPECT_NEAR(pivot->rotation.current, 5.0f, 1e-4f);
    EXPECT_EQ(brush->helpText,
              "Position/Rotation\nNote that bipeds can't be rotated, and that only pivot joints "
              "have a target rotation\nLeft/Right to change rotation : 5\nCTRL : Toggle between "
              "Initial and Target rotation :  initial\nUP/DOWN: Setup snap to nearest degree : "
              "170\n");
    // The snap angle stops at 180 and at 0.
    Hold(kKeyUp, 2.0f);
    EXPECT_FLOAT_EQ(pivot->SnapAngle, 180.0f);
    Hold(kKeyDown, 20.0f);
    EXPECT_FLOAT_EQ(pivot->SnapAngle, 0.0f);
    // Ctrl goes to the target rotation and edits that.
    Key(kKeyCtrl);
    EXPECT_FLOAT_EQ(pivot->rotation.current, 90.0f);
    Hold(kKeyLeft, 0.5f);
    // Five calls of one degree bring 90 down to 85. The initial rotation must stay at 5, as only
    // the rotation being shown is edited.
    EXPECT_FLOAT_EQ(pivot->TargetRotation, 85.0f);
    EXPECT_FLOAT_EQ(pivot->InitialRotation, 5.0f);

    // Other pieces turn but have no snap, and Ctrl only keeps the initial mode.
    Click(math::Vec2(0.7f, 0.7f));
    ASSERT_EQ(brush->selected, piece);
    EXPECT_EQ(brush->pivot, 0);
    Hold(kKeyUp, 1.0f);
    Key(kKeyCtrl);
    // A piece that is no pivot has no target rotation, so the mode has nothing to switch to, and
    // the help text leaves out the Ctrl line.
    EXPECT_EQ(brush->initial, 1);
    EXPECT_FLOAT_EQ(brush->snap, 0.0f);
    EXPECT_EQ(brush->helpText.find("CTRL"), std::string::npos);
    // A biped cannot be rotated: selecting one drops it.
    Click(math::Vec2(0.7f, 0.2f));
    EXPECT_EQ(brush->selected, nullptr);
}

TEST_F(PuzzleEditorTest, TheImageBrushCyclesStatesAndVisualKinds) {
    puzzle::PuzzleObject* piece = Add(math::Vec2(0.5f, 0.5f));
    piece->SetVisual("sprite");
    Key('7');
    auto* brush = Brush<hom::PuzSetImageBrush>();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->helpText, "Select an Object using the LMB. \n");
    // Shift steps through the five states and back to idle, also without a selection.
    const char* expected[] = {"start", "moving", "correct", "action", "idle"};
    for (const char* name : expected) {
        Key(kKeyShift);
        EXPECT_STREQ(puzzle::StateName(hom::PuzzleImageState()), name);
    }
    // Index 2 is "moving", counting idle as 0 and start as 1. The state is shared by the editor's
    // brushes and not kept in this one, so it can be set from here.
    hom::PuzzleImageState() = 2;
    // The sprite visual has no picture, so the piece is picked by a stand-in that is hit everywhere.
    piece->SetVisual("solid");
    Click(math::Vec2(0.5f, 0.5f));
    ASSERT_EQ(brush->selected, piece);
    EXPECT_EQ(piece->visual->state, 2) << "the selected piece shows the state being set";
    brush->OnSelect("lp35/bead.png");
    // The chosen image goes into the slot of the state being set, here images[2].
    EXPECT_EQ(piece->visual->images[2], "lp35/bead.png");
    EXPECT_NE(brush->helpText.find("moving : lp35/bead.png\n"), std::string::npos);

    // Ctrl: solid (any other kind) to sprite, sprite to biped, biped to item, each from its remembered image.
    struct Step {
        const char* kind;
        const char* first;
    };
    const Step steps[] = {
        {"sprite", "default_puzzle_image"}, {"biped", "dog_active_idle"}, {"item", "default_item"}};
    for (const Step& step : steps) {
        Key(kKeyCtrl);
        // Changing the kind replaces the piece's visual, so it is read afresh from the piece on
        // each round and no pointer to it is kept.
        ASSERT_NE(piece->visual, nullptr) << step.kind;
        EXPECT_EQ(piece->visual->kindName, step.kind);
        // The remembered image is looked for in the idle slot, images[0], although the state last
        // set was moving.
        EXPECT_EQ(piece->visual->images[0], step.first);
        EXPECT_NE(brush->helpText.find(std::string("Sprite  : ") + step.kind + "\n"), std::string::npos);
    }
}

TEST_F(PuzzleEditorTest, TheCreateBrushPlacesANewObjectAndPutsASliderOnThePathUnderIt) {
    rooms_test::LogCapture log;
    puzzle::PuzzlePath* path = Path(math::Vec2(0.2f, 0.6f), math::Vec2(0.8f, 0.6f));
    Key('1');
    auto* brush = Brush<hom::PuzCreateObjectBrush>();
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(editor->GetPanel(), nullptr);
    EXPECT_EQ(editor->GetPanel()->title, "Bipeds");
    EXPECT_EQ(editor->GetPanel()->items, (std::vector<std::string>{"pivot", "pickup", "slider", "swap"}));

    // An unknown kind is logged and adds nothing, so the brush still holds no object for the click
    // that follows.
    brush->OnSelect("wheel");
    EXPECT_EQ(log.Count("unable to create physics object wheel"), 1);
    EXPECT_TRUE(system.objects.empty());
    Click(math::Vec2(0.5f, 0.6f));
    Tick();
    EXPECT_EQ(editor->GetBrush(), brush) << "a click without a held object does nothing";

    MoveTo(math::Vec2(0.4f, 0.3f));
    // The object joins the puzzle as soon as its kind is chosen, before it is placed. Being the
    // first, it gets ID 0, and it has a default sprite so that it can be seen while it is carried.
    brush->OnSelect("slider");
    ASSERT_EQ(system.objects.size(), 1u);
    auto* slider = dynamic_cast<puzzle::SliderObject*>(system.objects[0]);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->kindName, "slider");
    EXPECT_EQ(slider->ID, 0);
    ASSERT_NE(slider->visual, nullptr);
    EXPECT_EQ(slider->visual->kindName, "sprite");
    EXPECT_EQ(slider->visual->images[0], "default_puzzle_image");
    MoveTo(math::Vec2(0.5f, 0.6f));
    editor->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(slider->Pos.x, 0.5f) << "the held object follows the pointer";
    // The path runs level at y = 0.6 from 0.2 to 0.8, so this click is right on it and the slider
    // is tied to it.
    Click(math::Vec2(0.5f, 0.6f));
    EXPECT_EQ(slider->path, path);
    Tick();
    EXPECT_EQ(editor->GetBrush(), nullptr);
}

TEST_F(PuzzleEditorTest, UndoAndRedoGoThroughTheSnapshotsWithoutDoublingThePuzzle) {
    Add(math::Vec2(0.2f, 0.2f));
    Add<puzzle::PivotObject>(math::Vec2(0.6f, 0.6f));
    Volume(math::Vec2(0.8f, 0.8f), math::Vec2(0.9f, 0.9f));
    // The history starts with the puzzle as it now is.
    editor = std::make_unique<hom::HOMPhysicsPuzzleEditor>(nullptr, &system);
    std::vector<std::string> states = {Describe(system)};
    for (const math::Vec2& at : {math::Vec2(0.2f, 0.2f), math::Vec2(0.6f, 0.6f)}) {
        Click(at, 1);
        Tick();
        states.push_back(Describe(system));
    }
    // If a right click had taken nothing, neighbouring states would be equal and the undo checks
    // below would prove nothing.
    ASSERT_NE(states[1], states[0]);
    ASSERT_NE(states[2], states[1]);
    keys.pressed.insert(input::kVkLeftControl);
    // {key, the state it brings back}: undo twice, redo once, then past the newest snapshot nothing moves.
    const std::pair<int, int> steps[] = {{'Z', 1}, {'Z', 0}, {'X', 1}, {'X', 1}};
    for (const auto& [key, state] : steps) {
        Key(key);
        EXPECT_EQ(Describe(system), states[size_t(state)]) << char(key) << " to " << state;
    }
}

using PuzzleEditorFiles = editor_test::WithFileDialog<PuzzleEditorTest>;

TEST_F(PuzzleEditorFiles, ABadFileLeavesThePuzzleAndAFailedSaveTheOldFile) {
    rooms_test::LogCapture log;
    Add(math::Vec2(0.2f, 0.2f));
    Volume(math::Vec2(0.8f, 0.8f), math::Vec2(0.9f, 0.9f));
    const std::string before = Describe(system);
    const std::string folder = std::filesystem::absolute("puzzle").string();
    // The table breaks off in the middle, so the script cannot be parsed. The other name in the
    // loop has no file at all.
    std::ofstream(folder + "/damaged.lua") << "Objects = { { Type = \"pickup\", ";
    // A brush is opened first so that the checks can tell whether a failed load disturbs the
    // editor.
    Key('3');
    for (const std::string name : {"damaged.lua", "missing.lua"}) {
        SCOPED_TRACE(name);
        dialog.Answer(folder + "/" + name);
        Key(kKeyF10);
        EXPECT_EQ(log.Count("Unable to load " + folder + "/" + name), 1);
        EXPECT_EQ(Describe(system), before);
        EXPECT_NE(editor->GetBrush(), nullptr) << "the editor goes on as it was";
    }
    EXPECT_NE(dialog.Arguments().find("puzzle"), std::string::npos)
        << "the dialog opens in the puzzle folder";

    // A save that cannot be written keeps the file that was there.
    const std::string target = folder + "/kept.lua";
    std::ofstream(target) << "-- old\n";
    dialog.Answer(target);
    {
        // The disk fills up while the file is written.
        testsupport::FullDisk full(16);
        ASSERT_TRUE(full.IsActive());
        Key(kKeyF9);
    }
    EXPECT_EQ(puzzle_test::ReadText(target), "-- old\n");
    EXPECT_EQ(log.Count("Unable to save " + target), 1);
    // The dialog still answers with the same file, and this time the save goes through. That file
    // is the one loaded below.
    Key(kKeyF9);

    // A good file replaces the puzzle rather than adding to it.
    Key(kKeySpace);
    // Makes the puzzle differ from the saved file. A load that added to it would leave this piece,
    // and the description would no longer match.
    Add(math::Vec2(0.5f, 0.5f));
    dialog.Answer(target);
    Key(kKeyF10);
    EXPECT_EQ(Describe(system), before);
    EXPECT_EQ(editor->GetBrush(), nullptr);
}

// A nearly full disk: the editor's save used to rename a cut-off file over the good one.
TEST_F(PuzzleEditorFiles, ASaveOntoAFullDiskKeepsTheGoodFile) {
    rooms_test::LogCapture log;
    Add(math::Vec2(0.2f, 0.2f));
    const std::string target = std::filesystem::absolute("puzzle").string() + "/full.lua";
    dialog.Answer(target);
    Key(kKeyF9);
    const std::string good = puzzle_test::ReadText(target);
    // An empty first save would make the comparison after the failed one worthless.
    ASSERT_FALSE(good.empty());
    // The many extra pieces make the new file far longer than the good one, so that the write runs
    // out of room partway.
    for (int i = 0; i < 60; ++i)
        Add(math::Vec2(0.01f * float(i), 0.5f));
    {
        testsupport::FullDisk disk(4096);
        ASSERT_TRUE(disk.IsActive());
        dialog.Answer(target);
        Key(kKeyF9);
    }
    EXPECT_EQ(puzzle_test::ReadText(target), good);
    // The failed save must not leave its partly written temporary file beside the target either.
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
    EXPECT_EQ(log.Count("Unable to save " + target), 1);
}

TEST_F(PuzzleEditorTest, F4AsksToCloseAndThePuzzleDeletesTheEditorItKeeps) {
    // The puzzle makes an editor of its own on F4, so the fixture's editor is removed first and
    // does not work on the same puzzle.
    editor.reset();
    system.OnKey(kKeyF4);
    editor::Editor* own = system.GetEditor();
    ASSERT_NE(own, nullptr);
    own->OnKeyDown('2');
    own->OnKeyDown(kKeyEnter);
    own->OnKeyDown(kKeyF4);
    // F4 only sets a request, so the editor can still be asked here. The puzzle deletes it in its
    // next frame, after which this pointer must not be used.
    EXPECT_TRUE(own->IsCloseRequested());
    Tick();
    EXPECT_EQ(system.GetEditor(), nullptr);
    Add(math::Vec2(0.5f, 0.5f));
    input::Mouse::Instance().position = math::Vec2(0.5f, 0.5f);
    system.OnMouseDown(1, math::Vec2(0.5f, 0.5f));
    EXPECT_NE(system.GetHeld(), nullptr) << "the puzzle plays again";
    // Let go again, so that nothing is held when the system is reset.
    system.OnMouseUp(1, math::Vec2(0.5f, 0.5f));
}

// A room of items, two of them (or one) puzzle items, edited by the layout editor's puzzle sub-editor.
class RoomPuzzleEditorTest : public rooms_test::RoomsFixture {
protected:
    // The snapshots and the sub-editor state belong to no single editor, so both are cleared
    // before a layout editor is made.
    void SetUp() override {
        RoomsFixture::SetUp();
        editor::Snapshots() = editor::SnapshotState();
        editor::EditorMain::ResetSubEditorsForTests();
    }
    // The layout editor points at the layout and has to go first.
    void TearDown() override {
        layoutEditor.reset();
        layout.reset();
        editor::EditorMain::ResetSubEditorsForTests();
        dd::DebugDraw::Instance().Flush();
        RoomsFixture::TearDown();
    }
    // Names are the kind and the item's place among all items, not among its own kind: item,
    // puzzle, item, puzzle, item gives item0, puzzle1, item2, puzzle3, item4. Ctrl+1 then opens
    // the puzzle sub-editor, and Ctrl is let go so that later digits reach it as plain brush keys.
    void Build(const std::vector<std::string>& kinds) {
        auto* room = new hom::HOMRoom();
        int n = 0;
        for (const std::string& kind : kinds) {
            const std::string name = kind + std::to_string(n++);
            if (kind == "puzzle") {
                auto* item = new hom::HOMPuzzleItem(room);
                item->Init(name, "", 0, 0, 1024, 768, 10, "");
                room->items.Add(item);
            } else {
                auto* item = new hom::HOMItem(room);
                item->Init(name, "", 0, 0, 10, 10, 10, "");
                room->items.Add(item);
            }
        }
        layout = std::make_unique<hom::HOMLayout>(room, true);
        layoutEditor = std::make_unique<hom::HOMLayoutEditor>(layout.get());
        keys.pressed.insert(input::kVkLeftControl);
        layoutEditor->OnKeyDown('1');
        keys.pressed.clear();
    }
    hom::HOMRoomPuzzleEditor* Sub() const {
        return dynamic_cast<hom::HOMRoomPuzzleEditor*>(layoutEditor->GetSubEditor());
    }
    // The cast is unchecked and the item is used without a null check, so the name must be that of
    // a puzzle item in the room.
    puzzle::PuzzleSystem* PuzzleOf(const std::string& name) const {
        return static_cast<puzzle::PuzzleSystem*>(layout->GetRoom()->items.FindByName(name)->GetKindData());
    }

    editor_test::ModifierHost keys;
    std::unique_ptr<hom::HOMLayout> layout;
    std::unique_ptr<hom::HOMLayoutEditor> layoutEditor;
};

TEST_F(RoomPuzzleEditorTest, PageKeysStepThroughTheRoomsPuzzleItemsRoundTheEnds) {
    Build({"item", "puzzle", "item", "puzzle", "item"});
    hom::HOMRoomPuzzleEditor* sub = Sub();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetItemName(), "puzzle1");
    EXPECT_EQ(sub->GetSystem(), PuzzleOf("puzzle1"));
    EXPECT_NE(sub->helpText.find("(F10) : Load\t\t\t\t\t\t\t\n\t\t\t\t\t\t\t\t\t\t\n(PgUp) : Prev Puzzle"),
              std::string::npos);
    struct Case {
        int key;
        const char* item;
    };
    // From puzzle1, page down goes to puzzle3 and then round to puzzle1; page up goes round to
    // puzzle3 and back. The plain items between them are passed over.
    const Case cases[] = {{hom::HOMRoomPuzzleEditor::kKeyPageDown, "puzzle3"},
                          {hom::HOMRoomPuzzleEditor::kKeyPageDown, "puzzle1"},
                          {hom::HOMRoomPuzzleEditor::kKeyPageUp, "puzzle3"},
                          {hom::HOMRoomPuzzleEditor::kKeyPageUp, "puzzle1"}};
    for (const Case& c : cases) {
        // A brush is opened on every round, as otherwise there would be none for the change of
        // puzzle to drop.
        layoutEditor->OnKeyDown('3');
        ASSERT_NE(sub->GetBrush(), nullptr);
        layoutEditor->OnKeyDown(c.key);
        EXPECT_EQ(sub->GetItemName(), c.item);
        EXPECT_EQ(sub->GetSystem(), PuzzleOf(c.item));
        EXPECT_EQ(sub->GetEdited(), PuzzleOf(c.item));
        EXPECT_EQ(sub->GetBrush(), nullptr) << "a change drops the brush";
        // The puzzle being edited knows its editor; the other one plays.
        EXPECT_EQ(PuzzleOf(c.item)->GetEditor(), sub);
        EXPECT_EQ(PuzzleOf(std::string(c.item) == "puzzle1" ? "puzzle3" : "puzzle1")->GetEditor(), nullptr);
    }
    // F4 closes it: the layout editor drops it at its next update.
    layoutEditor->OnKeyDown(kKeyF4);
    // The sub-editor is deleted here, so its pointer is not used again. The puzzle must have let
    // go of it as well, which the last check confirms.
    layoutEditor->Update(0.1f);
    EXPECT_EQ(layoutEditor->GetSubEditor(), nullptr);
    EXPECT_EQ(PuzzleOf("puzzle1")->GetEditor(), nullptr);
}

TEST_F(RoomPuzzleEditorTest, WithOnePuzzleItemThePageKeysChangeNothing) {
    Build({"item", "puzzle", "item"});
    hom::HOMRoomPuzzleEditor* sub = Sub();
    ASSERT_NE(sub, nullptr);
    layoutEditor->OnKeyDown('3');
    for (int key : {hom::HOMRoomPuzzleEditor::kKeyPageDown, hom::HOMRoomPuzzleEditor::kKeyPageUp}) {
        // Stepping round the ends comes back to the same item. That counts as no change, so the
        // brush is not dropped as it is when the puzzle changes.
        layoutEditor->OnKeyDown(key);
        EXPECT_EQ(sub->GetItemName(), "puzzle1");
        EXPECT_NE(sub->GetBrush(), nullptr) << "nothing changed, so the brush stays";
    }
}

} // namespace
