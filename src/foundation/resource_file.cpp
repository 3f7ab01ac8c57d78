/*
 * Reads a resource's bytes through the virtual file system and lets Create build from them, with
 * the state recording the outcome. Init sets the path and name first, because Load reads one and
 * logs the other.
 */
#include "foundation/resource_file.h"

#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/string_util.h"

namespace res {

void ResourceFile::Reload() {
    Unload();
    Load();
}

void ResourceFile::Load() {
    state = kStateLoading;
    if (vfs::VFS::Instance().ReadFile(path, fileData) && fileData.GetSize() > 0) {
        // Set before Create, so a state that an override sets there survives and decides what Init
        // returns.
        state = kStateLoaded;
        Create();
        return;
    }
    ELOG(MSG_ERROR) << "Unable to load surface " << name;
    state = kStateFailed;
}

bool ResourceFile::Init(const std::string& fileName) {
    name = util::ToLower(fileName);
    path = fileName;
    const size_t dot = name.rfind('.');
    // Cut from the lowered name: "Art/Hero.PNG" gives "png".
    extension = dot == std::string::npos ? name : name.substr(dot + 1);
    if (path.empty()) {
        ELOG(MSG_WARNING) << "Unable to find resource " << fileName;
        return false;
    }
    nameHash = util::HashName(fileName, true);
    Load();
    return state != kStateFailed;
}

void ResourceFile::SetMemoryData(const void* data, uint32_t length) {
    name = "FROM_MEMORY";
    path = "MEMORY";
    extension.clear();
    nameHash = 0;
    fileData.Assign(data, length);
    fileData.SetName("FROM_MEMORY");
    fileData.SetPosition(0);
    state = kStateLoaded;
}

} // namespace res
