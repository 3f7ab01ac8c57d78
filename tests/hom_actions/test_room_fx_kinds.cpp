// Room item effects by kind, without a renderer: what the factory makes of a spec, the blur's quality,
// fade and pause, the light on the pointer, the page flip's arguments and the snow's record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/mouse.h"
#include "hom/actions/hom_item_effect_kinds.h"
#include "hom/actions/hom_room_water.h"
#include "scene/vfx_blur.h"
#include "scene/vfx_lighting.h"
#include "scene/vfx_snow.h"
#include "scene/vfx_water.h"
#include "test_actions_support.h"

namespace {

using rooms_test::LogCapture;

// Feeds spec strings such as "blur[3]" to a room and reads the public fields of the effects that
// come back, so no pixel is looked at. The usual path is Add, then room->Update in small fixed
// steps until the effect fades, ends and leaves the room's list. The snow and water tables are
// shared by the whole process: a test writes its Lua file, resets the table so that the next use
// reads that file, and then adds the effect. TearDown resets both tables again so that no record
// reaches the next test.
class RoomFxTest : public actions_test::ActionsFixture {
protected:
    void TearDown() override {
        SnowData::ResetForTests();
        WaterData::ResetForTests();
        ActionsFixture::TearDown();
    }
    // Gives null for an unknown kind. Otherwise the room keeps the effect and drops it on an
    // Update after it has ended, so the returned pointer must not be used once that has happened.
    hom::HOMItemEffect* Add(const std::string& spec) { return room->AddRoomEffect(spec); }
    // An ended effect leaves this list during an Update, not when its finished flag is set, so the
    // tests step the room before they expect zero.
    size_t Running() const { return room->GetRoomEffects().size(); }
};

// The kind is the text before the first bracket and is matched without regard to case; the
// arguments run to the last bracket, so "snow[a[b]]" gives "a[b]".
TEST_F(RoomFxTest, ASpecNamesTheKindAndItsArgumentsAndUnknownKindsGiveNothingQuietly) {
    struct Case {
        const char* spec;
        const std::type_info* type;
        const char* kind;
        const char* arguments;
    };
    const Case cases[] = {
        {"blur", &typeid(hom::HOMItemEffectBlur), "blur", ""},
        {"BLUR[3]", &typeid(hom::HOMItemEffectBlur), "BLUR", "3"},
        {"lighting[decals/a.png]", &typeid(hom::HOMItemEffectLighting), "lighting", "decals/a.png"},
        {"PageFlip[page,img/b.png]", &typeid(hom::HOMItemEffectPageFlip), "PageFlip", "page,img/b.png"},
        {"snow[rm001_sleet]", &typeid(hom::HOMItemEffectSnow), "snow", "rm001_sleet"},
        {"snow[a[b]]", &typeid(hom::HOMItemEffectSnow), "snow", "a[b]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        // Created through the factory and not through the room, so the test owns the effect and
        // the room's list stays empty for the check of Running at the end.
        std::unique_ptr<hom::HOMItemEffect> effect =
            hom::HOMItemEffectFactory::Instance().Create(c.spec, room.get());
        ASSERT_NE(effect, nullptr);
        // typeid on a reference to a polymorphic object gives the type that was really made; on
        // the pointer it would give the base class's pointer type.
        const auto& made = *effect;
        EXPECT_EQ(typeid(made), *c.type);
        EXPECT_EQ(effect->GetKindName(), c.kind);
        EXPECT_EQ(effect->arguments, c.arguments);
        EXPECT_EQ(effect->room, room.get());
        EXPECT_TRUE(effect->active);
        EXPECT_FALSE(effect->finished);
    }
    // Capturing starts after the good specs, so the count of complaints covers just the unknown
    // ones.
    LogCapture log;
    // These cover an empty spec, an unknown name with and without arguments, and a bracket with no
    // name before it. Each goes through both the factory and the room, and neither may log.
    for (const char* spec : {"", "fog", "fog[1]", "[blur]", "effect"}) {
        SCOPED_TRACE(spec);
        EXPECT_EQ(hom::HOMItemEffectFactory::Instance().Create(spec, room.get()), nullptr);
        EXPECT_EQ(Add(spec), nullptr);
    }
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(actions_test::Complaints(log), 0);
}

// '1' selects the small kernel and '3' the finer scale with the higher alpha; other text falls
// back to 5, 0.25 and 0.67. "31" therefore counts as 3, while "x3" gets the fallback.
TEST_F(RoomFxTest, TheBlurQualityComesFromTheFirstCharacterOfItsArguments) {
    // The two items span x 100 to 300 and 500 to 600, y 100 to 200 and 400 to 500. Their common
    // box is 100 to 600 by 100 to 500, which gives the 500 by 400 capture checked below as
    // fractions of 1024 by 768.
    AddItem("a", 100, 100, 200, 100);
    AddItem("b", 500, 400, 100, 100);
    struct Case {
        const char* arguments;
        int kernel;
        float scale;
        float maxAlpha;
    };
    const Case cases[] = {{"1", 3, 0.25f, 0.67f},   {"2", 5, 0.25f, 0.67f}, {"3", 5, 0.125f, 0.88f},
                          {"31", 5, 0.125f, 0.88f}, {"4", 5, 0.25f, 0.67f}, {"", 5, 0.25f, 0.67f},
                          {"x3", 5, 0.25f, 0.67f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        auto* blur = static_cast<hom::HOMItemEffectBlur*>(Add(std::string("blur[") + c.arguments + "]"));
        ASSERT_NE(blur, nullptr);
        EXPECT_EQ(blur->kernelSize, c.kernel);
        EXPECT_EQ(blur->textureScale, c.scale);
        EXPECT_EQ(blur->maxAlpha, c.maxAlpha);
        // The capture covers the items' bounding box.
        EXPECT_NEAR(blur->capturePosition.x, 100.0f / 1024.0f, 1e-6f);
        EXPECT_NEAR(blur->capturePosition.y, 100.0f / 768.0f, 1e-6f);
        EXPECT_NEAR(blur->captureSize.x, 500.0f / 1024.0f, 1e-6f);
        EXPECT_NEAR(blur->captureSize.y, 400.0f / 768.0f, 1e-6f);
        ASSERT_NE(blur->GetEffectObject(), nullptr);
        EXPECT_EQ(static_cast<vfx::VFXBlur*>(blur->GetEffectObject())->position.x, blur->capturePosition.x);
        // With true the blur goes without its fade, so one short step is enough to clear it before
        // the next case adds another.
        room->StopRoomEffects("blur", true);
        room->Update(0.01f);
    }
    EXPECT_EQ(Running(), 0u);
}

TEST_F(RoomFxTest, ABlurFadesInPausesTheRoomAndFadesOutBeforeItGoes) {
    // Counts how often the room updates it, which shows whether the pause really reaches the
    // items.
    struct Counting : hom::HOMItem {
        using HOMItem::HOMItem;
        void Update(float dt) override {
            ++updates;
            HOMItem::Update(dt);
        }
        int updates = 0;
    };
    auto* counting = new Counting(room.get());
    // The item fills the screen, which gives the blur an extent to capture; without one it would
    // end as soon as it was added.
    counting->Init("counting", "", 0, 0, 1024, 768, 0, "");
    room->items.Add(counting);
    auto* blur = static_cast<hom::HOMItemEffectBlur*>(Add("blur[3]"));
    ASSERT_NE(blur, nullptr);
    EXPECT_TRUE(blur->PausesRoom());
    float seconds = 0.0f;
    // Alpha rises by 1 per second, so 0.01 steps need about 88 rounds to reach 0.88. The 5 second
    // limit turns a fade that stalls into a failed check instead of an endless loop.
    while (blur->alpha < blur->maxAlpha && seconds < 5.0f) {
        room->Update(0.01f);
        seconds += 0.01f;
    }
    EXPECT_NEAR(seconds, 0.88f, 0.015f);
    // Exact equality holds because alpha is capped at maxAlpha; a plain sum of steps would miss it
    // by a rounding error.
    EXPECT_EQ(blur->alpha, 0.88f);
    // The top byte of the colour carries the alpha: 0.88 * 255 is 224.4, cut to 224.
    EXPECT_EQ(blur->blur->color >> 24, uint32_t(0.88f * 255.0f));
    EXPECT_EQ(counting->updates, 0) << "the room's items do not update under a blur";

    // With false the blur fades out first, unlike the immediate stop in the quality test.
    room->StopRoomEffects("blur", false);
    seconds = 0.0f;
    // About 88 steps bring alpha from 0.88 back to 0 and one more lets the room drop the effect,
    // hence 0.89 s. The blur pointer is not read after this loop because the effect is gone.
    while (Running() > 0 && seconds < 5.0f) {
        room->Update(0.01f);
        seconds += 0.01f;
    }
    EXPECT_NEAR(seconds, 0.89f, 0.02f) << "it fades out at 1 per second, then the room removes it";
}

TEST_F(RoomFxTest, ABlurOverARoomWithoutExtentEndsAtOnce) {
    // A width of 0 leaves the bounding box without area, so there is nothing to capture.
    AddItem("flat", 100, 100, 0, 100);
    auto* blur = static_cast<hom::HOMItemEffectBlur*>(Add("blur"));
    ASSERT_NE(blur, nullptr);
    // Add still returns the effect, already finished and without a VFXBlur. A caller therefore
    // can't take a non-null result as a sign that something is running.
    EXPECT_TRUE(blur->finished);
    EXPECT_EQ(blur->blur, nullptr);
    room->Update(0.01f);
    EXPECT_EQ(Running(), 0u);
}

// An effect that notes its ticks and draws and can stop the effects under it.
class Noting : public hom::HOMItemEffect {
public:
    Noting(hom::HOMRoom* room, bool passes) : HOMItemEffect(room), passes(passes) {}
    void Tick(float) override { ++ticks; }
    void Render(const math::Vec2&, float) override { ++draws; }
    // False keeps both Tick and Render from reaching the effects adopted earlier, which lie
    // beneath this one.
    bool PassesBelow() const override { return passes; }
    int ticks = 0;
    int draws = 0;
    bool passes = true;
};

TEST_F(RoomFxTest, AnEffectThatStopsThePassHoldsTheOnesBelowUntilItIsGone) {
    // Adoption order sets the stacking: the effect adopted last is on top and is visited first.
    auto* lower = static_cast<Noting*>(room->AdoptRoomEffect(std::make_unique<Noting>(room.get(), true)));
    auto* upper = static_cast<Noting*>(room->AdoptRoomEffect(std::make_unique<Noting>(room.get(), false)));
    room->Update(0.1f);
    room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(upper->ticks, 1);
    EXPECT_EQ(upper->draws, 1);
    EXPECT_EQ(lower->ticks, 0);
    EXPECT_EQ(lower->draws, 0);
    // Two updates follow because the test leaves open whether the upper effect still blocks the
    // first one. That is why the lower tick count is checked as at least 1, while the single
    // Render gives exactly one draw.
    upper->End();
    room->Update(0.1f);
    room->Update(0.1f);
    room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(Running(), 1u);
    EXPECT_GE(lower->ticks, 1);
    EXPECT_EQ(lower->draws, 1);
}

TEST_F(RoomFxTest, TheLightStartsOnThePointerWithTheGlowPictureAndFollowsIt) {
    // The pointer moves before the effect is added, so the light's position can be checked before
    // the first Update.
    MoveMouse(0.25f, 0.5f);
    auto* lighting = static_cast<hom::HOMItemEffectLighting*>(Add("lighting"));
    ASSERT_NE(lighting, nullptr);
    auto* scene = static_cast<vfx::LightingScene*>(lighting->GetEffectObject());
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->lights.size(), 1u);
    // Bound to the light itself, so the checks after the next Update read the same object.
    vfx::LightingScene::Light& light = *scene->lights[0];
    EXPECT_EQ(light.imageName, "decals/spr_glow_007.png");
    EXPECT_EQ(light.position.x, 0.25f);
    EXPECT_EQ(light.color, 0xFFFFFFFFu);
    MoveMouse(0.75f, 0.125f);
    room->Update(0.1f);
    EXPECT_EQ(light.position.x, 0.75f);
    EXPECT_EQ(light.position.y, 0.125f);
    // The light map is a 1024 square, not the 1024 by 768 of the screen.
    EXPECT_EQ(scene->width, 1024);
    EXPECT_EQ(scene->height, 1024);

    auto* own = static_cast<hom::HOMItemEffectLighting*>(Add("lighting[decals/lamp.png]"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(static_cast<vfx::LightingScene*>(own->GetEffectObject())->lights[0]->imageName,
              "decals/lamp.png");
    // The kind is matched without regard to case, and the second argument picks the effect that
    // holds this object. With null there, as below, an effect of the kind is enough.
    EXPECT_EQ(room->FindRoomEffect("LIGHTING", scene), lighting);
    // Stops just the effect that holds this scene. After the next Update neither the scene nor the
    // light taken from it may be used.
    room->StopRoomEffectOf(scene, false);
    room->Update(0.1f);
    EXPECT_EQ(room->FindRoomEffect("lighting", nullptr), own);
}

TEST_F(RoomFxTest, APageFlipGivesItsItemTheNewImageAtOnceAndEndsAfterItsTurn) {
    hom::HOMItem* page = AddItem("page");
    page->SetImage("img/old.png");
    // The bar separates item and image here; the comma does the same in the specs further down.
    auto* flip = static_cast<hom::HOMItemEffectPageFlip*>(Add("pageflip[page|img/new.png]"));
    ASSERT_NE(flip, nullptr);
    ASSERT_NE(flip->pageFlip, nullptr);
    // No Update has run yet, so the switch happens as the effect is added and does not wait for
    // the turn to end.
    EXPECT_EQ(page->image, "img/new.png");
    EXPECT_TRUE(flip->pageFlip->book.IsTurning());
    EXPECT_EQ(flip->pageFlip->book.position.x, page->position.x);
    EXPECT_EQ(flip->pageFlip->book.size.y, page->size.y);
    float seconds = 0.0f;
    // A turn of 1 s is 20 steps of 0.05, and one more step removes the effect, hence 1.05 s with a
    // step of tolerance.
    while (Running() > 0 && seconds < 5.0f) {
        room->Update(0.05f);
        seconds += 0.05f;
    }
    EXPECT_NEAR(seconds, 1.05f, 0.06f);

    // In order: no image, an empty image, an item the room does not have, nothing at all, and an
    // empty item name. The kind is known, so an effect is made, but it is finished from the start.
    for (const char* arguments : {"page", "page,", "nobody,img/new.png", "", ",img/new.png"}) {
        SCOPED_TRACE(arguments);
        hom::HOMItemEffect* bad = Add(std::string("pageflip[") + arguments + "]");
        ASSERT_NE(bad, nullptr);
        EXPECT_TRUE(bad->finished);
        room->Update(0.05f);
        EXPECT_EQ(Running(), 0u);
    }
}

TEST_F(RoomFxTest, SnowFallsFromItsRecordStopsOnEndAndEndsAtOnceWithoutOne) {
    // The colon splits Sprites into two pictures, one layer each, and Intensity becomes the number
    // of flakes per layer.
    Write("infos/snow.lua", R"(Snow = { { Name = "sleet", Sprites = "img/a:img/b", WindDirectionX = -0.2,
        WindDirectionY = 0.05, Intensity = 7 } })");
    SnowData::ResetForTests();
    auto* snow = static_cast<hom::HOMItemEffectSnow*>(Add("snow[SLEET]"));
    ASSERT_NE(snow, nullptr);
    ASSERT_NE(snow->snow, nullptr);
    EXPECT_EQ(snow->snow->layers.size(), 2u);
    EXPECT_EQ(snow->snow->flakesPerLayer, 7);
    // The strength is the length of the wind vector: the root of 0.04 + 0.0025, about 0.206. The
    // sign of the direction does not affect it.
    EXPECT_NEAR(snow->snow->wind->meanStrength, std::sqrt(0.2f * 0.2f + 0.05f * 0.05f), 1e-6f);
    // Two seconds without a stop show that snow does not end by itself.
    for (int i = 0; i < 20; ++i)
        room->Update(0.1f);
    EXPECT_EQ(Running(), 1u);
    // End stops new flakes but leaves those already falling, so the effect stays in the room until
    // they are gone.
    snow->End();
    EXPECT_FALSE(snow->snow->spawning);
    for (int i = 0; i < 2000 && Running() > 0; ++i)
        room->Update(0.1f);
    EXPECT_EQ(Running(), 0u) << "the effect goes once the last flake is gone";

    // A record that is not in the table: no snow, and the effect ends at once.
    auto* missing = static_cast<hom::HOMItemEffectSnow*>(Add("snow[blizzard]"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->snow, nullptr);
    EXPECT_TRUE(missing->finished);
    // Drawn before the Update that removes the effect, so Render has to cope with a null snow.
    room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    room->Update(0.1f);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(RoomFxTest, WaterTakesItsStyleByNameElseTheOldStyleElseNone) {
    // The odd values are deliberate: colours outside 0 to 1, negative and swapped intervals, and a
    // second "puddle" that must lose to the first, since 12 columns are expected and not 30.
    Write("infos/water.lua", R"(Water = {
        { Name = "puddle", Surface = "img/sky.png", Width = 12, Height = 9, ColorR = 1.5, ColorG = -0.2,
          IntervalMin = -1, IntervalMax = -2, RandomWave = true, WaveTime = 0.5 },
        { Name = "puddle", Width = 30 },
        { Name = "old_style", Width = 8, Height = 8, IntervalMin = 2, IntervalMax = 1, RandomWave = true },
    })");
    WaterData::ResetForTests();
    struct Case {
        const char* spec;
        int columns;
        bool randomWave;
    };
    // "PUDDLE" matches without regard to case; "lake" has no record and the bare "water" has no
    // name, so both take old_style with its 8 columns.
    const Case cases[] = {{"water[PUDDLE]", 12, false}, {"water[lake]", 8, true}, {"water", 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        auto* effect = static_cast<hom::HOMItemEffectWater*>(Add(c.spec));
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->ShowsRoom());
        auto* controller = static_cast<hom::HOMWaterController*>(effect->GetEffectObject());
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(controller->water, nullptr);
        EXPECT_EQ(controller->water->columns, c.columns);
        // The puddle asks for random waves, but its interval is negative, so the loaded record has
        // them switched off.
        EXPECT_EQ(controller->info->RandomWave, c.randomWave);
        if (c.randomWave) {
            // The record gives 2 as minimum and 1 as maximum; the timer still draws from 1 to 2,
            // so the bounds have been put in order.
            EXPECT_GE(controller->waveTimer.duration, 1.0f);
            EXPECT_LE(controller->waveTimer.duration, 2.0f);
        }
    }
    const WaterInfo* puddle = WaterData::Instance().Find("puddle");
    ASSERT_NE(puddle, nullptr);
    // Colours are scaled by 255 after limiting: 1.5 becomes 255 and -0.2 becomes 0. Blue is absent
    // from the record and gets the default of one half, 127.5.
    EXPECT_EQ(puddle->Red, 255.0f);
    EXPECT_EQ(puddle->Green, 0.0f);
    EXPECT_EQ(puddle->Blue, 127.5f);
    EXPECT_EQ(puddle->WaveTime, 0.5f);

    Write("infos/water.lua", "Water = { { Name = 'pond' } }");
    WaterData::ResetForTests();
    auto* none = static_cast<hom::HOMItemEffectWater*>(Add("water[lake]"));
    // With neither the named record nor old_style, the effect and its controller still exist and
    // just the water is null. Update and Render must accept that and capture nothing.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(static_cast<hom::HOMWaterController*>(none->GetEffectObject())->water, nullptr);
    room->Update(0.1f);
    room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_FALSE(none->captured);
}

TEST_F(RoomFxTest, ASplashUnderAnItemInFrontOfTheWaterMakesNoWave) {
    Write("infos/water.lua", "Water = { { Name = 'old_style', Width = 11, Height = 11 } }");
    WaterData::ResetForTests();
    // The front item covers the left half of the screen and the back item the right half. A
    // smaller depth is nearer to the viewer, so the water at 10 lies between 5 and 20.
    hom::HOMItem* front = AddItem("front", 0, 0, 512, 768);
    front->depth = 5;
    hom::HOMItem* back = AddItem("back", 512, 0, 512, 768);
    back->depth = 20;
    auto* effect = static_cast<hom::HOMItemEffectWater*>(Add("water"));
    ASSERT_NE(effect, nullptr);
    hom::HOMWaterController& water = *static_cast<hom::HOMWaterController*>(effect->GetEffectObject());
    // Set by hand because this effect comes from a spec and not from a water item that would give
    // it a depth.
    water.depth = 10;
    // Turns a screen fraction into the nearest grid point by adding a half before floor. Height
    // takes the row first, then the column.
    const auto heightAt = [&](float x, float y) {
        const int column = int(std::floor(x / water.water->cellWidth + 0.5f));
        const int row = int(std::floor(y / water.water->cellHeight + 0.5f));
        return water.water->Height(row, column);
    };
    // The first argument chooses the pressed or the idle power, the last whether items in front
    // block the splash. No Update runs between the splashes, so the waves do not travel and each
    // height read is that of the splash itself.
    water.Splash(true, {0.25f, 0.5f}, true);
    EXPECT_EQ(heightAt(0.25f, 0.5f), 0) << "the front item covers the point";
    // x = 0.75 is pixel 768, over the back item. Its depth of 20 puts it behind the water, so it
    // does not block.
    water.Splash(true, {0.75f, 0.5f}, true);
    EXPECT_EQ(heightAt(0.75f, 0.5f), vfx::VFXWater::kMaxHeight) << "the pressed power, capped";
    // The same point as the first splash, now with the check off: a height here shows that the
    // earlier 0 came from the item in front.
    water.Splash(false, {0.25f, 0.5f}, false);
    EXPECT_EQ(heightAt(0.25f, 0.5f), 10) << "unchecked, with the idle power";
}

} // namespace
