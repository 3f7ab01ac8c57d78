/*
 * Lets a cut-scene address an item of the current room by name, through plain pointers it does not
 * own. SetSource finds the item; HitTest and SetAnimation go through LiveItem, which drops a
 * pointer the room no longer lists. The room pool's callback clears both pointers when the room
 * itself is released.
 */
#include "hom/rooms/room_item_actor.h"

#include "foundation/callback_list.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"

namespace cutscene {

RoomItemActor::RoomItemActor(Cutscene* actorOwner) : Actor(actorOwner) {
    // The actor's address serves twice: as the key for its removal and as the value handed back to
    // the static callback.
    hom::HOMRoomPool::Instance().AddListener(num::CallbackList<hom::HOMRoom*>::KeyOf(this), &OnRoomReleased,
                                             reinterpret_cast<intptr_t>(this));
}

RoomItemActor::~RoomItemActor() {
    if (hom::HOMRoomPool* pool = hom::HOMRoomPool::Existing())
        pool->Erase(num::CallbackList<hom::HOMRoom*>::KeyOf(this));
}

void RoomItemActor::OnRoomReleased(hom::HOMRoom* released, int64_t, intptr_t value) {
    auto* actor = reinterpret_cast<RoomItemActor*>(value);
    if (actor && actor->room == released) {
        actor->room = nullptr;
        actor->item = nullptr;
    }
}

hom::HOMItem* RoomItemActor::LiveItem() {
    if (!room || !item)
        return nullptr;
    int index = -1;
    if (!room->items.IndexOf(item, index))
        item = nullptr;
    return item;
}

bool RoomItemActor::SetSource(const std::string& name) {
    // A room already set is used again; the pool is asked only when there is none.
    if (!room)
        room = hom::HOMRoomPool::Instance().GetCurrent(nullptr);
    item = room ? room->items.FindByName(name) : nullptr;
    return item != nullptr;
}

void RoomItemActor::Tick(float) {
    LiveItem();
}

bool RoomItemActor::HitTest(const math::Vec2& point) {
    hom::HOMItem* live = LiveItem();
    return live && live->HitTest(point);
}

void RoomItemActor::SetAnimation(const std::string& name) {
    if (hom::HOMItem* live = LiveItem())
        live->SetImage(name);
}

} // namespace cutscene
