// The particle editor: its group, node and colour-ramp brushes on a system of its own, its keys and
// emitter modes, what it owns, and a scripted F3 run in the running sample that edits the win effect's
// system, saves it through the file dialog and sees the game's win effect take the saved file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/in_game_fixture.h"
#include "editor/editor_panel.h"
#include "editor/part_editor.h"
#include "editor_test_support.h"
#include "foundation/file_test_support.h"
#include "foundation/keyboard.h"
#include "foundation/screen_values.h"
#include "game/morv_win_fx.h"
#include "graphics/debug_draw.h"
#include "graphics/game_script.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "scene/part2d_force.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;

// These are Windows virtual-key codes. Letter and digit keys have the same value as their ASCII
// character, so the tests pass '1' or 'A' straight to OnKeyDown.
constexpr int kKeyTab = 9;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyF3 = 114;
constexpr int kKeyF9 = 120;
constexpr int kKeyF10 = 121;
// Shift and Ctrl go into the modifier host's pressed set in these tests; they are not sent to the
// editor as key presses.
constexpr int kKeyShift = input::kVkLeftShift;
constexpr int kKeyCtrl = input::kVkLeftControl;

// The tests here call the editor's handlers directly, with no application running. The editor is
// null until Open is called, so Open has to come before PointAt, LeftClickAt and AddGroupAt.
class PartEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's unique name over the six X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/part_editorXXXXXX";
        folder = mkdtemp(pattern);
        editor::SetSnapshotFolder(folder);
        // The snapshot state is shared by the whole process, and opening an editor changes its
        // base name. A fresh state keeps an earlier test's name out of this one.
        editor::Snapshots() = editor::SnapshotState();
        screen::SetScreenSize(1024, 768);
    }
    void TearDown() override {
        // The editor goes first, while the singletons it may use on the way out are still as the
        // test left them.
        editor.reset();
        dd::DebugDraw::Instance().Flush();
        input::Keyboard::ResetForTests();
        part2d::Part2DCache::ResetForTests();
        editor::SetSnapshotFolder("");
        editor::Snapshots() = editor::SnapshotState();
        ui::UIManager::ResetForTests();
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // Without a system the editor makes and owns one. A given system stays the caller's and has to
    // outlive the editor, or the load that replaces it.
    part2d::PartEditor& Open(part2d::ParticleSystem* given = nullptr) {
        editor = std::make_unique<part2d::PartEditor>(given);
        return *editor;
    }
    // The pointer moves there and a frame runs.
    void PointAt(float x, float y) {
        // Positions are fractions of the screen, with (0.5, 0.5) at the centre. The pointer is set
        // before Update because brushes take their values from it during the frame.
        editor->mousePos = math::Vec2(x, y);
        editor->Update(kFrame);
    }
    // The frame runs before the button is released, so a brush that follows the pointer already
    // has its value for this spot when the click confirms it. Button 0 is the left one and button
    // 1 the right one.
    void LeftClickAt(float x, float y) {
        PointAt(x, y);
        editor->OnMouseUp(0, editor->mousePos);
    }
    // A Ctrl+left click with the group brush: a new group there.
    part2d::ParticleGroup* AddGroupAt(float x, float y) {
        // Pressing '1' opens the group brush in place of whatever brush was open, so a brush
        // pointer taken before this call should be fetched again afterwards.
        editor->OnKeyDown('1');
        // Ctrl is held only around this click. Left in the set, it would turn the next plain click
        // from picking a group into adding one.
        modifiers.pressed.insert(kKeyCtrl);
        LeftClickAt(x, y);
        modifiers.pressed.erase(kKeyCtrl);
        // This is the editor's selection, not a copy; the pointer is no use once the group is
        // removed or another system is loaded.
        return editor->selected;
    }

    // One sixty-fourth is exact in binary, so 64 frames add up to one second without rounding. The
    // particle count checks depend on that.
    static constexpr float kFrame = 1.0f / 64.0f;
    std::string folder;
    editor_test::ModifierHost modifiers;
    std::unique_ptr<part2d::PartEditor> editor;
};

TEST_F(PartEditorTest, OpensOnAnEmptySystemAtTheCentreThatItOwns) {
    part2d::PartEditor& e = Open();
    EXPECT_EQ(part2d::PartEditor::Instance, &e);
    ASSERT_NE(e.GetSystem(), nullptr);
    EXPECT_TRUE(e.OwnsSystem());
    EXPECT_EQ(e.GetSystem()->GetGroupCount(), 0);
    // Group offsets are measured from this point: a group added at (0.75, 0.25) gets the offset
    // (0.25, -0.25).
    EXPECT_EQ(e.GetSystem()->position, math::Vec2(0.5f, 0.5f));
    ASSERT_NE(e.GetEmitter(), nullptr);
    // Mode 2 with a hundredth of a second is the state the TAB test starts from.
    EXPECT_EQ(e.GetEmitter()->mode, 2);
    EXPECT_FLOAT_EQ(e.GetEmitter()->interval, 0.01f);
    EXPECT_EQ(e.GetEmitter()->system, e.GetSystem());
    EXPECT_EQ(e.fileExtension, "p2d");
    EXPECT_EQ(editor::Snapshots().baseName, "p2d");
    EXPECT_EQ(e.helpText, part2d::PartEditor::kHelp);
    // Closing the editor has to clear the static pointer too, or later users of Instance would
    // reach a destroyed object.
    editor.reset();
    EXPECT_EQ(part2d::PartEditor::Instance, nullptr);
}

