#pragma once
// The card that names a chapter between two parts of the story: a picture with a title and subtitle.
// It shows at full strength at once, holds, and fades out after two seconds or a click; the exit card
// ("CHANGE_CHAPTER_EXIT"), the last words of the story, stays four seconds or until a click, never fades,
// runs its end actions as soon as it starts closing, and stays up while they take the game elsewhere.
#include <string>

#include "foundation/counter.h"
#include "hom/actions/hom_overlay.h"
#include "ui/ui_sprite.h"

namespace ui {
class UIWidget;
}

class MORVChapterOverlay : public hom::HOMOverlay {
public:
    static constexpr const char* kName = "chapterchange";
    static constexpr const char* kPanel = "chapter_change";
    static constexpr const char* kPicture = "ui_blueteaser_001";
    static constexpr const char* kSting = "sting_chapter_change";
    static constexpr float kShowTime = 2.0f;
    static constexpr float kExitShowTime = 4.0f;
    // A click is taken once the hold has reached this.
    static constexpr float kClickHold = 0.25f;

    MORVChapterOverlay(hom::HOMRoom* room, bool chapter);

    bool IsEffectBusy() const override { return false; }
    // The card fades to show the room behind it.
    bool ShowsSceneBelow() override { return true; }
    void Open(const std::string& animation, const std::string& effect) override;
    void Close(const std::string& animation) override;
    void Tick(float step) override;
    void RenderContent(const math::Vec2& offset, float scale) override;
    bool OnRelease(const math::Vec2& pos, bool rightButton) override;
    bool OnReleaseOverUI(const math::Vec2& pos, bool rightButton) override;
    bool OnKey(int /*key*/) override { return false; }

    bool SetTexts(const std::string& title, const std::string& subtitle, const std::string& endActions);
    // Takes down a card left standing: the exit card stays up over the fade out of the game screen and
    // goes when the screen is left.
    static void HideCard();

    const std::string& GetTitle() const { return titleId; }
    const std::string& GetSubtitle() const { return subtitleId; }
    const std::string& GetEndActions() const { return endActions; }
    float GetFadeAlpha() const { return fadeAlpha; }
    float GetHold() const { return hold; }
    bool IsShowing() const { return showing; }
    bool IsClosing() const { return closing; }
    bool IsChapter() const { return chapter; }
    bool HasEnded() const { return ended; }
    const ui::UISprite& GetPicture() const { return picture; }

private:
    // The click that starts the closing.
    bool Click();
    void End();
    void ApplyAlpha();

    ui::UIWidget* panel = nullptr;
    ui::UIWidget* titleWidget = nullptr;
    ui::UIWidget* subtitleWidget = nullptr;
    float fadeAlpha = 1.0f;
    float hold = 0.0f;
    bool showing = true;
    bool closing = false;
    bool chapter = true;
    // The ending steps ran; they run once.
    bool ended = false;
    math::Counter showTimer{kShowTime, kShowTime};
    std::string titleId;
    std::string subtitleId;
    std::string endActions;
    ui::UISprite picture;
};
