// Saves interrupted at every disk step, and saves killed while they run: the next load must find the
// old or the new profiles, never the defaults.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <linux/fs.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "app/app_harness.h"
#include "app/game_rms.h"
#include "app/temp_data.h"
#include "foundation/log.h"
#include "platform/window/message_box.h"
#include "support/blocking_entry.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"

namespace {

using app_test::TempData;

// The stream's buffer copied whole: a character at a time through iterators costs a call each unoptimised.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Fails the n-th disk step (counting from 1); a failed write leaves half of its bytes behind.
class FailingFileSystem : public SaveFileSystem {
public:
    explicit FailingFileSystem(int failAt) : failAt(failAt) {}
    bool Create(const std::string& path) override { return Step() && SaveFileSystem::Create(path); }
    bool Write(const void* data, uint32_t size) override {
        if (!Step()) {
            SaveFileSystem::Write(data, size / 2);
            return false;
        }
        return SaveFileSystem::Write(data, size);
    }
    bool Sync() override { return Step() && SaveFileSystem::Sync(); }
    bool Close() override {
        const bool ok = Step();
        SaveFileSystem::Close();
        return ok;
    }
    bool Link(const std::string& from, const std::string& to) override {
        return Step(true) && SaveFileSystem::Link(from, to);
    }
    bool Rename(const std::string& from, const std::string& to) override {
        return Step(to.back() == '_') && SaveFileSystem::Rename(from, to);
    }
    bool SyncFolder(const std::string& folder) override {
        return Step() && SaveFileSystem::SyncFolder(folder);
    }

    int steps = 0;
    bool failed = false;
    // The step that failed was one of keeping the old save as the backup.
    bool failedKeepingBackup = false;

private:
    bool Step(bool keepsBackup = false) {
        if (++steps == failAt) {
            failed = true;
            failedKeepingBackup = keepsBackup;
            return false;
        }
        return true;
    }
    int failAt;
};

class RecordingRMS : public GameRMS {
public:
    using GameRMS::GameRMS;
    void ReportError(int code) override { errors.push_back(code); }
    std::vector<int> errors;
    std::vector<std::pair<std::string, std::string>> told;

protected:
    void ShowSaveFailedMessage(const std::string& caption, const std::string& message) override {
        told.emplace_back(caption, message);
    }
};

std::vector<std::string> Names(const GameRMS& store) {
    std::vector<std::string> names;
    for (int i = 0; i < store.header.profileCount; ++i) {
        names.push_back(store.GetProfileNameAt(i));
    }
    return names;
}

void SetProfiles(GameRMS& store, const std::vector<std::string>& names) {
    while (store.header.profileCount > 0) {
        store.DeleteProfile(0);
    }
    for (const std::string& name : names) {
        store.AddProfile(name, "english", "");
    }
}

bool ImageIsWhole(const std::string& path) {
    std::string file = FileBytes(path);
    if (file.size() < GameRMS::kFixedBlockSize) {
        return false;
    }
    // Through a plain pointer: the test code is unoptimised, and the image is read for every step.
    auto* bytes = reinterpret_cast<uint8_t*>(file.data());
    const uint32_t stored =
        bytes[12] | bytes[13] << 8 | bytes[14] << 16 | static_cast<uint32_t>(bytes[15]) << 24;
    std::memset(&bytes[12], 0, 4);
    uint32_t h = 17;
    for (size_t i = 0, n = file.size(); i < n; ++i) {
        h = (h * 65599u) ^ bytes[i];
    }
    return h == stored;
}

class SaveFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        util::Log::ResetForTests();
        util::Log::Instance().routing[util::MSG_COMMENT] = 0;
        window::SetMessageSink([](const std::string&, const std::string&) {});
    }
    void TearDown() override {
        window::SetMessageSink(nullptr);
        util::Log::ResetForTests();
    }
};

