/*
 * Finds the folder holding the content marker, trying the working folder first and then places
 * around the program; the result is empty if none has it.
 */
#include "app/content_folder.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace {

bool HoldsContent(const std::filesystem::path& folder) {
    std::error_code ec;
    // With the error code, an unreadable folder counts as a no instead of throwing.
    return std::filesystem::is_regular_file(folder / kContentMarker, ec);
}

} // namespace

std::string FindContentFolder(const std::string& workingFolder, const std::string& program) {
    if (!workingFolder.empty() && HoldsContent(workingFolder))
        return workingFolder;
    if (program.empty())
        return std::string();
    const std::filesystem::path home = std::filesystem::path(program).parent_path();
    // For /opt/game/bin/run the last candidate is /opt/content.
    for (const std::filesystem::path& folder : {home / "content", home, home / ".." / ".." / "content"})
        if (HoldsContent(folder))
            return folder.lexically_normal().string();
    return std::string();
}

} // namespace app
