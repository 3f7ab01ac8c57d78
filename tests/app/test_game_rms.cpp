#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/game_rms.h"
#include "app/save_folder.h"
#include "foundation/file_io.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "graphics/lang_rules.h"
#include "platform/window/message_box.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// ---- helpers --------------------------------------------------------------------------------------

std::vector<std::string> gLogLines;

void CaptureLog() {
    util::Log::ResetForTests();
    gLogLines.clear();
    auto& log = util::Log::Instance();
    for (uint32_t& route : log.routing) {
        route |= util::LOG_ROUTE_HOOK1;
    }
    log.firstHook = [](const char* text) { gLogLines.emplace_back(text); };
}

bool Logged(const std::string& piece) {
    for (const std::string& line : gLogLines) {
        if (line.find(piece) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    return testsupport::FileBytes<std::vector<uint8_t>>(path);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Put32(std::vector<uint8_t>& image, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void PutFloat(std::vector<uint8_t>& image, size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Put32(image, offset, bits);
}

uint32_t Get32(const std::vector<uint8_t>& image, size_t offset) {
    return image[offset] | image[offset + 1] << 8 | image[offset + 2] << 16 |
           static_cast<uint32_t>(image[offset + 3]) << 24;
}

// Written out here rather than taken from the engine, so that the test checks the rule itself.
uint32_t ReferenceHash(const std::vector<uint8_t>& bytes) {
    uint32_t h = 17;
    for (uint8_t b : bytes) {
        h = (h * 65599u) ^ b;
    }
    return h;
}

void Seal(std::vector<uint8_t>& image) {
    Put32(image, 12, 0);
    Put32(image, 12, ReferenceHash(image));
}

constexpr size_t kFixed = 285549;
constexpr size_t kRecord = 40752;
size_t RecordAt(int index) {
    return 285 + index * kRecord;
}

std::vector<uint8_t> DefaultImage(uint32_t version = 130, float music = 100.0f, float sound = 100.0f) {
    std::vector<uint8_t> image(kFixed, 0);
    Put32(image, 0, 0x64666C74);
    Put32(image, 4, version);
    image[17] = 1;
    PutFloat(image, 19, sound);
    PutFloat(image, 23, music);
    for (int r = 0; r < 7; ++r) {
        for (int e = 0; e < 2000; ++e) {
            Put32(image, RecordAt(r) + 750 + e * 12 + 8, 10000);
        }
    }
    return image;
}

class TempHome {
public:
    TempHome() {
        char pattern[] = "/tmp/rms_testXXXXXX";
        root = mkdtemp(pattern);
        Keep("HOME");
        Keep("XDG_DATA_HOME");
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        folder = app::GetSaveFolder();
    }
    ~TempHome() {
        std::error_code error;
        fs::remove_all(root, error);
        for (auto& [name, value] : saved) {
            if (value.second) {
                setenv(name.c_str(), value.first.c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    std::string root;
    std::string folder;

private:
    void Keep(const char* name) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, std::make_pair(value ? value : "", value != nullptr));
    }
    std::vector<std::pair<std::string, std::pair<std::string, bool>>> saved;
};

class TestRMS : public GameRMS {
public:
    using GameRMS::GameRMS;
    void ReportError(int code) override { errors.push_back(code); }
    bool UsePerProfileScreenMode() override { return perProfile; }
    bool ReadExtra(vfs::FileData& reader) override {
        ++extraReads;
        extraRemaining = reader.Remaining();
        return extraResult;
    }
    void ShowCorruptSaveMessage(const std::string& caption, const std::string& message) override {
        ++messages;
        messageCaption = caption;
        messageText = message;
    }
    void ShowSaveFailedMessage(const std::string&, const std::string& message) override {
        saveFailures.push_back(message);
    }

    std::vector<int> errors;
    bool perProfile = false;
    int extraReads = 0;
    uint32_t extraRemaining = 0;
    bool extraResult = true;
    int messages = 0;
    std::string messageCaption;
    std::string messageText;
    std::vector<std::string> saveFailures;
};

class GameRMSTest : public ::testing::Test {
protected:
    void SetUp() override { CaptureLog(); }
    void TearDown() override { util::Log::ResetForTests(); }

    std::unique_ptr<TestRMS> MakeStore(const std::string& fileName = "Corvane.Sav") {
        auto store = std::make_unique<TestRMS>(home.folder, fileName);
        store->SetCheatProfileName("my_tulip_gnome");
        return store;
    }
    std::string SavePath() const { return home.folder + "Corvane.Sav"; }

    TempHome home;
};

// ---- save folder and names ------------------------------------------------------------------------

TEST_F(GameRMSTest, SaveFolderIsTheUsersDataFolderAndNamesKeepTheirCase) {
    EXPECT_EQ(home.folder, home.root + "/data/Corvane/brindle_cross_beta_ce/");
    EXPECT_TRUE(fs::is_directory(home.folder));

    auto store = MakeStore();
    EXPECT_EQ(store->GetSavePath(), home.folder + "Corvane.Sav");
    EXPECT_EQ(store->GetBackupName(), home.folder + "Corvane.Sav_");
    EXPECT_EQ(store->GetTempName(), home.folder + "Corvane.tmp");
    EXPECT_EQ(store->GetDamagedName(), home.folder + "Corvane.crc");

    // A dot in a folder name is no extension of the file.
    GameRMS plain("/home/u/.local/share/Corvane/", "corvane");
    EXPECT_EQ(plain.GetTempName(), "/home/u/.local/share/Corvane/corvane.tmp");
}

// ---- fixed block ----------------------------------------------------------------------------------

TEST_F(GameRMSTest, MissingFileIsRecreatedWithTheDefaultBlockByteForByte) {
    auto store = MakeStore();
    store->Load();
    EXPECT_TRUE(store->IsLoaded());
    EXPECT_TRUE(Logged("Savegame doesn't exist. Recreating!: " + SavePath()));

    std::vector<uint8_t> expected = DefaultImage();
    Seal(expected);
    const std::vector<uint8_t> written = ReadBytes(SavePath());
    ASSERT_EQ(written.size(), kFixed);
    EXPECT_EQ(Get32(written, 12), Get32(expected, 12));
    EXPECT_TRUE(written == expected);
    EXPECT_FALSE(fs::exists(store->GetTempName()));
    EXPECT_TRUE(store->errors.empty());
}

TEST_F(GameRMSTest, EveryFieldLandsAtItsOffset) {
    auto store = MakeStore();
    store->Load();
    store->header.systemCursor = 1;
    store->header.hints = 1;
    store->header.fullscreen = 0;
    store->header.soundVolume = 42.5f;
    store->header.musicVolume = 12.25f;
    store->SetLanguage("english");
    ASSERT_TRUE(store->AddProfile("Alice", "english", "Home"));
    ASSERT_TRUE(store->AddProfile("my_TULIP_gnome", "german", "Berlin"));
    store->SetProfileInt(0, -2);
    store->SetProfileInt(2999, 0x01020304);
    store->profiles->at(1).table[1999][0] = 7;
    store->profiles->at(1).reserved[3999] = 0xAB;
    store->profiles->at(1).fullscreen = 1;
    ASSERT_TRUE(store->Save());

    std::vector<uint8_t> expected = DefaultImage();
    expected[16] = 1;
    expected[17] = 0;
    expected[18] = 1;
    PutFloat(expected, 19, 42.5f);
    PutFloat(expected, 23, 12.25f);
    std::memcpy(&expected[27], "english", 7);
    Put32(expected, 277, 2);
    Put32(expected, 281, 1);
    // AddProfile zeroes the whole record, table included.
    for (int r = 0; r < 2; ++r) {
        std::fill(expected.begin() + RecordAt(r), expected.begin() + RecordAt(r) + kRecord, 0);
    }
    std::memcpy(&expected[RecordAt(0)], "Alice", 5);
    std::memcpy(&expected[RecordAt(0) + 250], "english", 7);
    std::memcpy(&expected[RecordAt(0) + 500], "Home", 4);
    const size_t second = RecordAt(1);
    std::memcpy(&expected[second], "my_TULIP_gnome", 14);
    std::memcpy(&expected[second + 250], "german", 6);
    std::memcpy(&expected[second + 500], "Berlin", 6);
    Put32(expected, second + 750 + 1999 * 12, 7);
    Put32(expected, second + 24750, static_cast<uint32_t>(-2));
    Put32(expected, second + 24750 + 2999 * 4, 0x01020304);
    expected[second + 36750 + 3999] = 0xAB;
    expected[second + 40750] = 1; // cheat flag
    expected[second + 40751] = 1;
    Seal(expected);

    const std::vector<uint8_t> written = ReadBytes(SavePath());
    ASSERT_EQ(written.size(), kFixed);
    for (size_t i = 0; i < kFixed; ++i) {
        ASSERT_EQ(written[i], expected[i]) << "offset " << i;
    }
}

TEST_F(GameRMSTest, SaveAndLoadRoundTrip) {
    auto store = MakeStore();
    store->Load();
    store->header.soundVolume = 33.0f;
    store->SetLanguage("french");
    store->AddProfile("Bob", "french", "Paris");
    store->AddProfile("Carol", "french", "Lyon");
    store->SetProfileInt(17, 99);
    store->SelectProfile(0);
    store->SetProfileInt(17, -5);
    ASSERT_TRUE(store->Save());

    auto again = MakeStore();
    EXPECT_TRUE(again->Load());
    EXPECT_FLOAT_EQ(again->header.soundVolume, 33.0f);
    EXPECT_EQ(again->GetLanguage(), "french");
    EXPECT_EQ(again->header.profileCount, 2);
    EXPECT_EQ(again->GetProfileName(), "Bob");
    EXPECT_EQ(again->GetProfileInt(17), -5);
    EXPECT_EQ(again->GetProfileNameAt(1), "Carol");
    EXPECT_EQ(again->profiles->at(1).values[17], 99);
    EXPECT_EQ(again->extraReads, 1);
    EXPECT_EQ(again->extraRemaining, 0u); // a file of exactly the fixed block has an empty tail
    EXPECT_TRUE(again->errors.empty());
}

// ---- profiles -------------------------------------------------------------------------------------

TEST_F(GameRMSTest, CheckProfileNameCodesInOrder) {
    auto store = MakeStore();
    store->Load();
    store->AddProfile("Bob", "", "");
    struct Case {
        std::string name;
        int code; // 0: accepted
    };
    const Case cases[] = {
        {"", 11},
        {std::string(249, 'x'), 12},
        {std::string(248, 'x'), 0},
        {"   ", 13},
        {std::string(" \t\n\v\f\r") + '\xff', 13},
        {"bob", 14},
        {"BOB", 14},
        {"Bobby", 0},
    };
    for (const Case& c : cases) {
        store->errors.clear();
        EXPECT_EQ(store->CheckProfileName(c.name), c.code == 0) << c.name.size();
        if (c.code == 0) {
            EXPECT_TRUE(store->errors.empty());
        } else {
            EXPECT_EQ(store->errors, std::vector<int>{c.code});
        }
    }
    store->errors.clear();
    // Lengths count the bytes of the UTF-8 form: 125 two-byte characters are 250 bytes.
    EXPECT_TRUE(store->CheckProfileNameW(L"b\u00f6b"));
    EXPECT_FALSE(store->CheckProfileNameW(std::wstring(125, L'\u00f6')));
    EXPECT_EQ(store->errors, std::vector<int>{12});
    store->errors.clear();
    EXPECT_FALSE(store->CheckProfileNameW(L"BOB"));
    EXPECT_EQ(store->errors, std::vector<int>{14});
}

TEST_F(GameRMSTest, AddSelectAndDeleteProfiles) {
    auto store = MakeStore();
    store->Load();
    EXPECT_EQ(store->GetCurrentProfile(), nullptr);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(store->AddProfile("p" + std::to_string(i), "english", "loc"));
    }
    EXPECT_TRUE(Logged("Adding profile p0 [ english] to index 0"));
    EXPECT_TRUE(Logged("Adding profile p6 [ english] to index 6"));
    EXPECT_EQ(store->header.currentProfile, 6);

    EXPECT_FALSE(store->AddProfile("p7", "english", "loc"));
    EXPECT_TRUE(Logged("Unable to add a profile.. delete one first!"));
    EXPECT_EQ(store->header.profileCount, 7);

    store->SelectProfile(2);
    EXPECT_TRUE(Logged("Setting profile 2"));
    for (int bad : {-1, 7}) {
        gLogLines.clear();
        store->SelectProfile(bad);
        EXPECT_TRUE(Logged("Invalid profile ID " + std::to_string(bad)));
        EXPECT_EQ(store->header.currentProfile, 2);
    }

    // Deleting an earlier profile keeps the same player current.
    store->DeleteProfile(0);
    EXPECT_TRUE(Logged("Deleting profile 0, 6 profiles left"));
    EXPECT_EQ(store->header.currentProfile, 1);
    EXPECT_EQ(store->GetProfileName(), "p2");
    EXPECT_EQ(store->GetProfileNameAt(5), "p6");
    EXPECT_EQ(store->GetProfileNameAt(6), "");

    gLogLines.clear();
    store->DeleteProfile(6);
    EXPECT_TRUE(Logged("Invalid profile ID 6"));
    EXPECT_EQ(store->header.profileCount, 6);

    // Deleting the current profile 0 leaves none current.
    store->SelectProfile(0);
    store->DeleteProfile(0);
    EXPECT_EQ(store->header.currentProfile, -1);
    EXPECT_EQ(store->GetCurrentProfile(), nullptr);
    EXPECT_EQ(store->GetProfileName(), "");
}

TEST_F(GameRMSTest, RefusedAddChangesNothing) {
    auto store = MakeStore();
    store->Load();
    ASSERT_TRUE(store->AddProfile("Keeper", "english", "x"));
    store->SetProfileInt(3, 12);
    for (const auto& [name, location] : {std::pair{std::string(251, 'n'), std::string("x")},
                                         std::pair{std::string(250, 'n'), std::string("x")},
                                         std::pair{std::string("ok"), std::string(250, 'l')}}) {
        EXPECT_FALSE(store->AddProfile(name, "english", location));
        EXPECT_EQ(store->header.profileCount, 1);
        EXPECT_EQ(store->GetProfileName(), "Keeper");
        EXPECT_EQ(store->GetProfileInt(3), 12);
        EXPECT_EQ(store->profiles->at(1).name[0], 0);
    }
}

TEST_F(GameRMSTest, CheatFlagProfileIntsLanguageAndScreenMode) {
    auto store = MakeStore();
    store->Load();
    store->SetProfileInt(1, 5); // no current profile: nothing
    EXPECT_EQ(store->GetProfileInt(1), 0);

    store->AddProfile("MY_Tulip_Gnome", "english", "");
    EXPECT_EQ(store->GetCurrentProfile()->cheat, 1);
    store->AddProfile("plain", "english", "");
    EXPECT_EQ(store->GetCurrentProfile()->cheat, 0);

    store->SetProfileInt(3000, 9);
    store->SetProfileInt(-1, 9);
    EXPECT_EQ(store->GetProfileInt(3000), 0);
    EXPECT_EQ(store->GetProfileInt(-1), 0);
    store->SetProfileInt(2999, 9);
    EXPECT_EQ(store->GetProfileInt(2999), 9);

    store->SetLanguage(std::string(300, 'a'));
    EXPECT_EQ(store->GetLanguage(), std::string(249, 'a'));

    // Global screen mode.
    store->SetFullscreen(false);
    EXPECT_FALSE(store->IsFullscreen());
    EXPECT_EQ(store->GetCurrentProfile()->fullscreen, 0);
    store->SetFullscreen(true);
    EXPECT_EQ(store->GetCurrentProfile()->fullscreen, 0);

    // Per-profile screen mode writes both and reads the profile's byte.
    store->perProfile = true;
    store->SetFullscreen(true);
    EXPECT_EQ(store->header.fullscreen, 1);
    EXPECT_EQ(store->GetCurrentProfile()->fullscreen, 1);
    store->GetCurrentProfile()->fullscreen = 0;
    EXPECT_FALSE(store->IsFullscreen());
}

TEST_F(GameRMSTest, OutOfRangeCountInAValidFileIsHarmless) {
    std::vector<uint8_t> image = DefaultImage();
    Put32(image, 277, 0x7FFFFFFF);
    Put32(image, 281, 100);
    std::memcpy(&image[RecordAt(0)], std::string(250, 'z').data(), 250); // no terminator
    Seal(image);
    WriteBytes(SavePath(), image);

    auto store = MakeStore();
    store->Load();
    EXPECT_EQ(store->GetCurrentProfile(), nullptr);
    EXPECT_EQ(store->GetProfileNameAt(0), std::string(250, 'z'));
    EXPECT_FALSE(store->AddProfile("late", "", ""));
    store->DeleteProfile(6);
    EXPECT_EQ(store->header.profileCount, 6);
}

// ---- load paths -----------------------------------------------------------------------------------

class DamagedFileTest : public GameRMSTest, public ::testing::WithParamInterface<int> {};

// 0: one byte short; 1: a tail byte changed; 2: checksum field wrong; 3: empty file.
TEST_P(DamagedFileTest, KeptAsDamagedCopyAndTheBackupIsRestored) {
    {
        auto first = MakeStore();
        first->Load();
        first->AddProfile("FromBackup", "english", "");
        ASSERT_TRUE(first->Save());
        ASSERT_TRUE(first->Save()); // the backup now holds this state too
    }
    std::vector<uint8_t> damaged = ReadBytes(SavePath());
    switch (GetParam()) {
    case 0:
        damaged.resize(kFixed - 1);
        break;
    case 1:
        damaged.push_back(0);
        Seal(damaged);
        damaged.back() = 1;
        break;
    case 2:
        Put32(damaged, 12, Get32(damaged, 12) + 1);
        break;
    default:
        damaged.clear();
        break;
    }
    WriteBytes(SavePath(), damaged);

    gLogLines.clear();
    auto store = MakeStore();
    EXPECT_TRUE(store->Load());
    EXPECT_EQ(store->errors, std::vector<int>{6});
    // The player hears what happened: the file kept aside and the backup back, not a reset.
    EXPECT_TRUE(
        Logged("Invalid CRC32! Savegame kept as " + store->GetDamagedName() + ", restoring its backup"));
    EXPECT_FALSE(Logged("Resetting savegame"));
    EXPECT_EQ(store->messages, 1);
    EXPECT_EQ(store->messageCaption, "Saved Game Corrupted");
    EXPECT_EQ(store->messageText, "Your saved game was damaged. It has been kept as " +
                                      store->GetDamagedName() + ", and its last backup has been restored.");
    EXPECT_TRUE(ReadBytes(store->GetDamagedName()) == damaged);
    EXPECT_EQ(store->GetProfileName(), "FromBackup");
    EXPECT_FALSE(fs::exists(store->GetBackupName()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFileTest, ::testing::Values(0, 1, 2, 3));

TEST_F(GameRMSTest, DamagedFileWithoutBackupIsReset) {
    WriteBytes(SavePath(), std::vector<uint8_t>(1000, 0x55));
    auto store = MakeStore();
    EXPECT_FALSE(store->Load());
    EXPECT_EQ(store->errors, std::vector<int>{6});
    EXPECT_EQ(store->messageText,
              "Your profile has been corrupted, and is being reset.\nThe damaged file has "
              "been kept as " +
                  store->GetDamagedName() + ".");
    EXPECT_TRUE(store->IsLoaded());
    EXPECT_EQ(store->header.profileCount, 0);
    std::vector<uint8_t> expected = DefaultImage();
    Seal(expected);
    EXPECT_TRUE(ReadBytes(SavePath()) == expected);
    EXPECT_EQ(ReadBytes(store->GetDamagedName()).size(), 1000u);
}

TEST_F(GameRMSTest, DamagedBackupGivesDefaultsWithBothCopiesKept) {
    WriteBytes(SavePath(), std::vector<uint8_t>(10, 1));
    WriteBytes(SavePath() + "_", std::vector<uint8_t>(20, 2));
    auto store = MakeStore();
    store->Load();
    EXPECT_EQ(store->errors, (std::vector<int>{6, 6}));
    EXPECT_EQ(store->messages, 1); // the player is told once, with where both copies went
    EXPECT_EQ(store->messageText, "Your profile has been corrupted, and is being reset.\nThe damaged files "
                                  "have been kept as " +
                                      store->GetDamagedName() + " and " + store->GetDamagedName() + "1.");
    EXPECT_TRUE(Logged("Invalid CRC32! Resetting savegame"));
    EXPECT_EQ(ReadBytes(store->GetDamagedName()).size(), 10u);
    EXPECT_EQ(ReadBytes(store->GetDamagedName() + "1").size(), 20u);
    EXPECT_EQ(store->header.profileCount, 0);
    EXPECT_EQ(ReadBytes(SavePath()).size(), kFixed);
}

TEST_F(GameRMSTest, WrongVersionOrMagicIsResetAndTheOldFileKeptAsBackup) {
    for (int wrongMagic = 0; wrongMagic < 2; ++wrongMagic) {
        std::vector<uint8_t> old = DefaultImage(wrongMagic ? 130 : 129);
        if (wrongMagic) {
            Put32(old, 0, 0x11111111);
        }
        Put32(old, 277, 1);
        std::memcpy(&old[RecordAt(0)], "Old", 3);
        Seal(old);
        WriteBytes(SavePath(), old);

        gLogLines.clear();
        auto store = MakeStore();
        EXPECT_FALSE(store->Load());
        EXPECT_EQ(store->errors, std::vector<int>{5});
        EXPECT_TRUE(Logged("Unable to load RMS.. invalid version# or Magic#"));
        EXPECT_EQ(store->header.profileCount, 0);
        EXPECT_EQ(store->extraReads, 0);
        std::vector<uint8_t> expected = DefaultImage();
        Seal(expected);
        EXPECT_TRUE(ReadBytes(SavePath()) == expected);
        EXPECT_TRUE(ReadBytes(store->GetBackupName()) == old);
    }
}

TEST_F(GameRMSTest, FailedTailReadIsReportedAsCode5AndTheFileKept) {
    auto first = MakeStore();
    first->Load();
    first->AddProfile("Tailless", "", "");
    ASSERT_TRUE(first->Save());
    const std::vector<uint8_t> original = ReadBytes(SavePath());
    auto store = MakeStore();
    store->extraResult = false;
    EXPECT_FALSE(store->Load());
    EXPECT_EQ(store->errors, std::vector<int>{5});
    EXPECT_TRUE(store->IsLoaded());
    // The next two saves replace the file and its backup; the damaged-copy name still holds it.
    store->extraResult = true;
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(ReadBytes(store->GetDamagedName()) == original);
    EXPECT_TRUE(Logged("Unreadable savegame kept as " + store->GetDamagedName()));
}

std::vector<std::string> ProfileNames(const GameRMS& store) {
    std::vector<std::string> names;
    for (int i = 0; i < store.header.profileCount; ++i) {
        names.push_back(store.GetProfileNameAt(i));
    }
    return names;
}

TEST_F(GameRMSTest, MissingSaveIsRestoredFromAWholeBackupWhichKeepsTheProfiles) {
    {
        auto first = MakeStore();
        first->Load();
        first->AddProfile("Ann", "english", "");
        first->AddProfile("Bob", "english", "");
        ASSERT_TRUE(first->Save());
        ASSERT_TRUE(first->Save());
    }
    ASSERT_TRUE(fs::remove(SavePath()));

    gLogLines.clear();
    auto store = MakeStore();
    EXPECT_TRUE(store->Load());
    EXPECT_EQ(ProfileNames(*store), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_TRUE(store->errors.empty());
    EXPECT_EQ(store->messages, 0);
    EXPECT_TRUE(Logged("Savegame doesn't exist. Restoring its backup: " + store->GetBackupName()));
    EXPECT_FALSE(Logged("Recreating!"));
    // Two more saves (a session and its end): the backup still holds the profiles.
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(fs::remove(SavePath()));
    auto again = MakeStore();
    EXPECT_TRUE(again->Load());
    EXPECT_EQ(ProfileNames(*again), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(GameRMSTest, MissingSaveWithADamagedBackupStartsFreshAndKeepsTheBackupAside) {
    const std::vector<uint8_t> damaged(20, 2);
    WriteBytes(SavePath() + "_", damaged);
    auto store = MakeStore();
    EXPECT_FALSE(store->Load());
    EXPECT_EQ(store->errors, std::vector<int>{6});
    // Told as when both copies are damaged, what follows being no first start, and where the damaged
    // copy is.
    EXPECT_EQ(store->messages, 1);
    EXPECT_EQ(store->messageText,
              "Your saved game was missing and its backup was damaged. The damaged backup "
              "has been kept as " +
                  store->GetDamagedName() + ", and your profile is being reset.");
    EXPECT_TRUE(Logged("Savegame doesn't exist. Recreating!: " + SavePath()));
    EXPECT_EQ(store->header.profileCount, 0);
    EXPECT_EQ(ReadBytes(SavePath()).size(), kFixed);
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(ReadBytes(store->GetDamagedName()) == damaged);
}

// Renames refused: what stands at the save path cannot be moved aside.
class NoRenameDisk : public SaveFileSystem {
public:
    bool Rename(const std::string&, const std::string&) override { return false; }
    bool MoveAside(const std::string&, const std::string&) override { return false; }
};

struct NotAFile {
    const char* name;
    bool fifo; // else a folder with a file in it
    bool movable;
};

class NotAFileAtTheSavePath : public GameRMSTest, public ::testing::WithParamInterface<NotAFile> {
protected:
    void MakeEntry(const std::string& path) const {
        if (GetParam().fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            ASSERT_TRUE(fs::create_directory(path));
            WriteBytes(path + "/inside", {1, 2, 3});
        }
    }
    static bool IsEntry(const std::string& path, bool fifo) {
        return fifo ? fs::is_fifo(path) : fs::is_regular_file(path + "/inside");
    }
};

TEST_P(NotAFileAtTheSavePath, IsTreatedAsDamagedAndNoSaveIsReportedDoneWhileItStays) {
    const NotAFile kind = GetParam();
    {
        auto first = MakeStore();
        first->Load();
        first->AddProfile("Kept", "english", "");
        ASSERT_TRUE(first->Save());
        ASSERT_TRUE(first->Save());
    }
    ASSERT_TRUE(fs::remove(SavePath()));
    MakeEntry(SavePath());
    const std::vector<uint8_t> backup = ReadBytes(SavePath() + "_");

    gLogLines.clear();
    auto store = MakeStore();
    if (!kind.movable) {
        store->SetFileSystem(std::make_unique<NoRenameDisk>());
    }
    store->Load();
    EXPECT_TRUE(store->IsLoaded());
    EXPECT_EQ(store->messages, 1);
    // Told as what it is, where it stood and where it went: no saved game was damaged.
    EXPECT_EQ(store->messageCaption, "Saved Game Not Found");
    const std::string told = "Your game is saved at " + SavePath() + ", but " +
                             (kind.fifo ? "a pipe" : "a folder") + " stood there instead of a saved game. ";
    EXPECT_EQ(store->messageText.substr(0, told.size()), told) << store->messageText;
    EXPECT_TRUE(Logged("Savegame is not a regular file: " + SavePath()));
    EXPECT_EQ(store->errors.front(), 6);
    if (kind.movable) {
        EXPECT_NE(store->messageText.find("It has been moved to " + store->GetDamagedName() + "."),
                  std::string::npos)
            << store->messageText;
        EXPECT_NE(store->messageText.find("Your last backup, " + SavePath() + "_, has been restored."),
                  std::string::npos)
            << store->messageText;
        EXPECT_TRUE(IsEntry(store->GetDamagedName(), kind.fifo));
        EXPECT_EQ(ProfileNames(*store), std::vector<std::string>{"Kept"});
        EXPECT_TRUE(store->Save());
        EXPECT_TRUE(fs::is_regular_file(SavePath()));
        auto next = MakeStore();
        EXPECT_TRUE(next->Load());
        EXPECT_EQ(ProfileNames(*next), std::vector<std::string>{"Kept"});
    } else {
        for (int i = 0; i < 2; ++i) {
            store->errors.clear();
            EXPECT_FALSE(store->Save());
            EXPECT_EQ(store->errors, std::vector<int>{10});
        }
        EXPECT_EQ(store->messages, 1); // told once
        EXPECT_NE(store->messageText.find("It cannot be moved, and is left as it is."), std::string::npos)
            << store->messageText;
        EXPECT_EQ(store->saveFailures.size(), 1u);
        EXPECT_TRUE(IsEntry(SavePath(), kind.fifo));
        EXPECT_TRUE(ReadBytes(SavePath() + "_") == backup);
        EXPECT_FALSE(fs::exists(store->GetTempName()));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileAtTheSavePath,
                         ::testing::Values(NotAFile{"folder", false, true}, NotAFile{"pipe", true, true},
                                           NotAFile{"stuck_folder", false, false},
                                           NotAFile{"stuck_pipe", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

std::wstring TestStrings(const char* key) {
    if (std::strcmp(key, "CORRUPT_SAVE_HEADER") == 0) {
        return L"Spielstand besch\u00e4digt";
    }
    return std::wstring(); // CORRUPT_SAVE_MSG untranslated: the English text
}

TEST_F(GameRMSTest, BaseStoreTellsThePlayerInTheMessageBox) {
    std::vector<std::pair<std::string, std::string>> boxes;
    window::SetMessageSink(
        [&](const std::string& caption, const std::string& text) { boxes.emplace_back(caption, text); });
    // The string table's own lookup comes back afterwards: later tests read the game's texts.
    const util::StringLookup previous = util::GetStringLookup();
    util::SetStringLookup(&TestStrings);
    WriteBytes(SavePath(), std::vector<uint8_t>(10, 1));
    WriteBytes(SavePath() + "_", std::vector<uint8_t>(20, 2));
    GameRMS store(home.folder, "Corvane.Sav");
    store.Load();
    util::SetStringLookup(previous);
    window::SetMessageSink(nullptr);
    ASSERT_EQ(boxes.size(), 1u); // once, though the backup was damaged too
    EXPECT_EQ(boxes[0].first, "Spielstand besch\xc3\xa4"
                              "digt");
    EXPECT_EQ(boxes[0].second, "Your profile has been corrupted, and is being reset.\nThe damaged files have "
                               "been kept as " +
                                   store.GetDamagedName() + " and " + store.GetDamagedName() + "1.");
}

TEST_F(GameRMSTest, LanguageReachesTheLineBreakingRules) {
    auto store = MakeStore();
    store->Load();
    store->SetLanguage("japanese");
    EXPECT_EQ(lang::Rules::Instance().GetLanguage(), "japanese");
    store->SetLanguage(std::string(300, 'b'));
    EXPECT_EQ(lang::Rules::Instance().GetLanguage(), std::string(249, 'b'));
    store->SetLanguage("english");
}

TEST_F(GameRMSTest, ImageThatCannotBeBuiltIsNeverWritten) {
    class BrokenTail : public TestRMS {
    public:
        using TestRMS::TestRMS;
        bool WriteExtra(util::AbstractFile& file) override {
            file.Write("part", 4);
            return !broken;
        }
        bool broken = false;
    };
    BrokenTail store(home.folder, "Corvane.Sav");
    store.Load();
    store.AddProfile("kept", "", "");
    ASSERT_TRUE(store.Save());
    const std::vector<uint8_t> good = ReadBytes(SavePath());
    store.broken = true;
    store.AddProfile("lost", "", "");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.errors, std::vector<int>{10});
    EXPECT_TRUE(ReadBytes(SavePath()) == good);
    EXPECT_FALSE(fs::exists(store.GetTempName()));
}

TEST_F(GameRMSTest, TwoSavesInARowKeepTheFirstAsBackup) {
    auto store = MakeStore();
    store->Load();
    store->AddProfile("one", "", "");
    ASSERT_TRUE(store->Save());
    const std::vector<uint8_t> first = ReadBytes(SavePath());
    store->AddProfile("two", "", "");
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(ReadBytes(store->GetBackupName()) == first);
    EXPECT_EQ(Get32(ReadBytes(SavePath()), 277), 2u);
    EXPECT_EQ(store->header.checksum, 0u); // the checksum lives only in the written image
}

// A save file linked into a folder kept elsewhere is saved, backed up and restored where the link leads,
// and the link stays a link.
TEST_F(GameRMSTest, ASaveReachedThroughALinkIsKeptWhereTheLinkLeads) {
    const std::string synced = home.root + "/synced/";
    fs::create_directories(synced);
    fs::create_symlink(synced + "Corvane.Sav", SavePath());
    {
        auto store = MakeStore();
        store->Load();
        store->AddProfile("one", "", "");
        ASSERT_TRUE(store->Save());
        store->AddProfile("two", "", "");
        ASSERT_TRUE(store->Save());
    }
    ASSERT_TRUE(fs::is_symlink(SavePath()));
    EXPECT_EQ(Get32(ReadBytes(synced + "Corvane.Sav"), 277), 2u);
    EXPECT_EQ(Get32(ReadBytes(synced + "Corvane.Sav_"), 277), 1u);

    // Damaged, the linked file is set aside and its backup restored in its folder.
    WriteBytes(synced + "Corvane.Sav", std::vector<uint8_t>(10, 1));
    auto store = MakeStore();
    EXPECT_TRUE(store->Load());
    EXPECT_EQ(ProfileNames(*store), std::vector<std::string>{"one"});
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    EXPECT_EQ(fs::file_size(synced + "Corvane.crc"), 10u);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(home.folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Corvane.Sav"});
}

// A save reached through a link whose file is missing, with a whole backup beside the link (made before
// the link was): the backup comes back behind the link, or, where the link's folder is gone, is loaded
// where it stands; no fresh save replaces the player's progress, the link stays, and the box says what
// was missing where.
TEST_F(GameRMSTest, AMissingSaveBehindALinkComesBackFromTheBackupBesideTheLink) {
    fs::create_directories(home.root + "/synced");
    for (const char* leadsTo : {"/synced/Corvane.Sav", "/unmounted/Corvane.Sav"}) {
        SCOPED_TRACE(leadsTo);
        const std::string target = home.root + leadsTo;
        const bool reachable = std::string(leadsTo).rfind("/synced", 0) == 0;
        {
            auto first = MakeStore();
            first->Load();
            first->AddProfile("one", "", "");
            ASSERT_TRUE(first->Save());
            first->AddProfile("two", "", "");
            ASSERT_TRUE(first->Save());
        }
        const std::vector<uint8_t> backup = ReadBytes(SavePath() + "_");
        ASSERT_TRUE(fs::remove(SavePath()));
        fs::create_symlink(target, SavePath());

        auto store = MakeStore();
        store->Load();
        EXPECT_EQ(ProfileNames(*store), std::vector<std::string>{"one"});
        EXPECT_EQ(store->messages, 1);
        EXPECT_EQ(store->messageCaption, "Saved Game Not Found");
        const std::string found =
            "No saved game was found at " + target + ", where the link " + SavePath() + " leads.\n";
        EXPECT_EQ(store->messageText,
                  found + (reachable
                               ? "Its backup beside the link, " + SavePath() + "_, has been restored there."
                               : "That folder cannot be reached. The backup beside the link, " + SavePath() +
                                     "_, has been loaded and is left as it is; the game saves where the "
                                     "link leads once that folder is back."));
        EXPECT_TRUE(fs::is_symlink(SavePath()));
        EXPECT_TRUE(ReadBytes(SavePath() + "_") == backup);
        if (reachable) {
            EXPECT_TRUE(ReadBytes(target) == backup);
            EXPECT_TRUE(store->Save());
            auto next = MakeStore();
            EXPECT_TRUE(next->Load());
            EXPECT_EQ(ProfileNames(*next), std::vector<std::string>{"one"});
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
            EXPECT_FALSE(store->Save());
        }
        EXPECT_TRUE(fs::is_symlink(SavePath()));
        fs::remove(SavePath());
        fs::remove(SavePath() + "_");
        fs::remove_all(home.root + "/synced");
        fs::create_directories(home.root + "/synced");
    }
}

TEST_F(GameRMSTest, LeftoverTemporaryFilesDoNotDisturbLoadOrSave) {
    auto store = MakeStore();
    store->Load();
    store->AddProfile("kept", "", "");
    ASSERT_TRUE(store->Save());
    // A save killed half way leaves its temporary files behind.
    WriteBytes(store->GetTempName(), std::vector<uint8_t>(123, 7));
    WriteBytes(store->GetBackupName() + ".tmp", std::vector<uint8_t>(5, 7));

    auto again = MakeStore();
    EXPECT_TRUE(again->Load());
    EXPECT_EQ(again->GetProfileName(), "kept");
    again->AddProfile("next", "", "");
    ASSERT_TRUE(again->Save());
    EXPECT_FALSE(fs::exists(again->GetTempName()));
    EXPECT_FALSE(fs::exists(again->GetBackupName() + ".tmp"));
    auto third = MakeStore();
    EXPECT_TRUE(third->Load());
    EXPECT_EQ(third->GetProfileName(), "next");
}

} // namespace
