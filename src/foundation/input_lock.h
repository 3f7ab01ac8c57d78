#pragma once
// The optional lock of the mouse and keyboard states: absent in normal running, switched on while a
// loader thread may create or destroy listeners. A holder keeps the mutex alive even when the lock is
// switched off from inside a listener.
#include <memory>
#include <mutex>

namespace input {

class InputLock {
public:
    // On: creates the lock when there is none. Off: waits for any holder, then drops it.
    void SetThreadSafe(bool on) {
        if (on) {
            if (!mutex) {
                mutex = std::make_shared<std::recursive_mutex>();
            }
        } else if (mutex) {
            { std::lock_guard<std::recursive_mutex> wait(*mutex); }
            mutex.reset();
        }
    }
    bool IsThreadSafe() const { return mutex != nullptr; }

    // Holds the lock, when there is one, for the holder's scope.
    class Holder {
    public:
        explicit Holder(const InputLock& lock) : mutex(lock.mutex) {
            if (mutex) {
                mutex->lock();
            }
        }
        ~Holder() {
            if (mutex) {
                mutex->unlock();
            }
        }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;

    private:
        std::shared_ptr<std::recursive_mutex> mutex;
    };

private:
    std::shared_ptr<std::recursive_mutex> mutex;
};

} // namespace input
