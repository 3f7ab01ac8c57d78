#pragma once
// A keyframed cut-scene video, read from a cut-scene file and played by frame: the video widget and the
// cut-scene players tick and draw it. Cut-scene files are not played yet: a video loads nothing, says
// so in the log, and stands at frame 0, its last frame.
#include <string>

#include "foundation/vec2.h"

namespace cutscene {

class Video {
public:
    static constexpr float kFramesPerSecond = 30.0f;

    explicit Video(const std::string& path);
    virtual ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // Reads the cut-scene file; false when nothing could be read.
    virtual bool Load();
    virtual void Tick(float dt);
    // Draws the video's objects at (position - offset) x scale.
    virtual void Render(const math::Vec2& offset, float scale);
    // Back to the first frame.
    virtual void Rewind();
    // Whether a clickable object of the video lies under the point.
    virtual bool HitTest(const math::Vec2& /*point*/) const { return false; }
    void SetFrame(int value);
    virtual void Stop();

    const std::string& GetName() const { return name; }
    int GetFrame() const { return frame; }
    int GetLastFrame() const { return lastFrame; }
    bool IsAtEnd() const { return frame >= lastFrame; }
    bool IsLooping() const { return looping; }
    void SetLooping(bool on) { looping = on; }
    bool IsPlaying() const { return playing; }

protected:
    std::string name;
    int frame = 0;
    int lastFrame = 0;
    float time = 0.0f;
    bool looping = false;
    bool playing = true;
};

} // namespace cutscene
