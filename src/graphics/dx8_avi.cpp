/*
 * Keeps a video's current frame in a dynamic texture. UploadFrame makes the texture when there is
 * none and copies the decoded picture in; Bind then sets it on a stage. Each object is on a
 * shared, mutex-guarded list from construction to destruction, so that ReleaseAllTextures can
 * reach them all before a device reset.
 */
#include "graphics/dx8_avi.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "foundation/log.h"
#include "graphics/graphics.h"

namespace {

Graphics* Renderer() {
    return Graphics::Instance();
}

gfxdev::Device* CurrentDevice() {
    Graphics* g = Renderer();
    return g ? g->GetDevice() : nullptr;
}

std::mutex liveMutex;
std::vector<Dx8AVI*>& LiveVideos() {
    static std::vector<Dx8AVI*> live;
    return live;
}

} // namespace

Dx8AVI::Dx8AVI() {
    std::lock_guard<std::mutex> lock(liveMutex);
    LiveVideos().push_back(this);
}

Dx8AVI::~Dx8AVI() {
    {
        // Off the list first, so ReleaseAllTextures cannot reach an object that is being
        // destroyed.
        std::lock_guard<std::mutex> lock(liveMutex);
        auto& live = LiveVideos();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }
    texture.reset();
}

void Dx8AVI::ReleaseAllTextures() {
    // The lock is held throughout the loop and is not recursive: ReleaseTexture must not create or
    // destroy a video.
    std::lock_guard<std::mutex> lock(liveMutex);
    for (Dx8AVI* video : LiveVideos())
        video->ReleaseTexture();
}

bool Dx8AVI::Bind(int stage) {
    // Without a texture the stage keeps whatever was bound before, and the answer is still true.
    if (texture) {
        if (gfxdev::Device* device = CurrentDevice())
            device->SetTexture(uint32_t(stage), texture.get());
    }
    return true;
}

bool Dx8AVI::CreateTexture() {
    texture.reset();
    gfxdev::Device* device = CurrentDevice();
    // Starting from an error sends a missing device or an empty size down the same failure path as
    // a refused creation.
    gfxdev::Result r = gfxdev::kErrInvalidCall;
    if (device && width > 0 && height > 0)
        r = device->CreateTexture(uint32_t(width), uint32_t(height), 1, gfxdev::kUsageDynamic,
                                  gfxdev::kFmtR8G8B8, gfxdev::kPoolDefault, texture);
    if (gfxdev::Failed(r) || !texture) {
        texture.reset();
        ELOG(MSG_ERROR) << "Unable to create a " << width << " x " << height
                        << " texture surface for the AVI file";
        Close();
        return false;
    }
    texture->SetLabel("AVI texture " + name);
    return true;
}

bool Dx8AVI::ReleaseTexture() {
    texture.reset();
    return true;
}

void Dx8AVI::UploadFrame() {
    if (!texture) {
        // After a device loss the texture comes back with the first frame drawn once the device is reset.
        Graphics* g = Renderer();
        // Creating a texture on a device that is not ready could fail, and CreateTexture closes
        // the video on failure. Returning here leaves it open for a later frame.
        if (!g || !g->IsDeviceReady())
            return;
        ELOG(MSG_INIT) << "  AVI: Initializing texture";
        CreateTexture();
        ELOG(MSG_INIT) << "  AVI: Texture initialized";
        if (!texture)
            return;
    }
    const uint8_t* bits = DibBits();
    gfxdev::LockedRect locked;
    // The bits are tested before the lock, so no early return leaves the texture locked.
    // Discarding is fine because the whole picture is rewritten.
    if (!bits || gfxdev::Failed(texture->LockRect(0, locked, nullptr, gfxdev::kLockDiscard)))
        return;
    gfx::CopyPixelRows(static_cast<uint8_t*>(locked.bits), bits, width, height, locked.pitch, 4);
    texture->UnlockRect(0);
}
