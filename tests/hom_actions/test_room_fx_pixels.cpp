// Room item effects on OpenGL: the blur, the water and the page flip draw their captured pictures
// upright, the light map multiplies the screen where the pointer is, and each frame matches its golden
// checksum.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hom/actions/hom_item_effect_kinds.h"
#include "hom/actions/hom_room_water.h"
#include "hom/rooms/kinds/hom_water_item.h"
#include "room_fx_test_support.h"
#include "scene/vfx_blur.h"

namespace {

using namespace room_fx_test;

// A band that counts its draws.
class CountingBand : public Band {
public:
    using Band::Band;
    // Counts a draw wherever it goes, into an effect's captured picture or onto the screen, and
    // passes it on so that the pixels still appear.
    void RenderImage(const math::Vec2& at, const math::Vec2& offset, float zoom) override {
        ++draws;
        Band::RenderImage(at, offset, zoom);
    }
    int draws = 0;
};

class RoomFxPictureTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so it has
        // to be tested here before the room is loaded.
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteRooms({{"r", "", ""}});
        room = std::make_unique<hom::HOMRoom>();
        ASSERT_TRUE(room->Load("r"));
    }
    // The room goes first, while the water table and the base fixture that its effects rely on are
    // still in place.
    void TearDown() override {
        room.reset();
        WaterData::ResetForTests();
        PictureFixture::TearDown();
    }
    // Names the band after the current item count, "band0" for the first, so that names stay
    // distinct. The depth is also set directly, since the tests depend on that exact value for the
    // order.
    CountingBand* AddCounting(int x, int y, int w, int h, uint32_t top, uint32_t bottom, int depth) {
        auto* band = new CountingBand(room.get(), top, bottom);
        band->Init("band" + std::to_string(room->items.Count()), "", x, y, w, h, depth, "");
        band->depth = depth;
        room->items.Add(band);
        return band;
    }
    // Renders one frame without moving time on, so a test can look at the same moment again.
    std::vector<uint32_t> Draw() {
        return Frame([&] { room->Render(math::Vec2(0.0f, 0.0f), 1.0f); });
    }

    std::unique_ptr<hom::HOMRoom> room;
};

TEST_F(RoomFxPictureTest, AFadedInBlurAloneShowsTheRoomUpright) {
    // Red above blue makes orientation visible: a capture drawn upside down would show blue at y =
    // 100.
    AddBand(room.get(), 0, 0, 1024, 768, kRed, kBlue);
    auto* blur = static_cast<hom::HOMItemEffectBlur*>(room->AddRoomEffect("blur[1]"));
    ASSERT_NE(blur, nullptr);
    ASSERT_NE(blur->blur, nullptr);
    EXPECT_FALSE(blur->blur->needsCapture) << "captured at its start";
    std::vector<uint32_t> px = Draw();
    EXPECT_EQ(At(px, 512, 100), kRed) << "at alpha 0 only the room shows";
    // Full strength, so that the room is no longer drawn under it.
    blur->maxAlpha = 1.0f;
    // 1.2 s is more than the 1 s that alpha needs to reach 1 at a rate of 1 per second.
    for (int i = 0; i < 12; ++i)
        room->Update(0.1f);
    // At full alpha the room itself is not drawn, so the pixels below can come from the captured
    // picture alone.
    EXPECT_FALSE(blur->ShowsRoom());
    px = Draw();
    const uint32_t top = At(px, 512, 100);
    const uint32_t bottom = At(px, 512, 700);
    EXPECT_GT(Red(top), 200);
    EXPECT_LT(Blue(top), 50);
    EXPECT_GT(Blue(bottom), 200);
    EXPECT_LT(Red(bottom), 50);
    ExpectGolden("room_blur", px);
}

