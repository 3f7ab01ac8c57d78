/*
 * Tests reading and writing clipboard text through the input functions, with FakeClipboard in
 * place of the system clipboard. Creating the fake installs it, and its public fields then decide
 * whether text is offered and whether reads and writes succeed.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_input_fakes.h"

namespace {

using inputtest::FakeClipboard;

TEST(InputClipboard, TextComesAsUtf8AndNoTextLeavesTheStringAlone) {
    FakeClipboard clipboard;
    std::string out = "before";
    EXPECT_FALSE(input::GetClipboardText(out)); // empty clipboard
    EXPECT_EQ(out, "before");

    clipboard.hasText = true;
    clipboard.text = "caf\xC3\xA9 \xE2\x82\xAC";
    EXPECT_TRUE(input::GetClipboardText(out));
    EXPECT_EQ(out, clipboard.text);

    clipboard.text.clear(); // text offered, but empty
    EXPECT_FALSE(input::GetClipboardText(out));
    // The result is false, but the string was overwritten with the empty text, so false alone does
    // not mean the string is untouched.
    EXPECT_EQ(out, "");
}

TEST(InputClipboard, UnreadableOrMissingClipboardGivesFalse) {
    std::string out = "kept";
    input::SetClipboardAccess(nullptr);
    EXPECT_FALSE(input::GetClipboardText(out));
    EXPECT_FALSE(input::SetClipboardText(L"x"));

    FakeClipboard clipboard;
    clipboard.hasText = true;
    clipboard.text = "new";
    clipboard.readable = false;
    EXPECT_FALSE(input::GetClipboardText(out));
    EXPECT_EQ(out, "kept");

    clipboard.writable = false;
    EXPECT_FALSE(input::SetClipboardText(L"refused"));
    EXPECT_EQ(clipboard.text, "new");
}

TEST(InputClipboard, SetPutsTheWholeWideTextAsUtf8) {
    FakeClipboard clipboard;
    // U+1F600 needs two units where wchar_t is 16 bits wide, and must still come out as one
    // four-byte sequence.
    EXPECT_TRUE(input::SetClipboardText(L"Gr\u00FC\u00DFe \U0001F600"));
    // The literal is split because 'e' is a hex digit and would otherwise be read as part of the
    // \x9F escape.
    EXPECT_EQ(clipboard.text, "Gr\xC3\xBC\xC3\x9F"
                              "e \xF0\x9F\x98\x80");

    // Long text is not shortened on its way to the clipboard.
    std::wstring longText;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        // Every seventh character takes two bytes in UTF-8, so 3000 characters become 3429 bytes.
        if (i % 7 == 0) {
            longText += L'\u00E9';
            expected += "\xC3\xA9";
        } else {
            longText += static_cast<wchar_t>(L'a' + i % 26);
            expected += static_cast<char>('a' + i % 26);
        }
    }
    EXPECT_TRUE(input::SetClipboardText(longText));
    EXPECT_EQ(clipboard.text, expected);
}

} // namespace
