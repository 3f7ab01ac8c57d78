/*
 * Plays sounds and music through the sound library for one process-wide device. Sounds are cached
 * samples played on channels of their own, while music holds a single channel opened from a
 * stream, a module or a cached sample. The kind of music is kept beside its channel because it
 * decides how StopMusic releases it. Init has to succeed before anything plays, and a music
 * channel gets its volume before it starts. A missing sample or music that cannot be opened is
 * answered with a shared error noise.
 */
#include "audio/bass_audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/vfs.h"
#include "platform/audio/sound_library.h"

namespace audio {
namespace {

constexpr uint32_t kStreamFlags = 0x400;
constexpr uint32_t kModuleFlags = 0x20400;

sndlib::Library& Lib() {
    return sndlib::Library::Instance();
}

std::unique_ptr<BassAudio>& Holder() {
    // A function-local static is built on first use, so the order in which other static objects
    // start up does not matter.
    static std::unique_ptr<BassAudio> holder;
    return holder;
}

bool SameTextNoCase(const std::string& a, const std::string& b) {
    // Comparing sizes first keeps std::equal from reading past the end of b. The casts are needed
    // because tolower is undefined for the negative values that bytes above 127 take where char is
    // signed.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Music and the error sound are opened from disk directly. Data paths may use '\' and any letter case,
// as they did on Windows: match each missing part of the path without regard to case.
std::string DiskPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    std::error_code ec;
    // A path that exists as written is returned with only its slashes changed, so folders are
    // listed only after a mismatch.
    if (path.empty() || std::filesystem::exists(path, ec))
        return path;
    // The path is rebuilt part by part from the root or the current folder. If the disk holds
    // Sounds/error.wav and sounds/error.wav is asked for on a case-sensitive system, "sounds" is
    // not found, the current folder is listed, "Sounds" is taken, and error.wav is then looked up
    // inside it.
    std::filesystem::path resolved = path.front() == '/' ? "/" : "";
    for (const auto& part : std::filesystem::path(path).relative_path()) {
        std::filesystem::path next = resolved / part;
        if (!std::filesystem::exists(next, ec)) {
            std::filesystem::path folder = resolved.empty() ? "." : resolved;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                if (SameTextNoCase(entry.path().filename().string(), part.string())) {
                    next = resolved / entry.path().filename();
                    break;
                }
            }
        }
        // A part that matched nothing is kept as written, so the caller gets a path that simply
        // fails to open.
        resolved = next;
    }
    return resolved.string();
}

// Loaded once and kept: every failure plays it, so reloading it each time would only pile up copies.
sndlib::Handle errorSample = 0;

} // namespace

void PlayErrorSound() {
    auto& lib = Lib();
    sndlib::SampleInfo info;
    // The kept handle is checked with the library before use, and a zero or stale one leads to a
    // single reload. If that fails too, the function returns silently, as there is no further
    // fallback.
    if (errorSample == 0 || !lib.SampleGetInfo(errorSample, info))
        errorSample =
            lib.SampleLoadFile(DiskPath(BassAudio::kErrorSoundFile), BassAudio::kErrorSoundMaxPlaybacks, 0);
    if (errorSample == 0)
        return;
    if (sndlib::Handle channel = lib.SampleGetChannel(errorSample, false))
        lib.ChannelPlay(channel, false);
}

BassAudio& BassAudio::Instance() {
    auto& holder = Holder();
    // Making the device does not start it: until Init is called, its play methods return 0.
    if (!holder)
        holder = std::make_unique<BassAudio>();
    return *holder;
}

void BassAudio::ResetForTests() {
    Holder().reset();
    errorSample = 0;
}

void BassAudio::Init(const std::string& bankFile, bool preloadBank) {
    // The library may already be running for another user of it (the movie player's sound, tests).
    if (!Lib().Init(1, kOutputRate) && !Lib().IsInitialised()) {
        ELOG(MSG_WARNING) << "Unable to load BASS sound system!";
        return;
    }
    // Set before the base Init loads the bank, because LoadSample on this device returns 0 while
    // the flag is false.
    initialised = true;
    Audio::Init(bankFile, preloadBank);
}

