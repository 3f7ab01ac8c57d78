// Storyboard slideshows frame by frame: loading the page script, pan and zoom, auto-advance, the fade
// transitions, page texts with the player's name, and the voice-over, sound and music of a page
// through the loopback audio device.
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "audio/audio_test_util.h"
#include "audio/bass_audio.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "gameflow/storyboard.h"
#include "graphics/strman.h"
#include "kinds_test_support.h"
#include "platform/audio/sound_library.h"
#include "scene/bg_scene.h"

using namespace ui_test;
using gameflow::Storyboard;
using gameflow::StoryboardTransition;

namespace {

// The story panel with every widget the storyboard looks for.
const char* const kStoryPanel = R"(
Panel = { Name = 'story', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {
    { Name = 'story_frame', Pos = { 0, 0 }, Size = { 1, 1 } },
    { Name = 'story_title', Pos = { 0.1, 0.05 }, Size = { 0.8, 0.05 } },
    { Name = 'story_text_container', Pos = { 0.1, 0.7 }, Size = { 0.8, 0.2 }, Children = {
        { Name = 'story_text', Pos = { 0.01, 0.01 }, Size = { 0.5, 0.1 }, HJust = 'left', VJust = 'top' } } },
    { Name = 'story_controls', Pos = { 0.7, 0.9 }, Size = { 0.2, 0.05 }, Children = {
        { Name = 'btn_left', Pos = { 0, 0 }, Size = { 0.05, 0.05 } },
        { Name = 'btn_skip', Pos = { 0.06, 0 }, Size = { 0.05, 0.05 } },
        { Name = 'btn_right', Pos = { 0.12, 0 }, Size = { 0.05, 0.05 } } } } } }
)";

// A scene three screens wide and high without pictures, so that every pan stays inside its bounds.
const char* const kWideScene = "BGScene = { Info = { Min = { 0, 0 }, Max = { 3, 3 } }, Paths = {} }";

// Holds one storyboard and resets the shared services it reaches: audio, sound library, file
// system and string table. The two scene files have the same content under different names, so
// that tests can tell staying on a scene from changing to another.
class StoryboardTest : public KindsTest {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        sndlib::Library::ResetForTests();
        vfs::VFS::ResetForTests();
        dir.Write("ui/story.ui", kStoryPanel);
        dir.Write("storyboard/wide.lua", kWideScene);
        dir.Write("storyboard/other.lua", kWideScene);
        // The query is static and would otherwise outlive the test that set it, which is why it is
        // cleared at both ends.
        Storyboard::SetPlayerNameQuery(nullptr);
    }
    void TearDown() override {
        // The storyboard goes first, as its destructor still hides its panel and it may hold
        // playing channels; the audio and UI services it uses must exist until then.
        story.reset();
        Storyboard::SetPlayerNameQuery(nullptr);
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        sndlib::Library::ResetForTests();
        lang::StrMan::Instance().Remove("PAGE_TEXT");
        KindsTest::TearDown();
    }
    // A storyboard of the given pages, started as the story player starts one.
    Storyboard& Make(const std::string& pages) {
        // Each call overwrites the same script and replaces the storyboard. No page is current
        // afterwards: a test has to ask for one with GoToPage and then call Update for it to
        // appear.
        dir.Write("infos/cutscene.lua", "Storyboard = { " + pages + " }");
        story = std::make_unique<Storyboard>();
        story->naturalSizeImages = true;
        story->Start();
        story->Load("infos/cutscene.lua");
        return *story;
    }
    // The loopback device, started by the music manager when a music source is given.
    void Audio(audio::MusicSource* source = nullptr) {
        // The mode has to be chosen before either Init below opens the device, or the output would
        // not go to the loopback that Render reads.
        sndlib::Library::Instance().SetMode(sndlib::Mode::Loopback);
        if (source)
            audio::AudioManager::Instance().Init(source, true);
        else
            audio::BassAudio::Instance().Init("", false);
        ASSERT_TRUE(audio::BassAudio::Instance().IsInitialised());
        std::filesystem::create_directories(dir.root / "sounds");
        // Both tones last 3 seconds, far longer than the tests render, so a channel that has
        // stopped was stopped and did not simply run out. The different pitches belong to
        // voice-over and sound.
        ASSERT_TRUE(audiotest::WriteSine((dir.root / "sounds/hum.wav").string(), 220.0, 3.0));
        ASSERT_TRUE(audiotest::WriteSine((dir.root / "sounds/bell.wav").string(), 880.0, 3.0));
    }
    // The position is in screens: 1.0 is 1024 pixels across or 768 down.
    math::Vec2 Camera() { return story->GetScene().GetCamera(); }
    std::unique_ptr<Storyboard> story;
};

