/*
 * Converts text between UTF-8, wide strings and UTF-16, and formats, localizes, splits and trims
 * strings. The converters never fail: what cannot be decoded or encoded becomes the replacement
 * character and the work goes on. Localizing looks a key up through an installable function and
 * fills in arguments, and the range parser is built on Split, which uses the trimming helpers. The
 * installed lookup is the one piece of state that callers can change.
 */
#include "foundation/string_util.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace util {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Only space and tab count as blanks, so the trimming functions leave line breaks in place.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Writes one code point as 1 to 4 bytes, with 6 bits in each byte after the first. For example
// 0x20AC takes the third branch and gives E2 82 AC. Surrogates and values above 0x10FFFF have no
// UTF-8 form and are replaced first.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacement;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Digits read like atoi: optional blanks, an optional sign, then the leading digits.
int AtoI(const std::string& text) {
    return std::atoi(text.c_str());
}

// Atomic so that one thread may install a lookup while another is localizing.
std::atomic<StringLookup> stringLookup{nullptr};

} // namespace

std::wstring ToWide(const std::string& text) {
    std::wstring out;
    ToWide(text, out);
    return out;
}

// The lead byte tells how many continuation bytes follow and the smallest code point that needs
// that length. C3 A9 gives 3 from the lead, then (3 << 6) | 0x29 = 0xE9. The output never has more
// elements than the input has bytes, so the reserve suffices.
void ToWide(const std::string& text, std::wstring& out) {
    out.clear();
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out += static_cast<wchar_t>(c);
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        uint32_t minimum = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            minimum = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, is replaced alone and
            // decoding resumes at the next byte.
            out += kReplacement;
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= n || (s[i + j] & 0xC0) != 0x80) {
                break;
            }
            cp = (cp << 6) | (s[i + j] & 0x3F);
        }
        if (j <= static_cast<size_t>(extra)) {
            // Truncated sequence: replace the lead byte and resume at the byte that broke it.
            out += kReplacement;
            // j counts the lead and the continuation bytes that were good. For E2 82 41 it is 2,
            // so one replacement is written and the 41 is still read as 'A'.
            i += j;
            continue;
        }
        // Rejects overlong forms such as C0 80, which decodes to 0 but has a minimum of 0x80, as
        // well as surrogates and values past the Unicode range. The whole sequence yields one
        // replacement.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += kReplacement;
        } else {
            out += static_cast<wchar_t>(cp);
        }
        i += j;
    }
}

std::string ToNarrow(const std::wstring& text) {
    std::wstring_view view(text);
    // The limit counts wide characters, not output bytes: 1024 pass whole, while 1025 are cut to
    // 1014. Cutting before the encoding means no UTF-8 sequence is split.
    if (view.size() > 1024) {
        view = view.substr(0, 1014);
    }
    std::string out;
    out.reserve(view.size());
    for (wchar_t ch : view) {
        AppendUtf8(out, static_cast<uint32_t>(ch));
    }
    return out;
}

