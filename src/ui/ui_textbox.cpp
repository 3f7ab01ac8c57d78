/*
 * Keeps, lays out, draws and edits one piece of text inside a rectangle. SetText stores the source
 * text, Refresh turns it into displayText and measures it, and ApplyJustification places it.
 * Editing goes back through SetText, which moves the caret to the end, so each edit sets selStart
 * and selEnd afterwards and calls LayoutCaret. The pair are positions between characters, from 0
 * to the text's length, and equal values mean a bare caret. Render draws what these steps left
 * behind, and events go to the owner widget if there is one.
 */
#include "ui/ui_textbox.h"

#include <algorithm>

#include "foundation/clipboard.h"
#include "foundation/console.h"
#include "foundation/input_host.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "graphics/font.h"
#include "graphics/font_manager.h"
#include "graphics/strman.h"
#include "graphics/swear.h"
#include "ui/ui_manager.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace ui {

namespace {

// The key codes OnKey compares with, numbered like the Windows virtual keys.
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyCtrl = 17;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyInsert = 45;
constexpr int kKeyDelete = 46;
// Wide conversions of the clipboard never held more than this many characters.
constexpr size_t kMaxPaste = 1024;

// The place of a name in its table is its justification id, so the order must stay in step with
// the kH and kV constants.
const char* const kHNames[3] = {"center", "left", "right"};
const char* const kVNames[3] = {"center", "top", "bottom"};

// Case does not matter, and an unknown name falls back to 0, the centre.
int ParseName(const std::string& name, const char* const names[3]) {
    const std::string lower = util::ToLower(name);
    for (int i = 0; i < 3; ++i)
        if (lower == names[i])
            return i;
    return 0;
}

} // namespace

UITextBox::UITextBox() = default;
UITextBox::~UITextBox() = default;

UITextBox::UITextBox(const UITextBox& other) {
    *this = other;
}

// Copies everything except the caret sprite, which cannot be copied and is made again by
// RenderCaret when needed. The owner pointer is copied too, so the copy reports to the same widget
// until it is given another.
UITextBox& UITextBox::operator=(const UITextBox& other) {
    if (this == &other)
        return *this;
    textPos = other.textPos;
    measuredSize = other.measuredSize;
    border = other.border;
    vJust = other.vJust;
    hJust = other.hJust;
    boxPos = other.boxPos;
    innerSize = other.innerSize;
    color = other.color;
    scale = other.scale;
    rotation = other.rotation;
    selStart = other.selStart;
    selEnd = other.selEnd;
    laidStart = other.laidStart;
    laidEnd = other.laidEnd;
    maxInput = other.maxInput;
    caretSize = other.caretSize;
    caretOffset = other.caretOffset;
    translate = other.translate;
    editable = other.editable;
    multiLine = other.multiLine;
    filter = other.filter;
    underline = other.underline;
    owner = other.owner;
    password = other.password;
    charFilter = other.charFilter;
    displayText = other.displayText;
    sourceText = other.sourceText;
    fontName = other.fontName;
    font = other.font;
    caret.reset();
    return *this;
}

// The word filter goes with editing, so that what a player types is filtered and fixed labels are
// not.
void UITextBox::SetEditable(bool on) {
    editable = on;
    filter = on;
}

// Switching multi-line on also makes the box editable; switching it off leaves it editable.
void UITextBox::SetMultiLine(bool on) {
    multiLine = on;
    if (on)
        SetEditable(true);
}

// The mask has one X for each character, so caret positions in displayText hold for the shown text
// as well.
std::wstring UITextBox::ShownText() const {
    return password ? std::wstring(displayText.size(), L'X') : displayText;
}

// Left and top have no flag; they are what the font does with none set.
uint32_t UITextBox::AlignFlags() const {
    uint32_t flags = 0;
    if (hJust == kHCenter)
        flags |= Font::kCenter;
    else if (hJust == kHRight)
        flags |= Font::kRight;
    if (vJust == kVCenter)
        flags |= Font::kVCenter;
    else if (vJust == kVBottom)
        flags |= Font::kBottom;
    return flags;
}

// The results are zeroed first, so an empty text or a missing font measures as nothing.
// LayoutCaret relies on this for a caret with no text before it.
void UITextBox::Measure(const std::wstring& text, const math::Vec2& box, uint32_t flags, math::Vec2& offset,
                        math::Vec2& size, int* lines) const {
    offset = math::Vec2(0.0f, 0.0f);
    size = math::Vec2(0.0f, 0.0f);
    if (lines)
        *lines = 0;
    if (!font || text.empty())
        return;
    font->MeasureTextW(text, box, offset, size, flags, lines);
}

