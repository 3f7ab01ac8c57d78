/*
 * Reads and writes files on disk through a C stream, and in memory through a growing buffer,
 * behind one interface. On disk, a failed write is remembered and decides what Close does: a
 * replacing file is renamed over its target only if nothing failed, otherwise it is discarded. In
 * memory, one position serves reading and writing and doubles as the size, while the zero-filled
 * capacity bounds reads. LoadFrom joins the two by copying a whole opened file into a memory
 * buffer.
 */
#include "foundation/file_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/log.h"
#include "platform/os/replace_file.h"

namespace util {

AbstractFile::~AbstractFile() = default;

// FileIO::Close reads these flags back to decide on flushing, syncing and renaming, so a derived
// Open has to record them here before it puts a stream in place.
bool AbstractFile::Open(const std::string& fileName, int fileFlags) {
    name = fileName;
    flags = fileFlags;
    return true;
}

// FileIO

FileIO::~FileIO() {
    // This also completes a pending replacement, but its result is lost; a caller that needs to
    // know whether the file was written calls Close itself.
    Close();
}

bool FileIO::Open(const std::string& path, int fileFlags) {
    // The previous file has to be finished under its own name and flags, which the next line
    // overwrites.
    Close();
    AbstractFile::Open(path, fileFlags);
    failed = false;
    failure = 0;
    refused = false;
    const bool writing = (fileFlags & FILE_WRITE) != 0;
    std::string mode = writing ? "w" : "r";
    if (fileFlags & FILE_BINARY) {
        mode += "b";
    }
    const bool replacing = writing && (fileFlags & FILE_REPLACE) != 0;
    if (replacing) {
        replaced = ResolveLinks(path);
        // Renamed over, a device or a pipe would become a plain file, and a folder cannot be.
        if (os::InspectEntry(replaced) == os::EntryKind::kOther) {
            ELOG(MSG_ERROR) << "Unable to write " << path
                            << ": it is not a regular file, and is left as it is";
            isOpen = false;
            refused = true;
            return false;
        }
        replacement = std::make_unique<os::FileReplacement>();
        const bool begun = replacement->Begin(replaced, TemporaryName(replaced));
        for (const std::string& passed : replacement->GetPassed()) {
            ELOG(MSG_ERROR) << "Something else stands at " << passed
                            << ", where the file is written first, and is left as it is";
        }
        if (!begun) {
            // The error is copied out first, because the object holding it is destroyed on the
            // next line.
            failure = replacement->GetError();
            replacement.reset();
            isOpen = false;
            return false;
        }
        stream = fdopen(replacement->Descriptor(), mode.c_str());
        if (stream == nullptr) {
            // Saved before the reset, whose cleanup may make system calls that change errno.
            failure = errno;
            replacement.reset();
            isOpen = false;
            return false;
        }
        // Done only after fdopen succeeds: from then on the stream owns the descriptor, and fclose
        // closes it.
        replacement->Release();
        isOpen = true;
        return true;
    }
    // Without FILE_REPLACE, opening for writing empties an existing file at once.
    stream = std::fopen(path.c_str(), mode.c_str());
    struct stat info;
    if (stream != nullptr && fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
        // A folder is not a file, as on the system the data was made for.
        std::fclose(stream);
        stream = nullptr;
    }
    isOpen = stream != nullptr;
    return isOpen;
}

std::string FileIO::ResolveLinks(const std::string& path) {
    // As many links as the system itself follows; a longer chain (or a loop) ends on a link, which the
    // caller finds is not a regular file.
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), target, sizeof target);
        // readlink adds no terminating zero and cuts long targets silently, so a result that fills
        // the buffer may be incomplete and is not followed.
        if (length <= 0 || size_t(length) >= sizeof target) {
            break;
        }
        std::string next(target, size_t(length));
        // A relative link is read from the folder that holds it.
        const size_t slash = current.find_last_of('/');
        // For example, "/data/current" linking to "v2/main" becomes "/data/v2/main". If the
        // current path has no slash, the target is used as read.
        if (next.front() != '/' && slash != std::string::npos) {
            next = current.substr(0, slash + 1) + next;
        }
        current = std::move(next);
    }
    return current;
}

