// The chapter card in the sample game's platform, frame by frame at a steady eighth of a second: it shows
// at full strength at once, holds for a second, closes by itself after two seconds or on a click from a
// hold of a quarter on, gives up its hold and then fades; the exit card stays four seconds, never fades and
// ends at once.
#include <gtest/gtest.h>

#include <string>

#include "foundation/resman.h"
#include "game/morv_chapter_overlay.h"
#include "graphics/surface.h"
#include "hom/data/hom_game_rms.h"
#include "in_game_fixture.h"

namespace {

constexpr float kStep = 0.125f;

class ChapterCard : public harness::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        room = EnterRoomAsPlayer("rm001");
        ASSERT_NE(room, nullptr);
    }
    // A card opened as the popup manager opens it, ticked by hand from then on.
    std::unique_ptr<MORVChapterOverlay> Open(bool chapter, const std::string& endActions) {
        auto card = std::make_unique<MORVChapterOverlay>(room, chapter);
        card->SetTexts("CH1_TITLE", "CH1_SUB", endActions);
        card->Open(std::string(), std::string());
        return card;
    }
    static bool Ended() { return HOMGameRMS::Instance()->TestKeyword("card_ended"); }
    static int Slide(int panel) { return MORVGameUI::Instance().GetSlide(panel).state; }
    // The texture bytes of the card's picture as the resource manager holds it; 0 when not resident.
    static uint32_t PictureBytes() {
        num::NamedSet<res::ResourceFile>& resources = res::ResMan::Instance().Resources();
        uint32_t bytes = 0;
        for (int i = 0; i < resources.Count(); ++i) {
            auto* surface = dynamic_cast<Surface*>(resources.GetAt(i));
            if (!surface || surface->GetName().find(MORVChapterOverlay::kPicture) == std::string::npos)
                continue;
            uint32_t total = 0, compressed = 0, uncompressed = 0, other = 0;
            surface->GetMemoryUsage(total, compressed, uncompressed, other);
            bytes += total;
        }
        return bytes;
    }

    hom::HOMRoom* room = nullptr;
};

