// Only the platform layers speak to the system libraries (window, drawing, sound, video); the engine
// above them calls our layers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(Layering, OnlyThePlatformLayersIncludeTheSystemLibraries) {
    const fs::path src = fs::path(ENGINE_SOURCE_DIR) / "src";
    const fs::path platform = src / "platform";
    const std::regex library(R"(^\s*#\s*include\s*[<"](SDL|GL/|GLES|EGL/|epoxy/|AL/|libav|libswscale))");
    std::vector<std::string> offenders;
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
            continue;
        ++files;
        if (fs::relative(path, platform).string().rfind("..", 0) != 0)
            continue; // inside src/platform
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::regex_search(line, library))
                offenders.push_back(fs::relative(path, src).string() + ":" + std::to_string(number) + " " +
                                    line);
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

} // namespace
