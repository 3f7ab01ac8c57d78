// Edge shapes of small hand-drawn masks. The screen is made as large as the mask, so one pixel is one
// sample at granularity 1 and every expected point reads in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/screen_values.h"
#include "hom/actions/hom_edge_shape.h"

namespace {

using hom::HOMEdgeShape;
using Points = std::vector<math::Vec2>;

// '#' pixels hit; rows top to bottom. The source covers the whole screen.
class MaskSource : public hom::HOMShapeSource {
public:
    explicit MaskSource(std::vector<std::string> rows) : rows(std::move(rows)) {}
    bool HitTest(const math::Vec2& point) override {
        ++tests;
        const int x = int(std::floor(point.x * screen::values.Width()));
        const int y = int(std::floor(point.y * screen::values.Height()));
        return y >= 0 && y < int(rows.size()) && x >= 0 && x < int(rows[size_t(y)].size()) &&
               rows[size_t(y)][size_t(x)] == '#';
    }
    math::Vec2 GetPos() const override { return {0.0f, 0.0f}; }
    math::Vec2 GetSize() const override { return {1.0f, 1.0f}; }

    std::vector<std::string> rows;
    long tests = 0;
};

// The built points in pixels.
Points InPixels(const HOMEdgeShape& shape) {
    Points out;
    for (const math::Vec2& p : shape.GetPoints())
        out.push_back({p.x * screen::values.Width(), p.y * screen::values.Height()});
    return out;
}

void ExpectPoints(const Points& actual, const Points& expected, float tolerance = 1e-3f) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "point " << i;
    }
}

const std::vector<std::string> kBlock = {
    "....",
    ".##.",
    ".##.",
    "....",
};
// 1 - 1 / sqrt(2): a corner pixel pushed one pixel away from the centre.
constexpr float kOut = 0.29289f;
const std::vector<std::string> kEmpty = {"....", "....", "....", "...."};

struct MaskCase {
    const char* name;
    std::vector<std::string> mask;
    int type;
    float granularity;
    float offset;
    bool interpolate;
    Points expected;
};

class EdgeShapeMasks : public ::testing::TestWithParam<MaskCase> {
protected:
    void TearDown() override { screen::ResetScreenValues(); }
};

TEST_P(EdgeShapeMasks, BuildTheHandDrawnPoints) {
    const MaskCase& c = GetParam();
    screen::SetScreenSize(uint32_t(c.mask[0].size()), uint32_t(c.mask.size()));
    MaskSource source(c.mask);
    HOMEdgeShape shape;
    shape.Build(source, c.granularity, c.offset, c.interpolate, c.type);
    ExpectPoints(InPixels(shape), c.expected);
}

const Points kOutline4 = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4},
                          {4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 0}};

