// The grid's element editor: an entry per element and per displaced copy, picked under the pointer;
// copies made 0.05 off their element and dragged freely or, with Ctrl, along the level, diagonal and
// upright lines through it; an element dragged takes its copies along; deleting a copy renumbers the
// others in place, deleting an element takes its copies and its unused shape; turns by key and
// rotation counts by wheel; shapes added from pictures chosen in the dialog; the grid file saved and
// loaded through the dialogs without the grid taking the names of snapshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../app/editor_test_support.h"
#include "editor/editor_main.h"
#include "editor/hom_tangram_editor.h"
#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "test_tangram_fixture.h"

using rooms_test::LogCapture;
using namespace tangram_test;

namespace {

// The codes are Windows virtual-key numbers; the editor takes them as plain ints, and letters and
// digits go in as their characters, such as '2' or 'E'.
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyDelete = 46;
constexpr int kKeyF9 = 120;
constexpr int kKeyF10 = 121;
// RotateRight lowers an element's rotation by one step and RotateLeft raises it; the turns test
// below depends on that direction.
constexpr int kKeyRotateRight = 188;
constexpr int kKeyRotateLeft = 190;
constexpr float kFrame = 1.0f / 60.0f;

using Entry = hom::HOMTangramElementEditor::Entry;

// A square at the middle (its shape turns in quarter turns of the grid's eighths) and a bar.
constexpr const char* kGridText = R"(TangramGrid = { RotationCount = 8,
    ElementBases = { { Image = "sq", RotationCount = 4 }, { Image = "bar", RotationCount = 8 } },
    Elements = { { ElementBase = 0, Pos = { 0.5, 0.5 }, Rotation = 0, Displacements = {} },
                 { ElementBase = 1, Pos = { 0.2, 0.8 }, Rotation = 0, Displacements = {} } } })";

// These repeat the Pos values in kGridText, so the two must change together: the tests put the
// pointer here to pick the element.
const math::Vec2 kSquare(0.5f, 0.5f);
const math::Vec2 kBar(0.2f, 0.8f);

// Opens a two-element grid in an editor under a parent before each test. The tests drive the
// editor through its own handlers and the shared mouse and keyboard, then check both the grid's
// data and the entries' sprites, which have to agree.
class ElementEditor : public TangramFixture {
protected:
    void SetUp() override {
        TangramFixture::SetUp();
        // Positions and sizes are fractions of the screen, so kSqW and kSqH (64 pixels of 1024 and
        // of 768) hold for this size only.
        screen::SetScreenSize(1024, 768);
        ui::SpriteSet::Instance().deferredLoading = true;
        ui_test::AddEntry("tangram/cell", 32, 32);
        ui::SpriteSet::Instance().deferredLoading = false;
        // The folder and an empty snapshot state have to be in place before Open, because opening
        // the editor already takes a snapshot.
        editor::SetSnapshotFolder(folder.string());
        editor::Snapshots() = editor::SnapshotState();
        Open(kGridText);
    }
    void TearDown() override {
        // The editor is closed while its grid still exists; one test below covers the opposite
        // order on purpose.
        parent.SetSubEditor(nullptr);
        grid.reset();
        // Keyboard and mouse are shared instances that outlive the test, so a key or button left
        // down here would reach the next one.
        input::Keyboard::ResetForTests();
        input::Mouse::Instance().OnButtonUp(input::Mouse::kLeft);
        editor::SetSnapshotFolder("");
        editor::Snapshots() = editor::SnapshotState();
        TangramFixture::TearDown();
    }
    void Open(const std::string& text) {
        // SetUp has already opened kGridText, so a test calling Open again must close that editor
        // before its grid is replaced. An ASSERT failing in here leaves only this function: called
        // from SetUp it also skips the test body, called from a test it does not.
        parent.SetSubEditor(nullptr);
        grid = std::make_unique<hom::HOMTangramGrid>();
        LoadGrid(*grid, text);
        e = hom::HOMTangramElementEditor::Open(grid.get(), &parent);
        ASSERT_EQ(grid->GetEditor(), e);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(parent.GetSubEditor(), e);
    }
    // The pointer at p for a frame: the entry under it becomes the hovered one.
    void Point(const math::Vec2& p, float dt = kFrame) {
        // The position is set without any mouse event; Update then looks up what lies there. Tests
        // call this before a key or button so that a hovered entry exists.
        input::Mouse::Instance().position = p;
        e->Update(dt);
    }
    // Press, one frame at the target, release. The first Point is needed so that the press finds
    // an entry to take. Callers may pass the dragged sprite's own pos as from, which changes
    // during the drag, so from is read only before the pointer moves on.
    void Drag(const math::Vec2& from, const math::Vec2& to) {
        Point(from);
        e->OnMouseDown(0, from);
        Point(to);
        e->OnMouseUp(0, to);
    }
    // Looks the element up afresh each time, so the same index can mean another element after a
    // deletion: once the square is gone, Element(0) is the bar.
    const hom::HOMTangramGridElement& Element(size_t i) const { return *grid->GetGridElements()[i]; }
    const std::vector<std::unique_ptr<Entry>>& Entries() const { return e->GetEntries(); }

