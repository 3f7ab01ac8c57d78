#pragma once
// The tangram's editors: the mini-game's editor and the grid's element editor inside it.
#include <memory>
#include <string>
#include <vector>

#include "editor/minigame_editor.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace hom {

class HOMMinigameTangram;
class HOMTangramGrid;
struct HOMTangramGridElement;

// The tangram mini-game's editor, opened with the mini-game editor key: clicks select grid elements (Ctrl
// adds to the selection), 1 makes a piece of them, S gives the current piece or the layout a picture that
// the arrows shift into place, N goes to the next piece, G loads another grid, E edits the grid's
// elements, F9 and F10 save and load the tangram file.
class HOMTangramEditor : public editor::MinigameEditor {
public:
    static constexpr const char* kHelp =
        "Editor Help [H]:\t\t\t\t\t\t     \n(LMB)      : Toggle selection (hold ctrl for multiselect)\n(1)   "
        " "
        "    : Create piece from selection\t     \n(Del)      : Clear selection\n(Ctrl+Del) : Clear all\n(G) "
        "   "
        "    : Load grid\t\t\t\t\t\t     \n(S)        : Load sprite for selected piece \n(N)        : Select "
        "next piece/layout \n(arrows)   : Move sprite for piece/layout \n(V)\t\t: Toggle layout sprite "
        "visibility\n(E)        : Edit grid (current layout may become invalid)\n(F9)       : "
        "Save\t\t\t\t\t\t\t"
        "     \n(F10)      : Load\t\t\t\t\t\t\t     \n";
    // Held arrows shift the current picture this far each frame, whatever the frame time.
    static constexpr float kNudge = 0.00002f;

    explicit HOMTangramEditor(HOMMinigameTangram* game);

    // The undo history starts over under this editor's name, from the tangram as it is now.
    void StartHistory();
    // Listening starts from a new undo history.
    void Activate() override;
    void Update(float dt) override;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp(int button, const math::Vec2& pos) override;
    void OnKeyDown(int key) override;
    void Close() override;

    void ClearAll();
    void RemoveSelectedElements();
    void CreatePieceFromSelection();
    void LoadPieceSprite();

    bool IsLayoutSpriteShown() const { return layoutSprite; }
    HOMMinigameTangram* GetGame() const { return game; }

private:
    HOMMinigameTangram* game = nullptr;
    bool layoutSprite = false;
    bool elementEditorOpen = false;
};

// The grid's element editor, opened with E inside the tangram editor: every grid element and every
// displaced copy of one is an entry the mouse can pick, drag (Ctrl keeps a copy on a horizontal,
// vertical or 45-degree line through its element), clone, turn and delete; the wheel sets rotation
// counts. Its files are the grid's.
class HOMTangramElementEditor : public editor::SubEditor {
public:
    struct Entry {
        HOMTangramGridElement* element = nullptr;
        std::unique_ptr<ui::UISprite> sprite;
        // The element's own entry, for a displaced copy; none for the element's own entry.
        Entry* parent = nullptr;
        // -1 for the element's own entry.
        int displacement = -1;
    };

    static constexpr const char* kHelp =
        "Editor Help [H]: \n(LMB dragging)\t: Move element (hold Ctrl to force 45 degree alignment) "
        "\n(1)\t\t\t: "
        "Add new element (choose sprite)\n(2)\t\t\t: Add clone of element under mouse\t \n(Del)\t\t\t: "
        "Delete "
        "element under mouse \n(Ctrl+Del)\t\t: Clear all                  \n(<)        : Rotate right        "
        "       \n(>)        : Rotate left                \n(wheel)    : Increase/decrease rotation "
        "count\n(arrows)"
        "   : Move element under mouse   \n(F9)       : Save\t\t\t\t\t\t \n(F10)      : Load\t\t\t\t\t\t "
        "\n(E)"
        "        : Stop editing grid\n";
    // Held arrows move the hovered element this far each frame, whatever the frame time.
    static constexpr float kNudge = 0.00002f;
    static constexpr float kCloneOffset = 0.05f;

    HOMTangramElementEditor(editor::EditorMain* parentEditor, HOMTangramGrid* grid);
    ~HOMTangramElementEditor() override;

    void Update(float dt) override;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnKeyDown(int key) override;
    void OnMouseDown(int button, const math::Vec2& pos) override;
    void OnMouseUp(int button, const math::Vec2& pos) override;
    void OnWheel(int direction, const math::Vec2& pos) override;
    void Deactivate() override;
    bool BeforeSave(const std::string& path) override;
    void AfterSave() override;
    bool BeforeLoad(const std::string& path) override;
    void AfterLoad() override;
    void Close() override;

    void Rebuild();
    Entry* AddEntry(HOMTangramGridElement* element, int index);
    void CommitEntry(Entry& entry);
    void AddElementFromImage();
    void CloneHovered();
    void DeleteHovered();
    void RotateHovered(int n);
    void ClearAll();
    // The first entry whose picture holds the point.
    Entry* EntryAt(const math::Vec2& point) const;
    // The grid is going away first.
    void ForgetGrid();
    // The grid was emptied or read again: the entries follow; a grid going away is forgotten.
    void OnEditedChange(EditedChange change) override;
    // Installs a new element editor on the grid as the parent's sub-editor.
    static HOMTangramElementEditor* Open(HOMTangramGrid* grid, editor::EditorMain* parent);

    const std::vector<std::unique_ptr<Entry>>& GetEntries() const { return entries; }
    Entry* GetHovered() const { return hovered; }
    Entry* GetDragged() const { return dragged; }
    HOMTangramGrid* GetGrid() const { return grid; }

private:
    void MoveHovered(const math::Vec2& delta);
    void DeleteEntry(Entry* entry);
    float AngleOf(const HOMTangramGridElement& element) const;

    HOMTangramGrid* grid = nullptr;
    std::vector<std::unique_ptr<Entry>> entries;
    Entry* dragged = nullptr;
    Entry* hovered = nullptr;
    // The file of the save or load under way.
    std::string filePath;
};

} // namespace hom
