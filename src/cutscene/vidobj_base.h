#pragma once
// One element of a cut-scene video: a named, positioned box with one visual and a keyframe timeline that
// moves, scales, turns, colours, shows and hides it, and that plays a sound and fires the video's
// trigger when a keyframe is entered.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cutscene/video_vis.h"
#include "foundation/meta_factory.h"
#include "foundation/vec2.h"

namespace cutscene {

class Video;

class VideoObject {
public:
    using Factory = num::MetaFactory1<VideoObject, Video*>;

    explicit VideoObject(Video* owner);
    virtual ~VideoObject();
    VideoObject(const VideoObject&) = delete;
    VideoObject& operator=(const VideoObject&) = delete;

    // An object of that registered type for the video; none (logged) for an unknown type.
    static std::unique_ptr<VideoObject> Create(const std::string& type, Video* video);
    static void ListTypes(std::vector<std::string>& out);
    static Factory& GetFactory();

    virtual void Render(const math::Vec2& viewOffset, float zoom);
    virtual void RenderDebug(const math::Vec2& viewOffset, float zoom);
    virtual bool Tick(float dt);
    // Applies the timeline at the video's time t.
    virtual void SetTime(float t);
    virtual void Write(script::WriteLua& writer) const;
    virtual void Read(const script::LuaObject& table);
    virtual void SetImage(const std::string& name);
    virtual void Stop();
    virtual void Renew();
    virtual bool DeletesWhenRemoved() const { return true; }
    virtual bool IsRemoved() const { return removed; }
    virtual void WriteExtra(script::WriteLua& /*writer*/) const {}
    virtual void ReadExtra(const script::LuaObject& /*table*/) {}

    bool HitTest(const math::Vec2& point);
    void Rewind();
    VideoVis* SetVisual(const std::string& kind);
    void AssignNewID();
    void CaptureKeyframe(VideoKeyframe& keyframe) const;
    void SetKeyframe(int frame);
    VideoKeyframe* FindKeyframeAtCurrentFrame(int* index = nullptr) const;

    Video* GetVideo() const { return video; }
    VideoVis* GetVisual() const { return visual.get(); }
    VideoTimeline& GetTimeline() { return timeline; }
    const VideoTimeline& GetTimeline() const { return timeline; }

    std::string Type;
    std::string Name;
    math::Vec2 Size{0.1f, 0.1f};
    math::Vec2 Pos{0.0f, 0.0f};
    bool visible = true;
    bool flipped = false;
    bool additive = false;
    bool editorEnabled = true;
    bool CanClick = false;
    bool CanMask = true;
    bool removed = false;
    uint32_t color = 0xFFFFFFFFu;
    int ID = -1;
    float rotation = 0.0f;
    float scale = 1.0f;
    math::Vec2 boundsMin{0.0f, 0.0f};
    math::Vec2 boundsMax{0.0f, 0.0f};
    float lastTime = 0.0f;

private:
    Video* video;
    std::unique_ptr<VideoVis> visual;
    VideoTimeline timeline;
};

} // namespace cutscene
