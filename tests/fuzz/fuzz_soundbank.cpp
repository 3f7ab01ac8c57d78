// fuzz-libs: audio
// Sound-bank loader: the input is the bank file, loaded with and without preloading; every entry goes
// through the field readers, and every entry is then played once (all variants fail to load and
// fall back to the error path, which must stay quiet and safe without an output).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

#include "audio/audio_set.h"
#include "audio/bass_audio.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/vfs.h"
#include "fuzz/fuzz_support.h"

namespace {

bool Setup() {
    fuzz::SilenceLog();
    util::SeedRand(1);
    return true;
}

// Bank files are data; a loop in one would only stall the fuzzer, not show a fault of the loader.
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > 4096 || fuzz::HasLoops(text))
        return 0;
    const std::string path = "/tmp/fuzz_soundbank_" + std::to_string(::getpid()) + ".lua";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // A device without the library: the bank still loads and plays through the failure paths.
    audio::BassAudio device;
    audio::AudioSet bank(device);
    bank.Load(path, size % 2 == 1);
    bank.ForEach([&](audio::AudioSubset* subset) { bank.Play(subset->name); });
    bank.Play("");
    std::remove(path.c_str());
    return 0;
}
