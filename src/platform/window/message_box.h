#pragma once
// Start-up failure messages. Without a display (or with CORVANE_NO_MESSAGE_BOX set, for automated
// runs) the text goes to standard error instead of a box nobody can click. A request to end the program
// (SIGTERM, SIGINT) while a box is open closes it.
#include <functional>
#include <string>

namespace window {

void ShowMessageBox(const std::string& caption, const std::string& text);

// A question in an error box with the buttons Yes (Enter) and No (Escape); unavailable when no box can
// be shown.
enum class Answer { kYes, kNo, kUnavailable };
Answer AskYesNo(const std::string& caption, const std::string& text);

// Tests: where messages go instead; null restores the default.
using MessageSink = std::function<void(const std::string& caption, const std::string& text)>;
void SetMessageSink(MessageSink sink);

} // namespace window
