// The tea room's conversation played as a player would: a click on Ivy, Pip alone at the counter, Ivy
// walking into slot 1 while Pip slides to slot 2, the bubble grown by Ivy's long text, an answer that
// opens another scene and a click anywhere that runs the tea room's actions and ends the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "cutscene/character.h"
#include "cutscene/dialog_data.h"
#include "cutscene/dialog_player.h"
#include "foundation/string_util.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "graphics/strman.h"
#include "hom/actions/hom_overlay.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "ui/ui_progress.h"

namespace {

class DialogPlay : public harness::InGameTest {
protected:
    // The figure hidden as a talk left it, and the save taken out of the room and back in: whether the
    // room shows the figure on entry.
    ::testing::AssertionResult ShownOnEntry(hom::HOMItem& figure, const std::string& room,
                                            const std::string& elsewhere) {
        const std::string name = figure.GetName();
        figure.SetVisible(false);
        if (EnterPlayAndRoom(elsewhere) == nullptr)
            return ::testing::AssertionFailure() << "cannot enter " << elsewhere;
        hom::HOMRoom* back = EnterPlayAndRoom(room);
        if (back == nullptr)
            return ::testing::AssertionFailure() << "cannot enter " << room << " again";
        harness->Frames(30);
        hom::HOMItem* shown = back->items.FindByName(name);
        if (shown == nullptr || !shown->IsVisible())
            return ::testing::AssertionFailure() << name << " is not shown on entering " << room;
        return ::testing::AssertionSuccess();
    }
    static hom::HOMDialogOverlay* Dialog() {
        return dynamic_cast<hom::HOMDialogOverlay*>(hom::HOMPopupManager::Instance().FindOverlay(
            std::string(), hom::HOMOverlay::kTypeDialog, nullptr));
    }
    static dialog::DialogPlayer* Player() {
        hom::HOMDialogOverlay* overlay = Dialog();
        return overlay ? overlay->GetPlayer() : nullptr;
    }
    static const dialog::DialogSlot* SlotOf(const std::string& who) {
        for (const auto& slot : Player()->GetSlots())
            if (slot->GetCharacterName() == who)
                return slot.get();
        return nullptr;
    }
    static bool Moving() {
        for (const auto& slot : Player()->GetSlots())
            if (!slot->hidden && slot->animation)
                return true;
        return false;
    }
    // Frames until nobody in the dialog moves; false when that took more than two seconds.
    bool WaitForStillness() {
        for (int i = 0; i < 120; ++i) {
            if (Player() && !Moving())
                return true;
            harness->Frames(1);
        }
        return false;
    }
    static ui::UIWidget* Widget(const std::string& name) {
        ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("dialog");
        return panel ? panel->FindChild(name) : nullptr;
    }
    void ClickWidget(const std::string& name) {
        ui::UIWidget* w = Widget(name);
        ASSERT_NE(w, nullptr) << name;
        Click(w->GetPos() + w->GetSize() * 0.5f);
    }
};

TEST_F(DialogPlay, TalkingToIvyInTheTeaRoom) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm004");
    ASSERT_NE(room, nullptr);
    hom::HOMItem* ivy = room->items.FindByName("rm004_ivy");
    ASSERT_NE(ivy, nullptr);
    harness->Frames(3);
    ASSERT_GT(ivy->size.x, 0.0f) << "Ivy's character is drawn from her layers";

    // Her head: a click on it hits her picture.
    const math::Vec2 head = ivy->position + math::Vec2(ivy->size.x * 0.5f, 0.06f) - room->offset;
    EXPECT_TRUE(ivy->HitTest(head));
    Click(head, 0, 3);
    ASSERT_NE(Player(), nullptr) << "the click on Ivy opens the dialog";
    EXPECT_EQ(Dialog()->GetName(), "dlg_pip_hello");
    harness->Frames(30);
    EXPECT_FALSE(ivy->IsVisible()) << "Ivy talks in the dialog, not twice from behind her counter";
    ASSERT_TRUE(WaitForStillness());
    ASSERT_NE(SlotOf("pip"), nullptr);
    EXPECT_EQ(SlotOf("pip")->index, 0);
    ui::UIWidget* bubble = Widget("TextBubble");
    ASSERT_NE(bubble, nullptr);
    harness->Frames(1);
    EXPECT_TRUE(bubble->GetParent()->visible) << "the panel shows once nobody moves";
    const math::Vec2 designed = bubble->GetSize();
    const math::Vec2 option1At = Widget("option1")->GetPos();
    EXPECT_EQ(Widget("TextBubble_text")->GetText(), "DLG_PIP_HELLO");
    EXPECT_FALSE(Widget("option2")->visible) << "one answer: the others are hidden";

