// arcpack FOLDER OUTPUT [--raw | --packed]: packs every file below FOLDER into a data archive.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive_writer.h"

// The exit status tells a calling script what went wrong: 2 for a bad command line, 1 when the
// folder cannot be collected or the archive written, 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: arcpack FOLDER OUTPUT [--raw | --packed]\n");
        return 2;
    }
    // Without an option, each entry is packed only where that makes it smaller.
    arcpack::Packing packing = arcpack::Packing::kAuto;
    if (argc == 4) {
        if (std::strcmp(argv[3], "--raw") == 0) {
            packing = arcpack::Packing::kRaw;
        } else if (std::strcmp(argv[3], "--packed") == 0) {
            packing = arcpack::Packing::kPacked;
        } else {
            std::fprintf(stderr, "arcpack: unknown option %s\n", argv[3]);
            return 2;
        }
    }
    std::vector<arcpack::InputFile> files;
    std::vector<std::string> skipped;
    std::string error;
    if (!arcpack::CollectFolder(argv[1], files, skipped, error)) {
        std::fprintf(stderr, "arcpack: %s\n", error.c_str());
        return 1;
    }
    // A name clash is only a warning: the run goes on without these files and can still exit with
    // 0.
    for (const std::string& name : skipped) {
        std::fprintf(stderr, "arcpack: %s left out: another file has the same archive name\n", name.c_str());
    }
    if (!arcpack::WriteArchive(argv[2], files, packing, error)) {
        std::fprintf(stderr, "arcpack: %s\n", error.c_str());
        return 1;
    }
    // The count covers the entries in the archive, so the files left out above are not in it.
    std::printf("arcpack: %zu files packed into %s\n", files.size(), argv[2]);
    return 0;
}
