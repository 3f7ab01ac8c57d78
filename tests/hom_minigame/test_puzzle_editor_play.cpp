// The physics-puzzle editor in the running sample, as a content author uses it with the developer
// profile: F1 in the desk parcel (lp35) opens the puzzle game's editor on its puzzle, keys and clicks
// edit it, F9 saves through the file dialog a file that matches the expected one and reads back equal,
// F4 goes on to the next puzzle and F1 closes the editor, after which the edited puzzle plays; without F1,
// F4 opens the puzzle's own editor.
#include <vector>
#include <regex>
#include <gtest/gtest.h>

#include <string>

#include "../app/editor_test_support.h"
#include "editor/editor_panel.h"
#include "editor/hom_puzzle_brushes.h"
#include "editor/hom_puzzle_game_editor.h"
#include "editor/puzzle_editor.h"
#include "foundation/keyboard.h"
#include "game/morv_app.h"
#include "hom/minigame/hom_minigame_puzzle.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "parcel_play.h"
#include "puzzle_test_support.h"
#include "ui/ui_manager.h"

namespace {

// The same text, its numbers equal to within 1e-3.
void ExpectSameWithinRounding(const std::string& actual, const std::string& expected) {
    static const std::regex number(R"(-?[0-9]+\.[0-9]+)");
    EXPECT_EQ(std::regex_replace(actual, number, "#"), std::regex_replace(expected, number, "#")) << actual;
    std::vector<double> a, e;
    for (std::sregex_iterator it(actual.begin(), actual.end(), number), end; it != end; ++it)
        a.push_back(std::stod(it->str()));
    for (std::sregex_iterator it(expected.begin(), expected.end(), number), end; it != end; ++it)
        e.push_back(std::stod(it->str()));
    ASSERT_EQ(a.size(), e.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], e[i], 1e-3) << "number " << i;
}

constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyCtrl = 17;
constexpr int kKeySpace = 32;
constexpr int kKeyRight = 39;
constexpr int kKeyUp = 38;
constexpr int kKeyF1 = 112;
constexpr int kKeyF4 = 115;
constexpr int kKeyF9 = 120;

class PuzzleEditorPlay : public gallery_play::ParcelPlay {
protected:
    void SetUp() override {
        ParcelPlay::SetUp();
        hom::ResetPuzzleEditorDefaults();
    }
    void TearDown() override {
        hom::ResetPuzzleEditorDefaults();
        ParcelPlay::TearDown();
    }
    // Into the van with the developer profile and the desk parcel opened.
    hom::HOMMinigamePuzzleBase* OpenDesk() {
        if (!EnterRoomAsPlayer("rm049", MORVApp::kCheatProfile))
            return nullptr;
        game = ClickParcel<hom::HOMMinigamePuzzleBase>("lp35");
        if (game && !game->GetPuzzleItems().empty())
            system = hom::HOMMinigamePuzzleBase::SystemOf(game->GetPuzzleItems()[0]);
        return system ? game : nullptr;
    }
    void Key(int code, int frames = 1) {
        harness->KeyDown(code);
        harness->Frames(frames);
        harness->KeyUp(code);
        harness->Frames(1);
    }
    void Hold(int code) { harness->host->pressedKeys.push_back(code); }
    void Release(int code) { std::erase(harness->host->pressedKeys, code); }
    void Press(const math::Vec2& at) {
        harness->MoveMouse(at.x, at.y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(2);
    }
    void Let() {
        harness->Button(0, false);
        harness->Frames(2);
    }
    hom::HOMPuzzleGameEditor* GameEditor() const {
        return game ? dynamic_cast<hom::HOMPuzzleGameEditor*>(game->editor.get()) : nullptr;
    }
    hom::HOMPhysicsPuzzleEditor* PuzzleEditor() const {
        return GameEditor() ? dynamic_cast<hom::HOMPhysicsPuzzleEditor*>(GameEditor()->GetSubEditor())
                            : nullptr;
    }
    template <typename T> T* Brush() const {
        return PuzzleEditor() ? dynamic_cast<T*>(PuzzleEditor()->GetBrush()) : nullptr;
    }
    // A panel entry chosen, as the panel hands it to its brush; the shown panel is put away with V.
    void Choose(const std::string& entry) {
        editor::EditorPanelBase* panel = PuzzleEditor()->GetPanel();
        ASSERT_NE(panel, nullptr);
        panel->listener->OnSelect(entry);
        if (PuzzleEditor()->IsPanelVisible())
            Key('V');
        harness->Frames(1);
    }
    puzzle::PuzzleObject* Piece(int id) const {
        for (puzzle::PuzzleObject* object : system->objects)
            if (object->ID == id)
                return object;
        return nullptr;
    }

    hom::HOMMinigamePuzzleBase* game = nullptr;
    puzzle::PuzzleSystem* system = nullptr;
};

TEST_F(PuzzleEditorPlay, ScriptedEditSavesTheExpectedFileThatLoadsBackEqualAndPlays) {
    editor_test::DialogStandIn dialog;
    ASSERT_NE(OpenDesk(), nullptr);
    Key(kKeyF1);
    ASSERT_NE(PuzzleEditor(), nullptr) << "F1 opens the editor on the desk's puzzle";
    EXPECT_EQ(PuzzleEditor()->GetSystem(), system);
    ASSERT_EQ(system->objects.size(), 5u);
    // The game screen's bars would take the clicks at the top and bottom: U puts the UI away.
    Key('U');
    ASSERT_FALSE(ui::UIManager::Instance().enabled);

    // A path (2) of two nodes along the top, and a slider (1) put on it.
    Key('2');
    Click(0.625f, 0.125f);
    Click(0.875f, 0.125f);
    harness->MoveMouse(0.9375f, 0.125f);
    harness->Frames(2);
    Key(kKeySpace);
    ASSERT_EQ(system->paths.size(), 2u);
    puzzle::PuzzlePath* top = system->paths[1];
    Key('1');
    ASSERT_NE(Brush<hom::PuzCreateObjectBrush>(), nullptr);
    harness->MoveMouse(0.75f, 0.25f);
    harness->Frames(2);
    Choose("slider");
    Click(0.75f, 0.125f);
    ASSERT_EQ(system->objects.size(), 6u);
    auto* runner = dynamic_cast<puzzle::SliderObject*>(system->objects[5]);
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->path, top);
    EXPECT_EQ(PuzzleEditor()->GetBrush(), nullptr) << "the click placed it and ended the brush";

