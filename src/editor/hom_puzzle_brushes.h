#pragma once
// The brushes of the physics-puzzle editor. Every brush picks with the pointer in the puzzle's
// coordinates and takes the first match in list order; a kept object or volume is checked against the
// puzzle before each use, since a right click of the editor may remove it meanwhile.
#include <string>

#include "editor/editor_main.h"
#include "foundation/vec2.h"

namespace puzzle {
class PuzzleObject;
class PuzzleSystem;
class PuzzleVolume;
} // namespace puzzle

namespace hom {

class HOMPhysicsPuzzleEditor;

// The state whose image the image brush sets, shared by every puzzle editor of the process.
int& PuzzleImageState();
// The image or animation a new visual of the kind ("sprite", "biped", "item") starts with.
std::string& PuzzleDefaultImage(const std::string& kind);
// Back to the values of a fresh start.
void ResetPuzzleEditorDefaults();

class PuzzleBrush : public editor::EditorBrush {
public:
    explicit PuzzleBrush(editor::EditorMain* editor);

protected:
    HOMPhysicsPuzzleEditor* Editor() const;
    puzzle::PuzzleSystem* System() const;
    puzzle::PuzzleObject* ObjectUnderCursor() const;
    puzzle::PuzzleVolume* VolumeUnderCursor() const;
    // The object while the puzzle still holds it, else none.
    puzzle::PuzzleObject* Live(puzzle::PuzzleObject* object) const;
    puzzle::PuzzleVolume* Live(puzzle::PuzzleVolume* volume) const;
    // The kept object's editing view.
    void RenderSelected(puzzle::PuzzleObject* object, const math::Vec2& viewOffset, float zoom) const;
};

// Key 1: a kind chosen from the list becomes a new object that follows the pointer until a click.
class PuzCreateObjectBrush : public PuzzleBrush {
public:
    explicit PuzCreateObjectBrush(editor::EditorMain* editor);
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    void OnSelect(const std::string& kind) override;

    puzzle::PuzzleObject* held = nullptr;
};

// Key 3: volumes made of rectangles dragged out with the left button.
class PuzzleVolumeBrush : public PuzzleBrush {
public:
    static constexpr float kMinDrag = 0.01f;
    static constexpr float kStep = 0.0001f;

    PuzzleVolumeBrush(editor::EditorMain* editor, puzzle::PuzzleVolume* current = nullptr);
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;
    void Step(int n) override;
    void StepVertical(int n) override;

    unsigned char dragging = 0;
    math::Vec2 dragStart;
    puzzle::PuzzleVolume* current = nullptr;

private:
    // Moves the current volume with Ctrl held, else resizes it.
    void Nudge(const math::Vec2& offset);
};

// Key 4: volumes given to an object as correct (Ctrl) or optional targets.
class PuzAssignVolumesBrush : public PuzzleBrush {
public:
    explicit PuzAssignVolumesBrush(editor::EditorMain* editor);
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;

    puzzle::PuzzleObject* selected = nullptr;

private:
    void SetHelp();
};

// Key 5: the pivot point of a pivot object.
class PuzObjectPivot : public PuzzleBrush {
public:
    static constexpr float kSpeed = 0.4f;

    explicit PuzObjectPivot(editor::EditorMain* editor);
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    void Step(int n) override;
    void StepVertical(int n) override;
    void OnCtrl() override;

    puzzle::PuzzleObject* selected = nullptr;
};

// Key 6: an object's angle; for pivots the initial and target rotation and the snap angle.
class PuzSetRotationBrush : public PuzzleBrush {
public:
    static constexpr float kDegreesPerSecond = 10.0f;

    explicit PuzSetRotationBrush(editor::EditorMain* editor);
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    void Step(int n) override;
    void StepVertical(int n) override;
    void OnCtrl() override;

    puzzle::PuzzleObject* selected = nullptr;
    unsigned char initial = 0;
    float snap = 0.0f;
    float rotation = 0.0f;
    unsigned char pivot = 0;

private:
    void SetHelp();
    // The rotation kept on the pivot for the mode the initial flag chooses.
    void StoreRotation();
};

// Key 7: the visual kind and the image or animation of each of the five states.
class PuzSetImageBrush : public PuzzleBrush {
public:
    explicit PuzSetImageBrush(editor::EditorMain* editor);
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    void OnShift() override;
    void OnCtrl() override;
    void OnEnter() override;
    void OnSelect(const std::string& name) override;

    puzzle::PuzzleObject* selected = nullptr;

private:
    void SetHelp();
};

// A click on an object with no brush: it follows the pointer until the next click.
class PuzMoveObjectBrush : public PuzzleBrush {
public:
    PuzMoveObjectBrush(editor::EditorMain* editor, puzzle::PuzzleObject* object);
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;

    puzzle::PuzzleObject* object;
};

} // namespace hom
