// fuzz-libs: cutscene hom game
// Bytes as a keyframed cut-scene video file ("VideoSettings", "VideoObjects" with their timelines),
// read through the video cache and then played for 300 ticks of varied length, drawn, hit-tested, sent
// keys, rewound and given back. Loops and functions are refused up front: a video file is data.
#include <cstddef>
#include <cstdint>

#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr int kTicks = 300;

bool Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_cutscene_video", {"cutscenes"});
    return true;
}

void Play(cutscene::Video& video, uint8_t seed) {
    fuzz::PlayTicks(kTicks, [&](int tick) {
        // Mostly frame steps; now and then a long stall or none at all.
        const float dt = tick % 50 == 49 ? 1.5f : tick % 7 == 0 ? 0.0f : 1.0f / 30.0f;
        video.Tick(dt);
        video.Render({0.0f, 0.0f}, 1.0f);
        video.HitTest({float(tick % 10) / 10.0f, 0.5f});
        if (tick == 100)
            video.OnKeyDown(' ');
        if (tick == 120)
            video.OnKeyDown(' ');
        if (tick == 150)
            video.OnKeyDown('R');
        if (tick == 200)
            video.SetFrame(seed * 7 - 300);
        if (tick == 250)
            video.Rewind();
        return true;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (!fuzz::WriteLuaInput(data, size, "cutscenes/fuzz.lua", kMaxInput))
        return 0;
    cutscene::VideoCache::ResetForTests();
    cutscene::VideoCache& cache = cutscene::VideoCache::Instance();
    cutscene::Video* video = cache.Acquire("cutscenes/fuzz.lua");
    if (video) {
        Play(*video, size > 0 ? data[0] : 0);
        cache.Release(video);
        // Handed out again from the cache, as a replayed cut-scene is.
        if (cutscene::Video* again = cache.Acquire("cutscenes/FUZZ.lua"))
            again->Tick(1.0f / 30.0f);
    }
    cutscene::VideoCache::ResetForTests();
    return 0;
}
