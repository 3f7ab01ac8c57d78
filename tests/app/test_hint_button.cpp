// The game screen's hint button in the running sample game: the meter and its profile integers, the
// refill and its announcement, the flight of the sparkles and the ring, and what a click on the button
// does in a room with and without something to hint.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/in_game_fixture.h"
#include "audio/audio_manager.h"
#include "foundation/console.h"
#include "game/morv_app.h"
#include "game/morv_game_settings.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "game/morv_room.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "scene/part2d.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress.h"
#include "ui/ui_widget.h"

namespace {

class HintButtonTest : public harness::InGameTest {
protected:
    static MORVHintController* Hint() { return MORVGameUI::Instance().GetHintController(); }
    static float Meter() { return Hint()->GetProgress()->GetProgress(); }
    static math::Vec2 ButtonCentre() {
        ui::UIWidget* button = Hint()->GetButton();
        return button->GetPos() + button->GetSize() * 0.5f;
    }
    // Fills the meter and presses the button once it shows charged; a failure where it does not.
    ::testing::AssertionResult PressCharged() {
        Hint()->GetProgress()->SetProgress(1.0f);
        harness->Frames(2);
        if (!Hint()->IsCharged())
            return ::testing::AssertionFailure() << "the filled meter does not show charged";
        Click(ButtonCentre(), 0, 1);
        return ::testing::AssertionSuccess();
    }
    // Into the room with the game screen's bars in place and a hint controller to drive.
    void EnterAs(const std::string& player) {
        ASSERT_NE(EnterRoomAsPlayer("rm001", player), nullptr);
        harness->Frames(40);
        ASSERT_NE(Hint(), nullptr);
        ASSERT_NE(Hint()->GetButton(), nullptr);
        ASSERT_NE(Hint()->GetProgress(), nullptr);
    }
    // How often the sound waits to be played.
    static int Pending(const std::string& sound) {
        audio::AudioManager& audio = audio::AudioManager::Instance();
        audio::MusicSource* source = audio.GetSource();
        if (!source || source->SoundName(source->SoundIndex(sound)) != sound)
            return -1;
        return audio.GetSounds()[size_t(source->SoundIndex(sound))].pending;
    }
};

struct ProfileCase {
    const char* name;
    int gamesStarted;
    int chargedInt;
    int percent;
    float meter;
    bool chargedAtReset;
    int percentAfterTick;
};

class HintProfile : public HintButtonTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(HintProfile, EnteringTheScreenRestoresTheMeterFromTheProfile) {
    const ProfileCase& c = GetParam();
    EnterAs("wren");
    MORVSetProfileInt(MORVHintController::kProfileGamesStarted, c.gamesStarted);
    MORVSetProfileInt(MORVHintController::kProfileHintCharged, c.chargedInt);
    MORVSetProfileInt(MORVHintController::kProfileHintPercent, c.percent);
    // What entering the game screen does.
    MORVGameUI::Instance().Reset();
    Hint()->SyncFromProfile();
    EXPECT_NEAR(Meter(), c.meter, 1e-5f);
    EXPECT_EQ(Hint()->IsCharged(), c.chargedAtReset);
    EXPECT_EQ(Hint()->GetState(), MORVHintController::kIdle);
    Hint()->Tick(0.0f);
    EXPECT_EQ(MORVGetProfileInt(MORVHintController::kProfileHintPercent), c.percentAfterTick);
    const bool full = c.meter >= 1.0f;
    EXPECT_EQ(Hint()->IsCharged(), full || c.chargedAtReset);
    // Greyed while it fills, yet it takes a press (which says so).
    EXPECT_TRUE(Hint()->GetButton()->enabled);
    EXPECT_EQ(Hint()->GetButton()->color == 0xFFFFFFFFu, full);
    EXPECT_EQ(Hint()->GetProgress()->visible, !full);
}

INSTANTIATE_TEST_SUITE_P(Cases, HintProfile,
                         ::testing::Values(ProfileCase{"FirstGameStartsFull", 1, 0, 0, 1.0f, false, 100},
                                           ProfileCase{"LaterGameKeepsItsCharge", 4, 0, 40, 0.4f, false, 40},
                                           ProfileCase{"ChargedFlagFromTheProfile", 4, 1, 40, 0.4f, true, 40},
                                           ProfileCase{"FullChargeStaysFull", 4, 0, 100, 1.0f, false, 100},
                                           ProfileCase{"FirstGameWithTheFlag", 1, 2, 55, 1.0f, true, 100},
                                           ProfileCase{"OddPercentIsTruncated", 4, 0, 37, 0.37f, false, 37}),
                         [](const ::testing::TestParamInfo<ProfileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HintButtonTest, TheMeterRefillsOverFifteenSecondsAndOnlyARefillIsAnnounced) {
    EnterAs("wren");
    MORVHintController* hint = Hint();
    MORVGameUI::Instance().Reset();
    hint->Spend();
    hint->Tick(7.5f);
    EXPECT_NEAR(Meter(), 0.5f, 1e-4f);
    EXPECT_EQ(hint->GetButton()->color, 0xFF7F7F7Fu);
    EXPECT_TRUE(hint->GetProgress()->visible);
    hint->Tick(7.4f);
    EXPECT_LT(Meter(), 1.0f);
    EXPECT_FALSE(hint->IsCharged());
    // The first filling after entering the screen is silent.
    const int before = Pending("hint_available");
    ASSERT_GE(before, 0) << "the sound bank has no hint_available";
    hint->Tick(0.2f);
    EXPECT_TRUE(hint->IsCharged());
    EXPECT_TRUE(hint->GetButton()->enabled);
    EXPECT_EQ(hint->GetButton()->color, 0xFFFFFFFFu);
    EXPECT_FALSE(hint->GetProgress()->visible);
    EXPECT_EQ(Pending("hint_available"), before);
    ASSERT_NE(hint->GetRefill(), nullptr);
    EXPECT_EQ(hint->GetRefill()->GetLiveCount(), 0);
    EXPECT_EQ(MORVGetProfileInt(MORVHintController::kProfileHintPercent), 100);
    // A refill after a spent hint sounds and bursts from the meter.
    hint->Spend();
    hint->Tick(14.99f);
    EXPECT_EQ(Pending("hint_available"), before);
    hint->Tick(0.02f);
    EXPECT_EQ(Pending("hint_available"), before + 1);
    EXPECT_GT(hint->GetRefill()->GetLiveCount(), 0);
}

TEST_F(HintButtonTest, AnOpenPopupPausesTheMeter) {
    EnterAs("wren");
    Hint()->Spend();
    harness->Frames(30);
    const float meter = Meter();
    EXPECT_GT(meter, 0.0f);
    ASSERT_TRUE(hom::HOMPopupManager::Instance().OpenPopup("pause", true, 0));
    harness->Frames(60);
    EXPECT_FLOAT_EQ(Meter(), meter);
}

TEST_F(HintButtonTest, ADeveloperProfileRefillsAtOnce) {
    EnterAs(MORVApp::kCheatProfile);
    Hint()->Spend();
    harness->Frames(1);
    EXPECT_FLOAT_EQ(Meter(), 1.0f);
    EXPECT_TRUE(Hint()->IsCharged());
}

int arrivals = 0;
void CountArrival(MORVHintTarget&) {
    ++arrivals;
}

TEST_F(HintButtonTest, TheSparkFliesTwoUnitsASecondThenTheRingCirclesForFourSeconds) {
    EnterAs("wren");
    MORVHintController* hint = Hint();
    MORVGameUI::Instance().Reset();
    hint->GetProgress()->SetProgress(1.0f);
    const math::Vec2 start = ButtonCentre();
    auto target = std::make_unique<MORVHintTarget>();
    target->position = start - math::Vec2(0.5f, 0.0f);
    target->arrived = &CountArrival;
    arrivals = 0;
    hint->ShowHint(std::move(target));
    EXPECT_EQ(hint->GetState(), MORVHintController::kFlying);
    hint->Tick(0.2f);
    EXPECT_NEAR(hint->GetFlightPos().x, start.x - 0.4f, 1e-4f);
    EXPECT_EQ(hint->GetState(), MORVHintController::kFlying);
    EXPECT_GT(hint->GetTrail()->GetLiveCount(), 0);
    hint->Tick(0.04f);
    EXPECT_EQ(hint->GetState(), MORVHintController::kFlying);
    EXPECT_EQ(arrivals, 0);
    // 0.25 s in all: there.
    hint->Tick(0.02f);
    EXPECT_EQ(hint->GetState(), MORVHintController::kArrived);
    EXPECT_NEAR(hint->GetFlightPos().x, start.x - 0.5f, 1e-5f);
    EXPECT_EQ(arrivals, 1);
    ASSERT_TRUE(hint->GetCircle().IsRunning());
    EXPECT_NEAR(hint->GetCircle().centre.x, start.x - 0.5f, 1e-5f);
    EXPECT_TRUE(hint->IsBusy());
    // The meter waits while a hint shows.
    hint->Spend();
    hint->Tick(0.1f);
    EXPECT_NEAR(hint->GetCircle().radius, 0.002f + 0.04f, 1e-5f);
    EXPECT_GT(hint->GetRingSystem()->GetLiveCount(), 0);
    hint->Tick(3.8f);
    EXPECT_EQ(hint->GetState(), MORVHintController::kArrived);
    EXPECT_FLOAT_EQ(Meter(), 0.0f);
    hint->Tick(0.2f);
    EXPECT_FALSE(hint->GetCircle().IsRunning());
    EXPECT_EQ(hint->GetTarget(), nullptr);
    // The spark returns to the button, then the meter fills again.
    EXPECT_EQ(hint->GetState(), MORVHintController::kIdle);
    hint->Tick(0.05f);
    EXPECT_EQ(hint->GetState(), MORVHintController::kIdle);
    EXPECT_GT(Meter(), 0.0f);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(HintButtonTest, AHintDuringTheRingStopsItAndDropsTheNewTarget) {
    EnterAs("wren");
    MORVHintController* hint = Hint();
    MORVGameUI::Instance().Reset();
    hint->GetProgress()->SetProgress(1.0f);
    auto first = std::make_unique<MORVHintTarget>();
    first->position = ButtonCentre();
    hint->ShowHint(std::move(first));
    hint->Tick(0.01f);
    ASSERT_EQ(hint->GetState(), MORVHintController::kArrived);
    auto second = std::make_unique<MORVHintTarget>();
    second->position = math::Vec2(0.2f, 0.2f);
    hint->ShowHint(std::move(second));
    EXPECT_FALSE(hint->GetCircle().IsRunning());
    ASSERT_NE(hint->GetTarget(), nullptr);
    EXPECT_NE(hint->GetTarget()->position.x, 0.2f);
    hint->Tick(0.01f);
    EXPECT_EQ(hint->GetTarget(), nullptr);
    EXPECT_FALSE(hint->IsBusy());
}

TEST_F(HintButtonTest, AHintWhileTheMeterIsEmptyStartsNoFlight) {
    EnterAs("wren");
    MORVHintController* hint = Hint();
    MORVGameUI::Instance().Reset();
    hint->Spend();
    auto target = std::make_unique<MORVHintTarget>();
    target->position = math::Vec2(0.3f, 0.3f);
    hint->ShowHint(std::move(target));
    EXPECT_EQ(hint->GetState(), MORVHintController::kIdle);
    hint->Tick(0.01f);
    EXPECT_EQ(hint->GetTarget(), nullptr);
}

TEST_F(HintButtonTest, ClickingTheButtonFliesToAnItemAndSpendsTheMeter) {
    EnterAs("wren");
    MORVHintController* hint = Hint();
    ASSERT_TRUE(PressCharged());
    EXPECT_TRUE(hint->IsBusy());
    ASSERT_NE(hint->GetTarget(), nullptr);
    ASSERT_NE(hint->GetTarget()->item, nullptr);
    const hom::HOMItem* item = hint->GetTarget()->item;
    const math::Vec2 centre = item->GetPos(false) + item->size * 0.5f;
    EXPECT_NEAR(hint->GetTarget()->position.x, centre.x, 1e-5f);
    EXPECT_NEAR(hint->GetTarget()->position.y, centre.y, 1e-5f);
    EXPECT_FALSE(hint->IsCharged());
    EXPECT_FLOAT_EQ(Meter(), 0.0f);
    // Leaving the room calls the flight back.
    Play()->GetRoom()->Exit();
    EXPECT_EQ(hint->GetTarget(), nullptr);
}

// In the lost-property office and the van the hint rings a parcel still sealed, not only a line.
class HintParcels : public HintButtonTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HintParcels, TheButtonRingsASealedParcel) {
    ASSERT_NE(EnterRoomAsPlayer(GetParam(), "wren"), nullptr);
    HOMGameRMS::Instance()->SetKeywords("rm048_card_seen", false, nullptr, true);
    harness->Frames(40);
    MORVHintController* hint = Hint();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(PressCharged());
    ASSERT_NE(hint->GetTarget(), nullptr);
    ASSERT_NE(hint->GetTarget()->item, nullptr);
    const std::string parcel = hint->GetTarget()->item->name;
    EXPECT_EQ(parcel.rfind(std::string(GetParam()) + "_lp", 0), 0u) << parcel;
}

INSTANTIATE_TEST_SUITE_P(Rooms, HintParcels, ::testing::Values("rm048", "rm049"));

// A press while the meter fills, or while the last hint still shows, says the hint is filling up again
// and changes nothing else. It says so on its plate under the button, not on the line at the top.
TEST_F(HintButtonTest, APressWhileTheMeterFillsSaysSoAndChangesNothing) {
    EnterAs("wren");
    MORVHintController* hint = Hint();
    ui::UIWidget* note = MORVGameUI::Instance().GetRefillNote();
    ASSERT_NE(note, nullptr);
    ui::UIWidget* noteText = note->FindChild(MORVGameUI::kHintRefillText);
    ASSERT_NE(noteText, nullptr);
    hint->Spend();
    harness->Frames(30);
    ASSERT_FALSE(hint->IsCharged());
    MORVGameUI::Instance().ShowTooltip(std::string(), 0.1f, 100);
    EXPECT_FALSE(note->visible);
    const float meter = Meter();
    Click(ButtonCentre(), 0, 1);
    EXPECT_TRUE(note->visible);
    EXPECT_EQ(noteText->GetText(), MORVGameUI::kHintCharging);
    EXPECT_EQ(Tooltip(), "");
    EXPECT_FALSE(hint->IsBusy());
    EXPECT_EQ(hint->GetTarget(), nullptr);
    EXPECT_NEAR(Meter(), meter, 0.01f) << "neither spent nor filled by the press";
    // Its few seconds over, it goes.
    harness->Frames(int(MORVGameUI::kHintChargingSeconds * 60.0f) + 30);
    EXPECT_FALSE(note->visible);
    // Charged, a press hints; pressed again while its sparkles fly, it says the meter is filling.
    hint->GetProgress()->SetProgress(1.0f);
    harness->Frames(2);
    Click(ButtonCentre(), 0, 1);
    ASSERT_TRUE(hint->IsBusy());
    const hom::HOMItem* hinted = hint->GetTarget() ? hint->GetTarget()->item : nullptr;
    Click(ButtonCentre(), 0, 1);
    EXPECT_TRUE(note->visible);
    EXPECT_EQ(hint->GetTarget() ? hint->GetTarget()->item : nullptr, hinted);
}

// The plate saying the hint fills up again lies clear of the tutorial's word, wherever a step puts its
// frame, and of the goals drawer's title when the drawer is open: both stay readable beside it.
TEST_F(HintButtonTest, TheRefillNoteLiesClearOfTheTutorialsWordAndTheGoalsTitle) {
    EnterAs("wren");
    ui::UIWidget* note = MORVGameUI::Instance().GetRefillNote();
    ASSERT_NE(note, nullptr);
    auto overlaps = [](const ui::UIWidget* a, const ui::UIWidget* b) {
        const math::Vec2 a0 = a->GetPos(), a1 = a->GetPos() + a->GetSize();
        const math::Vec2 b0 = b->GetPos(), b1 = b->GetPos() + b->GetSize();
        return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
    };
    // The goals drawer open, at rest.
    MORVGameUI::Instance().ToggleGoals();
    harness->Frames(60);
    ui::UIWidget* goals = MORVGameUI::Instance().GetPanel()->FindChild("panel_goals");
    ui::UIWidget* title = goals ? goals->FindChild("goals_title") : nullptr;
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(goals->visible);
    Hint()->Spend();
    harness->Frames(2);
    Click(ButtonCentre(), 0, 1);
    ASSERT_TRUE(note->visible);
    EXPECT_FALSE(overlaps(note, title)) << "over the goals' title";
    EXPECT_FALSE(overlaps(note, goals)) << "over the goals drawer";
    // The tutorial's frame, on the room and over a close-up, at every place its steps give it.
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over ? "over" : "on the room");
        console::Console::Instance().Execute(std::string("Engine.OpenTutorial('TUT_HO_TXT', nil, ") +
                                             (over ? "true" : "false") + ")");
        harness->Frames(30);
        ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(over ? "tutorial_over" : "tutorial");
        ui::UIWidget* frame = panel ? panel->FindChild("main_panel") : nullptr;
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->visible);
        const math::Vec2 given = frame->GetPos();
        for (const float y : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f}) {
            frame->SetPos(math::Vec2(given.x, y));
            EXPECT_FALSE(overlaps(note, frame)) << "under the tutorial's frame at " << y;
        }
        frame->SetPos(given);
        Click(Centre(frame), 0, 30);
    }
}

