// fuzz-libs: hom game
// Sound-map loader: the input is a sound bank and a sound map, split at the first line "--8<--"; both
// are read into a sound map, whose sets, music and track rotation are then played through (the music
// manager has no source here, so nothing sounds).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

#include "foundation/log.h"
#include "fuzz/fuzz_support.h"
#include "hom/actions/hom_audio.h"

namespace {

bool Setup() {
    fuzz::SilenceLog();
    return true;
}

// Data files hold no code; a loop would only stall the fuzzer.
void WriteFile(const std::string& path, std::string_view text) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > 8192 || fuzz::HasLoops(text))
        return 0;
    const size_t cut = text.find("--8<--");
    const std::string_view bank = cut == std::string_view::npos ? std::string_view() : text.substr(0, cut);
    const std::string_view map = cut == std::string_view::npos ? text : text.substr(cut + 6);
    const std::string stem = "/tmp/fuzz_sound_map_" + std::to_string(::getpid());
    WriteFile(stem + "_bank.lua", bank);
    WriteFile(stem + "_map.lua", map);

    hom::HOMSoundMap sounds;
    sounds.Load(stem + "_map.lua", stem + "_bank.lua");
    const int tracks = sounds.TrackCount();
    for (int i = 0; i < tracks; ++i) {
        const std::string name = sounds.TrackName(i);
        sounds.PlaySet(name, false);
        sounds.PlaySet(name, true);
        sounds.PlayMusic(name, sounds.StingName(i));
        sounds.PlaySet(name, true);
        int track = i;
        sounds.NextTrack(track);
        sounds.NextTrack(track);
        if (track < 0 || track >= tracks)
            __builtin_trap();
    }
    for (int i = 0; i < sounds.StingCount(); ++i)
        sounds.PlaySet(sounds.StingName(i), true);
    sounds.SoundIndex(sounds.SoundName(0));
    sounds.LoopIndex(sounds.LoopName(sounds.LoopCount() - 1));
    std::remove((stem + "_bank.lua").c_str());
    std::remove((stem + "_map.lua").c_str());
    return 0;
}
