/*
 * Plays a solution by itself, with one kind of step that clicks items in order and another that
 * slides them to their targets. Create builds a step, which the game's QueueAnimation takes over
 * and ticks from the front of its queue until finished is set. Clicks go one by one through the
 * game's ClickItem, while the moves of a slide step all run side by side.
 */
#include "hom/minigame/hom_minigame_autosolve.h"

#include <algorithm>

#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"

namespace hom {

HOMAutoClickStep* HOMAutoClickStep::Create(HOMMinigameBase* game, const std::vector<HOMItem*>& items,
                                           float interval) {
    auto* step = new HOMAutoClickStep(game);
    if (interval > 0.0f) {
        step->interval = math::Counter(interval, interval);
    }
    step->items = items;
    return step;
}

void HOMAutoClickStep::Tick(float dt) {
    if (items.empty()) {
        finished = true;
        return;
    }
    // A locked mouse also stops the countdown, so the wait goes on from the same point once it is
    // unlocked.
    if (HOMCursorManager::Instance().IsLocked(HOMCursorManager::kLockMouse)) {
        return;
    }
    interval.remaining -= dt;
    if (interval.remaining >= 0.0f) {
        return;
    }
    int result = HOMMinigameBase::kNotUsed;
    if (game != nullptr) {
        HOMGameItem handle(items.front());
        // IsBusy is false just during this call; otherwise the game would count as busy because of
        // the very step that is clicking.
        delivering = true;
        result = game->ClickItem(handle);
        delivering = false;
    }
    if (result == HOMMinigameBase::kRetry) {
        interval.remaining = interval.duration;
        return;
    }
    if (result < 1) {
        // With maxRetries at 3 a refused item is handed over four times and then dropped, so it
        // cannot block the queue. A kRetry answer waits without using up a try.
        const bool retry = retries < maxRetries;
        ++retries;
        if (retry) {
            interval.remaining = interval.duration;
            return;
        }
    }
    retries = 0;
    items.erase(items.begin());
    if (items.empty()) {
        finished = true;
    } else {
        interval.remaining = interval.duration;
    }
}

HOMAutoMoveStep* HOMAutoMoveStep::Create(HOMMinigameBase* game,
                                         std::vector<std::unique_ptr<HOMAutoMove>> moves) {
    auto* step = new HOMAutoMoveStep(game);
    for (auto& move : moves) {
        step->AddMove(std::move(move));
    }
    return step;
}

void HOMAutoMoveStep::AddMove(std::unique_ptr<HOMAutoMove> move) {
    if (!move) {
        return;
    }
    const math::Vec2 delta = move->target - move->start;
    // No root is taken: a move by (0.3, 0.4) gives 0.09 + 0.16 = 0.25 seconds.
    float duration = delta.x * delta.x + delta.y * delta.y;
    if (duration >= kMaxDuration) {
        duration = kMaxDuration;
    }
    move->timer = math::Counter(duration, duration);
    moves.push_back(std::move(move));
}

void HOMAutoMoveStep::Tick(float dt) {
    if (!started) {
        return;
    }
    bool allDone = true;
    for (auto& move : moves) {
        // A negative remaining time marks a move that has landed, and IsMovingItem reads it the
        // same way. Landed moves leave allDone set, so the step finishes in the tick of its last
        // landing.
        if (move->timer.remaining < 0.0f) {
            continue;
        }
        move->timer.remaining -= dt;
        // A move of no length has no span to measure progress by: it lands at once.
        if (move->timer.remaining < 0.0f || move->timer.duration <= 0.0f) {
            move->timer.remaining = math::Counter::kDoneValue;
            if (move->item != nullptr) {
                move->item->SetPos(move->target, true);
            }
            continue;
        }
        const float t = std::clamp(1.0f - move->timer.remaining / move->timer.duration, 0.0f, 1.0f);
        if (move->item != nullptr) {
            move->item->SetPos(move->start + (move->target - move->start) * t, true);
        }
        allDone = false;
    }
    if (allDone) {
        finished = true;
    }
}

bool HOMAutoMoveStep::IsMovingItem(HOMItem* item) {
    return std::any_of(moves.begin(), moves.end(), [item](const std::unique_ptr<HOMAutoMove>& move) {
        return move->item == item && move->timer.remaining >= 0.0f;
    });
}

} // namespace hom