TEST_F(SaveFaultTest, FailureAtEveryStepKeepsTheOldSaveAndBackup) {
    const std::vector<std::string> oldNames = {"old1", "old2"};
    const std::vector<std::string> newNames = {"new1"};
    bool sawSuccess = false;
    for (int failAt = 1; failAt < 40 && !sawSuccess; ++failAt) {
        TempData data;
        {
            RecordingRMS store(data.folder, "Corvane.sav");
            store.Load();
            SetProfiles(store, oldNames);
            ASSERT_TRUE(store.Save());
            ASSERT_TRUE(store.Save());
        }
        RecordingRMS store(data.folder, "Corvane.sav");
        store.Load();
        ASSERT_EQ(Names(store), oldNames);
        SetProfiles(store, newNames);
        auto failing = std::make_unique<FailingFileSystem>(failAt);
        FailingFileSystem* fileSystem = failing.get();
        store.SetFileSystem(std::move(failing));
        const bool saved = store.Save();
        SCOPED_TRACE("failing step " + std::to_string(failAt));

        if (!fileSystem->failed) {
            EXPECT_TRUE(saved);
            sawSuccess = true;
        } else if (fileSystem->failedKeepingBackup) {
            // The backup is a second copy: the save goes through, and the player hears of the backup.
            EXPECT_TRUE(saved);
            EXPECT_TRUE(store.errors.empty());
            ASSERT_EQ(store.told.size(), 1u);
            EXPECT_NE(store.told[0].second.find(store.GetBackupName()), std::string::npos)
                << store.told[0].second;
        } else {
            EXPECT_FALSE(saved);
            ASSERT_FALSE(store.errors.empty());
            EXPECT_TRUE(store.errors.back() == 9 || store.errors.back() == 10);
        }
        EXPECT_TRUE(ImageIsWhole(store.GetSavePath()));
        EXPECT_TRUE(ImageIsWhole(store.GetBackupName()));

        RecordingRMS next(data.folder, "Corvane.sav");
        EXPECT_TRUE(next.Load());
        EXPECT_TRUE(next.errors.empty());
        const std::vector<std::string> found = Names(next);
        EXPECT_TRUE(found == oldNames || found == newNames) << found.size();
        if (saved) {
            EXPECT_EQ(found, newNames);
        }
        if (fileSystem->failed && !saved && failAt < 8) {
            // Failed before the rename over the save: the old save is untouched.
            EXPECT_EQ(found, oldNames);
        }
    }
    EXPECT_TRUE(sawSuccess);
}

class NoRenameFileSystem : public SaveFileSystem {
public:
    bool Rename(const std::string&, const std::string&) override { return false; }
};

TEST_F(SaveFaultTest, RestoreThatDidNotHappenIsNotTakenForOne) {
    TempData data;
    std::string backup;
    {
        RecordingRMS store(data.folder, "Corvane.sav");
        store.Load();
        SetProfiles(store, {"precious"});
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(store.Save());
        backup = store.GetBackupName();
        std::ofstream(store.GetSavePath(), std::ios::binary | std::ios::trunc) << "damaged";
    }
    const std::vector<uint8_t> before = testsupport::FileBytes<std::vector<uint8_t>>(backup);

    RecordingRMS store(data.folder, "Corvane.sav");
    store.SetFileSystem(std::make_unique<NoRenameFileSystem>());
    store.Load();
    // Neither the damaged copy nor the restore could be moved; the defaults could not be saved.
    EXPECT_EQ(store.errors, (std::vector<int>{6, 10}));
    EXPECT_TRUE(testsupport::FileBytes<std::vector<uint8_t>>(backup) == before);

    RecordingRMS next(data.folder, "Corvane.sav");
    next.Load();
    EXPECT_EQ(next.errors, std::vector<int>{6});
    EXPECT_EQ(Names(next), std::vector<std::string>{"precious"});
}

// The temporary file cannot be made, for the system's reason given.
class RefusingFileSystem : public SaveFileSystem {
public:
    explicit RefusingFileSystem(int error) : error(error) {}
    bool Create(const std::string& path) override {
        errno = error;
        return Fail("Unable to create ", path);
    }

private:
    int error;
};

struct Refusal {
    const char* name;
    int error; // -1: a file past the size the disk allows
    std::string reason;
};

class SaveRefusedTest : public SaveFaultTest, public ::testing::WithParamInterface<Refusal> {};

