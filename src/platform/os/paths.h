#pragma once
// Folders and file lookup. Data paths written for a case-insensitive file system with '\' separators
// are resolved here against the real disk.
#include <cstdint>
#include <string>
#include <vector>

namespace os {

// '\' becomes '/'.
std::string ToForwardSlashes(const std::string& path);

// Finds an existing file or folder whose path matches the given one without regard to case, one
// component at a time (an exact match wins). True with the real path in resolved when found.
bool FindPathNoCase(const std::string& path, std::string& resolved);

// Case-insensitive match of a name against a pattern of '*' and '?'; "*.*" matches every name.
bool MatchWildcard(const std::string& pattern, const std::string& name);

struct DirectoryEntry {
    std::string name;
    bool folder = false;
    bool hidden = false;
    bool readOnly = false;
    int64_t lastWrite = 0; // seconds since 1970, UTC
};

// Every entry of a folder, "." and ".." included, in the order the system gives them.
bool ListDirectory(const std::string& folder, std::vector<DirectoryEntry>& out);

// $XDG_DATA_HOME, else ~/.local/share.
std::string GetAppDataFolder();
// $TMPDIR, else /tmp.
std::string GetTempFolder();
// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolder(const std::string& path);

} // namespace os
