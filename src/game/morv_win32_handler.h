#pragma once
// The game's window handler: its saves live in their own tag folder under the maker's folder.
#include <string>

#include "app/window_handler_win32.h"

class MORVWin32Handler : public WindowHandlerWin32 {
public:
    static constexpr const char* kSaveFolderTag = "brindle_cross_beta_ce";

    using WindowHandlerWin32::WindowHandlerWin32;
    std::string GetSaveFolderTag() const override { return kSaveFolderTag; }
};
