// How a player solves the turning locks and the timing board from what the screen shows: a dragged dial
// pulled round its middle, switch groups turned by their levers, and each clock lever pulled the moment the
// parts it stops stand right. The gallery's component tests and the bonus play-through share these; each
// gives its own hand (pointer, buttons, frames, message boxes).
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/screen_values.h"
#include "foundation/vec2.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_combi.h"
#include "hom/minigame/hom_minigame_combi_rot.h"
#include "hom/minigame/hom_minigame_combi_switch.h"
#include "hom/minigame/hom_minigame_timer.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_video_item.h"

namespace closeup_moves {

struct Hand {
    // The pointer to a screen point, with the frames the game needs to see it there.
    std::function<void(const math::Vec2&)> move;
    std::function<void(int button, bool down)> button;
    // One frame of the game; false once the game has quit.
    std::function<bool()> frame;
    // Where a click reaches the item.
    std::function<math::Vec2(hom::HOMItem*)> pointOn;
    // A message box on screen is answered by its OK button once it stands still; true while one is on
    // screen (nothing else takes clicks then).
    std::function<bool()> answer;
    // The close-up played is still open (it closes itself, and its game is freed, once won).
    std::function<bool()> open;

    void Click(const math::Vec2& at, int which = 0) const {
        move(at);
        button(which, true);
        frame();
        button(which, false);
        frame();
        frame();
    }
};

// The screen point on the dial's rim `degrees` round from its top, the way the game counts its angles.
inline math::Vec2 RimPoint(const hom::HOMItem& dial, float degrees) {
    const math::Vec2 offset = dial.room ? dial.room->offset : math::Vec2(0.0f, 0.0f);
    const math::Vec2 centre = dial.position + dial.size * 0.5f - offset;
    const float radius = dial.size.x * screen::values.Width() * 0.35f;
    const float r = degrees * 3.14159265f / 180.0f;
    return math::Vec2(centre.x - std::sin(r) * radius / screen::values.Width(),
                      centre.y - std::cos(r) * radius / screen::values.Height());
}

// Pressed on the dial's rim at its marker, the pointer dragged round its middle by `turn` degrees in steps
// of ten at most, and let go.
inline void DragRound(const Hand& hand, const hom::HOMItem& dial, float turn) {
    const float start = dial.rotation;
    hand.move(RimPoint(dial, start));
    hand.button(0, true);
    hand.frame();
    const int steps = std::max(4, int(std::fabs(turn) / 10.0f));
    for (int i = 0; i <= steps; ++i)
        hand.move(RimPoint(dial, start + turn * float(i) / float(steps)));
    hand.button(0, false);
    hand.frame();
    hand.frame();
}

// The drag that brings a dial back round to its right place, stopping a fifth of a place short: the snap on
// letting go finishes it. Zero for a dial already there.
inline float HomeTurn(const hom::HOMCombiSwitch& dial) {
    if (dial.variations < 2)
        return 0.0f;
    const int places =
        hom::HOMMinigameCombiSwitch::Wrap(int64_t(dial.current) - dial.correct, dial.variations);
    const float step = 360.0f / float(dial.variations);
    return places == 0 ? 0.0f : -(float(places) * step - step * 0.2f);
}

// Every dial of the drag-turned lock dragged home. Empty when done, else what went wrong.
inline std::string DragHome(const Hand& hand, hom::HOMMinigameCombiDragRotate& lock) {
    for (size_t i = 0; hand.open() && i < lock.switches.size(); ++i) {
        // A snap still running may finish the lock, which then goes.
        for (int f = 0; f < 600 && hand.open() && lock.IsBusy(); ++f)
            hand.frame();
        if (!hand.open())
            break;
        hom::HOMCombiSwitch& dial = *lock.switches[i];
        if (dial.item == nullptr || dial.current == dial.correct)
            continue;
        DragRound(hand, *dial.item, HomeTurn(dial));
        if (hand.open() && dial.current != dial.correct)
            return dial.name + " did not come home";
    }
    return std::string();
}

// Left clicks on each trigger (in the game's order of triggers) that bring every switch of their groups to
// its right place, the fewest in all; empty when no mix of less than a full turn of each does. Found by
// trying every mix: the sample's boxes have two or three triggers of four places.
inline std::vector<int> TriggerClicks(const hom::HOMMinigameCombiSwitch& game) {
    const size_t n = game.triggers.size();
    std::vector<int> counts(n, 0);
    std::vector<int> best;
    int bestTotal = 0;
    auto stepsOf = [&](const hom::HOMCombiTrigger& trigger, const hom::HOMCombiSwitch& sw) {
        int steps = 0;
        for (const auto& [group, by] : trigger.steps)
            if (sw.entry && group.size() == sw.entry->CustomData.size() &&
                std::equal(
                    group.begin(), group.end(), sw.entry->CustomData.begin(),
                    [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
                steps += by;
        return steps;
    };
    auto solves = [&] {
        for (const auto& sw : game.switches) {
            if (!sw->item)
                continue;
            int64_t value = sw->current;
            for (size_t t = 0; t < n; ++t)
                value += int64_t(counts[t]) * stepsOf(*game.triggers[t], *sw);
            if (hom::HOMMinigameCombiSwitch::Wrap(value, sw->variations) != sw->correct)
                return false;
        }
        return true;
    };
    while (true) {
        if (solves()) {
            int total = 0;
            for (int c : counts)
                total += c;
            if (best.empty() || total < bestTotal) {
                best = counts;
                bestTotal = total;
            }
        }
        // The next mix, the first trigger counting fastest.
        size_t t = 0;
        while (t < n && ++counts[t] >= std::max(1, game.triggers[t]->variations))
            counts[t++] = 0;
        if (t == n)
            break;
    }
    return best;
}

// No trigger's turn is still to reach its groups and no switch is still turning.
inline bool Settled(hom::HOMMinigameCombiSwitch& game) {
    if (game.IsBusy())
        return false;
    for (const auto& trigger : game.triggers)
        if (trigger->pending)
            return false;
    if (auto* rings = dynamic_cast<hom::HOMMinigameCombiSwitchRot*>(&game))
        return rings->turns.empty();
    return true;
}

// The switch groups turned by their triggers: one click at a time, the switches left to settle and the
// clicks planned afresh after each, until the box is done or has gone. Empty when done, else what went wrong.
inline std::string TurnByTriggers(const Hand& hand, hom::HOMMinigameCombiSwitch& game) {
    for (int click = 0; click < 64 && hand.open() && !game.done; ++click) {
        for (int f = 0; f < 600 && hand.open() && !Settled(game); ++f)
            hand.frame();
        if (!hand.open() || game.done)
            break;
        const std::vector<int> plan = TriggerClicks(game);
        if (plan.empty())
            return "no clicks of the triggers set every switch right";
        const auto next = std::find_if(plan.begin(), plan.end(), [](int c) { return c > 0; });
        // Every switch stands right: the game sees it on its next frames.
        if (next == plan.end()) {
            hand.frame();
            continue;
        }
        hand.Click(hand.pointOn(game.triggers[size_t(next - plan.begin())]->item));
    }
    return hand.open() && !game.done ? "the switches did not all come right" : std::string();
}

// The part stands right now and still will `lead` seconds on: a turning part by its speed, a clip short of
// the last frame of its window.
inline bool StaysRight(hom::HOMTimerPart& part, float lead) {
    if (!part.IsCorrect())
        return false;
    if (auto* turning = dynamic_cast<hom::HOMTimerRotatePart*>(&part)) {
        if (turning->counter.duration <= 0.0f || turning->item == nullptr)
            return false;
        const float later =
            std::fmod(turning->item->rotation + 360.0f * lead / turning->counter.duration, 360.0f);
        const float a1 = turning->angle1;
        const float a2 = turning->angle2;
        return a1 < a2 ? a1 <= later && later <= a2 : later < a2 || later > a1;
    }
    if (auto* clip = dynamic_cast<hom::HOMTimerVideoPart*>(&part)) {
        const auto* video = dynamic_cast<const hom::HOMVideoItem*>(clip->item);
        return video && video->GetFrame() < clip->frame2;
    }
    return true;
}

// The next lever of the board's order, or null once all are taken.
inline hom::HOMTimerEntry* NextLever(hom::HOMMinigameTimer& game) {
    const size_t next = game.selection.size();
    return next < game.correctSet.size() ? static_cast<hom::HOMTimerEntry*>(game.correctSet[next]) : nullptr;
}

// The pointer held over the lever and the lever pulled the moment every part it stops stands right and
// will for a moment more; message boxes in between are answered. True once the board wants another lever
// (this one taken, or a pull that came too late sent it back to its first), is done or has closed; false
// when `frames` ran out first.
inline bool PullOnTime(const Hand& hand, hom::HOMMinigameTimer& game, hom::HOMTimerEntry& lever, int frames) {
    constexpr float kLead = 0.1f;
    const math::Vec2 at = hand.pointOn(lever.item);
    hand.move(at);
    bool away = false;
    for (int i = 0; i < frames; ++i) {
        if (!hand.open() || game.done)
            return true;
        if (hand.answer()) {
            // The pointer went to the box's button; back over the lever once the box has gone.
            away = true;
            if (!hand.frame())
                return false;
            continue;
        }
        if (away) {
            hand.move(at);
            away = false;
        }
        const bool free = game.message.empty() && !game.roundOver && !game.IsBusy();
        if (free && NextLever(game) != &lever)
            return true;
        if (free && std::all_of(lever.parts.begin(), lever.parts.end(),
                                [&](hom::HOMTimerPart* part) { return StaysRight(*part, kLead); })) {
            hand.button(0, true);
            hand.frame();
            hand.button(0, false);
            hand.frame();
            continue;
        }
        if (!hand.frame())
            return false;
    }
    return false;
}

// Every lever of the board pulled on time, in its order, until the board is done. Empty when done, else what
// went wrong.
inline std::string PullAllOnTime(const Hand& hand, hom::HOMMinigameTimer& game, int framesEach) {
    for (int pull = 0; pull < 16 && hand.open() && !game.done; ++pull) {
        hom::HOMTimerEntry* lever = NextLever(game);
        if (lever == nullptr) {
            // All taken: the board ends itself once its last message has gone.
            for (int f = 0; f < framesEach && hand.open() && !game.done && NextLever(game) == nullptr; ++f) {
                hand.answer();
                if (!hand.frame())
                    return "the game quit";
            }
            continue;
        }
        if (!PullOnTime(hand, game, *lever, framesEach))
            return (lever->item ? lever->item->name : std::string("a lever")) + " was never pulled on time";
    }
    return hand.open() && !game.done ? "the board is not done" : std::string();
}

} // namespace closeup_moves
