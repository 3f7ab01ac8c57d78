// The editors' shared frame: the order in which a key is offered, the undo history of snapshot files,
// grid snapping, and saving and loading through the file dialog.
#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "editor/editor_main.h"
#include "editor/editor_panel.h"
#include "editor_test_support.h"
#include "foundation/file_io.h"
#include "foundation/file_test_support.h"
#include "foundation/screen_values.h"
#include "foundation/state_cache.h"
#include "graphics/game_script.h"
#include "ui/ui_manager.h"
#include "ui/ui_textbox.h"
#include "ui/ui_widget.h"

namespace {

constexpr int kKeyCtrl = input::kVkLeftControl;
// The numbers are Windows virtual-key codes, in which a letter has the code of its uppercase ASCII
// character and F9 and F10 are 120 and 121.
constexpr int kKeyH = 72;
constexpr int kKeyG = 71;
constexpr int kKeyQ = 81;
constexpr int kKeyX = 88;
constexpr int kKeyZ = 90;
constexpr int kKeyF9 = 120;
constexpr int kKeyF10 = 121;

// An edited object that is one number, written as text.
class Number : public editor::GameBase {
public:
    bool Save(const std::string& path) override {
        // A refused save returns before the stream is opened, so it neither creates nor empties
        // the file at the path.
        if (failSave)
            return false;
        std::ofstream(path) << value;
        return true;
    }
    bool Load(const std::string& path) override {
        std::ifstream in(path);
        int read = 0;
        // The number is read into a local first, so text that is no number leaves value as it was.
        if (!(in >> read))
            return false;
        value = read;
        return true;
    }
    bool Reset() override {
        value = 0;
        return true;
    }

    int value = 0;
    bool failSave = false;
};

// Notes each key it is offered in the shared trace and takes only the keys in its set. The trace
// belongs to the test and must outlive the brush.
class TraceBrush : public editor::EditorBrush {
public:
    TraceBrush(editor::EditorMain* editor, std::string* trace, std::set<int> takes)
        : EditorBrush(editor), trace(trace), takes(std::move(takes)) {}
    void Render(const math::Vec2&, float) override {}
    bool OnKey(int key) override {
        *trace += "brush ";
        return takes.count(key) != 0;
    }

    std::string* trace;
    std::set<int> takes;
};

// Notes each key it receives. The two flags are its answers to the editor: consumes keeps the key
// from going on to the editor, and ignoresKeys has the sub-editor passed over without being
// called.
class TraceSub : public editor::SubEditor {
public:
    TraceSub(editor::EditorMain* parent, std::string* trace, bool consumes, bool ignoresKeys)
        : SubEditor(parent, nullptr), trace(trace), consumes(consumes), ignoresKeys(ignoresKeys) {}
    void OnKeyDown(int) override { *trace += "sub "; }
    bool ConsumesInput() override { return consumes; }
    bool IgnoresKeys() override { return ignoresKeys; }

    std::string* trace;
    bool consumes;
    bool ignoresKeys;
};

class TraceEditor : public editor::EditorMain {
public:
    TraceEditor(editor::GameBase* edited, std::string* trace) : EditorMain(edited), trace(trace) {
        // Registers a brush that Q picks. The lambda captures the constructor's trace pointer by
        // value, so it does not depend on this object's field, and the brush it makes takes no
        // keys.
        AddBrush("quill", kKeyQ, [trace](editor::EditorMain* editor) {
            return new TraceBrush(editor, trace, {});
        });
    }
    bool OnEditorKey(int key) override {
        *trace += "editor ";
        // Returning true ends the routing here, so neither the framework's own keys nor the undo
        // keys see the key.
        return takes.count(key) != 0;
    }

