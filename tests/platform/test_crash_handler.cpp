/*
 * Tests a crash handler by really crashing. A forked child installs the handler and brings on a
 * signal, while the parent judges the wait status and the dump file left behind. The fixture gives
 * each test its own temporary folder, and the configuration and the expected dump path are both
 * built from it, so the child writes where the parent looks. Other checks call dump creation, dump
 * writing and the temp folder lookup directly, without a crash.
 */
#include "platform/crash/crash_handler.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crash = platform::crash;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing dump shows up as a failed text
// search in the caller.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name is appended directly, so TempFolder has to end in a slash. mkdtemp then
        // replaces the six X's in place, and pattern holds the real folder name.
        std::string pattern = crash::TempFolder() + "crash_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    crash::HandlerConfig Config() const {
        crash::HandlerConfig config;
        config.dumpFolder = folder;
        // Spaces, parentheses and dots are part of the name, and there is no extension.
        config.fileName = "Test Game Test Game  (Built on Dec  1 2026 ) - Dec  1 2026 12.00.00";
        config.appName = "Test Game";
        config.version = "Test Game  (Built on Dec  1 2026 )";
        return config;
    }

    // Runs crash() in a child with the hook installed; gives the child's wait status.
    int CrashChild(const crash::HandlerConfig& config, const std::function<void()>& crash) {
        // The crash ends only the forked copy; the test process lives on to inspect the result.
        const pid_t pid = fork();
        if (pid == 0) {
            // Without core files, the deliberate crashes leave nothing behind but the dump.
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            // Exit code 50 means the hook was not installed, 51 that crash() returned. _exit skips
            // the exit handlers and buffer flushing inherited from the test process.
            if (!crash::Install(config))
                _exit(50);
            crash();
            _exit(51);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    fs::path DumpPath(const std::string& suffix = "") const {
        // The extension is added as text: replace_extension would take the last ".00" of the name
        // for an extension and drop it. The suffix goes before it, as in " (2).dmp".
        return fs::path(folder) / (Config().fileName + suffix + ".dmp");
    }

    std::string folder;
};

// A real memory fault, and no undefined behaviour for the sanitizers to stop at first.
void WriteToReadOnlyPage() {
    // The page may be read but not written, so the store below raises SIGSEGV. If the mapping
    // fails the function just returns, and the child ends with code 51.
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED)
        *static_cast<volatile char*>(page) = 1;
}

// Volatile, so the compiler cannot work out the depth in advance. At 1 KiB or more a level, 2^30
// levels would need at least 1 TiB of stack.
volatile int recursionLimit = 1 << 30;

// Deep enough to run off the end of any thread stack.
int Recurse(int depth) {
    // The volatile array keeps each level at 1 KiB or more: an 8 MiB stack is gone within 8192
    // levels.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth >= recursionLimit)
        return frame[0];
    // Adding frame[0] after the call keeps the frame in use, so the recursion cannot become a
    // loop.
    return Recurse(depth + 1) + frame[0];
}

