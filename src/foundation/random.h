#pragma once
// The engine's random numbers: a Mersenne Twister (MT19937 recurrence and tempering) with the engine's
// own seeding, and the small C-library-style generator (0..32767) used by rand()-style picks.
#include <cstdint>
#include <memory>

#include "foundation/vec2.h"

namespace util {

class Random {
public:
    static constexpr int kStateSize = 624;
    static constexpr uint32_t kDefaultSeed = 4357;

    // The global generator, seeded with the current time (seconds since 1970) on first use.
    static Random& Instance();
    // Tests only: drops the global generator; the next Instance() makes a fresh one.
    static void ResetForTests();

    Random() = default;

    // state[0] = seed | 1, state[i] = state[i - 1] * 69069.
    void Seed(uint32_t seed);
    uint32_t NextU32();
    // Uniform in [low, high] for either order of the bounds; equal bounds draw nothing.
    int Int(int a, int b);
    // NextU32 * 2^-32.
    float Float01();
    // Uniform in [min, max] for either order of the bounds; equal bounds draw nothing.
    float Float(float min, float max);

    // Both components Float(min, max); y is drawn first, then x.
    math::Vec2 Vec2(float min, float max);
    // y = Float(min.y, max.y) first, then x = Float(min.x, max.x).
    math::Vec2 Vec2InBox(const math::Vec2& min, const math::Vec2& max);

    bool IsSeeded() const { return left >= 0; }

private:
    uint32_t Regenerate();
    static uint32_t Temper(uint32_t y);

    uint32_t state[kStateSize] = {};
    int next = 0;
    int left = -1; // -1: never seeded
};

// The C run time's rand() of the original platform: state = state * 214013 + 2531011,
// value = (state >> 16) & 0x7FFF. One process-wide state, 1 until seeded.
constexpr int kRandMax = 0x7FFF;
void SeedRand(uint32_t seed);
int Rand();

} // namespace util
