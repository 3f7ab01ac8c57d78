#pragma once
// A story told as a slideshow of pages: each page shows a background scene (or a picture) that pans and
// zooms over time, with a title and a text in the story panel, and may start a voice-over, a sound and
// a music track. Pages are linked by name, may advance by themselves, and change with a fade out and a
// fade in. The driver loads the page script, starts the storyboard, shows its first page and then
// updates and draws it each frame, moving it on with NextPage, PrevPage, GoToPage and End.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/state_holder.h"
#include "foundation/vec2.h"

class Image;
namespace background {
class BGScene;
}
namespace ui {
class UIWidget;
}

namespace gameflow {

// A page change's effect: a counter of 0.4 seconds.
class StoryboardTransition : public math::Counter {
public:
    static constexpr float kDuration = 0.4f;
    enum Effect { kNone = 0, kFadeIn = 1, kFadeOut = 2 };

    StoryboardTransition();
    ~StoryboardTransition() override;

    virtual void Render() {}
    virtual void Hook() {}
    virtual void OnDone() {}
    // Advances by dt; true once done.
    virtual bool Update(float dt);

    static const char* EffectName(int id);
    // Ignores case; 0 for any other name.
    static int EffectId(const std::string& name);
    // "fadein" and "fadeout" make a fade; "none" and every other name make none.
    static std::unique_ptr<StoryboardTransition> Create(const std::string& effect);
};

class StoryboardTransitionFade : public StoryboardTransition {
public:
    explicit StoryboardTransitionFade(bool fadeIn) : fadeIn(fadeIn) {}
    // A black quad over the whole screen: a fade-out darkens to black, a fade-in reveals.
    void Render() override;
    // 0 (clear) to 255 (black) for the current progress.
    int Alpha() const;

    bool fadeIn;
};

class Storyboard : public script::StateHolder {
public:
    struct Page {
        std::string name;
        std::string title;
        std::string bgScene;
        std::string text;
        math::Vec2 from;
        math::Vec2 to;
        float panDuration = 1.0f;
        std::string enterEffect = "none";
        std::string exitEffect = "none";
        float sceneDuration = 0.0f;
        std::string next;
        std::string prev;
        float scaleDuration = 0.5f;
        float scaleFrom = 1.2f;
        float scaleTo = 1.2f;
        int autoAdvance = 0;
        bool showUI = true;
        std::string voiceover;
        std::string sound;
        std::string music;
    };

    static constexpr const char* kPanelFile = "ui/story.ui";
    static constexpr int64_t kNoChannel = -1;

    // The current player's name for the "%PARAM%" of page texts; the application installs it. Unset or
    // empty: no name.
    static void SetPlayerNameQuery(std::function<std::string()> query);

    Storyboard();
    ~Storyboard() override;
    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;

    virtual void Load(const std::string& path);
    virtual void Start();
    virtual bool Update(float dt);
    virtual bool Render();
    virtual void SetupUI();
    virtual bool GoToPage(const std::string& name);
    virtual bool NextPage();
    virtual bool PrevPage();
    virtual void End();
    virtual void ShowPage(bool reloadScene);
    virtual void PlaceImage(Image* image, float x, float y, bool additive);
    virtual void SetPageText(const std::string& textId, const std::string& title);
    virtual void SetPan(float x, float y);
    virtual void Hook(int) {}
    virtual void OnTransitionDone(StoryboardTransition*) {}
    virtual std::string GetPlaceholderImage() const { return "ui_img/blank_storyboard.jpg"; }

    bool IsEnded() const { return ended; }
    // A transition runs or a page change waits for the next Update.
    bool IsBusy() const { return enterTransition || exitTransition || pendingPage; }
    const Page* GetCurrentPage() const { return currentPage; }
    const Page* GetPendingPage() const { return pendingPage; }
    const std::vector<std::unique_ptr<Page>>& GetPages() const { return pages; }
    const StoryboardTransition* GetEnterTransition() const { return enterTransition.get(); }
    const StoryboardTransition* GetExitTransition() const { return exitTransition.get(); }
    background::BGScene& GetScene() { return *scene; }
    float GetZoom() const { return zoom; }
    float GetTimeOnPage() const { return timeOnPage; }
    int64_t GetVoiceoverChannel() const { return voiceoverChannel; }
    int64_t GetSoundChannel() const { return soundChannel; }

    // The driver sets it: pictures are drawn one image pixel per screen pixel (PlaceImage).
    bool naturalSizeImages = false;

    ui::UIWidget* storyPanel = nullptr;
    ui::UIWidget* titleWidget = nullptr;
    ui::UIWidget* textWidget = nullptr;
    ui::UIWidget* textContainer = nullptr;
    ui::UIWidget* controls = nullptr;
    ui::UIWidget* rightButton = nullptr;
    ui::UIWidget* skipButton = nullptr;
    ui::UIWidget* leftButton = nullptr;
    ui::UIWidget* frame = nullptr;

private:
    void SetControlsActive(bool on);
    void StopChannels();
    static int64_t Play(const std::string& sound);

    std::vector<std::unique_ptr<Page>> pages;
    std::unique_ptr<StoryboardTransition> enterTransition;
    std::unique_ptr<StoryboardTransition> exitTransition;
    const Page* currentPage = nullptr;
    const Page* pendingPage = nullptr;
    std::unique_ptr<background::BGScene> scene;
    float timeOnPage = 0.0f;
    float zoom = 1.2f;
    bool ended = false;
    int64_t voiceoverChannel = kNoChannel;
    int64_t soundChannel = kNoChannel;
};

} // namespace gameflow