TEST_F(CrashHandlerTest, EachSignalLeavesADumpAndTheSystemHandlingFollows) {
    struct Case {
        int signal;
        const char* name;
        std::function<void()> crash;
    } cases[] = {
        {SIGSEGV, "SIGSEGV", [] { WriteToReadOnlyPage(); }}, {SIGABRT, "SIGABRT", [] { std::abort(); }},
        {SIGFPE, "SIGFPE", [] { raise(SIGFPE); }},           {SIGILL, "SIGILL", [] { raise(SIGILL); }},
        {SIGBUS, "SIGBUS", [] { raise(SIGBUS); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = CrashChild(Config(), c.crash);
        // After writing the dump the child must still die of the signal itself, not exit with a
        // code.
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);

        const fs::path dump = DumpPath();
        ASSERT_TRUE(fs::exists(dump));
        // Exactly mode 0600: the owner reads and writes, nobody else has access.
        EXPECT_EQ(fs::status(dump).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        const std::string text = ReadFile(dump);
        EXPECT_NE(text.find("Application: Test Game\n"), std::string::npos);
        EXPECT_NE(text.find("Signal: " + std::to_string(c.signal) + " (" + c.name + ")"), std::string::npos);
        EXPECT_NE(text.find("\n[Registers]\n"), std::string::npos);
#if defined(__x86_64__)
        EXPECT_NE(text.find("\nrip 0x"), std::string::npos);
#endif
        const size_t backtrace = text.find("\n[Backtrace]\n");
        const size_t modules = text.find("\n[Modules]\n");
        ASSERT_NE(backtrace, std::string::npos);
        ASSERT_NE(modules, std::string::npos);
        EXPECT_LT(backtrace, modules);
        // At least one frame line between the two headers, and the module map names this program.
        EXPECT_GT(modules - backtrace, 20u);
        // The search starts at the modules header, so a path printed in an earlier section does
        // not count.
        EXPECT_NE(text.find(crash::SelfExecutable(), modules), std::string::npos);
        // A leftover dump would keep the plain name taken and push the next case's report to a
        // numbered one.
        fs::remove(dump);
    }
}

TEST_F(CrashHandlerTest, StackOverflowIsCaughtOnTheAlternateStack) {
    // The overflow leaves no room on the normal stack, so a handler running there would fault
    // again before it wrote anything.
    const int status = CrashChild(Config(), [] { Recurse(0); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string text = ReadFile(DumpPath());
    EXPECT_NE(text.find("Signal: 11 (SIGSEGV)"), std::string::npos);
    EXPECT_NE(text.find("[Modules]"), std::string::npos);
}

TEST_F(CrashHandlerTest, PlantedLinkIsNeverFollowed) {
    const fs::path target = fs::path(folder) / "victim";
    { std::ofstream(target) << "keep"; }
    fs::create_symlink(target, DumpPath());
    // A dangling link is refused as well.
    fs::create_symlink(fs::path(folder) / "missing", DumpPath(" (2)"));

    // Cleared first, so that EEXIST can only come from the call below.
    errno = 0;
    EXPECT_EQ(crash::CreateDumpFile(DumpPath().c_str()), -1);
    EXPECT_EQ(errno, EEXIST);

    const int status = CrashChild(Config(), [] { raise(SIGSEGV); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFile(target), "keep");
    EXPECT_TRUE(fs::is_symlink(DumpPath()));
    // Following the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(fs::path(folder) / "missing"));
    // The report went to the next free name instead.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(DumpPath(" (3)"))));
    EXPECT_NE(ReadFile(DumpPath(" (3)")).find("SIGSEGV"), std::string::npos);
}

TEST_F(CrashHandlerTest, NoFreeNameMeansNoDumpAndNoReporter) {
    crash::HandlerConfig config = Config();
    config.fileName = "x";
    config.reporterPath = "/bin/sh";
    const std::string marker = folder + "reporter-ran";
    // sh -c takes the first argument after the script as $0, so the marker path needs no quoting
    // inside the script.
    config.reporterArgs = {"-c", "touch \"$0\"; exit 1", marker};
    char path[4096];
    // Each call takes a new name, and closing the descriptor leaves the file there. After nine the
    // names are used up and the tenth call gives -1.
    for (int i = 0; i < 9; ++i) {
        const int fd = crash::CreateDumpFileIn(folder.c_str(), "x", path, sizeof(path));
        ASSERT_GE(fd, 0);
        close(fd);
    }
    EXPECT_EQ(crash::CreateDumpFileIn(folder.c_str(), "x", path, sizeof(path)), -1);

    const int status = CrashChild(config, [] { raise(SIGSEGV); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(CrashHandlerTest, ReporterGetsTheDumpAndDecidesTheEnd) {
    const std::string out = folder + "reporter-args";
    crash::HandlerConfig config = Config();
    config.reporterPath = "/bin/sh";
    // $0 is the output file; the handler appends the dump path and the signal number.
    for (int exitCode : {1, 0}) {
        SCOPED_TRACE(exitCode);
        config.reporterArgs = {
            "-c", "printf '%s\\n%s\\n' \"$1\" \"$2\" > \"$0\"; exit " + std::to_string(exitCode), out};
        const int status = CrashChild(config, [] { raise(SIGFPE); });
        if (exitCode == 1) {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            // A reporter that exits with 1 makes the child exit with 128 plus the signal, here 128
            // + 8 = 136. With 0 the child dies of the signal.
            EXPECT_EQ(WEXITSTATUS(status), 128 + SIGFPE);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), SIGFPE);
        }
        EXPECT_EQ(ReadFile(out), DumpPath().string() + "\n" + std::to_string(SIGFPE) + "\n");
        // Frees the plain name, which the second round expects again.
        fs::remove(DumpPath());
    }
}

TEST_F(CrashHandlerTest, DumpWithoutCrashDetailsHasNoExceptionData) {
    const std::string path = folder + "plain.dmp";
    const int fd = crash::CreateDumpFile(path.c_str());
    ASSERT_GE(fd, 0);
    // The null pointers leave out the fault details and the registers; the signal number alone
    // still gives the first line.
    crash::WriteDump(fd, SIGABRT, nullptr, nullptr, "Test Game", "1.0");
    close(fd);
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("Signal: 6 (SIGABRT)\n"), std::string::npos);
    EXPECT_EQ(text.find("Code: "), std::string::npos);
    EXPECT_EQ(text.find("Address: "), std::string::npos);
    EXPECT_NE(text.find("\n[Registers]\n(none)\n"), std::string::npos);
    // The stack and the modules are still there.
    EXPECT_NE(text.find("\n[Backtrace]\n"), std::string::npos);
    EXPECT_NE(text.find(crash::SelfExecutable(), text.find("\n[Modules]\n")), std::string::npos);
}

TEST(CrashHandler, TempFolderFollowsTmpdir) {
    const char* old = std::getenv("TMPDIR");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(crash::TempFolder(), "/var/tmp/");
    // An empty value counts as not set, giving the default folder.
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(crash::TempFolder(), "/tmp/");
    if (old != nullptr)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

} // namespace
