// The bonus chapter played as a player plays it, from the main menu of a profile that has finished the main
// story: the lost-property office and the parcels van, every parcel opened and returned, one played again,
// the ledger read and the chapter's closing card, with a quit in the van and a restart that the bonus
// button resumes there.
// Parcels whose puzzles are dealt at random are won through the skip button once its meter has filled; the
// others are played by clicks on their pieces. Each parcel, once open and at rest, must say what it asks and
// draw every piece a click reaches, and a step must return no parcel but the one it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/keywords.h"
#include "foundation/string_util.h"
#include "game/gallery_ledger.h"
#include "game/morv_game_actions.h"
#include "game/morv_game_state.h"
#include "game/morv_main_menu_state.h"
#include "graphics/strman.h"
#include "hom/actions/hom_goals.h"
#include "hom/data/hom_sound_data.h"
#include "hom/rooms/kinds/hom_text_item.h"
#include "playthrough/playthrough.h"

namespace {

using playthrough::Act;
using playthrough::Step;

const std::vector<Step>& kNewProfile = playthrough::kNewProfileSteps;
const std::vector<Step>& kQuit = playthrough::kQuitSteps;

// The menu of a finished story: the bonus chapter's button leads into the office, where a player's first
// entry shows the chapter's card; it goes by itself. Mr Penhale, clicked, has his word and tells what the
// ledger is for.
const std::vector<Step> kMenu = {
    {Act::kWidget, "main_menu/ce_button", "card:BONUS_TITLE;profile:Wren;integer:24=1;integer:25=0"},
    {Act::kWait, "", "!open:chapterchange;room:rm048;keyword:rm048_card_seen;integer:26=1"},
    {Act::kClick, "rm048_penhale", "dialog:dlg_penhale"},
    {Act::kWidget, "dialog/option1", "dialog:dlg_penhale_ledger"},
    {Act::kWidget, "dialog/option1", "dialog:-;room:rm048"},
};

// A parcel skipped once its meter has filled: "rmNNN_lpNN" opens "lpNN" with the meter running.
std::vector<Step> Skipped(const std::string& room, const std::string& parcel) {
    return {{Act::kClick, room + "_" + parcel, "open:" + parcel + ";shown:game_screen/skip_progress"},
            {Act::kSkip, "", "keyword:lp_" + parcel + "_done;!open:" + parcel}};
}
std::vector<Step> Joined(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The hatbox's dresser drawer, a parcel of its own: it opens the hatbox with the drawer pulled out, wanting
// only the drawer's two things. Then the hatbox's own parcel, whose list wants those two as well: the
// drawer, opened from inside it, holds them again. Each parcel is returned by its own play alone.
const std::vector<Step> kHatbox = {
    {Act::kClick, "rm048_lp02", "open:lp02_hatbox;open:lp02"},
    {Act::kClick, "lp01_key", ""},
    {Act::kClick, "lp01_coin", "keyword:lp_lp02_done;!open:lp02;!open:lp02_hatbox"},
    {Act::kClick, "rm048_lp01", "open:lp01"},
    {Act::kClick, "lp01_glove", ""},
    {Act::kClick, "lp01_comb", ""},
    {Act::kClick, "lp01_brooch", ""},
    {Act::kClick, "lp01_feather", ""},
    {Act::kClick, "lp01_ribbon", ""},
    {Act::kClick, "lp01_hatpin", ""},
    {Act::kClick, "lp01_drawer", "open:lp02"},
    {Act::kClick, "lp01_key", ""},
    {Act::kClick, "lp01_coin", "keyword:lp_lp01_done;!open:lp02;!open:lp01"},
};

// The rest of the office's shelves; the ledger refuses to close the chapter while parcels are still out.
const std::vector<Step> kOffice = Joined({
    {
        // The umbrella stand: three umbrellas and two canes.
        {Act::kClick, "rm048_lp03", "open:lp03"},
        {Act::kClick, "lp03_umbrella1", ""},
        {Act::kClick, "lp03_umbrella2", ""},
        {Act::kClick, "lp03_umbrella3", ""},
        {Act::kClick, "lp03_cane1", ""},
        {Act::kClick, "lp03_cane2", "keyword:lp_lp03_done;!open:lp03"},
        // The claim label: its ticket taken, the label closes as every parcel does once it is done.
        {Act::kClick, "rm048_lp04", "open:lp04"},
        {Act::kClick, "lp04_ticket", "keyword:lp_lp04_done;inventory:claimticket;!open:lp04"},
        // The label says to ask at the counter: Mr Penhale takes the ticket with a word.
        {Act::kUse, "claimticket>rm048_penhale", "dialog:dlg_penhale_ticket;!inventory:claimticket"},
        {Act::kWidget, "dialog/option1", "dialog:-;room:rm048"},
    },
    {
        // The luggage lock: each wheel on to the first number of its tag, then back to the second.
        {Act::kClick, "rm048_lp05", "open:lp05"},
        {Act::kTurn, "lp05_wheel1>3", ""},
        {Act::kTurn, "lp05_wheel1<1", ""},
        {Act::kTurn, "lp05_wheel2>4", ""},
        {Act::kTurn, "lp05_wheel2<2", ""},
        {Act::kTurn, "lp05_wheel3>2", ""},
        {Act::kTurn, "lp05_wheel3<5", "keyword:lp_lp05_done;!open:lp05"},
    },
    {
        // The strongbox: each dial clicked round to its place.
        {Act::kClick, "rm048_lp06", "open:lp06"},
        {Act::kTurnHome, "", "keyword:lp_lp06_done;!open:lp06"},
    },
    {
        // The hatbox lock: each dial dragged back round until its marker faces up. The locks' dials start
        // at a turn drawn at random, but what is right is fixed: they are read off the screen, not skipped.
        {Act::kClick, "rm048_lp07", "open:lp07"},
        {Act::kTurnHome, "", "keyword:lp_lp07_done;!open:lp07"},
        // The music box: the levers pulled until every ring's notch faces up.
        {Act::kClick, "rm048_lp08", "open:lp08"},
        {Act::kTurnHome, "", "keyword:lp_lp08_done;!open:lp08"},
        // The three rings: turned by their buttons, each turn left to finish before the next.
        {Act::kClick, "rm048_lp09", "open:lp09"},
        {Act::kTurnHome, "", "keyword:lp_lp09_done;!open:lp09"},
    },
    Skipped("rm048", "lp10"),
    Skipped("rm048", "lp11"),
    Skipped("rm048", "lp12"),
    Skipped("rm048", "lp13"),
    Skipped("rm048", "lp14"),
    {
        // The tray: the message read, the three brass things picked, the answer read.
        {Act::kClick, "rm048_lp15", "open:lp15;popup:Prompt"},
        {Act::kWidget, "Prompt/btn_ok", "!popup:Prompt"},
        {Act::kClick, "lp15_key", ""},
        {Act::kClick, "lp15_bell", ""},
        {Act::kClick, "lp15_thimble", "popup:Prompt"},
        {Act::kWidget, "Prompt/btn_ok", "keyword:lp_lp15_done;!open:lp15"},
    },
    {
        // The clockmaker's board: each clock stopped by its lever while its hand points to twelve, the left
        // one first (its order and its parts are fixed, nothing is dealt).
        {Act::kClick, "rm048_lp16", "open:lp16"},
        {Act::kPullOnTime, "", "keyword:lp_lp16_done;!open:lp16"},
    },
    {
        {Act::kClick, "rm048_lp17", "open:lp17"},
        {Act::kRepeatTune, "", "keyword:lp_lp17_done;!open:lp17"},
    },
    {
        // The switches: the tune they play, played back.
        {Act::kClick, "rm048_lp18", "open:lp18"},
        {Act::kRepeatTune, "", "keyword:lp_lp18_done;!open:lp18"},
    },
    {
        {Act::kClick, "rm048_ledger", "room:rm048;integer:25=0"},
    },
});
const std::vector<Step> kToTheVan = {
    {Act::kClick, "rm048_exit_right", "room:rm049"},
};

// The van's first racks; the player then quits in the van.
const std::vector<Step> kVanFirst = Joined({
    Skipped("rm049", "lp19"),
    Skipped("rm049", "lp20"),
    Skipped("rm049", "lp21"),
});

// Back after the restart: the button resumes the chapter in the van, where the player left it.
const std::vector<Step> kResume = {
    {Act::kWidget, "main_menu/ce_button", "room:rm049;!open:chapterchange;integer:26=1;keyword:lp_lp21_done"},
};

// The rest of the van's racks, then back to the office, where the ledger closes the chapter.
const std::vector<Step> kVan = Joined({
    Skipped("rm049", "lp22"),
    Skipped("rm049", "lp23"),
    Skipped("rm049", "lp24"),
    Skipped("rm049", "lp25"),
    Skipped("rm049", "lp26"),
    Skipped("rm049", "lp27"),
    Skipped("rm049", "lp28"),
    Skipped("rm049", "lp29"),
    Skipped("rm049", "lp30"),
    Skipped("rm049", "lp31"),
    Skipped("rm049", "lp32"),
    Skipped("rm049", "lp33"),
    {
        // The string: each round's knots laid round a ring until no strands cross.
        {Act::kClick, "rm049_lp34", "open:lp34"},
        {Act::kUntangle, "", "keyword:lp_lp34_done;!open:lp34"},
        // The desk puzzle: the dial turned down, the plates traded, the bead slid, the key put in its lock.
        {Act::kClick, "rm049_lp35", "open:lp35"},
        {Act::kFitPieces, "", "keyword:lp_lp35_done;!open:lp35"},
    },
    // The rods are scattered at random over their places as the puzzle opens.
    Skipped("rm049", "lp36"),
    {
        // The map: both routes traced along their legs.
        {Act::kClick, "rm049_lp37", "open:lp37"},
        {Act::kTrace, "", "keyword:lp_lp37_done;!open:lp37"},
        // The stamp: inked row by row.
        {Act::kClick, "rm049_lp38", "open:lp38"},
        {Act::kInk, "", "keyword:lp_lp38_done;!open:lp38"},
    },
    // Three of the tins are dealt a wrong colour at random as the puzzle opens.
    Skipped("rm049", "lp39"),
});

// Every parcel returned: a returned parcel opens again from its slip and is played again, staying
// returned. Back in the office (the card is the first entry's only).
const std::vector<Step> kReplay = {
    {Act::kClick, "rm049_lp37_returned", "open:lp37"},
    {Act::kTrace, "", "keyword:lp_lp37_done;!open:lp37"},
    {Act::kClick, "rm049_exit_left", "room:rm048;!open:chapterchange"},
};

// Mr Penhale offers to close the ledger, which the player puts off; the ledger asks again, and its
// closing card says the chapter is done before the game ends into the menu. Finished: the button answers
// with its prompt and leads nowhere.
const std::vector<Step> kClosing = {
    {Act::kClick, "rm048_penhale", "dialog:dlg_penhale_done"},
    {Act::kWidget, "dialog/option2", "dialog:-;room:rm048;integer:25=0"},
    {Act::kClick, "rm048_ledger", "popup:YesNo;integer:25=0"},
    {Act::kWidget, "YesNo/YesWidget", "card:CE_END_TITLE;keyword:bonus_done"},
    {Act::kPicture, "bonus_end", ""},
    {Act::kWidget, "chapter_change/chapter_text", "state:MainMenu;integer:25=1;integer:24=1"},
    {Act::kWidget, "main_menu/ce_button", "popup:Prompt;state:MainMenu"},
};

class BonusChapter : public playthrough::Playthrough {
protected:
    BonusChapter() {
        pictureFolder = "tests/bonus_chapter/pictures";
        checksAtRest = true;
    }
    void FinishedStory();
    void PlayTheGallery();

    // Each parcel, once open and at rest, says what it asks on the banner and draws every piece that a
    // click reaches.
    std::string CheckAtRest(hom::HOMMinigameOverlay& /*overlay*/, hom::HOMMinigameBase& game) override {
        std::string out = LineProblem(game);
        if (realGL)
            out += UndrawnPieces(game);
        return out;
    }
    static std::string LineProblem(const hom::HOMMinigameBase& game) {
        const std::string id = game.record ? game.record->HintID : std::string();
        if (id.empty())
            return "no line says what it asks; ";
        const std::wstring line = lang::StrMan::Instance().GetTextW(util::ToWide(id));
        ui::UIWidget* banner = FindWidget("game_screen/tooltip_text");
        const std::wstring shown =
            banner && banner->IsVisibleInTree() ? banner->textBox.GetDisplayText() : std::wstring();
        if (line.empty() || shown != line)
            return "its line " + id + " is not on the banner, which shows \"" + util::ToNarrow(shown) +
                   "\"; ";
        return std::string();
    }
    // The pieces a click reaches (not through a box or a bar over them) whose hiding changes nothing on
    // the screen. The frame is drawn at a standstill with the small pieces hidden together, each compared
    // where no other lies; a piece that shows no change there, and each large one, is hidden alone and the
    // whole frame compared.
    std::string UndrawnPieces(hom::HOMMinigameBase& game) {
        auto* graphics = dynamic_cast<playthrough::CapturingGraphics*>(Graphics::Instance());
        hom::HOMRoom* room = game.room;
        if (!graphics || !room)
            return std::string();
        auto capture = [&] {
            graphics->wanted = true;
            harness->Frames(1, 0.0f);
            std::vector<uint32_t> pixels = std::move(graphics->captured);
            graphics->captured.clear();
            return pixels;
        };
        struct Box {
            hom::HOMItem* piece;
            int x0, y0, x1, y1;
        };
        std::vector<Box> small;
        std::vector<hom::HOMItem*> alone;
        std::vector<int> cover(size_t(kWidth) * kHeight, 0);
        for (int i = 0; i < room->items.Count(); ++i) {
            hom::HOMItem* piece = room->items.At(i);
            math::Vec2 at;
            if (!PointOn(piece, room, at) || !CoveringPanel(at).empty())
                continue;
            if (piece->size.x * piece->size.y > 0.25f) {
                alone.push_back(piece);
                continue;
            }
            const math::Vec2 from = piece->position - room->offset, to = from + piece->size;
            Box box{piece, std::clamp(int(from.x * kWidth), 0, kWidth),
                    std::clamp(int(from.y * kHeight), 0, kHeight), std::clamp(int(to.x * kWidth), 0, kWidth),
                    std::clamp(int(to.y * kHeight), 0, kHeight)};
            for (int y = box.y0; y < box.y1; ++y)
                for (int x = box.x0; x < box.x1; ++x)
                    ++cover[size_t(y) * kWidth + x];
            small.push_back(box);
        }
        const std::vector<uint32_t> shown = capture();
        for (const Box& box : small)
            box.piece->visible = false;
        const std::vector<uint32_t> bare = capture();
        for (const Box& box : small) {
            box.piece->visible = true;
            int changed = 0;
            for (int y = box.y0; y < box.y1 && bare.size() == shown.size(); ++y)
                for (int x = box.x0; x < box.x1; ++x) {
                    const size_t i = size_t(y) * kWidth + x;
                    changed += cover[i] == 1 && Differs(shown[i], bare[i]) ? 1 : 0;
                }
            if (changed < kDrawnPixels)
                alone.push_back(box.piece);
        }
        std::string out;
        for (hom::HOMItem* piece : alone) {
            piece->visible = false;
            const std::vector<uint32_t> without = capture();
            piece->visible = true;
            int changed = 0;
            for (size_t i = 0; i < shown.size() && without.size() == shown.size(); ++i)
                changed += Differs(shown[i], without[i]) ? 1 : 0;
            if (changed < kDrawnPixels)
                out += piece->name + " takes a click but is not drawn; ";
        }
        capture();
        return out;
    }
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // A piece is drawn when hiding it changes at least this many pixels.
    static constexpr int kDrawnPixels = 16;
    static bool Differs(uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24)
                return true;
        return false;
    }

    // Solving a parcel marks it alone returned: a parcel whose keyword a step sets without naming it was
    // returned by another's play.
    std::string CheckAfterStep(const Step& step) override {
        std::set<std::string> now = ReturnedParcels();
        std::string out;
        std::stringstream checks(step.expect);
        std::set<std::string> named;
        for (std::string check; std::getline(checks, check, ';');)
            if (check.rfind("keyword:", 0) == 0)
                named.insert(check.substr(8));
        for (const std::string& parcel : now)
            if (!returnedBefore.count(parcel) && !named.count(parcel))
                out += parcel + " was marked returned by a step meant to return " +
                       (named.empty() ? std::string("nothing") : *named.begin()) + "; ";
        returnedBefore = std::move(now);
        return out;
    }
    static std::set<std::string> ReturnedParcels() {
        std::set<std::string> returned;
        HOMGameRMS* store = HOMGameRMS::Instance();
        if (!store)
            return returned;
        Keywords& keywords = store->GetKeywords();
        auto collect = [&](const Keywords::Set& set) {
            for (const auto& entry : set)
                if (entry.second && entry.second->value > 0 &&
                    gallery::IsReturnedParcelKeyword(entry.second->name))
                    returned.insert(entry.second->name);
        };
        collect(keywords.GetSet(0));
        if (const int slot = keywords.CurrentSlot(); slot >= 0)
            collect(keywords.GetSet(slot + 1));
        return returned;
    }
    std::set<std::string> returnedBefore;

    // The office's ledger line beside its shelves: the count it writes is the number of RETURNED slips
    // the shelves show, and each slip stands where its parcel has gone. Empty when they agree.
    static std::string LedgerAgainstShelves() {
        hom::HOMRoom* office = PlayRoom();
        if (!office || office->name != "rm048")
            return "not in the office";
        auto* count = dynamic_cast<hom::HOMTextItem*>(office->items.FindByName(gallery::kLedgerCountItem));
        if (!count)
            return "no ledger count";
        int slips = 0;
        std::string out;
        for (int n = 1; n <= 18; ++n) {
            char parcel[16];
            std::snprintf(parcel, sizeof parcel, "rm048_lp%02d", n);
            hom::HOMItem* box = office->items.FindByName(parcel);
            hom::HOMItem* slip = office->items.FindByName(std::string(parcel) + "_returned");
            if (!box || !slip) {
                out += std::string("no parcel or slip ") + parcel + "\n";
                continue;
            }
            if (box->IsVisible() == slip->IsVisible())
                out += std::string(parcel) + " shows both or neither of its box and its slip\n";
            slips += slip->IsVisible() ? 1 : 0;
        }
        const std::wstring shown = count->textBox.GetSourceText();
        if (shown != gallery::LedgerText(slips))
            out += "the ledger says \"" + util::ToNarrow(shown) + "\" while the shelves show " +
                   std::to_string(slips) + " returned\n";
        return out;
    }
};

// A profile that has finished the main story: the end of the story sets integer 24; the first room, the
// tutorial and the bar were reached on the way. The game starts again on its save.
void BonusChapter::FinishedStory() {
    ASSERT_EQ(Run("the new profile", kNewProfile), "");
    // The main story's end is not played here: its mark is the save a finished profile leaves.
    std::printf("[ SAVE     ] the main story's end comes from the save a finished profile leaves, not from "
                "play\n");
    HOMGameRMS* store = HOMGameRMS::Instance();
    ASSERT_NE(store, nullptr);
    for (int integer : {morv_profile::kInventoryShown, int(MORVGameState::kTutorialStarted),
                        int(MORVGameState::kFirstRoomReached), morv_profile::kStoryDone})
        store->SetProfileInt(integer, 1);
    RestartGame();
}

// The whole gallery played: every room at its first entry and every parcel's close-up, open and solved,
// against the stored pictures; a quit in the van and a restart that resumes there.
void BonusChapter::PlayTheGallery() {
    autoPictures = true;
    for (const auto& [name, table] : {std::pair{"the menu", &kMenu}, std::pair{"the hatbox", &kHatbox},
                                      std::pair{"the office", &kOffice}, std::pair{"the way out", &kToTheVan},
                                      std::pair{"the van", &kVanFirst}, std::pair{"the quit", &kQuit}}) {
        const std::string failure = Run(name, *table);
        ASSERT_TRUE(failure.empty()) << failure;
        // In the office, the ledger counts what the shelves show returned.
        if (table == &kHatbox || table == &kOffice) {
            EXPECT_EQ(LedgerAgainstShelves(), "") << "after " << name;
        }
    }
    RestartGame();
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [name, table] : {std::pair{"the return", &kResume}, std::pair{"the van", &kVan}}) {
        const std::string failure = Run(name, *table);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    // With the last parcel returned the chapter's goal is ticked.
    const GoalGroup* bonus = GoalData::Instance().Find("goal_bonus");
    ASSERT_TRUE(bonus && !bonus->Goals.empty());
    EXPECT_EQ(bonus->Goals.front()->State, hom::HOMGoalTracker::kDone) << "the goal to return every parcel";
    {
        const std::string failure = Run("a parcel played again", kReplay);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    // The hint now points to the ledger.
    playthrough::HintAnswer answer;
    EXPECT_EQ(PressHint(answer), "");
    EXPECT_EQ(answer.text, "HINT_LEDGER") << answer.Describe();
    {
        const std::string failure = Run("the end", kClosing);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    EXPECT_EQ(LogFaults(), "");
    EXPECT_EQ(PictureProblems(), "");
    EXPECT_EQ(RestProblems(), "") << "each parcel at rest, with what is wrong";
    // Every parcel was looked at so.
    for (int n = 1; n <= 39; ++n) {
        char parcel[8];
        std::snprintf(parcel, sizeof parcel, "lp%02d", n);
        EXPECT_TRUE(restChecked.count(parcel)) << parcel << " was never seen at rest with no box over it";
    }
}

TEST_F(BonusChapter, TheGalleryFromTheMenuOfAFinishedStory) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartGame());
    FinishedStory();
    ASSERT_FALSE(HasFatalFailure());
    PlayTheGallery();
    PrintFigures("bonus chapter", start);
}

// The gallery played through in French: every room and parcel pictured in French, and at no frame a line
// of the English string table that the French one does not share on the screen.
TEST_F(BonusChapter, InFrenchTheGalleryShowsNoEnglishLine) {
    const auto start = std::chrono::steady_clock::now();
    pictureFolder = "tests/bonus_chapter/pictures_french";
    ASSERT_TRUE(StartGame());
    WatchForEnglishOnlyLines();
    ASSERT_FALSE(HasFatalFailure());
    FinishedStory();
    ASSERT_FALSE(HasFatalFailure());
    PlayTheGallery();
    for (const std::string& problem : foreignProblems)
        ADD_FAILURE() << problem;
    PrintFigures("bonus chapter in French", start);
}

// A French player presses the hint button in every parcel as it opens, unsolved: each press shows the
// parcel's next move (a ring, a glow, a piece moving or a line), never the line that there is nothing to
// look for.
TEST_F(BonusChapter, InFrenchEachParcelsHintShowsItsNextMoveWhileUnsolved) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartGame());
    console::Console::Instance().Execute("SetupLanguage('french')");
    FinishedStory();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Run("the menu", kMenu), "");
    for (int n = 1; n <= 39; ++n) {
        char parcel[8];
        std::snprintf(parcel, sizeof parcel, "lp%02d", n);
        SCOPED_TRACE(parcel);
        const std::string room = n <= 18 ? "rm048" : "rm049";
        if (PlayRoom()->GetName() != room)
            console::Console::Instance().Execute("RequestRoomChange('" + room + "')");
        ASSERT_TRUE(WaitFor("room:" + room));
        ASSERT_EQ(Run(parcel, {{Act::kClick, room + "_" + parcel, std::string("open:") + parcel}}), "");
        // The pieces are dealt before the player asks; a parcel that opens with its message in a box has it
        // read first.
        auto* game = OpenGame<hom::HOMMinigameBase>();
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < 1200 && (!CanPressHint() || game->IsBusy()); ++i) {
            if (Holds1("popup:Prompt") && Holds1("shown:Prompt/btn_ok"))
                ASSERT_EQ(Run(parcel, {{Act::kWidget, "Prompt/btn_ok", "!popup:Prompt"}}), "");
            else
                Frame(util::FrameTimer::kMaxStep);
        }
        ASSERT_TRUE(CanPressHint()) << HintBlockedBy();
        playthrough::HintAnswer answer;
        std::string problem = PressHint(answer);
        if (problem.empty() && answer.text == "NO_HINTS_HERE")
            problem = "the hint says there is nothing to look for in the unsolved parcel";
        else if (problem.empty() && !answer.ShowsSomething())
            problem = "the hint showed nothing: no new line, ring, glow or move";
        EXPECT_EQ(problem, "") << answer.Describe();
        if (std::getenv("PLAYTHROUGH_TRACE"))
            std::printf("[ HINT     ] %s: %s\n", parcel, answer.Describe().c_str());
        // Closed as the data's CLOSE_MINIGAME closes it, forced, unsolved; the drawer into the hatbox it was
        // opened from, which is closed in turn.
        for (int left = 0; left < 3 && OpenCloseup(); ++left) {
            const std::string name = OpenCloseup()->GetHolder()->record->Name;
            PlayRoom()->RunActions("CLOSE_MINIGAME[" + name + "|1]", false, std::string());
            ASSERT_TRUE(WaitFor("!open:" + name));
        }
        ASSERT_EQ(OpenCloseup(), nullptr) << "the parcel did not close";
    }
    EXPECT_EQ(LogFaults(), "");
    PrintFigures("the parcels' hints in French", start);
}

