// fuzz-libs: graphics
// The string-table reader on arbitrary bytes, then a lookup of every key it kept.
#include <cstddef>
#include <cstdint>

#include "foundation/log.h"
#include "graphics/strman.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        for (uint32_t& route : util::Log::Instance().routing) {
            route = 0;
        }
        return true;
    }();
    (void)quiet;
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
