/*
 * Runs the state machine of one room item, whose states are records of the item-state table. A
 * change asked for by a click, a keyword or an animation's end is queued and taken up in Update,
 * where ApplyState sets the picture, turn, move, children and drag rules. Update then finishes the
 * turn and the move, next runs the state's OnChangeTo actions, and only after that lets the mouse
 * drag the item. All state machines share one slot for the held item, so one item at most is
 * dragged at a time. GetSaveString and RestoreState carry the state, and a change still under way,
 * through the profile.
 */
#include "hom/rooms/hom_item_state.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/shake_detector.h"
#include "foundation/spline2d.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_biped_item.h"
#include "hom/rooms/kinds/hom_video_item.h"

namespace hom {

namespace {

// Marks a Rotation, OffsetX or OffsetY that the record does not give.
constexpr int kNoValue = -9999;
constexpr float kDragThresholdPixels = 5.0f;

// Filled at the press, before the pointer has moved far enough for a drag, so an item in the slot
// may not be dragging yet.
HOMItem*& DraggedItem() {
    static HOMItem* dragged = nullptr;
    return dragged;
}

float Wrapped(float angle) {
    math::WrapAngle(angle);
    return angle;
}

void OnBipedLoop(bones::Biped*, const bones::BipedAnimation*, void* context) {
    static_cast<HOMItemState*>(context)->OnAnimationEnd();
}

void OnVideoEnded(cutscene::Video*, int64_t, intptr_t context) {
    reinterpret_cast<HOMItemState*>(context)->OnAnimationEnd();
}

} // namespace

// HookAnimationEnd asks the item's virtual GetKindName, so the item's own class must be
// constructed by now; during HOMItem's constructor the name would still be empty and nothing would
// be hooked.
HOMItemState::HOMItemState(HOMItem* owner) : item(owner) {
    tracker.Init(180.0f, 0.0f);
    HookAnimationEnd(true);
}

HOMItemState::~HOMItemState() {
    HookAnimationEnd(false);
    // The slot outlives this object, and a pointer left in it would dangle.
    if (DraggedItem() == item)
        DraggedItem() = nullptr;
}

// False while an item is merely pressed: its dragging flag is set only once the pointer passes the
// threshold.
bool HOMItemState::IsDragging() {
    HOMItem* dragged = DraggedItem();
    if (!dragged)
        return false;
    if (!dragged->GetStateMachine()) {
        ELOG(MSG_ERROR) << "--- PROGRAMMER ASSERT!!! ---";
        return false;
    }
    return dragged->GetStateMachine()->dragging;
}

HOMItem* HOMItemState::GetDraggedItem() {
    return DraggedItem();
}

bool HOMItemState::IsPassive() const {
    return !current || current->PassiveState;
}

bool HOMItemState::IsCorrect() const {
    return current && current->IsCorrect;
}

std::string HOMItemState::GetStateName() const {
    return current ? current->Name : std::string();
}

// A queued request replaces an earlier one that Update has not taken up yet, and an empty name is
// ignored. An immediate request for an unknown state is logged and leaves the current state as it
// is.
void HOMItemState::SetState(const std::string& name, bool immediate) {
    if (!immediate) {
        if (!name.empty())
            pendingName = name;
        return;
    }
    const ItemStateInfo* record = ItemStateData::Instance().Find(name);
    if (!record) {
        ELOG(MSG_WARNING) << "Attempting to set invalid state " << name << " for item "
                          << (item ? item->name : std::string()) << " !!";
        return;
    }
    ApplyState(record);
}

void HOMItemState::ApplyState(const ItemStateInfo* record) {
    if (!record) {
        ELOG(MSG_ERROR) << "--- PROGRAMMER ASSERT!!! ---";
        return;
    }
    // Entering the current state again changes nothing: a running move goes on and OnChangeTo does
    // not run a second time.
    if (record == current)
        return;
    unrestored.clear();
    // The drag must end while the old state's limits are still in place, since EndDrag may snap
    // the angle to them. The old state's OnDragDone does not run.
    EndDrag(false);
    previous = current;
    current = record;

    dragOnPath = record->CanDragPath.Count() > 0;
    dragRotate = record->CanDragRotate.Count() > 0;
    draggable = dragOnPath || dragRotate || record->CanDragX || record->CanDragY;
    shake = draggable && record->CanShake.Count() > 0;
    const num::ParamSet& constraints = record->DragConstrains;
    useVolume = constraints.Has("vol");
    // The data counts volumes from 1, the index from 0: "vol" 2 gives index 1, and "vol" 0 gives
    // -1.
    volumeIndex = useVolume ? constraints.GetInt("vol", 0) - 1 : -1;
    keepInRoom = !constraints.HasFlag("noroom", false);
    const num::ParamSet& rotate = record->CanDragRotate;
    limits.min = rotate.GetFloat("min", 0.0f);
    limits.max = rotate.GetFloat("max", 360.0f);
    limits.steps = rotate.GetInt("steps", 0);
    limits.invert = rotate.HasFlag("invert", false);
    limits.snap = rotate.HasFlag("snap", false);
    // The default 0 to 360 is left unwrapped, because LimitAngle reads exactly that range as no
    // limit. Limits given in falling order are swapped, so min is never above max.
    if (rotate.Has("min") || rotate.Has("max")) {
        limits.min = Wrapped(limits.min);
        limits.max = Wrapped(limits.max);
        if (limits.min > limits.max)
            std::swap(limits.min, limits.max);
    }

    if (shake) {
        const num::ParamSet& shaking = record->CanShake;
        const int count = shaking.GetInt("count", 5);
        const float time = shaking.GetFloat("time", 0.2f);
        const float mag = shaking.GetFloat("mag", 0.05f);
        // Each missing magnitude is twice the one before it: with no values given they are 0.05,
        // 0.1 and 0.2.
        const float mag2 = shaking.GetFloat("mag2", mag * 2.0f);
        const float mag3 = shaking.GetFloat("mag3", mag2 * 2.0f);
        if (shakeDetector)
            shakeDetector->Setup(count, time, mag, mag2, mag3);
        else
            shakeDetector = std::make_unique<math::ShakeDetector>(count, time, mag, mag2, mag3);
    } else {
        shakeDetector.reset();
    }
    jump = dragOnPath && record->CanDragPath.HasFlag("jump", false);

    if (!record->Image.empty())
        item->SetImage(record->Image);
    // Without a Rotation the item keeps the angle it has, and that becomes the tracker's target.
    const float angle = record->Rotation != kNoValue ? float(record->Rotation) : item->rotation;
    tracker.SetTarget(angle);
    // The turn speed is a full circle per Duration, so Duration 2 gives 180. A move takes the
    // whole Duration however short its way is.
    if (record->Duration > 0.0f) {
        moveTimer.duration = record->Duration;
        moveTimer.remaining = record->Duration;
        tracker.speed = 360.0f / record->Duration;
    }
    // Offsets are pixels from the item's initial position, not from where it stands now; an axis
    // that is not given counts as 0. OffsetX 100 on a screen 1000 wide moves the target by 0.1.
    const bool hasOffset = !(record->OffsetX == kNoValue && record->OffsetY == kNoValue);
    if (hasOffset) {
        const float dx = record->OffsetX == kNoValue ? 0.0f : float(record->OffsetX);
        const float dy = record->OffsetY == kNoValue ? 0.0f : float(record->OffsetY);
        moveTarget =
            item->initialPosition + math::Vec2(dx / screen::values.Width(), dy / screen::values.Height());
    }

    if (!previous) {
        // The first state of an item applies at once, whatever its Duration.
        moveTimer.remaining = -1.0f;
        tracker.Set(angle);
        item->SetRotation(angle);
        if (hasOffset)
            item->SetPos(moveTarget, true);
        // The first state is a starting point, not a change, so its OnChangeTo does not run.
        changeActionsPending = false;
    } else {
        // With no offset, or with the item already on its target, the timer is stopped and only
        // the turn is left to wait for.
        const math::Vec2 d = moveTarget - item->position;
        if (hasOffset && d.x * d.x + d.y * d.y > 0.0f)
            moveStart = item->position;
        else
            moveTimer.remaining = -1.0f;
        changeActionsPending = !record->OnChangeTo.empty();
        // A state that neither moves nor turns the item would otherwise be lost with the room: only a
        // move or a turn stores the record.
        item->StoreRecord();
    }
    // The old state's children go even when the new state lists none.
    AttachChildren(record->Children, true);
}

void HOMItemState::RunChangeActions() {
    // Cleared before the store, because GetSaveString adds the previous state's name for as long
    // as it is set.
    changeActionsPending = false;
    // The record no longer names the state it came from, whose change would run again on a restore.
    item->StoreRecord();
    if (current && !current->OnChangeTo.empty())
        item->RunActions(current->OnChangeTo);
}

void HOMItemState::Update(float dt) {
    if (keywordStatesDirty) {
        keywordStatesDirty = false;
        HOMGameRMS* store = HOMGameRMS::Instance();
        if (current && store) {
            // The first entry whose keywords hold wins. Its state is only queued here, but the
            // block below takes it up in the same Update.
            for (const ItemStateKeyword& entry : current->Keywords) {
                if (store->TestKeywords(entry.Keywords)) {
                    SetState(entry.State, false);
                    break;
                }
            }
        }
    }
    if (!pendingName.empty()) {
        // Copied and cleared first, so that a state queued while this one is applied survives
        // until the next Update.
        const std::string name = pendingName;
        pendingName.clear();
        SetState(name, true);
    }
    if (!current)
        return;

    bool rotating = false;
    if (tracker.target != tracker.current) {
        tracker.Update(dt);
        item->SetRotation(tracker.current);
        rotating = true;
    }
    // Read before the timer advances: the Update that lands the item still counts as moving, so
    // OnChangeTo and drags wait for the one after it.
    const bool moving = moveTimer.remaining >= 0.0f;
    if (moving) {
        moveTimer.Advance(dt);
        // Past the end the exact target is set, so a long frame cannot overshoot. Before it the
        // way is linear: Duration 2 with 0.5 remaining gives progress 0.75.
        if (moveTimer.remaining < 0.0f) {
            item->SetPos(moveTarget, true);
        } else {
            const float progress =
                moveTimer.duration > 0.0f ? 1.0f - moveTimer.remaining / moveTimer.duration : 1.0f;
            item->SetPos(moveStart + (moveTarget - moveStart) * progress, true);
        }
    }
    if (!moving && !rotating) {
        // OnChangeTo runs once the new state has come to rest; drags start only at rest.
        if (changeActionsPending)
            RunChangeActions();
        else
            UpdateDrag(dt);
    }
}

void HOMItemState::RenderDebug(const math::Vec2& offset, float zoom) {
    if (dragging && item->room)
        if (HOMLayout* layout = item->room->GetLayout())
            layout->RenderDebug(offset, zoom);
}

// Returns whether the click was taken up, which it is in any state, even one without click
// actions. A click that ends a real drag does nothing more; a press that never became a drag falls
// through and counts as a click. While another item is held the click is refused.
bool HOMItemState::OnClick(int, bool left) {
    if (!current)
        return false;
    if (DraggedItem() == item && EndDrag(true))
        return true;
    if (DraggedItem())
        return false;
    if (left) {
        if (!current->OnLeftClick.empty())
            item->RunActions(current->OnLeftClick);
        if (!current->LeftClick.empty())
            SetState(current->LeftClick, false);
    } else if (!current->RightClick.empty()) {
        SetState(current->RightClick, false);
    }
    return true;
}

// Forgets the state without running OnDragDone or firing the drag-ended event. The item keeps its
// picture, place and children.
void HOMItemState::Reset() {
    if (DraggedItem() == item) {
        DraggedItem() = nullptr;
        dragging = false;
    }
    current = previous = nullptr;
    currentPath = nullptr;
    pendingName.clear();
    unrestored.clear();
    moveTimer.remaining = -1.0f;
    // Makes target and current equal, so Update does not go on with an unfinished turn.
    tracker.SetTarget(tracker.current);
    changeActionsPending = keywordStatesDirty = false;
    dragOnPath = dragRotate = shake = draggable = jump = false;
}

// Names that the room does not hold are skipped.
void HOMItemState::AttachChildren(const std::vector<std::string>& names, bool clear) {
    if (clear)
        item->RemoveAllChildren();
    if (!item->room)
        return;
    for (const std::string& name : names)
        if (HOMItem* child = item->room->items.FindByName(name))
            item->AttachChild(child);
}

void HOMItemState::UpdateDrag(float dt) {
    if (!draggable)
        return;
    HOMCursorManager& cursors = HOMCursorManager::Instance();
    // An item that is hidden or deactivated, or whose input is locked in mid-drag, is let go as if
    // the button had been released, OnDragDone included.
    if (!item->IsActive() || !item->IsVisible() || cursors.IsLocked(HOMCursorManager::kLockUI) ||
        cursors.IsLocked(HOMCursorManager::kLockMouse)) {
        EndDrag(true);
        return;
    }
    const input::Mouse& mouse = input::Mouse::Instance();
    const math::Vec2 pointer = mouse.GetPosition();
    const bool down = mouse.IsButtonDown(0);
    if (DraggedItem() == item) {
        if (!down) {
            EndDrag(true);
            return;
        }
        if (!dragging) {
            const math::Vec2 moved = pointer - pressPoint;
            // The pointer is in fractions of the screen, so the pixels are converted: on a width
            // of 1000 the threshold is 0.005. Smaller movements leave the press a click.
            const float threshold = kDragThresholdPixels / screen::values.Width();
            if (std::sqrt(moved.x * moved.x + moved.y * moved.y) <= threshold)
                return;
            dragging = true;
            // Taken now and not at the press, so the item does not jump by the threshold distance
            // when the drag begins. For a turning drag angleOffset does the same for the angle.
            grabOffset = item->position - pointer;
            if (dragRotate)
                angleOffset = item->rotation - math::ScreenAngle(item->position + item->size * 0.5f, pointer);
            if (shake && shakeDetector)
                shakeDetector->Reset(item->position);
            HOMItemRegistry::Instance().OnItemDragged.Fire(item);
            return;
        }
        if (shakeDetector)
            shakeDetector->Update(dt);
        DragTo(pointer + grabOffset);
        HOMItemRegistry::Instance().OnItemDragged.Fire(item);
        return;
    }
    // The press only claims the slot and selects the item; later Updates decide whether it becomes
    // a drag.
    if (!DraggedItem() && down && item->room && item->room->hoverItem == item) {
        DraggedItem() = item;
        item->SetSelected(true, true, false);
        pressPoint = pointer;
        dragging = false;
        currentPath = nullptr;
    }
}

// Without invert the angle is kept between the limits: for 30 to 90, an angle of 10 gives 30 and
// 120 gives 90. With invert the arc between them is the forbidden one: 40 is pushed back to 30 and
// 70 on to 90, while 120 stays.
float HOMItemState::LimitAngle(float angle, const RotateLimits& l) {
    angle = Wrapped(angle);
    if (l.min <= 0.0f && l.max >= 360.0f)
        return angle;
    const float middle = (l.min + l.max) * 0.5f;
    if (angle >= l.min && angle <= l.max) {
        if (l.invert)
            angle = angle > middle ? l.max : l.min;
        return angle;
    }
    if (l.invert)
        return angle;
    if (angle < l.min)
        return l.min;
    return angle > Wrapped(middle + 180.0f) ? l.min : l.max;
}

float HOMItemState::SnapAngle(float angle, const RotateLimits& l) {
    if (l.steps <= 1)
        return angle;
    if (!l.invert) {
        math::SnapToSteps(angle, l.steps, l.min, l.max);
        return angle;
    }
    // With invert the allowed arc runs from max through 360 to min, so it is shifted to start at 0
    // for the snapping and shifted back after. For min 30 and max 330 the shift is 30: the arc
    // becomes 0 to 60, and 350 becomes 20.
    const float shift = 360.0f - l.max;
    angle = Wrapped(angle + shift);
    math::SnapToSteps(angle, l.steps, 0.0f, shift + l.min);
    return Wrapped(angle - shift);
}

bool HOMItemState::DragOnPath(const math::Vec2& position) {
    HOMLayout* layout = item->room ? item->room->GetLayout() : nullptr;
    if (!layout)
        return false;
    const math::Vec2 half = item->size * 0.5f;
    const math::Vec2 centre = position + half;
    const math::Vec2 itemCentre = item->position + half;
    if (!currentPath) {
        // The search reaches as far as the mean of the half sizes: an item of 0.1 by 0.06 looks
        // within 0.04 of its centre.
        currentPath = layout->FindPathNear(itemCentre, (half.x + half.y) * 0.5f);
    } else if (jump) {
        // Paths are switched only at a waypoint that the current path shares with at least one
        // other. The loop has no break, so of several paths that pass the test the last one is
        // taken.
        HOMLayoutWaypoint* junction = layout->FindWaypoint(itemCentre, -1);
        std::vector<HOMLayoutPath*> paths;
        if (junction && layout->GetPaths(junction, paths) > 1 &&
            std::find(paths.begin(), paths.end(), currentPath) != paths.end()) {
            for (HOMLayoutPath* path : paths) {
                float distance = 0.0f;
                if (path->spline && path->spline->ProjectPoint(centre, distance, path->spline->tolerance) &&
                    distance < 1.0f)
                    currentPath = path;
            }
        }
    }
    // The drag goes on with the item standing still, and the next call looks for a path again.
    if (!currentPath || !currentPath->spline)
        return true;
    math::Vec2 nearest;
    // Tries six tolerances from 1/128 up to 1/4 and stops at the first that finds a point; if none
    // does, the item stays where it is.
    for (float tolerance = 1.0f / 128.0f; tolerance < 0.5f; tolerance *= 2.0f) {
        if (currentPath->spline->GetNearestPosition(centre, nearest, tolerance)) {
            item->SetPos(nearest - half, true);
            break;
        }
    }
    return true;
}

// Takes the wanted top-left corner. A path goes before turning, and turning before the plain axis
// drag, when a state allows several.
void HOMItemState::DragTo(const math::Vec2& position) {
    if (!current)
        return;
    if (dragOnPath) {
        DragOnPath(position);
    } else if (dragRotate) {
        const math::Vec2 centre = item->position + item->size * 0.5f;
        // Taking grabOffset off again gives back the pointer, whose direction from the centre sets
        // the angle.
        float angle = Wrapped(math::ScreenAngle(centre, position - grabOffset) + angleOffset);
        angle = LimitAngle(angle, limits);
        // With the snap flag the item turns smoothly and EndDrag snaps it on release; without it
        // the item goes from step to step during the drag.
        if (!limits.snap)
            angle = SnapAngle(angle, limits);
        item->SetRotation(angle);
    } else {
        if (!item->room) {
            ELOG(MSG_ERROR) << "--- PROGRAMMER ASSERT!!! ---";
            return;
        }
        math::Vec2 delta = position - item->position;
        if (!current->CanDragX)
            delta.x = 0.0f;
        if (!current->CanDragY)
            delta.y = 0.0f;
        if (delta.x == 0.0f && delta.y == 0.0f)
            return;
        math::Vec2 moved = item->position + delta;
        if (keepInRoom) {
            math::Vec2 min;
            math::Vec2 max;
            item->room->GetBounds(min, max);
            // The lower bound is applied last, so an item wider than the room rests at its left
            // edge: in a room from 0 to 1, a width of 1.2 gives 0 and not -0.2.
            moved.x = std::max(min.x, std::min(moved.x, max.x - item->size.x));
            moved.y = std::max(min.y, std::min(moved.y, max.y - item->size.y));
        }
        item->SetPos(moved, true);
        if (useVolume)
            if (HOMLayout* layout = item->room->GetLayout())
                layout->ClampToVolumes(item, volumeIndex, false, nullptr);
    }
    // The reset after the action makes the next one need a fresh shake.
    if (shake && shakeDetector && shakeDetector->AddPosition(item->position) > 0) {
        const std::string action = current->CanShake.GetString("action", std::string());
        if (!action.empty())
            item->RunActions(action);
        shakeDetector->Reset(item->position);
    }
}

// Returns true only if a real drag was under way; a mere press is released and deselected without
// any event or action.
bool HOMItemState::EndDrag(bool runDoneActions) {
    currentPath = nullptr;
    if (DraggedItem() != item)
        return false;
    if (shakeDetector)
        shakeDetector->Reset();
    item->SetSelected(false, false, false);
    // The slot is freed before the event and the actions below, so they already find no item held.
    DraggedItem() = nullptr;
    if (!dragging)
        return false;
    if (dragRotate && limits.snap && limits.steps > 1)
        item->SetRotation(SnapAngle(Wrapped(item->rotation), limits));
    dragging = false;
    HOMItemRegistry::Instance().OnItemDragEnded.Fire(item);
    if (runDoneActions && current && !current->OnDragDone.empty())
        item->RunActions(current->OnDragDone);
    return true;
}

// While OnChangeTo is still due the previous state follows in brackets, as in "open[closed]". With
// no state, the text that could not be restored is given back, so storing the item again does not
// lose it.
std::string HOMItemState::GetSaveString() const {
    if (!current)
        return unrestored;
    if (changeActionsPending && previous)
        return current->Name + "[" + previous->Name + "]";
    return current->Name;
}

void HOMItemState::RestoreState(const std::string& saved) {
    std::string head;
    std::string inner;
    util::SplitEnclosed(saved, head, inner, '[', ']');
    Reset();
    ItemStateData& table = ItemStateData::Instance();
    const ItemStateInfo* before = inner.empty() ? nullptr : table.Find(inner);
    const ItemStateInfo* state = head.empty() ? nullptr : table.Find(head);
    if (!state) {
        ELOG(MSG_WARNING) << "Warning!! Could not restore item state " << saved << " !!";
        unrestored = saved;
        return;
    }
    // The change re-runs: its movement and its OnChangeTo follow as if it had just been asked for, turning
    // from where the item stands.
    tracker.Set(item->rotation);
    // ApplyState takes this as the previous state. For "open[closed]" the change from closed to
    // open runs again; for plain "open", or when the bracketed state is unknown, it is null and
    // open applies at once without its OnChangeTo.
    current = before;
    ApplyState(state);
}

// A video keeps a list of listeners, so this one is added and removed by its own key. A biped has
// a single callback slot, so hooking replaces what was there and unhooking empties it. Other kinds
// report no animation end.
void HOMItemState::HookAnimationEnd(bool on) {
    animationEndHooked = false;
    if (!item)
        return;
    if (item->GetKindName() == "video") {
        auto* video = dynamic_cast<HOMVideoItem*>(item);
        if (!video)
            return;
        const auto key = num::CallbackList<cutscene::Video*>::KeyOf(this);
        if (on)
            video->endListeners.Add(key, &OnVideoEnded, reinterpret_cast<intptr_t>(this));
        else
            video->endListeners.Remove(key);
        animationEndHooked = on;
        return;
    }
    if (item->GetKindName() != "biped")
        return;
    // GetKindData returns void*, so the cast is right only while the kind named "biped" hands out
    // a pointer to bones::Biped itself.
    auto* biped = static_cast<bones::Biped*>(item->GetKindData());
    if (!biped)
        return;
    biped->loopCallback.context = on ? this : nullptr;
    biped->loopCallback.function = on ? &OnBipedLoop : nullptr;
    animationEndHooked = on;
}

void HOMItemState::OnAnimationEnd() {
    if (!current)
        return;
    if (!current->OnAnimEnd.empty())
        item->RunActions(current->OnAnimEnd);
    if (!current->AnimationEnd.empty()) {
        // The animation may end before the item has come to rest. The coming state would overwrite
        // the pending flag, so the OnChangeTo still due runs now.
        if (changeActionsPending)
            RunChangeActions();
        SetState(current->AnimationEnd, false);
    }
}

} // namespace hom
