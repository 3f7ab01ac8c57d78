#include "platform/window/single_instance.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace window {

SingleInstance::~SingleInstance() { Release(); }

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
    return true;
}

void SingleInstance::Release() {
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
        fd = -1;
    }
}

} // namespace window
