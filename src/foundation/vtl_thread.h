#pragma once
// A worker thread record owned by its user. The owner's own flags carry completion; Stop never kills
// a running thread, it waits for the entry function to return and releases the thread.
#include <memory>
#include <thread>

namespace util {

class Thread {
public:
    using EntryFunction = int (*)(Thread& thread);

    enum State { kIdle = 0, kStarted = 1, kFailed = 4 };

    Thread() = default;
    Thread(EntryFunction entryFunction, void* ownerObject) : owner(ownerObject), entry(entryFunction) {}
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool Start();
    // Waits without a time-out for the thread to end; false when it was never started.
    bool Join();
    // Releases the thread, waiting for it first when it has not ended yet.
    bool Stop();

    static int ThreadProc(Thread* thread);

    int GetState() const { return state; }
    bool HasHandle() const { return handle != nullptr; }
    // The entry function's result, once it has returned.
    int GetResult() const { return result; }

    void* owner = nullptr;
    EntryFunction entry = nullptr;

private:
    int state = kIdle;
    int result = 0;
    std::unique_ptr<std::thread> handle;
};

} // namespace util
