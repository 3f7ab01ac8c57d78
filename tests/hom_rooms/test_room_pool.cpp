// The room pool: reuse, the current room, release listeners and the rooms nobody updated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/actions/hom_audio_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "rooms_test_support.h"

namespace {

using hom::HOMRoomPool;

class RoomPoolTest : public rooms_test::RoomsFixture {
protected:
    static std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const auto& call : hom::HOMAudioManager::Instance().GetCalls())
            if (call.what == "room" &&
                (call.event == hom::kSoundOnActivate || call.event == hom::kSoundOnDeactivate))
                events.push_back(std::string(call.event == hom::kSoundOnActivate ? "on:" : "off:") +
                                 static_cast<const hom::HOMRoom*>(call.object)->name);
        return events;
    }
};

TEST_F(RoomPoolTest, AFreedRoomComesBackAndTheOneBelowBecomesCurrent) {
    WriteRooms({{"a", "", ""}, {"b", "", ""}});
    HOMRoomPool& pool = HOMRoomPool::Instance();
    const int owner = 0;
    hom::HOMRoom* a = pool.Alloc(&owner);
    ASSERT_TRUE(a->Load("a"));
    hom::HOMRoom* b = pool.Alloc(&owner);
    ASSERT_TRUE(b->Load("b"));
    EXPECT_EQ(pool.GetCurrent(nullptr), b);
    EXPECT_EQ(pool.FindByName("A"), a);
    hom::HOMAudioManager::Instance().ClearCalls();

    pool.Free(b);
    EXPECT_EQ(Events(), (std::vector<std::string>{"off:b", "on:a"}));
    EXPECT_EQ(pool.GetCurrent(nullptr), a);
    EXPECT_EQ(pool.GetFreeCount(), 1);
    EXPECT_TRUE(b->items.Empty()) << "unloaded";
    EXPECT_EQ(pool.Alloc(&owner), b) << "reused";

    auto* stranger = new hom::HOMRoom();
    hom::HOMAudioManager::Instance().ClearCalls();
    pool.Free(stranger);
    EXPECT_TRUE(Events().empty()) << "a room not from the pool is deleted without sounds";
    EXPECT_EQ(pool.GetFreeCount(), 0);
}

struct Heard {
    std::vector<std::string> calls;
};

void Listen(hom::HOMRoom*, int64_t key, intptr_t value) {
    reinterpret_cast<Heard*>(value)->calls.push_back(std::to_string(key));
}
void ListenTwice(hom::HOMRoom*, int64_t key, intptr_t value) {
    reinterpret_cast<Heard*>(value)->calls.push_back("second:" + std::to_string(key));
}

TEST_F(RoomPoolTest, ReleaseListenersAreCalledOncePerKeyWithTheLastRegistration) {
    HOMRoomPool& pool = HOMRoomPool::Instance();
    Heard heard;
    pool.AddListener(20, &Listen, reinterpret_cast<intptr_t>(&heard));
    pool.AddListener(10, &Listen, reinterpret_cast<intptr_t>(&heard));
    pool.AddListener(20, &ListenTwice, reinterpret_cast<intptr_t>(&heard));
    pool.Free(pool.Alloc(nullptr));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"10", "second:20"}));
    pool.Erase(10);
    heard.calls.clear();
    pool.Free(pool.Alloc(nullptr));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"second:20"}));
    // The rooms that go with the pool are told of too: the listener goes before what it points to.
    pool.Erase(20);
}

TEST_F(RoomPoolTest, HeldRoomsThatNobodyUpdatedGetAZeroStep) {
    HOMRoomPool& pool = HOMRoomPool::Instance();
    const int owner = 0;
    const int other = 0;
    hom::HOMRoom* mine = pool.Alloc(&owner);
    hom::HOMRoom* theirs = pool.Alloc(&other);
    mine->updatedThisFrame = theirs->updatedThisFrame = true;
    pool.ClearUpdatedFlags(&owner);
    EXPECT_FALSE(mine->updatedThisFrame);
    EXPECT_TRUE(theirs->updatedThisFrame);
    pool.UpdateSkippedRooms(&owner);
    EXPECT_TRUE(mine->updatedThisFrame) << "updated with 0";
    pool.ForgetOwner(&owner);
    EXPECT_EQ(pool.GetHeldCount(), 1);
    EXPECT_EQ(pool.Contains(theirs)->owner, &other);
}

} // namespace
