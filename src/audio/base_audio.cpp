/*
 * Looks after the library-independent half of sound playback. A sample file is read through the
 * virtual file system, handed to the derived device and cached under a hash of its name, while a
 * name that fails is remembered. PlaySound asks the sound bank first and falls back to a sample
 * file. LoadSample, PlaySound and Stop do nothing until the derived device sets the initialised
 * flag.
 */
#include "audio/base_audio.h"

#include "audio/audio_set.h"
#include "foundation/hash.h"
#include "foundation/vfs.h"

namespace audio {

Audio::Audio() = default;

Audio::~Audio() {
    soundBank.reset();
}

void Audio::Init(const std::string& bankFile, bool preloadBank) {
    bankFileName = bankFile;
    if (bankFileName.empty())
        return;
    soundBank = std::make_unique<AudioSet>(*this);
    soundBank->Load(bankFileName, preloadBank);
}

void Audio::Update(float /*dt*/) {}

uint32_t Audio::LoadSample(const std::string& name, bool loop) {
    if (!initialised)
        return 0;
    // A cached name returns its key at once, so the loop flag counts only for the call that first
    // loads the sample.
    uint32_t key = util::HashName(name, true);
    if (samples.FindHashed(key))
        return key;
    // A name that failed once is never read again.
    if (brokenSamples.Has(name))
        return 0;
    vfs::FileData fileData;
    if (!vfs::VFS::Instance().ReadFile(name, fileData)) {
        brokenSamples.Add(name, new BrokenSamples());
        return 0;
    }
    // The cache is keyed by the name asked for, whatever form the file system gave the file.
    fileData.SetName(name);
    key = LoadSampleFromMemory(fileData, loop);
    if (key == 0)
        brokenSamples.Add(name, new BrokenSamples());
    fileData.Clear();
    return key;
}

void Audio::Stop() {
    if (initialised)
        StopMusic();
}

uint32_t Audio::PlayMusicSample(uint32_t /*key*/, float /*volume*/, bool /*loop*/) {
    return 0;
}

uint32_t Audio::PlaySound(const std::string& name, float volume) {
    if (!initialised)
        return 0;
    if (soundBank) {
        uint32_t channel = soundBank->Play(name);
        // Both 0 and kNotPlayed mean the bank gave no channel, so the same name is then tried as a
        // file.
        if (channel != 0 && channel != AudioSet::kNotPlayed)
            return channel;
    }
    uint32_t key = LoadSample(name, false);
    if (key == 0)
        return 0;
    return PlaySample(key, volume);
}

void Audio::SetSoundVolume(int percent) {
    soundVolume = percent;
}

void Audio::SetMusicVolume(int percent) {
    musicVolume = percent;
}

} // namespace audio
