/*
 * Opens a packed archive, checks its header and file table, and serves entries by name hash. Load
 * reads only the table; an entry's data is read and unpacked on the first ReadFile, through
 * ReadEntryData, and small entries then stay in memory. Sizes and offsets from the file are
 * checked against the file's length before they are used. The file must therefore stay open after
 * a successful Load, and a failed one closes it and leaves no entries.
 */
#include "foundation/archive.h"

#include <cstring>
#include <new>
#include <zlib.h>

#include "foundation/byte_order.h"
#include "foundation/hash.h"
#include "foundation/log.h"

namespace vfs {

namespace {

// Deflate never packs better than about 1032 to 1; a claimed size beyond that cannot be real.
constexpr uint64_t kMaxRatio = 1032;
constexpr uint64_t kRatioSlack = 1024;

// The slack leaves room for very small inputs: 10 packed bytes may claim up to 11344. The 64-bit
// type keeps the product of a 32-bit size from overflowing.
bool PlausibleUnpack(uint64_t packed, uint64_t unpacked) {
    return unpacked <= packed * kMaxRatio + kRatioSlack;
}

// Bytes outside A to Z pass unchanged, whatever the locale.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

Archive::Archive() = default;

Archive::~Archive() = default;

bool Archive::Load(const std::string& archivePath) {
    // The old entries go first, because their offsets belong to the file about to be closed.
    DeleteEntries();
    file.Close();
    path = archivePath;
    fileSize = 0;

    if (!file.Open(path, 37)) {
        ELOG(MSG_ERROR) << "Unable to load archive " << path;
        return false;
    }
    fileSize = file.GetSize();
    uint8_t header[kHeaderSize];
    if (fileSize < kHeaderSize || !file.Read(header, kHeaderSize)) {
        ELOG(MSG_ERROR) << "Unable to load archive " << path << " : file too short";
        file.Close();
        return false;
    }
    // The version is tested before the magic, so a file of another format is usually reported as
    // having a wrong version.
    if (util::GetU32(header + 4) != kVersion) {
        ELOG(MSG_ERROR) << "Unable to load archive " << path << " : illegal version number";
        file.Close();
        return false;
    }
    if (std::memcmp(header, "CRAV", 4) != 0) {
        ELOG(MSG_ERROR) << "Unable to load archive " << path << " : illegal magic number";
        file.Close();
        return false;
    }
    const uint32_t count = util::GetU32(header + 8);
    const uint32_t tableOffset = util::GetU32(header + 12);
    const uint32_t packedTableSize = util::GetU32(header + 16);
    const uint32_t unpackedTableSize = util::GetU32(header + 20);

    // The table must describe exactly count records and lie inside the file.
    const uint64_t tableBytes = uint64_t(count) * kRecordSize;
    // The sums are made in 64 bits, since a large count times 276 could wrap in 32 bits and appear
    // to match. Two records must claim exactly 552 bytes. An empty table skips the ratio test, as
    // it may have no packed bytes.
    if (tableBytes != unpackedTableSize || uint64_t(tableOffset) + packedTableSize > fileSize ||
        (count > 0 && (packedTableSize == 0 || !PlausibleUnpack(packedTableSize, tableBytes)))) {
        ELOG(MSG_ERROR) << "Unable to load archive " << path << " : damaged file table";
        file.Close();
        return false;
    }
    // An archive without entries is valid and loads successfully.
    if (count == 0) {
        return true;
    }

    // The sizes come from the file, so a failed allocation is reported as a load error instead of
    // throwing.
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[packedTableSize]);
    std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[tableBytes]);
    if (!packed || !table) {
        ELOG(MSG_ERROR) << "Unable to load archive " << path << " : file table too large";
        file.Close();
        return false;
    }
    file.Seek(tableOffset);
    uLongf unpackedLength = static_cast<uLongf>(tableBytes);
    // uncompress takes the buffer's capacity in unpackedLength and returns the bytes written
    // there. A table that unpacks short is refused, because the loop below reads all count
    // records.
    if (!file.Read(packed.get(), packedTableSize) ||
        uncompress(table.get(), &unpackedLength, packed.get(), packedTableSize) != Z_OK ||
        unpackedLength != tableBytes) {
        ELOG(MSG_ERROR) << "Unable to load archive " << path << " : damaged file table";
        file.Close();
        return false;
    }

    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = table.get() + uint64_t(i) * kRecordSize;
        // The search stops at the end of the name field, so a name has at most 255 characters and
        // cannot run into the numbers after it.
        const void* terminator = std::memchr(record, 0, kNameSize);
        if (terminator == nullptr) {
            ELOG(MSG_ERROR) << "Archive " << path << " : entry " << static_cast<int>(i)
                            << " has a name without end; skipped";
            continue;
        }
        auto entry = std::make_unique<FileEntry>();
        entry->name.assign(reinterpret_cast<const char*>(record),
                           static_cast<const uint8_t*>(terminator) - record);
        entry->offset = util::GetU32(record + 256);
        entry->packedSize = util::GetU32(record + 260);
        entry->unpackedSize = util::GetU32(record + 268);
        entry->flags = util::GetU32(record + 272);

