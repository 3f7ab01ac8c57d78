// The sample effects in the running game: every record of infos/effects.lua started by name over an item of
// the booking hall, drawn in the game's two passes until the timed ones are over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_harness.h"
#include "cutscene/video.h"
#include "foundation/console.h"
#include "game/plain_game_state.h"
#include "game/plain_sys_opt.h"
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

class SampleEffects : public ::testing::Test {
protected:
    void SetUp() override {
        hooks = std::make_unique<PlainSysOpt>();
        hooks->Init();
    }
    void TearDown() override {
        harness.reset();
        hooks->Shutdown();
        hooks.reset();
        hom::HOMRoomPool::ResetForTests();
        hom::HOMPopupManager::ResetForTests();
        hom::HOMCursorManager::ResetForTests();
        hom::HOMEffectManager::ResetForTests();
    }
    static PlainGameState* Play() {
        return dynamic_cast<PlainGameState*>(gameflow::GameFlowManager::Instance().current);
    }
    hom::HOMRoom* EnterHall() {
        if (!harness->Start())
            return nullptr;
        ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
        ui::UIWidget* start = menu ? menu->FindChild("start_bg") : nullptr;
        if (!start)
            return nullptr;
        harness->MoveMouse(start->GetPos().x + start->GetSize().x * 0.5f,
                           start->GetPos().y + start->GetSize().y * 0.5f);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(1);
        harness->Button(0, false);
        for (int i = 0; i < 300 && (!Play() || gameflow::GameFlowManager::Instance().transitions.IsRunning());
             ++i)
            harness->Frames(1);
        if (!Play())
            return nullptr;
        console::Console::Instance().Execute("RequestRoomChange('rm002')");
        harness->Frames(2);
        for (int i = 0; i < 400 && Play()->GetWaitMode() != HOMGameState::kWaitNone; ++i)
            harness->Frames(1);
        return Play()->GetRoom();
    }
    bool Running(const hom::HOMEffect* effect) const {
        for (const auto& held : hom::HOMEffectManager::Instance().GetEffects())
            if (held.get() == effect)
                return true;
        return false;
    }

    std::unique_ptr<PlainSysOpt> hooks;
    std::unique_ptr<harness::AppHarness> harness = std::make_unique<harness::AppHarness>();
};

TEST_F(SampleEffects, EveryKindRunsOverAnItemAndTheTimedOnesEnd) {
    hom::HOMRoom* room = EnterHall();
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
