/*
 * Keeps two lists of room pointers: held, in the order rooms were given out, and freeRooms,
 * waiting for reuse. Alloc puts a room at the end of held, and Free moves it to freeRooms after
 * telling the listeners, so the end of held decides which room is current. Both lists hold raw
 * pointers, and the destructor deletes what is left in them.
 */
#include "hom/rooms/hom_room_pool.h"

#include "foundation/hash.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {
std::unique_ptr<HOMRoomPool>& Slot() {
    static std::unique_ptr<HOMRoomPool> pool;
    return pool;
}

// A null owner matches every entry here, unlike in ForgetOwner, where it matches none.
bool Owns(const HOMRoomPool::Held& entry, const void* owner) {
    return owner == nullptr || entry.owner == owner;
}
} // namespace

HOMRoomPool& HOMRoomPool::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMRoomPool>();
    return *Slot();
}

HOMRoomPool* HOMRoomPool::Existing() {
    return Slot().get();
}

void HOMRoomPool::ResetForTests() {
    Slot().reset();
}

HOMRoomPool::~HOMRoomPool() {
    std::vector<HOMRoom*> rooms;
    rooms.swap(freeRooms);
    // Rooms still held at the end go with the pool that made them.
    for (const Held& entry : held)
        rooms.push_back(entry.room);
    // Listeners that query the pool from here on find no held rooms.
    held.clear();
    // Objects that follow a room let go of it before it goes; with every link cut first, none follows
    // one room into another that goes with it.
    for (HOMRoom* room : rooms)
        room->linkedRoom = room->linkedFrom = nullptr;
    for (HOMRoom* room : rooms)
        for (int64_t key : listeners.Keys())
            if (const Listener* listener = listeners.Find(key); listener && listener->callback)
                listener->callback(room, listener->key, listener->value);
    listeners.Clear();
    // Deleting waits until the callbacks have run for all rooms, since each callback receives a
    // room pointer.
    for (HOMRoom* room : rooms)
        std::default_delete<HOMRoom>()(room);
}

HOMRoom* HOMRoomPool::Alloc(const void* owner) {
    if (!owner)
        owner = HOMGameState::GetCurrent();
    HOMRoom* room = nullptr;
    if (!freeRooms.empty()) {
        // The room that has waited longest is reused first.
        room = freeRooms.front();
        freeRooms.erase(freeRooms.begin());
    } else {
        HOMSysOpt* hooks = HOMSysOpt::Instance();
        room = hooks ? hooks->CreateRoom() : new HOMRoom();
    }
    if (!room)
        return nullptr;
    held.push_back(Held{room, owner});
    // A reused room may still carry the flag from its last use.
    room->updatedThisFrame = false;
    return room;
}

void HOMRoomPool::Free(HOMRoom* room) {
    if (!room)
        return;
    // Listeners run while the room is still loaded and listed in held. Each key is looked up
    // again, so a listener erased by an earlier callback is skipped.
    for (int64_t key : listeners.Keys()) {
        const Listener* listener = listeners.Find(key);
        if (listener && listener->callback)
            listener->callback(room, listener->key, listener->value);
    }
    // Searched only after the callbacks, since they may change held and shift the index.
    size_t index = held.size();
    for (size_t i = 0; i < held.size(); ++i)
        if (held[i].room == room)
            index = i;
    // A room that is not in held is deleted, not kept for reuse.
    if (index == held.size()) {
        std::default_delete<HOMRoom>()(room);
        return;
    }
    HOMAudioManager& sounds = HOMAudioManager::Instance();
    sounds.PlayRoomEvent(room, kSoundOnDeactivate);
    // Only freeing the last entry changes the current room: with A, B and C held, freeing C
    // activates B, while freeing B activates nothing.
    if (held.size() >= 2 && index == held.size() - 1)
        sounds.PlayRoomEvent(held[index - 1].room, kSoundOnActivate);
    room->Unload();
    held.erase(held.begin() + long(index));
    freeRooms.push_back(room);
}

HOMRoom* HOMRoomPool::GetCurrent(const void*) const {
    return held.empty() ? nullptr : held.back().room;
}

// The result points into held, so it may dangle once a room is allocated or freed.
const HOMRoomPool::Held* HOMRoomPool::Contains(const HOMRoom* room) const {
    for (const Held& entry : held)
        if (entry.room == room)
            return &entry;
    return nullptr;
}

HOMRoom* HOMRoomPool::FindByName(const std::string& name) const {
    // Names match by hash; rooms without info are skipped, and the room held longest wins.
    const uint32_t hash = util::HashName(name, true);
    for (const Held& entry : held)
        if (entry.room->info && util::HashName(entry.room->info->Name, true) == hash)
            return entry.room;
    return nullptr;
}

void HOMRoomPool::ClearUpdatedFlags(const void* owner) {
    for (const Held& entry : held)
        if (Owns(entry, owner))
            entry.room->updatedThisFrame = false;
}

void HOMRoomPool::UpdateSkippedRooms(const void* owner) {
    // A room's update may hand rooms back; the walk goes over a copy.
    const std::vector<Held> rooms = held;
    // Contains drops rooms that an earlier update in this walk has freed.
    for (const Held& entry : rooms)
        if (Owns(entry, owner) && Contains(entry.room) && !entry.room->updatedThisFrame)
            entry.room->Update(0.0f);
}

void HOMRoomPool::ForgetOwner(const void* owner) {
    if (!owner)
        return;
    // Walks backwards because Free erases entries. The bound is tested again since listeners may
    // shrink held further: from three entries, freeing index 2 and one more leaves index 1 out of
    // range.
    for (size_t i = held.size(); i-- > 0;)
        if (i < held.size() && held[i].owner == owner)
            Free(held[i].room);
}

void HOMRoomPool::AddListener(int64_t key, ReleaseFunction callback, intptr_t value) {
    // A second registration under the same key replaces the first, so a key has one listener.
    if (Listener* present = listeners.Find(key)) {
        present->callback = callback;
        present->value = value;
        return;
    }
    listeners.Insert(key, new Listener{key, callback, value});
}

void HOMRoomPool::Erase(int64_t key) {
    listeners.Erase(key, true);
}

} // namespace hom
