// fuzz-libs: hom game
// Bytes as a smoke definition file and the state names asked of it: the part before the first zero byte
// is the file (global table Smoke with DefaultState and States); each line after it names a state set on
// the loaded definition, which then runs a few frames. Loops and functions are refused up front: a smoke
// file is data.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "foundation/state_cache.h"
#include "fuzz/fuzz_support.h"
#include "hom/actions/hom_smoke.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr size_t kMaxStates = 16;
constexpr int kFramesPerState = 6;

bool Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_smoke", {"effects"});
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (size > kMaxInput)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view file = input.substr(0, split);
    if (fuzz::HasLoops(file))
        return 0;
    {
        std::ofstream out("effects/fuzz.lua", std::ios::binary);
        out.write(file.data(), std::streamsize(file.size()));
    }
    script::StateCache::Instance().Reload("effects/fuzz.lua");
    hom::HOMSmokeDef smoke;
    smoke.Load("effects/fuzz.lua");
    for (int frame = 0; frame < kFramesPerState; ++frame)
        smoke.Tick(0.25f);
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 1);
        for (size_t asked = 0; !rest.empty() && asked < kMaxStates; ++asked) {
            const size_t end = rest.find('\n');
            smoke.SetState(std::string(rest.substr(0, end)));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            for (int frame = 0; frame < kFramesPerState; ++frame)
                smoke.Tick(0.25f);
            smoke.IsActive();
        }
    }
    return 0;
}