// A save the disk refuses tells the player why, once until a save works again; the saves on disk stay.
TEST_P(SaveRefusedTest, IsToldOnceWithItsReasonUntilASaveWorks) {
    TempData data;
    RecordingRMS store(data.folder, "Corvane.sav");
    store.Load();
    SetProfiles(store, {"kept"});
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Save());
    const std::string save = FileBytes(store.GetSavePath());
    const std::string backup = FileBytes(store.GetBackupName());
    SetProfiles(store, {"lost"});
    auto refuse = [&] {
        if (GetParam().error < 0) {
            testsupport::FullDisk full(1000);
            EXPECT_TRUE(full.IsActive());
            return store.Save();
        }
        store.SetFileSystem(std::make_unique<RefusingFileSystem>(GetParam().error));
        const bool saved = store.Save();
        store.SetFileSystem(nullptr);
        return saved;
    };
    const std::string folder = data.folder.substr(0, data.folder.size() - 1);
    std::string reason = GetParam().reason;
    if (const size_t at = reason.find("%folder%"); at != std::string::npos) {
        reason.replace(at, 8, folder);
    }
    if (const size_t at = reason.find("%temp%"); at != std::string::npos) {
        reason.replace(at, 6, store.GetTempName());
    }
    const std::string expected = "Your progress could not be saved: " + reason + ".";

    EXPECT_FALSE(refuse());
    EXPECT_FALSE(refuse());
    ASSERT_EQ(store.told.size(), 1u);
    EXPECT_EQ(store.told[0].first, "Game Not Saved");
    EXPECT_EQ(store.told[0].second.substr(0, expected.size()), expected) << store.told[0].second;
    EXPECT_TRUE(FileBytes(store.GetSavePath()) == save);
    EXPECT_TRUE(FileBytes(store.GetBackupName()) == backup);
    EXPECT_FALSE(std::filesystem::exists(store.GetTempName()));

    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(refuse());
    EXPECT_EQ(store.told.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, SaveRefusedTest,
    ::testing::Values(Refusal{"FullDisk", -1, "the disk is full: %folder%"},
                      Refusal{"NoSpace", ENOSPC, "the disk is full: %folder%"},
                      Refusal{"ReadOnly", EROFS, "the save folder cannot be written to: %folder%"},
                      Refusal{"Denied", EACCES, "the save folder cannot be written to: %folder%"},
                      Refusal{"Other", EIO, std::string(std::strerror(EIO)) + ": %temp%"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder where the backup (the save's name with "_") goes is not the game's: it stays, and the saves go
// through in this run and the next, the player told once a run which path is in the way.
TEST_F(SaveFaultTest, WhatStandsAtTheBackupPathNeverStopsASave) {
    for (const char* ending : {"_"}) {
        SCOPED_TRACE(ending);
        TempData data;
        std::string blocking;
        {
            RecordingRMS store(data.folder, "Corvane.sav");
            store.Load();
            SetProfiles(store, {"first"});
            ASSERT_TRUE(store.Save());
            blocking = store.GetSavePath() + ending;
            std::filesystem::remove(blocking);
            std::filesystem::create_directories(blocking);
            std::ofstream(blocking + "/mine.txt") << "the player's";
            for (const char* name : {"second", "third"}) {
                SetProfiles(store, {name});
                EXPECT_TRUE(store.Save());
            }
            EXPECT_TRUE(store.errors.empty());
            ASSERT_EQ(store.told.size(), 1u);
            EXPECT_EQ(store.told[0].first, "Game Saved Without a Backup");
            EXPECT_EQ(store.told[0].second, "Your progress is saved, but the backup of your last save could "
                                            "not be kept: something else stands at " +
                                                blocking + ".");
        }
        RecordingRMS next(data.folder, "Corvane.sav");
        EXPECT_TRUE(next.Load());
        EXPECT_EQ(Names(next), std::vector<std::string>{"third"});
        SetProfiles(next, {"fourth"});
        EXPECT_TRUE(next.Save());
        EXPECT_EQ(next.told.size(), 1u);
        RecordingRMS last(data.folder, "Corvane.sav");
        last.Load();
        EXPECT_EQ(Names(last), std::vector<std::string>{"fourth"});
        EXPECT_EQ(FileBytes(blocking + "/mine.txt"), "the player's");
    }
}

// Entries of every kind at every path a save uses.
using testsupport::Entry;
using testsupport::EntryName;
using testsupport::SetImmutable;
enum class Place { kSave, kBackup, kTemp, kBackupTemp };

std::string PlaceName(Place place) {
    switch (place) {
    case Place::kSave:
        return "AtTheSave";
    case Place::kBackup:
        return "AtTheBackup";
    case Place::kTemp:
        return "AtTheTemporaryFile";
    case Place::kBackupTemp:
        return "AtTheBackupsTemporaryFile";
    }
    return "";
}

class WhatStandsAtAPathTheSaveUses : public SaveFaultTest,
                                     public ::testing::WithParamInterface<std::tuple<Entry, Place>> {
protected:
    void TearDown() override {
        // The folder could not be cleared up with the file in it.
        if (!immutable.empty()) {
            SetImmutable(immutable, false);
        }
        SaveFaultTest::TearDown();
    }

    // The entry as it was made, at path.
    static bool Is(Entry entry, const std::string& path, const std::string& root, const std::string& bytes) {
        namespace fs = std::filesystem;
        std::error_code error;
        switch (entry) {
        case Entry::kFolder:
            return fs::is_directory(fs::symlink_status(path, error)) &&
                   FileBytes(path + "/mine.txt") == "the player's";
        case Entry::kPipe:
            return fs::is_fifo(fs::symlink_status(path, error));
        case Entry::kLink:
            return fs::is_symlink(fs::symlink_status(path, error)) &&
                   fs::read_symlink(path, error) == root + "/elsewhere.txt" &&
                   FileBytes(root + "/elsewhere.txt") == "the player's";
        case Entry::kDanglingLink:
            return fs::is_symlink(fs::symlink_status(path, error)) &&
                   fs::read_symlink(path, error) == root + "/nowhere.txt" &&
                   !fs::exists(root + "/nowhere.txt");
        case Entry::kReadOnly:
        case Entry::kImmutable:
            return fs::is_regular_file(fs::symlink_status(path, error)) && FileBytes(path) == bytes;
        }
        return false;
    }

    std::string immutable;
};

// Whatever stands at the save, the backup or a temporary file, the two saves after it go through (but for
// a save file that refuses to be replaced, which is told), nothing waits on a pipe, and the entry stays or
// is moved aside, its path named to the player once.
TEST_P(WhatStandsAtAPathTheSaveUses, NeverStopsOrHangsASaveAndIsNamed) {
    const auto [entry, place] = GetParam();
    TempData data;
    RecordingRMS store(data.folder, "Corvane.sav");
    store.Load();
    SetProfiles(store, {"first"});
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Save());
    const std::string path = place == Place::kSave     ? store.GetSavePath()
                             : place == Place::kBackup ? store.GetBackupName()
                             : place == Place::kTemp   ? store.GetTempName()
                                                       : store.GetBackupName() + ".tmp";
    if (entry != Entry::kImmutable || place != Place::kSave) {
        std::filesystem::remove(path);
    }
    if (!testsupport::MakeEntry(entry, path, data.root, "the player's", &immutable)) {
        ASSERT_EQ(entry, Entry::kImmutable) << "cannot make the entry at " << path;
        GTEST_SKIP() << "the file system here cannot make a file immutable (chattr +i)";
    }
    // What the immutable file holds; the others are not opened (a pipe would wait).
    const std::string bytes = entry == Entry::kImmutable ? FileBytes(path) : std::string();

    // Saves on a thread of their own: a save that waits on the pipe is let go by a reader, and fails.
    auto saving = std::async(std::launch::async, [&] {
        SetProfiles(store, {"second"});
        const bool first = store.Save();
        SetProfiles(store, {"third"});
        return std::make_pair(first, store.Save());
    });
    const auto [first, second] = testsupport::WaitDrainingPipe(saving, path);

    ASSERT_EQ(store.told.size(), 1u);
    const std::string& told = store.told[0].second;
    EXPECT_NE(told.find(path), std::string::npos) << told;
    RecordingRMS next(data.folder, "Corvane.sav");
    next.Load();
    if (entry == Entry::kImmutable && place == Place::kSave) {
        // Not even its folder can replace it: told, with the path, and the save it holds stays.
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        EXPECT_EQ(store.told[0].first, "Game Not Saved");
        EXPECT_NE(told.find("cannot be replaced"), std::string::npos) << told;
        EXPECT_TRUE(Is(entry, path, data.root, bytes));
        EXPECT_EQ(Names(next), std::vector<std::string>{"first"});
        return;
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(store.errors.empty());
    EXPECT_EQ(Names(next), std::vector<std::string>{"third"});
    if (place == Place::kSave) {
        // The save must stand at its path: the entry is moved aside, and the player told where to.
        EXPECT_TRUE(Is(entry, store.GetDamagedName(), data.root, bytes));
        EXPECT_NE(told.find(store.GetDamagedName()), std::string::npos) << told;
    } else {
        EXPECT_TRUE(Is(entry, path, data.root, bytes));
    }
    if (place == Place::kBackup) {
        EXPECT_EQ(store.told[0].first, "Game Saved Without a Backup");
        // The folder is writable: the entry is what is named.
        EXPECT_EQ(told.find("the save folder cannot be written to"), std::string::npos) << told;
    } else {
        // The backup moved on with the saves: it holds the one before the last.
        EXPECT_TRUE(ImageIsWhole(store.GetBackupName()));
        EXPECT_EQ(std::string(FileBytes(store.GetBackupName()).c_str() + GameRMS::kProfileOffset), "second");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindEverywhere, WhatStandsAtAPathTheSaveUses,
                         ::testing::Combine(::testing::Values(Entry::kFolder, Entry::kPipe, Entry::kLink,
                                                              Entry::kDanglingLink, Entry::kImmutable),
                                            ::testing::Values(Place::kSave, Place::kBackup, Place::kTemp,
                                                              Place::kBackupTemp)),
                         [](const auto& info) {
                             return std::string(EntryName(std::get<0>(info.param))) +
                                    PlaceName(std::get<1>(info.param));
                         });

// The saves go to a folder in memory where there is one: what a killed process wrote stays in the page
// cache on a disk too, so the disk's syncs add nothing to what is checked here but their wait, seconds a
// round on a disk busy with other writers.
TEST_F(SaveFaultTest, KilledWhileSavingNeverLosesTheProfiles) {
    TempData data("/dev/shm");
    {
        RecordingRMS store(data.folder, "Corvane.sav");
        store.Load();
        SetProfiles(store, {"a0", "b0"});
        store.SetProfileInt(0, 0);
        ASSERT_TRUE(store.Save());
    }
    std::mt19937 random(1234);
    int rounds = 0;
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            RecordingRMS store(data.folder, "Corvane.sav");
            store.Load();
            bool told = false;
            for (int i = 1;; ++i) {
                const std::string tag = std::to_string(round * 100000 + i);
                SetProfiles(store, {"a" + tag, "b" + tag});
                store.SetProfileInt(0, round * 100000 + i);
                store.Save();
                if (!told) {
                    (void)!write(ready[1], "x", 1);
                    told = true;
                }
            }
        }
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(std::uniform_int_distribution<int>(0, 60000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        RecordingRMS store(data.folder, "Corvane.sav");
        store.Load();
        EXPECT_TRUE(store.errors.empty()) << "round " << round;
        const std::vector<std::string> names = Names(store);
        ASSERT_EQ(names.size(), 2u) << "round " << round;
        store.SelectProfile(1);
        const std::string tag = std::to_string(store.GetProfileInt(0));
        EXPECT_EQ(names[0], "a" + tag);
        EXPECT_EQ(names[1], "b" + tag);
        ++rounds;
    }
    EXPECT_EQ(rounds, 25);
}

// The running game, started and quit twice: the second time without its save file.
TEST(SaveAcrossSessions, MissingSaveComesBackFromItsBackupAndTheBackupStillHoldsTheProfiles) {
    harness::AppHarness h;
    ASSERT_TRUE(h.Start());
    GameRMS* store = h.app->GetRMS();
    ASSERT_NE(store, nullptr);
    const std::string savePath = store->GetSavePath();
    const std::string backupPath = store->GetBackupName();
    ASSERT_TRUE(store->AddProfile("Ann", "english", ""));
    h.Stop();
    ASSERT_TRUE(ImageIsWhole(backupPath));
    ASSERT_EQ(std::remove(savePath.c_str()), 0);

    ASSERT_TRUE(h.Start());
    EXPECT_EQ(Names(*h.app->GetRMS()), std::vector<std::string>{"Ann"});
    h.Stop();
    EXPECT_TRUE(ImageIsWhole(savePath));
    ASSERT_TRUE(ImageIsWhole(backupPath));
    std::vector<char> bytes = testsupport::FileBytes<std::vector<char>>(backupPath);
    EXPECT_EQ(bytes[277], 1); // one profile
    EXPECT_EQ(std::string(&bytes[GameRMS::kProfileOffset]), "Ann");
}

} // namespace
