// The machine's figures for the system report: memory from the kernel, the processor's clock from
// /proc/cpuinfo or the frequency driver.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "platform/os/system_info.h"

namespace {

TEST(SystemInfo, ClockIsReadFromTheCpuInfoOrTheFrequencyDriver) {
    const struct {
        const char* text;
        int mhz;
    } cpuInfo[] = {
        {"processor\t: 0\nvendor_id\t: GenuineIntel\ncpu MHz\t\t: 2400.000\ncache size\t: 8192 KB\n", 2400},
        {"processor : 0\ncpu MHz : 3792.872\nprocessor : 1\ncpu MHz : 800.000\n", 3793},
        {"processor\t: 0\nBogoMIPS\t: 48.00\nFeatures\t: fp asimd\n", 0}, // no clock given (ARM)
        {"cpu MHz\t\t: \n", 0},
        {"cpu MHz : 1e300\n", 0},
        {"", 0},
    };
    for (const auto& c : cpuInfo)
        EXPECT_EQ(os::MhzFromCpuInfo(c.text), c.mhz) << c.text;
    EXPECT_EQ(os::MhzFromKhzText("3600000\n"), 3600);
    EXPECT_EQ(os::MhzFromKhzText("1199999\n"), 1200);
    EXPECT_EQ(os::MhzFromKhzText(""), 0);
    EXPECT_EQ(os::MhzFromKhzText("n/a"), 0);

    // This machine: a clock a processor runs at, or 0 where the system does not say.
    const int mhz = os::ProcessorMhz();
    EXPECT_GE(mhz, 0);
    EXPECT_LT(mhz, 20000);
}

TEST(SystemInfo, MemoryIsTheKernelsFigureInBytes) {
    os::MemoryFigures memory;
    ASSERT_TRUE(os::ReadMemoryFigures(memory));
    const uint64_t pages = uint64_t(sysconf(_SC_PHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE));
    // The same memory counted two ways: within a hundredth of each other.
    EXPECT_NEAR(double(memory.totalPhysical), double(pages), double(pages) / 100.0);
    EXPECT_LE(memory.freePhysical, memory.totalPhysical);
    EXPECT_LE(memory.freeSwap, memory.totalSwap);
}

} // namespace
