/*
 * Replaces listed words in a text with substitutes read from a Lua script. Load runs the script
 * and turns each table item into an Entry, while AddWord turns away words that their own
 * replacement contains. Apply runs the entries in list order over a single string, so later words
 * also see what earlier replacements produced. Loading and filtering share FindWord, and so follow
 * the same matching rules.
 */
#include "graphics/swear.h"

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"

namespace lang {

namespace {

// Limit on the replacements made for one word in one Apply call.
constexpr int kMaxReplacements = 4096;

// Only A-Z are folded, whatever the locale; an accented letter has to match in its own case.
wchar_t Fold(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; }

// entry.replacement must be set before this call, because the word is tested against it. The '?'
// wildcard counts in that test: with the replacement "-", the word "?" matches it and is ignored.
void AddWord(SwearFilter::Entry& entry, const std::string& word, const std::string& path) {
    if (word.empty()) {
        return;
    }
    std::wstring wide = util::ToWide(word);
    // Searching again from the start after each replacement would never end if the replacement
    // brought the word back.
    if (SwearFilter::FindWord(entry.replacement, wide) != std::wstring::npos) {
        ELOG(MSG_WARNING) << "Swear word " << word << " is part of its own replacement in " << path
                          << "; word ignored";
        return;
    }
    entry.words.push_back(std::move(wide));
}

} // namespace

SwearFilter& SwearFilter::Instance() {
    static SwearFilter instance;
    return instance;
}

bool SwearFilter::MatchesAt(const std::wstring& text, size_t position, const std::wstring& word) {
    // position is checked first so that text.size() - position cannot wrap.
    if (word.empty() || position > text.size() || text.size() - position < word.size()) {
        return false;
    }
    for (size_t k = 0; k < word.size(); ++k) {
        if (word[k] != L'?' && Fold(word[k]) != Fold(text[position + k])) {
            return false;
        }
    }
    return true;
}

size_t SwearFilter::FindWord(const std::wstring& text, const std::wstring& word, size_t from) {
    if (word.empty() || text.size() < word.size()) {
        return std::wstring::npos;
    }
    // The last start tried is where the whole word still fits: a 3-letter word in a 5-letter text
    // is tried at 0, 1 and 2.
    for (size_t i = from; i + word.size() <= text.size(); ++i) {
        if (MatchesAt(text, i, word)) {
            return i;
        }
    }
    return std::wstring::npos;
}

bool SwearFilter::Load(const std::string& path) {
    lua_State* state = script::NewState(false);
    if (state == nullptr || !script::DoFile(state, path)) {
        ELOG(MSG_ERROR) << "Unable to load swear words " << path << "!";
        if (state != nullptr) {
            script::CloseState(state);
        }
        return false;
    }
    {
        // The Lua objects live in an inner block so that they are gone before CloseState ends the
        // state they refer to.
        script::LuaObject swear;
        script::GetGlobal(swear, state, "Swear");
        // A script without a Swear table gives count 0, and Load still returns true with nothing
        // added.
        const int count = swear.IsTable() ? swear.GetCount() : 0;
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject item = swear.GetByIndex(i);
            if (!item.IsTable()) {
                continue;
            }
            Entry entry;
            std::string to;
            // An item without To replaces its words with "-".
            script::GetString(to, item, "To", "-");
            entry.replacement = util::ToWide(to);
            script::LuaObject from;
            script::GetField(from, item, "From");
            if (from.IsString()) {
                AddWord(entry, from.GetString(), path);
            } else if (from.IsTable()) {
                const int words = from.GetCount();
                for (int k = 1; k <= words; ++k) {
                    const script::LuaObject word = from.GetByIndex(k);
                    // A list element that is not a string becomes an empty word, which AddWord
                    // skips.
                    AddWord(entry, word.IsString() ? word.GetString() : std::string(), path);
                }
            }
            if (!entry.words.empty()) {
                entries.push_back(std::move(entry));
            }
        }
    }
    script::CloseState(state);
    return true;
}

void SwearFilter::Apply(const std::wstring& input, std::wstring& output) const {
    // input is not read after this copy, so both parameters may be the same string.
    output = input;
    for (const Entry& entry : entries) {
        for (const std::wstring& word : entry.words) {
            size_t at = FindWord(output, word);
            // A replacement can still rebuild the word with the text around it; never loop on that.
            int left = kMaxReplacements;
            while (at != std::wstring::npos && left-- > 0) {
                output.replace(at, word.size(), entry.replacement);
                // Searching from the start catches words that a replacement has just joined
                // together: with "ab" replaced by nothing, "aabb" becomes "ab" and then an empty
                // text.
                at = FindWord(output, word);
            }
        }
    }
}

void SwearFilter::ApplyUtf8(const std::string& input, std::string& output) const {
    std::wstring wide;
    Apply(util::ToWide(input), wide);
    output = util::ToNarrow(wide);
}

} // namespace lang
