#pragma once
// The state machine of a room item: its named states from the item-state table, their images, offsets
// and rotations (animated over the state's Duration), clicks, keyword changes, animation ends, and the
// drags a state allows (along the screen axes inside the room or a layout volume, along a layout path,
// or round the item's centre between limits), with shakes. The item holds it from its first state on.
#include <memory>
#include <string>
#include <vector>

#include "foundation/angles.h"
#include "foundation/counter.h"
#include "foundation/vec2.h"

struct ItemStateInfo;

namespace math {
class ShakeDetector;
}

namespace hom {

class HOMItem;
struct HOMLayoutPath;

class HOMItemState {
public:
    // The limits of a drag round the item's centre, in degrees.
    struct RotateLimits {
        float min = 0.0f;
        float max = 360.0f;
        int steps = 0;
        bool invert = false;
        // Snap only when released; without it the angle moves in steps while dragging.
        bool snap = false;
    };

    explicit HOMItemState(HOMItem* item);
    virtual ~HOMItemState();
    HOMItemState(const HOMItemState&) = delete;
    HOMItemState& operator=(const HOMItemState&) = delete;

    // Enters the state at once.
    virtual void ApplyState(const ItemStateInfo* record);
    // Immediate: the state applies now; otherwise it is requested for the next Update.
    virtual void SetState(const std::string& name, bool immediate);
    virtual void Update(float dt);
    virtual void RenderDebug(const math::Vec2& offset, float zoom);
    virtual void OnHover(int /*value*/) {}
    // True when the click was taken (a drag's release or a state's click).
    virtual bool OnClick(int value, bool left);
    virtual void Reset();
    virtual void AttachChildren(const std::vector<std::string>& names, bool clear);
    // Where the dragged item's top-left corner would go.
    virtual void DragTo(const math::Vec2& position);
    virtual void UpdateDrag(float dt);
    // True when a drag had passed its threshold.
    virtual bool EndDrag(bool runDoneActions);

    // No state, or a passive one: the item's own click and pick-up apply.
    bool IsPassive() const;
    bool IsCorrect() const;
    std::string GetStateName() const;
    // The keyword states are looked at again on the next update.
    void OnKeywordsChanged() { keywordStatesDirty = true; }
    // "Name", or "Name[Previous]" while the change to Name has not run its OnChangeTo yet.
    std::string GetSaveString() const;
    void RestoreState(const std::string& saved);
    void HookAnimationEnd(bool on);
    void OnAnimationEnd();

    const ItemStateInfo* GetCurrent() const { return current; }
    const ItemStateInfo* GetPrevious() const { return previous; }
    const std::string& GetPendingName() const { return pendingName; }
    bool IsMoving() const { return moveTimer.remaining >= 0.0f; }
    bool HasChangeActionsPending() const { return changeActionsPending; }
    bool IsDraggable() const { return draggable; }
    bool IsThisDragging() const { return dragging; }
    const RotateLimits& GetRotateLimits() const { return limits; }
    // Kept for callers of the first form.
    std::string GetCurrentName() const { return GetStateName(); }

    // The angle a rotate drag gives: the limits, then (while dragging without snap, or on release with
    // snap) the steps. The angle is wrapped into [0, 360) first.
    static float LimitAngle(float angle, const RotateLimits& limits);
    static float SnapAngle(float angle, const RotateLimits& limits);

    // Whether an item is being dragged past its threshold now; rooms refuse clicks meanwhile.
    static bool IsDragging();
    // The item being dragged (threshold passed or not), or none.
    static HOMItem* GetDraggedItem();

    HOMItem* item = nullptr;

protected:
    void RunChangeActions();
    bool DragOnPath(const math::Vec2& position);

    const ItemStateInfo* current = nullptr;
    const ItemStateInfo* previous = nullptr;
    std::string pendingName;
    // A saved text RestoreState could not restore (the table lacks its state): the save text while the
    // machine has no state, so that the state comes back once the table names it.
    std::string unrestored;
    math::Vec2 moveStart;
    math::Vec2 moveTarget;
    math::Counter moveTimer{0.0f, -1.0f};
    math::AngleTracker tracker;
    bool changeActionsPending = false;
    bool keywordStatesDirty = false;
    HOMLayoutPath* currentPath = nullptr;
    math::Vec2 pressPoint;
    math::Vec2 grabOffset;
    float angleOffset = 0.0f;
    RotateLimits limits;
    bool dragging = false;
    bool dragOnPath = false;
    bool dragRotate = false;
    bool shake = false;
    bool draggable = false;
    bool jump = false;
    std::unique_ptr<math::ShakeDetector> shakeDetector;
    int volumeIndex = -1;
    bool useVolume = false;
    bool keepInRoom = true;
    bool animationEndHooked = false;
};

} // namespace hom
