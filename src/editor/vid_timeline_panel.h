#pragma once
// The keyframe editor's two UI panels: the timeline ("editor_timeline") with its scrub slider and four
// rows that each show one object's keyframes, and the selected object's properties ("editor_videobj").
// The panels stay loaded when the editor closes; the next editor takes them and their rows again.
#include <string>

#include "foundation/vec2.h"
#include "ui/ui_bindings.h"
#include "ui/ui_widget.h"

namespace ui {
class UICheckBox;
class UISlider;
} // namespace ui

namespace cutscene {

class Video;
class VideoObject;
class VidTimelinePanel;
struct VideoKeyframe;

class VidTimelineRow : public ui::UIWidget {
public:
    explicit VidTimelineRow(const std::string& name);
    ~VidTimelineRow() override;

    bool Tick(float dt) override;
    bool Render(bool force) override;
    bool OnClick(const math::Vec2& point, int button) override;
    bool OnRelease(const math::Vec2& point, int button) override;

    // The frame under a screen point, from the row's start and span.
    int FrameAt(const math::Vec2& point, bool clamp) const;
    VideoKeyframe* KeyframeAt(const math::Vec2& point) const;
    void DropDraggedKeyframe(const math::Vec2& point);
    // Drops every reference into the panel's video.
    void Detach();

    VideoObject* object = nullptr;
    VidTimelinePanel* panel = nullptr;
    VideoKeyframe* draggedKeyframe = nullptr;
    Video* video = nullptr;
};

class VidTimelinePanel {
public:
    static constexpr int kRows = 4;
    static constexpr float kDefaultSpan = 3.0f;

    explicit VidTimelinePanel(Video* video);
    // Hides both panels; the widgets stay with the UI manager.
    ~VidTimelinePanel();
    VidTimelinePanel(const VidTimelinePanel&) = delete;
    VidTimelinePanel& operator=(const VidTimelinePanel&) = delete;

    void Update(float dt);
    void Render(const math::Vec2& viewOffset, float zoom);
    bool OnKeyDown(int key);

    // X over a row: its object is switched off for the editor, or on again.
    void ToggleRowAt(const math::Vec2& point);
    void RefreshRows();
    void RefreshObjectPanel();
    void UpdateFromTime();
    // The object is going away (none: every object): rows and the properties panel forget it.
    void Forget(VideoObject* object);

    bool EditorOpen() const;
    bool EditorShowsList() const;

    Video* video;
    math::Vec2 rowsPos;
    math::Vec2 rowsSize;
    float start = 0.0f;
    float span = kDefaultSpan;
    int rowScroll = 0;
    ui::UIWidget* timelinePanel = nullptr;
    ui::UIWidget* scrubText = nullptr;
    ui::UISlider* scrub = nullptr;
    ui::UIWidget* arrowUp = nullptr;
    ui::UIWidget* arrowDown = nullptr;
    VidTimelineRow* rows[kRows] = {};
    ui::UIWidget* objectPanel = nullptr;
    ui::UIWidget* nameEntry = nullptr;
    ui::UIWidget* xEntry = nullptr;
    ui::UIWidget* yEntry = nullptr;
    ui::UIWidget* rotEntry = nullptr;
    ui::UIWidget* scaleEntry = nullptr;
    ui::UIWidget* imageEntry = nullptr;
    ui::UIWidget* sfxEntry = nullptr;
    ui::UIWidget* eventEntry = nullptr;
    ui::UICheckBox* visibleEntry = nullptr;
    ui::UICheckBox* flippedEntry = nullptr;
    ui::UICheckBox* additiveEntry = nullptr;
    ui::UICheckBox* clickableEntry = nullptr;
    ui::UICheckBox* canMaskEntry = nullptr;
    ui::UICheckBox* isMaskEntry = nullptr;
    std::string helpText;
    const VideoObject* lastShownObject = nullptr;
    bool dragging = false;

private:
    void OnTextEntry(int event, ui::UIWidget* widget);
    void OnCheckBox(int event, ui::UIWidget* widget);
    void OnArrow(int event, ui::UIWidget* widget);
    void OnScrub(int event, ui::UIWidget* widget);

    // The panels' handlers: the panels outlive this object (and at shutdown the UI may go first).
    ui::UIBindings bindings;
};

} // namespace cutscene
