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
    // Reduces the audio calls to "on:name" and "off:name" in the order they were made. The object
    // of a call may be read as a room only because what is "room". The name is read now, not when
    // the sound was played, so the rooms must still exist.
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
    // Owners are told apart by address; the value has no meaning.
    const int owner = 0;
    hom::HOMRoom* a = pool.Alloc(&owner);
    ASSERT_TRUE(a->Load("a"));
    hom::HOMRoom* b = pool.Alloc(&owner);
    ASSERT_TRUE(b->Load("b"));
    EXPECT_EQ(pool.GetCurrent(nullptr), b);
    // The room was loaded as "a", so the lookup by name ignores case.
    EXPECT_EQ(pool.FindByName("A"), a);
    // Drops the sounds made while loading, so that the next check sees those of Free alone.
    hom::HOMAudioManager::Instance().ClearCalls();

    // Free unloads b but keeps the object for reuse, which is why b may still be read below. The
    // room that closes is heard before the one beneath it becomes active.
    pool.Free(b);
    EXPECT_EQ(Events(), (std::vector<std::string>{"off:b", "on:a"}));
    EXPECT_EQ(pool.GetCurrent(nullptr), a);
    EXPECT_EQ(pool.GetFreeCount(), 1);
    EXPECT_TRUE(b->items.Empty()) << "unloaded";
    EXPECT_EQ(pool.Alloc(&owner), b) << "reused";

    auto* stranger = new hom::HOMRoom();
    hom::HOMAudioManager::Instance().ClearCalls();
    // This deletes the room, so the pointer must not be used again. The free count is 0 because b
    // was handed out once more and the stranger is not kept.
    pool.Free(stranger);
    EXPECT_TRUE(Events().empty()) << "a room not from the pool is deleted without sounds";
    EXPECT_EQ(pool.GetFreeCount(), 0);
}

struct Heard {
    std::vector<std::string> calls;
};

// The listener's value carries the address of a Heard, so that object has to outlive the
// registration.
void Listen(hom::HOMRoom*, int64_t key, intptr_t value) {
    reinterpret_cast<Heard*>(value)->calls.push_back(std::to_string(key));
}
void ListenTwice(hom::HOMRoom*, int64_t key, intptr_t value) {
    reinterpret_cast<Heard*>(value)->calls.push_back("second:" + std::to_string(key));
}

TEST_F(RoomPoolTest, ReleaseListenersAreCalledOncePerKeyWithTheLastRegistration) {
    HOMRoomPool& pool = HOMRoomPool::Instance();
    Heard heard;
    // Three registrations for two keys: the second one for 20 replaces the first. Calls go by
    // ascending key and not by order of registration, so 10 comes before 20.
    pool.AddListener(20, &Listen, reinterpret_cast<intptr_t>(&heard));
    pool.AddListener(10, &Listen, reinterpret_cast<intptr_t>(&heard));
    pool.AddListener(20, &ListenTwice, reinterpret_cast<intptr_t>(&heard));
    // Taking a room and giving it back is enough to trigger the listeners; nothing has to be
    // loaded.
    pool.Free(pool.Alloc(nullptr));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"10", "second:20"}));
    pool.Erase(10);
    heard.calls.clear();
    pool.Free(pool.Alloc(nullptr));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"second:20"}));
    // The rooms that go with the pool are told of too: the listener goes before what it points to.
    pool.Erase(20);
}

