// The card table's board editor as a content author meets it in the running sample with the developer
// profile: F1 in the table opens it and a second F1 closes it; cards are placed by layer with the mouse,
// a right click takes one away, F10 and F9 read and write boards under "levels", and the board saved is
// the one the table then deals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editor_test_support.h"
#include "editor/hom_tripeaks_editor.h"
#include "game/morv_app.h"
#include "hom/minigame/hom_minigame_tabletop.h"
#include "hom/minigame/hom_tripeaks.h"
#include "parcel_play.h"

namespace tripeaks_editor_play {

constexpr int kEditorKey = 112;
constexpr int kKeyUp = 38;

class TripeaksEditorPlay : public gallery_play::ParcelPlay {
protected:
    void Key(int code) {
        harness->KeyDown(code);
        harness->Frames(1);
        harness->KeyUp(code);
        harness->Frames(2);
    }
    // A point in the half-cell's upper-left quarter, on the screen.
    static math::Vec2 At(hom::HOMTripeaksTable* table, int col, int row) {
        return table->CellToPosition(col, row) - table->boardOffset + table->CellSize(0.1f, 0.1f);
    }
    // Every card place but the deck's and the piles', as "layer:col,row", sorted.
    static std::vector<std::string> Places(hom::HOMTripeaksTable& table) {
        std::vector<std::string> places;
        table.ForEachObject(
            [&](table::CellSlot& slot, table::TableBoard*, void*) {
                auto* card = dynamic_cast<hom::HOMTripeaksCard*>(slot.get());
                if (card != nullptr && !card->IsDeck() && !table.IsPileCard(card)) {
                    places.push_back(std::to_string(card->GetLayerIndex()) + ":" + std::to_string(card->col) +
                                     "," + std::to_string(card->row));
                }
            },
            nullptr, 0);
        std::sort(places.begin(), places.end());
        return places;
    }
    void WaitIdle(hom::HOMTripeaksTable* table) {
        for (int i = 0; i < 900 && (!table->IsIdle() || table->IsRecountRequested()); ++i) {
            harness->Frames(1);
        }
    }
    hom::HOMTripeaksEditor* Editor(hom::HOMMinigameTripeaks* game) {
        return dynamic_cast<hom::HOMTripeaksEditor*>(game->editor.get());
    }
};

TEST_F(TripeaksEditorPlay, AScriptedEditSavesTheExpectedBoardThatReloadsAndDealsEqual) {
    hom::HOMRoom* van = EnterRoomAsPlayer("rm049", MORVApp::kCheatProfile);
    ASSERT_NE(van, nullptr);
    auto* game = ClickParcel<hom::HOMMinigameTripeaks>("lp33");
    ASSERT_NE(game, nullptr);
    hom::HOMTripeaksTable* table = game->GetTable();
    ASSERT_NE(table, nullptr);
    WaitIdle(table);
    editor_test::DialogStandIn dialogs;
    const std::string saved = dialogs.dir + "/lp33_edited.lua";

    Key(kEditorKey);
    hom::HOMTripeaksEditor* editor = Editor(game);
    ASSERT_NE(editor, nullptr) << "F1 opens the board editor";
    EXPECT_FALSE(editor->IsClosed()) << "the opening press is not the editor's";
    ASSERT_NE(editor->GetBoardEditor(), nullptr);

    // The shipped board, read back so that its cards hold no dealt values.
    dialogs.Answer("levels/lp33.lua");
    Key(hom::HOMTripeaksBoardEditor::kKeyF10);
    EXPECT_NE(dialogs.Arguments().find("levels"), std::string::npos) << "the dialog opens in levels";
    ASSERT_NE(editor->GetBoardEditor(), nullptr);
    EXPECT_EQ(Places(*table).size(), 13u);

    // With a card in hand (C), the second peak's top goes with a right click; a base card is added on the
    // right; a fourth layer starts over the first peak's top, the layer raised with Up.
    harness->MoveMouse(At(table, 22, 7).x, At(table, 22, 7).y);
    harness->Frames(2);
    const int chapterListOpened = MORVChapterCheat::Instance().GetOpenCount();
    Key('C');
    EXPECT_EQ(MORVChapterCheat::Instance().GetOpenCount(), chapterListOpened) << "C is the editor's";
    ASSERT_NE(editor->GetBoardEditor()->GetTool(), nullptr);
    Click(At(table, 16, 5), 1);
    Click(At(table, 22, 7));
    Key(kKeyUp);
    Key(kKeyUp);
    Key(kKeyUp);
    Click(At(table, 8, 4));
    const std::vector<std::string> edited = Places(*table);
    std::vector<std::string> expected = {"0:10,7", "0:12,7", "0:14,7", "0:16,7", "0:18,7", "0:22,7", "0:6,7",
                                         "0:8,7",  "1:15,6", "1:17,6", "1:7,6",  "1:9,6",  "2:8,5",  "3:8,4"};
    EXPECT_EQ(edited, expected);

    dialogs.ClearArguments();
    dialogs.Answer(saved);
    Key(hom::HOMTripeaksBoardEditor::kKeyF9);
    EXPECT_NE(dialogs.Arguments().find("--save"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(editor_test::ReadAll(saved),
              editor_test::ReadAll(std::string(ENGINE_TEST_DATA) + "/editor/lp33_edited.lua"));

    // Read back by a table of its own, and by the editor after another change.
    hom::HOMTripeaksTable reread(nullptr);
    ASSERT_TRUE(reread.Load(saved, table::TableBoard::kLoadAll));
    EXPECT_EQ(Places(reread), edited);
    Key('C');
    Click(At(table, 22, 7), 1);
    ASSERT_NE(Places(*table), edited);
    Key(hom::HOMTripeaksBoardEditor::kKeyF10);
    EXPECT_EQ(Places(*table), edited);
    ASSERT_NE(editor->GetBoardEditor(), nullptr) << "the editor works on after the load";

    // F1 closes it; the table deals the edited board.
    Key(kEditorKey);
    EXPECT_EQ(game->editor, nullptr);
    EXPECT_EQ(table->GetEditor(), nullptr);
    WaitIdle(table);
    EXPECT_EQ(Places(*table), edited);
    EXPECT_EQ(table->GetTableCards(), int(edited.size()));
    EXPECT_NE(table->GetDeck(), nullptr);
    EXPECT_TRUE(IsOpen("lp33"));
}

} // namespace tripeaks_editor_play
