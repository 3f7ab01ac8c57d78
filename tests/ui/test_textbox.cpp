// The text box: display text, justification, editing keys, caret and selection, clipboard, password
// masking, the profanity filter and the key sound.
#include <gtest/gtest.h>

#include <set>

#include "foundation/clipboard.h"
#include "foundation/console.h"
#include "foundation/input_host.h"
#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "graphics/strman.h"
#include "graphics/swear.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_textbox.h"
#include "ui/ui_widget.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// An in-memory clipboard that stands in for the system one. HasText follows from the stored
// string, so clearing text makes the clipboard empty. The writes counter lets a test tell "nothing
// was copied" from "the same text was copied again", which comparing the string alone could not
// show.
class FakeClipboard : public input::ClipboardAccess {
public:
    bool HasText() override { return !text.empty(); }
    bool ReadText(std::string& out) override {
        out = text;
        return true;
    }
    bool WriteText(const std::string& in) override {
        text = in;
        ++writes;
        return true;
    }
    std::string text;
    int writes = 0;
};

// Reports as held just the keys a test puts into down, so modifier state for Shift+Insert and
// Ctrl+Insert is set by assigning that set. No cursor position is ever given.
class FakeHost : public input::InputHost {
public:
    bool IsActive() const override { return true; }
    bool IsSuspended() const override { return false; }
    bool GetCursorClientPosition(int&, int&) override { return false; }
    math::Vec2 ClientToNormalised(int, int) override { return {}; }
    void MoveCursorToNormalised(const math::Vec2&) override {}
    bool IsKeyPressed(int key) override { return down.count(key) > 0; }
    std::set<int> down;
};

// Key codes as Windows numbers its virtual keys. They go to OnKey as the key that went down, while
// held modifiers are read from the input host under the separate left and right codes.
constexpr int kBackspace = 8, kEnter = 13, kShift = 16, kCtrl = 17, kEnd = 35, kHome = 36, kLeft = 37,
              kRight = 39, kInsert = 45, kDelete = 46;

// Gives each test one widget whose text box measures 200 x 40 pixels on a 1024 x 768 screen,
// starting as a display box; tests that edit call MakeEditable first. Sounds and text-input events
// are collected in members, and the clipboard and keyboard are fakes installed globally for the
// length of the test.
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUi();
        ui::UIManager::Instance().soundPlayer = [this](const std::string& s) { sounds.push_back(s); };
        input::SetClipboardAccess(&clipboard);
        input::SetInputHost(&host);
        widget = std::make_unique<ui::UIWidget>(nullptr, "box");
        // Positions and sizes are fractions of the screen, so pixel values are divided by 1024
        // across and 768 down. The tests multiply back to compare in pixels.
        widget->Init("box", {0.0f, 0.0f}, {200.0f / 1024.0f, 40.0f / 768.0f});
        box().border = {0.0f, 0.0f};
        box().SetRect(widget->GetPos(), widget->GetSize());
        box().hJust = ui::UITextBox::kHLeft;
        box().vJust = ui::UITextBox::kVTop;
        // The lambda captures nothing; the fixture pointer is stored beside it and comes back as
        // self. A test that needs its own counter passes that counter's address in the same way.
        widget->callbacks[ui::kEventTextInput] = {
            this, [](void* self, int, ui::UIWidget*) { ++static_cast<TextBoxTest*>(self)->inputs; }};
    }
    // The widget goes first, while the fakes and managers it may use are still in place. The fakes
    // are members that die with the fixture, so the global pointers to them must be cleared here.
    // The string table and the swear filter are shared by all tests and would carry entries over.
    void TearDown() override {
        widget.reset();
        input::SetClipboardAccess(nullptr);
        input::SetInputHost(nullptr);
        ui::UIManager::ResetForTests();
        lang::StrMan::Instance().Remove("OK_TXT");
        lang::SwearFilter::Instance().Clear();
    }
    ui::UITextBox& box() { return widget->textBox; }
    // Editable is switched on before the text is set, so the string is taken as typed text and an
    // id such as OK_TXT stays as it is.
    void MakeEditable(const std::wstring& text) {
        box().SetEditable(true);
        box().SetText(text);
    }
    // Writes the two ends straight into the box, with no clamping or caret layout. Equal values
    // mean a plain caret, and a test that checks caret geometry has to call LayoutCaret
    // afterwards.
    void Select(int a, int b) {
        box().selStart = a;
        box().selEnd = b;
    }
    std::wstring Text() { return box().GetDisplayText(); }

    ScratchDir dir;
    // The pixel figures in these tests rest on this font's fixed size: 10 pixels for each
    // character and 20 for each line.
    FontScope font;
    FakeClipboard clipboard;
    FakeHost host;
    std::unique_ptr<ui::UIWidget> widget;
    std::vector<std::string> sounds;
    int inputs = 0;
};

