#pragma once
// Little-endian fields, as every binary file of the game holds them. The pointer forms read or write
// exactly the bytes named; callers check the lengths first.
#include <cstdint>
#include <cstring>
#include <vector>

namespace vfs {
class FileData;
}

namespace util {

class AbstractFile;

inline uint16_t GetU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline float GetF32(const uint8_t* p) {
    const uint32_t bits = GetU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void PutU32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

inline void PutF32(uint8_t* p, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(p, bits);
}

inline void AppendU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

inline void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    AppendU16(out, uint16_t(value));
    AppendU16(out, uint16_t(value >> 16));
}

// The next field of the file; false, as the file's Read is, when fewer than four bytes remain.
bool ReadU32(vfs::FileData& reader, uint32_t& value);
bool WriteU32(AbstractFile& file, uint32_t value);

} // namespace util
