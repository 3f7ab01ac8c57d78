#pragma once
// A keyframed cut-scene video: an ordered list of video objects (sprites, biped animations, particle
// systems, soft bodies), each driven by its own keyframe timeline, played at 30 frames a second and
// read from and written to one Lua file ("VideoSettings", "VideoObjects"). Videos are handed out and
// taken back by the video cache; their owner ticks and draws them once a frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cutscene/vidobj_base.h"
#include "foundation/callback_list.h"
#include "foundation/color.h"
#include "foundation/vec2.h"
#include "scene/game_base.h"

class ImageCache;

namespace editor {
class Editor;
}

namespace cutscene {

// The video's objects in drawing order. While the list is walked, additions and removals wait until
// the walk has ended.
class VideoObjectList {
public:
    VideoObjectList() { items.reserve(100); }
    ~VideoObjectList() { Clear(); }
    VideoObjectList(const VideoObjectList&) = delete;
    VideoObjectList& operator=(const VideoObjectList&) = delete;

    void Add(std::unique_ptr<VideoObject> object);
    // Deletes the object, or with deleteIt false hands it back to the caller. False when not found.
    bool Remove(VideoObject* object, bool deleteIt, std::unique_ptr<VideoObject>* released = nullptr);
    void Clear();
    // Deletes the objects marked removed, then applies what waited.
    void Prune();
    void ApplyPending();
    // The smallest ID from 0 up that no object uses.
    int NextFreeID() const;

    // Marks a walk in progress (objects may add or remove objects from inside it).
    void BeginWalk() { ++walking; }
    void EndWalk();

    int Count() const { return int(items.size()); }
    bool Empty() const { return items.empty(); }
    VideoObject* At(int index) const { return items[size_t(index)].get(); }
    std::vector<std::unique_ptr<VideoObject>>& Items() { return items; }
    const std::vector<std::unique_ptr<VideoObject>>& Items() const { return items; }

private:
    struct Removal {
        VideoObject* object;
        bool deleteIt;
    };
    std::vector<std::unique_ptr<VideoObject>> items;
    std::vector<std::unique_ptr<VideoObject>> pendingAdditions;
    std::vector<Removal> pendingRemovals;
    int walking = 0;
};

class Video : public editor::GameBase {
public:
    using TriggerCallback = int (*)(VideoObject* object, VideoKeyframe* keyframe, intptr_t user);
    using EndCallbacks = num::CallbackList<Video*>;

    static constexpr float kFramesPerSecond = 30.0f;
    // SetTime and SetFrame keep the time within 30 seconds, whatever the video's length.
    static constexpr float kMaxTime = 30.0f;
    // A video whose objects have no keyframes plays for this long.
    static constexpr float kEmptyLength = 30.0f;

    Video();
    // A video that Load() reads from that path.
    explicit Video(const std::string& path);
    ~Video() override;

    bool Save(const std::string& path) override;
    bool Load(const std::string& path) override;
    // Reads the file the video was made for.
    virtual bool Load();
    bool Reset() override;

    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& viewOffset, float zoom);
    virtual void RenderDebug(const math::Vec2& viewOffset, float zoom);
    virtual void OnPress(int button, const math::Vec2& pos);
    virtual void OnMouseDown(int button, const math::Vec2& pos);
    virtual void OnMouseUp(int button, const math::Vec2& pos);
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& pos);
    virtual void OnWheel(int direction, const math::Vec2& pos);
    virtual void OnKeyDown(int key);
    virtual void OnKeyHeld(int key);
    virtual int OnTrigger(VideoObject* object, VideoKeyframe* keyframe);

    // The frame shown: the time in frames rounded up.
    virtual int GetFrame() const;
    void SetTime(float seconds);
    void SetFrame(int frame);
    virtual void Rewind();
    virtual void Stop();
    void ReleaseDeviceResources();
    virtual bool HitTest(const math::Vec2& point) const;
    void FindObjectsAt(const math::Vec2& point, std::vector<VideoObject*>& out) const;
    void SortObjects();
    void MoveObjectUp(VideoObject* object);
    void MoveObjectDown(VideoObject* object);

    void SetTriggerCallback(TriggerCallback callback, intptr_t user) {
        triggerCallback = callback;
        triggerUser = user;
    }
    EndCallbacks& GetEndCallbacks() { return endCallbacks; }

    const std::string& GetName() const { return fileName; }
    float GetTime() const { return time; }
    // The length in frames: one past the last keyframe of any object.
    int GetLastFrame() const { return lastFrame; }
    bool IsAtEnd() const { return GetFrame() >= lastFrame; }
    bool IsLooping() const { return looping; }
    void SetLooping(bool on) { looping = on; }
    bool IsLoopingAsLoaded() const { return loopingAsLoaded; }
    bool IsPaused() const { return paused; }
    void SetPaused(bool on) { paused = on; }
    const math::Color& GetColor() const { return color; }
    void SetColor(const math::Color& value) { color = value; }
    bool HasMask() const { return hasMask; }
    ImageCache* GetMaskTarget() const { return maskTarget; }
    const math::Vec2& GetViewOffset() const { return viewOffset; }
    float GetZoom() const { return zoom; }
    VideoObjectList& GetObjects() { return objects; }
    const VideoObjectList& GetObjects() const { return objects; }
    // The keyframe editor (with its timeline panel), open from one F4 to the next.
    editor::Editor* GetEditor() const { return editor.get(); }
    void OpenEditor();
    void CloseEditor();

    VideoObject* selectedObject = nullptr;

protected:
    // The layer of the mask objects' alpha and the maskable objects' colours.
    void RenderMaskLayer();
    void DrawMaskLayer() const;
    void ReleaseMaskTarget();

    VideoObjectList objects;
    TriggerCallback triggerCallback = nullptr;
    intptr_t triggerUser = 0;
    math::Vec2 viewOffset{0.0f, 0.0f};
    float zoom = 1.0f;
    float time = 0.0f;
    bool looping = true;
    bool loopingAsLoaded = true;
    int lastFrame = 300;
    bool paused = false;
    math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    ImageCache* maskTarget = nullptr;
    bool hasMask = false;
    std::string fileName;
    EndCallbacks endCallbacks;
    std::unique_ptr<editor::Editor> editor;
    // Set once the end callbacks have fired for the current pass: a video held at its end reports it once.
    bool endReported = false;
};

} // namespace cutscene
