#include "cutscene/actor.h"

#include <memory>

#include "foundation/log.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"

namespace cutscene {

namespace {
std::unique_ptr<ActorFactory>& Slot() {
    static std::unique_ptr<ActorFactory> factory;
    return factory;
}

Actor* MakeCharacter(Cutscene* owner) {
    return new Character(owner);
}
} // namespace

bool Actor::SetSource(const std::string& name) {
    source = name;
    return true;
}

bool Character::SetSource(const std::string& name) {
    source = name;
    ELOG(MSG_WARNING) << "Character " << name << " is not shown: characters come with the cut-scenes";
    return false;
}

ActorFactory& ActorFactory::Instance() {
    if (!Slot())
        Slot() = std::make_unique<ActorFactory>();
    return *Slot();
}

void ActorFactory::ResetForTests() {
    Slot().reset();
}

ActorFactory::ActorFactory() {
    Register("character", &MakeCharacter, false);
}

RoomItemActor::RoomItemActor(Cutscene* actorOwner) : Actor(actorOwner) {
    hom::HOMRoomPool::Instance().AddListener(num::CallbackList<hom::HOMRoom*>::KeyOf(this), &OnRoomReleased,
                                             reinterpret_cast<intptr_t>(this));
}

RoomItemActor::~RoomItemActor() {
    hom::HOMRoomPool::Instance().Erase(num::CallbackList<hom::HOMRoom*>::KeyOf(this));
}

void RoomItemActor::OnRoomReleased(hom::HOMRoom* released, int64_t, intptr_t value) {
    auto* actor = reinterpret_cast<RoomItemActor*>(value);
    if (actor && actor->room == released) {
        actor->room = nullptr;
        actor->item = nullptr;
    }
}

bool RoomItemActor::SetSource(const std::string& name) {
    source = name;
    if (!room)
        room = hom::HOMRoomPool::Instance().GetCurrent(nullptr);
    if (room)
        item = room->items.FindByName(name);
    return item != nullptr;
}

void RoomItemActor::Tick(float) {
    if (!room || !item)
        return;
    int index = -1;
    if (!room->items.IndexOf(item, index))
        item = nullptr;
}

bool RoomItemActor::HitTest(const math::Vec2& point) {
    return item && item->HitTest(point);
}

void RoomItemActor::SetAnimation(const std::string& name) {
    if (item)
        item->SetImage(name);
}

} // namespace cutscene
