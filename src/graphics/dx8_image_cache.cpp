/*
 * Keeps a render-target texture that a frame can draw into midway and then bind as a picture.
 * Create builds three linked objects, the texture, its top surface and the helper that opens a
 * scene on it, and drops them together when a step fails. Begin stores the frame's screen offsets,
 * filtering and states before it switches to defaults, and End puts them back, so the two must be
 * paired. Pixel access goes through a system-memory copy: ReadPixels fills a buffer that
 * WritePixels can send back, and Convolve blurs the copy and uploads it.
 */
#include "graphics/dx8_image_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"

namespace {

std::atomic<int> constructedTargets{0};

// Null when there is no renderer or the current one is not a Dx8Graphics, so callers test the
// result before they use that class's fields.
Dx8Graphics* Renderer() {
    return dynamic_cast<Dx8Graphics*>(Graphics::Instance());
}

gfxdev::Device* CurrentDevice() {
    Dx8Graphics* g = Renderer();
    return g ? g->GetDevice() : nullptr;
}

// Depths other than 24, 16 and 8 give four-byte pixels with alpha. FourBytePixels names the same
// three exceptions, so the two must change together.
uint32_t FormatOfBits(int bits) {
    switch (bits) {
    case 24:
        return gfxdev::kFmtR8G8B8;
    case 16:
        return gfxdev::kFmtR5G6B5;
    case 8:
        return gfxdev::kFmtA8;
    default:
        return gfxdev::kFmtA8R8G8B8;
    }
}

// A window's sum times the factor, toward zero.
int32_t Scaled(int32_t sum, float factor) {
    return int32_t(float(sum) * factor);
}

} // namespace

DX8ImageCache::DX8ImageCache() {
    ++constructedTargets;
}

// The surface pointer belongs to the texture, so the helper that draws to it goes first and the
// texture last. Create and Release keep the same order.
DX8ImageCache::~DX8ImageCache() {
    renderToSurface.reset();
    surface = nullptr;
    texture.reset();
}

int DX8ImageCache::ConstructedCount() {
    return constructedTargets;
}

// Size and depth are stored before anything can fail, so Restore can try again later with them. An
// existing target is torn down first, and its content is gone even when the new one cannot be
// made.
bool DX8ImageCache::Create(int w, int h, int bits) {
    width = w;
    height = h;
    format = bits;
    valid = false;
    renderToSurface.reset();
    surface = nullptr;
    texture.reset();
    Dx8Graphics* g = Renderer();
    gfxdev::Device* device = CurrentDevice();
    uint32_t fmt = FormatOfBits(bits);
    // Negative sizes become 0 before the conversion; -1 would otherwise turn into 4294967295.
    uint32_t tw = uint32_t(w < 0 ? 0 : w), th = uint32_t(h < 0 ? 0 : h);
    // The square-only flag goes into a local copy of the caps, so the check below sees the limit
    // while the renderer's own caps stay unchanged.
    gfxdev::Caps caps = g ? g->caps : gfxdev::Caps{};
    if (g && g->squareTexturesOnly)
        caps.textureCaps |= gfxdev::kTexCapsSquareOnly;
    if (!device ||
        gfxdev::Failed(gfxdev::CheckTextureRequirements(caps, tw, th, fmt, gfxdev::kUsageRenderTarget))) {
        ELOG(MSG_ERROR) << "unable to check texture requirements for render to texture " << w << ", " << h;
        return false;
    }
    // The size is taken back after the check, so that width and height match the texture created
    // next and the buffer sizes computed from them.
    width = int(tw);
    height = int(th);
    const gfxdev::Result r =
        device->CreateTexture(tw, th, 1, gfxdev::kUsageRenderTarget, fmt, gfxdev::kPoolDefault, texture);
    if (gfxdev::Failed(r) || !texture) {
        texture.reset();
        ELOG(MSG_WARNING) << "unable to create render target number " << ConstructedCount() << ". [" << width
                          << "x" << height << " format: " << fmt << "] with error : " << DxErrorText(r);
        return false;
    }
    texture->SetLabel("render target " + std::to_string(width) + "x" + std::to_string(height));
    if (gfxdev::Failed(texture->GetSurfaceLevel(0, surface)) || !surface) {
        surface = nullptr;
        texture.reset();
        ELOG(MSG_WARNING) << "unable to recover surface from R2T  [" << w << ", " << h << "]";
        return false;
    }
    const gfxdev::SurfaceDesc& d = surface->GetDesc();
    // Last of the three objects. A failure here or above resets the others, so a non-null
    // renderToSurface means that texture and surface exist too; WritePixels relies on this when it
    // reads the surface's description.
    if (gfxdev::Failed(gfxdev::CreateRenderToSurface(device, d.width, d.height, d.format, renderToSurface))) {
        surface = nullptr;
        texture.reset();
        ELOG(MSG_WARNING) << "Unable to create render target object [" << w << ", " << h << "]";
        return false;
    }
    return true;
}