    editor_test::ModifierHost keys;
    std::unique_ptr<hom::HOMTangramGrid> grid;
    editor::EditorMain parent;
    // Not deleted by the fixture, and not to be used once the parent has closed its sub-editor.
    hom::HOMTangramElementEditor* e = nullptr;
};

void ExpectAt(const math::Vec2& actual, const math::Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

TEST_F(ElementEditor, AnEntryForEachElementAndCopyPickedUnderThePointer) {
    Open(R"(TangramGrid = { RotationCount = 4, ElementBases = { { Image = "sq", RotationCount = 1 } },
        Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, Rotation = 1,
                       Displacements = { { x = 0.1, y = 0 }, { x = 0, y = 0.2 } } } } })");
    ASSERT_EQ(Entries().size(), 3u);
    // An element's entry has no parent and comes before those of its copies, which point back to
    // it and carry their index in its displacement list.
    EXPECT_EQ(Entries()[0]->parent, nullptr);
    EXPECT_EQ(Entries()[1]->parent, Entries()[0].get());
    EXPECT_EQ(Entries()[2]->displacement, 1);
    ExpectAt(Entries()[2]->sprite->pos, math::Vec2(0.3f, 0.5f), "a copy sits at its displacement");
    // One step of four is 90 degrees. The shape's own RotationCount of 1 does not cancel the turn
    // of the sprite.
    EXPECT_FLOAT_EQ(Entries()[1]->sprite->rotation, 90.0f);
    EXPECT_FLOAT_EQ(Entries()[1]->sprite->size.x, kSqW) << "at the picture's own size";
    // This is 0.01 and 0.02 off the first copy at (0.4, 0.3), within its half size of about 0.031
    // by 0.042, and 0.11 to the right of the element at (0.3, 0.3), outside it.
    Point(math::Vec2(0.41f, 0.32f));
    EXPECT_EQ(e->GetHovered(), Entries()[1].get());
    Point(math::Vec2(0.9f, 0.9f));
    EXPECT_EQ(e->GetHovered(), nullptr);
}

// One drag of a new copy: target is where the pointer lets go, placed is where the copy must end
// up. Without Ctrl the two are equal.
struct DragCase {
    const char* name;
    math::Vec2 target;
    bool ctrl;
    math::Vec2 placed;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name instead
// of the struct's raw bytes.
void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.name;
}

class CopyDrag : public ElementEditor, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CopyDrag, ACopyIsMadeOffItsElementAndDraggedOntoItsLine) {
    const DragCase& c = GetParam();
    Point(kSquare);
    e->OnKeyDown('2');
    ASSERT_EQ(Entries().size(), 3u);
    Entry* copy = Entries().back().get();
    // Screen y grows downwards, so adding 0.05 to both gives (0.55, 0.55), below and to the right.
    ExpectAt(copy->sprite->pos, kSquare + math::Vec2(0.05f, 0.05f), "right of and below its element");
    if (c.ctrl)
        keys.pressed.insert(input::kVkLeftControl);
    // The copy's centre is 0.05 off the element's both ways, more than the element's half size of
    // about 0.031 by 0.042, so the press takes the copy and not the element beneath.
    Drag(copy->sprite->pos, c.target);
    ExpectAt(copy->sprite->pos, c.placed, "placed");
    // The grid stores a copy relative to its element: placed at (0.70, 0.50) it is kept as (0.20,
    // 0).
    ExpectAt(grid->GetDisplacement(&Element(0), 0), c.placed - kSquare, "stored as its displacement");
    ExpectAt(Element(0).position, kSquare, "the element stays");
}