    std::string* trace;
    std::set<int> takes;
};

class EditorFrame : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/editor_frameXXXXXX";
        folder = mkdtemp(pattern);
        editor::SetSnapshotFolder(folder);
        // The snapshot history is shared by the whole process and not held by an editor. It is
        // cleared before and after each test, or the indices checked below would start from what
        // another test left.
        editor::Snapshots() = editor::SnapshotState();
        screen::SetScreenSize(1024, 768);
    }
    void TearDown() override {
        editor::SetSnapshotFolder("");
        editor::Snapshots() = editor::SnapshotState();
        ui::UIManager::ResetForTests();
        std::error_code error;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not end the teardown with an exception.
        std::filesystem::remove_all(folder, error);
    }
    // The path where a snapshot is expected, with the index padded to three digits: base "auto"
    // and index 2 give autosave/auto_002 under the test's folder.
    std::string Snapshot(const std::string& base, int index) const {
        char name[64];
        std::snprintf(name, sizeof name, "/autosave/%s_%03i", base.c_str(), index);
        return folder + name;
    }

    std::string folder;
    editor_test::ModifierHost modifiers;
    Number number;
};

// Who is offered a key, in order, and what the key then does.
struct RouteCase {
    const char* name;
    int key;
    bool ctrl;
    bool textFocus;
    bool withBrush;
    std::set<int> brushTakes;
    int sub; // 0 none, 1 consuming input, 2 passing input on, 3 ignoring keys but passing input on
    std::set<int> editorTakes;
    // The exact text expected in the trace. It shows both who was asked and in what order, and an
    // empty one means nobody was.
    const char* trace;
    bool helpToggled;
    bool gridToggled;
    int undoneTo; // the history index after the key
    bool quillMade;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RouteCase's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyRouting : public EditorFrame, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(KeyRouting, OffersTheKeyInOrderAndStopsAtTheFirstTaker) {
    const RouteCase& c = GetParam();
    // Declared before the editor so that it is destroyed after it: the editor, its brushes and its
    // sub-editor all write through a pointer to this string.
    std::string trace;
    TraceEditor main(&number, &trace);
    main.SaveSnapshot();
    main.SaveSnapshot();
    // The constructor takes a snapshot of its own, and the two calls above make three. Starting at
    // the top of the history, ctrl+Z can go to 2 while ctrl+X has nowhere to go.
    ASSERT_EQ(editor::Snapshots().index, 3);
    main.takes = c.editorTakes;
    if (c.withBrush)
        main.SetBrush(new TraceBrush(&main, &trace, c.brushTakes));
    if (c.sub)
        main.SetSubEditor(std::make_unique<TraceSub>(&main, &trace, c.sub == 1, c.sub == 3));
    ui::UITextBox box;
    if (c.textFocus)
        ui::UIManager::Instance().textFocus = &box;
    if (c.ctrl)
        modifiers.pressed.insert(kKeyCtrl);
    // The state before the key is kept so that the checks look for a change and do not depend on
    // which way the switches start.
    const bool helpBefore = main.showHelp;
    const bool gridBefore = main.snapToGrid;
    const editor::EditorBrush* brushBefore = main.GetBrush();

    main.OnKeyDown(c.key);

    // The focus points at a local text box, so it is cleared before the box goes out of scope.
    ui::UIManager::Instance().textFocus = nullptr;
    EXPECT_EQ(trace, c.trace);
    EXPECT_EQ(main.showHelp != helpBefore, c.helpToggled);
    EXPECT_EQ(main.snapToGrid != gridBefore, c.gridToggled);
    EXPECT_EQ(editor::Snapshots().index, c.undoneTo);
    // A quill brush counts only if it is a different object from the one set before the key.
    const bool quill = main.GetBrush() && main.GetBrush() != brushBefore && main.GetBrush()->name == "quill";
    EXPECT_EQ(quill, c.quillMade);
}

