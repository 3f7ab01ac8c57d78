// COMPLEX_LIGHT: lights by visibility and keyword, the fade on the done keywords, the lighting room
// effect stopped at once at the end, lit items leaving, and bad light-set files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/mouse.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_item_effect_kinds.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_complex_light.h"
#include "rooms_test_support.h"

namespace {

// Of the five entries in lamps only three can be used: nobody matches no item in the room and the
// string is not a table. The other sets cover a fade of no time, a negative one, and a name whose
// value is a number.
constexpr const char* kLights = R"(
lamps = {
    LightImg = "glow_a",
    KeywordDone = "lamps_off",
    FadeOutTime = 1.0,
    Lights = {
        { Item = "lamp_a", Image = "glow_b" },
        { Item = "lamp_b", Image = "glow_b", Keyword = "door_open" },
        { Item = "nobody", Image = "glow_b" },
        "not a table",
        { Item = "lamp_c", Image = "glow_b" },
    },
}
quick = { KeywordDone = "lamps_off", FadeOutTime = 0, Lights = { { Item = "lamp_a" } } }
odd = { FadeOutTime = -2, Lights = { { Item = "lamp_a" } } }
notatable = 5
)";

// Adds a profile store, for raising keywords, and one loaded room with three lamps to the rooms
// fixture.
class ComplexLightTest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        std::filesystem::create_directories(folder / "save");
        // Made after the base SetUp, which wipes and recreates the folder this save lives in.
        store = std::make_unique<HOMGameRMS>((folder / "save").string() + "/", "k.sav");
        store->Load();
        store->AddProfile("ann", "english", "");
        GameRMS::SetInstance(store.get());
        // Has to be written before the room loads, so that lamp_c starts hidden. The other two
        // lamps have no row.
        WriteItems("{ Name = 'lamp_c', IsVisible = false, IsActive = false },");
        WriteRooms({{"r",
                     "Layers = {\n"
                     "{ Name = 'lamp_a', X = 100, Y = 200, Width = 40, Height = 20, ImageWidth = 40, "
                     "ImageHeight = 20 },\n"
                     "{ Name = 'lamp_b', X = 500, Y = 100, Width = 40, Height = 40, ImageWidth = 40, "
                     "ImageHeight = 40 },\n"
                     "{ Name = 'lamp_c', X = 700, Y = 100, Width = 40, Height = 40, ImageWidth = 40, "
                     "ImageHeight = 40 },\n"
                     "}\n",
                     ""}});
        Write(hom::HOMComplexLightAction::kFile, kLights);
        room = std::make_unique<hom::HOMRoom>();
        ASSERT_TRUE(room->Load("r"));
    }
    // The room goes while the store is still in place, and the global pointer is cleared before
    // the store is destroyed, so it never dangles.
    void TearDown() override {
        room.reset();
        GameRMS::SetInstance(nullptr);
        store.reset();
        RoomsFixture::TearDown();
    }
    // Returns the first running light action, or null when the set was refused and the action
    // ended within RunActions. The room owns the action, so the pointer must not be used once the
    // action has ended.
    hom::HOMComplexLightAction* Run(const std::string& set) {
        room->RunActions("COMPLEX_LIGHT[" + set + "]", false, std::string());
        for (hom::HOMAction* action : room->GetRunningActions())
            if (auto* light = dynamic_cast<hom::HOMComplexLightAction*>(action))
                return light;
        return nullptr;
    }
    void Tick(float dt = 0.1f) { room->Update(dt); }
    // Looks the entry up anew by item name on each call, so it gives null once the action has
    // dropped the entry.
    hom::HOMComplexLightAction::LightEntry* Entry(hom::HOMComplexLightAction& action,
                                                  const std::string& item) {
        for (const auto& entry : action.lights)
            if (entry->item && entry->item->name == item)
                return entry.get();
        return nullptr;
    }
    // Null when the room has no lighting effect, which is how the tests see that none was started
    // or that it is gone.
    hom::HOMItemEffectLighting* Lighting() const {
        return dynamic_cast<hom::HOMItemEffectLighting*>(room->FindRoomEffect("lighting", nullptr));
    }

    std::unique_ptr<HOMGameRMS> store;
    std::unique_ptr<hom::HOMRoom> room;
};

