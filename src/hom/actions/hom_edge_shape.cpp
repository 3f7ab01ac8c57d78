/*
 * Turns a shape, known only through a hit test, a position and a size, into a list of points along
 * its border. Build cleans the inputs, refuses sizes that need too many samples and hands over to
 * one of four samplers, which fill the list that RandomPoint draws from. Sampling is done in
 * screen fractions. The meaning of the offset depends on the sampler: a positive one moves the
 * points of BuildLine inwards and those of the other three outwards.
 */
#include "hom/actions/hom_edge_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/angles.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "hom/rooms/hom_item.h"

namespace hom {

namespace {

// The place of a name is its HOMEdgeShape::Type value, since TypeFromName returns the index; keep
// both in the same order.
const std::array<const char*, 5> kTypeNames = {"line", "edge", "radial", "radial_rev", "outline"};

// More samples than these would take seconds to test and a grid of hundreds of megabytes; such sizes
// only come from bad data.
constexpr float kMaxSamples = 16384.0f;
constexpr float kMaxGrid = float(1 << 22);

struct Steps {
    float sx, sy; // sample steps
    float ox, oy; // offset steps
};

float Sanitised(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Pixels become screen fractions here. The step is at least one pixel, so sx and sy stay positive
// for the loops that advance by them; the offset is not clamped and may be negative.
Steps MakeSteps(float granularity, float offset) {
    const float g = std::max(granularity, 1.0f);
    return {g * screen::values.inverseWidth, g * screen::values.inverseHeight,
            offset * screen::values.inverseWidth, offset * screen::values.inverseHeight};
}

// Both limits matter: 2100 x 2100 samples stay below kMaxSamples on each side, but their 4,410,000
// cells exceed the 4,194,304 of kMaxGrid.
bool SizeUsable(const math::Vec2& size, const Steps& steps) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y))
        return false;
    const float cols = std::fabs(size.x) / steps.sx;
    const float rows = std::fabs(size.y) / steps.sy;
    return cols <= kMaxSamples && rows <= kMaxSamples && cols * rows <= kMaxGrid;
}

} // namespace

HOMItemShapeSource::HOMItemShapeSource(HOMItem* item) : item(item), probe(item->MakeHitProbe()) {}

// Defined here because the header only forward-declares HOMItemHitProbe, and the unique_ptr needs
// the complete type to delete it.
HOMItemShapeSource::~HOMItemShapeSource() = default;

bool HOMItemShapeSource::HitTest(const math::Vec2& point) {
    return probe->Test(point);
}

math::Vec2 HOMItemShapeSource::GetPos() const {
    return item->GetPos(false);
}

math::Vec2 HOMItemShapeSource::GetSize() const {
    return item->size;
}

bool HOMRectShapeSource::HitTest(const math::Vec2& point) {
    return point.x >= pos.x && point.x <= pos.x + size.x && point.y >= pos.y && point.y <= pos.y + size.y;
}

int HOMEdgeShape::TypeFromName(const std::string& name) {
    const std::string lower = util::ToLower(name);
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (lower == kTypeNames[i])
            return int(i);
    return kLine;
}

void HOMEdgeShape::BuildForItem(HOMItem* item, float granularity, float offset, bool interpolate, int type) {
    points.clear();
    if (!item)
        return;
    if (item->size.x <= 0.0f || item->size.y <= 0.0f)
        ELOG(MSG_WARNING) << "Edge shape of item " << item->name << ": the item has no size";
    else if (item->alpha <= 0.0f)
        ELOG(MSG_WARNING) << "Edge shape of item " << item->name << ": the item is transparent";
    HOMItemShapeSource source(item);
    Build(source, granularity, offset, interpolate, type < 0 || type > kOutline ? kLine : type);
}

void HOMEdgeShape::BuildForRect(const math::Vec2& pos, const math::Vec2& size, float granularity,
                                float offset, bool interpolate, int) {
    HOMRectShapeSource source(pos, size);
    Build(source, granularity, offset, interpolate, kOutline);
}

