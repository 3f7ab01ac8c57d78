#pragma once
// Writes the data archive: a 36-byte header, the entries' data, then the zlib-packed table of 276-byte
// records. Every field is written little-endian, one by one.
#include <cstdint>
#include <string>
#include <vector>

namespace arcpack {

struct InputFile {
    std::string name; // the archive key: "lastfolder/file" or a bare file name
    std::vector<uint8_t> data;
};

enum class Packing {
    kAuto,   // zlib when it makes the entry smaller
    kRaw,    // every entry stored as it is
    kPacked, // every entry zlib-packed
};

// The archive key of a file below the packed folder: its parent folder's name and its own name, or the
// bare name for files at the top.
std::string ArchiveKey(const std::string& relativePath);

// Every regular file below the folder, sorted by relative path, keyed by ArchiveKey. Files whose key
// another file already took (without regard to case) are left out and named in skipped.
bool CollectFolder(const std::string& folder, std::vector<InputFile>& out, std::vector<std::string>& skipped,
                   std::string& error);

// The archive's bytes; false (with a reason) when a name does not fit the 256-byte field.
bool BuildArchive(const std::vector<InputFile>& files, Packing packing, std::vector<uint8_t>& out,
                  std::string& error);

// BuildArchive written to a file, through a temporary that replaces the target when complete.
bool WriteArchive(const std::string& path, const std::vector<InputFile>& files, Packing packing,
                  std::string& error);

} // namespace arcpack
