/*
 * Turns picture files into device textures and gives the CPU access to their pixels. InitTexture
 * decodes the file data held in memory into a 2D or a cube texture and sets the state that Bind
 * consults. Bind and the pixel readers call Create first when the surface is still unloaded. Hit
 * masks and pixel copies share LockTopLevel, which decides by format whether the top level can be
 * read; a cube map has no 2D texture and so gives no pixels.
 */
#include "graphics/dx8_surface.h"

#include <algorithm>
#include <cstring>

#include "foundation/log.h"
#include "foundation/resman.h"
#include "graphics/dx8_graphics.h"

namespace {

// Alpha above this counts as solid in a hit mask.
constexpr uint8_t kHitThreshold = 1;

gfxdev::Device* CurrentDevice() {
    Graphics* g = Graphics::Instance();
    return g ? g->GetDevice() : nullptr;
}

// One of three signs is enough: the renderer's own flag, the device's caps bit, or a largest
// aspect ratio of 1.
bool SquareTexturesOnly() {
    auto* g = dynamic_cast<Dx8Graphics*>(Graphics::Instance());
    return g && (g->squareTexturesOnly || (g->caps.textureCaps & gfxdev::kTexCapsSquareOnly) != 0 ||
                 g->caps.maxTextureAspectRatio == 1);
}

// A power of two has one bit set, so 64 & 63 is 0 while 96 & 95 is 64. Zero would pass the bit
// test and is excluded first.
bool IsPow2(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// The comparisons are strict, so 513 gives 512 but 512 gives 256, and 300 gives 256 as well.
// Results stay between 32 and 512.
int SquareSize(int d) {
    if (d > 512)
        return 512;
    if (d > 256)
        return 256;
    if (d > 128)
        return 128;
    if (d > 64)
        return 64;
    return 32;
}

} // namespace

Dx8Surface::~Dx8Surface() = default;

res::ResourceFile* Dx8Surface::CreateResource() {
    return new Dx8Surface();
}

namespace {
// Kept outside RegisterSurfaceTypes so that ResetForTests can clear it and let the registration
// run again.
bool surfaceTypesRegistered = false;
}

void Dx8Surface::ResetForTests() {
    surfaceTypesRegistered = false;
}

void Dx8Surface::RegisterSurfaceTypes() {
    bool& registered = surfaceTypesRegistered;
    if (registered)
        return;
    registered = true;
    res::ResMan& man = res::ResMan::Instance();
    for (const char* ext : {"jpg", "tga", "bmp", "dds", "png"})
        man.RegisterExtension(&Dx8Surface::CreateResource, ext);
    ELOG(MSG_INIT) << "File formats registered for surface";
}

// The caller owns the returned image and gets one even when no texture could be made. The file
// data is freed only in the ready state; otherwise it stays with the surface.
Image* Dx8Surface::CreateImageFromMemory(const void* data, uint32_t length) {
    auto image = std::make_unique<Image>();
    auto surface = std::make_unique<Dx8Surface>();
    surface->SetMemoryData(data, length);
    surface->InitTexture();
    if (surface->GetState() == kStateReady)
        surface->fileData.FreeData(); // the texture is all that stays
    image->AdoptSurface(std::move(surface));
    return image.release();
}

void Dx8Surface::ReleaseTextures() {
    texture.reset();
    cubeTexture.reset();
}

// A pinned surface ignores the call and keeps its textures.
void Dx8Surface::Unload() {
    if (pinned)
        return;
    ReleaseTextures();
    Surface::Unload();
}

// Expects the file's bytes in fileData already. Without a device it returns before touching the
// old textures or the state; otherwise it ends in either the ready or the failed state.
void Dx8Surface::InitTexture() {
    gfxdev::Device* device = CurrentDevice();
    const uint8_t* bytes = fileData.GetData();
    const uint32_t size = fileData.GetSize();
    cube = false;
    // In a DDS file the second caps field lies at bytes 112 to 115, low byte first, hence the
    // minimum size of 116. Bit 0x200 marks a cube map: a field of 0xFE00, a cube with all six
    // faces, has it set.
    if (size >= 116 && std::memcmp(bytes, "DDS ", 4) == 0) {
        const uint32_t caps2 = uint32_t(bytes[112]) | uint32_t(bytes[113]) << 8 | uint32_t(bytes[114]) << 16 |
                               uint32_t(bytes[115]) << 24;
        cube = (caps2 & 0x200) != 0;
    }
    if (!device) {
        ELOG(MSG_WARNING) << "Dx8Surface::InitTexture() pTexture not initialized";
        return;
    }
    ReleaseTextures();
    gfxdev::Result result = gfxdev::kOk;
    if (cube) {
        result = gfxdev::CreateCubeTextureFromFileInMemory(device, bytes, size, cubeTexture);
        if (cubeTexture)
            format = cubeTexture->format;
    } else {
        gfxdev::ImageInfo info;
        result = gfxdev::CreateTextureFromFileInMemoryEx(device, bytes, size, 0, 0, gfxdev::kPoolManaged,
                                                         &info, texture);
        if (texture) {
            width = int(info.width);
            height = int(info.height);
            format = info.format;
            // The first load supplies the picture's size, from which the square is chosen; the
            // file is then decoded again at that size. A 300x200 picture becomes 256x256, and
            // width and height report the new size. If the second load fails, texture is null and
            // the failure path below applies.
            if (SquareTexturesOnly()) {
                const int s = SquareSize(std::max(width, height));
                ELOG(MSG_WARNING) << "Clamping texture size for texture " << name;
                texture.reset();
                result = gfxdev::CreateTextureFromFileInMemoryEx(
                    device, bytes, size, uint32_t(s), uint32_t(s), gfxdev::kPoolManaged, &info, texture);
                width = height = s;
                format = info.format;
            }
            if (!IsPow2(width) || !IsPow2(height))
                ELOG(MSG_ERROR) << "Texture " << path << " is " << width << "x" << height
                                << ". Only pow2 textures will run correctly on some hardware.";
        }
    }
    // Both a good result and an existing texture are needed; anything else releases what was made
    // and marks the surface failed.
    if (gfxdev::Succeeded(result) && (texture || cubeTexture)) {
        state = kStateReady;
        return;
    }
    ReleaseTextures();
    state = kStateFailed;
    ELOG(MSG_LOAD) << DxErrorText(result);
    ELOG(MSG_LOAD) << "Failed to loaded texture " << path;
}

// Answers true even without a device or a usable texture, so the result does not tell whether the
// picture was bound.
bool Dx8Surface::Bind(int stage) {
    if (state == kStateUnloaded)
        Create();
    gfxdev::Device* device = CurrentDevice();
    if (!device)
        return true;
    // A cube map cannot be drawn by the 2D stages; they sample white instead.
    device->SetTexture(uint32_t(stage), state == kStateReady && texture ? texture.get() : nullptr);
    return true;
}

// After true the caller must unlock level 0. With alphaOnly, formats without an alpha channel are
// refused; without it X8R8G8B8 and DXT1 pass too. Other formats fail, since the readers expect
// four bytes per pixel.
bool Dx8Surface::LockTopLevel(gfxdev::LockedRect& locked, bool alphaOnly) {
    if (state == kStateUnloaded)
        Create();
    if (!texture)
        return false;
    const bool withAlpha = format == gfxdev::kFmtA8R8G8B8 || format == gfxdev::kFmtDxt5;
    const bool withoutAlpha = format == gfxdev::kFmtX8R8G8B8 || format == gfxdev::kFmtDxt1;
    if (!withAlpha && (alphaOnly || !withoutAlpha))
        return false;
    // DXT pictures were decoded when the texture was made: the texture is the decompressed copy.
    return !gfxdev::Failed(texture->LockRect(0, locked, nullptr, gfxdev::kLockReadOnly));
}

bool Dx8Surface::ReadTopLevel(std::vector<uint32_t>& out, bool alphaOnly) {
    out.clear();
    gfxdev::LockedRect locked;
    if (!LockTopLevel(locked, alphaOnly))
        return false;
    const gfxdev::SurfaceDesc& d = texture->Desc();
    out.resize(size_t(d.width) * d.height);
    // The pitch can be wider than the row, so each row is copied separately into the packed
    // output.
    for (uint32_t y = 0; y < d.height; ++y)
        std::memcpy(out.data() + size_t(y) * d.width,
                    static_cast<const uint8_t*>(locked.bits) + size_t(y) * locked.pitch, size_t(d.width) * 4);
    if (gfxdev::Failed(texture->UnlockRect(0))) {
        out.clear();
        return false;
    }
    return true;
}

// Read straight from the lock: a picture-sized copy first cost more than the mask.
HitMask* Dx8Surface::CreateHitMask() {
    gfxdev::LockedRect locked;
    if (!LockTopLevel(locked, true))
        return nullptr;
    const int w = int(texture->Desc().width), h = int(texture->Desc().height);
    auto mask = std::make_unique<HitMask>();
    // The mask has the picture's size, which may differ from the texture's; the loops below stay
    // inside both.
    mask->Resize(width, height);
    // The bits start clear, and so stay outside the texture: only the solid pixels are written.
    const int rows = std::min(height, h), columns = std::min(width, w);
    uint8_t* bits = mask->bits.data();
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        const size_t first = size_t(y) * size_t(width);
        for (int x = 0; x < columns; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + size_t(x) * 4, 4);
            if (uint8_t(pixel >> 24) > kHitThreshold) {
                const size_t n = first + size_t(x);
                // Bits run on from row to row without padding, lowest bit first. With a width of
                // 100, the pixel at x 3, y 2 is number 203, so bit 3 of byte 25.
                bits[n / 8] = uint8_t(bits[n / 8] | (1u << (n % 8)));
            }
        }
    }
    // On a failed unlock the mask is freed on return and the caller gets null.
    if (gfxdev::Failed(texture->UnlockRect(0)))
        return nullptr;
    return mask.release();
}

