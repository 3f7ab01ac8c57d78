#pragma once
// Our sound library over OpenAL Soft: samples played on channels with a voice limit, streams decoded
// from disk files, tracker modules from memory, channel attributes and state, and output pause.
//
// Handles are 32-bit {kind, slot, generation}; 0 means none. A stale handle answers as stopped, and
// every play of a sample hands out a fresh channel handle. A stream or module handle is its own channel.
//
// Loopback mode renders the mix into memory instead of a sound card. In that mode nothing runs in the
// background: streams are refilled only when the caller runs Pump(), so renders are deterministic.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace sndlib {

using Handle = uint32_t;

constexpr uint32_t kFlagLoop = 4;

enum ChannelState : uint32_t {
    kStopped = 0,
    kPlaying = 1,
    kStalled = 2,
    kPaused = 3,
};

enum Attribute : uint32_t {
    kAttribFreq = 1,
    kAttribVol = 2,
};

enum class Mode {
    Device,
    Loopback,
};

struct DeviceInfo {
    uint32_t minRate = 0;
    uint32_t maxRate = 0;
};

struct SampleInfo {
    uint32_t length = 0; // bytes of 16-bit PCM
    uint32_t freq = 0;
    uint32_t chans = 0;
    uint32_t max = 0;
    uint32_t flags = 0;
};

struct ChannelInfo {
    uint32_t freq = 0; // the channel's own (default) rate
    uint32_t chans = 0;
};

class Library {
public:
    // Rate bounds the output accepts for a channel's frequency attribute.
    static constexpr uint32_t kMinRate = 100;
    static constexpr uint32_t kMaxRate = 100000;
    // Stream queue: buffers of this many frames each.
    static constexpr int kStreamBuffers = 4;
    static constexpr int kStreamBufferFrames = 16384;

    static Library& Instance();
    // Tests only: frees everything and returns to device mode.
    static void ResetForTests();

    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Chosen before Init; ignored while initialised.
    void SetMode(Mode mode);
    Mode GetMode() const;
    // Device mode: the output device to open; empty (the default) opens the system's default output.
    void SetDeviceName(const std::string& name);

    // `device` is accepted for the caller's sake: we always open the default output.
    bool Init(int device, uint32_t freq);
    bool Free();
    bool IsInitialised() const;
    uint32_t OutputRate() const;

    // Pause and resume all output.
    bool Pause();
    bool Start();
    bool GetInfo(DeviceInfo& info) const;

    // `max` simultaneous playbacks (at least 1); flags: kFlagLoop.
    Handle SampleLoad(const void* data, size_t size, uint32_t max, uint32_t flags);
    Handle SampleLoadFile(const std::string& path, uint32_t max, uint32_t flags);
    bool SampleGetInfo(Handle sample, SampleInfo& info) const;
    // A channel when fewer than the sample's max voices are busy, else 0 (no voice is taken over).
    // Every channel handed out is a new one, so `onlyNew` changes nothing.
    Handle SampleGetChannel(Handle sample, bool onlyNew);
    bool SampleFree(Handle sample);

    Handle StreamCreateFile(const std::string& path, uint32_t flags);
    bool StreamFree(Handle stream);
    // `freq` 0 = the output rate. The data is copied.
    Handle MusicLoad(const void* data, size_t size, uint32_t flags, uint32_t freq);
    bool MusicFree(Handle music);

    bool ChannelPlay(Handle channel, bool restart);
    bool ChannelStop(Handle channel);
    ChannelState ChannelIsActive(Handle channel) const;
    bool ChannelSetAttribute(Handle channel, Attribute attrib, float value);
    bool ChannelGetAttribute(Handle channel, Attribute attrib, float& value) const;
    bool ChannelGetInfo(Handle channel, ChannelInfo& info) const;
    // Sets the flags under `mask`; returns the channel's flags afterwards, or -1 (all bits) on a bad handle.
    uint32_t ChannelFlags(Handle channel, uint32_t flags, uint32_t mask);

    // Refills streams and restarts stalled ones. Runs on a feeder thread in device mode.
    void Pump();
    // Loopback mode only: mixes `frames` frames of interleaved stereo float into `out`.
    bool RenderLoopback(float* out, int frames);

private:
    Library();
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace sndlib
