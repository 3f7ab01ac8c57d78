// Water: grid set-up and its log, heights and disturbances, the integer ripple step and its clock, the
// mesh's refraction and shading, and the picture through the 16-bit cache on OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/image_test_files.h"
#include "scene/vfx_water.h"
#include "vfx_test_support.h"

using namespace vfx_test;

namespace {

class Water : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (g)
            dir = std::make_unique<ScratchDir>();
    }
    void TearDown() override {
        dir.reset();
        GlTest::TearDown();
    }
    std::unique_ptr<ScratchDir> dir;
};

TEST(WaterGrid, SetUpHeightsAndTheRippleStep) {
    screen::ResetScreenValues();
    LogCapture log;
    vfx::VFXWater water({0, 0}, {1, 1});
    ASSERT_TRUE(water.Create(64, 48, "none.png"));
    EXPECT_FLOAT_EQ(water.cellWidth, 0.015625f);
    EXPECT_NEAR(water.cellHeight, 0.0208333f, 1e-6);
    const auto r = water.VisibleRange({0, 0});
    EXPECT_EQ(r.x0, 1);
    EXPECT_EQ(r.x1, 62);
    EXPECT_EQ(r.y0, 1);
    EXPECT_EQ(r.y1, 46);
    EXPECT_EQ(water.vertices.size(), size_t(62 * 46));
    EXPECT_EQ(water.indexCount, 61 * 45 * 6);
    // The set-up steps are logged in order.
    const char* steps[] = {"    Grid reset",
                           "    Ground Cleared",
                           "    Background texture none.png",
                           "    cache Cleared",
                           "    Extents calculated : 62x46",
                           "    Index buffer setup"};
    int last = -1;
    for (const char* s : steps) {
        const int at = log.IndexOf(s);
        EXPECT_GT(at, last) << s;
        last = at;
    }

    // Heights are capped, never negative, and the border and ground never move.
    const std::tuple<int, int, int, int> sets[] = {{10, 10, 200, 75}, {10, 11, -5, 0}, {10, 0, 50, 0},
                                                   {0, 10, 50, 0},    {47, 10, 50, 0}, {10, 63, 50, 0}};
    for (const auto& [row, col, value, expected] : sets) {
        water.SetHeight(row, value, col);
        EXPECT_EQ(water.Height(row, col), expected) << row << "," << col;
    }
    water.ground[size_t(20 + 64 * 20)] = 1;
    water.SetHeight(20, 40, 20);
    EXPECT_EQ(water.Height(20, 20), 0);
    water.Disturb({-0.5f, 0.5f}, 50.0f); // outside: ignored
    water.Disturb({0.5f, 1.5f}, 50.0f);
    water.Disturb({30.0f / 64 + 0.001f, 20.0f / 48 + 0.001f}, 1e30f); // cell (20, 30), capped
    EXPECT_EQ(water.Height(20, 30), 75);

    // One step from a single raised cell: 37 in the four neighbours, 0 in the cell; the old heights
    // become the previous ones.
    water.SetHeight(10, 0, 10);
    water.Step({0, 0});
    EXPECT_EQ(water.Height(19, 30), 37);
    EXPECT_EQ(water.Height(21, 30), 37);
    EXPECT_EQ(water.Height(20, 29), 37);
    EXPECT_EQ(water.Height(20, 31), 37);
    EXPECT_EQ(water.Height(20, 30), 0);
    EXPECT_EQ(water.PreviousHeight(20, 30), 75);
    EXPECT_EQ(water.Height(19, 29), 0);

    // Ripples die down by the damping and the still border.
    const auto energy = [&] {
        int sum = 0;
        for (int row = 0; row < 48; ++row)
            for (int col = 0; col < 64; ++col)
                sum += std::abs(water.Height(row, col));
        return sum;
    };
    for (int i = 0; i < 10; ++i)
        water.Step({0, 0});
    const int early = energy();
    for (int i = 0; i < 2000; ++i)
        water.Step({0, 0});
    EXPECT_LT(energy(), early / 4);
}

