// Bipeds: the library's three file forms (Lua, binary, archive) and their damaged forms, the scan
// order, and the playing biped: timing, blending, parts across animations, sorting and flipping,
// drawing, bounds and hit tests.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "archive_writer.h"
#include "biped_tool.h"
#include "foundation/byte_order.h"
#include "foundation/vfs.h"
#include "scene/biped.h"
#include "scene/biped_library.h"
#include "scene/scene_test_support.h"

namespace {

using bones::Biped;
using bones::BipedAnimation;
using bones::BipedBone;
using bones::BipedFrame;
using bones::BipedLibrary;
using scene_test::LogCapture;

// A bone with keys (rotation degrees, x pixels, y pixels) per frame, all visible.
BipedBone Bone(const std::string& name, const std::string& image, float height, int sortLeft, int sortRight,
               const std::vector<std::array<float, 3>>& keys) {
    // Keys are stored as 16-bit fixed point: degrees times 8 and pixels times 20, so {90, 10, -5}
    // becomes 720, 200, -100. A position beyond about 1638 pixels would not fit, so keep test
    // poses small.
    BipedBone bone;
    bone.name = name;
    // The id, not the name, ties a bone to a biped's part when the animation changes, so two
    // animations that should share a part must use the same bone name.
    bone.id = util::HashName(name, true);
    bone.image = image;
    bone.height = height;
    bone.sortLeft = int16_t(sortLeft);
    bone.sortRight = int16_t(sortRight);
    for (const auto& k : keys)
        bone.frames.push_back(BipedFrame{int16_t(k[0] * 8.0f), int16_t(k[1] * 20.0f), int16_t(k[2] * 20.0f),
                                         BipedFrame::kVisible});
    return bone;
}

// Wraps bones into an animation whose frame count is that of its longest bone and whose duration
// follows from 30 frames a second. The extents are fixed numbers, not taken from the keys; the
// binary and hit tests compare against them. The bones are moved last because the loop still reads
// them.
std::unique_ptr<BipedAnimation> Animation(const std::string& name, std::vector<BipedBone> bones) {
    auto animation = std::make_unique<BipedAnimation>();
    animation->name = name;
    animation->source = "anim/" + name + ".sbp";
    for (const BipedBone& bone : bones)
        animation->frameCount = std::max(animation->frameCount, int(bone.frames.size()));
    animation->duration = float(animation->frameCount) / 30.0f;
    animation->extentMin = math::Vec2(-10.0f, -20.0f);
    animation->extentMax = math::Vec2(30.0f, 40.0f);
    animation->bones = std::move(bones);
    return animation;
}

// The name is copied first because Add is handed the pointer that owns it. A failed ASSERT leaves
// only this helper, not the calling test, which would then go on without the animation.
void AddToLibrary(std::unique_ptr<BipedAnimation> animation) {
    const std::string name = animation->name;
    ASSERT_TRUE(BipedLibrary::Instance().Add(name, animation));
}

// Shared ground for the library tests: a fresh scene, a scratch folder against which relative
// paths such as anim/walk.sbp are resolved, and a captured log. The library is not created here,
// so a test can first lay out the files that its first Instance() call will find.
class Bipeds : public testing::Test {
protected:
    void SetUp() override {
        scene_test::ResetScene();
        // These 16 by 32 pixel pictures are what the bones name as images; the drawing test
        // derives its expected quad from that size.
        for (const char* picture : {"torso", "head", "arm", "leg"})
            scene_test::AddPicture(picture, 16, 32);
    }
    // Fixture members are destroyed after TearDown, so the file system is reset while the scratch
    // folder still exists.
    void TearDown() override {
        vfs::VFS::ResetForTests();
        ui::UIManager::ResetForTests();
        Graphics::DestroyInstance();
        scene_test::ResetScene();
    }
    scene_test::ScratchDir dir;
    LogCapture log;
    // Counts loading bar steps: the tests hand its address to the loading callback as the context.
    int steps = 0;
};

// The kept part is not simply the tail: 70 characters start at index 5 and lose their last two as
// well. The limit of 63 is one less than the 64 bytes an archive entry gives to its name.
TEST_F(Bipeds, LongTextsKeepSixtyThreeCharactersFromNearTheirEnd) {
    const std::string seventy = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*";
    ASSERT_EQ(seventy.size(), 70u);
    struct Case {
        std::string text, kept;
    } cases[] = {
        {std::string(63, 'x'), std::string(63, 'x')},
        {"y" + std::string(63, 'x'), "y" + std::string(62, 'x')}, // 64: the start is held at 0
        {seventy, seventy.substr(5, 63)},                         // characters 6 to 68
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BipedLibrary::CutText(c.text), c.kept) << c.text.size();
}

TEST_F(Bipeds, LuaAnimationsReadTheirKeysAsFixedPoint) {
    dir.Write("anim/walk.sbp", R"(AnimationData = {
        { Name = "Torso", Height = 40, DefaultImg = "torso", DefaultsortL = 3,
          Frames = { { Pos = {1.55, -2}, Rot = -90 }, { Pos = {10, 20}, Rot = -400, Visible = false }, 'x', {} } },
        { Name = "Head", DefaultImg = "head", DefaultsortL = 5, DefaultsortR = -2, Frames = { { Rot = 45 } } },
        { Name = "Tail" },
        "not a bone",
    })");
    // A library from MakeEmpty starts with no entries and scans nothing, so Count() reflects just
    // what the test loads.
    auto library = BipedLibrary::MakeEmpty();
    library->LoadLuaAnimation("anim/walk.sbp");
    // The key is the file name without folder and extension, and lookup ignores case.
    const BipedAnimation* walk = library->Find("WALK");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->source, "anim/walk.sbp");
    // The entry without frames and the one that is not a table still take a place, so bone indices
    // match the positions in the script.
    ASSERT_EQ(walk->bones.size(), 4u);
    const BipedBone& torso = walk->bones[0];
    // The id is the same for Torso and TORSO, so the spelling in a script may differ in case
    // between animations.
    EXPECT_EQ(torso.id, util::HashName("TORSO"));
    EXPECT_FLOAT_EQ(torso.height, 40.0f);
    EXPECT_EQ(torso.sortLeft, 3);
    EXPECT_EQ(torso.sortRight, 3); // the left key when the right one is missing
    ASSERT_EQ(torso.frames.size(), 4u);
    // Rotations are in eighths of a degree: 270 * 8 = 2160. Positions are in twentieths of a
    // pixel: -2 * 20 = -40 below.
    EXPECT_EQ(torso.frames[0].rotation, 2160); // -90 + 360 = 270 degrees
    EXPECT_EQ(torso.frames[0].x, 31);          // 1.55 * 20 truncated
    EXPECT_EQ(torso.frames[0].y, -40);
    EXPECT_EQ(torso.frames[0].flags, BipedFrame::kVisible);
    // One full turn is added and no more, so a rotation below -360 stays negative: -40 * 8 = -320.
    EXPECT_EQ(torso.frames[1].rotation, -320); // -400 + 360 = -40 degrees
    // Visible = false clears the flag, while the first frame, which leaves Visible out, counts as
    // visible.
    EXPECT_EQ(torso.frames[1].flags, 0);
    EXPECT_EQ(torso.frames[2].flags, 0); // not a table: zero, invisible
    EXPECT_EQ(walk->bones[1].sortRight, -2);
    // The longest bone gives the frame count and duration.
    EXPECT_EQ(walk->frameCount, 4);
    EXPECT_NEAR(walk->duration, 4.0f / 30.0f, 1e-6f);
    // Extents are in whole pixels, not fixed point. The smallest x written is 1.55, yet the
    // minimum is 0, so the origin is included; the maximum comes from the invisible key at (10,
    // 20), so visibility plays no part.
    EXPECT_EQ(walk->extentMin, math::Vec2(0.0f, -2.0f));
    EXPECT_EQ(walk->extentMax, math::Vec2(10.0f, 20.0f));
    // A bone without frames is reported but does not stop the animation from being loaded.
    EXPECT_EQ(log.Count("Bone Tail in animation walk has no animations!"), 1);
    EXPECT_EQ(walk->bones[3].id, 0u);

    // Read once: the same name again is skipped without a word.
    library->LoadLuaAnimation("bganim/walk.sbp");
    // A missing file is logged and adds no entry, so the count below is still 1.
    library->LoadLuaAnimation("anim/missing.sbp");
    EXPECT_EQ(log.Count("Unable to load biped data anim/missing.sbp!"), 1);
    EXPECT_EQ(library->Count(), 1);
}