TEST_F(TextBoxTest, TextIdsTranslateOnlyInDisplayBoxes) {
    auto* entry = new lang::StrEntry{L"Fine"};
    // Frees the id first, so that the entry added next is the one the lookup finds.
    lang::StrMan::Instance().Remove("OK_TXT");
    lang::StrMan::Instance().Add("OK_TXT", entry);
    widget->SetText("OK_TXT");
    EXPECT_EQ(widget->GetDisplayText(), "Fine");
    EXPECT_EQ(widget->GetText(), "OK_TXT");
    box().translate = false;
    // Changing the translate flag alone does not rebuild the display text; Refresh does.
    box().Refresh();
    EXPECT_EQ(Text(), L"OK_TXT");
    // Translation is on again here, so the id staying untranslated below is due to the box being
    // editable and not to the flag.
    box().translate = true;
    MakeEditable(L"OK_TXT");
    EXPECT_EQ(Text(), L"OK_TXT");
    // An id without translation shows the id itself; a key appends its translation.
    ui::UIWidget label(nullptr, "label");
    label.SetText("NO_SUCH_TXT");
    EXPECT_EQ(label.GetDisplayText(), "NO_SUCH_TXT");
    label.SetTextKey("OK_TXT");
    EXPECT_EQ(label.GetDisplayText(), "NO_SUCH_TXTFine");
}

TEST_F(TextBoxTest, JustificationPlacesTheMeasuredText) {
    widget->SetText("abcd"); // 40 x 20 pixels
    const float W = 1024.0f, H = 768.0f;
    // Justification across and down, then the expected text position in pixels.
    struct Case {
        int h, v;
        float x, y;
    };
    // With 5-pixel borders the inside is 190 x 30. Centred text starts at (190 - 40) / 2 = 75 and
    // (30 - 20) / 2 = 5. At the far edge the border is taken off once more: 190 - 40 - 5 = 145 and
    // 30 - 20 - 5 = 5.
    for (const Case& c : {Case{ui::UITextBox::kHLeft, ui::UITextBox::kVTop, 5.0f, 5.0f},
                          // 190 x 30 inside the borders; centring and the far edge count from the box.
                          Case{ui::UITextBox::kHCenter, ui::UITextBox::kVCenter, 75.0f, 5.0f},
                          Case{ui::UITextBox::kHRight, ui::UITextBox::kVBottom, 145.0f, 5.0f}}) {
        box().border = {5.0f / W, 5.0f / H};
        box().SetRect({0.0f, 0.0f}, widget->GetSize());
        box().hJust = c.h;
        box().vJust = c.v;
        box().Refresh();
        EXPECT_NEAR(box().textPos.x * W, c.x, 0.01f) << c.h;
        EXPECT_NEAR(box().textPos.y * H, c.y, 0.01f) << c.v;
    }
    // Names match in either case. On both axes 0 is the middle, 1 the left or top and 2 the right
    // or bottom; a number outside that range, such as 7, is named as the centre.
    EXPECT_EQ(ui::UITextBox::ParseHJust("RIGHT"), 2);
    EXPECT_EQ(ui::UITextBox::ParseHJust("Left"), 1);
    EXPECT_EQ(ui::UITextBox::ParseVJust("middle"), 0);
    EXPECT_EQ(ui::UITextBox::ParseVJust("bottom"), 2);
    EXPECT_EQ(ui::UITextBox::HJustName(7), "center");
    EXPECT_EQ(ui::UITextBox::VJustName(1), "top");
}

