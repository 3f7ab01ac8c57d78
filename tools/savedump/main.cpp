// savedump FILE: prints a save file's fixed block and framework blocks.
// savedump --make-fixtures FILE FOLDER: writes damaged, sealed copies of a good save file to FOLDER.
// savedump --make-seeds FILE FOLDER: writes the good file and its damaged copies in the save-store fuzz
// target's tail form to FOLDER.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "save_dump.h"

namespace {

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // A read error surfaces as an exception from the stream buffer.
    try {
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return false;
    }
    return !in.bad();
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return util::FileIO::WriteWhole(path, bytes.data(), uint32_t(bytes.size()));
}

int Usage() {
    std::fprintf(stderr, "usage: savedump FILE\n"
                         "       savedump --make-fixtures FILE FOLDER\n"
                         "       savedump --make-seeds FILE FOLDER\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const bool make =
        argc == 4 && (std::string(argv[1]) == "--make-fixtures" || std::string(argv[1]) == "--make-seeds");
    if (argc != 2 && !make) {
        return Usage();
    }
    const std::string path = argv[make ? 2 : 1];
    std::vector<uint8_t> file;
    std::error_code error;
    // A folder, a device or a pipe is no save file (and a pipe could block the read).
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        std::fprintf(stderr, "savedump: %s is not a save file\n", path.c_str());
        return 1;
    }
    if (!ReadFile(path, file)) {
        std::fprintf(stderr, "savedump: cannot read %s\n", path.c_str());
        return 1;
    }
    if (!make) {
        std::string text;
        const bool whole = savedump::Dump(file, text);
        std::fputs(text.c_str(), stdout);
        return whole ? 0 : 1;
    }
    std::vector<savedump::Fixture> fixtures;
    std::string problem;
    if (!savedump::MakeFixtures(file, fixtures, problem)) {
        std::fprintf(stderr, "savedump: %s: %s\n", path.c_str(), problem.c_str());
        return 1;
    }
    const bool seeds = std::string(argv[1]) == "--make-seeds";
    if (seeds) {
        fixtures.insert(fixtures.begin(), {"good.rms", file});
    }
    const std::string folder = std::string(argv[3]) + "/";
    for (const savedump::Fixture& fixture : fixtures) {
        const std::string name =
            seeds ? fixture.name.substr(0, fixture.name.size() - 4) + ".seed" : fixture.name;
        if (!WriteFile(folder + name, seeds ? savedump::FuzzSeed(fixture.bytes) : fixture.bytes)) {
            std::fprintf(stderr, "savedump: cannot write %s%s\n", folder.c_str(), name.c_str());
            return 1;
        }
        std::printf("%s%s\n", folder.c_str(), name.c_str());
    }
    return 0;
}
