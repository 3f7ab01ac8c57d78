// The tangram editors in the running sample, driven by keys and the mouse as a content author with the
// developer profile would: F1 in the van's tangram (lp32) opens the tangram editor, where cells become
// pieces and F9 writes the tangram file; E inside it edits the grid, where a copy is made, dragged along
// its line with Ctrl and a shape's rotation count stepped, and F9 writes the grid file. Each file is the
// expected one and loads back equal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/editor_test_support.h"
#include "editor/hom_tangram_editor.h"
#include "foundation/input_host.h"
#include "game/morv_app.h"
#include "hom/minigame/hom_minigame_tangram.h"
#include "hom/minigame/hom_tangram.h"
#include "parcel_play.h"

namespace {

constexpr int kKeyDelete = 46;
constexpr int kKeyF1 = 112;
constexpr int kKeyF9 = 120;

// The lp32 grid's element and the cells its displacements repeat it to.
const math::Vec2 kCell(0.40625f, 0.4166667f);
const math::Vec2 kRightCell(0.46875f, 0.4166667f);
const math::Vec2 kLowerCell(0.40625f, 0.5f);

class TangramEditorPlay : public gallery_play::ParcelPlay {
protected:
    hom::HOMMinigameTangram* OpenAsDeveloper() {
        hom::HOMRoom* room = EnterRoomAsPlayer("rm049", MORVApp::kCheatProfile);
        if (room == nullptr || room->name != "rm049") {
            ADD_FAILURE() << "not in rm049";
            return nullptr;
        }
        return ClickParcel<hom::HOMMinigameTangram>("lp32");
    }
    void Key(int code) {
        harness->KeyDown(code);
        harness->Frames(1);
        harness->KeyUp(code);
        harness->Frames(1);
    }
    void Ctrl(bool down) {
        auto& keys = harness->host->pressedKeys;
        if (down)
            keys.push_back(input::kVkLeftControl);
        else
            keys.clear();
    }
    static std::string Expected(const std::string& name) {
        return editor_test::ReadAll(std::string(ENGINE_TEST_DATA) + "/editor/" + name);
    }
};

TEST_F(TangramEditorPlay, CellsSelectedWithTheMouseBecomePiecesThatF9Saves) {
    editor_test::DialogStandIn dialog;
    hom::HOMMinigameTangram* tangram = OpenAsDeveloper();
    ASSERT_NE(tangram, nullptr);
    Key(kKeyF1);
    ASSERT_TRUE(tangram->IsEditing());
    auto* e = dynamic_cast<hom::HOMTangramEditor*>(tangram->editor.get());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(tangram->GetPieces().size(), 4u) << "the file's pieces, where the file puts them";

    Ctrl(true);
    Key(kKeyDelete);
    Ctrl(false);
    EXPECT_TRUE(tangram->GetPieces().empty());
    ASSERT_NE(tangram->GetBoard(), nullptr);
    EXPECT_EQ(tangram->GetBoard()->GetElementCount(), 0);

    Click(kCell);
    Ctrl(true);
    Click(kRightCell);
    Ctrl(false);
    Key('1');
    Click(kLowerCell);
    Key('1');
    ASSERT_EQ(tangram->GetPieces().size(), 2u);
    EXPECT_EQ(tangram->GetPieces()[0]->GetElementCount(), 2);
    EXPECT_EQ(tangram->GetPieces()[1]->GetElementCount(), 1);
    EXPECT_EQ(tangram->GetBoard()->GetElementCount(), 3);

    const std::string saved = dialog.dir + "/tangram_edited.lua";
    dialog.Answer(saved);
    Key(kKeyF9);
    EXPECT_NE(dialog.Arguments().find("--filename=" + std::filesystem::current_path().string() + "/tangram/"),
              std::string::npos)
        << dialog.Arguments();
    const std::string text = editor_test::ReadAll(saved);
    EXPECT_EQ(text, Expected("tangram_edited.lua"));

    hom::HOMMinigameTangram again(nullptr);
    ASSERT_TRUE(again.Load(saved));
    EXPECT_EQ(again.GetGrid()->GetName(), "tangram/lp32_grid.lua");
    ASSERT_EQ(again.GetPieces().size(), 2u);
    EXPECT_EQ(again.GetBoard()->GetElementCount(), 3);
    for (size_t i = 0; i < 2; ++i) {
        const hom::HOMTangramPiece* piece = again.GetPieces()[i];
        const hom::HOMTangramPiece* edited = tangram->GetPieces()[i];
        ASSERT_EQ(piece->GetElementCount(), edited->GetElementCount()) << i;
        for (int k = 0; k < piece->GetElementCount(); ++k) {
            EXPECT_NEAR(piece->GetElement(k)->position.x, edited->GetElement(k)->position.x, 1e-5f);
            EXPECT_NEAR(piece->GetElement(k)->position.y, edited->GetElement(k)->position.y, 1e-5f);
        }
    }
    const std::string rewritten = dialog.dir + "/tangram_again.lua";
    ASSERT_TRUE(again.Save(rewritten));
    EXPECT_EQ(editor_test::ReadAll(rewritten), text);

    // A second F1 closes the editor; the game plays its own file again.
    Key(kKeyF1);
    harness->Frames(2);
    EXPECT_FALSE(tangram->IsEditing());
    EXPECT_EQ(tangram->GetPieces().size(), 4u);
}

TEST_F(TangramEditorPlay, EEditsTheGridWhoseCopyAndRotationCountF9Saves) {
    editor_test::DialogStandIn dialog;
    hom::HOMMinigameTangram* tangram = OpenAsDeveloper();
    ASSERT_NE(tangram, nullptr);
    Key(kKeyF1);
    auto* e = dynamic_cast<hom::HOMTangramEditor*>(tangram->editor.get());
    ASSERT_NE(e, nullptr);
    Key('E');
    auto* grid = dynamic_cast<hom::HOMTangramElementEditor*>(e->GetSubEditor());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetEntries().size(), 3u) << "the element and its two displacements";

