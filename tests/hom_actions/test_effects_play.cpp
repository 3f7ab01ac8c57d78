// The sample effects in the running game: every record of infos/effects.lua started by name over an item of
// the booking hall, drawn in the game's two passes until the timed ones are over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "cutscene/video.h"
#include "foundation/console.h"
#include "game/morv_game_state.h"
#include "game/morv_sys_opt.h"
#include "hom/actions/hom_effect_kinds.h"
#include "hom/actions/hom_effects.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class SampleEffects : public harness::InGameTest {
protected:
    bool Running(const hom::HOMEffect* effect) const {
        for (const auto& held : hom::HOMEffectManager::Instance().GetEffects())
            if (held.get() == effect)
                return true;
        return false;
    }
};

TEST_F(SampleEffects, EveryKindRunsOverAnItemAndTheTimedOnesEnd) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    hom::HOMItem* bell = room->items.FindByName("rm002_bell");
    ASSERT_NE(bell, nullptr);
    hom::HOMEffectManager& manager = hom::HOMEffectManager::Instance();
    const size_t before = manager.GetEffects().size();

    struct Started {
        std::string spec;
        hom::HOMEffect* effect;
    };
    const std::vector<std::string> specs = {"vfx_glint",
                                            "vfx_hint",
                                            "vfx_sparks",
                                            "vfx_twinkle",
                                            "vfx_spinner",
                                            "vfx_clip",
                                            "vfx_rim_burst[type[radial];granularity[6]]",
                                            "vfx_rim[type[edge]]",
                                            "vfx_found_text[Found!]"};
    std::vector<Started> started;
    for (size_t i = 0; i < specs.size(); ++i) {
        hom::HOMEffect* effect =
            manager.CreateEffect(specs[i], bell->GetPos(true), bell->size, true, i % 2 ? 1 : -1, bell);
        ASSERT_NE(effect, nullptr) << specs[i];
        EXPECT_FALSE(effect->finished) << specs[i] << " failed to start";
        started.push_back({specs[i], effect});
    }
    EXPECT_EQ(manager.GetEffects().size(), before + specs.size());
    // The rim traced the bell's visible pixels.
    for (const Started& s : started) {
        if (auto* edge = dynamic_cast<hom::HOMEffectEdge*>(s.effect)) {
            EXPECT_FALSE(edge->GetShape().GetPoints().empty()) << s.spec;
        }
    }
    auto* video = dynamic_cast<hom::HOMEffectVideo*>(started[5].effect);
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->GetVideo(), nullptr);
    EXPECT_GT(video->GetVideo()->GetLastFrame(), 15) << "1.5 s at 15 frames a second";

    // The clip follows the renderer's clock: watch its frames while it runs.
    int shown = 0;
    for (int i = 0; i < 270 && Running(video); ++i) {
        harness->Frames(1);
        if (Running(video))
            shown = std::max(shown, video->GetVideo()->GetFrame());
    }
    EXPECT_GT(shown, 0);
    // Every sample effect is timed or ends by itself: within four and a half seconds all are gone.
    harness->Frames(270);
    for (const Started& s : started)
        EXPECT_FALSE(Running(s.effect)) << s.spec;
    EXPECT_EQ(harness::AppHarness::Count(harness->LogText(), "Unable to load part2d effect"), 0u);
    EXPECT_EQ(harness::AppHarness::Count(harness->LogText(), "Edge shape"), 0u);
}

} // namespace
