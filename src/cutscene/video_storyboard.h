#pragma once
// A slideshow of cut-scene videos: a chain of pages from infos/video_storyboard.lua (global array
// "VideoStoryboard": Name, Video, Text, ShowUI, AutoAdvance, Next), each playing its video in the story
// panel (a cut-scene file "cutscenes/<Video>.lua", or a clip "cutscenes/<Video>" when Video names an AVI
// file). An auto-advancing page moves on when its video has played to its end.
#include <memory>
#include <string>
#include <vector>

#include "foundation/state_holder.h"
#include "foundation/vec2.h"

namespace ui {
class UIWidget;
}

namespace cutscene {

class Video;

class VideoStoryboard : public script::StateHolder {
public:
    struct Page {
        std::string name;
        std::string video;
        std::string text;
        std::string next;
        bool showUI = true;
        bool autoAdvance = false;
    };

    static constexpr const char* kFile = "infos/video_storyboard.lua";

    VideoStoryboard();
    ~VideoStoryboard() override;

    // The chain of pages starting at the page of that name; false (no pages) when there is none.
    bool Load(const std::string& name);
    void ShowPanel(bool on);
    // Past the last page; playback stops.
    void SkipToEnd();
    void PreviousPage();
    // On the last page this ends the story.
    void NextPage();
    void Tick(float dt);
    void Render(const math::Vec2& offset, float scale);
    void DebugRender(const math::Vec2& offset, float scale);
    std::string GetDebugText() const;

    int GetPageIndex() const { return pageIndex; }
    int GetPageCount() const { return int(pages.size()); }
    const Page* GetCurrentPage() const;
    Video* GetVideo() const { return video; }

private:
    void ShowPage();
    void ReleaseVideo();

    std::vector<Page> pages;
    int pageIndex = 0;
    Video* video = nullptr;
    ui::UIWidget* panel = nullptr;
};

} // namespace cutscene
