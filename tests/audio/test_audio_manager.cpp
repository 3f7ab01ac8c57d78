/*
 * Drives the audio manager through music, stings, one-shot sounds and loops, and checks its state,
 * its channels' volumes and the rendered sound. The fake source hands out names by index and
 * counts the manager's callbacks. A test usually shapes the source, calls Start to supply saved
 * volumes and open the device, and then lets Run alternate manager steps with mixing. Lists and
 * flags are set before Start because Init already starts the first track. The music files differ
 * in pitch, so a measured frequency tells which one is sounding.
 */
#include "audio/audio_fixture.h"

using namespace audiotest;

namespace {

// The game's music source as the manager sees it, with lists given by the test.
class TestSource : public audio::MusicSource {
public:
    std::vector<std::string> tracks, stings, sounds, loops;
    bool rotate = false;
    int nextCalls = 0;
    int afterStingCalls = 0;
    bool preloadTracks = false;

    std::string MusicFolder() override { return "music/"; }
    bool PreloadTracks() override { return preloadTracks; }
    int TrackCount() override { return int(tracks.size()); }
    int StingCount() override { return int(stings.size()); }
    int SoundCount() override { return int(sounds.size()); }
    int LoopCount() override { return int(loops.size()); }
    std::string TrackName(int i) override { return At(tracks, i); }
    std::string StingName(int i) override { return At(stings, i); }
    std::string SoundName(int i) override { return At(sounds, i); }
    std::string LoopName(int i) override { return At(loops, i); }
    // The index is the manager's own choice, passed by reference. With rotate off it is left
    // alone, so the selected track plays again; with two tracks and rotate on it goes 0, 1, 0.
    void NextTrack(int& index) override {
        ++nextCalls;
        if (rotate && !tracks.empty())
            index = (index + 1) % int(tracks.size());
    }
    void AfterSting(int&) override { ++afterStingCalls; }

private:
    // An index outside the list, negative ones included, gives an empty name; the sign is tested
    // before the cast, which would turn -1 into a huge number.
    static std::string At(const std::vector<std::string>& list, int i) {
        return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : "";
    }
};

class AudioManagerTest : public AudioFixture {
protected:
    void SetUp() override {
        // Must come first: it makes the temporary folder current and creates music/, which the
        // relative paths below need.
        AudioFixture::SetUp();
        ASSERT_TRUE(WriteSine("music/one.ogg", 300.0, 0.3));
        ASSERT_TRUE(WriteSine("music/two.ogg", 600.0, 0.3));
        ASSERT_TRUE(WriteSine("music/sting.ogg", 900.0, 0.3));
        WriteText("sounds/soundbank.lua", "SoundBank = { { Name = 'Ping', Filename = 'sounds/tone.wav' } }");
        source = new TestSource();
        source->tracks = {"one", "two"};
        source->stings = {"sting"};
        // "ping" is found in the bank, whose entry is spelled "Ping", while the second name is a
        // plain file. Tests address entries by position, and the loops list has the two the other
        // way round: sounds 0 is ping, loops 0 is short.wav.
        source->sounds = {"ping", "sounds/short.wav"};
        source->loops = {"sounds/short.wav", "ping"};
    }

    audio::AudioManager& manager() { return audio::AudioManager::Instance(); }

    void Start(int musicVolume = 100) {
        audio::AudioManager::SetSavedVolumesQuery([musicVolume](float& music, float& sound) {
            // The fractions show that saved volumes are cut to whole numbers: 80.9 has to arrive
            // as 80 and 70.9 as 70, where rounding would give 81 and 71.
            music = float(musicVolume) + 0.9f;
            sound = 70.9f;
            return true;
        });
        manager().Init(source, true);
        ASSERT_TRUE(device().IsInitialised());
    }

