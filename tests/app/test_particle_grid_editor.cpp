// The particle-grid editor: lines drawn in continuous and discrete mode and deleted near the pointer,
// delay, progress and spawn-rate limits, the grid list keys, particle systems chosen through the file
// dialog, loads that fail and undo; and a scripted F5 run in the running sample saved through the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "editor/editor_panel.h"
#include "editor/vfx_part_grid_editor.h"
#include "editor_test_support.h"
#include "foundation/file_test_support.h"
#include "foundation/frame_timer.h"
#include "foundation/keyboard.h"
#include "foundation/screen_values.h"
#include "graphics/debug_draw.h"
#include "graphics/game_script.h"
#include "scene/part2d_cache.h"
#include "scene/vfx_partgrid.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
// This is the plain Ctrl code, sent as a key press to switch the line mode. The undo further down
// uses the left Ctrl code in the modifier host instead.
constexpr int kKeyCtrl = 17;
constexpr int kKeyNumpadPlus = 107;
constexpr int kKeyNumpadMinus = 109;
constexpr int kKeyF5 = 116;
constexpr int kKeyF9 = 120;
constexpr int kKeyF10 = 121;
constexpr float kFrame = 1.0f / 64.0f;

using Line = std::pair<math::Vec2, math::Vec2>;

// Keeps only the end points, in drawing order, so lines can be compared without their other
// fields.
std::vector<Line> LinesOf(const vfx::VFXPartGrid& grid) {
    std::vector<Line> lines;
    for (const vfx::VFXPartGrid::Line& l : grid.lines)
        lines.emplace_back(l.from, l.to);
    return lines;
}

// The editor works on a grid set that belongs to the fixture, so the tests can look at the result
// in the set and at the editor's state side by side.
class GridEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/grid_editorXXXXXX";
        folder = mkdtemp(pattern);
        // Opening the editor writes a first snapshot, so the folder has to be set before the
        // editor is made.
        editor::SetSnapshotFolder(folder);
        editor::Snapshots() = editor::SnapshotState();
        screen::SetScreenSize(1024, 768);
        // No application is running to advance the frame timer, so it is given the same step that
        // Update gets.
        util::FrameTimer::Instance().dt = kFrame;
        editor = std::make_unique<vfx::VFXPartGridEditor>(&set);
    }
    void TearDown() override {
        // The editor points at grids of the set, so it has to go before the set is cleared.
        editor.reset();
        set.Clear();
        dd::DebugDraw::Instance().Flush();
        input::Keyboard::ResetForTests();
        util::FrameTimer::ResetForTests();
        part2d::Part2DCache::ResetForTests();
        editor::SetSnapshotFolder("");
        editor::Snapshots() = editor::SnapshotState();
        ui::UIManager::ResetForTests();
        std::error_code error;
        fs::remove_all(folder, error);
    }

    void Click(const math::Vec2& at, int button = 0) {
        // The frame runs with the pointer already in place, and then the button is released there.
        // Button 1 is the right one.
        editor->mousePos = at;
        editor->Update(kFrame);
        editor->OnMouseUp(button, at);
    }
    // The key is held in the keyboard state and not sent as a key event. The time is cut to whole
    // frames: 0.25 s makes 16.
    void Hold(int key, float seconds) {
        input::Keyboard::Instance().OnKeyDown(key);
        for (int i = 0; i < int(seconds * 64.0f); ++i)
            editor->Update(kFrame);
        input::Keyboard::Instance().OnKeyUp(key);
    }
    // Looked up on each call, because adding, deleting, undoing or loading can put another grid in
    // place.
    vfx::VFXPartGrid& Current() { return *editor->GetCurrentGrid(); }

    std::string folder;
    editor_test::ModifierHost modifiers;
    // Declared before the editor, so that it is destroyed after it.
    vfx::VFXGridSet set;
    std::unique_ptr<vfx::VFXPartGridEditor> editor;
};

