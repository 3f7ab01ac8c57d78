/*
 * Gives the tripeaks mini-game its two editors and connects them to the framework through
 * registrations that run before main. Keyboard and mouse input enters HOMTripeaksEditor, which
 * passes it to the board editor attached to the table; that one places cards and opens the save
 * and load dialogs. Both sides share the table, and the board editor can vanish or be replaced
 * during a load, so the outer editor looks it up again for each event. Activation puts the table
 * in edit mode, and deactivation ends that and starts a new game.
 */
#include "editor/hom_tripeaks_editor.h"

#include <system_error>

#include "editor/editor_main.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "graphics/game_script.h"
#include "hom/minigame/hom_minigame_tabletop.h"
#include "hom/minigame/hom_tripeaks.h"
#include "hom/minigame/table_base.h"

namespace hom {

namespace {

// A dialog path is taken only when it is longer than 3 characters.
bool UsablePath(const std::string& path) {
    // An empty path is refused here, as is a three-character one such as "a.b"; "a.lua" has five
    // characters and passes.
    return path.size() > 3;
}

// A table put in edit mode gets the board editor.
const bool boardEditorInstalled = [] {
    // The constant exists for its initializer: running it during static initialization sets the
    // factory before any table can ask for an editor.
    HOMTripeaksTable::BoardEditorFactory() =
        [](HOMTripeaksTable* table) -> std::unique_ptr<table::BoardEditor> {
        return std::make_unique<HOMTripeaksBoardEditor>(table);
    };
    return true;
}();

// The mini-game's editor key opens it.
EDITOR_KIND("tripeaks", [](editor::GameBase* edited) -> std::unique_ptr<editor::Editor> {
    // The cast yields null for any other kind of mini-game, and then no editor is made.
    auto* game = dynamic_cast<HOMMinigameTripeaks*>(edited);
    if (!game)
        return nullptr;
    return std::make_unique<HOMTripeaksEditor>(game);
});

} // namespace

// Board editor ----------------------------------------------------------------------------------------

HOMTripeaksBoardEditor::HOMTripeaksBoardEditor(table::TableBoard* board) : TableEditor(board) {
    helpText = kHelp;
}

HOMTripeaksBoardEditor::~HOMTripeaksBoardEditor() = default;

bool HOMTripeaksBoardEditor::SaveBoard(table::TableBoard& board, const std::string& path) {
    const bool saved = board.Save(path, table::TableBoard::kLoadAll);
    if (!saved) {
        ELOG(MSG_ERROR) << "Unable to save " << path << "! The old file is kept.";
        editor::TellNotSaved(path);
    }
    return saved;
}

bool HOMTripeaksBoardEditor::LoadBoard(table::TableBoard& board, const std::string& path) {
    // The board empties itself before it reads, so the file is tried in a state of its own first.
    {
        // The script runs in this separate state, so whatever globals it sets never reach the
        // board. The inner scope destroys the state before the real load starts.
        script::StateHolder trial;
        bool usable = trial.LoadScript(path, script::kScriptInstructionBudget);
        if (usable) {
            script::LuaObject root;
            script::GetGlobal(root, trial.GetState(), "TableTop");
            // A script can run without error and still define no board, hence the check that the
            // global is a table.
            usable = root.IsTable();
        }
        if (!usable) {
            ELOG(MSG_ERROR) << "Unable to load board from " << path << "!";
            return false;
        }
    }
    // The file is now read a second time, into the board itself. This load can still fail, so its
    // own result is returned.
    return board.Load(path, table::TableBoard::kLoadAll);
}

void HOMTripeaksBoardEditor::OnKey(int key) {
    GameScript* script = GameScript::Instance();
    std::string path;
    switch (key) {
    case kKeyC:
        // The tool must be chosen before it is fetched; the new card then starts under the pointer
        // instead of waiting for the next mouse move.
        SetTool("card", 1);
        if (table::TableTool* tool = GetTool()) {
            tool->SetPosition(input::Mouse::Instance().GetCursorPosition());
        }
        return;
    case kKeyF9:
        if (script != nullptr && script->SaveFileDialog(path, "lua", "", kFolder) && UsablePath(path) &&
            GetBoard() != nullptr) {
            SaveBoard(*GetBoard(), path);
        }
        return;
    case kKeyF10:
        if (script != nullptr && script->LoadFileDialog(path, "lua", "", kFolder) && UsablePath(path)) {
            if (table::TableBoard* board = GetBoard()) {
                // The tripeaks table replaces its editor while it loads: this one may be gone after.
                LoadBoard(*board, path);
            }
        }
        return;
    default:
        TableEditor::OnKey(key);
        return;
    }
}

// Mini-game editor ------------------------------------------------------------------------------------

HOMTripeaksEditor::HOMTripeaksEditor(HOMMinigameTripeaks* game_) : MinigameEditor(game_), game(game_) {
    helpText = kHelp;
}

HOMTripeaksEditor::~HOMTripeaksEditor() = default;

HOMTripeaksTable* HOMTripeaksEditor::Table() const {
    return game != nullptr ? game->GetTable() : nullptr;
}

HOMTripeaksBoardEditor* HOMTripeaksEditor::GetBoardEditor() const {
    const HOMTripeaksTable* table = Table();
    // The stored pointer may be stale, so it is only compared with the table's current editor and
    // never followed until they match.
    return table != nullptr && boardEditor != nullptr && table->GetEditor() == boardEditor ? boardEditor
                                                                                           : nullptr;
}

void HOMTripeaksEditor::FindBoardEditor() {
    HOMTripeaksTable* table = Table();
    if (table == nullptr) {
        boardEditor = nullptr;
        return;
    }
    // Edit mode comes first, because the editor fetched on the next line belongs to the table. The
    // cast leaves null if the table has none or has one of another type.
    table->BeginEdit(false);
    boardEditor = dynamic_cast<HOMTripeaksBoardEditor*>(table->GetEditor());
}

void HOMTripeaksEditor::Activate() {
    MinigameEditor::Activate();
    FindBoardEditor();
    // Closing has to follow the base's activation, which would otherwise turn listening on again.
    if (boardEditor == nullptr) {
        SetClosed();
    }
}

void HOMTripeaksEditor::Deactivate() {
    MinigameEditor::Deactivate();
    HOMTripeaksTable* table = Table();
    // With no table, no attached editor or a table that is not idle, only the listening stops and
    // the table is left as it is.
    if (table == nullptr || table->GetEditor() == nullptr || !table->IsIdle()) {
        return;
    }
    table->EndEdit();
    // The pointer is dropped as soon as editing ends, before the new game starts, so nothing can
    // use it afterwards.
    boardEditor = nullptr;
    table->NewGame();
}

void HOMTripeaksEditor::OnKeyDown(int key) {
    // The base handler is not called, so its two guards are repeated here: the opening press is
    // ignored, and a closed editor takes no keys.
    if (justActivated) {
        return;
    }
    if (key == EditorKey()) {
        SetClosed();
    }
    if (IsClosed()) {
        return;
    }
    if (HOMTripeaksBoardEditor* board = GetBoardEditor()) {
        board->OnKey(key);
    }
    // This runs after the board editor has handled F10, even if the dialog was cancelled, and uses
    // no pointer from before the key.
    if (key == kKeyF10) {
        // Loading gives the table a new board editor.
        FindBoardEditor();
    }
}

void HOMTripeaksEditor::OnMouseMove(const math::Vec2& previous, const math::Vec2& pos) {
    MinigameEditor::OnMouseMove(previous, pos);
    // The closed state is tested after the base has seen the event, so an editor closed by that
    // call passes nothing on to the board.
    if (HOMTripeaksBoardEditor* board = IsClosed() ? nullptr : GetBoardEditor()) {
        board->OnMouseMove(pos);
    }
}

void HOMTripeaksEditor::OnPress(int button, const math::Vec2& pos) {
    MinigameEditor::OnPress(button, pos);
    if (HOMTripeaksBoardEditor* board = IsClosed() ? nullptr : GetBoardEditor()) {
        board->OnPress(button, pos);
    }
}

void HOMTripeaksEditor::OnMouseDown(int button, const math::Vec2& pos) {
    MinigameEditor::OnMouseDown(button, pos);
    if (HOMTripeaksBoardEditor* board = IsClosed() ? nullptr : GetBoardEditor()) {
        board->OnMouseDown(button, pos);
    }
}

void HOMTripeaksEditor::OnWheel(int direction, const math::Vec2& pos) {
    MinigameEditor::OnWheel(direction, pos);
    if (HOMTripeaksBoardEditor* board = IsClosed() ? nullptr : GetBoardEditor()) {
        board->OnWheel(direction);
    }
}

} // namespace hom
