// Text on every panel the sample can show stands out from the field right under it: each text's glyphs,
// found as the pixels that change when the text alone is left out of the frame, against what the frame
// shows there without it, at WCAG's 4.5:1 for normal text. The panels are shown as the game shows them:
// every panel file with the texts the game fills in left as placeholders, then the strategy guide's pages,
// the developer lists and the menus' lists with their real rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_settings.h"
#include "capturing_graphics.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "game/morv_cheat_panels.h"
#include "game/morv_game_actions.h"
#include "game/morv_game_ui.h"
#include "game/morv_strategy_data.h"
#include "game/morv_strategy_ui.h"
#include "gameflow/flow_test_support.h"
#include "gameflow/ui_popup.h"
#include "graphics/graphics.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_popup_manager.h"
#include "in_game_fixture.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"
#include "ui/ui_multiline.h"
#include "ui/ui_widget.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kLeastContrast = 4.5;
// The profile's integer that says the tutorial has been offered.
constexpr int kTutorialStarted = 3;
constexpr float kLongStep = 0.1f;

// WCAG's relative luminance of an ARGB colour, and the contrast of two of them (1 to 21).
double Luminance(uint32_t argb) {
    const auto channel = [](uint32_t c) {
        const double v = double(c & 0xFF) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}
double Contrast(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a text's glyphs show in a box, strip by strip a letter wide, so that a part of a text over a light
// patch counts though the rest stands on dark: in each strip the glyph pixel that stands out most (a
// stroke's middle, in the text's own colour; its edges blend into the field) against the field under it,
// and the least of those over the strips; besides, how many pixels the glyphs change, and how many of
// those lie on paint of the panel's own rather than on what shows through it.
struct Glyphs {
    double contrast = 0.0;
    int pixels = 0;
    int onField = 0;
};

constexpr int kStripWidth = 12;
// A strip with fewer glyph pixels than this holds only a glyph's edge.
constexpr int kStripPixels = 8;

Glyphs MeasureGlyphs(const std::vector<uint32_t>& with, const std::vector<uint32_t>& without,
                     const std::vector<uint32_t>& bare, int x0, int y0, int x1, int y1) {
    Glyphs out;
    double least = -1.0;
    double most = 0.0;
    for (int left = std::max(x0, 0); left < std::min(x1, kWidth); left += kStripWidth) {
        std::vector<double> contrasts;
        for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
            for (int x = left; x < std::min({left + kStripWidth, x1, kWidth}); ++x) {
                const uint32_t a = flow_test::Pixel(with, x, y) & 0xFFFFFFu;
                const uint32_t b = flow_test::Pixel(without, x, y) & 0xFFFFFFu;
                if (a == b)
                    continue;
                contrasts.push_back(Contrast(a, b));
                out.onField += b != (flow_test::Pixel(bare, x, y) & 0xFFFFFFu);
            }
        out.pixels += int(contrasts.size());
        if (contrasts.empty())
            continue;
        const double strip = *std::max_element(contrasts.begin(), contrasts.end());
        most = std::max(most, strip);
        if (int(contrasts.size()) >= kStripPixels)
            least = least < 0.0 ? strip : std::min(least, strip);
    }
    // A text too small for a whole strip is judged by what it has.
    out.contrast = least < 0.0 ? most : least;
    return out;
}

// A text of the panel and the colour it is drawn in, put back after the frame without texts.
struct ShownText {
    ui::UIWidget* widget;
    std::vector<uint32_t*> colours;
    std::vector<uint32_t> kept;
};

class TextContrast : public harness::InGameTest {
protected:
    void SetUp() override {
        harness::InGameTest::SetUp();
        const harness::AppHarness::Options options = CapturingOptions(graphics, kWidth, kHeight);
        const bool started = harness->Start(options);
        if (!graphics) {
            if (std::getenv("CI"))
                FAIL() << "no OpenGL context in CI";
            GTEST_SKIP() << "no OpenGL context here";
        }
        ASSERT_TRUE(started);
        ASSERT_NE(HOMGameRMS::Instance(), nullptr);
        ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
        // In the signal box, a still room that draws fast, the tutorial's question answered: nothing but
        // the room behind the panels.
        HOMGameRMS::Instance()->SetProfileInt(kTutorialStarted, 1);
        HOMGameRMS::Instance()->SetProfileInt(morv_profile::kInventoryShown, 1);
        HOMProfileData::Instance().GetCurrent()->currentSubGame->currentRoom = "rm003";
        EnterPlay();
        ASSERT_NE(Play(), nullptr);
        ASSERT_NE(Play()->GetRoom(), nullptr);
        ASSERT_EQ(Play()->GetRoom()->GetName(), "rm003");
        harness->Frames(30);
    }

    // The next frame, with time standing still so that nothing but what the test changed moves.
    std::vector<uint32_t> Shoot() {
        graphics->capture = true;
        harness->Frames(1, 0.0f);
        EXPECT_FALSE(graphics->capture) << "no frame was drawn";
        return graphics->frame;
    }

    // Until the popups and panels stop moving in, in long steps: only where they stop matters.
    void Settle(ui::UIWidget* panel) {
        for (int i = 0; i < 100 && panel && panel->IsAnimating(); ++i)
            harness->Frames(1, kLongStep);
        harness->Frames(2);
    }
    // Until the popup has gone.
    void Closed(ui::UIWidget* panel) {
        for (int i = 0; i < 100 && panel && panel->IsShown(); ++i)
            harness->Frames(1, kLongStep);
    }

    // Every text of the panel on screen, measured against the field under it; failures name the screen.
    // A text standing straight on what shows through the panel (the room behind a popup, a page's own
    // backdrop) has no field of its own and is left out, unless it must read over the room too.
    void ExpectReadable(ui::UIWidget* panel, const std::string& screen, bool overRoom = false) {
        ASSERT_NE(panel, nullptr) << screen;
        ASSERT_TRUE(panel->IsShown()) << screen;
        Settle(panel);
        std::vector<ShownText> texts;
        Collect(panel, texts);
        const std::vector<uint32_t> with = Shoot();
        for (ShownText& text : texts)
            for (uint32_t* colour : text.colours) {
                text.kept.push_back(*colour);
                *colour &= 0x00FFFFFFu;
            }
        const std::vector<uint32_t> without = Shoot();
        for (ShownText& text : texts)
            for (size_t i = 0; i < text.colours.size(); ++i)
                *text.colours[i] = text.kept[i];
        panel->visible = false;
        const std::vector<uint32_t> bare = Shoot();
        panel->visible = true;
        ASSERT_EQ(with.size(), size_t(kWidth) * kHeight);
        ASSERT_EQ(without.size(), with.size());
        ASSERT_EQ(bare.size(), with.size());
        for (const ShownText& text : texts) {
            const math::Vec2 pos = text.widget->GetPos();
            const math::Vec2 size = text.widget->GetSize();
            const math::Vec2 centre = pos + size * 0.5f;
            // Off the screen, or parked beside it until it slides in.
            if (centre.x < 0.0f || centre.y < 0.0f || centre.x > 1.0f || centre.y > 1.0f)
                continue;
            // A glyph may reach a pixel or two past its box.
            const int x0 = int(std::floor(pos.x * kWidth)) - 2, y0 = int(std::floor(pos.y * kHeight)) - 2;
            const int x1 = int(std::ceil((pos.x + size.x) * kWidth)) + 2;
            const int y1 = int(std::ceil((pos.y + size.y) * kHeight)) + 2;
            const Glyphs glyphs = MeasureGlyphs(with, without, bare, x0, y0, x1, y1);
            if (!overRoom && glyphs.pixels > 0 && glyphs.onField * 2 < glyphs.pixels)
                continue;
            ++measured;
            EXPECT_GE(glyphs.contrast, kLeastContrast)
                << screen << ": \"" << Sample(*text.widget) << "\" of " << text.widget->name << " at " << x0
                << "," << y0 << (glyphs.pixels == 0 ? " does not show at all" : "");
        }
    }

    // The shown texts of the widget's tree: a widget's own text, and the texts of a list's rows.
    static void Collect(ui::UIWidget* widget, std::vector<ShownText>& out) {
        if (!widget->IsShown())
            return;
        if (auto* list = dynamic_cast<ui::UIListWidget*>(widget)) {
            ShownText text{widget, {}, {}};
            for (const auto& row : list->GetRows()) {
                if (!row->first.text.empty() && (row->first.textColor >> 24) != 0)
                    text.colours.push_back(&row->first.textColor);
                for (const auto& cell : row->cells)
                    if (!cell->text.empty() && (cell->textColor >> 24) != 0)
                        text.colours.push_back(&cell->textColor);
            }
            if (!text.colours.empty())
                out.push_back(std::move(text));
        } else if (auto* lines = dynamic_cast<ui::UIMultiLine*>(widget)) {
            // Its lines are drawn in the widget's own colour.
            if (!lines->GetShownText().empty() && !lines->GetSkinElement() && (lines->color >> 24) != 0)
                out.push_back({widget, {&widget->color}, {}});
        } else if (!widget->textBox.GetDisplayText().empty() && widget->textBox.GetFont() &&
                   (widget->textBox.color >> 24) != 0) {
            out.push_back({widget, {&widget->textBox.color}, {}});
        }
        std::vector<ui::UIWidget*> children;
        widget->GetChildren(children);
        for (ui::UIWidget* child : children)
            Collect(child, out);
    }

    static std::string Sample(ui::UIWidget& widget) {
        if (auto* list = dynamic_cast<ui::UIListWidget*>(&widget))
            return list->GetRowCount() > 0 ? util::ToNarrow(list->GetRows().back()->first.text)
                                           : std::string();
        return widget.GetDisplayText();
    }

    CapturingGraphics* graphics = nullptr;
    int measured = 0;
};

// A text the game writes into a panel as it opens, and a list's row: placeholders for the texts a panel
// file declares empty and for its empty lists, taken out again after the picture. Short, as a count or a
// name is, so that it stays inside the smallest boxes.
constexpr const char* kPlaceholder = "Ag 12";

// The names of the widgets a panel file gives a text, empty or not.
void DeclaredTexts(const script::LuaObject& table, std::vector<std::string>& out) {
    if (!table.IsTable())
        return;
    const script::LuaObject name = table.GetByName("Name");
    if (name.IsString() && table.GetByName("Text").IsString())
        out.push_back(name.GetString());
    const script::LuaObject children = table.GetByName("Children");
    for (int i = 1; children.IsTable() && i <= children.GetCount(); ++i)
        DeclaredTexts(children.GetByIndex(i), out);
}

struct Placeholders {
    std::vector<std::string> declared;
    std::vector<ui::UIWidget*> texts;
    std::vector<ui::UIListWidget*> lists;

    void Fill(ui::UIWidget* widget) {
        if (auto* list = dynamic_cast<ui::UIListWidget*>(widget)) {
            if (list->GetRowCount() == 0) {
                list->AddRow(kPlaceholder, -1);
                lists.push_back(list);
            }
        } else if (widget->textBox.GetDisplayText().empty() && !widget->textBox.IsEditable() &&
                   std::find(declared.begin(), declared.end(), widget->name) != declared.end()) {
            widget->SetText(kPlaceholder);
            texts.push_back(widget);
        }
        std::vector<ui::UIWidget*> children;
        widget->GetChildren(children);
        for (ui::UIWidget* child : children)
            Fill(child);
    }
    void Clear() {
        for (ui::UIWidget* text : texts)
            text->SetText(std::string());
        for (ui::UIListWidget* list : lists)
            list->ClearRows();
    }
};

// Every panel file of the sample, shown over the platform on its own with placeholders where the game
// writes its texts.
TEST_F(TextContrast, EveryPanelFilesTextsStandOutFromTheirFields) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(ENGINE_BINARY_DIR) / "content" / "ui"))
        if (entry.path().extension() == ".ui")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    ui::UIManager& manager = ui::UIManager::Instance();
    for (const fs::path& file : files) {
        ui::UIWidget* panel = manager.LoadPanel("ui/" + file.filename().string());
        ASSERT_NE(panel, nullptr) << file;
        const bool wasVisible = panel->visible;
        panel->visible = true;
        manager.BringToFront(panel);
        Placeholders placeholders;
        script::StateHolder holder;
        ASSERT_TRUE(holder.LoadScript("ui/" + file.filename().string())) << file;
        script::LuaObject table;
        holder.GetObject(table, "Panel");
        DeclaredTexts(table, placeholders.declared);
        placeholders.Fill(panel);
        ExpectReadable(panel, file.filename().string());
        placeholders.Clear();
        panel->visible = wasVisible;
    }
    EXPECT_GT(measured, int(files.size())) << "the panels' texts were measured";
}