TEST_F(PartEditorTest, AGivenSystemStaysTheCallersAndALoadedOneIsTheEditors) {
    part2d::ParticleSystem given;
    given.AddGroup();
    const std::string file = folder + "/two.p2d";
    {
        // The system that writes the file is gone before the editor opens, so the two groups seen
        // later can only have come from the file.
        part2d::ParticleSystem two;
        two.AddGroup();
        two.AddGroup();
        ASSERT_TRUE(two.Save(file));
    }
    part2d::PartEditor& e = Open(&given);
    EXPECT_EQ(e.GetSystem(), &given);
    EXPECT_FALSE(e.OwnsSystem());
    // The load puts a new system in place of the given one, and ownership changes with it: from
    // here on the editor must free its system, but still not the caller's.
    ASSERT_TRUE(e.LoadSystem(file));
    EXPECT_TRUE(e.OwnsSystem());
    EXPECT_EQ(e.GetSystem()->GetGroupCount(), 2);
    editor.reset();
    // Neither freed by the editor nor by the load that replaced it.
    EXPECT_EQ(given.GetGroupCount(), 1);
    // Running a frame works on the group itself, which says more about the system still being
    // alive than reading a count does.
    given.Update(kFrame);
}

// Each room keeps its own particle editor: an editor's snapshots and loads are of its own system, while
// another room's editor is open and after that one has closed.
TEST_F(PartEditorTest, AnEditorSnapshotsAndLoadsItsOwnSystemBesideAnother) {
    part2d::PartEditor& first = Open();
    ASSERT_NE(AddGroupAt(0.6f, 0.5f), nullptr);
    // Instance can point to one editor only. With a second one open, a load or snapshot that went
    // through Instance could land on the wrong system, and the different group counts, 2 and 0,
    // would show it.
    auto second = std::make_unique<part2d::PartEditor>();
    const std::string two = folder + "/two.p2d";
    {
        part2d::ParticleSystem system;
        system.AddGroup();
        system.AddGroup();
        ASSERT_TRUE(system.Save(two));
    }
    // The load goes through the edited object and not through LoadSystem, so what is tested is
    // that object's own tie to its editor.
    first.edited->Load(two);
    EXPECT_EQ(first.GetSystem()->GetGroupCount(), 2);
    EXPECT_EQ(second->GetSystem()->GetGroupCount(), 0);
    // The order matters: the first round needs the second editor alive, and the second round
    // closes it for good.
    for (const bool secondOpen : {true, false}) {
        SCOPED_TRACE(secondOpen ? "beside another editor" : "after the other editor closed");
        if (!secondOpen)
            second.reset();
        // The path is asked for before saving because it names the file the next snapshot will go
        // to; asked afterwards, it could already name the one after.
        const std::string path = first.GetSnapshotPath();
        first.SaveSnapshot();
        part2d::ParticleSystem taken;
        ASSERT_TRUE(taken.Load(path));
        EXPECT_EQ(taken.GetGroupCount(), 2);
    }
}

TEST_F(PartEditorTest, AFileWithoutGroupsKeepsTheSystemAndTheSelection) {
    part2d::PartEditor& e = Open();
    part2d::ParticleGroup* group = AddGroupAt(0.6f, 0.5f);
    ASSERT_NE(group, nullptr);
    part2d::ParticleSystem* system = e.GetSystem();
    // The three cases are a valid file with no groups, a file that does not parse, and no file at
    // all. The empty text stands for the last: it removes the file the earlier rounds wrote.
    for (const char* text : {"Part2D = {}\n", "Part2D = \n", ""}) {
        SCOPED_TRACE(text);
        const std::string file = folder + "/empty.p2d";
        if (*text)
            std::ofstream(file) << text;
        else
            fs::remove(file);
        EXPECT_FALSE(e.LoadSystem(file));
        // The pointer is compared, not the contents. A failed load must leave the very same object
        // in place, because the selection points into it.
        EXPECT_EQ(e.GetSystem(), system);
        EXPECT_EQ(e.selected, group);
    }
}