// Every parcel returned, then each one whose slip offers it played again once: the bar, the returned count
// and the chapter's goal stay as they were, the parcel stays returned and its room takes clicks again. The
// office's hidden-object parcels and the label are played by clicks, the rest solved at once by their own
// solver, as the skip button solves them.
struct ParcelPlay {
    std::string name;
    std::vector<Step> play; // after it opens; none: solved by its solver
};
const std::vector<ParcelPlay>& Parcels() {
    static const std::vector<ParcelPlay> parcels = [] {
        std::vector<ParcelPlay> all = {
            // The two hatbox parcels' plays after each opens, as the gallery's walk plays them.
            {"lp01", std::vector<Step>(kHatbox.begin() + 4, kHatbox.end())},
            {"lp02", std::vector<Step>(kHatbox.begin() + 1, kHatbox.begin() + 3)},
            {"lp03",
             {{Act::kClick, "lp03_umbrella1", ""},
              {Act::kClick, "lp03_umbrella2", ""},
              {Act::kClick, "lp03_umbrella3", ""},
              {Act::kClick, "lp03_cane1", ""},
              {Act::kClick, "lp03_cane2", "keyword:lp_lp03_done;!open:lp03"}}},
            {"lp04", {{Act::kClick, "lp04_ticket", "keyword:lp_lp04_done;!open:lp04"}}},
        };
        for (int n = 5; n <= 39; ++n) {
            char parcel[8];
            std::snprintf(parcel, sizeof parcel, "lp%02d", n);
            all.push_back({parcel, {}});
        }
        return all;
    }();
    return parcels;
}

