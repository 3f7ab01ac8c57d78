// Sound events: the sounds table's sound for a thing and event, played by its type, the generic sounds
// for things without a row, the loops objects hold, and the room's ambient loop with its fades.
#include <cstdio>

#include "hom/actions/hom_item_actions.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "sound_test_support.h"

namespace sound_test {
namespace {

using Calls = std::vector<std::string>;

class SoundEventTest : public SoundFixture {
protected:
    static hom::HOMItem* AddItem(hom::HOMRoom& room, const std::string& name) {
        auto* item = new hom::HOMItem(&room);
        item->name = name;
        room.items.Add(item);
        return item;
    }
};

TEST_F(SoundEventTest, ResultsAndSoundsOfItemRecordsByEvent) {
    const ItemInfo vase = Record("vase"), lamp = Record("lamp"), plain = Record("plain");
    const ItemInfo quiet = Record("plain", true), mute = Record("mute");
    const struct {
        const ItemInfo* record;
        int event;
        int result;
        Calls calls;
    } cases[] = {
        {&vase, hom::kSoundOnPickup, 3, {"PlaySound lift"}},
        {&vase, hom::kSoundOnHint, 3, {"PlaySting chime"}},
        {&vase, hom::kSoundOnEndRound, 3, {"PlayMusic theme 1"}},
        {&vase, hom::kSoundOnWrong, 3, {"StartLoop hum"}},
        {&vase, hom::kSoundOnInventory, 3, {"PlaySound odd"}}, // an unknown type plays as a one-shot
        {&vase, hom::kSoundOnCorrect, 3, {}},                  // a set, and no sound map
        {&lamp, hom::kSoundOnUse, 2, {}},                      // a row without the event: no generic sound
        {&plain, hom::kSoundOnUse, 3, {"PlaySound click"}},    // the generic record's OnActivate
        {&quiet, hom::kSoundOnUse, 1, {}},                     // DisableGenericSound
        {&plain, hom::kSoundOnShow, 1, {}},                    // no generic sound for OnShow
        {&plain, hom::kSoundOnPickup, 1, {}},                  // the generic record is missing
        {&plain, hom::kSoundOnWrong, 2, {}},                   // the generic record has no OnActivate
        {&mute, hom::kSoundOnShow, 2, {}},
        {&vase, 15, 1, {}},
        {nullptr, hom::kSoundOnUse, 0, {}},
    };
    for (const auto& c : cases) {
        MusicCalls();
        EXPECT_EQ(Sounds().PlayItemDataEvent(c.record, c.event), c.result)
            << (c.record ? c.record->Name : "-") << " " << c.event;
        EXPECT_EQ(MusicCalls(), c.calls) << (c.record ? c.record->Name : "-") << " " << c.event;
    }
    // Without generic sounds nothing stands in.
    Sounds().SetSoundMap(nullptr, false);
    EXPECT_EQ(Sounds().PlayItemDataEvent(&plain, hom::kSoundOnUse), 0);
    EXPECT_EQ(Sounds().PlayNamedEvent("", hom::kSoundOnUse), 0);
    EXPECT_TRUE(MusicCalls().empty());
}

TEST_F(SoundEventTest, HoverSoundsOnceForTheObjectHoveredLast) {
    const ItemInfo a = Record("vase"), b = Record("lamp"), plain = Record("plain");
    // A, B, A: three; A again: none; a thing without a sound still counts as hovered.
    EXPECT_EQ(Sounds().PlayItemDataEvent(&a, hom::kSoundOnHover), 3);
    EXPECT_EQ(Sounds().PlayItemDataEvent(&b, hom::kSoundOnHover), 3);
    EXPECT_EQ(Sounds().PlayItemDataEvent(&a, hom::kSoundOnHover), 3);
    EXPECT_EQ(Sounds().PlayItemDataEvent(&a, hom::kSoundOnHover), 0);
    EXPECT_EQ(Sounds().PlayItemDataEvent(&plain, hom::kSoundOnHover), 1);
    EXPECT_EQ(Sounds().PlayItemDataEvent(&a, hom::kSoundOnHover), 3);
    EXPECT_EQ(MusicCalls(), (Calls{"PlaySound tick", "PlaySound tick", "PlaySound tick", "PlaySound tick"}));
    // Leaving the room forgets the hovered object.
    Sounds().StopAll(false);
    EXPECT_EQ(Sounds().PlayItemDataEvent(&a, hom::kSoundOnHover), 3);
}

TEST_F(SoundEventTest, ActiveLoopsCountOneReferencePerObjectAndStopWithTheirLastHolder) {
    const ItemInfo vase = Record("vase"), lamp = Record("lamp");
    EXPECT_EQ(Sounds().PlayItemDataEvent(&vase, hom::kSoundActiveLoop), 3);
    EXPECT_EQ(Sounds().PlayItemDataEvent(&vase, hom::kSoundActiveLoop), 3);
    EXPECT_EQ(Sounds().PlayItemDataEvent(&lamp, hom::kSoundActiveLoop), 3);
    EXPECT_EQ(Sounds().PlayNamedEvent("vase", hom::kSoundActiveLoop), 1) << "the event context has no vase";
    EXPECT_EQ(Sounds().PlayEvent("vase", hom::kContextItem, hom::kSoundActiveLoop, nullptr), 0);
    EXPECT_EQ(MusicCalls(), (Calls{"StartLoop buzz", "StartLoop buzz"}));
    ASSERT_NE(Sounds().FindLoop("BUZZ"), nullptr);
    EXPECT_EQ(Sounds().FindLoop("buzz")->objects.size(), 2u);

    // The vase hides: its reference goes and, having no OnHide sound, it lets go of its loops: 2.
    EXPECT_EQ(Sounds().PlayItemDataEvent(&vase, hom::kSoundOnHide), 2);
    EXPECT_EQ(MusicCalls(), (Calls{"StopLoop buzz 0"}));
    ASSERT_NE(Sounds().FindLoop("buzz"), nullptr);
    // The lamp drops with a sound of its own: the loop's last reference goes, the entry stays empty.
    EXPECT_EQ(Sounds().PlayItemDataEvent(&lamp, hom::kSoundOnDrop), 3);
    EXPECT_EQ(MusicCalls(), (Calls{"StopLoop buzz 0", "PlaySound thud"}));
    ASSERT_NE(Sounds().FindLoop("buzz"), nullptr);
    EXPECT_TRUE(Sounds().FindLoop("buzz")->objects.empty());

    // The vase, now the only holder, hides: the emptied entry goes.
    Sounds().PlayItemDataEvent(&vase, hom::kSoundActiveLoop);
    EXPECT_EQ(Sounds().PlayItemDataEvent(&vase, hom::kSoundOnHide), 2);
    EXPECT_EQ(MusicCalls(), (Calls{"StartLoop buzz", "StopLoop buzz 0"}));
    EXPECT_EQ(Sounds().FindLoop("buzz"), nullptr);

    // StopAll stops every loop with all its references.
    Sounds().PlayItemDataEvent(&vase, hom::kSoundActiveLoop);
    Sounds().StartActiveLoop("hum", &lamp);
    MusicCalls();
    Sounds().StopAll(false);
    EXPECT_EQ(MusicCalls(), (Calls{"StopLoop buzz 1", "StopLoop hum 1"}));
    EXPECT_EQ(Sounds().LoopEntryCount(), 0);
}

TEST_F(SoundEventTest, LeavingARoomStopsTheLoopsOfTheRoomAndItsItemsOnly) {
    WriteRooms({{"hall", "", ""}});
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("hall"));
    hom::HOMItem* item = AddItem(room, "lamp");
    const ItemInfo outside = Record("vase");
    // The room took its own loop when its ambience started.
    ASSERT_NE(Sounds().FindLoop("draft"), nullptr);
    EXPECT_EQ(Sounds().FindLoop("draft")->objects, (std::vector<const void*>{&room}));
    MusicCalls();

