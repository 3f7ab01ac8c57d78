// Threads that stay alive through the leak check, each with a dynamic TLS block of a library loaded at
// run time, as the GL driver's threads are at the end of a test program:
//     tls_child <module> plain|held|lost|unloaded
// held: each block holds a heap block (not a leak); lost: a heap block nothing points to (a leak);
// unloaded: the library leaks a block and is closed before the check, as the window library closes the
// GL driver (a leak the check must still match to the library).
#include <dlfcn.h>
#include <pthread.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Touch = void (*)(int);
Touch touch = nullptr;
int keep = 0;
std::atomic<int> touched{0};

// A heap block whose only pointer goes with this frame.
__attribute__((noinline)) void Lose() {
    void* volatile lost = std::malloc(4321);
    lost = nullptr;
    (void)lost;
}

void* Run(void*) {
    touch(keep);
    touched.fetch_add(1);
    for (;;)
        pause();
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "tls_child: %s\n", dlerror());
        return 2;
    }
    if (std::strcmp(argv[2], "unloaded") == 0) {
        auto leak = reinterpret_cast<void (*)()>(dlsym(module, "TlsModuleLeak"));
        if (!leak)
            return 2;
        leak();
        dlclose(module);
        __lsan_do_leak_check();
        return 0;
    }
    touch = reinterpret_cast<Touch>(dlsym(module, "TlsModuleTouch"));
    if (!touch)
        return 2;
    keep = std::strcmp(argv[2], "held") == 0;
    constexpr int kThreads = 32;
    for (int i = 0; i < kThreads; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, Run, nullptr) != 0)
            return 2;
    }
    while (touched.load() < kThreads)
        usleep(1000);
    if (std::strcmp(argv[2], "lost") == 0)
        Lose();
    __lsan_do_leak_check();
    return 0;
}
