#pragma once
// 2D tests for hit testing and collisions, in the units of the arguments.
#include "foundation/vec2.h"

namespace math {

// Two axis-aligned rectangles by their minimum and maximum corners; touching edges do not overlap.
bool RectsOverlap(const Vec2& aMin, const Vec2& aMax, const Vec2& bMin, const Vec2& bMax);

// The point of line ab nearest to p; with clamp, of segment ab. A segment of no length gives a.
void ClosestPointOnSegment(Vec2& out, const Vec2& a, const Vec2& b, const Vec2& p, bool clamp);

float DistanceToSegment(const Vec2& a, const Vec2& b, const Vec2& p);

// A circle against a segment that has a radius of its own. On contact gives the overlap and the unit
// normal pointing from the segment toward the centre (zero when the centre lies on it).
bool CircleSegmentContact(const Vec2& centre, float radius, const Vec2& a, const Vec2& b, float otherRadius,
                          float& depth, Vec2& normal);

// Segments a1a2 and b1b2, end points included; parallel segments never intersect.
bool SegmentIntersection(const Vec2& a1, const Vec2& a2, const Vec2& b1, const Vec2& b2, Vec2& out);

// Even-odd test over the closed polygon of count points.
bool PointInPolygon(const Vec2& p, const Vec2* points, int count);

// A rectangle turned by degrees about pos (its top-left corner, or its centre when centred), in screen
// units: the turn is made in pixels so that the rectangle keeps its shape on screen.
bool PointInRotatedRect(const Vec2& p, const Vec2& pos, const Vec2& size, float degrees, bool centred);

} // namespace math