TEST_F(TextBoxTest, PasswordBoxDrawsMasksAndPlacesTheCaretAgainstThem) {
    font.font->paint = false;
    box().password = true;
    MakeEditable(L"abc");
    ui::UIManager::Instance().SetTextFocus(widget.get());
    ASSERT_TRUE(box().Render());
    // One mask character is drawn for each character typed.
    EXPECT_EQ(font.font->lastText, L"XXX");
    Select(2, 2);
    box().LayoutCaret();
    // Two 10-pixel masks put the boundary at 20; the 2-pixel caret starts one pixel earlier so
    // that it straddles it.
    EXPECT_NEAR(box().caretOffset.x * 1024.0f, 20.0f - 1.0f, 0.01f);
    EXPECT_NEAR(box().caretSize.x * 1024.0f, 2.0f, 0.01f);
    // A selection is the same image stretched over the selected characters.
    Select(1, 3);
    box().LayoutCaret();
    // A selection starts exactly on its first character, without the caret's one-pixel shift, and
    // covers 2 x 10 pixels.
    EXPECT_NEAR(box().caretOffset.x * 1024.0f, 10.0f, 0.01f);
    EXPECT_NEAR(box().caretSize.x * 1024.0f, 20.0f, 0.01f);
}

TEST_F(TextBoxTest, TypingRespectsTheLimitTheFilterAndTheSelection) {
    MakeEditable(L"abc");
    box().maxInput = 3;
    Select(3, 3);
    // The box already holds its three characters and nothing is selected, so the character is
    // dropped.
    box().OnChar('d');
    EXPECT_EQ(Text(), L"abc");
    // Typing over a selection in a full box replaces the selection.
    Select(0, 1);
    box().OnChar('z');
    EXPECT_EQ(Text(), L"zbc");
    // A selection goes first; a box still full after that refuses the character.
    Select(1, 3);
    // Removing "bc" leaves "z", which already fills a limit of one. The selected text is lost even
    // though 'q' is refused.
    box().maxInput = 1;
    box().OnChar('q');
    EXPECT_EQ(Text(), L"z");
    box().maxInput = 256;
    Select(0, 0);
    box().OnChar('a');
    EXPECT_EQ(Text(), L"az");
    // The character goes in at the caret, not at the end, and the caret moves past it.
    EXPECT_EQ(box().selStart, 1);
    box().charFilter = &ui::UITextBox::LettersDigitsFilter;
    box().OnChar('!');
    EXPECT_EQ(Text(), L"az");
    EXPECT_EQ(inputs, 0); // typing fires no event
}

TEST_F(TextBoxTest, TypedWordsPassTheProfanityFilter) {
    lang::SwearFilter::Instance().Clear();
    dir.Write("swear.lua", "Swear = { { From = 'darn', To = '****' } }");
    lang::SwearFilter::Instance().Load("swear.lua");
    MakeEditable(L"oh dar");
    Select(6, 6);
    // The last letter completes the word, so the filter has to look at the whole text after the
    // insertion and not at the single character. Here "dar" plus 'n' becomes the replacement.
    box().OnChar('n');
    EXPECT_EQ(Text(), L"oh ****");
    // A display box shows its text as given.
    ui::UIWidget label(nullptr, "label");
    label.SetText("darn");
    EXPECT_EQ(label.GetDisplayText(), "darn");
}

// One key press: the text and selection before it, then the text and caret expected after it.
// fires tells whether a text-input event is due. name becomes part of the test's name, so it must
// be unique and made of letters and digits.
struct KeyCase {
    const char* name;
    std::wstring text;
    int start, end;
    int key;
    std::wstring after;
    int caret;
    bool fires;
};

class TextBoxKeys : public TextBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TextBoxKeys, EditingKeys) {
    const KeyCase& c = GetParam();
    MakeEditable(c.text);
    Select(c.start, c.end);
    box().OnKey(c.key);
    EXPECT_EQ(Text(), c.after);
    // Both ends are compared with the same caret, so each key in the table must also leave the
    // selection collapsed.
    EXPECT_EQ(box().selStart, c.caret);
    EXPECT_EQ(box().selEnd, c.caret);
    EXPECT_EQ(inputs, c.fires ? 1 : 0);
}

