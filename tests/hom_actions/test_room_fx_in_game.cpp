// Room item effects as a player meets them in the running sample game: the platform's puddle shows the
// moon's reflection behind it, the booking hall's gas lamp leaves a light following the pointer, the tea
// room's calendar turns its page, staying by the kettle blurs and stills the room until a click on the
// kettle wakes the player, and a rest on the platform's bench brings the sleet down.
#include <string>

#include "app/in_game_fixture.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_item_effect_kinds.h"
#include "hom/actions/hom_room_water.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_item.h"
#include "scene/vfx_blur.h"
#include "scene/vfx_lighting.h"

namespace {

// An item that only counts the room's updates of it.
class UpdateCounter : public hom::HOMItem {
public:
    using HOMItem::HOMItem;
    void Update(float dt) override {
        ++updates;
        HOMItem::Update(dt);
    }
    int updates = 0;
};

class RoomFxInGame : public harness::InGameTest {
protected:
    static math::Vec2 Middle(const hom::HOMRoom* room, const hom::HOMItem* item) {
        return item->position + item->size * 0.5f - room->offset;
    }
    template <typename Kind> static Kind* Running(hom::HOMRoom* room, const std::string& kind) {
        hom::HOMItemEffect* effect = room->FindRoomEffect(kind, nullptr);
        return effect && !effect->finished ? dynamic_cast<Kind*>(effect) : nullptr;
    }
    void Run(float seconds) { harness->Frames(int(seconds * 60.0f + 0.5f)); }
    // Frames until the test holds or the limit passes.
    template <typename Test> bool Until(Test&& test, int limit = 120) {
        for (int i = 0; i < limit && !test(); ++i)
            harness->Frames(1);
        return test();
    }
    // Answers the yes/no box once it has slid in, and waits until it has gone.
    void Answer(const char* button) {
        const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup("YesNo");
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(Until([&] { return box->IsVisible() && !box->GetPanel()->HasMovers(); })) << "asked";
        ui::UIWidget* widget = box->GetPanel()->FindChild(button);
        ASSERT_NE(widget, nullptr);
        Click(widget->GetPos() + widget->GetSize() * 0.5f);
        ASSERT_TRUE(Until([&] { return !box->IsVisible(); })) << "answered";
    }
    void ExpectCleanLog() {
        const std::string log = harness->LogText();
        for (const char* line : {"Room effect needs a valid room!", "Room effect need at least Var1 set!",
                                 "already exists", "Unable to find an action"})
            EXPECT_EQ(harness->Count(log, line), 0u) << line;
    }
};

TEST_F(RoomFxInGame, ThePlatformsPuddleShowsTheMoonBehindItThroughTheWater) {
    hom::HOMRoom* room = EnterRoom("rm001");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->name, "rm001");
    auto* water = Running<hom::HOMItemEffectWater>(room, "water");
    ASSERT_NE(water, nullptr) << "the puddle starts its water with the room";
    auto* controller = static_cast<hom::HOMWaterController*>(water->GetEffectObject());
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->water, nullptr);
    hom::HOMItem* puddle = room->items.FindByName("rm001_puddle");
    hom::HOMItem* moon = room->items.FindByName("rm001_puddle_moon");
    ASSERT_TRUE(puddle && moon);
    EXPECT_EQ(controller->depth, puddle->depth);
    EXPECT_GT(moon->depth, controller->depth) << "the moon lies behind the water";
    EXPECT_FALSE(water->ShowsRoom()) << "the water draws the room: the moon only through it";
    harness->Frames(3);
    EXPECT_TRUE(water->active);
    EXPECT_TRUE(water->captured) << "the scene behind the water is captured every frame";
    ExpectCleanLog();
}

TEST_F(RoomFxInGame, TheHallsGasLampTurnedDownLeavesALightOnThePointerUntilItComesUp) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    hom::HOMItem* lamp = room->items.FindByName("rm002_gaslamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(Running<hom::HOMItemEffectLighting>(room, "lighting"), nullptr);

    Click(Middle(room, lamp));
    auto* lighting = Running<hom::HOMItemEffectLighting>(room, "lighting");
    ASSERT_NE(lighting, nullptr);
    ASSERT_NE(lighting->light, nullptr);
    EXPECT_EQ(lighting->light->imageName, hom::HOMItemEffectLighting::kDefaultLight);
    EXPECT_GT(lighting->light->size.x, 0.0f) << "its picture loaded";
    for (const math::Vec2 point : {math::Vec2(0.2f, 0.3f), math::Vec2(0.8f, 0.7f)}) {
        harness->MoveMouse(point.x, point.y);
        harness->Frames(2);
        EXPECT_NEAR(lighting->light->position.x, point.x + room->offset.x, 1e-3f);
        EXPECT_NEAR(lighting->light->position.y, point.y + room->offset.y, 1e-3f);
    }
    // A second click while dark starts no second light.
    Click(Middle(room, lamp));
    EXPECT_EQ(Running<hom::HOMItemEffectLighting>(room, "lighting"), lighting);

    Run(8.5f);
    EXPECT_EQ(room->FindRoomEffect("lighting", nullptr), nullptr) << "the lamp is up again";
}

