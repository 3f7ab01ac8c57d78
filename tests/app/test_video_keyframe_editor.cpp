// The cut-scene keyframe editor in the running sample, as a content author uses it: F4 on the night
// mail's video while the finale plays for the developer profile, objects made and keyed with keys and
// clicks, saved with F9 through the file dialog and read back equal; the moves of one and of every
// keyframe; the timeline rows; and files that cannot be read or written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cutscene/video.h"
#include "cutscene/video_storyboard.h"
#include "editor/editor_panel.h"
#include "editor/vid_keyframe_editor.h"
#include "editor/vid_timeline_panel.h"
#include "editor_test_support.h"
#include "foundation/input_host.h"
#include "foundation/screen_values.h"
#include "hom/actions/hom_story.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "in_game_fixture.h"
#include "platform/window/window_host.h"
#include "support/full_disk.h"
#include "ui/ui_checkbox.h"

namespace {

using cutscene::Video;
using cutscene::VideoKeyframe;
using cutscene::VideoObject;

constexpr int kKeySpace = 32;
constexpr int kKeyPgUp = 33;
constexpr int kKeyPgDn = 34;
constexpr int kKeyRight = 39;
constexpr int kKeyF4 = 115;
constexpr int kKeyF9 = 120;
constexpr int kKeyF10 = 121;
constexpr int kKeyNumpadPlus = 107;
constexpr float kTolerance = 1e-4f;

void ExpectNear(const math::Vec2& a, const math::Vec2& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kTolerance) << what;
    EXPECT_NEAR(a.y, b.y, kTolerance) << what;
}

// Everything the file holds of each object, in list order. The object's own position is what the
// timeline gave it at the moment it was saved, so it is not compared.
void ExpectSameVideo(const Video& a, const Video& b) {
    EXPECT_EQ(a.IsLooping(), b.IsLooping());
    ASSERT_EQ(a.GetObjects().Count(), b.GetObjects().Count());
    for (int i = 0; i < a.GetObjects().Count(); ++i) {
        const VideoObject& x = *a.GetObjects().At(i);
        const VideoObject& y = *b.GetObjects().At(i);
        SCOPED_TRACE(x.Name);
        EXPECT_EQ(x.Type, y.Type);
        EXPECT_EQ(x.Name, y.Name);
        EXPECT_EQ(x.ID, y.ID);
        ExpectNear(x.Size, y.Size, "Size");
        EXPECT_EQ(x.CanClick, y.CanClick);
        EXPECT_EQ(x.CanMask, y.CanMask);
        ASSERT_EQ(x.GetVisual() != nullptr, y.GetVisual() != nullptr);
        if (x.GetVisual()) {
            EXPECT_EQ(x.GetVisual()->GetKind(), y.GetVisual()->GetKind());
            EXPECT_EQ(x.GetVisual()->GetImageName(), y.GetVisual()->GetImageName());
            EXPECT_EQ(x.GetVisual()->Mask, y.GetVisual()->Mask);
        }
        const auto& keysX = x.GetTimeline().GetKeyframes();
        const auto& keysY = y.GetTimeline().GetKeyframes();
        ASSERT_EQ(keysX.size(), keysY.size());
        for (size_t k = 0; k < keysX.size(); ++k) {
            const VideoKeyframe& p = *keysX[k];
            const VideoKeyframe& q = *keysY[k];
            EXPECT_EQ(p.Frame, q.Frame);
            ExpectNear(p.Pos, q.Pos, "keyframe Pos");
            EXPECT_NEAR(p.Scale, q.Scale, kTolerance);
            EXPECT_NEAR(p.Rotation, q.Rotation, kTolerance);
            EXPECT_NEAR(p.Color.r, q.Color.r, kTolerance);
            EXPECT_NEAR(p.Color.g, q.Color.g, kTolerance);
            EXPECT_NEAR(p.Color.b, q.Color.b, kTolerance);
            EXPECT_NEAR(p.Color.a, q.Color.a, kTolerance);
            EXPECT_EQ(p.IsVisible, q.IsVisible);
            EXPECT_EQ(p.IsAdditive, q.IsAdditive);
            EXPECT_EQ(p.IsFlipped, q.IsFlipped);
            EXPECT_EQ(p.TriggerEvent, q.TriggerEvent);
            EXPECT_EQ(p.TriggerSound, q.TriggerSound);
            EXPECT_EQ(p.Image, q.Image);
        }
    }
}

