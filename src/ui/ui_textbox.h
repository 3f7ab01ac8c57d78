#pragma once
#include <string>

namespace ui {

// The text of a widget drawn with a named font.
class UITextBox {
public:
    // The font of that name, or the default font when none has it.
    void SetFont(const std::string& name);

    std::string fontName;
    std::wstring text;
    bool editable = false;
};

} // namespace ui
