#pragma once
// The data archive: a header, a zlib-packed table of 276-byte records and the entries' data, each
// stored raw or zlib-packed. The file stays open while the archive lives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/named_set.h"
#include "foundation/vfs.h"

namespace vfs {

class Archive {
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kHeaderSize = 36;
    static constexpr uint32_t kRecordSize = 276;
    static constexpr uint32_t kNameSize = 256;
    static constexpr uint32_t kFlagPacked = 1;
    // Entries up to this size keep their unpacked bytes after a read.
    static constexpr uint32_t kCacheLimit = 0x4000;

    struct FileEntry {
        std::string name;
        uint32_t offset = 0;
        uint32_t packedSize = 0;
        uint32_t unpackedSize = 0;
        uint32_t flags = 0;
        std::unique_ptr<uint8_t[]> cache;
    };

    Archive();
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool Load(const std::string& path);
    // The entry under the name hash (ignore case) copied into out.
    bool ReadFile(uint32_t hash, FileData& out);
    // Fills the entry's cache; false (logged) when its data cannot be read or unpacked.
    bool ReadEntryData(FileEntry& entry);
    int ListFiles(std::vector<std::string>& out, const std::string& folder,
                  const std::string& extension) const;
    void DeleteEntries();

    FileEntry* FindEntry(uint32_t hash) const { return entries.FindHashed(hash); }
    bool HasEntry(uint32_t hash) const { return entries.FindHashed(hash) != nullptr; }
    bool IgnoresCase() const { return entries.IgnoresCase(); }
    int GetEntryCount() const { return entries.Count(); }
    // Every entry's name, in the set's own order.
    std::vector<std::string> GetEntryNames() const;
    const std::string& GetPath() const { return path; }

private:
    num::NamedSet<FileEntry> entries{true, true};
    util::FileIO file;
    uint32_t fileSize = 0;
    std::string path;
};

} // namespace vfs
