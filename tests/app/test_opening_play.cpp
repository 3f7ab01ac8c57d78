// The story's opening on the platform in the running sample game: a player's first entry plays the
// slideshow and then the first chapter's card, once. Later entries, a saved game started again and the
// developer's chapter skip go straight to the platform; another player of the same save gets their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_profile_data.h"
#include "in_game_fixture.h"

namespace {

const std::vector<std::string> kOpening = {"slide_scene_001", "CH1_TITLE"};

class OpeningPlay : public harness::InGameTest {
protected:
    // Frames until the asked-for room is reached; what of the opening it brought is in `opening`.
    void Arrive(const std::string& name) {
        harness->Frames(2);
        for (int i = 0; i < 400 && Play()->GetWaitMode() != HOMGameState::kWaitNone; ++i)
            harness->Frames(1);
        PassOpening();
        ASSERT_EQ(Play()->GetRoom()->GetName(), name);
    }
    void GoTo(const std::string& name) {
        console::Console::Instance().Execute("RequestRoomChange('" + name + "')");
        Arrive(name);
    }
};

TEST_F(OpeningPlay, APlayersFirstEntryOnly) {
    ASSERT_NE(EnterRoomAsPlayer("rm002", "wren"), nullptr);
    EXPECT_EQ(opening, kOpening) << "a new player's first entry";
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("rm001_opening_seen"));

    GoTo("rm001");
    EXPECT_TRUE(opening.empty()) << "back on the platform from the booking hall";

    // The saved game goes on where it was left, on the platform, without the opening.
    Restart();
    if (HasFatalFailure())
        return;
    EnterPlay();
    ASSERT_EQ(Play()->GetRoom()->GetName(), "rm001");
    EXPECT_TRUE(opening.empty()) << "the saved game started again";

    // The keyword is each player's own: the next new player sees the opening too.
    Restart();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("ivy", "english", ""));
    EnterPlay();
    EXPECT_EQ(opening, kOpening) << "another player's first entry";
}

TEST_F(OpeningPlay, TheDevelopersChapterSkipLandsWithTheOpeningSeen) {
    ASSERT_TRUE(harness->Start());
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    // A player saved in the booking hall who has never stood on the platform.
    HOMProfileData::Instance().GetCurrent()->currentSubGame->currentRoom = "rm002";
    EnterPlay();
    ASSERT_EQ(Play()->GetRoom()->GetName(), "rm002");
    ASSERT_TRUE(opening.empty());

    Play()->GetRoom()->RunActions("skip_to_chapter_one", false, std::string());
    Arrive("rm001");
    EXPECT_TRUE(opening.empty());
}

} // namespace