    // A new volume (3, Ctrl+drag) in the top left corner.
    Key('3');
    Hold(input::kVkLeftControl);
    Press(math::Vec2(0.0625f, 0.0625f));
    harness->MoveMouse(0.1875f, 0.1875f);
    harness->Frames(2);
    Let();
    Release(input::kVkLeftControl);
    ASSERT_EQ(system->volumes.size(), 5u);
    puzzle::PuzzleVolume* corner = system->volumes[4];
    ASSERT_EQ(corner->rects.size(), 1u);
    Key(kKeySpace);

    // Plate I (4) gets the corner as a correct target.
    puzzle::PuzzleObject* plateI = Piece(1);
    Key('4');
    Click(plateI->Pos);
    EXPECT_EQ(Brush<hom::PuzAssignVolumesBrush>()->selected, plateI);
    Hold(input::kVkLeftControl);
    Click(0.125f, 0.125f);
    Release(input::kVkLeftControl);
    ASSERT_EQ(plateI->volumes.size(), 3u);
    EXPECT_EQ(plateI->volumes[2].volume, corner);
    EXPECT_TRUE(plateI->volumes[2].correct);
    Key(kKeySpace);

    // The dial (6): Ctrl to its target rotation, turned on by 5.5 degrees; its snap opened by 5.5.
    auto* dial = dynamic_cast<puzzle::PivotObject*>(Piece(0));
    ASSERT_NE(dial, nullptr);
    Key('6');
    Click(dial->Pos);
    Key(kKeyCtrl);
    Key(kKeyRight, 33);
    Key(kKeyUp, 33);
    EXPECT_FLOAT_EQ(dial->TargetRotation, 185.0f);
    EXPECT_FLOAT_EQ(dial->SnapAngle, 95.0f);
    EXPECT_FLOAT_EQ(dial->InitialRotation, 0.0f);
    Key(kKeySpace);

