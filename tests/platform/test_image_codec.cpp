// Image decoding from memory: pixels, reported formats, and damaged files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "platform/gpu/dds_reader.h"
#include "platform/gpu/gfxdev.h"
#include "platform/gpu/image_codec.h"
#include "platform/image_test_files.h"

namespace {

using namespace imagetest;
using gfxdev::DecodedImage;

// Every pixel has its own alpha and colour, so swapped rows, columns or channels show up in a
// comparison. Alphas of 1 and 2 under a full colour would also expose premultiplying, which would
// crush 0xFF to 1 or 2.
const std::vector<uint32_t> kArgb2x2 = {0xFF102030, 0x80FF0000, 0x0100FF00, 0x020000FF};

// The result is checked with EXPECT, so a wrong outcome is recorded and the caller still goes on
// with whatever the image holds.
DecodedImage Decode(const Bytes& file, bool expectOk = true) {
    DecodedImage image;
    std::string error;
    EXPECT_EQ(gfxdev::DecodeImage(file.data(), file.size(), image, error), expectOk) << error;
    // A refusal has to come with a message; the failure cases that go through here check both at
    // once.
    if (!expectOk) {
        EXPECT_FALSE(error.empty());
    }
    return image;
}

TEST(ImageCodec, PngPixelsAndAlphaFormat) {
    DecodedImage rgba = Decode(PngArgb(2, 2, kArgb2x2));
    EXPECT_EQ(rgba.width, 2u);
    EXPECT_EQ(rgba.height, 2u);
    EXPECT_EQ(rgba.format, gfxdev::kFmtA8R8G8B8);
    // ASSERT rather than EXPECT, because the next line indexes the face.
    ASSERT_EQ(rgba.faces.size(), 1u);
    EXPECT_EQ(rgba.faces[0], kArgb2x2);

    // Bytes run blue, green, red: 0x30, 0x20, 0x10 must come out as 0xFF102030, and the last pixel
    // 1, 2, 3 as 0xFF030201. With no alpha in the file, the top byte is filled with 0xFF.
    const uint8_t bgr[] = {0x30, 0x20, 0x10, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};
    DecodedImage rgb = Decode(Png(2, 2, PNG_FORMAT_BGR, bgr));
    EXPECT_EQ(rgb.format, gfxdev::kFmtX8R8G8B8);
    EXPECT_EQ(rgb.faces[0], (std::vector<uint32_t>{0xFF102030, 0xFFFF0000, 0xFFFFFFFF, 0xFF030201}));

    const uint8_t grey[] = {0, 128, 255, 7};
    DecodedImage g = Decode(Png(2, 2, PNG_FORMAT_GRAY, grey));
    EXPECT_EQ(g.format, gfxdev::kFmtX8R8G8B8);
    EXPECT_EQ(g.faces[0], (std::vector<uint32_t>{0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF070707}));

    // A palette with transparency counts as a picture with alpha.
    const uint8_t index[] = {0, 1, 1, 0};
    // Four bytes an entry, red first: entry 0 is fully clear and entry 1 opaque. The indices 0, 1,
    // 1, 0 put the opaque one at pixel 1.
    const uint8_t colormap[] = {0x11, 0x22, 0x33, 0x00, 0x44, 0x55, 0x66, 0xFF};
    DecodedImage pal = Decode(Png(2, 2, PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, index, colormap, 2));
    EXPECT_EQ(pal.format, gfxdev::kFmtA8R8G8B8);
    EXPECT_EQ(pal.faces[0][1], 0xFF445566u);
    // Just the alpha of the clear pixel is compared, so the colour stored beneath it is left open.
    EXPECT_EQ(pal.faces[0][0] >> 24, 0u);
}

TEST(ImageCodec, JpegHasNoAlpha) {
    std::vector<uint8_t> rgb(16 * 8 * 3);
    // One flat colour over the whole picture, so block edges and chroma subsampling cannot disturb
    // it and one pixel can stand for the rest.
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 200;
        rgb[i + 1] = 100;
        rgb[i + 2] = 50;
    }
    DecodedImage image = Decode(Jpeg(16, 8, rgb));
    EXPECT_EQ(image.width, 16u);
    EXPECT_EQ(image.height, 8u);
    EXPECT_EQ(image.format, gfxdev::kFmtX8R8G8B8);
    const uint32_t p = image.faces[0][5];
    EXPECT_EQ(p >> 24, 0xFFu);
    // JPEG is lossy even for a flat colour, through the colour conversion and quantising, so each
    // channel may be off by up to 3. Alpha is made by the decoder and must be exact.
    EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 3);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 100, 3);
    EXPECT_NEAR(int(p & 0xFF), 50, 3);
}

