// A library with thread-local data, loaded at run time as the GL driver is: each thread that touches
// the data gets a dynamic TLS block of its own.
#include <cstdlib>

namespace {
thread_local void* held[5];
} // namespace

// keep: the thread's block holds a heap block of its own, reachable only from there.
extern "C" void TlsModuleTouch(int keep) {
    if (keep)
        held[0] = std::malloc(1234);
    else
        held[1] = &held;
}

// A heap block made by the library and dropped there: a leak whose frames lie in the library.
extern "C" __attribute__((noinline)) void TlsModuleLeak() {
    void* volatile lost = std::malloc(128);
    lost = nullptr;
    (void)lost;
}
