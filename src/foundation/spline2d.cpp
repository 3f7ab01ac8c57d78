/*
 * Keeps an editable list of points and gives positions along the line through them, straight or
 * Catmull-Rom. Lengths are measured on demand: a negative value marks one as unknown, edits reset
 * the total to it, and GetLength or SegmentLength fill it in again. ProjectPoint turns a position
 * into a distance along the curve and GetPosition turns a distance into a position, both through
 * those stored lengths. SplineCache2D adds a table of samples at roughly even spacing, whose
 * readers call BuildIfNeeded first.
 */
#include "foundation/spline2d.h"

#include <algorithm>
#include <cmath>

namespace math {

namespace {

Vec2 ToVec(const Spline2D::Point& p) {
    return {p.x, p.y};
}

} // namespace

void Spline2D::Clear() {
    // DeletePoint takes over each pointer, which leaves nulls in the vector until it is cleared.
    for (auto& point : points)
        DeletePoint(std::move(point));
    points.clear();
    totalLength = -1.0f;
}

void Spline2D::DeletePoint(std::unique_ptr<Point> point) {
    point.reset();
}

// Puts the point before the one at index; an index outside the list, such as -1, appends it. The
// segment from the preceding point now ends elsewhere, so its length is marked unknown. A full
// list ignores the call.
void Spline2D::InsertPoint(const Vec2& pos, int index) {
    if (GetPointCount() >= maxPoints)
        return;
    auto point = std::make_unique<Point>();
    point->x = pos.x;
    point->y = pos.y;
    if (index >= 0 && index < GetPointCount()) {
        if (index > 0)
            points[index - 1]->length = -1.0f;
        points.insert(points.begin() + index, std::move(point));
    } else {
        if (!points.empty())
            points.back()->length = -1.0f;
        points.push_back(std::move(point));
    }
    totalLength = -1.0f;
}

void Spline2D::RemovePoint(int index) {
    if (index < 0 || index >= GetPointCount())
        return;
    // The preceding point's segment now leads to another neighbour, or to none, so its stored
    // length no longer holds.
    if (index > 0)
        points[index - 1]->length = -1.0f;
    std::unique_ptr<Point> point = std::move(points[index]);
    points.erase(points.begin() + index);
    DeletePoint(std::move(point));
    totalLength = -1.0f;
}

void Spline2D::SetPoint(int index, const Vec2& pos) {
    if (index < 0 || index >= GetPointCount())
        return;
    points[index]->x = pos.x;
    points[index]->y = pos.y;
    // Moving a point changes both the segment that starts at it and the one that ends at it.
    points[index]->length = -1.0f;
    if (index > 0)
        points[index - 1]->length = -1.0f;
    totalLength = -1.0f;
}

// The spline keeps ownership: the pointer holds until that point is removed or the spline is
// cleared. Null for an index outside the list.
Spline2D::Point* Spline2D::GetPoint(int index) const {
    if (index < 0 || index >= GetPointCount())
        return nullptr;
    return points[index].get();
}

// The vertical part is divided by yScale, which must not be zero: with 0.5, a drop of 10 counts as
// 20.
float Spline2D::ScaledDistance(const Vec2& a, const Vec2& b) const {
    const float dx = b.x - a.x;
    const float dy = (b.y - a.y) / yScale;
    return std::sqrt(dx * dx + dy * dy);
}

// Takes the first point in list order inside the radius, not the closest one. A radius of zero or
// less means pickRadius, and index is written only on success.
bool Spline2D::PickPoint(const Vec2& pos, int& index, float radius) const {
    const float r = radius > 0.0f ? radius : pickRadius;
    for (int i = 0; i < GetPointCount(); ++i) {
        if (ScaledDistance(pos, ToVec(*points[i])) < r) {
            index = i;
            return true;
        }
    }
    return false;
}

// Tests the straight chords between points, not the curve, and takes the first in list order that
// is nearer than tol. The projection must fall strictly between the chord's ends, so a position
// just outside a corner can match nothing. The outputs are written only on success.
bool Spline2D::FindNearestSegment(const Vec2& pos, int& index, Vec2& point, float tol) const {
    if (tol <= 0.0f)
        tol = tolerance;
    for (int i = 0; i + 1 < GetPointCount(); ++i) {
        const Vec2 a = ToVec(*points[i]);
        const Vec2 d = ToVec(*points[i + 1]) - a;
        const float lengthSq = Vec2::Dot(d, d);
        if (lengthSq <= 0.0f)
            continue; // coincident points: no chord to project on
        const float t = Vec2::Dot(pos - a, d) / lengthSq;
        if (t <= 0.0f || t >= 1.0f)
            continue;
        const Vec2 projected = a + d * t;
        if ((pos - projected).Length() < tol) {
            index = i;
            point = projected;
            return true;
        }
    }
    return false;
}

// The chords pick one segment, then its curve is cut into small pieces and pos is projected onto
// each. distance is written only when the result lies within tol.
bool Spline2D::ProjectPoint(const Vec2& pos, float& distance, float tol) {
    if (tol <= 0.0f)
        tol = tolerance;
    if (tol <= 0.0f)
        return false; // the widening search below would never end
    const float maxRadius = std::min(static_cast<float>(samplesPerSegment) * tol, 0.1f * GetLength());

    int index = -1;
    Vec2 unused;
    bool found = false;
    // Widening by one tol at a time means the first match is at most about one tol farther than
    // the nearest chord. With tol 2, 10 samples and length 100 the limit is 10, so radii 2, 4, 6
    // and 8 are tried.
    for (int step = 1;; ++step) {
        found = FindNearestSegment(pos, index, unused, static_cast<float>(step) * tol);
        if (found || static_cast<float>(step + 1) * tol >= maxRadius)
            break;
    }
    if (!found)
        return false;

    Vec2 p0, p1, p2, p3;
    SegmentPoints(index, p0, p1, p2, p3);
    const unsigned steps = samplesPerSegment;
    bool haveCandidate = false;
    float best = 0.0f;
    float fraction = 0.0f;
    Vec2 prev = Interpolate(p0, p1, p2, p3, 0.0f);
    for (unsigned k = 1; k <= steps; ++k) {
        const Vec2 cur = Interpolate(p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(steps));
        const Vec2 d = cur - prev;
        const float lengthSq = Vec2::Dot(d, d);
        if (lengthSq > 0.0f) {
            const float u = Vec2::Dot(pos - prev, d) / lengthSq;
            if (u >= 0.0f && u <= 1.0f) {
                const Vec2 candidate = prev + d * u;
                const float dist = (pos - candidate).Length();
                if (!haveCandidate || dist < best) {
                    haveCandidate = true;
                    best = dist;
                    // Whole pieces passed plus the part of this one, over the number of pieces:
                    // halfway along the fourth of 10 gives (3 + 0.5) / 10 = 0.35.
                    fraction =
                        (static_cast<float>(k - 1) + (candidate - prev).Length() / std::sqrt(lengthSq)) /
                        static_cast<float>(steps);
                }
            }
        }
        prev = cur;
    }
    // The chord search may have widened past tol, but the curve itself is held to the tolerance
    // asked for.
    if (!haveCandidate || best > tol)
        return false;

    float sum = 0.0f;
    for (int i = 0; i < index; ++i)
        sum += SegmentLength(i);
    // The curve parameter is used as a share of the segment's length. GetPosition divides by the
    // same length, so it arrives back at the same parameter.
    distance = sum + fraction * SegmentLength(index);
    return true;
}

bool Spline2D::GetNearestPosition(const Vec2& pos, Vec2& position, float tol) {
    float distance = 0.0f;
    if (!ProjectPoint(pos, distance, tol))
        return false;
    GetPosition(position, distance, kByDistance);
    return true;
}

void Spline2D::GetPosition(Vec2& out, float t, int kind) {
    const int count = GetPointCount();
    if (count < 2) {
        out = Vec2();
        return;
    }
    if (t <= 0.0f) {
        out = ToVec(*points.front());
        return;
    }
    if (kind == kBySegment && t < static_cast<float>(count - 1)) {
        const int i = static_cast<int>(std::floor(t));
        const float length = SegmentLength(i);
        // A segment of no length has its ends in one place; either end will do.
        InterpolateSegment(out, i, length > 0.0f ? (t - static_cast<float>(i)) / length : 0.0f);
        return;
    }
    // A segment position that gets here is at least count - 1, hence at least 1, so the product
    // reaches the full length and yields the last point. By fraction, 0.25 of a length of 200
    // becomes distance 50.
    if (kind == kBySegment || kind == kByFraction) {
        GetPosition(out, t * GetLength(), kByDistance);
        return;
    }
    if (t < GetLength()) {
        float remaining = t;
        for (int i = 0; i + 1 < count; ++i) {
            const float length = SegmentLength(i);
            // With lengths 30 and 50, a t of 45 leaves 15 for the second segment, parameter 0.3.
            // The strict comparison skips segments of no length, so the division never meets a
            // zero.
            if (length > remaining) {
                InterpolateSegment(out, i, remaining / length);
                return;
            }
            remaining -= length;
        }
    }
    // Also catches a distance just short of the end that rounding in the walk has used up.
    out = ToVec(*points.back());
}

float Spline2D::GetLength() {
    if (GetPointCount() < 2)
        return 0.0f;
    if (totalLength < 0.0f) {
        float sum = 0.0f;
        for (int i = 0; i + 1 < GetPointCount(); ++i)
            sum += SegmentLength(i);
        totalLength = sum;
    }
    return totalLength;
}

// index is not checked here and must name an existing point that starts a segment.
float Spline2D::SegmentLength(int index) {
    if (points[index]->length < 0.0f)
        MeasureSegment(index);
    return points[index]->length;
}

// At either end of the curve the missing neighbour is replaced by the end point itself. The point
// at index + 1 must exist.
void Spline2D::SegmentPoints(int index, Vec2& p0, Vec2& p1, Vec2& p2, Vec2& p3) const {
    const int count = GetPointCount();
    p0 = ToVec(*points[index > 0 ? index - 1 : 0]);
    p1 = ToVec(*points[index]);
    p2 = ToVec(*points[index + 1]);
    p3 = index + 2 < count ? ToVec(*points[index + 2]) : p2;
}

void Spline2D::MeasureSegment(int index) {
    // The last point starts no segment.
    if (index < 0 || index + 1 >= GetPointCount())
        return;
    Vec2 p0, p1, p2, p3;
    SegmentPoints(index, p0, p1, p2, p3);
    float length = 0.0f;
    Vec2 prev = p1;
    for (unsigned k = 1; k <= samplesPerSegment; ++k) {
        const Vec2 cur =
            Interpolate(p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(samplesPerSegment));
        // Summing scaled distances makes yScale part of every stored length, and so of distances
        // along the curve.
        length += ScaledDistance(prev, cur);
        prev = cur;
    }
    points[index]->length = length;
}

// Input out of range gives the nearest end: of the curve for index, of the segment for t.
void Spline2D::InterpolateSegment(Vec2& out, int index, float t) const {
    const int count = GetPointCount();
    if (count < 2) {
        out = Vec2();
        return;
    }
    if (index < 0) {
        out = ToVec(*points.front());
        return;
    }
    if (index >= count - 1) {
        out = ToVec(*points.back());
        return;
    }
    if (t < 0.0f) {
        out = ToVec(*points[index]);
        return;
    }
    if (t > 1.0f) {
        out = ToVec(*points[index + 1]);
        return;
    }
    Vec2 p0, p1, p2, p3;
    SegmentPoints(index, p0, p1, p2, p3);
    out = Interpolate(p0, p1, p2, p3, t);
}

Vec2 Spline2D::Interpolate(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) const {
    if (interpolation == kLinear)
        return p1 + (p2 - p1) * t;
    return CatmullRom(p0, p1, p2, p3, t);
}

// The weights add up to 1. At t = 0 only p1 counts and at t = 1 only p2, so the curve passes
// through its points; at 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
Vec2 Spline2D::CatmullRom(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float w0 = -0.5f * t3 + t2 - 0.5f * t;
    const float w1 = 1.5f * t3 - 2.5f * t2 + 1.0f;
    const float w2 = -1.5f * t3 + 2.0f * t2 + 0.5f * t;
    const float w3 = 0.5f * t3 - 0.5f * t2;
    return p0 * w0 + p1 * w1 + p2 * w2 + p3 * w3;
}

// --- SplineCache2D ---

void SplineCache2D::Clear() {
    Spline2D::Clear();
    FreeSamples();
}

void SplineCache2D::FreeSamples() {
    // Clearing alone would keep the vector's capacity.
    samples.clear();
    samples.shrink_to_fit();
}

void SplineCache2D::BuildSamples() {
    FreeSamples();
    // Written as a negation so that a NaN spacing is refused too.
    if (GetPointCount() < 2 || !(spacing > 0.0f))
        return;
    const float total = GetLength();
    // Coincident points give a curve of no length: it still gets its one sample.
    // In float, as the length is measured: a double quotient can land just above a whole number.
    const double wanted = std::ceil(total / spacing);
    // The upper limit bounds the memory reserved and keeps 4 * n below within int.
    const int n = static_cast<int>(std::clamp(wanted, 1.0, 1.0e7));
    samples.reserve(n);

    const Vec2 first{points.front()->x, points.front()->y};
    samples.push_back({first.x, first.y, 0.0f});
    Vec2 prev = first;
    float acc = 0.0f;
    // Walks the curve in quarter spacings and stores a sample whenever a full spacing has built
    // up. A straight line of length 100 with spacing 30 gets up to 4 samples, near 0, 30, 60 and
    // 90; the curve's end is not added.
    for (int i = 1; i < 4 * n && static_cast<int>(samples.size()) < n; ++i) {
        const float d = static_cast<float>(i) * spacing * 0.25f;
        if (d > total)
            break;
        Vec2 pos;
        GetPosition(pos, d, kByDistance);
        acc += ScaledDistance(prev, pos);
        if (acc >= spacing) {
            samples.push_back({pos.x, pos.y, d});
            // Carrying the excess over keeps overshoot from adding up between samples.
            acc -= spacing;
        }
        prev = pos;
    }
}

int SplineCache2D::GetSampleCount() {
    BuildIfNeeded();
    return static_cast<int>(samples.size());
}

// An index out of range gives the first or last sample, which lets LerpSamples ask for index + 1
// at the end.
Vec2 SplineCache2D::GetSample(int index) {
    BuildIfNeeded();
    if (samples.empty())
        return Vec2();
    const Sample& s = index < 0                                   ? samples.front()
                      : index >= static_cast<int>(samples.size()) ? samples.back()
                                                                  : samples[index];
    return {s.x, s.y};
}

void SplineCache2D::LerpSamples(int index, Vec2& out, float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    const Vec2 a = GetSample(index);
    const Vec2 b = GetSample(index + 1);
    out = a + (b - a) * f;
}

// s counts samples, not distance: 2.25 lies a quarter of the way from sample 2 to sample 3.
void SplineCache2D::GetSamplePosition(Vec2& out, float s) {
    const int count = GetSampleCount();
    // Positions before the first or past the last sample are that sample; this also keeps the index
    // conversion below in range.
    if (!(s > 0.0f)) {
        out = GetSample(0);
        return;
    }
    if (s >= static_cast<float>(count - 1)) {
        out = GetSample(count - 1);
        return;
    }
    const float whole = std::floor(s);
    if (whole == s)
        out = GetSample(static_cast<int>(s));
    else
        LerpSamples(static_cast<int>(whole), out, s - whole);
}

// Compares squared distances with each axis weighted; on a tie the earlier sample wins. The result
// is the index divided by the sample count, so sample 3 of 4 gives 0.75 and 1 is never reached.
// Multiply by GetSampleCount to get a position for GetSamplePosition.
float SplineCache2D::FindNearestSample(const Vec2& pos, const Vec2& weights) {
    BuildIfNeeded();
    if (samples.empty())
        return 0.0f;
    float best = 1e11f;
    int bestIndex = 0;
    for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
        const float dx = samples[i].x - pos.x;
        const float dy = samples[i].y - pos.y;
        const float value = dx * dx * weights.x + dy * dy * weights.y;
        if (value < best) {
            best = value;
            bestIndex = i;
        }
    }
    return static_cast<float>(bestIndex) / static_cast<float>(samples.size());
}

} // namespace math