// The room of the hinted thing is left while the ring circles it: the hint ends there, and nothing of it
// crosses the next room (the sparks once flew back from where the old room's thing had stood).
TEST_F(HintButtonTest, LeavingTheRoomDuringTheRingEndsTheHint) {
    EnterAs("wren");
    MORVHintController* hint = Hint();
    hom::HOMItem* note = Play()->GetRoom()->items.FindByName("rm001_note");
    ASSERT_NE(note, nullptr);
    hint->GetProgress()->SetProgress(1.0f);
    harness->Frames(1);
    Play()->GetRoom()->HintItem(note, 0);
    ASSERT_TRUE(harness->FramesUntil([&] { return hint->GetState() == MORVHintController::kArrived; }, 120));
    harness->Frames(10);
    ASSERT_TRUE(hint->GetCircle().IsRunning());
    console::Console::Instance().Execute("RequestRoomChange('rm002')");
    bool away = false;
    for (int i = 0; i < 400 && !(away && Play()->GetWaitMode() == HOMGameState::kWaitNone); ++i) {
        harness->Frames(1);
        away = away || Play()->GetRoom()->GetName() == "rm002";
        if (!away)
            continue;
        SCOPED_TRACE(i);
        ASSERT_EQ(hint->GetState(), MORVHintController::kIdle);
        ASSERT_EQ(hint->GetTarget(), nullptr);
        ASSERT_FALSE(hint->GetCircle().IsRunning());
        ASSERT_NEAR(hint->GetFlightPos().x, ButtonCentre().x, 1e-5f);
        ASSERT_NEAR(hint->GetFlightPos().y, ButtonCentre().y, 1e-5f);
        ASSERT_EQ(hint->GetRingSystem()->GetLiveCount(), 0);
        ASSERT_EQ(hint->GetTrail()->GetLiveCount(), 0);
    }
    EXPECT_TRUE(away);
}

