/*
 * Lets the user page through the puzzles held by a room's items while editing one of them. The
 * items are searched afresh on each step, so no index is stored that a changed room could make
 * stale. The inherited system pointer says which puzzle is current, and itemName must change
 * together with it.
 */
#include "editor/hom_room_puzzle_editor.h"

#include "graphics/font_manager.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

puzzle::PuzzleSystem* PuzzleOf(HOMItem* item) {
    if (!item || item->GetKindName() != "puzzle")
        return nullptr;
    // The cast is unchecked and relies on the kind name tested above.
    return static_cast<puzzle::PuzzleSystem*>(item->GetKindData());
}

} // namespace

const char* const HOMRoomPuzzleEditor::kPageHelp = "\t\t\t\t\t\t\t\t\t\t\n(PgUp) : Prev Puzzle               "
                                                   "    \n(PgDn) : Next Puzzle                   \n";

HOMRoomPuzzleEditor::HOMRoomPuzzleEditor(HOMLayout* edited, editor::EditorMain* parentEditor,
                                         puzzle::PuzzleSystem* puzzle)
    : HOMPhysicsPuzzleEditor(parentEditor, puzzle), layout(edited) {
    helpText = std::string(kHelp) + kPageHelp;
    const int at = IndexOfPuzzle(puzzle);
    // A found index also proves that the layout and room exist, as IndexOfPuzzle gives -1 without
    // them.
    if (at >= 0)
        itemName = layout->GetRoom()->items[at]->name;
}

int HOMRoomPuzzleEditor::IndexOfPuzzle(const puzzle::PuzzleSystem* puzzle) const {
    HOMRoom* room = layout ? layout->GetRoom() : nullptr;
    if (!room || !puzzle)
        return -1;
    for (int i = 0; i < room->items.Count(); ++i)
        if (PuzzleOf(room->items[i]) == puzzle)
            return i;
    return -1;
}

bool HOMRoomPuzzleEditor::StepPuzzle(int direction) {
    HOMRoom* room = layout ? layout->GetRoom() : nullptr;
    const int count = room ? room->items.Count() : 0;
    if (count < 2)
        return false;
    // A puzzle no item holds any more: the walk starts before the first item (or after the last).
    const int start = IndexOfPuzzle(system);
    int at = start >= 0 ? start : (direction > 0 ? -1 : count);
    for (int step = 0; step < count; ++step) {
        // Adding count keeps the index from going negative: with 4 items, stepping by -1 from 0
        // gives -1, then 3.
        at = ((at + direction) % count + count) % count;
        HOMItem* item = room->items[at];
        puzzle::PuzzleSystem* found = PuzzleOf(item);
        if (!found)
            continue;
        // Back at the start after a full round, so the room has no other puzzle.
        if (at == start)
            return false;
        SetPuzzle(found);
        itemName = item->name;
        return true;
    }
    return false;
}

bool HOMRoomPuzzleEditor::OnEditorKey(int key) {
    if (key == kKeyPageUp || key == kKeyPageDown) {
        StepPuzzle(key == kKeyPageUp ? -1 : 1);
        // The paging keys count as handled even when there was no other puzzle to go to.
        return true;
    }
    return HOMPhysicsPuzzleEditor::OnEditorKey(key);
}

void HOMRoomPuzzleEditor::RenderOverlay(const math::Vec2&, float) {
    FontManager::Instance().Print(math::Vec2(0.5f, 0.01f), "Layer: %s", itemName.c_str());
}

} // namespace hom
