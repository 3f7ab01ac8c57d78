#pragma once
// The virtual file system: files come from the mounted data archives first, from the disk otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vfs {

class Archive;

// A file read into memory, with a read position.
class FileData {
public:
    FileData() = default;
    ~FileData() = default;
    FileData(const FileData&) = delete;
    FileData& operator=(const FileData&) = delete;
    FileData(FileData&& other) noexcept;
    FileData& operator=(FileData&& other) noexcept;

    // False, with the position moved to the end and nothing copied, when fewer bytes remain.
    bool Read(void* destination, uint32_t length);
    // Frees owned data; size 0; name emptied.
    void Clear();
    // Frees owned data; size, data and position 0; the name stays.
    void FreeData();

    // Takes size bytes; a zero byte is kept after them so text parsers may read up to it.
    void Assign(const void* bytes, uint32_t size);
    void Adopt(std::unique_ptr<uint8_t[]> bytes, uint32_t size);
    // Refers to bytes it does not own; they must outlive it (or the next FreeData).
    void Borrow(const uint8_t* bytes, uint32_t size);

    const std::string& GetName() const { return name; }
    void SetName(const std::string& newName) { name = newName; }
    uint32_t GetSize() const { return size; }
    const uint8_t* GetData() const { return data; }
    std::string_view GetText() const {
        return std::string_view(reinterpret_cast<const char*>(data), data ? size : 0);
    }
    uint32_t GetPosition() const { return position; }
    // Clamped to the size.
    void SetPosition(uint32_t newPosition) { position = newPosition < size ? newPosition : size; }
    uint32_t Remaining() const { return size - position; }
    bool OwnsData() const { return ownsData; }

private:
    std::string name;
    uint32_t size = 0;
    const uint8_t* data = nullptr;
    uint32_t position = 0;
    bool ownsData = true;
    std::unique_ptr<uint8_t[]> storage;
};

class VFS {
public:
    static VFS& Instance();
    // Tests only: unmounts every archive.
    static void ResetForTests();

    ~VFS();

    // The archive, kept after those mounted before it, or null when it does not load.
    Archive* Mount(const std::string& archivePath);
    bool ReadFile(const std::string& path, FileData& out);
    // Bypasses the archives.
    bool ReadDiskFile(const std::string& path, FileData& out, int flags = 0);
    bool Exists(const std::string& path);
    // Names in the archives only; returns how many were added.
    int ListFiles(std::vector<std::string>& out, const std::string& folder, const std::string& extension);
    // The archive key: the last folder and the file name joined by '/'.
    static void NormalizePath(std::string& path);

    int GetArchiveCount() const { return static_cast<int>(archives.size()); }

private:
    VFS();

    std::vector<std::unique_ptr<Archive>> archives;
};

// Up to three characters after the last '.', lower-cased.
std::string GetExtension(const std::string& path);
// The text before the last '.', lower-cased; "" without '.'.
std::string StripExtension(const std::string& path);
// Between the last separator and the last '.'.
std::string GetBaseName(const std::string& path);
// Before the last separator; "./" without one.
std::string GetFolder(const std::string& path);
// After the last separator.
std::string GetFileName(const std::string& path);

} // namespace vfs
