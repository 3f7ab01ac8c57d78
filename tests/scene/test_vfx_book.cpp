// The page turn: target sizes, the turn's clock, the fold geometry, and its pictures on OpenGL (pages
// upright, the flap mirrored, the halves in place, and a lost device skipping a snapshot).
#include <gtest/gtest.h>

#include <cmath>

#include "scene/vfx_book.h"
#include "scene/vfx_common.h"
#include "vfx_test_support.h"

using namespace vfx_test;

TEST(VfxNextPowerOfTwo, SizesEveryTarget) {
    const std::pair<int, int> cases[] = {{-5, 2},
                                         {0, 2},
                                         {1, 2},
                                         {2, 2},
                                         {3, 4},
                                         {614, 1024},
                                         {1024, 1024},
                                         {1025, 2048},
                                         {1 << 30, 1 << 30},
                                         {(1 << 30) + 1, 0},
                                         {0x7FFFFFFF, 0}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(vfx::NextPowerOfTwo(n), expected) << n;
}

TEST(VfxBookClock, HurryStopAndRestart) {
    vfx::VFXBook book;
    EXPECT_FALSE(book.IsTurning());
    book.Tick(1.0f); // idle: nothing moves
    EXPECT_FLOAT_EQ(book.counter.remaining, -1.0f);

    book.StartTurn(2.0f, 0);
    book.Tick(1.0f);
    book.Hurry(); // at progress 0.5 the rest plays five times faster
    EXPECT_FLOAT_EQ(book.counter.duration, 0.4f);
    EXPECT_FLOAT_EQ(book.counter.remaining, 0.2f);
    EXPECT_FLOAT_EQ(book.counter.GetProgress(), 0.5f);
    book.Hurry(); // once per turn
    EXPECT_FLOAT_EQ(book.counter.duration, 0.4f);
    book.Tick(0.15f);
    EXPECT_TRUE(book.IsTurning());
    book.Tick(0.1f);
    EXPECT_FALSE(book.IsTurning());

    book.StartTurn(2.0f, 1); // a new turn may be hurried again
    EXPECT_FALSE(book.hurried);
    book.Hurry();
    EXPECT_FLOAT_EQ(book.counter.duration, 0.4f);
    EXPECT_FLOAT_EQ(book.counter.remaining, 0.4f);

    book.StartTurn(2.0f, 0);
    book.Stop();
    book.Tick(0.0f); // whatever dt is
    EXPECT_FALSE(book.IsTurning());
}

TEST(VfxBookFold, CornerAndPolygonsAtTheEndsOfATurn) {
    screen::ResetScreenValues();
    vfx::VFXBook book; // 0.6 x 0.75 at (0.1, 0.1): spine at 0.4
    const float invH = 1.0f / 768.0f;

    book.StartTurn(1.0f, 0); // t = 0
    auto f = book.ComputeFold(0);
    EXPECT_NEAR(f.corner.x, 0.1f, 1e-5);
    EXPECT_NEAR(f.corner.y, 0.1f + invH, 1e-6);
    // The flap covers the left half (to within two pixels: the corner starts a pixel below the top, which
    // tilts the fold a little): it reaches the outer corners of the left page.
    float minX = 1, maxX = 0, maxY = 0;
    for (const auto& p : f.flap) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 0.1f, 2.0f / 1024);
    EXPECT_NEAR(maxX, 0.4f, 2.0f / 1024);
    EXPECT_NEAR(maxY, 0.85f, 1.0f / 768);
    // The fold runs through the spine: the flat part is the right page.
    ASSERT_GE(f.flat.size(), 3u);
    for (const auto& p : f.flat)
        EXPECT_GE(p.x, 0.4f - 1.0f / 1024);

    book.counter.remaining = -0.5f; // t = 1
    f = book.ComputeFold(0);
    EXPECT_NEAR(f.corner.x, 0.7f, 1e-5);
    // The flap is a sliver at the top edge; the flat part covers the right half.
    for (const auto& p : f.flap)
        EXPECT_NEAR(p.y, 0.1f, 2.0f / 768) << p.x;
    bool hasBottomRight = false;
    for (const auto& p : f.flat)
        hasBottomRight |= std::fabs(p.x - 0.7f) < 1e-5f && std::fabs(p.y - 0.85f) < 1e-5f;
    EXPECT_TRUE(hasBottomRight);

    // Through a whole turn in both directions the corner stays on the page, below its top edge and
    // within half a page of the spine's top.
    for (int dir = 0; dir < 2; ++dir) {
        for (int i = 0; i <= 50; ++i) {
            book.counter.remaining = 1.0f - float(i) / 50.0f;
            const math::Vec2 k = book.ComputeFold(dir).corner;
            EXPECT_GE(k.y, 0.1f + invH - 1e-6f);
            EXPECT_LE((k - math::Vec2(0.4f, 0.1f)).Length(), 0.3f + 1e-5f);
        }
    }
}

