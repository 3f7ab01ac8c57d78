/*
 * Catches fatal signals on Linux, writes a plain-text crash report, and can hand that report to a
 * separate reporter program before the process ends. Install copies the configuration into one
 * static State, prepares the reporter's argument vector and an alternate stack, and hooks the
 * signals; Uninstall puts the earlier handlers back. On a signal, OnCrash claims the crash for one
 * thread, creates and fills the dump, runs the reporter and waits for it, then exits or re-raises
 * with the default action. The crash path works from that prepared state and writes straight to
 * file descriptors, because the heap and its locks may be broken by then.
 */
#include "platform/crash/crash_handler.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

namespace platform::crash {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kPathSize = 4096;
constexpr size_t kTextSize = 512;
constexpr size_t kArgSize = 2048;
constexpr int kMaxArgs = 12;
constexpr size_t kAltStackSize = 128 * 1024;

// Everything the handler reads lives here, filled at install: no allocation and no std::string inside
// the handler.
struct State {
    bool writeDump = false;
    char folder[kPathSize] = {};
    char name[kPathSize] = {};
    char app[kTextSize] = {};
    char version[kTextSize] = {};
    char reporter[kPathSize] = {};
    char args[kMaxArgs][kArgSize] = {};
    int argCount = 0;
    char dumpPath[kPathSize] = {};
    char signalText[16] = {};
    // Room for the reporter path, up to 12 arguments, the dump path, the signal text and the
    // closing null: 1 + 12 + 1 + 1 + 1 = 16 slots.
    char* argv[kMaxArgs + 4] = {};
};

State state;
bool installed = false;
// Earlier handlers, held at the same index as their signal in kSignals.
struct sigaction previous[kSignalCount];
stack_t previousStack;
// A stack overflow leaves no room to run a handler on the thread's own stack, so the handler gets
// this one.
alignas(16) char altStack[kAltStackSize];
// Kernel id of the thread that owns the crash; 0 means unclaimed, which no real thread id can
// equal.
std::atomic<long> handlingThread{0};

// Cuts text that is too long and always terminates it. The size must be at least 1, since size - 1
// would wrap at 0.
void CopyText(char* out, size_t size, const std::string& text) {
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

long CurrentThread() {
    return static_cast<long>(syscall(SYS_gettid));
}

// --- async-signal-safe output ---

void WriteAll(int fd, const char* data, size_t size) {
    // write may accept only part of the data, so the loop advances by what was taken. An error
    // other than an interruption drops the rest, as the handler has nowhere to report it.
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void WriteText(int fd, const char* text) {
    WriteAll(fd, text, std::strlen(text));
}

// Decimal into out (at least 24 bytes).
void FormatDecimal(char* out, long long value) {
    char digits[24];
    int n = 0;
    // Negating in unsigned arithmetic keeps the lowest long long valid, where a signed negation
    // would overflow.
    unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    // Runs at least once so that 0 gives "0". Digits come out lowest first: 139 is stored as 9, 3,
    // 1 and reversed below.
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    int pos = 0;
    if (value < 0)
        out[pos++] = '-';
    while (n > 0)
        out[pos++] = digits[--n];
    out[pos] = '\0';
}

void WriteDecimal(int fd, long long value) {
    char text[24];
    FormatDecimal(text, value);
    WriteText(fd, text);
}

// Always prints 16 digits, highest nibble first: the shift goes 60, 56, down to 0, so 0x1f becomes
// 0x000000000000001f. The buffer holds 2 + 16 characters and the terminator.
void WriteHex(int fd, unsigned long long value) {
    char text[19] = "0x";
    for (int i = 0; i < 16; ++i)
        text[2 + i] = "0123456789abcdef"[(value >> (60 - 4 * i)) & 0xF];
    text[18] = '\0';
    WriteText(fd, text);
}

void WriteRegister(int fd, const char* name, unsigned long long value) {
    WriteText(fd, name);
    WriteText(fd, " ");
    WriteHex(fd, value);
    WriteText(fd, "\n");
}

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void WriteRegisters(int fd, const void* context) {
    WriteText(fd, "\n[Registers]\n");
    if (context == nullptr) {
        WriteText(fd, "(none)\n");
        return;
    }
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    // The order must match the gregs indices of ucontext, because names are paired with values by
    // position alone.
    static const char* const names[] = {"r8",  "r9",  "r10",    "r11", "r12",    "r13",     "r14", "r15",
                                        "rdi", "rsi", "rbp",    "rbx", "rdx",    "rax",     "rcx", "rsp",
                                        "rip", "efl", "csgsfs", "err", "trapno", "oldmask", "cr2"};
    for (int i = 0; i < NGREG && i < static_cast<int>(sizeof(names) / sizeof(names[0])); ++i)
        WriteRegister(fd, names[i], static_cast<unsigned long long>(uc->uc_mcontext.gregs[i]));
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i) {
        char name[8] = "x";
        // i stops at 30, so the longest name, "x30", takes four of the eight bytes.
        FormatDecimal(name + 1, i);
        WriteRegister(fd, name, uc->uc_mcontext.regs[i]);
    }
    WriteRegister(fd, "sp", uc->uc_mcontext.sp);
    WriteRegister(fd, "pc", uc->uc_mcontext.pc);
    WriteRegister(fd, "pstate", uc->uc_mcontext.pstate);
#else
    (void)uc;
    WriteText(fd, "(not recorded on this processor)\n");
#endif
}

void WriteModules(int fd) {
    WriteText(fd, "\n[Modules]\n");
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) {
        WriteText(fd, "(unavailable)\n");
        return;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(maps, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        WriteAll(fd, buffer, static_cast<size_t>(n));
    }
    close(maps);
}

// Back to the system's handling: the default action runs once the handler returns (the signal is
// blocked while it runs), which ends the process and leaves a core where the system keeps one.
void ResetAndRaise(int signal) {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

pid_t ForkFromHandler() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Unlike fork, runs no atfork handlers, which may take locks the crashed thread holds.
    return _Fork();
#else
    return fork();
#endif
}

// 1 when the reporter asks for a quiet end, 0 otherwise.
int RunReporter(int signal) {
    // Filled in before the fork, because argv already points at this buffer and the child inherits
    // it.
    FormatDecimal(state.signalText, signal);
    const pid_t pid = ForkFromHandler();
    if (pid < 0)
        return 0;
    if (pid == 0) {
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        for (int s : kSignals)
            sigaction(s, &action, nullptr);
        // The child starts with the handler's blocked signals, and execve keeps that mask, so it
        // is cleared here. The default actions go in first; otherwise a signal arriving now would
        // run OnCrash again in the child.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(state.reporter, state.argv, environ);
        // Reached only when execve fails. 127 differs from the quiet-end code 1, so the parent
        // carries on as if no choice was made.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return 0;
    }
    // A reporter killed by a signal, or ending with any code but 1, counts as 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? 1 : 0;
}

void OnCrash(int signal, siginfo_t* info, void* context) {
    const long self = CurrentThread();
    long expected = 0;
    // On failure the exchange stores the current owner in expected, which tells a crash inside the
    // handler apart from one in another thread.
    if (!handlingThread.compare_exchange_strong(expected, self)) {
        if (expected == self) {
            // The handler itself crashed: give up on the report.
            ResetAndRaise(signal);
            return;
        }
        // Another thread is writing the report; it ends the process.
        for (;;)
            pause();
    }

    bool dumped = false;
    state.dumpPath[0] = '\0';
    if (state.writeDump) {
        const int fd = CreateDumpFileIn(state.folder, state.name, state.dumpPath, sizeof(state.dumpPath));
        if (fd >= 0) {
            WriteDump(fd, signal, info, context, state.app, state.version);
            close(fd);
            dumped = true;
        } else {
            // A failed attempt can leave the last tried name in the buffer; clearing it keeps the
            // reporter from being given a file that was not created.
            state.dumpPath[0] = '\0';
        }
    }
    int result = 0;
    // With dumps enabled, the reporter runs only if one was written; with dumps disabled, it runs
    // with an empty dump path.
    if (state.reporter[0] != '\0' && (dumped || !state.writeDump))
        result = RunReporter(signal);
    // Follows the shell convention for death by signal: SIGSEGV, 11, gives 139.
    if (result == 1)
        _exit(128 + signal);
    ResetAndRaise(signal);
}

} // namespace

// O_EXCL makes an existing file or link an error instead of overwriting it. On failure errno is
// left intact, which CreateDumpFileIn relies on.
int CreateDumpFile(const char* path) {
    for (;;) {
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

// Tries name.dmp, then "name (2).dmp" up to "name (9).dmp". The folder is joined as it stands, so
// it must end with a slash. Returns an open descriptor that the caller closes, or -1.
int CreateDumpFileIn(const char* folder, const char* name, char* pathOut, size_t size) {
    for (int attempt = 1; attempt <= 9; ++attempt) {
        char suffix[8] = "";
        if (attempt > 1) {
            suffix[0] = ' ';
            suffix[1] = '(';
            suffix[2] = static_cast<char>('0' + attempt);
            suffix[3] = ')';
            suffix[4] = '\0';
        }
        const size_t lf = std::strlen(folder), ln = std::strlen(name), ls = std::strlen(suffix);
        // The 5 covers ".dmp" and its terminator: "/tmp/" with "crash" and " (2)" needs 5 + 5 + 4
        // + 5 = 19 bytes.
        if (lf + ln + ls + 5 > size)
            return -1;
        std::memcpy(pathOut, folder, lf);
        std::memcpy(pathOut + lf, name, ln);
        std::memcpy(pathOut + lf + ln, suffix, ls);
        std::memcpy(pathOut + lf + ln + ls, ".dmp", 5);
        const int fd = CreateDumpFile(pathOut);
        if (fd >= 0)
            return fd;
        // Only a taken name is worth another number; a missing folder or denied access would fail
        // the same way each time.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

void WriteDump(int fd, int signal, const siginfo_t* info, const void* context, const char* appName,
               const char* version) {
    WriteText(fd, "Crash report\nApplication: ");
    WriteText(fd, appName);
    WriteText(fd, "\nVersion: ");
    WriteText(fd, version);
    WriteText(fd, "\nProcess: ");
    WriteDecimal(fd, getpid());
    WriteText(fd, "\nThread: ");
    WriteDecimal(fd, CurrentThread());
    WriteText(fd, "\nSignal: ");
    WriteDecimal(fd, signal);
    WriteText(fd, " (");
    WriteText(fd, SignalName(signal));
    WriteText(fd, ")\n");
    if (info != nullptr) {
        WriteText(fd, "Code: ");
        WriteDecimal(fd, info->si_code);
        WriteText(fd, "\nAddress: ");
        // For a signal sent by raise or kill, this field overlaps the sender's ids, so it is a
        // fault address only when the code above says the kernel raised the signal.
        WriteHex(fd, reinterpret_cast<uintptr_t>(info->si_addr));
        WriteText(fd, "\n");
    }
    WriteRegisters(fd, context);

    // Unwinding a damaged stack can itself fault, so it comes after the registers, which are
    // already in the file because nothing is buffered.
    WriteText(fd, "\n[Backtrace]\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Writes to the descriptor directly, unlike backtrace_symbols, which allocates its result.
    backtrace_symbols_fd(frames, count, fd);

    WriteModules(fd);
}

bool Install(const HandlerConfig& config) {
    // Without this, a second install would save OnCrash as the previous handler and lose the real
    // one.
    if (installed)
        Uninstall();
    state = State();
    state.writeDump = config.writeDump;
    CopyText(state.folder, sizeof(state.folder), config.dumpFolder);
    CopyText(state.name, sizeof(state.name), config.fileName);
    CopyText(state.app, sizeof(state.app), config.appName);
    CopyText(state.version, sizeof(state.version), config.version);
    CopyText(state.reporter, sizeof(state.reporter), config.reporterPath);
    state.argCount =
        static_cast<int>(config.reporterArgs.size() < kMaxArgs ? config.reporterArgs.size() : kMaxArgs);
    int a = 0;
    // argv holds pointers into state, so later changes to an argument, the dump path or the signal
    // text reach the reporter without rebuilding it.
    state.argv[a++] = state.reporter;
    for (int i = 0; i < state.argCount; ++i) {
        CopyText(state.args[i], kArgSize, config.reporterArgs[i]);
        state.argv[a++] = state.args[i];
    }
    state.argv[a++] = state.dumpPath;
    state.argv[a++] = state.signalText;
    state.argv[a] = nullptr;

    // The first backtrace loads the unwinder, which allocates: do it now rather than in the handler.
    void* frames[4];
    backtrace(frames, 4);

    // The alternate stack is registered for the calling thread only.
    stack_t stack;
    stack.ss_sp = altStack;
    stack.ss_size = sizeof(altStack);
    stack.ss_flags = 0;
    if (sigaltstack(&stack, &previousStack) != 0)
        return false;

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = &OnCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Blocks all the handled signals while the handler runs, not just the one that arrived.
    for (int s : kSignals)
        sigaddset(&action.sa_mask, s);
    for (int i = 0; i < kSignalCount; ++i) {
        if (sigaction(kSignals[i], &action, &previous[i]) != 0) {
            // Undoes only the signals already hooked: if index 2 fails, 1 and 0 are restored.
            while (--i >= 0)
                sigaction(kSignals[i], &previous[i], nullptr);
            sigaltstack(&previousStack, nullptr);
            return false;
        }
    }
    handlingThread = 0;
    installed = true;
    return true;
}

void Uninstall() {
    if (!installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &previous[i], nullptr);
    // A null base means there was no alternate stack before, so the restore has to disable ours.
    if (previousStack.ss_sp == nullptr)
        previousStack.ss_flags = SS_DISABLE;
    sigaltstack(&previousStack, nullptr);
    installed = false;
}

bool IsInstalled() {
    return installed;
}

// Replaces an argument given to Install; an index beyond those is ignored, so this cannot add one.
void SetReporterArgument(size_t index, const std::string& value) {
    if (index < static_cast<size_t>(state.argCount))
        CopyText(state.args[index], kArgSize, value);
}

std::string TempFolder() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir != nullptr && dir[0] != '\0' ? dir : "/tmp";
    // Keeps the trailing slash that CreateDumpFileIn expects of its folder.
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string SelfExecutable() {
    char path[kPathSize];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return std::string();
    // readlink adds no terminator, so the length comes from its return value.
    return std::string(path, static_cast<size_t>(n));
}

} // namespace platform::crash
