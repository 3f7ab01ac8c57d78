#include "game/morv_tutorial_reveal.h"

#include <cstdio>
#include <string>

#include "ui/step_reveal.h"
#include "ui/ui_widget.h"

namespace {

constexpr float kGrey = 0.5f;

// The hint controller greys and wakes its button by itself as the meter fills, so the button is kept
// back by hiding it; the bar's parts have no other owner of their colour and activity.
void Add(ui::UIWidget* screen, const std::string& name, int level, bool hide) {
    ui::UIWidget* widget = screen->FindChild(name);
    if (!widget)
        return;
    ui::StepReveal::Entry entry;
    entry.widget = widget;
    entry.step = level;
    if (hide) {
        entry.controlsVisible = true;
    } else {
        entry.controlsActive = true;
        entry.grey = kGrey;
    }
    ui::StepReveal::Instance().Add(entry);
}

} // namespace

void RegisterTutorialReveal(ui::UIWidget* screen) {
    ui::StepReveal::Instance().Clear();
    if (!screen)
        return;
    Add(screen, "panel_bottom", kRevealInventoryBar, false);
    Add(screen, "inv_left_arrow", kRevealInventoryBar, false);
    Add(screen, "inv_right_arrow", kRevealInventoryBar, false);
    for (int slot = 1; slot <= 7; ++slot) {
        char name[16];
        std::snprintf(name, sizeof(name), "inv_slot%d", slot);
        Add(screen, name, kRevealInventoryBar, false);
    }
    Add(screen, "HintBtn", kRevealHintButton, true);
}
