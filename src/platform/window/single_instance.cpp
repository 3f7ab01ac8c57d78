#include "platform/window/single_instance.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace window {

namespace {

// The request to show the window; set from the signal handler.
std::atomic<bool> showRequested{false};
constexpr int kShowSignal = SIGUSR1;

void OnShowSignal(int) {
    showRequested.store(true);
}

std::string ExecutableOf(const std::string& process) {
    char path[PATH_MAX];
    const ssize_t length = ::readlink(("/proc/" + process + "/exe").c_str(), path, sizeof(path) - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

} // namespace

SingleInstance::~SingleInstance() {
    Release();
}

bool SingleInstance::Acquire(const std::string& lockPath, std::string& error) {
    Release();
    const int file = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "" : std::strerror(errno);
        ::close(file);
        return false;
    }
    fd = file;
    struct sigaction action {};
    action.sa_handler = &OnShowSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kShowSignal, &action, nullptr);
    // The handler is in place before anyone can read the id.
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, id.data(), id.size(), 0) < 0) {
        // Without the id a second copy only stops; nothing else depends on it.
    }
    return true;
}

void SingleInstance::Release() {
    if (fd >= 0) {
        if (::ftruncate(fd, 0) != 0) {
            // An id left behind names a process that no longer holds the lock; it is never used.
        }
        ::flock(fd, LOCK_UN);
        ::close(fd);
        fd = -1;
    }
}

bool SingleInstance::AskHolderToShow(const std::string& lockPath) {
    const int file = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0)
        return false;
    char text[32] = {};
    const ssize_t length = ::read(file, text, sizeof(text) - 1);
    // Still locked: the id belongs to the living holder.
    const bool locked = ::flock(file, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(file);
    if (length <= 0 || !locked)
        return false;
    char* end = nullptr;
    const long id = std::strtol(text, &end, 10);
    if (id <= 0 || id > INT_MAX || end == text || (*end != '\n' && *end != '\0'))
        return false;
    // Only a copy of this program gets the signal, never whatever else has that id.
    const std::string holder = ExecutableOf(std::to_string(id));
    if (holder.empty() || holder != ExecutableOf("self"))
        return false;
    return ::kill(pid_t(id), kShowSignal) == 0;
}

bool SingleInstance::TakeShowRequest() {
    return showRequested.exchange(false);
}

} // namespace window
