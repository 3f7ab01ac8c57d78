// The stream buffers' bookkeeping, frame by frame: where uploads go and when the buffer takes a new store.
#include "platform/gpu/stream_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gfxdev::StreamPlan;

namespace {

constexpr size_t kFirst = 512u << 10, kLimit = 16u << 20, kQuad = 6 * 28, kMaxBatch = 8u << 20;

// Frames of picture quads gathered as the OpenGL device gathers them: a batch takes what the buffer
// lends, up to its end, and a quad that does not fit ends it. Notes the frame of each new store.
struct Frames {
    StreamPlan plan{kFirst, kLimit};
    std::vector<int> stores;
    int frame = 0;

    void Draw(size_t quads) {
        size_t room = 0, used = 0;
        bool open = false;
        for (size_t q = 0; q < quads; ++q) {
            if (open && used + kQuad <= room) {
                used += kQuad;
                continue;
            }
            if (open)
                plan.Used(used);
            const StreamPlan::Lend l = plan.Take(kQuad, kMaxBatch);
            ASSERT_EQ(l.start % StreamPlan::kAlign, 0u);
            ASSERT_GE(l.room, kQuad);
            ASSERT_LE(l.start + l.room, plan.Capacity());
            if (l.resized)
                stores.push_back(frame);
            room = l.room;
            used = kQuad;
            open = true;
        }
        if (open)
            plan.Used(used);
        if (plan.EndFrame())
            stores.push_back(frame);
        ++frame;
    }
};

TEST(StreamPlan, GrowsOnceToHoldAFewOfTheLargestFramesAfterTheFirstOfThem) {
    struct Case {
        const char* what;
        size_t quadsBefore; // a frame's quads for the first 20 frames
        size_t quads;       // and for the next 60
    };
    const Case cases[] = {
        {"10,000 quads a frame", 10000, 10000},
        {"3,000 quads a frame", 3000, 3000},
        {"100,000 quads a frame, more than the largest buffer", 100000, 100000},
        {"a plain room's frames, then 50,000 quads a frame", 500, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frames f;
        for (int i = 0; i < 80; ++i)
            f.Draw(i < 20 ? c.quadsBefore : c.quads);
        // One new store, at the end of the first frame of the larger size: the frames after it (a
        // bench's measured frames after its warm-up) take none.
        const int firstOfSize = c.quadsBefore == c.quads ? 0 : 20;
        EXPECT_EQ(f.stores, std::vector<int>{firstOfSize});
        const size_t frameBytes = c.quads * kQuad;
        if (frameBytes * StreamPlan::kFramesHeld <= kLimit) {
            EXPECT_GE(f.plan.Capacity(), frameBytes * StreamPlan::kFramesHeld);
            EXPECT_LE(f.plan.Capacity(), 2 * frameBytes * StreamPlan::kFramesHeld);
        } else {
            EXPECT_EQ(f.plan.Capacity(), kLimit);
        }
    }
}

// A game that streams little keeps the first size; a buffer given a size keeps it.
TEST(StreamPlan, SmallFramesAndAGivenSizeKeepTheirSize) {
    Frames small;
    for (int i = 0; i < 200; ++i)
        small.Draw(600); // 100 KB a frame: the buffer comes round every five frames
    EXPECT_TRUE(small.stores.empty());
    EXPECT_EQ(small.plan.Capacity(), kFirst);

    Frames given;
    given.plan.SetSize(4096);
    for (int i = 0; i < 10; ++i)
        given.Draw(1000);
    EXPECT_TRUE(given.stores.empty());
    EXPECT_EQ(given.plan.Capacity(), 4096u);
}

// Writing starts again at the front only when the rest of the buffer is too small, and an upload
// larger than the whole buffer gets a store of its size.
TEST(StreamPlan, ComesRoundOnlyWhenFullAndTakesAnyUpload) {
    StreamPlan plan(1024, 1024);
    StreamPlan::Lend l = plan.Take(100, 100);
    EXPECT_EQ(l.start, 0u);
    plan.Used(100);
    l = plan.Take(100, 5000);
    EXPECT_EQ(l.start, 112u); // aligned
    EXPECT_EQ(l.room, 1024u - 112u);
    EXPECT_FALSE(l.front);
    plan.Used(900);
    l = plan.Take(100, 100);
    EXPECT_TRUE(l.front);
    EXPECT_EQ(l.start, 0u);
    plan.Used(100);
    l = plan.Take(3000, 3000);
    EXPECT_TRUE(l.resized);
    EXPECT_EQ(l.start, 0u);
    EXPECT_GE(plan.Capacity(), 3000u);
}

} // namespace
