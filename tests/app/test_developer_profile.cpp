// A profile made under the cheat-profile setting's name, in any letter case, gets the developer keys
// in play; any other profile does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "app/in_game_fixture.h"

namespace {

constexpr int kRoomEditorKey = 112; // F1

struct DeveloperCase {
    const char* name;
    bool upperCase; // the setting's name typed in capitals
    bool otherName; // a name other than the setting's
    bool developer;
};

void PrintTo(const DeveloperCase& c, std::ostream* out) {
    *out << c.name;
}

class DeveloperProfile : public harness::InGameTest, public ::testing::WithParamInterface<DeveloperCase> {};

TEST_P(DeveloperProfile, TheRoomEditorKeyOpensOnlyForTheCheatProfile) {
    const DeveloperCase& c = GetParam();
    // The sample's configuration leaves the setting at its default.
    std::string player = c.otherName ? std::string("wren") : std::string(MORVApp::kCheatProfile);
    if (c.upperCase)
        std::transform(player.begin(), player.end(), player.begin(),
                       [](unsigned char ch) { return char(std::toupper(ch)); });
    hom::HOMRoom* room = EnterRoomAsPlayer("rm001", player);
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(harness->app->GetCheatProfileName(), MORVApp::kCheatProfile);
    EXPECT_EQ(harness->app->IsCheatMode(), c.developer);
    harness->KeyDown(kRoomEditorKey);
    harness->KeyUp(kRoomEditorKey);
    ASSERT_TRUE(harness->Frames(3));
    EXPECT_EQ(Play()->GetEditedLayout() != nullptr, c.developer);
}

INSTANTIATE_TEST_SUITE_P(Names, DeveloperProfile,
                         ::testing::Values(DeveloperCase{"setting_name", false, false, true},
                                           DeveloperCase{"other_case", true, false, true},
                                           DeveloperCase{"other_name", false, true, false}),
                         [](const ::testing::TestParamInfo<DeveloperCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
