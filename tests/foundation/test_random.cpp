/*
 * Checks the generator's exact number sequence against independent sources. Raw draws are compared
 * with std::mt19937 started from the same state. The derived functions (Int, Float, Vec2) are
 * compared with a twin generator given the same seed, whose draws are turned into the expected
 * result by hand. The two must stay in step, so an extra, missing or reordered draw breaks every
 * later comparison. The last test covers the separate Rand function, which has its own shared
 * state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <sstream>

#include "foundation/random.h"

namespace {

// The engine seeds the twister its own way; after seeding, the recurrence and tempering must be the
// reference MT19937's. libstdc++ reads an engine's state as the 624 words followed by its position,
// so std::mt19937 can be started from exactly the state our seeding makes.
std::mt19937 ReferenceFromSeed(uint32_t seed) {
    std::ostringstream text;
    // Setting the lowest bit makes the first word odd, and an odd number times 69069 stays odd
    // modulo 2 to the 32. No state word can then be zero, even for seed 0, and a twister whose
    // state is all zeros would give zeros for ever.
    uint32_t word = seed | 1u;
    for (int i = 0; i < util::Random::kStateSize; ++i) {
        text << word << ' ';
        word *= 69069u;
    }
    // A position equal to the state size means that all words are used up, so the first draw
    // refills the state before it returns anything.
    text << util::Random::kStateSize;
    std::mt19937 reference;
    std::istringstream in(text.str());
    in >> reference;
    // EXPECT is used because the ASSERT macros return without a value and can't be used in a
    // function that returns one.
    EXPECT_FALSE(in.fail());
    return reference;
}

TEST(Random, SeedingThenReferenceRecurrenceAndTempering) {
    for (uint32_t seed : {1u, 4357u, 20260101u, 0xFFFFFFFFu}) {
        std::mt19937 reference = ReferenceFromSeed(seed);
        util::Random random;
        random.Seed(seed);
        // Three refills of the 624 words.
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(random.NextU32(), reference()) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(Random, UnseededGeneratorUsesSeed4357AndEvenSeedsMatchTheirOddNeighbour) {
    util::Random unseeded;
    EXPECT_FALSE(unseeded.IsSeeded());
    util::Random seeded;
    seeded.Seed(4357);
    // Seeds 100 and 101 start alike because 100 | 1 is 101.
    util::Random even;
    even.Seed(100);
    util::Random odd;
    odd.Seed(101);
    // 700 draws go past the 624 words of the state, so the comparison also covers values made by a
    // second refill.
    for (int i = 0; i < 700; ++i) {
        ASSERT_EQ(unseeded.NextU32(), seeded.NextU32());
        ASSERT_EQ(even.NextU32(), odd.NextU32());
    }
    EXPECT_TRUE(unseeded.IsSeeded());
}

// Bounds for Int with the result they should lead to. The span is high - low + 1 in 32-bit
// arithmetic: -1 to INT_MAX gives 2147483649, or 0x80000001, and INT_MIN to INT_MAX gives 2 to the
// 32, which wraps to 0.
struct IntCase {
    int a;
    int b;
    int low;
    uint32_t span; // 0: the whole 32-bit range
};

TEST(Random, IntIsLowPlusDrawModuloSpan) {
    const IntCase cases[] = {
        {0, 9, 0, 10},
        {7, 3, 3, 5},
        {-3, 3, -3, 7},
        {INT_MAX, INT_MIN, INT_MIN, 0},
        {INT_MIN, INT_MAX, INT_MIN, 0},
        {INT_MIN, INT_MIN + 1, INT_MIN, 2},
        {-1, INT_MAX, -1, 0x80000001u},
    };
    for (const IntCase& c : cases) {
        util::Random random;
        random.Seed(77);
        util::Random twin;
        twin.Seed(77);
        for (int i = 0; i < 200; ++i) {
            uint32_t draw = twin.NextU32();
            // A span of 0 has to be handled apart, as a division by zero is undefined. The whole
            // draw is then the offset.
            uint32_t offset = c.span == 0 ? draw : draw % c.span;
            // The sum is made in unsigned arithmetic, where wrapping is defined. With low -3 and
            // offset 5 it is 4294967293 + 5, which wraps to 2.
            int expected = static_cast<int>(static_cast<uint32_t>(c.low) + offset);
            ASSERT_EQ(random.Int(c.a, c.b), expected) << c.a << ".." << c.b;
        }
    }
}

TEST(Random, IntCoversBothEndsAndEqualBoundsDrawNothing) {
    util::Random random;
    random.Seed(5);
    // A range that left out one of its ends would pass the two bounds checks, so both ends must
    // also turn up. The seed is fixed, so the outcome doesn't vary between runs.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 500; ++i) {
        int v = random.Int(7, 3);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        sawLow |= v == 3;
        sawHigh |= v == 7;
    }
    EXPECT_TRUE(sawLow && sawHigh);

    util::Random twin;
    twin.Seed(9);
    random.Seed(9);
    // The twin is not touched while these two calls run. If either used up a draw, the next raw
    // values would differ.
    EXPECT_EQ(random.Int(5, 5), 5);
    EXPECT_EQ(random.Float(1.0f, 1.0f), 1.0f);
    EXPECT_EQ(random.NextU32(), twin.NextU32()) << "equal bounds must not draw";
}

TEST(Random, FloatsScaleTheDrawAndStayInRange) {
    util::Random random;
    random.Seed(3);
    util::Random twin;
    twin.Seed(3);
    for (int i = 0; i < 100; ++i) {
        // The division by 2 to the 32 is done in double and narrowed afterwards. The largest draws
        // round up to exactly 1.0f in that last step, so the upper end belongs to the range.
        ASSERT_EQ(random.Float01(), static_cast<float>(twin.NextU32() * (1.0 / 4294967296.0)));
    }
    for (int i = 0; i < 1000; ++i) {
        // Bounds in reverse order are accepted, as they are by Int.
        float v = random.Float(2.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 2.0f);
        float w = random.Float(-1e-3f, 1e-3f);
        ASSERT_GE(w, -1e-3f);
        ASSERT_LE(w, 1e-3f);
    }
}

// The order of the two draws is part of the result: swapping them would exchange x and y for every
// seed. The twin therefore draws y before x, in the same order for both kinds of vector.
TEST(Random, VectorsDrawYFirst) {
    util::Random random;
    random.Seed(11);
    util::Random twin;
    twin.Seed(11);
    math::Vec2 v = random.Vec2(0.0f, 10.0f);
    float y = twin.Float(0.0f, 10.0f);
    float x = twin.Float(0.0f, 10.0f);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.x, x);

    math::Vec2 box = random.Vec2InBox(math::Vec2(0.0f, 100.0f), math::Vec2(1.0f, 200.0f));
    y = twin.Float(100.0f, 200.0f);
    x = twin.Float(0.0f, 1.0f);
    EXPECT_EQ(box.y, y);
    EXPECT_EQ(box.x, x);
}

TEST(Random, GlobalGeneratorIsSeededOnFirstUse) {
    // Drops any generator left by an earlier test, so that the Instance call below is a first use.
    util::Random::ResetForTests();
    util::Random& global = util::Random::Instance();
    EXPECT_TRUE(global.IsSeeded());
    EXPECT_EQ(&global, &util::Random::Instance());
    util::Random::ResetForTests();
}

// Seed 1 shows the recurrence: 1 * 214013 + 2531011 = 2745024, and shifted right by 16 bits this
// is 41, the first expected value.
TEST(Rand, FollowsTheCRunTimeRecurrence) {
    // state = state * 214013 + 2531011, value = (state >> 16) & 0x7FFF.
    const struct {
        uint32_t seed;
        int values[3];
    } cases[] = {
        {1, {41, 18467, 6334}},
        {12345, {7584, 19164, 25795}},
    };
    for (const auto& c : cases) {
        util::SeedRand(c.seed);
        for (int expected : c.values) {
            EXPECT_EQ(util::Rand(), expected) << "seed " << c.seed;
        }
    }
    util::SeedRand(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        int v = util::Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, util::kRandMax);
    }
    // The state of Rand is shared by the whole program, so it is left at a fixed seed for whatever
    // runs next.
    util::SeedRand(1);
}

} // namespace