    // The bead (7) gets a picture for its "start" state.
    puzzle::PuzzleObject* bead = Piece(3);
    Key('7');
    Click(bead->Pos);
    Key(kKeyShift);
    Key(kKeyEnter);
    ASSERT_NE(PuzzleEditor()->GetPanel(), nullptr);
    EXPECT_EQ(PuzzleEditor()->GetPanel()->title, "Sprite");
    Choose("lp35/plate_b.png");
    EXPECT_EQ(bead->visual->images[puzzle::kStateStart], "lp35/plate_b.png");
    Key(kKeySpace);

    // Plate II moved with no brush; the lock's volume taken by a right click.
    puzzle::PuzzleObject* plateII = Piece(2);
    Click(plateII->Pos);
    ASSERT_NE(Brush<hom::PuzMoveObjectBrush>(), nullptr);
    harness->MoveMouse(0.375f, 0.25f);
    harness->Frames(2);
    Click(0.375f, 0.25f);
    EXPECT_FLOAT_EQ(plateII->Pos.x, 0.375f);
    Click(0.8125f, 0.8125f, 1);
    EXPECT_EQ(system->volumes.size(), 4u);
    EXPECT_TRUE(Piece(4)->volumes.empty()) << "the key keeps no volume that is gone";

    // F9 through the dialog: the expected file, and a puzzle that reads back equal.
    const std::string saved = dialog.dir + "/lp35.lua";
    dialog.Answer(saved);
    Key(kKeyF9);
    EXPECT_NE(dialog.Arguments().find("--title=Save level File"), std::string::npos);
    // The dial's turn is summed frame by frame: optimised and debug builds round its last digits apart.
    ExpectSameWithinRounding(puzzle_test::ReadText(saved),
                             puzzle_test::ReadText(std::string(ENGINE_TEST_DATA) + "/editor/lp35_edited.lua"));
    puzzle::PuzzleSystem reloaded;
    ASSERT_TRUE(reloaded.Load(saved));
    EXPECT_EQ(puzzle_test::Describe(reloaded, false), puzzle_test::Describe(*system, false));

    // U brings the UI back; F1 closes the editor; the edited puzzle plays: plate II, let go, glides into its
    // nearest slot.
    Key('U');
    Key(kKeyF1);
    harness->Frames(2);
    EXPECT_EQ(game->editor, nullptr);
    EXPECT_EQ(system->GetEditor(), nullptr);
    Press(plateII->Pos);
    harness->MoveMouse(0.5f, 0.3f);
    harness->Frames(4);
    Let();
    harness->Frames(60);
    EXPECT_NEAR(plateII->Pos.x, 0.5f, 0.002f);
    EXPECT_NEAR(plateII->Pos.y, 0.33f, 0.002f);
}

// The puzzle's own editor, opened by F4 while the desk plays: it hears the keys and clicks by itself, the
// game takes none meanwhile (Space is the editor's, not the solve key), and F4 closes it again.
TEST_F(PuzzleEditorPlay, F4WhileTheDeskPlaysOpensThePuzzlesOwnEditorUntilF4Again) {
    ASSERT_NE(OpenDesk(), nullptr);
    puzzle::PuzzleObject* plateII = Piece(2);
    ASSERT_NE(plateII, nullptr);
    Key(kKeyF4);
    auto* own = dynamic_cast<hom::HOMPhysicsPuzzleEditor*>(system->GetEditor());
    ASSERT_NE(own, nullptr) << "the key reaches the puzzle";
    EXPECT_EQ(game->editor, nullptr) << "the puzzle's own editor, not the game's";
    EXPECT_TRUE(game->IsEditing());
    Key('3');
    EXPECT_NE(dynamic_cast<hom::PuzzleVolumeBrush*>(own->GetBrush()), nullptr);
    Key(kKeySpace);
    EXPECT_EQ(own->GetBrush(), nullptr);
    EXPECT_FALSE(game->done);
    Click(plateII->Pos);
    ASSERT_NE(dynamic_cast<hom::PuzMoveObjectBrush*>(own->GetBrush()), nullptr);
    harness->MoveMouse(0.375f, 0.25f);
    harness->Frames(2);
    Click(0.375f, 0.25f);
    EXPECT_FLOAT_EQ(plateII->Pos.x, 0.375f);

    Key(kKeyF4);
    EXPECT_EQ(system->GetEditor(), nullptr);
    EXPECT_FALSE(game->IsEditing());
    // The desk plays again: plate II, let go, glides into its nearest slot.
    Press(plateII->Pos);
    harness->MoveMouse(0.5f, 0.3f);
    harness->Frames(4);
    Let();
    harness->Frames(60);
    EXPECT_NEAR(plateII->Pos.x, 0.5f, 0.002f);
    EXPECT_NEAR(plateII->Pos.y, 0.33f, 0.002f);
    // And F4 opens it again.
    Key(kKeyF4);
    EXPECT_NE(system->GetEditor(), nullptr);
}