    // The answer brings Ivy in from the left; Pip makes room, sliding to slot 2, frame by frame.
    ClickWidget("option1");
    ASSERT_EQ(Player()->GetCurrentScene()->Name, "dlg_ivy_01");
    ASSERT_NE(SlotOf("ivy"), nullptr);
    EXPECT_EQ(SlotOf("ivy")->index, 0);
    EXPECT_EQ(SlotOf("pip")->index, 1);
    std::vector<float> ivyX, pipX;
    for (int i = 0; i < 60 && Moving(); ++i) {
        ivyX.push_back(SlotOf("ivy")->position.x);
        pipX.push_back(SlotOf("pip")->position.x);
        EXPECT_FALSE(bubble->GetParent()->visible) << "frame " << i << ": the panel hides while people move";
        harness->Frames(1);
    }
    ASSERT_GE(ivyX.size(), 20u) << "half a second of movement at 60 frames a second";
    EXPECT_LT(ivyX.front(), 0.0f) << "from outside the left edge";
    for (size_t i = 1; i < ivyX.size(); ++i) {
        EXPECT_GE(ivyX[i], ivyX[i - 1]) << "frame " << i;
        EXPECT_GE(pipX[i], pipX[i - 1]) << "frame " << i;
    }
    EXPECT_GT(pipX.back(), pipX.front());
    EXPECT_TRUE(SlotOf("pip")->flipped) << "slot 2 lies right of the middle: Pip turns to face Ivy";
    harness->Frames(2);
    EXPECT_TRUE(bubble->GetParent()->visible);

    // Ivy's long speech grows the bubble and pushes the three answers down.
    const float growth = bubble->GetSize().y - designed.y;
    EXPECT_GT(growth, 0.0f);
    EXPECT_FLOAT_EQ(Widget("option1")->GetPos().y, option1At.y + growth);
    EXPECT_TRUE(Widget("option3")->visible);

    // The wick: Ivy wants tea first. A click anywhere answers her one answer, which runs the tea room's
    // actions; everybody walks out and the dialog closes.
    ClickWidget("option2");
    ASSERT_EQ(Player()->GetCurrentScene()->Name, "dlg_ivy_wick");
    ASSERT_TRUE(WaitForStillness());
    Click(0.5f, 0.45f, 0, 2);
    for (int i = 0; i < 120 && Dialog(); ++i)
        harness->Frames(1);
    EXPECT_EQ(Dialog(), nullptr) << "closed once both have walked out";
    ASSERT_NE(HOMGameRMS::Instance(), nullptr);
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeyword("rm004_need_tea"));
    EXPECT_TRUE(ivy->IsVisible()) << "back behind her counter";
    EXPECT_EQ(bubble->GetSize(), designed) << "the bubble's layout is restored";
    EXPECT_FALSE(bubble->GetParent()->visible);
}

// Mr Penhale talks from the dialog's slot: the figure behind his counter steps away meanwhile, so the
// player sees him once, and is back when the talk is over.
TEST_F(DialogPlay, MrPenhaleIsDrawnOnceWhileHeTalks) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm048");
    ASSERT_NE(room, nullptr);
    hom::HOMItem* penhale = room->items.FindByName("rm048_penhale");
    ASSERT_NE(penhale, nullptr);
    harness->Frames(3);
    ASSERT_TRUE(penhale->IsVisible());
    const auto drawings = [&] {
        int n = penhale->IsVisible() ? 1 : 0;
        if (Player())
            for (const auto& slot : Player()->GetSlots())
                n += slot->GetCharacterName() == "penhale" && !slot->hidden;
        return n;
    };
    Click(penhale->position + math::Vec2(penhale->size.x * 0.5f, 0.06f) - room->offset, 0, 3);
    ASSERT_NE(Player(), nullptr) << "the click on Mr Penhale opens the dialog";
    for (int i = 0; i < 60 && Moving(); ++i) {
        EXPECT_LE(drawings(), 1) << "frame " << i;
        harness->Frames(1);
    }
    ASSERT_TRUE(WaitForStillness());
    EXPECT_EQ(drawings(), 1);
    ClickWidget("option2");
    for (int i = 0; i < 120 && Dialog(); ++i) {
        EXPECT_LE(drawings(), 1) << "frame " << i;
        harness->Frames(1);
    }
    EXPECT_EQ(Dialog(), nullptr);
    harness->Frames(30);
    EXPECT_TRUE(penhale->IsVisible()) << "back behind his counter";

    // A game left in the middle of the talk keeps him hidden in its save; the office shows him on entry.
    EXPECT_TRUE(ShownOnEntry(*penhale, "rm048", "rm049"));
}

