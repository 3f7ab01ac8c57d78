// fuzz-libs: platform_gpu
// The image decoders' front ends on damaged files. The first byte picks the reader: 0 sniffs the
// file as the texture loader does, 1 forces the DDS reader, 2 the TGA/BMP reader, 3 PNG, 4 JPEG;
// 5 builds a well-formed DDS header from the next 8 bytes (width, height, mip count, format, cube
// flag) and appends the rest as pixel data, so the size and chain checks are reached at once;
// 6 to 9 write a small valid PNG, JPEG, TGA or BMP from the next 3 bytes (width, height, pixel seed)
// and then damage it with the rest, 3 bytes a change (offset, and a value to XOR in; an offset with
// its top bit set cuts the file there), so the checks deep inside each format are reached.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gpu/dds_reader.h"
#include "platform/gpu/image_codec.h"
#include "platform/image_test_files.h"

namespace {

std::vector<uint8_t> WellFormed(int kind, const uint8_t* params) {
    const uint32_t w = 1 + params[0] % 48, h = 1 + params[1] % 48;
    uint32_t seed = params[2] * 2654435761u + 1;
    std::vector<uint32_t> argb(size_t(w) * h);
    for (auto& p : argb) {
        seed = seed * 1103515245u + 12345u;
        p = seed;
    }
    switch (kind) {
    case 6:
        return imagetest::PngArgb(w, h, argb);
    case 7: {
        std::vector<uint8_t> rgb(size_t(w) * h * 3);
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = uint8_t(argb[i / 3] >> (8 * (i % 3)));
        return imagetest::Jpeg(w, h, rgb, 50 + params[2] % 50);
    }
    case 8:
        return imagetest::Tga32(w, h, argb);
    default:
        return imagetest::Bmp24(w, h, argb);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t* file = data + 1;
    const size_t fileSize = size - 1;
    gfxdev::DecodedImage image;
    std::string error;
    bool ok = false;
    std::vector<uint8_t> built;
    switch (data[0] % 10) {
    case 6:
    case 7:
    case 8:
    case 9: {
        if (fileSize < 3)
            return 0;
        built = WellFormed(data[0] % 10, file);
        for (size_t i = 3; i + 3 <= fileSize && !built.empty(); i += 3) {
            const uint32_t offset = uint32_t(file[i] | file[i + 1] << 8);
            if (offset & 0x8000)
                built.resize((offset & 0x7FFF) % built.size());
            else
                built[offset % built.size()] ^= file[i + 2];
        }
        ok = gfxdev::DecodeImage(built.data(), built.size(), image, error);
        break;
    }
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
