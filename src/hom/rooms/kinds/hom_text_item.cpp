/*
 * Shows a string in a text box that is registered with the UI manager for as long as the item
 * lives. The box keeps the rectangle Init gave it, so drawing ignores the position, offset and
 * zoom passed in.
 */
#include "hom/rooms/kinds/hom_text_item.h"

#include "foundation/color.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "ui/ui_manager.h"

namespace hom {

HOMTextItem::HOMTextItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {
    ui::UIManager::Instance().RegisterTextBox(&textBox);
}

HOMTextItem::~HOMTextItem() {
    // The manager was given the member's address, so it must let go before the box is destroyed.
    ui::UIManager::Instance().UnregisterTextBox(&textBox);
}

void HOMTextItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                       int height, int itemDepth, const std::string& itemExtra) {
    // An empty font name is passed on only when the box has no font yet, so it does not replace
    // one already set.
    if (!itemExtra.empty() || !textBox.GetFont())
        textBox.SetFont(itemExtra);
    const float w = screen::values.Width();
    const float h = screen::values.Height();
    textBox.SetRect(math::Vec2(float(x) / w, float(y) / h), math::Vec2(float(width) / w, float(height) / h));
    SetImage(imageName);
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
}

void HOMTextItem::SetImage(const std::string& text) {
    std::wstring wide = util::ToWide(text);
    if (wide.size() > kMaxCharacters)
        wide.resize(kMaxCharacters);
    textBox.SetText(wide);
}

// Takes the text as it is, with no conversion and no length limit.
void HOMTextItem::SetTextW(const std::wstring& text) {
    textBox.SetText(text);
}

void HOMTextItem::RenderImage(const math::Vec2&, const math::Vec2&, float) {
    textBox.color = math::PackColor(color.r, color.g, color.b, alpha);
    textBox.Render();
}

} // namespace hom