TEST_F(StoryboardTest, APageScriptWithoutPagesIsReportedAndLeavesNoPages) {
    // A null report means that no particular message is checked, and pages is the number of pages
    // that must result.
    struct Case {
        const char* script; // nullptr: no file
        const char* report;
        size_t pages;
    };
    // In the third script the number and the string are skipped while both tables become pages,
    // even the one without a name. An empty list is reported like a file that is absent, whereas a
    // value that is no table has a message of its own.
    const Case cases[] = {
        {nullptr, "Storyboard object file empty (infos/story.lua", 0},
        {"Storyboard = 5", "unable to load Storyboard objects from infos/story.lua", 0},
        {"Storyboard = { 5, 'x', { Name = 'a' }, {} }", nullptr, 2},
        {"Storyboard = {}", "Storyboard object file empty (infos/story.lua", 0},
        {"this is not Lua", "Storyboard object file empty (infos/story.lua", 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.root / "infos/story.lua");
        if (c.script)
            dir.Write("infos/story.lua", c.script);
        // Clearing the captured lines limits the search below to this case. As it happens at the
        // start of a turn, the lines of the last case are still there after the loop.
        Lines().clear();
        Storyboard board;
        board.Start();
        board.Load("infos/story.lua");
        EXPECT_EQ(board.GetPages().size(), c.pages) << (c.script ? c.script : "no file");
        if (c.report) {
            EXPECT_TRUE(log.Contains(c.report)) << c.report;
        }
        // Loading pages does not select one, so this is null even for the script with two pages.
        // Update and Render must cope with that and still return true.
        EXPECT_EQ(board.GetCurrentPage(), nullptr);
        EXPECT_FALSE(board.GoToPage("nowhere"));
        EXPECT_TRUE(board.Update(0.1f));
        EXPECT_TRUE(board.Render());
    }
    EXPECT_TRUE(log.Contains("Unable to load Script from infos/story.lua!"));
}

TEST_F(StoryboardTest, PageKeysConvertPixelsAndMendDurations) {
    // The second page gives each key a value of the wrong type: strings for a number and a switch,
    // and a number for a page name.
    Make("{ Name = 'a', FromX = 512, FromY = 384, ToX = 1024, PanDuration = 0, ScaleDuration = -2 },"
         "{ Name = 'b', AutoAdvance = 'yes', ShowUI = 'no', Next = 7 }");
    const auto& pages = story->GetPages();
    ASSERT_EQ(pages.size(), 2u);
    // Pixels are divided by the 1024 x 768 screen, so 512 and 384 both become 0.5. ToY is not
    // given and not checked.
    EXPECT_FLOAT_EQ(pages[0]->from.x, 0.5f);
    EXPECT_FLOAT_EQ(pages[0]->from.y, 0.5f);
    EXPECT_FLOAT_EQ(pages[0]->to.x, 1.0f);
    // Durations of 0 and -2 are both replaced by 1 second, which keeps the division of the page
    // clock by them valid.
    EXPECT_EQ(pages[0]->panDuration, 1.0f);
    EXPECT_EQ(pages[0]->scaleDuration, 1.0f);
    EXPECT_EQ(pages[0]->enterEffect, "none");
    EXPECT_FLOAT_EQ(pages[0]->scaleFrom, 1.2f);
    // Mistyped keys keep their defaults.
    EXPECT_EQ(pages[1]->autoAdvance, 0);
    EXPECT_TRUE(pages[1]->showUI);
    EXPECT_EQ(pages[1]->next, "");
}

