#pragma once
// Test videos of a given length without a file: one object without a visual whose two keyframes stand
// at the first and the last frame, so that the video plays, ends and loops as a loaded one would.
#include <memory>

#include "cutscene/video.h"

namespace videotest {

inline void SpanFrames(cutscene::Video& video, int frames) {
    auto object = std::make_unique<cutscene::VideoObject>(&video);
    for (int frame : {0, frames - 1}) {
        auto key = std::make_unique<cutscene::VideoKeyframe>();
        key->Frame = frame;
        object->GetTimeline().AddKeyframe(std::move(key));
    }
    video.GetObjects().Add(std::move(object));
    video.SortObjects();
}

} // namespace videotest
