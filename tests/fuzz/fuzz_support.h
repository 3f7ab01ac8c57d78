#pragma once
// Shared by the fuzz targets.
#include <cstdint>
#include <string_view>

#include "foundation/log.h"

namespace fuzz {

// Failures are expected by the thousand; keep the log off the terminal.
inline void SilenceLog() {
    for (uint32_t& route : util::Log::Instance().routing) {
        route = 0;
    }
}

// Lua text that could loop for ever is not worth running: a fuzzer would only find the time-out.
inline bool HasLoops(std::string_view text) {
    for (std::string_view word : {"while", "repeat", "for", "function", "goto"})
        if (text.find(word) != std::string_view::npos)
            return true;
    return false;
}

} // namespace fuzz
