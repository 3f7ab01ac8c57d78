#pragma once
// The process's crash hook: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT it writes a dump file (signal,
// registers, backtrace, loaded-module map) and hands the rest of the report to a separate reporter
// program. The handler itself only makes async-signal-safe calls; everything that asks, logs or mails
// runs in the reporter.
#include <csignal>
#include <string>
#include <vector>

namespace platform::crash {

struct HandlerConfig {
    bool writeDump = true;
    std::string dumpFolder; // with a trailing '/'
    std::string fileName;   // without ".dmp"; a taken name gets a number appended
    std::string appName;    // shown in the dump's header
    std::string version;
    // Program started after the dump, with reporterArgs, then the dump path ("" when none was written)
    // and the signal number. Its exit status 1 ends the crashed process quietly; anything else lets the
    // system's crash handling (core dump) go on. Empty: no reporter.
    std::string reporterPath;
    std::vector<std::string> reporterArgs;
};

// Installs the hook on an alternate signal stack of the calling thread. Replaces an earlier install.
bool Install(const HandlerConfig& config);
// Puts the previous handlers back (tests).
void Uninstall();
bool IsInstalled();
// Changes one of the reporter's arguments after the install (e.g. once the log file is known).
void SetReporterArgument(size_t index, const std::string& value);

// $TMPDIR, else "/tmp", with a trailing '/'.
std::string TempFolder();
// The path of the running program, "" when unknown.
std::string SelfExecutable();

// --- async-signal-safe pieces, public for tests ---

// open(O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600): refuses an existing file and any
// planted link. -1 on failure.
int CreateDumpFile(const char* path);
// Tries folder + name + ".dmp", then folder + name + " (2).dmp" ... (9); the chosen path goes to pathOut
// (size bytes). -1 when every name is taken.
int CreateDumpFileIn(const char* folder, const char* name, char* pathOut, size_t size);
// Writes the report's sections to fd. context is the ucontext_t of the signal, or null.
void WriteDump(int fd, int signal, const siginfo_t* info, const void* context, const char* appName,
               const char* version);

} // namespace platform::crash
