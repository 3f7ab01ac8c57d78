#pragma once
// The 32-bit name hash: the key of every registry, and (over raw bytes) the save file's checksum.
#include <cstddef>
#include <cstdint>
#include <string>

namespace util {

// h = 17, then h = h * 65599 XOR c for each character up to the terminating zero, c taken as a signed
// 8-bit value (bytes 128..255 count as negative). With ignoreCase, only 'a'..'z' are upper-cased first.
uint32_t HashName(const char* name, bool ignoreCase = false);
// The same rule carried on over more characters from a hash already taken: HashName of a + b is
// HashNameOn(HashName(a), b), without a + b being made.
uint32_t HashNameOn(uint32_t hash, const char* more, bool ignoreCase = false);
inline uint32_t HashName(const std::string& name, bool ignoreCase = false) {
    return HashName(name.c_str(), ignoreCase);
}

// The same rule over length bytes, each taken unsigned (0..255), zero bytes included.
uint32_t HashBytes(const void* data, size_t length);

} // namespace util

namespace util {

// Reverses the lowest bitCount bits of value.
uint32_t ReflectBits(int bitCount, uint32_t value);

// The reflected CRC-32 table (IEEE 802.3, as zlib uses) with a running value preset to 0xFFFFFFFF.
class Crc32Table {
public:
    static Crc32Table& Instance();

    const uint32_t* GetTable() const { return table; }
    uint32_t GetValue() const { return value; }

private:
    Crc32Table();

    uint32_t table[256];
    uint32_t value = 0xFFFFFFFFu;
};

} // namespace util