TEST_F(RoomFxPictureTest, WaterShowsTheItemsBehindItUprightAndDrawsTheOnesInFront) {
    Write("infos/water.lua", "Water = { { Name = 'pool', Width = 20, Height = 20, ColorR = 1, ColorG = 1, "
                             "ColorB = 1 } }");
    WaterData::ResetForTests();
    // Depth 15 puts this band behind the water at 10, and depth 5 puts the next one in front. Just
    // the band behind belongs in the water's picture.
    CountingBand* back = AddCounting(0, 0, 1024, 768, kRed, kBlue, 15);
    CountingBand* front = AddCounting(100, 300, 64, 64, kGreen, kGreen, 5);
    // The test adds no effect itself: putting the water item into the room starts one, and the
    // last Init argument names its style, "pool".
    auto* water = new hom::HOMWaterItem(room.get());
    water->Init("pool", "", 0, 0, 1024, 768, 10, "pool");
    room->items.Add(water);
    // The items were added in the order back, front, water; sorting brings them into depth order
    // before the capture and the drawing.
    room->SortItems(true);
    auto* effect = static_cast<hom::HOMItemEffectWater*>(room->FindRoomEffect("water", nullptr));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(static_cast<hom::HOMWaterController*>(effect->GetEffectObject())->depth, 10);

    // This step captures the back band, its one draw. The later frame must not draw it again, or
    // it would show beside its own reflection in the water's picture.
    room->Update(0.05f);
    EXPECT_TRUE(effect->captured);
    EXPECT_EQ(back->draws, 1) << "into the water's picture";
    EXPECT_EQ(front->draws, 0);
    const std::vector<uint32_t> px = Draw();
    EXPECT_EQ(back->draws, 1) << "the item behind the water is seen only through it";
    EXPECT_EQ(front->draws, 1);
    const uint32_t top = At(px, 512, 100);
    const uint32_t bottom = At(px, 512, 700);
    EXPECT_GT(Red(top), 100);
    EXPECT_LT(Blue(top), 30);
    EXPECT_GT(Blue(bottom), 100);
    EXPECT_LT(Red(bottom), 30);
    // The point lies inside the front band, which covers 100 to 164 by 300 to 364. It is drawn
    // straight to the screen, so the colour must match exactly.
    EXPECT_EQ(At(px, 130, 330), kGreen);
    ExpectGolden("room_water", px);
}

TEST_F(RoomFxPictureTest, APageTurnsFromTheUprightOldLookToTheNewOne) {
    AddBand(room.get(), 0, 0, 1024, 768, 0xFF202020u, 0xFF202020u);
    // The page covers x 256 to 768 and y 192 to 576, so its fold is at x = 512 and its colours
    // change at y = 384. The old look is red over blue, the new one green over yellow.
    hom::HOMItem* page = AddBand(room.get(), 256, 192, 512, 384, kRed, kBlue, 0, "page");
    // Added after the page and lying over its left half, this patch must stay visible on top of
    // the turning page.
    AddBand(room.get(), 300, 220, 32, 32, kMagenta, kMagenta);
    auto* flip = static_cast<hom::HOMItemEffectPageFlip*>(room->AddRoomEffect("pageflip[page;new]"));
    ASSERT_NE(flip, nullptr);
    ASSERT_NE(flip->pageFlip, nullptr);
    EXPECT_EQ(static_cast<Band*>(page)->top, kGreen) << "the item has its new look at once";
    room->Update(0.01f);
    std::vector<uint32_t> px = Draw();
    EXPECT_EQ(At(px, 400, 250), kGreen) << "the new look from the first frame on";
    EXPECT_EQ(At(px, 310, 230), kMagenta);
    // Halfway the old look, upright, still lies on the right half under the turning leaf.
    room->Update(0.5f);
    px = Draw();
    // At 0.51 s of a 1 s turn, the two points right of the fold show the old red above the old
    // blue, while the third, left of it, shows the new yellow.
    EXPECT_EQ(At(px, 530, 300), kRed);
    EXPECT_EQ(At(px, 600, 500), kBlue);
    EXPECT_EQ(At(px, 400, 500), kYellow);
    ExpectGolden("room_pageflip", px);
    // Together the steps come to more than the 1 s of the turn; the short one after this gives the
    // room a chance to remove the ended effect.
    room->Update(0.6f);
    room->Update(0.01f);
    EXPECT_TRUE(room->GetRoomEffects().empty());
    px = Draw();
    EXPECT_EQ(At(px, 700, 250), kGreen) << "the new look once the page has turned";
    EXPECT_EQ(At(px, 700, 500), kYellow);
}

