// fuzz-libs: graphics
// The string-table reader on arbitrary bytes, then a lookup of every key it kept.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "graphics/strman.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lang::StrMan& table = lang::StrMan::Instance();
    table.LoadFromMemory(data, size, "fuzz.bin");
    size_t total = 0;
    for (const auto& entry : table) {
        total += entry.second->text.size();
    }
    if (total > size) {
        __builtin_trap(); // every character came from the input
    }
    return 0;
}