bool BassAudio::Shutdown() {
    if (!initialised)
        return false;
    // The flag drops before the library is freed, and a second call returns false without reaching
    // the library.
    initialised = false;
    return Lib().Free();
}

uint32_t BassAudio::PlayMusic(const std::string& name, float /*volume*/, bool loop) {
    if (!initialised)
        return 0;
    // Asking again for the music that is still playing, in any letter case, lets it run on instead
    // of starting it over.
    if (IsChannelPlaying(musicChannel) && SameTextNoCase(name, musicName))
        return musicChannel;
    if (name.empty())
        return 0;
    const std::string ext = vfs::GetExtension(name);
    const uint32_t loopFlag = loop ? sndlib::kFlagLoop : 0;
    // These three types are streamed from disk. Any other extension is read whole through the
    // virtual file system and given to the module loader.
    if (ext == "ogg" || ext == "mp3" || ext == "wav") {
        StopMusic();
        sndlib::Handle stream = Lib().StreamCreateFile(DiskPath(name), kStreamFlags | loopFlag);
        if (stream) {
            musicChannel = stream;
            musicKind = MusicKind::Stream;
            // Volume first, so the stream never starts with a burst at full level.
            SetMusicVolume(musicVolume);
            Lib().ChannelPlay(stream, false);
        }
    } else {
        StopMusic();
        vfs::FileData fileData;
        if (vfs::VFS::Instance().ReadFile(name, fileData)) {
            sndlib::Handle music =
                Lib().MusicLoad(fileData.GetData(), fileData.GetSize(), kModuleFlags | loopFlag, 0);
            if (music) {
                ELOG(MSG_COMMENT) << "Playing music " << name;
                musicChannel = music;
                musicKind = MusicKind::Module;
                SetMusicVolume(musicVolume);
                Lib().ChannelPlay(music, true);
            }
            fileData.Clear();
        }
    }
    // The name is stored even after a failure. The channel is then 0 and does not count as
    // playing, so asking for the same name tries to open it again.
    musicName = name;
    if (musicChannel == 0)
        PlayErrorSound();
    return musicChannel;
}

uint32_t BassAudio::PlayMusicSample(uint32_t key, float volume, bool loop) {
    if (!initialised)
        return 0;
    musicFactor = volume;
    // This test comes before StopMusic, so at 5 percent or less the request is refused and the
    // current music goes on.
    if (musicVolume <= kMusicVolumeFloor)
        return 0;
    StopMusic();
    // With the name cleared, a later PlayMusic cannot take this sample for a named file that is
    // still playing.
    musicName.clear();
    Sample* sample = samples.FindHashed(key);
    sndlib::Handle channel = sample ? Lib().SampleGetChannel(sample->handle, false) : 0;
    if (channel == 0) {
        PlayErrorSound();
        return 0;
    }
    musicChannel = channel;
    musicKind = MusicKind::Sample;
    SetMusicVolume(musicVolume);
    Lib().ChannelPlay(channel, true);
    // Looping is set on this channel and not on the cached sample, which other plays share.
    if (loop)
        Lib().ChannelFlags(channel, sndlib::kFlagLoop, sndlib::kFlagLoop);
    return channel;
}

uint32_t BassAudio::LoadSampleFromMemory(vfs::FileData& fileData, bool loop) {
    sndlib::Handle handle = Lib().SampleLoad(fileData.GetData(), fileData.GetSize(), kSampleMaxPlaybacks,
                                             loop ? sndlib::kFlagLoop : 0);
    if (handle == 0)
        return 0;
    auto sample = std::make_unique<Sample>();
    // The name in fileData becomes the cache name and the source of the key, so it must be set
    // before the call, as LoadSample does.
    sample->name = fileData.GetName();
    sample->dataSize = fileData.GetSize();
    sample->handle = handle;
    sample->key = util::HashName(sample->name, true);
    const uint32_t key = sample->key;
    // The first entry of a key wins; a second copy would only sit in the library unused.
    if (!samples.Add(sample->name, sample))
        Lib().SampleFree(handle);
    return key;
}

