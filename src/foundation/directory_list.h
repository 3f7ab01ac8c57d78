#pragma once
// Disk files matching a wildcard pattern ('*' and '?', without regard to case).
#include <string>
#include <vector>

namespace util {

class DirectoryList {
public:
    enum Attributes { kFolder = 1, kHidden = 2, kSystem = 4, kReadOnly = 8, kArchive = 16 };

    struct Entry {
        std::string path;
        std::string date;
        int attributes = 0;
    };

    // Appends the matches of the pattern ("*.*" when empty) in the order the system gives them.
    void Scan(const std::string& pattern);
    // "" outside 0 .. count - 1.
    std::string GetPath(int index) const;
    std::string GetBaseName(int index) const;
    int GetCount() const { return static_cast<int>(entries.size()); }
    const Entry* GetEntry(int index) const;
    void Clear() { entries.clear(); }

private:
    std::vector<Entry> entries;
};

} // namespace util
