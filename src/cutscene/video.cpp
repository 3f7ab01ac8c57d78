#include "cutscene/video.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"

namespace cutscene {

Video::Video(const std::string& path) : name(path) {}

Video::~Video() = default;

bool Video::Load() {
    ELOG(MSG_WARNING) << "Cut-scene video " << name << " not loaded: cut-scene playback is not available";
    return false;
}

void Video::Tick(float dt) {
    if (!playing || dt <= 0.0f)
        return;
    time += dt;
    const float length = float(lastFrame) / kFramesPerSecond;
    if (looping && lastFrame > 0 && time >= length)
        time = std::fmod(time, length);
    frame = std::min(int(time * kFramesPerSecond), lastFrame);
}

void Video::Render(const math::Vec2&, float) {}

void Video::Rewind() {
    time = 0.0f;
    frame = 0;
    playing = true;
}

void Video::SetFrame(int value) {
    frame = std::clamp(value, 0, std::max(lastFrame, 0));
    time = float(frame) / kFramesPerSecond;
}

void Video::Stop() {
    playing = false;
}

} // namespace cutscene
