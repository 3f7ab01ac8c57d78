// fuzz-libs: platform_audio
// The sound decoders on damaged files, as the sound library reads samples and music from memory: the
// first byte picks the reader (even: the sound-file reader of WAV, OGG, FLAC and MP3; odd: the tracker
// module reader, looping when bit 1 is set); the rest is the file. What opens is decoded whole (up to the
// sample cap), rewound and read again in small pieces; every read must stay within what was asked.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/audio/sound_decoder.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;
// A looping module never ends: a few seconds of it are enough.
constexpr size_t kMaxFrames = 4 * 48000;

void Exercise(sndlib::Decoder& decoder, bool endless) {
    if (decoder.Channels() < 1 || decoder.Channels() > 2 || decoder.Rate() <= 0)
        __builtin_trap(); // only mono and stereo are handed out
    if (!endless) {
        std::vector<int16_t> pcm;
        sndlib::DecodeAll(decoder, pcm);
        if (pcm.size() > sndlib::kMaxSampleValues || pcm.size() % size_t(decoder.Channels()) != 0)
            __builtin_trap();
        decoder.Rewind();
    }
    // Reads into a buffer of exactly the size asked, so that a longer write is caught.
    size_t total = 0;
    for (size_t frames : {size_t(1), size_t(7), size_t(480), size_t(4096)}) {
        for (int i = 0; i < 8 && total < kMaxFrames; ++i) {
            std::vector<int16_t> out(frames * size_t(decoder.Channels()));
            const size_t got = decoder.Read(out.data(), frames);
            if (got > frames)
                __builtin_trap();
            if (got == 0)
                break;
            total += got;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInput)
        return 0;
    const uint8_t how = data[0];
    const std::vector<uint8_t> file(data + 1, data + size);
    if ((how & 1) == 0) {
        if (auto decoder = sndlib::OpenSoundMemory(file.data(), file.size()))
            Exercise(*decoder, false);
    } else {
        const bool loop = (how & 2) != 0;
        if (auto decoder = sndlib::OpenModuleMemory(file.data(), file.size(), 22050, loop))
            Exercise(*decoder, loop);
    }
    return 0;
}