TEST_F(RoomFxInGame, TheTeaRoomsCalendarTurnsToTheNextDayWhichStays) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm004");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->name, "rm004");
    hom::HOMItem* calendar = room->items.FindByName("rm004_calendar");
    hom::HOMItem* next = room->items.FindByName("rm004_calendar_next");
    ASSERT_TRUE(calendar && next);
    ASSERT_TRUE(calendar->IsActive());
    EXPECT_FALSE(next->IsVisible());

    Click(Middle(room, calendar));
    auto* flip = Running<hom::HOMItemEffectPageFlip>(room, "pageflip");
    ASSERT_NE(flip, nullptr);
    ASSERT_NE(flip->pageFlip, nullptr);
    EXPECT_EQ(flip->pageFlip->item, calendar);
    EXPECT_TRUE(flip->pageFlip->book.IsTurning());
    EXPECT_EQ(calendar->image, "rm004/calendar_next.png") << "the new day under the turning leaf";
    EXPECT_FALSE(calendar->IsActive()) << "the leaf turns once";

    Run(1.5f);
    EXPECT_EQ(room->FindRoomEffect("pageflip", nullptr), nullptr) << "turned within its second";
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("rm004_calendar_turned"));
    EXPECT_TRUE(next->IsVisible()) << "the new day stays on the wall";
    EXPECT_FALSE(calendar->IsVisible());
    ExpectCleanLog();
}

TEST_F(RoomFxInGame, StayingByTheKettleBlursAndStillsTheRoomUntilAClickOnTheKettleWakes) {
    // The player names the porter: the line does not call her by the sample's name.
    hom::HOMRoom* room = EnterRoomAsPlayer("rm004", "Ada");
    ASSERT_NE(room, nullptr);
    hom::HOMItem* kettle = room->items.FindByName("rm004_kettle");
    ASSERT_NE(kettle, nullptr);
    auto* counter = new UpdateCounter(room);
    counter->Init("update_counter", "", 0, 0, 1, 1, 200, "");
    room->items.Add(counter);
    Click(Middle(room, kettle));
    Answer("YesWidget");
    harness->Frames(2);
    auto* blur = Running<hom::HOMItemEffectBlur>(room, "blur");
    ASSERT_NE(blur, nullptr);
    ASSERT_NE(blur->blur, nullptr);
    EXPECT_EQ(blur->kernelSize, 5);
    EXPECT_FLOAT_EQ(blur->maxAlpha, 0.67f);

    // It fades in over two thirds of a second, and the room's items stand still under it.
    const int still = counter->updates;
    Run(1.0f);
    EXPECT_FLOAT_EQ(blur->alpha, 0.67f);
    EXPECT_EQ(counter->updates, still);
    EXPECT_EQ(Running<hom::HOMItemEffectBlur>(room, "blur"), blur) << "only the kettle ends it";

    // As the line on the screen says: a click on the kettle wakes her, without asking again.
    EXPECT_EQ(Tooltip(), "KETTLE_REST_TXT");
    ui::UIWidget* screen = ui::UIManager::Instance().FindPanel("game_screen");
    ASSERT_NE(screen, nullptr);
    const std::string line = screen->FindChild("tooltip_text")->GetDisplayText();
    EXPECT_NE(line.find("kettle"), std::string::npos) << line;
    EXPECT_EQ(line.find("Wren"), std::string::npos) << line;
    Click(Middle(room, kettle), 0, 30);
    const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup("YesNo");
    EXPECT_FALSE(box && box->IsVisible()) << "asked again";
    EXPECT_EQ(room->FindRoomEffect("blur", nullptr), nullptr);
    EXPECT_GT(counter->updates, still) << "the room runs again";

    // The next click offers the warmth again; "no" leaves the room as it is.
    Click(Middle(room, kettle));
    Answer("NoWidget");
    harness->Frames(2);
    EXPECT_EQ(room->FindRoomEffect("blur", nullptr), nullptr);
    ExpectCleanLog();
}

TEST_F(RoomFxInGame, ARestOnThePlatformBenchBringsTheSleetDownUntilThePlayerGetsUp) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm001");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->name, "rm001");
    hom::HOMItem* bench = room->items.FindByName("rm001_bench");
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(room->FindRoomEffect("snow", nullptr), nullptr);

    Click(Middle(room, bench));
    Answer("YesWidget");
    harness->Frames(2);
    auto* snow = Running<hom::HOMItemEffectSnow>(room, "snow");
    ASSERT_NE(snow, nullptr);
    ASSERT_NE(snow->record, nullptr) << "the sleet's record";
    EXPECT_EQ(snow->record->Name, "rm001_sleet");
    ASSERT_NE(snow->snow, nullptr);
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("rm001_bench_rested"));
    Run(2.0f);
    EXPECT_EQ(Running<hom::HOMItemEffectSnow>(room, "snow"), snow) << "it keeps falling";

    Click(Middle(room, bench));
    Answer("NoWidget");
    harness->Frames(2);
    EXPECT_EQ(Running<hom::HOMItemEffectSnow>(room, "snow"), nullptr) << "getting up ends it";
    ExpectCleanLog();
}

} // namespace
