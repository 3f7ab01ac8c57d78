#pragma once
// "initswap": a picture swap that starts from the arrangement the room itself shows. Each piece's home is
// its item's place in the room data; the place it starts on is the home whose position it stands at.
#include <string>

#include "hom/minigame/hom_minigame_swapbase.h"

namespace hom {

class HOMMinigameInitSwap : public HOMMinigamePictureSwap {
public:
    static constexpr float kSamePlace = 0.0001f;

    explicit HOMMinigameInitSwap(HOMRoom* room = nullptr) : HOMMinigamePictureSwap(room) {}

    void BuildPieces() override;
    bool CanSwap(HOMSwapPiece* /*a*/, HOMSwapPiece* /*b*/) override { return true; }
    void AddSwapItem(const std::string& name, const void* slotData) override;
    void Shuffle() override {}
};

} // namespace hom