TEST_F(ChapterCard, HoldsThenFadesOnItsOwnAfterTwoSeconds) {
    std::unique_ptr<MORVChapterOverlay> card = Open(true, "SET_KEYWORD[card_ended]");
    ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(MORVChapterOverlay::kPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    ui::UIWidget* title = panel->FindChild("chapter_text");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Slide(MORVGameUI::kBottom), MORVPanelSlide::kSlidingOut);
    EXPECT_EQ(card->GetPicture().color >> 24, 255u);

    // frame, fade alpha, hold, closing, ended
    struct Frame {
        int frame;
        float alpha, hold;
        bool closing, ended;
    } frames[] = {
        {1, 1.0f, 0.125f, false, false}, {8, 1.0f, 1.0f, false, false},   {16, 1.0f, 1.0f, false, false},
        {17, 1.0f, 1.0f, true, false},   {18, 1.0f, 0.875f, true, false}, {25, 1.0f, 0.0f, true, false},
        {26, 0.875f, 0.0f, true, false}, {29, 0.5f, 0.0f, true, false},   {32, 0.125f, 0.0f, true, false},
        {33, 0.0f, 0.0f, true, true},
    };
    int frame = 0;
    for (const Frame& f : frames) {
        while (frame < f.frame) {
            card->Tick(kStep);
            ++frame;
        }
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(card->GetFadeAlpha(), f.alpha);
        EXPECT_FLOAT_EQ(card->GetHold(), f.hold);
        EXPECT_EQ(card->IsClosing(), f.closing);
        EXPECT_EQ(card->HasEnded(), f.ended);
        EXPECT_EQ(card->closeRequested, f.ended);
        EXPECT_EQ(card->GetPicture().color, uint32_t(f.alpha * 255.0f + 0.5f) << 24 | 0x00FFFFFFu);
        EXPECT_EQ(title->color, math::PackColor(1.0f, 1.0f, 1.0f, f.alpha));
    }
    harness->Frames(1);
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(Slide(MORVGameUI::kBottom) == MORVPanelSlide::kSlidingIn ||
                Slide(MORVGameUI::kBottom) == MORVPanelSlide::kShown);
    card->Close(std::string());
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(ChapterCard, AClickIsTakenFromAQuarterOfHold) {
    std::unique_ptr<MORVChapterOverlay> card = Open(true, std::string());
    card->Tick(kStep);
    EXPECT_TRUE(card->OnRelease({0.5f, 0.5f}, false));
    EXPECT_FALSE(card->IsClosing()) << "the first quarter second swallows the click";
    card->Tick(kStep);
    EXPECT_TRUE(card->OnReleaseOverUI({0.5f, 0.5f}, false));
    EXPECT_TRUE(card->IsClosing());
    EXPECT_FALSE(card->IsShowing());
    // It gives up the quarter of hold it had, then fades out over a second.
    for (int i = 0; i < 2; ++i)
        card->Tick(kStep);
    EXPECT_FLOAT_EQ(card->GetHold(), 0.0f);
    EXPECT_FLOAT_EQ(card->GetFadeAlpha(), 1.0f);
    for (int i = 0; i < 7; ++i)
        card->Tick(kStep);
    EXPECT_FALSE(card->HasEnded());
    card->Tick(kStep);
    EXPECT_TRUE(card->HasEnded());
    // Clicks while it closes change nothing.
    EXPECT_TRUE(card->OnRelease({0.5f, 0.5f}, false));
}

TEST_F(ChapterCard, TheExitCardEndsOnItsFirstClosingFrameAndStaysUp) {
    std::unique_ptr<MORVChapterOverlay> card = Open(false, "SET_KEYWORD[card_ended]");
    for (int i = 0; i < 32; ++i)
        card->Tick(kStep);
    EXPECT_FALSE(card->IsClosing()) << "the last words stand for four seconds";
    card->Tick(kStep);
    EXPECT_TRUE(card->IsClosing());
    EXPECT_FALSE(card->HasEnded());
    card->Tick(kStep);
    EXPECT_TRUE(card->HasEnded());
    EXPECT_FLOAT_EQ(card->GetFadeAlpha(), 1.0f);
    EXPECT_EQ(card->GetPicture().color >> 24, 255u);
    harness->Frames(1);
    EXPECT_TRUE(Ended());
    card->Close(std::string());
    ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(MORVChapterOverlay::kPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown()) << "the exit card stays up behind what its end actions start";
}

// Queued as the action queues it: the popup manager opens it, and it is gone once it has ended.
TEST_F(ChapterCard, RunsThroughThePopupManager) {
    auto* card = new MORVChapterOverlay(room, true);
    card->SetTexts("CH1_TITLE", "CH1_SUB", "SET_KEYWORD[card_ended]");
    hom::HOMPopupManager::Instance().QueueOverlay(card, true, std::string(), std::string());
    harness->Frames(3);
    EXPECT_NE(hom::HOMPopupManager::Instance().FindOverlay(MORVChapterOverlay::kName, -1, nullptr), nullptr);
    harness->Frames(5 * 60);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(hom::HOMPopupManager::Instance().FindOverlay(MORVChapterOverlay::kName, -1, nullptr), nullptr);
}

// The card's full-screen picture is shown once a chapter: it leaves memory with the card, and the next
// card reads it again.
TEST_F(ChapterCard, ItsPictureLeavesWithTheCardAndComesBackWithTheNext) {
    auto queue = [this] {
        auto* card = new MORVChapterOverlay(room, true);
        card->SetTexts("CH1_TITLE", "CH1_SUB", std::string());
        hom::HOMPopupManager::Instance().QueueOverlay(card, true, std::string(), std::string());
        harness->Frames(3);
    };
    auto shows = [] {
        return hom::HOMPopupManager::Instance().FindOverlay(MORVChapterOverlay::kName, -1, nullptr) !=
               nullptr;
    };
    queue();
    ASSERT_TRUE(shows());
    const uint32_t shown = PictureBytes();
    ASSERT_GT(shown, 0u) << "the card on screen holds its picture";
    ASSERT_TRUE(harness->FramesUntil([&] { return !shows(); }, 5 * 60));
    EXPECT_EQ(PictureBytes(), 0u) << "nothing else shows the card's picture";
    queue();
    ASSERT_TRUE(shows());
    EXPECT_EQ(PictureBytes(), shown) << "the next card shows the same picture again";
}

} // namespace
