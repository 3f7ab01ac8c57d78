#pragma once
// File objects: a disk file on a C stream and a growable file in memory, behind one interface.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/os/replace_file.h"

namespace util {

// Open flags. Other bits callers pass are kept with the file and change nothing.
enum FileFlags : int {
    FILE_WRITE = 0x02,       // otherwise read
    FILE_BINARY = 0x04,      // byte mode; otherwise text mode
    FILE_TEXT_OUTPUT = 0x08, // WriteString prints the text without a terminating zero
    // With FILE_WRITE: the bytes go to a file made new beside the path (os::FileReplacement), which Close
    // flushes, syncs and renames over the path only when every write succeeded, so the old file stays
    // whole until the new one is. A path that is a symbolic link has the file it leads to replaced, and
    // stays a link; a path that holds anything but a regular file (a folder, a device, a pipe) is refused
    // and left as it is, and so is anything but a leftover temporary file at the temporary name.
    FILE_REPLACE = 0x100,
};

class AbstractFile {
public:
    virtual ~AbstractFile();
    // The base keeps the name and flags.
    virtual bool Open(const std::string& name, int flags);
    // False when a write, the flush or the close of a written file failed.
    virtual bool Close() = 0;
    virtual uint32_t GetSize() = 0;
    virtual bool Write(const void* data, uint32_t length) = 0;
    virtual bool WriteString(const std::string& text) = 0;
    virtual bool Read(void* destination, uint32_t length) = 0;
    virtual void Seek(uint32_t offset) = 0;

    const std::string& GetName() const { return name; }
    int GetFlags() const { return flags; }

protected:
    std::string name;
    int flags = 0;
};

class FileIO : public AbstractFile {
public:
    FileIO() = default;
    ~FileIO() override;
    FileIO(const FileIO&) = delete;
    FileIO& operator=(const FileIO&) = delete;

    bool Open(const std::string& path, int flags) override;
    // A written file reports any failed write, its flush and its close; a replacing one also its sync and
    // rename, and on failure is removed, leaving the old file as it was.
    bool Close() override;
    // Asking for the size also rewinds the file to its start.
    uint32_t GetSize() override;
    bool Write(const void* data, uint32_t length) override;
    bool WriteString(const std::string& text) override;
    bool Read(void* destination, uint32_t length) override;
    void Seek(uint32_t offset) override;

    bool IsOpen() const { return isOpen; }
    // Pushes buffered writes to the operating system (and to disk when sync is set).
    bool Flush(bool sync = false);

    // Whether the path opens for reading.
    static bool Exists(const std::string& path);
    // Replaces the file at path with the bytes (FILE_REPLACE); false, the old file kept, on any failure.
    static bool WriteWhole(const std::string& path, const void* data, uint32_t length);
    // Where a replacing file is written until Close (path being the file it replaces).
    static std::string TemporaryName(const std::string& path) { return path + ".tmp"; }
    // The file the path leads to: where the path's last name is a symbolic link, the end of its links
    // (which need not exist yet), else the path itself. Replacing that file leaves the links in place.
    static std::string ResolveLinks(const std::string& path);

private:
    bool Failed();

    bool isOpen = false;
    // A write, flush or sync failed: a replacing file is then never renamed over its path.
    bool failed = false;
    // The system's reason for the first failure.
    int failure = 0;
    // The file a replacing file is renamed over: the path's links followed.
    std::string replaced;
    // The last Open refused to replace what stands at its path.
    bool refused = false;
    // The replacement a replacing file is written into, until Close.
    std::unique_ptr<os::FileReplacement> replacement;
    std::FILE* stream = nullptr;
};

class MemoryFile : public AbstractFile {
public:
    MemoryFile() = default;
    ~MemoryFile() override;
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Arguments are ignored: the file is always "memory" with flags 16 and 64 KB reserved.
    bool Open(const std::string& name, int flags) override;
    bool Close() override;
    // The position, which is also the number of bytes written.
    uint32_t GetSize() override;
    bool Write(const void* data, uint32_t length) override;
    // The characters without a terminating zero.
    bool WriteString(const std::string& text) override;
    // Bounded by the capacity, not by the bytes written.
    bool Read(void* destination, uint32_t length) override;
    void Seek(uint32_t offset) override;
    virtual bool WriteZeros(uint32_t count);

    void Reserve(uint32_t count);
    // Reads a whole opened file into a buffer of exactly its size; position 0.
    bool LoadFrom(AbstractFile& file);

    bool IsOpen() const { return isOpen; }
    uint32_t GetPosition() const { return position; }
    uint32_t GetCapacity() const { return capacity; }
    const uint8_t* GetBuffer() const { return buffer.get(); }

private:
    bool isOpen = false;
    uint32_t position = 0;
    uint32_t capacity = 0;
    std::unique_ptr<uint8_t[]> buffer;
};

} // namespace util
