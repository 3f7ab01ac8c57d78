/*
 * Checks how a Lua sound bank becomes named groups of variants, and how plays draw on those
 * groups. SetUp writes the bank and a second tone before a test opens the device, since the bank
 * is read during InitDevice. Plays then go either through the device, which tries a bank name
 * first and a file name after it, or straight to the set. Rendered audio, channel values and the
 * captured log serve as evidence. The tests share one bank text, so adding an entry to it shifts
 * the counts they expect.
 */
#include "audio/audio_fixture.h"
#include "audio/audio_set.h"

using namespace audiotest;

namespace {

// Ten items, of which eight are tables: the string and the number are skipped. "Click" and "cLICK"
// differ only in case and share a subset, which leaves seven names for eight variants. The last
// table has no name and is found under "".
const char* kBank = R"(
SoundBank = {
    { Name = "Click", Filename = "sounds/tone.wav", SoundBias = 3.0 },
    { Name = "cLICK", Filename = "sounds/low.wav", SoundBias = 0.0 },
    { Name = "ranged", Filename = "sounds/tone.wav", PitchRandMin = 0.9, PitchRandMax = 1.1 },
    { Name = "reversed", Filename = "sounds/tone.wav", PitchRandMin = 1.1, PitchRandMax = 0.9, PitchRand = 0.5 },
    { Name = "flat", Filename = "sounds/tone.wav", PitchRandMin = 1.1, PitchRandMax = 0.9 },
    { Name = "gone", Filename = "sounds/nothere.wav" },
    "not an entry",
    42,
    { Name = "typed", Filename = 7, SoundBias = "loud", PitchRand = {} },
    { Filename = "sounds/tone.wav", SoundBias = 0/0 },
}
)";

// bank() and subset() dereference what they find, so they may be called only after InitDevice has
// loaded a bank, and subset() only with a name the bank holds.
class AudioSetTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        ASSERT_TRUE(WriteSine("sounds/low.wav", 220.0, 1.0));
        WriteText("sounds/soundbank.lua", kBank);
        // A fixed seed makes the variant picks and random pitches repeat from run to run.
        util::SeedRand(1234);
    }
    audio::AudioSet& bank() { return *device().GetSoundBank(); }
    audio::AudioSubset& subset(const char* name) { return *bank().Find(name); }
};

TEST_F(AudioSetTest, EntriesBecomeVariantsWithClampedBias) {
    InitDevice("sounds/soundbank.lua");
    ASSERT_NE(device().GetSoundBank(), nullptr);
    EXPECT_EQ(bank().Count(), 7);
    EXPECT_EQ(bank().GetVariantCount(), 8);
    ASSERT_EQ(subset("click").variants.size(), 2u);
    // Variants keep the order of the bank: 3.0 from "Click" is cut to 1.0, and 0.0 from "cLICK" is
    // raised to the floor of 0.1.
    EXPECT_FLOAT_EQ(subset("CLICK").variants[0].bias, 1.0f);
    EXPECT_FLOAT_EQ(subset("Click").variants[1].bias, 0.1f);
    EXPECT_EQ(subset("click").variants[1].fileName, "sounds/low.wav");
    EXPECT_EQ(subset("click").variants[0].sampleKey, 0u); // loaded at first play
    // Mistyped fields read as their defaults; a bias that is not a number is the lowest.
    const audio::AudioVariant& typed = subset("typed").variants[0];
    EXPECT_EQ(typed.fileName, "");
    EXPECT_FLOAT_EQ(typed.bias, 1.0f);
    EXPECT_FLOAT_EQ(typed.pitchRange, 0.0f);
    EXPECT_FLOAT_EQ(subset("").variants[0].bias, 0.1f);
    EXPECT_EQ(CountLog("Audio files 8(0kb)"), 1);
}

TEST_F(AudioSetTest, PlayPicksEitherVariantAtItsBias) {
    InitDevice("sounds/soundbank.lua");
    int high = 0, low = 0;
    // Bias shows up as loudness: 0.42 * 1.0 for the first variant and 0.42 * 0.1 = 0.042 for the
    // second, so the channel volume tells which one was picked.
    for (int i = 0; i < 40; ++i) {
        uint32_t ch = device().PlaySound(i % 2 ? "click" : "CLICK", 1.0f);
        ASSERT_NE(ch, 0u);
        ASSERT_NE(ch, audio::AudioSet::kNotPlayed);
        EXPECT_EQ(subset("click").lastChannel, ch);
        float v = Volume(ch);
        if (std::fabs(v - 0.42f) < 1e-5f)
            ++high;
        else if (std::fabs(v - 0.042f) < 1e-5f)
            ++low;
        // Forty plays would run into the device's limit of ten voices if their channels were left
        // sounding.
        device().StopChannel(ch);
    }
    EXPECT_EQ(high + low, 40);
    EXPECT_GT(high, 5);
    EXPECT_GT(low, 5);
}

