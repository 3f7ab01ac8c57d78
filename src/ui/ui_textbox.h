#pragma once
// The text part of every widget: a source text (a text id or literal text) and the display text made
// from it, drawn with a font inside a box, aligned, scaled, rotated, coloured and underlined. An
// editable box has a caret and a selection, takes typed characters and editing keys, copies and
// pastes, limits its length, masks a password and passes typed words through the profanity filter.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/vec2.h"

class Font;

namespace ui {

class UISprite;
class UIWidget;

class UITextBox {
public:
    // Refuses a typed character when it answers false.
    using CharFilter = bool (*)(uint16_t character);

    // Horizontal justification ids.
    static constexpr int kHCenter = 0;
    static constexpr int kHLeft = 1;
    static constexpr int kHRight = 2;
    // Vertical justification ids.
    static constexpr int kVCenter = 0;
    static constexpr int kVTop = 1;
    static constexpr int kVBottom = 2;

    static constexpr int kDefaultMaxInput = 256;
    static constexpr const char* kCaretImage = "ui_img/cursor.png";
    // Under a selection: light text keeps 4.5:1 or more on it.
    static constexpr uint32_t kSelectionColor = 0xFF40608Cu;

    UITextBox();
    ~UITextBox();
    // A copy takes every setting and text; its caret sprite is made again on first need.
    UITextBox(const UITextBox& other);
    UITextBox& operator=(const UITextBox& other);

    void SetText(const std::wstring& text);
    // Appends the key's translation (or the key itself) to the display text.
    void AppendKey(const std::wstring& key);
    void Refresh();
    void SetFont(const std::string& name);
    Font* GetFont() const { return font; }
    void SetRect(const math::Vec2& pos, const math::Vec2& size);
    // Exchanges the texts and their measure with a box of the same settings (a list moving its cells).
    void SwapText(UITextBox& other);
    void ApplyJustification();
    bool Render();
    void LayoutCaret();
    bool TrimToFit();

    int CharIndexAt(const math::Vec2& point) const;
    void SetCaretAt(const math::Vec2& point);
    void SelectRange(const math::Vec2& a, const math::Vec2& b);
    void SelectAll();
    bool HitTest(const math::Vec2& point) const;

    void OnChar(uint16_t character);
    void OnKey(int key);

    static std::string HJustName(int id);
    static int ParseHJust(const std::string& name);
    static std::string VJustName(int id);
    static int ParseVJust(const std::string& name);
    // Letters pass; digits pass unless a Shift key is down; everything else is refused.
    static bool LettersDigitsFilter(uint16_t character);

    // The text as drawn: one 'X' per character in a password box.
    std::wstring ShownText() const;
    const std::wstring& GetDisplayText() const { return displayText; }
    const std::wstring& GetSourceText() const { return sourceText; }
    const std::string& GetFontName() const { return fontName; }
    bool IsEditable() const { return editable; }
    // Sets the editable flag and, with it, the profanity filter.
    void SetEditable(bool on);
    void SetMultiLine(bool on);

    math::Vec2 textPos;
    math::Vec2 measuredSize;
    math::Vec2 border{0.005f, 0.005f};
    int vJust = kVCenter;
    int hJust = kHCenter;
    math::Vec2 boxPos;
    math::Vec2 innerSize;
    uint32_t color = 0xFFFFFFFFu;
    float scale = 1.0f;
    float rotation = 0.0f;
    int selStart = 0;
    int selEnd = 0;
    int laidStart = -1;
    int laidEnd = -1;
    int maxInput = kDefaultMaxInput;
    math::Vec2 caretSize;
    math::Vec2 caretOffset;
    bool translate = true;
    bool editable = false;
    bool multiLine = false;
    bool filter = false;
    bool underline = false;
    UIWidget* owner = nullptr;
    bool password = false;
    CharFilter charFilter = nullptr;

private:
    // The caret, or the selection, drawn in the colour given.
    void RenderCaret(uint32_t colour);
    uint32_t AlignFlags() const;
    // Measures text laid out in a box; offset and size stay zero for an empty text.
    void Measure(const std::wstring& text, const math::Vec2& box, uint32_t flags, math::Vec2& offset,
                 math::Vec2& size, int* lines = nullptr) const;
    void ClampSelection(int limit);
    void RemoveRange(int from, int to);
    void Fire(int event);

    std::wstring displayText;
    std::wstring sourceText;
    std::string fontName;
    Font* font = nullptr;
    std::unique_ptr<UISprite> caret;
};

} // namespace ui
