// bmfont FONT.ttf SIZE OUT.lua OUT.png IMAGE-NAME [--chars RANGES] [--spacing N] [--tracking N]
// Renders a TrueType face into a bitmap font: the picture OUT.png and its Lua font file OUT.lua, whose
// Img is IMAGE-NAME (the picture's path as the game opens it).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bitmap_font_maker.h"
#include "foundation/file_io.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: bmfont FONT.ttf SIZE OUT.lua OUT.png IMAGE-NAME [--chars 32-126,160-255] "
                         "[--spacing N] [--tracking N]\n");
    return 2;
}

bool ParseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = int(parsed);
    return true;
}

// A failed run leaves no half file.
bool WriteText(const std::string& path, const std::string& text) {
    return util::FileIO::WriteWhole(path, text.data(), uint32_t(text.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6)
        return Usage();
    bmfont::Options options;
    options.fontFile = argv[1];
    if (!ParseInt(argv[2], 4, 256, options.size))
        return Usage();
    const std::string luaPath = argv[3];
    const std::string pngPath = argv[4];
    options.imageName = argv[5];
    for (int i = 6; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
            return Usage();
        if (flag == "--chars") {
            if (!bmfont::ParseRanges(argv[i + 1], options.ranges))
                return Usage();
        } else if (flag == "--spacing") {
            if (!ParseInt(argv[i + 1], -64, 64, options.lineSpacing))
                return Usage();
        } else if (flag == "--tracking") {
            if (!ParseInt(argv[i + 1], -16, 16, options.tracking))
                return Usage();
        } else {
            return Usage();
        }
    }
    bmfont::BitmapFont font;
    std::string error;
    if (!bmfont::Make(options, font, error)) {
        std::fprintf(stderr, "bmfont: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> png;
    if (!bmfont::EncodePng(font, png, error) ||
        !util::FileIO::WriteWhole(pngPath, png.data(), uint32_t(png.size()))) {
        std::fprintf(stderr, "bmfont: cannot write %s %s\n", pngPath.c_str(), error.c_str());
        return 1;
    }
    if (!WriteText(luaPath, bmfont::LuaText(options, font))) {
        std::fprintf(stderr, "bmfont: cannot write %s\n", luaPath.c_str());
        return 1;
    }
    return 0;
}
