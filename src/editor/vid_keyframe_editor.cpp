/*
 * Edits the objects of a video in the scene: they are picked, created, moved, coloured and given
 * keyframes by brushes, with a timeline panel running alongside. A brush hands over to the next
 * one by storing a pending kind and object in the editor and setting `done`; OnBrushFinished then
 * opens the follow-up. Brushes, pending request, selection and timeline refer to objects that the
 * video owns, so each has to let go before an object is removed or the video is read again. The
 * current brush goes first, because a keyframe brush may still write to its object while it is
 * destroyed.
 */
#include "editor/vid_keyframe_editor.h"

#include <memory>

#include "cutscene/video.h"
#include "editor/editor_panel.h"
#include "editor/vid_timeline_panel.h"
#include "foundation/color.h"
#include "foundation/directory_list.h"
#include "foundation/frame_timer.h"
#include "foundation/input_host.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/string_util.h"
#include "scene/biped_library.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"

namespace cutscene {

namespace {

constexpr int kKeyOne = 49;
constexpr int kKeyA = 65;
constexpr int kKeyC = 67;
constexpr int kKeyF = 70;
constexpr int kKeyI = 73;
constexpr int kKeyM = 77;
constexpr int kKeyX = 88;
constexpr int kKeyF4 = 115;

// Tells whether a text field has the keyboard, in which case letters are input and not commands.
// Without a UI manager the answer is no.
bool TextFocused() {
    const ui::UIManager* manager = ui::UIManager::Current();
    return manager && manager->textFocus != nullptr;
}

void ClearTextFocus() {
    if (ui::UIManager* manager = ui::UIManager::Current())
        manager->SetTextFocus(nullptr);
}

// The key record, or the live state the window layer reports.
bool KeyHeld(int key) {
    if (input::Keyboard::Instance().IsKeyDown(key))
        return true;
    input::InputHost* host = input::GetInputHost();
    return host && host->IsKeyPressed(key);
}

// Gives the first path the scan lists for the pattern, or an empty string when nothing matches.
std::string FirstFile(const std::string& pattern) {
    util::DirectoryList listing;
    listing.Scan(pattern);
    return listing.GetCount() > 0 ? listing.GetPath(0) : std::string();
}

std::string FirstLoadedSprite() {
    const ui::SpriteSet& sprites = ui::SpriteSet::Instance();
    // Entries without an image are passed over, so that a new object starts with something
    // visible.
    for (int i = 0; i < sprites.GetCount(); ++i)
        if (const ui::SpriteInstance* sprite = sprites.GetAt(i); sprite && sprite->GetImage())
            return sprite->name;
    return std::string();
}

std::string FirstBipedAnimation() {
    bones::BipedLibrary& library = bones::BipedLibrary::Instance();
    const bones::BipedAnimation* first = library.GetAt(0);
    return first ? first->name : std::string();
}

} // namespace

// The video's F4 opens it.
EDITOR_KIND("video", [](editor::GameBase* edited) -> std::unique_ptr<editor::Editor> {
    auto* video = dynamic_cast<Video*>(edited);
    if (!video)
        return nullptr;
    // Opened from the video itself, the editor has no parent editor.
    return std::make_unique<VideoKeyframeEditor>(nullptr, video);
});

// Editor ---------------------------------------------------------------------------------------------

VideoKeyframeEditor::VideoKeyframeEditor(editor::EditorMain* parent, Video* edited)
    : editor::SubEditor(parent, edited), video(edited) {
    autosave = true;
    editor::Snapshots().baseName = "cutscene_auto";
    helpText.clear();
    // The cast in the lambda holds because the brush is registered on this editor and is handed
    // the same one back.
    AddBrush("VidCreateObjectBrush", kKeyOne, [](editor::EditorMain* owner) -> editor::EditorBrush* {
        return new VidCreateObjectBrush(static_cast<VideoKeyframeEditor*>(owner));
    });
}

VideoKeyframeEditor::~VideoKeyframeEditor() {
    // The brushes still look at the video and this editor while they go.
    SetBrush(nullptr);
    SetPanel(nullptr);
}

void VideoKeyframeEditor::Activate() {
    editor::SubEditor::Activate();
    // Built at the first activation and kept for later ones. Until then there is no timeline,
    // which is why the other methods test for it.
    if (!timeline && video)
        timeline = std::make_unique<VidTimelinePanel>(video);
}

void VideoKeyframeEditor::Update(float dt) {
    if (timeline)
        timeline->Update(dt);
    editor::SubEditor::Update(dt);
}

void VideoKeyframeEditor::Render(const math::Vec2& viewOffset, float zoom) {
    if (timeline)
        timeline->Render(viewOffset, zoom);
    editor::SubEditor::Render(viewOffset, zoom);
}

void VideoKeyframeEditor::OnKeyDown(int key) {
    // The timeline gets each key first, including the two that are not passed on to the base
    // below.
    if (timeline)
        timeline->OnKeyDown(key);
    if (key == kKeyF4)
        return;
    if (key == kKeyX) {
        // Toggles the timeline row under the pointer. The key is used up even when there is no
        // timeline.
        if (timeline)
            timeline->ToggleRowAt(input::Mouse::Instance().GetPosition());
        return;
    }
    editor::SubEditor::OnKeyDown(key);
}

// Handles three situations: after a reload only the rows are rebuilt, once the video is gone
// nothing is touched, and any other change makes the editor drop all it holds on the objects.
void VideoKeyframeEditor::OnEditedChange(EditedChange change) {
    if (change == EditedChange::Reloaded) {
        if (timeline)
            timeline->RefreshRows();
        return;
    }
    if (change == EditedChange::Gone)
        return;
    // Nothing of the editor may keep pointing at the objects that go now.
    SetBrush(nullptr);
    SetPanel(nullptr);
    pendingBrush = kPendingNone;
    pendingObject = nullptr;
    if (timeline)
        timeline->Forget(nullptr);
}

VideoObject* VideoKeyframeEditor::ObjectUnder(const math::Vec2& pos) const {
    if (!video)
        return nullptr;
    // A zoom of 0 counts as 1, so that the division below stays defined.
    const float scale = video->GetZoom() != 0.0f ? video->GetZoom() : 1.0f;
    // Undoes the view transform: with view offset (10, 5) and zoom 2, the pointer at (4, 2) means
    // the scene point (12, 6).
    const math::Vec2 point = video->GetViewOffset() + pos * (1.0f / scale);
    // The first hit in list order wins. Objects disabled for the editor or already marked as
    // removed cannot be picked.
    for (const auto& object : video->GetObjects().Items())
        if (object->editorEnabled && !object->removed && object->HitTest(point))
            return object.get();
    return nullptr;
}

void VideoKeyframeEditor::OnMouseUp(int button, const math::Vec2& pos) {
    editor::EditorMain::OnMouseUp(button, pos);
    // Picking needs an idle editor: with a brush at work or a panel open, the click is not meant
    // for the scene.
    if (GetBrush() || button != 0 || IsPanelVisible())
        return;
    // A click that the UI took picks nothing in the scene below it.
    if (const ui::UIManager* manager = ui::UIManager::Current(); manager && manager->IsPointOverUI(pos))
        return;
    if (VideoObject* object = ObjectUnder(pos))
        StartKeyframeBrush(object);
}

bool VideoKeyframeEditor::OnRightClick(const math::Vec2& pos) {
    VideoObject* object = ObjectUnder(pos);
    if (!object)
        return false;
    // The brush has to go before the object is marked: its Render would select the object again,
    // and its destructor may still add a keyframe.
    SetBrush(nullptr);
    // The object is only marked and stays in the list; ObjectUnder and the brushes' picking skip
    // it from now on.
    object->removed = true;
    Forget(object);
    // Forget clears the selection only if it was this object; here any other selection goes too.
    video->selectedObject = nullptr;
    return true;
}

// Clears the pending request, the selection and the timeline's hold on one object. The current
// brush is not covered, so a caller ends it first, as OnRightClick does.
void VideoKeyframeEditor::Forget(VideoObject* object) {
    if (pendingObject == object) {
        pendingObject = nullptr;
        pendingBrush = kPendingNone;
    }
    if (video && video->selectedObject == object)
        video->selectedObject = nullptr;
    if (timeline)
        timeline->Forget(object);
}

// Opens the brush that the finished one asked for. Without a pending object nothing follows, and
// the editor is idle again.
void VideoKeyframeEditor::OnBrushFinished() {
    if (pendingObject) {
        if (pendingBrush == kPendingKeyframe)
            SetBrush(new VidSetupKeyframeBrush(this, pendingObject));
        else if (pendingBrush == kPendingColor)
            SetBrush(new VidColorBrush(this, pendingObject));
    }
    // The request is used up here; otherwise the next brush to finish would open the same
    // follow-up again.
    pendingBrush = kPendingNone;
    pendingObject = nullptr;
}

// A file that fails to load returns before any editor state is changed. Only after a successful
// trial are brush, panel and pending request given up.
bool VideoKeyframeEditor::BeforeLoad(const std::string& path) {
    // Tried on a scratch video first: a missing or damaged file leaves the edited one as it was.
    Video trial;
    if (!trial.Load(path)) {
        ELOG(MSG_ERROR) << "Unable to load " << path << "! The video is kept as it was.";
        return false;
    }
    // The objects the brushes point at are about to go.
    SetBrush(nullptr);
    SetPanel(nullptr);
    pendingBrush = kPendingNone;
    pendingObject = nullptr;
    return true;
}

void VideoKeyframeEditor::StartKeyframeBrush(VideoObject* object) {
    SetBrush(new VidSetupKeyframeBrush(this, object));
}

// Brushes call this after changing an object, so that the timeline's object panel shows the new
// values.
void VideoKeyframeEditor::Refresh() {
    if (timeline)
        timeline->RefreshObjectPanel();
}

// Object brush ---------------------------------------------------------------------------------------

VidObjectBrush::VidObjectBrush(VideoKeyframeEditor* owner, VideoObject* target)
    : editor::EditorBrush(owner), object(target) {}

Video* VidObjectBrush::GetVideo() const {
    return Owner()->video;
}

void VidObjectBrush::Render(const math::Vec2& viewOffset, float zoom) {
    if (!object)
        return;
    object->RenderDebug(viewOffset, zoom);
    // Written at every frame, so the video's selection follows the object of the active brush.
    if (Video* video = GetVideo())
        video->selectedObject = object;
}

void VidObjectBrush::OnMouseUp() {
    Video* video = GetVideo();
    if (!video)
        return;
    const math::Vec2 point = GetCursorScenePos();
    // Takes the first object hit that is not removed. A click on empty space keeps the object the
    // brush already has.
    for (const auto& candidate : video->GetObjects().Items())
        if (!candidate->removed && candidate->HitTest(point)) {
            object = candidate.get();
            return;
        }
}

// Create brush ---------------------------------------------------------------------------------------

VidCreateObjectBrush::VidCreateObjectBrush(VideoKeyframeEditor* owner) : VidObjectBrush(owner, nullptr) {
    std::vector<std::string> types;
    VideoObject::ListTypes(types);
    if (editor::SelectionPanel* panel = owner->OpenSelectionPanel(this, "Objects"))
        panel->SetItems(types);
}

std::string VidCreateObjectBrush::DefaultResource(const std::string& kind) {
    // Looked up once per process; an empty answer is looked up again next time.
    static std::string sprite, biped, p2d, softbody;
    std::string* remembered = nullptr;
    if (kind == "sprite") {
        remembered = &sprite;
        if (remembered->empty())
            *remembered = FirstLoadedSprite();
    } else if (kind == "biped" || kind == "alpha_biped") {
        // Both biped kinds draw on the same library and share one remembered name.
        remembered = &biped;
        if (remembered->empty())
            *remembered = FirstBipedAnimation();
    } else if (kind == "p2d") {
        remembered = &p2d;
        if (remembered->empty())
            *remembered = FirstFile("effects/*.p2d");
    } else if (kind == "softbody") {
        remembered = &softbody;
        if (remembered->empty())
            *remembered = FirstFile("effects/*.sbd");
    }
    // A kind without a default of its own gets an empty string.
    return remembered ? *remembered : std::string();
}

void VidCreateObjectBrush::Render(const math::Vec2& viewOffset, float zoom) {
    VidObjectBrush::Render(viewOffset, zoom);
    if (object)
        object->Pos = GetCursorScenePos();
}

void VidCreateObjectBrush::OnMouseUp() {
    if (!object)
        return;
    VidObjectBrush::OnMouseUp();
    done = true;
}

void VidCreateObjectBrush::OnSelect(const std::string& type) {
    Video* video = GetVideo();
    if (!video)
        return;
    std::unique_ptr<VideoObject> created = VideoObject::Create(type, video);
    if (created) {
        created->Pos = GetCursorScenePos();
        // A type that comes without a visual is given a sprite, so that there is something to
        // assign the default resource to.
        if (!created->GetVisual())
            created->SetVisual("sprite");
        if (VideoVis* visual = created->GetVisual())
            created->SetImage(DefaultResource(visual->GetKind()));
        // The ID has to exist before the name is built from it: a sprite with ID 7 becomes
        // "sprite_007", an object without a visual "ITEM_007".
        created->AssignNewID();
        if (VideoVis* visual = created->GetVisual())
            created->Name = util::Format("%s_%03i", visual->GetKind().c_str(), created->ID);
        else
            created->Name = util::Format("ITEM_%03i", created->ID);
        // Taken before the move below empties `created`. The object itself does not change its
        // address when the video's list takes ownership.
        object = created.get();
        video->GetObjects().Add(std::move(created));
    }
    // If the type could not be created, `object` is still null and the brush stays open for
    // another choice. Otherwise the keyframe brush takes over the new object.
    if (object) {
        Owner()->pendingBrush = VideoKeyframeEditor::kPendingKeyframe;
        Owner()->pendingObject = object;
        done = true;
    }
}

// Keyframe brush -------------------------------------------------------------------------------------

VidSetupKeyframeBrush::VidSetupKeyframeBrush(VideoKeyframeEditor* owner, VideoObject* target)
    : VidObjectBrush(owner, target) {
    if (object && object->GetVisual())
        helpText =
            "Setup Keyframe\nUP/DOWN: Rotate object\nI : Assign a sprite/animation/particle set\nC: "
            "Assign a color\nF: Create a keyframe\nA: Toggle additive on/off\nM: Toggle masking on/off "
            "\nhold SHIFT for resize\nhold CTRL to position (+A to move all nodes)\n";
    else
        helpText = "Select an Object using the LMB. Note that bipeds can't be rotated.\n";
    // OnKey ignores its keys while a text field has the focus, so a field left active would block
    // the brush.
    ClearTextFocus();
}

VidSetupKeyframeBrush::~VidSetupKeyframeBrush() {
    // Every object the brush touched keeps at least one keyframe.
    Video* video = GetVideo();
    // This runs however the brush ends, also when it is merely replaced. Editor, video and object
    // must therefore still be alive at that point.
    if (object && video && !object->GetTimeline().HasKeyframes())
        object->SetKeyframe(video->GetFrame());
}

void VidSetupKeyframeBrush::Render(const math::Vec2& viewOffset, float zoom) {
    VidObjectBrush::Render(viewOffset, zoom);
    const bool aHeld = KeyHeld(kKeyA);
    // Releasing A ends the move, so the next press records fresh start positions. Releasing Ctrl
    // alone keeps the recorded ones as long as A stays down.
    if (!aHeld)
        movingAll = false;
    if (!object || !editor::IsCtrlHeld())
        return;
    const math::Vec2 cursor = GetCursorScenePos();
    VideoTimeline& timeline = object->GetTimeline();
    const auto& keys = timeline.GetKeyframes();
    if (aHeld) {
        // Start positions and cursor are recorded once per move, in the first frame with both keys
        // down.
        if (!movingAll) {
            savedPositions.clear();
            for (const auto& key : keys)
                savedPositions.push_back(key->Pos);
            dragStart = cursor;
            movingAll = true;
        }
        // The shift is measured from the start and not added frame by frame, so no error builds
        // up. From cursor (2, 1) to (5, 3), a keyframe that began at (1, 1) lands on (4, 3).
        const math::Vec2 moved = cursor - dragStart;
        // The second bound covers keyframes added during the move, which have no saved position.
        for (size_t i = 0; i < keys.size() && i < savedPositions.size(); ++i)
            keys[i]->Pos = savedPositions[i] + moved;
        // The positions were written straight into the keyframes, so the timeline has to be
        // rebuilt from them.
        timeline.Rebuild();
    } else {
        // Without A only the object itself moves; its existing keyframes stay where they are.
        object->Pos = cursor;
    }
    Owner()->Refresh();
}

void VidSetupKeyframeBrush::OnMouseUp() {
    // A click finishes the brush instead of picking another object as the base class does. The
    // destructor then adds a keyframe if there is none yet.
    done = true;
}

void VidSetupKeyframeBrush::StepVertical(int n) {
    if (!object)
        return;
    // Scaled by frame time: one step in a frame of 0.02 s turns the object by 2.
    object->rotation += float(n) * util::FrameTimer::Instance().GetDt() * 100.0f;
    Owner()->Refresh();
}

void VidSetupKeyframeBrush::OnDrag(const math::Vec2& delta) {
    if (!object)
        return;
    // Both axes count alike and can cancel out: a drag of (0.10, -0.02) adds 0.4 to the scale.
    object->scale += (delta.x + delta.y) * 5.0f;
    Owner()->Refresh();
}

// Returns true for the brush's own keys even when there is no object to act on, and false for all
// others and while text is being typed.
bool VidSetupKeyframeBrush::OnKey(int key) {
    if (TextFocused())
        return false;
    Video* video = GetVideo();
    VideoVis* visual = object ? object->GetVisual() : nullptr;
    switch (key) {
    case kKeyA:
        // With Ctrl, A belongs to the move of every keyframe and leaves the additive flag alone.
        if (object && !editor::IsCtrlHeld()) {
            object->additive = !object->additive;
            Owner()->Refresh();
        }
        return true;
    case kKeyC:
        if (object) {
            // Starts a round trip: the colour brush opens next and, once a colour is picked, asks
            // for a keyframe brush on the same object.
            Owner()->pendingBrush = VideoKeyframeEditor::kPendingColor;
            Owner()->pendingObject = object;
            done = true;
        }
        return true;
    case kKeyF:
        if (object && video) {
            // Stores the keyframe at the video's current frame. The destructor then finds one and
            // adds nothing.
            object->SetKeyframe(video->GetFrame());
            done = true;
            Owner()->Refresh();
        }
        return true;
    case kKeyI:
        if (!visual)
            return true;
        // The kind of the visual decides which list is offered. Whatever the list, the chosen name
        // arrives in OnSelect.
        if (visual->GetKind() == "sprite") {
            if (editor::ImagePanel* panel = editor->OpenImagePanel(this, "Sprite"))
                for (const char* list :
                     {"sprites/sprites.lua", "img/sprites.lua", "ui_img/sprites.lua", "decals/sprites.lua"})
                    panel->LoadSpriteList(list, false);
        } else if (visual->GetKind() == "biped" || visual->GetKind() == "alpha_biped") {
            std::vector<std::string> names;
            bones::BipedLibrary::Instance().ForEach([&](bones::BipedAnimation* animation) {
                if (animation)
                    names.push_back(animation->name);
            });
            if (editor::SelectionPanel* panel = editor->OpenSelectionPanel(this, "Bipeds"))
                panel->SetItems(names);
        } else if (visual->GetKind() == "p2d") {
            if (editor::SelectionPanel* panel = editor->OpenSelectionPanel(this, "P2D"))
                panel->FillFromFolder("effects/*.p2d", false);
        } else if (visual->GetKind() == "softbody") {
            if (editor::SelectionPanel* panel = editor->OpenSelectionPanel(this, "softbody"))
                panel->FillFromFolder("effects/*.sbd", false);
        }
        return true;
    case kKeyM:
        if (visual) {
            visual->Mask = !visual->Mask;
            Owner()->Refresh();
        }
        return true;
    default:
        return false;
    }
}

void VidSetupKeyframeBrush::OnSelect(const std::string& name) {
    if (!object)
        return;
    // One call serves sprites, biped animations and effect files alike, since the name came from
    // the list that fits the visual.
    object->SetImage(name);
    Owner()->Refresh();
}

// Colour brush ---------------------------------------------------------------------------------------

VidColorBrush::VidColorBrush(VideoKeyframeEditor* owner, VideoObject* target)
    : editor::ColorPickerBrush(owner), object(target) {
    if (object) {
        // The colour is packed as alpha, red, green, blue from the top byte down: 0x80FF4000 gives
        // red 1.0, green about 0.25, blue 0 and alpha about 0.5.
        const uint32_t packed = object->color;
        colour[0] = float(packed >> 16 & 0xFF) / 255.0f;
        colour[1] = float(packed >> 8 & 0xFF) / 255.0f;
        colour[2] = float(packed & 0xFF) / 255.0f;
        colour[3] = float(packed >> 24 & 0xFF) / 255.0f;
    }
    // Comes after the channels are filled, so that the picker opens on the object's present
    // colour.
    SyncFromColor();
}

// Writes each change straight to the object, so the scene shows the colour while it is still being
// chosen.
void VidColorBrush::OnColorChanged(float r, float g, float b, float a) {
    if (object)
        object->color = math::PackColor(r, g, b, a);
}

void VidColorBrush::OnColorPicked(float r, float g, float b, float a) {
    OnColorChanged(r, g, b, a);
    // The brush derives from the colour picker and not from VidObjectBrush, so it has to cast its
    // editor itself.
    auto* owner = static_cast<VideoKeyframeEditor*>(editor);
    owner->pendingBrush = VideoKeyframeEditor::kPendingKeyframe;
    // With a null object OnBrushFinished opens nothing, so the request is harmless in that case.
    owner->pendingObject = object;
    done = true;
}

bool VidColorBrush::OnKey(int key) {
    if (TextFocused() || key != kKeyF)
        return false;
    auto* owner = static_cast<VideoKeyframeEditor*>(editor);
    // Stores the colour in a keyframe at the current frame and finishes without a pending request,
    // so no keyframe brush follows as it does after a pick.
    if (object && owner->video) {
        object->SetKeyframe(owner->video->GetFrame());
        done = true;
        owner->Refresh();
    }
    return true;
}

} // namespace cutscene