// Runs flush, sync, fclose and rename in that order, syncing and renaming only while nothing has
// failed. The stream is closed in either case, and the first error found is the one logged.
bool FileIO::Close() {
    if (stream == nullptr) {
        // Closing a file that is not open succeeds, so a second Close returns true even if the
        // first one failed.
        isOpen = false;
        return true;
    }
    const bool writing = (flags & FILE_WRITE) != 0;
    const bool replacing = writing && (flags & FILE_REPLACE) != 0;
    bool ok = !failed;
    int error = failure;
    if (writing && std::fflush(stream) != 0) {
        error = error != 0 ? error : errno;
        ok = false;
    }
    // The bytes must reach the disk before the rename; otherwise a crash could leave the new name
    // on a file with missing contents.
    if (ok && replacing && fsync(fileno(stream)) != 0) {
        error = errno;
        ok = false;
    }
    // A full disk may show only here, when the last buffered bytes go out.
    if (std::fclose(stream) != 0 && ok) {
        error = errno;
        ok = false;
    }
    stream = nullptr;
    isOpen = false;
    if (!replacing || !replacement) {
        return ok;
    }
    // Moved into a local so that the member is empty again and the replacement is destroyed on
    // whichever return is taken.
    const std::unique_ptr<os::FileReplacement> done = std::move(replacement);
    if (!ok) {
        done->Discard();
    } else if (!done->Finish()) {
        error = done->GetError();
        // After the rename the new file already stands at the path, so the message below about
        // keeping the old file would be untrue. The result is still false, as the rename may not
        // survive a crash.
        if (done->IsRenamed()) {
            ELOG(MSG_ERROR) << "Unable to sync the folder of " << name << ": " << std::strerror(error);
            return false;
        }
        ok = false;
    }
    if (!ok) {
        ELOG(MSG_ERROR) << "Unable to write " << name << (error != 0 ? ": " : "")
                        << (error != 0 ? std::strerror(error) : "") << "; the old file is kept";
        return false;
    }
    return true;
}

// Returns false in every case, so that callers can end a test with "|| Failed()". It must directly
// follow the failing call, before anything else changes errno. The mark stays until the next Open,
// so later successful writes do not clear it.
bool FileIO::Failed() {
    if (!failed)
        failure = errno;
    failed = true;
    return false;
}

uint32_t FileIO::GetSize() {
    if (!isOpen) {
        return 0;
    }
    if (fseeko(stream, 0, SEEK_END) != 0) {
        return 0;
    }
    const off_t end = ftello(stream);
    fseeko(stream, 0, SEEK_SET);
    if (end < 0) {
        return 0;
    }
    // Files are addressed with 32-bit sizes; anything larger is treated as its first 4 GB.
    return static_cast<uint32_t>(std::min<off_t>(end, UINT32_MAX));
}

bool FileIO::Write(const void* data, uint32_t length) {
    if (!isOpen) {
        return false;
    }
    // fwrite returns 0 for a zero length, which would otherwise be taken for a failure.
    if (length == 0) {
        return true;
    }
    // The data is passed as one item, so a partial write counts as failed. Null data with a length
    // is marked as a failure too, and Close will then report it.
    return (data != nullptr && std::fwrite(data, length, 1, stream) == 1) || Failed();
}

bool FileIO::WriteString(const std::string& text) {
    if (!isOpen) {
        return false;
    }
    if (flags & FILE_TEXT_OUTPUT) {
        return std::fprintf(stream, "%s", text.c_str()) >= 0 || Failed();
    }
    // The added byte is the terminating zero: "abc" takes four bytes. Zeros inside the text are
    // written here, while the print above stops at the first one.
    return std::fwrite(text.c_str(), text.size() + 1, 1, stream) == 1 || Failed();
}

bool FileIO::Read(void* destination, uint32_t length) {
    if (!isOpen) {
        return false;
    }
    if (length == 0) {
        return true;
    }
    // A short read returns false but may have filled part of the destination and moved the
    // position. It does not mark the file as failed.
    return destination != nullptr && std::fread(destination, length, 1, stream) == 1;
}

void FileIO::Seek(uint32_t offset) {
    if (isOpen) {
        fseeko(stream, static_cast<off_t>(offset), SEEK_SET);
    }
}

bool FileIO::Flush(bool sync) {
    if (!isOpen) {
        return false;
    }
    if (std::fflush(stream) != 0) {
        return Failed();
    }
    return !sync || fsync(fileno(stream)) == 0 || Failed();
}

bool FileIO::Exists(const std::string& path) {
    FileIO file;
    // The value 5 includes FILE_BINARY but not FILE_WRITE, so the path is opened with "rb" and
    // nothing is created. A file that may not be read, or a folder, therefore counts as not
    // existing.
    const bool opened = file.Open(path, 5);
    file.Close();
    return opened;
}

bool FileIO::WriteWhole(const std::string& path, const void* data, uint32_t length) {
    FileIO file;
    if (!file.Open(path, FILE_WRITE | FILE_BINARY | FILE_REPLACE)) {
        // A path refused is named by Open.
        if (!file.refused) {
            ELOG(MSG_ERROR) << "Unable to create " << TemporaryName(file.replaced) << ": "
                            << std::strerror(file.failure);
        }
        return false;
    }
    // The result can be ignored because a failure is remembered, and Close returns it after
    // discarding the new file.
    file.Write(data, length);
    return file.Close();
}

// MemoryFile

MemoryFile::~MemoryFile() = default;

