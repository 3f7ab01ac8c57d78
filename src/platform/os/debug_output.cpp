/*
 * Writes non-empty text to stderr and flushes it at once, ignoring null.
 */
#include "platform/os/debug_output.h"

#include <cstdio>

namespace os {

void DebugOutput(const char* text) {
    if (text == nullptr || *text == '\0') {
        return;
    }
    std::fputs(text, stderr);
    std::fflush(stderr);
}

} // namespace os
