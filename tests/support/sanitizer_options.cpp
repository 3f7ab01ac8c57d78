// The sanitizer runtime's defaults for every test program of the sanitizer build.
//
// The runtime (GCC 12's and clang 14's alike) takes a dynamic TLS block that happens to start 16 bytes
// into a page for an old glibc's block with a header, and records the two words before it as the block's
// place and size; the leak checker's thread tracer then dies reading that range, failing a run that
// leaked nothing. The software GL driver's threads make such blocks by the hundred. Without the
// interception the blocks are ordinary heap blocks reached from the thread's own vector, so leaks through
// them are still found.
#if defined(ENGINE_ASAN)
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