TEST_F(Bipeds, BinaryAnimationsReadBackWhatTheWriterWrote) {
    // The two bones differ in height, sort keys and signs of their keys, so a field swapped or
    // read at the wrong width would show.
    auto source = Animation("jump", {Bone("Torso", "torso", 40.5f, 1, 2, {{0, 0, 0}, {90, 10, -5}}),
                                     Bone("Head", "head", 12.25f, 2, 1, {{-45, 0, -40}, {0, 1, -41}})});
    const std::vector<uint8_t> bytes = BipedLibrary::WriteAnimation(*source);
    // The layout is a 36-byte header, then 136 bytes for a bone and 8 for each of its frames (four
    // 16-bit values): 36 + 2 * (136 + 16) = 340.
    EXPECT_EQ(bytes.size(), 36u + 2u * (136u + 2u * 8u));
    auto library = BipedLibrary::MakeEmpty();
    vfs::FileData data;
    data.Assign(bytes.data(), uint32_t(bytes.size()));
    library->LoadAnimationFile("anim/jump.bpp", data);
    const BipedAnimation* read = library->Find("jump");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->source, "anim/jump.bpp");
    EXPECT_EQ(read->frameCount, 2);
    EXPECT_NEAR(read->duration, source->duration, 0.001f);
    EXPECT_NEAR(read->extentMin.x, source->extentMin.x, 0.001f);
    EXPECT_NEAR(read->extentMax.y, source->extentMax.y, 0.001f);
    ASSERT_EQ(read->bones.size(), 2u);
    for (size_t b = 0; b < 2; ++b) {
        EXPECT_EQ(read->bones[b].id, source->bones[b].id);
        EXPECT_EQ(read->bones[b].image, source->bones[b].image);
        EXPECT_FLOAT_EQ(read->bones[b].height, source->bones[b].height);
        EXPECT_EQ(read->bones[b].sortLeft, source->bones[b].sortLeft);
        EXPECT_EQ(read->bones[b].sortRight, source->bones[b].sortRight);
        for (size_t f = 0; f < 2; ++f) {
            EXPECT_EQ(read->bones[b].frames[f].rotation, source->bones[b].frames[f].rotation);
            EXPECT_EQ(read->bones[b].frames[f].x, source->bones[b].frames[f].x);
            EXPECT_EQ(read->bones[b].frames[f].y, source->bones[b].frames[f].y);
            EXPECT_EQ(read->bones[b].frames[f].flags, source->bones[b].frames[f].flags);
        }
    }
    // The first load moved the read position. Rewinding offers a whole, valid file again, so the
    // refusal comes from the name alone: both paths reduce to jump.
    data.SetPosition(0);
    library->LoadAnimationFile("bganim/jump.bpp", data);
    EXPECT_TRUE(log.Contains("+Animation bganim/jump.bpp already exists as jump"));
}

