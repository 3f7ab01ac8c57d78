#include "ui/ui_multiline.h"

#include "foundation/screen_values.h"
#include "graphics/strman.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_skin_set.h"

namespace ui {

UIMultiLine::UIMultiLine(UIWidget* owner, const std::string& widgetName) : UIWidget(owner, widgetName) {
    type = kTypeMultiLine;
}

UIMultiLine::~UIMultiLine() = default;

math::Vec2 UIMultiLine::Area() const {
    return size - textBox.border * 2.0f;
}

void UIMultiLine::SetTextW(const std::wstring& text) {
    // The text box keeps the source text, so that it is saved and cloned; the lines are drawn here.
    UIWidget::SetTextW(text);
    sourceText = text;
    shownText = lang::StrMan::Instance().GetTextW(text);
    if (shownText.empty())
        shownText = text;
    lineCount = 0;
    charCount = 0;
    Font* font = textBox.GetFont();
    if (!font || shownText.empty())
        return;
    lines.assign(Font::kMaxLines, Font::Line{});
    std::vector<Font::GlyphData*> glyphs(Font::kMaxChars, nullptr);
    font->BreakLines(shownText, Area().x * screen::values.Width(), lines.data(), glyphs.data(), lineCount,
                     charCount);
    lines.resize(size_t(lineCount));
}

void UIMultiLine::RefreshText() {
    SetTextW(std::wstring(sourceText));
    for (const auto& e : Entries())
        e.item->RefreshText();
}

bool UIMultiLine::Tick(float dt) {
    UIWidget::Tick(dt);
    return true;
}

bool UIMultiLine::Render(bool force) {
    // The widget base's drawing, with the lines in place of the text box.
    if (!force && (!visible || IsDragged()))
        return false;
    ++manager->widgetsDrawn;
    if (!movers.empty())
        movers.front()->PreRender();
    if (skin)
        skin->Render(state, pos, size, color);
    else if (!DrawSprite(StateToSpriteIndex(state), color))
        DrawSprite(0, color);
    Font* font = textBox.GetFont();
    if (font && lineCount > 0) {
        // Glyph records of a font can be reused for other characters between frames, so the font
        // lays the text out again into the same lines as it draws.
        font->DrawTextW(shownText, pos + textBox.border, Area(), 0, color);
        font->EndBatch();
    }
    for (const auto& e : Entries())
        e.item->Render(force);
    if (!movers.empty())
        movers.front()->PostRender();
    return font != nullptr;
}

std::unique_ptr<UIWidget> UIMultiLine::Clone() {
    auto copy = std::make_unique<UIMultiLine>(parent, NextCloneName());
    CopyInto(*copy);
    copy->SetTextW(sourceText);
    return copy;
}

} // namespace ui