TEST_F(PartEditorTest, TheGroupBrushAddsSelectsResizesAndRemovesGroups) {
    // The capture spans the whole test, so the count of one further down also proves that groups
    // two to five gave no warning.
    testsupport::LogCapture log;
    part2d::PartEditor& e = Open();
    part2d::ParticleGroup* first = AddGroupAt(0.75f, 0.25f);
    ASSERT_NE(first, nullptr);
    // The click less the system's position: 0.75 - 0.5 = 0.25 and 0.25 - 0.5 = -0.25.
    EXPECT_EQ(first->offset, math::Vec2(0.25f, -0.25f));
    EXPECT_EQ(first->maxC, 100);
    EXPECT_EQ(first->GetImage(), part2d::PartEditor::DefaultTexture);
    auto* brush = dynamic_cast<part2d::GroupBrush*>(e.GetBrush());
    ASSERT_NE(brush, nullptr);
    // The brush keeps a count of its own that starts at 0, apart from the 100 the new group has.
    // The first Up frame therefore drops the group to the brush's value.
    EXPECT_EQ(brush->count, 0.0f);

    // Up from a count of 0: one particle on the first frame, then 100 more a second; Down stops at 1.
    input::Keyboard::Instance().OnKeyDown(kKeyUp);
    // One frame adds 100 / 64 = 1.5625, which is cut to 1 for the group while the brush keeps the
    // fraction.
    PointAt(0.75f, 0.25f);
    EXPECT_EQ(first->maxC, 1);
    // With the frame above this makes 64 frames, and 64 times 1.5625 is exactly 100.
    for (int i = 0; i < 63; ++i)
        PointAt(0.75f, 0.25f);
    EXPECT_EQ(first->maxC, 100);
    input::Keyboard::Instance().OnKeyUp(kKeyUp);
    input::Keyboard::Instance().OnKeyDown(kKeyDown);
    // 200 frames would take off 312.5, far more than the 100 there are, so the lower limit is
    // certain to be reached.
    for (int i = 0; i < 200; ++i)
        PointAt(0.75f, 0.25f);
    EXPECT_EQ(first->maxC, 1);
    input::Keyboard::Instance().OnKeyUp(kKeyDown);

    // Alt sizes the spawn box by the pointer, Shift moves the group with it.
    modifiers.pressed.insert(input::kVkLeftAlt);
    // The box is the pointer's distance from the group's centre: (0.8, 0.3) less (0.75, 0.25) is
    // 0.05 both ways.
    PointAt(0.8f, 0.3f);
    modifiers.pressed.clear();
    EXPECT_NEAR(first->fuzzyBirth.x, 0.05f, 1e-6f);
    EXPECT_NEAR(first->fuzzyBirth.y, 0.05f, 1e-6f);
    modifiers.pressed.insert(kKeyShift);
    // The new offset is (0.25, 0.5) less the system's (0.5, 0.5). The clicks further down look for
    // the group at this new place.
    PointAt(0.25f, 0.5f);
    modifiers.pressed.clear();
    EXPECT_EQ(first->offset, math::Vec2(-0.25f, 0.0f));

    // Five more: the sixth group of the system is warned about and still made.
    for (int i = 0; i < 5; ++i)
        AddGroupAt(0.1f * float(i + 1), 0.9f);
    // Each added group pressed '1' again, so the brush is fetched anew instead of trusting the
    // older pointer.
    brush = dynamic_cast<part2d::GroupBrush*>(e.GetBrush());
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(e.GetSystem()->GetGroupCount(), 6);
    EXPECT_EQ(log.Count("You're creating a VERY VERY big particle system"), 1);

    // A plain click picks the first group under the pointer; a right click removes it.
    LeftClickAt(0.25f, 0.5f);
    EXPECT_EQ(e.selected, first);
    PointAt(0.25f, 0.5f);
    e.OnMouseUp(1, e.mousePos);
    // The removed group must not stay selected. `first` is not read after this point either, since
    // its group is gone.
    EXPECT_EQ(e.selected, nullptr);
    EXPECT_EQ(e.GetSystem()->GetGroupCount(), 5);
    // Nothing under the pointer: nothing selected, nothing removed.
    LeftClickAt(0.5f, 0.05f);
    EXPECT_EQ(e.selected, nullptr);
    // The brush is called directly here to see its return value, which the editor's OnMouseUp does
    // not show.
    EXPECT_FALSE(brush->OnRightClick(e.mousePos));
    EXPECT_EQ(e.GetSystem()->GetGroupCount(), 5);
}

TEST_F(PartEditorTest, KeysToggleTheSelectedGroupAndForcedOffsetsHoldAtZero) {
    part2d::PartEditor& e = Open();
    // Nothing to toggle without a selection.
    for (int key : {'A', 'R', 'S'})
        e.OnKeyDown(key);
    part2d::ParticleGroup* group = AddGroupAt(0.7f, 0.5f);
    ASSERT_NE(group, nullptr);
    // The starting value is remembered because the test does not assume it; additive and lockSize
    // are expected to start out false.
    const bool lockRect = group->lockRect;
    e.OnKeyDown('A');
    e.OnKeyDown('R');
    e.OnKeyDown('S');
    EXPECT_TRUE(group->additive);
    EXPECT_EQ(group->lockRect, !lockRect);
    EXPECT_TRUE(group->lockSize);

    e.OnKeyDown('F');
    ASSERT_TRUE(e.forceSingleOffset);
    modifiers.pressed.insert(kKeyShift);
    PointAt(0.9f, 0.9f);
    // Shift would move the group to (0.4, 0.4), but the forced single offset wins and holds it on
    // the system's position.
    EXPECT_EQ(group->offset, math::Vec2(0.0f, 0.0f));
    modifiers.pressed.clear();
    e.OnKeyDown('F');
    modifiers.pressed.insert(kKeyShift);
    PointAt(0.9f, 0.9f);
    // The same pointer position with the mode switched off again: 0.9 - 0.5 = 0.4.
    EXPECT_NEAR(group->offset.x, 0.4f, 1e-6f);
    EXPECT_NEAR(group->offset.y, 0.4f, 1e-6f);
}

