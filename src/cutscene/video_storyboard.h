#pragma once
// A story told as a chain of pages of infos/video_storyboard.lua: each page plays a cut-scene video
// between a fade from black and a fade to black, shows a title and a text in the panel "story" and may
// start a voice-over, a sound and a music track. It moves on by itself at the end of each page's video;
// the panel's buttons go forward, back or skip.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/state_holder.h"
#include "foundation/vec2.h"
#include "ui/ui_bindings.h"

namespace cutscene {

class Video;

struct VideoStoryboardPage {
    std::string Name;
    std::string Next;
    std::string Video;
    std::string Text;
    std::string Title;
    bool AutoAdvance = true;
    float FadeIn = 0.5f;
    float FadeOut = 0.5f;
    bool ShowUI = true;
    std::string Voiceover;
    std::string Sound;
    std::string Music;
};

// The pages of the file, by name (any case), read once on first use.
class VideoStoryboardData : public script::StateHolder {
public:
    static constexpr const char* kFile = "infos/video_storyboard.lua";

    static VideoStoryboardData& Instance();
    // Tests: the next Instance reads the file again.
    static void ResetForTests();

    VideoStoryboardData();
    ~VideoStoryboardData() override;
    void LoadData() override;
    const VideoStoryboardPage* Find(const std::string& name) const { return pages.Find(name); }
    int Count() const { return pages.Count(); }

private:
    num::NamedSet<VideoStoryboardPage> pages{true, true};
};

class VideoStoryboard {
public:
    VideoStoryboard();
    virtual ~VideoStoryboard();
    VideoStoryboard(const VideoStoryboard&) = delete;
    VideoStoryboard& operator=(const VideoStoryboard&) = delete;

    virtual void Render(const math::Vec2& viewOffset, float zoom);
    virtual void RenderDebug(const math::Vec2& viewOffset, float zoom);
    // False while no video is shown.
    virtual bool Tick(float dt);

    // The chain of pages from the page of that name, showing its first page.
    void Start(const std::string& name);
    void ShowPanel(bool show);
    void NextPage();
    void PrevPage();
    void Skip();
    // The owner keeps a page on screen once its video has played: the last frame stands, undimmed, until
    // a page move. Off, a page fades out and the next one shows by itself.
    void SetHoldAtEnd(bool hold) { holdAtEnd = hold; }
    // The page's video has played to its last frame and stands there.
    bool IsHoldingAtEnd() const;

    int GetPageIndex() const { return index; }
    int GetPageCount() const { return int(pages.size()); }
    bool IsFinished() const { return index >= GetPageCount(); }
    const VideoStoryboardPage* GetCurrentPage() const { return currentPage; }
    Video* GetVideo() const { return video; }
    ui::UIWidget* GetPanel() const { return panel; }

private:
    void ShowPage();
    void End();
    void ReleaseVideo();
    int SecondsSinceStart() const;
    void OnLeftButton(int event, ui::UIWidget* widget);
    void OnRightButton(int event, ui::UIWidget* widget);
    void OnSkipButton(int event, ui::UIWidget* widget);

    std::string startName;
    std::vector<const VideoStoryboardPage*> pages;
    int index = 0;
    math::Counter fadeIn{2.0f, 2.0f};
    math::Counter fadeOut{2.0f, 2.0f};
    Video* video = nullptr;
    const VideoStoryboardPage* currentPage = nullptr;
    int voiceoverChannel = -1;
    int soundChannel = -1;
    long long startTime = 0;
    bool ended = false;
    bool holdAtEnd = false;

    ui::UIWidget* panel = nullptr;
    ui::UIWidget* textContainer = nullptr;
    ui::UIWidget* text = nullptr;
    ui::UIWidget* title = nullptr;
    ui::UIWidget* controls = nullptr;
    ui::UIWidget* frame = nullptr;
    ui::UIWidget* leftButton = nullptr;
    ui::UIWidget* skipButton = nullptr;
    ui::UIWidget* rightButton = nullptr;
    // The buttons' handlers: the panel outlives the storyboard.
    ui::UIBindings bindings;
};

} // namespace cutscene