TEST_F(ComplexLightTest, LightsShowByVisibilityOrKeywordAndTheSetFadesOutOnItsDoneKeyword) {
    rooms_test::LogCapture log;
    hom::HOMComplexLightAction* action = Run("lamps");
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->IsBusy());
    EXPECT_EQ(log.Count("Warning!!! Could not find item nobody for complex light!!!"), 1);
    ASSERT_EQ(action->lights.size(), 3u) << "the missing item and the non-table entry are dropped";
    hom::HOMItemEffectLighting* lighting = Lighting();
    ASSERT_NE(lighting, nullptr);
    EXPECT_EQ(lighting->arguments, "glow_a");
    // The action works directly on the effect's scene, so the ambient and lights checked below can
    // be read through either.
    ASSERT_EQ(action->lighting, lighting->scene.get());

    Tick();
    hom::HOMItem* lampA = room->items.FindByName("lamp_a");
    ASSERT_NE(Entry(*action, "lamp_a")->light, nullptr) << "a visible item lights at once";
    // An item's position is its corner, so half the size is added to reach the point where the
    // light sits.
    const math::Vec2 centre = lampA->position + lampA->size * 0.5f;
    EXPECT_EQ(Entry(*action, "lamp_a")->light->position, centre);
    EXPECT_EQ(Entry(*action, "lamp_a")->light->imageName, "glow_b");
    EXPECT_EQ(Entry(*action, "lamp_b")->light, nullptr) << "waits for its keyword";
    EXPECT_EQ(Entry(*action, "lamp_c")->light, nullptr) << "a hidden item stays dark";

    // One lamp gets its keyword and the other its visibility after the action has started: both
    // conditions are looked at again on a later tick, not just at the start.
    store->SetKeywords("door_open", false, nullptr, false);
    room->items.FindByName("lamp_c")->SetVisible(true);
    Tick();
    EXPECT_NE(Entry(*action, "lamp_b")->light, nullptr);
    EXPECT_NE(Entry(*action, "lamp_c")->light, nullptr);
    EXPECT_EQ(lighting->scene->lights.size(), 4u) << "three lamps and the pointer's light";

    // The done keyword: a second of fading, the ambient from black to white, the lights to nothing.
    store->SetKeywords("lamps_off", false, nullptr, false);
    // This tick only starts the fade and its 0.1 s does not count towards it; otherwise the
    // intensity after the next half second would be 0.4, not 0.5.
    Tick();
    EXPECT_TRUE(action->fading);
    Tick(0.5f);
    // Halfway from black to white is 127.5 for each colour channel, cut to 127 or 0x7F, while
    // alpha stays full.
    EXPECT_EQ(lighting->scene->ambient, 0xFF7F7F7Fu);
    EXPECT_FLOAT_EQ(lighting->scene->lights[0]->intensity, 0.5f);
    // The fade has now had 1.1 s of its 1.0 s, so this also checks that the values stop at white
    // and zero instead of running past them.
    Tick(0.6f);
    EXPECT_EQ(lighting->scene->ambient, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(lighting->scene->lights[1]->intensity, 0.0f);
    // The tick that completes the fade leaves the action running, and the tiny tick below is what
    // ends it.
    ASSERT_EQ(room->GetRunningActions().size(), 1u);
    EXPECT_FALSE(lighting->finished);
    Tick(0.01f);
    EXPECT_TRUE(room->GetRunningActions().empty()) << "done on the first tick after the fade";
    EXPECT_TRUE(lighting->finished) << "the lighting stops at once";
    // The finished effect leaves the room on this update, so from here it is looked up again and
    // the old pointer is not used.
    Tick();
    EXPECT_EQ(Lighting(), nullptr);
    EXPECT_EQ(log.Count("complex light data"), 0);
    EXPECT_EQ(log.Count("Failed to create lightscene"), 0);
}

// The done keyword is checked before anything is created: no action keeps running and the room
// gets no lighting.
TEST_F(ComplexLightTest, ASetWhoseDoneKeywordIsSetLoadsNothing) {
    store->SetKeywords("lamps_off", false, nullptr, false);
    rooms_test::LogCapture log;
    EXPECT_EQ(Run("lamps"), nullptr);
    EXPECT_EQ(log.Count("Complex light lamps already ended; not loading again"), 1);
    EXPECT_EQ(Lighting(), nullptr);
}