    EXPECT_EQ(Sounds().PlayRoomEvent(&room, hom::kSoundActiveLoop), 3);
    Sounds().PlayItemEvent(item, hom::kSoundActiveLoop);
    Sounds().PlayItemDataEvent(&outside, hom::kSoundActiveLoop);
    EXPECT_EQ(MusicCalls(), (Calls{"StartLoop buzz", "StartLoop buzz"}));
    Sounds().ReleaseRoom(&room);
    EXPECT_EQ(MusicCalls(), (Calls{"StopLoop draft 1"})) << "buzz is still held from outside the room";
    Sounds().ReleaseObject(&outside, true);
    EXPECT_EQ(MusicCalls(), (Calls{"StopLoop buzz 1"}));
    // Held once more by the item alone, the room's exit lets it go.
    Sounds().PlayItemEvent(item, hom::kSoundActiveLoop);
    MusicCalls();
    room.Exit();
    EXPECT_EQ(MusicCalls(), (Calls{"StopLoop buzz 1"}));
    EXPECT_EQ(Sounds().LoopEntryCount(), 0);
}

// KILL_ITEM (and a delete keyword) left an item's loop playing after the room was left, its entry
// pointing at the item the room then freed; hiding and deleting stopped it.
TEST_F(SoundEventTest, AKilledItemsLoopsStopWithIt) {
    WriteRooms({{"hall", "", ""}});
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("hall"));
    hom::HOMItem* item = AddItem(room, "lamp");
    const ItemInfo outside = Record("vase");
    Sounds().PlayItemEvent(item, hom::kSoundActiveLoop);
    ASSERT_NE(Sounds().FindLoop("buzz"), nullptr);
    MusicCalls();
    hom::HOMActionItemFlag kill(&room, nullptr, item, hom::HOMActionItemFlag::kKill);
    kill.Execute();
    EXPECT_TRUE(item->IsDeleted());
    EXPECT_EQ(MusicCalls(), (Calls{"StopLoop buzz 1"}));
    EXPECT_EQ(Sounds().FindLoop("buzz"), nullptr);

