// The game's credits screen on the running game: fifteen rows scroll up at a reading pace with fades at
// both ends, the lines loop in order, the play time shows and return goes back where the credits were
// entered from (the menu, or the game through its settings).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "app/game_rms.h"
#include "app/in_game_fixture.h"
#include "foundation/resman.h"
#include "game/morv_credit_state.h"
#include "graphics/surface.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

gameflow::GameFlowManager& Flow() {
    return gameflow::GameFlowManager::Instance();
}

class Credits : public harness::InGameTest {
protected:
    MORVCreditState* Enter() {
        auto* credits = dynamic_cast<MORVCreditState*>(Flow().Find("credits"));
        if (!credits)
            return nullptr;
        Flow().GoToState("credits", 0.0f);
        for (int i = 0; i < 10 && Flow().current != credits; ++i)
            harness->Frames(1, 0.0f);
        return Flow().current == credits ? credits : nullptr;
    }
    static float Y(const MORVCreditState::Slot& slot) { return slot.widget->GetRelativePos().y; }
    // The texture bytes of the credits' backdrop as the resource manager holds it; 0 when not resident.
    static uint32_t BackdropBytes() {
        num::NamedSet<res::ResourceFile>& resources = res::ResMan::Instance().Resources();
        uint32_t bytes = 0;
        for (int i = 0; i < resources.Count(); ++i) {
            auto* surface = dynamic_cast<Surface*>(resources.GetAt(i));
            if (!surface || surface->GetName().find("credits_bg") == std::string::npos)
                continue;
            uint32_t total = 0, compressed = 0, uncompressed = 0, other = 0;
            surface->GetMemoryUsage(total, compressed, uncompressed, other);
            bytes += total;
        }
        return bytes;
    }
};

TEST_F(Credits, RowsScrollAtAReadingPaceFadeAtTheEndsAndLoopTheLines) {
    ASSERT_TRUE(harness->Start());
    MORVCreditState* credits = Enter();
    ASSERT_NE(credits, nullptr);
    const int lineCount = int(credits->lines.size());
    ASSERT_GT(lineCount, 0);
    for (const MORVCreditState::Slot& slot : credits->slots)
        ASSERT_NE(slot.widget, nullptr);

    // Slot i starts i fifteenths of the crossing from its end, so the rows stand spread up the screen;
    // slot 0 restarts at the bottom with the first update.
    const float crossing = MORVCreditState::kScrollTime;
    ASSERT_TRUE(harness->Frames(1, 0.1f));
    EXPECT_FLOAT_EQ(Y(credits->slots[0]), 1.0f);
    for (int i = 1; i < MORVCreditState::kSlots; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const float remaining = float(i) / 15.0f * crossing - 0.1f;
        EXPECT_NEAR(credits->slots[i].timer.remaining, remaining, 1e-4f);
        EXPECT_NEAR(Y(credits->slots[i]), 1.0f - 1.1f * (1.0f - remaining / crossing), 1e-4f);
    }
    // A reading pace: a row moves no more than 45 of the screen's 768 lines a second.
    const float before = Y(credits->slots[7]);
    ASSERT_TRUE(harness->Frames(10, 0.1f));
    EXPECT_LE((before - Y(credits->slots[7])) * 768.0f, 45.0f);
    // Near the top and the bottom the text fades with its distance from the edge.
    for (const MORVCreditState::Slot& slot : credits->slots) {
        const float y = Y(slot);
        const float alpha = float(slot.widget->textBox.color >> 24) / 255.0f;
        if (y > 0.0f && y < 0.3f) {
            EXPECT_NEAR(alpha, y * 3.3333f, 0.01f) << y;
        } else if (y > 0.7f && y < 1.0f) {
            EXPECT_NEAR(alpha, (1.0f - y) * 3.3333f, 0.01f) << y;
        }
    }

    // A crossing later every slot has restarted once: fifteen more lines, in order.
    const int next = credits->nextLine;
    ASSERT_TRUE(harness->Frames(int(crossing * 10.0f), 0.1f));
    EXPECT_EQ(credits->nextLine, (next + MORVCreditState::kSlots) % lineCount);
    EXPECT_NEAR(Y(credits->slots[0]), 1.0f - 1.1f * (crossing - credits->slots[0].timer.remaining) / crossing,
                1e-3f);
}

