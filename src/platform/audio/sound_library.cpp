/*
 * Plays sounds through OpenAL and gives callers numeric handles instead of pointers. A sample is
 * decoded whole into one buffer and played by pooled voices; a stream or module keeps its decoder
 * and a few buffers that Pump refills. The Find methods check a handle's kind, slot and
 * generation, which tells a stale handle from the slot's present owner. One mutex guards the
 * tables and the OpenAL calls. In device mode a feeder thread calls Pump; in loopback mode the
 * caller has to. Init must come before loading, and Free ends the thread before it releases the
 * objects.
 */
#include "platform/audio/sound_library.h"

#include "platform/audio/sound_decoder.h"

#include "foundation/memory_ledger.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sndlib {
// The slot tables of the library's state: not file-local, as the state they are part of is not.
namespace slots {

// The kind fills the top four bits of a handle. Values start at 1, so no handle given out is 0,
// and 0 can mean failure.
enum Kind : uint32_t {
    kKindSample = 1,
    kKindChannel = 2,
    kKindStream = 3,
    kKindMusic = 4,
};

// A loaded sound. Freeing it resets the slot but steps gen on, so the old handle no longer
// matches. max is how many voices may play the sound at once, and length is in bytes.
struct SampleSlot {
    bool used = false;
    uint16_t gen = 1;
    ALuint buffer = 0;
    uint32_t max = 1;
    uint32_t flags = 0;
    uint32_t freq = 0;
    uint32_t chans = 0;
    uint32_t length = 0;
};

// One voice of a sample. It stays bound to its sample after the sound ends, so its handle goes on
// working until SampleGetChannel hands the voice out again or the sample is freed. The source is
// kept for the next sound.
struct VoiceSlot {
    uint16_t gen = 1;
    ALuint source = 0;
    Handle sample = 0;
    bool pending = false; // handed out, not yet played
    // Marks a source that the library-wide pause holds, so that Start knows which ones to resume.
    bool devicePaused = false;
    // The sample's own rate, the base of the pitch ratio; freq is the rate now asked for.
    uint32_t defaultFreq = 0;
    uint32_t chans = 0;
    float freq = 0.f;
};

// File streams and tracker modules share this slot type, told apart by kind. Samples go from the
// decoder into scratch, then into one of the buffers, which circulate through the source's queue.
struct StreamSlot {
    bool used = false;
    uint16_t gen = 1;
    Kind kind = kKindStream;
    ALuint source = 0;
    ALuint buffers[Library::kStreamBuffers] = {};
    std::unique_ptr<Decoder> decoder;
    bool loop = false;
    // The decoder has nothing more, though queued buffers may still be playing.
    bool eof = false;
    bool started = false;
    // Set by ChannelStop. It keeps PumpStream from taking the silent source for one that ran dry
    // and starting it again.
    bool stopped = false;
    bool devicePaused = false;
    float freq = 0.f;
    std::vector<int16_t> scratch;
    size_t countedBytes = 0; // the scratch and the queued buffers' samples
};

} // namespace slots
using namespace slots;