std::vector<int> Frames(const VideoObject& object) {
    std::vector<int> frames;
    for (const auto& key : object.GetTimeline().GetKeyframes())
        frames.push_back(key->Frame);
    return frames;
}

class KeyframeEditor : public harness::InGameTest {
protected:
    void Key(int code) {
        harness->KeyDown(code);
        harness->Frames(1);
        harness->KeyUp(code);
        harness->Frames(1);
    }
    void Hold(int virtualKey) { harness->host->pressedKeys.push_back(virtualKey); }
    void Release(int virtualKey) {
        auto& keys = harness->host->pressedKeys;
        keys.erase(std::remove(keys.begin(), keys.end(), virtualKey), keys.end());
    }
    void PointAt(float x, float y) {
        harness->MoveMouse(x, y);
        harness->Frames(2);
    }
    template <typename Test> bool Until(Test&& test, int limit) {
        for (int i = 0; i < limit && !test(); ++i)
            harness->Frames(1);
        return test();
    }

    // The finale started as the levers start it for the developer, and F4 on its first video.
    Video* OpenOnMail() {
        hom::HOMRoom* room = EnterRoomAsPlayer("rm003", MORVApp::kCheatProfile);
        if (room == nullptr)
            return nullptr;
        room->RunActions("rm003_finale", false, std::string());
        hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
        if (!Until([&] { return player.IsPlaying(); }, 60))
            return nullptr;
        auto* step = dynamic_cast<hom::HOMVideoStep*>(player.GetStep());
        if (step == nullptr || step->video == nullptr)
            return nullptr;
        board = step->video.get();
        video = board->GetVideo();
        if (!Until([] { return hom::HOMPopupManager::Instance().GetVideoTarget() != nullptr; }, 120))
            return nullptr;
        Key(kKeyF4);
        return video != nullptr && video->GetEditor() != nullptr ? video : nullptr;
    }

    // An empty video to start from, read with F10.
    void LoadEmpty(editor_test::DialogStandIn& dialog) {
        const std::string start = dialog.dir + "/start.lua";
        std::ofstream(start) << "VideoSettings = { Looping = 0 }\nVideoObjects = {}\n";
        dialog.Answer(start);
        Key(kKeyF10);
    }

    // The editor open on an empty video holding one sprite, keyed at frame 0; null when a step failed.
    VideoObject* OpenWithSprite(editor_test::DialogStandIn& dialog) {
        if (OpenOnMail() == nullptr)
            return nullptr;
        LoadEmpty(dialog);
        VideoObject* object = Create("sprite", 0.25f, 0.25f);
        if (object != nullptr)
            Key('F');
        return object;
    }

    cutscene::VideoKeyframeEditor* Editor() const {
        return dynamic_cast<cutscene::VideoKeyframeEditor*>(video->GetEditor());
    }
    cutscene::VidTimelinePanel* Panel() const { return Editor() ? Editor()->GetTimelinePanel() : nullptr; }
    template <typename T> T* Brush() const { return dynamic_cast<T*>(Editor()->GetBrush()); }

    // A panel entry chosen, as the panel hands it to its brush; the panel must offer it.
    void Choose(const std::string& entry) {
        editor::EditorPanelBase* panel = Editor()->GetPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(std::find(panel->items.begin(), panel->items.end(), entry), panel->items.end()) << entry;
        panel->listener->OnSelect(entry);
        harness->Frames(2);
        // A shown list would take the clicks that follow.
        if (Editor()->IsPanelVisible())
            Key('V');
    }

    // A new object of the type under the pointer, its keyframe brush open.
    VideoObject* Create(const std::string& type, float x, float y) {
        PointAt(x, y);
        Key('1');
        if (Brush<cutscene::VidCreateObjectBrush>() == nullptr)
            return nullptr;
        Choose(type);
        auto* brush = Brush<cutscene::VidSetupKeyframeBrush>();
        return brush != nullptr ? brush->object : nullptr;
    }

    // Text typed into a properties entry and Enter; the panel shows the object again at the next frame,
    // which gives the keys back to the editor.
    void Enter(const std::string& entry, const std::string& text) {
        ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("editor_videobj");
        ui::UIWidget* widget = panel != nullptr ? panel->FindChild(entry) : nullptr;
        ASSERT_NE(widget, nullptr) << entry;
        widget->SetText(text);
        widget->FireEvent(ui::kEventTextEnter);
        harness->Frames(2);
        EXPECT_EQ(ui::UIManager::Instance().textFocus, nullptr);
    }

