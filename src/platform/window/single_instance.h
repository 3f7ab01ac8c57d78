#pragma once
// One running copy per user: an exclusive lock on a file, released by the system when the process ends.
// The holder writes its process id into the file, so that a second copy can ask it to show its window.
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

    // A copy that found the lock taken asks the holder to bring its window forward. Only a running copy
    // of this same program is asked; false when there is none.
    static bool AskHolderToShow(const std::string& lockPath);
    // True once after the holder was asked to show itself (read on the main thread).
    static bool TakeShowRequest();

private:
    int fd = -1;
};

} // namespace window
