// The sound map: the bank's names and the sound map file make the music manager's lists and the sound
// sets; sets and music switch the tracks; bad files and rows are reported and left out.
#include <filesystem>

#include "hom/actions/hom_audio.h"
#include "sound_test_support.h"

namespace sound_test {
namespace {

// A sound map that notes what it asks of the music manager.
class RecordingMap : public hom::HOMSoundMap {
public:
    using hom::HOMSoundMap::HOMSoundMap;
    // Requests in the order the map made them. The overrides only note them and call no base
    // version, so the order of sting and music can be checked without playing anything.
    std::vector<std::string> asked;
    // What the map is told is playing, as an index into its track list. A test sets it by hand,
    // since StartMusic here does not change it.
    int current = 0;

protected:
    void StartSting(const std::string& name) override { asked.push_back("sting " + name); }
    // startNow is kept as a suffix, so one string comparison checks both the track and whether it
    // waits for a sting.
    void StartMusic(const std::string& name, bool startNow) override {
        asked.push_back("music " + name + (startNow ? " now" : " later"));
    }
    int CurrentTrack() override { return current; }
};

// Taking the count and name methods as member pointers lets one loop read the track, sting, loop
// and sound lists, each from index 0 up to its count.
std::vector<std::string> Names(hom::HOMSoundMap& map, int (hom::HOMSoundMap::*count)(),
                               std::string (hom::HOMSoundMap::*name)(int)) {
    std::vector<std::string> out;
    for (int i = 0; i < (map.*count)(); ++i)
        out.push_back((map.*name)(i));
    return out;
}

class SoundMapTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        std::filesystem::create_directories("sounds");
        // Six of these ten rows give a name: click, rain, drip, Rain, the second click and hum.
        // The bare string, the empty name, the number and the row without Name are left out.
        Write("sounds/soundbank.lua", R"(SoundBank = {
  { Name = "click" }, { Name = "rain" }, { Name = "drip" }, { Name = "Rain" }, "stray", { Name = "" },
  { Name = 7 }, { Filename = "x.wav" }, { Name = "click" }, { Name = "hum" },
})");
    }
    // Call this before constructing a map, since the constructor reads the file. The rows land
    // inside the SoundMap table, so they carry their own commas.
    static void WriteMap(const std::string& rows) {
        Write("infos/soundmap.lua", "SoundMap = {\n" + rows + "\n}\n");
    }
};

TEST_F(SoundMapTest, ListsAndSetsFromTheBankAndTheMap) {
    // The Set of the first row tries the splitting: semicolon, bar and comma all separate, blanks
    // around a name are trimmed and empty pieces are dropped. It gives rain, dusk and rain again.
    WriteMap(R"(
  { Name = "night", Type = "music", Set = " rain ; dusk|rain,," },
  { Name = "day", Type = "MUSIC" },
  { Name = "win", Type = "sting", Set = "dusk" },
  { Name = "RAIN", Type = "loop" },
  { Name = "hum", Type = "Loop", Set = "ignored" },
  { Name = "fog", Type = "loop" },
  { Name = "odd", Type = "jingle" },
  { Name = "", Type = "music" },
  { Type = "music" },
  "text",
  { Name = "night", Type = "music" },
)");
    // The capture has to exist before the map, because the constructor is what logs the bad rows.
    rooms_test::LogCapture log;
    RecordingMap map("infos/soundmap.lua");
    // Types are matched without regard to case, so "MUSIC" makes a track. A repeated name is kept
    // as a second entry, in file order.
    EXPECT_EQ(Names(map, &hom::HOMSoundMap::TrackCount, &hom::HOMSoundMap::TrackName),
              (std::vector<std::string>{"night", "day", "night"}));
    EXPECT_EQ(Names(map, &hom::HOMSoundMap::StingCount, &hom::HOMSoundMap::StingName),
              (std::vector<std::string>{"win"}));
    // The loop takes the spelling of the map's row, RAIN, although the bank writes it differently.
    // The row for fog finds no bank name and adds nothing.
    EXPECT_EQ(Names(map, &hom::HOMSoundMap::LoopCount, &hom::HOMSoundMap::LoopName),
              (std::vector<std::string>{"RAIN", "hum"}));
    // One "rain" of the bank became the loop; the other stays a sound, as do the repeated clicks.
    EXPECT_EQ(Names(map, &hom::HOMSoundMap::SoundCount, &hom::HOMSoundMap::SoundName),
              (std::vector<std::string>{"click", "drip", "Rain", "click"}));
    EXPECT_EQ(map.TrackIndex("NIGHT"), 0) << "the first of a repeated name";
    // Index 2 is "Rain", the entry left after the bank's "rain" went to the loops; the lookup
    // ignores case.
    EXPECT_EQ(map.SoundIndex("rain"), 2);
    // An unknown loop gives 0, which is also the index of RAIN, so a caller cannot tell the two
    // apart by the index alone.
    EXPECT_EQ(map.LoopIndex("unknown"), 0);
    // There are three tracks, so 7 is out of range and reads as an empty name.
    EXPECT_EQ(map.TrackName(7), "");

    EXPECT_EQ(log.Count("Loop sound fog does not exist in SoundBank!!!"), 1);
    EXPECT_EQ(log.Count("Unknown type jingle for sound odd !!!"), 1);
    EXPECT_EQ(log.Count("Unknown type "), 1) << "rows without a name are skipped silently";

    // The name was written in lower case in the row; sets, too, are found without regard to case.
    const hom::HOMSoundMap::SoundSet* rain = map.FindSet("RAIN");
    const hom::HOMSoundMap::SoundSet* dusk = map.FindSet("dusk");
    ASSERT_NE(rain, nullptr);
    ASSERT_NE(dusk, nullptr);
    EXPECT_EQ(rain->tracks, (std::vector<std::string>{"night", "night"})) << "named twice in one row";
    EXPECT_TRUE(rain->stings.empty());
    EXPECT_EQ(dusk->tracks, (std::vector<std::string>{"night"}));
    EXPECT_EQ(dusk->stings, (std::vector<std::string>{"win"}));
    EXPECT_EQ(map.FindSet("ignored"), nullptr) << "loops join no set";
    // The empty pieces after the last commas must not have made a set with an empty name.
    EXPECT_EQ(map.FindSet(""), nullptr);
}

