// The content check over the sample content as the build makes it, over a damaged copy of its tables, and
// over small folders that each lack one thing: an item's pictures, a text id's string, a file; and the
// picture recipes' words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data_check.h"
#include "hom_data/data_test_support.h"
#include "recipe_check.h"
#include "strtable_writer.h"

namespace {

namespace fs = std::filesystem;

class DataCheck : public ::testing::Test {
protected:
    void SetUp() override { hom::ResetDataTablesForTests(); }
    void TearDown() override { hom::ResetDataTablesForTests(); }

    // The tables' sources; the whole check runs on the built folder, with its pictures and string tables.
    std::string sample = std::string(ENGINE_SOURCE_DIR) + "/content";
    std::string built = std::string(ENGINE_BINARY_DIR) + "/content";
};

TEST_F(DataCheck, TheSampleContentHasNoFinding) {
    const fs::path before = fs::current_path();
    std::ostringstream out;
    const int findings = datacheck::CheckContent(built, out);
    EXPECT_EQ(fs::current_path(), before);
    const std::string report = out.str();
    EXPECT_NE(report.find("infos/items.lua (Items): "), std::string::npos);
    EXPECT_NE(report.find("infos/sounds.lua (Sounds): "), std::string::npos);
    EXPECT_NE(report.find("infos/itemlist.lua (ItemList): "), std::string::npos);
    EXPECT_NE(report.find("infos/difficulty.lua (Difficulty): easy 0.60/0.30/0.10"), std::string::npos);
    EXPECT_NE(report.find("files named by content: 0 findings"), std::string::npos);
    EXPECT_NE(report.find("close-ups' hints cleared on closing: 0 findings"), std::string::npos);
    EXPECT_NE(report.find("things moved only by a drag that say so: 0 findings"), std::string::npos);
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("   ", 0) == 0)
            ADD_FAILURE() << line;
    EXPECT_EQ(findings, 0) << report;
}

TEST_F(DataCheck, ADamagedCopyIsReportedFindingByFinding) {
    testsupport::ScratchDir copy;
    std::ifstream items(sample + "/infos/items.lua");
    int sampleItems = 0;
    for (std::string line; std::getline(items, line);)
        sampleItems += line.find("{ Name = ") != std::string::npos;
    std::ifstream sounds(sample + "/infos/sounds.lua");
    int sampleSounds = 0;
    for (std::string line; std::getline(sounds, line);)
        sampleSounds += line.find("{ Name = ") != std::string::npos;
    std::ifstream rooms(sample + "/infos/room.lua");
    int sampleRooms = 0;
    for (std::string line; std::getline(rooms, line);)
        sampleRooms += line.find("{ Name = ") != std::string::npos;
    fs::create_directories(copy.Path("infos"));
    for (const auto& file : fs::directory_iterator(sample + "/infos")) {
        fs::copy_file(file.path(), copy.Path("infos/" + file.path().filename().string()));
    }
    // The card flights are a table of their own outside infos/.
    fs::create_directories(copy.Path("tripeaks"));
    fs::copy_file(sample + "/tripeaks/anim.lua", copy.Path("tripeaks/anim.lua"));
    auto append = [&](const std::string& file, const std::string& text) {
        std::ofstream(copy.Path("infos/" + file), std::ios::app) << "\n" << text << "\n";
    };
    append("items.lua", R"(
        Items[#Items + 1] = { Name = "RM001_NOTE" }
        Items[#Items + 1] = { Name = 5 }
        Items[#Items + 1] = "stray"
        Items[#Items + 1] = { Name = "typed", MaxQuantity = "3" }
        Items.Extra = 1
    )");
    append("sounds.lua", R"(Sounds[#Sounds + 1] = { Name = "typo", FromIdx = 1, ToIdx = 2000000000 })");
    append("difficulty.lua", R"(Difficulty[#Difficulty + 1] = { Difficulty = 7 })");
    copy.Write("infos/goals.lua", "Goals = { { Name = 'x' }");
    fs::remove(copy.Path("infos/snow.lua"));

    std::ostringstream out;
    const int findings = datacheck::CheckContent(copy.Path(), out, datacheck::kTables);
    const std::string report = out.str();
    // The appended rows follow the sample's own, however many it has.
    const auto row = [&](int n) { return "row " + std::to_string(sampleItems + n) + ": "; };
    const std::string expected[] = {
        row(1) + "not stored: \"RM001_NOTE\" repeats the key of row 3 (\"rm001_note\") (letter case ignored)",
        row(2) + "key Name holds a number where a text belongs; the default is used",
        row(2) + "not stored: no Name",
        row(3) + "not stored: a string, not a table",
        row(4) + "key MaxQuantity holds a string where a number belongs; the default is used",
        "the entry at key \"Extra\" of Items is never read as a row",
        "warning: Row " + std::to_string(sampleSounds + 1) +
            " of infos/sounds.lua would expand into 2000000000 records",
        "error: Unable to load Script from infos/goals.lua!",
        "error: Unable to load Script from infos/snow.lua!",
        "key Difficulty holds a number where a text belongs",
        "not stored: no Difficulty",
        "datacheck: 11 findings in ",
    };
    for (const std::string& text : expected) {
        EXPECT_NE(report.find(text), std::string::npos) << text << "\n" << report;
    }
    EXPECT_EQ(findings, 11) << report;
    // The interpreter's own message comes with the broken file.
    EXPECT_NE(report.find("script: "), std::string::npos);
    // Records that did load are still counted.
    EXPECT_NE(report.find("infos/room.lua (Room): " + std::to_string(sampleRooms) + " records"),
              std::string::npos)
        << report;
}

TEST_F(DataCheck, AFolderThatCannotBeEnteredIsNoReport) {
    std::ostringstream out;
    EXPECT_EQ(datacheck::CheckContent("/nonexistent/content", out), -1);
    EXPECT_TRUE(out.str().empty());
}

// A small built folder: the two languages' string tables compiled from their sources, and the files given.
class DataCheckFolder : public DataCheck {
protected:
    void Strings(const std::string& language, const std::string& source) {
        std::vector<strc::Entry> entries;
        std::vector<std::string> errors;
        ASSERT_TRUE(strc::ParseSource(source, entries, errors));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(strc::WriteTable(entries, bytes, errors));
        folder.Write("localization/" + language + ".bin", std::string(bytes.begin(), bytes.end()));
    }
    // The findings of one check, one line each.
    std::vector<std::string> Findings(int check) {
        std::ostringstream out;
        const int count = datacheck::CheckContent(folder.Path(), out, check);
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("   ", 0) == 0)
                lines.push_back(line.substr(3));
        EXPECT_EQ(count, int(lines.size())) << out.str();
        report = out.str();
        return lines;
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& piece) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(piece) != std::string::npos; });
    }

    testsupport::ScratchDir folder;
    std::string report;
};