bool MemoryFile::Open(const std::string&, int) {
    AbstractFile::Open("memory", 16);
    Reserve(65536);
    // Reserve returns nothing, so a missing buffer is the sign that the first allocation failed.
    isOpen = buffer != nullptr;
    return isOpen;
}

bool MemoryFile::Close() {
    buffer.reset();
    capacity = 0;
    isOpen = false;
    return true;
}

uint32_t MemoryFile::GetSize() {
    return position;
}

bool MemoryFile::Write(const void* data, uint32_t length) {
    if (!isOpen || !buffer) {
        return false;
    }
    if (length == 0) {
        return true;
    }
    if (data == nullptr) {
        return false;
    }
    // Added in 64 bits, since the sum of two 32-bit values could wrap and pass the capacity test.
    const uint64_t end = uint64_t(position) + length;
    // Growing already at equality keeps the position below the capacity after a write. At position
    // 65500 of 65536, writing 100 bytes ends at 65600, so the capacity becomes (65536 + 100) * 3 /
    // 2 = 98454.
    if (end >= capacity) {
        const uint64_t grown = (uint64_t(capacity) + length) * 3 / 2;
        if (grown > UINT32_MAX || grown <= end) {
            return false;
        }
        Reserve(static_cast<uint32_t>(grown));
        // A failed Reserve keeps the old buffer, so only the unchanged capacity shows it; copying
        // now would run past the end.
        if (!buffer || capacity != grown) {
            return false;
        }
    }
    std::memcpy(buffer.get() + position, data, length);
    position += length;
    return true;
}

bool MemoryFile::WriteString(const std::string& text) {
    return Write(text.data(), static_cast<uint32_t>(text.size()));
}

bool MemoryFile::Read(void* destination, uint32_t length) {
    // A closed file has no buffer to read from; a loaded one reads without being opened.
    if (!buffer) {
        return false;
    }
    // Reading right up to the capacity is allowed and leaves the position equal to it; the next
    // write of any length then grows the buffer first.
    if (uint64_t(position) + length > capacity) {
        return false;
    }
    if (length == 0) {
        return true;
    }
    if (destination == nullptr) {
        return false;
    }
    std::memcpy(destination, buffer.get() + position, length);
    position += length;
    return true;
}

void MemoryFile::Seek(uint32_t offset) {
    if (offset < capacity) {
        position = offset;
    } else {
        // Seeking never extends the file: with a capacity of 100, an offset of 500 lands on 99.
        position = capacity > 0 ? capacity - 1 : 0;
    }
}

bool MemoryFile::WriteZeros(uint32_t count) {
    if (!isOpen || !buffer) {
        return false;
    }
    // The buffer past the position is always zero-filled, but a Seek may have moved back over data.
    const uint8_t zeros[256] = {};
    while (count > 0) {
        const uint32_t chunk = std::min<uint32_t>(count, sizeof(zeros));
        // Going through Write gives growth and position handling: 600 zeros go out as 256, 256 and
        // 88. If a later chunk fails, the earlier ones stay written.
        if (!Write(zeros, chunk)) {
            return false;
        }
        count -= chunk;
    }
    return true;
}

// Replaces the buffer with one of exactly count bytes, which may also shrink it and cut the
// contents. If the allocation fails, the old buffer, capacity and position remain. A count of 0
// still allocates one byte, so that the buffer is not null.
void MemoryFile::Reserve(uint32_t count) {
    std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[count > 0 ? count : 1]);
    if (!grown) {
        ELOG(MSG_ERROR) << "Unable to reserve memory file bytes: " << count;
        return;
    }
    // What is not copied over is zeroed, so reads past the written bytes never see stale heap.
    const uint32_t kept = buffer ? std::min(count, capacity) : 0;
    if (kept > 0) {
        std::memcpy(grown.get(), buffer.get(), kept);
    }
    std::memset(grown.get() + kept, 0, (count > 0 ? count : 1) - kept);
    buffer = std::move(grown);
    capacity = count;
    if (position >= count) {
        position = count > 0 ? count - 1 : 0;
    }
}

bool MemoryFile::LoadFrom(AbstractFile& file) {
    // For a FileIO this also rewinds to the start, so the Read below covers the whole file. An
    // unopened one gives size 0 as an empty file does, but its Read fails, which tells the two
    // apart.
    const uint32_t size = file.GetSize();
    // The old contents go before the load is known to work, so a failure leaves no buffer. isOpen
    // is not touched: a loaded file can be read at once, but written only if it was already open.
    buffer.reset();
    capacity = 0;
    position = 0;
    std::unique_ptr<uint8_t[]> contents(new (std::nothrow) uint8_t[size > 0 ? size : 1]());
    if (contents && file.Read(contents.get(), size)) {
        buffer = std::move(contents);
        capacity = size;
        return true;
    }
    ELOG(MSG_ERROR) << "Unable to cache data!";
    return false;
}

} // namespace util