TEST_F(GridEditorTest, OpensOnTheSetsFirstGridOrMakesOne) {
    // The set was empty when the editor opened, so this one grid is the editor's own doing.
    ASSERT_EQ(set.GetGridCount(), 1);
    EXPECT_EQ(editor->GetCurrentGrid(), set.GetGrid(0));
    EXPECT_EQ(editor->GetCurrentIndex(), 0);
    EXPECT_EQ(editor->fileFolder, "effects");
    EXPECT_EQ(editor::Snapshots().baseName, "Part Grid");
    ASSERT_EQ(editor->GetBrushTable().size(), 2u);
    EXPECT_EQ(editor->GetBrushTable()[0].name, "NewGrid");
    EXPECT_EQ(editor->GetBrushTable()[0].key, '1');
    EXPECT_EQ(editor->GetBrushTable()[1].name, "SetSprite");
    EXPECT_EQ(editor->GetBrushTable()[1].key, '2');
    // The opening snapshot is there to undo back to.
    EXPECT_TRUE(fs::exists(folder + "/autosave/Part Grid_000"));
    editor->Update(kFrame);
    EXPECT_TRUE(set.GetGrid(0)->selected);
    // With continuous spawning off, the set gets -1 in place of a rate.
    EXPECT_EQ(set.spawnContinuousC, -1);
}

