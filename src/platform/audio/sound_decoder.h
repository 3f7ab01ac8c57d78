#pragma once
// Decoders behind the sound library: libsndfile for WAV, OGG, FLAC and MP3, libopenmpt for tracker
// modules. All of them hand out interleaved 16-bit PCM.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sndlib {

class Decoder {
public:
    virtual ~Decoder() = default;
    // Up to `frames` frames into `out` (frames x Channels() values); 0 at the end or on error.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    virtual bool Rewind() = 0;
    int Rate() const { return rate; }
    int Channels() const { return channels; }

protected:
    int rate = 0;
    int channels = 0;
};

// Null when the data is not a sound file we can read (only mono and stereo are accepted).
std::unique_ptr<Decoder> OpenSoundFile(const std::string& path);
// Copies the bytes, so the caller may release them at once.
std::unique_ptr<Decoder> OpenSoundMemory(const void* data, size_t size);
// A tracker module rendered at `rate` Hz stereo; loops forever when `loop` is set. Copies the bytes.
std::unique_ptr<Decoder> OpenModuleMemory(const void* data, size_t size, int rate, bool loop);

// Whole-file decode for samples. Stops at kMaxSampleValues values so a hostile header cannot make it
// allocate without bound; false when nothing could be decoded.
constexpr size_t kMaxSampleValues = size_t(64) << 20;
bool DecodeAll(Decoder& decoder, std::vector<int16_t>& pcm);

} // namespace sndlib
