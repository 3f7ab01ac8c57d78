/*
 * Runs the timeline and property panels of the video keyframe editor, with a fixed set of rows
 * acting as a scrolling window over the video's object list. RefreshRows assigns objects to rows,
 * UpdateFromTime applies the timelines to the objects at the current time and refreshes the
 * widgets, and the entry handlers write widget values back to the selected object. Rows and panel
 * share the video's selected object, the shown time window and the drag flag. The widgets belong
 * to the UI manager and can outlive the panel or go before it, so each side clears its links to
 * the other when it is destroyed.
 */
#include "editor/vid_timeline_panel.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "cutscene/video.h"
#include "editor/vid_keyframe_editor.h"
#include "foundation/input_host.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "ui/ui_checkbox.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"

namespace cutscene {

namespace {

constexpr int kKeyPgUp = 33;
constexpr int kKeyPgDn = 34;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyF = 70;
constexpr int kKeyO = 79;
constexpr int kKeyP = 80;
constexpr int kKeyS = 83;
constexpr int kKeyNumpadPlus = 107;
constexpr int kKeyNumpadMinus = 109;

constexpr uint32_t kRowColour = 0xFFFF0000u;
constexpr uint32_t kSelectedRowColour = 0xFF96FF96u;
constexpr uint32_t kDisabledRowColour = 0xFF323232u;
constexpr uint32_t kFrameLineColour = 0xFFFFFFFFu;

// Keep this in step with VidTimelinePanel::OnKeyDown. The 1, X and F4 keys have no case there, so
// the panel returns false for them and they are handled elsewhere.
constexpr const char* kTimelineHelp =
    "Timeline tools F4 to enable/disable keyframe editor\n1          : Create a new object\nLEFT/RIGHT : "
    "Advance one frame. \nPGUP/PGDN\t: advance to next/prev keyframe\nO/P\t\t: Scroll the timeline's "
    "starting "
    "point in time\nHOME/END\t: scroll the the objects up/down\n+/-\t\t: move selected widget up/down in "
    "sort "
    "priority\nS\t\t\t: set selected object as brush\nF\t\t\t: Create a KEYFRAME with the currently selected "
    "item\nX\t\t\t: Enable/Disable the timeline you are mouse-over (so it's no longer "
    "selected)\nSHIFT+LMB\t: "
    "Drag/Drop frames around\nRMB\t\t: Delete frame (+CTRL : delete OBJECT)\n";

bool TextFocused() {
    const ui::UIManager* manager = ui::UIManager::Current();
    return manager && manager->textFocus != nullptr;
}

void ClearTextFocus() {
    if (ui::UIManager* manager = ui::UIManager::Current())
        manager->SetTextFocus(nullptr);
}

// A panel that is already loaded is reused, which is why the destructor below only hides the
// panels.
ui::UIWidget* TakePanel(const std::string& name, const std::string& file) {
    ui::UIManager& manager = ui::UIManager::Instance();
    if (ui::UIWidget* found = manager.FindPanel(name))
        return found;
    return manager.LoadPanel(file);
}

ui::UIWidget* Child(ui::UIWidget* panel, const std::string& name) {
    return panel ? panel->FindChild(name) : nullptr;
}

// Null both when the child is missing and when it is some other kind of widget.
ui::UICheckBox* CheckBox(ui::UIWidget* panel, const std::string& name) {
    return dynamic_cast<ui::UICheckBox*>(Child(panel, name));
}

// The text's leading integer; 0 without one.
int LeadingInt(const std::string& text) {
    // Parsing stops at the first character that does not fit: "12px" gives 12 and "-3.7" gives -3.
    return std::atoi(text.c_str());
}

// These setters skip null, so a layout file may leave out any of the optional widgets.
void SetShown(ui::UIWidget* widget, bool on) {
    if (widget)
        widget->visible = on;
}

void SetEntry(ui::UIWidget* widget, const std::string& text) {
    if (widget)
        widget->SetText(text);
}

void SetChecked(ui::UICheckBox* box, bool on) {
    if (box)
        box->SetChecked(on);
}

// The video's editor may be absent or of another kind; both cases give null, and callers take null
// as "keyframe editor not open".
VideoKeyframeEditor* EditorOf(const Video* video) {
    return video ? dynamic_cast<VideoKeyframeEditor*>(video->GetEditor()) : nullptr;
}

} // namespace

// Row ------------------------------------------------------------------------------------------------

VidTimelineRow::VidTimelineRow(const std::string& rowName) : ui::UIWidget(nullptr, rowName) {}

// Works in either order of destruction: if the panel goes first, Detach has already cleared the
// link and nothing is touched here.
VidTimelineRow::~VidTimelineRow() {
    // A panel that still lists the row must not reach it after the UI deleted it.
    if (panel)
        for (VidTimelineRow*& row : panel->rows)
            if (row == this)
                row = nullptr;
}

// Called by the panel's destructor. The widget itself may live on in the UI, and without a panel
// its Render returns at once.
void VidTimelineRow::Detach() {
    object = nullptr;
    panel = nullptr;
    draggedKeyframe = nullptr;
    video = nullptr;
}

int VidTimelineRow::FrameAt(const math::Vec2& point, bool clamp) const {
    const float width = GetSize().x;
    float u = width > 0.0f ? (point.x - GetPos().x) / width : 0.0f;
    // Pins a drag that has left the row to the nearest end of the shown window. Without the clamp,
    // such a point gives a frame outside it.
    if (clamp)
        u = std::clamp(u, 0.0f, 1.0f);
    const float start = panel ? panel->start : 0.0f;
    const float span = panel ? panel->span : VidTimelinePanel::kDefaultSpan;
    return TruncatedFrame(u * span + start);
}

// An exact frame match is enough because Render draws each keyframe one frame wide, starting at
// its own frame.
VideoKeyframe* VidTimelineRow::KeyframeAt(const math::Vec2& point) const {
    if (!object)
        return nullptr;
    const int frame = FrameAt(point, false);
    for (const auto& key : object->GetTimeline().GetKeyframes())
        if (key->Frame == frame)
            return key.get();
    return nullptr;
}

// Runs on every tick of a drag and once more on release, so the keyframe follows the pointer live
// and no separate commit is needed.
void VidTimelineRow::DropDraggedKeyframe(const math::Vec2& point) {
    if (!draggedKeyframe || !object)
        return;
    const int frame = FrameAt(point, true);
    // A frame another keyframe holds is not taken: the dragged one stays where it was.
    for (const auto& key : object->GetTimeline().GetKeyframes())
        if (key.get() != draggedKeyframe && key->Frame == frame)
            return;
    draggedKeyframe->Frame = frame;
    object->CaptureKeyframe(*draggedKeyframe);
    // The rebuild comes last, after the frame number and the captured state have both changed.
    object->GetTimeline().Rebuild();
}

// The pointer is read from the mouse directly, so the drag goes on while the pointer is outside
// the row.
bool VidTimelineRow::Tick(float dt) {
    const bool result = ui::UIWidget::Tick(dt);
    if (draggedKeyframe)
        DropDraggedKeyframe(input::Mouse::Instance().GetPosition());
    return result;
}

// The force flag overrides only the widget's own visibility; a closed editor or its open list
// still hides the row.
bool VidTimelineRow::Render(bool force) {
    if (!panel || !panel->EditorOpen() || panel->EditorShowsList())
        return false;
    if (!force && !visible)
        return false;
    uint32_t colour = kRowColour;
    if (object && video && video->selectedObject == object)
        colour = kSelectedRowColour;
    // Tested after the selection, so a disabled object shows as disabled even while selected.
    if (object && !object->editorEnabled)
        colour = kDisabledRowColour;
    dd::DebugDraw& draw = dd::DebugDraw::Instance();
    const math::Vec2 at = GetPos();
    const math::Vec2 size = GetSize();
    draw.AddBox2D(at, at + size, colour, false);
    if (!object)
        return true;
    FontManager::Instance().Print(math::Vec2(0.001f, at.y), "%s", object->Name.c_str());
    const float span = panel->span;
    const float start = panel->start;
    // Both divisions below need a positive span.
    if (span <= 0.0f)
        return true;
    // The divisor is the number of frames shown: a row 0.5 wide showing 100 frames draws each
    // keyframe 0.005 wide.
    const float frameWidth = size.x / (span * kVideoFrameScale);
    for (const auto& key : object->GetTimeline().GetKeyframes()) {
        const float t = float(key->Frame) * kVideoSecondsPerFrame;
        if (t < start || t > start + span)
            continue;
        // The inverse of FrameAt: with the row at x 0.2 and 0.5 wide, a window from 4 s spanning
        // 10 s puts a keyframe at 9 s at x 0.45.
        const float x = at.x + (t - start) / span * size.x;
        draw.AddBox2D(math::Vec2(x, at.y), math::Vec2(x + frameWidth, at.y + size.y), colour, true);
    }
    return true;
}

// Only Shift with the left button does anything on press; other actions wait for OnRelease. A
// press on a visible row returns true whatever the button.
bool VidTimelineRow::OnClick(const math::Vec2& point, int button) {
    if (!visible || !HitTest(point))
        return false;
    // The panel's flag allows one drag at a time across all rows. The object is selected even when
    // no keyframe lies under the pointer.
    if (panel && video && object && button == 0 && editor::IsShiftHeld() && !panel->dragging &&
        object->editorEnabled) {
        video->selectedObject = object;
        if (VideoKeyframe* key = KeyframeAt(point)) {
            draggedKeyframe = key;
            if (VideoKeyframeEditor* editor = EditorOf(video))
                editor->SetBrush(nullptr);
            // While this is set, UpdateFromTime does not evaluate the timelines, so the objects
            // keep their state as the keyframe moves.
            panel->dragging = true;
        }
    }
    return true;
}

bool VidTimelineRow::OnRelease(const math::Vec2& point, int button) {
    // A drag is finished before the hit test, because the button may come up anywhere on the
    // screen. Returning here also keeps the release from counting as a click.
    if (draggedKeyframe && video && video->selectedObject) {
        DropDraggedKeyframe(point);
        video->selectedObject->GetTimeline().Rebuild();
        draggedKeyframe = nullptr;
        if (panel)
            panel->dragging = false;
        return false;
    }
    draggedKeyframe = nullptr;
    VideoKeyframeEditor* editor = EditorOf(video);
    if (!visible || !HitTest(point) || !editor || !object || !object->editorEnabled)
        return false;
    if (button == 1) {
        // With a brush active, a right click is not taken by the row and deletes nothing.
        if (editor->GetBrush())
            return false;
        if (editor::IsCtrlHeld()) {
            // The local copy stays usable even if forgetting the object clears this row's own
            // pointer. The object is only flagged as removed here; it is not deleted on the spot.
            VideoObject* removed = object;
            removed->removed = true;
            editor->Forget(removed);
            object = nullptr;
            return true;
        }
        // Without Ctrl only the keyframe under the pointer goes; a right click on an empty part of
        // the row changes nothing.
        if (VideoKeyframe* key = KeyframeAt(point))
            object->GetTimeline().RemoveKeyframe(key);
        return true;
    }
    if (button == 0) {
        VideoObject* picked = object;
        video->selectedObject = picked;
        if (VideoKeyframe* key = KeyframeAt(point)) {
            // The jump and the update come before the brush starts, so the brush begins with the
            // object in its state at that keyframe.
            video->SetFrame(key->Frame);
            if (panel)
                panel->UpdateFromTime();
        }
        editor->StartKeyframeBrush(picked);
        editor->pendingBrush = VideoKeyframeEditor::kPendingKeyframe;
        // This pointer outlives the click, so the editor has to forget it when the object goes
        // away.
        editor->pendingObject = picked;
        return false;
    }
    return false;
}

// Panel ----------------------------------------------------------------------------------------------

VidTimelinePanel::VidTimelinePanel(Video* edited) : video(edited) {
    using Handler = ui::UIWidget::EventHandler;
    objectPanel = TakePanel("editor_videobj", "framework/editor_videobj.ui");
    if (objectPanel) {
        objectPanel->visible = true;
        // Fields and names are paired by index, so both lists must keep the same order and length.
        // One handler serves all entries and tells them apart by widget pointer.
        ui::UIWidget** entries[] = {&nameEntry,  &xEntry,     &yEntry,   &rotEntry,
                                    &scaleEntry, &imageEntry, &sfxEntry, &eventEntry};
        const char* entryNames[] = {"NameEntry",  "XEntry",     "YEntry",   "RotEntry",
                                    "ScaleEntry", "ImageEntry", "SFXEntry", "EventEntry"};
        for (size_t i = 0; i < std::size(entries); ++i) {
            *entries[i] = Child(objectPanel, entryNames[i]);
            bindings.Bind(*entries[i], ui::kEventTextEnter,
                          Handler::Bind<&VidTimelinePanel::OnTextEntry>(this));
        }
        // Paired by index in the same way as the text entries above.
        ui::UICheckBox** boxes[] = {&visibleEntry,   &flippedEntry, &additiveEntry,
                                    &clickableEntry, &canMaskEntry, &isMaskEntry};
        const char* boxNames[] = {"VisibleEntry",   "FlippedEntry", "AdditiveEntry",
                                  "ClickableEntry", "CanMaskEntry", "IsMaskEntry"};
        for (size_t i = 0; i < std::size(boxes); ++i) {
            *boxes[i] = CheckBox(objectPanel, boxNames[i]);
            bindings.Bind(*boxes[i], ui::kEventLmbRelease,
                          Handler::Bind<&VidTimelinePanel::OnCheckBox>(this));
        }
    }
    timelinePanel = TakePanel("editor_timeline", "framework/editor_timeline.ui");
    if (timelinePanel) {
        // The size serves twice: its width is the fallback for the rows when there is no scrub
        // slider, and its height is the length of the frame line in Render.
        rowsPos = timelinePanel->GetPos();
        rowsSize = timelinePanel->GetSize();
        scrub = dynamic_cast<ui::UISlider*>(Child(timelinePanel, "scrub"));
        bindings.Bind(scrub, ui::kEventSliderChange, Handler::Bind<&VidTimelinePanel::OnScrub>(this));
        // Rows take the slider's left edge and width, so a given time falls at the same x on the
        // slider, the rows and the frame line.
        const float rowX = scrub ? scrub->GetRelativePos().x : 0.0f;
        const float rowWidth = scrub ? scrub->GetSize().x : rowsSize.x;
        for (int i = 1; i <= kRows; ++i) {
            const std::string rowName = util::Format("TIMELINE_%i", i);
            auto* row = dynamic_cast<VidTimelineRow*>(Child(timelinePanel, rowName));
            if (!row) {
                // Missing rows are made here; a widget of that name of another kind is left alone.
                if (Child(timelinePanel, rowName))
                    continue;
                // The raw pointer is taken before AddChild receives the unique_ptr, which may be
                // empty afterwards.
                std::unique_ptr<ui::UIWidget> made = std::make_unique<VidTimelineRow>(rowName);
                row = static_cast<VidTimelineRow*>(made.get());
                timelinePanel->AddChild(made);
            }
            // A row found from an earlier opening was detached when that panel closed, so its
            // links are set again here.
            row->panel = this;
            row->video = video;
            row->object = nullptr;
            row->draggedKeyframe = nullptr;
            row->SetSize(math::Vec2(rowWidth, 0.03f));
            // Rows sit 0.04 apart and are 0.03 high: row 3 covers y 0.12 to 0.15 and row 4 starts
            // at 0.16.
            row->SetPos(math::Vec2(rowX, 0.04f * float(i)));
            rows[i - 1] = row;
        }
        arrowUp = Child(timelinePanel, "ArrowUp");
        arrowDown = Child(timelinePanel, "ArrowDown");
        for (ui::UIWidget* arrow : {arrowUp, arrowDown})
            bindings.Bind(arrow, ui::kEventLmbRelease, Handler::Bind<&VidTimelinePanel::OnArrow>(this));
        scrubText = Child(timelinePanel, "ScrubTxt");
        timelinePanel->visible = true;
    }
    // These come after all lookups because they fill the rows, the slider and the entries found
    // above.
    RefreshRows();
    UpdateFromTime();
    helpText = kTimelineHelp;
}

VidTimelinePanel::~VidTimelinePanel() {
    for (VidTimelineRow* row : rows)
        if (row)
            row->Detach();
    // At shutdown the UI may have gone first, and its widgets with it.
    const ui::UIManager* manager = ui::UIManager::Current();
    // The child widgets go with their panel, so their pointers are dropped together with it and
    // the hiding below skips them.
    if (!manager || !manager->HasPanel(timelinePanel)) {
        timelinePanel = nullptr;
        scrub = nullptr;
        arrowUp = arrowDown = nullptr;
    }
    if (!manager || !manager->HasPanel(objectPanel)) {
        objectPanel = nullptr;
        nameEntry = xEntry = yEntry = rotEntry = scaleEntry = imageEntry = sfxEntry = eventEntry = nullptr;
        visibleEntry = flippedEntry = additiveEntry = clickableEntry = canMaskEntry = isMaskEntry = nullptr;
    }
    // The handlers are bound to this object and must be released before it is gone.
    bindings.Clear();
    SetShown(timelinePanel, false);
    SetShown(objectPanel, false);
}

// There is no flag of its own to keep in step: the panel counts as open while the video's editor
// is a keyframe editor.
bool VidTimelinePanel::EditorOpen() const {
    return EditorOf(video) != nullptr;
}

bool VidTimelinePanel::EditorShowsList() const {
    const VideoKeyframeEditor* editor = EditorOf(video);
    return editor && editor->IsPanelVisible();
}

// A null object means all of them, for when the video is emptied. The video's own selection is not
// changed here.
void VidTimelinePanel::Forget(VideoObject* object) {
    for (VidTimelineRow* row : rows)
        if (row && (!object || row->object == object)) {
            // Without this reset the drag flag would stay set with no row dragging, and
            // UpdateFromTime would stop evaluating the timelines.
            if (row->draggedKeyframe)
                dragging = false;
            row->object = nullptr;
            row->draggedKeyframe = nullptr;
        }
    // Otherwise a new object created at the same address could pass for the one already shown.
    if (!object || lastShownObject == object)
        lastShownObject = nullptr;
}

void VidTimelinePanel::ToggleRowAt(const math::Vec2& point) {
    for (VidTimelineRow* row : rows) {
        if (!row || !row->object || !row->HitTest(point))
            continue;
        row->object->editorEnabled = !row->object->editorEnabled;
        // Toggling drops the selection in both directions, when enabling as well as when
        // disabling.
        if (video && video->selectedObject == row->object)
            video->selectedObject = nullptr;
    }
}

// The one place that limits rowScroll, so callers may step it freely and then call this. If kRows
// were 8, 12 objects would allow a scroll of 0 to 4, and at 4 the rows would show objects 4 to 11.
void VidTimelinePanel::RefreshRows() {
    const int count = video ? video->GetObjects().Count() : 0;
    rowScroll = std::clamp(rowScroll, 0, std::max(0, count - kRows));
    for (int k = 0; k < kRows; ++k) {
        VidTimelineRow* row = rows[k];
        if (!row)
            continue;
        const int index = rowScroll + k;
        VideoObject* shown = index < count ? video->GetObjects().At(index) : nullptr;
        // The dragged keyframe belongs to the former object's timeline and must not be used with
        // the new one.
        if (row->object != shown)
            row->draggedKeyframe = nullptr;
        row->object = shown;
    }
}

// Copies the selected object into the widgets; OnTextEntry and OnCheckBox go the other way.
// Without a selected object that has a visual, the entries keep their old contents.
void VidTimelinePanel::RefreshObjectPanel() {
    VideoObject* object = video ? video->selectedObject : nullptr;
    VideoVis* visual = object ? object->GetVisual() : nullptr;
    if (visual && EditorOpen() && objectPanel) {
        const float width = screen::values.Width();
        const float height = screen::values.Height();
        SetEntry(nameEntry, object->Name);
        SetEntry(rotEntry, util::Format("%i", int(object->rotation)));
        SetEntry(scaleEntry, util::Format("%i", int(object->scale * 100.0f)));
        SetEntry(imageEntry, visual->GetImageName());
        // Positions are stored as fractions of the screen and shown in whole pixels: 0.25 on a
        // 1280 wide screen reads 320.
        SetEntry(xEntry, util::Format("%i", int(object->Pos.x * width)));
        SetEntry(yEntry, util::Format("%i", int(height * object->Pos.y)));
        SetChecked(visibleEntry, object->visible);
        SetChecked(flippedEntry, object->flipped);
        SetChecked(additiveEntry, object->additive);
        SetChecked(clickableEntry, object->CanClick);
        SetChecked(canMaskEntry, object->CanMask);
        SetChecked(isMaskEntry, visual->Mask);
        const VideoKeyframe* key = object->FindKeyframeAtCurrentFrame();
        if (key) {
            SetEntry(sfxEntry, key->TriggerSound);
            SetEntry(eventEntry, key->TriggerEvent);
        }
        // These values are stored per keyframe, so their widgets appear only when the current
        // frame holds one.
        for (ui::UIWidget* keyed : std::initializer_list<ui::UIWidget*>{sfxEntry, eventEntry, visibleEntry,
                                                                        flippedEntry, additiveEntry})
            SetShown(keyed, key != nullptr);
    }
    // Gives the keyboard back to the timeline, as OnKeyDown ignores keys while a text entry has
    // the focus.
    ClearTextFocus();
}

void VidTimelinePanel::UpdateFromTime() {
    if (!video)
        return;
    if (scrubText)
        ui::UIWidget::SetTextF(scrubText, "Frame: %i", video->GetFrame());
    // Keeps the whole window inside the video's time range; the O and P keys rely on it. The span
    // must not exceed kMaxTime, or the clamp bounds would cross.
    start = std::clamp(start, 0.0f, Video::kMaxTime - span);
    if (!dragging) {
        const float time = video->GetTime();
        const int frame = video->GetFrame();
        for (const auto& object : video->GetObjects().Items()) {
            VideoTimeline& timeline = object->GetTimeline();
            timeline.Evaluate(time, time, object.get());
            // Image, visibility and flags are not blended: each holds from its keyframe until the
            // next. Before the first keyframe the object keeps the values it has.
            if (const VideoKeyframe* key = timeline.KeyframeAtOrBefore(frame)) {
                object->SetImage(key->Image);
                object->visible = key->IsVisible;
                object->flipped = key->IsFlipped;
                object->additive = key->IsAdditive;
            }
        }
        RefreshObjectPanel();
    }
    // The inverse of OnScrub: time 9 s in a window starting at 4 s and spanning 10 s sets the
    // slider to 0.5.
    if (scrub && span > 0.0f)
        scrub->SetValue((video->GetTime() - start) / span);
}

void VidTimelinePanel::Update(float /*dt*/) {
    if (!EditorOpen())
        return;
    RefreshRows();
    const VideoObject* selected = video->selectedObject;
    // The property panel is refilled only on a change, because refilling takes the focus from the
    // entry being typed in. Handlers reset lastShownObject to null to ask for a refill on the next
    // update.
    if (selected != lastShownObject) {
        lastShownObject = selected;
        RefreshObjectPanel();
    }
}

void VidTimelinePanel::Render(const math::Vec2& /*viewOffset*/, float /*zoom*/) {
    const bool open = EditorOpen();
    // Visibility is set before the early return, so the panels also hide once the editor has
    // closed.
    SetShown(timelinePanel, open);
    SetShown(objectPanel, open && video && video->selectedObject);
    const ui::UIManager* manager = ui::UIManager::Current();
    if (!manager || !manager->enabled || !open || EditorShowsList() || !scrub)
        return;
    FontManager& fonts = FontManager::Instance();
    const math::Vec2 at = scrub->GetPos();
    const math::Vec2 size = scrub->GetSize();
    // Five pixels above the slider, converted to a fraction of the screen height.
    const float above = at.y - 5.0f / screen::values.Height();
    fonts.PrintCentered(math::Vec2(at.x, above), "%i", int(start * kVideoFrameScale));
    fonts.PrintCentered(math::Vec2(at.x + size.x, above), "%i", int((start + span) * kVideoFrameScale));
    const float startFrame = start * kVideoFrameScale;
    // Uses the whole frame number rather than the time, so the line meets the left edge of a
    // keyframe on that frame. With 200 frames shown from frame 100, frame 150 lies a quarter of
    // the way along.
    const float x = at.x + (float(video->GetFrame()) - startFrame) / (span * kVideoFrameScale) * size.x;
    dd::DebugDraw::Instance().AddLine2D(math::Vec2(x, at.y), math::Vec2(x, at.y + rowsSize.y),
                                        kFrameLineColour, false);
    const VideoKeyframeEditor* editor = EditorOf(video);
    if (editor && editor->showHelp)
        fonts.Print(math::Vec2(0.51f, 0.6f), "%s", helpText.c_str());
}

// Returns true for a key the panel owns, even when there was nothing to act on. While a text entry
// has the focus it takes no key, so typing an F or S does not edit the timeline.
bool VidTimelinePanel::OnKeyDown(int key) {
    if (TextFocused() || !video)
        return false;
    VideoObject* selected = video->selectedObject;
    VideoKeyframeEditor* editor = EditorOf(video);
    switch (key) {
    case kKeyPgUp:
        if (selected)
            if (const VideoKeyframe* found =
                    selected->GetTimeline().KeyframeAtOrBefore(video->GetFrame() - 1))
                video->SetFrame(found->Frame);
        UpdateFromTime();
        return true;
    case kKeyPgDn:
        if (selected)
            if (const VideoKeyframe* found = selected->GetTimeline().NextKeyframe(video->GetFrame()))
                video->SetFrame(found->Frame);
        UpdateFromTime();
        return true;
    case kKeyEnd:
        // May go below zero for a moment; RefreshRows brings it back into range.
        --rowScroll;
        RefreshRows();
        return true;
    case kKeyHome:
        ++rowScroll;
        RefreshRows();
        return true;
    case kKeyLeft:
        video->SetTime(video->GetTime() - kVideoSecondsPerFrame);
        UpdateFromTime();
        return true;
    case kKeyRight:
        video->SetTime(video->GetTime() + kVideoSecondsPerFrame);
        UpdateFromTime();
        return true;
    case kKeyF:
        // No keyframe is set by this key while a brush is active.
        if (selected && editor && !editor->GetBrush()) {
            selected->SetKeyframe(video->GetFrame());
            RefreshObjectPanel();
        }
        return true;
    case kKeyO:
        start -= 1.0f;
        UpdateFromTime();
        return true;
    case kKeyP:
        start += 1.0f;
        UpdateFromTime();
        return true;
    case kKeyS:
        if (editor && selected)
            editor->StartKeyframeBrush(selected);
        return true;
    case kKeyNumpadPlus:
        // The order of the object list changes here; the rows pick it up on the next Update.
        if (selected)
            video->MoveObjectUp(selected);
        return true;
    case kKeyNumpadMinus:
        if (selected)
            video->MoveObjectDown(selected);
        return true;
    default:
        return false;
    }
}

// Handlers -------------------------------------------------------------------------------------------

void VidTimelinePanel::OnTextEntry(int /*event*/, ui::UIWidget* widget) {
    VideoObject* object = video ? video->selectedObject : nullptr;
    if (!object || !widget)
        return;
    // Forces a refill on the next update, so the entry shows the value actually stored: "abc"
    // typed as a position comes back as 0.
    lastShownObject = nullptr;
    const std::string text = widget->GetText();
    if (widget == nameEntry) {
        object->Name = text;
    } else if (widget == xEntry) {
        // Whole pixels back to a screen fraction: 320 on a 1280 wide screen stores 0.25.
        object->Pos.x = float(LeadingInt(text)) / screen::values.Width();
    } else if (widget == yEntry) {
        object->Pos.y = float(LeadingInt(text)) / screen::values.Height();
    } else if (widget == rotEntry) {
        object->rotation = float(LeadingInt(text));
    } else if (widget == scaleEntry) {
        // Values below 2 leave the scale alone.
        const int percent = LeadingInt(text);
        // Typing 150 stores 1.5, while an empty or non-numeric entry parses as 0 and changes
        // nothing.
        if (percent >= 2)
            object->scale = float(percent) * 0.01f;
    } else if (widget == imageEntry) {
        object->SetImage(text);
    } else if (widget == sfxEntry || widget == eventEntry) {
        ClearTextFocus();
        // Sound and event belong to a keyframe, not to the object, so away from a keyframe the
        // text is dropped.
        if (VideoKeyframe* key = object->FindKeyframeAtCurrentFrame()) {
            if (widget == sfxEntry)
                key->TriggerSound = text;
            else
                key->TriggerEvent = text;
        }
    }
}

// Changes the live object, not a keyframe. UpdateFromTime sets visible, flipped and additive again
// from the governing keyframe, so those three last only if a keyframe captures them first.
void VidTimelinePanel::OnCheckBox(int /*event*/, ui::UIWidget* widget) {
    VideoObject* object = video ? video->selectedObject : nullptr;
    auto* box = dynamic_cast<ui::UICheckBox*>(widget);
    if (!object || !box)
        return;
    lastShownObject = nullptr;
    const bool on = box->IsChecked();
    if (box == visibleEntry)
        object->visible = on;
    else if (box == flippedEntry)
        object->flipped = on;
    else if (box == additiveEntry)
        object->additive = on;
    else if (box == clickableEntry)
        object->CanClick = on;
    else if (box == canMaskEntry)
        object->CanMask = on;
    else if (box == isMaskEntry && object->GetVisual())
        object->GetVisual()->Mask = on;
}

// Unlike the Home and End keys, the arrows scroll only while an object is selected.
void VidTimelinePanel::OnArrow(int /*event*/, ui::UIWidget* widget) {
    if (!video || !video->selectedObject)
        return;
    lastShownObject = nullptr;
    if (widget == arrowUp)
        ++rowScroll;
    else if (widget == arrowDown)
        --rowScroll;
    RefreshRows();
}

void VidTimelinePanel::OnScrub(int /*event*/, ui::UIWidget* widget) {
    if (!video || !video->selectedObject || widget != scrub)
        return;
    lastShownObject = nullptr;
    // Slider 0.5 in a window starting at 4 s and spanning 10 s goes to 9 s. UpdateFromTime then
    // applies that time to the objects and writes the slider back.
    video->SetTime(scrub->GetValue() * span + start);
    UpdateFromTime();
}

} // namespace cutscene