void UITextBox::SetText(const std::wstring& text) {
    if (filter)
        lang::SwearFilter::Instance().Apply(text, sourceText);
    else
        sourceText = text;
    Refresh();
    if (editable) {
        // One past the end; LayoutCaret brings it back to the end when it lays out. A caller that
        // wants the caret elsewhere must set it after SetText, not before.
        selStart = selEnd = int(displayText.size()) + 1;
        LayoutCaret();
    }
}

// Adds to what is displayed, so text already translated stays as it is. A key without a
// translation is added literally.
void UITextBox::AppendKey(const std::wstring& key) {
    std::wstring added = key;
    if (translate) {
        const std::wstring translated = lang::StrMan::Instance().GetTextW(key);
        if (!translated.empty())
            added = translated;
    }
    SetText(displayText + added);
}

void UITextBox::Refresh() {
    // The font is looked up by name on every refresh, so the pointer follows what the font manager
    // holds now.
    SetFont(fontName);
    displayText = sourceText;
    // Text in an editable box is never looked up, or a typed word that happens to be a key would
    // turn into its translation. An empty translation leaves the source text standing.
    if (!sourceText.empty() && !editable && translate) {
        const std::wstring translated = lang::StrMan::Instance().GetTextW(sourceText);
        if (!translated.empty())
            displayText = translated;
    }
    if (!displayText.empty() && font) {
        math::Vec2 offset;
        Measure(displayText, innerSize, 0, offset, measuredSize);
    }
    ApplyJustification();
}

void UITextBox::SetFont(const std::string& name) {
    // The wanted name is kept even when the default font steps in, so a later Refresh can still
    // find the right one.
    fontName = name;
    FontManager& fonts = FontManager::Instance();
    font = fonts.Find(name);
    if (!font)
        font = fonts.GetDefaultFont();
}

void UITextBox::SetRect(const math::Vec2& pos, const math::Vec2& size) {
    boxPos = pos;
    // The border is taken off both sides: a width of 0.5 with a border of 0.02 leaves 0.46.
    innerSize = size - border * 2.0f;
    // LayoutCaret never stores -1, so this makes the next call lay the caret out again for the new
    // rectangle even if it has not moved.
    laidStart = laidEnd = -1;
    ApplyJustification();
}

// The measured size and place travel with the text and nothing is measured again, so this fits two
// boxes that share rectangle, font, scale and justification.
void UITextBox::SwapText(UITextBox& other) {
    sourceText.swap(other.sourceText);
    displayText.swap(other.displayText);
    std::swap(measuredSize, other.measuredSize);
    std::swap(textPos, other.textPos);
}

// Works out textPos from the measured size. Only HitTest reads it; drawing gives the font the
// inner box and AlignFlags instead, so a change to one side needs the matching change in the
// other.
void UITextBox::ApplyJustification() {
    switch (hJust) {
    case kHLeft:
        textPos.x = boxPos.x + border.x;
        break;
    case kHRight:
        textPos.x = boxPos.x + innerSize.x - measuredSize.x - border.x;
        break;
    default:
        textPos.x = boxPos.x + (innerSize.x - measuredSize.x) / 2.0f;
        break;
    }
    switch (vJust) {
    case kVTop:
        textPos.y = boxPos.y + border.y;
        break;
    case kVBottom:
        textPos.y = boxPos.y + innerSize.y - measuredSize.y - border.y;
        break;
    default:
        textPos.y = boxPos.y + (innerSize.y - measuredSize.y) / 2.0f;
        break;
    }
}

// An empty editable box still goes on, because its caret must show.
bool UITextBox::Render() {
    if ((displayText.empty() && !editable) || !font)
        return false;
    // A selection is laid under its text, in a colour the text reads on; a bare caret goes over it.
    const bool focused = editable && UIManager::Instance().textFocus == this;
    const bool selection = selStart != selEnd;
    if (focused && selection)
        RenderCaret(kSelectionColor);
    if (!displayText.empty()) {
        // The font object comes from the manager and can serve other boxes, so its settings are
        // put back. EndBatch comes before that, while they still hold for this text.
        font->underline = underline;
        font->scale = scale;
        font->rotation = rotation;
        font->DrawTextW(ShownText(), boxPos + border, innerSize, AlignFlags(), color);
        font->EndBatch();
        font->underline = false;
        font->scale = 1.0f;
        font->rotation = 0.0f;
    }
    if (focused && !selection)
        RenderCaret(0xFFFFFFFFu);
    return true;
}

