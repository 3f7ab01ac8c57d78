// The blur backdrop on OpenGL: an overlay's dark blur captures the state's room through its scene passes
// and draws it, blurred, tinted and upright, over the room; the frame matches its golden checksum.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_overlay_effects.h"
#include "room_fx_test_support.h"
#include "scene/vfx_blur.h"

namespace {

using namespace room_fx_test;

// The framework state whose scene the blur captures.
class SceneState : public rooms_test::TestState {
public:
    static void MakeCurrent(HOMGameState* state) { current = state; }
};

class OverlayBlurPictureTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteRooms({{"r", "", ""}});
        room = std::make_unique<hom::HOMRoom>();
        ASSERT_TRUE(room->Load("r"));
        state = std::make_unique<SceneState>();
        state->SetRoom(room.get());
        SceneState::MakeCurrent(state.get());
    }
    void TearDown() override {
        SceneState::MakeCurrent(nullptr);
        if (state)
            state->SetRoom(nullptr);
        state.reset();
        room.reset();
        PictureFixture::TearDown();
    }

    std::unique_ptr<hom::HOMRoom> room;
    std::unique_ptr<SceneState> state;
};

TEST_F(OverlayBlurPictureTest, ADarkBlurShowsTheRoomBlurredTintedAndUpright) {
    // Red over blue, the boundary across the middle of the screen.
    AddBand(room.get(), 0, 0, 1024, 768, kRed, kBlue);
    hom::HOMOverlay overlay("dark", nullptr);
    overlay.Open(std::string(), "darkblur");
    auto* blur = dynamic_cast<hom::HOMBlurEffect*>(overlay.effect.get());
    ASSERT_NE(blur, nullptr);
    overlay.Tick(0.0f);
    overlay.Tick(1.0f);
    ASSERT_NE(blur->blur, nullptr);
    ASSERT_FALSE(blur->blur->needsCapture);
    ASSERT_FLOAT_EQ(blur->alpha, 0.67f);

    const std::vector<uint32_t> px = Frame([&] {
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        overlay.RenderEffect(math::Vec2(0.0f, 0.0f), 1.0f);
    });
    // Away from the boundary: a third of the room and two thirds of its half-bright copy.
    const uint32_t top = At(px, 512, 100);
    const uint32_t bottom = At(px, 512, 700);
    EXPECT_NEAR(Red(top), 170, 6);
    EXPECT_LT(Blue(top), 10);
    EXPECT_NEAR(Blue(bottom), 170, 6);
    EXPECT_LT(Red(bottom), 10);
    // At the boundary the copy is blurred: some of each colour on both sides.
    const uint32_t above = At(px, 512, 380);
    const uint32_t below = At(px, 512, 388);
    EXPECT_GT(Blue(above), 10);
    EXPECT_GT(Red(below), 10);
    ExpectGolden("overlay_darkblur", px);
}

// The shadow stretches its picture from a little above and left of the overlay to a little past its size.
TEST_F(OverlayBlurPictureTest, TheShadowFramesTheOverlayWithItsPicture) {
    AddBand(room.get(), 0, 0, 1024, 768, kRed, kRed);
    WriteSolidTga("ui_img/shade.tga", 8, 8, 0x80000000u);
    hom::HOMOverlay overlay("framed", nullptr);
    overlay.position = math::Vec2(0.25f, 0.25f);
    overlay.size = math::Vec2(0.5f, 0.5f);
    overlay.Open(std::string(), "shadow[ui_img/shade.tga]");
    ASSERT_NE(dynamic_cast<hom::HOMShadowEffect*>(overlay.effect.get()), nullptr);
    const std::vector<uint32_t> px = Frame([&] {
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        overlay.RenderEffect(math::Vec2(0.0f, 0.0f), 1.0f);
    });
    // Covered from (0.225, 0.225) to (0.825, 0.825) of the screen: half of the red is left there.
    EXPECT_NEAR(Red(At(px, 240, 180)), 127, 4);
    EXPECT_NEAR(Red(At(px, 840, 630)), 127, 4);
    EXPECT_EQ(Red(At(px, 220, 180)), 255);
    EXPECT_EQ(Red(At(px, 860, 650)), 255);

    // Without its picture it draws nothing.
    hom::HOMOverlay bare("bare", nullptr);
    bare.Open(std::string(), "shadow[ui_img/missing.tga]");
    ASSERT_NE(bare.effect, nullptr);
    EXPECT_FALSE(bare.effect->Render(math::Vec2(0.0f, 0.0f), 1.0f));
}

} // namespace
