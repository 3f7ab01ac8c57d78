#pragma once
// One running copy per user: an exclusive lock on a file, released by the system when the process ends.
#include <string>

namespace window {

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock; false when another copy holds it (or the file cannot
    // be opened, in which case error says why).
    bool Acquire(const std::string& lockPath, std::string& error);
    void Release();
    bool IsHeld() const { return fd >= 0; }

private:
    int fd = -1;
};

} // namespace window
