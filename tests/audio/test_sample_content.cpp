// The sample game's sounds, made by their recipe script, played through the bank and the manager.
#include "audio/audio_fixture.h"
#include "audio/audio_set.h"

using namespace audiotest;

namespace {

// A small source with one track, one sting and one loop, so those name getters ignore their index.
// SoundName does not check its own: it must lie between 0 and SoundCount() - 1. What is not
// overridden here, such as SoundIndex, comes from MusicSource.
class SampleSource : public audio::MusicSource {
public:
    std::string MusicFolder() override { return "music/"; }
    int TrackCount() override { return 1; }
    int StingCount() override { return 1; }
    int SoundCount() override { return int(sounds.size()); }
    int LoopCount() override { return 1; }
    std::string TrackName(int) override { return "theme"; }
    std::string StingName(int) override { return "sting"; }
    std::string SoundName(int i) override { return sounds[size_t(i)]; }
    std::string LoopName(int) override { return "wind"; }

    // The widgets ask for "BUTTON_OVER": bank names are found without regard to case.
    std::vector<std::string> sounds{
        "click",           "pickup",       "found",       "wrong",           "screen_transition",
        "button_rollover", "button_press", "BUTTON_OVER", "textbox_new_text"};
};

class SampleContent : public AudioFixture {
protected:
    // The sounds are generated for each test by a shell script that needs sox. Without sox the
    // test is skipped on a developer's machine but fails where CI is set, so that a build server
    // cannot pass by leaving it out.
    void SetUp() override {
        AudioFixture::SetUp();
        if (std::system("command -v sox >/dev/null 2>&1") != 0) {
            if (std::getenv("CI"))
                FAIL() << "sox is needed to make the sample sounds";
            GTEST_SKIP() << "sox is not installed";
        }
        const std::string script = std::string(ENGINE_SOURCE_DIR) + "/content/sounds/make_sounds.sh";
        // The script gets the test's directory as its argument; a non-zero exit stops the test
        // before its body runs.
        ASSERT_EQ(std::system(("sh '" + script + "' '" + dir + "'").c_str()), 0);
    }
};

TEST_F(SampleContent, BankSoundsAndMusicPlayThroughTheManager) {
    auto* source = new SampleSource();
    audio::AudioManager& manager = audio::AudioManager::Instance();
    manager.Init(source, true);
    ASSERT_TRUE(device().IsInitialised());
    ASSERT_NE(device().GetSoundBank(), nullptr);
    // 34 names against 35 files means that one name has two variants. The size is 0kb because
    // nothing is loaded before its first play.
    EXPECT_EQ(device().GetSoundBank()->Count(), 34);
    EXPECT_EQ(CountLog("Audio files 35(0kb)"), 1);
    EXPECT_EQ(CountLog("[MSG_ERROR]"), 0);

    // The theme plays from the first frame.
    EXPECT_TRUE(device().IsChannelPlaying(manager.GetMusicChannel()));
    EXPECT_GT(Rms(Render(kRate / 2)), 0.01);

    // The theme has to be silent first, or its level would hide a sound that does not play.
    device().StopMusic();
    for (const std::string& name : source->sounds) {
        manager.PlaySound(name, true);
        // The manager stores the channel under the sound's index in the source, so the name is
        // turned back into that index here.
        uint32_t ch = manager.GetSounds()[size_t(source->SoundIndex(name))].channel;
        EXPECT_NE(ch, 0u) << name;
        EXPECT_GT(Rms(Render(1024)), 0.001) << name;
        device().StopChannel(ch);
    }
    EXPECT_EQ(CountLog("SFX: error"), 0);

    manager.StartLoop("wind");
    EXPECT_NE(manager.GetLoops()[0].channel, 0u);
    EXPECT_GT(Rms(Render(kRate)), 0.001);
    manager.StopLoop("wind", true);

    manager.PlaySting("sting");
    EXPECT_TRUE(manager.IsStingPlaying());
    EXPECT_GT(Rms(Render(kRate / 2)), 0.01);
    // The sting ends; the theme comes back.
    for (int i = 0; i < 60; ++i) {
        // Sixty steps of 0.05 s give the sting three seconds to end and the theme time to return.
        manager.Update(0.05f);
        Render(kRate / 20);
    }
    EXPECT_FALSE(manager.IsStingPlaying());
    EXPECT_EQ(device().GetMusicName(), "music/theme.ogg");
    EXPECT_TRUE(device().IsChannelPlaying(manager.GetMusicChannel()));

    // The error sound is there for failures.
    EXPECT_EQ(device().PlayMusic("music/none.ogg", 1.0f, false), 0u);
    EXPECT_GT(Rms(Render(2048)), 0.01);
}

} // namespace
