// CPU cost of mixing: 32 voices for one second of 44.1 kHz stereo, rendered through the loopback device.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "audio/audio_test_util.h"
#include "platform/audio/sound_library.h"

namespace {

constexpr int kVoices = 32;

// Starts 32 looping voices of a one-second tone, each at its own rate so the resampler works too
// when `pitched` is set.
bool StartVoices(bool pitched) {
    sndlib::Library::ResetForTests();
    auto& lib = sndlib::Library::Instance();
    lib.SetMode(sndlib::Mode::Loopback);
    if (!lib.Init(1, audiotest::kRate))
        return false;
    const std::string dir = audiotest::TempDir("bench");
    const bool written = audiotest::WriteSine(dir + "/tone.wav", 441.0, 1.0, 0.02);
    auto bytes = audiotest::ReadBytes(dir + "/tone.wav");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!written)
        return false;
    sndlib::Handle sample = lib.SampleLoad(bytes.data(), bytes.size(), kVoices, sndlib::kFlagLoop);
    for (int i = 0; i < kVoices; ++i) {
        sndlib::Handle ch = lib.SampleGetChannel(sample, false);
        if (!ch)
            return false;
        lib.ChannelSetAttribute(ch, sndlib::kAttribVol, 0.5f);
        if (pitched)
            lib.ChannelSetAttribute(ch, sndlib::kAttribFreq,
                                    float(audiotest::kRate) * (0.8f + 0.4f * i / kVoices));
        lib.ChannelPlay(ch, true);
    }
    return true;
}

void MixOneSecond(benchmark::State& state) {
    if (!StartVoices(state.range(0) != 0)) {
        state.SkipWithError("loopback device unavailable");
        return;
    }
    auto& lib = sndlib::Library::Instance();
    std::vector<float> out(size_t(audiotest::kRate) * 2);
    for (auto _ : state) {
        lib.RenderLoopback(out.data(), audiotest::kRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * audiotest::kRate);
    sndlib::Library::ResetForTests();
}

BENCHMARK(MixOneSecond)->ArgName("pitched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
