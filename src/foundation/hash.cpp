/*
 * Hashes names and raw bytes into 32 bits and builds a CRC-32 lookup table. The hashes share one
 * multiply and XOR step and the start value 17, while the table is filled once, on the first call
 * of Instance.
 */
#include "foundation/hash.h"

namespace util {

uint32_t HashName(const char* name, bool ignoreCase) {
    // For "A" this gives 17 * 65599 = 0x11042F, XOR 0x41 = 0x11046E.
    return HashNameOn(17, name, ignoreCase);
}

uint32_t HashNameOn(uint32_t hash, const char* more, bool ignoreCase) {
    uint32_t h = hash;
    if (more == nullptr) {
        return h;
    }
    for (const char* p = more; *p != '\0'; ++p) {
        char ch = *p;
        if (ignoreCase && ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
        // Characters are signed bytes here, so 0xE9 contributes 0xFFFFFFE9.
        h = (h * 65599u) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(ch)));
    }
    return h;
}

uint32_t HashBytes(const void* data, size_t length) {
    uint32_t h = 17;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (bytes == nullptr) {
        return h;
    }
    for (size_t i = 0; i < length; ++i) {
        // Bytes from 128 up enter without sign extension, so such text hashes differently here
        // than in HashNameOn.
        h = (h * 65599u) ^ static_cast<uint32_t>(bytes[i]);
    }
    return h;
}

} // namespace util

namespace util {

uint32_t ReflectBits(int bitCount, uint32_t value) {
    // Shifting a 32-bit value by 32 or more is undefined, so the count is capped.
    if (bitCount > 32) {
        bitCount = 32;
    }
    uint32_t result = 0;
    for (int i = 0; i < bitCount; ++i) {
        if (value & (1u << i)) {
            // Bit i moves to the mirrored place: with 8 bits, 0x01 becomes 0x80.
            result |= 1u << (bitCount - 1 - i);
        }
    }
    return result;
}

Crc32Table& Crc32Table::Instance() {
    static Crc32Table instance;
    return instance;
}

Crc32Table::Crc32Table() {
    constexpr uint32_t kPolynomial = 0x04C11DB7u;
    for (uint32_t i = 0; i < 256; ++i) {
        // Mirroring the index here and the result below lets the loop shift left with the
        // unmirrored polynomial and still yield the reflected table; entry 1 comes out as
        // 0x77073096.
        uint32_t crc = ReflectBits(8, i) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) ? (crc << 1) ^ kPolynomial : crc << 1;
        }
        table[i] = ReflectBits(32, crc);
    }
}

} // namespace util
