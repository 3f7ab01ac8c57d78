/*
 * Opens sound data and hands it out as interleaved 16-bit frames. The open functions build a
 * decoder and return it only if its library took the data, so a caller never holds one without an
 * open file or module. Sound files go through libsndfile, from disk or from a copy in memory read
 * through callbacks; tracker modules are rendered by libopenmpt. DecodeAll drains a decoder into
 * one block.
 */
#include "platform/audio/sound_decoder.h"

#include <libopenmpt/libopenmpt.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace sndlib {
namespace {

// libsndfile reads from memory through its virtual I/O; the bytes are our own copy.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    // Stays between 0 and the size: MemSeek refuses other targets and MemRead moves it by no more
    // than what is left.
    sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) {
    return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t size = sf_count_t(file->bytes.size());
    sf_count_t base = whence == SEEK_CUR ? file->pos : whence == SEEK_END ? size : 0;
    sf_count_t target = base + offset;
    // The size itself is a valid target, the end of the file. A refused seek leaves pos where it
    // was.
    if (target < 0 || target > size)
        return -1;
    file->pos = target;
    return file->pos;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t left = sf_count_t(file->bytes.size()) - file->pos;
    // With 100 bytes and pos at 90, a request for 32 gives 10, and the next one gives 0.
    sf_count_t n = std::clamp<sf_count_t>(count, 0, std::max<sf_count_t>(left, 0));
    if (n > 0)
        std::memcpy(ptr, file->bytes.data() + file->pos, size_t(n));
    file->pos += n;
    return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

class SndfileDecoder : public Decoder {
public:
    ~SndfileDecoder() override {
        // The file is closed here, in the body, while memory and io still exist: members are
        // destroyed only after it.
        if (file)
            sf_close(file);
    }

    bool OpenPath(const std::string& path) {
        SF_INFO info{};
        file = sf_open(path.c_str(), SFM_READ, &info);
        return Accept(info);
    }

    bool OpenMemory(const void* data, size_t size) {
        memory = std::make_unique<MemoryFile>();
        const auto* bytes = static_cast<const unsigned char*>(data);
        // libsndfile goes on reading during Read and Rewind, long after the caller's block may be
        // gone.
        memory->bytes.assign(bytes, bytes + size);
        io = SF_VIRTUAL_IO{MemLength, MemSeek, MemRead, MemWrite, MemTell};
        SF_INFO info{};
        file = sf_open_virtual(&io, SFM_READ, &info, memory.get());
        return Accept(info);
    }

    size_t Read(int16_t* out, size_t frames) override {
        sf_count_t got = sf_readf_short(file, out, sf_count_t(frames));
        return got > 0 ? size_t(got) : 0;
    }

    bool Rewind() override { return sf_seek(file, 0, SEEK_SET) == 0; }

private:
    // A refused file may be open already; the destructor closes it when the open function drops
    // the decoder.
    bool Accept(const SF_INFO& info) {
        if (!file)
            return false;
        if (info.channels < 1 || info.channels > 2 || info.samplerate < 1 || info.samplerate > 384000)
            return false;
        rate = info.samplerate;
        channels = info.channels;
        return true;
    }

    SNDFILE* file = nullptr;
    std::unique_ptr<MemoryFile> memory;
    SF_VIRTUAL_IO io{};
};

class ModuleDecoder : public Decoder {
public:
    ~ModuleDecoder() override {
        if (module)
            openmpt_module_destroy(module);
    }

    bool Open(const void* data, size_t size, int outRate, bool loop) {
        int error = 0;
        module =
            openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                               openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
        if (!module)
            return false;
        // -1 repeats without end, 0 plays the module once.
        openmpt_module_set_repeat_count(module, loop ? -1 : 0);
        rate = outRate;
        channels = 2;
        return true;
    }

    size_t Read(int16_t* out, size_t frames) override {
        return openmpt_module_read_interleaved_stereo(module, rate, frames, out);
    }

    bool Rewind() override {
        openmpt_module_set_position_seconds(module, 0.0);
        return true;
    }

private:
    openmpt_module* module = nullptr;
};

} // namespace

std::unique_ptr<Decoder> OpenSoundFile(const std::string& path) {
    auto decoder = std::make_unique<SndfileDecoder>();
    if (!decoder->OpenPath(path))
        return nullptr;
    return decoder;
}

std::unique_ptr<Decoder> OpenSoundMemory(const void* data, size_t size) {
    if (!data || size == 0)
        return nullptr;
    auto decoder = std::make_unique<SndfileDecoder>();
    if (!decoder->OpenMemory(data, size))
        return nullptr;
    return decoder;
}

std::unique_ptr<Decoder> OpenModuleMemory(const void* data, size_t size, int rate, bool loop) {
    if (!data || size == 0)
        return nullptr;
    auto decoder = std::make_unique<ModuleDecoder>();
    if (!decoder->Open(data, size, rate, loop))
        return nullptr;
    return decoder;
}

bool DecodeAll(Decoder& decoder, std::vector<int16_t>& pcm) {
    constexpr size_t kChunkFrames = 8192;
    const size_t channels = size_t(decoder.Channels());
    pcm.clear();
    for (;;) {
        size_t at = pcm.size();
        // Room for a full chunk is checked before growing. A stereo chunk is 8192 x 2 = 16384
        // values, so 4096 full chunks reach the limit of 67108864 and the next round fails,
        // leaving what was decoded in pcm.
        if (at + kChunkFrames * channels > kMaxSampleValues)
            return false;
        pcm.resize(at + kChunkFrames * channels);
        size_t got = decoder.Read(pcm.data() + at, kChunkFrames);
        // Cuts the chunk back to what was read, so a short read leaves no silence before the next
        // one.
        pcm.resize(at + got * channels);
        if (got == 0)
            break;
    }
    return !pcm.empty();
}

} // namespace sndlib
