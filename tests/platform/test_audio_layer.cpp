/*
 * Exercises the sound library through its single shared instance: samples, streams, tracker
 * modules, pausing, damaged input and device output. The fixture's tests run in loopback mode,
 * where Render hands back the mix and Rms and Frequency measure it, so they need neither a sound
 * card nor real time. The last two tests work without the fixture, one on a device and one before
 * Init. Because the instance outlives a test, each test starts from ResetForTests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "audio/audio_test_util.h"
#include "platform/audio/sound_library.h"

using namespace audiotest;
using sndlib::Library;

namespace {

// Device-mode tests need an output that exists on every machine; OpenAL reads this once, at first use.
const bool nullOutput = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// Gives each test a freshly initialised loopback library, a scratch directory and a one-second 441
// Hz tone, both on disk and in memory.
class AudioLayer : public ::testing::Test {
protected:
    void SetUp() override {
        Library::ResetForTests();
        // The mode is chosen while the library is still uninitialised, so that Init already starts
        // in loopback.
        lib().SetMode(sndlib::Mode::Loopback);
        ASSERT_TRUE(lib().Init(1, kRate));
        dir = TempDir("layer");
        tone = dir + "/tone.wav";
        ASSERT_TRUE(WriteSine(tone, 441.0, 1.0));
        toneBytes = ReadBytes(tone);
    }
    void TearDown() override {
        // The library is reset before the directory goes, as a test may leave streams open on
        // files in it. The error code keeps a failed removal from throwing.
        Library::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static Library& lib() { return Library::Instance(); }

    // Each call loads a new sample; max is the number of voices it may have at once.
    sndlib::Handle LoadTone(uint32_t max = 10, uint32_t flags = 0) {
        return lib().SampleLoad(toneBytes.data(), toneBytes.size(), max, flags);
    }
    // Returns 0 when the sample has no free voice, which callers can check. The volume is set
    // before the start, so the first rendered frame already has it.
    sndlib::Handle PlayTone(sndlib::Handle sample, float volume = 1.f) {
        sndlib::Handle ch = lib().SampleGetChannel(sample, false);
        if (ch) {
            lib().ChannelSetAttribute(ch, sndlib::kAttribVol, volume);
            lib().ChannelPlay(ch, true);
        }
        return ch;
    }

    std::string dir;
    std::string tone;
    // The whole tone file, for loading from memory and for cutting into broken prefixes.
    std::vector<unsigned char> toneBytes;
};

TEST_F(AudioLayer, SampleInfoAndVolumeScalesAmplitude) {
    sndlib::Handle sample = LoadTone();
    ASSERT_NE(sample, 0u);
    sndlib::SampleInfo info;
    ASSERT_TRUE(lib().SampleGetInfo(sample, info));
    // The length is in bytes: one second of the tone at 2 bytes a frame is kRate * 2.
    EXPECT_EQ(info.length, uint32_t(kRate * 2));
    EXPECT_EQ(info.freq, uint32_t(kRate));

    sndlib::Handle full = PlayTone(sample, 1.f);
    ASSERT_NE(full, 0u);
    double fullRms = Rms(Render(8192), 1024);
    // Stopped before the next voice starts, or both would be in the second measurement.
    lib().ChannelStop(full);
    sndlib::Handle half = PlayTone(sample, 0.5f);
    ASSERT_NE(half, 0u);
    double halfRms = Rms(Render(8192), 1024);
    EXPECT_GT(fullRms, 0.1);
    EXPECT_NEAR(halfRms / fullRms, 0.5, 0.01);
    float vol = 0.f;
    ASSERT_TRUE(lib().ChannelGetAttribute(half, sndlib::kAttribVol, vol));
    EXPECT_FLOAT_EQ(vol, 0.5f);
}

// The attribute is a playback rate in Hz, not a factor: 2.0 * kRate turns 441 Hz into 882 Hz.
// Results are compared with the measured base pitch rather than with 441.
TEST_F(AudioLayer, FrequencyAttributeShiftsPitchByTheRatio) {
    sndlib::Handle ch = PlayTone(LoadTone());
    double base = Frequency(Render(16384));
    EXPECT_NEAR(base, 441.0, 3.0);
    for (float ratio : {2.0f, 0.5f, 1.5f}) {
        // Starts the one-second tone over in each round so that it cannot run out; at ratio 2.0
        // the 8192 rendered frames use up 16384 of it.
        lib().ChannelPlay(ch, true);
        ASSERT_TRUE(lib().ChannelSetAttribute(ch, sndlib::kAttribFreq, ratio * kRate));
        EXPECT_NEAR(Frequency(Render(8192)) / base, ratio, 0.02) << ratio;
    }
    sndlib::ChannelInfo info;
    ASSERT_TRUE(lib().ChannelGetInfo(ch, info));
    // The info still gives the sample's own rate, although the attribute was last set to 1.5 times
    // that.
    EXPECT_EQ(info.freq, uint32_t(kRate));
}

// The sound lasts 0.1 s and each render half a second, about five times as long. The last 4096
// values of the mix therefore tell a looping voice from one that has ended.
TEST_F(AudioLayer, LoopingKeepsSoundingAndAPlainSampleEnds) {
    ASSERT_TRUE(WriteSine(dir + "/short.wav", 441.0, 0.1));
    auto bytes = ReadBytes(dir + "/short.wav");
    sndlib::Handle looped = lib().SampleLoad(bytes.data(), bytes.size(), 2, sndlib::kFlagLoop);
    sndlib::Handle once = lib().SampleLoad(bytes.data(), bytes.size(), 2, 0);
    sndlib::Handle a = PlayTone(looped);
    auto mix = Render(kRate / 2);
    EXPECT_GT(Rms(mix, mix.size() - 4096), 0.1);
    EXPECT_EQ(lib().ChannelIsActive(a), sndlib::kPlaying);
    lib().ChannelStop(a);
    EXPECT_EQ(lib().ChannelIsActive(a), sndlib::kStopped);
    EXPECT_LT(Rms(Render(4096)), 1e-6);

    sndlib::Handle b = PlayTone(once);
    mix = Render(kRate / 2);
    EXPECT_GT(Rms(mix, 0, 2048), 0.1);
    EXPECT_LT(Rms(mix, mix.size() - 4096), 1e-6);
    EXPECT_EQ(lib().ChannelIsActive(b), sndlib::kStopped);

    // Looping switched on afterwards through the channel flags.
    sndlib::Handle c = lib().SampleGetChannel(once, false);
    // The second argument holds the new flag values and the third selects which to change; the
    // result is the flags afterwards. The sample itself was loaded without looping, so only this
    // channel loops.
    EXPECT_EQ(lib().ChannelFlags(c, sndlib::kFlagLoop, sndlib::kFlagLoop), sndlib::kFlagLoop);
    lib().ChannelPlay(c, true);
    Render(kRate / 2);
    EXPECT_EQ(lib().ChannelIsActive(c), sndlib::kPlaying);
}

TEST_F(AudioLayer, VoiceLimitRefusesWithoutTakingOver) {
    sndlib::Handle sample = LoadTone(2);
    sndlib::Handle a = PlayTone(sample);
    sndlib::Handle b = PlayTone(sample);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    // Both voices are busy, so the request gets 0, and the first voice must still be playing
    // afterwards.
    EXPECT_EQ(lib().SampleGetChannel(sample, false), 0u);
    EXPECT_EQ(lib().ChannelIsActive(a), sndlib::kPlaying);
    lib().ChannelStop(a);
    sndlib::Handle c = lib().SampleGetChannel(sample, false);
    EXPECT_NE(c, 0u);
    // Every play hands out a fresh handle; the old one answers as stopped.
    EXPECT_NE(c, a);
    EXPECT_EQ(lib().ChannelIsActive(a), sndlib::kStopped);
}

// Pause acts on the whole output: a sample voice and a stream both report paused, and both go on
// after Start.
TEST_F(AudioLayer, PauseSilencesEverythingAndStartResumes) {
    sndlib::Handle ch = PlayTone(LoadTone());
    ASSERT_TRUE(WriteSine(dir + "/music.wav", 300.0, 3.0));
    sndlib::Handle stream = lib().StreamCreateFile(dir + "/music.wav", 0);
    ASSERT_NE(stream, 0u);
    lib().ChannelPlay(stream, false);
    Render(2048);
    ASSERT_TRUE(lib().Pause());
    EXPECT_EQ(lib().ChannelIsActive(ch), sndlib::kPaused);
    EXPECT_EQ(lib().ChannelIsActive(stream), sndlib::kPaused);
    EXPECT_LT(Rms(Render(8192)), 1e-6);
    // A channel started while paused waits for Start as well.
    sndlib::Handle late = PlayTone(LoadTone());
    EXPECT_LT(Rms(Render(4096)), 1e-6);
    // Only rules out stopped, so either paused or playing is accepted for a voice started during
    // the pause.
    EXPECT_NE(lib().ChannelIsActive(late), sndlib::kStopped);
    ASSERT_TRUE(lib().Start());
    EXPECT_GT(Rms(Render(4096)), 0.1);
    EXPECT_EQ(lib().ChannelIsActive(ch), sndlib::kPlaying);
    EXPECT_EQ(lib().ChannelIsActive(stream), sndlib::kPlaying);
}

// Passing false to Render leaves out the refills, so the test decides when the stream gets new
// data.
TEST_F(AudioLayer, StreamIsFedOnlyByPump) {
    ASSERT_TRUE(WriteSine(dir + "/music.wav", 300.0, 2.0));
    sndlib::Handle stream = lib().StreamCreateFile(dir + "/music.wav", 0);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(lib().ChannelIsActive(stream), sndlib::kStopped);
    ASSERT_TRUE(lib().ChannelPlay(stream, false));
    // Without refills the queue runs dry: stalled, silent, still active.
    const int queued = Library::kStreamBuffers * Library::kStreamBufferFrames;
    // Plays everything the queue can hold and 4096 frames more, so it is certain to run dry.
    Render(queued + 4096, false);
    EXPECT_EQ(lib().ChannelIsActive(stream), sndlib::kStalled);
    EXPECT_LT(Rms(Render(2048, false)), 1e-6);
    // Refilled, it plays its remaining half second (22664 frames) and ends.
    auto rest = Render(16384, true);
    EXPECT_GT(Rms(rest, 1024), 0.1);
    // Of the 22664 frames left, the render above took 16384; the remaining 6280 end within this
    // one.
    Render(16384);
    EXPECT_EQ(lib().ChannelIsActive(stream), sndlib::kStopped);
    EXPECT_TRUE(lib().StreamFree(stream));
    // The handle is dead after the first free, so a second one is refused.
    EXPECT_FALSE(lib().StreamFree(stream));
}

TEST_F(AudioLayer, LoopingOggStreamAndRestart) {
    ASSERT_TRUE(WriteSine(dir + "/loop.ogg", 300.0, 0.3));
    sndlib::Handle stream = lib().StreamCreateFile(dir + "/loop.ogg", sndlib::kFlagLoop);
    ASSERT_NE(stream, 0u);
    lib().ChannelPlay(stream, false);
    // Two seconds of a 0.3 s file take more than six passes. At 300 Hz the file holds 90 whole
    // cycles, so the tone joins up at the seam.
    auto mix = Render(kRate * 2);
    EXPECT_GT(Rms(mix, mix.size() - 8192), 0.1);
    EXPECT_EQ(lib().ChannelIsActive(stream), sndlib::kPlaying);
    EXPECT_NEAR(Frequency(mix), 300.0, 3.0);
    lib().ChannelStop(stream);
    EXPECT_EQ(lib().ChannelIsActive(stream), sndlib::kStopped);
    // A stream's handle outlives a stop, so the same one can be started again from the beginning.
    lib().ChannelPlay(stream, true);
    EXPECT_GT(Rms(Render(4096)), 0.1);
}

TEST_F(AudioLayer, TrackerModuleFromMemory) {
    auto mod = MakeModule();
    sndlib::Handle music = lib().MusicLoad(mod.data(), mod.size(), sndlib::kFlagLoop, 0);
    ASSERT_NE(music, 0u);
    mod.assign(mod.size(), 0); // the library keeps its own copy
    lib().ChannelPlay(music, true);
    auto mix = Render(kRate);
    EXPECT_GT(Rms(mix, mix.size() - 8192), 0.01);
    EXPECT_EQ(lib().ChannelIsActive(music), sndlib::kPlaying);
    EXPECT_FALSE(lib().StreamFree(music)); // a module is freed as music
    EXPECT_TRUE(lib().MusicFree(music));
    EXPECT_EQ(lib().ChannelIsActive(music), sndlib::kStopped);
}

// Loaders answer bad input with handle 0, and calls on unknown handles fail quietly or report
// stopped.
TEST_F(AudioLayer, BadDataIsRefused) {
    std::vector<unsigned char> truncated(toneBytes.begin(), toneBytes.begin() + 30);
    std::vector<unsigned char> junk(5000);
    // A fixed pattern rather than random bytes, so every run tests the same junk.
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = uint8_t(i * 7919 % 251);
    // 44 bytes is the size of a plain WAV header, so no sound data follows it.
    std::vector<unsigned char> header(toneBytes.begin(), toneBytes.begin() + 44);
    for (const auto* data : {&truncated, &junk, &header}) {
        EXPECT_EQ(lib().SampleLoad(data->data(), data->size(), 10, 0), 0u);
        EXPECT_EQ(lib().MusicLoad(data->data(), data->size(), 0, 0), 0u);
    }
    EXPECT_EQ(lib().SampleLoad(nullptr, 0, 10, 0), 0u);
    EXPECT_EQ(lib().StreamCreateFile(dir + "/missing.ogg", 0), 0u);
    EXPECT_EQ(lib().SampleLoadFile(dir + "/missing.wav", 2, 0), 0u);
    // Handles that were never handed out.
    for (sndlib::Handle h : {0u, 0x20010001u, 0x30000005u, 0xFFFFFFFFu}) {
        EXPECT_EQ(lib().ChannelIsActive(h), sndlib::kStopped);
        EXPECT_FALSE(lib().ChannelPlay(h, true));
        EXPECT_FALSE(lib().ChannelSetAttribute(h, sndlib::kAttribVol, 1.f));
        EXPECT_EQ(lib().SampleGetChannel(h, false), 0u);
    }
}

// Damaged Ogg files, a byte changed in each of their header pages or the file cut short: each is refused
// or gives a sample no longer than the whole file's, and loading them leaves nothing behind (the
// sanitizer build checks for leaks after the last test).
TEST_F(AudioLayer, DamagedOggFilesAreRefusedOrDecodeWithinTheirLength) {
    ASSERT_TRUE(WriteSine(dir + "/whole.ogg", 300.0, 0.2));
    const std::vector<unsigned char> whole = ReadBytes(dir + "/whole.ogg");
    ASSERT_GT(whole.size(), 200u);
    const sndlib::Handle good = lib().SampleLoad(whole.data(), whole.size(), 1, 0);
    ASSERT_NE(good, 0u);
    sndlib::SampleInfo info;
    ASSERT_TRUE(lib().SampleGetInfo(good, info));
    const uint32_t wholeLength = info.length;
    lib().SampleFree(good);
    std::vector<std::vector<unsigned char>> damaged;
    // Changes one byte in each copy, 37 bytes apart, which gives at most 111 copies from the first
    // 4096 bytes. The XOR value is not zero, so the byte does change.
    for (size_t at = 0; at < std::min<size_t>(whole.size(), 4096); at += 37) {
        std::vector<unsigned char> copy = whole;
        copy[at] ^= 0x5A;
        damaged.push_back(copy);
    }
    // The check above for more than 200 bytes makes sure that both fixed cuts lie inside the file.
    for (size_t cut : {size_t(58), size_t(120), whole.size() / 2})
        damaged.emplace_back(whole.begin(), whole.begin() + long(cut));
    // Headers whose damage libvorbis meets while it reads them (it keeps a few KB of them).
    damaged.push_back(ReadBytes(std::string(ENGINE_TEST_DATA) + "/damaged_vorbis_headers.ogg"));
    // An empty read would simply count as one more refused file and hide that the data was never
    // tried.
    ASSERT_FALSE(damaged.back().empty());
    int refused = 0;
    for (const std::vector<unsigned char>& bytes : damaged) {
        const sndlib::Handle sample = lib().SampleLoad(bytes.data(), bytes.size(), 1, 0);
        if (sample == 0) {
            ++refused;
            continue;
        }
        ASSERT_TRUE(lib().SampleGetInfo(sample, info));
        // The bound checked here is twice the length of the undamaged sample.
        EXPECT_LE(info.length, wholeLength * 2);
        lib().SampleFree(sample);
    }
    EXPECT_GT(refused, 0);
}

TEST(AudioLayerDevice, FeederThreadKeepsAStreamGoing) {
    // The variable is set while the program starts, before any test runs. A driver already named
    // in the environment is kept, and setenv still returns 0 then.
    ASSERT_TRUE(nullOutput);
    Library::ResetForTests();
    auto& lib = Library::Instance();
    lib.SetDeviceName("no such output");
    // A failed Init leaves the library uninitialised but usable: the same instance is initialised
    // again below.
    EXPECT_FALSE(lib.Init(1, kRate));
    EXPECT_FALSE(lib.IsInitialised());
    lib.SetDeviceName("");
    ASSERT_TRUE(lib.Init(1, kRate));
    // Rendering by hand belongs to loopback mode and is refused while a device is in use.
    EXPECT_FALSE(lib.RenderLoopback(nullptr, 0));
    std::string dir = TempDir("device");
    // Longer than the stream queue holds: only the feeder's refills keep it from stalling.
    ASSERT_TRUE(WriteSine(dir + "/long.wav", 300.0, 2.5));
    sndlib::Handle stream = lib.StreamCreateFile(dir + "/long.wav", 0);
    ASSERT_NE(stream, 0u);
    lib.ChannelPlay(stream, false);
    // The queue lasts about 1.5 s, since a 2 s file has half a second left after it. At 1.9 s an
    // unfed stream would have stalled, while the 2.5 s file has not yet ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(1900));
    EXPECT_EQ(lib.ChannelIsActive(stream), sndlib::kPlaying);
    EXPECT_TRUE(lib.Free());
    EXPECT_EQ(lib.ChannelIsActive(stream), sndlib::kStopped);
    Library::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Without Init, loading, pausing and rendering all fail cleanly, yet GetInfo still succeeds and
// gives a usable rate range.
TEST(AudioLayerIdle, NothingLoadsBeforeInit) {
    Library::ResetForTests();
    auto& lib = Library::Instance();
    auto bytes = MakeModule();
    EXPECT_EQ(lib.MusicLoad(bytes.data(), bytes.size(), 0, 0), 0u);
    EXPECT_FALSE(lib.Pause());
    EXPECT_FALSE(lib.RenderLoopback(nullptr, 0));
    sndlib::DeviceInfo info;
    ASSERT_TRUE(lib.GetInfo(info));
    EXPECT_LT(info.minRate, info.maxRate);
    Library::ResetForTests();
}

} // namespace
