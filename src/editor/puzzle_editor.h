#pragma once
// The physics-puzzle editor: objects of the four kinds, slider paths, target volumes built of rectangles,
// volume assignment, pivots, rotations and the images of each state, on one puzzle. The puzzle, the
// puzzle mini-game's editor or the room layout editor opens it; while it is open the puzzle hands it the
// pointer and keys instead of moving pieces. Its brushes live with the other in-game editors.
#include <string>

#include "editor/editor_main.h"

namespace puzzle {
class PuzzleObject;
class PuzzlePath;
class PuzzleSystem;
class PuzzleVolume;
} // namespace puzzle

namespace hom {

class HOMPhysicsPuzzleEditor : public editor::SubEditor {
public:
    static constexpr int kKeyF4 = 115;
    static const char* const kHelp;

    HOMPhysicsPuzzleEditor(editor::EditorMain* parent, puzzle::PuzzleSystem* system);
    // The system forgets an editor that goes away.
    ~HOMPhysicsPuzzleEditor() override;
    void Close() override;

    // F4 asks the owner to close the editor.
    bool OnEditorKey(int key) override;
    void RenderScene(const math::Vec2& viewOffset, float zoom) override;
    // With no brush, a click on an object moves it and a click on a volume edits it.
    void OnMouseUp(int button, const math::Vec2& pos) override;
    // Takes a volume, else a path, else an object.
    bool OnRightClick(const math::Vec2& pos) override;
    // A finished path of the path brush.
    void AddSpline(const math::SplineCache2D& spline) override;
    // A file that does not run leaves the puzzle as it is.
    bool BeforeLoad(const std::string& path) override;
    bool HandlesFiles() override { return true; }
    // Whether the puzzle's own tick runs the editor (a host that updates its sub-editor says no).
    virtual bool TickedByPuzzle() const { return true; }
    bool TickedByEdited() const override { return TickedByPuzzle(); }
    // The system going away first detaches the editor.
    void OnEditedChange(EditedChange change) override;

    puzzle::PuzzleSystem* GetSystem() const { return system; }
    // The system is going away first.
    void Detach();
    // Goes on editing another puzzle; the brush is dropped.
    void SetPuzzle(puzzle::PuzzleSystem* other);
    // The point under a screen position, in the puzzle's coordinates.
    math::Vec2 ToPuzzle(const math::Vec2& pos) const;
    // Still one of the puzzle's live elements (brushes keep pointers that a right click may remove).
    bool Holds(const puzzle::PuzzleObject* object) const;
    bool Holds(const puzzle::PuzzleVolume* volume) const;

protected:
    // Undo and redo load a full snapshot: the puzzle is emptied first, as its file adds to what it holds.
    bool StepHistory(int step);

    puzzle::PuzzleSystem* system;
};

} // namespace hom
