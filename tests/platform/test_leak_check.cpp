// The leak check at the end of a sanitizer run, among threads with dynamic TLS blocks of a library loaded
// at run time (the GL driver's): the checker's thread tracer must not die, and leaks must still show. A
// library's own leak is matched to the library by the suppressions even when it was closed before the
// check, while a leak of the program's still fails.
#include <gtest/gtest.h>

#if defined(TLS_CHILD)
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct TlsCase {
    const char* mode;
    bool leaks;
};

class LeakCheckAmongTlsThreads : public testing::TestWithParam<TlsCase> {};

TEST_P(LeakCheckAmongTlsThreads, FindsWhatLeaksAndNothingElse) {
    // The library's leaks are suppressed by its name, as the GL driver's are in the tests' suppressions.
    const std::string suppressions = testing::TempDir() + "tls_module.supp";
    std::ofstream(suppressions) << "leak:libtls_module.so\n";
    const std::string command = "LSAN_OPTIONS=suppressions=" + suppressions + ":print_suppressions=0 " +
                                TLS_CHILD + " " + TLS_MODULE + " " + GetParam().mode + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, read);
    const int status = pclose(pipe);
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;

    EXPECT_EQ(output.find("LeakSanitizer has encountered a fatal error"), std::string::npos) << output;
    EXPECT_EQ(output.find("detected memory leaks") != std::string::npos, GetParam().leaks) << output;
    EXPECT_EQ(clean, !GetParam().leaks) << output;
}

INSTANTIATE_TEST_SUITE_P(Blocks, LeakCheckAmongTlsThreads,
                         testing::Values(TlsCase{"plain", false}, TlsCase{"held", false},
                                         TlsCase{"lost", true}, TlsCase{"unloaded", false}),
                         [](const testing::TestParamInfo<TlsCase>& info) {
                             return std::string(info.param.mode);
                         });

} // namespace
#endif