// A wide room left however it was scrolled hands none of that scroll to the room or close-up loaded next
// into the same object: each starts at its own left edge, standing still.
TEST_F(RoomPoolTest, ARoomLoadedIntoAFreedWideRoomStartsAtItsOwnStart) {
    // Ends with an open "Width = ", to which each room below adds its own number.
    const std::string layer = "ImageWidth = 1600, ImageHeight = 768, Height = 768, Width = ";
    WriteRooms({{"wide", "Info = { Width = 1600 } Layers = { { Name = 'bg', " + layer + "1600 } }",
                 "CanScroll = true, CanMouseScroll = true"},
                {"b", "Layers = { { Name = 'bg', " + layer + "1024 } }", ""}});
    // The room is 1600 wide and the view 1024, so 1600 - 1024 = 576 is left to scroll. Offsets are
    // in screen widths, which gives 0.5625.
    const float panEnd = 576.0f / 1024.0f; // the wide room's full scroll
    // How the wide room was left: a pan to its full scroll run for a while, then the pointer resting
    // somewhere for a while, and the offset at the moment the room is freed (below 0: somewhere right).
    struct Case {
        const char* left;
        float panSeconds;
        float pointerX;
        float restSeconds;
        float atFree;
    } cases[] = {
        {"a pan ended, then scrolled back by hand", 1.0f, 0.0f, 5.0f, 0.0f},
        {"freed in the middle of a pan", 0.3f, 0.5f, 0.0f, panEnd * 0.5f},
        {"scrolled by hand only", 0.0f, 1.0f, 1.0f, -1.0f},
    };
    HOMRoomPool& pool = HOMRoomPool::Instance();
    const int owner = 0;
    for (const Case& c : cases) {
        // Each case is followed by a room as wide as the view and by the wide room itself, which
        // could scroll and so would show a leftover most easily.
        for (const char* next : {"b", "wide"}) {
            SCOPED_TRACE(std::string(c.left) + ", then " + next);
            hom::HOMRoom* wide = pool.Alloc(&owner);
            ASSERT_TRUE(wide->Load("wide"));
            MoveMouse(0.5f, 0.5f);
            if (c.panSeconds > 0.0f) {
                wide->scrollStart = wide->offset;
                wide->scrollEnd = math::Vec2(panEnd, 0.0f);
                // Starts a pan of 0.6 seconds by hand. After 0.3 seconds it is half done, at
                // 0.28125, which is the offset expected in the second case.
                wide->scrollCounter = math::Counter(0.6f, 0.6f);
            }
            // Adding 0.5 rounds to the nearest number of steps, so that 0.3 seconds gives 3 steps
            // even if the product falls just short of 3.
            for (int i = 0; i < int(c.panSeconds * 10.0f + 0.5f); ++i)
                wide->Update(0.1f);
            // At 0 the pointer rests on the left edge and scrolls back, at 1 on the right edge;
            // 0.5 scrolls nowhere.
            MoveMouse(c.pointerX, 0.5f);
            for (int i = 0; i < int(c.restSeconds * 10.0f + 0.5f); ++i)
                wide->Update(0.1f);
            if (c.atFree >= 0.0f) {
                EXPECT_NEAR(wide->offset.x, c.atFree, 1e-4f) << "as the wide room was left";
            } else {
                EXPECT_GT(wide->offset.x, 0.05f) << "as the wide room was left";
            }
            pool.Free(wide);
            // Applies to the second case alone. Free finishes a running pan by moving to its end,
            // so the offset is not 0 after Free, and loading has to clear it.
            if (c.panSeconds > 0.0f && c.panSeconds < 0.6f) {
                EXPECT_NEAR(wide->offset.x, panEnd, 1e-4f) << "a pan under way ends at its end";
            }

            MoveMouse(0.5f, 0.5f);
            hom::HOMRoom* loaded = pool.Alloc(&owner);
            ASSERT_EQ(loaded, wide) << "the same object, reused";
            ASSERT_TRUE(loaded->Load(next));
            // One step with the pointer in the centre, so any movement would come from a scroll
            // left over from before.
            loaded->Update(0.1f);
            EXPECT_EQ(loaded->offset, math::Vec2(0.0f, 0.0f));
            EXPECT_LT(loaded->scrollCounter.remaining, 0.0f) << "no scroll runs";
            pool.Free(loaded);
            // A pan kept by mistake would jump to its end on this second Free.
            EXPECT_EQ(loaded->offset, math::Vec2(0.0f, 0.0f)) << "nothing to end when freed again";
        }
    }
}

TEST_F(RoomPoolTest, HeldRoomsThatNobodyUpdatedGetAZeroStep) {
    HOMRoomPool& pool = HOMRoomPool::Instance();
    const int owner = 0;
    // Both owners hold 0 on purpose: the pool must go by the address.
    const int other = 0;
    hom::HOMRoom* mine = pool.Alloc(&owner);
    hom::HOMRoom* theirs = pool.Alloc(&other);
    mine->updatedThisFrame = theirs->updatedThisFrame = true;
    pool.ClearUpdatedFlags(&owner);
    EXPECT_FALSE(mine->updatedThisFrame);
    EXPECT_TRUE(theirs->updatedThisFrame);
    // Clearing the flag marked the room as skipped; the zero step sets it again without moving
    // time on.
    pool.UpdateSkippedRooms(&owner);
    EXPECT_TRUE(mine->updatedThisFrame) << "updated with 0";
    // Gives up the hold on the first owner's room, so one held room remains and it still belongs
    // to the other owner.
    pool.ForgetOwner(&owner);
    EXPECT_EQ(pool.GetHeldCount(), 1);
    EXPECT_EQ(pool.Contains(theirs)->owner, &other);
}

} // namespace
