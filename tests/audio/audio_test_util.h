#pragma once
// Sound fixtures made by the tests themselves (sine WAVs through libsndfile, a one-note tracker module)
// and measurements on loopback renders.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/sound_library.h"

namespace audiotest {

constexpr int kRate = 44100;

// A sine of `hz` for `seconds`, 16-bit PCM, or OGG Vorbis when the path ends in ".ogg".
inline bool WriteSine(const std::string& path, double hz, double seconds, double amplitude = 0.5,
                      int channels = 1, int rate = kRate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const int frames = int(seconds * rate);
    std::vector<float> data(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[size_t(i) * size_t(channels) + size_t(c)] =
                float(amplitude * std::sin(2.0 * M_PI * hz * double(i) / double(rate)));
    sf_writef_float(file, data.data(), frames);
    sf_close(file);
    return true;
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    return bytes;
}

// A four-channel ProTracker module with one looping square-wave instrument and one note on row 0.
inline std::vector<unsigned char> MakeModule() {
    std::vector<unsigned char> mod(20 + 31 * 30 + 2 + 128 + 4 + 1024, 0);
    std::memcpy(mod.data(), "test tune", 9);
    const uint16_t words = 32; // sample length in 16-bit words
    unsigned char* s = mod.data() + 20;
    std::memcpy(s, "square", 6);
    s[22] = words >> 8;
    s[23] = words & 0xFF;
    s[25] = 64; // volume
    s[26] = 0;  // loop start
    s[28] = words >> 8;
    s[29] = words & 0xFF; // loop length
    for (int i = 1; i < 31; ++i)
        mod[20 + size_t(i) * 30 + 29] = 1; // empty samples: loop length 1 word
    size_t at = 20 + 31 * 30;
    mod[at] = 1; // song length
    mod[at + 1] = 127;
    std::memcpy(mod.data() + at + 2 + 128, "M.K.", 4);
    unsigned char* note = mod.data() + at + 2 + 128 + 4;
    const int period = 428; // C-2
    note[0] = uint8_t(0x00 | (period >> 8));
    note[1] = uint8_t(period & 0xFF);
    note[2] = 0x10; // sample 1
    for (int i = 0; i < words * 2; ++i)
        mod.push_back(i < words ? 0x60 : 0xA0);
    return mod;
}

// Renders `frames` stereo frames through the loopback device, refilling streams every 1024 frames.
// Returns the left channel.
inline std::vector<float> Render(int frames, bool pump = true) {
    auto& lib = sndlib::Library::Instance();
    std::vector<float> left;
    left.reserve(size_t(frames));
    std::vector<float> chunk(2048);
    while (frames > 0) {
        int n = std::min(frames, 1024);
        if (pump)
            lib.Pump();
        lib.RenderLoopback(chunk.data(), n);
        for (int i = 0; i < n; ++i)
            left.push_back(chunk[size_t(i) * 2]);
        frames -= n;
    }
    return left;
}

inline double Rms(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, v.size());
    if (to <= from)
        return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(v[i]) * double(v[i]);
    return std::sqrt(sum / double(to - from));
}

// Frequency from upward zero crossings.
inline double Frequency(const std::vector<float>& v, int rate = kRate) {
    int first = -1, last = -1, count = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i - 1] < 0.f && v[i] >= 0.f) {
            if (first < 0)
                first = int(i);
            last = int(i);
            ++count;
        }
    if (count < 2)
        return 0.0;
    return double(count - 1) * rate / double(last - first);
}

inline std::string TempDir(const std::string& name) {
    // The process id keeps parallel test processes out of each other's folders.
    auto dir =
        std::filesystem::temp_directory_path() / ("engine_audio_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace audiotest
