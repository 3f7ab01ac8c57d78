// A close-up that is won hands its reward over in the reward box while it is still closing. The box
// stands over the room the close-up was opened from: the room is drawn behind it, not a black screen.
// CORVANE_KEEP_SCREENSHOTS=<folder> keeps the frame as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capturing_graphics.h"
#include "hom/actions/hom_reward_popup.h"
#include "hom/minigame/hom_minigame_base.h"
#include "in_game_fixture.h"

namespace {

class RewardOverRoom : public harness::InGameTest {};

TEST_F(RewardOverRoom, TheBoxOfAWonCloseupStandsOverTheRoom) {
    CapturingGraphics* graphics = nullptr;
    const bool started = harness->Start(CapturingOptions(graphics));
    if (!graphics) {
        if (std::getenv("CI"))
            FAIL() << "no OpenGL context in CI";
        GTEST_SKIP() << "no OpenGL context here";
    }
    ASSERT_TRUE(started);
    ASSERT_NE(EnterPlayAndRoom("rm002"), nullptr);
    hom::HOMMinigameOverlay* overlay = OpenMinigame("ho001a");
    hom::HOMMinigameBase* game = Game<hom::HOMMinigameBase>(overlay);
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(Play()->IsSceneVisible()) << "the close-up covers the room while it is played";

    game->Solve();
    hom::HOMRewardPopup& reward = hom::HOMRewardPopup::Instance();
    ASSERT_TRUE(harness->FramesUntil([&] { return reward.IsShowing(); }, 600));
    // The box settles.
    harness->Frames(60);
    ASSERT_TRUE(reward.IsShowing());
    EXPECT_TRUE(Play()->IsSceneVisible());

    if (const char* keep = std::getenv("CORVANE_KEEP_SCREENSHOTS"))
        graphics->keepAs = std::string(keep) + "/reward_over_room";
    graphics->capture = true;
    harness->Frames(1, 0.0f);
    ASSERT_FALSE(graphics->capture) << "no frame was drawn";
    const int mx = std::max(graphics->marginX, 0), my = std::max(graphics->marginY, 0);
    const int w = int(graphics->width), h = int(graphics->height);
    const int stride = w + 2 * mx;
    ASSERT_EQ(graphics->frame.size(), size_t(stride) * size_t(h + 2 * my));
    const auto at = [&](int x, int y) {
        return graphics->frame[size_t(my + y) * size_t(stride) + size_t(mx + x)] & 0xFFFFFFu;
    };
    // A band left of the box, below the journal's button and above the inventory bar: the dimmed room
    // shows there in many shades, a black screen in one.
    const uint32_t first = at(w * 13 / 100, h * 35 / 100);
    int differing = 0, total = 0;
    for (int y = h * 35 / 100; y < h * 70 / 100; ++y)
        for (int x = w * 13 / 100; x < w * 25 / 100; ++x, ++total)
            differing += at(x, y) != first;
    EXPECT_GT(differing, total / 10) << "nothing but one colour behind the box";
}

} // namespace