// With Ctrl the offset from the element picks the line. (0.20, 0.02) is nearly level, so y drops
// to 0; (0.02, 0.20) is nearly upright, so x does. (0.10, 0.06) goes to the diagonal, which keeps
// x and gives y the same value: (0.10, 0.10). In diagonal_up the offset (-0.07, 0.05) becomes
// (-0.07, -0.07), so y follows x in sign too.
INSTANTIATE_TEST_SUITE_P(Lines, CopyDrag,
                         ::testing::Values(DragCase{"free", {0.61f, 0.57f}, false, {0.61f, 0.57f}},
                                           DragCase{"level", {0.70f, 0.52f}, true, {0.70f, 0.50f}},
                                           DragCase{"level_left", {0.40f, 0.46f}, true, {0.40f, 0.50f}},
                                           DragCase{"diagonal", {0.60f, 0.56f}, true, {0.60f, 0.60f}},
                                           DragCase{"diagonal_up", {0.43f, 0.55f}, true, {0.43f, 0.43f}},
                                           DragCase{"upright", {0.52f, 0.70f}, true, {0.50f, 0.70f}}),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(ElementEditor, AnElementTakesItsCopiesAlongAndACopyMovesAlone) {
    Point(kSquare);
    e->OnKeyDown('2');
    Entry* copy = Entries().back().get();
    // Ctrl does not hold an element's own entry to any line.
    keys.pressed.insert(input::kVkLeftControl);
    Drag(kSquare, math::Vec2(0.4f, 0.3f));
    // Ctrl has to be up for the next drag: the copy goes to an offset of (0.2, 0.05), which lies
    // on none of the lines.
    keys.pressed.clear();
    ExpectAt(Element(0).position, math::Vec2(0.4f, 0.3f), "the element");
    ExpectAt(copy->sprite->pos, math::Vec2(0.45f, 0.35f), "its copy, along");
    ExpectAt(grid->GetDisplacement(&Element(0), 0), math::Vec2(0.05f, 0.05f), "the same displacement");

    Drag(copy->sprite->pos, math::Vec2(0.6f, 0.35f));
    ExpectAt(Element(0).position, math::Vec2(0.4f, 0.3f), "the element stays");
    // (0.6, 0.35) less the element's new place (0.4, 0.3), not its old one.
    ExpectAt(grid->GetDisplacement(&Element(0), 0), math::Vec2(0.2f, 0.05f), "the copy's own displacement");
    EXPECT_TRUE(grid->changed);
}

TEST_F(ElementEditor, DeletingACopyRenumbersTheOthersInPlaceAndDeletingTheElementTakesAll) {
    Open(R"(TangramGrid = { RotationCount = 8,
        ElementBases = { { Image = "sq", RotationCount = 4 }, { Image = "bar", RotationCount = 8 } },
        Elements = { { ElementBase = 0, Pos = { 0.5, 0.5 }, Displacements = {
                         { x = 0.1, y = 0 }, { x = 0, y = 0.12 }, { x = 0.1, y = 0.12 } } },
                     { ElementBase = 1, Pos = { 0.2, 0.8 }, Displacements = {} } } })");
    // Two elements and three copies.
    ASSERT_EQ(Entries().size(), 5u);
    Point(kSquare + math::Vec2(0.0f, 0.12f));
    ASSERT_NE(e->GetHovered(), nullptr);
    ASSERT_EQ(e->GetHovered()->displacement, 1);
    e->OnKeyDown(kKeyDelete);
    // The hovered entry was the one deleted, so the editor must let go of it at once, without
    // waiting for the next Update.
    EXPECT_EQ(e->GetHovered(), nullptr);
    ASSERT_EQ(Entries().size(), 4u);
    // A reference into the element, good only until the element itself is deleted further down.
    const auto& moves = Element(0).displacements;
    ASSERT_EQ(moves.size(), 2u);
    // Walked from the last entry: the far corner comes first now.
    ExpectAt(moves[0], math::Vec2(0.1f, 0.12f), "first");
    // The copies were (0.1, 0), (0, 0.12) and (0.1, 0.12). With the middle one gone, the last
    // becomes number 0 and the first becomes number 1.
    ExpectAt(moves[1], math::Vec2(0.1f, 0.0f), "second");
    // Since the order has changed, each entry's index must have been renewed with it, or a copy
    // would later drag or delete its neighbour's displacement.
    for (const auto& entry : Entries())
        if (entry->parent != nullptr)
            ExpectAt(entry->sprite->pos, kSquare + moves[size_t(entry->displacement)], "in place");

    Point(kSquare);
    e->OnKeyDown(kKeyDelete);
    ASSERT_EQ(grid->GetGridElements().size(), 1u);
    ASSERT_EQ(Entries().size(), 1u);
    // The bar has moved from index 1 to 0 in the grid, and its entry must point to that same
    // element.
    EXPECT_EQ(Entries()[0]->element, &Element(0));
    ASSERT_EQ(grid->GetBases().size(), 1u) << "the square's shape had no other user";
    EXPECT_EQ(grid->GetBase(0)->GetImageName(), "bar");

    // Keys that need an entry under the pointer do nothing over empty space.
    Point(math::Vec2(0.9f, 0.1f));
    for (int key : {kKeyDelete, int('2'), kKeyRotateRight})
        e->OnKeyDown(key);
    EXPECT_EQ(Entries().size(), 1u);
    EXPECT_TRUE(Element(0).displacements.empty());
    EXPECT_EQ(Element(0).rotation, 0);
    // Ctrl+Delete clears everything.
    keys.pressed.insert(input::kVkLeftControl);
    // The pointer is still over empty space, so this works without a hovered entry, unlike Delete
    // alone.
    e->OnKeyDown(kKeyDelete);
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(grid->GetGridElements().empty());
}