TEST(WaterGrid, EveryCellFollowsTheRecurrenceAndGroundAnywhereInARowStaysPut) {
    screen::ResetScreenValues();
    // Odd widths, so rows end in cells after the last whole group of four; ground alone, in runs and
    // at the rows' ends.
    for (const auto& [columns, rows] : {std::pair{37, 23}, std::pair{64, 48}, std::pair{6, 5}}) {
        SCOPED_TRACE(columns);
        vfx::VFXWater water({0, 0}, {1, 1});
        ASSERT_TRUE(water.Create(columns, rows, ""));
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col)
                water.ground[size_t(col + columns * row)] =
                    (row * 7 + col * 3) % 11 == 0 || col == columns - 2;
        std::vector<int32_t> cur(size_t(columns) * size_t(rows)), prev(cur.size());
        for (int i = 0; i < 30; ++i)
            water.SetHeight(1 + (i * 5) % (rows - 2), 75, 1 + (i * 13) % (columns - 2));
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col) {
                cur[size_t(col + columns * row)] = water.Height(row, col);
                prev[size_t(col + columns * row)] = water.PreviousHeight(row, col);
            }
        const auto r = water.VisibleRange({0, 0});
        for (int step = 0; step < 40; ++step) {
            for (int row = r.y0; row < r.y1; ++row)
                for (int col = r.x0; col < r.x1; ++col) {
                    const size_t k = size_t(col + columns * row);
                    int32_t h =
                        ((cur[k - size_t(columns)] + cur[k + size_t(columns)] + cur[k - 1] + cur[k + 1]) >>
                         1) -
                        prev[k];
                    h -= h >> 6;
                    if (!water.ground[k])
                        prev[k] = h;
                }
            cur.swap(prev);
            water.Step({0, 0});
            for (int row = 0; row < rows; ++row)
                for (int col = 0; col < columns; ++col)
                    ASSERT_EQ(water.Height(row, col), cur[size_t(col + columns * row)])
                        << "step " << step << " at " << row << "," << col;
        }
    }
}
TEST(WaterGrid, StepsThirtyTimesASecondAtMostOncePerTick) {
    screen::ResetScreenValues();
    LogCapture log;
    const std::pair<float, std::vector<bool>> cases[] = {
        {1.0f / 60.0f, {false, false, true, false, false, true}},
        {0.05f, {true, true, true}},
        {1.0f, {true, true}},
    };
    for (const auto& [dt, expected] : cases) {
        vfx::VFXWater water({0, 0}, {1, 1});
        ASSERT_TRUE(water.Create(16, 16, "none.png"));
        for (size_t i = 0; i < expected.size(); ++i) {
            water.SetHeight(8, 75, 8);
            const int before = water.Height(8, 8);
            water.Tick(dt, {0, 0});
            EXPECT_EQ(water.Height(8, 8) != before, expected[i]) << dt << " tick " << i;
        }
    }
}

TEST(WaterGrid, BadSizesAreRefusedAndDoNothing) {
    screen::ResetScreenValues();
    LogCapture log;
    for (auto [cols, rows, w] : {std::tuple{0, 10, 1.0f}, {10, -3, 1.0f}, {2, 10, 1.0f}, {10, 10, 0.0f}}) {
        vfx::VFXWater water({0, 0}, {w, 1.0f});
        EXPECT_FALSE(water.Create(cols, rows, "none.png"));
        water.Disturb({0.5f, 0.5f}, 10.0f);
        water.Tick(1.0f, {0, 0});
        water.Render({0, 0}, 1.0f);
        water.RenderDebug({0, 0}, 1.0f);
        EXPECT_FALSE(water.UpdateCache({0, 0}));
    }
    EXPECT_EQ(log.Count("Unable to make water of "), 4);
    graphics_test::Lines().clear();
    { vfx::VFXWater water({0, 0}, {1, 1}); }
    const char* erasing[] = {
        "   Erasing grid",        "   Erasing last grid",    "   Erasing Ground-definition",
        "   Erasing Index Array", "   Erasing Vertex Array", "   Erasing Texture Cache"};
    int last = -1;
    for (const char* s : erasing) {
        const int at = log.IndexOf(s);
        EXPECT_GT(at, last) << s;
        last = at;
    }
}

TEST(WaterGrid, MeshRefractsAndShadesBySlopes) {
    screen::ResetScreenValues();
    LogCapture log;
    vfx::VFXWater water({0, 0}, {0.5f, 0.5f});
    ASSERT_TRUE(water.Create(32, 24, "none.png"));
    water.cacheWidth = 1024; // as the renderer would give
    water.cacheHeight = 1024;
    water.SetHeight(5, 20, 4); // left of the vertex at (row 5, column 5)
    water.ground[size_t(7 + 32 * 7)] = 1;
    ASSERT_EQ(water.BuildMesh({0, 0}), int(water.vertices.size()));
    const int w = water.visibleColumns;
    const auto vertexOf = [&](int row, int col) { return water.vertices[size_t((row - 1) * w + (col - 1))]; };
    const gfx::Vertex flat = vertexOf(3, 3);
    const float x = 0.5f / 32 * 2;
    EXPECT_FLOAT_EQ(flat.x, x * 1024);
    EXPECT_FLOAT_EQ(flat.u, x * 1024 / 1024);
    EXPECT_EQ(flat.color, 0xFFC8C8C8u);
    const gfx::Vertex sloped = vertexOf(5, 5); // sx = 20
    EXPECT_NEAR(sloped.u - 0.5f / 32 * 4, 20 * 0.1f / 32, 1e-6);
    EXPECT_EQ(sloped.color, 0xFFDCDCDCu);
    EXPECT_EQ(vertexOf(7, 7).color, 0u); // ground is transparent
    // Far off, the mesh window moves back inside the grid and every vertex is still built.
    EXPECT_EQ(water.BuildMesh({5.0f, 5.0f}), int(water.vertices.size()));
}

