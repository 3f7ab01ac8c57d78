/*
 * Supplies fallback message keys and judges a round by membership in the correct set, so click
 * order plays no part.
 */
#include "hom/minigame/hom_minigame_selection_kind.h"

namespace hom {

std::wstring HOMMinigameSelection::GetStartText() {
    return startText.empty() ? L"SELECTION_START_MSG" : startText;
}

std::wstring HOMMinigameSelection::GetCorrectText() {
    return correctText.empty() ? L"SELECTION_CORRECT_MSG" : correctText;
}

std::wstring HOMMinigameSelection::GetWinText() {
    return winText.empty() ? L"SELECTION_WIN_MSG" : winText;
}

bool HOMMinigameSelection::IsCorrect(HOMSelectionEntry* entry) {
    return IsInCorrectSet(entry);
}

bool HOMMinigameSelection::IsSelectionCorrect() {
    if (selection.size() != correctSet.size()) {
        return false;
    }
    // Equal sizes plus membership are enough because this kind refuses duplicates: three different
    // picks, all members of a set of three, are that set.
    for (const HOMSelectionEntry* entry : selection) {
        if (!IsInCorrectSet(entry)) {
            return false;
        }
    }
    return true;
}

} // namespace hom
