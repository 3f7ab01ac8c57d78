#pragma once
// Where the game's data lies. Data paths are relative to the working folder, so the game starts in the
// folder that holds its configuration ("config.ini").
#include <string>

namespace app {

constexpr const char* kContentMarker = "config.ini";

// The folder to work in: the working folder when it holds the configuration; else the "content" folder
// beside the program (an installed or copied game); else the program's own folder when the data lies
// beside it; else the build tree's "content" folder (the program in build/src/game). Empty when none of
// them holds the configuration: the game then stays where it was started.
std::string FindContentFolder(const std::string& workingFolder, const std::string& program);

} // namespace app
