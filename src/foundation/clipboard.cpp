#include "foundation/clipboard.h"

#include <atomic>
#include <exception>

#include "foundation/string_util.h"

namespace input {

namespace {

std::atomic<ClipboardAccess*> currentClipboard{nullptr};

// util::ToNarrow shortens long input; the clipboard must carry the whole text, so convert it in pieces
// short enough to pass unchanged (one element is one character, so no piece splits one).
constexpr size_t kPieceLength = 1000;

std::string ToUtf8Whole(const std::wstring& text) {
    std::string result;
    for (size_t start = 0; start < text.size(); start += kPieceLength) {
        result += util::ToNarrow(text.substr(start, kPieceLength));
    }
    return result;
}

} // namespace

void SetClipboardAccess(ClipboardAccess* clipboard) {
    currentClipboard.store(clipboard);
}

ClipboardAccess* GetClipboardAccess() {
    return currentClipboard.load();
}

bool GetClipboardText(std::string& out) {
    ClipboardAccess* clipboard = currentClipboard.load();
    if (clipboard == nullptr || !clipboard->HasText()) {
        return false;
    }
    std::string text;
    if (!clipboard->ReadText(text)) {
        return false;
    }
    out = std::move(text);
    return !out.empty();
}

bool SetClipboardText(const std::wstring& text) {
    ClipboardAccess* clipboard = currentClipboard.load();
    if (clipboard == nullptr) {
        return false;
    }
    try {
        return clipboard->WriteText(ToUtf8Whole(text));
    } catch (const std::exception&) {
        // Out of memory for the converted text: the same answer as a failed allocation.
        return false;
    }
}

} // namespace input