// The game's own screens with their real texts: the strategy guide as the pause menu opens it (its menu,
// every page of every chapter), the developer's lists with their rows, the menus' lists of profiles and
// languages with the chosen row and the others, and the inventory's names over the platform in the lamps'
// light, each slot's name over its own part of the room (the note on the floor among them).
TEST_F(TextContrast, TheGamesScreensShowTheirTextsReadably) {
    MORVStrategyUI::Instance().Open();
    harness->Frames(2);
    ExpectReadable(MORVStrategyUI::Instance().GetPanel(), "strategy guide menu");
    MORVStrategyUI::Instance().Close();
    StrategyMenuData& menu = StrategyMenuData::Instance();
    ASSERT_GT(menu.records.Count(), 0);
    for (int chapter = 1; chapter <= menu.records.Count(); ++chapter) {
        const StrategyMenuInfo* record = menu.FindBySortID(chapter);
        ASSERT_NE(record, nullptr);
        MORVStrategyUISteps& steps = MORVStrategyUISteps::Instance();
        steps.Open(record->ID);
        harness->Frames(2);
        ASSERT_NE(steps.GetPanel(), nullptr);
        auto* list = dynamic_cast<ui::UIListWidget*>(steps.GetPanel()->FindList("list"));
        ASSERT_NE(list, nullptr);
        for (int page = 1;; ++page) {
            ASSERT_GT(list->GetRowCount(), 0) << record->ID << " page " << page;
            ExpectReadable(steps.GetPanel(), record->ID + " page " + std::to_string(page));
            if (steps.GetPage() >= steps.GetPageCount())
                break;
            steps.NextPage();
        }
        steps.Close();
        Closed(steps.GetPanel());
    }

    hom::HOMRoom* room = Play()->GetRoom();
    struct Panel {
        MORVCheatPanel& panel;
        const char* name;
    };
    for (const Panel& each :
         {Panel{MORVChapterCheat::Instance(), "chapter list"}, Panel{MORVItemCheat::Instance(), "item list"},
          Panel{MORVLevelCheat::Instance(), "room list"},
          Panel{MORVMinigameCheat::Instance(), "mini-game list"}}) {
        each.panel.Open(room);
        harness->Frames(2);
        ExpectReadable(each.panel.GetPanel(), each.name);
        each.panel.Close();
        Closed(each.panel.GetPanel());
    }

    // The platform, its opening seen, in the lamps' light: the night's veil lifts in two seconds.
    HOMGameRMS::Instance()->SetKeywords("rm001_opening_seen", false, nullptr, true);
    HOMGameRMS::Instance()->SetKeywords("mg001a_done", false, nullptr, true);
    console::Console::Instance().Execute("RequestRoomChange('rm001')");
    harness->FramesUntil(
        [] {
            return Play()->GetRoom() && Play()->GetRoom()->GetName() == "rm001" &&
                   Play()->GetWaitMode() == HOMGameState::kWaitNone;
        },
        400);
    ASSERT_EQ(Play()->GetRoom()->GetName(), "rm001");
    harness->Frames(30, kLongStep);
    for (const char* item : {"umbrella", "codecard", "oilcan", "wick", "token", "form", "flask"})
        Give(item);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->GetSlotCount(), MORVGameUI::kInventorySlots);
    ui::UIWidget* name = ui::UIManager::Instance().FindPanel("game_screen")->FindChild("item_name");
    ASSERT_NE(name, nullptr);
    for (int i = 0; i < inventory->GetSlotCount(); ++i) {
        ui::UIWidget* slot = inventory->GetSlot(i)->slotWidget;
        ASSERT_NE(slot, nullptr);
        harness->MoveMouse(Centre(slot).x, Centre(slot).y);
        harness->Frames(2);
        harness->Frames(5, kLongStep);
        ASSERT_FALSE(name->GetDisplayText().empty()) << "slot " << i;
        ExpectReadable(name, "the name over slot " + std::to_string(i + 1), true);
    }

    // A second profile, so that the list shows a row that is not the chosen one.
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("ivy", "english", ""));
    GameSettings* settings = GameApp::Instance()->GetGameSettings();
    ASSERT_NE(settings, nullptr);
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    settings->ShowProfileMenu();
    harness->Frames(2);
    ExpectReadable(popups.FindPopup("Profile")->GetPanel(), "profile list");
    popups.ClosePopup("Profile");
    Closed(popups.FindPopup("Profile")->GetPanel());
    settings->ShowLanguageMenu();
    harness->Frames(2);
    ExpectReadable(popups.FindPopup("language")->GetPanel(), "language list");
    popups.ClosePopup("language");
    Closed(popups.FindPopup("language")->GetPanel());
    // The name box offers its name selected: the selection lies over the text, which still reads.
    settings->ShowCreateProfile();
    harness->Frames(2);
    gameflow::UIPopup* create = popups.FindPopup("CreateProfile");
    ASSERT_NE(create, nullptr);
    ui::UIWidget* offered = create->FindWidget("NAME");
    ASSERT_NE(offered, nullptr);
    ASSERT_FALSE(offered->GetDisplayText().empty());
    ASSERT_EQ(ui::UIManager::Instance().textFocus, &offered->textBox);
    ExpectReadable(create->GetPanel(), "new profile's offered name");
    // Its letters show under the selection nearly as they show without it: the pixels the text alone
    // changes, selected and then with the caret put after it.
    const auto letterPixels = [&] {
        const math::Vec2 pos = offered->GetPos(), size = offered->GetSize();
        const std::vector<uint32_t> with = Shoot();
        const uint32_t kept = offered->textBox.color;
        offered->textBox.color &= 0x00FFFFFFu;
        const std::vector<uint32_t> without = Shoot();
        offered->textBox.color = kept;
        int count = 0;
        for (int y = int(pos.y * kHeight); y < int((pos.y + size.y) * kHeight); ++y)
            for (int x = int(pos.x * kWidth); x < int((pos.x + size.x) * kWidth); ++x)
                count += flow_test::Pixel(with, x, y) != flow_test::Pixel(without, x, y);
        return count;
    };
    const int selected = letterPixels();
    offered->SetText(offered->GetDisplayText());
    harness->Frames(1);
    const int plain = letterPixels();
    ASSERT_GT(plain, 0);
    EXPECT_GE(selected * 10, plain * 8) << selected << " of " << plain << " letter pixels show selected";
    popups.ClosePopup("CreateProfile");
    Closed(create->GetPanel());
}