// Every way an item reaches the bar asks for its bar and cursor pictures in a sprite set: taken from a
// room (its own name or the one it gives), a combination's result, a reward, an action's addition written
// out or inline; an indexed item wants one bar picture per count. A room item whose own actions run when it
// is taken goes to no slot, and a skeletal cursor picture is no sprite. A reward that goes into another
// item wants only the picture its box shows.
TEST_F(DataCheckFolder, AnItemWithoutItsBarAndCursorPicturesIsReported) {
    folder.Write("infos/items.lua", R"(Items = {
  { Name = "rm_key", IsInventory = true, AddInventory = "key" },
  { Name = "key", IsInventory = true },
  { Name = "lens", IsInventory = true, UseIndexedIcon = true, MaxQuantity = 2 },
  { Name = "tin", IsInventory = true, OnPickup = "tin_open" },
  { Name = "puppet", IsInventory = true, IconType = "Biped" },
  { Name = "oiled" }, { Name = "coin" }, { Name = "medal" }, { Name = "form" },
  { Name = "gift", AddInventory = "key" },
})");
    folder.Write("infos/combinations.lua",
                 R"(Combinations = { { ItemA = "key", ItemB = "lens", Result = "oiled" } })");
    folder.Write("infos/minigames.lua", R"(Minigames = { { Name = "press", RewardItem = "form" },
  { Name = "dresser", RewardItem = "tin" }, { Name = "locker", RewardItem = "gift" } })");
    folder.Write("infos/actions.lua",
                 R"(Actions = { { Name = "a", Action = "ADD_INVENTORY_INSTANT", Var1 = "coin" },
  { Name = "b", Action = "TEST_KEYWORD", Var1 = "x", Var2 = "ADD_REWARD[medal|1|REWARD_MEDAL]" } })");
    folder.Write("icons/sprites.lua", R"(Sprites = {
  { Name = "icon_key_sm", ImageFile = "icons/k.png" }, { Name = "ICON_KEY_LG", ImageFile = "icons/k.png" },
  { Name = "icon_lens_sm_1", ImageFile = "icons/k.png" }, { Name = "icon_lens_lg", ImageFile = "icons/k.png" },
  { Name = "icon_oiled_sm", ImageFile = "icons/k.png" }, { Name = "icon_puppet_sm", ImageFile = "icons/k.png" },
  { Name = "icon_form_sm", ImageFile = "icons/k.png" }, { Name = "icon_form_lg", ImageFile = "icons/k.png" },
})");
    const std::vector<std::string> lines = Findings(datacheck::kItemPictures);
    const char* const expected[] = {
        "item lens (taken by infos/items.lua Items[3]) has no bar picture icon_lens_sm_2",
        "item oiled (taken by infos/combinations.lua Combinations[1]) has no cursor picture icon_oiled_lg",
        "item coin (taken by infos/actions.lua Actions[1]) has no bar picture icon_coin_sm",
        "item coin (taken by infos/actions.lua Actions[1]) has no cursor picture icon_coin_lg",
        "item medal (taken by infos/actions.lua Actions[2].Var2) has no bar picture icon_medal_sm",
        "item medal (taken by infos/actions.lua Actions[2].Var2) has no cursor picture icon_medal_lg",
        "item gift (given by infos/minigames.lua Minigames[3]) has no box picture icon_gift_lg",
    };
    for (const char* text : expected)
        EXPECT_TRUE(Holds(lines, text)) << text << "\n" << report;
    EXPECT_EQ(lines.size(), std::size(expected)) << report;
    EXPECT_NE(report.find("inventory items' bar and cursor pictures: 7 findings"), std::string::npos);
}

struct TextCase {
    const char* label;
    const char* file;
    const char* text;
    const char* finding; // "" when every id has its strings
};

class DataCheckTexts : public DataCheckFolder, public ::testing::WithParamInterface<TextCase> {};

