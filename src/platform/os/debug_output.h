#pragma once
// The debugger channel: where a debugger would show text, we write to standard error.

namespace os {

void DebugOutput(const char* text);

} // namespace os
