#include "foundation/input_host.h"

#include <atomic>

namespace input {

namespace {

// Loader threads read it while the main thread owns the window.
std::atomic<InputHost*> currentHost{nullptr};

bool EitherPressed(int left, int right) {
    InputHost* host = currentHost.load();
    return host != nullptr && (host->IsKeyPressed(left) || host->IsKeyPressed(right));
}

} // namespace

void SetInputHost(InputHost* host) {
    currentHost.store(host);
}

InputHost* GetInputHost() {
    return currentHost.load();
}

bool IsCtrlDown() {
    return EitherPressed(kVkLeftControl, kVkRightControl);
}

bool IsShiftDown() {
    return EitherPressed(kVkLeftShift, kVkRightShift);
}

bool IsAltDown() {
    return EitherPressed(kVkLeftAlt, kVkRightAlt);
}

} // namespace input
