// fuzz-libs: foundation ZLIB::ZLIB
// The archive reader on damaged files. The first byte picks the form of the rest:
//   even: the whole archive file as it stands;
//   odd:  a record count byte, then per record a name length byte (255: no terminator), the name and
//         four u32 (offset, packed size, unpacked size, flags), then data bytes; the target packs the
//         records into a valid header and zlib table, so the entry checks are reached without guessing
//         a checksum.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "foundation/archive.h"
#include "foundation/vfs.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string ScratchPath() {
    static const std::string path = [] {
        // Memory-backed when there is such a folder: the file is rewritten on every run.
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        if (tmp != nullptr && *tmp != '\0' && folder != "/dev/shm") {
            folder = tmp;
        }
        return folder + "/fuzz_archive_" + std::to_string(getpid()) + ".arc";
    }();
    return path;
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t TakeU32(const uint8_t*& p, const uint8_t* end) {
    uint32_t value = 0;
    for (int i = 0; i < 4 && p < end; ++i, ++p) {
        value |= uint32_t(*p) << (8 * i);
    }
    return value;
}

std::vector<uint8_t> Assemble(const uint8_t* data, size_t size) {
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    const size_t records = p < end ? (*p++ % 9) : 0;
    std::vector<uint8_t> table(records * 276, 0);
    for (size_t i = 0; i < records; ++i) {
        uint8_t* record = table.data() + i * 276;
        const size_t length = p < end ? *p++ : 0;
        const size_t nameBytes = length == 255 ? 256 : length;
        for (size_t n = 0; n < nameBytes; ++n) {
            record[n] = p < end ? *p++ : 'x';
            if (length != 255 && record[n] == 0) {
                record[n] = 'x';
            }
        }
        // offset, packed size, unpacked size, flags; the cache slot at 264 stays zero
        for (size_t at : {256, 260, 268, 272}) {
            PutU32(table, i * 276 + at, TakeU32(p, end));
        }
    }
    std::vector<uint8_t> out(36, 0);
    out.insert(out.end(), p, end);
    uLongf packedLength = compressBound(static_cast<uLong>(table.size()));
    std::vector<uint8_t> packed(packedLength);
    if (compress(packed.data(), &packedLength, table.data(), static_cast<uLong>(table.size())) != Z_OK) {
        return {};
    }
    const uint32_t tableOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<long>(packedLength));
    out[0] = 'C';
    out[1] = 'R';
    out[2] = 'A';
    out[3] = 'V';
    PutU32(out, 4, 1);
    PutU32(out, 8, static_cast<uint32_t>(records));
    PutU32(out, 12, tableOffset);
    PutU32(out, 16, static_cast<uint32_t>(packedLength));
    PutU32(out, 20, static_cast<uint32_t>(table.size()));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Made before the exit handler is registered, so it is destroyed after the handler ran.
    ScratchPath();
    std::atexit([] { unlink(ScratchPath().c_str()); });
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<uint8_t> file =
        (data[0] & 1) ? Assemble(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
    const std::string path = ScratchPath();
    // A fresh file each time: truncating one in place makes some file systems flush it to disk.
    unlink(path.c_str());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return 0;
    }
    if (!file.empty()) {
        std::fwrite(file.data(), file.size(), 1, out);
    }
    std::fclose(out);

    vfs::Archive archive;
    if (archive.Load(path)) {
        for (const std::string& name : archive.GetEntryNames()) {
            const uint32_t hash = util::HashName(name, true);
            for (int read = 0; read < 2; ++read) {
                vfs::FileData fileData;
                if (archive.ReadFile(hash, fileData) && fileData.GetSize() > 0) {
                    // Touch both ends so an overread would show.
                    volatile uint8_t sink =
                        fileData.GetData()[0] ^ fileData.GetData()[fileData.GetSize() - 1];
                    (void)sink;
                }
            }
        }
        std::vector<std::string> names;
        archive.ListFiles(names, "ui", "");
        archive.ListFiles(names, "a", "lua");
    }
    return 0;
}