// The damage is aimed at the header fields: magic at byte 0, version at 4, frame count at 28 and
// bone count at 32. Loading must reject the file as a whole, leaving no half-read entry behind.
TEST_F(Bipeds, DamagedBinaryAnimationsAreRefusedWithoutReadingPastTheirBytes) {
    auto good = Animation("x", {Bone("Torso", "torso", 4, 0, 0, {{0, 0, 0}, {0, 0, 0}})});
    const std::vector<uint8_t> bytes = BipedLibrary::WriteAnimation(*good);
    // Copies the good bytes and overwrites one 32-bit field, so a case differs from a valid file
    // in that field alone.
    auto withU32 = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = bytes;
        util::PutU32(b.data() + at, value);
        return b;
    };
    // The good file is 36 + 136 + 2 * 8 = 188 bytes. The frame count 0x10000000 times 8 bytes is
    // 2^31, which turns negative in a signed 32-bit product and would slip past a plain size
    // comparison. The short header ends inside the version field, so the magic alone is intact.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"magic", withU32(0, 0x62697063u), "invalid magic or version ID"},
        {"version", withU32(4, 6), "invalid magic or version ID"},
        {"short header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6),
         "invalid magic or version ID"},
        {"negative frames", withU32(28, 0xFFFFFFFFu), "is damaged"},
        {"negative bones", withU32(32, 0x80000000u), "is damaged"},
        {"bones beyond the bytes", withU32(32, 1000000), "is damaged"},
        {"frames beyond the bytes", withU32(28, 0x10000000u), "is damaged"},
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), "is damaged"},
    };
    for (const Case& c : cases) {
        auto library = BipedLibrary::MakeEmpty();
        vfs::FileData data;
        data.Assign(c.bytes.data(), uint32_t(c.bytes.size()));
        // Several cases share a message and the log runs on through the loop, so the test asks for
        // exactly one more than before.
        const int before = log.Count(c.message);
        library->LoadAnimationFile("anim/x.bpp", data);
        EXPECT_EQ(library->Count(), 0) << c.what;
        EXPECT_EQ(log.Count(c.message), before + 1) << c.what;
    }
}