uint32_t BassAudio::PlaySample(uint32_t key, float volume) {
    // A silent sound returns 0 without the error noise, since nothing has failed.
    if (!initialised || float(soundVolume) * volume <= 0.f)
        return 0;
    Sample* sample = samples.FindHashed(key);
    sndlib::Handle channel = sample && sample->handle ? Lib().SampleGetChannel(sample->handle, false) : 0;
    if (channel == 0) {
        PlayErrorSound();
        return 0;
    }
    // The user's percentage, the fixed sound factor and the caller's volume are multiplied into a
    // fraction: 70 * 0.6 * 1.0 * 0.01 gives 0.42.
    Lib().ChannelSetAttribute(channel, sndlib::kAttribVol, float(soundVolume) * soundFactor * volume * 0.01f);
    Lib().ChannelPlay(channel, true);
    return channel;
}

void BassAudio::SetChannelPitch(uint32_t channel, float factor) {
    if (channel == 0)
        return;
    sndlib::DeviceInfo device;
    sndlib::ChannelInfo info;
    Lib().GetInfo(device);
    if (!Lib().ChannelGetInfo(channel, info))
        return;
    // Bounds are applied before the conversion, so a factor that is huge or not a number stays defined.
    const double wanted = std::fabs(double(factor)) * double(info.freq);
    // A frequency of 44100 and a factor of 1.5 ask for 66150, which is cut to the device's maximum
    // if that is lower. A value that is not a number fails both comparisons and keeps the minimum.
    uint32_t rate = device.minRate;
    if (wanted > double(device.maxRate))
        rate = device.maxRate;
    else if (wanted >= double(device.minRate))
        rate = uint32_t(wanted);
    Lib().ChannelSetAttribute(channel, sndlib::kAttribFreq, float(rate));
}

void BassAudio::SetChannelVolume(uint32_t channel, float volume) {
    Lib().ChannelSetAttribute(channel, sndlib::kAttribVol, float(soundVolume) * soundFactor * volume * 0.01f);
}

bool BassAudio::IsChannelPlaying(uint32_t channel) {
    if (!initialised || channel == 0)
        return false;
    // Any state other than stopped counts as playing.
    return Lib().ChannelIsActive(channel) != sndlib::kStopped;
}

void BassAudio::StopChannel(uint32_t channel) {
    if (initialised)
        Lib().ChannelStop(channel);
}

void BassAudio::StopMusic() {
    if (!initialised || musicChannel == 0)
        return;
    Lib().ChannelStop(musicChannel);
    // Streams and modules were opened for this music alone and are freed here. A sample channel is
    // only stopped, because its sample stays in the cache for later plays.
    if (musicKind == MusicKind::Stream)
        Lib().StreamFree(musicChannel);
    else if (musicKind == MusicKind::Module)
        Lib().MusicFree(musicChannel);
    musicChannel = 0;
    musicKind = MusicKind::None;
}

void BassAudio::Pause() {
    if (initialised)
        Lib().Pause();
}

void BassAudio::Resume() {
    if (initialised)
        Lib().Start();
}

uint32_t BassAudio::GetSampleLength(uint32_t key) {
    Sample* sample = samples.FindHashed(key);
    sndlib::SampleInfo info;
    // An unknown key and a failed query both give 0.
    if (!sample || !Lib().SampleGetInfo(sample->handle, info))
        return 0;
    return info.length;
}

void BassAudio::SetMusicVolume(int percent) {
    // The value is kept even with no music playing, and the play methods apply it to the next
    // channel. A setting of 70 with a factor of 0.5 sends 0.35.
    musicVolume = percent;
    if (musicChannel != 0)
        Lib().ChannelSetAttribute(musicChannel, sndlib::kAttribVol, float(musicVolume) * musicFactor * 0.01f);
}

} // namespace audio
