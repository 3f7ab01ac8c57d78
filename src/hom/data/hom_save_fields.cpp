/*
 * Moves single save fields between a stream and memory. Readers and writers of a type use the same
 * width, and nothing marks where a field starts, so fields must be read in the order they were
 * written.
 */
#include "hom/data/hom_save_fields.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/vfs.h"

namespace hom {

bool ReadSaveText(vfs::FileData& reader, std::string& out) {
    char field[kSaveTextSize];
    if (!reader.Read(field, kSaveTextSize)) {
        return false;
    }
    // With no zero byte in the field, strnlen stops at 249 and the last byte is ignored.
    out.assign(field, strnlen(field, kSaveTextMax));
    return true;
}

bool WriteSaveText(util::AbstractFile& file, const std::string& text) {
    char field[kSaveTextSize] = {};
    // A 300-byte text keeps its first 249 bytes, and the zeroed array supplies the ending.
    std::memcpy(field, text.data(), std::min(text.size(), kSaveTextMax));
    return file.Write(field, kSaveTextSize);
}

bool ReadSaveU8(vfs::FileData& reader, uint8_t& value) {
    return reader.Read(&value, 1);
}

bool ReadSaveI32(vfs::FileData& reader, int32_t& value) {
    uint32_t bits = 0;
    if (!util::ReadU32(reader, bits)) {
        return false;
    }
    value = static_cast<int32_t>(bits);
    return true;
}

bool ReadSaveF32(vfs::FileData& reader, float& value) {
    uint8_t bytes[4];
    if (!reader.Read(bytes, 4)) {
        return false;
    }
    value = util::GetF32(bytes);
    return true;
}

bool SaveRecordBytes::WriteTo(util::AbstractFile& file) const {
    // After an overflow the file is not touched, so no partial record is written.
    return !overflow && file.Write(bytes, static_cast<uint32_t>(size));
}

bool WriteSaveU8(util::AbstractFile& file, uint8_t value) {
    return file.Write(&value, 1);
}

bool WriteSaveI32(util::AbstractFile& file, int32_t value) {
    return util::WriteU32(file, static_cast<uint32_t>(value));
}

bool WriteSaveF32(util::AbstractFile& file, float value) {
    uint8_t bytes[4];
    util::PutF32(bytes, value);
    return file.Write(bytes, 4);
}

} // namespace hom