TEST_F(Bipeds, ArchivesRoundTripAndDamagedOnesFallBackToTheFolders) {
    auto library = BipedLibrary::MakeEmpty();
    // Saving an empty library writes no file at all, rather than an archive with zero entries.
    library->SavePak("empty.pak");
    EXPECT_FALSE(std::filesystem::exists(dir.root / "empty.pak"));
    AddToLibrary(Animation("walk", {Bone("Torso", "torso", 40, 0, 0, {{0, 0, 0}})}));
    BipedLibrary& source = BipedLibrary::Instance();
    std::unique_ptr<BipedAnimation> run =
        Animation("run", {Bone("Leg", "leg", 30, 0, 0, {{10, 1, 2}, {20, 3, 4}})});
    source.Add("run", run);
    // SavePak does not create folders, so anim must exist first; the later call with
    // no_such_folder just logs its failure.
    std::filesystem::create_directories(dir.root / "anim");
    source.SavePak("anim/mega.pak");
    source.SavePak("no_such_folder/mega.pak");
    EXPECT_TRUE(log.Contains("unable to save Pak file no_such_folder/mega.pak"));
    // An intact archive in memory, from which the damaged copies below are made.
    const std::vector<uint8_t> pak = source.WritePak();

    // Dropping the instance makes the next Instance() call load afresh, and it now meets the
    // archive saved in anim. References taken before a reset must not be used after it.
    BipedLibrary::ResetForTests();
    BipedLibrary& loaded = BipedLibrary::Instance();
    EXPECT_TRUE(log.Contains("Loaded animations from PAK file"));
    EXPECT_EQ(loaded.Count(), 2);
    ASSERT_NE(loaded.Find("run"), nullptr);
    // The second key's 20 degrees come back as 20 * 8 = 160.
    EXPECT_EQ(loaded.Find("run")->bones[0].frames[1].rotation, 160);
    // An animation from an archive has its entry name as source, not the path of a file.
    EXPECT_EQ(loaded.Find("run")->source, "run");

    // Damaged archives: the folders are scanned instead (a Lua animation lies on disk).
    dir.Write("anim/idle.sbp", "AnimationData = { { Name = 'Torso', Frames = { {} } } }");
    // Replaces the archive on disk and starts the library again. It returns a new pointer because
    // the reset ends the instance that the previous call returned.
    auto write = [&](std::vector<uint8_t> bytes) {
        dir.WriteBytes("anim/mega.pak", bytes);
        BipedLibrary::ResetForTests();
        return &BipedLibrary::Instance();
    };
    std::vector<uint8_t> version = pak;
    // The archive header is 12 bytes: magic at 0, version at 4, entry count at 8.
    util::PutU32(version.data() + 4, 1);
    BipedLibrary* fallback = write(version);
    EXPECT_TRUE(log.Contains("Error in PAK Version #"));
    EXPECT_NE(fallback->Find("idle"), nullptr);
    // Nothing of a refused archive is kept: run exists in it but not in the folders.
    EXPECT_EQ(fallback->Find("run"), nullptr);
    std::vector<uint8_t> magic = pak;
    magic[0] = 'X';
    fallback = write(magic);
    EXPECT_TRUE(log.Contains("Error in PAK File Magic #"));
    EXPECT_NE(fallback->Find("idle"), nullptr);

    // A count beyond the entries, and a last entry that claims more bytes than are left: what is there
    // is read, nothing beyond.
    std::vector<uint8_t> cut = pak;
    // Two entries follow, whatever the count says, so reading has to stop at the end of the bytes
    // and not trust this number.
    util::PutU32(cut.data() + 8, 0xFFFFFFF0u);
    util::PutU32(cut.data() + cut.size() - 4, 0x7FFFFFFFu); // inside the last entry's frames: harmless
    BipedLibrary* partial = write(cut);
    // idle.sbp is still on disk, so exactly 2 also means that a partly readable archive does not
    // set off the folder scan.
    EXPECT_EQ(partial->Count(), 2);
    std::vector<uint8_t> oversize = pak;
    // The second entry's size field sits after the header, the first entry and the second name.
    const size_t firstSize = util::GetU32(pak.data() + 12 + 64);
    // An entry is a 64-byte name, a 4-byte size and then its data, so the second size field lies
    // at 144 + firstSize.
    const size_t secondSizeAt = 12 + 64 + 4 + firstSize + 64;
    // The second entry is still expected to load, so a size that is too large is cut down to the
    // bytes left instead of dropping the entry.
    util::PutU32(oversize.data() + secondSizeAt, 0xFFFFFFFFu);
    partial = write(oversize);
    EXPECT_EQ(partial->Count(), 2);
}

TEST_F(Bipeds, TheFolderScanReadsArchivedBinariesThenScriptsElseDiskScripts) {
    // Archived: a binary and a Lua animation of the same name in anim and bganim.
    auto walk = Animation("walk", {Bone("Torso", "torso", 40, 0, 0, {{0, 0, 0}})});
    // The same stems appear in both folders to show which duplicates are reported and which are
    // passed over silently.
    std::vector<arcpack::InputFile> files;
    files.push_back({"anim/walk.bpp", BipedLibrary::WriteAnimation(*walk)});
    files.push_back({"bganim/walk.bpp", BipedLibrary::WriteAnimation(*walk)});
    const std::string script = "AnimationData = { { Name = 'Arm', Frames = { {} } } }";
    files.push_back({"anim/wave.sbp", std::vector<uint8_t>(script.begin(), script.end())});
    files.push_back({"bganim/wave.sbp", std::vector<uint8_t>(script.begin(), script.end())});
    std::string error;
    ASSERT_TRUE(
        arcpack::WriteArchive((dir.root / "data.arc").string(), files, arcpack::Packing::kAuto, error))
        << error;
    // This script lies outside the archive, so finding it would prove that the disk had been
    // scanned.
    dir.Write("anim/disk.sbp", script);
    ASSERT_NE(vfs::VFS::Instance().Mount("data.arc"), nullptr);
    // The callback is a plain function with a context pointer, so the lambda captures nothing and
    // reaches the counter through its argument.
    ui::UIManager::Instance().loadingCallback = {[](void* counter) { ++*static_cast<int*>(counter); },
                                                 &steps};
    // The first Instance() call performs the scan. The mount and the callback must therefore be in
    // place before it.
    BipedLibrary& library = BipedLibrary::Instance();
    EXPECT_NE(library.Find("walk"), nullptr);
    EXPECT_NE(library.Find("wave"), nullptr);
    // Archived scripts were found, so the disk is not scanned.
    EXPECT_EQ(library.Find("disk"), nullptr);
    // The second walk.bpp is logged as a duplicate; the second wave.sbp leaves no such trace.
    EXPECT_EQ(log.Count("already exists as walk"), 1);
    // A step per script that ran (the second wave is skipped before it runs), none yet for the binaries
    // (fewer than ten).
    EXPECT_EQ(steps, 1);
    // Cleared because the callback holds the address of a fixture member that dies with this test.
    ui::UIManager::Instance().loadingCallback = {};
}

