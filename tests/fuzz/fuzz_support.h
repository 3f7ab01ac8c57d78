#pragma once
// Shared by the fuzz targets.
#include <cstdint>

#include "foundation/log.h"

namespace fuzz {

// Failures are expected by the thousand; keep the log off the terminal.
inline void SilenceLog() {
    for (uint32_t& route : util::Log::Instance().routing) {
        route = 0;
    }
}

} // namespace fuzz