TEST(ImageCodec, BmpAndTga) {
    // Three pixels take 9 bytes, which BMP pads to 12 a row; a decoder that missed the padding
    // would shift the second row. BMP rows are normally stored bottom first, yet the expected
    // pixels start with the top row.
    DecodedImage bmp = Decode(Bmp24(3, 2, {0x010203, 0x040506, 0x070809, 0xFF0000, 0x00FF00, 0x0000FF}));
    EXPECT_EQ(bmp.format, gfxdev::kFmtX8R8G8B8);
    EXPECT_EQ(bmp.faces[0], (std::vector<uint32_t>{0xFF010203, 0xFF040506, 0xFF070809, 0xFFFF0000, 0xFF00FF00,
                                                   0xFF0000FF}));
    DecodedImage tga = Decode(Tga32(2, 2, kArgb2x2));
    EXPECT_EQ(tga.format, gfxdev::kFmtA8R8G8B8);
    EXPECT_EQ(tga.faces[0], kArgb2x2);
}

TEST(ImageCodec, MoreSourceLayoutsAndTheFormatTheyReport) {
    // Grey with alpha counts as a picture with alpha.
    const uint8_t greyAlpha[] = {0x40, 0x00, 0xC0, 0xFF};
    DecodedImage ga = Decode(Png(2, 1, PNG_FORMAT_GA, greyAlpha));
    EXPECT_EQ(ga.format, gfxdev::kFmtA8R8G8B8);
    EXPECT_EQ(ga.faces[0], (std::vector<uint32_t>{0x00404040, 0xFFC0C0C0}));

    // 16 bits a channel are cut to their high byte, with no gamma applied (the file says gamma 1.0).
    const uint16_t deep[] = {0x1234, 0xABCD, 0xFFFF, 0xFFFF, 0x0000, 0x00FF, 0x7F00, 0xFFFF};
    // Red 0x1234 gives 0x12 and green 0xABCD gives 0xAB. In the second pixel green 0x00FF must
    // give 0x00: rounding would make it 0x01.
    DecodedImage d16 = Decode(Png(2, 1, PNG_FORMAT_LINEAR_RGB_ALPHA, deep));
    EXPECT_EQ(d16.format, gfxdev::kFmtA8R8G8B8);
    EXPECT_EQ(d16.faces[0], (std::vector<uint32_t>{0xFF12ABFF, 0xFF00007F}));

    // Run-length TGA: a run of three, then one literal pixel; bottom-left origin flips the rows.
    Bytes rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Width, then height, low byte first, followed by the 32 bits a pixel and the descriptor. Its
    // 0x08 means eight alpha bits, with the top-left origin bit left clear.
    Put16(rle, 2);
    Put16(rle, 2);
    rle.push_back(32);
    rle.push_back(0x08);
    // The high bit marks a run and the low seven bits hold its length less one, so 0x82 repeats
    // the next pixel three times. The 0x00 further down is a literal packet of one pixel.
    rle.push_back(0x82);
    Put32(rle, 0x80112233);
    rle.push_back(0x00);
    Put32(rle, 0xFF445566);
    DecodedImage tga = Decode(rle);
    EXPECT_EQ(tga.format, gfxdev::kFmtA8R8G8B8);
    // The run crosses a row end: two of its pixels fill the bottom row, and the third starts the
    // top row ahead of the literal pixel. Runs must therefore not be cut off at the width.
    EXPECT_EQ(tga.faces[0], (std::vector<uint32_t>{0x80112233, 0xFF445566, 0x80112233, 0x80112233}));

    // 32-bit BMP keeps its alpha.
    Bytes bmp = {'B', 'M'};
    // The 54 bytes are a 14-byte file header and a 40-byte info header; two pixels of four bytes
    // follow. The same 54 is written again below as the offset of the pixels.
    Put32(bmp, 54 + 8);
    Put32(bmp, 0);
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, 2);
    Put32(bmp, 1);
    Put16(bmp, 1);
    Put16(bmp, 32);
    // Six zero fields complete the 40-byte header; the first is the compression, where zero means
    // plain pixels.
    for (int i = 0; i < 6; ++i)
        Put32(bmp, 0);
    Put32(bmp, 0x10203040);
    Put32(bmp, 0xFF000000);
    DecodedImage b32 = Decode(bmp);
    EXPECT_EQ(b32.format, gfxdev::kFmtA8R8G8B8);
    EXPECT_EQ(b32.faces[0], (std::vector<uint32_t>{0x10203040, 0xFF000000}));
}