TEST_F(HintButtonTest, ARoomWithNothingToHintSaysSoAndKeepsTheCharge) {
    EnterAs("wren");
    MORVHintController* hint = Hint();
    for (hom::HOMItem* item : Play()->GetRoom()->items)
        item->hint = false;
    hint->GetProgress()->SetProgress(1.0f);
    harness->Frames(2);
    ASSERT_TRUE(hint->IsCharged());
    // The screen then falls back on a global hint, still without spending the meter.
    Click(ButtonCentre(), 0, 1);
    EXPECT_FALSE(hint->IsBusy());
    EXPECT_TRUE(hint->IsCharged());
    EXPECT_FLOAT_EQ(Meter(), 1.0f);
    // The room's own answer.
    EXPECT_FALSE(Play()->GetRoom()->ShowHint(0));
    EXPECT_EQ(Tooltip(), "NO_HINTS_HERE");
    EXPECT_TRUE(hint->IsNothingToHint());
    EXPECT_EQ(hint->GetTarget(), nullptr);
}

// The platform scrolls: the sparks fly to the note where the room draws it, and the ring stays on it as the
// view moves on.
TEST_F(HintButtonTest, InAScrolledRoomTheSparksAndTheRingStandOnTheItemAsItIsDrawn) {
    EnterAs("wren");
    MORVHintController* hint = Hint();
    hom::HOMRoom* room = Play()->GetRoom();
    hom::HOMItem* note = room->items.FindByName("rm001_note");
    ASSERT_NE(note, nullptr);
    hint->GetProgress()->SetProgress(1.0f);
    hint->Tick(0.0f);
    room->offset.x = 0.2f;
    room->HintItem(note, 0);
    ASSERT_NE(hint->GetTarget(), nullptr);
    const math::Vec2 drawn = note->position + note->size * 0.5f - room->offset;
    EXPECT_NEAR(hint->GetTarget()->position.x, drawn.x, 1e-5f);
    EXPECT_NEAR(hint->GetTarget()->position.y, drawn.y, 1e-5f);
    for (int i = 0; i < 200 && hint->GetState() == MORVHintController::kFlying; ++i)
        hint->Tick(0.02f);
    ASSERT_EQ(hint->GetState(), MORVHintController::kArrived);
    EXPECT_NEAR(hint->GetCircle().centre.x, drawn.x, 1e-5f);
    room->offset.x = 0.25f;
    hint->Tick(0.02f);
    EXPECT_NEAR(hint->GetCircle().centre.x, drawn.x - 0.05f, 1e-5f);
    EXPECT_NEAR(hint->GetCircle().centre.y, drawn.y, 1e-5f);
}

