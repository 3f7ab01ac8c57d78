// fuzz-libs: platform_window
// The animated and plain cursor reader on arbitrary bytes, each input copied to a buffer of exactly its
// size so that a read past the end is caught. What it accepts must hold together: every step names a
// frame it kept, and every frame's pixels and hot spot fit its size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/ani_cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> copy(data, data + size);
    window::CursorAnimation animation;
    std::string error;
    if (!window::DecodeAnimatedCursor(copy.data(), copy.size(), animation, error)) {
        if (error.empty())
            __builtin_trap(); // a refusal always says why
        return 0;
    }
    if (animation.frames.empty() || animation.sequence.size() != animation.rates.size())
        __builtin_trap();
    for (uint32_t frame : animation.sequence)
        if (frame >= animation.frames.size())
            __builtin_trap();
    for (const window::CursorFrame& frame : animation.frames) {
        if (frame.width <= 0 || frame.height <= 0 ||
            frame.argb.size() != size_t(frame.width) * size_t(frame.height))
            __builtin_trap();
        if (frame.hotX < 0 || frame.hotX >= frame.width || frame.hotY < 0 || frame.hotY >= frame.height)
            __builtin_trap();
    }
    return 0;
}