struct ClickCase {
    const char* name;
    bool discrete;
    std::vector<Line> lines;
    bool openLine; // a line is started from the last click
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class GridClicks : public GridEditorTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(GridClicks, ThreeClicksMakeTheChainOrOneLine) {
    const ClickCase& c = GetParam();
    // The first two points lie on a level line and the last two on an upright one, so a wrongly
    // joined pair shows at once.
    const math::Vec2 p(0.2f, 0.2f), q(0.5f, 0.2f), s(0.5f, 0.6f);
    editor->OnKeyDown('1');
    auto* brush = dynamic_cast<vfx::VFXPartGridBrush*>(editor->GetBrush());
    ASSERT_NE(brush, nullptr);
    if (c.discrete)
        editor->OnKeyDown(kKeyCtrl);
    // In continuous mode the second click ends p-q and starts the next line at q, so the third
    // adds q-s. In discrete mode the second click only ends the line, and the third starts a new
    // one at s that has no end yet.
    for (const math::Vec2& at : {p, q, s})
        Click(at);
    EXPECT_EQ(LinesOf(Current()), c.lines);
    // startPending is true while the next click would start a line, so it is the opposite of an
    // open line.
    EXPECT_EQ(brush->startPending, !c.openLine);
    EXPECT_EQ(brush->lastPoint, s);
}

INSTANTIATE_TEST_SUITE_P(
    GridLineModes, GridClicks,
    ::testing::Values(
        ClickCase{"Continuous", false, {{{0.2f, 0.2f}, {0.5f, 0.2f}}, {{0.5f, 0.2f}, {0.5f, 0.6f}}}, true},
        ClickCase{"Discrete", true, {{{0.2f, 0.2f}, {0.5f, 0.2f}}}, true}));

TEST_F(GridEditorTest, ARightClickDeletesTheLinesNearItOrDropsTheOpenLine) {
    editor->OnKeyDown('1');
    auto* brush = dynamic_cast<vfx::VFXPartGridBrush*>(editor->GetBrush());
    ASSERT_NE(brush, nullptr);
    // The far line is drawn in discrete mode so that it does not join the chain drawn after it.
    // The second Ctrl press goes back to continuous mode.
    editor->OnKeyDown(kKeyCtrl);
    Click({0.1f, 0.9f});
    Click({0.3f, 0.9f});
    editor->OnKeyDown(kKeyCtrl);
    for (const math::Vec2& at : {math::Vec2(0.2f, 0.2f), math::Vec2(0.5f, 0.2f), math::Vec2(0.5f, 0.6f)})
        Click(at);
    ASSERT_EQ(Current().lines.size(), 3u);
    // The chain is still open at its last point, which the first right click needs.
    ASSERT_FALSE(brush->startPending);

    // With a line open, a right click only gives that line up, and the finished lines stay even if
    // it is near one.
    Click({0.9f, 0.5f}, 1);
    EXPECT_TRUE(brush->startPending);
    EXPECT_EQ(Current().lines.size(), 3u);
    // Five pixels off the corner: both lines that meet there go, the far one stays.
    Click({0.5f, 0.2f + 5.0f / 768.0f}, 1);
    ASSERT_EQ(Current().lines.size(), 1u);
    EXPECT_EQ(Current().lines[0].from, math::Vec2(0.1f, 0.9f));
    // A line's share is worked out again after a deletion, and the only line left has all of it.
    EXPECT_FLOAT_EQ(Current().lines[0].share, 1.0f);

    // Undo brings them back, and the editor is on one of the set's grids again.
    editor->SetBrush(nullptr);
    modifiers.pressed.insert(input::kVkLeftControl);
    editor->OnKeyDown('Z');
    modifiers.pressed.clear();
    // The undo may have replaced the grids, so they are looked up again and no older pointer is
    // used.
    ASSERT_EQ(set.GetGridCount(), 1);
    EXPECT_EQ(editor->GetCurrentGrid(), set.GetGrid(0));
    EXPECT_EQ(Current().lines.size(), 3u);
}

// A key held on the line brush: Up and Down the progress (0.5 to 20 s), Left and Right the delay
// (0 to 20 s), ten seconds a second.
struct HoldCase {
    int key;
    float from;
    float seconds;
    // Chooses the counter that is watched: the delay if true, the progress if false.
    bool delay;
    float to;
};

void PrintTo(const HoldCase& c, std::ostream* out) {
    *out << "key " << c.key << " for " << c.seconds << " s from " << c.from;
}

class GridTimings : public GridEditorTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(GridTimings, HeldArrowsStayInsideTheirLimits) {
    const HoldCase& c = GetParam();
    editor->OnKeyDown('1');
    math::Counter& counter = c.delay ? Current().delay : Current().progress;
    // Both parts start at the same value, so the check on the remaining time does not depend on
    // what the grid had before.
    counter.duration = counter.remaining = c.from;
    Hold(c.key, c.seconds);
    // Half a second is 32 frames of 10 / 64 each, 5 in all, so 10 becomes 15. From 10, 2.5 s would
    // reach 35 and stops at 20, and 2 s down would reach -10 and stops at 0.5. The delay may go
    // all the way down to 0.
    EXPECT_NEAR(counter.duration, c.to, 1e-4f);
    // Set again every frame the key is held; the running set has taken one frame off since.
    EXPECT_NEAR(counter.remaining, counter.duration, kFrame + 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(GridHeldKeys, GridTimings,
                         ::testing::Values(HoldCase{kKeyUp, 10.0f, 0.5f, false, 15.0f},
                                           HoldCase{kKeyUp, 10.0f, 2.5f, false, 20.0f},
                                           HoldCase{kKeyDown, 10.0f, 2.0f, false, 0.5f},
                                           HoldCase{kKeyRight, 0.0f, 3.0f, true, 20.0f},
                                           HoldCase{kKeyLeft, 5.0f, 1.0f, true, 0.0f}));

TEST_F(GridEditorTest, TheSpawnRateStaysBetweenMinusOneAndThreeHundred) {
    editor->OnKeyDown('C');
    ASSERT_TRUE(editor->continuous);
    // Close enough to the limit that 16 frames are sure to pass it.
    editor->spawnRate = 299.0f;
    Hold(kKeyUp, 0.25f);
    EXPECT_FLOAT_EQ(editor->spawnRate, 300.0f);
    EXPECT_EQ(set.spawnContinuousC, 300);
    // Going down, the rate passes zero and stops at -1, the same value the set has when continuous
    // spawning is off.
    editor->spawnRate = 0.5f;
    Hold(kKeyDown, 0.25f);
    EXPECT_FLOAT_EQ(editor->spawnRate, -1.0f);
    EXPECT_EQ(set.spawnContinuousC, -1);
    editor->spawnRate = 42.9f;
    editor->Update(kFrame);
    // The editor keeps the fraction, while the set gets a whole number that is cut off and not
    // rounded.
    EXPECT_EQ(set.spawnContinuousC, 42);
    editor->OnKeyDown('C');
    editor->Update(kFrame);
    // Switching off changes what the set is told but not the editor's own rate, which is still
    // 42.9 below.
    EXPECT_EQ(set.spawnContinuousC, -1);
    // Off: the arrows leave the rate alone.
    Hold(kKeyUp, 0.25f);
    EXPECT_FLOAT_EQ(editor->spawnRate, 42.9f);
}

TEST_F(GridEditorTest, TheListKeysWrapAroundAndDeleteKeepsOneGrid) {
    // Each '0' adds a grid and moves to it, so two presses leave three grids with the last one
    // current.
    editor->OnKeyDown('0');
    editor->OnKeyDown('0');
    ASSERT_EQ(set.GetGridCount(), 3);
    EXPECT_EQ(editor->GetCurrentIndex(), 2);
    struct Step {
        int key;
        int index;
        int count;
        bool dropsBrush;
    };
    // Changing grids drops the brush; Delete on the last grid does nothing at all.
    for (const Step& s :
         {Step{kKeyNumpadPlus, 0, 3, true}, Step{kKeyNumpadMinus, 2, 3, true},
          Step{kKeyNumpadMinus, 1, 3, true}, Step{kKeyDelete, 0, 2, true}, Step{kKeyNumpadPlus, 1, 2, true},
          Step{kKeyDelete, 0, 1, true}, Step{kKeyDelete, 0, 1, false}}) {
        SCOPED_TRACE(s.key);
        // The line brush is opened before every step, since otherwise there would be nothing to
        // see dropped.
        editor->OnKeyDown('1');
        editor->OnKeyDown(s.key);
        EXPECT_EQ(editor->GetCurrentIndex(), s.index);
        EXPECT_EQ(set.GetGridCount(), s.count);
        // The index and the grid pointer are kept apart in the editor and have to agree after each
        // change.
        EXPECT_EQ(editor->GetCurrentGrid(), set.GetGrid(s.index));
        EXPECT_EQ(editor->GetBrush() == nullptr, s.dropsBrush);
    }
}

TEST_F(GridEditorTest, EightCopiesTheCurrentGridsTimingsToAllAndRestartsThem) {
    editor->OnKeyDown('0');
    vfx::VFXPartGrid& first = *set.GetGrid(0);
    vfx::VFXPartGrid& second = *set.GetGrid(1);
    // The new grid is the current one. Its counters are set part-way through, 1 of 4 s and 0.5 of
    // 2 s left, so full counters afterwards prove a restart and not a plain copy.
    second.progress = math::Counter(4.0f, 1.0f);
    second.delay = math::Counter(2.0f, 0.5f);
    first.progress.remaining = 3.0f;
    editor->OnKeyDown('8');
    for (vfx::VFXPartGrid* grid : {&first, &second}) {
        EXPECT_FLOAT_EQ(grid->progress.duration, 4.0f);
        EXPECT_FLOAT_EQ(grid->progress.remaining, 4.0f);
        EXPECT_FLOAT_EQ(grid->delay.duration, 2.0f);
        EXPECT_FLOAT_EQ(grid->delay.remaining, 2.0f);
    }
    // The set was looping before this press, so one press turns it off.
    editor->OnKeyDown('L');
    EXPECT_FALSE(set.looping);
}

TEST_F(GridEditorTest, TheSpriteBrushSetsOrClearsTheCurrentGridsSprite) {
    editor->OnKeyDown('2');
    auto* brush = dynamic_cast<vfx::VFXPartGridSpriteBrush*>(editor->GetBrush());
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(editor->GetPanel(), nullptr);
    EXPECT_EQ(editor->GetPanel()->title, "Sprites");
    brush->OnSelect("twinkle");
    EXPECT_EQ(Current().spriteName, "twinkle");
    // The pick sets the sprite at once, but the brush only closes in the next frame.
    editor->Update(kFrame);
    EXPECT_EQ(editor->GetBrush(), nullptr);

    editor->OnKeyDown('2');
    ASSERT_NE(editor->GetPanel(), nullptr);
    // A right click takes the sprite off the grid. The panel closes with the click, the brush one
    // frame later.
    Click({0.5f, 0.5f}, 1);
    EXPECT_EQ(Current().spriteName, "");
    EXPECT_EQ(editor->GetPanel(), nullptr);
    editor->Update(kFrame);
    EXPECT_EQ(editor->GetBrush(), nullptr);
}

struct NameCase {
    const char* path;
    const char* name;
};

class GridSystemNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(GridSystemNames, KeepTheLastFolderAndTheFile) {
    // Called on the class without an editor, as the name depends on the path alone. A path with no
    // folder is kept as it is.
    EXPECT_EQ(vfx::VFXPartGridEditor::SystemNameFor(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(GridChosenFiles, GridSystemNames,
                         ::testing::Values(NameCase{"/home/dev/game/effects/fire.p2d", "effects/fire.p2d"},
                                           NameCase{"effects/fire.p2d", "effects/fire.p2d"},
                                           NameCase{"/effects/fire.p2d", "effects/fire.p2d"},
                                           NameCase{"fire.p2d", "fire.p2d"}));

class GridEditorFiles : public editor_test::WithFileDialog<GridEditorTest> {};

TEST_F(GridEditorFiles, NineTakesTheChosenSystemByItsFolderAndName) {
    // An empty answer is a cancelled dialog, and "a.p" is too short to be a system file. Neither
    // may change the grid.
    for (const char* answer : {"", "a.p"}) {
        dialog.Answer(answer);
        editor->OnKeyDown('9');
        EXPECT_EQ(Current().systemName, "");
    }
    // No such file is ever made, so the name is taken from the path without opening anything.
    dialog.Answer(folder + "/deep/effects/fire.p2d");
    editor->OnKeyDown('9');
    EXPECT_EQ(Current().systemName, "effects/fire.p2d");
    const std::string arguments = dialog.Arguments();
    EXPECT_NE(arguments.find("Select Particle system"), std::string::npos);
    EXPECT_NE(arguments.find("effects"), std::string::npos);
}

TEST_F(GridEditorFiles, ADamagedFileIsLoggedAndKeepsTheSet) {
    testsupport::LogCapture log;
    editor->OnKeyDown('0');
    // The line marks the second grid, so a set that was emptied or rebuilt by a failed load would
    // be noticed.
    set.GetGrid(1)->AddLine({0.1f, 0.1f}, {0.2f, 0.2f}, false);
    const std::string damaged = dialog.dir + "/damaged.lua";
    // The table is cut off in the middle, so the script cannot be parsed.
    std::ofstream(damaged) << "SFXGridData = { Looping = \n";
    for (const std::string& path : {damaged, dialog.dir + "/missing.lua"}) {
        dialog.Answer(path);
        editor->OnKeyDown(kKeyF10);
        EXPECT_TRUE(log.Contains("Unable to load " + path));
        ASSERT_EQ(set.GetGridCount(), 2);
        EXPECT_EQ(set.GetGrid(1)->lines.size(), 1u);
        // The editor also stays on the grid it was on and does not jump back to the first.
        EXPECT_EQ(editor->GetCurrentGrid(), set.GetGrid(1));
    }

    // A good file: the editor goes to its first grid; one without grids gets a grid to edit.
    const std::string good = dialog.dir + "/good.lua";
    std::ofstream(good) << "SFXGridData = { Looping = 0, SpawnContinuousC = -1 }\n"
                           "SFXGrid = { { ParticleSystem = \"\", Delay = 1, Progress = 3, Lines = {} },\n"
                           "            { ParticleSystem = \"\", Delay = 2, Progress = 4, Lines = {} } }\n";
    dialog.Answer(good);
    editor->OnKeyDown(kKeyF10);
    ASSERT_EQ(set.GetGridCount(), 2);
    EXPECT_EQ(editor->GetCurrentGrid(), set.GetGrid(0));
    EXPECT_EQ(editor->GetCurrentIndex(), 0);
    // 3 is the first grid's progress; the second one has 4.
    EXPECT_FLOAT_EQ(Current().progress.duration, 3.0f);
    const std::string none = dialog.dir + "/none.lua";
    // The file loads well but lists no grids, so the one found below was added by the editor.
    std::ofstream(none) << "SFXGridData = { Looping = 1 }\n";
    dialog.Answer(none);
    editor->OnKeyDown(kKeyF10);
    ASSERT_EQ(set.GetGridCount(), 1);
    EXPECT_EQ(editor->GetCurrentGrid(), set.GetGrid(0));
}

// The running sample ---------------------------------------------------------------------------------

class GridEditorInGame : public harness::InGameTest {
protected:
    // The press and the release each get a frame, as the game would see them from a player.
    void Key(int code) {
        harness->KeyDown(code);
        harness->Frames(1);
        harness->KeyUp(code);
        harness->Frames(1);
    }
};

TEST_F(GridEditorInGame, F5DrawsGridsAndSavesThemThroughTheDialog) {
    editor_test::DialogStandIn dialog;
    ASSERT_NE(EnterRoomAsPlayer("rm001", MORVApp::kCheatProfile), nullptr);
    Key(kKeyF5);
    // The game hands the editor out under a more general type, so the cast also checks that F5
    // opened the right one.
    auto* e = dynamic_cast<vfx::VFXPartGridEditor*>(Play()->GetGridEditor());
    ASSERT_NE(e, nullptr);
    vfx::VFXGridSet* set = e->GetGridSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetGridCount(), 1);

    // A chain of two lines on the first grid, one second of delay, then a single line on a second grid.
    Key('1');
    Click(0.25f, 0.25f);
    Click(0.5f, 0.25f);
    Click(0.5f, 0.5f);
    harness->KeyDown(kKeyRight);
    // Held for a few frames only to show that the arrow reaches the editor in the running game.
    harness->Frames(6);
    harness->KeyUp(kKeyRight);
    harness->Frames(1);
    EXPECT_GT(set->GetGrid(0)->delay.duration, 0.0f);
    // An exact second replaces whatever the held key added, so the saved file can be compared with
    // a stored one.
    set->GetGrid(0)->delay.duration = set->GetGrid(0)->delay.remaining = 1.0f;
    Key('0');
    Key('1');
    // Ctrl switches to discrete lines, so the three clicks make one line and leave the third point
    // open. That open point must not be saved as a line.
    Key(kKeyCtrl);
    Click(0.25f, 0.625f);
    Click(0.75f, 0.625f);
    Click(0.75f, 0.375f);
    // C is the editor's here, not the developer key of the chapter list.
    const int chapterListOpened = MORVChapterCheat::Instance().GetOpenCount();
    Key('L');
    Key('C');
    // The count is compared with the one from before the key, so openings earlier in the session
    // do not matter.
    EXPECT_EQ(MORVChapterCheat::Instance().GetOpenCount(), chapterListOpened);
    ASSERT_EQ(set->GetGridCount(), 2);
    EXPECT_EQ(set->GetGrid(0)->lines.size(), 2u);
    EXPECT_EQ(set->GetGrid(1)->lines.size(), 1u);

    const std::string saved = dialog.dir + "/grid_edited.lua";
    dialog.Answer(saved);
    Key(kKeyF9);
    // The dialog has to start in the effects folder below the working directory.
    EXPECT_NE(dialog.Arguments().find("--filename=" + std::filesystem::current_path().string() + "/effects/"),
              std::string::npos);
    // The whole text is compared, so the format is checked along with the values.
    EXPECT_EQ(editor_test::ReadAll(saved),
              editor_test::ReadAll(std::string(ENGINE_TEST_DATA) + "/editor/grid_edited.lua"));
    // Loading into a fresh set shows that the file is complete by itself, with nothing left over
    // from the edited set.
    vfx::VFXGridSet reloaded;
    ASSERT_TRUE(reloaded.Load(saved));
    EXPECT_EQ(reloaded.looping, set->looping);
    EXPECT_EQ(reloaded.spawnContinuousC, set->spawnContinuousC);
    ASSERT_EQ(reloaded.GetGridCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(reloaded.GetGrid(i)->delay.duration, set->GetGrid(i)->delay.duration);
        EXPECT_FLOAT_EQ(reloaded.GetGrid(i)->progress.duration, set->GetGrid(i)->progress.duration);
        // End points are compared exactly: the coordinates used are fractions such as 0.25 and
        // 0.625, which survive the way through text.
        EXPECT_EQ(LinesOf(*reloaded.GetGrid(i)), LinesOf(*set->GetGrid(i)));
    }

    // The key that opened the editor closes it as well, and the game must then hold no grid
    // editor.
    Key(kKeyF5);
    EXPECT_EQ(Play()->GetGridEditor(), nullptr);
}

} // namespace