    // A loop held by something else as well plays on without the killed item.
    hom::HOMItem* second = AddItem(room, "lamp");
    Sounds().PlayItemEvent(second, hom::kSoundActiveLoop);
    Sounds().PlayItemDataEvent(&outside, hom::kSoundActiveLoop);
    MusicCalls();
    second->SetDeleted(true);
    EXPECT_TRUE(MusicCalls().empty());
    ASSERT_NE(Sounds().FindLoop("buzz"), nullptr);
    EXPECT_EQ(Sounds().FindLoop("buzz")->objects, (std::vector<const void*>{&outside}));
    Sounds().ReleaseObject(&outside, true);
}

// An item's record is looked up once and kept: what it plays must still follow its name and the table.
TEST_F(SoundEventTest, AnItemsSoundFollowsItsNameAndTheTable) {
    WriteRooms({{"hall", "", ""}});
    hom::HOMRoom room;
    ASSERT_TRUE(room.Load("hall"));
    hom::HOMItem* item = AddItem(room, "lamp");
    MusicCalls();
    EXPECT_EQ(Sounds().PlayItemEvent(item, hom::kSoundOnDrop), 3);
    EXPECT_EQ(MusicCalls(), (Calls{"PlaySound thud"}));

    item->name = "vase"; // renamed in place
    EXPECT_EQ(Sounds().PlayItemEvent(item, hom::kSoundOnPickup), 3);
    EXPECT_EQ(MusicCalls(), (Calls{"PlaySound lift"}));

    // An item without a row plays the generic sound.
    hom::HOMItem* plain = AddItem(room, "plain");
    EXPECT_EQ(Sounds().PlayItemEvent(plain, hom::kSoundOnUse), 3);
    EXPECT_EQ(MusicCalls(), (Calls{"PlaySound click"}));

    // The same table read again with other rows; then a fresh table.
    Write("infos/sounds.lua", "Sounds = { { Name = 'vase', OnPickup = 'scrape' },"
                              " { Name = 'GENERIC_ITEM_USE', Type = 'event', OnActivate = 'clack' } }");
    SoundData::Instance().LoadData();
    EXPECT_EQ(Sounds().PlayItemEvent(item, hom::kSoundOnPickup), 3);
    EXPECT_EQ(Sounds().PlayItemEvent(plain, hom::kSoundOnUse), 3);
    EXPECT_EQ(MusicCalls(), (Calls{"PlaySound scrape", "PlaySound clack"}));
    WriteSounds("{ Name = 'lamp', OnDrop = 'thud' }");
    EXPECT_EQ(Sounds().PlayItemEvent(item, hom::kSoundOnPickup), 1) << "no row for the vase any more";
    EXPECT_EQ(Sounds().PlayItemEvent(plain, hom::kSoundOnUse), 1) << "nor a generic one";

    // A record added after a miss is found.
    auto added = std::make_unique<SoundInfo>();
    added->Name = "vase";
    added->Sounds[hom::kSoundOnPickup] = "clink";
    ASSERT_TRUE(SoundData::Instance().AddSound(added));
    MusicCalls();
    EXPECT_EQ(Sounds().PlayItemEvent(item, hom::kSoundOnPickup), 3);
    EXPECT_EQ(MusicCalls(), (Calls{"PlaySound clink"}));
}

