/*
 * Plays a links puzzle in which a round is won once no two links cross. DropNode makes that test
 * after each drop, raises round and starts fading the lines out; Tick then waits for the items to
 * settle, loads the next layout and fades its lines in. The member round counts the rounds won,
 * starting at 0, and a negative fade.remaining means that no fade is running.
 */
#include "hom/minigame/hom_minigame_untangle.h"

#include <cmath>
#include <string>

#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_links_item.h"

namespace hom {

HOMMinigameUntangle::HOMMinigameUntangle(HOMRoom* gameRoom) : HOMMinigameLinksBase(gameRoom) {}

void HOMMinigameUntangle::Load(const MinigameInfo* data) {
    HOMMinigameLinksBase::Load(data);
    // Null data or a count below 1 still gives one round.
    roundCount = data != nullptr && data->Rounds >= 1 ? data->Rounds : 1;
    // The first round's lines fade in.
    fade.remaining = fade.duration;
    fadingOut = false;
    // Unlike the other on/off settings, 0 already switches it on.
    disableHint = std::trunc(GetParam("DisableHint", -1.0f)) >= 0.0f;
}

void HOMMinigameUntangle::Tick(float dt) {
    HOMMinigameLinksBase::Tick(dt);
    if (nextRoundPending) {
        // Without an animator the next round loads at once. Otherwise the animator must be idle
        // and no node's item may have actions left, so the old items finish leaving first.
        bool ready = !itemAnim;
        if (!ready && !itemAnim->IsBusy()) {
            ready = true;
            for (const auto& node : nodes) {
                if (node->item != nullptr && !node->item->GetActions().empty()) {
                    ready = false;
                    break;
                }
            }
        }
        if (ready) {
            // This restarts the fade as a fade-in, replacing whatever was left of the fade-out.
            LoadNextRound();
        }
    }
    if (fade.remaining < 0.0f) {
        return;
    }
    fade.Tick(dt);
    if (fade.IsDone()) {
        // The end value is set outright, so the line does not stop just short of it.
        if (lineItem != nullptr) {
            lineItem->alpha = fadingOut ? 0.0f : 1.0f;
        }
        fadingOut = false;
        // After the last round the faded line item is taken out of the room as well; the removed
        // test makes this happen once.
        if (round >= roundCount && lineItem != nullptr && !lineItem->removed) {
            lineItem->removed = true;
            lineItem->ApplyState();
        }
        return;
    }
    if (lineItem != nullptr) {
        // A quarter of the way through, alpha is 0.75 when fading out and 0.25 when fading in.
        const float progress = fade.GetProgress();
        lineItem->alpha = fadingOut ? 1.0f - progress : progress;
    }
}

// Only IsFinished reads this flag here; the links stay as they are.
void HOMMinigameUntangle::Solve() {
    solved = true;
}

// The limits count from 1, so round 0 lies in 1 to 1. A min of 0 or less, or a max below min, sets
// no limit.
bool HOMMinigameUntangle::IsRoundInRange(int min, int max) {
    if (min <= 0 || max < min) {
        return true;
    }
    return min <= round + 1 && round + 1 <= max;
}

int HOMMinigameUntangle::Hint(int /*mode*/) {
    if (disableHint || links.size() < 2) {
        return 0;
    }
    for (size_t i = 0; i < links.size(); ++i) {
        for (size_t j = i + 1; j < links.size(); ++j) {
            if (!LinksCross(links[i].get(), links[j].get(), nullptr)) {
                continue;
            }
            // For each crossing pair, the first node of the link with the lower index is hinted.
            HOMLinkNode* first = links[i]->nodeA;
            if (room != nullptr && first != nullptr && first->item != nullptr) {
                room->HintItem(first->item, 0);
            }
        }
    }
    // The room's own hint follows.
    return 0;
}

// The fade after the last round does not count as busy, unlike those between rounds.
bool HOMMinigameUntangle::IsBusy() {
    return nextRoundPending || HOMMinigameLinksBase::IsBusy() ||
           (round < roundCount && fade.remaining >= 0.0f);
}

bool HOMMinigameUntangle::IsUntangled() {
    // Without this, a layout with no pair of links would count as won on the first drop.
    if (links.size() < 2) {
        return false;
    }
    for (size_t i = 0; i < links.size(); ++i) {
        for (size_t j = i + 1; j < links.size(); ++j) {
            if (LinksCross(links[i].get(), links[j].get(), nullptr)) {
                return false;
            }
        }
    }
    return true;
}

void HOMMinigameUntangle::DropNode(HOMLinkNode* node) {
    HOMMinigameLinksBase::DropNode(node);
    if (!IsUntangled()) {
        return;
    }
    // Raised before the comparison: with three rounds, the first win gives 1 and leaves a round
    // pending, while the third gives 3 and leaves none.
    ++round;
    nextRoundPending = round < roundCount;
    if (nextRoundPending && itemAnim) {
        for (const auto& each : nodes) {
            if (each->item != nullptr) {
                itemAnim->OnItemRemoved(each->item, true, false);
            }
        }
    }
    fade.remaining = fade.duration;
    fadingOut = true;
    // The last round leaves its sound and effect to the end of the game.
    EndRound(!nextRoundPending, true);
}

bool HOMMinigameUntangle::IsFinished() {
    return solved || round >= roundCount;
}

// After the first win round is 1, so a layout called "knots" continues with "knots_2". The old
// links are cleared before the layout is replaced, and the new ones are built from it afterwards.
void HOMMinigameUntangle::LoadNextRound() {
    nextRoundPending = false;
    ClearLinks();
    LoadLayout((record != nullptr ? record->Layout : std::string()) + "_" + std::to_string(round + 1));
    BuildLinks();
    fade.remaining = fade.duration;
    fadingOut = false;
}

} // namespace hom
