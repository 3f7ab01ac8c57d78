/*
 * Edits one physics puzzle in place: each brush works on the puzzle's own objects, paths and
 * volumes, and with no brush set a left release picks an element up while a right click removes
 * one. Editor and puzzle point at each other, so closing or switching puzzles undoes both ends of
 * that link. The current brush is dropped before the puzzle pointer changes, because brushes hold
 * pointers into the puzzle and a path brush still adds to it as it ends.
 */
#include "editor/puzzle_editor.h"

#include <filesystem>
#include <system_error>

#include "editor/hom_puzzle_brushes.h"
#include "editor/spline_brush.h"
#include "foundation/log.h"
#include "foundation/spline2d.h"
#include "foundation/state_holder.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"

namespace hom {

namespace {

// The seven brushes take kKey1 + 0 to kKey1 + 6, so codes 49 to 55, in the order of the help text.
constexpr int kKey1 = 49;
constexpr int kKeyX = 88;
constexpr int kKeyZ = 90;

template <typename Brush> editor::EditorMain::BrushCreator Make() {
    return [](editor::EditorMain* owner) -> editor::EditorBrush* { return new Brush(owner); };
}

// The system's F4 opens one on itself.
EDITOR_KIND("physics puzzle", [](editor::GameBase* edited) -> std::unique_ptr<editor::Editor> {
    // Null for a scene of another type and for no scene at all, and then no editor is made.
    auto* system = dynamic_cast<puzzle::PuzzleSystem*>(edited);
    if (!system)
        return nullptr;
    return std::make_unique<HOMPhysicsPuzzleEditor>(nullptr, system);
});

} // namespace

const char* const HOMPhysicsPuzzleEditor::kHelp =
    "Editor Help [H]:\t\t\t\t\t\t\n(1) : Create object\t\t\t\t\t\n(2) : Create paths\t\t\t\t\t\t\n(3) : "
    "Create "
    "and edit volumes\t\t\t\n\t\t\t\t\t\t\t\t\t\t\n(4) : assign volumes\t\t\t\t\t\n(5) : Set pivot point on "
    "object\t\t\n(6) : Set initial rotation of object\t\n(7) : Set "
    "Animations\t\t\t\t\t\n\t\t\t\t\t\t\t\t\t\t\n(F4) "
    ": Shutdown                        \n(F9) : Save\t\t\t\t\t\t\t\n(F10) : Load\t\t\t\t\t\t\t\n";

HOMPhysicsPuzzleEditor::HOMPhysicsPuzzleEditor(editor::EditorMain* parentEditor, puzzle::PuzzleSystem* edited)
    : editor::SubEditor(parentEditor, edited), system(edited) {
    helpText = kHelp;
    fileFolder = "puzzle";
    fileExtension = "lua";
    AddBrush("PuzCreateObjectBrush", kKey1, Make<PuzCreateObjectBrush>());
    AddBrush("CreatePath", kKey1 + 1, Make<editor::SplineBrush>());
    AddBrush("PuzzleVolumeBrush", kKey1 + 2,
             [](editor::EditorMain* owner) -> editor::EditorBrush* { return new PuzzleVolumeBrush(owner); });
    AddBrush("PuzAssignVolumesBrush", kKey1 + 3, Make<PuzAssignVolumesBrush>());
    AddBrush("PuzObjectPivot", kKey1 + 4, Make<PuzObjectPivot>());
    AddBrush("PuzSetRotationBrush", kKey1 + 5, Make<PuzSetRotationBrush>());
    AddBrush("PuzSetImageBrush", kKey1 + 6, Make<PuzSetImageBrush>());
    // Without a puzzle the editor still opens; SetPuzzle can give it one later.
    if (system)
        system->SetEditor(this);
}

// Closing here, while this class is still whole, lets a path brush reach this AddSpline; from a
// base destructor the virtual call would no longer get here.
HOMPhysicsPuzzleEditor::~HOMPhysicsPuzzleEditor() {
    Close();
}

void HOMPhysicsPuzzleEditor::Close() {
    // A path brush hands its spline over as it goes: while the puzzle is still ours.
    DropBrush();
    // If another editor has registered since, its link is left alone.
    if (system && system->GetEditor() == this)
        system->ForgetEditor();
    system = nullptr;
    edited = nullptr;
}

void HOMPhysicsPuzzleEditor::OnEditedChange(EditedChange change) {
    if (change == EditedChange::Gone)
        Detach();
}

// Unlike Close, this does not call back into the puzzle to be forgotten. A path brush still adds
// its spline here, so the puzzle must report Gone while its paths can take one.
void HOMPhysicsPuzzleEditor::Detach() {
    DropBrush();
    system = nullptr;
    edited = nullptr;
}

// Dropping the brush first puts an unfinished path into the old puzzle, not the new one. Null is
// accepted and leaves the editor empty.
void HOMPhysicsPuzzleEditor::SetPuzzle(puzzle::PuzzleSystem* other) {
    DropBrush();
    if (system && system->GetEditor() == this)
        system->ForgetEditor();
    system = other;
    edited = other;
    if (system)
        system->SetEditor(this);
}

math::Vec2 HOMPhysicsPuzzleEditor::ToPuzzle(const math::Vec2& pos) const {
    return system ? system->ToPuzzle(pos) : pos;
}

// Only compares the given address and reads the dead flag through the list's own pointer, so a
// brush may ask about an object that is already deleted.
bool HOMPhysicsPuzzleEditor::Holds(const puzzle::PuzzleObject* object) const {
    if (!system || !object)
        return false;
    for (const puzzle::PuzzleObject* each : system->objects)
        if (each == object)
            return !each->IsDead();
    return false;
}

bool HOMPhysicsPuzzleEditor::Holds(const puzzle::PuzzleVolume* volume) const {
    if (!system || !volume)
        return false;
    for (const puzzle::PuzzleVolume* each : system->volumes)
        if (each == volume)
            return !each->IsDead();
    return false;
}

bool HOMPhysicsPuzzleEditor::OnEditorKey(int key) {
    if (key == kKeyF4) {
        // Only a request: the editor must not be destroyed inside its own key handler.
        closeRequested = true;
        return true;
    }
    // Ctrl+Z steps back and Ctrl+X forward, but not while a brush is set, since it may point at
    // elements the load replaces.
    if (!GetBrush() && editor::IsCtrlHeld() && (key == kKeyZ || key == kKeyX))
        return StepHistory(key == kKeyZ ? -1 : 1);
    return false;
}

// With top 4, index 2 may step forward to 3 and no further; index 0 cannot step back. Returns true
// even when nothing happens, so the key counts as used.
bool HOMPhysicsPuzzleEditor::StepHistory(int step) {
    editor::SnapshotState& history = editor::Snapshots();
    const int target = history.index + step;
    // The framework's bounds of undo and redo.
    if (!system || (step < 0 && history.index < 1) || (step > 0 && history.index >= history.top - 1))
        return true;
    // The path is built from the current index, so the index is moved for that one call and put
    // back before LoadSnapshot gets the target.
    const int was = history.index;
    history.index = target;
    const std::string path = GetSnapshotPath();
    history.index = was;
    std::error_code error;
    // A missing snapshot is logged by the framework and the puzzle stays whole.
    if (std::filesystem::is_regular_file(path, error))
        system->Reset();
    LoadSnapshot(target);
    return true;
}

void HOMPhysicsPuzzleEditor::RenderScene(const math::Vec2& viewOffset, float zoom) {
    if (system)
        system->RenderEditor(viewOffset, zoom);
}

void HOMPhysicsPuzzleEditor::OnMouseUp(int button, const math::Vec2& pos) {
    // The base goes first; the brush test below sees whatever it leaves set.
    editor::EditorMain::OnMouseUp(button, pos);
    if (GetBrush() || button != 0 || !system || IsPanelVisible())
        return;
    const math::Vec2 p = ToPuzzle(pos);
    if (puzzle::PuzzleObject* object = system->ObjectAt(p, 1)) {
        SetBrush(new PuzMoveObjectBrush(this, object));
        return;
    }
    if (puzzle::PuzzleVolume* volume = system->VolumeAt(p, 1))
        SetBrush(new PuzzleVolumeBrush(this, volume));
}

// Tries volumes before objects, the reverse of the left click. Volumes and objects are only marked
// dead, while a path leaves the puzzle at once.
bool HOMPhysicsPuzzleEditor::OnRightClick(const math::Vec2& pos) {
    if (!system)
        return false;
    const math::Vec2 p = ToPuzzle(pos);
    if (puzzle::PuzzleVolume* volume = system->VolumeAt(p, 1)) {
        volume->SetDead(true);
        return true;
    }
    if (puzzle::PuzzlePath* path = system->PathAt(p, 1)) {
        system->RemovePath(path);
        return true;
    }
    if (puzzle::PuzzleObject* object = system->ObjectAt(p, 1)) {
        object->dead = 1;
        // A dead object must not stay in the puzzle's hand.
        if (system->held == object)
            system->held = nullptr;
        return true;
    }
    return false;
}

// Also reached from the path brush's destructor, so the spline is copied: the brush's own dies
// with it.
void HOMPhysicsPuzzleEditor::AddSpline(const math::SplineCache2D& spline) {
    if (!system)
        return;
    auto* path = new puzzle::PuzzlePath(system);
    path->AssignNextID();
    path->CopyFrom(spline);
    system->paths.Add(path);
}

// Runs the file in a throwaway script state first, with an instruction budget so that an endless
// script stops. On failure both the puzzle and the current brush stay.
bool HOMPhysicsPuzzleEditor::BeforeLoad(const std::string& path) {
    script::StateHolder holder;
    if (!holder.LoadScript(path, script::kScriptInstructionBudget)) {
        ELOG(MSG_ERROR) << "Unable to load " << path << "! The puzzle is kept.";
        return false;
    }
    // The brushes keep elements of the puzzle that the load replaces.
    DropBrush();
    return true;
}

} // namespace hom
