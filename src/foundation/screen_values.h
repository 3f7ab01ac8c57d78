#pragma once
// Process-wide screen values read by all 2D code: the design size, its ratios and reciprocals, the
// letterbox offset and the pixel-snap switch. The graphics layer sets them; until then they describe
// the 1024 by 768 design area in a window.
#include <cstdint>

namespace screen {

inline constexpr uint32_t kDesignWidth = 1024;
inline constexpr uint32_t kDesignHeight = 768;

struct ScreenValues {
    uint32_t width = kDesignWidth;   // W, design pixels
    uint32_t height = kDesignHeight; // H, design pixels
    float heightRatio = static_cast<float>(kDesignHeight) / static_cast<float>(kDesignWidth); // H / W
    float widthRatio = static_cast<float>(kDesignWidth) / static_cast<float>(kDesignHeight);  // W / H
    float inverseWidth = 1.0f / static_cast<float>(kDesignWidth);                             // 1 / W
    float inverseHeight = 1.0f / static_cast<float>(kDesignHeight);                           // 1 / H
    // Letterbox offset in back-buffer pixels, added to every vertex the 2D builders make; 0, 0 in a
    // window.
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    // Snap quad positions and sizes to whole pixels; off until the game's content has loaded.
    bool pixelSnap = false;

    // W and H as floats (converted as unsigned values).
    float Width() const { return static_cast<float>(width); }
    float Height() const { return static_cast<float>(height); }
};

// The one set of values. Used by one drawing thread at a time.
inline ScreenValues values;

// Stores W and H and recomputes the ratios and reciprocals; the offset and the snap switch stay.
inline void SetScreenSize(uint32_t width, uint32_t height) {
    values.width = width;
    values.height = height;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    values.heightRatio = h / w;
    values.widthRatio = w / h;
    values.inverseWidth = 1.0f / w;
    values.inverseHeight = 1.0f / h;
}

// Tests: back to the design size in a window, snapping off.
inline void ResetScreenValues() {
    values = ScreenValues{};
}

} // namespace screen
