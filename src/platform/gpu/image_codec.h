#pragma once
// Image files into pixels and textures: PNG, JPEG, TGA, BMP and DDS, decoded from memory. Every
// decoder checks sizes against the bytes it has; a damaged file is a failure with a reason, never
// an overread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/gfxdev.h"

namespace gfxdev {

inline constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}
// Block-compressed formats as files report them; their pixels are decoded on the CPU.
inline constexpr uint32_t kFmtDxt1 = MakeFourCC('D', 'X', 'T', '1');
inline constexpr uint32_t kFmtDxt2 = MakeFourCC('D', 'X', 'T', '2');
inline constexpr uint32_t kFmtDxt3 = MakeFourCC('D', 'X', 'T', '3');
inline constexpr uint32_t kFmtDxt4 = MakeFourCC('D', 'X', 'T', '4');
inline constexpr uint32_t kFmtDxt5 = MakeFourCC('D', 'X', 'T', '5');
inline bool IsDxtFormat(uint32_t format) {
    return format == kFmtDxt1 || format == kFmtDxt2 || format == kFmtDxt3 || format == kFmtDxt4 ||
           format == kFmtDxt5;
}
// Byte size of one level of a picture in a format (blocks of 4 x 4 for the DXT formats).
uint32_t LevelByteSize(uint32_t format, uint32_t width, uint32_t height);

// Larger pictures are refused: no texture can hold them.
inline constexpr uint32_t kMaxImageSide = 8192;

struct ImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = kFmtUnknown;
};

struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    // The format the file reports: A8R8G8B8 with alpha, X8R8G8B8 without; a DDS file its own.
    uint32_t format = kFmtUnknown;
    bool cube = false;
    // 0xAARRGGBB, top row first; six faces for a cube map.
    std::vector<std::vector<uint32_t>> faces;
};

enum class ImageKind { Png, Jpeg, Bmp, Tga, Dds };
// By the file's first bytes; anything unrecognised is tried as TGA, which has no signature.
ImageKind SniffImage(const uint8_t* data, size_t size);

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
// TGA and BMP.
bool DecodeTgaBmp(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);

// Point-scales pixels to another size.
std::vector<uint32_t> ScalePixels(const std::vector<uint32_t>& src, uint32_t width, uint32_t height,
                                  uint32_t newWidth, uint32_t newHeight);

// A texture from an image file in memory, with one level, the picture filling the whole texture.
// width and height 0 take the file's size; otherwise the picture is point-scaled to them. info gets
// the picture's size in the file and its format. Damaged data logs its reason and fails.
Result CreateTextureFromFileInMemoryEx(Device* device, const void* data, uint32_t size, uint32_t width,
                                       uint32_t height, uint32_t pool, ImageInfo* info,
                                       std::unique_ptr<Texture>& out);

// Six faces of one size; the engine draws only 2D textures, so a cube is kept but never sampled.
class CubeTexture {
public:
    uint32_t size = 0;
    uint32_t format = kFmtUnknown;
    std::unique_ptr<Texture> faces[6];
};
Result CreateCubeTextureFromFileInMemory(Device* device, const void* data, uint32_t size,
                                         std::unique_ptr<CubeTexture>& out);

// Writes 0xAARRGGBB pixels into the top level of a texture of the same size (A8R8G8B8 or X8R8G8B8).
Result UploadPixels(Texture* texture, const std::vector<uint32_t>& argb);

} // namespace gfxdev