namespace {

// Both the mask of the twelve-bit slot field and the limit of a table, so slots run from 0 to
// 0xFFE.
constexpr uint32_t kMaxSlots = 0xFFF;
// OpenAL Soft mixes 256 sources by default; leave room for streams.
constexpr size_t kMaxVoices = 224;

// Four bits of kind, twelve of slot, sixteen of generation: a channel in slot 3 with generation 5
// is 0x20030005.
Handle MakeHandle(Kind kind, size_t slot, uint16_t gen) {
    return (uint32_t(kind) << 28) | (uint32_t(slot) << 16) | gen;
}
Kind KindOf(Handle h) {
    return Kind(h >> 28);
}
size_t SlotOf(Handle h) {
    return (h >> 16) & kMaxSlots;
}
uint16_t GenOf(Handle h) {
    return uint16_t(h & 0xFFFF);
}
// Skips 0 on wrap-around. A slot has to go through all 65535 generations before an old handle
// could match again.
uint16_t NextGen(uint16_t gen) {
    return gen == 0xFFFF ? 1 : uint16_t(gen + 1);
}

std::string DiskPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

ALint SourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void SetUpSource(ALuint source) {
    // Sounds are not placed in space: no panning, no distance fade.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
    // A voice's source is reused and would otherwise keep the gain and pitch set for its last
    // sound.
    alSourcef(source, AL_GAIN, 1.f);
    alSourcef(source, AL_PITCH, 1.f);
}

ALenum PcmFormat(uint32_t chans) {
    return chans == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

} // namespace

// These methods do not lock mutex: the Library methods hold it around them. StopFeeder and
// FeederLoop are the exceptions and must run without it.
struct Library::Impl {
    mutable std::recursive_mutex mutex;
    Mode mode = Mode::Device;
    std::string deviceName;
    bool initialised = false;
    bool paused = false;
    uint32_t rate = 44100;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    // Slots are not erased, not even by Free, so generations carry on through a later Init.
    // Growing a table can move its slots: a pointer from a Find method holds only until one is
    // added.
    std::vector<SampleSlot> samples;
    std::vector<VoiceSlot> voices;
    std::vector<StreamSlot> streams;

    std::thread feeder;
    // Guards feederStop alone and is not held while Pump runs.
    std::mutex feederMutex;
    std::condition_variable feederWake;
    bool feederStop = false;

    SampleSlot* FindSample(Handle h) {
        if (KindOf(h) != kKindSample || SlotOf(h) >= samples.size())
            return nullptr;
        SampleSlot& s = samples[SlotOf(h)];
        return s.used && s.gen == GenOf(h) ? &s : nullptr;
    }
    VoiceSlot* FindVoice(Handle h) {
        if (KindOf(h) != kKindChannel || SlotOf(h) >= voices.size())
            return nullptr;
        VoiceSlot& v = voices[SlotOf(h)];
        return v.sample != 0 && v.gen == GenOf(h) ? &v : nullptr;
    }
    StreamSlot* FindStream(Handle h) {
        Kind kind = KindOf(h);
        if ((kind != kKindStream && kind != kKindMusic) || SlotOf(h) >= streams.size())
            return nullptr;
        StreamSlot& s = streams[SlotOf(h)];
        // Streams and modules share one table, so the kind in the handle has to match the slot's
        // as well.
        return s.used && s.kind == kind && s.gen == GenOf(h) ? &s : nullptr;
    }

    bool VoiceBusy(const VoiceSlot& v) const {
        if (v.sample == 0 || v.source == 0)
            return false;
        // A voice handed out but not yet played has a source that is neither playing nor paused.
        // Without this test, two SampleGetChannel calls in a row could return the same voice.
        if (v.pending)
            return true;
        ALint state = SourceState(v.source);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    // A sound started during the library-wide pause is paused at once and marked, so Start lets it
    // go with the others. Callers clear the mark before this call; clearing it afterwards would
    // leave the sound paused.
    void AfterStart(ALuint source, bool& devicePaused) {
        if (paused) {
            alSourcePause(source);
            devicePaused = true;
        }
    }

    Handle AddSample(Decoder& decoder, uint32_t max, uint32_t flags) {
        std::vector<int16_t> pcm;
        if (!DecodeAll(decoder, pcm))
            return 0;
        size_t slot = 0;
        // Takes the first free slot; the table grows only when there is none.
        while (slot < samples.size() && samples[slot].used)
            ++slot;
        if (slot >= kMaxSlots)
            return 0;
        if (slot == samples.size())
            samples.emplace_back();
        SampleSlot& s = samples[slot];
        // Clears any older error, which the check below would otherwise blame on alGenBuffers.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        uint32_t chans = uint32_t(decoder.Channels());
        // DecodeAll's limit of 67108864 values is 134217728 bytes, which fits ALsizei.
        alBufferData(buffer, PcmFormat(chans), pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)),
                     ALsizei(decoder.Rate()));
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        s.used = true;
        s.buffer = buffer;
        // A max of 0 would make SampleGetChannel refuse every request.
        s.max = std::max<uint32_t>(max, 1);
        s.flags = flags & kFlagLoop;
        s.freq = uint32_t(decoder.Rate());
        s.chans = chans;
        // Bytes, not frames: one second of stereo at 44100 Hz is 44100 x 2 x 2 = 176400.
        s.length = uint32_t(pcm.size() * sizeof(int16_t));
        // OpenAL keeps its own copy of the samples.
        util::MemoryLedger::Add(util::MemoryOwner::Sounds, s.length);
        return MakeHandle(kKindSample, slot, s.gen);
    }

