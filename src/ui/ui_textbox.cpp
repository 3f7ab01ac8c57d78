#include "ui/ui_textbox.h"

#include "foundation/log.h"

namespace ui {

void UITextBox::SetFont(const std::string& name) {
    fontName = name;
    // Fonts are looked up when the font manager exists; until then the name is only kept.
    ELOG(MSG_COMMENT) << "Text box font set to " << name;
}

} // namespace ui
