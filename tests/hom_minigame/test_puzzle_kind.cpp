// The "puzzle" mini-game: the room's puzzle items collected once each, solved only when every puzzle is
// in place and none holds a piece, and the editor walking from one puzzle to the next.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../hom_rooms/rooms_test_support.h"
#include "editor/hom_puzzle_game_editor.h"
#include "foundation/mouse.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_puzzle.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/kinds/hom_puzzle_item.h"

namespace {

// A pickup that is in place exactly when the test says so; hit wherever its box is.
class Solid : public puzzle::PuzzleVisual {
public:
    using PuzzleVisual::PuzzleVisual;
    bool HitTest(const math::Vec2&) override { return true; }
};
class Switch : public puzzle::PickupObject {
public:
    explicit Switch(puzzle::PuzzleSystem* system) : PickupObject(system) {
        visual = std::make_unique<Solid>(this);
    }
    bool IsCorrect() const override { return on; }
    bool on = false;
};

class PuzzleKindTest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        room = std::make_unique<hom::HOMRoom>();
        info.Name = "desk";
        info.Type = "puzzle";
        input::Mouse::Instance().buttons[0].down = false;
    }
    void TearDown() override {
        game.reset();
        room.reset();
        input::Mouse::Instance().buttons[0].down = false;
        RoomsFixture::TearDown();
    }
    // A puzzle item with one switch piece in the middle of the screen.
    Switch* AddPuzzle(const std::string& name) {
        auto* item = new hom::HOMPuzzleItem(room.get());
        item->Init(name, "", 0, 0, 1024, 768, 10, "");
        room->items.Add(item);
        item->puzzle = std::make_unique<puzzle::PuzzleSystem>();
        auto* piece = new Switch(item->puzzle.get());
        item->puzzle->objects.Add(piece);
        return piece;
    }
    void Start() {
        game = std::make_unique<hom::HOMMinigamePuzzleBase>(room.get());
        game->Load(&info);
    }

    std::unique_ptr<hom::HOMRoom> room;
    MinigameInfo info;
    std::unique_ptr<hom::HOMMinigamePuzzleBase> game;
};

TEST_F(PuzzleKindTest, ARoomWithoutPuzzlesIsWarnedAboutAndHasNothingToSolve) {
    rooms_test::LogCapture log;
    info.ItemList = "nowhere";
    Start();
    EXPECT_EQ(log.Count("Warning! Could not find itemlist nowhere for minigame desk !!!"), 1);
    EXPECT_EQ(log.Count("Warning!!! No puzzle objects found in room of minigame desk !!!"), 1);
    EXPECT_TRUE(game->GetPuzzleItems().empty());
    EXPECT_TRUE(game->AllSolved());
    EXPECT_EQ(game->NextPuzzleEditor(), nullptr);
}

TEST_F(PuzzleKindTest, TheGameIsSolvedWhenEveryPuzzleIsInPlaceAndNoneIsHeld) {
    Switch* first = AddPuzzle("left");
    Switch* second = AddPuzzle("right");
    Start();
    ASSERT_EQ(game->GetPuzzleItems().size(), 2u);
    EXPECT_EQ(game->kindCode, 15);
    game->CollectPuzzleItems();
    EXPECT_EQ(game->GetPuzzleItems().size(), 2u) << "an item is never listed twice";

    first->on = true;
    EXPECT_FALSE(game->AllSolved());
    EXPECT_FALSE(game->CheckDone());
    EXPECT_FALSE(game->done);
    second->on = true;
    second->system->held = second;
    EXPECT_FALSE(game->AllSolved()) << "a held piece keeps the game open";
    second->system->held = nullptr;
    EXPECT_TRUE(game->AllSolved());
    EXPECT_FALSE(game->CheckDone());
    EXPECT_TRUE(game->done);
}

TEST_F(PuzzleKindTest, TheEditorWalksFromPuzzleToPuzzle) {
    AddPuzzle("one");
    AddPuzzle("two");
    Start();
    puzzle::PuzzleSystem* one = hom::HOMMinigamePuzzleBase::SystemOf(game->GetPuzzleItems()[0]);
    puzzle::PuzzleSystem* two = hom::HOMMinigamePuzzleBase::SystemOf(game->GetPuzzleItems()[1]);
    ASSERT_TRUE(one && two);
    game->OpenEditor(true);
    auto* editor = dynamic_cast<hom::HOMPuzzleGameEditor*>(game->editor.get());
    ASSERT_NE(editor, nullptr);
    // The press that opened it goes up first.
    editor->OnKeyReleased(editor::MinigameEditor::EditorKey());
    EXPECT_NE(one->GetEditor(), nullptr);
    EXPECT_EQ(editor->GetSubEditor(), one->GetEditor());
    // {key, which puzzle's editor is open after it}
    struct Case {
        int key;
        puzzle::PuzzleSystem* open;
    };
    const Case cases[] = {
        {hom::HOMPuzzleGameEditor::kKeyF4, two}, {27, two}, {hom::HOMPuzzleGameEditor::kKeyF4, one}};
    for (const Case& c : cases) {
        editor->OnKeyDown(c.key);
        EXPECT_EQ(editor->GetSubEditor(), c.open->GetEditor());
        EXPECT_EQ((one->GetEditor() != nullptr) + (two->GetEditor() != nullptr), 1) << "one editor at a time";
    }
    // The editor key closes it; the game deletes it at its next tick.
    editor->OnKeyDown(editor::MinigameEditor::EditorKey());
    EXPECT_TRUE(editor->IsClosed());
    game->Tick(0.1f);
    EXPECT_EQ(game->editor, nullptr);
    EXPECT_EQ(one->GetEditor(), nullptr);
    EXPECT_EQ(two->GetEditor(), nullptr);
}

} // namespace
