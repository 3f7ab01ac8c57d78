// In full screen on a desktop wider than the design, the game's picture sits between black bars. The
// platform room scrolls wider than the screen; at the start of its scroll everything right of the screen
// lies under the right bar, which must hide it from the top of the screen to the bottom.
// CORVANE_KEEP_SCREENSHOTS=<folder> keeps the frame as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "capturing_graphics.h"
#include "game/morv_game_actions.h"
#include "gameflow/flow_test_support.h"
#include "graphics/dx8_graphics.h"
#include "hom/data/hom_game_rms.h"
#include "in_game_fixture.h"
#include "windowed_app.h"

namespace {

// The profile's integer that says the tutorial has been offered.
constexpr int kLetterboxTutorialStarted = 3;

class LetterboxBars : public harness::InGameTest {};

TEST_F(LetterboxBars, PlatformRoomLeavesTheBarsBlackInWideFullScreen) {
    CapturingGraphics* graphics = nullptr;
    const harness::AppHarness::Options options = CapturingOptions(graphics); // a 1920 x 1080 desktop
    const bool started = harness->Start(options);
    if (!graphics) {
        if (std::getenv("CI"))
            FAIL() << "no OpenGL context in CI";
        GTEST_SKIP() << "no OpenGL context here";
    }
    ASSERT_TRUE(started);
    ASSERT_NE(HOMGameRMS::Instance(), nullptr);
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    HOMGameRMS::Instance()->SetProfileInt(kLetterboxTutorialStarted, 1);
    HOMGameRMS::Instance()->SetProfileInt(morv_profile::kInventoryShown, 1);
    HOMProfileData::Instance().GetCurrent()->currentSubGame->currentRoom = "rm001";
    EnterPlay();
    ASSERT_NE(Play(), nullptr);
    hom::HOMRoom* room = Play()->GetRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetName(), "rm001");
    ASSERT_GT(room->boundsMax.x, 1.0f) << "the room scrolls wider than the screen";

    // Into full screen as the settings' box puts the game there.
    harness->app->fullscreen = true;
    harness->handler->fullscreen = true;
    ASSERT_TRUE(harness->handler->GoFullscreen());
    harness->Frames(30);
    room->offset.x = 0.0f;
    harness->Frames(2);

    const int mx = graphics->marginX, my = std::max(graphics->marginY, 0);
    ASSERT_GT(mx, 0) << "a wide desktop leaves bars at the sides";
    const int designW = int(graphics->width), designH = int(graphics->height);
    const int screenW = designW + 2 * mx, screenH = designH + 2 * my;
    if (const char* keep = std::getenv("CORVANE_KEEP_SCREENSHOTS"))
        graphics->keepAs = std::string(keep) + "/letterbox_rm001";
    graphics->capture = true;
    harness->Frames(1, 0.0f);
    ASSERT_FALSE(graphics->capture) << "no frame was drawn";
    const std::vector<uint32_t>& frame = graphics->frame;
    ASSERT_EQ(frame.size(), size_t(screenW) * size_t(screenH));
    const auto at = [&](int x, int y) { return frame[size_t(y) * size_t(screenW) + size_t(x)] & 0xFFFFFFu; };

    // The room reaches the game area's right edge at the bottom (the rails), so there is something the
    // right bar has to hide.
    int drawnAtEdge = 0;
    for (int y = my + designH / 2; y < my + designH; ++y)
        drawnAtEdge += at(mx + designW - 1, y) != 0;
    EXPECT_GT(drawnAtEdge, 0) << "the room is not drawn up to the game area's right edge";

    // Every pixel outside the game area is black, the corners included.
    struct Bar {
        const char* name;
        int x0, y0, x1, y1;
    };
    const Bar bars[] = {{"left", 0, 0, mx, screenH},
                        {"right", mx + designW, 0, screenW, screenH},
                        {"top", mx, 0, mx + designW, my},
                        {"bottom", mx, my + designH, mx + designW, screenH}};
    for (const Bar& bar : bars) {
        int lit = 0, firstX = -1, firstY = -1;
        for (int y = bar.y0; y < bar.y1; ++y)
            for (int x = bar.x0; x < bar.x1; ++x)
                if (at(x, y) != 0 && lit++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(lit, 0) << "the " << bar.name << " bar shows the game, first at (" << firstX << ", "
                          << firstY << ")";
    }
}

} // namespace
