#pragma once
// The fields of the framework's save blocks: little-endian numbers and 250-byte text fields that hold a
// zero-terminated text. A read that finds fewer bytes than its field needs moves the stream to its end
// and fails.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/byte_order.h"

namespace util {
class AbstractFile;
}
namespace vfs {
class FileData;
}

namespace hom {

constexpr uint32_t kSaveTextSize = 250;
// The longest text a field holds with its terminating zero.
constexpr size_t kSaveTextMax = kSaveTextSize - 1;

// The text ends at its first zero byte; a field without one (never written so) is cut at 249 bytes, so
// that what was read always fits its field again.
bool ReadSaveText(vfs::FileData& reader, std::string& out);
// Writes at most 249 bytes of the text and pads the field with zeros.
bool WriteSaveText(util::AbstractFile& file, const std::string& text);

bool ReadSaveU8(vfs::FileData& reader, uint8_t& value);
bool ReadSaveI32(vfs::FileData& reader, int32_t& value);
bool ReadSaveF32(vfs::FileData& reader, float& value);
bool WriteSaveU8(util::AbstractFile& file, uint8_t value);
bool WriteSaveI32(util::AbstractFile& file, int32_t value);
bool WriteSaveF32(util::AbstractFile& file, float value);

// One record's fields put side by side as the writes above put them, and handed to the file in one write
// (most records are a few hundred bytes of small fields). Fields past the capacity make the write fail.
class SaveRecordBytes {
public:
    static constexpr size_t kCapacity = 1024;

    void Text(const std::string& text) {
        if (Fits(kSaveTextSize)) {
            std::memset(bytes + size, 0, kSaveTextSize);
            std::memcpy(bytes + size, text.data(), std::min(text.size(), kSaveTextMax));
            size += kSaveTextSize;
        }
    }
    void U8(uint8_t value) {
        if (Fits(1)) {
            bytes[size++] = value;
        }
    }
    void U32(uint32_t value) {
        if (Fits(4)) {
            util::PutU32(bytes + size, value);
            size += 4;
        }
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value) {
        if (Fits(4)) {
            util::PutF32(bytes + size, value);
            size += 4;
        }
    }
    void Raw(const void* data, size_t length) {
        if (Fits(length)) {
            std::memcpy(bytes + size, data, length);
            size += length;
        }
    }
    bool WriteTo(util::AbstractFile& file) const;

private:
    bool Fits(size_t length) {
        overflow = overflow || length > kCapacity - size;
        return !overflow;
    }

    uint8_t bytes[kCapacity];
    size_t size = 0;
    bool overflow = false;
};

// Flag bytes are written as 0 or 1; on reading, 1 to 127 (a signed byte above 0) counts as true.
inline bool SaveFlagIsSet(uint8_t value) {
    return value >= 1 && value <= 127;
}

} // namespace hom
