#pragma once
// The audio device: sample cache by name, the music channel, sound and music volumes and the sound bank.
// The library-independent part lives here; BassAudio plays through the sound library.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/named_set.h"

namespace vfs {
class FileData;
}

namespace audio {

class AudioSet;

// One entry of the sample cache.
struct Sample {
    std::string name;
    uint32_t dataSize = 0;
    uint32_t handle = 0;
    uint32_t key = 0;
};

class Audio {
public:
    // Names whose file was missing, unreadable or refused; only the key matters.
    struct BrokenSamples {};

    static constexpr int kDefaultVolume = 70;
    static constexpr float kSoundFactor = 0.6f;

    Audio();
    virtual ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    virtual void Init(const std::string& bankFile, bool preloadBank);
    virtual bool Shutdown() = 0;
    virtual void Update(float dt);
    virtual uint32_t LoadSample(const std::string& name, bool loop);
    virtual void Stop();
    virtual uint32_t PlayMusic(const std::string& name, float volume, bool loop) = 0;
    virtual uint32_t PlayMusicSample(uint32_t key, float volume, bool loop);
    virtual uint32_t PlaySound(const std::string& name, float volume);
    virtual uint32_t LoadSampleFromMemory(vfs::FileData& fileData, bool loop) = 0;
    virtual uint32_t PlaySample(uint32_t key, float volume) = 0;
    virtual void SetChannelPitch(uint32_t channel, float factor) = 0;
    virtual void SetChannelVolume(uint32_t channel, float volume) = 0;
    virtual bool IsChannelPlaying(uint32_t channel) = 0;
    virtual void StopChannel(uint32_t channel) = 0;
    virtual void StopMusic() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual uint32_t GetSampleLength(uint32_t key) = 0;
    virtual void SetSoundVolume(int percent);
    virtual void SetMusicVolume(int percent);

    bool IsInitialised() const { return initialised; }
    int GetSoundVolume() const { return soundVolume; }
    int GetMusicVolume() const { return musicVolume; }
    float GetMusicFactor() const { return musicFactor; }
    uint32_t GetMusicChannel() const { return musicChannel; }
    const std::string& GetMusicName() const { return musicName; }
    const std::string& GetBankFileName() const { return bankFileName; }
    AudioSet* GetSoundBank() const { return soundBank.get(); }
    bool IsSampleCached(uint32_t key) const { return samples.FindHashed(key) != nullptr; }
    bool IsBroken(const std::string& name) const { return brokenSamples.Has(name); }

protected:
    std::string bankFileName;
    uint32_t musicChannel = 0;
    std::unique_ptr<AudioSet> soundBank;
    int soundVolume = kDefaultVolume;
    int musicVolume = kDefaultVolume;
    std::string musicName;
    float soundFactor = kSoundFactor;
    float musicFactor = 1.0f;
    num::NamedSet<Sample> samples{true, true};
    num::NamedSet<BrokenSamples> brokenSamples{true, true};
    bool initialised = false;
};

// The fallback noise of every failed play.
void PlayErrorSound();

} // namespace audio