void HOMEdgeShape::Build(HOMShapeSource& source, float granularity, float offset, bool interpolate,
                         int type) {
    points.clear();
    granularity = Sanitised(granularity, 1.0f);
    offset = Sanitised(offset, 0.0f);
    const Steps steps = MakeSteps(granularity, offset);
    const math::Vec2 size = source.GetSize();
    // The offset counts twice because BuildOutline grows the rectangle by it at both ends: 100
    // pixels with an offset of 10 are checked as 120.
    const math::Vec2 reach{std::fabs(size.x) + 2.0f * std::fabs(steps.ox),
                           std::fabs(size.y) + 2.0f * std::fabs(steps.oy)};
    if (!SizeUsable(reach, steps)) {
        ELOG(MSG_WARNING) << "Edge shape of size " << std::to_string(size.x) << " x "
                          << std::to_string(size.y) << " not built";
        return;
    }
    switch (type) {
    case kEdge:
        BuildEdge(source, granularity, offset);
        break;
    case kRadial:
    case kRadialRev:
        BuildRadial(source, granularity, offset, interpolate);
        break;
    case kOutline:
        BuildOutline(source, granularity, offset);
        break;
    default:
        BuildLine(source, granularity, offset, interpolate);
        break;
    }
}

math::Vec2 HOMEdgeShape::RandomPoint() const {
    if (points.empty())
        return {0.0f, 0.0f};
    return points[size_t(util::Rand()) % points.size()];
}

// Walks down the left side, along the bottom, up the right side and back along the top. Each side
// includes its first corner and stops short of its last, so no corner comes twice: 8 by 4 steps
// give 4 + 8 + 4 + 8 = 24 points. A side that a negative offset shrinks to nothing adds none.
void HOMEdgeShape::BuildOutline(HOMShapeSource& source, float granularity, float offset) {
    const Steps s = MakeSteps(granularity, offset);
    const math::Vec2 p = source.GetPos();
    const math::Vec2 a = p - math::Vec2(s.ox, s.oy);
    const math::Vec2 b = p + source.GetSize() + math::Vec2(s.ox, s.oy);
    const math::Vec2 e = b - a;
    for (int i = 0; float(i) * s.sy < e.y; ++i)
        points.push_back(math::Vec2(a.x, a.y + float(i) * s.sy) - p);
    for (int i = 0; float(i) * s.sx < e.x; ++i)
        points.push_back(math::Vec2(a.x + float(i) * s.sx, b.y) - p);
    for (int i = 0; e.y - float(i) * s.sy > 0.0f; ++i)
        points.push_back(math::Vec2(b.x, a.y + e.y - float(i) * s.sy) - p);
    for (int i = 0; e.x - float(i) * s.sx > 0.0f; ++i)
        points.push_back(math::Vec2(a.x + e.x - float(i) * s.sx, a.y) - p);
}

