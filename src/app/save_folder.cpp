/*
 * Joins the data folder, the game's folder and an optional tag into one path, and creates that
 * folder before returning it.
 */
#include "app/save_folder.h"

#include "foundation/log.h"
#include "platform/os/paths.h"

namespace app {

std::string GetSaveFolder(const std::string& tag) {
    std::string folder = os::GetAppDataFolder() + "/Corvane/";
    if (!tag.empty()) {
        folder += tag + "/";
    }
    if (!os::CreateFolder(folder)) {
        ELOG(MSG_ERROR) << "Unable to create save folder " << folder;
        return std::string();
    }
    return folder;
}

} // namespace app