// The dialog's panel covers the screen, yet a press on the hint button is the button's: it says the hint
// waits for the talk, leaves the talk where it was, and points the way once the talk is over.
TEST_F(DialogPlay, TheHintButtonAnswersAPressWhilePeopleTalk) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm004");
    ASSERT_NE(room, nullptr);
    harness->Frames(3);
    hom::HOMItem* ivy = room->items.FindByName("rm004_ivy");
    ASSERT_NE(ivy, nullptr);
    Click(ivy->position + math::Vec2(ivy->size.x * 0.5f, 0.06f) - room->offset, 0, 3);
    ASSERT_NE(Player(), nullptr);
    ASSERT_TRUE(WaitForStillness());
    harness->Frames(2);
    MORVHintController* hint = MORVGameUI::Instance().GetHintController();
    ASSERT_NE(hint, nullptr);
    hint->GetProgress()->SetProgress(1.0f);
    MORVGameUI::Instance().ShowTooltip(std::string(), 0.05f, 100);
    harness->Frames(3);
    Click(Centre(hint->GetButton()), 0, 2);
    EXPECT_EQ(Tooltip(), MORVGameUI::kHintAfterTalk);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->GetCurrentScene()->Name, "dlg_pip_hello") << "the press did not answer Pip";
    EXPECT_FALSE(hint->IsBusy()) << "the talk would take the hint unseen";

    ClickWidget("option1");
    ASSERT_TRUE(WaitForStillness());
    ClickWidget("option2");
    ASSERT_TRUE(WaitForStillness());
    MORVGameUI::Instance().ShowTooltip(std::string(), 0.05f, 100);
    harness->Frames(3);
    Click(0.5f, 0.45f, 0, 2);
    bool answered = false;
    for (int i = 0; i < 240 && !answered; ++i) {
        harness->Frames(1);
        answered = !Dialog() && (hint->IsBusy() || !Tooltip().empty());
    }
    EXPECT_TRUE(answered) << "the kept press shows something once the talk is over";
}

