#pragma once
// The tangram game: pieces made of grid elements lie scattered and turned; the player drags them onto the
// board, turns one by clicking it without moving it, and a piece let go over the board snaps into place
// when each of its elements finds a free board element. Every board element covered wins. The tangram
// file names the grid and holds the board and the pieces; developer profiles edit and save it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_base.h"

struct TangramInfo;
struct lua_State;

namespace background {
class BGScene;
}

namespace hom {

class HOMTangramGrid;
class HOMTangramElement;
class HOMTangramElementSet;
class HOMTangramOutline;
class HOMTangramPiece;
class HOMMinigameTangram;

class HOMMinigameTangram : public HOMMinigameBase {
public:
    static constexpr int kKindCode = 13;
    static constexpr int kColourCount = 12;
    static const uint32_t kColours[kColourCount];
    // Piece layers: lower values are drawn in front.
    static constexpr int kLayerDragged = 0;
    static constexpr int kLayerLoose = 1;
    static constexpr int kLayerPlaced = 2;
    static constexpr int kLayerBoard = 3;

    explicit HOMMinigameTangram(HOMRoom* room);
    ~HOMMinigameTangram() override;

    // The tangram file.
    bool Save(const std::string& path) override;
    bool Load(const std::string& path) override;
    bool Reset() override;

    void Load(const MinigameInfo* data) override;
    void Start() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    void RenderBack(const math::Vec2& offset, float zoom) override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    int ClickItem(HOMMinigameItem& gameItem) override;
    void OnClickEmpty() override;
    void OnClickOutside() override;
    void OnComplete() override;
    void OpenEditor(bool toggle) override;
    bool HasEditor() override { return true; }
    void OnEditorClosed() override;
    virtual bool IsBoardComplete() const;
    // A piece let go (turned, when it was not moved) has been offered to the board and kept in the play
    // area; a kind may still move it.
    virtual void OnPieceDropped(HOMTangramPiece* /*piece*/, bool /*turned*/) {}

    // Editing.
    void GetSelectedPieces(std::vector<HOMTangramElement*>& out) const;
    void ClearSelection();
    void ToggleSelectionAt(const math::Vec2& point, bool all);
    void SelectPiece(HOMTangramElementSet* piece);
    void CreatePiece(const std::vector<HOMTangramElement*>& elements);
    void RemoveElements(const std::vector<HOMTangramElement*>& elements);
    // A grid file chosen in the open dialog replaces the grid, and the board and pieces go; a cancelled
    // dialog or a grid that does not load changes nothing.
    bool LoadGrid();

    void RefreshPieces();
    void UpdatePieceLayers();
    void ScatterPieces();
    void UpdatePlaced(HOMTangramPiece* piece);
    // A loose piece that lies over part of the board or over another piece.
    bool LiesInTheWay(const HOMTangramPiece& piece) const;
    // How the piece dragged last was when it was taken up.
    const math::Vec2& GetTakenFrom() const { return takenFrom; }
    int GetTakenStep() const { return takenStep; }
    bool WasTakenPlaced() const { return takenPlaced; }

    const TangramInfo* GetInfo() const { return info; }
    HOMTangramGrid* GetGrid() const { return grid.get(); }
    HOMTangramOutline* GetBoard() const { return board; }
    const std::vector<HOMTangramPiece*>& GetPieces() const { return pieces; }
    HOMTangramPiece* GetDragged() const { return dragged; }
    HOMTangramPiece* GetHovered() const { return hovered; }
    HOMTangramElementSet* GetEditorSelection() const { return editorSelection; }
    background::BGScene* GetBackground() const { return background.get(); }

private:
    bool LoadFromState(lua_State* state, const std::string& path);
    void LoadBackground(const std::string& name);
    void DeleteSet(HOMTangramElementSet* set);
    void DeletePieces();
    void DeleteBoard();
    HOMTangramPiece* FindPiece(const HOMItem* item) const;
    void SetHovered(HOMTangramPiece* piece);
    void TickDrag();
    void TickHover();

    const TangramInfo* info = nullptr;
    std::unique_ptr<HOMTangramGrid> grid;
    std::vector<HOMTangramPiece*> pieces;
    HOMTangramOutline* board = nullptr;
    HOMTangramPiece* dragged = nullptr;
    HOMTangramPiece* hovered = nullptr;
    HOMTangramElementSet* editorSelection = nullptr;
    std::unique_ptr<background::BGScene> background;
    math::Vec2 pressPosition{0.0f, 0.0f};
    math::Vec2 grabOffset{0.0f, 0.0f};
    bool moved = false;
    // How the dragged piece was when it was taken.
    math::Vec2 takenFrom{0.0f, 0.0f};
    int takenStep = 0;
    bool takenPlaced = false;
};

} // namespace hom