std::wstring FromUtf16(const char16_t* units, size_t count) {
    std::wstring out;
    if (units == nullptr) {
        return out;
    }
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t u = units[i];
        // A high surrogate is joined only when a low one follows within count. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step of i skips the low half. A
        // surrogate without its partner is replaced in the next branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += kReplacement;
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

std::u16string ToUtf16(const std::wstring& text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t ch : text) {
        uint32_t cp = static_cast<uint32_t>(ch);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = kReplacement;
        }
        // The reverse of the joining in FromUtf16: 0x1F600 less 0x10000 is 0xF600, whose upper
        // bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// Builds the digits from the right and reverses them at the end. With groups of 3 and ',',
// -1234567 is collected as "765,432,1-" and returned as "-1,234,567".
std::string FormatGroupedInt(int groupSize, char separator, int value) {
    // 64-bit so that the most negative value has an absolute value too.
    uint64_t magnitude = value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value);
    const bool grouping = groupSize > 0 && separator != 0;
    std::string reversed;
    int count = 0;
    // The body runs at least once so that 0 gives "0".
    do {
        reversed += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        // The separator is added only while digits remain, so 123456 becomes "123,456" without a
        // leading comma.
        if (magnitude > 0 && grouping && ++count == groupSize) {
            reversed += separator;
            count = 0;
        }
    } while (magnitude > 0);
    if (value < 0) {
        reversed += '-';
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string IntToString(int value, bool grouped) {
    if (grouped) {
        return FormatGroupedInt(3, ',', value);
    }
    return std::to_string(value);
}

void SetStringLookup(StringLookup lookup) {
    stringLookup.store(lookup);
}

StringLookup GetStringLookup() {
    return stringLookup.load();
}

std::wstring LocalizeParams(const std::string& key, const std::vector<std::string>& args) {
    // Loaded once, so the null test and the call use the same function even if another one is
    // installed meanwhile.
    const StringLookup lookup = stringLookup.load();
    std::wstring text = lookup != nullptr ? lookup(key.c_str()) : std::wstring();
    // An unknown key is shown as its own text, and the arguments are not used.
    if (text.empty()) {
        return ToWide(key);
    }
    static const std::wstring kParam = L"%PARAM%";
    // Each argument takes the first placeholder still in the text: "%PARAM% of %PARAM%" with "3"
    // and "10" becomes "3 of 10". An empty argument ends the filling and leaves the remaining
    // placeholders visible; surplus arguments are ignored.
    for (const std::string& arg : args) {
        const std::wstring wide = ToWide(arg);
        if (wide.empty()) {
            return text;
        }
        const size_t at = text.find(kParam);
        if (at == std::wstring::npos) {
            return text;
        }
        text.replace(at, kParam.size(), wide);
    }
    return text;
}

// The caller must pass at least count arguments, each of type const char*, since nothing here can
// check them. A null argument becomes an empty one, which ends the filling in the other overload.
std::wstring LocalizeParams(const char* key, int count, ...) {
    std::vector<std::string> args;
    va_list list;
    va_start(list, count);
    for (int i = 0; i < count; ++i) {
        const char* arg = va_arg(list, const char*);
        args.emplace_back(arg != nullptr ? arg : "");
    }
    va_end(list);
    return LocalizeParams(std::string(key != nullptr ? key : ""), args);
}

// Hours are not wrapped into days: 3725 gives "1:02:05" and 90000 gives "25:00:00".
std::string FormatTime(int seconds) {
    char text[64];
    std::snprintf(text, sizeof(text), "%d:%.2d:%.2d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}

// Each round starts at a character that is no separator and ends at the next separator or the end
// of the text, so runs of separators and those at either end yield nothing.
std::vector<std::string> Split(const std::string& text, const std::string& separators, bool trim) {
    std::vector<std::string> pieces;
    size_t start = text.find_first_not_of(separators);
    while (start != std::string::npos) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string piece = text.substr(start, end - start);
        if (trim) {
            piece = TrimLeft(TrimRight(piece));
        }
        // Tested after trimming, because a piece made only of blanks becomes empty there.
        if (!piece.empty()) {
            pieces.push_back(std::move(piece));
        }
        start = text.find_first_not_of(separators, end);
    }
    return pieces;
}

void SplitEnclosed(const std::string& text, std::string& head, std::string& inner, char open, char close) {
    const size_t first = text.find(open);
    const size_t last = text.rfind(close);
    // Without a proper pair, or with the open character first, the whole text becomes head.
    // Otherwise the outermost pair counts: "f(a(b))" gives "f" and "a(b)", and anything after the
    // last close character is dropped.
    if (first == std::string::npos || first == 0 || last == std::string::npos || last <= first) {
        head = text;
        inner.clear();
        return;
    }
    head = text.substr(0, first);
    inner = text.substr(first + 1, last - first - 1);
}

std::vector<std::pair<int, int>> ParseIntRanges(const std::string& text) {
    std::vector<std::pair<int, int>> ranges;
    for (const std::string& piece : Split(text, ",;|/ ", true)) {
        const size_t dash = piece.find('-');
        // A dash at the very start is read as a sign, so "-5" is the single number -5 and gives
        // (-5,-5).
        if (dash == std::string::npos || dash == 0) {
            const int n = AtoI(piece);
            ranges.emplace_back(n, n);
            continue;
        }
        if (piece.find('-', dash + 1) != std::string::npos || dash + 1 >= piece.size()) {
            continue;
        }
        const int a = AtoI(piece.substr(0, dash));
        const int b = AtoI(piece.substr(dash + 1));
        // Sorted so that the first number of a range is never greater than the second, whichever
        // way it was written.
        ranges.emplace_back(std::min(a, b), std::max(a, b));
    }
    return ranges;
}

// Changes only ASCII letters; the bytes of multi-byte UTF-8 characters lie outside 'A' to 'Z' and
// stay intact.
std::string ToLower(const std::string& text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string TrimRight(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

std::string TrimLeft(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    return text.substr(start);
}

std::string GetFileTitle(const std::string& path, bool withExtension) {
    size_t start = path.find_last_of("/\\");
    start = start == std::string::npos ? 0 : start + 1;
    // Handles a drive without a folder: "C:save.dat" has no slash, so the name starts after the
    // colon.
    if (start == 0 && path.size() >= 2 && path[1] == ':') {
        start = 2;
    }
    std::string name = path.substr(start);
    // Only the last dot separates the extension: "a.tar.gz" without extension gives "a.tar", and
    // ".cfg" gives an empty name.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return name;
    }
    const std::string extension = name.substr(dot);
    name.erase(dot);
    return withExtension ? name + extension : name;
}

// Dots, slashes, quotes, blanks and non-ASCII bytes all fail the test, so an accepted name cannot
// switch folders or end a quoted string.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 249)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace util