TEST_F(Bipeds, EveryTenthBinaryAnimationAdvancesTheLoadingBar) {
    ui::UIManager::Instance().loadingCallback = {[](void* counter) { ++*static_cast<int*>(counter); },
                                                 &steps};
    auto library = BipedLibrary::MakeEmpty();
    auto one = Animation("a", {Bone("Torso", "torso", 1, 0, 0, {{0, 0, 0}})});
    const std::vector<uint8_t> bytes = BipedLibrary::WriteAnimation(*one);
    for (int i = 0; i < 25; ++i) {
        vfs::FileData data;
        data.Assign(bytes.data(), uint32_t(bytes.size()));
        // The same bytes serve 25 times: the key comes from the path (a0 to a24), not from the
        // name the animation had when written.
        library->LoadAnimationFile("anim/a" + std::to_string(i) + ".bpp", data);
    }
    EXPECT_EQ(library->Count(), 25);
    // 25 binaries pass the tenth and the twentieth, which makes two steps; the last five add none.
    EXPECT_EQ(steps, 2);
    ui::UIManager::Instance().loadingCallback = {};
}

// ---------------------------------------------------------------------------------------------
// The playing biped

class PlayingBiped : public Bipeds {
protected:
    // Creates the library while the scratch folder is still empty. Files a test writes later are
    // not scanned, so such a test has to load them by hand.
    void SetUp() override {
        Bipeds::SetUp();
        BipedLibrary::Instance();
    }
};

TEST_F(PlayingBiped, TicksAtThirtyFramesASecondAndReportsTheWrapAndEachLoop) {
    AddToLibrary(
        Animation("walk", {Bone("Torso", "torso", 40, 0, 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}})}));
    Biped biped;
    // The callback is a plain function pointer, hence a static member; the count travels through
    // the context.
    struct Loop {
        static void Note(Biped*, const BipedAnimation* animation, void* context) {
            EXPECT_EQ(animation->name, "walk");
            ++*static_cast<int*>(context);
        }
    };
    int loops = 0;
    // Here the context comes first and the function second, the reverse of loadingCallback.
    biped.loopCallback = {&loops, &Loop::Note};
    // SetAnimation accepts a path and reduces it to the library's key, walk.
    EXPECT_TRUE(biped.SetAnimation("anim/walk.sbp", false));
    EXPECT_EQ(biped.GetFrameCount(), 4);
    EXPECT_NEAR(biped.GetDuration(), 4.0f / 30.0f, 1e-6f);
    EXPECT_TRUE(biped.Tick(0.0f));
    // Two frames' worth of time on a four-frame animation: index 2, no wrap yet, so Tick returns
    // true.
    EXPECT_TRUE(biped.Tick(2.0f / 30.0f));
    EXPECT_EQ(biped.GetFrameIndex(), 2);
    EXPECT_EQ(loops, 0);
    EXPECT_FALSE(biped.Tick(2.5f / 30.0f)); // frame 4.5 wraps to 0
    EXPECT_EQ(loops, 1);
    // Not looping: the last key is held, and the callback still fires at every multiple.
    biped.looping = false;
    // The wrap left at most half a frame on the clock, so three more frames stay below four and
    // the next one reaches it. Tick then returns false even though the biped is not looping.
    EXPECT_TRUE(biped.Tick(3.0f / 30.0f));
    EXPECT_FALSE(biped.Tick(1.0f / 30.0f));
    EXPECT_EQ(loops, 2);

    // The same name again does nothing unless forced, which restarts the time.
    EXPECT_FALSE(biped.SetAnimation("ANIM/WALK.SBP", false));
    // The refused call left the time as it was.
    EXPECT_GT(biped.GetTime(), 0.0f);
    EXPECT_TRUE(biped.SetAnimation("walk", true));
    EXPECT_EQ(biped.GetTime(), 0.0f);
    // A name the library lacks leaves the biped without animation.
    EXPECT_FALSE(biped.SetAnimation("fly", false));
    // Without an animation Tick still returns true, while Render returns false.
    EXPECT_TRUE(biped.Tick(1.0f));
    EXPECT_FALSE(biped.Render({0, 0}));
    EXPECT_EQ(biped.GetFrameCount(), 0);
    // The duration falls back to 1 rather than 0, so dividing by it stays finite.
    EXPECT_EQ(biped.GetDuration(), 1.0f);
}