void DX8ImageCache::Clear(uint32_t color) {
    gfxdev::Device* device = CurrentDevice();
    if (!renderToSurface || !device)
        return;
    if (renderToSurface->InScene()) {
        device->Clear(gfxdev::kClearTarget, color, 1.0f, 0);
        return;
    }
    // Outside Begin and End the device draws elsewhere (the pool clears a target it lends again in the
    // middle of a frame): clear this target alone and leave the current one as it was.
    if (gfxdev::Succeeded(renderToSurface->BeginScene(surface))) {
        device->Clear(gfxdev::kClearTarget, color, 1.0f, 0);
        renderToSurface->EndScene();
    }
}

// Rebuilds a released target first. A second Begin before End is refused, since it would overwrite
// the saved frame values with the target's own.
bool DX8ImageCache::Begin() {
    Dx8Graphics* g = Renderer();
    if (!g || !g->IsDeviceReady())
        return false;
    if (!renderToSurface) {
        Restore();
        if (!renderToSurface)
            return false;
    }
    if (renderToSurface->InScene())
        return false;
    // The viewport of the frame (the whole back buffer, letterbox included) comes back at End.
    savedOffsetX = screen::values.offsetX;
    savedOffsetY = screen::values.offsetY;
    screen::values.offsetX = 0;
    screen::values.offsetY = 0;
    // Filtering and states are captured before the defaults replace them; in the other order End
    // would bring back the defaults.
    savedFiltering = g->linearFiltering;
    // Allocated at the first Begin and reused by later ones.
    if (!savedStates)
        savedStates = std::make_unique<Dx8Graphics::SavedStates>();
    g->SaveStates(*savedStates);
    g->SetDefaultRenderStates();
    g->SetLinearFiltering(false);
    // Entering the scene comes last. When it fails, the changes above are undone here, because End
    // acts only on an open scene.
    if (gfxdev::Failed(renderToSurface->BeginScene(surface))) {
        screen::values.offsetX = savedOffsetX;
        screen::values.offsetY = savedOffsetY;
        g->RestoreStates(*savedStates);
        g->SetLinearFiltering(savedFiltering);
        return false;
    }
    return true;
}

void DX8ImageCache::End() {
    if (!renderToSurface || !renderToSurface->InScene())
        return;
    renderToSurface->EndScene();
    // The texture now holds a finished drawing, which ReadPixels requires.
    valid = true;
    screen::values.offsetX = savedOffsetX;
    screen::values.offsetY = savedOffsetY;
    // What the frame had set before the target (blending, stencil, stages) holds again after it.
    if (Dx8Graphics* g = Renderer()) {
        if (savedStates)
            g->RestoreStates(*savedStates);
        g->SetLinearFiltering(savedFiltering);
    }
}

// Size, depth and the CPU pixel buffer stay, so Begin can rebuild the target and WritePixels can
// rebuild and refill it.
void DX8ImageCache::Release() {
    if (renderToSurface && renderToSurface->InScene())
        renderToSurface->EndScene();
    renderToSurface.reset();
    surface = nullptr;
    texture.reset();
    valid = false;
}

// A successful rebuild leaves valid false: the new texture has no content until End or WritePixels
// supplies it.
bool DX8ImageCache::Restore() {
    ELOG(MSG_INIT) << "recreating render target " << width << "x" << height;
    return Create(width, height, format);
}

bool DX8ImageCache::FourBytePixels() const {
    // The CPU copies handle 4-byte pixels only.
    return format != 24 && format != 16 && format != 8;
}

std::unique_ptr<gfxdev::Surface> DX8ImageCache::MakeCpuCopy() {
    gfxdev::Device* device = CurrentDevice();
    if (!surface || !device)
        return nullptr;
    // Size and format come from the surface itself, so both sides of the copy match.
    const gfxdev::SurfaceDesc& d = surface->GetDesc();
    std::unique_ptr<gfxdev::Surface> copy;
    if (gfxdev::Failed(device->CreateImageSurface(d.width, d.height, d.format, copy)) || !copy)
        return nullptr;
    if (gfxdev::Failed(device->CopyRects(surface, copy.get())))
        return nullptr;
    return copy;
}

