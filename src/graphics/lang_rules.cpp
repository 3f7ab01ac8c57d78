/*
 * Decides where wrapped text may be cut: a position i means a cut between characters i-1 and i.
 * FindBreak walks back from the furthest position that fits and asks the rule's CanBreakAt at each
 * step, so the two languages' rules differ only in that test. Both rules work by refusal, looking
 * at the characters around the cut. Rules holds the one active rule, and SetLanguage must run
 * before there is one to ask.
 */
#include "graphics/lang_rules.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <iterator>
#include <locale.h>
#include <wctype.h>

#include "foundation/string_util.h"

namespace lang {

namespace {

// The C locale calls accented letters non-letters, which would let lines break inside "été"; the
// UTF-8 ctype tables classify them properly.
locale_t Utf8Locale() {
    // Made once, on the first call, and kept for the life of the process. It stays null if neither
    // spelling of the locale name is available, so callers must check it.
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (made == static_cast<locale_t>(0)) {
            made = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
        }
        return made;
    }();
    return locale;
}

// Out-of-range positions read as NUL, which is in no table and is neither letter nor digit. The
// rules can therefore look at i - 2, i + 1 or the end of the text without bounds checks.
wchar_t At(const std::wstring& text, int position) {
    return position >= 0 && size_t(position) < text.size() ? text[size_t(position)] : L'\0';
}

wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; }

constexpr wchar_t kNeverAtStart[] = {
    0x002C, 0x0029, 0x005D, 0xFF5D, 0x3001, 0x3015, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3019,
    0x3017, 0x301F, 0x2019, 0x201D, 0xFF60, 0x00BB, 0x30FD, 0x30FE, 0x30FC, 0x30A1, 0x30A3, 0x30A5,
    0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x3041, 0x3043, 0x3045,
    0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096, 0x31F0, 0x31F1, 0x31F2,
    0x31F3, 0x31F4, 0x31F5, 0x31F6, 0x31F7, 0x31F8, 0x31F9, 0x31FA, 0x31FB, 0x31FC, 0x31FD, 0x31FE,
    0x31FF, 0x3005, 0x303B, 0x2010, 0x30A0, 0x2013, 0x301C, 0x003F, 0x0021, 0x203C, 0x2047, 0x2048,
    0x2049, 0x30FB, 0x003A, 0x003B, 0x3002, 0x002E};
static_assert(std::size(kNeverAtStart) == 78);

constexpr wchar_t kNeverAtEnd[] = {0x0028, 0x005B, 0xFF5B, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E,
                                   0x3010, 0x3018, 0x3016, 0x301D, 0x2018, 0x201C, 0xFF5F, 0x00AB};
static_assert(std::size(kNeverAtEnd) == 16);

constexpr wchar_t kNeverSeparated[] = {0x2014, 0x2026, 0x2025, 0x3033, 0x3034, 0x3035};

template <size_t N> bool InTable(const wchar_t (&table)[N], wchar_t c) {
    return std::find(std::begin(table), std::end(table), c) != std::end(table);
}

} // namespace

bool IsDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= 0xFF10 && c <= 0xFF19); }

bool IsLetter(wchar_t c) {
    const locale_t locale = Utf8Locale();
    // Without the UTF-8 tables only ASCII letters count, so a line may then break beside an
    // accented letter.
    if (locale == static_cast<locale_t>(0)) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    }
    const wint_t w = wint_t(c);
    return iswalpha_l(w, locale) || iswupper_l(w, locale) || iswlower_l(w, locale);
}

// With "ab cd", start 0 and end 4, position 4 parts two letters and is refused; 3 follows the
// space and is returned. Start itself is not tried, so a caller with end > start moves forward
// even when a long word has to be cut at end.
int RuleData::FindBreak(const std::wstring& text, int start, int end) const {
    for (int e = end; e > start; --e) {
        if (CanBreakAt(text, e)) {
            return e;
        }
    }
    return end;
}

bool Rule_GenericLatin::CanBreakAt(const std::wstring& text, int i) const {
    if (i <= 0) {
        return true;
    }
    const wchar_t c = At(text, i);
    const wchar_t p = At(text, i - 1);
    // Tested before the refusal below, so a cut between two hyphens is allowed, as is one after
    // the hyphen in "10-20".
    if (p == L'-' || p == 0x2013) {
        return true;
    }
    if (c == L'-' || c == 0x2013) {
        return false;
    }
    if (IsDigit(c) && IsDigit(p)) {
        return false;
    }
    if (IsLetter(c) && IsLetter(p)) {
        return false;
    }
    // A file name stays whole: "_" joins its neighbours, and so does a dot between word characters
    // ("game.rms", "0.98"); a path still breaks at its slashes.
    if (c == L'_' || p == L'_') {
        return false;
    }
    const auto word = [](wchar_t w) { return IsLetter(w) || IsDigit(w); };
    // Both sides of the dot need a test: in "0.98" the first half refuses position 1, the second
    // position 2.
    if ((c == L'.' && word(p) && word(At(text, i + 1))) ||
        (p == L'.' && word(c) && word(At(text, i - 2)))) {
        return false;
    }
    return true;
}

Rule_KinsokuShori::Rule_KinsokuShori() : exceptions{std::wstring{0x306D, 0x308B}} {}

bool Rule_KinsokuShori::NeverAtStart(wchar_t c) { return InTable(kNeverAtStart, c); }
bool Rule_KinsokuShori::NeverAtEnd(wchar_t c) { return InTable(kNeverAtEnd, c); }
bool Rule_KinsokuShori::NeverSeparated(wchar_t c) { return InTable(kNeverSeparated, c); }

bool Rule_KinsokuShori::CanBreakAt(const std::wstring& text, int i) const {
    // This comes before the i <= 0 test, so even position 0 is refused when the text opens with
    // such a character.
    const wchar_t c = At(text, i);
    if (NeverAtStart(c)) {
        return false;
    }
    if (i <= 0) {
        return true;
    }
    const wchar_t p = At(text, i - 1);
    if (NeverAtEnd(p)) {
        return false;
    }
    if (NeverSeparated(c) && NeverSeparated(p)) {
        return false;
    }
    // One digit is enough here, where the Latin rule needs two: a number also stays joined to the
    // character beside it.
    if (IsDigit(c) || IsDigit(p)) {
        return false;
    }
    // Runs of one script stay whole, so cuts fall where the script changes, such as from katakana
    // to an ideograph.
    if ((IsIdeograph(c) && IsIdeograph(p)) || (IsKatakana(c) && IsKatakana(p)) ||
        (IsHiragana(c) && IsHiragana(p))) {
        return false;
    }
    if (IsIdeograph(p)) {
        for (const std::wstring& word : exceptions) {
            // A word longer than the remaining text cannot match, and skipping it keeps the index
            // below in range.
            if (size_t(i) + word.size() > text.size()) {
                continue;
            }
            bool same = true;
            for (size_t k = 0; k < word.size() && same; ++k) {
                same = FoldAscii(text[size_t(i) + k]) == FoldAscii(word[k]);
            }
            if (same) {
                return false;
            }
        }
    }
    return true;
}

Rules& Rules::Instance() {
    static Rules instance;
    return instance;
}

void Rules::SetLanguage(const std::string& name) {
    // The old rule is destroyed here, so a pointer obtained earlier from GetRule must not be used
    // after a language change.
    rule.reset();
    language = name;
    if (util::ToLower(name) == "japanese") {
        rule = std::make_unique<Rule_KinsokuShori>();
    } else {
        rule = std::make_unique<Rule_GenericLatin>();
    }
}

} // namespace lang