TEST_F(PlayingBiped, KeysBlendPositionsLinearlyAndDirectionsAsVectors) {
    AddToLibrary(Animation("sway", {Bone("Torso", "torso", 40, 0, 0, {{0, 0, 0}, {90, 20, 40}}),
                                    Bone("Head", "head", 10, 0, 0, {{0, 0, 0}, {180, 0, 0}}),
                                    Bone("Arm", "arm", 10, 0, 0, {{45, 6, 6}})}));
    Biped biped;
    ASSERT_TRUE(biped.SetAnimation("sway", false));
    // Half a frame lies midway between key 0 and key 1, so both keys weigh one half.
    biped.Tick(0.5f / 30.0f);
    // The sort keys are all 0, and the indices below rely on equal keys leaving the parts in bone
    // order.
    const auto& parts = biped.GetParts();
    math::Vec2 p, d;
    // Half way from 0 to 90 degrees: (-0.707, -0.707) normalised; position half way.
    ASSERT_TRUE(biped.PartTransform(*parts[0], p, d));
    // A rotation gives the direction (-sin, -cos): 0 degrees is (0, -1), which is up, and 90 is
    // (-1, 0). Their mean (-0.5, -0.5) has length 0.707 and normalises to -0.707 on both axes.
    EXPECT_NEAR(d.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(d.y, -std::sqrt(0.5f), 1e-3f);
    // Positions come back as screen fractions. Halfway to 20 is 10 pixels, and 10 * 0.75 / 1024 is
    // about 0.0073; y is 20 / 768, about 0.026.
    EXPECT_NEAR(p.x, 10.0f * (768.0f / 1024.0f) / 1024.0f, 1e-6f);
    EXPECT_NEAR(p.y, 20.0f / 768.0f, 1e-6f);
    // Half a turn apart: the blend passes through (nearly) zero; normalising it never divides by zero.
    ASSERT_TRUE(biped.PartTransform(*parts[1], p, d));
    EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
    EXPECT_LE(d.Length(), 1.0001f);
    // One key, looping: frame 0 and "frame 1" are both key 0.
    ASSERT_TRUE(biped.PartTransform(*parts[2], p, d));
    // The rounded factor 0.01745 matters: with an exact pi / 180 the sine would differ by about
    // 1e-4, ten times the tolerance.
    EXPECT_NEAR(d.x, -std::sin(45.0f * 0.01745f), 1e-5f);
    // Scale and flip.
    biped.scale = 2.0f;
    biped.SetFlipped(true);
    ASSERT_TRUE(biped.PartTransform(*parts[0], p, d));
    // Scale and flip both act on the position, giving twice the value with its sign turned. The
    // direction is mirrored but not scaled, so it keeps its length.
    EXPECT_NEAR(p.x, -2.0f * 10.0f * (768.0f / 1024.0f) / 1024.0f, 1e-6f);
    EXPECT_NEAR(d.x, std::sqrt(0.5f), 1e-3f);
}

TEST_F(PlayingBiped, PartsFollowBoneIdsAcrossAnimationsAndSortByTheSideShown) {
    AddToLibrary(Animation(
        "ab", {Bone("A", "torso", 10, 2, 1, {{0, 0, 0}}), Bone("B", "head", 10, 1, 2, {{0, 0, 0}})}));
    AddToLibrary(
        Animation("ca", {Bone("C", "arm", 10, 0, 0, {{0, 0, 0}}), Bone("A", "leg", 10, 5, 5, {{0, 0, 0}})}));
    Biped biped;
    ASSERT_TRUE(biped.SetAnimation("ab", false));
    EXPECT_TRUE(biped.LoadImages()); // both of two loaded
    // A reference to the biped's own list: the flip below reorders it in place and the new order
    // shows through the same variable.
    const auto& parts = biped.GetParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->name, "B"); // left keys: B 1, A 2
    biped.SetFlipped(true);
    EXPECT_EQ(parts[0]->name, "A"); // right keys: A 1, B 2
    // Sorting moves the owning pointers, not the parts, so this raw pointer still names part A
    // after the animation changes.
    bones::BipedPart* a = parts[0].get();

    // Parts are matched by bone id: A is bone 0 in the first animation and bone 1 in this one. B
    // has no counterpart, so its part stays in the list without a bone.
    ASSERT_TRUE(biped.SetAnimation("ca", false));
    ASSERT_EQ(biped.GetParts().size(), 2u);
    // C found no free slot; A kept its part and its picture.
    EXPECT_EQ(a->bone, &BipedLibrary::Instance().Find("ca")->bones[1]);
    // The new bone names leg as its image, but a part that already has a picture is not given
    // another by SetAnimation.
    EXPECT_EQ(a->sprite.GetEntry(), ui::SpriteSet::Instance().Find("torso"));
    int withBone = 0;
    for (const auto& part : biped.GetParts())
        withBone += part->bone != nullptr;
    EXPECT_EQ(withBone, 1);
}

