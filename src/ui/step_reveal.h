#pragma once
// One list of widgets revealed step by step: the tutorial tells it the current step number.
#include <memory>
#include <string>
#include <vector>

#include "foundation/callback.h"
#include "foundation/color.h"

namespace ui {

class UIWidget;

class StepReveal {
public:
    using EntryHandler = void (*)(UIWidget* widget, int id, const std::string& command, void* user);
    using StepHandler = void (*)(UIWidget* widget, int id, void* user);
    using StepCallback = util::Callback<void(UIWidget*, int)>;

    struct Entry {
        UIWidget* widget = nullptr; // not owned
        math::Color shownColor{1.0f, 1.0f, 1.0f, 1.0f};
        int id = 0;
        int step = 0;
        float grey = -1.0f; // below 0: the colour is left alone
        bool controlsActive = false;
        bool controlsVisible = false;
        std::string command;
        bool shown = false;
    };

    static StepReveal& Instance();
    // A widget is going away: its entries let go of it (nothing is made when there is no list).
    static void ForgetWidget(UIWidget* widget);
    // Tests: deletes the list; the next Instance makes a fresh one.
    static void ResetForTests();

    StepReveal();
    ~StepReveal();

    void Add(const Entry& entry);
    void ShowUpTo(int step, bool notify);
    void Clear();

    const std::vector<Entry>& GetEntries() const { return entries; }

    int currentStep = -1;
    EntryHandler entryHandler;
    void* entryUser = nullptr;
    StepHandler stepHandler = nullptr;
    void* stepUser = nullptr;
    StepCallback stepCallback;

private:
    std::vector<Entry> entries;
};

} // namespace ui