// TAB steps the emitter 2 -> 0 -> 1 -> 2; mode 1 fills every group to MaxC once per 2 s.
TEST_F(PartEditorTest, TabCyclesTheEmitterModes) {
    part2d::PartEditor& e = Open();
    part2d::ParticleGroup* a = AddGroupAt(0.3f, 0.5f);
    part2d::ParticleGroup* b = AddGroupAt(0.7f, 0.5f);
    ASSERT_TRUE(a && b);
    // With no brush open nothing edits the groups, and both keep the MaxC of 100 that is expected
    // as the full count.
    e.SetBrush(nullptr);
    struct Step {
        int mode;
        float interval;
        // After a fresh start: (live particles per group after 1.9 s, after 2.1 s).
        int before;
        int after;
    };
    // A count of -1 means the particles are not checked for that mode. The fourth step repeats the
    // first, which shows the cycle closing.
    const Step steps[] = {{0, 0.01f, -1, -1}, {1, 2.0f, 0, 100}, {2, 0.01f, -1, -1}, {0, 0.01f, -1, -1}};
    for (const Step& s : steps) {
        e.OnKeyDown(kKeyTab);
        SCOPED_TRACE(s.mode);
        part2d::Part2DEmitter& emitter = *e.GetEmitter();
        EXPECT_EQ(emitter.mode, s.mode);
        EXPECT_FLOAT_EQ(emitter.interval, s.interval);
        if (s.before < 0)
            continue;
        // Live particles and time gathered earlier would spoil the counts, so both are cleared
        // before the two seconds are measured.
        e.GetSystem()->Reset();
        emitter.accumulator = 0.0f;
        // 1.9 s is short of the 2 s interval, so nothing may be born yet.
        emitter.Tick(1.9f);
        EXPECT_EQ(a->GetLiveCount(), s.before);
        // The total is now 2.1 s, past the interval, and both groups fill at once.
        emitter.Tick(0.2f);
        EXPECT_EQ(a->GetLiveCount(), s.after);
        EXPECT_EQ(b->GetLiveCount(), s.after);
        // The accumulator goes back to zero, and the 0.1 s beyond the interval is not carried into
        // the next round.
        EXPECT_EQ(emitter.accumulator, 0.0f);
    }
}

// A node brush is opened on a group centred at (0.5, 0.5), its nodes are clicked at the points, and
// the group is checked once the brush has finished.
struct NodeCase {
    // The name labels the case in a failure message; it has no effect on the test.
    const char* name;
    int key;
    // One click per node, in the order the brush asks for them. The last one must finish the
    // brush, so the number of clicks is part of what is tested.
    std::vector<math::Vec2> clicks;
    std::function<void(const part2d::ParticleGroup&)> check;
};

// GoogleTest finds this by argument lookup, so it has to stay in NodeCase's namespace. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const NodeCase& c, std::ostream* out) {
    *out << c.name;
}

class NodeBrushes : public PartEditorTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(NodeBrushes, FollowThePointerAndFinishWithTheLastNode) {
    const NodeCase& c = GetParam();
    part2d::PartEditor& e = Open();
    // The group sits on the system's position with a zero offset, so every value below can be
    // worked out from a click's distance to (0.5, 0.5), except for the sizes, which have anchors
    // of their own.
    part2d::ParticleGroup* group = AddGroupAt(0.5f, 0.5f);
    ASSERT_NE(group, nullptr);
    e.OnKeyDown(c.key);
    ASSERT_NE(e.GetBrush(), nullptr);
    for (const math::Vec2& at : c.clicks) {
        // A brush that closes one click too early fails here, at the click it missed, and not
        // later with a puzzling value.
        ASSERT_NE(e.GetBrush(), nullptr);
        LeftClickAt(at.x, at.y);
    }
    // The finishing click's frame closes the brush; moving on changes nothing.
    PointAt(0.95f, 0.05f);
    EXPECT_EQ(e.GetBrush(), nullptr);
    c.check(*group);
}

