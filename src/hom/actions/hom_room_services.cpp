/*
 * Keeps a list of assets for each room and unloads them once the room has gone unused for enough
 * release passes. AddRoom must come before AddAsset, which ignores rooms without an entry;
 * ReleaseOld then ages the other entries and drops the expired ones. The file also holds the
 * lazily made single instances of this service, the reward popup and the story player.
 */
#include "hom/actions/hom_room_services.h"

#include <vector>

#include "foundation/resman.h"
#include "graphics/graphics.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {
// Each type T gets its own static slot, shared by Made and the test resets. After a reset,
// references from an earlier Instance() dangle.
template <typename T> std::unique_ptr<T>& SlotOf() {
    static std::unique_ptr<T> slot;
    return slot;
}

template <typename T> T& Made() {
    if (!SlotOf<T>())
        SlotOf<T>() = std::make_unique<T>();
    return *SlotOf<T>();
}
} // namespace

HOMRoomAssets& HOMRoomAssets::Instance() {
    return Made<HOMRoomAssets>();
}
void HOMRoomAssets::ResetForTests() {
    SlotOf<HOMRoomAssets>().reset();
}

namespace {
bool TakesPart(const HOMRoom* room) {
    return room && room->info && room->managesAssets;
}
} // namespace

void HOMRoomAssets::AddRoom(HOMRoom* room) {
    if (!TakesPart(room))
        return;
    if (RoomEntry* entry = rooms.Find(room->info->Name)) {
        // Coming back to a room restarts its ageing and keeps its asset list.
        entry->age = 0;
        return;
    }
    auto entry = std::make_unique<RoomEntry>();
    entry->roomName = room->info->Name;
    rooms.Add(entry->roomName, entry);
}

void HOMRoomAssets::AddAsset(const std::string& assetName, HOMRoom* room, int keep) {
    if (assetName.empty() || !TakesPart(room))
        return;
    RoomEntry* entry = rooms.Find(room->info->Name);
    // The first registration wins: adding the same asset again does not change its keep value.
    if (!entry || entry->assets.Has(assetName))
        return;
    auto asset = std::make_unique<Asset>(Asset{assetName, keep});
    entry->assets.Add(assetName, asset);
}

void HOMRoomAssets::ReleaseOld(HOMRoom* room) {
    if (!room || !room->info)
        return;
    const RoomEntry* current = TakesPart(room) ? rooms.Find(room->info->Name) : nullptr;
    // Unbinds the texture in slot 0 first, so that one about to be unloaded is not left set there.
    if (Graphics* graphics = Graphics::Instance())
        graphics->SetTexture(0, nullptr);
    const HOMRoomPool* pool = HOMRoomPool::Existing();
    std::vector<std::string> released;
    rooms.ForEach([&](RoomEntry* entry) {
        // The current room and rooms held by the pool do not age in this pass.
        if (entry == current || (pool && pool->IsHeld(entry->roomName)))
            return;
        // With keepCount 2, an entry survives its first pass at age 1 and is released on the
        // second.
        if (++entry->age < keepCount)
            return;
        entry->assets.ForEach([&](Asset* asset) {
            // Assets with a nonzero keep stay loaded, as do those the current room lists too.
            if (asset->keep == 0 && !(current && current->assets.Has(asset->name)))
                res::ResMan::Instance().UnloadResource(asset->name);
        });
        entry->released = true;
        // Names are collected here and removed after the loop, so the set does not change while it
        // is being walked.
        released.push_back(entry->roomName);
    });
    for (const std::string& name : released)
        rooms.Remove(name);
}

void HOMRoomAssets::ReleaseOthers(HOMRoom* room) {
    const int kept = keepCount;
    // With a limit of 0, the raised age is never below it, so each entry that is neither current
    // nor held goes in this one pass. The usual limit is put back afterwards.
    keepCount = 0;
    ReleaseOld(room);
    keepCount = kept;
}

// The reward popup and the story player are made here, beside the other services the game state
// reaches at exit.
HOMRewardPopup& HOMRewardPopup::Instance() {
    return Made<HOMRewardPopup>();
}
void HOMRewardPopup::ResetForTests() {
    SlotOf<HOMRewardPopup>().reset();
}

HOMStoryPlayer& HOMStoryPlayer::Instance() {
    return Made<HOMStoryPlayer>();
}
void HOMStoryPlayer::ResetForTests() {
    SlotOf<HOMStoryPlayer>().reset();
}

} // namespace hom