class ParcelReplay : public BonusChapter {
protected:
    ParcelReplay() { checksAtRest = false; }

    static std::string RoomOf(const std::string& parcel) { return parcel <= "lp18" ? "rm048" : "rm049"; }
    static std::string GameOf(const std::string& parcel) { return parcel == "lp02" ? "lp02_hatbox" : parcel; }

    // Opens the parcel by a click on that item of its room, then plays it to its close.
    std::string OpenAndPlay(const ParcelPlay& parcel, const std::string& item) {
        const std::string room = RoomOf(parcel.name), game = GameOf(parcel.name);
        if (PlayRoom()->GetName() != room)
            console::Console::Instance().Execute("RequestRoomChange('" + room + "')");
        if (!WaitFor("room:" + room))
            return "did not reach " + room;
        if (std::string failure = Run(item, {{Act::kClick, item, "open:" + game}}); !failure.empty())
            return failure;
        if (!parcel.play.empty())
            return Run(parcel.name, parcel.play);
        auto* open = OpenGame<hom::HOMMinigameBase>();
        for (int i = 0; i < 600 && open && (open->IsBusy() || Holds1("popup:Prompt")); ++i) {
            AnswerPromptIfAny();
            Frame(util::FrameTimer::kMaxStep);
        }
        if (!open)
            return game + " has no game";
        // Played again, it opens to be played, not already solved.
        if (open->won || open->IsSolved() || !Holds1("open:" + game))
            return game + " opened solved";
        open->SolveAndFinish();
        for (int i = 0; i < 1200 && Holds1("open:" + game); ++i) {
            AnswerPromptIfAny();
            Frame(util::FrameTimer::kMaxStep);
        }
        returnedBefore = ReturnedParcels();
        return Holds1("open:" + game) ? game + " did not close once solved" : std::string();
    }

