#pragma once
// The widgets the game binds by name in a panel it cannot do without: the main menu's buttons. A panel
// that lacks one leaves the player with a screen where nothing answers, so the start-up and the content
// check both take it for damaged content; they read this one list.
#include <span>
#include <string_view>

namespace bound_widgets {

inline constexpr std::string_view kMainMenu[] = {"start_bg", "HIGHSCORE", "SETTINGS", "CHANGE_USER",
                                                 "QUIT_GAME"};

struct Panel {
    std::string_view file;
    std::span<const std::string_view> widgets;
};
inline constexpr Panel kPanels[] = {{"ui/main_menu.ui", kMainMenu}};

// The widgets bound in the panel file; none for a file the list does not name.
inline std::span<const std::string_view> In(std::string_view file) {
    for (const Panel& panel : kPanels)
        if (panel.file == file)
            return panel.widgets;
    return {};
}

// Widget names match as the panels' look-up matches them: in any letter case.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

} // namespace bound_widgets
