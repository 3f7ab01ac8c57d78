/*
 * Answers overlap, distance, crossing and containment questions in 2D. The segment tests build on
 * ClosestPointOnSegment, which projects a point onto a line, and the rotated rectangle is turned
 * into four corners for PointInPolygon. The functions keep no state of their own, though the
 * rotated rectangle reads the current screen ratio.
 */
#include "foundation/geometry.h"

#include <cmath>

#include "foundation/angles.h"
#include "foundation/screen_values.h"

namespace math {

bool RectsOverlap(const Vec2& aMin, const Vec2& aMax, const Vec2& bMin, const Vec2& bMax) {
    const float dx = std::fabs((aMin.x + aMax.x) * 0.5f - (bMin.x + bMax.x) * 0.5f);
    const float dy = std::fabs((aMin.y + aMax.y) * 0.5f - (bMin.y + bMax.y) * 0.5f);
    // Rectangles overlap when their centres are closer than the sum of their half sizes on both
    // axes. Spans 0 to 4 and 3 to 9 have centres 4 apart and half widths 2 + 3 = 5, so they
    // overlap in x.
    const float halfWidths = (aMax.x - aMin.x) * 0.5f + (bMax.x - bMin.x) * 0.5f;
    const float halfHeights = (aMax.y - aMin.y) * 0.5f + (bMax.y - bMin.y) * 0.5f;
    return dx < halfWidths && dy < halfHeights;
}

void ClosestPointOnSegment(Vec2& out, const Vec2& a, const Vec2& b, const Vec2& p, bool clamp) {
    const Vec2 ab = b - a;
    const float lengthSq = Vec2::Dot(ab, ab);
    // A segment of no length has one point.
    float t = lengthSq == 0.0f ? 0.0f : Vec2::Dot(p - a, ab) / lengthSq;
    // t is 0 at a and 1 at b. For a = (0, 0), b = (10, 0) and p = (15, 3) it is 1.5, which the
    // clamp turns into 1, giving b.
    if (clamp) {
        if (t < 0.0f)
            t = 0.0f;
        else if (t > 1.0f)
            t = 1.0f;
    }
    out = a + ab * t;
}

float DistanceToSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
    Vec2 nearest;
    ClosestPointOnSegment(nearest, a, b, p, true);
    return (p - nearest).Length();
}

bool CircleSegmentContact(const Vec2& centre, float radius, const Vec2& a, const Vec2& b, float otherRadius,
                          float& depth, Vec2& normal) {
    // A segment with practically no length makes no contact, even if the circle covers it.
    if ((b - a).Length() < 0.000001f)
        return false;
    Vec2 nearest;
    ClosestPointOnSegment(nearest, a, b, centre, true);
    Vec2 away = centre - nearest;
    const float distance = away.Length();
    const float reach = radius + otherRadius;
    // Exact touching counts as contact, with a depth of 0. Without contact, depth and normal are
    // left unset.
    if (distance > reach)
        return false;
    depth = reach - distance;
    normal = away.Normalize();
    return true;
}

bool SegmentIntersection(const Vec2& a1, const Vec2& a2, const Vec2& b1, const Vec2& b2, Vec2& out) {
    // The cross product of the two directions. It nears zero for parallel segments, and also for
    // very short ones, since the limit is not scaled by length.
    const float den = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
    if (den > -0.000001f && den < 0.000001f)
        return false;
    // ua and ub are the fractions along each segment at which the lines cross; both must lie in 0
    // to 1 for the crossing to be on the segments.
    const float ua = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / den;
    const float ub = ((a2.x - a1.x) * (a1.y - b1.y) - (a2.y - a1.y) * (a1.x - b1.x)) / den;
    if (ua < 0.0f || ua > 1.0f || ub < 0.0f || ub > 1.0f)
        return false;
    out = a1 + (a2 - a1) * ua;
    return true;
}

bool PointInPolygon(const Vec2& p, const Vec2* points, int count) {
    if (points == nullptr || count <= 0)
        return false;
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too. Each edge
    // crossed on the larger x side of p flips the result.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const Vec2& vi = points[i];
        const Vec2& vj = points[j];
        // Differing sides of p.y also means vi.y != vj.y, so the division is safe.
        if ((vi.y > p.y) != (vj.y > p.y) && vi.x + (p.y - vi.y) * (vj.x - vi.x) / (vj.y - vi.y) > p.x)
            inside = !inside;
    }
    return inside;
}

bool PointInRotatedRect(const Vec2& p, const Vec2& pos, const Vec2& size, float degrees, bool centred) {
    const Vec2 up = DirectionFromAngle(degrees);
    const Vec2 right(-up.y, up.x * screen::values.widthRatio);
    // The corners must follow the outline in order, because PointInPolygon joins neighbours and
    // then the last to the first.
    Vec2 corners[4];
    corners[0] = centred ? pos + right * (size.x / 2.0f) - up * (size.y / 2.0f) : pos;
    corners[1] = corners[0] + up * size.y;
    corners[2] = corners[1] - right * size.x;
    corners[3] = corners[2] - up * size.y;
    return PointInPolygon(p, corners, 4);
}

} // namespace math
