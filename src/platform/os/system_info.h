#pragma once
// What the system report says about the machine: its memory and the processor's clock.
#include <cstdint>
#include <string>

namespace os {

struct MemoryFigures {
    uint64_t totalPhysical = 0;
    uint64_t freePhysical = 0;
    uint64_t totalSwap = 0;
    uint64_t freeSwap = 0;
};

// Bytes as the kernel counts them; false (all 0) when it does not say.
bool ReadMemoryFigures(MemoryFigures& figures);

// The processor's clock in MHz: the first "cpu MHz" of /proc/cpuinfo, else the highest frequency the
// kernel's frequency driver gives for processor 0; 0 when neither is known.
int ProcessorMhz();

// The parts of ProcessorMhz, on the files' text: the first "cpu MHz" field, rounded; the frequency
// driver's value in kHz. 0 when the text holds no such value.
int MhzFromCpuInfo(const std::string& text);
int MhzFromKhzText(const std::string& text);

} // namespace os
