/*
 * Turns SIGTERM and SIGINT into a value the program polls, and prepares and ends helper processes
 * that get the default handling instead. OnStopSignal writes gRequest and StopRequested reads it,
 * while gInstalled keeps installing and removing paired so that gPrevious holds the earlier
 * handlers. EndHelperProcess relies on the process group that InitHelperSpawnAttributes asks for.
 */
#include "platform/os/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>

namespace os {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

volatile std::sig_atomic_t gRequest = 0;
bool gInstalled = false;
struct sigaction gPrevious[2];

void OnStopSignal(int signal) {
    if (gRequest == 0) {
        gRequest = signal;
        return;
    }
    // Asked twice: whatever the program is doing, it ends now, as the signal would end it by default.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // The signal is blocked while its handler runs, so the raised one takes effect as the handler
    // returns.
    raise(signal);
}

} // namespace

void InstallStopSignals() {
    if (gInstalled)
        return;
    gRequest = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Blocking both signals keeps one handler from interrupting the other between its test and its
    // write of gRequest.
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    // Slow calls go on after the handler; the request is read at the next check.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &action, &gPrevious[i]);
    gInstalled = true;
}

void RemoveStopSignals() {
    if (!gInstalled)
        return;
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    gInstalled = false;
    gRequest = 0;
}

int StopRequested() {
    return gRequest;
}

bool InitHelperSpawnAttributes(posix_spawnattr_t& attributes) {
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t stops, none;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigemptyset(&none);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // Group 0 means the child's own pid becomes the group id, which makes kill(-child) reach the
    // group.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigdefault(&attributes, &stops);
    posix_spawnattr_setsigmask(&attributes, &none);
    return true;
}

void EndHelperProcess(pid_t child) {
    kill(-child, SIGTERM);
    kill(child, SIGTERM);
    int status = 0;
    // 40 rounds of 50 ms give the helper about two seconds before SIGKILL.
    for (int i = 0; i < 40; ++i) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        // An error other than EINTR, such as ECHILD, means there is no child left to wait for.
        if (done == child || (done < 0 && errno != EINTR))
            return;
        poll(nullptr, 0, 50);
    }
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace os
