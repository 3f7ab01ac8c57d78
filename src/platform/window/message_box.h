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

// The box's text laid out for a screen this many pixels wide: broken into lines between words, so that
// the desktop's box (which keeps a line whole) fits the screen; a path is never broken, and one longer
// than a line stands on a line of its own. The lines the text already has are kept.
std::string LayOutBoxText(const std::string& text, int screenWidth);

// Tests: where messages go instead; null restores the default.
using MessageSink = std::function<void(const std::string& caption, const std::string& text)>;
void SetMessageSink(MessageSink sink);

} // namespace window