namespace {

// A spread of four coloured quarters: left page red over green, right page blue over yellow (or the
// colours given).
class QuarterPage : public vfx::VFXBookObj {
public:
    QuarterPage(math::Vec2 p, math::Vec2 s, uint32_t tl, uint32_t bl, uint32_t tr, uint32_t br)
        : pos(p), size(s), colours{tl, bl, tr, br} {}
    void Draw(const math::Vec2& offset) override {
        ++draws;
        Graphics* g = Graphics::Instance();
        const math::Vec2 half = size * 0.5f;
        const math::Vec2 corners[4] = {pos, pos + math::Vec2(0, half.y), pos + math::Vec2(half.x, 0),
                                       pos + half};
        for (int i = 0; i < 4; ++i) {
            gfx::Vertex v[6];
            gfx::BuildQuad(corners[i] - offset, half, {0, 0}, {1, 1}, colours[i], v);
            g->SetTexture(0, nullptr);
            g->DrawPrimitive(v, 6, gfx::kTriangleList);
        }
    }
    math::Vec2 GetPos() override { return pos; }
    math::Vec2 GetSize() override { return size; }
    math::Vec2 pos, size;
    uint32_t colours[4];
    int draws = 0;
};

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kYellow = 0xFFFFFF00u;
constexpr uint32_t kCyan = 0xFF00FFFFu, kMagenta = 0xFFFF00FFu, kWhite = 0xFFFFFFFFu, kGrey = 0xFF808080u;

class BookPixels : public GlTest {
protected:
    // A 512 x 384 spread at (256, 192): front is red/green | blue/yellow, back cyan/magenta | white/grey.
    void Prepare(vfx::VFXBook& book) {
        screen::values.pixelSnap = true;
        QuarterPage front({0.25f, 0.25f}, {0.5f, 0.5f}, kRed, kGreen, kBlue, kYellow);
        QuarterPage back({0.25f, 0.25f}, {0.5f, 0.5f}, kCyan, kMagenta, kWhite, kGrey);
        book.SetupFromObject(front);
        ASSERT_NE(book.frontPage, nullptr);
        ASSERT_TRUE(g->BeginScene());
        book.RenderToFrontPage(front);
        book.RenderToBackPage(back);
        g->EndScene();
    }
};

TEST_F(BookPixels, TargetsAreSizedAndLabelledFromThePage) {
    VFX_REQUIRE_GL(g);
    vfx::VFXBook book;
    book.Setup({0.1f, 0.1f}, {0.6f, 0.75f});
    ASSERT_NE(book.frontPage, nullptr);
    ASSERT_NE(book.backPage, nullptr);
    EXPECT_EQ(book.frontPage->GetWidth(), 1024);
    EXPECT_EQ(book.frontPage->GetHeight(), 1024);
    EXPECT_FLOAT_EQ(book.texScale.x, 0.6f);
    EXPECT_FLOAT_EQ(book.texScale.y, 0.5625f);
    EXPECT_NE(book.frontPage->GetLabel().find("vfx_book : 114 (vfx::VFXBook::Setup)"), std::string::npos);
    EXPECT_NE(book.backPage->GetLabel().find("vfx_book : 115 (vfx::VFXBook::Setup)"), std::string::npos);

    // Setting up again hands the old targets back first; an empty page gets none and draws nothing.
    const size_t used = g->renderTargetPool->Used().size();
    book.Setup({0.1f, 0.1f}, {0.5f, 0.5f});
    EXPECT_EQ(g->renderTargetPool->Used().size(), used);
    LogCapture log;
    book.Setup({0.1f, 0.1f}, {0.0f, 0.5f});
    EXPECT_EQ(book.frontPage, nullptr);
    EXPECT_EQ(g->renderTargetPool->Used().size(), used - 2);
    EXPECT_TRUE(log.Contains("Unable to set up a page turn of size 0 x 0.5"));
    const auto px = Frame([&] { book.Render({0, 0}, 1.0f); }, kGrey);
    EXPECT_EQ(At(px, 512, 384), kGrey);
}

TEST_F(BookPixels, ForwardTurnShowsTheBackPageThenTheFrontPagesRightHalf) {
    VFX_REQUIRE_GL(g);
    vfx::VFXBook book;
    Prepare(book);
    // Start: the whole back page, its left half as the flap, upright (top colours on top).
    book.StartTurn(1.0f, 0);
    auto px = Frame([&] { book.Render({0, 0}, 1.0f); });
    EXPECT_EQ(At(px, 300, 200), kCyan);
    EXPECT_EQ(At(px, 300, 570), kMagenta);
    EXPECT_EQ(At(px, 700, 200), kWhite);
    EXPECT_EQ(At(px, 700, 570), kGrey);

    // Half way the flat rest of the front page shows in place near the outer edge, the back page's
    // right half stays under the spine side.
    book.Tick(0.5f);
    px = Frame([&] { book.Render({0, 0}, 1.0f); });
    EXPECT_EQ(At(px, 760, 560), kYellow);
    EXPECT_EQ(At(px, 200, 560), 0xFF000000u); // the left page has turned away: what is beneath shows

    // End: the front page's right half covers the right side; the left side is the owner's.
    book.Tick(0.6f);
    EXPECT_FALSE(book.IsTurning());
    px = Frame([&] { book.Render({0, 0}, 1.0f); });
    EXPECT_EQ(At(px, 520, 200), kBlue);
    EXPECT_EQ(At(px, 760, 570), kYellow);
    EXPECT_EQ(At(px, 300, 300), 0xFF000000u);
    // The spread is placed where the page was: nothing outside it.
    EXPECT_EQ(At(px, 770, 300), 0xFF000000u);
    EXPECT_EQ(At(px, 700, 577), 0xFF000000u);
}

TEST_F(BookPixels, BackwardTurnIsTheMirrorImageAndLeavesCullingOn) {
    VFX_REQUIRE_GL(g);
    vfx::VFXBook book;
    Prepare(book);
    book.StartTurn(1.0f, 1);
    auto px = Frame([&] { book.Render({0, 0}, 1.0f); });
    // Start: the whole front page.
    EXPECT_EQ(At(px, 300, 200), kRed);
    EXPECT_EQ(At(px, 300, 570), kGreen);
    EXPECT_EQ(At(px, 700, 200), kBlue);
    EXPECT_EQ(At(px, 700, 570), kYellow);
    EXPECT_EQ(g->renderStateCache[gfx::kRsCull], 1u);

    book.Stop();
    book.Tick(0.0f);
    px = Frame([&] { book.Render({0, 0}, 1.0f); });
    // End: the back page's left half covers the left side, the right side is the owner's.
    EXPECT_EQ(At(px, 300, 200), kCyan);
    EXPECT_EQ(At(px, 300, 570), kMagenta);
    EXPECT_EQ(At(px, 700, 300), 0xFF000000u);
}

TEST_F(BookPixels, RenderPlacesTheBookByOffsetAndScale) {
    VFX_REQUIRE_GL(g);
    vfx::VFXBook book;
    Prepare(book);
    book.StartTurn(1.0f, 0); // the whole back page
    const auto px = Frame([&] { book.Render({0.25f, 0.25f}, 0.5f); });
    // The spread now starts at the screen's corner at half size.
    EXPECT_EQ(At(px, 10, 10), kCyan);
    EXPECT_EQ(At(px, 250, 180), kGrey);
    EXPECT_EQ(At(px, 260, 100), 0xFF000000u);
    EXPECT_FLOAT_EQ(book.position.x, 0.25f); // restored
    EXPECT_FLOAT_EQ(book.size.x, 0.5f);
}

TEST_F(BookPixels, SnapshotDuringDeviceLossIsSkippedAndTheNextOneWorks) {
    VFX_REQUIRE_GL(g);
    vfx::VFXBook book;
    QuarterPage page({0.25f, 0.25f}, {0.5f, 0.5f}, kRed, kGreen, kBlue, kYellow);
    book.SetupFromObject(page);
    LoseDevice();
    book.RenderToFrontPage(page); // refused by the lost device: skipped
    EXPECT_EQ(page.draws, 0);
    ResetDevice();
    ASSERT_TRUE(g->BeginScene());
    book.RenderToFrontPage(page);
    book.RenderToBackPage(page);
    g->EndScene();
    EXPECT_EQ(page.draws, 2);
    book.StartTurn(1.0f, 1);
    auto px = Frame([&] { book.Render({0, 0}, 1.0f); });
    EXPECT_EQ(At(px, 300, 200), kRed);
    // Lost in the middle of the turn: the snapshots are gone, so the book draws nothing until new ones.
    LoseDevice();
    ResetDevice();
    px = Frame([&] { book.Render({0, 0}, 1.0f); }, kGrey);
    EXPECT_EQ(At(px, 300, 200), kGrey);
}

} // namespace