TEST_F(SoundEventTest, RoomEventsFallBackToTheGenericRoomSoundUnlessTheRoomSaysNo) {
    WriteRooms({{"hall", "", ""}, {"cellar", "", ""}, {"vault", "", "DisableGenericSound = true"}});
    hom::HOMRoom hall, cellar, vault, unloaded;
    ASSERT_TRUE(hall.Load("hall"));
    ASSERT_TRUE(cellar.Load("cellar"));
    ASSERT_TRUE(vault.Load("vault"));
    MusicCalls();
    EXPECT_EQ(Sounds().PlayRoomEvent(&hall, hom::kSoundOnEnter), 3);
    EXPECT_EQ(Sounds().PlayRoomEvent(&cellar, hom::kSoundOnEnter), 3);
    EXPECT_EQ(Sounds().PlayRoomEvent(&vault, hom::kSoundOnEnter), 1);
    EXPECT_EQ(Sounds().PlayRoomEvent(&cellar, hom::kSoundOnHint), 1);
    EXPECT_EQ(Sounds().PlayRoomEvent(&unloaded, hom::kSoundOnEnter), 0) << "no room record";
    EXPECT_EQ(MusicCalls(), (Calls{"PlaySound door", "PlaySound steps"}));
}

TEST_F(SoundEventTest, MiniGamesSoundByTheirRecordAndFallBackToTheGenericCompletion) {
    WriteSounds(R"(
  { Name = "ho001a", Type = "minigame", OnEndRound = "win", OnEndRound_Type = "sting", OnCorrect = "" },
  { Name = "GENERIC_MINIGAME_COMPLETE", Type = "event", OnActivate = "fanfare" },
)");
    MinigameInfo scene, other;
    scene.Name = "ho001a";
    other.Name = "mg002a";
    hom::HOMMinigameBase game, plain, bare;
    game.record = &scene;
    plain.record = &other;
    const struct {
        hom::HOMMinigameBase* game;
        int event;
        int result;
        Calls calls;
    } cases[] = {
        {&game, hom::kSoundOnEndRound, 3, {"PlaySting win"}},
        {&game, hom::kSoundOnCorrect, 2, {}},
        {&plain, hom::kSoundOnCorrect, 3, {"PlaySound fanfare"}},
        {&plain, hom::kSoundOnWrong, 1, {}},
        {&bare, hom::kSoundOnCorrect, 0, {}}, // no record
        {nullptr, hom::kSoundOnCorrect, 0, {}},
    };
    for (const auto& c : cases) {
        MusicCalls();
        EXPECT_EQ(Sounds().PlayMinigameEvent(c.game, c.event), c.result) << c.event;
        EXPECT_EQ(MusicCalls(), c.calls) << c.event;
    }
}

