#pragma once
// Reports platform errors (disc, controller, save media) to whoever installed a handler; without one
// the code stays pending and is reported again at each retry.

namespace util {

class SystemError {
public:
    static constexpr int kNone = 19;
    // Returns whether the report was dealt with.
    using Handler = bool (*)(int code, const char* name, int severity, void* user);

    static SystemError& Instance();
    // Tests only: no handler, nothing pending.
    static void ResetForTests();

    bool Report(int code);
    bool RetryPending();

    static const char* Name(int code);
    static int Severity(int code);

    void SetHandler(Handler newHandler, void* user) {
        handler = newHandler;
        userValue = user;
    }
    int GetPending() const { return pending; }

    Handler handler = nullptr;
    void* userValue = nullptr;

private:
    SystemError() = default;

    bool busy = false;
    int pending = kNone;
};

} // namespace util