// Each row adds or removes one taker and expects the trace to end at the first that takes the key.
// In ctrl_z_with_brush the brush and then the editor turn Z down, and the undo step offers it to
// the brush once more instead of walking the history, so the trace is "brush editor brush " and
// the index stays 3.
INSTANTIATE_TEST_SUITE_P(
    Order, KeyRouting,
    ::testing::Values(
        RouteCase{"text_box_focus_hides_every_key", kKeyH, false, true, true, {}, 2, {}, "", false, false, 3, false},
        RouteCase{"brush_first", kKeyH, false, false, true, {kKeyH}, 2, {}, "brush ", false, false, 3, false},
        RouteCase{"consuming_sub_editor_next", kKeyH, false, false, true, {}, 1, {}, "brush sub ", false, false, 3,
                  false},
        RouteCase{"passing_sub_editor_then_editor", kKeyH, false, false, true, {}, 2, {}, "brush sub editor ", true,
                  false, 3, false},
        RouteCase{"sub_editor_ignoring_keys", kKeyH, false, false, false, {}, 3, {}, "editor ", true, false, 3, false},
        RouteCase{"editor_key_before_framework_key", kKeyG, false, false, false, {}, 0, {kKeyG}, "editor ", false,
                  false, 3, false},
        RouteCase{"framework_key", kKeyG, false, false, false, {}, 0, {}, "editor ", false, true, 3, false},
        RouteCase{"ctrl_z_undoes_without_brush", kKeyZ, true, false, false, {}, 0, {}, "editor ", false, false, 2,
                  false},
        RouteCase{"ctrl_x_at_the_top_does_nothing", kKeyX, true, false, false, {}, 0, {}, "editor ", false, false,
                  3, false},
        RouteCase{"ctrl_z_with_brush_goes_back_to_the_brush", kKeyZ, true, false, true, {}, 0, {},
                  "brush editor brush ", false, false, 3, false},
        RouteCase{"editor_key_before_undo", kKeyZ, true, false, false, {}, 0, {kKeyZ}, "editor ", false, false, 3,
                  false},
        RouteCase{"other_key_picks_a_brush", kKeyQ, false, false, true, {}, 0, {}, "brush editor ", false, false, 3,
                  true}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST_F(EditorFrame, UndoAndRedoWalkTheSnapshotFiles) {
    editor::EditorMain main(&number);
    // The index is the slot the next snapshot will use. The constructor filled slot 0 with the
    // starting value, so it is already 1.
    EXPECT_EQ(editor::Snapshots().index, 1);
    EXPECT_EQ(editor_test::ReadAll(Snapshot("auto", 0)), "0");
    // A right click is snapshotted before it acts, even when nothing takes it.
    for (int value : {1, 2}) {
        number.value = value;
        main.OnMouseUp(1, math::Vec2(0.5f, 0.5f));
        EXPECT_EQ(editor_test::ReadAll(Snapshot("auto", value)), std::to_string(value));
    }
    // This value is never snapshotted. Slots 0, 1 and 2 hold 0, 1 and 2, so the first undo is
    // expected to bring back 2 and the 3 is lost.
    number.value = 3;
    ASSERT_EQ(editor::Snapshots().index, 3);
    ASSERT_EQ(editor::Snapshots().top, 3);

    struct Step {
        bool undo;
        int valueBefore;
        int index;
        int value;
    };
    // The second redo is at the last snapshot already, and undo at index 0 has nowhere to go: neither
    // loads, so the value set before them stays.
    const Step steps[] = {{true, 3, 2, 2},  {true, 3, 1, 1},  {false, 3, 2, 2}, {false, 9, 2, 9},
                          {true, 9, 1, 1},  {true, 9, 0, 0},  {true, 7, 0, 7}};
    for (const Step& step : steps) {
        number.value = step.valueBefore;
        if (step.undo)
            main.Undo();
        else
            main.Redo();
        EXPECT_EQ(editor::Snapshots().index, step.index);
        EXPECT_EQ(editor::Snapshots().top, 3);
        EXPECT_EQ(number.value, step.value);
    }
}

TEST_F(EditorFrame, AMissingSnapshotIsNotLoaded) {
    testsupport::LogCapture log;
    editor::EditorMain main(&number);
    main.SaveSnapshot();
    main.SaveSnapshot();
    // Slot 2 is the one an undo from index 3 would load. With its file gone, the index must stay
    // where it was along with the value, so the history does not move to a state that was never
    // loaded.
    std::filesystem::remove(Snapshot("auto", 2));
    number.value = 5;
    main.Undo();
    EXPECT_EQ(editor::Snapshots().index, 3);
    EXPECT_EQ(number.value, 5);
    EXPECT_TRUE(log.Contains("is missing"));
}

TEST_F(EditorFrame, AFailedSnapshotIsLoggedAndLeavesTheHistory) {
    testsupport::LogCapture log;
    // Set before the editor is made, because the constructor already tries to write the first
    // snapshot. The index stays at 0, so the undo below has nothing to go back to.
    number.failSave = true;
    editor::EditorMain main(&number);
    EXPECT_EQ(editor::Snapshots().index, 0);
    EXPECT_TRUE(log.Contains("Unable to write undo snapshot"));
    number.value = 4;
    main.Undo();
    EXPECT_EQ(number.value, 4);
}

TEST_F(EditorFrame, GridSnappingTruncatesTowardZero) {
    editor::EditorMain main(&number);
    main.OnKeyDown(kKeyG);
    ASSERT_TRUE(main.snapToGrid);
    // Positions are fractions of the screen, so one pixel of the 1024 by 768 screen set in SetUp
    // is a different step across than down.
    const float px = 1.0f / 1024.0f;
    const float py = 1.0f / 768.0f;
    struct Case {
        float pixels;
        float snapped;
    };
    // The grid is 10 pixels wide. Truncation takes 39 to 30, where rounding would give 40, and -15
    // to -10, where rounding down would give -20. Everything between -10 and 10 goes to 0.
    for (const Case& c : {Case{15, 10}, Case{-15, -10}, Case{39, 30}, Case{-5, 0}, Case{4, 0}}) {
        main.OnMouseMove(math::Vec2(0, 0), math::Vec2(c.pixels * px, c.pixels * py));
        EXPECT_NEAR(main.mousePos.x, c.snapped * px, 1e-6f) << c.pixels;
        EXPECT_NEAR(main.mousePos.y, c.snapped * py, 1e-6f) << c.pixels;
    }
    main.OnKeyDown(kKeyG);
    main.OnMouseMove(math::Vec2(0, 0), math::Vec2(15 * px, 15 * py));
    EXPECT_NEAR(main.mousePos.x, 15 * px, 1e-6f);
}

// Counts the calls that reach it, so a test can tell a click, a wheel turn or a frame that was
// held back from one that was passed on.
class CountingBrush : public editor::EditorBrush {
public:
    explicit CountingBrush(editor::EditorMain* editor) : EditorBrush(editor) {}
    void Render(const math::Vec2&, float) override { ++renders; }
    void OnMouseUp() override { ++releases; }
    void Step(int n) override { steps += n; }
    int renders = 0;
    int releases = 0;
    int steps = 0;
};

class CountingPanel : public editor::EditorPanelBase {
public:
    CountingPanel() : EditorPanelBase(nullptr, "") {}
    void Scroll(int direction) override { scrolled += direction; }
    int scrolled = 0;
};

TEST_F(EditorFrame, AVisiblePanelTakesTheWheelAndBlocksClicksAndDrawing) {
    // The panel keeps a plain pointer to this widget, so it is declared before the editor and
    // outlives both editor and panel.
    ui::UIWidget shown;
    editor::EditorMain main(&number);
    auto* brush = new CountingBrush(&main);
    main.SetBrush(brush);
    auto* panel = new CountingPanel();
    main.SetPanel(panel);
    panel->widget = &shown;
    shown.visible = true;

    main.OnMouseUp(0, math::Vec2(0.5f, 0.5f));
    main.OnWheel(1, math::Vec2(0.5f, 0.5f));
    main.Render(math::Vec2(0, 0), 1.0f);
    EXPECT_EQ(brush->releases, 0);
    EXPECT_EQ(brush->steps, 0);
    EXPECT_EQ(brush->renders, 0);
    // The list moves against the wheel: a turn of +1 reaches the panel as Scroll(-1), towards the
    // start of the list.
    EXPECT_EQ(panel->scrolled, -1);

    // V hides it; the editor has its input back.
    main.OnKeyDown(86);
    EXPECT_FALSE(shown.visible);
    main.OnMouseUp(0, math::Vec2(0.5f, 0.5f));
    main.OnWheel(1, math::Vec2(0.5f, 0.5f));
    main.Render(math::Vec2(0, 0), 1.0f);
    EXPECT_EQ(brush->releases, 1);
    // One notch of the wheel reaches the brush as a step of 5, with the sign kept.
    EXPECT_EQ(brush->steps, 5);
    EXPECT_EQ(brush->renders, 1);
    EXPECT_EQ(panel->scrolled, -1);
    // Space drops the panel with the brush.
    main.OnKeyDown(32);
    // From here the local brush and panel pointers are not used again, since the editor has let go
    // of both.
    EXPECT_EQ(main.GetPanel(), nullptr);
    EXPECT_EQ(main.GetBrush(), nullptr);
}

class EditorFiles : public EditorFrame {
protected:
    void SetUp() override {
        EditorFrame::SetUp();
        GameScript::SetInstance(std::make_unique<GameScript>());
    }
    void TearDown() override {
        GameScript::SetInstance(nullptr);
        EditorFrame::TearDown();
    }
    // Answer sets the path the next dialogs return, and Arguments gives back what the dialog was
    // started with, one argument to a line.
    editor_test::DialogStandIn dialog;
};

TEST_F(EditorFiles, SaveAsksThroughTheDialogAndKeepsTheOldFileWhenItFails) {
    testsupport::LogCapture log;
    editor::EditorMain main(&number);
    main.fileFolder = folder;
    const std::string target = folder + "/kept.lua";
    std::ofstream(target) << "old";
    dialog.Answer(target);

    number.failSave = true;
    main.OnKeyDown(kKeyF9);
    // The object wrote nothing, so the old text also shows that the editor itself did not empty or
    // remove the target on the way to the failed save.
    EXPECT_EQ(editor_test::ReadAll(target), "old");
    EXPECT_TRUE(log.Contains("Unable to save " + target));
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
    const std::string args = dialog.Arguments();
    // The line end is part of each piece, so an argument that merely begins with the same words
    // does not match.
    for (const char* piece : {"--save\n", "--confirm-overwrite\n", "--title=Save level File\n"})
        EXPECT_NE(args.find(piece), std::string::npos) << piece;

    number.failSave = false;
    number.value = 42;
    main.OnKeyDown(kKeyF9);
    EXPECT_EQ(editor_test::ReadAll(target), "42");
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));

    // A cancelled dialog and a path of three characters change nothing.
    number.value = 5;
    for (const char* answer : {"", "a.l"}) {
        dialog.Answer(answer);
        main.OnKeyDown(kKeyF9);
        // The value is 5 by now, so any write to the target would show in place of the 42.
        EXPECT_EQ(editor_test::ReadAll(target), "42");
    }
}