TEST_F(PlayingBiped, LoadingImagesNeedsThreePartsOrAllOfThem) {
    AddToLibrary(
        Animation("five", {Bone("A", "torso", 1, 0, 0, {{0, 0, 0}}), Bone("B", "head", 1, 0, 0, {{0, 0, 0}}),
                           Bone("C", "gone1.png", 1, 0, 0, {{0, 0, 0}}), Bone("D", "", 1, 0, 0, {{0, 0, 0}}),
                           Bone("E", "gone2.png", 1, 0, 0, {{0, 0, 0}})}));
    Biped biped;
    biped.SetAnimation("five", false);
    // Two of five pictures load: fewer than three, and not the full set. The earlier test with two
    // of two succeeds.
    EXPECT_FALSE(biped.LoadImages());
    AddToLibrary(
        Animation("six", {Bone("A", "torso", 1, 0, 0, {{0, 0, 0}}), Bone("B", "head", 1, 0, 0, {{0, 0, 0}}),
                          Bone("C", "arm", 1, 0, 0, {{0, 0, 0}}), Bone("D", "", 1, 0, 0, {{0, 0, 0}})}));
    // SetAnimation reuses existing parts by bone id, so without Clear the pictures and slots from
    // the first animation would carry over into this count.
    biped.Clear();
    biped.SetAnimation("six", false);
    // A, B and C load, which meets the limit of three although D names no image.
    EXPECT_TRUE(biped.LoadImages());
}

TEST_F(PlayingBiped, AnimationsAndBonesWithoutKeysPlayAsNothing) {
    dir.Write("anim/empty.sbp", "AnimationData = { { Name = 'Torso', DefaultImg = 'torso' } }");
    dir.Write("anim/half.sbp", "AnimationData = { { Name = 'Torso', DefaultImg = 'torso' }, "
                               "{ Name = 'Head', DefaultImg = 'head', Frames = { {}, {} } } }");
    BipedLibrary::Instance().LoadLuaAnimation("anim/empty.sbp");
    BipedLibrary::Instance().LoadLuaAnimation("anim/half.sbp");
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    for (const char* name : {"empty", "half"}) {
        Biped biped;
        ASSERT_TRUE(biped.SetAnimation(name, false)) << name;
        biped.LoadImages();
        EXPECT_TRUE(biped.Tick(0.5f)) << name;
        // Drops whatever was drawn before, so the count covers this Render alone.
        graphics->draws.clear();
        // Render succeeds even when nothing is drawn; it is a missing animation, not a keyless
        // one, that makes it return false.
        EXPECT_TRUE(biped.Render({0, 0}));
        // The keyless torso is never drawn; the head is.
        EXPECT_EQ(graphics->draws.size(), std::string(name) == "half" ? 1u : 0u) << name;
        math::Vec2 min, max;
        biped.GetBounds(min, max);
        // Only the empty animation is held to a null result; for half, a hit and a miss both pass.
        EXPECT_EQ(biped.HitTestBones({0.5f, 0.9f}) == nullptr || std::string(name) == "half", true);
    }
}

TEST_F(PlayingBiped, EachPartIsAQuadAlongItsBoneWithTheBipedsColourAndBlending) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    // The arm hangs straight down (180 degrees) from 40 pixels right of the biped.
    AddToLibrary(Animation("pose", {Bone("Arm", "arm", 32, 0, 0, {{180, 40, 0}}),
                                    Bone("Hidden", "head", 10, 0, 0, {{0, 0, 0}})}));
    // The helper makes every key visible, so the flag is cleared in the library's own copy. Parts
    // point at the library's bones, so the biped sees the change.
    BipedLibrary::Instance().Find("pose")->bones[1].frames[0].flags = 0;
    Biped biped;
    biped.SetAnimation("pose", false);
    biped.LoadImages();
    biped.position = math::Vec2(0.5f, 0.5f);
    biped.color = 0x80FFFFFFu;
    biped.additive = true;
    biped.trackBounds = true;
    graphics->draws.clear();
    // The argument is subtracted from the biped's position, like a camera offset in screen
    // fractions.
    ASSERT_TRUE(biped.Render(math::Vec2(0.25f, 0.0f)));
    ASSERT_EQ(graphics->draws.size(), 1u); // the invisible key draws nothing
    const scene_test::DrawRecord& draw = graphics->draws[0];
    EXPECT_EQ(draw.destBlend, uint32_t(gfx::kBlendOne));
    // The additive blend applies to the biped's draw alone; the usual mode is back in force
    // afterwards.
    EXPECT_EQ(graphics->destBlend, uint32_t(gfx::kBlendInvSrcAlpha));
    for (const gfx::Vertex& v : draw.vertices)
        EXPECT_EQ(v.color, 0x80FFFFFFu);
    // Start at (0.5 - 0.25) * 1024 + 40 = 296 pixels across, 384 down; 32 pixels (the picture's height)
    // downward; 16 pixels wide.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const gfx::Vertex& v : draw.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // The bone runs down the middle of the quad: 296 - 8 = 288 and 296 + 8 = 304 across, 384 to
    // 384 + 32 = 416 down.
    EXPECT_NEAR(minX, 288.0f, 0.5f);
    EXPECT_NEAR(maxX, 304.0f, 0.5f);
    EXPECT_NEAR(minY, 384.0f, 0.5f);
    EXPECT_NEAR(maxY, 416.0f, 0.5f);
    // The tracked bounds are screen fractions after the camera offset, so multiplying by the
    // screen size gives the drawn pixels.
    EXPECT_NEAR(biped.boundsMin.x * 1024.0f, 288.0f, 1.0f);
    EXPECT_NEAR(biped.boundsMax.y * 768.0f, 416.0f, 1.0f);
}

