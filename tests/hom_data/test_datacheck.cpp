// The content check over the sample content and over a damaged copy of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data_check.h"
#include "hom_data/data_test_support.h"

namespace {

namespace fs = std::filesystem;

class DataCheck : public ::testing::Test {
protected:
    void SetUp() override { hom::ResetDataTablesForTests(); }
    void TearDown() override { hom::ResetDataTablesForTests(); }

    std::string sample = std::string(ENGINE_SOURCE_DIR) + "/content";
};

TEST_F(DataCheck, TheSampleContentHasNoFinding) {
    const fs::path before = fs::current_path();
    std::ostringstream out;
    EXPECT_EQ(datacheck::CheckContent(sample, out), 0) << out.str();
    EXPECT_EQ(fs::current_path(), before);
    const std::string report = out.str();
    EXPECT_NE(report.find("infos/items.lua (Items): "), std::string::npos);
    EXPECT_NE(report.find("infos/sounds.lua (Sounds): "), std::string::npos);
    EXPECT_NE(report.find("infos/itemlist.lua (ItemList): "), std::string::npos);
    EXPECT_NE(report.find("infos/difficulty.lua (Difficulty): easy 0.60/0.30/0.10"), std::string::npos);
    EXPECT_NE(report.find("datacheck: 0 findings in "), std::string::npos);
    EXPECT_EQ(report.find("   "), std::string::npos) << report;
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
    const int findings = datacheck::CheckContent(copy.Path(), out);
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

} // namespace
