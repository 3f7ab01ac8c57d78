#pragma once
// A video of an AVI file on disk, played once through the renderer's video image and drawn centred on
// the screen at its own size: what the video cache hands out for ".avi" paths.
#include <string>

#include "cutscene/video.h"

class Image;

namespace cutscene {

// Not keyframed: it has no objects, and plays by the renderer's clock.
class AviVideo : public Video {
public:
    explicit AviVideo(const std::string& path);
    ~AviVideo() override;

    // Whether the path names an AVI file (by its extension, any case).
    static bool IsAviPath(const std::string& path);

    using Video::Load;
    bool Load() override;
    // Follows the renderer's frame clock; the last frame is the frame count, reached once the clip ran out.
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;
    void Rewind() override;
    void Stop() override;
    int GetFrame() const override { return frame; }
    // Where the clip shows (a room's video item); without a place it is centred on the screen at its own
    // size.
    void SetPlacement(const math::Vec2& pos, const math::Vec2& size) {
        placed = true;
        placePos = pos;
        placeSize = size;
    }

private:
    Image* clip = nullptr;
    int frame = 0;
    bool playing = true;
    bool placed = false;
    math::Vec2 placePos{0.0f, 0.0f};
    math::Vec2 placeSize{0.0f, 0.0f};
};

} // namespace cutscene