TEST_F(ElementEditor, TurnsGoAnEighthAKeyAndWrap) {
    Point(kBar);
    // Each pair is a key and the rotation expected after it. The last step goes below 0 and must
    // come out as 7, not -1.
    const std::vector<std::pair<int, int>> steps = {{kKeyRotateLeft, 1},
                                                    {kKeyRotateLeft, 2},
                                                    {kKeyRotateRight, 1},
                                                    {kKeyRotateRight, 0},
                                                    {kKeyRotateRight, 7}};
    for (const auto& [key, rotation] : steps) {
        e->OnKeyDown(key);
        EXPECT_EQ(Element(1).rotation, rotation);
        // The sprite has to follow the key at once, as no Update runs in between; 7 steps of 45
        // degrees make 315.
        EXPECT_FLOAT_EQ(e->GetHovered()->sprite->rotation, rotation * 45.0f);
    }
    for (int i = 0; i < 8; ++i)
        e->OnKeyDown(kKeyRotateLeft);
    EXPECT_EQ(Element(1).rotation, 7) << "eight turns come back round";
    EXPECT_EQ(Element(0).rotation, 0) << "only the element under the pointer";
}

TEST_F(ElementEditor, TheWheelStepsRotationCountsThatDivideTheGridsAndStopsAtTheEnds) {
    // Over the square: its shape's own count goes to the next divisor of 8.
    Point(kSquare);
    // The shape starts at 4. The counts on offer are the divisors 1, 2, 4 and 8, and a step past
    // either end leaves the count as it is.
    const std::vector<std::pair<int, int>> shape = {{1, 8},  {1, 8},  {-1, 4}, {-1, 2},
                                                    {-1, 1}, {-1, 1}, {1, 2}};
    for (const auto& [direction, count] : shape) {
        e->OnWheel(direction, kSquare);
        EXPECT_EQ(grid->GetBase(0)->GetPeriod(), count) << direction;
    }
    EXPECT_EQ(grid->GetRotationCount(), 8);
    // Over nothing: the grid's count, from 1 to 12.
    Point(math::Vec2(0.9f, 0.1f));
    // Both loops run on past the end: six steps up from 8 would make 14, and fifteen down from 12
    // would pass below 1.
    for (int i = 0; i < 6; ++i)
        e->OnWheel(1, math::Vec2());
    EXPECT_EQ(grid->GetRotationCount(), 12);
    for (int i = 0; i < 15; ++i)
        e->OnWheel(-1, math::Vec2());
    EXPECT_EQ(grid->GetRotationCount(), 1);
}