// Each case writes one file that uses text ids; the strings known are the same throughout: TT_BOTH in
// both languages, TT_EN in English only, FOUND_ALL_lens in both.
TEST_P(DataCheckTexts, ATextIdWithoutAStringInEachLanguageIsReported) {
    const TextCase& c = GetParam();
    Strings("english", "TT_BOTH = Both\nTT_EN = English\nFOUND_ALL_lens = All\nho_bell = Bell\n");
    Strings("french", "TT_BOTH = Les deux\nFOUND_ALL_lens = Tout\nho_bell = Cloche\n");
    folder.Write(c.file, c.text);
    const std::vector<std::string> lines = Findings(datacheck::kTextIds);
    if (*c.finding == '\0') {
        EXPECT_TRUE(lines.empty()) << c.label << "\n" << report;
        return;
    }
    ASSERT_EQ(lines.size(), 1u) << c.label << "\n" << report;
    EXPECT_NE(lines[0].find(c.finding), std::string::npos) << c.label << "\n" << report;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataCheckTexts,
    ::testing::Values(
        TextCase{"known in both", "infos/items.lua", R"(Items = { { Name = "a", Tooltip = "TT_BOTH" } })",
                 ""},
        TextCase{"a tooltip known in one", "infos/items.lua",
                 R"(Items = { { Name = "a", Tooltip = "TT_EN" } })",
                 "infos/items.lua Items[1].Tooltip: text id TT_EN has no string in french"},
        TextCase{"a description known in neither", "infos/items.lua",
                 R"(Items = { { Name = "a", Description = "A_DESC" } })",
                 "text id A_DESC has no string in english, french"},
        TextCase{"a panel's id, and its plain labels", "ui/pause.ui",
                 R"(Panel = { Name = "pause", Children = { { Name = "b", Text = "RESUME_TXT" },
                    { Name = "c", Text = "<" }, { Name = "d", Text = "Load Room" } } })",
                 "ui/pause.ui Panel.Children[1].Text: text id RESUME_TXT has no string in english, french"},
        TextCase{"a prompt step's title", "infos/tutorial.lua",
                 R"(Tutorial = { { Name = "tut_sel", Type = "prompt", Message = "TT_BOTH" },
                    { Name = "tut_end", Type = "dialog", Message = "dlg_end" } })",
                 "text id tut_sel has no string"},
        TextCase{"a chapter card's subtitle", "infos/actions.lua",
                 R"(Actions = { { Name = "end", Action = "CHANGE_CHAPTER_EXIT", Var1 = "TT_BOTH",
                    Var2 = "END_SUB", Var3 = "the_end" } })",
                 "infos/actions.lua Actions[1]: text id END_SUB has no string"},
        TextCase{"a tooltip set by an action written out", "infos/tutorial.lua",
                 R"(Tutorial = { { Name = "nudge", ActionData = "SET_TOOLTIP[TUT_NUDGE]" } })",
                 "text id TUT_NUDGE has no string"},
        TextCase{"a find message of a single item", "infos/items.lua",
                 R"(Items = { { Name = "lens", ShowFindMessage = true } })", ""},
        TextCase{"a hint id without a hint record shows itself", "infos/minigames.lua",
                 R"(Minigames = { { Name = "ho001a", HintID = "ho001a" } })",
                 "infos/minigames.lua Minigames[1].HintID: text id ho001a has no string"},
        TextCase{"a dialog's answer", "dialog/dialog_scene.lua",
                 R"(DialogScene = { { Name = "s", TextBubble = "TT_BOTH", OptionText1 = "ANSWER" } })",
                 "dialog/dialog_scene.lua DialogScene[1].OptionText1: text id ANSWER has no string"},
        TextCase{"a storyboard's title", "infos/video_storyboard.lua",
                 R"(VideoStoryboard = { { Name = "end", Title = "VS_END", Text = "TT_BOTH" } })",
                 "infos/video_storyboard.lua VideoStoryboard[1].Title: text id VS_END has no string"},
        TextCase{"a credits heading", "scripts/credits.lua",
                 R"(CREDITS = { "", "*TT_BOTH", "#CREDITS_END" })",
                 "scripts/credits.lua CREDITS[3]: text id CREDITS_END has no string in english, french"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return "case" + std::to_string(info.index); });

// The find messages of a set, and a hidden-object list's names, are asked for as the game asks for them.
TEST_F(DataCheckFolder, FindMessagesAndListNamesAreTextIds) {
    Strings("english", "FOUND_ALL_lens = All\nho_bell = Bell\n");
    Strings("french", "FOUND_ALL_lens = Tout\nho_bell = Cloche\n");
    folder.Write("infos/items.lua", R"(Items = { { Name = "lens", ShowFindMessage = true, MaxQuantity = 3 },
  { Name = "key", ShowFindMessage = true } })");
    folder.Write("infos/itemlist.lua", R"(ItemList = { { Name = "ho", Item = "ho_bell" },
  { Name = "ho", Item = "ho_glove", FromIdx = 1, ToIdx = 2 }, { Name = "ho", Item = "tickets", IsGroup = true } })");
    folder.Write("infos/minigames.lua",
                 R"(Minigames = { { Name = "ho", UIType = "morv_ho", ItemList = "ho" } })");
    const std::vector<std::string> lines = Findings(datacheck::kTextIds);
    for (const char* id :
         {"FIND_MORE_lens", "FOUND_PARTIAL_lens", "FOUND_ALL_key", "ho_glove001", "ho_glove002"})
        EXPECT_TRUE(Holds(lines, std::string("text id ") + id + " has no string in english, french"))
            << id << "\n"
            << report;
    EXPECT_EQ(lines.size(), 5u) << report;
}

// A pair game's summary line shows its CustomData with "_DONE", "_SINGLE" or "_PLURAL", never the bare id.
TEST_F(DataCheckFolder, APairGamesSummaryIdsAreItsCustomDataWithTheCountsEnding) {
    Strings("english", "PAIRS_DONE = Done\nPAIRS_SINGLE = One\nPAIRS_PLURAL = %PARAM% left\n");
    Strings("french", "PAIRS_DONE = Fini\nPAIRS_SINGLE = Une\n");
    folder.Write("infos/minigames.lua", R"(Minigames = {
  { Name = "pairs", UIType = "morv_ho_pair", CustomData = "PAIRS" },
  { Name = "plain", UIType = "morv_generic", CustomData = "mg/track.png" },
})");
    const std::vector<std::string> lines = Findings(datacheck::kTextIds);
    ASSERT_EQ(lines.size(), 1u) << report;
    EXPECT_TRUE(Holds(lines,
                      "infos/minigames.lua Minigames[1].CustomData: text id PAIRS_PLURAL has no string "
                      "in french"))
        << report;
}