TEST_F(StoryboardTest, PanAndZoomFollowThePageClockAndAutoAdvanceWhenBothAreDone) {
    Make("{ Name = 'a', BGScene = 'wide', FromX = 0, FromY = 0, ToX = 1024, ToY = 768, ScaleFrom = 1,"
         "  ScaleTo = 2, AutoAdvance = 1, Next = 'b' },"
         "{ Name = 'b', BGScene = 'other' }");
    ASSERT_TRUE(story->GoToPage("A")); // names ignore case
    // GoToPage only files the request. The storyboard is busy until an Update carries out the
    // switch, and an Update of 0 seconds does that without moving the new page's clock.
    EXPECT_TRUE(story->IsBusy());
    story->Update(0.0f);
    ASSERT_EQ(story->GetCurrentPage()->name, "a");
    EXPECT_FALSE(story->IsBusy());
    EXPECT_FALSE(story->controls->enabled); // an auto-advancing page keeps the controls off
    // One update and what must hold after it. The zoom is compared only while page a is shown, so
    // its value in the last row plays no part.
    struct Step {
        float dt;
        float camera; // on both axes, in screens
        float zoom;
        const char* page;
    };
    // After 0.25 s the pan from 0 to 1 has done a quarter of its second, giving 0.25, and the zoom
    // from 1 to 2 half of its 0.5 s, giving 1.5. The page moves on when the slower of the two
    // ends, at 1 s.
    const Step steps[] = {
        {0.25f, 0.25f, 1.5f, "a"}, // the zoom runs its 0.5 s, the pan its 1 s
        {0.25f, 0.5f, 2.0f, "a"},
        {0.25f, 0.75f, 2.0f, "a"},
        // Both done: the next page is asked for and, without transitions, shown in the same update,
        // its scene at its From and its clock from 0.
        {0.25f, 0.0f, 2.0f, "b"},
    };
    for (const Step& s : steps) {
        story->Update(s.dt);
        EXPECT_EQ(story->GetCurrentPage()->name, s.page);
        EXPECT_NEAR(Camera().x, s.camera, 1e-5f) << story->GetTimeOnPage();
        EXPECT_NEAR(Camera().y, s.camera, 1e-5f);
        if (std::string(s.page) == "a") {
            EXPECT_NEAR(story->GetZoom(), s.zoom, 1e-5f);
        }
    }
    // Page b starts its clock at exactly 0: nothing of the update that ended page a is carried
    // over.
    EXPECT_EQ(story->GetTimeOnPage(), 0.0f);
}

TEST_F(StoryboardTest, AnAutoAdvancingPageWithDefaultsMovesOnAfterOneSecond) {
    Make("{ Name = 'a', AutoAdvance = 1, Next = 'b' }, { Name = 'b' }");
    story->GoToPage("a");
    story->Update(0.0f);
    // Nine steps make 0.9 s, just short of the default second of the pan, so the page has to stay.
    for (int i = 0; i < 9; ++i)
        story->Update(0.1f);
    EXPECT_FALSE(story->IsBusy());
    EXPECT_EQ(story->GetCurrentPage()->name, "a");
    // The small extra lifts the sum over 1 s even if the added float steps come out slightly below
    // it.
    story->Update(0.1f + 1e-4f);
    EXPECT_EQ(story->GetCurrentPage()->name, "b");
}

// The page that advances by itself was asked for its next page every frame of its exit fade, so each fade
// that ended started the next, and a following page without an enter effect never came.
TEST_F(StoryboardTest, AnAutoAdvancingPageWithAnExitFadeGoesOnToAPageWithoutAnEnterEffect) {
    Make("{ Name = 'a', AutoAdvance = 1, ExitEffect = 'fadeout', Next = 'b' }, { Name = 'b', Next = 'c' },"
         "{ Name = 'c' }");
    story->GoToPage("a");
    story->Update(0.0f);
    int fades = 0;
    // Remembers the transition object of the previous frame. A different non-null pointer means
    // that a new fade has started, so a single long fade counts once.
    const StoryboardTransition* lastFade = nullptr;
    // Sixty steps of 0.05 s allow 3 s for about 1 s of page and 0.4 s of fade. The limit ends the
    // loop even when page b never comes.
    for (int i = 0; i < 60 && story->GetCurrentPage()->name == "a"; ++i) {
        story->Update(0.05f);
        if (story->GetExitTransition() != nullptr && story->GetExitTransition() != lastFade)
            ++fades;
        lastFade = story->GetExitTransition();
    }
    EXPECT_EQ(story->GetCurrentPage()->name, "b");
    EXPECT_EQ(fades, 1);
    story->Update(0.05f);
    EXPECT_FALSE(story->IsBusy());
    EXPECT_TRUE(story->controls->enabled) << "the page buttons work again";
    // Two more seconds are longer than the default pan and zoom, so a page that advanced by itself
    // would have left by now.
    for (int i = 0; i < 40; ++i)
        story->Update(0.05f);
    EXPECT_EQ(story->GetCurrentPage()->name, "b") << "b does not advance by itself";
}