    // Right pressed until the video shows the frame.
    void StepTo(int frame) {
        for (int i = 0; i < 200 && video->GetFrame() < frame; ++i)
            Key(kKeyRight);
    }

    cutscene::VideoStoryboard* board = nullptr;
    Video* video = nullptr;
};

TEST_F(KeyframeEditor, ScriptedEditSavesTheExpectedFileThatLoadsBackEqualAndPlays) {
    editor_test::DialogStandIn dialog;
    ASSERT_NE(OpenOnMail(), nullptr);
    EXPECT_EQ(editor::Snapshots().baseName, "cutscene_auto");
    EXPECT_TRUE(video->IsPaused());
    ui::UIWidget* timeline = ui::UIManager::Instance().FindPanel("editor_timeline");
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->visible);
    LoadEmpty(dialog);
    ASSERT_TRUE(video->GetObjects().Empty());

    // The engine: a sprite made under the pointer, its picture typed in, keyed at frame 0.
    VideoObject* engine = Create("sprite", 0.25f, 0.375f);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->Name, "sprite_000");
    ExpectNear(engine->Pos, {0.25f, 0.375f}, "made under the pointer");
    EXPECT_EQ(video->selectedObject, engine);
    Enter("ImageEntry", "videos/train.png");
    Key('F');
    EXPECT_EQ(Editor()->GetBrush(), nullptr) << "F ends the keyframe brush";
    EXPECT_EQ(Frames(*engine), std::vector<int>{0});

    // Fifteen frames on: picked in the scene, moved with Ctrl, grown with a Shift drag, additive, coloured,
    // keyed, with its whistle.
    StepTo(15);
    ASSERT_EQ(video->GetFrame(), 15);
    PointAt(0.25f, 0.375f);
    Click(0.25f, 0.375f);
    ASSERT_NE(Brush<cutscene::VidSetupKeyframeBrush>(), nullptr);
    ASSERT_EQ(Brush<cutscene::VidSetupKeyframeBrush>()->object, engine);
    Hold(input::kVkLeftControl);
    PointAt(0.5f, 0.5f);
    Release(input::kVkLeftControl);
    ExpectNear(engine->Pos, {0.5f, 0.5f}, "Ctrl moves it");
    Hold(input::kVkLeftShift);
    PointAt(0.515625f, 0.515625f);
    Release(input::kVkLeftShift);
    EXPECT_FLOAT_EQ(engine->scale, 1.15625f) << "(dx + dy) x 5";
    Key('A');
    EXPECT_TRUE(engine->additive);
    Key('C');
    auto* colours = Brush<cutscene::VidColorBrush>();
    ASSERT_NE(colours, nullptr);
    colours->OnColorPicked(1.0f, 0.5f, 0.25f, 1.0f);
    harness->Frames(2);
    EXPECT_EQ(engine->color, math::PackColor(1.0f, 0.5f, 0.25f, 1.0f));
    ASSERT_NE(Brush<cutscene::VidSetupKeyframeBrush>(), nullptr) << "back to the keyframe brush";
    Key('F');
    EXPECT_EQ(Frames(*engine), (std::vector<int>{0, 15}));
    harness->Frames(2);
    Enter("SFXEntry", "sounds/story_whistle.wav");
    Enter("EventEntry", "whistle");

    // Steam: named by its visual and ID, with the first particle file; a brush dropped with Space still
    // leaves a keyframe at the current frame.
    VideoObject* steam = Create("partsys", 0.625f, 0.25f);
    ASSERT_NE(steam, nullptr);
    EXPECT_EQ(steam->Name, "p2d_001");
    ASSERT_NE(steam->GetVisual(), nullptr);
    EXPECT_EQ(steam->GetVisual()->GetKind(), "p2d");
    const std::string first = steam->GetVisual()->GetImageName();
    EXPECT_TRUE(first.rfind("effects/", 0) == 0 && first.size() > 4 &&
                first.substr(first.size() - 4) == ".p2d")
        << first;
    // The folder's order is the disk's: the file is named, so that the expected file holds.
    Enter("ImageEntry", "effects/rain.p2d");
    Key(kKeySpace);
    EXPECT_EQ(Frames(*steam), std::vector<int>{15});
    // Drawn first: numpad + swaps its ID with the engine's.
    video->selectedObject = steam;
    Key(kKeyNumpadPlus);
    ASSERT_EQ(video->GetObjects().At(0), steam);
    EXPECT_EQ(steam->ID, 0);
    EXPECT_EQ(engine->ID, 1);

    const std::string saved = dialog.dir + "/vid_mail_edited.lua";
    dialog.Answer(saved);
    Key(kKeyF9);
    const std::string text = editor_test::ReadAll(saved);
    EXPECT_EQ(text, editor_test::ReadAll(std::string(ENGINE_TEST_DATA) + "/editor/vid_mail_edited.lua"));
    Video reloaded;
    ASSERT_TRUE(reloaded.Load(saved));
    ExpectSameVideo(*video, reloaded);

    // F4 closes the editor at time 0, still paused; Space plays the edited video in the story.
    Key(kKeyF4);
    EXPECT_EQ(video->GetEditor(), nullptr);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(timeline->visible);
    EXPECT_EQ(video->GetTime(), 0.0f);
    EXPECT_TRUE(video->IsPaused());
    Key(kKeySpace);
    EXPECT_FALSE(video->IsPaused());
    ASSERT_TRUE(Until([&] { return video->GetFrame() >= 16; }, 120));
    ExpectNear(engine->Pos, {0.5f, 0.5f}, "played with the edits");
    EXPECT_TRUE(engine->additive);
    EXPECT_TRUE(hom::HOMStoryPlayer::Instance().IsPlaying());
}

