// Requests from outside to end the program: the first is noted for the game to read, a second ends
// the process at once.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/stop_signals.h"

namespace {

class StopSignals : public ::testing::Test {
protected:
    void TearDown() override { os::RemoveStopSignals(); }
};

TEST_F(StopSignals, FirstRequestIsNotedAndTheOldHandlersComeBack) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    for (int signal : {SIGTERM, SIGINT}) {
        os::InstallStopSignals();
        EXPECT_EQ(os::StopRequested(), 0);
        ASSERT_EQ(raise(signal), 0); // the process goes on
        EXPECT_EQ(os::StopRequested(), signal);
        os::RemoveStopSignals();
        EXPECT_EQ(os::StopRequested(), 0);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(StopSignals, SecondRequestEndsTheProcessAtOnce) {
    for (int signal : {SIGTERM, SIGINT}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            os::InstallStopSignals();
            raise(signal);
            if (os::StopRequested() != signal)
                _exit(2);
            raise(signal == SIGTERM ? SIGINT : SIGTERM); // either kind ends it
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal == SIGTERM ? SIGINT : SIGTERM);
    }
}

} // namespace