// Takes the first hit from four directions, so hollows hidden from all of them are missed. Rows
// give the left and right borders; columns then cover only the span between the topmost points
// found and between the bottommost ones, where the rows leave a gap.
void HOMEdgeShape::BuildLine(HOMShapeSource& source, float granularity, float offset, bool interpolate) {
    const Steps s = MakeSteps(granularity, offset);
    const math::Vec2 p = source.GetPos();
    const float w = source.GetSize().x;
    const float h = source.GetSize().y;
    if (!(h + s.sy > 0.0f)) {
        BuildOutline(source, granularity, offset);
        return;
    }
    auto hit = [&](float x, float y) { return source.HitTest(p + math::Vec2(x, y)); };
    std::vector<math::Vec2> left, right, top, bottom;

    // The limit lies one step past the height so that the bottom border is sampled too: a height
    // of 8 with steps of 4 tests rows 0, 4 and 8.
    for (int row = 0; float(row) * s.sy < h + s.sy; ++row) {
        const float y = float(row) * s.sy;
        const float shift = y > h / 2.0f ? -s.oy : s.oy;
        bool found = false;
        math::Vec2 l;
        float px = 0.0f;
        for (int i = 0; float(i) * s.sx < w; ++i) {
            const float x = float(i) * s.sx;
            if (hit(x, y)) {
                l = {x + s.ox, y + shift};
                // px is the last miss, so the point lands between miss and hit: a miss at 8 and a
                // hit at 12 give 10 without an offset. An offset is averaged in and thus halved.
                if (interpolate)
                    l.x = (l.x + px) / 2.0f;
                found = true;
                break;
            }
            px = x;
        }
        if (!found)
            continue;
        left.push_back(l);
        // A left point shifted out of the width gets no right partner, so the two lists can differ
        // in length.
        if (l.x < 0.0f || l.x >= w)
            continue;
        px = w;
        for (int i = 0; w - float(i) * s.sx > l.x; ++i) {
            const float x = w - float(i) * s.sx;
            if (hit(x, y)) {
                math::Vec2 r{x - s.ox, y + shift};
                if (interpolate)
                    r.x = (r.x + px) / 2.0f;
                right.push_back(r);
                break;
            }
            px = x;
        }
    }

    if (!left.empty() && !right.empty()) {
        auto columnShift = [&](float x) { return x > w / 2.0f ? -s.ox : s.ox; };
        const float topEnd = right.front().x;
        for (int k = 0; left.front().x + float(k) * s.sx < topEnd; ++k) {
            const float x = left.front().x + float(k) * s.sx;
            float py = 0.0f;
            for (int i = 0; float(i) * s.sy < h; ++i) {
                const float y = float(i) * s.sy;
                if (hit(x, y)) {
                    math::Vec2 t{x + columnShift(x), y + s.oy};
                    if (interpolate)
                        t.y = (y + s.oy + py) / 2.0f;
                    top.push_back(t);
                    break;
                }
                py = y;
            }
        }
        const float bottomEnd = right.back().x;
        for (int k = 0; left.back().x + float(k) * s.sx < bottomEnd; ++k) {
            const float x = left.back().x + float(k) * s.sx;
            float py = h;
            for (int i = 0; h - float(i) * s.sy > -1.0f; ++i) {
                const float y = h - float(i) * s.sy;
                if (hit(x, y)) {
                    math::Vec2 b{x + columnShift(x), y - s.oy};
                    if (interpolate)
                        b.y = (y - s.oy + py) / 2.0f;
                    bottom.push_back(b);
                    break;
                }
                py = y;
            }
        }
    }

    // Without a single right point, because nothing was hit or the shape is too thin, any left
    // points are dropped and the rectangle's outline is used.
    if (right.empty()) {
        BuildOutline(source, granularity, offset);
        return;
    }
    // Left runs down, bottom runs right, and the reversed right and top run up and back, so the
    // list goes round counter-clockwise.
    points.insert(points.end(), left.begin(), left.end());
    points.insert(points.end(), bottom.begin(), bottom.end());
    points.insert(points.end(), right.rbegin(), right.rend());
    points.insert(points.end(), top.rbegin(), top.rend());
}

