#pragma once
// The widget kinds "movie" (an AVI clip stretched over the widget) and "video" (a keyframed cut-scene
// video, optionally followed by random clips of a set once it has ended).
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "ui/ui_widget.h"

class Image;
namespace cutscene {
class Video;
}

namespace ui {

class UIMovieWidget : public UIWidget {
public:
    explicit UIMovieWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIMovieWidget() override;

    bool Load(const script::LuaObject& table) override;
    bool SaveExtra(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    std::unique_ptr<UIWidget> Clone() override;

    void SetClip(const std::string& name);
    Image* GetClip() const { return clip; }

private:
    void ReleaseClip();

    Image* clip = nullptr;
};

class UIVideoWidget : public UIWidget {
public:
    explicit UIVideoWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIVideoWidget() override;

    bool Load(const script::LuaObject& table) override;
    bool SaveExtra(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    void StopMedia() override;
    std::unique_ptr<UIWidget> Clone() override;

    void SetVideo(const std::string& name);
    cutscene::Video* GetVideo() const { return video; }
    const std::string& GetVideoName() const { return videoName; }

    math::Counter delay{1.0f, 1.0f};
    std::vector<std::string> clipSet;

private:
    cutscene::Video* video = nullptr;
    std::string videoName;
};

} // namespace ui