// A name content writes must be a file of the built folder in that very letter case (a room names its
// pictures from its own folder, or a sprite set names them for it; a language's own picture lies in a
// language's folder); comments name nothing.
TEST_F(DataCheckFolder, AFileNamedInAnotherCaseOrNotMadeIsReported) {
    Strings("english", "X = x\n");
    Strings("french", "X = x\n");
    folder.Write("pics/Room.png", "png");
    folder.Write("pics/hall.png", "png");
    folder.Write("rm/door.png", "png");
    folder.Write("english/badge.png", "png");
    folder.Write("french/badge.png", "png");
    folder.Write("sounds/bell.wav", "wav");
    folder.Write("img/sprites.lua", R"(-- "pics/Comment.png" is no name
Sprites = {
  { Name = "room", ImageFile = "pics/room.png" },
  { Name = "hall", ImageFile = "pics/hall.png" },
  { Name = "badge", ImageFile = "badge.png", Localized = true },
  { Name = "flag", ImageFile = "ui_img/flag.png", Localized = true },
  { Name = "rm/sign.png", ImageFile = "badge.png", Localized = true },
})");
    folder.Write("rm/rm.lua",
                 R"(Layers = { { Name = "door", Image = "door.png" }, { Name = "w", Image = "window.png" },
  { Name = "sign", Image = "sign.png" } })");
    folder.Write("sounds/soundbank.lua", R"(SoundBank = { { Name = "bell", Filename = "sounds/bell.wav" },
  { Name = "horn", Filename = "sounds/horn.ogg" } })");
    const std::vector<std::string> lines = Findings(datacheck::kFileNames);
    const char* const expected[] = {
        "img/sprites.lua Sprites[1].ImageFile: names pics/room.png, which exists only as pics/Room.png",
        "img/sprites.lua Sprites[4].ImageFile: names ui_img/flag.png, which the build does not make",
        "rm/rm.lua Layers[2].Image: names window.png, which the build does not make",
        "sounds/soundbank.lua SoundBank[2].Filename: names sounds/horn.ogg, which the build does not make",
    };
    for (const char* text : expected)
        EXPECT_TRUE(Holds(lines, text)) << text << "\n" << report;
    EXPECT_EQ(lines.size(), std::size(expected)) << report;
}

struct LanguageCase {
    const char* label;
    std::vector<std::pair<const char*, const char*>> files;
    const char* finding; // "" when everything reads in both languages
};

class DataCheckLanguages : public DataCheckFolder, public ::testing::WithParamInterface<LanguageCase> {};

