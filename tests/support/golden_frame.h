#pragma once
// A drawn 1024 x 768 frame checked against a checksum kept in the source tree. UPDATE_GOLDEN=1 writes a new
// checksum; a mismatch (or an update) leaves the picture in the build folder to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/ui_test_support.h"

namespace golden {

// FNV-1a over the pixels' bytes, lowest byte first.
inline uint64_t Checksum(const std::vector<uint32_t>& px) {
    uint64_t hash = 1469598103934665603ull;
    for (uint32_t p : px)
        for (int i = 0; i < 4; ++i) {
            hash ^= (p >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    return hash;
}

// folder: where the checksums lie, relative to the source tree ("tests/cutscene/golden").
inline void ExpectFrame(const std::string& folder, const std::string& name, const std::vector<uint32_t>& px) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(ENGINE_SOURCE_DIR) / folder / (name + ".txt");
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Checksum(px)));
    const fs::path actual = fs::path(ENGINE_BINARY_DIR) / "tests" / (name + ".actual.tga");
    const auto keep = [&] {
        const auto tga = ui_test::MakeTga(1024, 768, px);
        std::ofstream(actual, std::ios::binary)
            .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
    };
    if (std::getenv("UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden) << hex << "\n";
        keep();
        return;
    }
    std::ifstream in(golden);
    std::string expected;
    in >> expected;
    if (expected != hex) {
        keep();
        ADD_FAILURE() << "picture " << name << " differs from its golden checksum (" << expected
                      << " != " << hex << "); written to " << actual;
    }
}

} // namespace golden