// Traces the contour cell by cell and so follows hollows that BuildLine misses. A size that is not
// positive, or a shape without a hit, leaves the list empty; there is no fallback to the outline.
void HOMEdgeShape::BuildEdge(HOMShapeSource& source, float granularity, float offset) {
    const Steps s = MakeSteps(granularity, offset);
    const math::Vec2 p = source.GetPos();
    const math::Vec2 size = source.GetSize();
    const int cols = size.x > 0.0f ? int(std::ceil(size.x / s.sx)) : 0;
    const int rows = size.y > 0.0f ? int(std::ceil(size.y / s.sy)) : 0;
    if (cols <= 0 || rows <= 0)
        return;
    // A cell is tested when the scan or the trace first asks for it: the trace only ever looks at the
    // cells along the contour, and testing the whole grid would cost a hit test per pixel of the item.
    enum : uint8_t { kUnknown, kClear, kSet };
    std::vector<uint8_t> grid(size_t(rows) * size_t(cols), kUnknown);
    // Cells outside the grid count as clear, which lets the trace run round a shape that touches
    // the border of its rectangle.
    auto set = [&](int col, int row) {
        if (col < 0 || col >= cols || row < 0 || row >= rows)
            return false;
        uint8_t& cell = grid[size_t(row) * size_t(cols) + size_t(col)];
        if (cell == kUnknown)
            cell = source.HitTest(p + math::Vec2(float(col) * s.sx, float(row) * s.sy)) ? kSet : kClear;
        return cell == kSet;
    };
    int startCol = -1, startRow = -1;
    for (int i = 0; i < rows && startCol < 0; ++i) {
        // Begins at the middle row and wraps round: five rows are tried as 2, 3, 4, 0, 1. The
        // first set cell from the left has a clear left neighbour, so it lies on a border.
        const int row = (rows / 2 + i) % rows;
        for (int col = 0; col < cols; ++col)
            if (set(col, row)) {
                startCol = col;
                startRow = row;
                break;
            }
    }
    if (startCol < 0)
        return;

    const math::Vec2 centre = size * 0.5f;
    auto pushOut = [&](int col, int row) {
        math::Vec2 point{float(col) * s.sx, float(row) * s.sy};
        const math::Vec2 d = point - centre;
        const float length = d.Length();
        // A cell exactly at the centre has no direction to move in, and dividing by its zero
        // length would give NaN.
        if (s.ox != 0.0f && length > 0.0f)
            point = point + d * (s.ox / length);
        return point;
    };

    // Counter-clockwise on the screen (y down), from up-left.
    static constexpr int kDx[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    static constexpr int kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    auto directionOf = [](int dx, int dy) {
        for (int i = 0; i < 8; ++i)
            if (kDx[i] == dx && kDy[i] == dy)
                return i;
        return 6;
    };

    points.push_back(pushOut(startCol, startRow));
    int col = startCol, row = startRow;
    int prevCol = 0, prevRow = 0;
    bool hasPrevious = false;
    int nearStart = 0;
    // Ends a trace that does not settle near the start: 100 columns and 50 rows allow about 1200
    // points.
    const size_t limit = size_t(8) * size_t(rows + cols);
    for (;;) {
        int d;
        bool seenClear;
        if (hasPrevious) {
            // The search starts just past the cell the trace came from and looks at that cell
            // last, so it can back out of a tip one cell wide. A set cell counts only after a
            // clear one, which keeps the path on the border.
            d = directionOf(prevCol - col, prevRow - row);
            seenClear = false;
        } else {
            // The first step turns clockwise until a clear cell follows a set one. With only
            // right, down-right and down set, it stops at down-left, and the counter-clockwise
            // search below then picks down.
            d = 6; // up-right
            bool passedSet = false;
            for (int turn = 0; turn < 8; ++turn) {
                if (set(col + kDx[d], row + kDy[d]))
                    passedSet = true;
                else if (passedSet)
                    break;
                d = (d + 7) % 8;
            }
            seenClear = true;
        }
        int next = -1;
        for (int turn = 0; turn < 8; ++turn) {
            d = (d + 1) % 8;
            if (!set(col + kDx[d], row + kDy[d]))
                seenClear = true;
            else if (seenClear) {
                next = d;
                break;
            }
        }
        if (next < 0)
            break;
        const int nextCol = col + kDx[next], nextRow = row + kDy[next];
        // The first steps are near the start by nature, so closing is tested from five points on.
        // It takes two successive cells within a distance of 2, columns and rows added: (1, 1)
        // counts, (2, 1) does not.
        if (points.size() >= 5) {
            nearStart = std::abs(nextCol - startCol) + std::abs(nextRow - startRow) <= 2 ? nearStart + 1 : 0;
            if (nearStart >= 2 || points.size() > limit)
                break;
        }
        points.push_back(pushOut(nextCol, nextRow));
        prevCol = col;
        prevRow = row;
        hasPrevious = true;
        col = nextCol;
        row = nextRow;
    }
}

// Sends rays from the centre and stores one point for each. The centre may lie in a hole: a ray
// first looks for the shape, then for the first sample outside it.
void HOMEdgeShape::BuildRadial(HOMShapeSource& source, float granularity, float offset, bool interpolate) {
    // Below 1 the angle and ray steps would be zero or negative and the rays would never end.
    granularity = std::max(granularity, 1.0f);
    const math::Vec2 p = source.GetPos();
    const math::Vec2 c = p + source.GetSize() * 0.5f;
    const float rayStep = granularity * screen::values.inverseWidth;
    const float push = offset * screen::values.inverseWidth;
    // The granularity also serves as the angle step, in whole degrees: 2.5 becomes 3 and gives 120
    // rays.
    const float angleStep = std::ceil(granularity);
    for (float angle = 0.0f; angle < 360.0f; angle += angleStep) {
        const math::Vec2 d = math::DirectionFromAngle(angle);
        bool inside = false;
        math::Vec2 previous = c;
        math::Vec2 q = c;
        for (int i = 0; float(i) * rayStep <= 1.0f; ++i) {
            q = c + d * (float(i) * rayStep);
            if (!inside) {
                inside = source.HitTest(q);
            } else if (!source.HitTest(q)) {
                if (interpolate)
                    q = (q + previous) * 0.5f;
                q = q + d * push;
                break;
            }
            previous = q;
        }
        // A ray that never enters the shape, or is still inside at length 1, stores its last
        // sample without the offset.
        points.push_back(q - p);
    }
}

} // namespace hom
