#include "hom/rooms/hom_drag_item.h"

#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {
std::unique_ptr<HOMDragItem>& Slot() {
    static std::unique_ptr<HOMDragItem> drag;
    return drag;
}
} // namespace

HOMDragItem* HOMDragItem::Instance() {
    if (!Slot())
        if (HOMSysOpt* hooks = HOMSysOpt::Instance())
            Slot().reset(hooks->CreateDragItem());
    return Slot().get();
}

void HOMDragItem::ResetForTests() {
    Slot().reset();
}

HOMItem* HOMDragItem::FindTarget(const math::Vec2& point, HOMRoom* room, bool) {
    return room ? room->items.FindAt(point, 0, -1) : nullptr;
}

} // namespace hom
