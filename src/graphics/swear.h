#pragma once
// The profanity filter: listed words in typed text are replaced.
#include <string>
#include <vector>

namespace lang {

class SwearFilter {
public:
    struct Entry {
        std::vector<std::wstring> words;
        std::wstring replacement;
    };

    static SwearFilter& Instance();

    // Appends the entries of the script's global Swear table.
    bool Load(const std::string& path);
    void Apply(const std::wstring& input, std::wstring& output) const;
    void ApplyUtf8(const std::string& input, std::string& output) const;

    const std::vector<Entry>& GetEntries() const { return entries; }
    // Tests only.
    void Clear() { entries.clear(); }

    // Whether word matches text at position: A-Z fold to lower case, '?' in the word matches anything.
    static bool MatchesAt(const std::wstring& text, size_t position, const std::wstring& word);
    // The first position at or after from where word matches, or npos.
    static size_t FindWord(const std::wstring& text, const std::wstring& word, size_t from = 0);

private:
    SwearFilter() = default;

    std::vector<Entry> entries;
};

} // namespace lang