    Handle AddStream(Kind kind, std::unique_ptr<Decoder> decoder, uint32_t flags) {
        size_t slot = 0;
        while (slot < streams.size() && streams[slot].used)
            ++slot;
        if (slot >= kMaxSlots)
            return 0;
        if (slot == streams.size())
            streams.emplace_back();
        StreamSlot& s = streams[slot];
        alGetError();
        alGenSources(1, &s.source);
        // On failure used is still false, so the slot stays free for the next try, and the decoder
        // goes with the parameter that owns it.
        if (alGetError() != AL_NO_ERROR) {
            s.source = 0;
            return 0;
        }
        alGenBuffers(kStreamBuffers, s.buffers);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &s.source);
            s.source = 0;
            return 0;
        }
        SetUpSource(s.source);
        s.used = true;
        s.kind = kind;
        s.decoder = std::move(decoder);
        s.loop = (flags & kFlagLoop) != 0;
        s.eof = false;
        s.started = false;
        s.stopped = false;
        s.devicePaused = false;
        s.freq = float(s.decoder->Rate());
        // Room for exactly one buffer of frames, the most that Fill reads.
        s.scratch.assign(size_t(kStreamBufferFrames) * size_t(s.decoder->Channels()), 0);
        // Counts the scratch and each buffer at full size, however little they hold. The figure is
        // stored so that ReleaseStream takes off the same amount.
        s.countedBytes = s.scratch.size() * sizeof(int16_t) * (1 + kStreamBuffers);
        util::MemoryLedger::Add(util::MemoryOwner::Sounds, s.countedBytes);
        return MakeHandle(kind, slot, s.gen);
    }

    void ReleaseStream(StreamSlot& s) {
        if (s.source) {
            // Stop, detach and delete the source first: OpenAL refuses to delete a buffer that a
            // source still holds.
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, 0);
            alDeleteSources(1, &s.source);
        }
        alDeleteBuffers(kStreamBuffers, s.buffers);
        util::MemoryLedger::Remove(util::MemoryOwner::Sounds, s.countedBytes);
        // Saved before the assignment, which resets every field and destroys the decoder. The
        // stepped generation makes the old handle invalid.
        uint16_t gen = NextGen(s.gen);
        s = StreamSlot();
        s.gen = gen;
    }

    // Decodes the next buffer's worth; false when the decoder has nothing more.
    bool Fill(StreamSlot& s, ALuint buffer) {
        const size_t chans = size_t(s.decoder->Channels());
        size_t frames = 0;
        bool rewound = false;
        // A read may give fewer frames than asked, so reads go on until the buffer is full. If a
        // buffer held 1000 frames, a looping sound of 300 would go in three times whole, followed
        // by the first 100 frames of a fourth pass, with no gap between them.
        while (frames < size_t(kStreamBufferFrames) && !s.eof) {
            size_t got = s.decoder->Read(s.scratch.data() + frames * chans, kStreamBufferFrames - frames);
            if (got == 0) {
                // One rewind per empty read, so an empty looping file cannot spin.
                if (s.loop && !rewound && s.decoder->Rewind()) {
                    rewound = true;
                    continue;
                }
                s.eof = true;
                break;
            }
            // Frames arrived, so the next end may rewind again; a short sound can loop several
            // times within one buffer.
            rewound = false;
            frames += got;
        }
        // A partly filled last buffer still counts. The next call finds eof set, reads nothing and
        // returns false.
        if (frames == 0)
            return false;
        alBufferData(buffer, PcmFormat(uint32_t(chans)), s.scratch.data(),
                     ALsizei(frames * chans * sizeof(int16_t)), ALsizei(s.decoder->Rate()));
        return true;
    }

    void Prefill(StreamSlot& s) {
        // Setting AL_BUFFER to 0 empties the queue and frees the buffers for filling. OpenAL
        // refuses that on a playing source, hence the stop first. A short sound fills only some of
        // the buffers.
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        for (ALuint buffer : s.buffers) {
            if (!Fill(s, buffer))
                break;
            alSourceQueueBuffers(s.source, 1, &buffer);
        }
    }

    void PumpStream(StreamSlot& s) {
        // Leaves alone a stream that was not started, was stopped by the caller or is held by the
        // library-wide pause.
        if (!s.started || s.stopped || s.devicePaused)
            return;
        ALint processed = 0;
        alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
        // Played buffers come off the front of the queue, are filled again and go to its end,
        // which keeps the sound in order. Once the decoder has ended they stay off, and the queue
        // drains.
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(s.source, 1, &buffer);
            if (!s.eof && Fill(s, buffer))
                alSourceQueueBuffers(s.source, 1, &buffer);
        }
        // Counted after the refill: with nothing queued the source is left stopped.
        ALint queued = 0;
        alGetSourcei(s.source, AL_BUFFERS_QUEUED, &queued);
        ALint state = SourceState(s.source);
        if (queued > 0 && state != AL_PLAYING && state != AL_PAUSED)
            alSourcePlay(s.source); // ran dry before this refill
    }

    void StopFeeder() {
        {
            // Changing the flag under the lock keeps the feeder from testing it and then going to
            // sleep just before the wake-up. The lock is let go before the join, because the
            // feeder needs it to leave its wait.
            std::lock_guard<std::mutex> lock(feederMutex);
            feederStop = true;
        }
        feederWake.notify_all();
        // There is no thread to join in loopback mode, or when Init failed or was not called.
        if (feeder.joinable())
            feeder.join();
        // Cleared for the thread that a later Init starts.
        feederStop = false;
    }

    void FeederLoop(Library* owner) {
        std::unique_lock<std::mutex> lock(feederMutex);
        while (!feederStop) {
            // Waits up to ten milliseconds between refills; an early wake-up only pumps sooner.
            feederWake.wait_for(lock, std::chrono::milliseconds(10));
            if (feederStop)
                break;
            // Released so that StopFeeder can set the flag during Pump. A wake-up sent in that
            // time is lost, but the loop tests the flag again before it waits.
            lock.unlock();
            owner->Pump();
            lock.lock();
        }
    }

    void TearDown() {
        // Streams and voices go before samples, since a sample's buffer cannot be deleted while a
        // source uses it. All of this needs the context still current.
        for (StreamSlot& s : streams)
            if (s.used)
                ReleaseStream(s);
        for (VoiceSlot& v : voices) {
            if (v.source) {
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
                alDeleteSources(1, &v.source);
            }
            // The source becomes 0, so SampleGetChannel makes a new one in the context of a later
            // Init.
            v = VoiceSlot{NextGen(v.gen)};
        }
        for (SampleSlot& s : samples) {
            if (s.used) {
                alDeleteBuffers(1, &s.buffer);
                util::MemoryLedger::Remove(util::MemoryOwner::Sounds, s.length);
            }
            s = SampleSlot{false, NextGen(s.gen)};
        }
        // A context must not be current when it is destroyed, and the device is closed only after
        // its context. The context may be null here when Init failed halfway.
        alcMakeContextCurrent(nullptr);
        if (context)
            alcDestroyContext(context);
        if (device)
            alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        renderSamples = nullptr;
        initialised = false;
        paused = false;
    }
};