std::vector<uint32_t> Dx8Surface::CopyPixels() {
    std::vector<uint32_t> pixels;
    if (!ReadTopLevel(pixels, false))
        return {};
    // The caller reads width x height pixels of the picture; the texture has that size.
    if (pixels.size() != size_t(width) * size_t(height))
        return {};
    return pixels;
}

// Gives four floats per pixel in the order blue, green, red, alpha, on the 0 to 255 scale:
// 0x80FF4020 becomes 32, 64, 255, 128. When CopyPixels fails, the result is empty.
std::vector<float> Dx8Surface::CopyPixelsFloat() {
    const std::vector<uint32_t> pixels = CopyPixels();
    std::vector<float> out;
    out.reserve(pixels.size() * 4);
    for (uint32_t p : pixels) {
        out.push_back(float(p & 0xFF));
        out.push_back(float((p >> 8) & 0xFF));
        out.push_back(float((p >> 16) & 0xFF));
        out.push_back(float(p >> 24));
    }
    return out;
}

// Counts the top level only, and by the format recorded at load, so a DXT picture is listed as
// compressed although its texture was decoded. Cube maps and missing textures report zeros.
void Dx8Surface::GetMemoryUsage(uint32_t& total, uint32_t& compressed, uint32_t& uncompressed,
                                uint32_t& other) {
    total = compressed = uncompressed = other = 0;
    if (cube || !texture)
        return;
    const gfxdev::SurfaceDesc& d = texture->Desc();
    const uint32_t bytes = gfxdev::LevelByteSize(format, d.width, d.height);
    if (format >= gfxdev::kFmtDxt1 && format <= gfxdev::kFmtDxt5)
        compressed += bytes;
    else
        uncompressed += bytes;
    total = compressed + uncompressed + other;
}
