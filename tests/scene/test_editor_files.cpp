// What stands at a path an editor writes, or at the temporary name beside it, never makes a save wait,
// never has the editor's bytes written into another file, and is left as it is; two saves each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <tuple>
#include <unistd.h>

#include "cutscene/video.h"
#include "foundation/file_io.h"
#include "hom/minigame/hom_tripeaks.h"
#include "hom/rooms/hom_layout.h"
#include "scene/bg_scene.h"
#include "scene/part2d.h"
#include "scene/vfx_partgrid.h"
#include "support/blocking_entry.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

using testsupport::Entry;
using testsupport::EntryName;
using testsupport::SetImmutable;

// Plants one kind of file system entry either at an editor's destination path or at the temporary
// name belonging to it, then saves twice through the editor's own save function. Writers()
// supplies the saves, the test parameter supplies the entry and its place, and the fixture
// supplies a scratch folder. An undisturbed save must come first, because its bytes are what the
// later saves are compared with. The fixture also remembers a file made immutable, so that
// teardown can unlock and delete it.
enum class Place { kFile, kTemporary };

// Each editor's own save, of an object as the editor starts it.
struct Writer {
    const char* name;
    // Relative to the test's root. The parent folder is wiped before each writer runs, so the two
    // particle writers can share one.
    const char* file;
    std::function<bool(const std::string&)> save;
};

// Each lambda builds a fresh object on every call, so repeated saves should give the same bytes
// and the test can compare them with its first save.
std::vector<Writer> Writers() {
    return {
        {"Layout", "layouts/rm001.lua",
         [](const std::string& path) { return hom::HOMLayout(nullptr, false).Save(path); }},
        {"Table", "tables/board.lua",
         [](const std::string& path) { return hom::HOMTripeaksTable(nullptr).SaveAll(path); }},
        {"Background", "scenes/bg.lua",
         [](const std::string& path) { return background::BGScene().Save(path); }},
        {"Particles", "particles/smoke.lua",
         [](const std::string& path) { return part2d::ParticleSystem().Save(path); }},
        {"ParticleGrid", "particles/grid.lua",
         [](const std::string& path) { return vfx::VFXGridSet().Save(path); }},
        {"Video", "videos/intro.lua", [](const std::string& path) { return cutscene::Video().Save(path); }},
        // The biped library's pack and the tools' outputs are written in one call.
        {"BipedLibrary", "bipeds/library.pak",
         [](const std::string& path) { return util::FileIO::WriteWhole(path, "BGIB", 4); }},
    };
}

class WhatStandsAtAnEditorsPath : public ::testing::TestWithParam<std::tuple<Entry, Place>> {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // A folder left by an earlier process with the same id is removed next.
        root = (fs::temp_directory_path() / ("corvane_editor_files_" + std::to_string(getpid()))).string();
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        if (!immutable.empty()) {
            // An assertion that leaves the test early skips the unlocking at the end of its loop,
            // and an immutable file cannot be deleted.
            SetImmutable(immutable, false);
        }
        // The overload with an error code keeps a failed cleanup from throwing out of teardown.
        std::error_code error;
        fs::remove_all(root, error);
    }

    std::string root;
    // Handed to MakeEntry by pointer. While it is not empty, it names a file that must be unlocked
    // before its folder can be removed.
    std::string immutable;
};