bool DX8ImageCache::ReadPixels() {
    if (!valid || width < 1 || height < 1 || !FourBytePixels())
        return false;
    std::unique_ptr<gfxdev::Surface> copy = MakeCpuCopy();
    if (!copy)
        return false;
    gfxdev::LockedRect locked;
    if (gfxdev::Failed(copy->LockRect(locked, nullptr, 0)))
        return false;
    // The buffer is kept between reads of the same size. The recorded size also lets WritePixels
    // refuse pixels taken from a target of another size.
    if (pixelWidth != width || pixelHeight != height) {
        FreePixels();
        pixels.assign(size_t(width) * size_t(height) * 4, 0);
        pixelWidth = width;
        pixelHeight = height;
    }
    const size_t row = size_t(width) * 4;
    // Rows are copied one by one because the pitch may exceed the row: a width of 100 needs 400
    // bytes, while the surface could use 512. The buffer itself has no padding.
    if (size_t(locked.pitch) >= row)
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + size_t(y) * row,
                        static_cast<const uint8_t*>(locked.bits) + size_t(y) * locked.pitch, row);
    copy->UnlockRect();
    return true;
}

bool DX8ImageCache::WritePixels() {
    Dx8Graphics* g = Renderer();
    gfxdev::Device* device = CurrentDevice();
    if (pixels.empty() || !g || !g->IsDeviceReady() || !device)
        return false;
    if (!renderToSurface) {
        Restore();
        if (!renderToSurface)
            return false;
    }
    // Tested after Restore, since Create can change width and height.
    if (pixelWidth != width || pixelHeight != height || !FourBytePixels())
        return false;
    const gfxdev::SurfaceDesc& d = surface->GetDesc();
    std::unique_ptr<gfxdev::Surface> copy;
    if (gfxdev::Failed(device->CreateImageSurface(d.width, d.height, d.format, copy)) || !copy)
        return false;
    gfxdev::LockedRect locked;
    if (gfxdev::Failed(copy->LockRect(locked, nullptr, 0)))
        return false;
    gfx::CopyPixelRows(static_cast<uint8_t*>(locked.bits), pixels.data(), width, height, locked.pitch, 4);
    copy->UnlockRect();
    // The upload follows the unlock, and valid is set only once it has succeeded.
    if (gfxdev::Failed(device->UpdateTexture(copy.get(), texture.get())))
        return false;
    valid = true;
    return true;
}

void DX8ImageCache::FreePixels() {
    pixels.clear();
    pixels.shrink_to_fit();
    pixelWidth = pixelHeight = 0;
}

