#include "game/morv_tutorial_reveal.h"

#include <cstdio>
#include <string>

#include "ui/step_reveal.h"
#include "ui/ui_widget.h"

namespace {

constexpr float kGrey = 0.5f;

// The bar's parts have no other owner of their colour and activity: the reveal greys them and takes their
// clicks until their level. (The hint button greys and wakes itself as its meter fills, and is shown from
// the start.)
void Add(ui::UIWidget* screen, const std::string& name, int level) {
    ui::UIWidget* widget = screen->FindChild(name);
    if (!widget)
        return;
    ui::StepReveal::Entry entry;
    entry.widget = widget;
    entry.step = level;
    entry.controlsActive = true;
    entry.grey = kGrey;
    ui::StepReveal::Instance().Add(entry);
}

} // namespace

void RegisterTutorialReveal(ui::UIWidget* screen) {
    ui::StepReveal::Instance().Clear();
    if (!screen)
        return;
    Add(screen, "panel_bottom", kRevealInventoryBar);
    Add(screen, "inv_left_arrow", kRevealInventoryBar);
    Add(screen, "inv_right_arrow", kRevealInventoryBar);
    for (int slot = 1; slot <= 7; ++slot) {
        char name[16];
        std::snprintf(name, sizeof(name), "inv_slot%d", slot);
        Add(screen, name, kRevealInventoryBar);
    }
}
