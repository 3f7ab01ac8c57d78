// The showcase's story page: plays the slideshow "slide_scene_001" of "infos/cutscene.lua" the way the
// story player does (natural-size pictures, Start, Load, then GoToPage), with the story panel's buttons
// and the arrow keys going back and forth. Enter plays it again once it has ended.
#include <memory>

#include "audio/audio_manager.h"
#include "game/showcase_page.h"
#include "gameflow/storyboard.h"
#include "graphics/font_manager.h"
#include "hom/actions/hom_audio.h"
#include "ui/ui_bindings.h"
#include "ui/ui_widget.h"

namespace showcase {
namespace {

constexpr const char* kPageScript = "infos/cutscene.lua";
constexpr const char* kFirstPage = "slide_scene_001";
constexpr const char* kMusic = "theme_night";
constexpr int kKeyEnter = 13;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;

class StoryPage : public ShowcasePage {
public:
    void Enter() override {
        // The game's music lists are not written yet: the slideshow's track is added to them here.
        if (auto* sounds = dynamic_cast<hom::HOMSoundMap*>(audio::AudioManager::Instance().GetSource()))
            if (sounds->TrackName(sounds->TrackIndex(kMusic)) != kMusic)
                sounds->AddTrack(kMusic);
        Play();
    }

    void Exit() override {
        // The story panel stays loaded for the next storyboard; its buttons forget this page.
        bindings.Clear();
        story.reset();
    }

    void Tick(float dt) override {
        if (story && !story->IsEnded())
            story->Update(dt);
    }

    void RenderUnderUI() override {
        if (story)
            story->Render();
    }

    void RenderOverUI() override {
        if (story && story->IsEnded())
            FontManager::Instance().PrintCentered(math::Vec2(0.5f, 0.5f),
                                                  "The end. Enter plays the story again.");
    }

    bool OnKeyDown(int key) override {
        if (!story)
            return false;
        if (key == kKeyEnter && story->IsEnded()) {
            Play();
            return true;
        }
        if (key == kKeyLeft)
            return story->PrevPage();
        if (key == kKeyRight)
            return story->NextPage();
        return false;
    }

private:
    void Play() {
        story.reset();
        story = std::make_unique<gameflow::Storyboard>();
        story->naturalSizeImages = true;
        story->Start();
        story->Load(kPageScript);
        story->GoToPage(kFirstPage);
        Bind(story->leftButton, [](gameflow::Storyboard& s) { s.PrevPage(); });
        Bind(story->rightButton, [](gameflow::Storyboard& s) { s.NextPage(); });
        Bind(story->skipButton, [](gameflow::Storyboard& s) { s.End(); });
    }

    // The button's release calls the action on this page's storyboard.
    void Bind(ui::UIWidget* button, void (*action)(gameflow::Storyboard&)) {
        if (!button)
            return;
        actions[ActionIndex(button)] = action;
        bindings.Bind(button, ui::kEventLmbRelease, this, [](void* self, int, ui::UIWidget* widget) {
            auto* page = static_cast<StoryPage*>(self);
            if (page->story)
                page->actions[page->ActionIndex(widget)](*page->story);
        });
    }
    int ActionIndex(const ui::UIWidget* button) const {
        return button == story->leftButton ? 0 : (button == story->rightButton ? 1 : 2);
    }

    std::unique_ptr<gameflow::Storyboard> story;
    void (*actions[3])(gameflow::Storyboard&) = {};
    // The buttons' handlers: they end with the page at the latest.
    ui::UIBindings bindings;
};

} // namespace

SHOWCASE_PAGE(45, "story", StoryPage);

} // namespace showcase
