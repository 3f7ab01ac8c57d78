/*
 * Ties an editor to its puzzle system: closing or destroying it makes the system forget it, if it
 * is still the system's current editor.
 */
#include "hom/minigame/puzzle_editor.h"

#include "hom/minigame/puzzle_system.h"

namespace hom {

HOMPhysicsPuzzleEditor::HOMPhysicsPuzzleEditor(editor::EditorMain* parentEditor, puzzle::PuzzleSystem* edited)
    : parent(parentEditor), system(edited) {}

HOMPhysicsPuzzleEditor::~HOMPhysicsPuzzleEditor() {
    Close();
}

void HOMPhysicsPuzzleEditor::Close() {
    if (system && system->GetEditor() == this)
        system->ForgetEditor();
    system = nullptr;
    (void)parent;
}

} // namespace hom