// A hinted thing beyond the edge of the view is scrolled into it, and the sparks follow it there.
TEST_F(HintButtonTest, AHintedThingOutOfViewIsScrolledIntoIt) {
    EnterAs("wren");
    MORVHintController* hint = Hint();
    hom::HOMRoom* room = Play()->GetRoom();
    hom::HOMItem* mirror = room->items.FindByName("rm001_it006_mirror");
    ASSERT_NE(mirror, nullptr);
    harness->MoveMouse(0.5f, 0.4f);
    room->offset.x = 0.0f;
    ASSERT_GT(mirror->position.x + mirror->size.x, 1.0f);
    hint->GetProgress()->SetProgress(1.0f);
    harness->Frames(1);
    room->HintItem(mirror, 0);
    harness->Frames(60);
    EXPECT_GE(mirror->position.x, room->offset.x);
    EXPECT_LE(mirror->position.x + mirror->size.x, room->offset.x + 1.0f);
    ASSERT_NE(hint->GetTarget(), nullptr);
    EXPECT_NEAR(hint->GetTarget()->position.x, mirror->position.x + mirror->size.x * 0.5f - room->offset.x,
                1e-5f);
}

// The hint button stands in the right edge's margin: the pointer resting on it does not scroll the
// platform away from what the hint shows; beside it, at the same edge, it does.
TEST_F(HintButtonTest, ThePointerOnTheButtonDoesNotScrollTheRoom) {
    EnterAs("wren");
    hom::HOMRoom* room = Play()->GetRoom();
    room->offset.x = 0.0f;
    const math::Vec2 button = ButtonCentre();
    harness->MoveMouse(button.x, button.y);
    harness->Frames(30);
    EXPECT_EQ(room->offset.x, 0.0f);
    harness->MoveMouse(button.x, 0.5f);
    harness->Frames(30);
    EXPECT_GT(room->offset.x, 0.0f);
}