    // A copy of the element, dragged with Ctrl to the right: it keeps to the element's row.
    harness->MoveMouse(kCell.x, kCell.y);
    harness->Frames(2);
    Key('2');
    ASSERT_EQ(grid->GetEntries().size(), 4u);
    const math::Vec2 copy = kCell + math::Vec2(0.05f, 0.05f);
    harness->MoveMouse(copy.x, copy.y);
    harness->Frames(2);
    ASSERT_EQ(grid->GetHovered(), grid->GetEntries().back().get());
    Ctrl(true);
    harness->Button(0, true);
    harness->Frames(2);
    // On whole pixels of the 1024-wide screen, so the stored offset is exact.
    const float dropX = 608.0f / 1024.0f;
    harness->MoveMouse(dropX, 0.43f);
    harness->Frames(2);
    harness->Button(0, false);
    harness->Frames(2);
    Ctrl(false);
    // The wheel over the element: its shape's own count goes from 1 to 2, which divides the grid's 4.
    harness->MoveMouse(kCell.x, kCell.y);
    harness->Frames(2);
    harness->Wheel(1);
    harness->Frames(2);

    hom::HOMTangramGrid* edited = tangram->GetGrid();
    ASSERT_EQ(edited->GetGridElements().size(), 1u);
    const hom::HOMTangramGridElement& element = *edited->GetGridElements()[0];
    ASSERT_EQ(element.displacements.size(), 3u);
    EXPECT_NEAR(element.displacements[2].x, dropX - kCell.x, 1e-6f);
    EXPECT_FLOAT_EQ(element.displacements[2].y, 0.0f);
    EXPECT_EQ(element.base->GetPeriod(), 2);

    const std::string saved = dialog.dir + "/tangram_grid_edited.lua";
    dialog.Answer(saved);
    Key(kKeyF9);
    const std::string text = editor_test::ReadAll(saved);
    EXPECT_EQ(text, Expected("tangram_grid_edited.lua"));
    hom::HOMTangramGrid again;
    ASSERT_TRUE(again.Load(saved));
    ASSERT_EQ(again.GetGridElements().size(), 1u);
    EXPECT_EQ(again.GetGridElements()[0]->displacements.size(), 3u);
    EXPECT_EQ(again.GetBase(0)->GetPeriod(), 2);
    const std::string rewritten = dialog.dir + "/tangram_grid_again.lua";
    ASSERT_TRUE(again.Save(rewritten));
    EXPECT_EQ(editor_test::ReadAll(rewritten), text);

    // E leaves the grid; F1 closes the tangram editor.
    Key('E');
    EXPECT_EQ(e->GetSubEditor(), nullptr);
    Key(kKeyF1);
    harness->Frames(2);
    EXPECT_FALSE(tangram->IsEditing());
}

} // namespace