// A box blur: the pixels in the window count equally, and the weights enter only through their
// sum, taken when divisor is zero. In that case weights must hold kernelWidth * kernelHeight
// floats.
void DX8ImageCache::Convolve(const float* weights, int kernelWidth, int kernelHeight, float divisor) {
    gfxdev::Device* device = CurrentDevice();
    if (!weights || kernelWidth < 1 || kernelHeight < 1 || !FourBytePixels() || !device)
        return;
    std::unique_ptr<gfxdev::Surface> copy = MakeCpuCopy();
    if (!copy)
        return;
    gfxdev::LockedRect locked;
    if (gfxdev::Failed(copy->LockRect(locked, nullptr, 0)))
        return;
    const gfxdev::SurfaceDesc& d = copy->GetDesc();
    const int w = int(d.width), h = int(d.height);
    struct Entry {
        int32_t r = 0, g = 0, b = 0, a = 0;
        bool filled = false;
    };
    float sum = divisor;
    if (sum == 0.0f) {
        for (int i = 0; i < kernelWidth * kernelHeight; ++i)
            sum += weights[i];
    }
    // Nine weights of 1 give 1/9. A sum that is not positive gives the factor 1, so the window's
    // plain sum is used.
    const float factor = sum > 0.0f ? 1.0f / sum : 1.0f;
    auto pixelAt = [&](int x, int y) -> uint32_t* {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch) + x;
    };
    // When no window can sum past 255, every blurred value fits its byte: the pixels themselves then hold
    // what the table below would (blurred values behind, the capture's ahead), and no table is needed.
    if (double(factor) * kernelWidth * kernelHeight * 255.0 < 256.0) {
        // The blur runs in place, so later windows take in earlier results. With a 3x1 kernel and
        // a divisor of 3, a row of 0, 90, 0 becomes 30, 40, 13: the second pixel sums 30 + 90 + 0,
        // the third 40 + 0.
        for (int y = 0; y < h; ++y) {
            // A kernel height of 5 covers y - 2 to y + 2, a height of 4 covers y - 2 to y + 1. The
            // window is cut at the picture's edge while the factor stays, so borders turn darker:
            // the first corner of a white picture under a 3x3 kernel with divisor 9 gets 4 * 255 /
            // 9 = 113.
            const int y0 = std::max(0, y - kernelHeight / 2),
                      y1 = std::min(h - 1, y + (kernelHeight + 1) / 2 - 1);
            for (int x = 0; x < w; ++x) {
                const int x0 = std::max(0, x - kernelWidth / 2),
                          x1 = std::min(w - 1, x + (kernelWidth + 1) / 2 - 1);
                int32_t r = 0, g = 0, b = 0, a = 0;
                for (int ky = y0; ky <= y1; ++ky) {
                    const uint32_t* row = pixelAt(0, ky);
                    for (int kx = x0; kx <= x1; ++kx) {
                        const uint32_t p = row[kx];
                        r += int32_t((p >> 16) & 0xFF);
                        g += int32_t((p >> 8) & 0xFF);
                        b += int32_t(p & 0xFF);
                        a += int32_t(p >> 24);
                    }
                }
                *pixelAt(x, y) = uint32_t(Scaled(a, factor)) << 24 | uint32_t(Scaled(r, factor)) << 16 |
                                 uint32_t(Scaled(g, factor)) << 8 | uint32_t(Scaled(b, factor));
            }
        }
        // Until this upload the target still holds the old picture, as all the work was done in
        // the copy.
        copy->UnlockRect();
        device->UpdateTexture(copy.get(), texture.get());
        return;
    }
    // The table keeps results wider than a byte for later windows. A 5x5 kernel with divisor 20
    // comes here, as 0.05 * 25 * 255 = 318.75 is not below 256.
    std::vector<Entry> table(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int32_t r = 0, g = 0, b = 0, a = 0;
            for (int ky = y - kernelHeight / 2; ky <= y + (kernelHeight + 1) / 2 - 1; ++ky) {
                if (ky < 0 || ky >= h)
                    continue;
                for (int kx = x - kernelWidth / 2; kx <= x + (kernelWidth + 1) / 2 - 1; ++kx) {
                    if (kx < 0 || kx >= w)
                        continue;
                    Entry& e = table[size_t(ky) * size_t(w) + size_t(kx)];
                    // An entry is read from the copy at first use. A pixel's window includes the
                    // pixel itself, so its captured value is in the table before the write below
                    // replaces it.
                    if (!e.filled) {
                        uint32_t p;
                        std::memcpy(&p, pixelAt(kx, ky), 4);
                        e.r = int32_t((p >> 16) & 0xFF);
                        e.g = int32_t((p >> 8) & 0xFF);
                        e.b = int32_t(p & 0xFF);
                        e.a = int32_t(p >> 24);
                        e.filled = true;
                    }
                    r += e.r;
                    g += e.g;
                    b += e.b;
                    a += e.a;
                }
            }
            Entry& self = table[size_t(y) * size_t(w) + size_t(x)];
            self.r = Scaled(r, factor);
            self.g = Scaled(g, factor);
            self.b = Scaled(b, factor);
            self.a = Scaled(a, factor);
            self.filled = true;
            // The pixel takes the low byte alone: a result of 318 is stored as 62, while its table
            // entry stays 318 for the windows that follow.
            const uint32_t out = (uint32_t(self.a) & 0xFF) << 24 | (uint32_t(self.r) & 0xFF) << 16 |
                                 (uint32_t(self.g) & 0xFF) << 8 | (uint32_t(self.b) & 0xFF);
            std::memcpy(pixelAt(x, y), &out, 4);
        }
    }
    copy->UnlockRect();
    device->UpdateTexture(copy.get(), texture.get());
}

// Unlike Begin, this does not rebuild a missing texture: it answers false and leaves the stage as
// it was.
bool DX8ImageCache::Bind(int stage) {
    gfxdev::Device* device = CurrentDevice();
    if (!texture || !device)
        return false;
    return gfxdev::Succeeded(device->SetTexture(uint32_t(stage), texture.get()));
}

ImageCache* DX8CachePool::CreateCache() {
    return factory ? factory() : new DX8ImageCache();
}