namespace {
// Made at first use, whatever the order of static initialisation. After ResetForTests empties it,
// the next Instance builds a new library, and references taken before are dead.
std::unique_ptr<Library>& Holder() {
    static std::unique_ptr<Library> holder;
    return holder;
}
} // namespace

Library& Library::Instance() {
    auto& holder = Holder();
    if (!holder)
        holder.reset(new Library());
    return *holder;
}

void Library::ResetForTests() {
    Holder().reset();
}

Library::Library() : impl(std::make_unique<Impl>()) {}

Library::~Library() {
    // The feeder must be joined before impl goes: destroying a std::thread that is still joinable
    // terminates the program.
    Free();
}

void Library::SetMode(Mode mode) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // Ignored while running, since the mode has to go on matching the device that Init opened.
    if (!impl->initialised)
        impl->mode = mode;
}

void Library::SetDeviceName(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // Read by the next Init in device mode; a device already open is not changed.
    impl->deviceName = name;
}

Mode Library::GetMode() const {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    return impl->mode;
}

bool Library::Init(int /*device*/, uint32_t freq) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (impl->initialised)
        return false;
    if (freq == 0)
        freq = 44100;
    Impl& d = *impl;
    if (d.mode == Mode::Loopback) {
        // Loopback is an OpenAL Soft extension, so its functions are looked up at run time and may
        // be absent.
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return false;
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        d.renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !d.renderSamples)
            return false;
        d.device = openLoopback(nullptr);
        if (!d.device)
            return false;
        // A linear mix: no limiter, no HRTF, so tests can measure gains.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_FLOAT_SOFT,
                                ALC_FREQUENCY,
                                ALCint(freq),
                                ALC_HRTF_SOFT,
                                ALC_FALSE,
                                ALC_OUTPUT_LIMITER_SOFT,
                                ALC_FALSE,
                                0};
        d.context = alcCreateContext(d.device, attrs);
    } else {
        d.device = alcOpenDevice(d.deviceName.empty() ? nullptr : d.deviceName.c_str());
        if (!d.device)
            return false;
        const ALCint attrs[] = {ALC_FREQUENCY, ALCint(freq), 0};
        d.context = alcCreateContext(d.device, attrs);
    }
    // The current context is shared by the whole process, so the feeder thread can make OpenAL
    // calls without setting it. On failure TearDown closes the device that was opened above.
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        d.TearDown();
        return false;
    }
    alDistanceModel(AL_NONE);
    d.rate = freq;
    d.initialised = true;
    d.paused = false;
    // Only device mode has a feeder. With loopback the caller runs Pump between renders, which
    // keeps the timing in its hands. The new thread's Pump waits for the mutex held here, so it
    // cannot run before Init is done.
    if (d.mode == Mode::Device)
        d.feeder = std::thread([this] { impl->FeederLoop(this); });
    return true;
}