TEST_F(ElementEditor, AHeldArrowMovesTheElementUnderThePointerByTheSameStepEachFrame) {
    Point(kSquare);
    // Arrows are read from the keyboard's held state during Update, so they are pressed there and
    // not sent through OnKeyDown of the editor.
    input::Keyboard::Instance().OnKeyDown(kKeyRight);
    input::Keyboard::Instance().OnKeyDown(kKeyLeft);
    // Left comes first of the two; a long frame moves it as far as a short one.
    for (float dt : {kFrame, 0.5f, kFrame})
        Point(kSquare, dt);
    // Were the step scaled by time, the half-second frame alone would count as thirty short ones.
    ExpectAt(Element(0).position, kSquare - math::Vec2(3 * 0.00002f, 0.0f), "three steps left");
}

TEST_F(ElementEditor, ShapesComeFromPicturesChosenInTheDialog) {
    Dialogs dialogs;
    LogCapture log;
    // Each '1' opens one dialog and uses up one queued answer, so the answers must be queued in
    // the order of the key presses.
    dialogs.Answer("");
    e->OnKeyDown('1');
    dialogs.Answer("a/b");
    e->OnKeyDown('1');
    dialogs.Answer("/far/away/tangram/missing");
    e->OnKeyDown('1');
    EXPECT_EQ(grid->GetGridElements().size(), 2u) << "cancelled, too short, or no picture";
    EXPECT_EQ(log.Count("Cannot load image tangram/missing"), 1);

    // The last folder and file name make the picture's name, tangram/cell, for which SetUp added a
    // sprite entry; the rest of the path does not matter.
    dialogs.Answer("/far/away/tangram/cell");
    e->OnKeyDown('1');
    ASSERT_EQ(grid->GetGridElements().size(), 3u);
    EXPECT_EQ(Element(2).base->GetImageName(), "tangram/cell");
    EXPECT_EQ(grid->GetBases().size(), 3u);
    ASSERT_EQ(Entries().size(), 3u);
    EXPECT_EQ(Entries().back()->element, &Element(2));
    // The same picture again shares the shape.
    dialogs.Answer("C:\\content\\tangram\\cell");
    e->OnKeyDown('1');
    EXPECT_EQ(grid->GetBases().size(), 3u);
    EXPECT_EQ(Element(3).base, Element(2).base);
    // One request for each press of '1', including the three that added nothing.
    EXPECT_EQ(dialogs.asked(), std::vector<std::string>(5, "Select image|tangram"));
}