// A new object shows the sample's default picture at once, and so does each visual kind the image brush's
// Ctrl turns it into: the tile, the sitting dog, the parcel.
TEST_F(PuzzleEditorPlay, ANewObjectShowsTheDefaultPictureOfEachVisualKind) {
    ASSERT_NE(OpenDesk(), nullptr);
    Key(kKeyF1);
    ASSERT_NE(PuzzleEditor(), nullptr);
    Key('U');
    Key('1');
    harness->MoveMouse(0.75f, 0.6f);
    harness->Frames(2);
    Choose("pickup");
    Click(0.75f, 0.6f);
    ASSERT_EQ(system->objects.size(), 6u);
    puzzle::PuzzleObject* made = system->objects[5];
    auto* tile = dynamic_cast<puzzle::SpriteVisual*>(made->visual.get());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->images[0], "default_puzzle_image");
    EXPECT_TRUE(tile->sprite.HasImage());
    EXPECT_GT(made->Size.x, 0.0f);

    Key('7');
    Click(made->Pos);
    ASSERT_EQ(Brush<hom::PuzSetImageBrush>()->selected, made);
    Key(kKeyCtrl);
    auto* dog = dynamic_cast<puzzle::BipedVisual*>(made->visual.get());
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->images[0], "dog_active_idle");
    EXPECT_NE(dog->biped->GetAnimation(), nullptr) << "the animation is in the sample's archive";
    math::Vec2 min, max;
    ASSERT_TRUE(dog->biped->GetBounds(min, max));
    EXPECT_GT(max.x - min.x, 0.0f);

    Key(kKeyCtrl);
    auto* parcel = dynamic_cast<puzzle::ItemVisual*>(made->visual.get());
    ASSERT_NE(parcel, nullptr);
    EXPECT_EQ(parcel->images[0], "default_item");
    auto* item = dynamic_cast<hom::HOMSpriteItem*>(parcel->item);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->GetSprite().HasImage());
    EXPECT_GT(item->size.x, 0.0f);
    EXPECT_GT(made->Size.y, 0.0f);
    Key('U');
}

TEST_F(PuzzleEditorPlay, F4OpensNoEditorForAPlayersProfile) {
    ASSERT_NE(EnterRoomAsPlayer("rm049"), nullptr);
    game = ClickParcel<hom::HOMMinigamePuzzleBase>("lp35");
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->GetPuzzleItems().empty());
    system = hom::HOMMinigamePuzzleBase::SystemOf(game->GetPuzzleItems()[0]);
    ASSERT_NE(system, nullptr);
    Key(kKeyF4);
    EXPECT_EQ(system->GetEditor(), nullptr);
    EXPECT_FALSE(game->IsEditing());
}

TEST_F(PuzzleEditorPlay, F1OpensF4GoesOnRoundThePuzzlesAndASecondF1Closes) {
    ASSERT_NE(OpenDesk(), nullptr);
    Key(kKeyF1);
    hom::HOMPhysicsPuzzleEditor* first = PuzzleEditor();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(system->GetEditor(), first);
    Key('3');
    // The desk has one puzzle: from the last back to the first, in a fresh editor.
    Key(kKeyF4);
    ASSERT_NE(PuzzleEditor(), nullptr);
    EXPECT_EQ(PuzzleEditor()->GetSystem(), system);
    EXPECT_EQ(system->GetEditor(), PuzzleEditor());
    EXPECT_EQ(PuzzleEditor()->GetBrush(), nullptr);
    // Keys and clicks still reach the editor, not the game.
    Key('3');
    EXPECT_NE(Brush<hom::PuzzleVolumeBrush>(), nullptr);
    Key(kKeyF1);
    harness->Frames(2);
    EXPECT_EQ(game->editor, nullptr);
    EXPECT_EQ(system->GetEditor(), nullptr);
    // And F1 opens it again.
    Key(kKeyF1);
    EXPECT_NE(PuzzleEditor(), nullptr);
}

} // namespace
