/*
 * Plays a game's music, stings, one-shot sounds and counted loops by name, looking names and paths
 * up in a MusicSource and playing them on the shared device. Init must come first, since it takes
 * the source and sizes the slot tables; play requests made before it return without effect. From
 * then on Update moves things along: it notices a music channel that has ended, restarts loops and
 * starts queued sounds. Tracks and stings share musicChannel, and stingPlaying tells Update which
 * of the two has just ended.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <cctype>

#include "audio/bass_audio.h"
#include "foundation/log.h"

namespace audio {
namespace {

bool SameTextNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for a negative char, which a byte above
               // 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The first match wins. A miss and an empty list both give 0, so an unknown name stands for the
// first entry, and callers must still range-check the result before indexing with it.
template <typename NameOf> int IndexOf(const std::string& name, int count, NameOf nameOf) {
    for (int i = 0; i < count; ++i)
        if (SameTextNoCase(nameOf(i), name))
            return i;
    return 0;
}

std::unique_ptr<AudioManager>& Holder() {
    static std::unique_ptr<AudioManager> holder;
    return holder;
}

std::function<bool()>& WindowActiveQuery() {
    static std::function<bool()> query;
    return query;
}

std::function<bool(float&, float&)>& SavedVolumesQuery() {
    static std::function<bool(float&, float&)> query;
    return query;
}

Audio& Device() {
    return BassAudio::Instance();
}

bool InRange(int index, size_t size) {
    return index >= 0 && size_t(index) < size;
}

} // namespace

int MusicSource::TrackIndex(const std::string& name) {
    return IndexOf(name, TrackCount(), [this](int i) { return TrackName(i); });
}
int MusicSource::StingIndex(const std::string& name) {
    return IndexOf(name, StingCount(), [this](int i) { return StingName(i); });
}
int MusicSource::SoundIndex(const std::string& name) {
    return IndexOf(name, SoundCount(), [this](int i) { return SoundName(i); });
}
int MusicSource::LoopIndex(const std::string& name) {
    return IndexOf(name, LoopCount(), [this](int i) { return LoopName(i); });
}

AudioManager& AudioManager::Instance() {
    auto& holder = Holder();
    if (!holder)
        holder = std::make_unique<AudioManager>();
    return *holder;
}

void AudioManager::ResetForTests() {
    Holder().reset();
}

void AudioManager::SetWindowActiveQuery(std::function<bool()> query) {
    WindowActiveQuery() = std::move(query);
}

void AudioManager::SetSavedVolumesQuery(std::function<bool(float& music, float& sound)> query) {
    SavedVolumesQuery() = std::move(query);
}

AudioManager::~AudioManager() {
    if (ownsSource)
        delete source;
}

void AudioManager::Init(MusicSource* newSource, bool owns) {
    if (!newSource)
        return;
    // Passing the current source again must not delete it, as it is used straight after.
    if (source && ownsSource && source != newSource)
        delete source;
    source = newSource;
    ownsSource = owns;
    preloadTracks = source->PreloadTracks();
    preloadBank = source->PreloadBank();
    // A negative count would turn into a huge size_t in the assign calls below, so it is taken as
    // 0.
    const int trackCount = std::max(source->TrackCount(), 0);
    const int stingCount = std::max(source->StingCount(), 0);
    const int soundCount = std::max(source->SoundCount(), 0);
    const int loopCount = std::max(source->LoopCount(), 0);

    Audio& device = Device();
    device.Init(source->SoundFolder() + source->BankFile(), preloadBank);

    float music = 0.0f;
    float sound = 0.0f;
    // Done before the first track starts, so that it begins at the saved volume. Fractions are
    // dropped: 72.9 becomes 72.
    if (SavedVolumesQuery() && SavedVolumesQuery()(music, sound)) {
        device.SetMusicVolume(int(music));
        device.SetSoundVolume(int(sound));
        ELOG(MSG_INIT) << "Audio Manager Init";
    }

    // Each key sits at the index of its name, so StartTrack and StartSting can use one index for
    // both.
    if (preloadTracks) {
        trackKeys.assign(size_t(trackCount), 0);
        for (int i = 0; i < trackCount; ++i)
            trackKeys[size_t(i)] = device.LoadSample(BuildPath(source->TrackName(i)), source->TrackLoops(i));
        stingKeys.assign(size_t(stingCount), 0);
        for (int i = 0; i < stingCount; ++i)
            stingKeys[size_t(i)] = device.LoadSample(BuildPath(source->StingName(i)), false);
        haveTrackKeys = haveStingKeys = true;
    }
    sounds.assign(size_t(soundCount), SoundSlot{});
    loops.assign(size_t(loopCount), LoopSlot{});
    haveSounds = haveLoops = true;

    if (trackCount > 0) {
        const int first = source->FirstTrack();
        StartTrack(first);
        currentTrack = first;
        playCount = 1;
    }
    ELOG(MSG_INIT) << "Audio Manager Cache Complete";
}

std::string AudioManager::BuildPath(const std::string& name) {
    return source->MusicFolder() + name + source->Extension();
}

void AudioManager::StartTrack(int index) {
    // A source with no such track (an empty list) starts nothing, rather than a path made of nothing.
    if (!InRange(index, size_t(std::max(source->TrackCount(), 0))))
        return;
    Audio& device = Device();
    if (preloadTracks && haveTrackKeys) {
        const uint32_t key = InRange(index, trackKeys.size()) ? trackKeys[size_t(index)] : 0;
        musicChannel = device.PlayMusicSample(key, 1.0f, source->TrackLoops(index));
    } else {
        musicChannel = device.PlayMusic(BuildPath(source->TrackName(index)), 1.0f, source->TrackLoops(index));
    }
    // Update leaves the channel alone until this second has run out, so a track just started is
    // not taken for one that has ended. A start that fails also waits this long before the next
    // try.
    countdown = kEndCheckDelay;
}

void AudioManager::StartSting(int index) {
    if (!InRange(index, size_t(std::max(source->StingCount(), 0))))
        return;
    Audio& device = Device();
    if (haveStingKeys && InRange(index, stingKeys.size()) && stingKeys[size_t(index)] != 0)
        musicChannel = device.PlayMusicSample(stingKeys[size_t(index)], 1.0f, false);
    else
        musicChannel = device.PlayMusic(BuildPath(source->StingName(index)), 1.0f, false);
    // Only a sting that got a channel resets the count and sets the flag. After a failed one the
    // flag keeps its value, normally false, and Update goes on with the ordinary rotation.
    if (musicChannel != 0) {
        playCount = 0;
        stingPlaying = true;
    }
    countdown = kEndCheckDelay;
}

// Choosing the current track again does not restart it. Without startNow, or with the music volume
// below the threshold of 5, only the choice is recorded; when Update next finds the music ended,
// it passes this index to NextTrack, which may change it, and starts the result.
void AudioManager::SelectTrack(int index, bool startNow) {
    if (index == currentTrack)
        return;
    currentTrack = index;
    playCount = 0;
    if (startNow && Device().GetMusicVolume() >= volumeThreshold) {
        // Otherwise the end of this track would be handled as the end of a sting.
        stingPlaying = false;
        playCount = 1;
        StartTrack(index);
    }
}

void AudioManager::PlayMusic(const std::string& name, bool startNow) {
    if (!source)
        return;
    SelectTrack(source->TrackIndex(name), startNow);
}

void AudioManager::PlaySting(const std::string& name) {
    if (!source)
        return;
    StartSting(source->StingIndex(name));
}

void AudioManager::Update(float dt) {
    if (!source)
        return;
    // The query is tested before the call because calling an empty std::function throws. While the
    // window is inactive the countdown stands still too.
    if (!WindowActiveQuery() || !WindowActiveQuery()())
        return;
    Audio& device = Device();
    const bool soundsAllowed = device.GetSoundVolume() >= volumeThreshold;
    const bool musicAllowed = device.GetMusicVolume() >= volumeThreshold;

    if (countdown > 0.0f)
        countdown -= dt;
    if (countdown <= 0.0f && (musicChannel == 0 || !device.IsChannelPlaying(musicChannel))) {
        // Going back to music after a sting takes two updates: this one lets AfterSting change
        // currentTrack, and as the countdown is not reset, the next one can call NextTrack and
        // start the track.
        if (stingPlaying) {
            source->AfterSting(currentTrack);
            stingPlaying = false;
        } else if (musicAllowed) {
            const int oldCount = playCount++;
            if (oldCount != -1)
                source->NextTrack(currentTrack);
            StartTrack(currentTrack);
        } else {
            musicChannel = 0;
        }
    }

    if (haveLoops) {
        for (size_t i = 0; i < loops.size(); ++i) {
            LoopSlot& loop = loops[i];
            // A slot with a channel should be sounding, so one that ran out is played again. With
            // the sound volume too low the channel becomes 0 but refs stays, and the second branch
            // brings the loop back once the volume rises.
            if (loop.channel != 0) {
                if (device.IsChannelPlaying(loop.channel))
                    continue;
                loop.channel = soundsAllowed ? device.PlaySound(source->LoopName(int(i)), loop.volume) : 0;
            } else if (loop.refs > 0 && soundsAllowed) {
                loop.channel = device.PlaySound(source->LoopName(int(i)), loop.volume);
            }
        }
    }

    StartPendingSounds();

    for (SoundSlot& sound : sounds)
        if (sound.channel != 0 && !device.IsChannelPlaying(sound.channel))
            sound.channel = 0;
}

void AudioManager::StartPendingSounds() {
    Audio& device = Device();
    for (size_t i = 0; i < sounds.size(); ++i) {
        SoundSlot& sound = sounds[i];
        if (sound.pending == 0)
            continue;
        sound.channel = device.PlaySound(source->SoundName(int(i)), sound.volume);
        sound.pending = 0;
    }
}

void AudioManager::PlaySound(const std::string& name, bool startNow) {
    PlaySoundAtVolume(name, 1.0f, startNow);
}

void AudioManager::PlaySoundAtVolume(const std::string& name, float volume, bool startNow) {
    // The negated test also turns away a volume that is not a number.
    if (!source || !haveSounds || !(volume > 0.0f))
        return;
    const int index = source->SoundIndex(name);
    // An index the table does not hold (an empty list) is ignored rather than written past the end.
    if (!InRange(index, sounds.size()))
        return;
    sounds[size_t(index)].pending += 1;
    sounds[size_t(index)].volume = volume;
    // This starts everything queued, not just the sound named here.
    if (startNow)
        StartPendingSounds();
}

void AudioManager::StartLoop(const std::string& name) {
    if (!source || !haveLoops)
        return;
    const int index = source->LoopIndex(name);
    if (!InRange(index, loops.size()))
        return;
    LoopSlot& loop = loops[size_t(index)];
    // Counting lets several users share one loop: a second start only raises refs to 2, and the
    // first plain StopLoop then leaves it playing.
    loop.refs += 1;
    if (loop.channel == 0) {
        loop.volume = 1.0f;
        loop.channel = Device().PlaySound(source->LoopName(index), 1.0f);
    }
}

void AudioManager::StopLoop(const std::string& name, bool all) {
    if (!source || !haveLoops)
        return;
    const int index = source->LoopIndex(name);
    if (!InRange(index, loops.size()))
        return;
    LoopSlot& loop = loops[size_t(index)];
    // refs stops at 0, so a surplus stop cannot cancel a later start.
    if (all)
        loop.refs = 0;
    else if (loop.refs > 0)
        loop.refs -= 1;
    if (loop.refs < 1 && loop.channel != 0) {
        Device().StopChannel(loop.channel);
        loop.channel = 0;
    }
}

// The factor goes to the running channel and is not stored, so RefreshLoopVolumes or a restart in
// Update brings back loop.volume.
void AudioManager::SetLoopVolume(const std::string& name, float volume) {
    if (!source || !haveLoops)
        return;
    const int index = source->LoopIndex(name);
    if (!InRange(index, loops.size()))
        return;
    const LoopSlot& loop = loops[size_t(index)];
    if (loop.channel != 0)
        Device().SetChannelVolume(loop.channel, volume * loop.volume);
}

// Muted loops keep their channels, and loop.volume is left alone so that unmuting has a level to
// put back.
void AudioManager::MuteLoops(bool mute) {
    if (!source)
        return;
    for (const LoopSlot& loop : loops)
        if (loop.channel != 0)
            Device().SetChannelVolume(loop.channel, mute ? 0.0f : loop.volume);
}

void AudioManager::RefreshLoopVolumes() {
    MuteLoops(false);
}

} // namespace audio
