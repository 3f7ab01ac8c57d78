#pragma once
// A disk that fills up: while the object lives, no file of the process grows past the given size. A write
// past it fails as on a full disk (EFBIG in place of ENOSPC), so writers meet a real failed write, flush or
// close without a small file system to mount.
#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        // The kernel also raises SIGXFSZ, which would end the process.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool IsActive() const { return active; }

private:
    rlimit old{};
    void (*oldHandler)(int) = SIG_DFL;
    bool active = false;
};

} // namespace testsupport
