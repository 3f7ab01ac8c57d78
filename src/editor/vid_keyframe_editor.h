#pragma once
// The keyframe editor a developer opens with F4 on a cut-scene video: objects of every kind are created,
// picked, placed, scaled, turned and coloured in the scene, their keyframes set at the video's current
// frame, and the video saved through its own writer. Every finished brush leaves an undo snapshot.
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_main.h"
#include "editor/spline_brush.h"
#include "foundation/vec2.h"

namespace cutscene {

class Video;
class VideoObject;
class VidTimelinePanel;

class VideoKeyframeEditor : public editor::SubEditor {
public:
    static constexpr int kPendingNone = 0;
    static constexpr int kPendingColor = 1;
    static constexpr int kPendingKeyframe = 2;

    VideoKeyframeEditor(editor::EditorMain* parent, Video* video);
    ~VideoKeyframeEditor() override;

    // The timeline panel opens with the editor.
    void Activate() override;
    // The timeline panel first, then the editor.
    void Update(float dt) override;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    // Every key goes to the timeline panel first; X toggles its row under the pointer, and F4 is the
    // video's (it closes the editor).
    void OnKeyDown(int key) override;
    // The video emptied (nothing may still point at its objects) or read again (the rows follow).
    void OnEditedChange(EditedChange change) override;
    void OnMouseUp(int button, const math::Vec2& pos) override;
    void OnBrushFinished() override;
    bool OnRightClick(const math::Vec2& pos) override;
    // A file that cannot be read is refused before the edited video is emptied.
    bool BeforeLoad(const std::string& path) override;

    void StartKeyframeBrush(VideoObject* object);
    // The first editor-enabled object under the scene point of a screen position.
    VideoObject* ObjectUnder(const math::Vec2& pos) const;
    // The object is going away: nothing pending may still point at it.
    void Forget(VideoObject* object);
    // The properties panel shows the selected object again, when it exists.
    void Refresh();

    Video* GetVideo() const { return video; }
    VidTimelinePanel* GetTimelinePanel() const { return timeline.get(); }

    Video* video;
    int pendingBrush = kPendingNone;
    VideoObject* pendingObject = nullptr;

private:
    std::unique_ptr<VidTimelinePanel> timeline;
};

class VidObjectBrush : public editor::EditorBrush {
public:
    VidObjectBrush(VideoKeyframeEditor* editor, VideoObject* object);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;

    VideoKeyframeEditor* Owner() const { return static_cast<VideoKeyframeEditor*>(editor); }
    Video* GetVideo() const;

    VideoObject* object;
};

// Key 1: the object menu; the chosen type becomes a new object under the pointer.
class VidCreateObjectBrush : public VidObjectBrush {
public:
    explicit VidCreateObjectBrush(VideoKeyframeEditor* editor);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    void OnSelect(const std::string& type) override;

    // What a new object of the visual kind shows first; empty when there is nothing to show.
    static std::string DefaultResource(const std::string& kind);
};

// The keyframe brush of one object.
class VidSetupKeyframeBrush : public VidObjectBrush {
public:
    VidSetupKeyframeBrush(VideoKeyframeEditor* editor, VideoObject* object);
    // An object left without keyframes gets one at the current frame.
    ~VidSetupKeyframeBrush() override;

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    void StepVertical(int n) override;
    bool OnKey(int key) override;
    void OnDrag(const math::Vec2& delta) override;
    void OnSelect(const std::string& name) override;

    bool movingAll = false;
    std::vector<math::Vec2> savedPositions;
    math::Vec2 dragStart;
};

class VidColorBrush : public editor::ColorPickerBrush {
public:
    VidColorBrush(VideoKeyframeEditor* editor, VideoObject* object);

    bool OnKey(int key) override;
    void OnColorPicked(float r, float g, float b, float a) override;
    void OnColorChanged(float r, float g, float b, float a) override;

    VideoObject* object;
};

} // namespace cutscene
