/*
 * Gathers the files of a folder and packs them into one archive: a fixed header, the file contents
 * back to back, then a zlib-packed table with one record per file. CollectFolder turns a folder
 * into named inputs, BuildArchive lays them out in memory, and WriteArchive builds and then stores
 * the result. The table comes last because its records hold offsets known only once the contents
 * are placed, and the header is filled in after that. Failures return false with a message in the
 * error string.
 */
#include "archive_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <zlib.h>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/hash.h"

namespace arcpack {

namespace {

constexpr uint32_t kHeaderSize = 36;
// A record is the 256-byte name field followed by five 32-bit values: 256 + 5 * 4 = 276. The
// offsets used in BuildArchive depend on this layout.
constexpr uint32_t kRecordSize = 276;
constexpr uint32_t kNameSize = 256;

bool Pack(const uint8_t* data, size_t size, std::vector<uint8_t>& packed) {
    // zlib needs room for the worst case up front; the call then lowers length to the bytes really
    // used, and the buffer is cut to match. Even empty input gives a few bytes of output.
    uLongf length = compressBound(static_cast<uLong>(size));
    packed.resize(length);
    if (compress2(packed.data(), &length, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    packed.resize(length);
    return true;
}

} // namespace

// Keeps only the last folder and the file name: "a\b\c.txt" becomes "b/c.txt", and a bare "c.txt"
// stays as it is. Files in different branches can therefore end up with the same key.
std::string ArchiveKey(const std::string& relativePath) {
    std::string path(relativePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t last = path.rfind('/');
    if (last == std::string::npos) {
        return path;
    }
    const std::string before = path.substr(0, last);
    const size_t folderStart = before.rfind('/');
    const std::string folder = folderStart == std::string::npos ? before : before.substr(folderStart + 1);
    return folder + "/" + path.substr(last + 1);
}

// Results are appended to out and skipped, which are not cleared first. After a failure part of
// the files may already be in out.
bool CollectFolder(const std::string& folder, std::vector<InputFile>& out, std::vector<std::string>& skipped,
                   std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    if (!fs::is_directory(folder, code)) {
        error = "not a folder: " + folder;
        return false;
    }
    std::vector<std::string> paths;
    fs::recursive_directory_iterator it(folder, code);
    if (code) {
        error = "cannot list " + folder + ": " + code.message();
        return false;
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(code)) {
        if (code) {
            error = "cannot list " + folder + ": " + code.message();
            return false;
        }
        if (it->is_regular_file(code)) {
            // Paths are kept relative and with forward slashes, so neither the sort order nor the
            // key depends on where the folder lies.
            paths.push_back(fs::relative(it->path(), folder, code).generic_string());
        }
    }
    // Directory order is unspecified. Sorting makes the archive repeatable and settles which of
    // two clashing files wins: of "x/b/c.txt" and "y/b/c.txt" the first is kept and the second is
    // listed as skipped.
    std::sort(paths.begin(), paths.end());
    std::set<uint32_t> taken;
    for (const std::string& relative : paths) {
        InputFile file;
        file.name = ArchiveKey(relative);
        // Clashes are judged by the hash of the key, not its text, so two different names with
        // equal hashes also count as duplicates.
        if (!taken.insert(util::HashName(file.name, true)).second) {
            skipped.push_back(relative);
            continue;
        }
        std::ifstream stream(fs::path(folder) / relative, std::ios::binary);
        if (!stream) {
            error = "cannot read " + relative;
            return false;
        }
        file.data.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        if (stream.bad()) {
            error = "cannot read " + relative;
            return false;
        }
        out.push_back(std::move(file));
    }
    return true;
}

bool BuildArchive(const std::vector<InputFile>& files, Packing packing, std::vector<uint8_t>& out,
                  std::string& error) {
    // Header space is reserved at once, so out.size() is the true file offset from here on: the
    // first file starts at 36, and after 100 stored bytes the next starts at 136.
    out.assign(kHeaderSize, 0);
    // Zero filling matters: it pads the names, and since names are limited to 255 bytes at least
    // one zero follows each.
    std::vector<uint8_t> table(files.size() * kRecordSize, 0);
    for (size_t i = 0; i < files.size(); ++i) {
        const InputFile& file = files[i];
        if (file.name.empty() || file.name.size() >= kNameSize) {
            error = "name does not fit the archive: " + file.name;
            return false;
        }
        // Sizes and offsets are stored as 32-bit values, so both are checked before the casts
        // below.
        if (file.data.size() > UINT32_MAX || out.size() > UINT32_MAX) {
            error = "file too large for the archive: " + file.name;
            return false;
        }
        std::vector<uint8_t> packed;
        bool usePacked = false;
        if (packing != Packing::kRaw) {
            if (!Pack(file.data.data(), file.data.size(), packed)) {
                error = "zlib failed on " + file.name;
                return false;
            }
            // Outside the raw and always-packed modes, packing must really save space; a tie stays
            // raw. An empty file stays raw there too, since its packed form is longer than
            // nothing.
            usePacked = packing == Packing::kPacked || packed.size() < file.data.size();
        }
        const size_t record = i * kRecordSize;
        std::copy(file.name.begin(), file.name.end(), table.begin() + static_cast<long>(record));
        // The offset is taken before the contents are appended, so it points at their first byte.
        // Stored size and original size are both recorded, and they are equal when the file is
        // raw.
        util::PutU32(table.data() + record + 256, static_cast<uint32_t>(out.size()));
        util::PutU32(table.data() + record + 260,
                     static_cast<uint32_t>(usePacked ? packed.size() : file.data.size()));
        util::PutU32(table.data() + record + 264, 0);
        util::PutU32(table.data() + record + 268, static_cast<uint32_t>(file.data.size()));
        util::PutU32(table.data() + record + 272, usePacked ? 1u : 0u);
        const std::vector<uint8_t>& stored = usePacked ? packed : file.data;
        out.insert(out.end(), stored.begin(), stored.end());
    }
    std::vector<uint8_t> packedTable;
    if (!Pack(table.data(), table.size(), packedTable)) {
        error = "zlib failed on the file table";
        return false;
    }
    // Bounds the finished archive to 32 bits, which also makes the table offset fit and lets
    // WriteArchive narrow the size.
    if (out.size() + packedTable.size() > UINT32_MAX) {
        error = "archive too large";
        return false;
    }
    const uint32_t tableOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), packedTable.begin(), packedTable.end());
    // The four letters and five values fill the first 24 bytes; the other 12 of the header stay
    // zero.
    out[0] = 'C';
    out[1] = 'R';
    out[2] = 'A';
    out[3] = 'V';
    util::PutU32(out.data() + 4, 1);
    util::PutU32(out.data() + 8, static_cast<uint32_t>(files.size()));
    util::PutU32(out.data() + 12, tableOffset);
    util::PutU32(out.data() + 16, static_cast<uint32_t>(packedTable.size()));
    // The unpacked table size is the file count times 276, telling a reader how much room to set
    // aside before unpacking.
    util::PutU32(out.data() + 20, static_cast<uint32_t>(table.size()));
    return true;
}

bool WriteArchive(const std::string& path, const std::vector<InputFile>& files, Packing packing,
                  std::string& error) {
    std::vector<uint8_t> bytes;
    // The archive is built whole in memory first, so a failure here leaves the target path
    // untouched.
    if (!BuildArchive(files, packing, bytes, error)) {
        return false;
    }
    if (!util::FileIO::WriteWhole(path, bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace arcpack