TEST_F(SoundMapTest, FilesThatDoNotRunAreReportedAndLeaveTheirListsEmpty) {
    // The table is never closed, so the script fails to parse and not even its one complete row is
    // used.
    Write("infos/soundmap.lua", "SoundMap = { { Name = 'x', Type = 'music' ");
    rooms_test::LogCapture log;
    hom::HOMSoundMap broken("infos/soundmap.lua");
    EXPECT_EQ(log.Count("Unable to load script infos/soundmap.lua!"), 1);
    EXPECT_EQ(broken.TrackCount(), 0);
    EXPECT_EQ(broken.SoundCount(), 6) << "the bank's names are still the sounds";

    // Now the map file is good and the bank is missing. A loop needs its name in the bank and is
    // refused, while a track needs no bank entry and stays.
    std::filesystem::remove("sounds/soundbank.lua");
    WriteMap(R"({ Name = "rain", Type = "loop" }, { Name = "t", Type = "music" })");
    hom::HOMSoundMap noBank("infos/soundmap.lua");
    EXPECT_EQ(log.Count("Unable to load script sounds/soundbank.lua!"), 1);
    EXPECT_EQ(log.Count("Loop sound rain does not exist in SoundBank!!!"), 1);
    EXPECT_EQ(noBank.TrackCount(), 1);
    EXPECT_EQ(noBank.SoundCount() + noBank.LoopCount(), 0);

    // Globals of the wrong kind read as empty lists.
    Write("infos/soundmap.lua", "SoundMap = 'none'");
    // Both scripts run here, but their globals are a string and a number instead of tables.
    Write("sounds/soundbank.lua", "SoundBank = 5");
    hom::HOMSoundMap wrong("infos/soundmap.lua");
    EXPECT_EQ(wrong.TrackCount() + wrong.StingCount() + wrong.SoundCount() + wrong.LoopCount(), 0);
}