TEST(ImageCodec, DdsPlainFormatsAndCubeMaps) {
    DecodedImage argb = Decode(DdsArgb(2, 2, kArgb2x2));
    EXPECT_EQ(argb.format, gfxdev::kFmtA8R8G8B8);
    EXPECT_FALSE(argb.cube);
    EXPECT_EQ(argb.faces[0], kArgb2x2);

    // The masks give red five bits, green six and blue five. A full five-bit field has to widen to
    // 0xFF, where a bare shift would give 0xF8.
    Bytes r565 = DdsHeader(2, 1, 1, 0x40, 0, 16, 0xF800, 0x7E0, 0x1F, 0);
    Put16(r565, 0xF800);
    Put16(r565, 0x001F);
    DecodedImage rgb16 = Decode(r565);
    EXPECT_EQ(rgb16.format, gfxdev::kFmtR5G6B5);
    EXPECT_EQ(rgb16.faces[0], (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));

    // A single eight-bit channel: its value is spread over red, green and blue, and alpha is set
    // to 0xFF.
    Bytes l8 = DdsHeader(2, 1, 1, 0x20000, 0, 8, 0xFF, 0, 0, 0);
    l8.push_back(0x40);
    l8.push_back(0xFF);
    DecodedImage lum = Decode(l8);
    EXPECT_EQ(lum.format, gfxdev::kFmtL8);
    EXPECT_EQ(lum.faces[0], (std::vector<uint32_t>{0xFF404040, 0xFFFFFFFF}));

    DecodedImage cube = Decode(DdsArgb(2, 2, kArgb2x2, true));
    EXPECT_TRUE(cube.cube);
    ASSERT_EQ(cube.faces.size(), 6u);
    // Face 5 is expected to start with 0xFF102030 + 5 = 0xFF102035, so a decoder that returned the
    // first face six times would be caught.
    EXPECT_EQ(cube.faces[5][0], kArgb2x2[0] + 5);

    // A mip chain is checked and skipped.
    Bytes mips = DdsHeader(2, 2, 2, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    // Five pixels are exactly the two levels: four for 2 x 2 and one for 1 x 1.
    for (int i = 0; i < 5; ++i)
        Put32(mips, 0xFFFFFFFF);
    EXPECT_EQ(Decode(mips).width, 2u);
}

TEST(ImageCodec, DxtBlocks) {
    // DXT1: colour 0 red, colour 1 blue, c0 > c1: four opaque colours; indices 0,1,2,3 on row 0.
    const uint8_t dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
    // A block is 4 x 4 pixels, written row by row, so px[4] starts the second row.
    uint32_t px[16];
    gfxdev::DecodeDxtBlock(gfxdev::kFmtDxt1, dxt1, px);
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[1], 0xFF0000FFu);
    // Index 2 is two thirds colour 0 and one third colour 1: red 2 * 255 / 3 = 0xAA, blue 255 / 3
    // = 0x55. Index 3 is the reverse.
    EXPECT_EQ(px[2], 0xFFAA0055u);
    EXPECT_EQ(px[3], 0xFF5500AAu);
    EXPECT_EQ(px[4], 0xFFFF0000u);
    // c0 <= c1: index 3 is transparent black.
    const uint8_t dxt1t[8] = {0x1F, 0x00, 0x00, 0xF8, 0xC0, 0, 0, 0};
    // The index byte 0xC0 has its two top bits set, and pixels are read from the low bits up, so
    // pixel 3 gets index 3 and pixels 0 to 2 get index 0, which is blue here.
    gfxdev::DecodeDxtBlock(gfxdev::kFmtDxt1, dxt1t, px);
    EXPECT_EQ(px[3], 0u);
    EXPECT_EQ(px[0], 0xFF0000FFu);
    // DXT5: alpha 255 and 0 interpolated in eight steps; index 1 (0) on pixel 0, index 0 (255) elsewhere.
    uint8_t dxt5[16] = {255, 0, 1, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    gfxdev::DecodeDxtBlock(gfxdev::kFmtDxt5, dxt5, px);
    EXPECT_EQ(px[0], 0x00FF0000u);
    EXPECT_EQ(px[1], 0xFFFF0000u);
    dxt5[2] = 2; // index 2: (6 * 255 + 0) / 7
    gfxdev::DecodeDxtBlock(gfxdev::kFmtDxt5, dxt5, px);
    // 1530 / 7 is 218.57, so the division has to cut, not round.
    EXPECT_EQ(px[0] >> 24, 218u);
    // DXT3: explicit 4-bit alpha.
    uint8_t dxt3[16] = {0x1F, 0xF0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    // The low half of each byte comes first: 0x1F, 0xF0 gives alphas F, 1, 0, F. Four bits widen
    // by repeating, so 1 becomes 0x11.
    gfxdev::DecodeDxtBlock(gfxdev::kFmtDxt3, dxt3, px);
    EXPECT_EQ(px[0] >> 24, 0xFFu);
    EXPECT_EQ(px[1] >> 24, 0x11u);
    EXPECT_EQ(px[3] >> 24, 0xFFu);

    // A 6 x 5 DXT1 file has 2 x 2 blocks; the picture is cut to its size.
    Bytes file = DdsHeader(6, 5, 1, 0x4, FourCC("DXT1"), 0, 0, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        file.insert(file.end(), dxt1, dxt1 + 8);
    DecodedImage image = Decode(file);
    EXPECT_EQ(image.format, gfxdev::kFmtDxt1);
    // Four blocks decode to 8 x 8 pixels, of which 6 x 5 = 30 are kept. Pixel 4 of the first row
    // comes from the second block, at its index 0.
    EXPECT_EQ(image.faces[0].size(), 30u);
    EXPECT_EQ(image.faces[0][2], 0xFFAA0055u);
    EXPECT_EQ(image.faces[0][4], 0xFFFF0000u);
    // Sizes round up to whole blocks: 2 x 2 blocks of 8 bytes make 32, and a single DXT5 pixel
    // still takes a full 16-byte block.
    EXPECT_EQ(gfxdev::LevelByteSize(gfxdev::kFmtDxt1, 6, 5), 32u);
    EXPECT_EQ(gfxdev::LevelByteSize(gfxdev::kFmtDxt5, 1, 1), 16u);
}

TEST(ImageCodec, DamagedFilesFailWithAReason) {
    const Bytes argbDds = DdsArgb(2, 2, kArgb2x2);
    // A 2 x 2 picture has just two levels, 2 x 2 and 1 x 1, so a count of three is impossible. The
    // 64 added bytes are more than three levels could need, which rules out shortness as the
    // reason.
    Bytes badMips = DdsHeader(2, 2, 3, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    badMips.resize(badMips.size() + 64);
    Bytes huge = DdsHeader(100000, 4, 1, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    Bytes unknownFourCC = DdsHeader(4, 4, 1, 0x4, FourCC("ATI2"), 0, 0, 0, 0, 0);
    unknownFourCC.resize(unknownFourCC.size() + 16);
    Bytes oddMasks = DdsHeader(1, 1, 1, 0x40, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    // The 48 bytes are exactly six faces of two pixels, so only the shape is wrong: cube faces
    // must be square.
    Bytes cubeNotSquare = DdsHeader(2, 1, 1, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, true);
    cubeNotSquare.resize(cubeNotSquare.size() + 48);
    Bytes hugePng = PngArgb(2, 2, kArgb2x2);
    hugePng[16] = 0x7F; // width field of the header chunk (the checksum no longer matches either)
    Bytes garbage(64, 0x5A);
    int which = 0;
    for (const Bytes& bad : {badMips, huge, unknownFourCC, oddMasks, cubeNotSquare, hugePng, garbage}) {
        // The trace number is the position in the list above, so its order tells which file a
        // failure belongs to.
        SCOPED_TRACE(which++);
        Decode(bad, false);
    }

    // Every cut of every kind of file fails cleanly: no picture padded out with invented pixels.
    std::vector<uint8_t> rgb(8 * 8 * 3, 77);
    const Bytes files[] = {PngArgb(2, 2, kArgb2x2), Jpeg(8, 8, rgb), Bmp24(2, 2, {1, 2, 3, 4}),
                           Tga32(2, 2, kArgb2x2),   argbDds,         DdsArgb(2, 2, kArgb2x2, true)};
    for (const Bytes& file : files) {
        // The whole file must decode first; otherwise the failing cuts would prove nothing.
        Decode(file);
        // Cuts run from an empty file to one that lacks only its last byte.
        for (size_t cut = 0; cut < file.size(); ++cut) {
            Bytes part(file.begin(), file.begin() + long(cut));
            DecodedImage image;
            std::string error;
            EXPECT_FALSE(gfxdev::DecodeImage(part.data(), part.size(), image, error))
                << "kind " << int(gfxdev::SniffImage(file.data(), file.size())) << " cut at " << cut;
        }
    }

    // A tiny file claiming a huge picture is refused before the picture's memory is taken.
    Bytes tga = Tga32(2, 2, kArgb2x2);
    // These bytes are the width and height, low byte first: 0x1F1F is 7967 each way, about 254
    // million bytes of pixels claimed by a file of four.
    tga[12] = tga[13] = tga[14] = tga[15] = 0x1F;
    Decode(tga, false);
    Bytes bigPng = PngArgb(2, 2, kArgb2x2);
    bigPng[18] = bigPng[22] = 0x1F; // 7938 x 7938, with the header's checksum made good again
    // A PNG chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. It is stored at offset 29, high byte first.
    const uint32_t crc = uint32_t(crc32(0, bigPng.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        bigPng[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(gfxdev::DecodeImage(bigPng.data(), bigPng.size(), image, error));
    // The wording matters: a checksum error would also make the decoder fail, so the message shows
    // that the size test was the one that refused.
    EXPECT_NE(error.find("too small"), std::string::npos) << error;
}

// The texture's top level, row by row.
std::vector<uint32_t> TexturePixels(gfxdev::Texture& texture) {
    const gfxdev::SurfaceDesc& d = texture.Desc();
    gfxdev::LockedRect locked;
    // A failed lock gives an empty list, which cannot equal a real picture, so the comparison in
    // the caller fails.
    if (texture.LockRect(0, locked, nullptr, gfxdev::kLockReadOnly) != gfxdev::kOk)
        return {};
    std::vector<uint32_t> pixels(size_t(d.width) * d.height);
    // Copied row by row because the pitch may be larger than the width in bytes. Four bytes a
    // pixel are assumed, so this suits 32-bit formats only.
    for (uint32_t y = 0; y < d.height; ++y)
        std::memcpy(pixels.data() + size_t(y) * d.width,
                    static_cast<const uint8_t*>(locked.bits) + size_t(y) * locked.pitch, size_t(d.width) * 4);
    texture.UnlockRect(0);
    return pixels;
}

// A JPEG or PNG at its own size is decoded a strip of rows at a time straight into its texture (an
// interlaced PNG whole): the texture must hold exactly what the whole-picture decoder gives, whatever the
// size against the strips.
TEST(ImageCodec, PicturesDecodedStraightIntoTheirTextureMatchTheDecoder) {
    auto driver = gfxdev::Driver::CreateRecording();
    std::unique_ptr<gfxdev::Device> dev;
    gfxdev::PresentParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 32;
    ASSERT_EQ(driver->CreateDevice(0, gfxdev::kDevHal, nullptr, gfxdev::kCreateHardwareVertexProcessing,
                                   params, dev),
              gfxdev::kOk);
    enum Kind { kJpeg, kPng, kPngOpaque, kPngInterlaced, kPngGrey, kPngPalette };
    struct Case {
        Kind kind;
        uint32_t w, h;
    };
    // 3000 pixels wide: five rows to a PNG strip, so the last strip is short.
    for (const Case c : {Case{kJpeg, 1, 1}, Case{kJpeg, 37, 23}, Case{kJpeg, 9, 131}, Case{kJpeg, 3, 16},
                         Case{kJpeg, 5, 17}, Case{kPng, 1, 1}, Case{kPng, 37, 23}, Case{kPng, 9, 131},
                         Case{kPng, 3000, 13}, Case{kPngOpaque, 20, 70}, Case{kPngInterlaced, 37, 23},
                         Case{kPngGrey, 33, 40}, Case{kPngPalette, 33, 40}}) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + ": " + std::to_string(c.w) + "x" + std::to_string(c.h));
        // One buffer serves the JPEG, the opaque PNG and the grey PNG; the grey one reads just its
        // first w * h bytes.
        std::vector<uint8_t> rgb(size_t(c.w) * c.h * 3);
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = uint8_t(i * 37 + i / 3 * 11);
        // The multiplier scatters the low 32 bits, so neighbouring pixels differ in alpha as well
        // as colour: pixel 0 is 0 and pixel 1 is 0x9E3779B1.
        std::vector<uint32_t> argb(size_t(c.w) * c.h);
        for (size_t i = 0; i < argb.size(); ++i)
            argb[i] = uint32_t(i * 2654435761u) & (c.kind == kPngOpaque ? 0x00FFFFFFu : 0xFFFFFFFFu);
        // A palette of four colours, one of them clear: the picture has alpha.
        std::vector<uint8_t> index(argb.size());
        // The palette pictures are 33 wide, so each row starts one index further on than the row
        // above, and a repeated or skipped row would show.
        for (size_t i = 0; i < index.size(); ++i)
            index[i] = uint8_t(i % 4);
        const uint8_t colormap[] = {0x11, 0x22, 0x33, 0x00, 0x44, 0x55, 0x66, 0xFF,
                                    0x77, 0x88, 0x99, 0xFF, 0xAA, 0xBB, 0xCC, 0x80};
        Bytes file;
        switch (c.kind) {
        case kJpeg:
            file = Jpeg(c.w, c.h, rgb, 90);
            break;
        case kPng:
            file = PngArgb(c.w, c.h, argb);
            break;
        case kPngOpaque:
            file = Png(c.w, c.h, PNG_FORMAT_BGR, rgb.data());
            break;
        case kPngInterlaced:
            file = PngArgbInterlaced(c.w, c.h, argb);
            break;
        case kPngGrey:
            file = Png(c.w, c.h, PNG_FORMAT_GRAY, rgb.data());
            break;
        case kPngPalette:
            file = Png(c.w, c.h, PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, index.data(), colormap, 4);
            break;
        }
        ASSERT_FALSE(file.empty());
        // The expected pixels come from the decoder itself, so even a JPEG can be compared
        // exactly, without a tolerance.
        const DecodedImage decoded = Decode(file);

        std::unique_ptr<gfxdev::Texture> texture;
        gfxdev::ImageInfo info;
        ASSERT_EQ(gfxdev::CreateTextureFromFileInMemoryEx(dev.get(), file.data(), uint32_t(file.size()), 0, 0,
                                                          gfxdev::kPoolManaged, &info, texture),
                  gfxdev::kOk);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(info.width, c.w);
        EXPECT_EQ(info.height, c.h);
        EXPECT_EQ(info.format, decoded.format);
        EXPECT_EQ(texture->Desc().format, decoded.format);
        // Comparing whole lists checks the size too: a texture widened from 37 to 64 would give a
        // longer list.
        EXPECT_EQ(TexturePixels(*texture), decoded.faces[0]);
    }
}

// A file that ends early leaves no texture behind; nor does a texture that cannot be made.
TEST(ImageCodec, APictureThatCannotBeReadOrStoredLeavesNoTexture) {
    auto driver = gfxdev::Driver::CreateRecording();
    std::unique_ptr<gfxdev::Device> dev;
    gfxdev::PresentParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 32;
    ASSERT_EQ(driver->CreateDevice(0, gfxdev::kDevHal, nullptr, gfxdev::kCreateHardwareVertexProcessing,
                                   params, dev),
              gfxdev::kOk);
    // Flat colours are enough here, since no pixel is ever compared.
    std::vector<uint8_t> rgb(40 * 40 * 3, 99);
    std::vector<uint32_t> argb(40 * 40, 0x80C0FFEEu);
    for (const Bytes& file : {Jpeg(40, 40, rgb), PngArgb(40, 40, argb), PngArgbInterlaced(40, 40, argb)}) {
        SCOPED_TRACE(int(gfxdev::SniffImage(file.data(), file.size())));
        // Cut in the middle of the pixels, and (a PNG) after the last row, in its closing chunk.
        for (const size_t keep : {file.size() * 2 / 3, file.size() - 6}) {
            // Six bytes off the end takes a PNG's last checksum and half of the closing chunk's
            // name. A JPEG loses its two-byte end marker and the four bytes before it.
            const Bytes cut(file.begin(), file.begin() + long(keep));
            std::unique_ptr<gfxdev::Texture> texture;
            // Damaged data is reported as an invalid call, which keeps it apart from the device's
            // own refusal below.
            EXPECT_EQ(gfxdev::CreateTextureFromFileInMemoryEx(dev.get(), cut.data(), uint32_t(cut.size()), 0,
                                                              0, gfxdev::kPoolManaged, nullptr, texture),
                      gfxdev::kErrInvalidCall)
                << "kept " << keep << " of " << file.size();
            EXPECT_EQ(texture, nullptr);
        }
        std::unique_ptr<gfxdev::Texture> texture;
        // The file is whole this time and the device is told to refuse the next texture, so its
        // out-of-memory code must reach the caller unchanged.
        dev->FailNext(gfxdev::FailOp::CreateTexture);
        EXPECT_EQ(gfxdev::CreateTextureFromFileInMemoryEx(dev.get(), file.data(), uint32_t(file.size()), 0, 0,
                                                          gfxdev::kPoolManaged, nullptr, texture),
                  gfxdev::kErrOutOfVideoMemory);
        EXPECT_EQ(texture, nullptr);
    }
}

} // namespace
