/*
 * Moves four-byte little-endian numbers through a small buffer, independent of the host's byte
 * order.
 */
#include "foundation/byte_order.h"

#include "foundation/file_io.h"
#include "foundation/vfs.h"

namespace util {

bool ReadU32(vfs::FileData& reader, uint32_t& value) {
    uint8_t bytes[4];
    // On a short read value keeps its old content.
    if (!reader.Read(bytes, 4)) {
        return false;
    }
    value = GetU32(bytes);
    return true;
}

bool WriteU32(AbstractFile& file, uint32_t value) {
    uint8_t bytes[4];
    PutU32(bytes, value);
    return file.Write(bytes, 4);
}

} // namespace util