// What the player reads in the storyboards, the credits and the pictures, in two languages: TT_BOTH and
// lower_en are text ids, the latter English only.
TEST_P(DataCheckLanguages, ATextOrPictureInOneLanguageOnlyIsReported) {
    const LanguageCase& c = GetParam();
    Strings("english", "TT_BOTH = Both\nlower_en = English\n");
    Strings("french", "TT_BOTH = Les deux\n");
    for (const auto& [file, text] : c.files)
        folder.Write(file, text);
    const std::vector<std::string> lines = Findings(datacheck::kOneLanguage);
    if (*c.finding == '\0') {
        EXPECT_TRUE(lines.empty()) << c.label << "\n" << report;
        return;
    }
    ASSERT_EQ(lines.size(), 1u) << c.label << "\n" << report;
    EXPECT_NE(lines[0].find(c.finding), std::string::npos) << c.label << "\n" << report;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataCheckLanguages,
    ::testing::Values(
        LanguageCase{
            "a storyboard's title as it stands",
            {{"infos/video_storyboard.lua",
              R"(VideoStoryboard = { { Name = "a", Title = "The night mail", Text = "TT_BOTH" } })"}},
            "infos/video_storyboard.lua VideoStoryboard[1].Title: \"The night mail\" is shown as it "
            "stands, in one language whatever the player chose"},
        LanguageCase{"a storyboard's texts as ids, one unknown (the text ids' check tells it)",
                     {{"infos/video_storyboard.lua",
                       R"(VideoStoryboard = { { Name = "a", Title = "TT_BOTH", Text = "VS_NONE" } })"}},
                     ""},
        LanguageCase{"a credits heading as it stands, beside ids, gaps and figures",
                     {{"scripts/credits.lua", R"(CREDITS = { "", "#TT_BOTH", "*Thanks", "1926", 7 })"}},
                     "scripts/credits.lua CREDITS[3]: \"Thanks\" is shown as it stands"},
        LanguageCase{"a credits line whose id one language lacks",
                     {{"scripts/credits.lua", R"(CREDITS = { "lower_en" })"}},
                     "scripts/credits.lua CREDITS[1]: text id lower_en has no string in french"},
        LanguageCase{"a picture in one language's folder only",
                     {{"english/sign.png", "png"}, {"french/other.png", "png"}, {"english/other.png", "png"}},
                     "english/sign.png: a picture of english's own that french lacks"},
        LanguageCase{"a picture in both, and a folder that is no language",
                     {{"english/sign.png", "png"}, {"french/sign.png", "png"}, {"german/sign.png", "png"}},
                     ""}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return "case" + std::to_string(info.index); });

// A close-up's hint stays in the room's banner after it closes unless the close-up clears it.
TEST_F(DataCheckFolder, ACloseUpThatLeavesItsHintStandingIsReported) {
    folder.Write("infos/minigames.lua", R"(Minigames = {
  { Name = "lamp", HintID = "lamp_hint" },
  { Name = "safe", HintID = "safe_hint", ClearTooltip = -9999 },
  { Name = "press", HintID = "press_hint", ClearTooltip = 0 },
  { Name = "drawer" },
})");
    const std::vector<std::string> lines = Findings(datacheck::kCloseUpHints);
    ASSERT_EQ(lines.size(), 2u) << report;
    EXPECT_TRUE(Holds(lines,
                      "close-up lamp shows hint lamp_hint but does not clear it on closing (ClearTooltip "
                      "absent)"))
        << report;
    EXPECT_TRUE(Holds(lines, "close-up safe shows hint safe_hint but does not clear it on closing "
                             "(ClearTooltip -9999)"))
        << report;
}

// A thing to take, or one that shows later and answers a click, may not lie under a bar of the game
// screen: in a room fitted to the screen (of the screen's size or not), or in every view of a room that
// scrolls. A thing shown from the start that answers a click may run under the bottom bar, not under the
// small bars in the corners. Things without data or a click are left alone.
TEST_F(DataCheckFolder, AThingToTakeOrOneShownLaterUnderABarIsReported) {
    folder.Write("ui/game_screen.ui", R"(Panel = { Name = "game_screen", Pos = { 0, 0 }, Size = { 1, 1 },
  Children = {
    { Name = "panel_bottom", Pos = { 0.1, 0.8 }, Size = { 0.8, 0.2 },
      Children = { { Name = "inv_slot1", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 } } } },
    { Name = "panel_left", Pos = { 0, 0.06 }, Size = { 0.07, 0.16 } },
    { Name = "panel_right", Pos = { 0.93, 0.06 }, Size = { 0.07, 0.16 } },
    { Name = "panel_goals", Pos = { 0, 0.05 }, Size = { 0.42, 0.3 } },
  } })");
    folder.Write("infos/room.lua", R"(Room = {
  { Name = "hall", File = "hall/hall.lua" },
  { Name = "small", File = "small/small.lua" },
  { Name = "quay", File = "quay/quay.lua", CanScroll = true, CanMouseScroll = true },
})");
    folder.Write("infos/items.lua", R"(Items = {
  { Name = "can", IsVisible = false, IsInventory = true, AddInventory = "oilcan" },
  { Name = "lamp", IsVisible = false, Tooltip = "TT_LAMP" },
  { Name = "drawer", IsVisible = false, OnUse = "open_drawer" },
  { Name = "glow", IsVisible = false },
  { Name = "bench", IsVisible = true, Tooltip = "TT_BENCH" },
  { Name = "card", IsVisible = true, Tooltip = "TT_CARD" },
  { Name = "poster", IsVisible = true, OnUse = "read_poster" },
  { Name = "coin", IsVisible = true, IsInventory = true },
  { Name = "box", IsVisible = true, IsInventory = true },
  { Name = "ball", IsVisible = true, IsInventory = true },
  { Name = "cup", IsVisible = false, IsInventory = true },
  { Name = "pole", IsVisible = true, IsInventory = true },
  { Name = "tiles", IsVisible = true, OnUse = "tiles_solved" },
})");
    // X, Y, Width, Height of a layer.
    auto layer = [](const char* name, int x, int y, int w, int h) {
        return "  { Name = \"" + std::string(name) + "\", X = " + std::to_string(x) +
               ", Y = " + std::to_string(y) + ", Width = " + std::to_string(w) +
               ", Height = " + std::to_string(h) + " },\n";
    };
    folder.Write(
        "hall/hall.lua",
        "Info = { Width = 1024, Height = 768 }\nLayers = {\n" + layer("floor", 0, 0, 1024, 768) +
            layer("can", 160, 584, 56, 50) + layer("lamp[zoom:lamp_glass]", 10, 60, 40, 40) +
            layer("drawer", 500, 700, 80, 40) + layer("glow", 0, 500, 1024, 268) +
            layer("bench", 300, 500, 300, 200) + layer("coin", 160, 520, 56, 50) +
            layer("card", 900, 80, 60, 100) + layer("poster", 40, 200, 60, 100) +
            // A physics puzzle over the whole room: handled by its pieces, its OnUse runs when solved.
            layer("tiles[puzzle:tiles]", 0, 0, 1024, 768) + "}\n");
    // Half the screen's size, fitted to it: 300 + 20 is 600 + 40 on the screen.
    folder.Write("small/small.lua", "Info = { Width = 512, Height = 384 }\nLayers = {\n" +
                                        layer("cup", 200, 300, 20, 20) + layer("coin", 200, 250, 20, 20) +
                                        "}\n");
    // Twice the screen's width, seen through a view that the pointer moves at the screen's edges: the box
    // lies under the bottom bar wherever the pointer leaves the view still, the pole under the left bar at
    // the quay's end; the ball, at the side bars' height, is clear of them once scrolled to.
    folder.Write("quay/quay.lua", "Info = { Width = 2048, Height = 768 }\nLayers = {\n" +
                                      layer("box", 1900, 650, 100, 50) + layer("ball", 1500, 60, 40, 40) +
                                      layer("pole", 20, 60, 30, 30) + "}\n");
    const std::vector<std::string> lines = Findings(datacheck::kItemsUnderBars);
    const char* const expected[] = {
        "hall/hall.lua Layers[2]: item can of room hall lies under the bar panel_bottom",
        "hall/hall.lua Layers[3]: item lamp[zoom:lamp_glass] of room hall lies under the bar panel_left",
        "hall/hall.lua Layers[4]: item drawer of room hall lies under the bar panel_bottom",
        "hall/hall.lua Layers[8]: item card of room hall lies under the bar panel_right",
        "small/small.lua Layers[1]: item cup of room small lies under the bar panel_bottom",
        "quay/quay.lua Layers[1]: item box of room quay lies under the bar panel_bottom in every view",
        "quay/quay.lua Layers[3]: item pole of room quay lies under the bar panel_left in every view",
    };
    for (const char* text : expected)
        EXPECT_TRUE(Holds(lines, text)) << text << "\n" << report;
    EXPECT_EQ(lines.size(), std::size(expected)) << report;
    EXPECT_NE(report.find("things to take or click clear of the bars: 7 findings"), std::string::npos)
        << report;
}

