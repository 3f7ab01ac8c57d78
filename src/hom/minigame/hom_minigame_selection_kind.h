#pragma once
// "selection": the player selects exactly the items of the round's correct set, in any order. A wrong pick
// stays selected until it is clicked again; clicking a selected item deselects it.
#include <string>

#include "hom/minigame/hom_minigame_selection.h"

namespace hom {

class HOMMinigameSelection : public HOMMinigameSelectionBase {
public:
    explicit HOMMinigameSelection(HOMRoom* room = nullptr) : HOMMinigameSelectionBase(room) {}

    std::wstring GetStartText() override;
    std::wstring GetCorrectText() override;
    std::wstring GetWinText() override;
    bool TogglesSelection() override { return true; }
    bool AllowsDuplicates() override { return false; }
    bool IsCorrect(HOMSelectionEntry* entry) override;
    bool IsSelectionCorrect() override;
};

} // namespace hom