// Each expected number follows from the clicks. For the stretch case, a click 0.1 below the centre
// gives a stretch speed of 0.07.
INSTANTIATE_TEST_SUITE_P(
    PartNodeKinds, NodeBrushes,
    ::testing::Values(
        NodeCase{"LifespanTwoHundredthsGiveOneSecond",
                 '6',
                 {{0.52f, 0.5f}, {0.5f, 0.56f}},
                 [](const part2d::ParticleGroup& g) {
                     // Lifespans grow by 50 s per unit of distance. The first node counts
                     // sideways, 0.02 giving 1 s, and the second downwards, 0.06 giving 3 s.
                     EXPECT_NEAR(g.lifespan.x, 1.0f, 1e-4f);
                     EXPECT_NEAR(g.lifespan.y, 3.0f, 1e-4f);
                 }},
        NodeCase{"InitialForceCornersInEitherOrder",
                 '3',
                 {{0.6f, 0.7f}, {0.4f, 0.45f}},
                 [](const part2d::ParticleGroup& g) {
                     // A corner's distance from the centre is multiplied by 3: (0.1, 0.2) gives
                     // (0.3, 0.6) and (-0.1, -0.05) gives (-0.3, -0.15). The smaller of each pair
                     // goes to minSpeed, whichever corner was clicked first.
                     EXPECT_NEAR(g.minSpeed.x, -0.3f, 1e-5f);
                     EXPECT_NEAR(g.minSpeed.y, -0.15f, 1e-5f);
                     EXPECT_NEAR(g.maxSpeed.x, 0.3f, 1e-5f);
                     EXPECT_NEAR(g.maxSpeed.y, 0.6f, 1e-5f);
                     EXPECT_EQ(g.minSpeedMag, 0.0f);
                 }},
        NodeCase{"InitialForceCornersInTheOtherOrder",
                 '3',
                 {{0.4f, 0.45f}, {0.6f, 0.7f}},
                 [](const part2d::ParticleGroup& g) {
                     // The same corners the other way round. One minimum and one maximum are
                     // enough to show that the order does not matter.
                     EXPECT_NEAR(g.minSpeed.x, -0.3f, 1e-5f);
                     EXPECT_NEAR(g.maxSpeed.y, 0.6f, 1e-5f);
                 }},
        NodeCase{"SizesByAnchor",
                 '4',
                 {{0.3f, 0.2f}, {0.25f, 0.85f}, {0.75f, 0.25f}, {0.85f, 0.7f}},
                 [](const part2d::ParticleGroup& g) {
                     // Each size is the absolute distance from its node's own anchor. The anchors
                     // work out as (0.25, 0.25), (0.25, 0.75), (0.75, 0.25) and (0.75, 0.75), so
                     // the click at (0.3, 0.2) gives 0.05 both ways, although it lies above its
                     // anchor.
                     EXPECT_NEAR(g.sizeFromMin.x, 0.05f, 1e-6f);
                     EXPECT_NEAR(g.sizeFromMin.y, 0.05f, 1e-6f);
                     EXPECT_NEAR(g.sizeFromMax.y, 0.1f, 1e-6f);
                     // The third click falls exactly on its anchor, and a size of zero is
                     // accepted.
                     EXPECT_EQ(g.sizeToMin, math::Vec2(0.0f, 0.0f));
                     EXPECT_NEAR(g.sizeToMax.x, 0.1f, 1e-6f);
                     EXPECT_NEAR(g.sizeToMax.y, 0.05f, 1e-6f);
                 }},
        NodeCase{"StretchByDistance",
                 '7',
                 {{0.5f, 0.6f}},
                 [](const part2d::ParticleGroup& g) { EXPECT_NEAR(g.stretchSpeed, 0.07f, 1e-6f); }},
        NodeCase{"GravityAddsOneLinearForce", '5', {{0.5f, 0.7f}}, [](const part2d::ParticleGroup& g) {
                     // The count and the kind are asserted before the cast, which is only valid
                     // for a linear force. The click 0.2 below the centre, times 3, gives the 0.6.
                     ASSERT_EQ(g.GetForces().size(), 1u);
                     ASSERT_EQ(g.GetForces()[0]->kind, part2d::P2DForce::kLinear);
                     const auto& linear = static_cast<const part2d::P2DForceLinear&>(*g.GetForces()[0]);
                     EXPECT_NEAR(linear.force.x, 0.0f, 1e-6f);
                     EXPECT_NEAR(linear.force.y, 0.6f, 1e-5f);
                 }}));

TEST_F(PartEditorTest, NodeBrushesStepBackOnARightClickAndShowTheirValues) {
    part2d::PartEditor& e = Open();
    part2d::ParticleGroup* group = AddGroupAt(0.5f, 0.5f);
    e.OnKeyDown('6');
    auto* lifespan = dynamic_cast<part2d::LifespanBrush*>(e.GetBrush());
    ASSERT_NE(lifespan, nullptr);
    LeftClickAt(0.52f, 0.5f);
    // The label shows the value in seconds: 0.02 times 50.
    EXPECT_EQ(lifespan->GetNodeLabel(0), "Min life range 1.00");
    EXPECT_EQ(lifespan->index, 1);
    // The first right click goes back from node 1 to node 0. The second has nowhere to go and must
    // stay at 0, not fall to -1.
    EXPECT_FALSE(lifespan->OnRightClick(e.mousePos));
    EXPECT_EQ(lifespan->index, 0);
    EXPECT_FALSE(lifespan->OnRightClick(e.mousePos));
    EXPECT_EQ(lifespan->index, 0);
    // Node 0 follows the pointer again.
    PointAt(0.54f, 0.5f);
    // 0.04 times 50 is 2 s, so the earlier 1 s was not fixed by its click.
    EXPECT_NEAR(group->lifespan.x, 2.0f, 1e-4f);

    // Gravity keeps editing the group's first linear force instead of adding another.
    for (float y : {0.6f, 0.4f}) {
        e.OnKeyDown('5');
        LeftClickAt(0.5f, y);
        // One more frame lets the finished brush close before '5' is pressed again.
        PointAt(0.5f, y);
    }
    ASSERT_EQ(group->GetForces().size(), 1u);
    // The second click lies 0.1 above the centre, so the 0.3 of the first round is replaced by
    // -0.3 and not added to.
    EXPECT_NEAR(static_cast<const part2d::P2DForceLinear&>(*group->GetForces()[0]).force.y, -0.3f, 1e-5f);

    // A right click clears the speed stretch and closes the brush at once.
    e.OnKeyDown('7');
    PointAt(0.5f, 0.8f);
    EXPECT_GT(group->stretchSpeed, 0.0f);
    e.OnMouseUp(1, e.mousePos);
    // If the brush were still open, this move would set a new stretch, and the zero below would
    // fail.
    PointAt(0.5f, 0.9f);
    EXPECT_EQ(group->stretchSpeed, 0.0f);
    EXPECT_EQ(e.GetBrush(), nullptr);
}