// A thing that only a drag moves says so where the player looks: a line on a click, or its hint; in a
// close-up, the close-up's own hint. A click that works it, a state it never reaches and a thing of no
// room are no concern.
TEST_F(DataCheckFolder, AThingMovedOnlyByADragThatSaysNothingIsReported) {
    folder.Write("infos/room.lua", R"(Room = { { Name = "yard", File = "yard/yard.lua" },
  { Name = "box", File = "box/box.lua" }, { Name = "safe", File = "safe/safe.lua" } })");
    folder.Write("yard/yard.lua",
                 R"(Layers = { { Name = "lever" }, { Name = "#crank" }, { Name = "pump[anim:x]" },
  { Name = "bell" }, { Name = "gate" }, { Name = "tap" }, { Name = "wheel" }, { Name = "flag" } })");
    folder.Write("box/box.lua", R"(Layers = { { Name = "box_dial" } })");
    folder.Write("safe/safe.lua", R"(Layers = { { Name = "safe_dial" } })");
    folder.Write("infos/items.lua", R"(Items = {
  { Name = "lever", State = "stiff", Description = "LEVER_DESC" },
  { Name = "crank", State = "turns" },
  { Name = "pump", State = "pumps" },
  { Name = "bell", State = "rings" },
  { Name = "gate", State = "shut", HintID = "GATE_HINT", ShowHint = true },
  { Name = "tap", State = "dry" },
  { Name = "wheel", State = "still", HintID = "WHEEL_HINT" },
  { Name = "flag", State = "furled" },
  { Name = "box_dial", State = "stiff" },
  { Name = "safe_dial", State = "stiff" },
  { Name = "cart", State = "stiff" },
})");
    folder.Write("infos/itemstates.lua", R"(ItemStates = {
  { Name = "stiff", CanDragRotate = "min[0], max[90]" },
  { Name = "turns", CanDragRotate = "steps[0]", OnLeftClick = "say_turn" },
  { Name = "pumps", CanDragY = true, OnLeftClick = "creak" },
  { Name = "rings", CanDragX = true, LeftClick = "rung" },
  { Name = "rung" },
  { Name = "shut", CanDragPath = "path[gate]" },
  { Name = "dry", LeftClick = "dripping" },
  { Name = "dripping", CanDragX = true },
  { Name = "still", CanDragRotate = "steps[4]" },
  { Name = "furled", Keywords = "windy:flying" },
  { Name = "flying", CanDragX = true, OnLeftClick = "SET_TOOLTIP[FLAG_TXT]" },
})");
    folder.Write("infos/actions.lua", R"(Actions = {
  { Name = "say_turn", Action = "SET_TOOLTIP", Var1 = "TURN_TXT" },
  { Name = "creak", Action = "TRIGGER_SOUND", Var1 = "creak" },
  { Name = "box_open", Action = "SET_STATE", ItemID = "bell", Var1 = "stiff" },
})");
    folder.Write("infos/minigames.lua", R"(Minigames = { { Name = "box", Room = "box" },
  { Name = "safe", Room = "safe", HintID = "SAFE_HINT", ClearTooltip = 0 } })");
    const std::vector<std::string> lines = Findings(datacheck::kDragOnly);
    const char* expected[] = {
        "lever in yard moves only when dragged (state stiff) and nothing says so",
        "pump in yard moves only when dragged (state pumps)",
        "bell in yard moves only when dragged (state stiff)",
        "tap in yard moves only when dragged (state dripping)",
        "wheel in yard moves only when dragged (state still)",
        "box_dial in box moves only when dragged (state stiff)",
    };
    for (const char* text : expected)
        EXPECT_TRUE(Holds(lines, text)) << text << "\n" << report;
    EXPECT_EQ(lines.size(), std::size(expected)) << report;
}

// A carried thing that nothing asks for says what it is for: its description is more than its name. Either
// side of a combination, an item's connections, a close-up's trigger, an inventory test or loan are uses;
// taking the thing away, or a test that only leads to that, is none.
TEST_F(DataCheckFolder, ACarriedThingNothingUsesThatDoesNotSayWhatItIsForIsReported) {
    folder.Write("infos/items.lua", R"(Items = {
  { Name = "rm_gear", IsInventory = true, AddInventory = "gear" },
  { Name = "gear", Tooltip = "TT_GEAR", Description = "TT_GEAR", IsInventory = true },
  { Name = "fuse", Tooltip = "TT_FUSE", Description = "FUSE_DESC", IsInventory = true },
  { Name = "pin", IsInventory = true }, { Name = "key", IsInventory = true }, { Name = "lock" },
  { Name = "card", IsInventory = true }, { Name = "umbrella", IsInventory = true },
  { Name = "mirror", Connections = "umbrella, wire" }, { Name = "bell", IsInventory = true },
  { Name = "coin" }, { Name = "ticket", IsInventory = true }, { Name = "wrench", IsInventory = true },
})");
    folder.Write("infos/combinations.lua", R"(Combinations = { { ItemA = "key", ItemB = "lock" } })");
    folder.Write("infos/minigames.lua", R"(Minigames = { { Name = "counter", TriggerItem = "bell" } })");
    folder.Write("infos/actions.lua", R"(Actions = {
  { Name = "a", Action = "ADD_INVENTORY", Var1 = "fuse", Var2 = "coin" },
  { Name = "b", Action = "TEST_INVENTORY", Var1 = "card", Var2 = "c" },
  { Name = "c", Action = "REMOVE_INVENTORY", Var1 = "coin" },
  { Name = "e", Action = "TEST_INVENTORY", Var1 = "wrench", Var2 = "put_away" },
  { Name = "put_away", Action = "REMOVE_INVENTORY", Var1 = "wrench" },
  { Name = "d", Action = "TEST_KEYWORD", Var1 = "x", Var2 = "TEMP_REMOVE_INVENTORY[ticket]" },
})");
    const std::vector<std::string> lines = Findings(datacheck::kKeptItems);
    const char* const expected[] = {
        ("item gear (taken by infos/items.lua Items[1]) is used nowhere and its description (TT_GEAR) says "
         "no "
         "more than its name"),
        "item pin (taken by infos/items.lua Items[4]) is used nowhere and its description (none)",
        "item coin (taken by infos/actions.lua Actions[1]) is used nowhere",
        "item wrench (taken by infos/items.lua Items[13]) is used nowhere",
    };
    for (const char* text : expected)
        EXPECT_TRUE(Holds(lines, text)) << text << "\n" << report;
    EXPECT_EQ(lines.size(), std::size(expected)) << report;
}

