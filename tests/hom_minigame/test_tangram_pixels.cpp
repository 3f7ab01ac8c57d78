// A tangram on the OpenGL renderer: the outline's free elements in grey, a piece in its own colour; the
// piece snapped onto the outline, turned, and the outline elements it covers drawn in the covered colour.
#include <gtest/gtest.h>

#include "../ui/ui_test_support.h"
#include "test_tangram_fixture.h"

using namespace tangram_test;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGrey = 0xFF646464u;
constexpr uint32_t kPiece = 0xFF3C0064u;
constexpr uint32_t kCovered = 0xFFFF8080u;

class TangramPixels : public TangramFixture {
protected:
    void SetUp() override {
        TangramFixture::SetUp();
        g = renderer.Make();
        if (g == nullptr) {
            return;
        }
        // White shapes, so that each draws in the colour it is given: a square and a 2:1 bar.
        ui_test::WriteSolidTga("square.tga", 64, 64, 0xFFFFFFFFu);
        ui_test::WriteSolidTga("bar.tga", 128, 64, 0xFFFFFFFFu);
    }
    void TearDown() override {
        room.reset();
        renderer.Drop();
        g = nullptr;
        TangramFixture::TearDown();
    }
    std::vector<uint32_t> Frame() {
        return ui_test::DrawFrame(g, [&] { room->Render(math::Vec2(0.0f, 0.0f), 1.0f); });
    }
    static uint32_t Pixel(const std::vector<uint32_t>& px, const math::Vec2& p) {
        return px[size_t(p.y * 768.0f) * 1024 + size_t(p.x * 1024.0f)];
    }
    ui_test::OwnRenderer renderer;
    Dx8Graphics* g = nullptr;
};

TEST_F(TangramPixels, APieceSnapsOntoTheOutlineAndCoversItsElements) {
    UI_REQUIRE_GL(g);
    hom::HOMTangramGrid grid;
    // A bar of period 2 and a square, in 4 steps.
    LoadGrid(grid, R"(TangramGrid = { RotationCount = 4,
        ElementBases = { { Image = "square.tga", RotationCount = 1 }, { Image = "bar.tga", RotationCount = 2 } },
        Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, Displacements = {} } } })");
    ASSERT_TRUE(grid.GetBase(1)->image.HasImage());
    const float barW = 128.0f / 1024.0f;
    const float barH = 64.0f / 768.0f;

    // The outline: an upright bar with a square below its left half, and a lone square to the right.
    auto* outline = MakeSet<hom::HOMTangramOutline>(grid);
    const math::Vec2 barAt(0.4f, 0.4f);
    const math::Vec2 squareAt(0.4f - barW * 0.25f, 0.4f + barH);
    const math::Vec2 loneAt(0.7f, 0.4f);
    outline->AddElement(At(grid.GetBase(1), barAt.x, barAt.y));
    outline->AddElement(At(grid.GetBase(0), squareAt.x, squareAt.y));
    outline->AddElement(At(grid.GetBase(0), loneAt.x, loneAt.y));
    outline->RecomputeBounds();

    // The piece: the same bar and square, turned half a turn (the bar looks the same, the square sits
    // above its right half), lying elsewhere.
    auto* piece = MakeSet<hom::HOMTangramPiece>(grid);
    piece->AddElement(At(grid.GetBase(1), 0.4f, 0.75f));
    piece->AddElement(At(grid.GetBase(0), 0.4f - barW * 0.25f, 0.75f + barH));
    piece->RecomputeBounds();
    piece->SetRotation(2);
    const math::Vec2 pieceBar = piece->GetElement(0)->position;
    const math::Vec2 pieceSquare = piece->GetElement(1)->position;
    EXPECT_NEAR(pieceSquare.y, pieceBar.y - barH, 1e-5f);

    auto px = Frame();
    EXPECT_EQ(Pixel(px, barAt), kGrey);
    EXPECT_EQ(Pixel(px, squareAt), kGrey);
    EXPECT_EQ(Pixel(px, loneAt), kGrey);
    EXPECT_EQ(Pixel(px, pieceBar + math::Vec2(barW * 0.4f, 0.0f)), kPiece);
    EXPECT_EQ(Pixel(px, pieceSquare), kPiece);
    EXPECT_EQ(Pixel(px, pieceBar + math::Vec2(-barW * 0.25f, -barH * 0.75f)), kBlack);

    // Turned back upright and dropped a little off the outline: it snaps exactly onto it.
    piece->SetRotation(0);
    piece->SetPos(piece->GetPos(true) + (barAt - piece->GetElement(0)->position) + math::Vec2(0.02f, -0.02f),
                  true);
    ASSERT_TRUE(outline->TrySnapPiece(*piece));
    EXPECT_NEAR(piece->GetElement(1)->position.x, squareAt.x, 1e-6f);
    EXPECT_FALSE(outline->IsComplete());
    px = Frame();
    EXPECT_EQ(Pixel(px, barAt), kPiece);
    EXPECT_EQ(Pixel(px, squareAt), kPiece);
    EXPECT_EQ(Pixel(px, loneAt), kGrey);
    // A pixel just outside the bar's right end, where the dropped piece reached before it snapped.
    EXPECT_EQ(Pixel(px, barAt + math::Vec2(barW * 0.5f + 0.01f, 0.0f)), kBlack);

    // Without the piece in front, the covered outline elements show their colour.
    piece->SetVisible(false);
    px = Frame();
    EXPECT_EQ(Pixel(px, barAt), kCovered);
    EXPECT_EQ(Pixel(px, squareAt), kCovered);
    EXPECT_EQ(Pixel(px, loneAt), kGrey);
}

} // namespace
