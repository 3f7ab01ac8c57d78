#pragma once
// The widget kind "multiline": a translated text broken into lines once, when it is set, and drawn from
// that layout.
#include <string>
#include <vector>

#include "graphics/font.h"
#include "ui/ui_widget.h"

namespace ui {

class UIMultiLine : public UIWidget {
public:
    explicit UIMultiLine(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIMultiLine() override;

    bool Tick(float dt) override;
    bool Render(bool force) override;
    void SetTextW(const std::wstring& text) override;
    void RefreshText() override;
    std::unique_ptr<UIWidget> Clone() override;

    const std::wstring& GetSourceText() const { return sourceText; }
    const std::wstring& GetShownText() const { return shownText; }
    int GetLineCount() const { return lineCount; }
    const std::vector<Font::Line>& GetLines() const { return lines; }

private:
    math::Vec2 Area() const;

    std::wstring sourceText;
    std::wstring shownText;
    std::vector<Font::Line> lines;
    int lineCount = 0;
    int charCount = 0;
};

} // namespace ui