bool Library::Free() {
    // Must come before the lock: the feeder's Pump takes the same mutex, and joining the thread
    // while holding it would deadlock.
    impl->StopFeeder();
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (!impl->initialised)
        return false;
    impl->TearDown();
    return true;
}

bool Library::IsInitialised() const {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    return impl->initialised;
}

uint32_t Library::OutputRate() const {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    return impl->rate;
}

bool Library::Pause() {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (!impl->initialised)
        return false;
    // Pausing each source works for the loopback device too, which a device pause does not stop.
    impl->paused = true;
    // Only sources that are playing are marked. Finished voices and those not yet played stay
    // unmarked, so Start does not set them off.
    for (VoiceSlot& v : impl->voices)
        if (v.source && v.sample && SourceState(v.source) == AL_PLAYING) {
            alSourcePause(v.source);
            v.devicePaused = true;
        }
    for (StreamSlot& s : impl->streams)
        if (s.used && SourceState(s.source) == AL_PLAYING) {
            alSourcePause(s.source);
            s.devicePaused = true;
        }
    return true;
}

bool Library::Start() {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (!impl->initialised)
        return false;
    impl->paused = false;
    for (VoiceSlot& v : impl->voices)
        if (v.devicePaused) {
            v.devicePaused = false;
            // Resumes only from the paused state, because alSourcePlay on a stopped source would
            // play it again from the beginning.
            if (SourceState(v.source) == AL_PAUSED)
                alSourcePlay(v.source);
        }
    for (StreamSlot& s : impl->streams)
        if (s.used && s.devicePaused) {
            s.devicePaused = false;
            if (SourceState(s.source) == AL_PAUSED)
                alSourcePlay(s.source);
        }
    return true;
}

bool Library::GetInfo(DeviceInfo& info) const {
    info.minRate = kMinRate;
    info.maxRate = kMaxRate;
    return true;
}

