/*
 * Lets the mouse and keys build a physics puzzle in place: objects are created and moved, volumes
 * drawn and given to objects, and pivots, rotations and images set. The brushes reach the puzzle
 * through the base class, which goes from the owning editor to its system and yields null when
 * either is absent. Clicks choose what a brush works on, step and modifier handlers change it, and
 * Render draws it or makes it follow the pointer. Brushes keep plain pointers between these calls,
 * so a kept pointer has to pass through Live before it is used. The chosen image state and the
 * default images live outside the brushes and outlast them.
 */
#include "editor/hom_puzzle_brushes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <strings.h>
#include <vector>

#include "editor/editor_panel.h"
#include "editor/puzzle_editor.h"
#include "foundation/directory_list.h"
#include "foundation/frame_timer.h"
#include "foundation/screen_values.h"
#include "graphics/debug_draw.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"

namespace hom {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

const char* const kVolumeHelp = "Volume creator and editor\nLMB to select volume for edit\nLMB click-drag to "
                                "add a sub-volume \nRMB to delete a "
                                "sub-volume\t\t\nCTRL+LMB to create a new volume\t\nArrows to resize "
                                "selected volume\nCTRL+Arrows to move "
                                "selected volume\nSpace to exit volume creator\n";
const char* const kSelectHelp = "Select an Object using the LMB. \n";
const char* const kPivotHelp = "Select an Object using the LMB. \nUse Up/Down and Left/Right to adjust the "
                               "pivot-point of it\nUse Ctrl to center pivot\n";
const char* const kAssignHelp = "Assigning target volumes to Objects: \nSelect an Object using the LMB. \n";
const char* const kAssignSelectedHelp =
    "Assigning target volumes to Objects: \nLMB to add an optional volume to the currently selected object "
    "\nCTRL+LMB to add a correct volume to the currently selected object \nRMB to remove a volume from the "
    "currently selected object\n";

const char* const kSpriteLists[] = {"sprites/sprites.lua", "img/sprites.lua",  "ui_img/sprites.lua",
                                    "decals/sprites.lua",  "swap/sprites.lua", "puzzle/sprites.lua"};
// These three lists are also among the sprite lists above, so an image found here can be chosen
// for a plain sprite too.
const char* const kItemLists[] = {"puzzle/sprites.lua", "swap/sprites.lua", "ui_img/sprites.lua"};
const char* const kBipedFolders[] = {"bganim/*.sbp", "anim/*.sbp"};

// An empty map is the signal to fill in the starting values. That covers the first use and also
// the first use after ResetPuzzleEditorDefaults, which only has to clear the map.
std::map<std::string, std::string>& DefaultImages() {
    static std::map<std::string, std::string> images;
    if (images.empty())
        images = {{"sprite", "default_puzzle_image"}, {"biped", "dog_active_idle"}, {"item", "default_item"}};
    return images;
}

// Length of the current frame. Steps multiplied by it turn a speed per second into an amount per
// call, so held keys act equally fast at any frame rate.
float Dt() {
    return util::FrameTimer::Instance().GetDt();
}

float Clamp(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

// An empty result stands for both no object and an object without a visual. Callers can therefore
// pass the result of Live straight in.
std::string VisualKind(const puzzle::PuzzleObject* object) {
    return object && object->visual ? object->visual->kindName : std::string();
}

} // namespace

int& PuzzleImageState() {
    static int state = 0;
    return state;
}

// The reference points into the shared map, so assigning through it changes the default for later
// objects. Asking for a kind that is not in the map adds it with an empty name.
std::string& PuzzleDefaultImage(const std::string& kind) {
    return DefaultImages()[kind];
}

void ResetPuzzleEditorDefaults() {
    PuzzleImageState() = 0;
    // Clearing ends the life of the stored strings, so a reference taken from PuzzleDefaultImage
    // earlier must not be used afterwards.
    DefaultImages().clear();
}

// Base ----------------------------------------------------------------------------------------------

PuzzleBrush::PuzzleBrush(editor::EditorMain* owner) : editor::EditorBrush(owner) {}

HOMPhysicsPuzzleEditor* PuzzleBrush::Editor() const {
    // Gives null when the brush is owned by some other kind of editor. System, the two pickers and
    // both Live overloads pass that on as null.
    return dynamic_cast<HOMPhysicsPuzzleEditor*>(editor);
}

puzzle::PuzzleSystem* PuzzleBrush::System() const {
    HOMPhysicsPuzzleEditor* owner = Editor();
    return owner ? owner->GetSystem() : nullptr;
}

puzzle::PuzzleObject* PuzzleBrush::ObjectUnderCursor() const {
    puzzle::PuzzleSystem* system = System();
    return system ? system->ObjectAt(GetCursorScenePos(), 1) : nullptr;
}

puzzle::PuzzleVolume* PuzzleBrush::VolumeUnderCursor() const {
    puzzle::PuzzleSystem* system = System();
    return system ? system->VolumeAt(GetCursorScenePos(), 1) : nullptr;
}

// Only the pointer itself is handed to Holds; nothing is read through it here, because the object
// may already be deleted. A null pointer comes back as null whatever Holds answers.
puzzle::PuzzleObject* PuzzleBrush::Live(puzzle::PuzzleObject* object) const {
    HOMPhysicsPuzzleEditor* owner = Editor();
    return owner && owner->Holds(object) ? object : nullptr;
}

puzzle::PuzzleVolume* PuzzleBrush::Live(puzzle::PuzzleVolume* volume) const {
    HOMPhysicsPuzzleEditor* owner = Editor();
    return owner && owner->Holds(volume) ? volume : nullptr;
}

void PuzzleBrush::RenderSelected(puzzle::PuzzleObject* object, const math::Vec2& viewOffset,
                                 float zoom) const {
    if (Live(object))
        object->RenderDebug(viewOffset, zoom);
}

// Create (1) ----------------------------------------------------------------------------------------

PuzCreateObjectBrush::PuzCreateObjectBrush(editor::EditorMain* owner) : PuzzleBrush(owner) {
    std::vector<std::string> kinds;
    // The names come from the factory itself, so a kind that is listed there appears without a
    // change here. The chosen name returns through OnSelect and goes back to the factory as it is.
    puzzle::ObjectFactory::ListKinds(kinds);
    editor->OpenSelectionPanel(this, "Bipeds")->SetItems(kinds);
}

void PuzCreateObjectBrush::OnSelect(const std::string& kind) {
    puzzle::PuzzleSystem* system = System();
    if (!system)
        return;
    std::unique_ptr<puzzle::PuzzleObject> object = puzzle::ObjectFactory::Create(kind, system);
    if (!object)
        return;
    object->SetPosition(GetCursorScenePos());
    object->SetVisual("sprite");
    object->SetStateImage(puzzle::kStateIdle, PuzzleDefaultImage("sprite"));
    object->AssignNextID();
    // The brush keeps a plain pointer for following the pointer, while the unique_ptr gives the
    // object up to the puzzle's list on the next line. The brush must not delete it.
    held = object.get();
    system->objects.Add(object.release());
}

// Following the pointer is done while rendering, not in a mouse handler, so the object moves with
// each drawn frame. Before a kind is chosen held is null and nothing happens.
void PuzCreateObjectBrush::Render(const math::Vec2&, float) {
    if (Live(held))
        held->SetPosition(GetCursorScenePos());
}

void PuzCreateObjectBrush::OnMouseUp() {
    if (!Live(held))
        return;
    const math::Vec2 p = GetCursorScenePos();
    if (puzzle::PuzzleObject* under = ObjectUnderCursor())
        held = under;
    // A path is attached only if the object takes one and the click lies on one. The click
    // position is passed along with the path.
    if (held->AcceptsPath())
        if (puzzle::PuzzlePath* path = System()->PathAt(p, 1))
            held->SetPath(path, p);
    // Reached only with a live object, so a click made before a kind was chosen leaves the brush
    // open.
    done = true;
}

// Volumes (3) ---------------------------------------------------------------------------------------

PuzzleVolumeBrush::PuzzleVolumeBrush(editor::EditorMain* owner, puzzle::PuzzleVolume* volume)
    : PuzzleBrush(owner), current(volume) {
    helpText = kVolumeHelp;
}

void PuzzleVolumeBrush::OnMouseDown() {
    puzzle::PuzzleSystem* system = System();
    if (!system)
        return;
    // With Ctrl a new, still empty volume becomes current before the drag starts, so the rectangle
    // dragged out by this same press goes into it and not into the one selected before.
    if (editor::IsCtrlHeld()) {
        auto* volume = new puzzle::PuzzleVolume(system);
        volume->AssignNextID();
        system->volumes.Add(volume);
        current = volume;
    }
    dragging = 1;
    dragStart = GetCursorScenePos();
}

void PuzzleVolumeBrush::OnMouseUp() {
    const math::Vec2 p = GetCursorScenePos();
    // Checked first because the pointer is kept when neither branch below replaces it.
    current = Live(current);
    // Both sides must exceed kMinDrag, or the gesture counts as a click. A drag of 0.2 by 0.05
    // adds a rectangle, while one of 0.2 by 0.005 selects the volume under the pointer. A click on
    // empty space keeps the current volume.
    if (current && dragging && std::abs(p.x - dragStart.x) > kMinDrag &&
        std::abs(p.y - dragStart.y) > kMinDrag) {
        current->AddRect(dragStart, p);
    } else if (puzzle::PuzzleVolume* under = VolumeUnderCursor()) {
        current = under;
    }
    dragging = 0;
}

bool PuzzleVolumeBrush::OnRightClick(const math::Vec2&) {
    if (puzzle::PuzzleVolume* volume = Live(current))
        volume->RemoveRect(volume->FindRect(GetCursorScenePos()));
    // The selection is dropped even if a rectangle was just removed, so deleting another one needs
    // the volume to be selected again.
    current = nullptr;
    return true;
}

void PuzzleVolumeBrush::Nudge(const math::Vec2& offset) {
    puzzle::PuzzleVolume* volume = Live(current);
    if (!volume)
        return;
    if (editor::IsCtrlHeld())
        volume->Move(offset);
    else
        volume->Grow(offset);
}

// The step is a fixed distance and does not depend on frame time: n = 3 gives an offset of 0.0003.
// Nudge decides whether it moves or resizes.
void PuzzleVolumeBrush::Step(int n) {
    Nudge(math::Vec2(kStep * float(n), 0.0f));
}

void PuzzleVolumeBrush::StepVertical(int n) {
    Nudge(math::Vec2(0.0f, kStep * float(n)));
}

void PuzzleVolumeBrush::Render(const math::Vec2& viewOffset, float zoom) {
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    const math::Vec2 p = GetCursorScenePos();
    if (puzzle::PuzzleVolume* volume = Live(current))
        debug.AddBox2D((volume->boundsMin - viewOffset) * zoom, (volume->boundsMax - viewOffset) * zoom,
                       kWhite, false);
    if (dragging)
        debug.AddBox2D((dragStart - viewOffset) * zoom, (p - viewOffset) * zoom, kRed, true);
    // The pointer marker reaches five units, scaled by zoom, to each side. Each axis uses its own
    // inverse screen size, so the marker does not stretch with the screen's shape. With an inverse
    // width of 0.001 and a zoom of 2, the half width is 0.01.
    const math::Vec2 half(5.0f * zoom * screen::values.inverseWidth,
                          5.0f * zoom * screen::values.inverseHeight);
    const math::Vec2 at = (p - viewOffset) * zoom;
    debug.AddBox2D(at - half, at + half, kRed, false);
}

// Assign (4) ----------------------------------------------------------------------------------------

PuzAssignVolumesBrush::PuzAssignVolumesBrush(editor::EditorMain* owner) : PuzzleBrush(owner) {
    SetHelp();
}

void PuzAssignVolumesBrush::SetHelp() {
    helpText = Live(selected) ? kAssignSelectedHelp : kAssignHelp;
}

void PuzAssignVolumesBrush::OnMouseUp() {
    // The first click picks the object and later clicks give it volumes. While an object is
    // selected, clicking another object does not switch to it.
    if (puzzle::PuzzleObject* object = Live(selected)) {
        if (puzzle::PuzzleVolume* volume = VolumeUnderCursor())
            object->AddVolume(volume, editor::IsCtrlHeld());
    } else {
        selected = ObjectUnderCursor();
    }
    SetHelp();
}

bool PuzAssignVolumesBrush::OnRightClick(const math::Vec2&) {
    puzzle::PuzzleObject* object = Live(selected);
    if (!object)
        return false;
    if (puzzle::PuzzleVolume* volume = VolumeUnderCursor())
        object->RemoveVolume(volume);
    return true;
}

void PuzAssignVolumesBrush::Render(const math::Vec2& viewOffset, float zoom) {
    // Live has to come before AcceptsVolumes, which needs an existing object. An object that takes
    // no volumes can be picked by a click but is let go here at the next draw, and the help text
    // is then set to match.
    selected = Live(selected);
    if (selected && !selected->AcceptsVolumes())
        selected = nullptr;
    SetHelp();
    if (!selected)
        return;
    selected->RenderDebug(viewOffset, zoom);
    if (puzzle::PuzzleVolume* volume = VolumeUnderCursor())
        volume->RenderDebug(viewOffset, zoom);
}

// Pivot (5) -----------------------------------------------------------------------------------------

PuzObjectPivot::PuzObjectPivot(editor::EditorMain* owner) : PuzzleBrush(owner) {
    helpText = kPivotHelp;
}

void PuzObjectPivot::OnMouseUp() {
    if (puzzle::PuzzleObject* under = ObjectUnderCursor())
        selected = under;
    // A click on empty space keeps the earlier selection, so it is checked again here before
    // IsPivot is asked. Clicking an object that is not a pivot clears the selection.
    selected = Live(selected);
    if (selected && !selected->IsPivot())
        selected = nullptr;
}

void PuzObjectPivot::Step(int n) {
    // The pivot coordinates stay between 0 and 1. With n = 1 in each frame the change is 0.4 per
    // second, so crossing the whole range takes 2.5 seconds.
    if (puzzle::PuzzleObject* object = Live(selected))
        object->Pivot.x = Clamp(object->Pivot.x + float(n) * Dt() * kSpeed, 0.0f, 1.0f);
}

void PuzObjectPivot::StepVertical(int n) {
    if (puzzle::PuzzleObject* object = Live(selected))
        object->Pivot.y = Clamp(object->Pivot.y + float(n) * Dt() * kSpeed, 0.0f, 1.0f);
}

void PuzObjectPivot::OnCtrl() {
    if (puzzle::PuzzleObject* object = Live(selected))
        object->Pivot = object->Pos;
}

void PuzObjectPivot::Render(const math::Vec2& viewOffset, float zoom) {
    RenderSelected(selected, viewOffset, zoom);
}

// Rotation (6) --------------------------------------------------------------------------------------

PuzSetRotationBrush::PuzSetRotationBrush(editor::EditorMain* owner) : PuzzleBrush(owner) {
    SetHelp();
}

// The text contains the current angle, mode and snap value, so the handlers that change any of
// these call this again at their end.
void PuzSetRotationBrush::SetHelp() {
    puzzle::PuzzleObject* object = Live(selected);
    if (!object || !object->visual) {
        helpText = "Select an Object using the LMB. Note that bipeds can't be rotated.\n";
        return;
    }
    helpText = "Position/Rotation\n";
    helpText += "Note that bipeds can't be rotated, and that only pivot joints have a target rotation\n";
    helpText += "Left/Right to change rotation : " + std::to_string(int(rotation)) + "\n";
    if (pivot) {
        helpText += "CTRL : Toggle between Initial and Target rotation :  ";
        helpText += initial ? "initial" : "destination";
        helpText += "\n";
        helpText += "UP/DOWN: Setup snap to nearest degree : " + std::to_string(int(snap)) + "\n";
    }
}

void PuzSetRotationBrush::StoreRotation() {
    auto* turning = dynamic_cast<puzzle::PivotObject*>(Live(selected));
    if (!turning)
        return;
    // The stored angle is cut to whole degrees, but the brush's own value keeps its fraction. One
    // step at a frame time of 0.016 adds only 0.16 degrees, so steps taken from the stored value
    // would be cut away and the angle would not advance.
    if (initial)
        turning->InitialRotation = float(int(rotation));
    else
        turning->TargetRotation = float(int(rotation));
}

void PuzSetRotationBrush::OnMouseUp() {
    if (puzzle::PuzzleObject* under = ObjectUnderCursor())
        selected = under;
    selected = Live(selected);
    // This also runs after a click on empty space with the old selection. For a pivot, such a
    // click goes back to the initial rotation and reads the angle and snap from the object again.
    if (selected && selected->visual) {
        if (VisualKind(selected) == "biped") {
            selected = nullptr;
        } else {
            pivot = ::strcasecmp(selected->kindName.c_str(), "pivot") == 0 ? 1 : 0;
            // A new selection edits the initial rotation, so the angle shown is the one that changes.
            initial = 1;
            // Both the kind name and the actual type must match before pivot data is read. Setting
            // the live rotation as well makes the object show the angle that is about to be
            // edited.
            if (auto* turning = dynamic_cast<puzzle::PivotObject*>(selected); turning && pivot) {
                snap = turning->SnapAngle;
                rotation = turning->InitialRotation;
                turning->rotation.Set(rotation);
            }
        }
    }
    SetHelp();
}

void PuzSetRotationBrush::Step(int n) {
    puzzle::PuzzleObject* object = Live(selected);
    if (!object || !object->visual)
        return;
    rotation += float(n) * Dt() * kDegreesPerSecond;
    // One correction is enough as long as a step is smaller than a full turn: 359.9 plus 0.2
    // becomes 0.1, and 0.1 minus 0.2 becomes 359.9. Exactly 360 is left as it is.
    if (rotation < 0.0f)
        rotation += 360.0f;
    else if (rotation > 360.0f)
        rotation -= 360.0f;
    object->rotation.Set(rotation);
    if (pivot)
        StoreRotation();
    SetHelp();
}

void PuzSetRotationBrush::StepVertical(int n) {
    auto* turning = dynamic_cast<puzzle::PivotObject*>(Live(selected));
    if (!turning || !pivot)
        return;
    // The step is subtracted, so a positive n lowers the snap angle. The brush keeps the fraction
    // and the object gets whole degrees, as with the rotation.
    snap = Clamp(snap - float(n) * Dt() * kDegreesPerSecond, 0.0f, 180.0f);
    turning->SnapAngle = float(int(snap));
    SetHelp();
}

void PuzSetRotationBrush::OnCtrl() {
    auto* turning = dynamic_cast<puzzle::PivotObject*>(Live(selected));
    if (turning && pivot) {
        initial = initial ? 0 : 1;
        // The flag is switched first, so this loads the angle of the mode being entered. With an
        // initial rotation of 30 and a target of 90, Ctrl turns the object to 90, and later steps
        // change only the target.
        rotation = initial ? turning->InitialRotation : turning->TargetRotation;
        turning->rotation.Set(rotation);
    } else {
        initial = 1;
    }
    SetHelp();
}

void PuzSetRotationBrush::Render(const math::Vec2& viewOffset, float zoom) {
    RenderSelected(selected, viewOffset, zoom);
}

// Images (7) ----------------------------------------------------------------------------------------

PuzSetImageBrush::PuzSetImageBrush(editor::EditorMain* owner) : PuzzleBrush(owner) {
    SetHelp();
}

void PuzSetImageBrush::SetHelp() {
    puzzle::PuzzleObject* object = Live(selected);
    if (!object || !object->visual) {
        helpText = kSelectHelp;
        return;
    }
    helpText = "Updating image:\n";
    helpText += "CTRL : Toggle between Biped Animation and Sprite  : " + object->visual->kindName + "\n";
    helpText += std::string("SHIFT : Toggle which animation you're currently setting: ") +
                puzzle::StateName(PuzzleImageState()) + "\n";
    helpText += "Enter to set Image/Animation\n\n";
    // Lists the image of each state, so the effect of a choice can be seen for states other than
    // the one being set.
    for (int state = 0; state < puzzle::kStateCount; ++state)
        helpText += std::string(puzzle::StateName(state)) + " : " + object->visual->images[state] + "\n";
}

void PuzSetImageBrush::OnMouseUp() {
    if (puzzle::PuzzleObject* under = ObjectUnderCursor()) {
        selected = under;
        // Puts the object into the state being edited, so the image on view is the one that a
        // choice will replace.
        selected->SetState(PuzzleImageState());
    }
    SetHelp();
}

void PuzSetImageBrush::OnShift() {
    int& state = PuzzleImageState();
    // Wraps after the last state: with five states, 4 is followed by 0. The reference writes to
    // the shared value, so the choice also holds for the next object and the next brush.
    state = state >= puzzle::kStateCount - 1 ? 0 : state + 1;
    if (puzzle::PuzzleObject* object = Live(selected))
        object->SetState(state);
    SetHelp();
}

void PuzSetImageBrush::OnCtrl() {
    puzzle::PuzzleObject* object = Live(selected);
    if (!object)
        return;
    const std::string kind = VisualKind(object);
    // Ctrl goes round from sprite to biped to item and back to sprite. An object without a visual
    // counts as a sprite and so becomes a biped.
    std::string next = "sprite";
    if (kind.empty() || kind == "sprite")
        next = "biped";
    else if (kind == "biped")
        next = "item";
    // Copied rather than referenced, then written back after SetVisual, so the default of the new
    // kind stays the same whatever the switch does to it. Only the idle state is given this image
    // here.
    const std::string first = PuzzleDefaultImage(next);
    object->SetVisual(next);
    PuzzleDefaultImage(next) = first;
    object->SetStateImage(puzzle::kStateIdle, first);
    SetHelp();
}

void PuzSetImageBrush::OnEnter() {
    const std::string kind = VisualKind(Live(selected));
    if (kind.empty() || kind == "sprite") {
        editor::ImagePanel* panel = editor->OpenImagePanel(this, "Sprite");
        for (const char* list : kSpriteLists)
            panel->LoadSpriteList(list, false);
    } else if (kind == "biped") {
        // Names from both folders go into one list without a check for repeats, so a name present
        // in both appears twice.
        std::vector<std::string> names;
        for (const char* pattern : kBipedFolders) {
            util::DirectoryList listing;
            listing.Scan(pattern);
            for (int i = 0; i < listing.GetCount(); ++i)
                names.push_back(listing.GetBaseName(i));
        }
        editor->OpenSelectionPanel(this, "Bipeds")->SetItems(names);
    } else if (kind == "item") {
        editor::ImagePanel* panel = editor->OpenImagePanel(this, "Items");
        for (const char* list : kItemLists)
            panel->LoadSpriteList(list, false);
    }
}

void PuzSetImageBrush::OnSelect(const std::string& name) {
    // The object and the state are read when the choice arrives, not when the panel was opened.
    // Shift pressed in between changes which state gets the image, and an object removed meanwhile
    // is skipped.
    if (puzzle::PuzzleObject* object = Live(selected))
        object->SetStateImage(PuzzleImageState(), name);
    SetHelp();
}

void PuzSetImageBrush::Render(const math::Vec2& viewOffset, float zoom) {
    RenderSelected(selected, viewOffset, zoom);
}

// Move (no key) -------------------------------------------------------------------------------------

PuzMoveObjectBrush::PuzMoveObjectBrush(editor::EditorMain* owner, puzzle::PuzzleObject* moved)
    : PuzzleBrush(owner), object(moved) {
    helpText = kSelectHelp;
}

void PuzMoveObjectBrush::Render(const math::Vec2&, float) {
    if (Live(object))
        object->SetPosition(GetCursorScenePos());
}

void PuzMoveObjectBrush::OnMouseUp() {
    // Set before the check, unlike in the create brush, so the brush also ends when its object was
    // removed during the move.
    done = true;
    if (!Live(object))
        return;
    const math::Vec2 p = GetCursorScenePos();
    if (object->AcceptsPath())
        if (puzzle::PuzzlePath* path = System()->PathAt(p, 1))
            object->SetPath(path, p);
}

} // namespace hom