TEST_F(PlayingBiped, HitTestsFindThePartUnderThePoint) {
    AddToLibrary(Animation("pose", {Bone("Arm", "arm", 32, 0, 0, {{180, 40, 0}})}));
    Biped biped;
    biped.SetAnimation("pose", false);
    biped.LoadImages();
    biped.position = math::Vec2(0.5f, 0.5f);
    math::Vec2 p, d;
    ASSERT_TRUE(biped.PartTransform(*biped.GetParts()[0], p, d));
    // Polygon test: inside the quad along the bone, in bone space.
    const math::Vec2 inside = biped.position + p + d * (16.0f / 768.0f);
    // The point is 16 pixels along a 32-pixel bone, in the middle of the quad.
    EXPECT_EQ(biped.HitTest(inside, 0.0f), biped.GetParts()[0].get());
    // A shift of 0.2 is about 205 pixels, far outside a quad that reaches 8 pixels to either side
    // of its bone.
    EXPECT_EQ(biped.HitTest(inside + math::Vec2(0.2f, 0.0f), 0.0f), nullptr);
    // Bone test: near the segment and inside the animation's extents.
    EXPECT_EQ(biped.HitTestBones(biped.position + p + d * (8.0f / 768.0f)), biped.GetParts()[0].get());
    EXPECT_EQ(biped.HitTestBones(biped.position + math::Vec2(0.5f, 0.5f)), nullptr);
    math::Vec2 min, max;
    EXPECT_TRUE(biped.GetAnimationBounds(min, max));
    // These are the helper's fixed extents as screen fractions. They are relative to the biped:
    // its position of 0.5 is not added.
    EXPECT_EQ(min, math::Vec2(-10.0f / 1024.0f, -20.0f / 768.0f));
    EXPECT_TRUE(biped.GetBounds(min, max));
    // GetBounds is relative to the biped too, so p is compared without the position; the box must
    // span the bone from start to end.
    EXPECT_LE(min.y, p.y);
    EXPECT_GE(max.y, (p + d * (32.0f / 768.0f)).y);
}

} // namespace

namespace {

// The animation tool: scripts in, one binary file each and the archive out, read back by the library.
TEST_F(Bipeds, TheToolWritesBinaryFilesAndAnArchiveTheLibraryReads) {
    dir.Write("src/walk.sbp",
              "AnimationData = { { Name = 'Torso', DefaultImg = 'torso', Frames = { { Rot = 10 }, {} } } }");
    dir.Write("src/wave.sbp",
              "AnimationData = { { Name = 'Arm', Height = 12, Frames = { { Pos = { 1, 2 } } } } }");
    // Not part of the first build; it is there for the failing one further down.
    dir.Write("src/broken.sbp", "AnimationData = ");
    std::string error;
    ASSERT_TRUE(bipedtool::Build({"src/walk.sbp", "src/wave.sbp"}, (dir.root / "out").string(), error))
        << error;
    for (const char* file : {"walk.bpp", "wave.bpp", "mega.pak"})
        EXPECT_TRUE(std::filesystem::exists(dir.root / "out" / file)) << file;
    // No temporary file may remain beside the finished archive.
    EXPECT_FALSE(std::filesystem::exists(dir.root / "out" / "mega.pak.tmp"));
    auto library = BipedLibrary::MakeEmpty();
    ASSERT_TRUE(library->LoadPak("out/mega.pak"));
    ASSERT_EQ(library->Count(), 2);
    const BipedAnimation* walk = library->Find("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->bones[0].id, util::HashName("TORSO"));
    // The tool applies the same fixed point as the library: 10 * 8 = 80 for the rotation, 2 * 20 =
    // 40 for y.
    EXPECT_EQ(walk->bones[0].frames[0].rotation, 80);
    EXPECT_EQ(library->Find("wave")->bones[0].frames[0].y, 40);

    // One unreadable script fails the whole build, and the error names it.
    EXPECT_FALSE(bipedtool::Build({"src/walk.sbp", "src/broken.sbp"}, (dir.root / "bad").string(), error));
    EXPECT_NE(error.find("src/broken.sbp"), std::string::npos);
    // Both paths would yield walk.bpp. There is no other/walk.sbp on disk, so the message shows
    // that the name is checked before the file is opened.
    EXPECT_FALSE(bipedtool::Build({"src/walk.sbp", "other/walk.sbp"}, (dir.root / "bad").string(), error));
    EXPECT_NE(error.find("already read"), std::string::npos);
    // Neither failed build leaves an archive, although walk.sbp itself was fine both times.
    EXPECT_FALSE(std::filesystem::exists(dir.root / "bad" / "mega.pak"));
}

} // namespace
