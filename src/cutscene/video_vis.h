#pragma once
// What a cut-scene video's object is made of: its keyframes, the timeline that turns them into values
// at any time, and the visual that draws it (a sprite, a biped animation, a biped through its own
// layer, a particle system or a soft body).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/color.h"
#include "foundation/curve_table.h"
#include "foundation/meta_factory.h"
#include "foundation/vec2.h"
#include "scene/biped.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace script {
class LuaObject;
class WriteLua;
} // namespace script

namespace part2d {
class ParticleSystem;
}

namespace vfx {
class SFXSoftbody;
}

namespace cutscene {

class Video;
class VideoObject;

// Video time runs at 30 frames a second. The frame shown rounds up, lookups truncate; both multiply by
// the largest float below 30.
inline constexpr float kVideoFrameScale = 29.999998f;
inline constexpr float kVideoSecondsPerFrame = 0.033333335f;
// Keyframes stand between frame 0 and an hour of video; others come from damaged files.
inline constexpr int kVideoMaxFrame = 30 * 60 * 60;

// Seconds to a frame number, truncated toward zero; times far outside any video give the nearest bound.
int TruncatedFrame(float seconds);

struct VideoKeyframe {
    int Frame = 0;
    math::Vec2 Pos{0.0f, 0.0f};
    float Rotation = 0.0f;
    float Scale = 1.0f;
    math::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool IsVisible = true;
    bool IsFlipped = false;
    bool IsAdditive = false;
    std::string TriggerEvent;
    std::string TriggerSound;
    std::string Image;
    int Sort = 0;
};

class VideoTimeline {
public:
    explicit VideoTimeline(Video* owner);
    virtual ~VideoTimeline();
    VideoTimeline(const VideoTimeline&) = delete;
    VideoTimeline& operator=(const VideoTimeline&) = delete;

    virtual void Write(script::WriteLua& writer) const;
    // The "Timeline" array of an object's table.
    virtual void Read(const script::LuaObject& table);

    void Rebuild();
    // Writes the continuous values into the object (when given) and returns the keyframe entered
    // between the two times, if any.
    VideoKeyframe* Evaluate(float previousTime, float time, VideoObject* object);
    math::Vec2 EvaluatePos(float time) const;
    uint32_t EvaluateColor(float time) const;

    VideoKeyframe* KeyframeInEffect(int frame) const;
    VideoKeyframe* KeyframeAtOrBefore(int frame) const;
    VideoKeyframe* NextKeyframe(int frame, int* index = nullptr) const;
    void AddKeyframe(std::unique_ptr<VideoKeyframe> keyframe);
    bool RemoveKeyframe(VideoKeyframe* keyframe);

    const std::vector<std::unique_ptr<VideoKeyframe>>& GetKeyframes() const { return keyframes; }
    bool HasKeyframes() const { return !keyframes.empty(); }
    // Whether every keyframe stands on a frame a video can reach.
    bool FramesInRange() const;
    float GetStart() const { return start; }
    float GetEnd() const { return end; }
    float GetDuration() const { return duration; }

private:
    float CurveTime(float time) const { return (time - start) / duration; }
    uint32_t PackAt(float u) const;

    std::vector<std::unique_ptr<VideoKeyframe>> keyframes;
    Video* video;
    math::CurveTable x, y, red, green, blue, alpha, rotation, scale;
    float start = 0.0f;
    float end = 0.0f;
    float duration = 0.0f;
    bool entryPending = false;
};

class VideoVis {
public:
    using Factory = num::MetaFactory1<VideoVis, VideoObject*>;

    explicit VideoVis(VideoObject* owner) : object(owner) {}
    virtual ~VideoVis() = default;
    VideoVis(const VideoVis&) = delete;
    VideoVis& operator=(const VideoVis&) = delete;

    // A visual of that kind for the object; none (logged) for an unknown kind.
    static std::unique_ptr<VideoVis> Create(const std::string& kind, VideoObject* object);
    static Factory& GetFactory();

    virtual void Render(const math::Vec2& viewOffset, float zoom) = 0;
    virtual void RenderDebug(const math::Vec2& viewOffset, float zoom) = 0;
    virtual bool Tick(float dt) = 0;
    virtual bool PostTick(float /*dt*/) { return true; }
    virtual bool SetImage(const std::string& name) {
        imageName = name;
        return true;
    }
    virtual void Rewind() {}
    virtual void ReleaseResources() {}
    virtual void Stop() {}
    virtual void Renew() {}
    virtual bool HitTest(const math::Vec2& point) = 0;

    VideoObject* GetObject() const { return object; }
    const std::string& GetKind() const { return kind; }
    const std::string& GetImageName() const { return imageName; }

    bool Mask = false;

protected:
    // The box of the object's size and scale round its position.
    bool BoxHitTest(const math::Vec2& point) const;

    VideoObject* object;
    std::string kind;
    std::string imageName;
};

class VideoVisSprite : public VideoVis {
public:
    using VideoVis::VideoVis;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void RenderDebug(const math::Vec2& viewOffset, float zoom) override;
    bool Tick(float dt) override;
    bool SetImage(const std::string& name) override;
    void ReleaseResources() override;
    bool HitTest(const math::Vec2& point) override;
    const ui::UISprite& GetSprite() const { return sprite; }

private:
    ui::UISprite sprite;
};

class VideoVisBiped : public VideoVis {
public:
    using VideoVis::VideoVis;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void RenderDebug(const math::Vec2& viewOffset, float zoom) override;
    bool Tick(float dt) override;
    bool SetImage(const std::string& name) override;
    void Rewind() override;
    bool HitTest(const math::Vec2& point) override;

protected:
    // Position, scale, colour and flip from the object, at the video's view.
    void Place(const math::Vec2& viewOffset, float zoom, uint32_t color);

    bones::Biped biped;
    math::Vec2 lastMin{0.0f, 0.0f};
    math::Vec2 lastMax{0.0f, 0.0f};
};

// A biped drawn into a screen-size layer first, so that colour and fades apply to the whole figure.
class VideoVisAlphaBiped : public VideoVisBiped {
public:
    explicit VideoVisAlphaBiped(VideoObject* owner);
    ~VideoVisAlphaBiped() override;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    bool PostTick(float dt) override;
    bool SetImage(const std::string& name) override;
    void Stop() override;
    void Renew() override;
    ImageCache* GetTarget() const { return target; }

private:
    ImageCache* target = nullptr;
};

class VideoVisP2D : public VideoVis {
public:
    using VideoVis::VideoVis;
    ~VideoVisP2D() override;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void RenderDebug(const math::Vec2&, float) override {}
    bool Tick(float dt) override;
    bool SetImage(const std::string& name) override;
    void Renew() override;
    bool HitTest(const math::Vec2& point) override { return BoxHitTest(point); }
    part2d::ParticleSystem* GetSystem() const { return system; }

private:
    void ReturnSystem();
    part2d::ParticleSystem* system = nullptr;
};

class VideoVisSoftbody : public VideoVis {
public:
    explicit VideoVisSoftbody(VideoObject* owner);
    ~VideoVisSoftbody() override;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void RenderDebug(const math::Vec2&, float) override {}
    bool Tick(float dt) override;
    bool SetImage(const std::string& name) override;
    bool HitTest(const math::Vec2& point) override { return BoxHitTest(point); }

private:
    std::unique_ptr<vfx::SFXSoftbody> softbody;
};

} // namespace cutscene
