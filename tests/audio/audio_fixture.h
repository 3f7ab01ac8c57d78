/*
 * Gives a test its own working folder with generated sounds, and puts the audio layers back to a
 * fresh state before and after it. SetUp enters the folder, writes the files, resets the
 * singletons and then hooks up the log and the window query; TearDown undoes this. The device
 * stays closed until a test opens it, so sources and volumes can be arranged first.
 */
#pragma once
// A game folder in a temporary directory (sounds/, music/), the sound library on its loopback device,
// fresh audio singletons and a capture of the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/audio_test_util.h"
#include "audio/bass_audio.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/vfs.h"
#include "platform/audio/sound_library.h"

namespace audiotest {

inline std::vector<std::string>& LogLines() {
    static std::vector<std::string> lines;
    return lines;
}

inline void CaptureLog(const char* text) {
    LogLines().emplace_back(text);
}

// Counts lines that contain the text, not occurrences: a line holding it twice adds one.
inline int CountLog(const std::string& text) {
    int n = 0;
    for (const auto& line : LogLines())
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

// The error sound is a 1000 Hz tone, so a render shows whether it played.
constexpr double kErrorHz = 1000.0;
constexpr double kToneHz = 441.0;

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the change of folder, as TearDown has to return there.
        oldDir = std::filesystem::current_path();
        dir = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::current_path(dir);
        std::filesystem::create_directories("sounds");
        std::filesystem::create_directories("music");
        ASSERT_TRUE(WriteSine("sounds/error.wav", kErrorHz, 0.2));
        ASSERT_TRUE(WriteSine("sounds/tone.wav", kToneHz, 1.0));
        ASSERT_TRUE(WriteSine("sounds/short.wav", kToneHz, 0.1));

        ResetAll();
        sndlib::Library::Instance().SetMode(sndlib::Mode::Loopback);
        util::Log::ResetForTests();
        util::Log::Instance().firstHook = CaptureLog;
        // The list is static and outlives a test, so without this the counts would include earlier
        // tests' lines.
        LogLines().clear();
        audio::AudioManager::SetWindowActiveQuery([this] { return windowActive; });
        // Drops a query left by an earlier test, since TearDown does not clear this one.
        audio::AudioManager::SetSavedVolumesQuery(nullptr);
    }

    void TearDown() override {
        ResetAll();
        // The query captured this fixture, which is about to be destroyed.
        audio::AudioManager::SetWindowActiveQuery(nullptr);
        util::Log::ResetForTests();
        // Leave the folder before deleting it, or the process would stand in a directory that is
        // gone.
        std::filesystem::current_path(oldDir);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void ResetAll() {
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        sndlib::Library::ResetForTests();
        vfs::VFS::ResetForTests();
    }

    static void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    static audio::BassAudio& device() { return audio::BassAudio::Instance(); }

    // Starts the device on the loopback output, with an optional bank file.
    void InitDevice(const std::string& bank = "", bool preload = false) {
        device().Init(bank, preload);
        ASSERT_TRUE(device().IsInitialised());
    }

    static float Volume(uint32_t channel) {
        // Stays -1, which no real volume has, if the library writes nothing.
        float v = -1.f;
        sndlib::Library::Instance().ChannelGetAttribute(channel, sndlib::kAttribVol, v);
        return v;
    }
    static float Rate(uint32_t channel) {
        float v = -1.f;
        sndlib::Library::Instance().ChannelGetAttribute(channel, sndlib::kAttribFreq, v);
        return v;
    }

    std::filesystem::path oldDir;
    std::string dir;
    bool windowActive = true;
};

} // namespace audiotest
