#pragma once
// The string-table source and its compiled form.
//
// Source: UTF-8 text, one entry per line: KEY = text. Blank lines and lines starting with '#' are
// skipped. Spaces around '=' are dropped; in the text "\n" is a line feed, "\t" a tab and "\\" a
// backslash. The compiled table is the magic "bcol" and one record per entry: u32 key length, the
// UTF-16LE key, u32 text length, the UTF-16LE text (lengths in code units, below 1024 each).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace strc {

struct Entry {
    std::string key;  // UTF-8
    std::string text; // UTF-8
    int line = 0;
};

// Entries in source order; false with one message per fault ("line N: ...").
bool ParseSource(const std::string& source, std::vector<Entry>& entries, std::vector<std::string>& errors);
// False with messages when an entry cannot be stored (empty key or text, too long, repeated key).
bool WriteTable(const std::vector<Entry>& entries, std::vector<uint8_t>& out, std::vector<std::string>& errors);

} // namespace strc
