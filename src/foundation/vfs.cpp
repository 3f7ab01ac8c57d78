/*
 * Looks files up by a hashed short key in the mounted archives, in mount order, and falls back to
 * the disk when none delivers the entry. Either way the caller's FileData receives the bytes. It
 * owns them through storage or merely points at borrowed ones, and readers go through data in both
 * cases. The path functions at the end work on the text alone.
 */
#include "foundation/vfs.h"

#include <cctype>
#include <cstring>
#include <new>

#include "foundation/archive.h"
#include "foundation/file_io.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "platform/os/paths.h"

namespace vfs {

// FileData

FileData::FileData(FileData&& other) noexcept
    : name(std::move(other.name)), size(other.size), data(other.data), position(other.position),
      ownsData(other.ownsData), storage(std::move(other.storage)) {
    // Moving the unique_ptr empties only storage; data is a plain pointer and would go on pointing
    // at a buffer that now belongs to the new object.
    other.size = 0;
    other.data = nullptr;
    other.position = 0;
    other.ownsData = true;
}

FileData& FileData::operator=(FileData&& other) noexcept {
    if (this != &other) {
        name = std::move(other.name);
        size = other.size;
        data = other.data;
        position = other.position;
        ownsData = other.ownsData;
        storage = std::move(other.storage);
        other.size = 0;
        other.data = nullptr;
        other.position = 0;
        other.ownsData = true;
    }
    return *this;
}

bool FileData::Read(void* destination, uint32_t length) {
    // position stays at or below size, so this subtraction can't wrap, whereas position + length
    // could. With size 10 and position 8, a length of 3 fails and leaves position at 10.
    if (length > size - position) {
        position = size;
        return false;
    }
    // A read of zero bytes succeeds even with a null destination or no data.
    if (length > 0) {
        if (destination == nullptr || data == nullptr) {
            return false;
        }
        std::memcpy(destination, data + position, length);
        position += length;
    }
    return true;
}

void FileData::Clear() {
    FreeData();
    name.clear();
}

// Borrowed bytes are only forgotten here: storage is empty while data points at them, so the reset
// frees nothing.
void FileData::FreeData() {
    storage.reset();
    data = nullptr;
    size = 0;
    position = 0;
    ownsData = true;
}

// The old contents are freed before the copy, so bytes must not point into this object's own
// buffer. If the allocation fails, the object stays empty and keeps its name.
void FileData::Assign(const void* bytes, uint32_t byteCount) {
    FreeData();
    // The sum is made in 64 bits because 0xFFFFFFFF + 1 would wrap to 0 in 32. The closing ()
    // zeroes the buffer, which provides the zero byte at the end, and the whole contents when
    // bytes is null.
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[uint64_t(byteCount) + 1]());
    if (!copy) {
        return;
    }
    if (byteCount > 0 && bytes != nullptr) {
        std::memcpy(copy.get(), bytes, byteCount);
    }
    storage = std::move(copy);
    data = storage.get();
    size = byteCount;
}

void FileData::Adopt(std::unique_ptr<uint8_t[]> bytes, uint32_t byteCount) {
    FreeData();
    storage = std::move(bytes);
    data = storage.get();
    // A null buffer gets size 0 whatever count came with it, so size doesn't promise bytes that
    // data can't supply.
    size = data != nullptr ? byteCount : 0;
}

void FileData::Borrow(const uint8_t* bytes, uint32_t byteCount) {
    FreeData();
    data = bytes;
    size = bytes != nullptr ? byteCount : 0;
    ownsData = false;
}

// VFS

VFS::VFS() = default;

// Defined here because destroying the unique_ptrs needs the full Archive type, which the header
// only declares.
VFS::~VFS() = default;

VFS& VFS::Instance() {
    static VFS instance;
    return instance;
}

void VFS::ResetForTests() {
    Instance().archives.clear();
}

Archive* VFS::Mount(const std::string& archivePath) {
    auto archive = std::make_unique<Archive>();
    if (!archive->Load(archivePath)) {
        return nullptr;
    }
    archives.push_back(std::move(archive));
    // The vector holds pointers to the archives, so the returned address stays valid when later
    // mounts make it grow. It ends with the VFS or with ResetForTests.
    return archives.back().get();
}