TEST_F(AudioSetTest, RandomPitchStaysInItsRange) {
    InitDevice("sounds/soundbank.lua");
    for (int i = 0; i < 30; ++i) {
        uint32_t ranged = device().PlaySound("ranged", 1.0f);
        float r = Rate(ranged) / float(kRate);
        EXPECT_GE(r, 0.9f - 1e-4f);
        EXPECT_LE(r, 1.1f + 1e-4f);
        // Reversed bounds fall back to PitchRand: 0 .. 0.5 after the absolute value.
        uint32_t reversed = device().PlaySound("reversed", 1.0f);
        // Only the upper bound is checked, because a factor near 0 is raised to the device's
        // lowest rate.
        EXPECT_LE(Rate(reversed) / float(kRate), 0.5f + 1e-4f);
        // Reversed bounds and no PitchRand: the rate is left alone.
        uint32_t flat = device().PlaySound("flat", 1.0f);
        EXPECT_FLOAT_EQ(Rate(flat), float(kRate));
        for (uint32_t ch : {ranged, reversed, flat})
            device().StopChannel(ch);
    }
}

TEST_F(AudioSetTest, MissingVariantWarnsOnceThenIsSkipped) {
    InitDevice("sounds/soundbank.lua");
    audio::AudioSet& set = bank();
    // 0 means the play was tried and failed, with a log line and the error tone. kNotPlayed means
    // the set had nothing to try, either because the variant is marked failed or because the name
    // is unknown.
    EXPECT_EQ(set.Play("gone"), 0u);
    EXPECT_EQ(CountLog("SFX: error playing sample gone, couldn't find file sounds/nothere.wav"), 1);
    EXPECT_NEAR(Frequency(Render(4096)), kErrorHz, 10.0);
    EXPECT_TRUE(subset("gone").variants[0].failed);
    EXPECT_EQ(set.Play("gone"), audio::AudioSet::kNotPlayed);
    EXPECT_EQ(set.Play("never heard of it"), audio::AudioSet::kNotPlayed);
    // The device then tries the name as a file, which is not there either.
    EXPECT_EQ(device().PlaySound("gone", 1.0f), 0u);
    EXPECT_EQ(device().PlaySound("never heard of it", 1.0f), 0u);
    EXPECT_EQ(CountLog("SFX: error playing sample"), 1);
}

TEST_F(AudioSetTest, PreloadLoadsEverySampleAndSumsTheSize) {
    InitDevice("sounds/soundbank.lua", true);
    EXPECT_NE(subset("click").variants[0].sampleKey, 0u);
    EXPECT_EQ(subset("click").variants[0].sampleLength, uint32_t(kRate * 2));
    // Preloading logs "loading" where a play logs "playing". Six entries have a readable file, so
    // the sum below is 6 * 88200 / 1024 = 516 kb in whole numbers.
    EXPECT_EQ(CountLog("SFX: error loading sample sounds/nothere.wav"), 1);
    // Seven entries read sounds/tone.wav or low.wav (86 kb each); the failed and empty names count 0.
    EXPECT_EQ(CountLog("Audio files 8(" + std::to_string(6 * kRate * 2 / 1024) + "kb)"), 1);
    // A preloaded sample that failed is refused by the device at once (broken name), then as at play time.
    EXPECT_EQ(bank().Play("gone"), 0u);
    EXPECT_EQ(CountLog("SFX: error playing sample gone"), 1);
}

TEST_F(AudioSetTest, BrokenBankFilesLeaveAnEmptyBank) {
    struct Case {
        const char* text;
        bool loads;
    };
    // A script that does not parse or that raises an error counts as not loaded. One that runs but
    // leaves no SoundBank table loads without complaint and gives zero names.
    for (Case c : {Case{"SoundBank = { { Name = 'a', ", false}, Case{"error('boom')", false},
                   Case{"SoundBank = 5", true}, Case{"Other = {}", true}, Case{"", true}}) {
        WriteText("sounds/soundbank.lua", c.text);
        // The log is emptied and the device reset each round, so that a count belongs to one case
        // alone.
        LogLines().clear();
        audio::BassAudio::ResetForTests();
        InitDevice("sounds/soundbank.lua");
        ASSERT_NE(device().GetSoundBank(), nullptr);
        EXPECT_EQ(bank().Count(), 0) << c.text;
        EXPECT_EQ(CountLog("Unable to load audio-set sounds/soundbank.lua!"), c.loads ? 0 : 1) << c.text;
        // Names fall through to plain samples.
        EXPECT_NE(device().PlaySound("sounds/tone.wav", 1.0f), 0u);
    }
    audio::BassAudio::ResetForTests();
    InitDevice("sounds/missing.lua");
    EXPECT_EQ(CountLog("Unable to load audio-set sounds/missing.lua!"), 1);
}

} // namespace
