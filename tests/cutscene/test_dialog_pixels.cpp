// The two-character dialog as drawn: Ivy in slot 1 and Pip, slid over to slot 2 and facing her, below
// the bubble with its text and answers, checked against a golden frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cutscene/character_test_support.h"
#include "cutscene/dialog_data.h"
#include "cutscene/dialog_player.h"
#include "support/golden_frame.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// w x h with an opaque trapezoid (a body) of the colour, narrower at the top; clear around it.
std::vector<uint8_t> Body(int w, int h, uint32_t argb) {
    std::vector<uint32_t> px(size_t(w * h), 0u);
    for (int y = 0; y < h; ++y) {
        // The inset shrinks from a quarter of the width at the top to nothing at the bottom. For
        // 96 x 160 it is 24 pixels in row 0 and, by integer division, 0 in the last row.
        const int inset = (w / 4) * (h - y) / h;
        for (int x = inset; x < w - inset; ++x)
            px[size_t(y * w + x)] = argb;
    }
    return ui_test::MakeTga(w, h, px);
}

// A disc (a head) with a darker eye on its right half, so that a flipped head shows.
std::vector<uint8_t> Head(int d, uint32_t argb) {
    std::vector<uint32_t> px(size_t(d * d), 0u);
    const float r = float(d) * 0.5f;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            // Distances are taken from pixel centres, hence the half, so that the disc is
            // symmetrical and mirrors onto itself.
            const float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            if (dx * dx + dy * dy <= r * r)
                px[size_t(y * d + x)] = argb;
            // Written after the disc so that the eye covers it. With d = 56 it fills columns 35 to
            // 41 and rows 21 to 27, wholly right of the middle at 28.
            if (x >= d * 5 / 8 && x < d * 6 / 8 && y >= d * 3 / 8 && y < d / 2)
                px[size_t(y * d + x)] = 0xFF202020u;
        }
    return ui_test::MakeTga(d, d, px);
}

class DialogPixels : public cutscene_test::CharacterFiles {
protected:
    void SetUp() override {
        CharacterFiles::SetUp();
        // Only a single frame is drawn and compared, so the pictures must not be left for a later
        // one.
        ui::SpriteSet::Instance().deferredLoading = false;
        g = renderer.Make();
        // Without a renderer the setup stops here and the test's own check of g has to deal with
        // it. TearDown still runs, and resetting the empty pointers does nothing.
        if (!g)
            return;
        dialog::DialogDatabase::ResetForTests();
        dialog::SlotAnimationFactory::ResetForTests();
        font = std::make_unique<ui_test::FontScope>("text");
        font->font->paint = true;
        dir.WriteBytes("img/ivy_body.tga", Body(96, 160, 0xFF8E2F25u));
        dir.WriteBytes("img/ivy_head.tga", Head(64, 0xFFF1C9A5u));
        dir.WriteBytes("img/pip_body.tga", Body(80, 120, 0xFF3C6E3Au));
        dir.WriteBytes("img/pip_head.tga", Head(56, 0xFFF4D2B0u));
        dir.WriteBytes("img/bubble.tga", ui_test::SolidTga(8, 8, 0xFFEFE3C8u));
        dir.WriteBytes("img/button.tga", ui_test::SolidTga(8, 8, 0xFF6A4A2Au));
        // The offsets centre the heads on the bodies: 16 + 64 / 2 = 48 for Ivy's 96 pixels, and 12
        // + 56 / 2 = 40 for Pip's 80.
        WriteCharacter("ivy",
                       "Character = { Idle = { 'idle' }, Animations = { 'idle' } } idle = { Layers = { "
                       "{ Offset = { 0, 50 }, Frames = 'img/ivy_body.tga' }, "
                       "{ Offset = { 16, 0 }, Frames = 'img/ivy_head.tga' } } }");
        WriteCharacter("pip",
                       "Character = { Idle = { 'idle' }, Animations = { 'idle' } } idle = { Layers = { "
                       "{ Offset = { 0, 44 }, Frames = 'img/pip_body.tga' }, "
                       "{ Offset = { 12, 0 }, Frames = 'img/pip_head.tga' } } }");
        dir.Write("ui/dialog.ui", R"(
Panel = { Name = "dialog", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {
    { Name = "bubble", Pos = { 0.2, 0.05 }, Size = { 0.6, 0.2 }, MouseOff = "img/bubble.tga", Children = {
        { Name = "bubble_text", Pos = { 0.02, 0.02 }, Size = { 0.56, 0.05 }, Text = "", Font = "text" },
        { Name = "answers", Pos = { 0.02, 0.09 }, Size = { 0.56, 0.1 }, Children = {
            { Name = "option1", Pos = { 0, 0 }, Size = { 0.3, 0.04 }, MouseOff = "img/button.tga", Font = "text" },
            { Name = "option2", Pos = { 0, 0.05 }, Size = { 0.3, 0.04 }, MouseOff = "img/button.tga", Font = "text" },
        } },
    } },
} }
)");
        dir.Write(
            "dialog/dialog_data.lua",
            "DialogData = { Panel = 'dialog', TextBubble = 'bubble', OptionBubble = 'answers', "
            "OptionWidget = 'option', OptionC = 2, SlotC = 2, Slot1 = { 0.3, 0.95 }, Slot2 = { 0.7, 0.95 }, "
            "HideOptions = true, ResizeBubble = true }");
        // Two scenes are needed so that Pip first enters slot 1 and then slides to slot 2 when
        // 'both' names him there.
        dir.Write("dialog/dialog_scene.lua", R"(
DialogScene = {
    { Name = 'pip', Slot1 = 'pip', TextBubble = 'Aunt Ivy!', OptionText1 = 'Hello', OptionAction1 = 'both' },
    { Name = 'both', Slot1 = 'ivy', Slot2 = 'pip', OptionText1 = 'Where is Mr Fettle?', OptionText2 = 'Goodbye',
      TextBubble = 'Open for you, dear, and the kettle has just boiled. What can I do for you?' },
}
)");
    }
    // What uses something goes before what it uses: the player, then the UI, the font, and the
    // renderer last.
    void TearDown() override {
        player.reset();
        dialog::DialogDatabase::ResetForTests();
        dialog::SlotAnimationFactory::ResetForTests();
        ui::UIManager::ResetForTests();
        font.reset();
        renderer.Drop();
        CharacterFiles::TearDown();
    }
    static void ExpectGolden(const std::string& name, const std::vector<uint32_t>& px) {
        golden::ExpectFrame("tests/cutscene/golden", name, px);
    }

