#include "game/morv_chapter_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/audio_manager.h"
#include "game/morv_game_state.h"
#include "game/morv_game_ui.h"
#include "gameflow/game_flow_manager.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_room.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {
constexpr int kCardPanels[] = {MORVGameUI::kBottom, MORVGameUI::kLeftBar, MORVGameUI::kRightBar};
} // namespace

MORVChapterOverlay::MORVChapterOverlay(hom::HOMRoom* room, bool chapterCard)
    : HOMOverlay(kName, room), chapter(chapterCard) {
    type = kTypeStory;
    if (!chapter)
        showTimer = math::Counter(kExitShowTime, kExitShowTime);
}

bool MORVChapterOverlay::SetTexts(const std::string& title, const std::string& subtitle,
                                  const std::string& actions) {
    titleId = title;
    subtitleId = subtitle;
    endActions = actions;
    return true;
}

void MORVChapterOverlay::Open(const std::string& /*animation*/, const std::string& effectName) {
    ui::UIManager& uiManager = ui::UIManager::Instance();
    panel = uiManager.FindPanel(kPanel);
    if (!panel)
        panel = uiManager.LoadPanel(std::string("ui/") + kPanel + ".ui");
    if (panel) {
        titleWidget = panel->FindChild("chapter_text");
        subtitleWidget = panel->FindChild("subtitle_text");
        if (titleWidget)
            titleWidget->SetText(titleId);
        if (subtitleWidget)
            subtitleWidget->SetText(subtitleId);
    }
    picture.Setup(kPicture, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    picture.color = 0x00FFFFFFu;
    for (int index : kCardPanels)
        MORVGameUI::Instance().HidePanel(index);
    HOMOverlay::Open(std::string(), effectName);
    hom::HOMCursorManager::Instance().RequestCursor(0, true, false);
    if (titleWidget) {
        panel->SetVisible(true);
        titleWidget->SetVisible(true);
        audio::AudioManager::Instance().PlaySting(kSting);
    }
    ApplyAlpha();
}

void MORVChapterOverlay::Close(const std::string& /*animation*/) {
    HOMOverlay::Close(std::string());
    // A card shows once a chapter: its full-screen picture goes with it, and the next card reads it again.
    picture.UnloadImage();
    // The exit card stays up behind whatever its end actions start (the credits' fade).
    if (panel && chapter)
        panel->SetVisible(false);
}

void MORVChapterOverlay::HideCard() {
    if (ui::UIWidget* card = ui::UIManager::Instance().FindPanel(kPanel))
        card->SetVisible(false);
}

void MORVChapterOverlay::Tick(float step) {
    HOMOverlay::Tick(step);
    if (showing) {
        if (fadeAlpha < 1.0f)
            fadeAlpha += step;
        else if (hold < 1.0f)
            hold += step;
    }
    if (closing && !ended) {
        if (chapter) {
            if (hold > 0.0f) {
                hold -= step;
            } else if (fadeAlpha > 0.0f) {
                fadeAlpha -= step;
                if (fadeAlpha <= 0.0f)
                    End();
            } else {
                End();
            }
        } else if (fadeAlpha > 0.0f) {
            // Kept as the card was made: the exit card never fades, it ends on its first closing frame.
            End();
        }
    }
    ApplyAlpha();
    showTimer.Tick(step);
    if (showTimer.IsDone() && showing) {
        showing = false;
        closing = true;
    }
}

void MORVChapterOverlay::ApplyAlpha() {
    fadeAlpha = std::clamp(fadeAlpha, 0.0f, 1.0f);
    picture.color = uint32_t(std::lround(fadeAlpha * 255.0f)) << 24 | 0x00FFFFFFu;
    if (titleWidget)
        titleWidget->SetColor(1.0f, 1.0f, 1.0f, fadeAlpha);
    if (subtitleWidget)
        subtitleWidget->SetColor(1.0f, 1.0f, 1.0f, fadeAlpha);
}

void MORVChapterOverlay::End() {
    ended = true;
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    if (!endActions.empty()) {
        auto* state = dynamic_cast<HOMGameState*>(flow.Find(MORVGameState::kStateName));
        if (state && state->GetRoom())
            state->GetRoom()->RunActions(endActions, false, std::string());
    }
    // An exit card whose actions leave the game screen stands, bars and all kept out, until the screen has
    // faded away: taken down now, it would show the room for the length of the fade.
    if (!chapter && (flow.transitions.IsRunning() || flow.pending != nullptr))
        return;
    for (int index : kCardPanels)
        MORVGameUI::Instance().ShowPanel(index);
    closeRequested = true;
}

void MORVChapterOverlay::RenderContent(const math::Vec2& /*offset*/, float /*scale*/) {
    picture.pos = math::Vec2(0.0f, 0.0f);
    picture.size = math::Vec2(1.0f, 1.0f);
    picture.Render();
}

bool MORVChapterOverlay::Click() {
    if ((showing && hold < kClickHold) || closing)
        return true;
    if (titleWidget && titleWidget->IsAnimating())
        return true;
    showing = false;
    closing = true;
    return true;
}

bool MORVChapterOverlay::OnRelease(const math::Vec2& /*pos*/, bool /*rightButton*/) {
    return Click();
}

bool MORVChapterOverlay::OnReleaseOverUI(const math::Vec2& /*pos*/, bool /*rightButton*/) {
    return Click();
}