// The platform's edge band is narrow and quick: a thing drawn near the right edge stays put under the
// pointer, and the pointer at the very edge crosses the platform in under two seconds of play.
TEST_F(HintButtonTest, ThePlatformScrollsOnlyFromANarrowEdgeBandAndCrossesQuickly) {
    EnterAs("wren");
    hom::HOMRoom* room = Play()->GetRoom();
    room->offset.x = 0.0f;
    math::Vec2 min, max;
    room->GetBounds(min, max);
    const float end = max.x * room->zoom - 1.0f / room->zoom;
    ASSERT_GT(end, 0.3f);
    harness->MoveMouse(0.93f, 0.5f);
    harness->Frames(30);
    EXPECT_EQ(room->offset.x, 0.0f) << "a thing near the edge slid away";
    harness->MoveMouse(0.995f, 0.5f);
    harness->Frames(100, 0.02f);
    EXPECT_NEAR(room->offset.x, end, 1e-4f);
}

// infos/hintoffset.lua moves the signal lamp's hint 40 pixels up from its centre; the spark lands there and
// the ring goes round the item itself. An item the table does not list is hinted at its centre.
TEST_F(HintButtonTest, TheSparkLandsAtTheItemsOffsetFromTheTable) {
    ASSERT_NE(EnterRoomAsPlayer("rm003", "wren"), nullptr);
    harness->Frames(40);
    MORVHintController* hint = Hint();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->GetProgress(), nullptr);
    struct Case {
        const char* item;
        float dx, dy; // pixels
    } cases[] = {{"rm003_lamp", 0.0f, -40.0f}, {"rm003_levers", 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        hom::HOMItem* item = Play()->GetRoom()->items.FindByName(c.item);
        ASSERT_NE(item, nullptr);
        MORVGameUI::Instance().Reset();
        hint->GetProgress()->SetProgress(1.0f);
        Play()->GetRoom()->HintItem(item, 0);
        ASSERT_NE(hint->GetTarget(), nullptr);
        const math::Vec2 centre = item->GetPos(false) + item->size * 0.5f;
        const math::Vec2 spot(centre.x + c.dx / 1024.0f, centre.y + c.dy / 768.0f);
        EXPECT_NEAR(hint->GetTarget()->position.x, spot.x, 1e-5f);
        EXPECT_NEAR(hint->GetTarget()->position.y, spot.y, 1e-5f);
        for (int i = 0; i < 200 && hint->GetState() == MORVHintController::kFlying; ++i)
            hint->Tick(0.02f);
        ASSERT_EQ(hint->GetState(), MORVHintController::kArrived);
        EXPECT_NEAR(hint->GetFlightPos().x, spot.x, 1e-5f);
        EXPECT_NEAR(hint->GetFlightPos().y, spot.y, 1e-5f);
        EXPECT_NEAR(hint->GetCircle().centre.y, centre.y, 1e-5f);
    }
}

