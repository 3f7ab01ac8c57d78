#pragma once
// The tripeaks editors: the board editor that places cards and saves and loads board files under
// "levels", and the mini-game editor that puts the table in edit mode and hands it the input.
#include <string>

#include "editor/minigame_editor.h"
#include "editor/table_editor.h"

namespace hom {

class HOMMinigameTripeaks;
class HOMTripeaksTable;

class HOMTripeaksBoardEditor : public table::TableEditor {
public:
    static constexpr int kKeyC = 67;
    static constexpr int kKeyF9 = 120;
    static constexpr int kKeyF10 = 121;
    static constexpr const char* kHelp =
        "C    Place Card\t\t\t\n\t\t\t\t\t\t\t\nH    Toggle Help           \nF9   "
        "Save\t\t\t\t\t\nF10  Load\t\t\t\t\t\n";
    static constexpr const char* kFolder = "levels";

    explicit HOMTripeaksBoardEditor(table::TableBoard* board);
    ~HOMTripeaksBoardEditor() override;

    // F10 may replace this editor (the table makes a new one after loading): nothing of it is used after.
    void OnKey(int key) override;

    // Writes beside the old file and renames over it once whole; false (old file kept) on failure.
    static bool SaveBoard(table::TableBoard& board, const std::string& path);
    // A file that does not run or holds no board is logged and leaves the board as it is.
    static bool LoadBoard(table::TableBoard& board, const std::string& path);
};

class HOMTripeaksEditor : public editor::MinigameEditor {
public:
    static constexpr const char* kHelp = "Tripeaks Editor (experimental)\n-----------------------------";
    static constexpr int kKeyF10 = 121;

    explicit HOMTripeaksEditor(HOMMinigameTripeaks* game);
    ~HOMTripeaksEditor() override;

    void Activate() override;
    void Deactivate() override;
    // Replaces the framework's keys: the board editor gets them.
    void OnKeyDown(int key) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& pos) override;
    void OnPress(int button, const math::Vec2& pos) override;
    void OnMouseDown(int button, const math::Vec2& pos) override;
    void OnWheel(int direction, const math::Vec2& pos) override;

    // The table's board editor while it is still the one attached, else null.
    HOMTripeaksBoardEditor* GetBoardEditor() const;

private:
    HOMTripeaksTable* Table() const;
    void FindBoardEditor();

    HOMMinigameTripeaks* game;
    // The table owns it; the table may replace it (a load) or drop it, so every use checks it again.
    HOMTripeaksBoardEditor* boardEditor = nullptr;
};

} // namespace hom
