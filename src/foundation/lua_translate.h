#pragma once
// The script language is Lua 5.1 plus a few forms the stock interpreter lacks:
//   - `continue` in while, numeric and generic for, and repeat ... until loops;
//   - bitwise operators on 32-bit unsigned values: `|`, `^^` (exclusive or), `&`, `<<`, `>>`.
// A chunk's source is rewritten into plain Lua 5.1 before it is loaded, keeping every token on its
// line so that the interpreter's messages name the right line. Source without these forms is left
// exactly as it is.
//
// Operator precedence, lowest first (the bitwise levels sit between comparison and concatenation):
//   or < and < comparison < | < ^^ < & < << >> < .. < + - < * / % < unary < ^
// All bitwise operators are left-associative. Operands are numbers (or numeric strings) truncated
// toward zero and wrapped to 32 bits unsigned; results are numbers 0 to 4294967295. Shift counts of
// 32 or more give 0, negative counts shift the other way.
//
// `continue` goes to the loop's next iteration; in repeat ... until it goes to the condition, which
// sees the body's locals declared before the `continue` with their current values.
#include <string>
#include <string_view>

namespace script {

// The natives the rewritten operators call (registered in every state).
inline constexpr const char* kBitAndName = "__bit_and";
inline constexpr const char* kBitOrName = "__bit_or";
inline constexpr const char* kBitXorName = "__bit_xor";
inline constexpr const char* kBitLeftShiftName = "__bit_lshift";
inline constexpr const char* kBitRightShiftName = "__bit_rshift";

struct TranslateResult {
    // False: text is empty and the source is to be loaded unchanged.
    bool changed = false;
    std::string text;
    // Set on a syntax error: the line and the message in the interpreter's words ("'end' expected
    // near 'x'"); the chunk name is added by the caller.
    int errorLine = 0;
    std::string error;
};

// False on a syntax error.
bool TranslateSource(std::string_view source, TranslateResult& out);

namespace detail {
// The two filters that keep plain source away from the parser; public for the tests. The quick scan
// answers "maybe" whenever the tokens could hold one of the additions.
bool QuickScanMayUseExtensions(std::string_view source);
// Whether the tokens (up to a lexical error) hold `continue` or one of the operators.
bool TokensUseExtensions(std::string_view source);
} // namespace detail

} // namespace script