// The brush's moves: with Ctrl the object follows the pointer; with Ctrl+A every keyframe moves by the
// pointer's way from where the chord began, and A leaves the additive flag alone.
TEST_F(KeyframeEditor, CtrlMovesTheObjectAndCtrlAMovesEveryKeyframe) {
    editor_test::DialogStandIn dialog;
    VideoObject* object = OpenWithSprite(dialog);
    ASSERT_NE(object, nullptr);
    StepTo(30);
    const int second = video->GetFrame();
    Click(0.25f, 0.25f);
    Hold(input::kVkLeftControl);
    PointAt(0.375f, 0.375f);
    Release(input::kVkLeftControl);
    Key('F');
    ASSERT_EQ(Frames(*object), (std::vector<int>{0, second}));
    const auto& keys = object->GetTimeline().GetKeyframes();
    ExpectNear(keys[0]->Pos, {0.25f, 0.25f}, "first keyframe stays");
    ExpectNear(keys[1]->Pos, {0.375f, 0.375f}, "second keyframe where Ctrl left it");

    struct Move {
        const char* what;
        math::Vec2 from;
        math::Vec2 to;
    };
    const Move moves[] = {
        {"right and down", {0.5f, 0.5f}, {0.5625f, 0.53125f}},
        {"back left", {0.5f, 0.5f}, {0.4375f, 0.5f}},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        const math::Vec2 before0 = keys[0]->Pos, before1 = keys[1]->Pos;
        const bool additive = object->additive;
        video->selectedObject = object;
        Key('S');
        ASSERT_NE(Brush<cutscene::VidSetupKeyframeBrush>(), nullptr);
        PointAt(move.from.x, move.from.y);
        Hold(input::kVkLeftControl);
        Hold('A');
        harness->KeyDown('A');
        harness->Frames(2);
        PointAt(move.to.x, move.to.y);
        harness->KeyUp('A');
        Release('A');
        Release(input::kVkLeftControl);
        harness->Frames(1);
        const math::Vec2 way = move.to - move.from;
        ExpectNear(keys[0]->Pos, before0 + way, "first keyframe");
        ExpectNear(keys[1]->Pos, before1 + way, "second keyframe");
        EXPECT_EQ(object->additive, additive) << "Ctrl+A is no additive toggle";
        EXPECT_FALSE(Brush<cutscene::VidSetupKeyframeBrush>()->movingAll) << "ends when A is let go";
        Key(kKeySpace);
    }
}

