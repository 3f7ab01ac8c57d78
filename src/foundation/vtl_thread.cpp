/*
 * Runs an owner's entry function on a std::thread and keeps its result. Start works once per
 * record, since neither Join nor Stop sets the state back to idle. Join waits and keeps the
 * handle; Stop, which the destructor calls too, also drops it.
 */
#include "foundation/vtl_thread.h"

#include <exception>

#include "foundation/log.h"

namespace util {

Thread::~Thread() {
    Stop();
}

int Thread::ThreadProc(Thread* thread) {
    if (thread == nullptr || thread->entry == nullptr) {
        return 0;
    }
    return thread->entry(*thread);
}

bool Thread::Start() {
    if (state != kIdle) {
        ELOG(MSG_ERROR) << "Thread is in an invalid state for starting!";
        return false;
    }
    try {
        // The lambda captures this and writes result through it, so the record must outlive the
        // entry function's run.
        handle = std::make_unique<std::thread>([this] { result = ThreadProc(this); });
    } catch (const std::exception&) {
        handle.reset();
        ELOG(MSG_ERROR) << "Unable to intialize thread!";
        state = kFailed;
        return false;
    }
    state = kStarted;
    return true;
}

bool Thread::Join() {
    if (state == kIdle) {
        return false;
    }
    // A thread that joined itself would wait for its own end, so a call from the worker skips the
    // wait and still returns true.
    if (handle != nullptr && handle->joinable() && handle->get_id() != std::this_thread::get_id()) {
        handle->join();
    }
    return true;
}

bool Thread::Stop() {
    if (handle == nullptr) {
        return false;
    }
    bool released = true;
    if (handle->joinable()) {
        if (handle->get_id() == std::this_thread::get_id()) {
            // Stopping from inside the worker: let it finish on its own.
            handle->detach();
        } else {
            try {
                handle->join();
            } catch (const std::exception&) {
                released = false;
            }
        }
    }
    handle.reset();
    return released;
}

} // namespace util