// What the real writer refuses to replace is told on screen, naming the path and what stands there; the
// entry stays.
TEST_F(EditorFiles, ASaveRefusedByWhatStandsAtItsPathIsToldOnScreen) {
    class Whole : public editor::GameBase {
    public:
        // Goes through the real file writer, unlike Number, because the refusal and its reason
        // come from there. The last argument is the length of the text in bytes.
        bool Save(const std::string& path) override { return util::FileIO::WriteWhole(path, "42", 2); }
    } edited;
    editor::EditorMain main(&edited);
    struct Case {
        const char* name;
        bool pipe;
        const char* told;
    };
    for (const Case& c : {Case{"folder.lua", false, "a folder stands at that path"},
                          Case{"pipe.lua", true, "a pipe stands at that path"}}) {
        SCOPED_TRACE(c.name);
        const std::string target = folder + "/" + c.name;
        // Opening a pipe for writing normally waits for a reader, and there is none here, so a
        // save that opened the path instead of looking at it first would hang.
        if (c.pipe)
            ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        else
            ASSERT_TRUE(std::filesystem::create_directory(target));
        dialog.Answer(target);
        main.OnKeyDown(kKeyF9);
        const std::string notice = editor::GetNotice();
        EXPECT_NE(notice.find("NOT SAVED: " + target), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.told), std::string::npos) << notice;
        // symlink_status reports on the entry itself, so this shows that the folder or pipe was
        // not replaced by a file.
        EXPECT_EQ(std::filesystem::symlink_status(target).type(),
                  c.pipe ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
    }
    // A save that works says nothing.
    const std::string target = folder + "/fine.lua";
    dialog.Answer(target);
    // The notice of the refused pipe may still be standing, so the check is that the text does not
    // change, not that it is empty.
    const std::string before = editor::GetNotice();
    main.OnKeyDown(kKeyF9);
    EXPECT_EQ(editor_test::ReadAll(target), "42");
    EXPECT_EQ(editor::GetNotice(), before);
}

