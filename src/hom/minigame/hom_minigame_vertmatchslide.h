#pragma once
// "vertmatchslide": the tiles form rows that slide sideways as a whole. Whenever a column lines up tiles
// that all came from one home column, that column disappears and the rows close up; the game is won when
// a row has run empty.
#include <vector>

#include "hom/minigame/hom_minigame_slider.h"

namespace hom {

struct HOMSlideRow {
    // Ordered by column; not owned.
    std::vector<HOMSliderTile*> tiles;
    int row = 0;
};

class HOMMinigameVertMatchSlide : public HOMMinigameSliderBase {
public:
    explicit HOMMinigameVertMatchSlide(HOMRoom* room = nullptr) : HOMMinigameSliderBase(room) {}

    void Stop() override;
    void Tick(float dt) override;
    void BuildTiles() override;
    void Shuffle() override;
    bool AllCorrect() override;
    // Tiles are never locked.
    bool IsTileCorrect(HOMSliderTile* /*tile*/) override { return false; }
    bool SnapsToGrid() override { return false; }
    bool CanMoveY(HOMSliderTile* /*tile*/) override { return false; }
    void SnapTile(HOMSliderTile* tile, bool snapOthers) override;
    void MoveTile(HOMSliderTile* tile, math::Vec2 delta, bool snap, bool force) override;

    void AddToRow(HOMSliderTile* tile);
    void MoveRow(HOMSlideRow& row, math::Vec2 delta);
    // With no tile, the first row's tiles are tried in order until one matches.
    bool CheckMatch(HOMSliderTile* tile);
    void RemoveColumn(int column);
    void ForgetTile(HOMSliderTile* tile);
    HOMSlideRow* RowOf(const HOMSliderTile* tile);
    int HomeColumn(const HOMSliderTile* tile) const;

    // The rows of tiles (the grid's row count is the base's `rows`).
    std::vector<HOMSlideRow> slideRows;
    int matchedColumn = -1;
    // From the tile build until the shuffle has finished: moves go to the base unchanged, no match test.
    bool busy = true;
};

} // namespace hom
