// The showcase's widget gallery: the panel "ui/gallery.ui" with one widget of every kind. The page
// fills the two lists (their rows are not kept in panel files), starts the graph and draws the flex
// effect's pulsing bar. The particle widget's twinkles come from the effects' sprites, loaded first.
#include <cmath>
#include <string>

#include "foundation/log.h"
#include "foundation/string_util.h"
#include "game/showcase_page.h"
#include "graphics/graphics.h"
#include "ui/sprite_set.h"
#include "ui/ui_flexeffect.h"
#include "ui/ui_graph.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"

namespace showcase {
namespace {

struct GalleryItem {
    const char* name;
    const char* room;
    int count;
    const char* icon;
};

const GalleryItem kItems[] = {
    {"whistle", "booking hall", 1, "whistle"},
    {"key", "signal box", 1, "key"},
    {"cup", "tea room", 4, "cup"},
    {"lamp", "platform", 3, "lamp"},
    {"ticket", "booking hall", 12, "ticket"},
    {"bag", "lost property", 2, "bag"},
    {"lens", "platform", 3, ""},
    {"token", "station safe", 1, ""},
    {"teapot", "tea room", 1, ""},
    {"wick", "lamp room", 5, ""},
    {"timetable", "booking hall", 1, ""},
    {"umbrella", "platform", 1, ""},
};

void OnItemClick(ui::UIListWidget::Cell* cell, bool selected, ui::UIListWidget*, void*) {
    ELOG(MSG_COMMENT) << "gallery: " << util::ToNarrow(cell->text)
                      << (selected ? " selected" : " deselected");
}

class GalleryPage : public ShowcasePage {
public:
    void Enter() override {
        ui::UIManager& manager = ui::UIManager::Instance();
        ui::SpriteSet::Instance().Load("effects/sprites.lua", true);
        panel = manager.LoadPanel("ui/gallery.ui");
        if (!panel)
            return;
        panel->SetVisible(true);
        manager.BringToFront(panel);
        if (auto* table = dynamic_cast<ui::UIListWidget*>(panel->FindChild("gallery_table"))) {
            // Inserted by the list's compare function: the table comes out sorted by name.
            for (const GalleryItem& item : kItems) {
                const int row = table->AddRow(item.name, -1);
                table->SetCellText(item.room, row, 1);
                table->SetCellText(std::to_string(item.count), row, 2);
            }
            table->SetItemClickHandler(&OnItemClick, nullptr);
        }
        if (auto* grid = dynamic_cast<ui::UIListWidget*>(panel->FindChild("gallery_grid"))) {
            for (const GalleryItem& item : kItems)
                if (*item.icon)
                    grid->AddRowW(util::ToWide(item.name), std::string("gallery/icon_") + item.icon + ".png",
                                  math::Vec2(0.0f, 0.0f), 999);
            grid->SetItemClickHandler(&OnItemClick, nullptr);
        }
        if (auto* graph = dynamic_cast<ui::UIGraph*>(panel->FindChild("gallery_graph")))
            graph->StartRise();
        if (auto* flex = dynamic_cast<ui::UIFlexEffect*>(panel->FindChild("gallery_flex"))) {
            flex->tickFunction = [this](float dt) {
                clock += dt;
                return true;
            };
            flex->renderFunction = [this, flex](bool) { return DrawPulse(*flex); };
        }
    }

    void Exit() override {
        // The rows were added by the page: the panel goes, so that the next visit starts afresh.
        if (panel)
            ui::UIManager::Instance().RemovePanel(panel, true);
        panel = nullptr;
    }

private:
    // A bar that breathes in width, in the widget's rectangle.
    bool DrawPulse(ui::UIFlexEffect& flex) {
        Graphics* graphics = Graphics::Instance();
        if (!graphics)
            return false;
        const float share = 0.5f + 0.5f * std::sin(clock * 2.0f);
        gfx::Vertex* vertices = gfx::ScratchVertices();
        const math::Vec2 size(flex.GetSize().x * (0.1f + 0.9f * share), flex.GetSize().y);
        gfx::BuildQuad(flex.GetPos(), size, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0xE0D49A2Au,
                       vertices);
        graphics->SetTexture(0, nullptr);
        graphics->DrawPrimitive(vertices, 6, gfx::kTriangleList);
        return true;
    }

    ui::UIWidget* panel = nullptr;
    float clock = 0.0f;
};

} // namespace

SHOWCASE_PAGE(40, "gallery", GalleryPage);

} // namespace showcase
