// strc SOURCE.txt OUTPUT.bin: compiles one language's string source into its string table.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "strtable_writer.h"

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
    const bool written = parsed && strc::WriteTable(entries, table, errors);
    if (!written) {
        for (const auto& error : errors) {
            std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        }
        return 1;
    }
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(table.data()), std::streamsize(table.size()));
        if (!out) {
            std::fprintf(stderr, "strc: cannot write %s\n", temporary.c_str());
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "strc: cannot write %s\n", argv[2]);
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