TEST_F(SoundMapTest, SetsPickAStingAndATrackThenCycleThroughTheirTracks) {
    WriteMap(R"(
  { Name = "a", Type = "music", Set = "calm" }, { Name = "b", Type = "music", Set = "calm" },
  { Name = "c", Type = "music", Set = "calm;loud" }, { Name = "bang", Type = "sting", Set = "loud" },
  { Name = "other", Type = "music" },
)");
    RecordingMap map("infos/soundmap.lua");
    map.PlaySet("calm", false);
    ASSERT_EQ(map.asked.size(), 1u);
    // The set may start on whichever of its tracks it picks, so the test reads the position back
    // and works out the rest from it.
    const int first = map.GetSetIndex();
    EXPECT_EQ(map.asked[0], "music " + map.FindSet("calm")->tracks[size_t(first)] + " now")
        << "no sting: now";
    // The rotation follows the set's order, cycling.
    int track = -1;
    // NextTrack writes the new track through its argument. If the set began at 1 (b), the four
    // calls give 2, 0, 1, 2.
    std::vector<int> next;
    for (int i = 0; i < 4; ++i) {
        map.NextTrack(track);
        next.push_back(track);
    }
    // The tracks of "calm" are the first three music rows, so a position in the set equals the
    // index in the track list. The sting row takes no track index.
    const std::vector<int> order{0, 1, 2}; // a, b, c
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(next[size_t(i)], order[size_t((first + 1 + i) % 3)]);

    map.asked.clear();
    map.PlaySet("CALM", false);
    EXPECT_TRUE(map.asked.empty()) << "the current set again, without force";
    // "loud" has one sting and one track, so nothing is left to choice. The sting comes first and
    // the music waits for it.
    map.PlaySet("loud", false);
    EXPECT_EQ(map.asked, (std::vector<std::string>{"sting bang", "music c later"}));
    map.asked.clear();
    // With force, the set that is already current is started over, sting included.
    map.PlaySet("loud", true);
    EXPECT_EQ(map.asked, (std::vector<std::string>{"sting bang", "music c later"}));

    // An unknown set drops the current one; the rotation then leaves the track as it is.
    map.PlaySet("nothing", false);
    EXPECT_EQ(map.GetCurrentSet(), nullptr);
    // Index 3 is "other", which belongs to no set, so a rotation that went on would show as a
    // change.
    track = 3;
    map.NextTrack(track);
    EXPECT_EQ(track, 3);
}

TEST_F(SoundMapTest, MusicWithAndWithoutAStingDropsTheSet) {
    WriteMap(R"({ Name = "a", Type = "music", Set = "calm" }, { Name = "b", Type = "music" },
                { Name = "s", Type = "sting" })");
    RecordingMap map("infos/soundmap.lua");
    // Tracks are a = 0 and b = 1, so current = 1 means b is playing. Only the case without a sting
    // skips it then; with a sting, b is asked for again after it.
    const struct {
        const char* music;
        const char* sting;
        int current;
        std::vector<std::string> asked;
    } cases[] = {
        {"b", "", 0, {"music b now"}},
        {"b", "", 1, {}}, // already the current track
        {"b", "s", 1, {"sting s", "music b later"}},
        {"", "s", 0, {"sting s"}},
        {"", "", 0, {}},
    };
    for (const auto& c : cases) {
        // Forcing the set makes it current again for each case, whatever the case before did to
        // it. Its own requests are then cleared from the notes.
        map.PlaySet("calm", true);
        map.asked.clear();
        map.current = c.current;
        map.PlayMusic(c.music, c.sting);
        EXPECT_EQ(map.asked, c.asked) << c.music << "|" << c.sting;
        // The set is dropped exactly when music is named, even if that track was already playing;
        // a sting alone leaves it current.
        EXPECT_EQ(map.GetCurrentSet() == nullptr, *c.music != '\0') << c.music << "|" << c.sting;
    }
}

TEST_F(SoundMapTest, TheManagerHandsSetsToTheMapItLoadedAndEventsOfTypeSetSwitchIt) {
    WriteMap(R"({ Name = "night", Type = "music", Set = "dusk" })");
    hom::HOMAudioManager& sounds = Sounds();
    // Taking away any map already set makes the next call run with none.
    sounds.SetSoundMap(nullptr, false);
    sounds.PlaySoundSet("dusk", false); // nothing loaded: nothing happens
    ASSERT_TRUE(sounds.LoadSoundMap("infos/soundmap.lua", true));
    EXPECT_TRUE(sounds.GenericSoundsOn());
    // This pointer is borrowed and must not be used after the reset further down.
    hom::HOMSoundMap* map = sounds.GetSoundMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->TrackCount(), 1);
    const ItemInfo vase = Record("vase");
    WriteSounds(R"({ Name = "vase", OnCorrect = "dusk", OnCorrect_Type = "set" })");
    // The event names a set instead of a sound; the manager answers 3 and the map's current set
    // changes.
    EXPECT_EQ(sounds.PlayItemDataEvent(&vase, hom::kSoundOnCorrect), 3);
    ASSERT_NE(map->GetCurrentSet(), nullptr);
    EXPECT_EQ(map->GetCurrentSet()->name, "dusk");
    sounds.PlayMusic("night", "");
    EXPECT_EQ(map->GetCurrentSet(), nullptr);
    // The music manager owns the map; once it lets go, the manager no longer reaches it.
    audio::AudioManager::ResetForTests();
    EXPECT_EQ(sounds.GetSoundMap(), nullptr);
    // Even a forced set must do nothing when there is no map to hand it to.
    sounds.PlaySoundSet("dusk", true);
}

} // namespace
} // namespace sound_test