Handle Library::SampleLoad(const void* data, size_t size, uint32_t max, uint32_t flags) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (!impl->initialised)
        return 0;
    // Decoding runs with the mutex held, so Pump waits for it; meanwhile the streams live on the
    // buffers they have queued.
    auto decoder = OpenSoundMemory(data, size);
    return decoder ? impl->AddSample(*decoder, max, flags) : 0;
}

Handle Library::SampleLoadFile(const std::string& path, uint32_t max, uint32_t flags) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (!impl->initialised)
        return 0;
    auto decoder = OpenSoundFile(DiskPath(path));
    return decoder ? impl->AddSample(*decoder, max, flags) : 0;
}

bool Library::SampleGetInfo(Handle sample, SampleInfo& info) const {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    const SampleSlot* s = impl->FindSample(sample);
    if (!s)
        return false;
    info = SampleInfo{s->length, s->freq, s->chans, s->max, s->flags};
    return true;
}

Handle Library::SampleGetChannel(Handle sample, bool /*onlyNew*/) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    Impl& d = *impl;
    SampleSlot* s = d.FindSample(sample);
    if (!s || !d.initialised)
        return 0;
    // One pass counts the busy voices of this sample and finds the first idle voice of the pool.
    // With a max of 2 and two voices playing or waiting to be played, the request gets 0, even if
    // other voices are idle.
    uint32_t busy = 0;
    size_t freeSlot = d.voices.size();
    for (size_t i = 0; i < d.voices.size(); ++i) {
        bool isBusy = d.VoiceBusy(d.voices[i]);
        if (isBusy && d.voices[i].sample == sample)
            ++busy;
        if (!isBusy && freeSlot == d.voices.size())
            freeSlot = i;
    }
    if (busy >= s->max)
        return 0;
    if (freeSlot == d.voices.size()) {
        if (d.voices.size() >= kMaxVoices)
            return 0;
        d.voices.emplace_back();
    }
    VoiceSlot& v = d.voices[freeSlot];
    // A source is made the first time its voice is needed. If that fails, the voice stays unbound
    // and can be tried again.
    if (!v.source) {
        alGetError();
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) {
            v.source = 0;
            return 0;
        }
    }
    // The buffer of a source can be changed only when it is not playing or paused, and the
    // settings of its last sound must go.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    SetUpSource(v.source);
    alSourcei(v.source, AL_BUFFER, ALint(s->buffer));
    alSourcei(v.source, AL_LOOPING, (s->flags & kFlagLoop) ? AL_TRUE : AL_FALSE);
    // Handles to the voice's earlier sound stop working here, so their holders cannot touch the
    // new one.
    v.gen = NextGen(v.gen);
    v.sample = sample;
    v.pending = true;
    v.devicePaused = false;
    v.defaultFreq = s->freq;
    v.chans = s->chans;
    v.freq = float(s->freq);
    return MakeHandle(kKindChannel, freeSlot, v.gen);
}

bool Library::SampleFree(Handle sample) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    SampleSlot* s = impl->FindSample(sample);
    if (!s)
        return false;
    // Voices still bound to the sample let go of its buffer first, or OpenAL would refuse to
    // delete it. Each keeps its source but gets a new generation, so its channel handle becomes
    // invalid.
    for (VoiceSlot& v : impl->voices)
        if (v.sample == sample) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            ALuint source = v.source;
            v = VoiceSlot{NextGen(v.gen), source};
        }
    alDeleteBuffers(1, &s->buffer);
    util::MemoryLedger::Remove(util::MemoryOwner::Sounds, s->length);
    *s = SampleSlot{false, NextGen(s->gen)};
    return true;
}

Handle Library::StreamCreateFile(const std::string& path, uint32_t flags) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (!impl->initialised)
        return 0;
    auto decoder = OpenSoundFile(DiskPath(path));
    return decoder ? impl->AddStream(kKindStream, std::move(decoder), flags) : 0;
}

bool Library::StreamFree(Handle stream) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    StreamSlot* s = impl->FindStream(stream);
    // FindStream also accepts modules, which only MusicFree may release.
    if (!s || s->kind != kKindStream)
        return false;
    impl->ReleaseStream(*s);
    return true;
}