// Two people stand in most scenes: each line says who speaks ("Name: " or, in French, "Name : "), the same
// name for the same character throughout, in every language. The porter's own line names nobody: the
// player names her.
TEST_F(DialogPlay, EveryLineNamesItsSpeakerInEachLanguage) {
    ASSERT_TRUE(harness->Start());
    const dialog::DialogDatabase& scenes = dialog::DialogDatabase::Instance();
    ASSERT_GT(scenes.SceneCount(), 0);
    for (const char* language : {"french", "english"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(lang::StrMan::Instance().Load(std::string("localization/") + language + ".bin"));
        std::map<std::string, std::string> names;
        int named = 0;
        scenes.records.ForEach([&](const dialog::DialogScene* scene) {
            std::string speaker;
            for (int i = 0; i < dialog::kMaxSlots; ++i)
                if (scene->Animation[i] == "talk")
                    speaker = scene->SlotName[i];
            if (speaker.empty() || speaker == "wren")
                return;
            const std::string text = util::ToNarrow(lang::StrMan::Instance().GetText(scene->TextBubble));
            const size_t colon = text.find(':');
            ASSERT_NE(colon, std::string::npos) << scene->Name << ": " << text;
            std::string name = text.substr(0, colon);
            // The space before the colon is plain or, in French, non-breaking.
            for (bool trimmed = true; trimmed;) {
                trimmed = false;
                for (const std::string space : {" ", "\xC2\xA0"})
                    if (name.ends_with(space)) {
                        name.resize(name.size() - space.size());
                        trimmed = true;
                    }
            }
            EXPECT_FALSE(name.empty()) << scene->Name;
            EXPECT_LE(std::count(name.begin(), name.end(), ' '), 2) << scene->Name << ": " << text;
            EXPECT_EQ(names.emplace(speaker, name).first->second, name) << scene->Name;
            ++named;
        });
        EXPECT_GE(named, 5);
        EXPECT_EQ(names.size(), 3u) << "Ivy, Pip and Mr Penhale, each by a name of their own";
    }
}

// The French texts call the porter, a woman, "porteuse" throughout (the letter, Ivy, her own words), and
// the amber lens "ambre" wherever a lens is named.
TEST_F(DialogPlay, TheFrenchTextsAgreeOnThePorterAndTheAmberLens) {
    ASSERT_TRUE(harness->Start());
    ASSERT_TRUE(lang::StrMan::Instance().Load("localization/french.bin"));
    const std::wregex porter(L"\\bporteur\\b");
    int porteuse = 0;
    lang::StrMan::Instance().ForEach([&](const lang::StrEntry* entry) {
        const std::wstring& text = entry->text;
        EXPECT_FALSE(std::regex_search(text, porter)) << util::ToNarrow(text);
        if (text.find(L"lentille") != std::wstring::npos) {
            EXPECT_EQ(text.find(L"orange"), std::wstring::npos) << util::ToNarrow(text);
        }
        porteuse += text.find(L"porteuse") != std::wstring::npos;
    });
    EXPECT_GE(porteuse, 3);
    ASSERT_TRUE(lang::StrMan::Instance().Load("localization/english.bin"));
}

// The flask of tea given to Ivy as the tutorial teaches, its slot clicked and then Ivy: the tea talk, with
// the flask back in the bar while they talk, and the flask leaves the bar for the spare wick.
TEST_F(DialogPlay, TheFlaskGivenToIvyStartsTheTeaTalk) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm004");
    ASSERT_NE(room, nullptr);
    Give("flask");
    harness->Frames(3);
    hom::HOMItem* ivy = room->items.FindByName("rm004_ivy");
    ASSERT_NE(ivy, nullptr);
    ui::UIWidget* slot = harness::InGameTest::SlotOf("flask");
    ASSERT_NE(slot, nullptr);
    Click(Centre(slot), 0, 2);
    ASSERT_NE(hom::HOMDragItem::Instance()->GetCarried(), nullptr);
    Click(ivy->position + math::Vec2(ivy->size.x * 0.5f, 0.06f) - room->offset, 0, 3);
    ASSERT_NE(Player(), nullptr) << "the flask given to Ivy is no refusal: " << Tooltip();
    EXPECT_EQ(Dialog()->GetName(), "dlg_ivy_tea");
    ASSERT_TRUE(WaitForStillness());
    harness->Frames(30);
    EXPECT_FALSE(ivy->IsVisible());
    // While they talk the flask waits in the bar: neither it nor its name stays over the dialog.
    EXPECT_EQ(hom::HOMDragItem::Instance()->GetCarried(), nullptr) << "the flask is still on the cursor";
    ui::UIWidget* name = ui::UIManager::Instance().FindPanel("game_screen")->FindChild("item_name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "");
    Click(0.5f, 0.45f, 0, 2);
    for (int i = 0; i < 120 && Dialog(); ++i)
        harness->Frames(1);
    EXPECT_EQ(Dialog(), nullptr);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(inventory->FindEntry("wick"), nullptr);
    EXPECT_EQ(inventory->FindEntry("wick")->count, 1);
    EXPECT_EQ(inventory->FindEntry("flask")->count, 0);
    EXPECT_EQ(hom::HOMDragItem::Instance()->GetCarried(), nullptr) << "no flask left on the cursor";
    harness->Frames(30);
    EXPECT_TRUE(ivy->IsVisible());
}

// A game left in the middle of a talk keeps Ivy hidden in its save; the tea room shows her on entry.
TEST_F(DialogPlay, TheTeaRoomShowsIvyOnEntry) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm004");
    ASSERT_NE(room, nullptr);
    hom::HOMItem* ivy = room->items.FindByName("rm004_ivy");
    ASSERT_NE(ivy, nullptr);
    EXPECT_TRUE(ShownOnEntry(*ivy, "rm004", "rm001"));
}

} // namespace
