// Where the game looks for its data: the working folder, the content folder beside the program, the
// program's own folder, the build tree's content folder, in that order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/content_folder.h"

namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* name;
    // Folders under the test's root that hold a configuration.
    std::vector<const char*> holding;
    // The folder found, under the root; empty for none.
    const char* found;
};

class ContentFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        root = fs::path(testing::TempDir()) / ("content_folder_" + std::to_string(::getpid()));
        fs::remove_all(root);
        // The program in an install folder, two levels down as in a build tree, started from elsewhere.
        for (const char* folder : {"tree/bin/game", "tree/bin/game/content", "tree/content", "elsewhere"})
            fs::create_directories(root / folder);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_P(ContentFolder, IsTheFirstPlaceThatHoldsTheConfiguration) {
    const FolderCase& c = GetParam();
    for (const char* folder : c.holding)
        std::ofstream(root / folder / app::kContentMarker) << "Config = {}\n";
    const std::string found =
        app::FindContentFolder((root / "elsewhere").string(), (root / "tree/bin/game/corvane").string());
    EXPECT_EQ(found, *c.found ? (root / c.found).lexically_normal().string() : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Places, ContentFolder,
    ::testing::Values(
        FolderCase{"working_folder_first", {"elsewhere", "tree/bin/game/content"}, "elsewhere"},
        FolderCase{"beside_the_program", {"tree/bin/game/content", "tree/content"}, "tree/bin/game/content"},
        FolderCase{"the_programs_own_folder", {"tree/bin/game", "tree/content"}, "tree/bin/game"},
        FolderCase{"the_build_tree", {"tree/content"}, "tree/content"}, FolderCase{"nowhere", {}, ""}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(ContentFolderWithoutProgram, StaysWhereItWasStarted) {
    EXPECT_EQ(app::FindContentFolder("/nonexistent/folder", ""), "");
}

} // namespace
