#pragma once
// The physics-puzzle editor as the room layout editor's "puzzle" sub-editor (Ctrl+1): PgUp and PgDn
// move between the room's puzzle items, and the current item's name is shown.
#include <string>

#include "editor/puzzle_editor.h"

namespace hom {

class HOMItem;
class HOMLayout;

class HOMRoomPuzzleEditor : public HOMPhysicsPuzzleEditor {
public:
    static constexpr int kKeyPageUp = 33;
    static constexpr int kKeyPageDown = 34;
    static const char* const kPageHelp;

    HOMRoomPuzzleEditor(HOMLayout* layout, editor::EditorMain* parent, puzzle::PuzzleSystem* puzzle);

    bool OnEditorKey(int key) override;
    void RenderOverlay(const math::Vec2& viewOffset, float zoom) override;
    // The layout editor updates its sub-editor itself.
    bool TickedByPuzzle() const override { return false; }

    // To the previous (-1) or next (+1) puzzle item of the room, round the ends; whether it changed.
    bool StepPuzzle(int direction);
    const std::string& GetItemName() const { return itemName; }

private:
    // The room item that holds the puzzle; -1 when none of the room's items does.
    int IndexOfPuzzle(const puzzle::PuzzleSystem* puzzle) const;

    HOMLayout* layout;
    std::string itemName;
};

} // namespace hom
