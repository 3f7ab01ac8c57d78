/*
 * Lists the entries of one folder whose names match a wildcard, keeping a path, a UTC date and
 * attribute bits for each. Scan splits the pattern into folder and name, finds the folder without
 * regard to case and appends what matches, so repeated scans add up until Clear. The path getters
 * go through GetEntry, which holds the range check.
 */
#include "foundation/directory_list.h"

#include <cstdio>
#include <ctime>

#include "platform/os/paths.h"

namespace util {

void DirectoryList::Scan(const std::string& requested) {
    const std::string pattern = requested.empty() ? "*.*" : requested;
    const size_t slash = pattern.find_last_of("/\\");
    std::string prefix;
    std::string folder = ".";
    std::string namePattern = pattern;
    if (slash != std::string::npos) {
        if (slash > 0) {
            prefix = pattern.substr(0, slash + 1);
            folder = os::ToForwardSlashes(pattern.substr(0, slash));
        } else {
            folder = "/";
        }
        namePattern = pattern.substr(slash + 1);
    }
    std::string realFolder;
    if (!os::FindPathNoCase(folder, realFolder)) {
        // A folder that cannot be found or listed leaves the earlier entries as they were and
        // reports nothing.
        return;
    }
    std::vector<os::DirectoryEntry> found;
    if (!os::ListDirectory(realFolder, found)) {
        return;
    }
    for (const os::DirectoryEntry& item : found) {
        if (!os::MatchWildcard(namePattern, item.name)) {
            continue;
        }
        Entry entry;
        entry.path = prefix + item.name;
        entry.attributes =
            (item.folder ? kFolder : 0) | (item.hidden ? kHidden : 0) | (item.readOnly ? kReadOnly : 0);
        const time_t stamp = static_cast<time_t>(item.lastWrite);
        struct tm utc = {};
        // A time that cannot be expressed as a calendar date leaves the date empty, but the entry
        // is still listed.
        if (gmtime_r(&stamp, &utc) != nullptr) {
            char date[64];
            // Fields are padded with spaces, not zeros: 5 March 2004 at 09:07 becomes " 5: 3:2004-
            // 9 7".
            std::snprintf(date, sizeof(date), "%2i:%2i:%4i-%2i%2i", utc.tm_mday, utc.tm_mon + 1,
                          utc.tm_year + 1900, utc.tm_hour, utc.tm_min);
            entry.date = date;
        }
        entries.push_back(std::move(entry));
    }
}

std::string DirectoryList::GetPath(int index) const {
    const Entry* entry = GetEntry(index);
    return entry != nullptr ? entry->path : "";
}

std::string DirectoryList::GetBaseName(int index) const {
    const Entry* entry = GetEntry(index);
    if (entry == nullptr) {
        return "";
    }
    const std::string& path = entry->path;
    const size_t slash = path.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder: "a.b/readme" gives "readme". Only the last
    // extension goes, so "save.tar.gz" gives "save.tar".
    if (dot == std::string::npos || dot < start) {
        return path.substr(start);
    }
    return path.substr(start, dot - start);
}

const DirectoryList::Entry* DirectoryList::GetEntry(int index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    // The pointer leads into the vector, so it is good only until the next Scan or Clear.
    return &entries[static_cast<size_t>(index)];
}

} // namespace util
