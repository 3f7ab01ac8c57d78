/*
 * Reads the steady clock as fractional seconds and sleeps the calling thread, returning at once
 * for zero or negative times.
 */
#include "platform/os/clock.h"

#include <chrono>
#include <thread>

namespace os {

double NowSeconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void SleepMs(int milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

} // namespace os
