#pragma once
// The video image on our device layer: a dynamic default-pool texture rewritten whole with each frame.
#include <memory>

#include "graphics/avi.h"
#include "platform/gpu/gfxdev.h"

class Dx8AVI : public AVI {
public:
    Dx8AVI();
    ~Dx8AVI() override;

    bool Bind(int stage) override;
    void UploadFrame() override;
    bool CreateTexture() override;
    bool ReleaseTexture() override;

    // Every video drops its texture before a device reset, listed by the graphics object or not
    // (a video made through LoadImage is on no list); each makes a new one with its next frame.
    static void ReleaseAllTextures();

    gfxdev::Texture* GetTexture() const { return texture.get(); }

private:
    std::unique_ptr<gfxdev::Texture> texture;
};