INSTANTIATE_TEST_SUITE_P(
    Outline, EdgeShapeMasks,
    ::testing::Values(MaskCase{"plain", kEmpty, HOMEdgeShape::kOutline, 1.0f, 0.0f, true, kOutline4},
                      // Below 1 the granularity is 1.
                      MaskCase{"fine", kEmpty, HOMEdgeShape::kOutline, 0.5f, 0.0f, false, kOutline4},
                      MaskCase{"coarse",
                               kEmpty,
                               HOMEdgeShape::kOutline,
                               3.0f,
                               0.0f,
                               false,
                               {{0, 0}, {0, 3}, {0, 4}, {3, 4}, {4, 4}, {4, 1}, {4, 0}, {1, 0}}},
                      // The offset moves the rectangle outwards.
                      MaskCase{"offset",
                               kEmpty,
                               HOMEdgeShape::kOutline,
                               2.0f,
                               1.0f,
                               false,
                               {{-1, -1},
                                {-1, 1},
                                {-1, 3},
                                {-1, 5},
                                {1, 5},
                                {3, 5},
                                {5, 5},
                                {5, 3},
                                {5, 1},
                                {5, -1},
                                {3, -1},
                                {1, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Line, EdgeShapeMasks,
    ::testing::Values(
        // Left column, bottom row, right column upwards, top row leftwards.
        MaskCase{"block",
                 kBlock,
                 HOMEdgeShape::kLine,
                 1.0f,
                 0.0f,
                 false,
                 {{1, 1}, {1, 2}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}},
        MaskCase{"fine",
                 kBlock,
                 HOMEdgeShape::kLine,
                 0.25f,
                 0.0f,
                 false,
                 {{1, 1}, {1, 2}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}},
        // Each point halfway to the sample before its hit.
        MaskCase{"interpolated",
                 kBlock,
                 HOMEdgeShape::kLine,
                 1.0f,
                 0.0f,
                 true,
                 {{0.5f, 1}, {0.5f, 2}, {1.5f, 2.5f}, {2.5f, 2}, {2.5f, 1}, {1.5f, 0.5f}}},
        // A positive offset moves the rows' points inwards, upper rows down and lower rows up.
        MaskCase{
            "offset",
            {"........", "..####..", ".######.", ".######.", ".######.", ".######.", "..####..", "........"},
            HOMEdgeShape::kLine,
            1.0f,
            1.0f,
            false,
            {{3, 2},
             {2, 3},
             {2, 4},
             {2, 5},
             {2, 4},
             {3, 5},
             {4, 5},
             {4, 5},
             {5, 4},
             {5, 5},
             {5, 4},
             {5, 3},
             {4, 2},
             {4, 2}}},
        // Nothing visible: the rectangle's outline.
        MaskCase{"transparent", kEmpty, HOMEdgeShape::kLine, 1.0f, 0.0f, true, kOutline4}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Edge, EdgeShapeMasks,
    ::testing::Values(
        // Traced from the first set cell of the middle row, counter-clockwise, until it comes back
        // near the start twice in a row.
        MaskCase{"block",
                 kBlock,
                 HOMEdgeShape::kEdge,
                 1.0f,
                 0.0f,
                 false,
                 {{1, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {2, 2}}},
        MaskCase{
            "single", {"....", "....", "..#.", "...."}, HOMEdgeShape::kEdge, 1.0f, 0.0f, false, {{2, 2}}},
        MaskCase{"transparent", kEmpty, HOMEdgeShape::kEdge, 1.0f, 0.0f, false, {}},
        // Nothing in the middle row or below it: the scan wraps round to the top rows.
        MaskCase{"wrapped",
                 {"......", ".###..", "..##..", "......", "......", "......"},
                 HOMEdgeShape::kEdge,
                 1.0f,
                 0.0f,
                 false,
                 {{1, 1}, {2, 2}, {3, 2}, {3, 1}, {2, 1}, {1, 1}}},
        // A ring with a separate speck: the trace keeps to the contour it started on.
        MaskCase{
            "ring",
            {"........", ".#####..", ".#...#..", ".#...#.#", ".#####..", "........", "........", "........"},
            HOMEdgeShape::kEdge,
            1.0f,
            0.0f,
            false,
            {{1, 4},
             {2, 4},
             {3, 4},
             {4, 4},
             {5, 4},
             {5, 3},
             {5, 2},
             {5, 1},
             {4, 1},
             {3, 1},
             {2, 1},
             {1, 1},
             {1, 2}}},
        // Pushed out from the centre (2, 2) by one pixel; the centre itself stays.
        MaskCase{"offset",
                 {"....", ".#..", "..#.", "...."},
                 HOMEdgeShape::kEdge,
                 1.0f,
                 1.0f,
                 false,
                 {{2, 2}, {kOut, kOut}, {2, 2}, {kOut, kOut}, {2, 2}, {kOut, kOut}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rays of a 400 x 400 screen over a square of pixels 100..299: at granularity 90 the rays run up, left,
// down and right in steps of 90 pixels.
struct RayCase {
    const char* name;
    int type;
    float offset;
    bool interpolate;
    Points expected;
};

class RadialSquare : public ::testing::TestWithParam<RayCase> {
protected:
    void TearDown() override { screen::ResetScreenValues(); }
};

class SquareSource : public hom::HOMShapeSource {
public:
    bool HitTest(const math::Vec2& point) override {
        const float x = point.x * 400.0f, y = point.y * 400.0f;
        return x >= 100.0f && x < 300.0f && y >= 100.0f && y < 300.0f;
    }
    math::Vec2 GetPos() const override { return {0.0f, 0.0f}; }
    math::Vec2 GetSize() const override { return {1.0f, 1.0f}; }
};

TEST_P(RadialSquare, RaysStopAtTheFirstSampleOutside) {
    const RayCase& c = GetParam();
    screen::SetScreenSize(400, 400);
    SquareSource source;
    HOMEdgeShape shape;
    shape.Build(source, 90.0f, c.offset, c.interpolate, c.type);
    // The directions come from the engine's fast sine: a fraction of a pixel off.
    ExpectPoints(InPixels(shape), c.expected, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Rays, RadialSquare,
    ::testing::Values(
        RayCase{"plain", HOMEdgeShape::kRadial, 0.0f, false, {{200, 20}, {20, 200}, {200, 380}, {380, 200}}},
        RayCase{"reversed",
                HOMEdgeShape::kRadialRev,
                0.0f,
                false,
                {{200, 20}, {20, 200}, {200, 380}, {380, 200}}},
        RayCase{"interpolated",
                HOMEdgeShape::kRadial,
                0.0f,
                true,
                {{200, 65}, {65, 200}, {200, 335}, {335, 200}}},
        RayCase{
            "offset", HOMEdgeShape::kRadial, 10.0f, false, {{200, 10}, {10, 200}, {200, 390}, {390, 200}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdgeShape, RadialGranularityBelowOneEndsWithOneRayPerDegree) {
    screen::SetScreenSize(64, 64);
    for (const float granularity : {0.5f, 0.0f, -3.0f}) {
        MaskSource source(std::vector<std::string>(64, std::string(64, '#')));
        HOMEdgeShape shape;
        shape.Build(source, granularity, 0.0f, true, HOMEdgeShape::kRadial);
        EXPECT_EQ(shape.GetPoints().size(), 360u) << granularity;
        // Each ray marches at most one screen in pixel steps.
        EXPECT_LE(source.tests, 360L * 65L) << granularity;
    }
    screen::ResetScreenValues();
}

TEST(EdgeShape, EdgeTestsOnlyTheCellsItsTraceVisits) {
    // A filled disc of radius 40 on a 96 x 96 grid: its contour runs through some 250 cells.
    constexpr int kSide = 96;
    std::vector<std::string> rows(kSide, std::string(kSide, '.'));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if ((x - 48) * (x - 48) + (y - 48) * (y - 48) <= 40 * 40)
                rows[size_t(y)][size_t(x)] = '#';
    screen::SetScreenSize(kSide, kSide);
    MaskSource source(rows);
    HOMEdgeShape shape;
    shape.Build(source, 1.0f, 0.0f, false, HOMEdgeShape::kEdge);
    screen::ResetScreenValues();
    ASSERT_GT(shape.GetPoints().size(), 200u);
    for (const math::Vec2& p : shape.GetPoints()) {
        const int x = int(std::lround(p.x * kSide)), y = int(std::lround(p.y * kSide));
        const int d = (x - 48) * (x - 48) + (y - 48) * (y - 48);
        EXPECT_TRUE(d <= 40 * 40 && d > 38 * 38) << x << ", " << y << " is not on the rim";
    }
    // A hit test per cell of the grid would make 9216: an item's edge would cost a test per pixel.
    EXPECT_LT(source.tests, kSide * kSide / 4);
}

TEST(EdgeShape, TypeNamesIgnoreCaseAndUnknownNamesAreLines) {
    const std::vector<std::pair<std::string, int>> cases = {{"line", HOMEdgeShape::kLine},
                                                            {"EDGE", HOMEdgeShape::kEdge},
                                                            {"Radial", HOMEdgeShape::kRadial},
                                                            {"radial_REV", HOMEdgeShape::kRadialRev},
                                                            {"outline", HOMEdgeShape::kOutline},
                                                            {"circle", HOMEdgeShape::kLine},
                                                            {"", HOMEdgeShape::kLine}};
    for (const auto& [name, type] : cases)
        EXPECT_EQ(HOMEdgeShape::TypeFromName(name), type) << name;
}

TEST(EdgeShape, RectanglesAlwaysGiveTheirOutlineAndRandomPointsComeFromTheList) {
    screen::SetScreenSize(4, 4);
    HOMEdgeShape shape;
    EXPECT_EQ(shape.RandomPoint(), math::Vec2(0.0f, 0.0f));
    shape.BuildForRect({0.5f, 0.25f}, {1.0f, 1.0f}, 1.0f, 0.0f, false, HOMEdgeShape::kRadial);
    ExpectPoints(InPixels(shape), kOutline4);
    for (int i = 0; i < 20; ++i) {
        const math::Vec2 p = shape.RandomPoint();
        EXPECT_NE(std::find(shape.GetPoints().begin(), shape.GetPoints().end(), p), shape.GetPoints().end());
    }
    // A new build starts from an empty list.
    shape.BuildForRect({0.0f, 0.0f}, {0.0f, 0.0f}, 1.0f, 0.0f, false, HOMEdgeShape::kOutline);
    EXPECT_TRUE(shape.GetPoints().empty());
    screen::ResetScreenValues();
}

} // namespace