        const bool isPacked = (entry->flags & kFlagPacked) != 0;
        // For a raw entry the length in the file is unpackedSize; its packedSize is not consulted.
        // A bad record is skipped and the others still load.
        const uint64_t stored = isPacked ? entry->packedSize : entry->unpackedSize;
        if (uint64_t(entry->offset) + stored > fileSize ||
            (isPacked && !PlausibleUnpack(entry->packedSize, entry->unpackedSize))) {
            ELOG(MSG_ERROR) << "Archive " << path << " : entry " << entry->name
                            << " points outside the file; skipped";
            continue;
        }
        // The first record of a name wins.
        entries.Add(entry->name, entry);
    }
    return true;
}

bool Archive::ReadEntryData(FileEntry& entry) {
    if (entry.cache) {
        return true;
    }
    const bool isPacked = (entry.flags & kFlagPacked) != 0;
    const uint64_t stored = isPacked ? entry.packedSize : entry.unpackedSize;
    if (!file.IsOpen() || uint64_t(entry.offset) + stored > fileSize) {
        ELOG(MSG_ERROR) << "Unable to read archive entry " << entry.name;
        return false;
    }
    // At least one byte is allocated so that an empty entry also gets a non-null cache, which is
    // what marks it as loaded.
    std::unique_ptr<uint8_t[]> cache(new (std::nothrow)
                                         uint8_t[entry.unpackedSize > 0 ? entry.unpackedSize : 1]());
    if (!cache) {
        ELOG(MSG_ERROR) << "Unable to read archive entry " << entry.name;
        return false;
    }
    // All entries share one file position, so each read has to seek first.
    file.Seek(entry.offset);
    if (!isPacked) {
        if (!file.Read(cache.get(), entry.unpackedSize)) {
            ELOG(MSG_ERROR) << "Unable to read archive entry " << entry.name;
            return false;
        }
        // The cache is handed over only after a complete read; a failure leaves the entry as it
        // was, and a later call tries again.
        entry.cache = std::move(cache);
        return true;
    }
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow)
                                           uint8_t[entry.packedSize > 0 ? entry.packedSize : 1]);
    if (!scratch || !file.Read(scratch.get(), entry.packedSize)) {
        ELOG(MSG_ERROR) << "Unable to read archive entry " << entry.name;
        return false;
    }
    uLongf length = entry.unpackedSize;
    if (uncompress(cache.get(), &length, scratch.get(), entry.packedSize) != Z_OK) {
        ELOG(MSG_ERROR) << "Unable to unpack archive entry " << entry.name;
        return false;
    }
    // Data may unpack to less than the table claims. Storing the real length keeps ReadFile from
    // handing out the unused tail of the buffer.
    entry.unpackedSize = static_cast<uint32_t>(length);
    entry.cache = std::move(cache);
    return true;
}

bool Archive::ReadFile(uint32_t hash, FileData& out) {
    FileEntry* entry = entries.FindHashed(hash);
    if (entry == nullptr) {
        return false;
    }
    // An unknown hash returns before this, leaving out untouched; an entry that cannot be read has
    // already cost out its old data.
    out.FreeData();
    if (!entry->cache && !ReadEntryData(*entry)) {
        return false;
    }
    out.Assign(entry->cache.get(), entry->unpackedSize);
    // The copy into out has to come before the release. An entry of 16384 bytes stays cached, one
    // of 16385 is read from the file again next time.
    if (entry->unpackedSize > kCacheLimit) {
        entry->cache.reset();
    }
    return true;
}

// Appends to out and returns only the number added. Subfolders are not searched: "a/b/c.txt"
// matches the folder "a/b" but not "a". Separators are compared as they stand, and the folder must
// be given without a trailing one.
int Archive::ListFiles(std::vector<std::string>& out, const std::string& folder,
                       const std::string& extension) const {
    const std::string wantedFolder = LowerAscii(folder);
    const std::string wantedExtension = LowerAscii(extension);
    int added = 0;
    entries.ForEach([&](FileEntry* entry) {
        const std::string& name = entry->name;
        if (name.size() <= folder.size()) {
            return;
        }
        std::string entryFolder;
        std::string entryExtension;
        const size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos && slash > 0) {
            entryFolder = name.substr(0, slash);
        }
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0) {
            entryExtension = name.substr(dot + 1);
        }
        // A name without a folder part is never listed, even when the wanted folder is empty.
        if (entryFolder.empty() || LowerAscii(entryFolder) != wantedFolder) {
            return;
        }
        // An empty extension accepts every file; otherwise it is given without the dot.
        if (!wantedExtension.empty() &&
            (entryExtension.empty() || LowerAscii(entryExtension) != wantedExtension)) {
            return;
        }
        out.push_back(name);
        ++added;
    });
    return added;
}

std::vector<std::string> Archive::GetEntryNames() const {
    std::vector<std::string> names;
    entries.ForEach([&names](FileEntry* entry) { names.push_back(entry->name); });
    return names;
}

void Archive::DeleteEntries() {
    // The file stays open; lookups find nothing until the next Load.
    entries.Clear();
}

} // namespace vfs
