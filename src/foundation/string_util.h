#pragma once
// Free string helpers. Narrow text is UTF-8; wide text is held as std::wstring (one code point per
// element) and becomes UTF-16LE only where a file holds it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace util {

// UTF-8 to wide text; malformed bytes become U+FFFD.
std::wstring ToWide(const std::string& text);
// The same written over out, in the room out already has.
void ToWide(const std::string& text, std::wstring& out);
// Wide text to UTF-8; input longer than 1024 characters is first cut to its first 1014.
std::string ToNarrow(const std::wstring& text);

// UTF-16 code units (surrogate pairs joined) to wide text, and back; for file boundaries.
std::wstring FromUtf16(const char16_t* units, size_t count);
std::u16string ToUtf16(const std::wstring& text);

// Decimal text with separator between groups of groupSize digits from the right; 0 for either gives
// plain digits.
std::string FormatGroupedInt(int groupSize, char separator, int value);
std::string IntToString(int value, bool grouped);

// Resolves a string-table key to wide text; empty text when the key is unknown.
using StringLookup = std::wstring (*)(const char* key);
// The string table installs its lookup here; null (the default) resolves every key to empty text.
void SetStringLookup(StringLookup lookup);
StringLookup GetStringLookup();

// The key's wide text with each "%PARAM%" replaced in turn by the next of count narrow arguments
// (const char*).
std::wstring LocalizeParams(const char* key, int count, ...);
std::wstring LocalizeParams(const std::string& key, const std::vector<std::string>& args);

// "%d:%.2d:%.2d" of hours, minutes and seconds.
std::string FormatTime(int seconds);

// Pieces between runs of separator characters; empty pieces are never added.
std::vector<std::string> Split(const std::string& text, const std::string& separators, bool trim);
// head = text before the first open character, inner = text between it and the last close character.
void SplitEnclosed(const std::string& text, std::string& head, std::string& inner, char open, char close);
// "1, 5-3; 7" gives (1,1), (3,5), (7,7); pieces with two dashes or an empty side are skipped.
std::vector<std::pair<int, int>> ParseIntRanges(const std::string& text);

std::string ToLower(const std::string& text);
std::string TrimRight(const std::string& text);
std::string TrimLeft(const std::string& text);
// File name without drive and folder, with its extension (dot included) when asked.
std::string GetFileTitle(const std::string& path, bool withExtension);
// 1 to 249 letters, digits, '_' and '-': a name that may go into a path or script code as it is.
bool IsPlainName(const std::string& name);

} // namespace util