Handle Library::MusicLoad(const void* data, size_t size, uint32_t flags, uint32_t freq) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (!impl->initialised)
        return 0;
    // A rate of 0 means the output rate; other values are brought into the allowed range. The
    // module is rendered at this rate, which then counts as the stream's own.
    int rate = int(freq ? std::clamp(freq, kMinRate, kMaxRate) : impl->rate);
    auto decoder = OpenModuleMemory(data, size, rate, (flags & kFlagLoop) != 0);
    return decoder ? impl->AddStream(kKindMusic, std::move(decoder), flags) : 0;
}

bool Library::MusicFree(Handle music) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    StreamSlot* s = impl->FindStream(music);
    if (!s || s->kind != kKindMusic)
        return false;
    impl->ReleaseStream(*s);
    return true;
}

bool Library::ChannelPlay(Handle channel, bool restart) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    Impl& d = *impl;
    if (!d.initialised)
        return false;
    if (VoiceSlot* v = d.FindVoice(channel)) {
        ALint state = SourceState(v->source);
        // alSourcePlay on a playing source would start it over, so without restart there is
        // nothing to do.
        if (state == AL_PLAYING && !restart)
            return true;
        if (restart)
            alSourceRewind(v->source);
        alSourcePlay(v->source);
        v->pending = false;
        v->devicePaused = false;
        d.AfterStart(v->source, v->devicePaused);
        return true;
    }
    if (StreamSlot* s = d.FindStream(channel)) {
        // Before the first start the decoder is still at the beginning. Clearing eof lets Fill
        // read again after a sound that had ended.
        if (restart && s->started) {
            s->decoder->Rewind();
            s->eof = false;
        }
        // A new, restarted or stopped stream gets a fresh queue. A paused one keeps its queue and
        // goes on from where it was held.
        if (restart || !s->started || s->stopped) {
            d.Prefill(*s);
        } else if (SourceState(s->source) == AL_PLAYING) {
            return true;
        }
        alSourcePlay(s->source);
        s->started = true;
        s->stopped = false;
        // The pause mark is cleared before AfterStart, which sets it again if the library is
        // paused.
        s->devicePaused = false;
        d.AfterStart(s->source, s->devicePaused);
        return true;
    }
    return false;
}

bool Library::ChannelStop(Handle channel) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (VoiceSlot* v = impl->FindVoice(channel)) {
        alSourceStop(v->source);
        // No longer pending, the voice counts as idle and may be handed out again; until then this
        // handle can still play it.
        v->pending = false;
        v->devicePaused = false;
        return true;
    }
    if (StreamSlot* s = impl->FindStream(channel)) {
        alSourceStop(s->source);
        s->stopped = true;
        s->devicePaused = false;
        return true;
    }
    return false;
}

ChannelState Library::ChannelIsActive(Handle channel) const {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (VoiceSlot* v = impl->FindVoice(channel)) {
        // A voice that was handed out but not played is in the initial state and so reports
        // stopped.
        ALint state = SourceState(v->source);
        return state == AL_PLAYING ? kPlaying : state == AL_PAUSED ? kPaused : kStopped;
    }
    if (StreamSlot* s = impl->FindStream(channel)) {
        if (!s->started || s->stopped)
            return kStopped;
        ALint state = SourceState(s->source);
        if (state == AL_PLAYING)
            return kPlaying;
        if (state == AL_PAUSED)
            return kPaused;
        // Ran out of buffers: finished when the decoder is done, else waiting for the next refill.
        return s->eof ? kStopped : kStalled;
    }
    return kStopped;
}

