/*
 * Holds pictures written by their owner in a dynamic texture and brings them back after a device
 * reset. Upload keeps a copy of the pixels in memory as well as filling the texture.
 * OnDeviceLostAll walks a mutex-guarded list of living images and drops their textures; the next
 * Bind or Upload sees lostTexture and goes through OnDeviceReset, which recreates the texture and
 * refills it from the copy.
 */
#include "graphics/dx8_dynamic_image.h"

#include <algorithm>
#include <mutex>

#include "foundation/log.h"
#include "graphics/graphics.h"

namespace {
gfxdev::Device* CurrentDevice() {
    Graphics* g = Graphics::Instance();
    return g ? g->GetDevice() : nullptr;
}

bool DeviceReady() {
    Graphics* g = Graphics::Instance();
    return g && g->GetDevice() && g->IsDeviceReady();
}

// The dynamic images alive; they are on no list of the graphics object, yet their textures must go
// before a reset.
std::mutex liveMutex;
std::vector<Dx8DynamicImage*>& LiveImages() {
    static std::vector<Dx8DynamicImage*> live;
    return live;
}
} // namespace

DynamicImage::DynamicImage(int w, int h, int bits) : bitsPerPixel(uint16_t(bits)) {
    // Sizes must fit in 16 bits: 65536 would become 0.
    width = uint16_t(w);
    height = uint16_t(h);
}

bool DynamicImage::Load(const std::string& /*fileName*/) {
    // No resource stands behind a dynamic image: asking the resource manager would only log a
    // missing loader and answer false for a picture that works.
    name = "dynamic";
    return CreateTexture();
}

Dx8DynamicImage::Dx8DynamicImage(int w, int h, int bits) : DynamicImage(w, h, bits) {
    std::lock_guard<std::mutex> lock(liveMutex);
    LiveImages().push_back(this);
}

Dx8DynamicImage::~Dx8DynamicImage() {
    std::lock_guard<std::mutex> lock(liveMutex);
    auto& live = LiveImages();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Dx8DynamicImage::OnDeviceLostAll() {
    // Held during the whole loop and not recursive, so OnDeviceLost must not create or destroy a
    // dynamic image.
    std::lock_guard<std::mutex> lock(liveMutex);
    for (Dx8DynamicImage* image : LiveImages())
        image->OnDeviceLost();
}

bool Dx8DynamicImage::Bind(int stage) {
    // Only a texture dropped by a device loss is remade here; an image that was never loaded stays
    // without one, and the stage is left as it was.
    if (!texture && lostTexture)
        OnDeviceReset();
    if (texture) {
        if (gfxdev::Device* device = CurrentDevice())
            device->SetTexture(uint32_t(stage), texture.get());
    }
    return true;
}

bool Dx8DynamicImage::CreateTexture() {
    texture.reset();
    gfxdev::Device* device = CurrentDevice();
    // Any depth other than 16 or 24 gets the 32-bit format with alpha.
    const uint32_t format = bitsPerPixel == 16   ? gfxdev::kFmtR5G6B5
                            : bitsPerPixel == 24 ? gfxdev::kFmtR8G8B8
                                                 : gfxdev::kFmtA8R8G8B8;
    gfxdev::Result r = gfxdev::kErrInvalidCall;
    if (device)
        r = device->CreateTexture(uint32_t(width), uint32_t(height), 1, gfxdev::kUsageDynamic, format,
                                  gfxdev::kPoolDefault, texture);
    if (gfxdev::Failed(r) || !texture) {
        texture.reset();
        ELOG(MSG_ERROR) << "Unable to create a " << width << " x " << height
                        << " texture surface for the AVI file";
        return false;
    }
    texture->SetLabel("dynamic image");
    gfxdev::LockedRect locked;
    if (gfxdev::Succeeded(texture->LockRect(0, locked, nullptr, gfxdev::kLockDiscard))) {
        // Memory from a discarding lock has undefined contents, so it is zeroed. The size comes
        // from the pitch, as rows may be padded: 100 pixels of 4 bytes need 400 bytes, but the
        // pitch may be larger.
        std::fill_n(static_cast<uint8_t*>(locked.bits), size_t(height) * size_t(locked.pitch), uint8_t(0));
        texture->UnlockRect(0);
    }
    return true;
}

bool Dx8DynamicImage::CopyIn(const uint32_t* pixels) {
    gfxdev::LockedRect locked;
    if (!texture || gfxdev::Failed(texture->LockRect(0, locked, nullptr, gfxdev::kLockDiscard)))
        return false;
    gfx::CopyPixelRows(static_cast<uint8_t*>(locked.bits), reinterpret_cast<const uint8_t*>(pixels), width,
                       height, locked.pitch, 4);
    texture->UnlockRect(0);
    return true;
}

bool Dx8DynamicImage::Upload(const uint32_t* pixels) {
    if (!pixels)
        return false;
    // Kept before the texture is touched, so the pixels survive a lost device. The caller must
    // supply width * height of them. The result of the copy is ignored: true means the pixels were
    // taken, not that they are on the device.
    lastPixels.assign(pixels, pixels + size_t(width) * size_t(height));
    if (!texture && lostTexture)
        OnDeviceReset(); // made again after a reset, with these pixels
    else
        CopyIn(pixels);
    return true;
}

void Dx8DynamicImage::OnDeviceLost() {
    // Set only when there was a texture, and never cleared here, so a second loss before the image
    // is used does not forget the first.
    if (texture)
        lostTexture = true;
    texture.reset();
}

void Dx8DynamicImage::OnDeviceReset() {
    // While the device is not ready lostTexture stays set, so the next use tries again.
    if (texture || !DeviceReady())
        return;
    // Cleared before the attempt: if creation fails, Bind and Upload do not retry and log the
    // error each time.
    lostTexture = false;
    if (!CreateTexture())
        return;
    if (!lastPixels.empty())
        CopyIn(lastPixels.data());
}
