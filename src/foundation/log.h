#pragma once
// The process-wide engine log: one entry is BeginEntry, one or more appends, EndEntry.
// Write entries through ELOG, which records the source file and line:
//     ELOG(MSG_ERROR) << "Unable to load " << name;
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace util {

class FileIO;

// Levels are plain ints; the log writes "  [MSG_UNKNOWN]" for any value outside 0..6.
enum LogLevel : int {
    MSG_FATAL = 0,
    MSG_ERROR = 1,
    MSG_WARNING = 2,
    MSG_INIT = 3,
    MSG_LOAD = 4,
    MSG_COMMENT = 5,
    MSG_SCRIPT = 6,
    MSG_IDLE = 8,
};

// Routing bits, one set per level 0..6.
enum LogRoute : uint32_t {
    LOG_ROUTE_FILE = 0x02,
    LOG_ROUTE_HOOK1 = 0x04,
    LOG_ROUTE_DEBUGGER = 0x08,
    LOG_ROUTE_HOOK2 = 0x20,
};

using LogTextHook = void (*)(const char* text);

class Log {
public:
    static constexpr int kBufferSize = 4096;
    static constexpr int kLevels = 7;

    static Log& Instance();
    // Tests only: closes the file and puts every field back to its default.
    static void ResetForTests();

    ~Log();

    void Open(const std::string& path);
    void BeginEntry(int level, const char* sourceFile, int line);
    void AppendText(const char* text);
    Log& AppendString(const std::string& text);
    Log& AppendInt(int value);
    void EndEntry();
    void Flush();
    void WriteToFile();
    void Close();
    void SetThreadSafe(bool on);

    const std::string& GetFileName() const { return fileName; }
    int GetLevel() const { return level; }
    // Bytes held, counting the terminating zero of the text in the buffer.
    int GetUsed() const { return used; }
    const char* GetBuffer() const { return buffer.get(); }
    bool IsOpen() const;

    // Set directly by their users.
    uint32_t routing[kLevels];
    bool decorated = true;
    bool flushEachEntry = true;
    LogTextHook firstHook = nullptr;
    LogTextHook secondHook = nullptr;
    bool echo = false;

private:
    Log();
    void Reset();

    std::unique_ptr<FileIO> file;
    int level = MSG_IDLE;
    std::unique_ptr<char[]> buffer;
    int used = 0;
    std::string fileName;
    std::unique_ptr<std::recursive_mutex> lock;
};

// One log entry, ended when the object goes out of scope.
class LogEntry {
public:
    LogEntry(int level, const char* sourceFile, int line);
    ~LogEntry();
    LogEntry(const LogEntry&) = delete;
    LogEntry& operator=(const LogEntry&) = delete;

    LogEntry& operator<<(const char* text);
    LogEntry& operator<<(const std::string& text);
    LogEntry& operator<<(int value);
    LogEntry& operator<<(unsigned value);
    LogEntry& operator<<(std::wstring_view text) = delete; // convert with util::ToNarrow
};

// printf-style formatting into a std::string, for numbers the log pieces do not format.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace util

#define ELOG(level) ::util::LogEntry(::util::level, __FILE__, __LINE__)
#define ELOG_LEVEL(levelValue) ::util::LogEntry((levelValue), __FILE__, __LINE__)