// The room behind an exit, named beside the pointer resting on the exit's arrow, reads over the arrow
// in each of the four directions.
TEST_F(TextContrast, AnExitsLabelReadsOverItsArrow) {
    ui::UIWidget* label = ui::UIManager::Instance().FindPanel("game_screen")->FindChild("room_name");
    ASSERT_NE(label, nullptr);
    HOMGameRMS::Instance()->SetKeywords("rm001_opening_seen", false, nullptr, true);
    struct Exit {
        const char* room;
        const char* item;
    };
    for (const Exit& exit : {Exit{"rm002", "rm002_exit_down"}, Exit{"rm002", "rm002_exit_right"},
                             Exit{"rm001", "rm001_exit_left"}, Exit{"rm004", "rm004_exit_up"}}) {
        console::Console::Instance().Execute(std::string("RequestRoomChange('") + exit.room + "')");
        harness->FramesUntil(
            [&] {
                return Play()->GetRoom() && Play()->GetRoom()->GetName() == exit.room &&
                       Play()->GetWaitMode() == HOMGameState::kWaitNone;
            },
            400);
        ASSERT_EQ(Play()->GetRoom()->GetName(), exit.room);
        harness->Frames(30, kLongStep);
        hom::HOMRoom* room = Play()->GetRoom();
        hom::HOMItem* arrow = room->items.FindByName(exit.item);
        ASSERT_NE(arrow, nullptr) << exit.item;
        // The wide platform's view brought to its arrow.
        const math::Vec2 at = OnScreen(exit.item);
        harness->MoveMouse(at.x, at.y);
        harness->Frames(3);
        ASSERT_FALSE(label->GetDisplayText().empty()) << exit.item;
        ExpectReadable(label, std::string("the label of ") + exit.item, true);
    }
}

} // namespace