// The rows: a keyframe clicked sets the time, PgUp/PgDn step between keyframes, a Shift drag moves a
// keyframe to a free frame only, a right click deletes the keyframe under it, Ctrl with it the object, and
// X switches an object off for the editor.
TEST_F(KeyframeEditor, TimelineRowsMoveDeleteAndSwitchOffKeyframes) {
    editor_test::DialogStandIn dialog;
    VideoObject* object = OpenWithSprite(dialog);
    ASSERT_NE(object, nullptr);
    for (int frame : {30, 60}) {
        video->SetFrame(frame);
        object->SetKeyframe(frame);
    }
    video->SetFrame(0);
    Panel()->UpdateFromTime();
    harness->Frames(2);
    cutscene::VidTimelineRow* row = Panel()->rows[0];
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->object, object);
    // The middle of a frame's column of the row (start 0, span 3 seconds).
    auto at = [&](int frame) {
        const float u = (float(frame) + 0.5f) / (Panel()->span * cutscene::kVideoFrameScale);
        return math::Vec2(row->GetPos().x + u * row->GetSize().x, row->GetPos().y + row->GetSize().y * 0.5f);
    };
    EXPECT_EQ(row->FrameAt(at(30), false), 30);

    // PgDn and PgUp walk the keyframes of the selected object.
    video->selectedObject = object;
    Key(kKeyPgDn);
    EXPECT_EQ(video->GetFrame(), 30);
    Key(kKeyPgDn);
    EXPECT_EQ(video->GetFrame(), 60);
    Key(kKeyPgUp);
    EXPECT_EQ(video->GetFrame(), 30);

    struct Drag {
        const char* what;
        int from;
        int to;
        std::vector<int> after;
    };
    const Drag drags[] = {
        {"onto a keyframe's frame: stays", 30, 60, {0, 30, 60}},
        {"onto a free frame: moves", 30, 45, {0, 45, 60}},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.what);
        Hold(input::kVkLeftShift);
        harness->MoveMouse(at(drag.from).x, at(drag.from).y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(1);
        EXPECT_TRUE(Panel()->dragging);
        harness->MoveMouse(at(drag.to).x, at(drag.to).y);
        harness->Frames(2);
        harness->Button(0, false);
        harness->Frames(2);
        Release(input::kVkLeftShift);
        EXPECT_FALSE(Panel()->dragging);
        EXPECT_EQ(Frames(*object), drag.after);
        Key(kKeySpace);
    }

    // A left click on a keyframe sets its frame and opens the object's keyframe brush.
    Click(at(45));
    EXPECT_EQ(video->GetFrame(), 45);
    ASSERT_NE(Brush<cutscene::VidSetupKeyframeBrush>(), nullptr);
    Key(kKeySpace);
    // Right click: the keyframe under the pointer only.
    Click(at(45), 1);
    EXPECT_EQ(Frames(*object), (std::vector<int>{0, 60}));
    ASSERT_EQ(video->GetObjects().Count(), 1);

    // X over the row: switched off, not picked in the scene; X again brings it back.
    PointAt(at(0).x, at(0).y);
    Key('X');
    EXPECT_FALSE(object->editorEnabled);
    EXPECT_EQ(video->selectedObject, nullptr);
    Click(0.25f, 0.25f);
    EXPECT_EQ(Editor()->GetBrush(), nullptr) << "a switched-off object is not picked";
    PointAt(at(0).x, at(0).y);
    Key('X');
    EXPECT_TRUE(object->editorEnabled);

    // Ctrl and a right click: the object goes at the next prune.
    Hold(input::kVkLeftControl);
    Click(at(0), 1);
    Release(input::kVkLeftControl);
    harness->Frames(2);
    EXPECT_TRUE(video->GetObjects().Empty());
    EXPECT_EQ(row->object, nullptr);
}

TEST_F(KeyframeEditor, PropertiesEntriesAndTimeWindow) {
    editor_test::DialogStandIn dialog;
    VideoObject* object = OpenWithSprite(dialog);
    ASSERT_NE(object, nullptr);
    harness->Frames(2);
    struct Case {
        const char* entry;
        const char* text;
        float VideoObject::*field;
        float expected;
    };
    const Case cases[] = {
        {"ScaleEntry", "150", &VideoObject::scale, 1.5f},
        {"ScaleEntry", "1", &VideoObject::scale, 1.5f},   // below 2: unchanged
        {"ScaleEntry", "abc", &VideoObject::scale, 1.5f}, // no number: 0, unchanged
        {"RotEntry", "45deg", &VideoObject::rotation, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.text);
        Enter(c.entry, c.text);
        EXPECT_FLOAT_EQ(object->*c.field, c.expected);
    }
    Enter("XEntry", "512");
    Enter("YEntry", "192");
    ExpectNear(object->Pos, {512.0f / screen::values.Width(), 192.0f / screen::values.Height()}, "pixels");
    Enter("NameEntry", "lamp");
    EXPECT_EQ(object->Name, "lamp");
    ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("editor_videobj");
    auto* clickable = dynamic_cast<ui::UICheckBox*>(panel->FindChild("ClickableEntry"));
    ASSERT_NE(clickable, nullptr);
    clickable->SetChecked(true);
    clickable->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(object->CanClick);

    // O and P scroll the window's start by a second, within 0 .. 30 - span.
    Key('O');
    EXPECT_EQ(Panel()->start, 0.0f);
    for (int i = 0; i < 40; ++i)
        Key('P');
    EXPECT_FLOAT_EQ(Panel()->start, 27.0f);
}

