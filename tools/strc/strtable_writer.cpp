/*
 * Turns string source text into table bytes in two passes. ParseSource splits lines into entries
 * with trimmed, unescaped UTF-8 and judges syntax only; WriteTable converts them to UTF-16, checks
 * what the format can hold and appends the records. Both carry on after a fault, so one run
 * reports as many as it can, and the bytes are usable only when both return true.
 */
#include "strtable_writer.h"

#include <set>

#include "foundation/byte_order.h"
#include "foundation/string_util.h"

namespace strc {

namespace {

constexpr uint32_t kMagic = 0x6C6F6362;
constexpr size_t kMaxUnits = 1023;

// Carriage returns count as blanks, which lets CRLF sources parse like LF ones. Blank-only text
// gives an empty string.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none
        // and fails.
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

void PutUnits(std::vector<uint8_t>& out, const std::u16string& units) {
    util::AppendU32(out, uint32_t(units.size()));
    for (char16_t unit : units) {
        util::AppendU16(out, unit);
    }
}

// Changes ASCII letters only; the bytes of other UTF-8 characters pass through, so keys differing
// only in accented case count as distinct.
std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return out;
}

} // namespace

bool ParseSource(const std::string& source, std::vector<Entry>& entries, std::vector<std::string>& errors) {
    // Success is judged by messages added here, so ones already in the caller's list do not fail
    // the call.
    const size_t before = errors.size();
    size_t start = 0;
    int lineNumber = 0;
    // A byte-order mark some editors write is not part of the first key.
    if (source.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        start = 3;
    }
    while (start <= source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) {
            // Without this the last line would leave end at npos, and end + 1 would wrap to 0 and
            // restart the scan.
            end = source.size();
        }
        const std::string line = Trim(source.substr(start, end - start));
        ++lineNumber;
        start = end + 1;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Only the first '=' splits, so "A = x=y" gives key "A" and text "x=y".
        const size_t equals = line.find('=');
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (equals == std::string::npos) {
            errors.push_back(where + "expected KEY = text");
            continue;
        }
        Entry entry;
        entry.key = Trim(line.substr(0, equals));
        entry.line = lineNumber;
        // Trimming comes before unescaping, so a "\t" or "\n" written at either end of the text
        // survives.
        if (!Unescape(Trim(line.substr(equals + 1)), entry.text)) {
            errors.push_back(where + "bad escape (use \\n, \\t or \\\\)");
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return errors.size() == before;
}

bool WriteTable(const std::vector<Entry>& entries, std::vector<uint8_t>& out,
                std::vector<std::string>& errors) {
    const size_t before = errors.size();
    out.clear();
    util::AppendU32(out, kMagic);
    // The engine hashes keys upper-cased and keeps the first of a key; a repeat would be lost silently.
    std::set<std::string> seen;
    for (const Entry& entry : entries) {
        const std::string where = "line " + std::to_string(entry.line) + ": ";
        const std::u16string key = util::ToUtf16(util::ToWide(entry.key));
        const std::u16string text = util::ToUtf16(util::ToWide(entry.text));
        if (key.empty() || text.empty()) {
            errors.push_back(where + "empty key or text");
            continue;
        }
        if (key.size() > kMaxUnits || text.size() > kMaxUnits) {
            errors.push_back(where + "key or text longer than 1023 UTF-16 units");
            continue;
        }
        if (key.find(u'\0') != std::u16string::npos || text.find(u'\0') != std::u16string::npos) {
            errors.push_back(where + "NUL character");
            continue;
        }
        // Compared upper-cased, so "Ok" after "OK" is refused, yet the key is stored as written.
        if (!seen.insert(Upper(entry.key)).second) {
            errors.push_back(where + "repeated key " + entry.key);
            continue;
        }
        PutUnits(out, key);
        PutUnits(out, text);
    }
    return errors.size() == before;
}

} // namespace strc
