// The tutorial block at the end of the save file: written byte for byte, read back, and damaged blocks
// refused without reading past the field.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/vfs.h"
#include "hom/data/hom_tutorial_progress.h"

namespace {

// Checks that a tutorial step name survives the trip through its 258-byte block. Written and Read
// share the one string behind hom::SavedTutorialStep(): Written sets it and serialises it, Read
// overwrites it before parsing, so a test has to collect its bytes before it reads them back. The
// fixture clears that string after each test so that no step leaks into the next. The damage tests
// start from a well-formed block, patch or shorten it, and compare the result, the step and the
// read position.
std::vector<uint8_t> Written(const std::string& step) {
    hom::SavedTutorialStep() = step;
    util::MemoryFile file;
    file.Open("memory", 0);
    EXPECT_TRUE(hom::WriteTutorialProgress(file));
    return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

// Reads the bytes with the saved step set to "before"; the result and the step afterwards.
struct ReadResult {
    bool ok;
    std::string step;
    uint32_t position;
};
ReadResult Read(const std::vector<uint8_t>& bytes) {
    // A value no test writes, so finding it afterwards shows that the reader stored nothing.
    hom::SavedTutorialStep() = "before";
    vfs::FileData data;
    data.Assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const bool ok = hom::ReadTutorialProgress(data);
    return {ok, hom::SavedTutorialStep(), data.GetPosition()};
}

class TutorialBlock : public ::testing::Test {
protected:
    void TearDown() override { hom::SavedTutorialStep().clear(); }
};

TEST_F(TutorialBlock, TheBlockIsMagicNameFieldAndEndMarker) {
    const std::vector<uint8_t> bytes = Written("intro");
    // 4 bytes of magic, 250 of name field and 4 of end marker, whatever the length of the name.
    ASSERT_EQ(bytes.size(), 258u);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)),
              (std::vector<uint8_t>{0x01, 0x47, 0x4D, 0x48}));
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 9), "intro");
    // The name ends at 4 + 5 = 9 and the field at 4 + 250 = 254; the rest must be zero filled.
    for (size_t i = 9; i < 254; ++i)
        ASSERT_EQ(bytes[i], 0) << "offset " << i;
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 254, bytes.end())),
              (std::vector<uint8_t>{0x01, 0x43, 0x4F, 0x45}));

    const ReadResult back = Read(bytes);
    EXPECT_TRUE(back.ok);
    EXPECT_EQ(back.step, "intro");
    EXPECT_EQ(back.position, 258u);
}

struct NameCase {
    size_t length;
    size_t readBack;
};

class TutorialBlockNames : public TutorialBlock, public ::testing::WithParamInterface<NameCase> {};

TEST_P(TutorialBlockNames, NamesUpTo249BytesComeBackWholeAndLongerOnesAreCut) {
    const std::string name(GetParam().length, 'n');
    const std::vector<uint8_t> bytes = Written(name);
    ASSERT_EQ(bytes.size(), 258u);
    // For 250 letters readBack is 249, so this is offset 253, the last byte of the field: the
    // final letter gives way to the zero.
    EXPECT_EQ(bytes[4 + GetParam().readBack], 0) << "always zero-terminated inside the field";
    const ReadResult back = Read(bytes);
    EXPECT_TRUE(back.ok);
    EXPECT_EQ(back.step, name.substr(0, GetParam().readBack));
}

INSTANTIATE_TEST_SUITE_P(Lengths, TutorialBlockNames,
                         ::testing::Values(NameCase{0, 0}, NameCase{249, 249}, NameCase{250, 249},
                                           NameCase{4000, 249}));

TEST_F(TutorialBlock, DamagedBlocksReadAsFailed) {
    const std::vector<uint8_t> good = Written("step_two");

    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[0] = 0x02;
    ReadResult result = Read(wrongMagic);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.step, "before") << "nothing taken over";
    EXPECT_EQ(result.position, 4u);

    std::vector<uint8_t> wrongEnd = good;
    wrongEnd[257] = 0x46;
    result = Read(wrongEnd);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.step, "step_two") << "the name is read before the end marker";

    // Cuts on both sides of each boundary: 4 is the magic alone, 253 lacks one byte of the field,
    // 254 has the whole field but no end marker. From 254 on the step is left unchecked, since the
    // name comes before the marker that fails.
    for (size_t size : {0u, 3u, 4u, 100u, 253u, 254u, 257u}) {
        result = Read(std::vector<uint8_t>(good.begin(), good.begin() + long(size)));
        EXPECT_FALSE(result.ok) << size;
        EXPECT_LE(result.position, size) << size;
        if (size < 254) {
            EXPECT_EQ(result.step, "before") << size;
        }
    }
}

TEST_F(TutorialBlock, AFieldWithoutAZeroByteGivesItsOwnBytesAndNoMore) {
    std::vector<uint8_t> bytes = Written("x");
    for (size_t i = 4; i < 254; ++i)
        bytes[i] = 'z';
    // Without a bound the name would run on through the end marker up to this zero.
    bytes.push_back(0);
    const ReadResult result = Read(bytes);
    EXPECT_TRUE(result.ok);
    // One byte more than the writer ever stores: the reader takes a full field as it stands.
    EXPECT_EQ(result.step, std::string(250, 'z'));
    // The zero added at offset 258 stays unread.
    EXPECT_EQ(result.position, 258u);
}

} // namespace
