// Linked into every program of the sanitizer build. The leak checker names a leak's frames by the module
// that holds them when it runs, at exit; a library unloaded before then (the GL driver, unloaded when the
// window library shuts its video down) leaves frames with no module, which no suppression can match, so
// a driver's leak would fail the run as if it were ours. Libraries are kept loaded until the process
// ends: dlclose only says it closed them. The runtime's own dlclose is a weak definition that this one
// replaces.
#if defined(ENGINE_ASAN)
extern "C" int dlclose(void*) {
    return 0;
}
#endif