// A hint whose step lies in another room flies to the exit on the way there, through other rooms if it
// must, and spends the charge; one whose step lies in the room has no exit to show.
struct WayCase {
    const char* name;
    const char* room;
    const char* keywords;
    const char* text;
    const char* exit;
};

class HintWay : public HintButtonTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(HintWay, AHintForAnotherRoomRingsTheExitOnTheWay) {
    const WayCase& c = GetParam();
    ASSERT_NE(EnterRoomAsPlayer(c.room, "wren"), nullptr);
    harness->Frames(40);
    if (*c.keywords)
        HOMGameRMS::Instance()->SetKeywords(c.keywords, false, nullptr, true);
    // Nothing of the room's own to hint: the screen falls back on the story's next step.
    for (hom::HOMItem* item : Play()->GetRoom()->items)
        item->hint = false;
    MORVHintController* hint = Hint();
    ASSERT_TRUE(PressCharged());
    EXPECT_EQ(Tooltip(), c.text);
    const hom::HOMItem* rung = hint->GetTarget() ? hint->GetTarget()->item : nullptr;
    EXPECT_EQ(rung ? rung->name : std::string(), c.exit);
    EXPECT_EQ(hint->IsCharged(), !*c.exit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HintWay,
    ::testing::Values(WayCase{"NoteFromTheTeaRoom", "rm004", "", "HINT_NOTE", "rm004_exit_up"},
                      WayCase{"MirrorFromTheHall", "rm002", "rm001_note_taken", "HINT_MIRROR_AWAY",
                              "rm002_exit_right"},
                      WayCase{"CounterFromTheSignalBox", "rm003",
                              "rm001_note_taken, rm001_mirror_broken, rm001_codecard_taken, mg001a_done",
                              "HINT_COUNTER_AWAY", "rm003_exit_down"},
                      WayCase{"CounterInTheHall", "rm002",
                              "rm001_note_taken, rm001_mirror_broken, rm001_codecard_taken, mg001a_done",
                              "HINT_COUNTER", ""}),
    [](const ::testing::TestParamInfo<WayCase>& info) { return std::string(info.param.name); });

// A save from before reading the note marked it read holds the note's journal entry without the mark: the
// mark follows from the entry when the game goes on, so the note is read and the hint goes past it.
TEST_F(HintButtonTest, ASaveWithTheNoteInTheJournalButNotMarkedReadGoesOnPastTheNote) {
    EnterAs("wren");
    ASSERT_FALSE(HOMGameRMS::Instance()->TestKeywords("rm001_note_taken"));
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    ASSERT_NE(journal, nullptr);
    ASSERT_NE(journal->AddEntry("jn001", "1-2", false), nullptr);
    ASSERT_TRUE(HOMGameRMS::Instance()->Save());
    Restart();
    EnterPlay();
    ASSERT_NE(Play(), nullptr);
    ASSERT_EQ(Play()->GetRoom()->GetName(), "rm001");
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("rm001_note_taken"));
    hom::HOMItem* note = Play()->GetRoom()->items.FindByName("rm001_note");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->visible) << "read, it lies in the journal";
}

