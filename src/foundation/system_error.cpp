/*
 * Turns numeric system error codes into a name and a severity and passes them to one installed
 * handler. Report logs the error and calls the handler, or remembers the code when there is none;
 * RetryPending sends a remembered code through Report again. All of this works on the state of a
 * single shared object.
 */
#include "foundation/system_error.h"

#include "foundation/log.h"

namespace util {

namespace {

struct ErrorInfo {
    const char* name;
    int severity;
};

// The row number is the error code, so inserting or reordering rows changes the meaning of
// existing codes. Code 3, for example, is DISC_FATAL_ERROR with severity 3.
constexpr ErrorInfo kErrors[] = {
    {"DISC_NO_DISC", 2},
    {"DISC_WRONG_DISC", 2},
    {"DISC_RETRY_ERROR", 2},
    {"DISC_FATAL_ERROR", 3},
    {"WIIMOTE_ERROR", 0},
    {"WIIMOTE_BATTERY_LOW", 0},
    {"WIIMOTE_CONNECTION_LOST", 0},
    {"WIIMOTE_SIMPLE_PAIRING", 0},
    {"WIISAVE_INSUFFICIENT_SPACE", 1},
    {"WIISAVE_INSUFFICIENT_INODE", 1},
    {"WIISAVE_DATA_CORRUPT", 1},
    {"WIISAVE_BANNER_CORRUPT", 1},
    {"WIISAVE_MEMORY_CORRUPT", 4},
    {"WIISAVE_ERROR_UNKNOWN", 3},
    {"WIISAVE_UPDATE", 0},
    {"WIISAVE_NO_ACCESS", 0},
    {"WIISAVE_INVALID_ACCESS", 0},
    {"ONLINE_NO_SERVER", 0},
};

constexpr int kErrorCount = static_cast<int>(sizeof(kErrors) / sizeof(kErrors[0]));

} // namespace

SystemError& SystemError::Instance() {
    static SystemError instance;
    return instance;
}

// The instance lives until exit and cannot be rebuilt, so its fields are reset one by one; a new
// field needs its line here.
void SystemError::ResetForTests() {
    SystemError& e = Instance();
    e.handler = nullptr;
    e.userValue = nullptr;
    e.busy = false;
    e.pending = kNone;
}

const char* SystemError::Name(int code) {
    return code >= 0 && code < kErrorCount ? kErrors[code].name : "unknown";
}

int SystemError::Severity(int code) {
    return code >= 0 && code < kErrorCount ? kErrors[code].severity : 0;
}

bool SystemError::Report(int code) {
    // Stops recursion: an error reported from inside the handler returns true at once, without
    // being logged or remembered.
    if (busy) {
        return true;
    }
    busy = true;
    ELOG(MSG_FATAL) << "Error encountered : (" << code << ") " << Name(code);
    bool result = true;
    if (handler != nullptr) {
        result = handler(code, Name(code), Severity(code), userValue);
    } else {
        // Only one code is kept, so a later error without a handler replaces the earlier one.
        pending = code;
    }
    busy = false;
    return result;
}

bool SystemError::RetryPending() {
    if (pending != kNone) {
        Report(pending);
    }
    return true;
}

} // namespace util