// One sprite serves both as the thin caret and as the band behind a selection; LayoutCaret has set
// the size and offset for whichever it is. It is made on first use, so a box that never has the
// focus needs none.
void UITextBox::RenderCaret(uint32_t colour) {
    if (!caret) {
        caret = std::make_unique<UISprite>();
        caret->Setup(kCaretImage, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    }
    caret->SetRect(boxPos + border + caretOffset, caretSize, rotation, 0.0f, colour);
    caret->Render();
}

// Finds the place and size of the caret or selection band by measuring pieces of the text: the
// part before it gives the left edge, the part through it the height and, for a selection, the
// right edge.
void UITextBox::LayoutCaret() {
    if (!font)
        return;
    // An unchanged caret keeps its layout. Only the positions are compared, not the text, and a
    // box that is not editable compares just the end.
    if (selEnd == laidEnd && (!editable || selStart == laidStart))
        return;
    const int n = int(displayText.size());
    selStart = std::clamp(selStart, 0, n);
    selEnd = std::clamp(selEnd, selStart, n);
    const int start = selStart;
    const int end = selEnd;

    std::wstring q = ShownText();
    std::wstring before, through;
    bool bar = true;
    // With "abcd", a caret at 2 gives before "ab" and through "abc"; a caret at 4 gives "abcd" and
    // "abcd "; a selection from 1 to 3 gives "a" and "abc", so the band covers "bc". An empty text
    // is measured as a space, or the caret would have no height.
    if (n == 0) {
        through = L" ";
        q = L" ";
    } else if (start == n) {
        before = q;
        through = q + L" ";
    } else if (start == end) {
        before = q.substr(0, size_t(start));
        through = end + 1 >= n ? q : q.substr(0, size_t(end + 1));
    } else {
        bar = false;
        before = q.substr(0, size_t(start));
        through = end >= n ? q : q.substr(0, size_t(end));
    }

    const float W = screen::values.Width();
    // Moves the caret to the middle of the gap between its two neighbours: offsets of 3 and 1
    // pixels give half of 2, so 1 pixel. At either end of the text, or if a glyph is not found,
    // there is no shift.
    float kern = 0.0f;
    if (start > 0 && start < n) {
        int offset = 0, preOffset = 0, unusedOffset = 0, unusedPre = 0;
        if (font->GetGlyphOffsets(uint16_t(displayText[size_t(start)]), &offset, &unusedPre) &&
            font->GetGlyphOffsets(uint16_t(displayText[size_t(start - 1)]), &unusedOffset, &preOffset))
            kern = 0.5f * float(offset - preOffset) / W;
    }

    const math::Vec2 box(innerSize.x - 2.0f * border.x, innerSize.y);
    math::Vec2 oT, sT, oQ, sQ, oB, sB;
    Measure(through, box, 0, oT, sT);
    // Only the whole line is measured with the alignment flags; its offset tells where the line
    // starts, and the unaligned widths are added to it.
    Measure(q, box, AlignFlags(), oQ, sQ);
    Measure(before, box, 0, oB, sB);
    if (bar) {
        // The bar is 2 pixels wide and is moved back by 1, which centres it on the boundary
        // between the characters.
        caretSize = math::Vec2(2.0f / W, sT.y - oT.y);
        caretOffset.x = border.x + sB.x + oQ.x + kern - 1.0f / W;
    } else {
        caretSize = math::Vec2(sT.x - sB.x, sT.y - oT.y);
        caretOffset.x = border.x + sB.x + oQ.x + kern;
    }
    caretOffset.y = oQ.y;
    laidStart = selStart;
    laidEnd = selEnd;
}

// Takes characters off the end until the text fits, wherever the last one was typed, and tells
// whether it took one. A single-line box must stay on one line and within 97 percent of the inner
// width less two borders: 0.5 with a border of 0.01 allows just under 0.465. A multi-line box need
// only fit in height.
bool UITextBox::TrimToFit() {
    if (!font)
        return false;
    bool removed = false;
    math::Vec2 offset, size;
    int lines = 0;
    Measure(displayText, innerSize, 0, offset, size, &lines);
    while (!displayText.empty()) {
        const bool fits = multiLine ? (lines == 1 || innerSize.y - border.y >= size.y)
                                    : (lines == 1 && innerSize.x * 0.97f - 2.0f * border.x > size.x);
        if (fits)
            break;
        displayText.pop_back();
        removed = true;
        if (displayText.empty())
            break;
        Measure(displayText, innerSize, 0, offset, size, &lines);
        LayoutCaret();
    }
    return removed;
}

// Returns a position counted from 1, using only point.x. With "abc" in letters 10 pixels wide, a
// point 15 pixels in gives 2, since "ab" is the first beginning that reaches past it. Left of the
// text gives 1; the last letter or anything beyond gives 4, as the loop never measures the full
// text.
int UITextBox::CharIndexAt(const math::Vec2& point) const {
    const std::wstring& text = displayText;
    const int n = int(text.size());
    math::Vec2 offset, size;
    Measure(text, innerSize, AlignFlags(), offset, size);
    const float left = boxPos.x + border.x + offset.x;
    if (point.x < left)
        return 1;
    for (int i = 0; i < n; ++i) {
        math::Vec2 o, s;
        Measure(text.substr(0, size_t(i)), innerSize, 0, o, s);
        if (left + s.x > point.x)
            return i;
    }
    return n + 1;
}

void UITextBox::SetCaretAt(const math::Vec2& point) {
    // Taking 1 off puts the caret before the character that was hit, or at the end of the text for
    // a point past it.
    selStart = selEnd = CharIndexAt(point) - 1;
    LayoutCaret();
}

// The characters under both points are included: from the second to the third of "abcd" gives 1 to
// 3, which is "bc". When the drag went backwards the ends trade places, so from the third to the
// first gives 0 to 3.
void UITextBox::SelectRange(const math::Vec2& a, const math::Vec2& b) {
    selStart = CharIndexAt(a) - 1;
    selEnd = CharIndexAt(b);
    if (selStart > selEnd) {
        selEnd = selStart + 1;
        selStart = CharIndexAt(b) - 1;
    }
    // CharIndexAt can return one more than the length, which is no valid end.
    selEnd = std::min(selEnd, int(displayText.size()));
    LayoutCaret();
}

void UITextBox::SelectAll() {
    selStart = 0;
    selEnd = int(displayText.size());
    LayoutCaret();
}

// With an owner the whole widget counts as hit; a free box counts only the measured text.
bool UITextBox::HitTest(const math::Vec2& p) const {
    if (owner)
        return owner->HitTest(p);
    return textPos.x <= p.x && p.x <= textPos.x + measuredSize.x && textPos.y <= p.y &&
           p.y <= textPos.y + measuredSize.y;
}

// Each end is limited on its own, so their order is not changed here.
void UITextBox::ClampSelection(int limit) {
    selStart = std::clamp(selStart, 0, limit);
    selEnd = std::clamp(selEnd, 0, limit);
}

// Removes from up to but not including to, both limited to the text; a reversed range removes
// nothing. SetText then puts the caret at the end, so the caller must place it again.
void UITextBox::RemoveRange(int from, int to) {
    const int n = int(displayText.size());
    from = std::clamp(from, 0, n);
    to = std::clamp(to, from, n);
    std::wstring rest = displayText;
    rest.erase(size_t(from), size_t(to - from));
    SetText(rest);
}

void UITextBox::Fire(int event) {
    if (owner)
        owner->FireEvent(event);
}

// Types one character at the caret, replacing a selection. It fires no event itself;
// kEventTextInput comes from OnKey.
void UITextBox::OnChar(uint16_t c) {
    if (charFilter && !charFilter(c))
        return;
    // A refused character has returned by now, so it cannot wipe the selection. Removing the
    // selection before the length check lets a full box be typed over.
    if (selStart != selEnd) {
        const int from = std::min(selStart, selEnd);
        const int to = std::max(selStart, selEnd);
        RemoveRange(from, to);
        selStart = selEnd = std::clamp(from, 0, int(displayText.size()));
        LayoutCaret();
    }
    if (int(displayText.size()) >= maxInput)
        return;
    const int at = std::clamp(selStart, 0, int(displayText.size()));
    std::wstring text = displayText;
    text.insert(size_t(at), 1, wchar_t(c));
    // Worked out before SetText, which moves the caret. Typing x at 1 in "abc" gives "axbc" with
    // the caret at 2; if characters had to be trimmed, the caret goes to the end instead.
    int caretAt = at + 1;
    SetText(text);
    if (TrimToFit())
        caretAt = int(displayText.size());
    selStart = selEnd = caretAt;
    LayoutCaret();
}

// Handles the keys that edit or move rather than type. An open console takes them all, and nothing
// happens here.
void UITextBox::OnKey(int key) {
    if (console::Console::Instance().visible)
        return;
    ClampSelection(1024);
    if (key != kKeyShift && key != kKeyCtrl)
        UIManager::Instance().PlayUISound("textbox_new_text");
    const int n = int(displayText.size());
    const bool selection = selStart != selEnd;
    // The stored positions may lie past the end of the text, so the edits below work with these
    // limited copies. All three values describe the text before the edit.
    const int start = std::min(selStart, n);
    const int end = std::min(selEnd, n);
    switch (key) {
    case kKeyBackspace:
        if (displayText.empty())
            break;
        // Nothing before the caret: no layout, no event. A selection from the start still goes (a name
        // offered selected is rubbed out as a player expects), the caret staying at the start.
        if (selStart < 1 && !selection)
            return;
        // With "abcdef" and a selection from 2 to 4, "abef" remains and the caret goes to 1. With
        // a bare caret at 3, the c goes and the caret is at 2.
        if (selection)
            RemoveRange(std::min(start, end), std::max(start, end));
        else
            RemoveRange(start - 1, start);
        // Even after removing a selection the caret goes one further left, as typing always did.
        selStart = selEnd = std::max(start - 1, 0);
        break;
    case kKeyEnter:
        // An owner that has movers reports no enter. The handler must leave this box alive,
        // because the layout and the input event below still follow.
        if (owner && !owner->HasMovers())
            owner->FireEvent(kEventTextEnter);
        break;
    case kKeyEnd:
        selStart = selEnd = n;
        break;
    case kKeyHome:
        selStart = selEnd = 0;
        break;
    case kKeyLeft:
        // An arrow key with a selection only drops it, leaving the caret at its start for left and
        // at its end for right.
        if (selection)
            selEnd = selStart;
        else if (selStart >= 1)
            selStart = selEnd = selStart - 1;
        break;
    case kKeyRight:
        if (selection)
            selStart = selEnd;
        else if (selStart < n)
            selStart = selEnd = selStart + 1;
        break;
    case kKeyInsert:
        // Shift is looked at first, so it pastes even with Ctrl held. The pasted text goes to the
        // end of the box, not to the caret, and is then trimmed to fit.
        if (input::IsShiftDown()) {
            std::string clip;
            std::wstring pasted = displayText;
            if (input::GetClipboardText(clip)) {
                std::wstring wide = util::ToWide(clip);
                if (wide.size() > kMaxPaste)
                    wide.resize(kMaxPaste);
                pasted += wide;
            }
            SetText(pasted);
            TrimToFit();
        } else if (input::IsCtrlDown()) {
            // A password box gives nothing away: its real text never reaches the clipboard.
            if (!password) {
                // Without a selection the whole text is copied.
                if (!selection)
                    input::SetClipboardText(displayText);
                else
                    input::SetClipboardText(
                        displayText.substr(size_t(std::min(start, end)), size_t(std::abs(end - start))));
            }
        }
        break;
    case kKeyDelete:
        if (!displayText.empty()) {
            if (selection)
                RemoveRange(std::min(start, end), std::max(start, end));
            else if (start < n)
                RemoveRange(start, start + 1);
            else
                SetText(displayText);
            // SetText has moved the caret to the end, so it is put back where the removed part
            // began; what followed moves up to it.
            selStart = selEnd = start;
        }
        break;
    default:
        break;
    }
    // Reached by every key that did not return above, even one that changed nothing, so the event
    // means that a key was handled and not that the text differs.
    LayoutCaret();
    Fire(kEventTextInput);
}

// An unknown id gives "center", matching what ParseHJust does with an unknown name.
std::string UITextBox::HJustName(int id) {
    return id == kHLeft || id == kHRight ? kHNames[id] : kHNames[0];
}

int UITextBox::ParseHJust(const std::string& name) {
    return ParseName(name, kHNames);
}

std::string UITextBox::VJustName(int id) {
    return id == kVTop || id == kVBottom ? kVNames[id] : kVNames[0];
}

int UITextBox::ParseVJust(const std::string& name) {
    return ParseName(name, kVNames);
}

// Fits charFilter: plain English letters pass, and digits pass only while Shift is up, which is
// read at the moment of the call. Spaces, accented letters and signs are refused.
bool UITextBox::LettersDigitsFilter(uint16_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    if (c >= '0' && c <= '9')
        return !input::IsShiftDown();
    return false;
}

} // namespace ui