// The next step wants something the player holds: the hint rings it in the bar (turned to show it) and its
// line says what to do with it; two held things that make a thing of the story are rung together, before
// any other step. From another room the way there is rung and the line says what to bring.
struct BarCase {
    const char* name;
    const char* room;
    const char* keywords;
    std::vector<std::pair<const char*, int>> given;
    std::vector<const char*> rung;
    const char* text;
    // Many other things in the bar first, so that the rung one lies past its shown slots.
    bool crowded = false;
};

class HintBar : public HintButtonTest, public ::testing::WithParamInterface<BarCase> {};

constexpr const char* kSignalBoxDone =
    "rm001_note_taken, ho001a_done, mg004a_done, mg002a_done, mg005a_done, "
    "rm002_oilcan_taken, mg007a_done, ho002a_done, mg003a_done, mg006a_done";

TEST_P(HintBar, TheHintRingsTheHeldThingInTheBar) {
    const BarCase& c = GetParam();
    ASSERT_NE(EnterRoomAsPlayer(c.room, "wren"), nullptr);
    harness->Frames(40);
    HOMGameRMS::Instance()->SetKeywords(c.keywords, false, nullptr, true);
    // Come in again, as the player would, so that the room's things take the story's state.
    for (const char* room : {c.room == std::string("rm002") ? "rm001" : "rm002", c.room}) {
        console::Console::Instance().Execute("RequestRoomChange('" + std::string(room) + "')");
        ASSERT_TRUE(harness->FramesUntil(
            [&] {
                return Play()->GetRoom()->GetName() == room &&
                       Play()->GetWaitMode() == HOMGameState::kWaitNone;
            },
            600));
    }
    if (c.crowded)
        for (const char* other :
             {"umbrella", "codecard", "rm003_key", "flask", "brasskey", "wrench", "gear", "claimticket"})
            Give(other);
    for (const auto& [item, count] : c.given)
        Give(item, count);
    harness->Frames(60);
    MORVGameUI::Instance().ShowTooltip(std::string(), 0.1f, 100);
    MORVHintController* hint = Hint();
    ASSERT_TRUE(PressCharged());
    EXPECT_EQ(Tooltip(), c.text);
    const MORVHintTarget* target = hint->GetTarget();
    ASSERT_NE(target, nullptr);
    if (std::string(c.rung.front()).find("_exit_") != std::string::npos) {
        ASSERT_NE(target->item, nullptr);
        EXPECT_EQ(target->item->name, c.rung.front());
        return;
    }
    EXPECT_EQ(target->kind, MORVRoom::kBarTarget) << (target->item ? target->item->name : "no thing");
    // Shown in the bar, each rung slot under the ring's middle or beside it.
    for (const char* item : c.rung) {
        ui::UIWidget* slot = SlotOf(item);
        ASSERT_NE(slot, nullptr) << item << " is not shown in the bar";
        const math::Vec2 middle = Centre(slot);
        EXPECT_LE(std::abs(middle.x - target->position.x), MORVRoom::kBarRingSpan) << item;
        EXPECT_LE(std::abs(middle.y - target->position.y), MORVRoom::kBarRingSpan) << item;
        if (c.rung.size() == 1)
            EXPECT_TRUE(slot->HitTest(target->position)) << item;
    }
    ASSERT_TRUE(harness->FramesUntil([&] { return hint->GetState() == MORVHintController::kArrived; }, 240));
    EXPECT_TRUE(hint->GetCircle().IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HintBar,
    ::testing::Values(
        BarCase{"TheTokenHeldTheFormNot",
                "rm003",
                "ho002a_done, mg003a_done, mg006a_done, rm003_lamp_lenses, rm003_lamp_wick, rm003_lamp_lit",
                {{"token", 1}},
                {"token"},
                "HINT_TOKEN_IN"},
        BarCase{"TheTokenForTheFrameThatHasTheForm",
                "rm003",
                "ho002a_done, mg003a_done, mg006a_done, rm003_lamp_lenses, rm003_lamp_wick, rm003_lamp_lit, "
                "rm003_levers_form",
                {{"token", 1}},
                {"token"},
                "HINT_TOKEN_IN"},
        BarCase{"TheFormForTheFrameThatHasTheToken",
                "rm003",
                "ho002a_done, mg003a_done, mg006a_done, rm003_lamp_lenses, rm003_lamp_wick, rm003_lamp_lit, "
                "rm003_levers_token",
                {{"form", 1}},
                {"form"},
                "HINT_FORM_IN",
                true},
        BarCase{"TheLensesForTheLamp",
                "rm003",
                "ho002a_done, mg003a_done, mg006a_done",
                {{"lens", 3}},
                {"lens"},
                "HINT_LENS_IN"},
        BarCase{"TheOiledWickForTheLampWithItsLenses",
                "rm003",
                "ho002a_done, mg003a_done, mg006a_done, rm003_lamp_lenses",
                {{"oiled_wick", 1}},
                {"oiled_wick"},
                "HINT_WICK_IN"},
        // The hall has its own steps open still: the wick and the oil can come first.
        BarCase{"TheWickAndTheOilCanWhileTheHallWaits",
                "rm002",
                "rm001_note_taken, dlg_ivy_tea_done",
                {{"wick", 1}, {"oilcan", 1}},
                {"wick", "oilcan"},
                "HINT_OIL_WICK"},
        BarCase{"TheWickAndTheOilCanPastAFullBar",
                "rm004",
                "rm001_note_taken, dlg_ivy_tea_done",
                {{"wick", 1}, {"oilcan", 1}},
                {"wick", "oilcan"},
                "HINT_OIL_WICK",
                true}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

// From the booking hall, with nothing of the hall's own left: the way to the signal box is rung, and the
// line says to take the held token to the frame.
TEST_F(HintButtonTest, FromAnotherRoomTheLineSaysToBringTheHeldThing) {
    ASSERT_NE(EnterRoomAsPlayer("rm002", "wren"), nullptr);
    harness->Frames(40);
    HOMGameRMS::Instance()->SetKeywords(std::string(kSignalBoxDone) +
                                            ", rm003_lamp_lenses, rm003_lamp_wick, rm003_lamp_lit, "
                                            "rm001_mirror_broken, rm001_codecard_taken, mg001a_done, "
                                            "rm004_need_tea, ho003a_done, mg008a_done, dlg_ivy_tea_done, "
                                            "rm001_cat_settled, lens_red_taken, oiled_wick_made",
                                        false, nullptr, true);
    Give("token");
    for (hom::HOMItem* item : Play()->GetRoom()->items)
        item->hint = false;
    MORVHintController* hint = Hint();
    hint->GetProgress()->SetProgress(1.0f);
    harness->Frames(2);
    Click(ButtonCentre(), 0, 1);
    EXPECT_EQ(Tooltip(), "HINT_TOKEN_IN_AWAY");
    const hom::HOMItem* rung = hint->GetTarget() ? hint->GetTarget()->item : nullptr;
    EXPECT_EQ(rung ? rung->name : std::string(), "rm002_exit_right");
}

// Each press puts up the line of what it rings now: the last press's line does not stay while the sparks
// fly elsewhere, nor does a story's line of a higher rank keep the hint's line off.
TEST_F(HintButtonTest, EachPressReplacesTheLastHintsLineWithItsOwn) {
    ASSERT_NE(EnterRoomAsPlayer("rm002", "wren"), nullptr);
    harness->Frames(40);
    HOMGameRMS::Instance()->SetKeywords("rm001_note_taken", false, nullptr, true);
    hom::HOMRoom* room = Play()->GetRoom();
    for (hom::HOMItem* item : room->items)
        item->hint = false;
    MORVHintController* hint = Hint();
    auto press = [&] {
        hint->ShowHint(nullptr);
        harness->FramesUntil([&] { return !hint->IsBusy(); }, 600);
        hint->GetProgress()->SetProgress(1.0f);
        harness->Frames(2);
        Click(ButtonCentre(), 0, 1);
    };
    // Nothing of the hall's: the mirror on the platform, the way there rung.
    press();
    ASSERT_EQ(Tooltip(), "HINT_MIRROR_AWAY");
    // The counter of the hall comes up: its line, not the mirror's, from the press on.
    hom::HOMItem* counter = room->items.FindByName("rm002_counter");
    ASSERT_NE(counter, nullptr);
    counter->hint = true;
    press();
    ASSERT_NE(hint->GetTarget(), nullptr);
    ASSERT_EQ(hint->GetTarget()->item, counter);
    EXPECT_NE(Tooltip(), "HINT_MIRROR_AWAY") << "the mirror's line while the sparks fly to the counter";
    ASSERT_TRUE(harness->FramesUntil([&] { return hint->GetState() == MORVHintController::kArrived; }, 240));
    EXPECT_EQ(Tooltip(), "HINT_COUNTER");
    // A line of the story's that outranks the room's lines is up: the hint's own still replaces it.
    MORVGameUI::Instance().ShowTooltip("LOCKED_SIGNALBOX", 30.0f, 5);
    press();
    ASSERT_TRUE(harness->FramesUntil([&] { return hint->GetState() == MORVHintController::kArrived; }, 240));
    EXPECT_EQ(Tooltip(), "HINT_COUNTER");
}

} // namespace