TEST_F(ComplexLightTest, BadSetsAndMissingParametersEndTheActionAtOnce) {
    struct Case {
        std::string list;
        std::string message;
    };
    // The last case exists in the file, but as the number 5, and is reported just like a missing
    // entry.
    const Case cases[] = {
        {"COMPLEX_LIGHT", "Warning!!! Complex light needs VAR1 to be set!!!"},
        {"COMPLEX_LIGHT[missing]", "Unable to find entry missing in complex light data!!!"},
        {"COMPLEX_LIGHT[notatable]", "Unable to find entry notatable in complex light data!!!"},
    };
    for (const Case& c : cases) {
        // A new capture for each case empties the list, so the count of one belongs to this case
        // alone.
        rooms_test::LogCapture log;
        room->RunActions(c.list, false, std::string());
        EXPECT_EQ(log.Count(c.message), 1) << c.list;
        // No update has run since RunActions, so the action must have ended within that call.
        EXPECT_TRUE(room->GetRunningActions().empty()) << c.list;
        EXPECT_EQ(Lighting(), nullptr) << c.list;
    }
    std::filesystem::remove(hom::HOMComplexLightAction::kFile);
    // The cached script state has to go as well, or the deleted file could still be served from
    // memory.
    script::StateCache::ResetForTests();
    EXPECT_EQ(Run("lamps"), nullptr) << "no light file";
    EXPECT_EQ(Lighting(), nullptr);
}

TEST_F(ComplexLightTest, OddFadeTimesNeitherDivideByZeroNorHang) {
    hom::HOMComplexLightAction* quick = Run("quick");
    ASSERT_NE(quick, nullptr);
    store->SetKeywords("lamps_off", false, nullptr, false);
    // The first tick notices the keyword and starts the fade, the second completes it, and the
    // third, after the check, ends the action.
    Tick();
    Tick();
    EXPECT_EQ(quick->lighting->ambient, 0xFFFFFFFFu) << "a fade of no time ends white";
    Tick();
    EXPECT_TRUE(room->GetRunningActions().empty());

    rooms_test::LogCapture log;
    hom::HOMComplexLightAction* odd = Run("odd");
    ASSERT_NE(odd, nullptr);
    // The set's -2 is reported once and replaced by the default duration, and the action still
    // runs.
    EXPECT_EQ(log.Count("bad FadeOutTime"), 1);
    EXPECT_FLOAT_EQ(odd->fadeTimer.duration, hom::HOMComplexLightAction::kDefaultFadeOutTime);
}

TEST_F(ComplexLightTest, ALitItemThatGoesTakesItsLightAlong) {
    hom::HOMComplexLightAction* action = Run("lamps");
    ASSERT_NE(action, nullptr);
    Tick();
    ASSERT_NE(Entry(*action, "lamp_a")->light, nullptr);
    const size_t before = action->lighting->lights.size();
    hom::HOMItem* lampA = room->items.FindByName("lamp_a");
    // The entry and its light must go during this call, as the checks below run before any tick.
    // The entries drop from three to two.
    room->items.Remove(lampA, true);
    EXPECT_EQ(Entry(*action, "lamp_a"), nullptr);
    EXPECT_EQ(action->lights.size(), 2u);
    EXPECT_EQ(action->lighting->lights.size(), before - 1);
    // One more tick makes sure the action still runs with the removed item gone.
    Tick();
}

// The action does not own the lighting, so it has to notice that the scene has gone and end itself
// without touching it.
TEST_F(ComplexLightTest, ALightingRemovedElsewhereEndsTheSet) {
    hom::HOMComplexLightAction* action = Run("lamps");
    ASSERT_NE(action, nullptr);
    room->StopRoomEffects("lighting", true);
    Tick();
    Tick();
    EXPECT_TRUE(room->GetRunningActions().empty());
}

TEST_F(ComplexLightTest, ThePointersLightFollowsItInAScrolledRoom) {
    hom::HOMComplexLightAction* action = Run("lamps");
    ASSERT_NE(action, nullptr);
    // The room is scrolled by a quarter, so the pointer at 0.5 lies over 0.5 + 0.25 = 0.75 in the
    // room; y has no offset and stays 0.5.
    room->offset = math::Vec2(0.25f, 0.0f);
    input::Mouse::Instance().position = math::Vec2(0.5f, 0.5f);
    // Ticked directly and with no time passing, which shows that the light jumps to the pointer
    // rather than easing towards it.
    Lighting()->Tick(0.0f);
    ASSERT_NE(Lighting()->light, nullptr);
    EXPECT_EQ(Lighting()->light->position, math::Vec2(0.75f, 0.5f)) << "in room space, under the pointer";
}

} // namespace