TEST_F(ElementEditor, TheGridIsSavedAndLoadedThroughTheDialogsUnderItsOwnName) {
    Dialogs dialogs;
    LogCapture log;
    EXPECT_EQ(grid->GetName(), "grid.lua") << "the opening snapshot does not rename it";
    Point(kSquare);
    e->OnKeyDown('2');
    // Made relative to the working directory while the saved path starts at folder, so the test
    // relies on the two being the same place.
    std::filesystem::create_directories("out/tangram");
    const std::string saved = (folder / "out/tangram/edited.lua").string();
    dialogs.Answer(saved);
    e->OnKeyDown(kKeyF9);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(grid->GetName(), "tangram/edited.lua") << "named by its folder and file";
    // Kept as the reference for the later checks that the file was not touched and that a reload
    // gives the same grid.
    const std::string text = editor_test::ReadAll(saved);

    // A save that cannot be written keeps the old file.
    Point(kSquare);
    // This second copy is not in the saved file, so finding a single one after the reload proves
    // that the grid was really replaced.
    e->OnKeyDown('2');
    dialogs.Answer((folder / "no/such/folder/edited.lua").string());
    e->OnKeyDown(kKeyF9);
    EXPECT_EQ(log.Count("Unable to save"), 1);
    EXPECT_EQ(grid->GetName(), "tangram/edited.lua");

    // A damaged file is logged; the editor stays open over what is left.
    Write("out/tangram/damaged.lua", "TangramGrid = { RotationCount = 4, ElementBases = { 42 ");
    const std::string damaged = (folder / "out/tangram/damaged.lua").string();
    dialogs.Answer(damaged);
    e->OnKeyDown(kKeyF10);
    EXPECT_EQ(log.Count("Unable to load " + damaged + "!"), 1);
    EXPECT_EQ(parent.GetSubEditor(), e);
    // The failed load does not bring the earlier grid back, so its entries have to go as well.
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(editor_test::ReadAll(saved), text) << "nothing written";

    // Loaded back: the grid and the entries as saved.
    dialogs.Answer(saved);
    e->OnKeyDown(kKeyF10);
    EXPECT_EQ(grid->GetName(), "tangram/edited.lua");
    ASSERT_EQ(grid->GetGridElements().size(), 2u);
    ASSERT_EQ(Element(0).displacements.size(), 1u);
    ExpectAt(Element(0).displacements[0], math::Vec2(0.05f, 0.05f), "the copy");
    EXPECT_EQ(Entries().size(), 3u);
    ASSERT_TRUE(grid->Save("again.lua"));
    // Equal text shows that loading lost nothing the writer puts out.
    EXPECT_EQ(editor_test::ReadAll("again.lua"), text);
}

TEST_F(ElementEditor, UndoTakesTheGridBackAsOpenedAndTheEntriesFollow) {
    Point(kSquare);
    e->OnKeyDown('2');
    ASSERT_EQ(Entries().size(), 3u);
    keys.pressed.insert(input::kVkLeftControl);
    // The snapshot taken on opening is the one restored, from before the copy was made.
    e->OnKeyDown('Z');
    EXPECT_TRUE(Element(0).displacements.empty());
    EXPECT_EQ(Entries().size(), 2u) << "one entry per element again";
    // The entries are built anew for the restored grid, so the old hovered one must not be kept.
    EXPECT_EQ(e->GetHovered(), nullptr);
    EXPECT_EQ(grid->GetName(), "grid.lua") << "not the snapshot's name";
}

TEST_F(ElementEditor, EAsksTheParentToCloseItAndTheGridForgetsIt) {
    e->OnKeyDown('E');
    // The key handler only sets a flag; the parent drops the editor in its own Update, so the
    // editor is not taken away while still handling the key.
    EXPECT_TRUE(e->closeRequested);
    EXPECT_EQ(parent.GetSubEditor(), e) << "closed by the parent's next update";
    parent.Update(kFrame);
    // From here on e must not be used. TearDown calls SetSubEditor(nullptr) again, which has to be
    // fine with nothing open.
    EXPECT_EQ(parent.GetSubEditor(), nullptr);
    EXPECT_EQ(grid->GetEditor(), nullptr);
    // With the editor gone, a save names the grid again.
    ASSERT_TRUE(grid->Save("renamed.lua"));
    // While an editor is attached, Save leaves the name alone, which is what keeps snapshots from
    // renaming the grid.
    EXPECT_EQ(grid->GetName(), "renamed.lua");
}

TEST_F(ElementEditor, AGridDeletedUnderItsEditorLeavesTheEditorHarmless) {
    // The reverse of TearDown's order: the grid goes first and the editor must notice.
    grid.reset();
    ASSERT_EQ(parent.GetSubEditor(), e);
    EXPECT_TRUE(e->GetEntries().empty());
    Point(kSquare);
    // '1' needs no entry under the pointer, so an empty entry list alone would not stop it from
    // turning to the grid.
    for (int key : {int('1'), int('2'), kKeyDelete, kKeyRotateLeft})
        e->OnKeyDown(key);
    e->OnWheel(1, kSquare);
    // Closing is part of the test too, since the editor must not reach back to the deleted grid.
    parent.SetSubEditor(nullptr);
}

} // namespace
