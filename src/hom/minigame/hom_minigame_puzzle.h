#pragma once
// The "puzzle" mini-game: the physics puzzles of its room (the room's "puzzle" items) played as one
// game, won when every puzzle has all its pieces in place and holds none.
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_base.h"

namespace puzzle {
class PuzzleSystem;
}

namespace hom {

class HOMItem;

class HOMMinigamePuzzleBase : public HOMMinigameBase {
public:
    static constexpr int32_t kKindCode = 15;

    explicit HOMMinigamePuzzleBase(HOMRoom* room);

    void Load(const MinigameInfo* data) override;
    bool CheckDone() override;
    // On: the editor opens on the first puzzle; off: the open editor closes.
    void OpenEditor(bool toggle) override;
    // The editor hooks open on the puzzles of developer profiles.
    bool HasEditor() override { return true; }
    void OnEditorClosed() override;
    // A puzzle's own editor counts too: the game then takes no input of its own.
    bool IsEditing() override;
    // A developer's keys reach the puzzles as they play: F4 opens the first puzzle's own editor.
    bool OnKey(int key) override;

    void CollectPuzzleItems();
    // Every listed puzzle solved and none holding a piece; an empty list is solved.
    bool AllSolved() const;
    void AddPuzzleItem(HOMItem* item);
    // The physics-puzzle editor of the puzzle after the one open (the first when none is or the last
    // one is); none when no item hosts a puzzle. The caller owns it.
    std::unique_ptr<editor::Editor> NextPuzzleEditor();

    const std::vector<HOMItem*>& GetPuzzleItems() const { return puzzleItems; }
    static puzzle::PuzzleSystem* SystemOf(HOMItem* item);

private:
    std::vector<HOMItem*> puzzleItems;
};

} // namespace hom
