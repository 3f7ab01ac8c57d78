// bipedtool OUTPUT_FOLDER SCRIPT.sbp...: writes each Lua animation as OUTPUT_FOLDER/<name>.bpp and all of
// them as OUTPUT_FOLDER/mega.pak, the archive the game reads its animations from.
#include <cstdio>
#include <string>
#include <vector>

#include "biped_tool.h"
#include "foundation/log.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bipedtool OUTPUT_FOLDER SCRIPT.sbp...\n");
        return 2;
    }
    // The library's log entries go to the terminal.
    util::Log::Instance().firstHook = [](const char* text) { std::fputs(text, stderr); };
    const std::vector<std::string> scripts(argv + 2, argv + argc);
    std::string error;
    if (!bipedtool::Build(scripts, argv[1], error)) {
        std::fprintf(stderr, "bipedtool: %s\n", error.c_str());
        return 1;
    }
    std::printf("bipedtool: %zu animations written to %s\n", scripts.size(), argv[1]);
    return 0;
}
