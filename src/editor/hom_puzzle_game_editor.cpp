/*
 * Offers an editor for games of the puzzle base class and shows their puzzles one at a time in a
 * sub-editor. Activate installs the editor of the puzzle the game hands out, and F4 swaps it for
 * that of the next one. The game is held by plain pointer and tested for null before use.
 */
#include "editor/hom_puzzle_game_editor.h"

#include "hom/minigame/hom_minigame_puzzle.h"

namespace hom {

namespace {

EDITOR_KIND("puzzle game", [](editor::GameBase* edited) -> std::unique_ptr<editor::Editor> {
    auto* game = dynamic_cast<HOMMinigamePuzzleBase*>(edited);
    if (!game)
        return nullptr;
    return std::make_unique<HOMPuzzleGameEditor>(game);
});

} // namespace

const char* const HOMPuzzleGameEditor::kHelp = "Editor Help [H]:\t\t\t\t\t\t     \n";

HOMPuzzleGameEditor::HOMPuzzleGameEditor(HOMMinigamePuzzleBase* puzzleGame)
    : editor::MinigameEditor(puzzleGame), game(puzzleGame) {
    helpText = kHelp;
    editor::Snapshots().baseName = "puzzle";
    fileFolder = "Puzzle";
}

void HOMPuzzleGameEditor::Update(float /*dt*/) {}

void HOMPuzzleGameEditor::Activate() {
    editor::MinigameEditor::Activate();
    if (game != nullptr)
        SetSubEditor(editor::AsEditorMain(game->NextPuzzleEditor()));
}

void HOMPuzzleGameEditor::OnKeyDown(int key) {
    const bool listening = !IsClosed() && !IsJustActivated();
    editor::MinigameEditor::OnKeyDown(key);
    // IsClosed is asked again because the base handler may close the editor, while listening keeps
    // the state from before that call.
    if (key != kKeyF4 || !listening || IsClosed() || game == nullptr)
        return;
    // The next puzzle is found while the current one still has its editor, so that the walk moves past it.
    std::unique_ptr<editor::EditorMain> next = editor::AsEditorMain(game->NextPuzzleEditor());
    CloseSubEditor(false);
    SetSubEditor(std::move(next));
}

} // namespace hom