bool VFS::ReadFile(const std::string& path, FileData& out) {
    if (path.empty()) {
        return false;
    }
    std::string lower(path);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Capitals are reported, but the lookup still goes on with the lower-cased name.
    if (lower != path) {
        ELOG(MSG_ERROR)
            << "Case sensitivity error! The filename you're using is case sensitive. Use lowercase "
               "only! : "
            << path;
    }
    std::string key = lower;
    NormalizePath(key);
    // Only the last folder and the file name reach the hash: "Data/Rooms/Hall/Door.png" is looked
    // up as "hall/door.png". Two paths that agree in those two parts therefore share one key.
    const uint32_t hash = util::HashName(key, true);
    for (const auto& archive : archives) {
        if (archive->ReadFile(hash, out)) {
            out.SetName(key);
            return true;
        }
    }
    // The disk gets the path as the caller wrote it, since the short key has lost the leading
    // folders. The name kept in out differs accordingly: the key after an archive read, the full
    // path after a disk read.
    return ReadDiskFile(path, out, 0);
}

bool VFS::ReadDiskFile(const std::string& path, FileData& out, int flags) {
    const int openFlags = flags == 0 ? 165 : (flags | 0x85);
    util::FileIO file;
    if (!file.Open(path, openFlags)) {
        // Data names were written for a file system that ignores case and reads '\' as a separator.
        std::string resolved;
        if (!os::FindPathNoCase(path, resolved) || !file.Open(resolved, openFlags)) {
            return false;
        }
    }
    const uint32_t size = file.GetSize();
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[uint64_t(size) + 1]());
    if (!bytes) {
        ELOG(MSG_ERROR) << "Unable to read file " << path;
        return false;
    }
    if (!file.Read(bytes.get(), size)) {
        ELOG(MSG_ERROR) << "Unable to read file " << path;
        return false;
    }
    // out is first changed here, so the failure returns above leave its earlier contents in place.
    out.Adopt(std::move(bytes), size);
    out.SetName(path);
    return true;
}

bool VFS::Exists(const std::string& path) {
    std::string key = path;
    NormalizePath(key);
    for (const auto& archive : archives) {
        // The key is hashed anew for each archive because each one says for itself whether case is
        // ignored.
        if (archive->HasEntry(util::HashName(key, archive->IgnoresCase()))) {
            return true;
        }
    }
    if (util::FileIO::Exists(path)) {
        return true;
    }
    std::string resolved;
    return os::FindPathNoCase(path, resolved) && util::FileIO::Exists(resolved);
}

int VFS::ListFiles(std::vector<std::string>& out, const std::string& folder, const std::string& extension) {
    int count = 0;
    for (const auto& archive : archives) {
        count += archive->ListFiles(out, folder, extension);
    }
    return count;
}

// "a\b\c.txt" becomes "b/c.txt", and a bare "c.txt" stays as it is. Applying it a second time
// changes nothing.
void VFS::NormalizePath(std::string& path) {
    const size_t last = path.find_last_of("/\\");
    if (last == std::string::npos) {
        return;
    }
    const std::string fileName = path.substr(last + 1);
    const std::string before = path.substr(0, last);
    const size_t folderStart = before.find_last_of("/\\");
    const std::string folder = folderStart == std::string::npos ? before : before.substr(folderStart + 1);
    path = folder + "/" + fileName;
}

// Path functions

namespace {

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

std::string GetExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return "";
    }
    // "image.JPEG" gives "jpe", so comparisons with longer extensions can't match.
    return LowerAscii(path.substr(dot + 1, 3));
}

std::string StripExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return "";
    }
    return LowerAscii(path.substr(0, dot));
}

std::string GetBaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A '.' in a folder name doesn't count: in "v1.2/readme" the last dot lies before start, and
    // the result is "readme".
    if (dot == std::string::npos || dot < start) {
        return path.substr(start);
    }
    return path.substr(start, dot - start);
}

std::string GetFolder(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) {
        return "./";
    }
    return path.substr(0, slash);
}

std::string GetFileName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) {
        return path;
    }
    return path.substr(slash + 1);
}

} // namespace vfs