TEST(WaterGrid, VisibleCellsCountFromThePositionAgainstTheOffset) {
    screen::ResetScreenValues();
    LogCapture log;
    // A pond over the lower half of a scrolled room: its first rows are on the screen.
    vfx::VFXWater water({1.2f, 0.5f}, {2.0f, 0.5f});
    ASSERT_TRUE(water.Create(200, 50, "none.png"));
    const auto r = water.VisibleRange({1.0f, 0.0f}); // the screen starts 0.2 before the pond
    EXPECT_EQ(r.y0, 1);
    EXPECT_EQ(r.y1, 48);
    EXPECT_EQ(r.x0, 1);
    EXPECT_EQ(r.x1, int((1.0f - 1.2f + 1.1f) / 0.01f));
    // Scrolled on by 1.5: the pond's first cells have left the screen.
    const auto on = water.VisibleRange({2.5f, 0.0f});
    EXPECT_EQ(on.x0, int((2.5f - 1.2f - 0.05f) / 0.01f));
    EXPECT_EQ(on.x1, 198);
    // The mesh window is what a screen holds, wherever the pond lies at the start.
    EXPECT_EQ(water.visibleColumns, 110 - 1 + 1);
    EXPECT_EQ(water.visibleRows, 48);
}

TEST_F(Water, BackgroundThroughTheSixteenBitCacheRipplesUnderTheMesh) {
    VFX_REQUIRE_GL(g);
    std::vector<uint32_t> picture(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture[size_t(y * 64 + x)] = x < 32 ? (y < 24 ? 0xFFFF0000u : 0xFF0000FFu) : 0xFF00FF00u;
    dir->WriteBytes("pool.png", imagetest::PngArgb(64, 48, picture));
    // The background is drawn 1:1 from the screen's corner, repeated.
    vfx::VFXWater water({0, 0}, {1, 1});
    ASSERT_TRUE(water.Create(64, 48, "pool.png"));
    ASSERT_NE(water.cache, nullptr);
    EXPECT_EQ(water.cache->GetWidth(), 1024);
    EXPECT_EQ(water.cache->GetFormat(), 16);
    EXPECT_NE(water.cache->GetLabel().find("vfx_water : 156 (vfx::VFXWater::Create)"), std::string::npos);
    for (int row = 30; row < 48; ++row)
        for (int col = 0; col < 64; ++col)
            water.ground[size_t(col + 64 * row)] = 1;
    const auto frame = [&] {
        return Frame(
            [&] {
                ASSERT_TRUE(water.UpdateCache({0, 0}));
                water.EndCache();
                water.Render({0, 0}, 1.0f);
            },
            0xFFFFFFFFu);
    };
    auto px = frame();
    // Upright and unmirrored: the picture's parts land where they are in the file (a 64 x 48 picture
    // spans 64 x 48 pixels of the screen), shaded to 200/255 of each colour.
    EXPECT_NEAR(Red(At(px, 20, 10)), 200, 8);
    EXPECT_NEAR(Blue(At(px, 20, 40)), 200, 8);
    EXPECT_NEAR(Green(At(px, 50, 10)), 200, 8);
    // Ground rows draw nothing: the frame's white shows.
    EXPECT_EQ(At(px, 300, 700), 0xFFFFFFFFu);

    // A ripple shifts what the mesh shows and shades it.
    const uint32_t calm = At(px, 200, 200);
    water.Disturb({200.0f / 1024, 200.0f / 768}, 75.0f);
    water.Step({0, 0});
    water.Step({0, 0});
    px = frame();
    EXPECT_NE(At(px, 200, 200), calm);
}

TEST_F(Water, LargeGridsAreDrawnInBandsOfSixteenBitIndices) {
    VFX_REQUIRE_GL(g);
    dir->WriteBytes("white.png", imagetest::PngArgb(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
    vfx::VFXWater water({0, 0}, {1, 1});
    ASSERT_TRUE(water.Create(300, 240, "white.png"));
    ASSERT_GT(water.vertices.size(), size_t(65536));
    const auto px = Frame(
        [&] {
            ASSERT_TRUE(water.UpdateCache({0, 0}));
            water.EndCache();
            water.Render({0, 0}, 1.0f);
        },
        0xFF000000u);
    // Top and bottom of the mesh both drawn (shaded white).
    EXPECT_NEAR(Red(At(px, 500, 20)), 200, 8);
    EXPECT_NEAR(Red(At(px, 500, 740)), 200, 8);
}

} // namespace
