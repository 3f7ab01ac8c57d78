#pragma once
// The audio device on our sound library: the only implementation of audio::Audio.
#include <cstdint>
#include <string>

#include "audio/base_audio.h"

namespace audio {

class BassAudio : public Audio {
public:
    enum class MusicKind { None, Stream, Module, Sample };

    // Library call arguments the device uses.
    static constexpr int kOutputRate = 44100;
    static constexpr uint32_t kSampleMaxPlaybacks = 10;
    static constexpr uint32_t kErrorSoundMaxPlaybacks = 2;
    static constexpr int kMusicVolumeFloor = 5;
    static constexpr const char* kErrorSoundFile = "sounds/error.wav";

    static BassAudio& Instance();
    // Tests only: drops the device (and its bank and cache); the next Instance() makes a fresh one.
    static void ResetForTests();

    BassAudio() = default;
    ~BassAudio() override = default;

    void Init(const std::string& bankFile, bool preloadBank) override;
    bool Shutdown() override;
    uint32_t PlayMusic(const std::string& name, float volume, bool loop) override;
    uint32_t PlayMusicSample(uint32_t key, float volume, bool loop) override;
    uint32_t LoadSampleFromMemory(vfs::FileData& fileData, bool loop) override;
    uint32_t PlaySample(uint32_t key, float volume) override;
    void SetChannelPitch(uint32_t channel, float factor) override;
    void SetChannelVolume(uint32_t channel, float volume) override;
    bool IsChannelPlaying(uint32_t channel) override;
    void StopChannel(uint32_t channel) override;
    void StopMusic() override;
    void Pause() override;
    void Resume() override;
    uint32_t GetSampleLength(uint32_t key) override;
    void SetMusicVolume(int percent) override;

    MusicKind GetMusicKind() const { return musicKind; }

private:
    MusicKind musicKind = MusicKind::None;
};

} // namespace audio
