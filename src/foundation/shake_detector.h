#pragma once
// Counts back-and-forth strokes of the pointer while an item is dragged, rating each by its length.
#include <cstdint>

#include "foundation/vec2.h"

namespace math {

class ShakeDetector {
public:
    ShakeDetector(int reversalsNeeded_, float timeOut_, float mag1_, float mag2_, float mag3_);

    void Setup(int reversalsNeeded_, float timeOut_, float mag1_, float mag2_, float mag3_);
    // Starts counting again from start.
    void Reset(const Vec2& start);
    // Stops until the next position.
    void Reset();
    void Update(float dt);
    // The level (1 to 3) once enough reversals are counted, else 0.
    int AddPosition(const Vec2& pos);

    bool IsActive() const { return active; }
    int GetLevel() const { return level; }
    int GetReversals() const { return reversalCount; }

private:
    void ClearCounts();

    int reversalsNeeded;
    float timeOut; // seconds
    float mag1;    // stroke lengths for levels 1 to 3, screen units
    float mag2;
    float mag3;
    Vec2 turnPoint; // where the current stroke began
    Vec2 lastPosition;
    Vec2 direction; // unit length, or zero before the first movement
    int reversalCount = 0;
    float timer = 0.0f; // seconds since the last reversal
    uint8_t level = 0;
    bool active = false;
};

} // namespace math
