/*
 * Reveals widgets as a step number advances: each entry ties a widget to the step from which it is
 * enabled, visible or in full colour. Instance makes the shared list on first use, Add fills it,
 * and ShowUpTo walks it, sets the widgets and reports newly reached entries through the handlers.
 * Commands run in the console unless entryHandler is replaced.
 */
#include "ui/step_reveal.h"

#include "foundation/console.h"
#include "ui/ui_widget.h"

namespace ui {

namespace {

std::unique_ptr<StepReveal>& Holder() {
    static std::unique_ptr<StepReveal> holder;
    return holder;
}

// The live list, also readable while statics are being destroyed.
StepReveal* current = nullptr;

void RunCommand(UIWidget*, int, const std::string& command, void*) {
    console::Console::Instance().Execute(command);
}

} // namespace

StepReveal& StepReveal::Instance() {
    auto& holder = Holder();
    if (!holder)
        holder = std::make_unique<StepReveal>();
    return *holder;
}

// Entries stay in the list with a null widget, so their step and command still count and handlers
// may receive null.
void StepReveal::ForgetWidget(UIWidget* widget) {
    if (StepReveal* list = current)
        for (Entry& e : list->entries)
            if (e.widget == widget)
                e.widget = nullptr;
}

void StepReveal::ResetForTests() {
    Holder().reset();
}

StepReveal::StepReveal() : entryHandler(&RunCommand) {
    current = this;
}

StepReveal::~StepReveal() {
    Clear();
    if (current == this)
        current = nullptr;
}

void StepReveal::Add(const Entry& entry) {
    entries.push_back(entry);
}

void StepReveal::Clear() {
    entries.clear();
}

void StepReveal::ShowUpTo(int step, bool notify) {
    for (Entry& e : entries) {
        UIWidget* w = e.widget;
        if (step == -1 || step >= e.step) {
            if (w) {
                if (e.controlsActive)
                    w->enabled = true;
                if (e.controlsVisible)
                    w->visible = true;
                if (e.grey >= 0.0f)
                    w->SetColor(e.shownColor.r, e.shownColor.g, e.shownColor.b, e.shownColor.a);
            }
            // Needs a hidden entry and a forward move: going from step 2 to 4 reports hidden
            // entries of steps 3 and 4, and repeating 4 reports nothing.
            if (notify && !e.shown && step > currentStep) {
                if (entryHandler && !e.command.empty())
                    entryHandler(w, e.id, e.command, entryUser);
                if (stepHandler)
                    stepHandler(w, e.id, stepUser);
                if (stepCallback)
                    stepCallback(w, e.id);
            }
            e.shown = true;
        } else {
            if (w) {
                if (e.controlsActive)
                    w->enabled = false;
                if (e.controlsVisible)
                    w->visible = false;
                if (e.grey >= 0.0f)
                    w->SetColor(e.grey, e.grey, e.grey, e.shownColor.a);
            }
            e.shown = false;
        }
    }
    // Stored after the loop, which compares with the previous step. Showing all with -1 at step 3
    // leaves 3 in place.
    if (step != -1 || currentStep == -1)
        currentStep = step;
}

} // namespace ui