// An object whose file is a Lua script that sets one global.
class Script : public editor::GameBase {
public:
    bool Save(const std::string& path) override {
        std::ofstream(path) << "value = " << value << "\n";
        return true;
    }
    int value = 0;
};

TEST_F(EditorFiles, ASavedFileIsReadAfreshFromTheScriptCache) {
    script::StateCache& cache = script::StateCache::Instance();
    cache.enabled = true;
    const std::string target = folder + "/cached.lua";
    std::ofstream(target) << "value = 1\n";
    auto read = [&] {
        // The read goes through the cache, which is what the test is about: the first call fills
        // it with 1, and the second would still give 1 if saving did not make the cache drop its
        // entry.
        lua_State* state = cache.GetState(target, true);
        if (!state)
            return -1;
        lua_getglobal(state, "value");
        const int value = int(lua_tointeger(state, -1));
        // The state stays in the cache and is used again, so the value pushed by lua_getglobal is
        // popped to leave its stack as it was.
        lua_pop(state, 1);
        return value;
    };
    ASSERT_EQ(read(), 1);
    Script edited;
    edited.value = 2;
    editor::EditorMain main(&edited);
    dialog.Answer(target);
    main.OnKeyDown(kKeyF9);
    EXPECT_EQ(read(), 2);
    script::StateCache::ResetForTests();
}

