#pragma once
// The state machine of a room item: its named states from the item-state table, their images, offsets,
// rotations, clicks, keyword changes and drags. The item holds it from its first state on.
#include <string>

#include "foundation/vec2.h"

namespace hom {

class HOMItem;

class HOMItemState {
public:
    explicit HOMItemState(HOMItem* item) : item(item) {}
    virtual ~HOMItemState() = default;
    HOMItemState(const HOMItemState&) = delete;
    HOMItemState& operator=(const HOMItemState&) = delete;

    virtual void SetState(const std::string& name, bool immediate);
    // A saved state text ("Name[Previous]").
    virtual void RestoreState(const std::string& saved);
    virtual void Update(float /*dt*/) {}
    virtual void OnHover(int /*value*/) {}
    // True when the state took the click.
    virtual bool OnClick(int /*value*/, bool /*left*/) { return false; }
    // No state, or a passive one: the item's own click and pick-up apply.
    virtual bool IsPassive() const;
    // The keyword states are looked at again on the next update.
    virtual void OnKeywordsChanged() { keywordsChanged = true; }
    virtual void RenderDebug(const math::Vec2& /*offset*/, float /*zoom*/) {}

    const std::string& GetCurrentName() const { return current; }

    // Whether an item is being dragged through its state now; rooms refuse clicks meanwhile.
    static bool IsDragging();

    HOMItem* item = nullptr;

protected:
    std::string current;
    bool keywordsChanged = false;
};

} // namespace hom
