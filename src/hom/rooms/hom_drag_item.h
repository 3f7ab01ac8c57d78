#pragma once
// The inventory item carried on the cursor, and the room item a click or a hover designates. Carrying,
// dropping and the return flight come with the inventory; until then nothing is carried.
#include <memory>

#include "foundation/vec2.h"

struct ItemInfo;

namespace hom {

class HOMItem;
class HOMRoom;

class HOMDragItem {
public:
    // Made through the hooks object on first use; none without a hooks object.
    static HOMDragItem* Instance();
    // Tests only: the next Instance() asks the hooks object again.
    static void ResetForTests();

    HOMDragItem() = default;
    virtual ~HOMDragItem() = default;
    HOMDragItem(const HOMDragItem&) = delete;
    HOMDragItem& operator=(const HOMDragItem&) = delete;

    // The frontmost active room item under the point.
    virtual HOMItem* FindTarget(const math::Vec2& point, HOMRoom* room, bool forClick);
    // The record of the carried inventory item, or none.
    virtual const ItemInfo* GetCarried() const { return nullptr; }
    // Sends the carried item back to the inventory at once and carries nothing.
    virtual void ReturnToInventory() {}
    virtual void Update(float /*dt*/) {}
    virtual void Render() {}
};

} // namespace hom