TEST_F(PartEditorTest, TheColourRampStartsWithTheGroupsKeysAndRewritesTheLast) {
    part2d::PartEditor& e = Open();
    part2d::ParticleGroup* group = AddGroupAt(0.5f, 0.5f);
    ASSERT_NE(group, nullptr);
    // The keys are set before '0' is pressed, because the brush takes over the group's keys when
    // it opens.
    group->colorKeys = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    e.OnKeyDown('0');
    auto* ramp = dynamic_cast<part2d::ColorRampBrush*>(e.GetBrush());
    ASSERT_NE(ramp, nullptr);
    ASSERT_EQ(ramp->keys.size(), 3u);
    EXPECT_EQ(group->colorKeys.size(), 3u);

    // A change rewrites the last key only, in the brush's list and in the group alike, so the
    // number of keys stays at three.
    ramp->OnColorChanged(0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(ramp->keys[2], math::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(group->colorKeys[2], math::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(group->colorKeys[0], math::Color(1, 0, 0, 1));

    // A pick adds a key after the last one, where a change would replace it.
    ramp->OnColorPicked(0.0f, 0.0f, 0.0f, 0.5f);
    ASSERT_EQ(group->colorKeys.size(), 4u);
    // Entry 255 is the far end of the ramp and holds exactly the last key's colour. This also
    // shows that the ramp is rebuilt when a key is added.
    EXPECT_EQ(group->GetRamp()[255], math::PackColor(0.0f, 0.0f, 0.0f, 0.5f));

    // Each right click takes off the last key: four become two, and green is left at the end.
    EXPECT_FALSE(ramp->OnRightClick(e.mousePos));
    EXPECT_FALSE(ramp->OnRightClick(e.mousePos));
    EXPECT_EQ(ramp->keys.size(), 2u);
    ASSERT_EQ(group->colorKeys.size(), 2u);
    EXPECT_EQ(group->colorKeys[1], math::Color(0, 1, 0, 1));
    ramp->OnRightClick(e.mousePos);
    ramp->OnRightClick(e.mousePos);
    // Only two keys were left, so this third click meets an empty list and must do nothing.
    ramp->OnRightClick(e.mousePos);
    EXPECT_TRUE(group->colorKeys.empty());

    // An empty list takes a white key for a colour change.
    ramp->OnColorChanged(0.2f, 0.3f, 0.4f, 1.0f);
    ASSERT_EQ(ramp->keys.size(), 1u);
    EXPECT_EQ(ramp->keys[0], math::Color(1, 1, 1, 1));
    ASSERT_EQ(group->colorKeys.size(), 1u);
    EXPECT_EQ(group->colorKeys[0], math::Color(1, 1, 1, 1));
}

TEST_F(PartEditorTest, TheTextureBrushListsTheEffectSpritesAndSetsThePickedOne) {
    part2d::PartEditor& e = Open();
    e.OnKeyDown('2');
    auto* brush = dynamic_cast<part2d::SpriteSelectBrush*>(e.GetBrush());
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(e.GetPanel(), nullptr);
    EXPECT_EQ(e.GetPanel()->title, "Sprites");
    // The panel reports a picked sprite to its listener, so it has to be this brush for a pick to
    // reach the group.
    EXPECT_EQ(e.GetPanel()->listener, brush);
    // Nothing to set without a selected group.
    brush->OnSelect("twinkle");
    part2d::ParticleGroup* group = AddGroupAt(0.5f, 0.5f);
    e.OnKeyDown('2');
    // Adding the group opened the group brush in between, so the sprite brush from the start of
    // the test can no longer be used.
    brush = dynamic_cast<part2d::SpriteSelectBrush*>(e.GetBrush());
    ASSERT_NE(brush, nullptr);
    brush->OnSelect("twinkle");
    EXPECT_EQ(group->GetImage(), "twinkle");
}

class PartEditorFiles : public editor_test::WithFileDialog<PartEditorTest> {};

TEST_F(PartEditorFiles, ASystemWithoutGroupsIsNeitherWrittenNorReported) {
    testsupport::LogCapture log;
    part2d::PartEditor& e = Open();
    const std::string target = dialog.dir + "/none.p2d";
    dialog.Answer(target);
    e.OnKeyDown(kKeyF9);
    EXPECT_FALSE(fs::exists(target));
    // The temporary name is checked as well, so that a refused save leaves nothing half-written
    // behind.
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    // Having nothing to save is not a failure, so it must stay out of the log.
    EXPECT_FALSE(log.Contains("Unable to save"));

    AddGroupAt(0.5f, 0.5f);
    // The dialog still gives the same target. Only the added group differs, and this time the file
    // is written.
    e.OnKeyDown(kKeyF9);
    EXPECT_NE(dialog.Arguments().find("Save level File"), std::string::npos);
    part2d::ParticleSystem reloaded;
    ASSERT_TRUE(reloaded.Load(target));
    EXPECT_EQ(reloaded.GetGroupCount(), 1);
    // After a save the system goes by the path it was saved to.
    EXPECT_EQ(e.GetSystem()->name, target);
}

TEST_F(PartEditorFiles, LoadingAFileWithoutGroupsIsLoggedAndUndoReturnsAnEditedGroup) {
    testsupport::LogCapture log;
    part2d::PartEditor& e = Open();
    part2d::ParticleGroup* group = AddGroupAt(0.5f, 0.5f);
    ASSERT_NE(group, nullptr);
    const std::string empty = dialog.dir + "/empty.p2d";
    // The text is valid and merely has no groups, so the message comes from the empty system and
    // not from a parse error.
    std::ofstream(empty) << "Part2D = {}\n";
    dialog.Answer(empty);
    e.OnKeyDown(kKeyF10);
    EXPECT_TRUE(log.Contains("Unable to load " + empty));
    EXPECT_EQ(e.selected, group);

    // Space takes a snapshot with the group on the left; a right click snapshots it before removing.
    e.OnKeyDown(' ');
    const math::Vec2 at(0.5f, 0.5f);
    // The group brush has to be open for the right click to remove the group.
    e.OnKeyDown('1');
    PointAt(at.x, at.y);
    e.OnMouseUp(1, at);
    ASSERT_EQ(e.GetSystem()->GetGroupCount(), 0);
    modifiers.pressed.insert(kKeyCtrl);
    // The brush is dropped before the undo, since the undo replaces the system the brush was
    // working on.
    e.SetBrush(nullptr);
    e.OnKeyDown('Z');
    modifiers.pressed.clear();
    ASSERT_NE(e.GetSystem(), nullptr);
    EXPECT_EQ(e.GetSystem()->GetGroupCount(), 1);
    // The restored group is a new object, so the old selection must be cleared and not left
    // pointing at the removed one.
    EXPECT_EQ(e.selected, nullptr);
}

// The running sample ---------------------------------------------------------------------------------

// The sample content seen through links, with a copy of its effects folder: the editor overwrites the
// win effect's file there, never in the build (a file saved through a link is saved where it leads).
class ContentCopy {
public:
    ContentCopy() {
        // The process id keeps test processes that run side by side out of each other's folder.
        root = fs::path(testing::TempDir()) / ("part_content_" + std::to_string(::getpid()));
        // A run that was killed may have left a folder with the same id, and creating links over
        // old ones would fail.
        fs::remove_all(root);
        fs::create_directories(root);
        const fs::path built = fs::path(ENGINE_BINARY_DIR) / "content";
        for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
            const fs::path name = entry.path().filename();
            if (name != "effects") {
                fs::create_symlink(entry.path(), root / name);
                continue;
            }
            fs::create_directories(root / name);
            for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
                // Only plain files are copied. Subfolders are linked, so anything saved inside one
                // of them would still reach the build.
                if (file.is_regular_file())
                    fs::copy_file(file.path(), root / name / file.path().filename());
                else
                    fs::create_symlink(file.path(), root / name / file.path().filename());
            }
        }
    }
    ~ContentCopy() {
        std::error_code error;
        // remove_all deletes the links themselves and does not follow them, so the built content
        // stays. The error code keeps the destructor from throwing.
        fs::remove_all(root, error);
    }
    // A second copy would delete the folder while the first still needed it.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    fs::path root;
};

class ParticleEditorInGame : public harness::InGameTest {
protected:
    // The mini-game was made with a pointer to the room, so it goes first, and both go before the
    // application is shut down.
    void TearDown() override {
        game.reset();
        fxRoom.reset();
        InGameTest::TearDown();
    }
    // Down and up each get a frame of their own, so the game sees a full press.
    void Key(int code) {
        harness->KeyDown(code);
        harness->Frames(1);
        harness->KeyUp(code);
        harness->Frames(1);
    }
    // The room of the developer profile, on the content copy.
    hom::HOMRoom* EnterRm001() {
        harness::AppHarness::Options options;
        options.contentDir = content.root.string();
        // The order of the tests matters: the profile store is only asked for after a successful
        // start. A null result tells the caller that any of the steps failed.
        if (!harness->Start(options) || !HOMGameRMS::Instance() ||
            !HOMGameRMS::Instance()->AddProfile(MORVApp::kCheatProfile, "english", ""))
            return nullptr;
        return EnterPlayAndRoom("rm001");
    }
    // The game's win effect as a won mini-game starts it; the first group of its first system.
    std::unique_ptr<part2d::ParticleGroup> WinEffectGroup() {
        fxRoom = std::make_unique<hom::HOMRoom>();
        auto* background = new hom::HOMItem(fxRoom.get());
        background->name = "bg";
        background->size = math::Vec2(1.0f, 1.0f);
        fxRoom->items.Add(background);
        game = std::make_unique<hom::HOMMinigameBase>(fxRoom.get());
        // The copy belongs to no system, so it can outlive the effect it is taken from.
        auto copy = std::make_unique<part2d::ParticleGroup>(nullptr);
        {
            // The inner block ends the effect before the mini-game it points to is freed.
            MORVMinigameWinFX fx(game.get(), "winfx_gold");
            fx.Init();
            // This has to be an EXPECT, because an ASSERT returns without a value and would not
            // compile here. If the effect has no systems, the caller gets an untouched group and
            // its own checks fail.
            EXPECT_FALSE(fx.GetSystems().empty());
            if (!fx.GetSystems().empty() && fx.GetSystems()[0]->GetGroupCount() > 0)
                fx.GetSystems()[0]->GetGroup(0)->CopyTo(*copy);
        }
        game.reset();
        fxRoom.reset();
        return copy;
    }

    // The copy is made with the fixture, before any start, so the folder is complete when the
    // application is given its path.
    ContentCopy content;
    std::unique_ptr<hom::HOMRoom> fxRoom;
    std::unique_ptr<hom::HOMMinigameBase> game;
};

// Values that went through the text file are compared with a small tolerance; names, flags and
// counts have to match exactly.
void ExpectSameGroup(const part2d::ParticleGroup& a, const part2d::ParticleGroup& b) {
    EXPECT_EQ(a.GetImage(), b.GetImage());
    EXPECT_EQ(a.maxC, b.maxC);
    EXPECT_EQ(a.additive, b.additive);
    EXPECT_EQ(a.lockRect, b.lockRect);
    EXPECT_EQ(a.lockSize, b.lockSize);
    for (auto [x, y] : {std::pair{a.fuzzyBirth, b.fuzzyBirth},
                        {a.sizeFromMin, b.sizeFromMin},
                        {a.sizeFromMax, b.sizeFromMax},
                        {a.sizeToMin, b.sizeToMin},
                        {a.sizeToMax, b.sizeToMax},
                        {a.lifespan, b.lifespan},
                        {a.minSpeed, b.minSpeed},
                        {a.maxSpeed, b.maxSpeed},
                        {a.offset, b.offset}}) {
        EXPECT_NEAR(x.x, y.x, 1e-5f);
        EXPECT_NEAR(x.y, y.y, 1e-5f);
    }
    EXPECT_NEAR(a.stretchSpeed, b.stretchSpeed, 1e-5f);
    EXPECT_NEAR(a.genRate, b.genRate, 1e-5f);
    // Asserted, because the loop below uses one index for both lists.
    ASSERT_EQ(a.colorKeys.size(), b.colorKeys.size());
    for (size_t i = 0; i < a.colorKeys.size(); ++i) {
        EXPECT_NEAR(a.colorKeys[i].r, b.colorKeys[i].r, 1e-5f);
        EXPECT_NEAR(a.colorKeys[i].a, b.colorKeys[i].a, 1e-5f);
    }
    // Only the number of forces is compared here, not their values.
    ASSERT_EQ(a.GetForces().size(), b.GetForces().size());
}

TEST_F(ParticleEditorInGame, F3EditsTheWinEffectAndTheGameTakesTheSavedFile) {
    editor_test::DialogStandIn dialog;
    ASSERT_NE(EnterRm001(), nullptr);
    // The game has used the win effect before: its system is in the particle cache.
    const std::unique_ptr<part2d::ParticleGroup> before = WinEffectGroup();
    EXPECT_TRUE(before->additive);
    EXPECT_FLOAT_EQ(before->lifespan.x, 0.5f);

    Key(kKeyF3);
    part2d::PartEditor* e = part2d::PartEditor::Instance;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetSystem()->GetGroupCount(), 0);
    EXPECT_EQ(e->GetSystem()->position, math::Vec2(0.5f, 0.5f));

    dialog.Answer("effects/winfx_gold.p2d");
    Key(kKeyF10);
    EXPECT_NE(dialog.Arguments().find("Load level File"), std::string::npos);
    ASSERT_EQ(e->GetSystem()->GetGroupCount(), 1);
    // The reference stays good for the rest of the test because no other system is loaded after
    // this point.
    part2d::ParticleGroup& group = *e->GetSystem()->GetGroup(0);
    EXPECT_EQ(group.GetImage(), "img/circle.png");

    // Select the group, make it plain-blended, give it lifespans of 3.125 to 6.25 s and gravity.
    Key('1');
    Click(0.5f, 0.5f);
    ASSERT_EQ(e->selected, &group);
    Key('A');
    Key('6');
    // 0.0625 times 50 is 3.125 s, and the next click's 0.125 gives 6.25 s. Such fractions are
    // exact in binary, which keeps the saved text the same from run to run.
    Click(0.5625f, 0.5f);
    Click(0.5f, 0.625f);
    Key('5');
    Click(0.5f, 0.75f);
    // The last click only finishes the brush; it is gone after the next frame.
    harness->Frames(2);
    EXPECT_EQ(e->GetBrush(), nullptr);
    // The colour ramp opens on the group's three keys and draws; Space leaves them as they were.
    Key('0');
    ASSERT_NE(dynamic_cast<part2d::ColorRampBrush*>(e->GetBrush()), nullptr);
    EXPECT_EQ(static_cast<part2d::ColorRampBrush*>(e->GetBrush())->keys.size(), 3u);
    harness->Frames(2);
    Key(' ');
    EXPECT_FALSE(group.additive);
    EXPECT_FLOAT_EQ(group.lifespan.x, 3.125f);
    EXPECT_FLOAT_EQ(group.lifespan.y, 6.25f);

    dialog.Answer("effects/winfx_gold.p2d");
    Key(kKeyF9);
    const fs::path saved = content.root / "effects/winfx_gold.p2d";
    // A link here would mean that the save had gone to the built content.
    ASSERT_FALSE(fs::is_symlink(saved));
    // Compared character for character, so a change in number format or field order shows up as
    // well.
    EXPECT_EQ(editor_test::ReadAll(saved.string()),
              editor_test::ReadAll(std::string(ENGINE_TEST_DATA) + "/editor/winfx_gold_edited.p2d"));
    part2d::ParticleSystem reloaded;
    ASSERT_TRUE(reloaded.Load(saved.string()));
    ASSERT_EQ(reloaded.GetGroupCount(), 1);
    ExpectSameGroup(*reloaded.GetGroup(0), group);

    // The next win effect is the edited one.
    const std::unique_ptr<part2d::ParticleGroup> after = WinEffectGroup();
    // The unedited effect was additive and the edited group is not, so a system still held in the
    // cache could not pass this.
    ExpectSameGroup(*after, group);

    Key(kKeyF3);
    EXPECT_EQ(part2d::PartEditor::Instance, nullptr);
}

} // namespace
