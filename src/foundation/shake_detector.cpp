/*
 * Turns a stream of pointer positions into a shake level. AddPosition splits the path into strokes
 * wherever the movement turns back, and Update runs the clock that starts the count over when no
 * reversal comes in time. After Setup or the plain Reset, the next position only sets the starting
 * point.
 */
#include "foundation/shake_detector.h"

namespace math {

ShakeDetector::ShakeDetector(int reversalsNeeded_, float timeOut_, float mag1_, float mag2_, float mag3_) {
    Setup(reversalsNeeded_, timeOut_, mag1_, mag2_, mag3_);
}

void ShakeDetector::Setup(int reversalsNeeded_, float timeOut_, float mag1_, float mag2_, float mag3_) {
    reversalsNeeded = reversalsNeeded_;
    timeOut = timeOut_;
    mag1 = mag1_;
    mag2 = mag2_;
    mag3 = mag3_;
    ClearCounts();
    active = false;
}

void ShakeDetector::ClearCounts() {
    reversalCount = 0;
    timer = 0.0f;
    level = 0;
}

void ShakeDetector::Reset(const Vec2& start) {
    ClearCounts();
    lastPosition = start;
    turnPoint = start;
    direction = Vec2();
    active = true;
}

void ShakeDetector::Reset() {
    ClearCounts();
    active = false;
}

void ShakeDetector::Update(float dt) {
    if (!active)
        return;
    timer += dt;
    // Too slow: count again from where the pointer is now.
    if (timer > timeOut)
        Reset(lastPosition);
}

int ShakeDetector::AddPosition(const Vec2& pos) {
    if (!active) {
        Reset(pos);
        return 0;
    }
    Vec2 move = pos - lastPosition;
    lastPosition = pos;
    if (move.x == 0.0f && move.y == 0.0f)
        return 0;
    if (direction.x == 0.0f && direction.y == 0.0f) {
        direction = move.Normalize();
        timer = 0.0f;
        return 0;
    }
    const Vec2 stroke = pos - turnPoint;
    move.Normalize();
    // A negative dot product means a turn of more than 90 degrees from the stroke's first
    // direction; a gentler bend continues the stroke.
    if (Vec2::Dot(move, direction) >= 0.0f)
        return 0; // still the same stroke: it keeps the direction it started with

    turnPoint = pos;
    direction = move;
    timer = 0.0f;
    const float length = stroke.Length();
    uint8_t rating = 0;
    if (length >= mag3)
        rating = 3;
    else if (length >= mag2)
        rating = 2;
    else if (length >= mag1)
        rating = 1;
    // A stroke shorter than mag1 has restarted the timer but is not counted. With reversalsNeeded
    // 3, strokes rated 1, 3 and 2 return 0, 0 and 3.
    if (rating > 0) {
        if (rating > level)
            level = rating;
        ++reversalCount;
    }
    return reversalCount >= reversalsNeeded ? level : 0;
}

} // namespace math
