/*
 * Packs small folders into archives and checks that the engine reads the same bytes back. The
 * first tests run the packer as a program through the shell, judge it by its exit status and the
 * files it leaves, and mount its output in the engine's file system. The last two call the
 * packer's own functions for cases that need no program run: how keys are formed, colliding names
 * and the limit on name length.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "archive_writer.h"
#include "foundation/archive.h"
#include "foundation/file_test_support.h"
#include "foundation/vfs.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

std::string Packer() {
    return std::string(ENGINE_BINARY_DIR) + "/tools/arcpack/arcpack";
}

// Bytes that hardly pack, from a generator with a fixed seed, so a failure repeats with the same
// data. The byte is taken from bits 16 to 23 because the low bits of such a generator repeat after
// a short cycle.
std::string Noise(size_t size) {
    std::string text(size, '\0');
    uint32_t state = 12345;
    for (char& c : text) {
        state = state * 214013u + 2531011u;
        c = static_cast<char>(state >> 16);
    }
    return text;
}

// The file system object is shared by the whole process, so it is reset on both sides of a test; a
// mount left behind could answer another test's reads.
class ArcpackTest : public ::testing::Test {
protected:
    void SetUp() override { vfs::VFS::ResetForTests(); }
    void TearDown() override { vfs::VFS::ResetForTests(); }
    ScratchDir dir;
    LogCapture capture;
};

TEST_F(ArcpackTest, ToolOutputIsReadBackByTheEngine) {
    const std::string lua = "Config = { SaveFile = \"corvane\" }\n";
    const std::string repetitive(40000, 'z');
    const std::string noise = Noise(20000);
    dir.Write("content/config.ini", lua);
    dir.Write("content/ui/main.ui", "panel");
    dir.Write("content/textures/rooms/hall/door.png", noise);
    dir.Write("content/sounds/long.wav", repetitive);
    dir.Write("content/infos/empty.lua", "");
    // The options carry their own leading space because they are joined straight onto the command;
    // the empty one runs the packer's default mode.
    for (const char* option : {"", " --raw", " --packed"}) {
        // Drops the archive of the pass before, so that the reads below are answered by the one
        // just written.
        vfs::VFS::ResetForTests();
        const std::string archive = dir.Path("out.arc");
        const std::string command =
            Packer() + " " + dir.Path("content") + " " + archive + option + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        vfs::Archive* mounted = vfs::VFS::Instance().Mount(archive);
        ASSERT_NE(mounted, nullptr) << option;
        EXPECT_EQ(mounted->GetEntryCount(), 5);
        // The bytes members are references, two of them to temporaries. Brace initialisation of an
        // aggregate keeps those temporaries alive as long as the array, so the loop below may read
        // them.
        const struct {
            const char* path;
            const std::string& bytes;
        } cases[] = {{"config.ini", lua},
                     {"ui/main.ui", std::string("panel")},
                     {"c:/game/textures/rooms/hall/door.png", noise},
                     {"sounds/long.wav", repetitive},
                     {"infos/empty.lua", std::string()}};
        // The c:/game/ path was never packed under that name; it is found because an archive key
        // keeps just the last folder and the file name, here hall/door.png.
        for (const auto& c : cases) {
            vfs::FileData data;
            ASSERT_TRUE(vfs::VFS::Instance().ReadFile(c.path, data)) << c.path << option;
            EXPECT_EQ(std::string(data.GetText()), c.bytes) << c.path << option;
        }
        const vfs::Archive::FileEntry* noisy = mounted->FindEntry(util::HashName("hall/door.png", true));
        const vfs::Archive::FileEntry* plain = mounted->FindEntry(util::HashName("sounds/long.wav", true));
        ASSERT_NE(noisy, nullptr);
        ASSERT_NE(plain, nullptr);
        // Bit 0 of flags marks a packed entry. The 20000 noise bytes stay as they are, while 40000
        // equal letters must shrink below 1000 bytes. The other two options are held to the
        // contents alone.
        if (std::string(option).empty()) {
            // Packed only where it pays.
            EXPECT_EQ(noisy->flags & 1u, 0u);
            EXPECT_EQ(plain->flags & 1u, 1u);
            EXPECT_LT(plain->packedSize, 1000u);
        }
        std::vector<std::string> names;
        EXPECT_EQ(mounted->ListFiles(names, "sounds", "wav"), 1);
    }
    EXPECT_TRUE(capture.Entries().empty()) << capture.All();
    EXPECT_FALSE(std::filesystem::exists(dir.Path("out.arc.tmp")));
}

TEST_F(ArcpackTest, ToolRefusesBadArguments) {
    EXPECT_NE(std::system((Packer() + " 2> /dev/null").c_str()), 0);
    EXPECT_NE(std::system(
                  (Packer() + " " + dir.Path("missing") + " " + dir.Path("x.arc") + " 2> /dev/null").c_str()),
              0);
    // With a real folder in place, the unknown --fast is the one thing wrong with the next
    // command.
    dir.Write("content/a.txt", "a");
    EXPECT_NE(
        std::system((Packer() + " " + dir.Path("content") + " " + dir.Path("x.arc") + " --fast 2> /dev/null")
                        .c_str()),
        0);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("x.arc")));
}

TEST(ArchiveKeyTest, LastFolderAndFileName) {
    EXPECT_EQ(arcpack::ArchiveKey("a/b/c.png"), "b/c.png");
    EXPECT_EQ(arcpack::ArchiveKey("b\\c.png"), "b/c.png");
    EXPECT_EQ(arcpack::ArchiveKey("config.ini"), "config.ini");
}

// Both files reduce to the key ui/main.ui once case is ignored, so one is kept and the other is
// reported by its path within the folder. A collision is no error: CollectFolder still returns
// true.
TEST(ArchiveWriterTest, NamesThatCollideAreLeftOutAndLongNamesRefused) {
    ScratchDir dir;
    dir.Write("content/one/ui/main.ui", "first");
    dir.Write("content/two/UI/Main.ui", "second");
    std::vector<arcpack::InputFile> files;
    std::vector<std::string> skipped;
    std::string error;
    ASSERT_TRUE(arcpack::CollectFolder(dir.Path("content"), files, skipped, error)) << error;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "ui/main.ui");
    EXPECT_EQ(skipped, (std::vector<std::string>{"two/UI/Main.ui"}));

    std::vector<uint8_t> bytes;
    // The limit is tested from both sides: a name of 256 characters is refused and one of 255 goes
    // in.
    EXPECT_FALSE(arcpack::BuildArchive({{std::string(256, 'n'), {}}}, arcpack::Packing::kAuto, bytes, error));
    EXPECT_NE(error.find("name does not fit"), std::string::npos);
    EXPECT_TRUE(arcpack::BuildArchive({{std::string(255, 'n'), {}}}, arcpack::Packing::kAuto, bytes, error));
}

} // namespace
