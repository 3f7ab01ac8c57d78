// Little-endian fields: byte order, the float bit pattern, and reads that run out of bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/vfs.h"

namespace {

TEST(ByteOrder, FieldsAreLowByteFirst) {
    const uint8_t bytes[4] = {0x78, 0x56, 0x34, 0xF2};
    EXPECT_EQ(util::GetU16(bytes), 0x5678u);
    EXPECT_EQ(util::GetU16(bytes + 2), 0xF234u);
    EXPECT_EQ(util::GetU32(bytes), 0xF2345678u);

    uint8_t out[4] = {};
    util::PutU32(out, 0xF2345678u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(bytes, bytes + 4));

    std::vector<uint8_t> appended;
    util::AppendU16(appended, 0x5678);
    util::AppendU32(appended, 0x0403F201u);
    EXPECT_EQ(appended, (std::vector<uint8_t>{0x78, 0x56, 0x01, 0xF2, 0x03, 0x04}));

    // 1.5f is 0x3FC00000; a NaN keeps its exact bits.
    util::PutF32(out, 1.5f);
    EXPECT_EQ(util::GetU32(out), 0x3FC00000u);
    EXPECT_EQ(util::GetF32(out), 1.5f);
    const uint8_t nan[4] = {0x01, 0x00, 0xC0, 0x7F};
    EXPECT_TRUE(std::isnan(util::GetF32(nan)));
    util::PutF32(out, util::GetF32(nan));
    EXPECT_EQ(util::GetU32(out), 0x7FC00001u);
}

TEST(ByteOrder, FileFieldsRoundTripAndShortReadsFail) {
    util::MemoryFile file;
    ASSERT_TRUE(file.Open("", 0));
    ASSERT_TRUE(util::WriteU32(file, 0xA1B2C3D4u));
    ASSERT_TRUE(util::WriteU32(file, 7));
    ASSERT_EQ(file.GetSize(), 8u);
    EXPECT_EQ(util::GetU32(file.GetBuffer()), 0xA1B2C3D4u);

    vfs::FileData reader;
    reader.Borrow(file.GetBuffer(), 10);
    uint32_t value = 0;
    ASSERT_TRUE(util::ReadU32(reader, value));
    EXPECT_EQ(value, 0xA1B2C3D4u);
    ASSERT_TRUE(util::ReadU32(reader, value));
    EXPECT_EQ(value, 7u);
    // Two bytes left: no field, and the value stays as it was.
    EXPECT_FALSE(util::ReadU32(reader, value));
    EXPECT_EQ(value, 7u);
}

} // namespace
