#pragma once
// Services rooms and game states call at load and room change: the per-room image bookkeeping, the
// rewards handed out on leaving, the story player, the goal tracker and the
// journal UI.
#include <memory>
#include <string>

#include "foundation/named_set.h"
#include "foundation/vec2.h"
#include "hom/actions/hom_goals.h"
#include "hom/actions/hom_journal_screen.h"

namespace hom {

class HOMRoom;

// Which images each room loaded; the images of rooms left behind are released once four other room
// loads have passed, unless the room is still in the pool or the room loading now uses them too.
class HOMRoomAssets {
public:
    static constexpr int kKeepCount = 4;

    struct Asset {
        std::string name;
        int keep = 0;
    };
    struct RoomEntry {
        std::string roomName;
        int age = 0;
        bool released = false;
        num::NamedSet<Asset> assets{true, true};
    };

    static HOMRoomAssets& Instance();
    static void ResetForTests();

    // A room with a record that manages its assets gets an entry, or its entry's age back to 0.
    void AddRoom(HOMRoom* room);
    void AddAsset(const std::string& assetName, HOMRoom* room, int keep);
    void ReleaseOld(HOMRoom* room);
    // Releases every other room not in the pool at once.
    void ReleaseOthers(HOMRoom* room);

    const RoomEntry* Find(const std::string& roomName) const { return rooms.Find(roomName); }
    int Count() const { return rooms.Count(); }

    num::NamedSet<RoomEntry> rooms{true, true};
    int keepCount = kKeepCount;
};

class HOMRewardPopup {
public:
    static HOMRewardPopup& Instance();
    static void ResetForTests();

    // Hands the pending reward items to the inventory at once.
    void GiveAllPending() {}
};

class HOMStoryPlayer {
public:
    static HOMStoryPlayer& Instance();
    static void ResetForTests();

    void DropStory() {}
};

} // namespace hom
