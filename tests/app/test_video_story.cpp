// The finale's video storyboard in the running sample game: the night mail's keyframed video, then the
// signal's, with their titles, fades and end, their pictures clear above the page's text box, each page
// in full view long enough to read its lines and waiting at its end for the forward arrow; and the story
// player's buttons over the storyboard's.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cutscene/avi_video.h"
#include "cutscene/video.h"
#include "cutscene/video_storyboard.h"
#include "cutscene/video_vis.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_story.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_room.h"
#include "in_game_fixture.h"

namespace {

class VideoStoryPlay : public harness::InGameTest {
protected:
    static ui::UIWidget* Widget(const std::string& name) {
        ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("story");
        return panel != nullptr ? panel->FindChild(name) : nullptr;
    }
    template <typename Test> bool Until(Test&& test, int limit) {
        for (int i = 0; i < limit && !test(); ++i)
            harness->Frames(1);
        return test();
    }
    // What a page's picture draws as its subject: its sprites and figures, less the backdrops that fill
    // the screen, while any of it is on the screen (bounds and places are parts of the screen's size).
    static bool IsSubject(const cutscene::VideoObject& object) {
        const cutscene::VideoVis* visual = object.GetVisual();
        if (dynamic_cast<const cutscene::VideoVisSprite*>(visual) == nullptr &&
            dynamic_cast<const cutscene::VideoVisBiped*>(visual) == nullptr)
            return false;
        const math::Vec2 size = object.boundsMax - object.boundsMin;
        return object.visible && size.y > 0.0f && size.y < 1.0f && object.boundsMax.x > 0.0f &&
               object.boundsMin.x < 1.0f;
    }
    static hom::HOMStoryOverlay* Story() {
        return dynamic_cast<hom::HOMStoryOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay("story", hom::HOMOverlay::kTypeStory, nullptr));
    }
    // The finale's story started as the levers start it, once it plays.
    cutscene::VideoStoryboard* StartFinale() {
        hom::HOMRoom* room = EnterRoomAsPlayer("rm003");
        if (room == nullptr)
            return nullptr;
        room->RunActions("rm003_finale", false, std::string());
        hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
        if (!Until([&] { return player.IsPlaying(); }, 60))
            return nullptr;
        auto* step = dynamic_cast<hom::HOMVideoStep*>(player.GetStep());
        return step != nullptr ? step->video.get() : nullptr;
    }
};