    // Frames of 50 ms: the manager's step, then the mix of that time.
    std::vector<float> Run(double seconds) {
        std::vector<float> all;
        // Adding 0.5 rounds to the nearest step, so a product just under a whole number loses
        // none: 0.9 s is 18 steps, and 0.05 s is one. Each step mixes 44100 / 20 = 2205 frames.
        for (int i = 0; i < int(seconds * 20.0 + 0.5); ++i) {
            manager().Update(0.05f);
            auto part = Render(kRate / 20);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    // Mixes 4096 frames, about 93 ms, without a manager step: the music moves on but the manager's
    // countdown does not. Other sounds must be silent for the result to mean the music.
    double MusicFrequency() { return Frequency(Render(4096)); }

    TestSource* source = nullptr;
};

TEST_F(AudioManagerTest, InitStartsTheFirstTrackAndTheRotationMovesOn) {
    source->rotate = true;
    Start(80);
    EXPECT_EQ(device().GetMusicVolume(), 80);
    EXPECT_EQ(device().GetSoundVolume(), 70);
    EXPECT_EQ(CountLog("Audio Manager Init"), 1);
    EXPECT_EQ(CountLog("Audio Manager Cache Complete"), 1);
    EXPECT_EQ(device().GetBankFileName(), "sounds/soundbank.lua");
    EXPECT_EQ(manager().GetCurrentTrack(), 0);
    EXPECT_EQ(manager().GetPlayCount(), 1);
    EXPECT_EQ(device().GetMusicName(), "music/one.ogg");
    EXPECT_NEAR(MusicFrequency(), 300.0, 3.0);
    // The track ends at 0.3 s; the end is looked for from 1 s on.
    Run(0.9);
    EXPECT_EQ(source->nextCalls, 0);
    // Four more steps take the manager from 0.9 s to 1.1 s, past the 1 s mark.
    Run(0.2);
    EXPECT_EQ(source->nextCalls, 1);
    EXPECT_EQ(manager().GetCurrentTrack(), 1);
    EXPECT_EQ(manager().GetPlayCount(), 2);
    EXPECT_NEAR(MusicFrequency(), 600.0, 5.0);
    // Long enough for the second track's own wait as well; the source then turns index 1 into (1 +
    // 1) % 2 = 0.
    Run(1.2);
    EXPECT_EQ(manager().GetCurrentTrack(), 0);
}

TEST_F(AudioManagerTest, PlayMusicSwitchesNowOrAfterTheCurrentTrack) {
    Start();
    uint32_t first = manager().GetMusicChannel();
    // Names match whatever their case, and asking for the track already playing does not restart
    // it.
    manager().PlayMusic("ONE", true);
    EXPECT_EQ(manager().GetMusicChannel(), first);
    EXPECT_EQ(manager().GetPlayCount(), 1);

    // Selected without startNow: one goes on; its end asks NextTrack of two, which keeps two.
    manager().PlayMusic("two", false);
    EXPECT_EQ(manager().GetCurrentTrack(), 1);
    EXPECT_EQ(manager().GetPlayCount(), 0);
    EXPECT_EQ(manager().GetMusicChannel(), first);
    EXPECT_NEAR(MusicFrequency(), 300.0, 3.0);
    Run(1.1);
    EXPECT_EQ(source->nextCalls, 1);
    EXPECT_NEAR(MusicFrequency(), 600.0, 5.0);

    manager().PlayMusic("one", true);
    EXPECT_EQ(manager().GetPlayCount(), 1);
    EXPECT_NEAR(MusicFrequency(), 300.0, 3.0);
    // An unknown name is the first track, already current: nothing changes.
    uint32_t channel = manager().GetMusicChannel();
    manager().PlayMusic("no such track", true);
    EXPECT_EQ(manager().GetMusicChannel(), channel);
}

TEST_F(AudioManagerTest, StingInterruptsAndTheSourceHearsOfItsEnd) {
    source->rotate = true;
    Start();
    // Lets about 46 ms of the first track sound, so that the sting cuts into running music.
    Render(2048);
    manager().PlaySting("sting");
    EXPECT_TRUE(manager().IsStingPlaying());
    // The count belongs to tracks, so a sting sets it to 0. The loop below relies on that: a track
    // started too early would raise it and end the loop before AfterSting was called.
    EXPECT_EQ(manager().GetPlayCount(), 0);
    EXPECT_NEAR(MusicFrequency(), 900.0, 8.0);
    // Ended after 0.3 s, noticed at 1 s: AfterSting, and nothing starts in that frame.
    while (source->afterStingCalls == 0 && manager().GetPlayCount() == 0)
        Run(0.05);
    EXPECT_EQ(source->afterStingCalls, 1);
    EXPECT_FALSE(manager().IsStingPlaying());
    EXPECT_EQ(source->nextCalls, 0);
    EXPECT_FALSE(device().IsChannelPlaying(manager().GetMusicChannel()));
    // One more step is enough: the manager does not wait another second before it asks for a
    // track.
    Run(0.05);
    EXPECT_EQ(source->nextCalls, 1);
    EXPECT_EQ(manager().GetCurrentTrack(), 1);
    EXPECT_TRUE(device().IsChannelPlaying(manager().GetMusicChannel()));
}

TEST_F(AudioManagerTest, QuietMusicWaitsUntilTheVolumeAllowsIt) {
    Start(4);
    EXPECT_EQ(device().GetMusicVolume(), 4);
    // Init starts the first track whatever the volume.
    EXPECT_NE(manager().GetMusicChannel(), 0u);
    manager().PlayMusic("two", true);
    EXPECT_EQ(manager().GetCurrentTrack(), 1);
    EXPECT_EQ(manager().GetPlayCount(), 0);
    // Thirty steps go well past the 1 s mark, yet at volume 4 the manager neither starts a track
    // nor asks the source for one.
    Run(1.5);
    EXPECT_EQ(manager().GetMusicChannel(), 0u);
    EXPECT_EQ(source->nextCalls, 0);
    // Volume 5 is enough to start music. The source does not rotate here, so the track chosen
    // while it was quiet, index 1, is the one heard at 600 Hz.
    device().SetMusicVolume(5);
    Run(0.05);
    EXPECT_EQ(source->nextCalls, 1);
    EXPECT_NE(manager().GetMusicChannel(), 0u);
    EXPECT_NEAR(MusicFrequency(), 600.0, 5.0);
}

TEST_F(AudioManagerTest, NothingAdvancesWhileTheWindowIsInactive) {
    Start();
    windowActive = false;
    // With false the sound is only queued; pending counts the requests waiting for an Update while
    // the window is active.
    manager().PlaySound("ping", false);
    Run(2.0);
    EXPECT_EQ(source->nextCalls, 0);
    EXPECT_EQ(manager().GetSounds()[0].pending, 1);
    // The countdown did not run either: the end is looked for a second of active frames later.
    windowActive = true;
    Run(0.05);
    EXPECT_EQ(manager().GetSounds()[0].pending, 0);
    // Active time is now 0.05 + 0.9 = 0.95 s, just short of the mark; the 0.1 s after it makes
    // 1.05 s.
    Run(0.9);
    EXPECT_EQ(source->nextCalls, 0);
    Run(0.1);
    EXPECT_EQ(source->nextCalls, 1);
    audio::AudioManager::SetWindowActiveQuery(nullptr); // no window handler: idle as well
    Run(2.0);
    EXPECT_EQ(source->nextCalls, 1);
}

TEST_F(AudioManagerTest, OneShotSoundsCollapseAndUseTheLastVolume) {
    Start();
    // The levels measured below must come from the ping alone.
    device().StopMusic();
    manager().PlaySound("ping", true);
    uint32_t single = manager().GetSounds()[0].channel;
    ASSERT_NE(single, 0u);
    double once = Rms(Render(4096));
    // The tone lasts 1 s and would otherwise still sound under the second measurement.
    device().StopChannel(single);

    manager().PlaySoundAtVolume("Ping", 0.5f, false);
    manager().PlaySound("ping", false);
    manager().PlaySoundAtVolume("ping", 0.0f, false); // ignored
    EXPECT_EQ(manager().GetSounds()[0].pending, 2);
    manager().Update(0.05f);
    uint32_t ch = manager().GetSounds()[0].channel;
    ASSERT_NE(ch, 0u);
    // Two requests gave one playback; two copies in step would double the level and bring the
    // ratio near 2.
    EXPECT_NEAR(Rms(Render(4096)) / once, 1.0, 0.01);
    // The bank entry plays at its bias; the manager's volume does not reach it.
    EXPECT_NEAR(Volume(ch), 0.42f, 1e-5);

    // A plain sample gets the volume; the channel is forgotten once it ended.
    manager().PlaySoundAtVolume("sounds/short.wav", 0.5f, true);
    uint32_t shortCh = manager().GetSounds()[1].channel;
    // At sound volume 70 a full-strength channel stands at 0.42, so a request at 0.5 gives 0.21.
    EXPECT_NEAR(Volume(shortCh), 0.21f, 1e-5);
    // 0.2 s of mixing outlasts the 0.1 s sample, so the next Update finds its channel ended.
    Render(kRate / 5);
    manager().Update(0.05f);
    EXPECT_EQ(manager().GetSounds()[1].channel, 0u);
}

TEST_F(AudioManagerTest, LoopsAreCountedAndRestarted) {
    Start();
    device().StopMusic();
    manager().StartLoop("sounds/short.wav");
    manager().StartLoop("sounds/short.wav");
    uint32_t first = manager().GetLoops()[0].channel;
    ASSERT_NE(first, 0u);
    // Both starts share one entry and raise its count; each stop with false takes one off, and the
    // channel goes only when the count reaches 0.
    EXPECT_EQ(manager().GetLoops()[0].refs, 2);
    // The 0.1 s sample keeps sounding through restarts.
    auto mix = Run(0.5);
    // Measures the last 2205 samples, from 0.45 s on, when a single playing of the sample would be
    // long over.
    EXPECT_GT(Rms(mix, mix.size() - 2205), 0.05);
    manager().StopLoop("sounds/short.wav", false);
    EXPECT_NE(manager().GetLoops()[0].channel, 0u);
    manager().StopLoop("sounds/short.wav", false);
    EXPECT_EQ(manager().GetLoops()[0].channel, 0u);
    EXPECT_EQ(manager().GetLoops()[0].refs, 0);
    Run(0.1);
    EXPECT_LT(Rms(Render(2048)), 1e-6);

    for (int i = 0; i < 3; ++i)
        manager().StartLoop("ping");
    // With true one call drops all three references at once.
    manager().StopLoop("ping", true);
    EXPECT_EQ(manager().GetLoops()[1].channel, 0u);
    EXPECT_EQ(manager().GetLoops()[1].refs, 0);
}

TEST_F(AudioManagerTest, LoopRefusedAtSoundVolumeZeroStartsOnceAllowed) {
    Start();
    device().SetSoundVolume(0);
    manager().StartLoop("sounds/short.wav");
    // The start is refused but the request is kept, so a later Update can begin the loop without
    // another StartLoop.
    EXPECT_EQ(manager().GetLoops()[0].channel, 0u);
    Run(0.2);
    EXPECT_EQ(manager().GetLoops()[0].channel, 0u);
    device().SetSoundVolume(5);
    Run(0.05);
    EXPECT_NE(manager().GetLoops()[0].channel, 0u);
}

TEST_F(AudioManagerTest, LoopVolumesFollowTheStoredVolume) {
    Start();
    manager().StartLoop("sounds/short.wav");
    manager().StartLoop("ping");
    uint32_t plain = manager().GetLoops()[0].channel;
    uint32_t banked = manager().GetLoops()[1].channel;
    EXPECT_NEAR(Volume(plain), 0.42f, 1e-5);
    manager().SetLoopVolume("sounds/short.wav", 0.5f);
    EXPECT_NEAR(Volume(plain), 0.21f, 1e-5);
    manager().MuteLoops(true);
    EXPECT_NEAR(Volume(plain), 0.0f, 1e-6);
    EXPECT_NEAR(Volume(banked), 0.0f, 1e-6);
    device().SetSoundVolume(35);
    manager().RefreshLoopVolumes();
    // 35 is half of 70, so a full-strength channel stands at 0.21. The refresh brings both loops
    // there: the mute is gone, and the earlier 0.5 no longer counts, which would have given 0.105.
    EXPECT_NEAR(Volume(plain), 0.21f, 1e-5);
    EXPECT_NEAR(Volume(banked), 0.21f, 1e-5);
}

TEST_F(AudioManagerTest, PreloadedTracksPlayAsMusicSamples) {
    source->preloadTracks = true;
    Start();
    EXPECT_EQ(device().GetMusicKind(), audio::BassAudio::MusicKind::Sample);
    EXPECT_NEAR(MusicFrequency(), 300.0, 3.0);
    manager().PlaySting("sting");
    // Preloading covers stings too, not just the track list.
    EXPECT_EQ(device().GetMusicKind(), audio::BassAudio::MusicKind::Sample);
    EXPECT_NEAR(MusicFrequency(), 900.0, 8.0);
}

TEST_F(AudioManagerTest, EmptyListsAndNoSourceStaySilent) {
    source->tracks.clear();
    source->stings.clear();
    source->sounds.clear();
    source->loops.clear();
    Start();
    // With no tracks Init has nothing to start, and the calls that follow find no entry for their
    // name.
    EXPECT_EQ(manager().GetMusicChannel(), 0u);
    manager().PlayMusic("x", true);
    manager().PlaySting("x");
    manager().PlaySound("x", true);
    manager().StartLoop("x");
    manager().StopLoop("x", true);
    manager().SetLoopVolume("x", 1.0f);
    auto mix = Run(2.0);
    EXPECT_LT(Rms(mix), 1e-6);

    // The manager has to be fresh here, so that the source from Start is not still in place when
    // Init gets null.
    audio::AudioManager::ResetForTests();
    manager().Init(nullptr, true);
    manager().PlayMusic("one", true);
    manager().PlaySound("ping", true);
    manager().Update(0.1f);
    EXPECT_EQ(manager().GetSource(), nullptr);
}

TEST_F(AudioManagerTest, WithoutAnOutputDeviceTheGameRunsSilent) {
    // Replaces the fixture's loopback mode before Init opens the output. Start is not used,
    // because it requires an initialised device.
    sndlib::Library::Instance().SetMode(sndlib::Mode::Device);
    sndlib::Library::Instance().SetDeviceName("no such output");
    manager().Init(source, true);
    EXPECT_EQ(CountLog("Unable to load BASS sound system!"), 1);
    EXPECT_EQ(CountLog("Audio Manager Cache Complete"), 1);
    manager().PlayMusic("two", true);
    manager().PlaySting("sting");
    manager().PlaySound("ping", true);
    manager().StartLoop("ping");
    // Forty steps make 2 s, past the 1 s mark, so the search for the next track also runs without
    // a device.
    for (int i = 0; i < 40; ++i)
        manager().Update(0.05f);
    EXPECT_EQ(manager().GetMusicChannel(), 0u);
}

} // namespace
