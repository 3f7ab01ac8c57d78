#pragma once
// The text item (registered as "font", reported as "text"): its image string is the text, shown in a
// text box over the item's rectangle in the extra string's font.
#include <string>

#include "hom/rooms/hom_item.h"
#include "ui/ui_textbox.h"

namespace hom {

class HOMTextItem : public HOMItem {
public:
    static constexpr size_t kMaxCharacters = 1024;

    explicit HOMTextItem(HOMRoom* room);
    ~HOMTextItem() override;

    // Pixels in; extra names the font.
    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    // UTF-8 text (or a text id), at most kMaxCharacters characters.
    void SetImage(const std::string& text) override;
    std::string GetKindName() const override { return "text"; }
    void* GetKindData() override { return &textBox; }
    void SetTextW(const std::wstring& text);

    ui::UITextBox textBox;
};

} // namespace hom