    // What playing a parcel again must leave as it stands.
    static std::string Standing() {
        std::string out;
        const hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        for (int i = 0; inventory && i < inventory->GetEntryCount(); ++i)
            if (const hom::HOMInventoryEntry* entry = inventory->GetEntry(i); entry && entry->item)
                out += entry->item->Name + "=" + std::to_string(entry->count) + " ";
        out += "returned " +
               std::to_string(gallery::CountReturnedParcels(HOMGameRMS::Instance()->GetKeywords()));
        const GoalGroup* bonus = GoalData::Instance().Find("goal_bonus");
        if (bonus)
            for (const auto& goal : bonus->Goals)
                out += " goal " + std::to_string(goal->State);
        return out;
    }
};

TEST_F(ParcelReplay, EachReturnedParcelPlayedAgainChangesNothing) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartGame());
    FinishedStory();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Run("the menu", kMenu), "");
    for (const ParcelPlay& parcel : Parcels()) {
        ASSERT_EQ(OpenAndPlay(parcel, RoomOf(parcel.name) + "_" + parcel.name), "") << parcel.name;
        ASSERT_TRUE(Holds1("keyword:lp_" + parcel.name + "_done")) << parcel.name;
        // The label's ticket goes to Mr Penhale as soon as it is taken.
        if (Holds1("inventory:claimticket")) {
            ASSERT_EQ(
                Run("the ticket", {{Act::kUse, "claimticket>rm048_penhale", "dialog:dlg_penhale_ticket"},
                                   {Act::kWidget, "dialog/option1", "dialog:-;room:rm048"}}),
                "");
        }
    }
    const std::string returned = Standing();
    ASSERT_NE(returned.find("returned 39 goal 3"), std::string::npos) << returned;
    for (const ParcelPlay& parcel : Parcels()) {
        SCOPED_TRACE(parcel.name);
        const std::string slip = RoomOf(parcel.name) + "_" + parcel.name + "_returned";
        if (PlayRoom()->GetName() != RoomOf(parcel.name))
            console::Console::Instance().Execute("RequestRoomChange('" + RoomOf(parcel.name) + "')");
        ASSERT_TRUE(WaitFor("room:" + RoomOf(parcel.name)));
        hom::HOMItem* item = PlayRoom()->items.FindByName(slip);
        ASSERT_TRUE(item && item->IsVisible());
        // The label, whose one move hands out the ticket Mr Penhale has taken, and the tins, which keep
        // their solved colours, have slips that only show.
        EXPECT_EQ(item->IsActive(), parcel.name != "lp04" && parcel.name != "lp39");
        if (!item->IsActive())
            continue;
        EXPECT_EQ(OpenAndPlay(parcel, slip), "");
        EXPECT_EQ(Standing(), returned);
        EXPECT_TRUE(item->IsVisible() && item->IsActive()) << "its slip no longer offers it";
    }
    // Nothing is left holding the game: the way back to the office and Mr Penhale's last word.
    EXPECT_EQ(Run("the end", {{Act::kClick, "rm049_exit_left", "room:rm048"},
                              {Act::kClick, "rm048_penhale", "dialog:dlg_penhale_done"}}),
              "");
    EXPECT_EQ(LogFaults(), "");
    PrintFigures("every parcel played again", start);
}

} // namespace