TEST_F(StoryboardTest, PagesChangeThroughAFadeOutAndAFadeIn) {
    Make("{ Name = 'a', Text = 'x', ExitEffect = 'fadeout', Next = 'b' },"
         "{ Name = 'b', Text = 'y', EnterEffect = 'FadeIn', Prev = 'a', Next = 'c' },"
         "{ Name = 'c', EnterEffect = 'sparkle' }");
    story->GoToPage("a");
    story->Update(0.0f);
    // The first page has nothing to fade out from, although it names an exit effect of its own;
    // that one is used when the page is left.
    EXPECT_EQ(story->GetExitTransition(), nullptr);
    EXPECT_FALSE(story->leftButton->visible); // no previous page
    ASSERT_TRUE(story->NextPage());
    // Both transitions are created with the request: page a supplies the fade-out and page b the
    // fade-in, which waits until the pages have been switched.
    ASSERT_NE(story->GetExitTransition(), nullptr);
    ASSERT_NE(story->GetEnterTransition(), nullptr);
    // The buttons already follow the page that is coming: b has a Prev, while the page still on
    // screen has none.
    EXPECT_TRUE(story->leftButton->visible);
    // A request while the change runs is taken and dropped.
    EXPECT_TRUE(story->GoToPage("c"));
    EXPECT_EQ(story->GetPendingPage()->name, "b");
    // The cast is valid only because fadeout and fadein are the effects in use here; it is not
    // checked at run time.
    auto alpha = [](const StoryboardTransition* t) {
        return static_cast<const gameflow::StoryboardTransitionFade*>(t)->Alpha();
    };
    story->Update(0.2f);
    EXPECT_EQ(story->GetCurrentPage()->name, "a"); // the old page darkens first
    // Half of the 0.4 s has passed, so half of 255 is reached. The tolerance of 1 leaves room for
    // rounding.
    EXPECT_NEAR(alpha(story->GetExitTransition()), 127, 1);
    EXPECT_FALSE(story->controls->enabled);
    EXPECT_FALSE(story->textContainer->visible);
    story->Update(0.21f); // past 0.4 s: the fade-out ends
    EXPECT_EQ(story->GetExitTransition(), nullptr);
    EXPECT_EQ(story->GetCurrentPage()->name, "a");
    // Ending the fade and changing the page take two updates, so a call with no time in it is
    // enough to make the switch.
    story->Update(0.0f); // the switch
    EXPECT_EQ(story->GetCurrentPage()->name, "b");
    EXPECT_TRUE(story->textContainer->visible);
    EXPECT_EQ(alpha(story->GetEnterTransition()), 255);
    story->Update(0.1f);
    // The fade-in runs from 255 down to 0: after 0.1 of 0.4 s three quarters are left, about 191.
    EXPECT_NEAR(alpha(story->GetEnterTransition()), 191, 1);
    EXPECT_FALSE(story->controls->enabled);
    story->Update(0.31f);
    EXPECT_EQ(story->GetEnterTransition(), nullptr);
    EXPECT_TRUE(story->controls->enabled);
    EXPECT_FALSE(story->IsBusy());
    // An effect name that is no transition switches at once.
    ASSERT_TRUE(story->NextPage());
    EXPECT_EQ(story->GetEnterTransition(), nullptr);
    // 'sparkle' is accepted as a name but creates no transition, and page b has no exit effect, so
    // a single update completes the change.
    story->Update(0.0f);
    EXPECT_EQ(story->GetCurrentPage()->name, "c");
    // Back and forth follows the links; a page without a previous one stays.
    EXPECT_FALSE(story->PrevPage());
    EXPECT_EQ(StoryboardTransition::EffectId("FADEOUT"), StoryboardTransition::kFadeOut);
    EXPECT_EQ(StoryboardTransition::Create("none"), nullptr);
}

TEST_F(StoryboardTest, EndInAnyCaseEndsTheStoryAndANextThatNamesNoPageDoesNothing) {
    Make("{ Name = 'a', Next = 'ghost' }, { Name = 'b', Next = 'end' }");
    story->GoToPage("a");
    story->Update(0.0f);
    // NextPage returns false both for a link to an unknown page and for the end of the story. Only
    // IsEnded tells the two apart.
    EXPECT_FALSE(story->NextPage());
    EXPECT_FALSE(story->IsEnded());
    EXPECT_FALSE(story->IsBusy());
    story->GoToPage("b");
    story->Update(0.0f);
    EXPECT_FALSE(story->NextPage());
    EXPECT_TRUE(story->IsEnded());
    EXPECT_FALSE(story->controls->enabled);
}

