/*
 * Drives the audio device directly and checks what comes out of it: channel volume and rate, plus
 * loudness and frequency of rendered audio. InitDevice opens the device, a sample is loaded to a
 * key, and playing that key gives a channel; 0 stands for failure in both. Sounds can overlap up
 * to a voice limit, while music has a single slot that a new sample, stream or module takes over.
 * Rendering also moves playback forward, so the place of a Render call decides whether a sound is
 * still running at the next check.
 */
#include "audio/audio_fixture.h"

using namespace audiotest;

namespace {

using BassAudioTest = AudioFixture;

TEST_F(BassAudioTest, SoundVolumeScalesTheAmplitudeAndAppliesAtPlayTime) {
    InitDevice();
    uint32_t key = device().LoadSample("sounds/tone.wav", false);
    ASSERT_NE(key, 0u);
    EXPECT_EQ(device().GetSampleLength(key), uint32_t(kRate * 2));

    // Loudness is compared as a ratio to this full-volume render, so the check does not depend on
    // the level of the source file.
    uint32_t full = device().PlaySample(key, 1.0f);
    ASSERT_NE(full, 0u);
    EXPECT_NEAR(Volume(full), 0.42f, 1e-5);
    double fullRms = Rms(Render(8192), 1024);
    device().StopChannel(full);
    EXPECT_FALSE(device().IsChannelPlaying(full));
    EXPECT_LT(Rms(Render(2048)), 1e-6);

    uint32_t half = device().PlaySample(key, 0.5f);
    EXPECT_NEAR(Rms(Render(8192), 1024) / fullRms, 0.5, 0.01);

    // A new sound volume leaves playing channels alone and reaches the next play.
    device().SetSoundVolume(35);
    // Both channels read 0.21 for different reasons: this one is 0.42 * 0.5 from the old setting,
    // the next one is 1.0 at a sound volume of 35, half of 0.42.
    EXPECT_NEAR(Volume(half), 0.21f, 1e-5);
    uint32_t next = device().PlaySample(key, 1.0f);
    EXPECT_NEAR(Volume(next), 0.21f, 1e-5);
    // Setting a channel's volume applies the current sound volume again: 0.5 * 0.21 = 0.105.
    device().SetChannelVolume(next, 0.5f);
    EXPECT_NEAR(Volume(next), 0.105f, 1e-5);
}

TEST_F(BassAudioTest, PitchFactorShiftsTheFrequencyWithinTheDeviceBounds) {
    InitDevice();
    uint32_t key = device().LoadSample("sounds/tone.wav", false);
    uint32_t ch = device().PlaySample(key, 1.0f);
    device().SetChannelPitch(ch, 1.5f);
    EXPECT_NEAR(Frequency(Render(16384)) / kToneHz, 1.5, 0.02);
    struct Case {
        float factor;
        float rate;
    };
    // The rate is 44100 times the factor without its sign, held between 100 and 100000. So -0.5
    // gives 22050, 10 would give 441000 and is cut to 100000, and both 0 and NaN end at 100.
    for (Case c : {Case{1.0f, 44100.f}, Case{-0.5f, 22050.f}, Case{10.0f, 100000.f}, Case{0.0f, 100.f},
                   Case{1e30f, 100000.f}, Case{std::nanf(""), 100.f}}) {
        device().SetChannelPitch(ch, c.factor);
        EXPECT_FLOAT_EQ(Rate(ch), c.rate) << c.factor;
    }
    device().SetChannelPitch(0, 2.0f); // no channel: nothing
}

TEST_F(BassAudioTest, VoiceLimitRefusesTheEleventhAndPlaysTheErrorSound) {
    InitDevice();
    uint32_t key = device().LoadSample("sounds/tone.wav", false);
    // Nothing is rendered inside the loop, so no voice can end and free its place before the
    // eleventh play.
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(device().PlaySample(key, 1.0f), 0u) << i;
    EXPECT_EQ(device().PlaySample(key, 1.0f), 0u);
    // Refused key: the error tone sounds on top of the ten voices.
    EXPECT_EQ(device().PlaySample(0x1234u, 1.0f), 0u);
    auto mix = Render(4096);
    EXPECT_GT(Rms(mix), 0.5);
}

TEST_F(BassAudioTest, MusicSampleLoopsAndSetsTheMusicFactor) {
    InitDevice();
    device().SetMusicVolume(100);
    uint32_t key = device().LoadSample("sounds/short.wav", false);
    uint32_t ch = device().PlayMusicSample(key, 0.5f, true);
    ASSERT_NE(ch, 0u);
    EXPECT_EQ(device().GetMusicKind(), audio::BassAudio::MusicKind::Sample);
    // Music volume 100 leaves the factor as it is: 0.5 * 1.0.
    EXPECT_NEAR(Volume(ch), 0.5f, 1e-5);
    // After half a second of output the looped sample must still be heard and still count as
    // playing.
    auto mix = Render(kRate / 2);
    EXPECT_GT(Rms(mix, mix.size() - 4096), 0.05);
    EXPECT_TRUE(device().IsChannelPlaying(ch));

    // Unlike the sound volume, a new music volume reaches the channel that is already playing: 0.5
    // * 0.5 = 0.25.
    device().SetMusicVolume(50);
    EXPECT_NEAR(Volume(ch), 0.25f, 1e-5);
    // A stream started later keeps the factor.
    ASSERT_TRUE(WriteSine("music/theme.ogg", 300.0, 0.5));
    uint32_t stream = device().PlayMusic("music/theme.ogg", 1.0f, false);
    ASSERT_NE(stream, 0u);
    // The stream takes the music slot, so the looping sample is stopped.
    EXPECT_FALSE(device().IsChannelPlaying(ch));
    EXPECT_NEAR(Volume(stream), 0.25f, 1e-5);

    // At music volume 5 or less nothing is stopped and nothing plays.
    device().SetMusicVolume(5);
    // The refused play returns 0 but leaves the slot alone, so the stream is still the music
    // channel.
    EXPECT_EQ(device().PlayMusicSample(key, 1.0f, false), 0u);
    EXPECT_EQ(device().GetMusicChannel(), stream);
}

TEST_F(BassAudioTest, PlayMusicStreamsModulesAndKeepsTheSameMusic) {
    InitDevice();
    device().SetMusicVolume(100);
    ASSERT_TRUE(WriteSine("music/theme.ogg", 300.0, 0.5));
    // The file on disk is in lower case; the name is matched without regard to case.
    uint32_t stream = device().PlayMusic("music/THEME.OGG", 1.0f, false);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(device().GetMusicKind(), audio::BassAudio::MusicKind::Stream);
    EXPECT_NEAR(Volume(stream), 1.0f, 1e-5);
    // Asking for the music that is already playing returns its channel and does not restart it,
    // even when the case differs.
    EXPECT_EQ(device().PlayMusic("Music/Theme.ogg", 1.0f, false), stream);
    EXPECT_NEAR(Frequency(Render(8192)), 300.0, 3.0);
    // A full second of output runs past the end of the half-second file.
    Render(kRate);
    EXPECT_FALSE(device().IsChannelPlaying(stream));
    // Ended: the same name starts it again.
    uint32_t again = device().PlayMusic("music/THEME.OGG", 1.0f, false);
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, stream);

