/*
 * Checks the archive file system: packed archives, the lookup over mounted archives and then the
 * disk, path helpers and directory listing. Tests build archive bytes in memory, write them to a
 * scratch folder, mount them through the process-wide VFS and read entries back by name. Mounts
 * stay in that one object, so the tests that mount reset it at the start and at the end. Damage
 * tests change the bytes directly or go through PatchTable, which unpacks the file table and packs
 * it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <regex>
#include <zlib.h>

#include "archive_writer.h"
#include "file_test_support.h"
#include "foundation/archive.h"
#include "foundation/directory_list.h"
#include "foundation/hash.h"
#include "foundation/vfs.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

// Reads four bytes, lowest first, as the archive stores its numbers. The casts come before the
// shifts so that the top byte cannot overflow a signed int. The caller keeps at + 3 inside the
// buffer.
uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void SetU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Makes repeatable text from 23 neighbouring values starting at the seed. The i / 13 term shifts
// the run slowly, so the text does not simply repeat every 23 bytes; at i = 13 the offset is (91 +
// 1) % 23 = 0.
std::string Pattern(size_t size, char seed) {
    std::string text(size, ' ');
    for (size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>(seed + (i * 7 + i / 13) % 23);
    }
    return text;
}

std::vector<uint8_t> Build(const std::vector<arcpack::InputFile>& files,
                           arcpack::Packing packing = arcpack::Packing::kAuto) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(arcpack::BuildArchive(files, packing, bytes, error)) << error;
    return bytes;
}

// Unpacks the file table, lets the caller change it, and packs it back in place of the old one.
void PatchTable(std::vector<uint8_t>& archive, const std::function<void(std::vector<uint8_t>&)>& change) {
    // The header holds the table's offset at byte 12, its packed size at 16 and its unpacked size
    // at 20.
    const uint32_t offset = GetU32(archive, 12);
    const uint32_t packedSize = GetU32(archive, 16);
    std::vector<uint8_t> table(GetU32(archive, 20));
    uLongf length = table.size();
    // A failed ASSERT leaves only this function, and the caller goes on with the archive as it
    // was.
    ASSERT_EQ(uncompress(table.data(), &length, archive.data() + offset, packedSize), Z_OK);
    change(table);
    uLongf packedLength = compressBound(table.size());
    std::vector<uint8_t> packed(packedLength);
    ASSERT_EQ(compress(packed.data(), &packedLength, table.data(), table.size()), Z_OK);
    // Everything from the table on is replaced, so the new table may pack to another length while
    // its offset stays right.
    archive.resize(offset);
    archive.insert(archive.end(), packed.begin(), packed.begin() + static_cast<long>(packedLength));
    // Only the packed size is written back, so a change must leave the table's length alone or the
    // size at 20 no longer fits.
    SetU32(archive, 16, static_cast<uint32_t>(packedLength));
}

void WriteFile(const ScratchDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

class VfsTest : public ::testing::Test {
protected:
    void SetUp() override { vfs::VFS::ResetForTests(); }
    void TearDown() override { vfs::VFS::ResetForTests(); }

    vfs::Archive* MountFiles(const std::string& archiveName, const std::vector<arcpack::InputFile>& files,
                             arcpack::Packing packing = arcpack::Packing::kAuto) {
        WriteFile(dir, archiveName, Build(files, packing));
        return vfs::VFS::Instance().Mount(dir.Path(archiveName));
    }
    static std::string Text(const vfs::FileData& data) { return std::string(data.GetText()); }

    ScratchDir dir;
    LogCapture capture;
    vfs::VFS& fs = vfs::VFS::Instance();
};

TEST_F(VfsTest, UpperCaseLookupWarnsAndStillFindsTheEntry) {
    ASSERT_NE(MountFiles("a.arc", {{"textures/door.png", Bytes("DOOR")}}), nullptr);
    vfs::FileData data;
    ASSERT_TRUE(fs.ReadFile("textures/Door.png", data));
    EXPECT_EQ(Text(data), "DOOR");
    // The data carries the name stored in the archive, not the spelling asked for.
    EXPECT_EQ(data.GetName(), "textures/door.png");
    // The message holds a source line number, which the pattern leaves open so that edits to that
    // source do not break the test.
    EXPECT_TRUE(std::regex_search(
        capture.All(),
        std::regex(R"(src/foundation/vfs\.cpp\(\d+\)> Case sensitivity error! The filename you're )"
                   R"(using is case sensitive\. Use lowercase only! : textures/Door\.png  \[MSG_ERROR\])")));
    // Emptied so that the final check covers only the two lower-case reads, which must log nothing
    // although they bring leading folders and backslashes.
    capture.Clear();
    ASSERT_TRUE(fs.ReadFile("c:/game/data/textures/door.png", data));
    EXPECT_EQ(Text(data), "DOOR");
    ASSERT_TRUE(fs.ReadFile("data\\textures\\door.png", data));
    EXPECT_EQ(Text(data), "DOOR");
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(VfsTest, ArchivesInMountOrderThenDisk) {
    ASSERT_NE(MountFiles("a.arc", {{"ui/main.ui", Bytes("from A")}}), nullptr);
    ASSERT_NE(MountFiles("b.arc", {{"ui/main.ui", Bytes("from B")}, {"ui/only_b.ui", Bytes("B only")}}),
              nullptr);
    EXPECT_EQ(fs.GetArchiveCount(), 2);
    dir.Write("ui/main.ui", "from disk");
    dir.Write("ui/disk_only.ui", "disk only");
    vfs::FileData data;
    ASSERT_TRUE(fs.ReadFile("ui/main.ui", data));
    EXPECT_EQ(Text(data), "from A");
    // Even the full path of an existing disk file is answered by the archive mounted first; the
    // disk serves a read only when no archive has the entry.
    ASSERT_TRUE(fs.ReadFile(dir.Path("ui/main.ui"), data));
    EXPECT_EQ(Text(data), "from A");
    ASSERT_TRUE(fs.ReadFile("ui/only_b.ui", data));
    EXPECT_EQ(Text(data), "B only");
    ASSERT_TRUE(fs.ReadFile(dir.Path("ui/disk_only.ui"), data));
    EXPECT_EQ(Text(data), "disk only");
    EXPECT_EQ(data.GetName(), dir.Path("ui/disk_only.ui"));
    EXPECT_FALSE(fs.ReadFile(dir.Path("ui/nowhere.ui"), data));
    EXPECT_FALSE(fs.ReadFile("", data));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(VfsTest, ArchiveIsNotMountedWhenMissing) {
    EXPECT_EQ(fs.Mount(dir.Path("BrindleCross.arc")), nullptr);
    EXPECT_EQ(fs.GetArchiveCount(), 0);
    EXPECT_TRUE(capture.Contains("Unable to load archive " + dir.Path("BrindleCross.arc") + "  [MSG_ERROR]"));
}

TEST_F(VfsTest, SmallEntriesStayCachedLargeOnesAreUnpackedEachTime) {
    const std::string big = Pattern(20000, 'a');
    const std::string small = Pattern(3000, 'A');
    // An entry of exactly 16384 bytes is still cached, one of 20000 is not.
    const std::string edge = Pattern(16384, '0');
    vfs::Archive* archive = MountFiles(
        "a.arc", {{"fx/big.bin", Bytes(big)}, {"fx/small.bin", Bytes(small)}, {"fx/edge.bin", Bytes(edge)}},
        arcpack::Packing::kPacked);
    ASSERT_NE(archive, nullptr);
    const struct {
        const char* name;
        const std::string& bytes;
        bool cached;
    } cases[] = {{"fx/big.bin", big, false}, {"fx/small.bin", small, true}, {"fx/edge.bin", edge, true}};
    for (const auto& c : cases) {
        vfs::Archive::FileEntry* entry = archive->FindEntry(util::HashName(c.name, true));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->cache, nullptr);
        // The second read finds the cache filled for the smaller entries and must give the same
        // bytes; for the large one the cache stays null after both.
        for (int read = 0; read < 2; ++read) {
            vfs::FileData data;
            ASSERT_TRUE(fs.ReadFile(c.name, data));
            EXPECT_EQ(Text(data), c.bytes);
            EXPECT_EQ(entry->cache != nullptr, c.cached) << c.name;
        }
    }
}

TEST_F(VfsTest, RawAndPackedEntriesAndEmptyOnes) {
    const std::string text = Pattern(5000, 'k');
    for (auto packing : {arcpack::Packing::kRaw, arcpack::Packing::kPacked}) {
        // Both rounds use the same names, so without a reset the first round's archive would keep
        // answering in the second.
        vfs::VFS::ResetForTests();
        ASSERT_NE(MountFiles("p.arc", {{"a/text.lua", Bytes(text)}, {"a/empty.lua", {}}}, packing), nullptr);
        vfs::FileData data;
        ASSERT_TRUE(fs.ReadFile("a/text.lua", data));
        EXPECT_EQ(Text(data), text);
        // An empty entry is a success with size 0, not a miss.
        ASSERT_TRUE(fs.ReadFile("a/empty.lua", data));
        EXPECT_EQ(data.GetSize(), 0u);
    }
}

TEST_F(VfsTest, DuplicateNamesKeepTheFirstRecord) {
    std::vector<uint8_t> archive = Build({{"ui/one.ui", Bytes("first")}, {"ui/two.ui", Bytes("second")}});
    PatchTable(archive, [](std::vector<uint8_t>& table) {
        // Records are 276 bytes long, so this is the second one, whose name field takes its first
        // 256 bytes. Clearing the field first leaves zeros after the 9 bytes copied. The new name
        // differs from the first record's only in case, which still counts as a duplicate.
        std::memset(table.data() + 276, 0, 256);
        std::memcpy(table.data() + 276, "UI/ONE.UI", 9);
    });
    WriteFile(dir, "dup.arc", archive);
    vfs::Archive* mounted = fs.Mount(dir.Path("dup.arc"));
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(mounted->GetEntryCount(), 1);
    vfs::FileData data;
    ASSERT_TRUE(fs.ReadFile("ui/one.ui", data));
    EXPECT_EQ(Text(data), "first");
}

TEST_F(VfsTest, ExistsChecksArchivesWithCaseKeptThenDisk) {
    ASSERT_NE(MountFiles("a.arc", {{"infos/items.lua", Bytes("x")}}), nullptr);
    dir.Write("Sounds/Click.WAV", "wav");
    EXPECT_TRUE(fs.Exists("infos/items.lua"));
    EXPECT_TRUE(fs.Exists("c:\\data\\INFOS\\Items.lua"));
    EXPECT_TRUE(fs.Exists(dir.Path("Sounds/Click.WAV")));
    EXPECT_TRUE(fs.Exists(dir.Path("sounds/click.wav")));
    EXPECT_FALSE(fs.Exists(dir.Path("sounds/missing.wav")));
}

TEST_F(VfsTest, DiskFallbackIgnoresCaseAndReadsBackslashes) {
    dir.Write("Scripts/Console.lua", "print(1)");
    vfs::FileData data;
    ASSERT_TRUE(fs.ReadFile(dir.Path("scripts\\console.lua"), data));
    EXPECT_EQ(Text(data), "print(1)");
    capture.Clear();
    ASSERT_TRUE(fs.ReadFile(dir.Path("Scripts/CONSOLE.lua"), data));
    EXPECT_TRUE(capture.Contains("Case sensitivity error!"));
    EXPECT_EQ(Text(data), "print(1)");
}

TEST_F(VfsTest, ReadDiskFileOfEmptyFileAndItsFlags) {
    dir.Write("empty.rms", "");
    vfs::FileData data;
    ASSERT_TRUE(fs.ReadDiskFile(dir.Path("empty.rms"), data, 4));
    EXPECT_EQ(data.GetSize(), 0u);
    // An empty file still gets a buffer with a zero in it, so its text has an end.
    ASSERT_NE(data.GetData(), nullptr);
    EXPECT_EQ(data.GetData()[0], 0);
    EXPECT_FALSE(fs.ReadDiskFile(dir.Path("none.rms"), data));
    EXPECT_FALSE(fs.ReadDiskFile(dir.Path(), data));
}

TEST_F(VfsTest, ListFilesMatchesFolderAndExtensionIgnoringCase) {
    ASSERT_NE(MountFiles("a.arc", {{"character/anna.lua", {}},
                                   {"character/BOB.LUA", {}},
                                   {"character/notes.txt", {}},
                                   {"character/noext", {}},
                                   {"characters/other.lua", {}},
                                   {"top.lua", {}}}),
              nullptr);
    ASSERT_NE(MountFiles("b.arc", {{"Character/zed.lua", {}}}), nullptr);
    std::vector<std::string> names;
    EXPECT_EQ(fs.ListFiles(names, "character", "lua"), 3);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Character/zed.lua", "character/BOB.LUA", "character/anna.lua"}));
    names.clear();
    // An empty extension takes every file in the folder, with or without a dot: four from a.arc
    // and one from b.arc. The folder must match in full, so characters/other.lua stays out.
    EXPECT_EQ(fs.ListFiles(names, "CHARACTER", ""), 5);
    names.clear();
    // An empty folder does not reach entries at the top level such as top.lua.
    EXPECT_EQ(fs.ListFiles(names, "", "lua"), 0);
}

TEST(PathFunctionsTest, Table) {
    const struct {
        const char* path;
        const char* extension;
        const char* stripped;
        const char* base;
        const char* folder;
        const char* fileName;
    } cases[] = {
        {"Photo.JPEG", "jpe", "photo", "Photo", "./", "Photo.JPEG"},
        {"readme", "", "", "readme", "./", "readme"},
        {"Data/File.TXT", "txt", "data/file", "File", "Data", "File.TXT"},
        {"a.b\\c", "b\\c", "a", "c", "a.b", "c"},
        {"c:\\x\\y.png", "png", "c:\\x\\y", "y", "c:\\x", "y.png"},
        {"file.txt", "txt", "file", "file", "./", "file.txt"},
    };
    for (const auto& c : cases) {
        // Extension and stripped path come back in lower case, and the extension has at most three
        // characters, so JPEG gives jpe. The dot is looked for in the whole path, so a.b\c gives
        // b\c and a.
        EXPECT_EQ(vfs::GetExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(vfs::StripExtension(c.path), c.stripped) << c.path;
        EXPECT_EQ(vfs::GetBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(vfs::GetFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(vfs::GetFileName(c.path), c.fileName) << c.path;
    }
    const struct {
        const char* in;
        const char* out;
    } keys[] = {{"a/b/c.png", "b/c.png"}, {"b\\c.png", "b/c.png"}, {"c.png", "c.png"}, {"x\\y/z", "y/z"}};
    // Each key keeps at most one folder before the file name, and backslashes count as slashes, so
    // x\y/z gives y/z.
    for (const auto& k : keys) {
        std::string path = k.in;
        vfs::VFS::NormalizePath(path);
        EXPECT_EQ(path, k.out);
    }
}

// Damaged archives: each is refused with a log line, or loses the bad entry, and never reads
// outside what it holds.
struct DamageCase {
    const char* label;
    std::function<void(std::vector<uint8_t>&)> damage;
    bool mounts;
    const char* logged;
};

class DamagedArchiveTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedArchiveTest, RefusedOrEntryFailsWithLogLine) {
    vfs::VFS::ResetForTests();
    ScratchDir dir;
    LogCapture capture;
    // ui/good.ui comes first, which puts ui/bad.ui in record 1 and makes the table 2 * 276 = 552
    // bytes. A count of 3, or a table size of 828, therefore disagrees with the rest.
    std::vector<uint8_t> archive = Build(
        {{"ui/good.ui", Bytes("good")}, {"ui/bad.ui", Bytes(Pattern(3000, 'q'))}}, arcpack::Packing::kPacked);
    // Magic, version and the header words on the table concern the whole archive and stop the
    // mount. Damage to a record, with its data offset at byte 256, packed size at 260 and unpacked
    // size at 268, costs only that entry.
    GetParam().damage(archive);
    WriteFile(dir, "damaged.arc", archive);
    vfs::Archive* mounted = vfs::VFS::Instance().Mount(dir.Path("damaged.arc"));
    EXPECT_EQ(mounted != nullptr, GetParam().mounts);
    vfs::FileData data;
    const bool badRead = vfs::VFS::Instance().ReadFile("ui/bad.ui", data);
    EXPECT_FALSE(badRead);
    EXPECT_TRUE(capture.Contains(GetParam().logged)) << capture.All();
    if (mounted != nullptr) {
        ASSERT_TRUE(vfs::VFS::Instance().ReadFile("ui/good.ui", data));
        EXPECT_EQ(std::string(data.GetText()), "good");
    }
    // A failed ASSERT above skips this reset, so the one at the start is needed as well.
    vfs::VFS::ResetForTests();
}

// Record 1 (ui/bad.ui) starts at byte 276 of the table.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedArchiveTest,
    ::testing::Values(
        DamageCase{"version", [](auto& a) { SetU32(a, 4, 2); }, false, " : illegal version number"},
        DamageCase{"magic", [](auto& a) { a[0] = 'X'; }, false, " : illegal magic number"},
        DamageCase{"short", [](auto& a) { a.resize(20); }, false, "Unable to load archive"},
        DamageCase{"count", [](auto& a) { SetU32(a, 8, 3); }, false, " : damaged file table"},
        DamageCase{"unpacked size", [](auto& a) { SetU32(a, 20, 3 * 276); }, false, " : damaged file table"},
        DamageCase{"huge count",
                   [](auto& a) {
                       // This count times 276 is 68798073984, too large for 32 bits. The size word
                       // below gets what is left after wrapping, 78597248, so a check done in 32
                       // bits would find the two in agreement.
                       SetU32(a, 8, 0x0EDB88A0);
                       SetU32(a, 20, 0x0EDB88A0u * 276u);
                   },
                   false, " : damaged file table"},
        DamageCase{"table offset", [](auto& a) { SetU32(a, 12, 0xFFFFFF00u); }, false,
                   " : damaged file table"},
        DamageCase{"table bytes", [](auto& a) { a[GetU32(a, 12) + 5] ^= 0x55; }, false,
                   " : damaged file table"},
        DamageCase{"table cut", [](auto& a) { a.resize(a.size() - 4); }, false, " : damaged file table"},
        DamageCase{"name",
                   [](auto& a) { PatchTable(a, [](auto& t) { std::memset(t.data() + 276, 'n', 256); }); },
                   true, "has a name without end"},
        DamageCase{"offset",
                   [](auto& a) { PatchTable(a, [](auto& t) { SetU32(t, 276 + 256, 0x7FFFFFF0u); }); }, true,
                   "ui/bad.ui points outside the file"},
        DamageCase{"packed size",
                   [](auto& a) { PatchTable(a, [](auto& t) { SetU32(t, 276 + 260, 0xFFFFFFF0u); }); }, true,
                   "ui/bad.ui points outside the file"},
        DamageCase{"unpacked ratio",
                   [](auto& a) { PatchTable(a, [](auto& t) { SetU32(t, 276 + 268, 0xFFFFFFF0u); }); }, true,
                   "ui/bad.ui points outside the file"},
        DamageCase{"entry bytes",
                   [](auto& a) { PatchTable(a, [&a](auto& t) { a[GetU32(t, 276 + 256) + 3] ^= 0x5A; }); },
                   true, "Unable to unpack archive entry ui/bad.ui"},
        DamageCase{"unpacked too small",
                   [](auto& a) { PatchTable(a, [](auto& t) { SetU32(t, 276 + 268, 100); }); }, true,
                   "Unable to unpack archive entry ui/bad.ui"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) {
        std::string name = info.param.label;
        // GoogleTest takes only letters, digits and underscores in these names, so table offset
        // becomes table_offset.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(DamagedArchiveDiskTest, FailedEntryFallsThroughToTheDisk) {
    vfs::VFS::ResetForTests();
    ScratchDir dir;
    LogCapture capture;
    std::vector<uint8_t> archive =
        Build({{"ui/bad.ui", Bytes(Pattern(3000, 'q'))}}, arcpack::Packing::kPacked);
    // The table itself is left alone. Its first record gives the offset of the packed data, whose
    // fourth byte is changed so that unpacking fails. The change runs before PatchTable cuts the
    // archive at the table.
    PatchTable(archive, [&archive](auto& t) { archive[GetU32(t, 256) + 3] ^= 0x5A; });
    WriteFile(dir, "damaged.arc", archive);
    ASSERT_NE(vfs::VFS::Instance().Mount(dir.Path("damaged.arc")), nullptr);
    dir.Write("ui/bad.ui", "from disk");
    vfs::FileData data;
    // The archive entry is tried first but cannot be unpacked, and the read goes on to the disk
    // file instead of failing.
    ASSERT_TRUE(vfs::VFS::Instance().ReadFile(dir.Path("ui/bad.ui"), data));
    EXPECT_EQ(std::string(data.GetText()), "from disk");
    vfs::VFS::ResetForTests();
}

TEST(DirectoryListTest, ScanMatchesWildcardsWithoutCaseAndAppends) {
    ScratchDir dir;
    dir.Write("cursors/arrow.ani", "a");
    dir.Write("cursors/HAND.ANI", "b");
    dir.Write("cursors/readme.txt", "c");
    dir.Write("cursors/.hidden.ani", "d");
    std::filesystem::create_directories(dir.Path("cursors/sub.ani"));
    util::DirectoryList list;
    list.Scan(dir.Path("cursors/*.ani"));
    std::vector<std::string> paths;
    for (int i = 0; i < list.GetCount(); ++i) {
        paths.push_back(list.GetPath(i));
    }
    std::sort(paths.begin(), paths.end());
    const std::string prefix = dir.Path("cursors") + "/";
    EXPECT_EQ(paths, (std::vector<std::string>{prefix + ".hidden.ani", prefix + "HAND.ANI",
                                               prefix + "arrow.ani", prefix + "sub.ani"}));
    for (int i = 0; i < list.GetCount(); ++i) {
        const util::DirectoryList::Entry* entry = list.GetEntry(i);
        const bool isFolder = entry->path == prefix + "sub.ani";
        const bool isHidden = entry->path == prefix + ".hidden.ani";
        EXPECT_EQ((entry->attributes & util::DirectoryList::kFolder) != 0, isFolder) << entry->path;
        // The leading dot in the name is what marks an entry as hidden.
        EXPECT_EQ((entry->attributes & util::DirectoryList::kHidden) != 0, isHidden) << entry->path;
        EXPECT_TRUE(std::regex_match(entry->date, std::regex(R"([ \d]\d:[ \d]\d:\d{4}-[ \d]\d[ \d]\d)")))
            << entry->date;
    }
    // A second scan adds to the list, 4 + 1 = 5. The path keeps the folder as it was asked for,
    // CURSORS, and the folder is still found.
    list.Scan(dir.Path("CURSORS/arr?w.*"));
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetPath(4), dir.Path("CURSORS/arrow.ani"));
    EXPECT_EQ(list.GetBaseName(4), "arrow");
    // Indexes outside 0 to 4 give an empty string.
    EXPECT_EQ(list.GetPath(5), "");
    EXPECT_EQ(list.GetBaseName(-1), "");
    list.Scan(dir.Path("cursors/*.none"));
    EXPECT_EQ(list.GetCount(), 5);
}

TEST(DirectoryListTest, EverythingPatternListsDotEntries) {
    ScratchDir dir;
    dir.Write("f/readme", "x");
    util::DirectoryList list;
    // The pattern *.* also matches names without a dot and brings in the . and .. entries.
    list.Scan(dir.Path("f/*.*"));
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) {
        names.push_back(vfs::GetFileName(list.GetPath(i)));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "readme"}));
}

} // namespace
