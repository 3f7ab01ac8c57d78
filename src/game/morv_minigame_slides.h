#pragma once
// The game's sliding puzzles: the sliding picture and the sliding shelves of the framework, whose hint
// rings the tile or the shelf's sticker to drag next.
#include <vector>

#include "hom/minigame/hom_minigame_pictureslide.h"
#include "hom/minigame/hom_minigame_vertmatchslide.h"

namespace hom {
class HOMMinigameFactory;
}

class MORVMinigameTileSlide : public hom::HOMMinigamePictureSlide {
public:
    // Past this many positions tried, or on a grid of more cells, the search gives up and the framework's
    // hint answers.
    static constexpr size_t kMaxPositions = 400000;
    static constexpr int kMaxCells = 64;

    using hom::HOMMinigamePictureSlide::HOMMinigamePictureSlide;

    // Rings the tile whose slide into a free cell starts the fewest slides to the whole picture.
    int Hint(int mode) override;
    // That tile; none when the picture is whole, when the tiles do not stand each on a cell of their own
    // or when the search gives up.
    hom::HOMSliderTile* NextSlide() const;
};

class MORVMinigameShelfSlide : public hom::HOMMinigameVertMatchSlide {
public:
    using hom::HOMMinigameVertMatchSlide::HOMMinigameVertMatchSlide;

    // Rings the sticker whose shelf is dragged next and lights the stickers of its town it is lined up
    // with there.
    int Hint(int mode) override;
    // The town that the fewest shelf moves line up: the sticker whose shelf moves first, the column it
    // goes to and the same town's stickers already standing in that column. False when no shelf can
    // line a town up (or a shelf has run empty).
    bool NextShift(hom::HOMSliderTile*& tile, int& column, std::vector<hom::HOMSliderTile*>& lined) const;
};

// The two kinds under their content names, without replacing a kind of the same name.
void RegisterMORVSlideKinds(hom::HOMMinigameFactory& factory);