TEST_F(VideoStoryPlay, TheFinalePlaysTheMailThenTheSignalAndEnds) {
    cutscene::VideoStoryboard* board = StartFinale();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->GetPageCount(), 2);
    cutscene::Video* mail = board->GetVideo();
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->GetName(), "cutscenes/vid_mail.lua");
    EXPECT_EQ(dynamic_cast<cutscene::AviVideo*>(mail), nullptr) << "keyframed, not a clip";
    EXPECT_EQ(mail->GetLastFrame(), 270) << "nine seconds";
    EXPECT_EQ(Widget("story_title")->GetDisplayText(), "The night mail");

    // Played through: the mail's video with its mask, then the signal's, then the story ends. Each page
    // waits at its end: left alone two seconds there, it is still on screen, with the forward arrow (and
    // back from the second page on; the last page's skip button reads "Go on"), which moves on.
    constexpr int kWaitFrames = 120;
    std::vector<int> held(2, 0);
    std::vector<std::string> shown;
    // Per page, the words of its title and line and the seconds it stood at full strength.
    std::vector<int> words(2, 0);
    std::vector<float> seconds(2, 0.0f);
    bool masked = false;
    // The signalman is a biped drawn into a layer of its own, so that it fades in as one picture.
    bool signalmanDrawn = false;
    // Every subject stands clear above the page's text box: the subjects seen on the screen, and those
    // whose picture reached under the box's top edge ("video: name").
    const ui::UIWidget* caption = Widget("story_text_container");
    ASSERT_NE(caption, nullptr);
    const float captionTop = caption->GetPos().y;
    std::set<std::string> subjects;
    std::vector<std::string> under;
    hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
    auto current = [&]() -> cutscene::VideoStoryboard* {
        auto* step = dynamic_cast<hom::HOMVideoStep*>(player.GetStep());
        return player.IsActive() && step != nullptr ? step->video.get() : nullptr;
    };
    ASSERT_TRUE(Until(
        [&] {
            if (current() != board)
                return true;
            if (cutscene::Video* video = board->GetVideo()) {
                if (shown.empty() || shown.back() != video->GetName())
                    shown.push_back(video->GetName());
                const size_t page = size_t(board->GetPageIndex());
                if (page < words.size() && board->GetCurrentPage() != nullptr) {
                    std::istringstream lines(board->GetCurrentPage()->Title + " " +
                                             board->GetCurrentPage()->Text);
                    int count = 0;
                    for (std::string word; lines >> word;)
                        ++count;
                    words[page] = count;
                    if (video->GetColor().r > 0.999f)
                        seconds[page] += 1.0f / 60.0f;
                }
                if (page < held.size() && board->IsHoldingAtEnd() && ++held[page] == kWaitFrames) {
                    EXPECT_TRUE(Widget("btn_right")->IsVisibleInTree()) << page;
                    EXPECT_EQ(Widget("btn_left")->IsVisibleInTree(), page > 0) << page;
                    EXPECT_EQ(Widget("btn_skip")->GetDisplayText(), page == 1 ? "Go on" : "Skip");
                    EXPECT_TRUE(Widget("btn_right")->FireEvent(ui::kEventLmbRelease));
                }
                masked = masked || (video->HasMask() && video->GetMaskTarget() != nullptr);
                for (const auto& object : video->GetObjects().Items()) {
                    if (IsSubject(*object)) {
                        const std::string seen = video->GetName() + ": " + object->Name;
                        subjects.insert(seen);
                        if (object->boundsMax.y > captionTop &&
                            std::find(under.begin(), under.end(), seen) == under.end())
                            under.push_back(seen);
                    }
                    if (auto* biped = dynamic_cast<cutscene::VideoVisAlphaBiped*>(object->GetVisual()))
                        signalmanDrawn = signalmanDrawn || (biped->GetTarget() != nullptr &&
                                                            object->boundsMax.y > object->boundsMin.y);
                }
            }
            return board->IsFinished();
        },
        2400));
    EXPECT_EQ(shown, (std::vector<std::string>{"cutscenes/vid_mail.lua", "cutscenes/vid_lamp.lua"}));
    EXPECT_EQ(held, (std::vector<int>{kWaitFrames, kWaitFrames})) << "each page waited at its end";
    // A slow reader's pace, 0.4 s a word, on top of the video.
    for (size_t page = 0; page < words.size(); ++page) {
        EXPECT_GT(words[page], 0) << page;
        EXPECT_GE(seconds[page], 0.4f * float(words[page])) << "page " << page << " stands too short to read";
    }
    EXPECT_TRUE(masked) << "the cutting's edge masks the train";
    for (const char* subject : {"cutscenes/vid_mail.lua: engine", "cutscenes/vid_mail.lua: carriage",
                                "cutscenes/vid_lamp.lua: post", "cutscenes/vid_lamp.lua: signalman"})
        EXPECT_EQ(subjects.count(subject), 1u) << subject;
    EXPECT_EQ(under, std::vector<std::string>{}) << "drawn under the text box's top edge";
    EXPECT_TRUE(signalmanDrawn) << "the signalman's biped drawn into its layer";
    EXPECT_TRUE(Until([] { return Story() == nullptr; }, 240));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("rm003_mail_seen"));
}

TEST_F(VideoStoryPlay, TheStoryPlayersButtonsKeepTheirOwnMeaningOverTheStoryboard) {
    cutscene::VideoStoryboard* board = StartFinale();
    ASSERT_NE(board, nullptr);
    harness->Frames(60); // past the player's guard against double clicks
    ASSERT_EQ(board->GetPageIndex(), 0);
    // The story player binds its panel's buttons after the storyboard: right goes forward, left back,
    // where the storyboard alone has "btn_left" forward and "btn_right" back.
    ASSERT_TRUE(Widget("btn_right")->FireEvent(ui::kEventLmbRelease));
    EXPECT_EQ(board->GetPageIndex(), 1);
    EXPECT_EQ(board->GetVideo()->GetName(), "cutscenes/vid_lamp.lua");
    EXPECT_EQ(Widget("story_title")->GetDisplayText(), "Line clear");
    ASSERT_TRUE(Widget("btn_left")->FireEvent(ui::kEventLmbRelease));
    EXPECT_EQ(board->GetPageIndex(), 0);
    EXPECT_EQ(board->GetVideo()->GetName(), "cutscenes/vid_mail.lua");
}

} // namespace