TEST_F(Credits, PlayTimeAndReturnToWhereTheyCameFrom) {
    ASSERT_TRUE(harness->Start());
    MORVCreditState* credits = Enter();
    ASSERT_NE(credits, nullptr);
    ASSERT_NE(credits->playTimeLabel, nullptr);
    EXPECT_EQ(credits->playTimeLabel->GetDisplayText(), "00:00") << "no profile";

    GameRMS* store = harness->app->GetRMS();
    ASSERT_TRUE(store->AddProfile("wren", "english", ""));
    store->SetProfileInt(21, 3725);
    // Entered from the menu, return goes back to it.
    Flow().GoToState("MainMenu", 0.0f);
    ASSERT_TRUE(harness->Frames(5));
    ASSERT_EQ(Enter(), credits);
    EXPECT_EQ(credits->playTimeLabel->GetDisplayText(), "1:02:05");
    // The time stands on its row after a label that says what it is.
    const ui::UIWidget* time = credits->playTimeLabel;
    const ui::UIWidget* label = nullptr;
    for (int i = 0; i < time->GetParent()->GetChildCount(); ++i) {
        const ui::UIWidget* other = time->GetParent()->GetChild(i);
        const float middle = other->GetPos().y + other->GetSize().y * 0.5f;
        if (other != time && !other->GetDisplayText().empty() && middle > time->GetPos().y &&
            middle < time->GetPos().y + time->GetSize().y &&
            other->GetPos().x + other->GetSize().x <= time->GetPos().x + 0.001f)
            label = other;
    }
    ASSERT_NE(label, nullptr) << "the time has no label";
    EXPECT_EQ(label->GetDisplayText(), "Time played:");
    EXPECT_TRUE(credits->returnToMenu);
    ui::UIWidget* back = ui::UIManager::Instance().FindPanel("credits")->FindChild("ReturnWidget");
    ASSERT_NE(back, nullptr);
    back->FireEvent(ui::kEventLmbRelease);
    ASSERT_TRUE(harness->Settle());
    EXPECT_EQ(Flow().GetCurrentStateName(), "MainMenu");

    // Entered from the game, through its menu and settings as a player opens them, return goes back to
    // the game.
    ASSERT_NE(EnterPlayAndRoom("rm001"), nullptr);
    const std::pair<const char*, const char*> path[] = {
        {"game_screen", "MenuBtn"}, {"pause", "settings"}, {"Settings", "Credits"}};
    for (const auto& [panelName, widgetName] : path) {
        ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(panelName);
        ui::UIWidget* button = panel ? panel->FindChild(widgetName) : nullptr;
        ASSERT_NE(button, nullptr) << panelName << "/" << widgetName;
        ASSERT_TRUE(button->IsShown()) << panelName << "/" << widgetName;
        Click(Centre(button), 0, 30);
    }
    ASSERT_TRUE(harness->Settle());
    ASSERT_EQ(Flow().GetCurrentStateName(), "credits");
    Click(Centre(back), 0, 2);
    ASSERT_TRUE(harness->Settle());
    EXPECT_EQ(Flow().GetCurrentStateName(), "game_screen");
    ASSERT_NE(Play(), nullptr);
    ASSERT_NE(Play()->GetRoom(), nullptr);
    EXPECT_EQ(Play()->GetRoom()->name, "rm001");
}

// The credits' backdrop is a full-screen picture that most players never open: the game starts without it
// and reads it when the credits open.
TEST_F(Credits, TheBackdropIsReadWhenTheCreditsOpen) {
    ASSERT_TRUE(harness->Start());
    ASSERT_TRUE(harness->Frames(2));
    EXPECT_EQ(BackdropBytes(), 0u) << "the menu holds the credits' backdrop";
    ASSERT_NE(Enter(), nullptr);
    ASSERT_TRUE(harness->Frames(2));
    EXPECT_GT(BackdropBytes(), 0u) << "the open credits show their backdrop";
}

} // namespace