    // The third kind of music: a module, built in memory and written out so that PlayMusic opens
    // it by file name.
    auto mod = MakeModule();
    std::ofstream("music/tune.mod", std::ios::binary)
        .write(reinterpret_cast<const char*>(mod.data()), std::streamsize(mod.size()));
    uint32_t music = device().PlayMusic("music/tune.mod", 1.0f, true);
    ASSERT_NE(music, 0u);
    EXPECT_EQ(device().GetMusicKind(), audio::BassAudio::MusicKind::Module);
    EXPECT_EQ(CountLog("Playing music music/tune.mod"), 1);
    EXPECT_FALSE(device().IsChannelPlaying(again));
    EXPECT_GT(Rms(Render(8192)), 0.01);
    device().Stop();
    EXPECT_EQ(device().GetMusicChannel(), 0u);
    EXPECT_FALSE(device().IsChannelPlaying(music));
}

TEST_F(BassAudioTest, MissingOrBrokenMusicPlaysTheErrorSoundAndKeepsTheName) {
    InitDevice();
    std::ofstream("music/broken.ogg") << "OggS but not really";
    std::ofstream("music/broken.xm") << "Extended Module: nothing";
    // Covers a missing file and an unreadable one for a stream, a name without an extension, and a
    // module that does not parse. The requested name is stored even though nothing plays.
    for (const char* name : {"music/missing.ogg", "music/broken.ogg", "music/missing", "music/broken.xm"}) {
        EXPECT_EQ(device().PlayMusic(name, 1.0f, false), 0u) << name;
        EXPECT_EQ(device().GetMusicName(), name);
        EXPECT_NEAR(Frequency(Render(4096)), kErrorHz, 10.0) << name;
        // Lets the error tone run out, so that the next case hears its own tone and the silence
        // check after the loop holds.
        Render(kRate / 4);
    }
    // An empty name is no failure to report: it returns 0 without the error tone.
    EXPECT_EQ(device().PlayMusic("", 1.0f, false), 0u);
    EXPECT_LT(Rms(Render(2048)), 1e-6);
}

