// strc SOURCE.txt OUTPUT.bin: compiles one language's string source into its string table.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "strtable_writer.h"

// Reads the whole source into memory, parses it, builds the table in memory and writes it out
// last, so a source with faults never touches the output file. Exit code 2 means wrong usage, 1 a
// read, source or write failure, and 0 success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: strc SOURCE.txt OUTPUT.bin\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "strc: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<strc::Entry> entries;
    std::vector<std::string> errors;
    std::vector<uint8_t> table;
    const bool parsed = strc::ParseSource(source, entries, errors);
    // A failed parse skips the table step, so key and length faults show up only once every line
    // parses.
    const bool written = parsed && strc::WriteTable(entries, table, errors);
    if (!written) {
        for (const auto& error : errors) {
            std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        }
        return 1;
    }
    if (!util::FileIO::WriteWhole(argv[2], table.data(), uint32_t(table.size()))) {
        std::fprintf(stderr, "strc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
