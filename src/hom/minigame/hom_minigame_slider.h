#pragma once
// Puzzles whose room items ("tiles") are dragged: the tile under the pointer follows it along one axis,
// collides with or pushes the others and snaps to a grid fitted around the tiles. A kind builds the
// tiles, shuffles them and says when each is correct.
#include <memory>
#include <vector>

#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_base.h"

namespace hom {

struct HOMSliderTile {
    HOMItem* item = nullptr;
    int value = 0;
    int column = 0;
    int row = 0;
    bool correct = false;
};

class HOMMinigameSliderBase : public HOMMinigameBase {
public:
    static constexpr int kKindCode = 10;

    explicit HOMMinigameSliderBase(HOMRoom* room = nullptr);
    ~HOMMinigameSliderBase() override;

    void Load(const MinigameInfo* data) override;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    void OnClickEmpty() override;
    void OnClickOutside() override;

    virtual void BuildTiles() = 0;
    virtual void Shuffle() = 0;
    virtual bool AllCorrect() = 0;
    virtual bool IsTileCorrect(HOMSliderTile* tile) = 0;
    virtual bool UsesGrid() { return true; }
    virtual bool SnapsToGrid() { return UsesGrid(); }
    virtual bool CanMoveX(HOMSliderTile* /*tile*/) { return true; }
    virtual bool CanMoveY(HOMSliderTile* /*tile*/) { return true; }
    virtual bool PushesOthers(HOMSliderTile* /*tile*/) { return false; }
    virtual bool FreeDrag() { return false; }
    virtual void SetUpGrid();
    virtual HOMSliderTile* AddTile(HOMItem* item, int value);
    virtual void SnapTile(HOMSliderTile* tile, bool snapOthers);
    virtual void MoveTile(HOMSliderTile* tile, math::Vec2 delta, bool snap, bool force);

    // nearest rounds to the closest cell; otherwise the cell the point lies in.
    void CellFromPosition(const math::Vec2& pos, bool nearest, int& column, int& row) const;
    math::Vec2 CellPosition(int column, int row) const;
    // True when the tiles' rectangles overlap; push moves `tile` out of `other`.
    bool Overlap(const HOMSliderTile* tile, const HOMSliderTile* other, math::Vec2& push);
    HOMSliderTile* TileAt(int column, int row, const HOMSliderTile* except) const;

    std::vector<std::unique_ptr<HOMSliderTile>> tiles;
    math::Vec2 anchor{0.0f, 0.0f};
    math::Vec2 dragStart{0.0f, 0.0f};
    HOMSliderTile* dragged = nullptr;
    HOMSliderTile* hovered = nullptr;
    bool dragStarted = false;
    bool axisX = false;
    bool axisY = false;
    bool lockCorrect = false;
    int columns = 0;
    int rows = 0;
    math::Vec2 gridOrigin{0.0f, 0.0f};
    math::Vec2 cellSize{0.0f, 0.0f};

protected:
    // Where the dragged tile stood when it was picked: a drop whose snap is blocked goes back there.
    math::Vec2 pickPosition{0.0f, 0.0f};

    math::Vec2 TileSize(const HOMSliderTile* tile);
    void UpdateCell(HOMSliderTile* tile);
    void ClearSelections();
};

} // namespace hom