TEST_F(EditorFiles, LoadRestartsTheHistoryOnlyWhenTheFileLoads) {
    testsupport::LogCapture log;
    editor::EditorMain main(&number);
    // A second snapshot beside the constructor's brings the index to 2, so a history that was
    // restarted, at 1, can be told from one that was left alone.
    main.SaveSnapshot();
    const std::string damaged = folder + "/damaged.lua";
    std::ofstream(damaged) << "not a number";
    dialog.Answer(damaged);
    main.OnKeyDown(kKeyF10);
    EXPECT_TRUE(log.Contains("Unable to load " + damaged));
    EXPECT_EQ(editor::Snapshots().index, 2);
    EXPECT_NE(dialog.Arguments().find("--title=Load level File\n"), std::string::npos);

    const std::string good = folder + "/good.lua";
    std::ofstream(good) << 31;
    dialog.Answer(good);
    main.OnKeyDown(kKeyF10);
    EXPECT_EQ(number.value, 31);
    // A good load drops the old history and snapshots what was loaded, so slot 0 holds 31 and an
    // undo cannot lead back into the object edited before.
    EXPECT_EQ(editor::Snapshots().index, 1);
    EXPECT_EQ(editor::Snapshots().top, 1);
    EXPECT_EQ(editor_test::ReadAll(Snapshot("auto", 0)), "31");
}

} // namespace
