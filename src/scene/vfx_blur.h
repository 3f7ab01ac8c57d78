#pragma once
// A blurred snapshot: what the owner draws between BeginCapture and EndCapture goes into a render
// target, is blurred once on the CPU with a square box kernel, and is drawn later as one quad. The
// pixels can be kept in system memory over a device reset.
#include <cstdint>
#include <memory>

#include "foundation/vec2.h"

class ImageCache;

namespace vfx {

class VFXBlur {
public:
    VFXBlur() = default;
    ~VFXBlur();
    VFXBlur(const VFXBlur&) = delete;
    VFXBlur& operator=(const VFXBlur&) = delete;

    void Init(int width, int height, int format, float scale, int kernelSize);
    void BeginCapture();
    bool EndCapture();
    bool Draw(const math::Vec2& offset, float scale);
    bool BackupContents();
    bool RestoreContents();

    ImageCache* target = nullptr;
    math::Vec2 texScale{1.0f, 1.0f};
    math::Vec2 position{0.0f, 0.0f};
    math::Vec2 size{1.0f, 1.0f};
    int targetWidth = 0;
    int targetHeight = 0;
    uint32_t color = 0xFFFFFFFFu;
    float scale = 1.0f;
    int kernelSize = 0;
    std::unique_ptr<float[]> weights;
    bool capturing = false;
    bool needsCapture = true;
};

} // namespace vfx
