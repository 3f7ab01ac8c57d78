// The text item ("font"): UTF-8 text up to 1024 characters in its rectangle, the extra string's font or
// the default one, the item's colour with its own alpha, the text box known to the UI while it lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "hom/rooms/hom_item_factory.h"
#include "hom/rooms/kinds/hom_text_item.h"
#include "rooms_test_support.h"
#include "ui/ui_manager.h"
#include "ui/ui_test_support.h"

namespace {

// Builds text items through the item factory, as a room would, and checks their decoded text,
// font, colour and registration with the UI. Make creates an item from a spec string, whose part
// in brackets gives the kind and the extra string, and initialises it in pixels. Known then looks
// the item's text box up in the UI manager's list, which has to follow the item's lifetime.
class TextItemTest : public rooms_test::RoomsFixture {
protected:
    std::unique_ptr<hom::HOMTextItem> Make(const std::string& spec, const std::string& text) {
        std::string name, kind, extra;
        std::unique_ptr<hom::HOMItem> made =
            hom::HOMItemFactory::Instance().CreateItem(spec, nullptr, name, kind, extra);
        auto* item = dynamic_cast<hom::HOMTextItem*>(made.get());
        if (!item)
            return nullptr;
        // Ownership is given up only after the cast has succeeded; on a wrong kind the early
        // return still lets made destroy the item.
        made.release();
        item->Init(name, text, 256, 192, 512, 96, 10, extra);
        return std::unique_ptr<hom::HOMTextItem>(item);
    }
    static bool Known(const ui::UITextBox* box) {
        const auto& boxes = ui::UIManager::Instance().textBoxes;
        // Only addresses are compared, so the box may already be gone when this is asked.
        return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
    }
};

TEST_F(TextItemTest, ShowsItsUtf8TextInItsRectangleWithTheItemsColour) {
    // The fonts are declared before the item and so are destroyed after it.
    ui_test::FontScope fallback("SmallFont");
    ui_test::FontScope title("title");
    std::unique_ptr<hom::HOMTextItem> item = Make("sign[font:title]", "Caf\xC3\xA9 \xE2\x82\xAC");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetKindName(), "text");
    EXPECT_EQ(item->GetKindData(), &item->textBox);
    EXPECT_EQ(item->textBox.GetFont(), title.font);
    EXPECT_EQ(item->textBox.GetSourceText(), L"Caf\u00E9 \u20AC");
    // 256 of 1024 and 192 of 768 pixels are both a quarter of the screen.
    EXPECT_EQ(item->textBox.boxPos, math::Vec2(0.25f, 0.25f));

    item->color = math::Color{1.0f, 0.5f, 0.25f, 0.1f};
    item->alpha = 0.5f;
    item->RenderImage(item->position, math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(title.font->lastText, L"Caf\u00E9 \u20AC");
    // Alpha, red, green, blue, each times 255 and cut to a whole number: 0.5 gives 7F, 1.0 FF, 0.5
    // 7F and 0.25 3F.
    EXPECT_EQ(title.font->lastColor, 0x7FFF7F3Fu) << "the item's alpha, not its colour's";

    item->SetTextW(L"Tea");
    EXPECT_EQ(item->textBox.GetSourceText(), L"Tea");
}

TEST_F(TextItemTest, LongTextIsCutAndAnEmptyExtraKeepsTheDefaultFont) {
    ui_test::FontScope fallback("SmallFont");
    std::string text;
    // Each character takes two bytes, so the 3000 bytes show that the limit counts characters and
    // not bytes.
    for (int i = 0; i < 1500; ++i)
        text += "\xC3\xA9";
    std::unique_ptr<hom::HOMTextItem> item = Make("sign[font]", text);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->textBox.GetSourceText().size(), hom::HOMTextItem::kMaxCharacters);
    EXPECT_EQ(item->textBox.GetFont(), fallback.font);

    std::unique_ptr<hom::HOMTextItem> unknown = Make("other[font:no_such_font]", "x");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->textBox.GetFont(), fallback.font);
}

TEST_F(TextItemTest, TheTextBoxIsKnownToTheUiForTheItemsLife) {
    std::unique_ptr<hom::HOMTextItem> item = Make("sign[font]", "");
    ASSERT_NE(item, nullptr);
    const ui::UITextBox* box = &item->textBox;
    EXPECT_TRUE(Known(box));
    item->RenderImage(item->position, math::Vec2(0.0f, 0.0f), 1.0f);
    item.reset();
    EXPECT_FALSE(Known(box));
}

} // namespace
