#pragma once
// Where the player's data lives: the user's data folder, then "Corvane", then the build's tag.
#include <string>

namespace app {

constexpr const char* kSaveFolderTag = "brindle_cross_beta_ce";

// "$XDG_DATA_HOME/Corvane/<tag>/" (~/.local/share without XDG_DATA_HOME), created when missing and
// returned with its trailing '/'; empty when the folder cannot be made.
std::string GetSaveFolder(const std::string& tag = kSaveFolderTag);

} // namespace app