TEST_F(BassAudioTest, SoundNamesFallBackToFilesAndBadFilesAreNeverRetried) {
    InitDevice();
    uint32_t ch = device().PlaySound("sounds/tone.wav", 1.0f);
    EXPECT_NE(ch, 0u);
    EXPECT_TRUE(device().IsChannelPlaying(ch));
    device().StopChannel(ch);

    auto bytes = ReadBytes("sounds/tone.wav");
    // Forty bytes is less than the 44-byte header of a plain PCM WAV file, so the sample data is
    // never reached.
    std::ofstream("sounds/cut.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 40);
    std::ofstream("sounds/junk.wav") << "RIFF....WAVEfmt nonsense";
    for (const char* name : {"sounds/absent.wav", "sounds/cut.wav", "sounds/junk.wav", "no such sound"}) {
        EXPECT_EQ(device().PlaySound(name, 1.0f), 0u) << name;
        // A name that failed once is remembered as broken, and that memory is what blocks the
        // later retry of absent.wav.
        EXPECT_TRUE(device().IsBroken(name)) << name;
    }
    // Now readable, but never read again.
    ASSERT_TRUE(WriteSine("sounds/absent.wav", 441.0, 0.1));
    EXPECT_EQ(device().PlaySound("sounds/absent.wav", 1.0f), 0u);
    // Silent failures: no error sound for an unreadable sample.
    EXPECT_LT(Rms(Render(2048)), 1e-6);

    // A sound volume of 0 and a play volume of 0 each make the play return 0, even for a good
    // file.
    device().SetSoundVolume(0);
    EXPECT_EQ(device().PlaySound("sounds/tone.wav", 1.0f), 0u);
    device().SetSoundVolume(70);
    EXPECT_EQ(device().PlaySound("sounds/tone.wav", 0.0f), 0u);
    EXPECT_LT(Rms(Render(2048)), 1e-6);
}

TEST_F(BassAudioTest, PauseSilencesAllAndResumeGoesOn) {
    InitDevice();
    // Two seconds of music outlast the 10240 frames rendered here, so silence can only come from
    // the pause.
    ASSERT_TRUE(WriteSine("music/theme.ogg", 300.0, 2.0));
    device().PlayMusic("music/theme.ogg", 1.0f, false);
    uint32_t ch = device().PlaySound("sounds/tone.wav", 1.0f);
    Render(2048);
    device().Pause();
    EXPECT_LT(Rms(Render(4096)), 1e-6);
    // Paused channels still count as playing.
    EXPECT_TRUE(device().IsChannelPlaying(ch));
    EXPECT_TRUE(device().IsChannelPlaying(device().GetMusicChannel()));
    device().Resume();
    EXPECT_GT(Rms(Render(4096)), 0.1);
}

// Without Init, loads and plays return 0 and Shutdown returns false, while Pause and Stop can
// still be called.
TEST_F(BassAudioTest, BeforeInitNothingPlays) {
    EXPECT_EQ(device().LoadSample("sounds/tone.wav", false), 0u);
    EXPECT_EQ(device().PlaySound("sounds/tone.wav", 1.0f), 0u);
    EXPECT_EQ(device().PlayMusic("sounds/tone.wav", 1.0f, false), 0u);
    EXPECT_EQ(device().PlayMusicSample(1, 1.0f, false), 0u);
    EXPECT_FALSE(device().IsChannelPlaying(1));
    EXPECT_FALSE(device().Shutdown());
    device().Pause();
    device().Stop();
    // The setters work without the library.
    device().SetMusicVolume(40);
    device().SetSoundVolume(30);
    EXPECT_EQ(device().GetMusicVolume(), 40);
    EXPECT_EQ(device().GetSoundVolume(), 30);
    // The load that failed for want of a device must not mark the file as broken, or it would stay
    // refused after Init.
    EXPECT_FALSE(device().IsBroken("sounds/tone.wav"));
}

TEST_F(BassAudioTest, NoOutputDeviceLogsAndStaysSilent) {
    // The mode and device name have to be set before Init, which is when the output is opened.
    sndlib::Library::Instance().SetMode(sndlib::Mode::Device);
    sndlib::Library::Instance().SetDeviceName("no such output");
    // The bank text is valid, so the null bank below comes from the failed opening and not from
    // the script.
    WriteText("sounds/soundbank.lua", "SoundBank = { { Name = 'a', Filename = 'sounds/tone.wav' } }");
    device().Init("sounds/soundbank.lua", true);
    EXPECT_FALSE(device().IsInitialised());
    EXPECT_EQ(CountLog("Unable to load BASS sound system!"), 1);
    EXPECT_EQ(device().GetSoundBank(), nullptr);
    EXPECT_EQ(device().PlaySound("a", 1.0f), 0u);
    EXPECT_EQ(device().PlayMusic("music/x.ogg", 1.0f, false), 0u);
}

TEST_F(BassAudioTest, ShutdownReleasesTheLibrary) {
    InitDevice();
    // Shutdown returns true only when there was a device to close; compare the call before Init,
    // which returns false.
    EXPECT_TRUE(device().Shutdown());
    EXPECT_FALSE(sndlib::Library::Instance().IsInitialised());
    EXPECT_EQ(device().PlaySound("sounds/tone.wav", 1.0f), 0u);
}

} // namespace
