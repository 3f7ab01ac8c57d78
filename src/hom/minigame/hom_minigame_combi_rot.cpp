/*
 * Shows combination-lock switches as turns of a single picture and moves them there over several
 * frames. A click goes through TurnSwitch, which raises turning around the base call;
 * SetSwitchImage then queues an angle in rotations instead of setting it. Tick works the queue off
 * and hands a finished switch to OnRotationDone, which fixes the final angle and the darkening.
 * Solve and Hint set no angles themselves but queue clicks on the items. The dragging kind reads
 * the variation from the angle at which the item is dropped.
 */
#include "hom/minigame/hom_minigame_combi_rot.h"

#include <algorithm>
#include <cmath>

#include "foundation/random.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_state.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

constexpr float kDefaultSpeed = 180.0f;
constexpr float kSolveInterval = 0.001f;
constexpr float kHintInterval = 0.1f;

} // namespace

HOMMinigameCombiRotate::HOMMinigameCombiRotate(HOMRoom* room) : HOMMinigameCombi(room) {}

HOMMinigameCombiRotate::~HOMMinigameCombiRotate() = default;

// Variation 3 of 8 gives 135 degrees; a count of 0 or less gives 0 instead of a division by zero.
float HOMMinigameCombiRotate::AngleOf(int variation, int count) {
    return count > 0 ? static_cast<float>(variation) / static_cast<float>(count) * 360.0f : 0.0f;
}

void HOMMinigameCombiRotate::ReadParams() {
    HOMMinigameCombi::ReadParams();
    darkenIncorrect = GetParam("DarkenIncorrect", -1.0f) > 0.0f;
    rotateSpeed = std::fabs(GetParam("RotateSpeed", kDefaultSpeed));
    // A speed that is not a number would never arrive and hold the switch for good.
    if (!std::isfinite(rotateSpeed) || rotateSpeed < 15.0f) {
        rotateSpeed = kDefaultSpeed;
    }
}

void HOMMinigameCombiRotate::Stop() {
    HOMMinigameCombi::Stop();
    // The items keep the angle they had reached.
    rotations.clear();
}

HOMCombiRotation* HOMMinigameCombiRotate::FindRotation(const HOMItem* item) const {
    if (!item) {
        return nullptr;
    }
    for (const auto& rotation : rotations) {
        if (rotation->sw && rotation->sw->item == item) {
            return rotation.get();
        }
    }
    return nullptr;
}

int HOMMinigameCombiRotate::TurnSwitch(HOMMinigameItem& handle, bool alt) {
    const HOMCombiSwitch* sw = FindSwitch(handle.item);
    const HOMCombiRotation* rotation = FindRotation(handle.item);
    // Holds back a player who clicks faster than the picture turns: with 4 variations, a click is
    // refused once 5 angles are waiting.
    if (sw && rotation && static_cast<int>(rotation->targets.size()) > sw->variations) {
        return kNotUsed;
    }
    // SetSwitchImage reads this to tell a click from other changes, so it must be lowered again
    // once the base call returns.
    turning = true;
    int result = kNotUsed;
    if (!alt) {
        result = HOMMinigameCombi::TurnSwitch(handle, false);
    } else if (altClick) {
        result = HOMMinigameCombi::TurnSwitch(handle, true);
    }
    turning = false;
    return result;
}

void HOMMinigameCombiRotate::SetSwitchImage(HOMItem* item, const std::string& name, int variation) {
    HOMCombiSwitch* sw = FindSwitch(item);
    if (!sw || sw->variations <= 1) {
        return;
    }
    const float angle = AngleOf(variation, sw->variations);
    const std::string image = FormatIndexedName(name, -1, 1);
    if (!itemAnim || !itemAnim->ChangeImage(item, image, 0, 0)) {
        item->SetImage(image);
    }
    // Outside a click the switch goes straight to its place. OnRotationDone takes the angle from
    // sw->current and not from variation, so current must be set before this call.
    if (inSetup || !turning) {
        OnRotationDone(*sw);
        return;
    }
    HOMCombiRotation* rotation = FindRotation(item);
    if (!rotation) {
        auto made = std::make_unique<HOMCombiRotation>();
        made->sw = sw;
        // The tracker starts from the angle the item has now; later clicks find this rotation and
        // only add to its targets.
        made->tracker.Init(rotateSpeed, item->rotation);
        made->tracker.SetTarget(angle);
        rotation = made.get();
        rotations.push_back(std::move(made));
    }
    rotation->targets.push_back(angle);
    rotation->correct = IsSwitchCorrect(*sw);
}

