/*
 * Reads memory figures from the sysinfo call and the processor's clock from kernel text files.
 * ProcessorMhz hands each file's text to its parser and turns to the second file only when the
 * first gives 0, the value that stands for unknown throughout.
 */
#include "platform/os/system_info.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/sysinfo.h>

namespace os {

namespace {

std::string ReadText(const char* path) {
    std::ifstream in(path);
    // A file that cannot be opened gives an empty string, which the parsers turn into 0.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Above any clock a processor runs at; a larger figure is a misreading.
constexpr double kMaxMhz = 100000.0;

int RoundMhz(double mhz) {
    // strtod also accepts "inf" and "nan"; the checks come before the conversion so that the
    // result fits an int.
    return std::isfinite(mhz) && mhz > 0.0 && mhz < kMaxMhz ? int(std::lround(mhz)) : 0;
}

} // namespace

bool ReadMemoryFigures(MemoryFigures& figures) {
    figures = MemoryFigures();
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return false;
    // The counts are in units of mem_unit bytes: 2000000 units of 4096 are 8192000000 bytes, hence
    // the 64-bit product.
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    figures.totalPhysical = uint64_t(info.totalram) * unit;
    figures.freePhysical = uint64_t(info.freeram) * unit;
    figures.totalSwap = uint64_t(info.totalswap) * unit;
    figures.freeSwap = uint64_t(info.freeswap) * unit;
    return true;
}

int MhzFromCpuInfo(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("cpu MHz", 0) != 0)
            continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const char* start = line.c_str() + colon + 1;
        char* end = nullptr;
        const double mhz = std::strtod(start, &end);
        // A field without a number is skipped for the next line, but a number out of range ends
        // the search with 0.
        if (end != start)
            return RoundMhz(mhz);
    }
    return 0;
}

int MhzFromKhzText(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double khz = std::strtod(start, &end);
    // A text of "3600000" gives 3600.
    return end != start ? RoundMhz(khz / 1000.0) : 0;
}

int ProcessorMhz() {
    if (const int mhz = MhzFromCpuInfo(ReadText("/proc/cpuinfo")))
        return mhz;
    return MhzFromKhzText(ReadText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
}

} // namespace os