TEST_F(SoundEventTest, AnAmbientLoopIsNoActiveLoop) {
    rooms_test::LogCapture log;
    Sounds().StartAmbientLoop("buzz", 1.0f);
    MusicCalls();
    const ItemInfo vase = Record("vase");
    EXPECT_EQ(Sounds().PlayItemDataEvent(&vase, hom::kSoundActiveLoop), 3);
    EXPECT_TRUE(MusicCalls().empty());
    EXPECT_EQ(log.Count("Sound buzz is being used as ambient loop; ignoring this EVENT_ACTIVELOOP event!!!"),
              1);
    EXPECT_EQ(Sounds().FindLoop("buzz"), nullptr);
}

TEST_F(SoundEventTest, AFadeInTurnedIntoAFadeOutStartsFromTheVolumeReached) {
    Sounds().StartAmbientLoop("rain", 5.0f);
    Sounds().StartAmbientLoop("RAIN", 5.0f); // already there
    EXPECT_EQ(MusicCalls(), (Calls{"StartLoop rain", "SetLoopVolume rain 0.01"}));
    Sounds().Update(1.5f);
    EXPECT_EQ(MusicCalls(), (Calls{"SetLoopVolume rain 0.30"}));

    // Reversed: remaining 1.5 of 5; shortened to 2 s: duration 2, remaining 1.5.
    Sounds().FadeOutAmbient("rain", 2.0f);
    const auto& loop = *Sounds().GetAmbientLoops().at(0);
    EXPECT_EQ(loop.state, hom::HOMAudioManager::kFadingOut);
    EXPECT_FLOAT_EQ(loop.counter.duration, 2.0f);
    EXPECT_FLOAT_EQ(loop.counter.remaining, 1.5f);
    EXPECT_EQ(Sounds().GetAmbientLoop(), "");
    EXPECT_TRUE(Sounds().IsAmbientLoop("Rain")) << "a fading loop is still the ambient one";
    Sounds().Update(0.0f);
    EXPECT_EQ(MusicCalls(), (Calls{"SetLoopVolume rain 0.75"}));
    Sounds().Update(1.4f);
    EXPECT_EQ(MusicCalls(), (Calls{"SetLoopVolume rain 0.05"}));
    Sounds().Update(0.2f);
    EXPECT_EQ(MusicCalls(), (Calls{"StopLoop rain 0"}));
    EXPECT_TRUE(Sounds().GetAmbientLoops().empty());
    EXPECT_FALSE(Sounds().IsAmbientLoop("rain"));
}

TEST_F(SoundEventTest, ASteadyLoopFadesOutAndASecondShorterFadeRestartsFromFullVolume) {
    Sounds().StartAmbientLoop("rain", 0.5f);
    Sounds().Update(0.6f);
    EXPECT_EQ(MusicCalls(), (Calls{"StartLoop rain", "SetLoopVolume rain 0.01", "SetLoopVolume rain 1.00"}));
    EXPECT_EQ(Sounds().GetAmbientLoops().at(0)->state, hom::HOMAudioManager::kSteady);
    Sounds().Update(10.0f);
    EXPECT_TRUE(MusicCalls().empty()) << "a steady loop is left alone";

    Sounds().FadeOutAmbient(std::string(), 2.0f);
    Sounds().Update(1.0f);
    EXPECT_EQ(MusicCalls(), (Calls{"SetLoopVolume rain 0.50"}));
    Sounds().FadeOutAmbient("rain", 1.0f);
    Sounds().Update(0.0f);
    EXPECT_EQ(MusicCalls(), (Calls{"SetLoopVolume rain 1.00"}));
    Sounds().Update(0.99f);
    Sounds().Update(0.02f);
    EXPECT_EQ(MusicCalls(), (Calls{"SetLoopVolume rain 0.01", "StopLoop rain 0"}));
}

