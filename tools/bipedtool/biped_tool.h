#pragma once
// Builds the binary forms of Lua biped animations with the biped library's writer.
#include <string>
#include <vector>

namespace bipedtool {

// Reads every script (paths as the virtual file system takes them), writes <name>.bpp for each into the
// output folder and all of them as mega.pak there. False, with a reason, when a script gives no animation
// or a file cannot be written.
bool Build(const std::vector<std::string>& scripts, const std::string& outputFolder, std::string& error);

} // namespace bipedtool