// A journal page laid out with a picture names one; a layout without a picture needs none.
TEST_F(DataCheckFolder, AJournalPageThatLeavesItsPictureEmptyIsReported) {
    folder.Write("infos/journal.lua", R"(Journal = {
  { ID = "jn001", Title = "A", Image = "jn001_note", Layout = "note" },
  { ID = "jn002", Title = "B", Layout = "note" },
  { ID = "jn003", Title = "C", Layout = "plain" },
})");
    folder.Write("ui/note.ui", "Panel = { Name = 'note', Children = { { Name = 'note_title' }, "
                               "{ Name = 'NOTE_IMAGE' } } }");
    folder.Write("ui/plain.ui", "Panel = { Name = 'plain', Children = { { Name = 'plain_body' } } }");
    const std::vector<std::string> lines = Findings(datacheck::kJournalPictures);
    ASSERT_EQ(lines.size(), 1u) << report;
    EXPECT_EQ(lines[0], "journal page jn002 (infos/journal.lua Journal[2]) names no Image: its layout's "
                        "picture note_image stays empty");
}

// A main menu that loads but lacks the buttons the game binds leaves the player nothing to click: each
// button it lacks is a finding (a name in another letter case is the button).
TEST_F(DataCheckFolder, APanelWithoutAWidgetTheGameBindsIsReported) {
    folder.Write("ui/main_menu.ui",
                 "Panel = { Name = 'main_menu', Pos = {0,0}, Size = {1,1}, Children = { "
                 "{ Name = 'Start_BG' }, { Name = 'box', Children = { { Name = 'SETTINGS' } } },"
                 " { Name = 'CHANGE_USER' }, { Name = 'QUIT_GAME' } } }");
    // Among all the checks but the tables' and the text ids' (the folder has no string table).
    const std::vector<std::string> lines =
        Findings(datacheck::kAllChecks & ~datacheck::kTables & ~datacheck::kTextIds);
    ASSERT_EQ(lines.size(), 1u) << report;
    EXPECT_EQ(lines[0], "ui/main_menu.ui has no widget HIGHSCORE, which the game binds: the screen would not "
                        "answer it");
}

// A string's letter that a bitmap font lacks is reported with the fonts that lack it; the line controls and
// the lettering's own markers need no glyph, and a TrueType face is no bitmap font.
TEST_F(DataCheckFolder, AStringsLetterWithoutAGlyphIsReported) {
    Strings("french", "A = les n\u0153uds\nB = Ab\u00a3c\u00b7d\n");
    std::string font = "Font = { { Glyph = \"A\" }, { Glyph = \"b\" }, { Glyph = \"c\" }, { Glyph = \"d\" } ";
    for (const char* code : {"32", "101", "108", "110", "115", "117"})
        font += std::string(", { GlyphID = ") + code + " }";
    folder.Write("fonts/small.lua", font + " }");
    folder.Write("fonts/big.lua", font + ", { GlyphID = 339 } }");
    folder.Write("fonts/fonts.lua", "FONTS = { english = { { Name = 'text', Face = 'Liberation Serif' } } }");
    const std::vector<std::string> lines = Findings(datacheck::kFontGlyphs);
    ASSERT_EQ(lines.size(), 1u) << report;
    EXPECT_EQ(lines[0], "localization/french.bin: \u0153 (U+0153) in \"les n\u0153uds\" has no glyph in "
                        "fonts/small.lua");
}

// A guillemet parted from its word by a plain space is reported; a bound one is not.
TEST_F(DataCheckFolder, AGuillemetThatALineCanPartIsReported) {
    Strings(
        "french",
        "A = le \u00ab\u00a0mot\u00a0\u00bb lu\nB = \u00ab voie\u00a0\u00bb\nC = \u00ab\u00a0libre \u00bb\n");
    Strings("english", "A = \"the word\"\n");
    const std::vector<std::string> lines = Findings(datacheck::kBoundGuillemets);
    ASSERT_EQ(lines.size(), 2u) << report;
    EXPECT_TRUE(Holds(lines, "\u00ab voie\u00a0\u00bb\": the opening guillemet is parted")) << report;
    EXPECT_TRUE(Holds(lines, "\u00ab\u00a0libre \u00bb\": the closing guillemet is parted")) << report;
}

// A script file that does not run is a finding of its own; the others are still read.
TEST_F(DataCheckFolder, AScriptFileThatDoesNotRunIsReported) {
    folder.Write("ui/broken.ui", "Panel = { Name = ");
    folder.Write("ui/fine.ui", "Panel = { Name = 'fine' }");
    const std::vector<std::string> lines = Findings(datacheck::kScripts);
    ASSERT_EQ(lines.size(), 1u) << report;
    EXPECT_EQ(lines[0].rfind("ui/broken.ui: does not run: ", 0), 0u) << report;
}

// Every word drawn into a picture of the sample content comes from the string tables: only the lettering
// recipe draws letters.
TEST_F(DataCheck, TheSampleRecipesDrawNoWordOutsideTheLettering) {
    std::ostringstream out;
    EXPECT_EQ(datacheck::CheckRecipes(sample, out), 0) << out.str();
    EXPECT_NE(out.str().find("words in pictures from the string tables: 0 findings"), std::string::npos);
}

// What a recipe draws as text, by every way the image tools draw it, with the values its variables take.
struct RecipeCase {
    const char* what;
    const char* recipe;
    const char* finding; // a piece of the one finding, or null for none
};

