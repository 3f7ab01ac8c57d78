// fuzz-libs: platform_gpu
// The image decoders' front ends on damaged files. The first byte picks the reader: 0 sniffs the
// file as the texture loader does, 1 forces the DDS reader, 2 the TGA/BMP reader, 3 PNG, 4 JPEG;
// 5 builds a well-formed DDS header from the next 8 bytes (width, height, mip count, format, cube
// flag) and appends the rest as pixel data, so the size and chain checks are reached at once.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gpu/dds_reader.h"
#include "platform/gpu/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t* file = data + 1;
    const size_t fileSize = size - 1;
    gfxdev::DecodedImage image;
    std::string error;
    bool ok = false;
    std::vector<uint8_t> built;
    switch (data[0] % 6) {
    case 5: {
        if (fileSize < 8)
            return 0;
        static const uint32_t kFourCC[] = {gfxdev::kFmtDxt1, gfxdev::kFmtDxt3, gfxdev::kFmtDxt5, 0};
        auto put = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                built.push_back(uint8_t(v >> (8 * i)));
        };
        const uint32_t w = uint32_t(file[0] | file[1] << 8), h = uint32_t(file[2] | file[3] << 8);
        const uint32_t fourCC = kFourCC[file[5] % 4];
        put(gfxdev::MakeFourCC('D', 'D', 'S', ' '));
        put(124);
        put(0x21007);
        put(h);
        put(w);
        put(0);
        put(0);
        put(file[4]);
        for (int i = 0; i < 11; ++i)
            put(0);
        put(32);
        put(fourCC ? 0x4 : 0x41);
        put(fourCC);
        put(fourCC ? 0 : 32);
        put(0xFF0000);
        put(0xFF00);
        put(0xFF);
        put(0xFF000000);
        put(0x1000);
        put(file[6] & 1 ? 0xFE00 : 0);
        put(0);
        put(0);
        put(0);
        built.insert(built.end(), file + 8, file + fileSize);
        ok = gfxdev::DecodeDds(built.data(), built.size(), image, error);
        break;
    }
    case 0:
        ok = gfxdev::DecodeImage(file, fileSize, image, error);
        break;
    case 1:
        ok = gfxdev::DecodeDds(file, fileSize, image, error);
        break;
    case 2:
        ok = gfxdev::DecodeTgaBmp(file, fileSize, image, error);
        break;
    case 3:
        ok = gfxdev::DecodePng(file, fileSize, image, error);
        break;
    default:
        ok = gfxdev::DecodeJpeg(file, fileSize, image, error);
        break;
    }
    if (ok) {
        // A decoded picture is whole: every face holds width x height pixels.
        if (image.width == 0 || image.height == 0 || image.faces.empty())
            std::abort();
        for (const auto& face : image.faces)
            if (face.size() != size_t(image.width) * image.height)
                std::abort();
    }
    return 0;
}