    ui_test::OwnRenderer renderer;
    // Borrowed from the renderer above, and null when none could be made.
    Dx8Graphics* g = nullptr;
    std::unique_ptr<ui_test::FontScope> font;
    std::unique_ptr<dialog::DialogPlayer> player;
};

TEST_F(DialogPixels, TwoCharactersBelowTheBubble) {
    UI_REQUIRE_GL(g);
    player = std::make_unique<dialog::DialogPlayer>();
    player->Start("pip", false);
    // Six ticks make 0.75 s, enough for a 0.5 s movement to reach its goal and be removed, which
    // the panel waits for.
    for (int i = 0; i < 6; ++i)
        player->Tick(0.125f);
    player->ChooseOption(0);
    for (int i = 0; i < 6; ++i)
        player->Tick(0.125f);
    ASSERT_EQ(player->GetSlots().size(), 2u);
    ASSERT_TRUE(player->GetPanel()->visible);
    // The characters are drawn first, so the bubble and its answers lie over them.
    const std::vector<uint32_t> px = ui_test::DrawFrame(g, [&] {
        player->RenderSlots();
        ui::UIManager::Instance().Render();
    });
    // Neither scene names an animation: both stand on the slots' line all the same.
    for (const auto& slot : player->GetSlots())
        EXPECT_FLOAT_EQ(slot->position.y + slot->actor->extent.y, 0.95f) << slot->GetCharacterName();
    // Pip faces Ivy: flipped in slot 2, his eye on the left half of his head.
    const int pipHeadX = int((0.7f - 40.0f / 1024.0f) * 1024.0f) + 12;
    // Pip is 44 + 120 = 164 pixels high, so his top is 729.6 - 164 = 565.6, cut to 565. Row 24 of
    // the head lies within the eye's rows 21 to 27.
    const int headY = int((0.95f - 164.0f / 768.0f) * 768.0f) + 24;
    // Mirrored in a head of 56 pixels, the eye's columns 35 to 41 become 14 to 20, and 18 falls
    // among them. Unflipped, this pixel would show skin. The mask drops the alpha.
    EXPECT_EQ(px[size_t(headY * 1024 + pipHeadX + 18)] & 0xFFFFFFu, 0x202020u) << "the eye, mirrored";
    ExpectGolden("dialog_two_characters", px);
}

} // namespace