class RecipeWords : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(RecipeWords, WordsOnlyInTheLettering) {
    const RecipeCase& c = GetParam();
    std::vector<std::string> findings;
    const int count = datacheck::CheckRecipeText("x/make_x.sh", c.recipe, findings);
    EXPECT_EQ(count, int(findings.size()));
    if (!c.finding) {
        EXPECT_TRUE(findings.empty()) << findings.front();
        return;
    }
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find(c.finding), std::string::npos) << findings[0];
    EXPECT_EQ(findings[0].rfind("x/make_x.sh:", 0), 0u) << findings[0];
}

INSTANTIATE_TEST_SUITE_P(
    DataCheck, RecipeWords,
    ::testing::Values(
        RecipeCase{"annotate", "convert -size 9x9 xc:none -annotate +0+0 'odds and ends' a.png\n",
                   "\"odds and ends\""},
        RecipeCase{"draw text",
                   "convert -size 9x9 xc:none \\\n    -draw \"text 4,4 'LEFT 3, back to 1'\" a.png\n",
                   ":2: draws words into a picture (\"LEFT 3, back to 1\")"},
        RecipeCase{"label", "convert -font x label:Hello a.png\n", "\"Hello\""},
        RecipeCase{"caption", "convert -size 90x9 caption:'Bonjour à tous' a.png\n", "\"Bonjour à tous\""},
        RecipeCase{"drawtext", "ffmpeg -i x -vf \"drawtext=fontfile=f:text='the last mail':x=0\" a.avi\n",
                   "\"the last mail\""},
        RecipeCase{"pango", "convert -size 90x9 pango:'<b>Sortie</b>' a.png\n", "\"<b>Sortie</b>\""},
        RecipeCase{"a text page", "printf 'Closed' | convert text:- a.png\n", "\"Closed\""},
        RecipeCase{"a text file", "convert text:notes.txt a.png\n", "the text of the file notes.txt"},
        RecipeCase{"a label's file", "convert label:@notes.txt a.png\n", "the text of the file notes.txt"},
        RecipeCase{"montage title", "montage a.png b.png -title 'Lost and found' c.png\n",
                   "\"Lost and found\""},
        RecipeCase{"montage label", "montage -label Attic a.png c.png\n", "\"Attic\""},
        RecipeCase{"draw text after other primitives",
                   "convert -draw \"fill red circle 4,4 6,6 text 1, 1 'Exit'\" a.png\n", "\"Exit\""},
        RecipeCase{"drawtext from a file", "ffmpeg -i x -vf drawtext=fontfile=f:textfile=t.txt a.avi\n",
                   "the text of the file t.txt"},
        RecipeCase{"an accented word", "convert -annotate +0+0 'été' a.png\n", "\"été\""},
        RecipeCase{"a function's argument",
                   "page() { # file, title\n    convert -annotate +40+60 \"$2\" \"$1\"\n}\npage a.png 1\n"
                   "page b.png 'Page 2'\n",
                   "\"Page 2\" through $2"},
        RecipeCase{"a unit beside a number",
                   "for kg in 1 2; do\n    convert -annotate +0+0 \"${kg} kg\" a.png\ndone\n", "\" kg\""},
        RecipeCase{"a loop's word", "for word in SUN 2; do convert -annotate +0+0 \"$word\" a.png; done\n",
                   "\"SUN\" through $word"},
        RecipeCase{"an assignment", "title=Timetable\nconvert -annotate +0+0 \"$title\" a.png\n",
                   "\"Timetable\" through $title"},
        RecipeCase{"a command's output", "id=$(printf '%02d' 3)\nconvert -annotate +0+0 \"$id\" a.png\n",
                   "may hold words"},
        RecipeCase{"a variable never set", "convert -annotate +0+0 \"$nothing\" a.png\n", "may hold words"},
        RecipeCase{"digits and signs",
                   "convert -annotate +0+0 '23:40' -annotate +1+1 '♠' -annotate +2+2 '?' a.png\n", nullptr},
        RecipeCase{
            "numbers from loops and sums",
            "n=1\nfor d in 0 1 2; do\n    convert -annotate +0+0 \"$d\" -annotate +4+4 \"$n\" a.png\n"
            "    n=$((n + 1))\ndone\nid=$((n / 10))$((n % 10))\nconvert -annotate +0+0 \"$id\" b.png\n",
            nullptr},
        RecipeCase{"words in comments and in drawing that is no text",
                   "# draws the label: no text\nconvert -draw 'rectangle 1,1 4,4' -fill red a.png\n",
                   nullptr}),
    [](const ::testing::TestParamInfo<RecipeCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// The lettering recipe draws the string tables' words; the others are read wherever they lie.
TEST_F(DataCheck, OnlyTheLetteringRecipeMayDrawWords) {
    testsupport::ScratchDir folder;
    folder.Write("lettering/make_lettering.sh", "title=$(word PIC_TITLE)\nconvert -annotate +0+0 \"$title\" "
                                                "-annotate +0+9 \"$(word PIC_EXIT)\" a.png\n");
    folder.Write("rooms/deep/make_sign.sh", "convert -annotate +0+0 'HALT' a.png\n");
    folder.Write("rooms/sign.sh", "convert -annotate +0+0 'HALT' a.png\n");
    std::vector<std::string> findings;
    EXPECT_EQ(datacheck::CheckRecipeWords(folder.Path(), findings), 1);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].rfind("rooms/deep/make_sign.sh:1: ", 0), 0u) << findings[0];
    // A word written in the lettering recipe itself would stand in every language's picture.
    folder.Write("lettering/make_lettering.sh", "title=$(word PIC_TITLE)\nconvert -annotate +0+0 \"$title\" "
                                                "-annotate +0+9 'Exit' a.png\n");
    findings.clear();
    EXPECT_EQ(datacheck::CheckRecipeWords(folder.Path(), findings), 2);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].rfind("lettering/make_lettering.sh:2: draws words into a picture (\"Exit\")", 0),
              0u)
        << findings[0];
    testsupport::ScratchDir empty;
    EXPECT_EQ(datacheck::CheckRecipeWords(empty.Path(), findings), -1);
}

} // namespace
