// The game's sound map as the music manager's source.
#include "audio/audio_fixture.h"
#include "hom/actions/hom_audio.h"

using namespace audiotest;

namespace {

// An empty map answers with fixed folders and file names, and with "" for an index outside its
// lists, negative ones included.
TEST(HOMSoundMapTest, FixedAnswersAndEmptyLists) {
    hom::HOMSoundMap map;
    EXPECT_EQ(map.SoundFolder(), "sounds/");
    EXPECT_EQ(map.MusicFolder(), "music/");
    EXPECT_EQ(map.BankFile(), "soundbank.lua");
    EXPECT_EQ(map.Extension(), ".ogg");
    EXPECT_EQ(map.FirstTrack(), 0);
    EXPECT_FALSE(map.TrackLoops(0));
    EXPECT_FALSE(map.PreloadTracks());
    EXPECT_FALSE(map.PreloadBank());
    EXPECT_EQ(map.TrackCount() + map.StingCount() + map.SoundCount() + map.LoopCount(), 0);
    EXPECT_EQ(map.TrackName(0), "");
    EXPECT_EQ(map.LoopName(-1), "");
    // An unknown name gives 0, the same value as the first entry, so the index alone does not tell
    // a caller whether the name exists.
    EXPECT_EQ(map.SoundIndex("anything"), 0);
    int index = 5;
    // With no room list the caller's index is left as it was.
    map.NextTrack(index);
    map.AfterSting(index);
    EXPECT_EQ(index, 5);
}

TEST(HOMSoundMapTest, NamesLookUpWithoutCaseAndTheFirstOfANameWins) {
    hom::HOMSoundMap map;
    EXPECT_EQ(map.AddTrack("Calm"), 0);
    EXPECT_EQ(map.AddTrack("storm"), 1);
    // A repeated name still gets its own slot, index 2, and can be read back from there. A lookup
    // by name stops at the first match and returns 0.
    EXPECT_EQ(map.AddTrack("CALM"), 2);
    map.AddSting("Reveal");
    map.AddSound("click");
    map.AddSound("pickup");
    map.AddLoop("wind");
    EXPECT_EQ(map.TrackCount(), 3);
    EXPECT_EQ(map.StingCount(), 1);
    EXPECT_EQ(map.SoundCount(), 2);
    EXPECT_EQ(map.LoopCount(), 1);
    EXPECT_EQ(map.TrackName(2), "CALM");
    EXPECT_EQ(map.TrackName(3), "");
    EXPECT_EQ(map.TrackIndex("STORM"), 1);
    EXPECT_EQ(map.TrackIndex("calm"), 0);
    EXPECT_EQ(map.TrackIndex("reveal"), 0); // a sting is no track
    EXPECT_EQ(map.StingIndex("REVEAL"), 0);
    EXPECT_EQ(map.SoundIndex("Pickup"), 1);
    EXPECT_EQ(map.LoopIndex("wind"), 0);
}

// The position in the room list is kept in the map, not in the index passed in: the same 0 goes in
// twice below and comes out as 0 once and as 2 once.
TEST(HOMSoundMapTest, NextTrackCyclesThroughTheRoomList) {
    hom::HOMSoundMap map;
    for (const char* name : {"a", "b", "c", "d"})
        map.AddTrack(name);
    map.SetRoomTracks({"c", "A", "unknown"});
    int index = 2;
    // The list resolves to 2, 0, 0, as "unknown" falls back to 0. NextTrack steps on before it
    // reads, so the first call gives the second name and "c" comes round on the third.
    const int expected[] = {0, 0, 2, 0, 0, 2};
    for (int want : expected) {
        map.NextTrack(index);
        EXPECT_EQ(index, want);
    }
    // A new room starts its list again from the first name.
    map.SetRoomTracks({"d", "b"});
    map.NextTrack(index);
    // The position is back at "d", and the step before reading lands on "b", index 1.
    EXPECT_EQ(index, 1);
    // An empty list turns the rotation off, so index 1 stays.
    map.SetRoomTracks({});
    map.NextTrack(index);
    EXPECT_EQ(index, 1);
}

using HOMSoundMapManagerTest = AudioFixture;

// Runs the real manager on a filled map, to show that folder, name and extension are joined into
// file names and that the end of a track leads to NextTrack.
TEST_F(HOMSoundMapManagerTest, TheManagerFollowsTheRoomListAfterASelectedTrack) {
    ASSERT_TRUE(WriteSine("music/one.ogg", 300.0, 0.3));
    ASSERT_TRUE(WriteSine("music/two.ogg", 600.0, 0.3));
    WriteText("sounds/soundbank.lua", "SoundBank = { { Name = 'click', Filename = 'sounds/tone.wav' } }");
    auto* map = new hom::HOMSoundMap();
    map->AddTrack("one");
    map->AddTrack("two");
    map->AddSound("click");
    map->SetRoomTracks({"two", "one"});
    audio::AudioManager& manager = audio::AudioManager::Instance();
    manager.Init(map, true);
    ASSERT_TRUE(device().IsInitialised());
    EXPECT_EQ(device().GetBankFileName(), "sounds/soundbank.lua");
    EXPECT_EQ(device().GetMusicName(), "music/one.ogg");
    EXPECT_NEAR(Frequency(Render(4096)), 300.0, 3.0);

    // "two" selected while "one" plays: at its end the rotation asks the map, whose room list
    // follows "two" with "one".
    manager.PlayMusic("TWO", false);
    EXPECT_EQ(manager.GetCurrentTrack(), 1);
    // Each round gives the manager 0.05 s and renders kRate / 20 frames, also 0.05 s, so both
    // clocks move together. The 22 rounds make 1.1 s, enough for the 0.3 s track to end and the
    // next to start.
    for (int i = 0; i < 22; ++i) {
        manager.Update(0.05f);
        Render(kRate / 20);
    }
    EXPECT_EQ(manager.GetCurrentTrack(), 0);
    EXPECT_EQ(manager.GetPlayCount(), 1);
    EXPECT_NEAR(Frequency(Render(4096)), 300.0, 3.0);

    device().StopMusic();
    manager.PlaySound("click", true);
    EXPECT_NE(manager.GetSounds()[0].channel, 0u);
}

TEST_F(HOMSoundMapManagerTest, TheGamesEmptyMapOpensTheDeviceAndStaysSilent) {
    WriteText("sounds/soundbank.lua", "SoundBank = { { Name = 'click', Filename = 'sounds/tone.wav' } }");
    // The query must be in place before Init, which reads the saved volumes and passes them to the
    // device.
    audio::AudioManager::SetSavedVolumesQuery([](float& music, float& sound) {
        music = 70.0f;
        sound = 100.0f;
        return true;
    });
    audio::AudioManager& manager = audio::AudioManager::Instance();
    manager.Init(new hom::HOMSoundMap(), true);
    ASSERT_TRUE(device().IsInitialised());
    EXPECT_EQ(device().GetMusicVolume(), 70);
    EXPECT_EQ(device().GetSoundVolume(), 100);
    EXPECT_EQ(CountLog("Audio Manager Init"), 1);
    EXPECT_EQ(manager.GetMusicChannel(), 0u);
    // The manager looks names up in the map's lists. Those are empty, so even "click", which the
    // bank does hold, makes no sound by this route.
    manager.PlayMusic("theme", true);
    manager.PlaySting("sting");
    manager.PlaySound("click", true);
    manager.StartLoop("wind");
    std::vector<float> mix;
    for (int i = 0; i < 30; ++i) {
        manager.Update(0.05f);
        auto part = Render(kRate / 20);
        mix.insert(mix.end(), part.begin(), part.end());
    }
    EXPECT_LT(Rms(mix), 1e-6);
    // The device still plays sounds by bank name for the interface.
    EXPECT_NE(device().PlaySound("click", 1.0f), 0u);
}

} // namespace