void HOMMinigameCombiRotate::Tick(float dt) {
    // Backwards, so that an erase does not shift the entries still to be visited.
    for (size_t i = rotations.size(); i-- > 0;) {
        HOMCombiRotation& rotation = *rotations[i];
        HOMItem* item = rotation.sw ? rotation.sw->item : nullptr;
        if (!item) {
            continue;
        }
        if (rotation.targets.empty()) {
            rotations.erase(rotations.begin() + static_cast<long>(i));
            continue;
        }
        rotation.tracker.Update(dt);
        // Less than one frame of travel left counts as arrived: at 180 degrees a second and a dt
        // of 0.02 that is 3.6 degrees. The item then takes the exact target, so no overshoot is
        // shown.
        const bool arrived = rotation.tracker.Distance() < dt * rotateSpeed;
        item->SetRotation(arrived ? rotation.targets.front() : rotation.tracker.current);
        item->StoreRecord();
        if (!arrived) {
            continue;
        }
        rotation.tracker.Set(item->rotation);
        rotation.targets.pop_front();
        if (!rotation.targets.empty()) {
            rotation.tracker.SetTarget(rotation.targets.front());
            continue;
        }
        // Copied out first because the erase frees rotation. With the entry gone, FindRotation and
        // IsBusy no longer count this rotation when OnRotationDone runs.
        HOMCombiSwitch* sw = rotation.sw;
        rotations.erase(rotations.begin() + static_cast<long>(i));
        OnRotationDone(*sw);
    }
    HOMMinigameCombi::Tick(dt);
}

void HOMMinigameCombiRotate::OnRotationDone(HOMCombiSwitch& sw) {
    if (!sw.item) {
        return;
    }
    sw.item->SetRotation(AngleOf(sw.current, sw.variations));
    sw.item->StoreRecord();
    if (darkenIncorrect) {
        if (HOMSysOpt* hooks = HOMSysOpt::Instance()) {
            hooks->SetItemDarkened(sw.item, !IsSwitchCorrect(sw));
        }
    }
    RefreshUI();
}

bool HOMMinigameCombiRotate::IsBusy() {
    return !rotations.empty() || HOMMinigameCombi::IsBusy();
}

std::vector<HOMItem*> HOMMinigameCombiRotate::ClicksFor(size_t index) const {
    const HOMCombiSwitch& sw = *switches[index];
    // The parity of the list position picks the direction, so reordering switches can change the
    // click count. A negative count is raised to 0, as the cast would otherwise make it a huge
    // length.
    const int clicks = ClicksToCorrect(sw, ClickDirection(index % 2 == 1));
    return std::vector<HOMItem*>(static_cast<size_t>(std::max(clicks, 0)), sw.item);
}

void HOMMinigameCombiRotate::Solve() {
    if (IsEnding()) {
        return;
    }
    std::vector<HOMItem*> clicks;
    for (size_t i = 0; i < switches.size(); ++i) {
        if (switches[i]->item && !IsSwitchCorrect(*switches[i])) {
            const std::vector<HOMItem*> more = ClicksFor(i);
            clicks.insert(clicks.end(), more.begin(), more.end());
        }
    }
    if (!clicks.empty()) {
        QueueAnimation(HOMAutoClickStep::Create(this, clicks, kSolveInterval));
    }
}

