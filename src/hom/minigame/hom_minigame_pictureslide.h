#pragma once
// "pictureslide": the sliding picture. The listed room items are tiles on a grid with one empty cell; the
// player slides tiles into the hole until each stands on the cell of its item's initial position. With
// RandomHole a random tile is taken out to make the hole and comes back when the picture is complete.
#include "hom/minigame/hom_minigame_slider.h"

namespace hom {

class HOMMinigamePictureSlide : public HOMMinigameSliderBase {
public:
    static constexpr int kShuffleMoves = 25;
    static constexpr int kShuffleExtensions = 10;
    static constexpr int kExtensionMoves = 5;

    explicit HOMMinigamePictureSlide(HOMRoom* room = nullptr) : HOMMinigameSliderBase(room) {}

    void Load(const MinigameInfo* data) override;
    using HOMMinigameSliderBase::Load;
    void Solve() override;
    // Only on a 4 x 4 grid: 2 when a pair of tiles was exchanged to keep the picture solvable, else 0.
    int Hint(int mode) override;
    void BuildTiles() override;
    void Shuffle() override;
    bool AllCorrect() override;
    bool IsTileCorrect(HOMSliderTile* tile) override;
    // A drag keeps to its own cell and the free cells next to it along the axis: passing over a tile
    // would exchange two tiles, which no slide can do.
    void MoveTile(HOMSliderTile* tile, math::Vec2 delta, bool snap, bool force) override;

    void HomeCell(const HOMSliderTile* tile, int& column, int& row) const;
    int HomeIndex(const HOMSliderTile* tile) const;
    void SwapTiles(HOMSliderTile* a, HOMSliderTile* b);
    bool IsSolvable() const;
    // A random tile orthogonally next to the cell, preferring tiles that are correct now; none when no
    // tile is next to it.
    HOMSliderTile* PickHoleNeighbour(int column, int row);

    bool randomHole = false;
    // The tile item taken out to make the hole (RandomHole only).
    HOMItem* holeItem = nullptr;
    int homeHoleRow = 0;
    // Slides the last shuffle made.
    int shuffleMoves = 0;

private:
    void PlaceAt(HOMSliderTile* tile, int column, int row);
    // The run of free cells along one line through the cell, the cell itself included.
    void FreeRun(int column, int row, bool horizontal, const HOMSliderTile* except, int& low,
                 int& high) const;
};

} // namespace hom
