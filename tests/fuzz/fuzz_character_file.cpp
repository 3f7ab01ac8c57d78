// fuzz-libs: cutscene hom game
// Bytes as a character file and the animations asked of it: the part before the first zero byte is the
// file (global table Character and its animation tables); each line after it names an animation started
// on a character of that file, which then ticks, draws, is hit-tested and clicked. Loops and functions
// are refused up front: a character file is data.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "cutscene/character.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr size_t kMaxAnimations = 16;
constexpr int kFramesPerAnimation = 6;

bool Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_character", {"character"});
    return true;
}

void Play(cutscene::Character& character) {
    for (int frame = 0; frame < kFramesPerAnimation; ++frame) {
        character.Tick(1.0f / 30.0f);
        character.Render({0.0f, 0.0f}, 1.0f);
        character.HitTest({0.5f, 0.5f});
    }
    character.OnClick({0.5f, 0.5f});
    character.SetFlipped(!character.flipped);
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
        std::ofstream out("character/fuzz.lua", std::ios::binary);
        out.write(file.data(), std::streamsize(file.size()));
    }
    cutscene::CharacterDatabase::ResetForTests();
    cutscene::Character character;
    character.SetSource("fuzz");
    Play(character);
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 1);
        for (size_t asked = 0; !rest.empty() && asked < kMaxAnimations; ++asked) {
            const size_t end = rest.find('\n');
            character.SetAnimation(std::string(rest.substr(0, end)));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            Play(character);
        }
    }
    return 0;
}
