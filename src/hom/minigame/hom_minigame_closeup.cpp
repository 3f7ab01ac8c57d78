/*
 * Ends a view that has no win condition: a solve request or an accepted click outside only raises
 * the shared exitRequested flag and leaves the done and won flags alone.
 */
#include "hom/minigame/hom_minigame_closeup.h"

#include "cutscene/tutorial.h"
#include "hom/actions/hom_item_transition.h"

namespace hom {

HOMMinigameCloseup::HOMMinigameCloseup(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = kKindCode;
}

HOMMinigameCloseup::~HOMMinigameCloseup() = default;

void HOMMinigameCloseup::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    disableClickClose = GetParam("DisableClickClose", -1.0f) > 0.0f;
}

void HOMMinigameCloseup::Solve() {
    exitRequested = true;
}

void HOMMinigameCloseup::OnClickOutside() {
    // A click during an item transition is dropped, not stored, so the player has to click again
    // afterwards.
    if (disableClickClose || HOMItemTransitionManager::Instance().IsBusy()) {
        return;
    }
    const tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    if (tutorial && tutorial->IsNavigationBlocked()) {
        return;
    }
    exitRequested = true;
}

} // namespace hom