TEST_F(StoryboardTest, PagesOnTheSameSceneKeepItAndItsCamera) {
    Make("{ Name = 'a', BGScene = 'wide', FromX = 0, ToX = 1024, Next = 'b' },"
         "{ Name = 'b', BGScene = 'wide', FromX = 2048, ToX = 2048 },"
         "{ Name = 'c', BGScene = 'other', FromX = 1024 }");
    story->GoToPage("a");
    story->Update(0.0f);
    // Half of the default pan of 1 s takes the camera from 0 to 0.5, a place that neither end of
    // page b's pan shares.
    story->Update(0.5f);
    EXPECT_NEAR(Camera().x, 0.5f, 1e-5f);
    story->NextPage();
    story->Update(0.0f); // the switch: the same scene is not loaded again
    EXPECT_EQ(story->GetCurrentPage()->name, "b");
    // The switch leaves the camera where page a had it. The pan of page b first acts in the
    // following update and puts it at 2048 / 1024 = 2.
    EXPECT_NEAR(Camera().x, 0.5f, 1e-5f);
    story->Update(0.0f); // the new page's pan takes over
    EXPECT_NEAR(Camera().x, 2.0f, 1e-5f);
    story->GoToPage("c");
    story->Update(0.0f); // another scene starts at its page's From
    EXPECT_NEAR(Camera().x, 1.0f, 1e-5f);
}

TEST_F(StoryboardTest, PageTextsCarryThePlayersNameAndSizeTheirBand) {
    // The string table is shared by the process, so an entry left under this key is removed before
    // the new one is added. TearDown removes the one added here.
    lang::StrMan::Instance().Remove("PAGE_TEXT");
    lang::StrMan::Instance().Add("PAGE_TEXT", new lang::StrEntry{L"Dear %PARAM%, welcome to the halt."});
    // The query is set before the page appears, as its answer replaces %PARAM% in the text that
    // the widget shows.
    Storyboard::SetPlayerNameQuery([] { return std::string("Wren"); });
    Make("{ Name = 'a', Text = 'PAGE_TEXT', Title = 'The Letter', Next = 'b', ShowUI = false },"
         "{ Name = 'b', Prev = 'a' }");
    story->GoToPage("a");
    story->Update(0.0f);
    EXPECT_EQ(story->textWidget->GetDisplayText(), "Dear Wren, welcome to the halt.");
    EXPECT_TRUE(story->titleWidget->visible);
    EXPECT_EQ(story->titleWidget->GetDisplayText(), "The Letter");
    EXPECT_FALSE(story->frame->visible); // ShowUI = false
    // 34 characters of 10 pixels in a box 502 pixels wide less the borders: one line of 20 pixels.
    const float height = 20.0f / 768 + 0.01f;
    EXPECT_NEAR(story->textWidget->GetSize().y, height, 1e-5f);
    // The container was 0.2 high around a text of 0.1. The difference is kept, so it changes by
    // exactly as much as the text does.
    EXPECT_NEAR(story->textContainer->GetSize().y, 0.2f + height - 0.1f, 1e-5f); // the margin stays
    story->NextPage();
    story->Update(0.0f);
    // Page b has neither Title nor Text, so what page a showed has to be hidden and not merely
    // left behind.
    EXPECT_FALSE(story->titleWidget->visible);
    EXPECT_FALSE(story->textContainer->visible);
}

