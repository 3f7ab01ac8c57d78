#pragma once
// Hands out room objects and takes them back. Rooms are reused: a released room is unloaded and kept for
// the next request. The pool knows which rooms are held and by whom (the last held room is the current
// one) and tells its listeners when a room is released, so that objects tied to a room can let go of it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/keyed_map.h"

namespace hom {

class HOMRoom;

class HOMRoomPool {
public:
    using ReleaseFunction = void (*)(HOMRoom* room, int64_t key, intptr_t value);

    struct Listener {
        int64_t key = 0;
        ReleaseFunction callback = nullptr;
        intptr_t value = 0;
    };

    struct Held {
        HOMRoom* room = nullptr;
        const void* owner = nullptr;
    };

    static HOMRoomPool& Instance();
    // The pool when one exists (none while it is being destroyed): for objects that let go of it late.
    static HOMRoomPool* Existing();
    // Tests only: deletes the pool and every room it made; the next Instance() starts afresh.
    static void ResetForTests();

    HOMRoomPool() = default;
    ~HOMRoomPool();
    HOMRoomPool(const HOMRoomPool&) = delete;
    HOMRoomPool& operator=(const HOMRoomPool&) = delete;

    // Owner null means the current framework game state. The caller then loads the room.
    HOMRoom* Alloc(const void* owner);
    void Free(HOMRoom* room);
    // The room of the last held entry; the owner is not used for the choice.
    HOMRoom* GetCurrent(const void* owner) const;
    const Held* Contains(const HOMRoom* room) const;
    HOMRoom* FindByName(const std::string& name) const;
    bool IsHeld(const std::string& name) const { return FindByName(name) != nullptr; }
    void ClearUpdatedFlags(const void* owner);
    void UpdateSkippedRooms(const void* owner);
    // Frees every room the owner still holds.
    void ForgetOwner(const void* owner);

    void AddListener(int64_t key, ReleaseFunction callback, intptr_t value);
    void Erase(int64_t key);

    int GetHeldCount() const { return int(held.size()); }
    int GetFreeCount() const { return int(freeRooms.size()); }
    const std::vector<Held>& GetHeld() const { return held; }

private:
    std::vector<HOMRoom*> freeRooms;
    std::vector<Held> held;
    num::KeyedMap<Listener> listeners{true};
};

} // namespace hom
