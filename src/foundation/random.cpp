/*
 * Provides a large-state generator with helpers for ranges and vectors, and a separate small
 * generator behind Rand. The helpers all draw through NextU32, which hands out the state words in
 * turn and regenerates the whole block when they run out, so the order and number of draws decide
 * every later value.
 */
#include "foundation/random.h"

#include <atomic>
#include <ctime>

namespace util {

namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

std::unique_ptr<Random>& GlobalRandom() {
    static std::unique_ptr<Random> instance;
    return instance;
}

std::atomic<uint32_t> randState{1};

} // namespace

Random& Random::Instance() {
    auto& instance = GlobalRandom();
    if (!instance) {
        instance = std::make_unique<Random>();
        instance->Seed(static_cast<uint32_t>(std::time(nullptr)));
    }
    return *instance;
}

void Random::ResetForTests() {
    GlobalRandom().reset();
}

void Random::Seed(uint32_t seed) {
    // With nothing left, the next draw regenerates the block before any word is handed out.
    left = 0;
    next = 0;
    // Seeds that differ only in the lowest bit, such as 4 and 5, give the same sequence.
    state[0] = seed | 1u;
    for (int i = 1; i < kStateSize; ++i) {
        state[i] = state[i - 1] * 69069u;
    }
}

uint32_t Random::Temper(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

uint32_t Random::Regenerate() {
    for (int i = 0; i < kStateSize; ++i) {
        uint32_t y = (state[i] & kUpperMask) | (state[(i + 1) % kStateSize] & kLowerMask);
        // The update works in place: from i = 227 on, the index i + 397 wraps round to words
        // already renewed in this pass.
        state[i] = state[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    // Word 0 is returned right here, so 623 remain and the next draw starts at 1.
    left = kStateSize - 1;
    next = 1;
    return Temper(state[0]);
}

uint32_t Random::NextU32() {
    if (left < 0) {
        Seed(kDefaultSeed);
    }
    if (--left < 0) {
        return Regenerate();
    }
    return Temper(state[next++]);
}

int Random::Int(int a, int b) {
    int low = a < b ? a : b;
    int high = a < b ? b : a;
    if (low == high) {
        return low;
    }
    // Unsigned arithmetic avoids signed overflow: for -2 and 3 the span is 6, and an offset of 0
    // to 5 added to -2 wraps back into range.
    uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
    // The full 32-bit range wraps the span to 0: every value is then in range.
    uint32_t offset = span == 0 ? NextU32() : NextU32() % span;
    return static_cast<int>(static_cast<uint32_t>(low) + offset);
}

float Random::Float01() {
    // The narrowing to float can round the largest draws up to exactly 1.
    return static_cast<float>(NextU32() * (1.0 / 4294967296.0));
}

float Random::Float(float min, float max) {
    if (min > max) {
        float t = min;
        min = max;
        max = t;
    }
    if (min == max) {
        return min;
    }
    float v = min + Float01() * (max - min);
    if (v < min) {
        v = min;
    }
    if (v > max) {
        v = max;
    }
    return v;
}

math::Vec2 Random::Vec2(float min, float max) {
    math::Vec2 v;
    v.y = Float(min, max);
    v.x = Float(min, max);
    return v;
}

math::Vec2 Random::Vec2InBox(const math::Vec2& min, const math::Vec2& max) {
    math::Vec2 v;
    v.y = Float(min.y, max.y);
    v.x = Float(min.x, max.x);
    return v;
}

void SeedRand(uint32_t seed) {
    randState.store(seed, std::memory_order_relaxed);
}

int Rand() {
    uint32_t old = randState.load(std::memory_order_relaxed);
    uint32_t updated;
    do {
        updated = old * 214013u + 2531011u;
    } while (!randState.compare_exchange_weak(old, updated, std::memory_order_relaxed));
    return static_cast<int>((updated >> 16) & 0x7FFFu);
}

} // namespace util
