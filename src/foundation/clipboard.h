#pragma once
// Clipboard text. The window layer installs the system clipboard; text crosses it as UTF-8.
#include <string>

namespace input {

class ClipboardAccess {
public:
    virtual ~ClipboardAccess() = default;

    // The clipboard offers text.
    virtual bool HasText() = 0;
    // Its text as UTF-8; false when the clipboard cannot be read.
    virtual bool ReadText(std::string& text) = 0;
    // Replaces the clipboard's content with UTF-8 text; false when it cannot be written.
    virtual bool WriteText(const std::string& text) = 0;
};

// Not owned; null removes it.
void SetClipboardAccess(ClipboardAccess* clipboard);
ClipboardAccess* GetClipboardAccess();

// The clipboard's text as UTF-8 into out; true when there was text and it is not empty. When the
// clipboard holds no text or cannot be read, out keeps what it held and the answer is false.
bool GetClipboardText(std::string& out);
// Puts the text on the clipboard; false when there is no clipboard or it refuses the text.
bool SetClipboardText(const std::wstring& text);

} // namespace input
