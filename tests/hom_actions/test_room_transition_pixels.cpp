// Room transitions on OpenGL: each captured picture of the old room is drawn upright (its top band at
// the top), at its place halfway through, and the whole frame matches its golden checksum.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/actions/hom_room_transition.h"
#include "room_fx_test_support.h"

namespace {

using namespace room_fx_test;

class RoomTransitionPictureTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteRooms({{"a", "", ""}, {"b", "", ""}});
        state = std::make_unique<rooms_test::TestState>();
        state->RequestRoomChange("a", -1.0f, false);
        state->Enter();
        ASSERT_NE(state->GetRoom(), nullptr);
        // The old room: red over blue, with a grey square at the top left.
        AddBand(state->GetRoom(), 0, 0, 1024, 768, kRed, kBlue);
        AddBand(state->GetRoom(), 0, 0, 64, 64, 0xFF808080u, 0xFF808080u);
    }
    void TearDown() override {
        in.reset();
        out.reset();
        state.reset();
        PictureFixture::TearDown();
    }
    // Makes the pair, lets the out-half go (the old room is captured), then enters the new room: green
    // over yellow.
    void Start(const TransitionInfo& record) {
        gameflow::GameTransition* a = nullptr;
        gameflow::GameTransition* b = nullptr;
        ASSERT_TRUE(hom::HOMRoomTransitionFactory::Instance().Create(&record, "a", "b", state.get(), a, b));
        out.reset(static_cast<hom::GameTransitionRoom*>(a));
        in.reset(static_cast<hom::GameTransitionRoom*>(b));
        out->Update(0.01f);
        out.reset();
        state->LoadRoom("b");
        ASSERT_NE(state->GetRoom(), nullptr);
        AddBand(state->GetRoom(), 0, 0, 1024, 768, kGreen, kYellow);
    }
    // The frame as the state draws it: the new room when the transition shows the scene, then the
    // transition's own pass.
    std::vector<uint32_t> Draw() {
        return Frame([&] {
            if (in->ShowsScene())
                state->GetRoom()->Render(math::Vec2(0.0f, 0.0f), 1.0f);
            in->RenderUnderUI();
        });
    }
    static TransitionInfo Record(const std::string& kind, const std::string& picture = std::string()) {
        TransitionInfo record;
        record.CustomTransitionName = kind;
        record.Duration = 1.0f;
        record.IntermediateSprite = picture;
        return record;
    }

    std::unique_ptr<rooms_test::TestState> state;
    std::unique_ptr<hom::GameTransitionRoom> out;
    std::unique_ptr<hom::GameTransitionRoom> in;
};

TEST_F(RoomTransitionPictureTest, TheCrossfadeFadesTheUprightOldRoomIntoTheNewOne) {
    const TransitionInfo record = Record("crossfade");
    Start(record);
    std::vector<uint32_t> px = Draw();
    EXPECT_EQ(At(px, 512, 100), kRed) << "the old room, upright, covers the new one at first";
    EXPECT_EQ(At(px, 512, 700), kBlue);
    EXPECT_EQ(At(px, 10, 10), 0xFF808080u);
    in->Update(1.5f);
    px = Draw();
    const uint32_t top = At(px, 512, 100);
    EXPECT_NEAR(Red(top), 128, 3);
    EXPECT_NEAR(Green(top), 127, 3);
    EXPECT_EQ(Blue(top), 0);
    const uint32_t bottom = At(px, 512, 700);
    EXPECT_NEAR(Red(bottom), 127, 3);
    EXPECT_NEAR(Blue(bottom), 128, 3);
    ExpectGolden("room_crossfade", px);
}

TEST_F(RoomTransitionPictureTest, ThePanSlidesTheOldRoomPastThePictureAndBringsTheNewRoomIn) {
    WriteSolidTga("img/gate.tga", 256, 768, kMagenta);
    const TransitionInfo record = Record("pan_left", "img/gate.tga");
    Start(record);
    auto* pan = static_cast<hom::GameTransitionPan*>(in.get());
    EXPECT_NEAR(pan->gap.x, 0.25f, 1e-6f);
    in->Update(0.25f); // takes the new room's target
    in->Update(0.25f); // draws the new room into it
    const std::vector<uint32_t> px = Draw();
    // Old room at -0.625 screens, the picture from 0.375, the new room from 0.625.
    EXPECT_EQ(At(px, 100, 100), kRed);
    EXPECT_EQ(At(px, 100, 700), kBlue);
    EXPECT_EQ(At(px, 500, 100), kMagenta);
    EXPECT_EQ(At(px, 800, 100), kGreen);
    EXPECT_EQ(At(px, 800, 700), kYellow);
    EXPECT_EQ(At(px, 650, 10), 0xFF00FF00u) << "the new room's own top left is at its left edge";
    ExpectGolden("room_pan_left", px);

    in->Update(0.6f);
    const std::vector<uint32_t> end = Draw();
    EXPECT_EQ(At(end, 0, 0), kGreen) << "at the end the new room lies exactly on the screen";
    EXPECT_EQ(At(end, 1023, 767), kYellow);
}

TEST_F(RoomTransitionPictureTest, TheSweepWipesTheUprightOldRoomAwayBehindASoftEdge) {
    const TransitionInfo record = Record("sweep_right");
    Start(record);
    in->Update(0.5f);
    const std::vector<uint32_t> px = Draw();
    // The edge is halfway: the new room shows on the left, the old one still whole at the right edge.
    EXPECT_EQ(At(px, 2, 100), kGreen);
    EXPECT_EQ(At(px, 2, 700), kYellow);
    // Next to the right edge the old room is all but opaque.
    EXPECT_GE(Red(At(px, 1022, 100)), 250);
    EXPECT_LE(Green(At(px, 1022, 100)), 5);
    EXPECT_GE(Blue(At(px, 1022, 700)), 250);
    EXPECT_LE(Red(At(px, 1022, 700)) + Green(At(px, 1022, 700)), 10);
    const uint32_t middle = At(px, 512, 100);
    EXPECT_NEAR(Red(middle), 127, 3);
    EXPECT_NEAR(Green(middle), 128, 3);
    ExpectGolden("room_sweep_right", px);
}

} // namespace
