/*
 * Looks up, lists and creates disk paths through the POSIX and standard library calls, and takes
 * two base folders from the environment. A case-blind lookup tries the path as spelled first, and
 * only when that fails walks it component by component, scanning a folder for a name that differs
 * in case. Wildcard matching works on the strings alone and never touches the disk. No state is
 * kept between calls.
 */
#include "platform/os/paths.h"

#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace os {

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char can hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// stat follows links, so a dangling link counts as missing.
bool PathExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// When a character fails after a '*', that star swallows one more character and matching resumes
// behind it. For "*ab" against "aab", 'b' fails on the second 'a', so starN moves there and "ab"
// then fits.
bool MatchFrom(const char* p, const char* n) {
    // Iterative '*' matching with one back-tracking point.
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*n != '\0') {
        if (*p == '*') {
            starP = p++;
            starN = n;
        } else if (*p == '?' || (*p != '\0' && std::tolower(static_cast<unsigned char>(*p)) ==
                                                   std::tolower(static_cast<unsigned char>(*n)))) {
            ++p;
            ++n;
        } else if (starP != nullptr) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which also match nothing, may be left in the pattern.
    while (*p == '*') {
        ++p;
    }
    return *p == '\0';
}

} // namespace

std::string ToForwardSlashes(const std::string& path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
    return out;
}

// On failure resolved keeps its old value.
bool FindPathNoCase(const std::string& path, std::string& resolved) {
    const std::string wanted = ToForwardSlashes(path);
    if (wanted.empty()) {
        return false;
    }
    if (PathExists(wanted)) {
        resolved = wanted;
        return true;
    }
    std::string current;
    size_t pos = 0;
    if (wanted[0] == '/') {
        current = "/";
        pos = 1;
    }
    // For "Data/a.txt" next is 4, then 10; pos becomes 11, past the size of 10, and the loop ends.
    while (pos <= wanted.size()) {
        size_t next = wanted.find('/', pos);
        if (next == std::string::npos) {
            next = wanted.size();
        }
        const std::string part = wanted.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        const std::string folder = current.empty() ? "." : current;
        std::string match;
        // No scan is needed for "..": the system resolves it against the folders already found.
        if (part == "..") {
            match = part;
        } else {
            // Here current is empty or ends in '/', so the part can be appended directly.
            const std::string exact = (current.empty() ? "" : current) + part;
            if (PathExists(exact)) {
                match = part;
            } else {
                // Among names that differ only in case, the first one readdir gives is taken.
                DIR* dir = ::opendir(folder.c_str());
                if (dir == nullptr) {
                    return false;
                }
                while (dirent* entry = ::readdir(dir)) {
                    if (SameNoCase(entry->d_name, part)) {
                        match = entry->d_name;
                        break;
                    }
                }
                ::closedir(dir);
                if (match.empty()) {
                    return false;
                }
            }
        }
        current += match;
        if (next < wanted.size()) {
            current += '/';
        }
    }
    // Components of ".." were added untested, and a scanned name may be a dangling link, so the
    // whole path is checked once more.
    if (!PathExists(current)) {
        return false;
    }
    resolved = current;
    return true;
}

bool MatchWildcard(const std::string& pattern, const std::string& name) {
    // Matched literally, "*.*" would reject a name without a dot, such as "README".
    if (pattern == "*.*" || pattern == "*") {
        return true;
    }
    return MatchFrom(pattern.c_str(), name.c_str());
}

// Entries are appended; what out already holds stays.
bool ListDirectory(const std::string& folder, std::vector<DirectoryEntry>& out) {
    const std::string dirPath = folder.empty() ? "." : folder;
    DIR* dir = ::opendir(dirPath.c_str());
    if (dir == nullptr) {
        return false;
    }
    while (dirent* entry = ::readdir(dir)) {
        DirectoryEntry item;
        item.name = entry->d_name;
        const std::string full = dirPath + (dirPath.back() == '/' ? "" : "/") + item.name;
        struct stat info;
        // An entry stat cannot follow, such as a dangling link, is still listed, with the defaults
        // for the other fields.
        if (::stat(full.c_str(), &info) == 0) {
            item.folder = S_ISDIR(info.st_mode);
            item.readOnly = (info.st_mode & S_IWUSR) == 0;
            item.lastWrite = static_cast<int64_t>(info.st_mtime);
        }
        item.hidden = item.name.size() > 1 && item.name[0] == '.' && item.name != "..";
        out.push_back(std::move(item));
    }
    ::closedir(dir);
    return true;
}

std::string GetAppDataFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share";
}

std::string GetTempFolder() {
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') {
        return tmp;
    }
    return "/tmp";
}

bool CreateFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The result is what stands there afterwards, so a folder that already existed is a success
    // too.
    return std::filesystem::is_directory(path, error);
}

} // namespace os
