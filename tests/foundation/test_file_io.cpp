/*
 * Tests files on disk, files in memory and the byte holder vfs::FileData. The disk tests write
 * through util::FileIO into a scratch folder and read the result back by a separate route,
 * ScratchDir::ReadAll. FullDisk makes writes fail for as long as its scope lasts, and LogCapture
 * counts the messages logged meanwhile. The memory tests follow capacity, size and position, which
 * change separately, and LoadFrom joins the two halves by filling a MemoryFile from another file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <vector>

#include <sys/stat.h>

#include "file_test_support.h"
#include "foundation/file_io.h"
#include "foundation/vfs.h"
#include "support/full_disk.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

TEST(FileIOTest, WriteStringWithAndWithoutTextOutput) {
    ScratchDir dir;
    util::FileIO text;
    ASSERT_TRUE(text.Open(dir.Path("text.txt"), util::FILE_WRITE | util::FILE_TEXT_OUTPUT));
    text.WriteString("line\n");
    text.Close();
    EXPECT_EQ(ScratchDir::ReadAll(dir.Path("text.txt")), "line\n");

    util::FileIO raw;
    ASSERT_TRUE(raw.Open(dir.Path("raw.bin"), 6));
    raw.WriteString("ab");
    raw.Close();
    // Without text output the string's closing zero is written too, so "ab" takes three bytes. The
    // explicit length 3 is needed because a std::string built from the literal alone would stop at
    // that zero.
    EXPECT_EQ(ScratchDir::ReadAll(dir.Path("raw.bin")), std::string("ab\0", 3));
}

TEST(FileIOTest, OpenReplacesReadsAndSizeRewinds) {
    ScratchDir dir;
    // These 28 characters are longer than the ten bytes written next, so a file that was
    // overwritten but not cut short would show up as a size other than 10.
    dir.Write("data.bin", "old contents that are longer");
    util::FileIO out;
    ASSERT_TRUE(out.Open(dir.Path("data.bin"), 6));
    EXPECT_EQ(out.GetName(), dir.Path("data.bin"));
    EXPECT_EQ(out.GetFlags(), 6);
    ASSERT_TRUE(out.Write("0123456789", 10));
    out.Close();
    EXPECT_FALSE(out.Write("x", 1));

    util::FileIO in;
    ASSERT_TRUE(in.Open(dir.Path("data.bin"), 5));
    char buffer[8] = {};
    ASSERT_TRUE(in.Read(buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(in.GetSize(), 10u);
    ASSERT_TRUE(in.Read(buffer, 2)); // GetSize rewound the file
    EXPECT_EQ(std::string(buffer, 2), "01");
    // Only two of the ten bytes lie beyond position 8, so the read of four cannot be met.
    in.Seek(8);
    EXPECT_FALSE(in.Read(buffer, 4)); // short read is a failure
    in.Close();
    EXPECT_FALSE(in.Read(buffer, 1));
    EXPECT_EQ(in.GetSize(), 0u);
}

TEST(FileIOTest, MissingFilesAndFoldersDoNotOpen) {
    ScratchDir dir;
    dir.Write("there.txt", "x");
    util::FileIO file;
    EXPECT_FALSE(file.Open(dir.Path("nothere.txt"), 5));
    // The name is kept even though the open failed, so a caller can still report which file it
    // was.
    EXPECT_EQ(file.GetName(), dir.Path("nothere.txt"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.WriteString("ignored"));
    EXPECT_TRUE(util::FileIO::Exists(dir.Path("there.txt")));
    EXPECT_FALSE(util::FileIO::Exists(dir.Path("nothere.txt")));
    // A folder does not count as an existing file.
    EXPECT_FALSE(util::FileIO::Exists(dir.Path()));
}

// Writes the text in small pieces, as the Lua writer does: the stream buffers them, so a full disk may
// show only when the buffer goes out, at a later write or at Close.
void WriteInPieces(util::FileIO& file, const std::string& text) {
    // The 12288 characters used below go out as 122 pieces of 100 and a last one of 88, which
    // substr cuts short by itself. The result of each write is ignored here, so the callers learn
    // of a failure from Close.
    for (size_t at = 0; at < text.size(); at += 100)
        file.WriteString(text.substr(at, 100));
}

TEST(FileIOTest, AReplacingFileTakesThePathOnlyOnceWrittenWhole) {
    ScratchDir dir;
    LogCapture log;
    const std::string path = dir.Path("puzzle.lua");
    // Old and new text differ in both length and letter, so a mixture of the two could not pass
    // for either.
    const std::string old(487, 'o');
    dir.Write("puzzle.lua", old);
    const std::string text(12288, 'n');
    const int flags = util::FILE_WRITE | util::FILE_TEXT_OUTPUT | util::FILE_REPLACE;

    util::FileIO file;
    ASSERT_TRUE(file.Open(path, flags));
    EXPECT_EQ(file.GetName(), path);
    WriteInPieces(file, text);
    // Until Close the path still holds the old contents, so another reader never meets a
    // half-written file there.
    EXPECT_EQ(ScratchDir::ReadAll(path), old) << "the old file stays until the new one is whole";
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ScratchDir::ReadAll(path), text);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    dir.Write("puzzle.lua", old);
    {
        // The text is three times the 4096 allowed here, so it cannot be written whole. The inner
        // scope ends the shortage before the checks and the later writes.
        testsupport::FullDisk disk(4096);
        ASSERT_TRUE(disk.IsActive());
        ASSERT_TRUE(file.Open(path, flags));
        WriteInPieces(file, text);
        EXPECT_FALSE(file.Close());
    }
    EXPECT_EQ(ScratchDir::ReadAll(path), old);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // The failure is logged once for the whole file, however many of the pieces could not be
    // written. This count comes before the WriteWhole failure below, which would disturb it.
    EXPECT_EQ(log.Count("Unable to write " + path), 1);

    // The same through the one-call form, with bytes written in one piece.
    {
        testsupport::FullDisk disk(4096);
        EXPECT_FALSE(util::FileIO::WriteWhole(path, text.data(), uint32_t(text.size())));
    }
    EXPECT_EQ(ScratchDir::ReadAll(path), old);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(util::FileIO::WriteWhole(path, "new", 3));
    EXPECT_EQ(ScratchDir::ReadAll(path), "new");
}

// A file reached through symbolic links (a folder synced elsewhere) is replaced where the links lead,
// and the links stay; so is one whose link leads nowhere yet.
TEST(FileIOTest, AReplacingFileKeepsTheLinksItWasReachedThrough) {
    ScratchDir dir;
    dir.Write("synced/puzzle.lua", "old");
    namespace fs = std::filesystem;
    // The first argument is what the link holds and the second is the link itself. A relative
    // target is resolved from the folder the link is in, not from the working directory.
    fs::create_symlink(dir.Path("synced/puzzle.lua"), dir.Path("absolute.lua"));
    fs::create_symlink("synced/puzzle.lua", dir.Path("relative.lua"));
    fs::create_symlink("relative.lua", dir.Path("chain.lua"));
    // The folder synced exists but new.lua does not, so writing through this link has to create
    // the file at its far end.
    fs::create_symlink("synced/new.lua", dir.Path("dangling.lua"));
    const int flags = util::FILE_WRITE | util::FILE_TEXT_OUTPUT | util::FILE_REPLACE;
    for (const char* link : {"absolute.lua", "relative.lua", "chain.lua"}) {
        SCOPED_TRACE(link);
        util::FileIO file;
        ASSERT_TRUE(file.Open(dir.Path(link), flags));
        // The text includes the link's name, so what an earlier round wrote cannot pass for this
        // round's result.
        file.WriteString(std::string("through ") + link);
        EXPECT_TRUE(file.Close());
        EXPECT_TRUE(fs::is_symlink(dir.Path(link)));
        EXPECT_EQ(ScratchDir::ReadAll(dir.Path("synced/puzzle.lua")), std::string("through ") + link);
    }
    EXPECT_TRUE(util::FileIO::WriteWhole(dir.Path("dangling.lua"), "made", 4));
    EXPECT_TRUE(fs::is_symlink(dir.Path("dangling.lua")));
    EXPECT_EQ(ScratchDir::ReadAll(dir.Path("synced/new.lua")), "made");
    std::vector<std::string> names;
    // The walk covers the synced folder as well, so a temporary file left beside a link or beside
    // its target would appear as an extra name. The order of a directory walk is unspecified,
    // hence the sort.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"absolute.lua", "chain.lua", "dangling.lua", "new.lua",
                                               "puzzle.lua", "relative.lua", "synced"}));
}

// What is not a regular file (a pipe, a folder, a link that leads to one or round in a loop) is never
// replaced: the writer refuses it with the path named, and nothing is left beside it.
TEST(FileIOTest, AReplacingFileRefusesWhatIsNotARegularFile) {
    ScratchDir dir;
    namespace fs = std::filesystem;
    // Opening a pipe for writing normally waits until someone reads from it, so a writer that
    // opened it before checking its kind would hang this test.
    ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);
    fs::create_directories(dir.Path("folder"));
    fs::create_symlink("pipe", dir.Path("to-pipe"));
    // The two links point at each other, so following them never reaches a file.
    fs::create_symlink("loop-b", dir.Path("loop-a"));
    fs::create_symlink("loop-a", dir.Path("loop-b"));
    for (const char* name : {"pipe", "folder", "to-pipe", "loop-a"}) {
        SCOPED_TRACE(name);
        // A new capture in each round keeps the count to this name: one message from Open and one
        // from WriteWhole make 2. The message names the path as given, even when that is a link.
        LogCapture log;
        const std::string path = dir.Path(name);
        util::FileIO file;
        EXPECT_FALSE(file.Open(path, util::FILE_WRITE | util::FILE_TEXT_OUTPUT | util::FILE_REPLACE));
        EXPECT_FALSE(util::FileIO::WriteWhole(path, "x", 1));
        EXPECT_EQ(log.Count("Unable to write " + path + ": it is not a regular file, and is left as it is"),
                  2);
    }
    EXPECT_TRUE(fs::is_fifo(dir.Path("pipe")));
    EXPECT_TRUE(fs::is_directory(dir.Path("folder")));
    EXPECT_TRUE(fs::is_symlink(dir.Path("to-pipe")));
    EXPECT_TRUE(fs::is_symlink(dir.Path("loop-a")));
    size_t entries = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
        ++entries;
    // The five are pipe, folder, to-pipe, loop-a and loop-b. A sixth would be a leftover temporary
    // file.
    EXPECT_EQ(entries, 5u);
}

TEST(FileIOTest, AWrittenFileReportsWhatDidNotReachTheDisk) {
    ScratchDir dir;
    const std::string text(12288, 'n');
    // Neither set of flags has FILE_REPLACE, so this covers writing straight to the path, both as
    // text and as binary.
    for (const int flags :
         {util::FILE_WRITE | util::FILE_TEXT_OUTPUT, util::FILE_WRITE | util::FILE_BINARY}) {
        SCOPED_TRACE(flags);
        // One object serves both opens, so a failure remembered from the full disk would wrongly
        // fail the second Close.
        util::FileIO file;
        {
            testsupport::FullDisk disk(4096);
            ASSERT_TRUE(file.Open(dir.Path("plain.txt"), flags));
            WriteInPieces(file, text);
            // Open succeeded and the results of the writes were ignored, so Close is where the
            // loss is reported.
            EXPECT_FALSE(file.Close());
        }
        // The next file starts clean.
        ASSERT_TRUE(file.Open(dir.Path("plain.txt"), flags));
        WriteInPieces(file, text);
        EXPECT_TRUE(file.Close());
        EXPECT_TRUE(file.Close()) << "closing a closed file is nothing";
    }
    // A file only read never fails its close.
    util::FileIO reader;
    ASSERT_TRUE(reader.Open(dir.Path("plain.txt"), 5));
    EXPECT_TRUE(reader.Close());
}

TEST(MemoryFileTest, OpenReservesAndWritesGrowTheBuffer) {
    util::MemoryFile file;
    // Both arguments are ignored: the name is reported as "memory" and the flags as 16 whatever is
    // passed.
    ASSERT_TRUE(file.Open("ignored", 2));
    EXPECT_EQ(file.GetName(), "memory");
    EXPECT_EQ(file.GetFlags(), 16);
    EXPECT_EQ(file.GetCapacity(), 65536u);
    std::vector<uint8_t> bytes(70000, 0x5A);
    ASSERT_TRUE(file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // The 70000 bytes do not fit in 65536, so the buffer grows to 203304, which equals 1.5 times
    // 65536 + 70000. Capacity is therefore larger than GetSize, which still reports the bytes
    // written.
    EXPECT_EQ(file.GetCapacity(), 203304u);
    EXPECT_EQ(file.GetPosition(), 70000u);
    EXPECT_EQ(file.GetSize(), 70000u);
    ASSERT_TRUE(file.WriteString("tail"));
    ASSERT_TRUE(file.WriteZeros(3));
    // 70000 + 4 + 3 = 70007: unlike the raw disk file above, WriteString adds no closing zero
    // here.
    EXPECT_EQ(file.GetSize(), 70007u);
    EXPECT_EQ(std::memcmp(file.GetBuffer() + 70000, "tail\0\0\0", 7), 0);
}

TEST(MemoryFileTest, SeekClampsAndReadsStopAtTheCapacity) {
    util::MemoryFile file;
    ASSERT_TRUE(file.Open("", 0));
    file.Seek(100000);
    // Seek stops at the last byte of the buffer, 65536 - 1, not one past it. One byte can
    // therefore still be read, and the next read fails.
    EXPECT_EQ(file.GetPosition(), 65535u);
    uint8_t byte = 1;
    ASSERT_TRUE(file.Read(&byte, 1));
    EXPECT_EQ(byte, 0); // unwritten bytes read as zero
    EXPECT_FALSE(file.Read(&byte, 1));
    file.Seek(0);
    std::vector<uint8_t> all(65536);
    // Nothing was written, yet the whole capacity can be read: the limit is the buffer's end, not
    // the amount written.
    EXPECT_TRUE(file.Read(all.data(), 65536));
}

TEST(MemoryFileTest, ClosedFileNeitherReadsNorWrites) {
    util::MemoryFile file;
    uint8_t byte = 0;
    EXPECT_FALSE(file.Write("a", 1));
    EXPECT_FALSE(file.Read(&byte, 1));
    file.Seek(10); // no buffer: stays at 0
    EXPECT_EQ(file.GetPosition(), 0u);
    ASSERT_TRUE(file.Open("", 0));
    ASSERT_TRUE(file.Write("abc", 3));
    file.Seek(0);
    file.Close();
    EXPECT_FALSE(file.Read(&byte, 1));
    EXPECT_FALSE(file.Write("a", 1));
    EXPECT_EQ(file.GetBuffer(), nullptr);
}

TEST(MemoryFileTest, ReserveKeepsBytesAndClampsThePosition) {
    util::MemoryFile file;
    ASSERT_TRUE(file.Open("", 0));
    ASSERT_TRUE(file.Write("abcdef", 6));
    // Reserve can also shrink. The position was 6 after the write and moves to 3, the last index
    // of a four-byte buffer.
    file.Reserve(4);
    EXPECT_EQ(file.GetCapacity(), 4u);
    EXPECT_EQ(file.GetPosition(), 3u);
    EXPECT_EQ(std::memcmp(file.GetBuffer(), "abcd", 4), 0);
    file.Reserve(100);
    // The cut-off "ef" does not come back when the buffer grows again, and the added bytes are
    // zero.
    EXPECT_EQ(std::memcmp(file.GetBuffer(), "abcd\0\0", 6), 0);
}

// A file whose reads always fail after reporting a size.
class FailingFile : public util::AbstractFile {
public:
    bool Close() override { return true; }
    // Promises ten bytes that Read then refuses to deliver, which is the mismatch LoadFrom must
    // report.
    uint32_t GetSize() override { return 10; }
    bool Write(const void*, uint32_t) override { return false; }
    bool WriteString(const std::string&) override { return false; }
    bool Read(void*, uint32_t) override { return false; }
    void Seek(uint32_t) override {}
};

TEST(MemoryFileTest, LoadFromCopiesWholeFileOrLogsFailure) {
    ScratchDir dir;
    dir.Write("save.bin", "0123456789");
    util::FileIO disk;
    ASSERT_TRUE(disk.Open(dir.Path("save.bin"), 5));
    char skip[3];
    // Moves the source on by three bytes, to show that LoadFrom copies from the start of the file
    // and not from the current position.
    ASSERT_TRUE(disk.Read(skip, 3));
    util::MemoryFile memory;
    ASSERT_TRUE(memory.LoadFrom(disk));
    EXPECT_EQ(memory.GetCapacity(), 10u);
    EXPECT_EQ(memory.GetPosition(), 0u);
    char out[10];
    ASSERT_TRUE(memory.Read(out, 10));
    EXPECT_EQ(std::string(out, 10), "0123456789");

    LogCapture capture;
    FailingFile failing;
    EXPECT_FALSE(memory.LoadFrom(failing));
    // The failed load also drops the ten bytes held from the load before, so old data cannot be
    // taken for new.
    EXPECT_EQ(memory.GetBuffer(), nullptr);
    EXPECT_FALSE(memory.Read(out, 1));
    // The message carries the source line it was logged from, so the pattern accepts any number
    // there.
    EXPECT_TRUE(std::regex_search(
        capture.All(),
        std::regex(R"(src/foundation/file_io\.cpp\(\d+\)> Unable to cache data!  \[MSG_ERROR\])")))
        << capture.All();
}

TEST(FileDataTest, ShortReadMovesToTheEndAndFails) {
    vfs::FileData data;
    data.Assign("0123456789", 10);
    char out[10];
    ASSERT_TRUE(data.Read(out, 6));
    EXPECT_EQ(data.Remaining(), 4u);
    // Four bytes remain and ten are asked for. The read fails but still moves to the end, so a
    // caller cannot simply retry with a smaller count.
    EXPECT_FALSE(data.Read(out, 10));
    EXPECT_EQ(data.GetPosition(), 10u);
    // Asking for nothing succeeds even at the end.
    EXPECT_TRUE(data.Read(out, 0));
    EXPECT_EQ(data.GetData()[10], 0); // a zero follows the bytes for text parsers

    data.SetName("infos/items.lua");
    // FreeData drops the bytes and keeps the name, whereas Clear below drops both.
    data.FreeData();
    EXPECT_EQ(data.GetSize(), 0u);
    EXPECT_EQ(data.GetData(), nullptr);
    EXPECT_EQ(data.GetName(), "infos/items.lua");
    data.Assign("x", 1);
    data.Clear();
    EXPECT_EQ(data.GetName(), "");
    EXPECT_FALSE(data.Read(out, 1));
}

TEST(FileDataTest, BorrowedBytesAreNotOwnedAndMovesTransfer) {
    // Borrow keeps this address instead of copying, so the array must outlive the holder; being
    // static, it does.
    static const uint8_t bytes[] = {1, 2, 3};
    vfs::FileData data;
    data.Borrow(bytes, 3);
    EXPECT_FALSE(data.OwnsData());
    EXPECT_EQ(data.GetData(), bytes);
    vfs::FileData moved(std::move(data));
    EXPECT_EQ(moved.GetSize(), 3u);
    // The source is read after the move on purpose: it must be left empty, so that two holders
    // never refer to the same bytes.
    EXPECT_EQ(data.GetSize(), 0u);
    moved.FreeData();
    // Letting go of borrowed bytes also ends the borrowed state.
    EXPECT_TRUE(moved.OwnsData());
}

} // namespace
