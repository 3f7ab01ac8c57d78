#pragma once
// The editor of the "puzzle" mini-game.
#include "editor/minigame_editor.h"

namespace hom {

class HOMMinigamePuzzleBase;

// The puzzle game's editor: the physics-puzzle editor of one of the game's puzzles at a time, F4 going on
// to the next one.
class HOMPuzzleGameEditor : public editor::MinigameEditor {
public:
    static constexpr int kKeyF4 = 115;
    static const char* const kHelp;

    explicit HOMPuzzleGameEditor(HOMMinigamePuzzleBase* game);
    // The puzzle runs its editor: neither the frame's update nor the puzzle editor's runs here.
    void Update(float dt) override;
    // Opens on the first puzzle.
    void Activate() override;
    void OnKeyDown(int key) override;

private:
    HOMMinigamePuzzleBase* game;
};

} // namespace hom