// An event does not mean the text changed: Delete and Right at the end fire with nothing altered.
// Backspace at position 0 is silent when text follows but fires in an empty box. For the selection
// 2 to 5 of "abcdefg", the text becomes "abfg" and the caret goes to 2 - 1 = 1; from 0 it stays at
// 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextBoxKeys,
    ::testing::Values(KeyCase{"BackspaceAtZero", L"abc", 0, 0, kBackspace, L"abc", 0, false},
                      KeyCase{"BackspaceOnEmpty", L"", 0, 0, kBackspace, L"", 0, true},
                      KeyCase{"Backspace", L"abcd", 2, 2, kBackspace, L"acd", 1, true},
                      // The selection goes and the caret still moves one further left.
                      KeyCase{"BackspaceSelection", L"abcdefg", 2, 5, kBackspace, L"abfg", 1, true},
                      // A selection from the start goes too: the whole text selected is rubbed out.
                      KeyCase{"BackspaceSelectionFromZero", L"abc", 0, 3, kBackspace, L"", 0, true},
                      KeyCase{"DeleteAtEnd", L"abc", 3, 3, kDelete, L"abc", 3, true},
                      KeyCase{"Delete", L"abc", 1, 1, kDelete, L"ac", 1, true},
                      KeyCase{"DeleteSelection", L"abcdef", 1, 4, kDelete, L"aef", 1, true},
                      KeyCase{"Home", L"abc", 2, 2, kHome, L"abc", 0, true},
                      KeyCase{"End", L"abc", 1, 1, kEnd, L"abc", 3, true},
                      KeyCase{"Left", L"abc", 2, 2, kLeft, L"abc", 1, true},
                      KeyCase{"LeftCollapses", L"abc", 1, 3, kLeft, L"abc", 1, true},
                      KeyCase{"RightAtEnd", L"abc", 3, 3, kRight, L"abc", 3, true},
                      KeyCase{"RightCollapses", L"abc", 0, 2, kRight, L"abc", 2, true}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(TextBoxTest, ClipboardPastesAtTheEndAndCopiesNothingFromAPassword) {
    MakeEditable(L"abcd");
    clipboard.text = "XY";
    host.down = {input::kVkLeftShift};
    Select(1, 1);
    // Shift+Insert pastes. The caret stands after 'a', yet the text is appended at the end.
    box().OnKey(kInsert);
    EXPECT_EQ(Text(), L"abcdXY");
    // Ctrl+Insert without a selection copies the whole text, with one only the selection.
    host.down = {input::kVkRightControl};
    Select(2, 2);
    box().OnKey(kInsert);
    EXPECT_EQ(clipboard.text, "abcdXY");
    Select(1, 3);
    box().OnKey(kInsert);
    EXPECT_EQ(clipboard.text, "bc");
    // A password never reaches the clipboard.
    box().password = true;
    // Both ways of copying are tried below, without and with a selection, and neither may add to
    // this count.
    const int writes = clipboard.writes;
    Select(0, 0);
    box().OnKey(kInsert);
    Select(0, 4);
    box().OnKey(kInsert);
    EXPECT_EQ(clipboard.writes, writes);
    EXPECT_EQ(clipboard.text, "bc");
    // Pasting into a password box still works.
    clipboard.text = "Z";
    host.down = {input::kVkLeftShift};
    box().OnKey(kInsert);
    // The display text of a password box is still the real text; masking happens only when it is
    // drawn.
    EXPECT_EQ(Text(), L"abcdXYZ");
    // An empty clipboard leaves the text as it was.
    clipboard.text.clear();
    box().OnKey(kInsert);
    EXPECT_EQ(Text(), L"abcdXYZ");
}

TEST_F(TextBoxTest, PastedTextIsTrimmedToTheBox) {
    MakeEditable(L"");
    box().SetRect({0.0f, 0.0f}, {100.0f / 1024.0f, 40.0f / 768.0f});
    // Far more than the box can show, so the result depends on the trimming and not on the length
    // pasted.
    clipboard.text = std::string(5000, 'w');
    host.down = {input::kVkLeftShift};
    box().OnKey(kInsert);
    // 97 of 100 pixels: nine 10-pixel characters fit.
    EXPECT_EQ(Text(), std::wstring(9, L'w'));
}

TEST_F(TextBoxTest, SingleLineBoxesKeepWhatFitsAndMultiLineBoxesWhatFitsTheirHeight) {
    MakeEditable(L"");
    box().SetRect({0.0f, 0.0f}, {100.0f / 1024.0f, 40.0f / 768.0f});
    for (char c : std::string("abcdefghijkl"))
        box().OnChar(uint16_t(c));
    EXPECT_EQ(Text(), L"abcdefghi");
    // Refused characters do not advance the caret, so it stays behind the ninth one although
    // twelve were typed.
    EXPECT_EQ(box().selStart, 9);
    // Multi-line: 100 pixels across, 40 down: two 20-pixel lines of up to 10 characters.
    box().SetMultiLine(true);
    box().SetText(L"");
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz"))
        box().OnChar(uint16_t(c));
    // Two lines of ten are kept; the last six of the 26 letters are refused.
    EXPECT_EQ(Text().size(), 20u);
}

TEST_F(TextBoxTest, ClicksPutTheCaretBeforeTheCharacterHit) {
    MakeEditable(L"abcd");
    const float W = 1024.0f;
    // Takes pixels across; the fixed height of 0.01 is about 8 pixels down, inside the first line.
    auto at = [&](float px) { return math::Vec2(px / W, 0.01f); };
    box().SetCaretAt(at(-5.0f));
    EXPECT_EQ(box().selStart, 0);
    box().SetCaretAt(at(15.0f)); // on 'b'
    EXPECT_EQ(box().selStart, 1);
    // 35 pixels falls on 'd', which spans 30 to 40. The last character is the exception to the
    // rule: a hit on it puts the caret after it, giving 4 and not 3.
    box().SetCaretAt(at(35.0f)); // on the last character
    EXPECT_EQ(box().selStart, 4);
    box().SetCaretAt(at(150.0f));
    EXPECT_EQ(box().selStart, 4);
    // The ends are put in order and the character under the right-hand one is included: 25 pixels
    // hits index 2, so the selection ends at 3.
    box().SelectRange(at(25.0f), at(5.0f)); // dragged right to left
    EXPECT_EQ(box().selStart, 0);
    EXPECT_EQ(box().selEnd, 3);
    box().SelectAll();
    EXPECT_EQ(box().selStart, 0);
    EXPECT_EQ(box().selEnd, 4);
}

TEST_F(TextBoxTest, EveryKeyButShiftAndCtrlSoundsAndTheConsoleSwallowsKeys) {
    MakeEditable(L"abc");
    box().OnKey(kShift);
    box().OnKey(kCtrl);
    EXPECT_TRUE(sounds.empty());
    box().OnKey(112); // F1: no effect, still a sound and an event
    EXPECT_EQ(sounds, std::vector<std::string>{"textbox_new_text"});
    // Shift and Ctrl make no sound but still fire the event, so together with F1 there are three.
    EXPECT_EQ(inputs, 3);
    console::Console::Instance().visible = true;
    box().OnKey(kBackspace);
    // The console is shared by all tests, so it is hidden again before the checks.
    console::Console::Instance().visible = false;
    EXPECT_EQ(Text(), L"abc");
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(TextBoxTest, EnterReportsTextEnterUnlessTheOwnerIsAnimating) {
    MakeEditable(L"abc");
    int enters = 0;
    widget->callbacks[ui::kEventTextEnter] = {&enters,
                                              [](void* n, int, ui::UIWidget*) { ++*static_cast<int*>(n); }};
    box().OnKey(kEnter);
    EXPECT_EQ(enters, 1);
    widget->AddMover(ui::UIHide::Create(nullptr)); // null: nothing added
    EXPECT_FALSE(widget->HasMovers());
    // Create attaches the mover to the widget itself, so no AddMover call follows. While it is
    // there, Enter is not reported.
    ui::UIHide::Create(widget.get());
    box().OnKey(kEnter);
    EXPECT_EQ(enters, 1);
}

// The filter is a static function, so no box is needed, only a host that answers whether Shift is
// held.
TEST(TextBoxFilter, LettersAlwaysDigitsWithoutShift) {
    struct Host : input::InputHost {
        bool IsActive() const override { return true; }
        bool IsSuspended() const override { return false; }
        bool GetCursorClientPosition(int&, int&) override { return false; }
        math::Vec2 ClientToNormalised(int, int) override { return {}; }
        void MoveCursorToNormalised(const math::Vec2&) override {}
        bool IsKeyPressed(int key) override { return shift && key == input::kVkLeftShift; }
        bool shift = false;
    } host;
    input::SetInputHost(&host);
    EXPECT_TRUE(ui::UITextBox::LettersDigitsFilter('a'));
    EXPECT_TRUE(ui::UITextBox::LettersDigitsFilter('Z'));
    EXPECT_TRUE(ui::UITextBox::LettersDigitsFilter('7'));
    EXPECT_FALSE(ui::UITextBox::LettersDigitsFilter(' '));
    // Only the plain letters a to z and A to Z count as letters; a character code above ASCII is
    // refused.
    EXPECT_FALSE(ui::UITextBox::LettersDigitsFilter(0xE9));
    host.shift = true;
    EXPECT_FALSE(ui::UITextBox::LettersDigitsFilter('7'));
    EXPECT_TRUE(ui::UITextBox::LettersDigitsFilter('q'));
    // The host is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    input::SetInputHost(nullptr);
}

} // namespace