// Six objects in four rows: Home and the up arrow show later objects, End and the down arrow earlier
// ones, and the rows never scroll past the last four.
TEST_F(KeyframeEditor, RowsScrollWithinTheObjects) {
    editor_test::DialogStandIn dialog;
    ASSERT_NE(OpenOnMail(), nullptr);
    const std::string six = dialog.dir + "/six.lua";
    {
        std::ofstream file(six);
        file << "VideoObjects = {\n";
        for (int i = 0; i < 6; ++i)
            file << "{ Type = 'sprite', Name = 'o" << i << "', ID = " << i
                 << ", Vis = 'sprite', Timeline = { { Frame = 0 } } },\n";
        file << "}\n";
    }
    dialog.Answer(six);
    Key(kKeyF10);
    ASSERT_EQ(video->GetObjects().Count(), 6);
    constexpr int kKeyEnd = 35;
    constexpr int kKeyHome = 36;
    struct Step {
        int key;
        int times;
        int topRow;
    };
    const Step steps[] = {{kKeyHome, 1, 1}, {kKeyHome, 5, 2}, {kKeyEnd, 1, 1}, {kKeyEnd, 5, 0}};
    for (const Step& step : steps) {
        for (int i = 0; i < step.times; ++i)
            Key(step.key);
        SCOPED_TRACE(std::to_string(step.key) + " x" + std::to_string(step.times));
        EXPECT_EQ(Panel()->rowScroll, step.topRow);
        for (int k = 0; k < cutscene::VidTimelinePanel::kRows; ++k)
            EXPECT_EQ(Panel()->rows[k]->object, video->GetObjects().At(step.topRow + k)) << k;
    }
    // The arrows act on the rows only with an object selected.
    ui::UIWidget* up = ui::UIManager::Instance().FindPanel("editor_timeline")->FindChild("ArrowUp");
    ASSERT_NE(up, nullptr);
    video->selectedObject = video->GetObjects().At(0);
    up->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(Panel()->rowScroll, 1);
}

// Bad files: a missing or damaged file read with F10 is logged, leaves the video as it was and the editor
// open; a save that cannot be written keeps the old file.
TEST_F(KeyframeEditor, UnreadableFilesLeaveTheVideoAndFailedSavesTheOldFile) {
    editor_test::DialogStandIn dialog;
    ASSERT_NE(OpenOnMail(), nullptr);
    const int objects = video->GetObjects().Count();
    ASSERT_GT(objects, 0);
    struct Bad {
        const char* what;
        const char* name;
        const char* content; // none: no file
    };
    const Bad bad[] = {
        {"missing", "missing.lua", nullptr},
        {"not Lua", "damaged.lua", "VideoObjects = { { Type = \"sprite\", "},
        {"never ends", "endless.lua", "while true do end"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        const std::string path = dialog.dir + "/" + b.name;
        if (b.content != nullptr)
            std::ofstream(path) << b.content;
        const int snapshots = editor::Snapshots().index;
        dialog.Answer(path);
        Key(kKeyF10);
        EXPECT_NE(video->GetEditor(), nullptr) << "the editor stays open";
        EXPECT_EQ(video->GetObjects().Count(), objects) << "the video is kept";
        EXPECT_EQ(editor::Snapshots().index, snapshots) << "no snapshot of a failed load";
    }

    // The old file stays whole when the new one cannot be written.
    const std::string target = dialog.dir + "/kept.lua";
    std::ofstream(target) << "-- old\n";
    dialog.Answer(target);
    {
        // The disk fills up while the file is written.
        testsupport::FullDisk full(16);
        ASSERT_TRUE(full.IsActive());
        Key(kKeyF9);
    }
    EXPECT_EQ(editor_test::ReadAll(target), "-- old\n");
    EXPECT_NE(video->GetEditor(), nullptr);
}

} // namespace