int HOMMinigameCombiRotate::Hint(int /*mode*/) {
    if (IsEnding()) {
        return 0;
    }
    std::vector<size_t> candidates;
    for (size_t i = 0; i < switches.size(); ++i) {
        const HOMCombiSwitch& sw = *switches[i];
        // A switch that is still turning is no candidate, so with only such switches left the hint
        // gives 0.
        if (sw.item && !IsSwitchCorrect(sw) && !FindRotation(sw.item)) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) {
        return 0;
    }
    const size_t chosen = candidates[static_cast<size_t>(util::Rand()) % candidates.size()];
    QueueAnimation(HOMAutoClickStep::Create(this, ClicksFor(chosen), kHintInterval));
    if (room) {
        room->HintItems({switches[chosen]->item});
    }
    return 2;
}

// The dragging kind ---------------------------------------------------------------------------------------

namespace {

void DraggedHandler(HOMItem* item, HOMItemRegistry::Event::Key, intptr_t game) {
    reinterpret_cast<HOMMinigameCombiDragRotate*>(game)->OnDragged(item);
}

void DragEndedHandler(HOMItem* item, HOMItemRegistry::Event::Key, intptr_t game) {
    reinterpret_cast<HOMMinigameCombiDragRotate*>(game)->OnDragEnded(item);
}

} // namespace

HOMMinigameCombiDragRotate::HOMMinigameCombiDragRotate(HOMRoom* room) : HOMMinigameCombiRotate(room) {
    HOMItemRegistry& registry = HOMItemRegistry::Instance();
    const auto key = HOMItemRegistry::Event::KeyOf(this);
    // The handlers cast the number back to this exact class. The destructor removes both by the
    // same key, or the registry would call into a destroyed game.
    registry.OnItemDragged.Add(key, &DraggedHandler, reinterpret_cast<intptr_t>(this));
    registry.OnItemDragEnded.Add(key, &DragEndedHandler, reinterpret_cast<intptr_t>(this));
}

HOMMinigameCombiDragRotate::~HOMMinigameCombiDragRotate() {
    HOMItemRegistry& registry = HOMItemRegistry::Instance();
    const auto key = HOMItemRegistry::Event::KeyOf(this);
    registry.OnItemDragged.Remove(key);
    registry.OnItemDragEnded.Remove(key);
}

void HOMMinigameCombiDragRotate::OnDragged(HOMItem* /*item*/) {
    dragging = true;
}

void HOMMinigameCombiDragRotate::OnDragEnded(HOMItem* item) {
    // Lowered before the early return, or dropping an item that is no switch would leave the game
    // busy.
    dragging = false;
    HOMCombiSwitch* sw = FindSwitch(item);
    if (!sw || sw->variations < 2) {
        return;
    }
    float angle = item->rotation;
    math::SnapToSteps(angle, sw->variations, 0.0f, 360.0f);
    item->SetRotation(angle);
    const float step = 360.0f / static_cast<float>(sw->variations);
    // With 4 variations a step is 90 degrees, so 270 gives 3, and a full 360 gives 4, which wraps
    // to 0.
    sw->current = static_cast<int>(std::trunc(angle / step)) % sw->variations;
    SetSwitchImage(item, sw->name, sw->current);
}

int HOMMinigameCombiDragRotate::TurnSwitch(HOMMinigameItem& handle, bool alt) {
    const HOMItemState* state = handle.item ? handle.item->GetStateMachine() : nullptr;
    // A draggable switch is not turned by a click while steps is empty; once steps holds
    // something, the click goes on to the turning code.
    if (steps.empty() && FindSwitch(handle.item) && state && state->IsDraggable()) {
        return kRetry;
    }
    return HOMMinigameCombiRotate::TurnSwitch(handle, alt);
}

bool HOMMinigameCombiDragRotate::IsBusy() {
    return dragging || HOMMinigameCombiRotate::IsBusy();
}

void HOMMinigameCombiDragRotate::Solve() {
    if (!dragging) {
        HOMMinigameCombiRotate::Solve();
    }
}

int HOMMinigameCombiDragRotate::Hint(int mode) {
    return dragging ? kRetry : HOMMinigameCombiRotate::Hint(mode);
}

} // namespace hom