TEST_P(WhatStandsAtAnEditorsPath, NeverMakesASaveWaitNorLeadsItsBytesElsewhere) {
    const auto [entry, place] = GetParam();
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        const std::string file = root + "/" + writer.file;
        // The listing at the end of the loop covers the whole folder, so nothing from the previous
        // writer may remain in it.
        fs::remove_all(fs::path(file).parent_path());
        fs::remove(root + "/elsewhere.txt");
        fs::create_directories(fs::path(file).parent_path());
        ASSERT_TRUE(writer.save(file));
        const std::string saved = testsupport::FileBytes(file);
        ASSERT_FALSE(saved.empty());
        // At the temporary name, the file from the first save stays in place, so the later saves
        // also have to replace an existing file.
        const std::string at = place == Place::kFile ? file : util::FileIO::TemporaryName(file);
        if (place == Place::kFile) {
            fs::remove(file);
        }
        if (!testsupport::MakeEntry(entry, at, root, "the author's", &immutable)) {
            // Only the immutable kind may fail to be made, since it depends on what the file
            // system supports. Failure of another kind is a test error, not a reason to skip.
            ASSERT_EQ(entry, Entry::kImmutable) << "cannot make the entry at " << at;
            GTEST_SKIP() << "the file system here cannot make a file immutable (chattr +i)";
        }

        // Opening a pipe for writing can wait for a reader, so the saves run on their own thread.
        // The async policy is needed because a deferred task would run inside the wait itself.
        auto saving = std::async(std::launch::async, [&] {
            const bool first = writer.save(file);
            // The first result is stored beforehand because the evaluation order of function
            // arguments is unspecified. Two calls inside make_pair could run in either order.
            return std::make_pair(first, writer.save(file));
        });
        const auto [first, second] = testsupport::WaitDrainingPipe(saving, at);

        std::error_code error;
        // This looks at the link itself and not at its target, so a link that was replaced by a
        // plain file would be noticed.
        const fs::file_status status = fs::symlink_status(at, error);
        // Whatever stood where the bytes go first is still there, as it was.
        switch (entry) {
        case Entry::kFolder:
            EXPECT_TRUE(fs::is_directory(status));
            EXPECT_EQ(testsupport::FileBytes(at + "/mine.txt"), "the author's");
            break;
        case Entry::kPipe:
            EXPECT_TRUE(fs::is_fifo(status));
            break;
        case Entry::kLink:
            EXPECT_TRUE(fs::is_symlink(status));
            break;
        case Entry::kDanglingLink:
            EXPECT_TRUE(fs::is_symlink(status));
            break;
        case Entry::kReadOnly:
        case Entry::kImmutable:
            break;
        }
        if (place == Place::kTemporary) {
            // Not in the way of the save: it goes beside it.
            EXPECT_TRUE(first);
            EXPECT_TRUE(second);
            EXPECT_EQ(testsupport::FileBytes(file), saved);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file, error)));
            if (entry == Entry::kLink) {
                EXPECT_EQ(testsupport::FileBytes(root + "/elsewhere.txt"), "the author's");
            }
            if (entry == Entry::kDanglingLink) {
                // Writing through the dangling link would have created its target.
                EXPECT_FALSE(fs::exists(root + "/nowhere.txt"));
            }
            if (entry == Entry::kImmutable) {
                EXPECT_EQ(testsupport::FileBytes(at), "the author's");
            }
            // A plain file there is what a killed save left behind; only it may go.
            if (entry == Entry::kReadOnly) {
                EXPECT_FALSE(fs::exists(at));
            }
        } else {
            switch (entry) {
            case Entry::kFolder:
            case Entry::kPipe:
            case Entry::kImmutable:
                // The second refusal matters as well: a failed first save must not have cleared
                // the way for the next one.
                EXPECT_FALSE(first);
                EXPECT_FALSE(second);
                if (entry == Entry::kImmutable) {
                    EXPECT_EQ(testsupport::FileBytes(file), "the author's");
                }
                break;
            case Entry::kLink:
                // The author's own link (a folder kept elsewhere): the file it leads to is replaced.
                EXPECT_TRUE(first);
                EXPECT_TRUE(second);
                EXPECT_EQ(testsupport::FileBytes(root + "/elsewhere.txt"), saved);
                break;
            case Entry::kDanglingLink:
                EXPECT_TRUE(first);
                EXPECT_TRUE(second);
                EXPECT_EQ(testsupport::FileBytes(root + "/nowhere.txt"), saved);
                break;
            case Entry::kReadOnly:
                // Unlike the immutable flag, read-only mode does not keep the file from being
                // replaced.
                EXPECT_TRUE(first);
                EXPECT_TRUE(second);
                EXPECT_EQ(testsupport::FileBytes(file), saved);
                break;
            }
        }
        // Nothing else is left in the folder: no temporary file, nothing removed but a leftover.
        std::vector<std::string> names;
        // Directory order is unspecified, so both lists are sorted before they are compared.
        for (const fs::directory_entry& each : fs::directory_iterator(fs::path(file).parent_path())) {
            names.push_back(each.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected{fs::path(file).filename().string()};
        // A link at the temporary name of rm001.lua leaves two names, the link and the saved file.
        // A read-only file there leaves only rm001.lua. With the entry at the destination, one
        // name is expected even if the save was refused, because the entry bears that name.
        if (place == Place::kTemporary && entry != Entry::kReadOnly) {
            expected.push_back(fs::path(at).filename().string());
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        if (!immutable.empty()) {
            // The next writer starts by deleting this folder, which would fail on a locked file.
            // Clearing the path tells teardown that nothing is left to unlock.
            SetImmutable(immutable, false);
            immutable.clear();
        }
    }
}

// Six entries at two places give twelve tests, and each one runs through all the writers.
INSTANTIATE_TEST_SUITE_P(EveryKindAtBothNames, WhatStandsAtAnEditorsPath,
                         ::testing::Combine(::testing::Values(Entry::kFolder, Entry::kPipe, Entry::kLink,
                                                              Entry::kDanglingLink, Entry::kReadOnly,
                                                              Entry::kImmutable),
                                            ::testing::Values(Place::kFile, Place::kTemporary)),
                         [](const auto& info) {
                             // GoogleTest needs a unique name for each parameter pair, so the
                             // place is appended to the entry's name.
                             return std::string(EntryName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) == Place::kFile ? "AtTheFile"
                                                                             : "AtTheTemporaryName");
                         });

} // namespace
