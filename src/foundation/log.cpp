/*
 * Collects the pieces of a log entry in one fixed buffer and sends the text to the outputs chosen
 * for its level: the file, two hooks and the debugger. A LogEntry begins the entry when it is
 * built, each << appends to it, and its destructor adds the closing tag and, by default, flushes.
 * Level, buffer and fill count are shared by the whole process, so with thread safety on an entry
 * keeps the mutex from its start to its end.
 */
#include "foundation/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/file_io.h"
#include "platform/os/debug_output.h"

namespace util {

namespace {

// By default only fatal entries also reach the second hook: their bits come to 0x2E, against 0x0E
// for the other levels.
constexpr uint32_t kFatalRouting = LOG_ROUTE_FILE | LOG_ROUTE_HOOK1 | LOG_ROUTE_DEBUGGER | LOG_ROUTE_HOOK2;
constexpr uint32_t kDefaultRouting = LOG_ROUTE_FILE | LOG_ROUTE_HOOK1 | LOG_ROUTE_DEBUGGER;

const char* LevelTag(int level) {
    switch (level) {
    case MSG_FATAL:
        return "  [MSG_FATAL]\n";
    case MSG_ERROR:
        return "  [MSG_ERROR]\n";
    case MSG_WARNING:
        return "  [MSG_WARNING]\n";
    case MSG_INIT:
        return "  [MSG_INIT]\n";
    case MSG_LOAD:
        return "  [MSG_LOAD]\n";
    case MSG_COMMENT:
        return "  [MSG_COMMENT]\n";
    case MSG_SCRIPT:
        return "  [MSG_SCRIPT]\n";
    default:
        return "  [MSG_UNKNOWN]\n";
    }
}

// Locks taken by BeginEntry on this thread, released by the matching EndEntry, so that switching
// thread safety on or off between the two never unlocks a mutex this thread does not hold.
thread_local std::vector<std::recursive_mutex*> heldLocks;

} // namespace

Log& Log::Instance() {
    static Log instance;
    return instance;
}

void Log::ResetForTests() {
    Instance().Reset();
}

Log::Log() : buffer(new char[kBufferSize]()) {
    for (int i = 0; i < kLevels; ++i) {
        routing[i] = i == MSG_FATAL ? kFatalRouting : kDefaultRouting;
    }
}

Log::~Log() {
    Close();
}

void Log::Reset() {
    // Comes first so that text still waiting goes out under the old routing, hooks and file.
    Close();
    std::memset(buffer.get(), 0, kBufferSize);
    used = 0;
    level = MSG_IDLE;
    fileName.clear();
    for (int i = 0; i < kLevels; ++i) {
        routing[i] = i == MSG_FATAL ? kFatalRouting : kDefaultRouting;
    }
    decorated = true;
    flushEachEntry = true;
    firstHook = nullptr;
    secondHook = nullptr;
    echo = false;
}

bool Log::IsOpen() const {
    return file != nullptr && file->IsOpen();
}

void Log::Open(const std::string& path) {
    if (IsOpen()) {
        ELOG(MSG_WARNING) << "Log already open.. why are you trying to open again?";
        return;
    }
    file = std::make_unique<FileIO>();
    file->Open(path, FILE_WRITE | FILE_TEXT_OUTPUT);
    fileName = path;
    if (!file->IsOpen()) {
        // Nothing reaches the file, but whoever reads the other outputs should know why.
        ELOG(MSG_WARNING) << "Unable to open log file " << path;
    }
    ELOG(MSG_INIT) << "--------------------------- SESSION STARTING -------------------------\n";
    // The compiler fills in both macros, so this gives the time the source was compiled.
    ELOG(MSG_INIT) << " Date : " << __DATE__ << ", Time : " << __TIME__;
}

void Log::BeginEntry(int entryLevel, const char* sourceFile, int line) {
    std::recursive_mutex* held = lock.get();
    if (held != nullptr) {
        held->lock();
    }
    // A null is pushed as well, so that each EndEntry pops the slot of its own BeginEntry.
    heldLocks.push_back(held);
    level = entryLevel;
    if (decorated && entryLevel != MSG_SCRIPT) {
        char prefix[256];
        std::snprintf(prefix, sizeof(prefix), "%s(%i)> ", sourceFile != nullptr ? sourceFile : "", line);
        AppendText(prefix);
    }
}

void Log::AppendText(const char* text) {
    if (text == nullptr) {
        return;
    }
    const size_t n = std::strlen(text) + 1;
    // A piece that needs more than 4096 bytes with its zero can never fit and is dropped whole.
    if (n > static_cast<size_t>(kBufferSize)) {
        return;
    }
    // Makes room by sending what is held so far, so a long entry can reach the outputs in several
    // parts.
    if (used + static_cast<int>(n) >= kBufferSize) {
        Flush();
    }
    // Steps back over the old terminator so that the pieces join: after "ab" used is 3, then "cd"
    // is copied to offset 2 and used becomes 5.
    if (used > 0) {
        --used;
    }
    std::memcpy(buffer.get() + used, text, n);
    used += static_cast<int>(n);
}

Log& Log::AppendString(const std::string& text) {
    AppendText(text.c_str());
    return *this;
}

Log& Log::AppendInt(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%i", value);
    AppendText(text);
    return *this;
}

void Log::EndEntry() {
    AppendText(decorated ? LevelTag(level) : " \n");
    if (flushEachEntry) {
        Flush();
    }
    // Only after the flush, which picks the routing by level.
    level = MSG_IDLE;
    if (!heldLocks.empty()) {
        std::recursive_mutex* held = heldLocks.back();
        heldLocks.pop_back();
        if (held != nullptr) {
            held->unlock();
        }
    }
}

void Log::Flush() {
    if (!buffer) {
        return;
    }
    // A count of 1 is just the terminator of an empty text.
    if (used > 1) {
        // Levels outside the table (unknown ones, and idle text) take the routing of errors.
        const uint32_t route = (level >= 0 && level < kLevels) ? routing[level] : routing[MSG_ERROR];
        const char* text = buffer.get();
        if (route & LOG_ROUTE_FILE) {
            WriteToFile();
        }
        if ((route & LOG_ROUTE_HOOK1) && firstHook != nullptr) {
            firstHook(text);
        }
        if (route & LOG_ROUTE_DEBUGGER) {
            os::DebugOutput(text);
            if (echo) {
                std::fputs(text, stdout);
                std::fflush(stdout);
            }
        }
        if ((route & LOG_ROUTE_HOOK2) && secondHook != nullptr) {
            secondHook(text);
        }
    }
    std::memset(buffer.get(), 0, kBufferSize);
    used = 0;
}

void Log::WriteToFile() {
    if (file != nullptr && file->IsOpen()) {
        file->WriteString(buffer.get());
        file->Flush();
    }
}

void Log::Close() {
    // Done while the file is still open, so that pending text reaches it.
    Flush();
    file.reset();
    lock.reset();
}

void Log::SetThreadSafe(bool on) {
    if (on) {
        if (!lock) {
            lock = std::make_unique<std::recursive_mutex>();
        }
    } else {
        lock.reset();
    }
}

// LogEntry

LogEntry::LogEntry(int level, const char* sourceFile, int line) {
    Log::Instance().BeginEntry(level, sourceFile, line);
}

// ELOG makes a temporary that lives to the end of the full expression, so a whole chain of <<
// forms one entry.
LogEntry::~LogEntry() {
    Log::Instance().EndEntry();
}

LogEntry& LogEntry::operator<<(const char* text) {
    Log::Instance().AppendText(text != nullptr ? text : "(null)");
    return *this;
}

LogEntry& LogEntry::operator<<(const std::string& text) {
    Log::Instance().AppendString(text);
    return *this;
}

LogEntry& LogEntry::operator<<(int value) {
    Log::Instance().AppendInt(value);
    return *this;
}

LogEntry& LogEntry::operator<<(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    Log::Instance().AppendText(text);
    return *this;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so the first pass gets a copy and the second pass the
    // original.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        // One byte more for the zero that vsnprintf writes, cut off again below: "hello" needs 6
        // bytes and ends as 5. A negative length, which means the formatting failed, leaves the
        // text empty.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

} // namespace util
