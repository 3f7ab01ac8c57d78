#pragma once
// The physics-puzzle editor as the puzzle sees it: while it is open the puzzle hands it the pointer and
// keys instead of moving pieces. The editing tools themselves live with the other in-game editors.
#include "scene/editor_main.h"

namespace puzzle {
class PuzzleSystem;
}

namespace hom {

class HOMPhysicsPuzzleEditor : public editor::EditorMain {
public:
    HOMPhysicsPuzzleEditor(editor::EditorMain* parent, puzzle::PuzzleSystem* system);
    // The system forgets an editor that goes away.
    ~HOMPhysicsPuzzleEditor() override;
    void Close() override;

    puzzle::PuzzleSystem* GetSystem() const { return system; }
    // The system is going away first.
    void Detach() { system = nullptr; }

private:
    editor::EditorMain* parent;
    puzzle::PuzzleSystem* system;
};

} // namespace hom