bool Library::ChannelSetAttribute(Handle channel, Attribute attrib, float value) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    ALuint source = 0;
    float defaultFreq = 0.f;
    float* freq = nullptr;
    if (VoiceSlot* v = impl->FindVoice(channel)) {
        source = v->source;
        // The pitch below is relative to the rate the data was decoded at, so each kind of channel
        // supplies its own.
        defaultFreq = float(v->defaultFreq);
        freq = &v->freq;
    } else if (StreamSlot* s = impl->FindStream(channel)) {
        source = s->source;
        defaultFreq = float(s->decoder->Rate());
        freq = &s->freq;
    } else {
        return false;
    }
    // Turns away NaN and infinities before the clamps, which would let a NaN through.
    if (!std::isfinite(value))
        return false;
    if (attrib == kAttribVol) {
        alSourcef(source, AL_GAIN, std::clamp(value, 0.f, 1.f));
        return true;
    }
    if (attrib == kAttribFreq) {
        // 0 means the channel's own rate.
        *freq = value > 0.f ? std::clamp(value, float(kMinRate), float(kMaxRate)) : defaultFreq;
        // OpenAL has no rate to set on a source, so the rate becomes a pitch ratio: 22050 asked of
        // a 44100 Hz sound gives 0.5, half the speed and an octave lower.
        alSourcef(source, AL_PITCH, defaultFreq > 0.f ? *freq / defaultFreq : 1.f);
        return true;
    }
    return false;
}

bool Library::ChannelGetAttribute(Handle channel, Attribute attrib, float& value) const {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    ALuint source = 0;
    float freq = 0.f;
    if (VoiceSlot* v = impl->FindVoice(channel)) {
        source = v->source;
        // The stored rate is the one after clamping, so it can differ from the value that was
        // passed in.
        freq = v->freq;
    } else if (StreamSlot* s = impl->FindStream(channel)) {
        source = s->source;
        freq = s->freq;
    } else {
        return false;
    }
    if (attrib == kAttribVol) {
        ALfloat gain = 0.f;
        alGetSourcef(source, AL_GAIN, &gain);
        value = gain;
        return true;
    }
    if (attrib == kAttribFreq) {
        value = freq;
        return true;
    }
    return false;
}

bool Library::ChannelGetInfo(Handle channel, ChannelInfo& info) const {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    if (VoiceSlot* v = impl->FindVoice(channel)) {
        info = ChannelInfo{v->defaultFreq, v->chans};
        return true;
    }
    if (StreamSlot* s = impl->FindStream(channel)) {
        // Reports the decoder's own rate, not one set through ChannelSetAttribute.
        info = ChannelInfo{uint32_t(s->decoder->Rate()), uint32_t(s->decoder->Channels())};
        return true;
    }
    return false;
}

uint32_t Library::ChannelFlags(Handle channel, uint32_t flags, uint32_t mask) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // Only flags named in the mask are changed, so a mask of 0 just reads the present state.
    bool setLoop = (mask & kFlagLoop) != 0;
    bool loop = (flags & kFlagLoop) != 0;
    if (VoiceSlot* v = impl->FindVoice(channel)) {
        if (setLoop)
            alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        // Read back from the source, which holds the only record of a voice's looping.
        ALint looping = AL_FALSE;
        alGetSourcei(v->source, AL_LOOPING, &looping);
        return looping ? kFlagLoop : 0;
    }
    if (StreamSlot* s = impl->FindStream(channel)) {
        if (setLoop)
            s->loop = loop;
        // Fill reads this when the decoder reaches its end; buffers already queued play on
        // unchanged.
        return s->loop ? kFlagLoop : 0;
    }
    // All bits set marks an unknown handle, since 0 is a valid answer for a channel that does not
    // loop.
    return 0xFFFFFFFFu;
}

void Library::Pump() {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // The feeder may get here just as Init or Free holds the mutex, so the state is tested after
    // locking.
    if (!impl->initialised)
        return;
    for (StreamSlot& s : impl->streams)
        if (s.used)
            impl->PumpStream(s);
}

bool Library::RenderLoopback(float* out, int frames) {
    std::lock_guard<std::recursive_mutex> lock(impl->mutex);
    // The context was made for stereo floats, so out needs room for two values per frame: 441
    // frames fill 882 floats. Streams are not refilled here; that is left to Pump.
    if (!impl->initialised || impl->mode != Mode::Loopback || !impl->renderSamples || !out || frames < 0)
        return false;
    impl->renderSamples(impl->device, out, frames);
    return true;
}

} // namespace sndlib