// The tea room's calendar from the built sample pictures (its leaves lettered in English), turned by the
// effect string its click runs: halfway, the old leaf's red month band is still at its top on the right half.
TEST_F(RoomFxPictureTest, TheSampleCalendarTurnsWithItsOldLeafUpright) {
    const std::filesystem::path built = std::filesystem::path(ENGINE_BINARY_DIR) / "content";
    std::filesystem::create_directories("rm004");
    for (const auto& [from, name] :
         {std::pair{"rm004/wall.png", "wall.png"}, std::pair{"english/rm004_calendar.png", "calendar.png"},
          std::pair{"english/rm004_calendar_next.png", "calendar_next.png"}}) {
        // Needs the sample pictures to have been built. A missing one fails here by name and not
        // later as an unexplained pixel.
        ASSERT_TRUE(std::filesystem::exists(built / from)) << from;
        // Each picture is copied to two places because the layers name it plainly, as in
        // 'calendar.png', while the effect string uses a path under rm004.
        std::filesystem::copy_file(built / from, std::filesystem::path("rooms") / name);
        std::filesystem::copy_file(built / from, std::filesystem::path("rm004") / name);
    }
    WriteRooms({{"tea",
                 "Layers = {\n"
                 "  { Name = 'rm004_wall', Image = 'wall.png', X = 0, Y = 0, Width = 1024, Height = 768,"
                 "    ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },\n"
                 "  { Name = 'rm004_calendar', Image = 'calendar.png', X = 450, Y = 212, Width = 110,"
                 "    Height = 150, ImageWidth = 110, ImageHeight = 150, LayerID = 60 },\n"
                 "}\n",
                 ""}});
    hom::HOMRoom tea;
    ASSERT_TRUE(tea.Load("tea"));
    ASSERT_NE(tea.AddRoomEffect("pageflip[rm004_calendar,rm004/calendar_next.png]"), nullptr);
    tea.Update(0.5f);
    ASSERT_FALSE(tea.GetRoomEffects().empty());
    const std::vector<uint32_t> px = Frame([&] { tea.Render(math::Vec2(0.0f, 0.0f), 1.0f); });
    // The calendar spans 450 to 560 by 212 to 362. Both points are right of its middle at x = 505,
    // one 30 pixels below the top edge and one 6 above the bottom edge.
    const uint32_t band = At(px, 550, 242);
    const uint32_t margin = At(px, 550, 356);
    // Compares red with green because pale paper is bright in both; a high red value alone would
    // not tell the band from the paper.
    EXPECT_GT(Red(band), Green(band) + 60) << "the month band at the top";
    EXPECT_GT(Green(margin), 200) << "the leaf's pale foot at the bottom";
    ExpectGolden("room_calendar_halfway", px);
}

TEST_F(RoomFxPictureTest, TheLightMapBrightensTheScreenUnderThePointerOnly) {
    WriteSolidTga("decals/lamp.tga", 128, 128, 0xFFFFFFFFu);
    AddBand(room.get(), 0, 0, 1024, 768, 0xFFC0C0C0u, 0xFFC0C0C0u);
    // The pointer is at pixel 512 by about 154. The dark point at y = 614 is its mirror image from
    // the bottom edge, so a light map drawn upside down would fail both checks.
    MoveMouse(0.5f, 0.2f);
    ASSERT_NE(room->AddRoomEffect("lighting[decals/lamp.tga]"), nullptr);
    room->Update(0.05f);
    const std::vector<uint32_t> px = Draw();
    const uint32_t lit = At(px, 512, 154);
    const uint32_t dark = At(px, 512, 614);
    EXPECT_GT(Red(lit), 150);
    EXPECT_LT(Red(dark), 40);
    // At the light's height but far to the left, which shows that the light is a spot and not a
    // bright strip.
    EXPECT_LT(Red(At(px, 100, 154)), 40);
    ExpectGolden("room_lighting", px);
}

} // namespace
