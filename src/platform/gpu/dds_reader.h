#pragma once
// DDS files: 2D pictures and cube maps in the block-compressed formats DXT1 to DXT5 and the plain
// formats, decoded to 32-bit pixels. Only the top level is kept; the mip chain is checked and skipped.
#include "platform/gpu/image_codec.h"

namespace gfxdev {

bool DecodeDds(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
// One 4 x 4 block into 16 pixels of 0xAARRGGBB, row by row.
void DecodeDxtBlock(uint32_t format, const uint8_t* block, uint32_t out[16]);

} // namespace gfxdev
