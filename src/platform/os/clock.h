#pragma once
// Monotonic time for the frame timer, the profiler and the loading tasks.

namespace os {

// Seconds since an arbitrary fixed origin (boot); never goes backwards.
double NowSeconds();

// Blocks the calling thread for the given number of milliseconds.
void SleepMs(int milliseconds);

} // namespace os