TEST_F(SoundEventTest, ARoomFadesTheOldAmbienceOutAndItsOwnIn) {
    WriteSounds("");
    Write("infos/ambientsfx.lua",
          "AmbientSFX = { { Name = 'wet', AmbientLoop = 'rain' }, "
          "{ Name = 'wet2', AmbientLoop = 'RAIN' }, { Name = 'dry', AmbientLoop = 'wind' } }");
    AmbientSFXData::ResetForTests();
    WriteRooms({{"a", "", "Ambient = 'wet'"},
                {"b", "", "Ambient = 'wet2'"},
                {"c", "", "Ambient = 'dry'"},
                {"d", "", ""}});
    hom::HOMRoom a, b, c, d;
    ASSERT_TRUE(a.Load("a"));
    EXPECT_EQ(Sounds().GetAmbientLoop(), "rain");
    Sounds().Update(6.0f);
    MusicCalls();
    ASSERT_TRUE(b.Load("b"));
    EXPECT_EQ(MusicCalls(), Calls{}) << "the same loop goes on";
    ASSERT_TRUE(c.Load("c"));
    Sounds().Update(1.0f);
    EXPECT_EQ(MusicCalls(), (Calls{"StartLoop wind", "SetLoopVolume wind 0.01", "SetLoopVolume wind 0.20",
                                   "SetLoopVolume rain 0.50"}));
    ASSERT_TRUE(d.Load("d"));
    EXPECT_EQ(Sounds().GetAmbientLoop(), "") << "a room without ambience fades every loop out";
    Sounds().Update(2.5f);
    EXPECT_EQ(MusicCalls(), (Calls{"StopLoop wind 0", "StopLoop rain 0"}));
}

TEST_F(SoundEventTest, OneShotsAtAVolume) {
    Sounds().PlaySoundAtVolume("click", 1.000001f);
    Sounds().PlaySoundAtVolume("click", 0.5f);
    EXPECT_EQ(MusicCalls(), (Calls{"PlaySound click", "PlaySoundAtVolume click 0.50"}));
}

TEST_F(SoundEventTest, ALongSessionKeepsTheLatestCallsOldestFirst) {
    // Each call numbered by its value, so that the order can be read back.
    MusicCalls();
    for (int i = 0; i < 1000; ++i)
        Sounds().PlaySoundAtVolume("tick", float(i));
    const std::vector<hom::HOMAudioManager::Call> calls = Sounds().GetCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_LT(calls.size(), 1000u) << "the log is bounded";
    // The newest last, each call one after the one before it, with no gap where the log wrapped.
    EXPECT_EQ(calls.back().value, 999.0f);
    for (size_t i = 1; i < calls.size(); ++i)
        ASSERT_EQ(calls[i].value, calls[i - 1].value + 1.0f) << "at " << i;
    Sounds().ClearCalls();
    Sounds().PlaySoundAtVolume("tick", 0.5f);
    EXPECT_EQ(MusicCalls(), (Calls{"PlaySoundAtVolume tick 0.50"}));
}

TEST_F(SoundEventTest, EachKeptCallKeepsItsOwnNameOnceTheLogWraps) {
    // Every third call has no name, so that the calls with and without one take turns in each place.
    MusicCalls();
    for (int i = 2; i <= 1000; ++i) {
        if (i % 3 == 0)
            Sounds().PlayItemEvent(nullptr, hom::kSoundOnCorrect);
        else
            Sounds().PlaySoundAtVolume(i % 3 == 1 ? "tick" : "tock", float(i));
    }
    const std::vector<hom::HOMAudioManager::Call> calls = Sounds().GetCalls();
    ASSERT_GT(calls.size(), 3u);
    for (const auto& call : calls) {
        SCOPED_TRACE(std::string(call.what) + " " + std::to_string(call.value));
        if (call.what == "item") {
            EXPECT_EQ(call.name, "");
            EXPECT_EQ(call.event, hom::kSoundOnCorrect);
            EXPECT_EQ(call.object, nullptr);
        } else {
            EXPECT_EQ(call.what, "PlaySoundAtVolume");
            EXPECT_EQ(call.name, int(call.value) % 3 == 1 ? "tick" : "tock");
        }
    }
    EXPECT_EQ(calls.back().what, "PlaySoundAtVolume");
    EXPECT_EQ(calls.back().value, 1000.0f);
}

} // namespace
} // namespace sound_test
