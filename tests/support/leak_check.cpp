// Sanitizer builds check for leaks after the last test, while the GL driver's worker threads are idle,
// instead of at exit, among threads the driver is ending.
#include <gtest/gtest.h>

#if defined(ENGINE_ASAN)
#include <sanitizer/lsan_interface.h>

namespace {

class LeakCheck : public ::testing::Environment {
public:
    // Also ends the check at exit.
    void TearDown() override { __lsan_do_leak_check(); }
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new LeakCheck);

} // namespace
#endif