TEST_F(StoryboardTest, VoiceOverSoundAndMusicStartWithTheirPageAndStopWithTheStory) {
    // A music source with just two tracks. The story names its music by text, and "night" is at
    // index 1, which is the current track expected later.
    class Tracks : public audio::MusicSource {
    public:
        int TrackCount() override { return 2; }
        int StingCount() override { return 0; }
        int SoundCount() override { return 0; }
        int LoopCount() override { return 0; }
        std::string TrackName(int i) override { return i == 0 ? "day" : "night"; }
        std::string StingName(int) override { return std::string(); }
        std::string SoundName(int) override { return std::string(); }
        std::string LoopName(int) override { return std::string(); }
    };
    // The device must be running before the page appears, as its sounds are started during the
    // switch.
    Audio(new Tracks);
    Make("{ Name = 'a', Voiceover = 'sounds/hum.wav', Sound = 'sounds/bell.wav', Music = 'night', Next = 'b' "
         "},"
         "{ Name = 'b', Voiceover = 'sounds/hum.wav', Next = 'END' }");
    audio::BassAudio& device = audio::BassAudio::Instance();
    story->GoToPage("a");
    story->Update(0.0f);
    const int64_t voice = story->GetVoiceoverChannel();
    const int64_t bell = story->GetSoundChannel();
    // The storyboard keeps channels as int64_t while the device takes uint32_t, so the comparison
    // with kNoChannel has to come before the cast.
    ASSERT_NE(voice, Storyboard::kNoChannel);
    ASSERT_NE(bell, Storyboard::kNoChannel);
    EXPECT_TRUE(device.IsChannelPlaying(uint32_t(voice)));
    EXPECT_GT(audiotest::Rms(audiotest::Render(4096)), 0.05);
    EXPECT_EQ(audio::AudioManager::Instance().GetCurrentTrack(), 1);
    EXPECT_EQ(audio::AudioManager::Instance().GetPlayCount(), 0);
    // The next page stops the old page's sounds before starting its own.
    story->NextPage();
    story->Update(0.0f);
    EXPECT_FALSE(device.IsChannelPlaying(uint32_t(bell)));
    // Page b has a voice-over but no Sound, so the old channel number must not remain after the
    // bell has stopped.
    EXPECT_EQ(story->GetSoundChannel(), Storyboard::kNoChannel);
    const int64_t second = story->GetVoiceoverChannel();
    ASSERT_NE(second, Storyboard::kNoChannel);
    EXPECT_TRUE(device.IsChannelPlaying(uint32_t(second)));
    story->NextPage();
    // Reaching END stops the sounds within the call itself; no Update is needed.
    EXPECT_TRUE(story->IsEnded());
    EXPECT_FALSE(device.IsChannelPlaying(uint32_t(second)));
    // The level is measured on the mixed output, so near silence covers the music as well as both
    // sounds of the pages.
    EXPECT_LT(audiotest::Rms(audiotest::Render(4096)), 0.001);
}

TEST_F(StoryboardTest, APageNamingAMissingSceneOrPictureIsLoggedAndStillShown) {
    // The first name has no extension and is looked up as a script in the storyboard folder. The
    // second is a path to a picture.
    Make("{ Name = 'a', BGScene = 'no_such_scene', Next = 'b' }, { Name = 'b', BGScene = 'img/none.png' }");
    story->GoToPage("a");
    story->Update(0.0f);
    EXPECT_TRUE(log.Contains("Unable to load script file storyboard/no_such_scene.lua"));
    EXPECT_TRUE(story->Render());
    story->NextPage();
    story->Update(0.0f);
    EXPECT_EQ(story->GetCurrentPage()->name, "b");
    EXPECT_TRUE(story->Render());
    EXPECT_FALSE(story->GetScene().HasGrid());
}

TEST_F(StoryboardTest, WithoutItsPanelTheStoryboardStillChangesPages) {
    // The constructor looks for the panel, so the file has to be gone before Make creates the
    // storyboard. Page a has a Text and a Title on purpose: filling them must cope with widgets
    // that are null.
    std::filesystem::remove(dir.root / "ui/story.ui");
    Make("{ Name = 'a', Text = 'x', Title = 't', Next = 'b' }, { Name = 'b' }");
    EXPECT_EQ(story->storyPanel, nullptr);
    EXPECT_EQ(story->textWidget, nullptr);
    story->GoToPage("a");
    story->Update(0.0f);
    story->NextPage();
    story->Update(0.0f);
    EXPECT_EQ(story->GetCurrentPage()->name, "b");
    // Deleting the storyboard hides its panel, which stays loaded for the next one.
    dir.Write("ui/story.ui", kStoryPanel);
    story = std::make_unique<Storyboard>();
    // The pointer is taken before the storyboard is deleted and used afterwards. That works
    // because the UI manager and not the storyboard keeps the panel.
    ui::UIWidget* panel = story->storyPanel;
    ASSERT_NE(panel, nullptr);
    story.reset();
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(ui().FindPanel("story"), panel);
}

} // namespace
