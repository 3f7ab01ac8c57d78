// Rewrites the script language's additions into plain Lua 5.1: a tokenizer and parser that follow the
// stock interpreter's own rules, recording small edits per token, then a renderer that writes the
// source back with the edits and every gap (blanks, comments, line breaks) untouched.
#include "foundation/lua_translate.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace script {
namespace {

// Unknown bytes and single-character symbols share Char and carry the byte itself, so '&' and '|'
// arrive as Char while '<<', '>>' and '^^' have types of their own. The word continue has no
// entry: it stays a Name, and the parser decides from the next token whether it is a statement.
// Error marks the point where the lexer gave up and is the last token of its list.
enum class Tk : uint8_t {
    Eos,
    Error,
    Name,
    Number,
    String,
    LongString,
    Char,
    And,
    Break,
    Do,
    Else,
    Elseif,
    End,
    False,
    For,
    Function,
    If,
    In,
    Local,
    Nil,
    Not,
    Or,
    Repeat,
    Return,
    Then,
    True,
    Until,
    While,
    Concat,
    Dots,
    Eq,
    Ge,
    Le,
    Ne,
    Shl,
    Shr,
    Xor,
};

struct Keyword {
    std::string_view text;
    Tk type;
};

// The lexer looks a word up here only when it starts with a lower-case letter and has 2 to 8
// characters, the lengths of "do" and "function". A keyword outside that range would need the test
// in Lexer::Next widened too.
constexpr Keyword kKeywords[] = {
    {"and", Tk::And},           {"break", Tk::Break}, {"do", Tk::Do},       {"else", Tk::Else},
    {"elseif", Tk::Elseif},     {"end", Tk::End},     {"false", Tk::False}, {"for", Tk::For},
    {"function", Tk::Function}, {"if", Tk::If},       {"in", Tk::In},       {"local", Tk::Local},
    {"nil", Tk::Nil},           {"not", Tk::Not},     {"or", Tk::Or},       {"repeat", Tk::Repeat},
    {"return", Tk::Return},     {"then", Tk::Then},   {"true", Tk::True},   {"until", Tk::Until},
    {"while", Tk::While},
};

// Offsets are half open, [start, end), into the source. The bytes between one token's end and the
// next token's start are the gap that the renderer copies, so no blank or comment needs a token.
struct Token {
    Tk type = Tk::Eos;
    char ch = 0; // for Tk::Char
    uint32_t start = 0;
    uint32_t end = 0;
    int line = 1;    // where the token starts
    int endLine = 1; // where it ends (long strings span lines)
};

// Thrown to abandon the parse and caught in TranslateSource. It does not derive from
// std::exception, so it needs a handler of its own.
struct SyntaxError {
    int line;
    std::string message;
};

// These tests take an int so that the lexer's end mark, -1, can be passed and falls in no class.
// They compare ASCII ranges directly, so the C locale has no influence on the tokens.
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
bool IsLower(int c) {
    return c >= 'a' && c <= 'z';
}
bool IsAlpha(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Bytes from 128 up do not count, so a name ends before the first byte of a UTF-8 letter.
bool IsIdent(int c) {
    return IsAlpha(c) || IsDigit(c) || c == '_';
}
bool IsNewline(int c) {
    return c == '\n' || c == '\r';
}
bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || IsNewline(c);
}

// The tokenizer follows the stock lexer byte for byte, so that both see the same tokens.
class Lexer {
public:
    explicit Lexer(std::string_view source) : src(source) {}

    // Tokens up to the end (a final Eos) or up to a lexical error (a final Error token).
    void Run(std::vector<Token>& out) {
        // The last token is stored even on failure, so the list is never empty and ends in Eos or
        // Error. The parser relies on this to index tokens without bounds checks.
        for (;;) {
            Token token;
            bool ok = Next(token);
            out.push_back(token);
            if (!ok || token.type == Tk::Eos) {
                return;
            }
        }
    }

    // Whether a token of the additions comes before the end or a lexical error; nothing is stored, so
    // plain files (nearly every data file) cost one pass over their bytes.
    bool FindsExtension() {
        for (;;) {
            Token token;
            // An addition found before the error has already returned true: `a & b [=x` goes on to
            // the parser, while `a [=x` does not.
            if (!Next(token) || token.type == Tk::Eos) {
                return false;
            }
            switch (token.type) {
            case Tk::Shl:
            case Tk::Shr:
            case Tk::Xor:
                return true;
            case Tk::Char:
                if (token.ch == '&' || token.ch == '|') {
                    return true;
                }
                break;
            case Tk::Name:
                // A use as a plain name, such as `continue = 1`, counts here too. The parser then
                // records no edit for it.
                if (src.substr(token.start, token.end - token.start) == "continue") {
                    return true;
                }
                break;
            default:
                break;
            }
        }
    }

    // Set by Fail and read by the parser when it reaches the Error token, so the lexer must
    // outlive the parse.
    std::string errorMessage;
    int errorLine = 0;

private:
    // The end is -1 rather than 0 because a zero byte may occur inside the source and is handled
    // as a byte of its own. The cast keeps bytes from 128 up from turning negative and looking
    // like the end.
    int Cur() const { return pos < src.size() ? static_cast<unsigned char>(src[pos]) : -1; }
    int Peek(size_t ahead) const {
        return pos + ahead < src.size() ? static_cast<unsigned char>(src[pos + ahead]) : -1;
    }

    // Expects pos on a line break byte. "\r\n" and "\n\r" count as one line, while "\n\n" takes
    // two calls and counts as two.
    void IncLine() {
        int old = Cur();
        ++pos;
        if (IsNewline(Cur()) && Cur() != old) {
            ++pos;
        }
        ++line;
    }

    bool Fail(Token& token, const std::string& message, const std::string& near) {
        token.type = Tk::Error;
        token.end = static_cast<uint32_t>(pos);
        token.endLine = line;
        errorLine = line;
        errorMessage = near.empty() ? message : message + " near '" + near + "'";
        return false;
    }

    // Skips '[' or ']' and the '=' after it; the count of '=' when the same bracket follows, else
    // -count - 1.
    int SkipSep() {
        // "[==[" gives 2, "[" before another character gives -1, and "[=x" gives -2. The second
        // bracket is left unread, which matters for "]=]]" in a level 0 string: the first try
        // gives 1 and fails, and the ']' it stopped on then starts the "]]" that closes.
        int count = 0;
        int s = Cur();
        ++pos;
        while (Cur() == '=') {
            ++pos;
            ++count;
        }
        return Cur() == s ? count : (-count) - 1;
    }

    // Expects pos on the second bracket, where SkipSep leaves it, and ends just past the closing
    // one. The same scan serves comments and strings, which differ in the error text alone.
    bool LongString(Token& token, int sep, bool comment) {
        ++pos; // the second bracket
        if (IsNewline(Cur())) {
            IncLine();
        }
        for (;;) {
            int c = Cur();
            if (c < 0) {
                return Fail(token, comment ? "unfinished long comment" : "unfinished long string", "<eof>");
            }
            if (c == '[') {
                // An opener of the same level inside the bracket is an error at level 0 only.
                // Within [=[ ... ]=] another [=[ is plain text, and the first ]=] closes the
                // string.
                if (SkipSep() == sep) {
                    ++pos;
                    if (sep == 0) {
                        return Fail(token, "nesting of [[...]] is deprecated", "[");
                    }
                }
            } else if (c == ']') {
                if (SkipSep() == sep) {
                    ++pos;
                    return true;
                }
            } else if (IsNewline(c)) {
                IncLine();
            } else {
                ++pos;
            }
        }
    }

    // Finds where the string ends without decoding it, because the renderer normally copies the
    // source text. It starts on the opening quote and ends just past the closing one.
    bool ShortString(Token& token, int delimiter) {
        ++pos;
        for (;;) {
            // Plain characters in one go; the loop below looks at the ones that matter.
            while (pos < src.size() && src[pos] != delimiter && src[pos] != '\\' && src[pos] != '\n' &&
                   src[pos] != '\r') {
                ++pos;
            }
            if (Cur() == delimiter) {
                break;
            }
            int c = Cur();
            if (c < 0) {
                return Fail(token, "unfinished string", "<eof>");
            }
            if (IsNewline(c)) {
                return Fail(token, "unfinished string",
                            std::string(src.substr(token.start, pos - token.start)));
            }
            if (c == '\\') {
                ++pos;
                c = Cur();
                // A backslash before a line break carries the string on to the next line. The
                // token then has an endLine different from its line, which is how the flat
                // renderer knows it must rewrite the string.
                if (IsNewline(c)) {
                    IncLine();
                } else if (c < 0) {
                    continue; // reported as unfinished above
                } else if (IsDigit(c)) {
                    // At most three digits belong to the escape: "\2551" is byte 255 followed by
                    // '1', while "\256" is rejected. OneLineLiteral relies on this limit when it
                    // casts the number to a char.
                    int value = 0;
                    for (int i = 0; i < 3 && IsDigit(Cur()); ++i) {
                        value = value * 10 + (Cur() - '0');
                        ++pos;
                    }
                    if (value > 255) {
                        return Fail(token, "escape sequence too large",
                                    std::string(src.substr(token.start, pos - token.start)));
                    }
                } else {
                    // Stepping over the character here keeps an escaped quote from ending the
                    // string and an escaped backslash from starting another escape.
                    ++pos;
                }
                continue;
            }
            ++pos;
        }
        ++pos;
        return true;
    }

    // The stock lexer tests its optional characters with strchr, which also finds the zero that ends
    // the set: a zero byte counts as the exponent mark, as its sign and as a second or third '.'.
    bool OptionalChar(char a, char b = 0) const { return Cur() == 0 || Cur() == a || (b != 0 && Cur() == b); }

    // Gathers the characters without checking that they form a number. "0x1F" is the digit 0 and
    // then x1F from the last loop; "1e+5" needs the sign step, or it would split at '+'. Malformed
    // text such as "3x" stays one token and is left for the interpreter to reject.
    void Numeral() {
        while (IsDigit(Cur()) || Cur() == '.') {
            ++pos;
        }
        if (OptionalChar('e', 'E')) {
            ++pos;
            if (OptionalChar('+', '-')) {
                ++pos;
            }
        }
        while (IsIdent(Cur())) {
            ++pos;
        }
    }

    // Reads one token starting at pos, looping past blanks, line breaks and comments. The token is
    // reset on each round, so start and line belong to the token itself and not to what was
    // skipped before it. False means Fail has filled the token.
    bool Next(Token& token) {
        for (;;) {
            // Runs of blanks are the commonest bytes of a data file.
            while (pos < src.size() && (src[pos] == ' ' || src[pos] == '\t')) {
                ++pos;
            }
            token = Token{};
            token.start = static_cast<uint32_t>(pos);
            token.line = line;
            int c = Cur();
            bool ok = true;
            if (c < 0) {
                token.type = Tk::Eos;
            } else if (IsNewline(c)) {
                IncLine();
                continue;
            } else if (IsSpace(c)) {
                ++pos;
                continue;
            } else if (c == '-') {
                if (Peek(1) != '-') {
                    ++pos;
                    token.type = Tk::Char;
                    token.ch = '-';
                } else {
                    pos += 2;
                    if (Cur() == '[') {
                        int sep = SkipSep();
                        // When "--[" does not open a long bracket, as in "--[=x", the characters
                        // SkipSep took are simply part of a line comment. That comment stops
                        // before the line break, which the main loop then counts.
                        if (sep >= 0) {
                            if (!LongString(token, sep, true)) {
                                return false;
                            }
                            continue;
                        }
                    }
                    while (Cur() >= 0 && !IsNewline(Cur())) {
                        ++pos;
                    }
                    continue;
                }
            } else if (c == '[') {
                int sep = SkipSep();
                if (sep >= 0) {
                    token.type = Tk::LongString;
                    ok = LongString(token, sep, false);
                } else if (sep == -1) {
                    // A result of -1 is a lone '[' as used for indexing; anything lower means '='
                    // signs followed without a second bracket.
                    token.type = Tk::Char;
                    token.ch = '[';
                } else {
                    return Fail(token, "invalid long string delimiter",
                                std::string(src.substr(token.start, pos - token.start)));
                }
            } else if (c == '=' || c == '<' || c == '>' || c == '~' || c == '^') {
                ++pos;
                token.type = Tk::Char;
                token.ch = static_cast<char>(c);
                // '^' is left out because "^=" is not a token; it reads as '^' and then '='. The
                // doubled forms are tested after '=', so "<=" is Le and "<<" is Shl.
                if (Cur() == '=' && c != '^') {
                    ++pos;
                    token.type = c == '=' ? Tk::Eq : c == '<' ? Tk::Le : c == '>' ? Tk::Ge : Tk::Ne;
                } else if (c == '<' && Cur() == '<') {
                    ++pos;
                    token.type = Tk::Shl;
                } else if (c == '>' && Cur() == '>') {
                    ++pos;
                    token.type = Tk::Shr;
                } else if (c == '^' && Cur() == '^') {
                    ++pos;
                    token.type = Tk::Xor;
                }
            } else if (c == '"' || c == '\'') {
                token.type = Tk::String;
                ok = ShortString(token, c);
            } else if (c == '.') {
                if (Peek(1) == '.' || Peek(1) == 0) {
                    pos += 2;
                    token.type = Tk::Concat;
                    if (OptionalChar('.')) {
                        ++pos;
                        token.type = Tk::Dots;
                    }
                } else if (!IsDigit(Peek(1))) {
                    ++pos;
                    token.type = Tk::Char;
                    token.ch = '.';
                } else {
                    token.type = Tk::Number;
                    Numeral();
                }
            } else if (IsDigit(c)) {
                token.type = Tk::Number;
                Numeral();
            } else if (IsAlpha(c) || c == '_') {
                while (pos < src.size() && IsIdent(static_cast<unsigned char>(src[pos]))) {
                    ++pos;
                }
                token.type = Tk::Name;
                std::string_view word = src.substr(token.start, pos - token.start);
                if (word.size() >= 2 && word.size() <= 8 && IsLower(word.front())) {
                    for (const Keyword& k : kKeywords) {
                        if (word.size() == k.text.size() && word == k.text) {
                            token.type = k.type;
                            break;
                        }
                    }
                }
            } else {
                // Bytes with no meaning in the language are passed on as Char, and it is the
                // parser that rejects them: a statement starting with '@' gives "unexpected symbol
                // near '@'".
                ++pos;
                token.type = Tk::Char;
                token.ch = static_cast<char>(c);
            }
            if (!ok) {
                return false;
            }
            token.end = static_cast<uint32_t>(pos);
            token.endLine = line;
            return true;
        }
    }

    // A view, not a copy: the source text must stay alive as long as the lexer.
    std::string_view src;
    size_t pos = 0;
    int line = 1;
};

// Binary operator priorities (left, right), scaled from the stock parser's so that the bitwise
// levels fit between comparison (30) and concatenation (right 40).
struct Priority {
    // SubExpr goes on while an operator's left priority is above its limit, and it reads the right
    // operand with the right priority as the limit. In `a - b - c`, 60 is not above 60, so the
    // first subtraction is finished first. In `a ^ b ^ c`, 100 is above 90, so `b ^ c` is grouped
    // first.
    int left;
    int right;
};
// Lies between multiplication (70) and power (100), so -x^2 is -(x^2) while -a*b is (-a)*b.
constexpr int kUnaryPriority = 80;
// Shared by nested blocks and nested expressions. It bounds the recursion of this parser, so very
// deep nesting ends in a syntax error.
constexpr int kMaxLevels = 200;

enum class BinOp {
    None,
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Pow,
    Concat,
    Ne,
    Eq,
    Lt,
    Le,
    Gt,
    Ge,
    And,
    Or,
    BOr,
    BXor,
    BAnd,
    Shl,
    Shr
};

Priority PriorityOf(BinOp op) {
    switch (op) {
    case BinOp::Add:
    case BinOp::Sub:
        return {60, 60};
    case BinOp::Mul:
    case BinOp::Div:
    case BinOp::Mod:
        return {70, 70};
    case BinOp::Pow:
        return {100, 90};
    case BinOp::Concat:
        return {50, 40};
    case BinOp::Ne:
    case BinOp::Eq:
    case BinOp::Lt:
    case BinOp::Le:
    case BinOp::Gt:
    case BinOp::Ge:
        return {30, 30};
    case BinOp::And:
        return {20, 20};
    case BinOp::Or:
        return {10, 10};
    // The levels 31 to 34 rank '|' below '^^', '^^' below '&' and '&' below the shifts. `a == b |
    // c` compares a with the combined value because 31 is above 30, and `x | s .. t` concatenates
    // first because 50 is above 31.
    case BinOp::BOr:
        return {31, 31};
    case BinOp::BXor:
        return {32, 32};
    case BinOp::BAnd:
        return {33, 33};
    case BinOp::Shl:
    case BinOp::Shr:
        return {34, 34};
    case BinOp::None:
        break;
    }
    return {0, 0};
}

// The null result for operators that plain Lua knows is what SubExpr uses to tell which ones it
// has to rewrite as calls.
const char* BitFunction(BinOp op) {
    switch (op) {
    case BinOp::BOr:
        return kBitOrName;
    case BinOp::BXor:
        return kBitXorName;
    case BinOp::BAnd:
        return kBitAndName;
    case BinOp::Shl:
        return kBitLeftShiftName;
    case BinOp::Shr:
        return kBitRightShiftName;
    default:
        return nullptr;
    }
}

// What the renderer does to the token of the same index: prefix, then the replacement or the
// token's own text, then suffix. The texts contain no line breaks, so code stays on its original
// line and the interpreter's line numbers remain right. A continueLoop of 0 or more takes
// precedence over a replacement.
struct Edit {
    std::string prefix;
    std::string suffix;
    std::string replacement;
    bool replaced = false;
    int continueLoop = -1; // a `continue` of a repeat loop, rendered with the loop's condition
};

// Records stay in Parser::loopData after the loop closes, because a `continue` in a repeat loop is
// rendered with a condition that stands later in the source. The cond fields are set only for a
// repeat loop that contains a `continue`.
struct Loop {
    bool isRepeat = false;
    std::vector<int> continues;
    std::vector<int> breaks;
    int condFirst = -1;
    int condLast = -1;
    size_t condSuffixLength = 0; // the condition's own part of its last token's suffix
    std::string flatCondition;   // rendered once, on demand
    bool flatDone = false;
};

// Token indexes, with last included. Edits at the two ends enclose the whole expression or
// statement.
struct Span {
    int first;
    int last;
};

// Tells ExprStat what may stand alone: a Var can be assigned to, a Call is a statement by itself,
// and Other, a parenthesised expression, is neither.
enum class ExprKind { Other, Var, Call };

class Parser {
public:
    // There is one Edit for each token, found by the same index. The source, the tokens and the
    // lexer are referred to and not copied, so they must outlive the parser.
    Parser(std::string_view source, const std::vector<Token>& tokens, const Lexer& lexer)
        : src(source), toks(tokens), lex(lexer), edits(tokens.size()) {}

    void Run() {
        // Next checks the token it moves on to, so the first one needs a check of its own.
        CheckError(0);
        Block();
        if (T() != Tk::Eos) {
            Error("'<eof>' expected");
        }
    }

    bool HasEdits() const { return editCount > 0; }

    bool Render(std::string& out) {
        out.clear();
        out.reserve(src.size() + src.size() / 8 + 64);
        // A source of 10,000 bytes may produce 640,000 + 1,048,576 = 1,688,576 bytes before
        // rendering is given up. The fixed part leaves room for small sources.
        limit = src.size() * 64 + (1u << 20);
        // The range includes the final Eos. It has no text of its own, but the gap before it holds
        // the comments and blanks that end the source.
        RenderRange(0, static_cast<int>(toks.size()) - 1, false, std::string::npos, out);
        return !overflow;
    }

private:
    // Tokens -------------------------------------------------------------------------------------
    Tk T() const { return toks[p].type; }
    const Token& Tok() const { return toks[p]; }
    bool IsChar(char c) const { return T() == Tk::Char && toks[p].ch == c; }

    // A lexical error is raised when the parser reaches its token, not when the lexer finds it. A
    // syntax error earlier in the source is therefore reported first, as by an interpreter that
    // reads tokens while it parses.
    void CheckError(int index) const {
        if (toks[index].type == Tk::Error) {
            throw SyntaxError{lex.errorLine, lex.errorMessage};
        }
    }
    // Stays on Eos once there, so the index remains valid however often it is called. An Error
    // token throws at once and so is never used as the current token.
    void Next() {
        if (toks[p].type != Tk::Eos) {
            ++p;
        }
        CheckError(p);
    }
    // At the end this is the Eos token itself. It can throw, when the token after the current one
    // is the lexical error.
    const Token& Lookahead() const {
        int index = toks[p].type == Tk::Eos ? p : p + 1;
        CheckError(index);
        return toks[index];
    }

    std::string Text(const Token& t) const { return std::string(src.substr(t.start, t.end - t.start)); }

    // Control bytes are spelled out, for example "char(7)", since they would be unreadable in a
    // message.
    std::string Near(const Token& t) const {
        switch (t.type) {
        case Tk::Eos:
            return "<eof>";
        case Tk::Char: {
            unsigned char c = static_cast<unsigned char>(t.ch);
            if (c < 32 || c == 127) {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "char(%d)", c);
                return buffer;
            }
            return std::string(1, t.ch);
        }
        default: {
            // The interpreter keeps token text as a C string.
            std::string text = Text(t);
            return text.substr(0, text.find('\0'));
        }
        }
    }

    [[noreturn]] void Error(const std::string& message) const {
        // A zero byte is token 0 to the interpreter, which then names no token at all.
        if (T() == Tk::Char && Tok().ch == 0) {
            throw SyntaxError{Tok().endLine, message};
        }
        throw SyntaxError{Tok().endLine, message + " near '" + Near(Tok()) + "'"};
    }
    [[noreturn]] void ErrorExpected(const char* what) const { Error(std::string("'") + what + "' expected"); }

    void CheckChar(char c) {
        if (!IsChar(c)) {
            char what[2] = {c, 0};
            ErrorExpected(what);
        }
        Next();
    }
    void Check(Tk type, const char* what) {
        if (T() != type) {
            ErrorExpected(what);
        }
        Next();
    }
    void CheckMatch(bool ok, const char* what, const char* who, int line) {
        if (!ok) {
            if (line == Tok().endLine) {
                ErrorExpected(what);
            }
            Error(std::string("'") + what + "' expected (to close '" + who + "' at line " +
                  std::to_string(line) + ")");
        }
        Next();
    }
    void CheckName() {
        if (T() != Tk::Name) {
            ErrorExpected("<name>");
        }
        Next();
    }

    // Counts one level for as long as the object lives. When the constructor throws, the
    // destructor does not run and depth stays one too high, which no longer matters because the
    // exception ends the parse.
    struct Level {
        explicit Level(Parser& parser) : parser(parser) {
            if (++parser.depth > kMaxLevels) {
                throw SyntaxError{parser.Tok().endLine, "chunk has too many syntax levels"};
            }
        }
        ~Level() { --parser.depth; }
        Parser& parser;
    };

    // Edits --------------------------------------------------------------------------------------
    void Prepend(int index, const std::string& text) {
        edits[index].prefix.insert(0, text);
        ++editCount;
    }
    void Append(int index, const std::string& text) {
        edits[index].suffix += text;
        ++editCount;
    }
    // The token's prefix and suffix are kept, so a replaced token can still carry text added
    // around it.
    void Replace(int index, const std::string& text) {
        edits[index].replacement = text;
        edits[index].replaced = true;
        ++editCount;
    }

    // Statements ---------------------------------------------------------------------------------
    bool BlockFollow() const {
        Tk t = T();
        return t == Tk::Else || t == Tk::Elseif || t == Tk::End || t == Tk::Until || t == Tk::Eos;
    }

    // Returns the span of a final `return` statement ({-1, -1} when the block does not end in one).
    Span Block() {
        Level level(*this);
        Span lastReturn{-1, -1};
        bool last = false;
        while (!last && !BlockFollow()) {
            // Reset for each statement, so the span describes the final one. A `return` in a
            // nested block is not reported here, because the statement holding that block drops
            // the inner result.
            lastReturn = {-1, -1};
            last = Statement(lastReturn);
            if (IsChar(';')) {
                Next();
            }
        }
        return lastReturn;
    }

    // Keeps scripts working that use continue as an ordinary name: `continue = 1`, `continue.x =
    // 1`, `continue(x)` and `continue "x"` are left as assignments and calls. Followed by
    // something else, such as `end` or ';', the word is the statement.
    bool IsContinueStatement() const {
        if (T() != Tk::Name || Text(Tok()) != "continue") {
            return false;
        }
        const Token& next = Lookahead();
        if (next.type == Tk::String || next.type == Tk::LongString) {
            return false;
        }
        if (next.type == Tk::Char) {
            switch (next.ch) {
            case '=':
            case ',':
            case '.':
            case '[':
            case '(':
            case ':':
            case '{':
                return false;
            default:
                break;
            }
        }
        return true;
    }

    // True means the statement must be the last of its block, which holds for return, break and
    // continue. With `break x = 1` the block stops after break, and the caller then fails because
    // it finds x instead of `end`. lastReturn is set for return alone.
    bool Statement(Span& lastReturn) {
        int line = Tok().endLine;
        switch (T()) {
        case Tk::If:
            IfStat(line);
            return false;
        case Tk::While: {
            Next();
            Expr();
            int doToken = p;
            Check(Tk::Do, "do");
            // Opened after the condition has been parsed, so that nothing in the condition is
            // counted as part of this loop.
            int loop = OpenLoop(false);
            Block();
            int endToken = p;
            CheckMatch(T() == Tk::End, "end", "while", line);
            CloseLoop(loop, doToken, endToken);
            return false;
        }
        case Tk::Do:
            Next();
            Block();
            CheckMatch(T() == Tk::End, "end", "do", line);
            return false;
        case Tk::For:
            ForStat(line);
            return false;
        case Tk::Repeat:
            RepeatStat(line);
            return false;
        case Tk::Function:
            Next();
            CheckName();
            while (IsChar('.')) {
                Next();
                CheckName();
            }
            if (IsChar(':')) {
                Next();
                CheckName();
            }
            Body(line);
            return false;
        case Tk::Local:
            Next();
            if (T() == Tk::Function) {
                Next();
                CheckName();
                Body(line);
            } else {
                do {
                    CheckName();
                } while (IsChar(',') ? (Next(), true) : false);
                if (IsChar('=')) {
                    Next();
                    ExprList();
                }
            }
            return false;
        case Tk::Return: {
            int first = p;
            Next();
            // A bare `return` is its own first and last token.
            int lastToken = first;
            if (!BlockFollow() && !IsChar(';')) {
                lastToken = ExprList().last;
            }
            lastReturn = {first, lastToken};
            return true;
        }
        case Tk::Break: {
            int token = p;
            Next();
            // Tested after moving on, so the message names the token that follows `break`.
            if (loops.empty()) {
                Error("no loop to break");
            }
            // The token is only noted here. Whether it must change depends on a `continue` that
            // may come later in the same loop, so the rewrite waits until the loop closes.
            loopData[loops.back()].breaks.push_back(token);
            return true;
        }
        default:
            if (IsContinueStatement()) {
                int token = p;
                Next();
                if (loops.empty()) {
                    Error("no loop to continue");
                }
                loopData[loops.back()].continues.push_back(token);
                return true;
            }
            ExprStat();
            return false;
        }
    }

    // Branches open no loop, so a `break` or `continue` inside them is recorded for the loop
    // around the `if`.
    void IfStat(int line) {
        Next();
        Expr();
        Check(Tk::Then, "then");
        Block();
        while (T() == Tk::Elseif) {
            Next();
            Expr();
            Check(Tk::Then, "then");
            Block();
        }
        if (T() == Tk::Else) {
            Next();
            Block();
        }
        CheckMatch(T() == Tk::End, "end", "if", line);
    }

    void ForStat(int line) {
        Next();
        CheckName();
        if (IsChar('=')) {
            Next();
            Expr();
            CheckChar(',');
            Expr();
            if (IsChar(',')) {
                Next();
                Expr();
            }
        } else if (IsChar(',') || T() == Tk::In) {
            while (IsChar(',')) {
                Next();
                CheckName();
            }
            Check(Tk::In, "in");
            ExprList();
        } else {
            Error("'=' or 'in' expected");
        }
        int doToken = p;
        Check(Tk::Do, "do");
        // The start, limit and step, or the iterator list, have been parsed by now and stay
        // outside the rewritten body.
        int loop = OpenLoop(false);
        Block();
        int endToken = p;
        CheckMatch(T() == Tk::End, "end", "for", line);
        CloseLoop(loop, doToken, endToken);
    }

    // With a `continue`, `repeat B until C` becomes `repeat local __cont_res1 repeat B __cont_res1
    // = (C) until true until __cont_res1`. C moves inside the inner loop because it may use locals
    // declared in B. Each `continue` turns into an evaluation of C at its own place, followed by a
    // break out of the inner loop.
    void RepeatStat(int line) {
        int repeatToken = p;
        Next();
        int loop = OpenLoop(true);
        Span lastReturn = Block();
        int untilToken = p;
        CheckMatch(T() == Tk::Until, "until", "repeat", line);
        loops.pop_back(); // the condition belongs to the enclosing loop, if any
        Span cond = Expr();
        // This reference must be taken after Expr. A function in the condition may contain loops,
        // and adding them to loopData can move its elements.
        Loop& data = loopData[loop];
        // Without a `continue` the loop stays as written, and its breaks with it.
        if (data.continues.empty()) {
            return;
        }
        // The number is the loop's position in loopData, which only grows, so the variables of
        // nested loops have different names and cannot hide one another.
        const std::string id = std::to_string(loop + 1);
        const bool hasBreak = !data.breaks.empty();
        data.condFirst = cond.first;
        data.condLast = cond.last;
        // Measured before the loop's own closing text is appended to the same token. FlatCondition
        // uses it to copy the condition without that text.
        data.condSuffixLength = edits[cond.last].suffix.size();
        // The locals sit inside the outer loop but outside the inner one. They therefore start
        // each pass as nil and are still visible to the final `until`.
        Append(repeatToken, " local " + (hasBreak ? "__cont_brk" + id + ", " : std::string()) + "__cont_res" +
                                id + " repeat");
        Replace(untilToken, "__cont_res" + id + " = (");
        // A rewritten `break` leaves just the inner loop, so the flag is tested right after it to
        // leave the outer one as well. When no break was recorded, neither flag nor test is
        // written.
        Append(cond.last, ") until true " +
                              (hasBreak ? "if __cont_brk" + id + " then break end " : std::string()) +
                              "until __cont_res" + id);
        if (lastReturn.first >= 0) {
            // The condition is evaluated after the body, and `return` must end its block.
            Prepend(lastReturn.first, "do ");
            Append(lastReturn.last, " end");
        }
        for (int token : data.continues) {
            edits[token].continueLoop = loop;
            ++editCount;
        }
        // The `do ... end` is required because Lua 5.1 accepts `break` only at the end of a block,
        // and the assignment of the condition may follow it here.
        for (int token : data.breaks) {
            Replace(token, "do __cont_brk" + id + " = true break end");
        }
    }

    // Returns the index in loopData, which stays valid after the loop is closed; loops holds such
    // indexes for the loops still open.
    int OpenLoop(bool isRepeat) {
        loopData.emplace_back();
        loopData.back().isRepeat = isRepeat;
        loops.push_back(static_cast<int>(loopData.size()) - 1);
        return loops.back();
    }

    // while and for: the body goes inside `repeat ... until true`, where `continue` is a break.
    void CloseLoop(int loop, int doToken, int endToken) {
        loops.pop_back();
        Loop& data = loopData[loop];
        if (data.continues.empty()) {
            return;
        }
        const std::string id = std::to_string(loop + 1);
        const bool hasBreak = !data.breaks.empty();
        // `while c do if x then continue end if y then break end end` becomes `while c do local
        // __cont_brk1 = false repeat if x then do break end end if y then do __cont_brk1 = true
        // break end end until true if __cont_brk1 then break end end`. The flag is declared inside
        // the body, so each pass starts with false.
        Append(doToken, hasBreak ? " local __cont_brk" + id + " = false repeat" : " repeat");
        Prepend(endToken, hasBreak ? "until true if __cont_brk" + id + " then break end " : "until true ");
        for (int token : data.continues) {
            Replace(token, "do break end");
        }
        for (int token : data.breaks) {
            Replace(token, "do __cont_brk" + id + " = true break end");
        }
    }

    // A lone call is complete. Otherwise each target must be assignable: `a.b, c[1] = 1, 2`
    // passes, while `(a) = 1` and `a, f() = 1` give "syntax error".
    void ExprStat() {
        ExprKind kind = PrimaryExp().second;
        if (kind == ExprKind::Call) {
            return;
        }
        for (;;) {
            if (kind != ExprKind::Var) {
                Error("syntax error");
            }
            if (!IsChar(',')) {
                break;
            }
            Next();
            kind = PrimaryExp().second;
        }
        CheckChar('=');
        ExprList();
    }

    void Body(int line) {
        CheckChar('(');
        if (!IsChar(')')) {
            for (;;) {
                if (T() == Tk::Name) {
                    Next();
                } else if (T() == Tk::Dots) {
                    Next();
                    break;
                } else {
                    Error("<name> or '...' expected");
                }
                if (!IsChar(',')) {
                    break;
                }
                Next();
            }
        }
        CheckChar(')');
        std::vector<int> saved;
        // A function body starts with no open loops, so a `break` or `continue` in it cannot refer
        // to a loop outside the function. The outer list comes back once the body is parsed.
        saved.swap(loops);
        Block();
        loops.swap(saved);
        CheckMatch(T() == Tk::End, "end", "function", line);
    }

    // Expressions --------------------------------------------------------------------------------
    Span ExprList() {
        Span span = Expr();
        while (IsChar(',')) {
            Next();
            span.last = Expr().last;
        }
        return span;
    }

    Span Expr() { return SubExpr(0); }

    BinOp GetBinOp() const {
        switch (T()) {
        case Tk::Concat:
            return BinOp::Concat;
        case Tk::Ne:
            return BinOp::Ne;
        case Tk::Eq:
            return BinOp::Eq;
        case Tk::Le:
            return BinOp::Le;
        case Tk::Ge:
            return BinOp::Ge;
        case Tk::And:
            return BinOp::And;
        case Tk::Or:
            return BinOp::Or;
        case Tk::Shl:
            return BinOp::Shl;
        case Tk::Shr:
            return BinOp::Shr;
        case Tk::Xor:
            return BinOp::BXor;
        case Tk::Char:
            switch (Tok().ch) {
            case '+':
                return BinOp::Add;
            case '-':
                return BinOp::Sub;
            case '*':
                return BinOp::Mul;
            case '/':
                return BinOp::Div;
            case '%':
                return BinOp::Mod;
            case '^':
                return BinOp::Pow;
            case '<':
                return BinOp::Lt;
            case '>':
                return BinOp::Gt;
            case '&':
                return BinOp::BAnd;
            case '|':
                return BinOp::BOr;
            default:
                return BinOp::None;
            }
        default:
            return BinOp::None;
        }
    }

    // Reads an operand and then the operators that bind more tightly than limitPriority, handing
    // right operands to a recursive call. The returned span covers the whole expression, so the
    // caller can put a call around it by editing its first and last tokens.
    Span SubExpr(int limitPriority) {
        Level level(*this);
        Span span{p, p};
        if (T() == Tk::Not || IsChar('-') || IsChar('#')) {
            Next();
            // A limit of 80 lets the operand take in '^' and nothing weaker. The sign stays the
            // first token of the span, so in `-a & b` it ends up inside the call.
            span.last = SubExpr(kUnaryPriority).last;
        } else {
            span.last = SimpleExp().last;
        }
        // A run of one bitwise operator at this level becomes one call with all the operands:
        // a & b & c -> __bit_and(a, b, c) (the shifts fold from the left in the same way).
        BinOp chain = BinOp::None;
        for (BinOp op = GetBinOp(); op != BinOp::None && PriorityOf(op).left > limitPriority;
             op = GetBinOp()) {
            int opToken = p;
            Next();
            Span right = SubExpr(PriorityOf(op).right);
            if (const char* function = BitFunction(op)) {
                if (chain != op) {
                    // A different bitwise operator closes the running call and makes it the first
                    // argument of a new one. `a & b | c` first yields the '&' call around a and b;
                    // then ')' goes after b and the '|' call opens in front of both.
                    if (chain != BinOp::None) {
                        Append(span.last, ")");
                    }
                    Prepend(span.first, std::string(function) + "(");
                    chain = op;
                }
                Replace(opToken, ",");
            } else if (chain != BinOp::None) {
                // span.last is still the last token of the left side here, so the call closes
                // before this operator: in `a & b == c` the ')' follows b.
                Append(span.last, ")");
                chain = BinOp::None;
            }
            span.last = right.last;
        }
        if (chain != BinOp::None) {
            Append(span.last, ")");
        }
        return span;
    }

    // Literals and `...` are accepted by their token alone. Whether `...` is allowed in the
    // surrounding function is not checked here.
    Span SimpleExp() {
        int first = p;
        switch (T()) {
        case Tk::Number:
        case Tk::String:
        case Tk::LongString:
        case Tk::Nil:
        case Tk::True:
        case Tk::False:
        case Tk::Dots:
            Next();
            return {first, first};
        case Tk::Function: {
            int line = Tok().endLine;
            Next();
            Body(line);
            return {first, p - 1};
        }
        default:
            if (IsChar('{')) {
                return Constructor();
            }
            return PrimaryExp().first;
        }
    }

    Span Constructor() {
        int first = p;
        int line = Tok().endLine;
        CheckChar('{');
        while (!IsChar('}')) {
            // The lookahead tells the field `{x = 1}` from the expression `{x == 1}`, whose '=='
            // is a token of type Eq and not a Char.
            if (T() == Tk::Name && Lookahead().type == Tk::Char && Lookahead().ch == '=') {
                Next();
                Next();
                Expr();
            } else if (IsChar('[')) {
                Next();
                Expr();
                CheckChar(']');
                CheckChar('=');
                Expr();
            } else {
                Expr();
            }
            // The loop test sees '}' straight after a separator, so a trailing ',' or ';' is
            // accepted.
            if (IsChar(',') || IsChar(';')) {
                Next();
            } else {
                break;
            }
        }
        int last = p;
        CheckMatch(IsChar('}'), "}", "{", line);
        return {first, last};
    }

    // Parses a name or a parenthesised expression and what follows it: fields, indexes and calls.
    // The last step decides the kind, so `f(x).y` is a Var, `a.b(x)` is a Call and `(a)` alone is
    // Other.
    std::pair<Span, ExprKind> PrimaryExp() {
        Span span{p, p};
        ExprKind kind = ExprKind::Var;
        if (T() == Tk::Name) {
            Next();
        } else if (IsChar('(')) {
            int line = Tok().endLine;
            Next();
            Expr();
            span.last = p;
            CheckMatch(IsChar(')'), ")", "(", line);
            kind = ExprKind::Other;
        } else {
            Error("unexpected symbol");
        }
        for (;;) {
            if (IsChar('.')) {
                Next();
                span.last = p;
                CheckName();
                kind = ExprKind::Var;
            } else if (IsChar('[')) {
                Next();
                Expr();
                span.last = p;
                CheckChar(']');
                kind = ExprKind::Var;
            } else if (IsChar(':')) {
                Next();
                CheckName();
                span.last = FuncArgs();
                kind = ExprKind::Call;
            } else if (IsChar('(') || IsChar('{') || T() == Tk::String || T() == Tk::LongString) {
                span.last = FuncArgs();
                kind = ExprKind::Call;
            } else {
                return {span, kind};
            }
        }
    }

    // Returns the index of the last token of the arguments, which PrimaryExp takes as the new end
    // of its span.
    int FuncArgs() {
        if (T() == Tk::String || T() == Tk::LongString) {
            int last = p;
            Next();
            return last;
        }
        if (IsChar('{')) {
            return Constructor().last;
        }
        // Reached after a method name without arguments, as in `a:b = 1`.
        if (!IsChar('(')) {
            Error("function arguments expected");
        }
        int line = Tok().endLine;
        // A '(' on a later line than the end of the token before it could be a call or the start
        // of a new statement. Lua 5.1 refuses to guess, and so does this parser.
        if (p > 0 && toks[p - 1].endLine != line) {
            Error("ambiguous syntax (function call x new statement)");
        }
        Next();
        if (!IsChar(')')) {
            ExprList();
        }
        int last = p;
        CheckMatch(IsChar(')'), ")", "(", line);
        return last;
    }

    // Rendering ----------------------------------------------------------------------------------
    static void Emit(std::string& out, std::string_view text) {
        if (text.empty()) {
            return;
        }
        if (!out.empty() && IsIdent(static_cast<unsigned char>(out.back())) &&
            IsIdent(static_cast<unsigned char>(text.front()))) {
            out += ' ';
        }
        out.append(text);
    }

    // The value of a string token, written back as a one-line literal.
    std::string OneLineLiteral(const Token& t) const {
        std::string value;
        std::string_view text = src.substr(t.start, t.end - t.start);
        size_t i = 0;
        auto newlineAt = [&](size_t at) {
            // Length of the line break at the given offset: 2 for "\r\n" or "\n\r", otherwise 1.
            // Either way the value receives a single '\n'.
            size_t n = 1;
            if (at + 1 < text.size() && IsNewline(text[at + 1]) && text[at + 1] != text[at]) {
                n = 2;
            }
            return n;
        };
        if (t.type == Tk::LongString) {
            // For "[==[" the second '[' is at offset 3, so the level is 2 and the contents start
            // at 4. The closing bracket takes level + 2 = 4 bytes at the end. A line break
            // directly after the opening bracket is not part of the value.
            size_t open = text.find('[', 1);
            size_t level = open - 1;
            i = open + 1;
            if (i < text.size() && IsNewline(text[i])) {
                i += newlineAt(i);
            }
            size_t stop = text.size() - level - 2;
            while (i < stop) {
                if (IsNewline(text[i])) {
                    value += '\n';
                    i += newlineAt(i);
                } else {
                    value += text[i++];
                }
            }
        } else {
            size_t stop = text.size() - 1;
            i = 1;
            while (i < stop) {
                char c = text[i];
                if (c != '\\') {
                    value += c;
                    ++i;
                    continue;
                }
                ++i;
                c = text[i];
                switch (c) {
                case 'a':
                    value += '\a';
                    ++i;
                    break;
                case 'b':
                    value += '\b';
                    ++i;
                    break;
                case 'f':
                    value += '\f';
                    ++i;
                    break;
                case 'n':
                    value += '\n';
                    ++i;
                    break;
                case 'r':
                    value += '\r';
                    ++i;
                    break;
                case 't':
                    value += '\t';
                    ++i;
                    break;
                case 'v':
                    value += '\v';
                    ++i;
                    break;
                case '\n':
                case '\r':
                    value += '\n';
                    i += newlineAt(i);
                    break;
                default:
                    if (IsDigit(c)) {
                        // "\065" is read as 65 and stored as 'A'. The lexer has already rejected
                        // numbers above 255.
                        int number = 0;
                        for (int k = 0; k < 3 && i < stop && IsDigit(text[i]); ++k) {
                            number = number * 10 + (text[i++] - '0');
                        }
                        value += static_cast<char>(number);
                    } else {
                        value += c;
                        ++i;
                    }
                }
            }
        }
        std::string literal = "\"";
        for (char c : value) {
            unsigned char u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                literal += '\\';
                literal += c;
            } else if (u < 32 || u == 127) {
                char buffer[8];
                // Three digits are written so that a digit after the escape cannot be read as part
                // of it: a line break followed by 5 becomes "\0105", which is byte 10 and then
                // '5'.
                std::snprintf(buffer, sizeof buffer, "\\%03u", u);
                literal += buffer;
            } else {
                literal += c;
            }
        }
        literal += '"';
        return literal;
    }

    // The text is built for the first `continue` of the loop and shared by the rest. Rendering can
    // recurse, because a condition may contain a function with repeat loops and `continue`
    // statements of its own.
    const std::string& FlatCondition(int loop) {
        Loop& data = loopData[loop];
        if (!data.flatDone) {
            data.flatDone = true;
            std::string text;
            RenderRange(data.condFirst, data.condLast, true, data.condSuffixLength, text);
            data.flatCondition = std::move(text);
        }
        return data.flatCondition;
    }

    // Flat: the gaps become single blanks and strings one-line literals, so that the text fits on
    // the line of a `continue`.
    void RenderRange(int from, int to, bool flat, size_t lastSuffixLength, std::string& out) {
        for (int i = from; i <= to; ++i) {
            // Every byte made counts, the copies of repeat conditions included, so that nested
            // conditions cannot grow the text without bound.
            if (overflow || produced > limit) {
                // Once set, the flag makes the enclosing RenderRange calls stop too, and Render
                // returns false. The partial text must not be used.
                overflow = true;
                return;
            }
            const size_t before = out.size();
            const Token& t = toks[i];
            uint32_t gapStart = i > 0 ? toks[i - 1].end : 0;
            // A copied condition starts directly with its first token, without the blanks that
            // stood before it in the source.
            if (i == from && flat) {
                gapStart = t.start;
            }
            if (!flat) {
                // The gap is copied byte for byte, which keeps comments and line numbering as they
                // were.
                out.append(src.substr(gapStart, t.start - gapStart));
            } else if (t.start > gapStart) {
                out += ' ';
            }
            const Edit& e = edits[i];
            Emit(out, e.prefix);
            if (e.continueLoop >= 0) {
                // The break must be the last statement of its block in Lua 5.1, so the whole piece
                // is wrapped in `do ... end`.
                std::string text = "do __cont_res" + std::to_string(e.continueLoop + 1) + " = (";
                text += FlatCondition(e.continueLoop);
                text += ") break end";
                Emit(out, text);
            } else if (e.replaced) {
                Emit(out, e.replacement);
            } else if (flat && t.line != t.endLine) {
                // Strings are the tokens that can span lines: long brackets, and quoted strings
                // with an escaped line break. A string that fits on one line is copied as it
                // stands.
                Emit(out, OneLineLiteral(t));
            } else {
                Emit(out, src.substr(t.start, t.end - t.start));
            }
            if (i == to && lastSuffixLength != std::string::npos) {
                // In `until a & b` the suffix of b holds the ')' of the bitwise call and then the
                // text that closes the loop. The recorded length of 1 keeps just the ')'.
                Emit(out, std::string_view(e.suffix).substr(0, lastSuffixLength));
            } else {
                Emit(out, e.suffix);
            }
            // A condition's text is counted when it is rendered and again when it is copied into a
            // token, so repeated nesting reaches the limit quickly.
            produced += out.size() - before;
        }
    }

    std::string_view src;
    const std::vector<Token>& toks;
    const Lexer& lex;
    std::vector<Edit> edits;
    std::vector<Loop> loopData;
    std::vector<int> loops; // open loops of the current function, innermost last
    // Index of the current token. It moves forward only, one token at a time, through Next.
    int p = 0;
    int depth = 0;
    size_t editCount = 0;
    size_t limit = 0;
    size_t produced = 0;
    bool overflow = false;
};

// Whether the bytes hold the text, found through memchr on its first character (fast on data files,
// where these characters are rare).
bool Contains(const char* data, size_t n, std::string_view text) {
    const char* end = data + n;
    const char* p = data;
    while (static_cast<size_t>(end - p) >= text.size()) {
        // The search covers just the positions where the whole text still fits: with 10 bytes left
        // and the 8 of "continue" there are 3 of them. The loop test keeps this count at 1 or
        // more. The text must not be empty.
        p = static_cast<const char*>(std::memchr(p, text.front(), (end - p) - text.size() + 1));
        if (p == nullptr) {
            return false;
        }
        if (std::memcmp(p, text.data(), text.size()) == 0) {
            return true;
        }
        ++p;
    }
    return false;
}

// Rules out most plain files before any tokenizing: without these character sequences anywhere in
// the text, the source cannot use the additions.
bool MayUseExtensions(std::string_view s) {
    // A single '<', '>' or '^' is common in plain Lua, so only the doubled forms are looked for.
    for (std::string_view text : {"&", "|", "^^", "<<", ">>", "continue"}) {
        if (Contains(s.data(), s.size(), text)) {
            return true;
        }
    }
    return false;
}

// The length of the long bracket "[==[" opening at i (its level + 2), or 0 when there is none.
size_t LongBracketAt(std::string_view s, size_t i) {
    // "[==[" gives 4 and "[[" gives 2. Since a real bracket is at least 2 long, 0 is free to mean
    // none.
    size_t j = i + 1;
    while (j < s.size() && s[j] == '=') {
        ++j;
    }
    return j < s.size() && s[j] == '[' ? j - i + 1 : 0;
}

// A second, cheaper filter for files that hold the characters in strings or comments (parameter texts
// such as "loop|speed[1.5]" are common): it skips strings, comments and long brackets by the lexer's
// rules and looks for the operators and the word `continue` in what is left. It only answers "maybe";
// anything it does not follow (an unfinished string or bracket) is a maybe as well.
bool ScanMayUseExtensions(std::string_view s) {
    // The bytes that can start something the scan must look at; every other byte is passed over.
    static const auto kStops = [] {
        std::array<bool, 256> stops{};
        // The '-' is here for comments and the quotes and '[' for strings, so that their contents
        // can be skipped. The 'c' may start `continue`.
        for (unsigned char c : std::string_view("&|^<>-[\"'c")) {
            stops[c] = true;
        }
        return stops;
    }();
    const size_t n = s.size();
    size_t i = 0;
    // Skips the long bracket opening at i with the given length; false when it never closes.
    auto skipLong = [&](size_t open) {
        const size_t level = open - 2;
        // At each ']' the scan looks level + 1 bytes ahead for a second one and requires '=' in
        // between: for level 2 that is "]==]". On success i is moved just past it; on failure i is
        // unchanged and the caller answers "maybe".
        for (size_t j = i + open; j < n; ++j) {
            if (s[j] == ']' && j + level + 1 < n && s[j + level + 1] == ']' &&
                s.substr(j + 1, level).find_first_not_of('=') == std::string_view::npos) {
                i = j + level + 2;
                return true;
            }
        }
        return false;
    };
    for (;;) {
        while (i < n && !kStops[static_cast<unsigned char>(s[i])]) {
            ++i;
        }
        if (i >= n) {
            return false;
        }
        const char c = s[i];
        switch (c) {
        case '&':
        case '|':
            return true;
        case '^':
        case '<':
        case '>':
            // Two in a row outside a string or comment are one of the additions. A single one is
            // stepped over, and the byte after it is looked at on its own.
            if (i + 1 < n && s[i + 1] == c) {
                return true;
            }
            ++i;
            break;
        case '-':
            // "1e--x" is the number 1e- and a minus: the first '-' may be an exponent's sign (the
            // exponent mark may also be a zero byte, see the lexer). Such text is left to the tokens.
            if (i >= 2 && (s[i - 1] == 'e' || s[i - 1] == 'E' || s[i - 1] == '\0') &&
                (IsDigit(static_cast<unsigned char>(s[i - 2])) || s[i - 2] == '.')) {
                return true;
            }
            if (i + 1 < n && s[i + 1] == '-') {
                i += 2;
                if (i < n && s[i] == '[') {
                    if (size_t open = LongBracketAt(s, i)) {
                        if (!skipLong(open)) {
                            return true;
                        }
                        // Leaves the switch with i just past the long comment. Without it the loop
                        // below would also skip the rest of that line, which can hold code.
                        break;
                    }
                }
                while (i < n && !IsNewline(static_cast<unsigned char>(s[i]))) {
                    ++i;
                }
            } else {
                ++i;
            }
            break;
        case '[':
            if (size_t open = LongBracketAt(s, i)) {
                if (!skipLong(open)) {
                    return true;
                }
            } else {
                ++i;
            }
            break;
        case '"':
        case '\'':
            for (++i;; ++i) {
                if (i >= n || IsNewline(static_cast<unsigned char>(s[i]))) {
                    return true;
                }
                if (s[i] == '\\') {
                    ++i; // the escaped character, whatever it is
                    if (i >= n || IsNewline(static_cast<unsigned char>(s[i]))) {
                        // A string continued over a line break is valid Lua, but it is rare enough
                        // to be left to the lexer.
                        return true;
                    }
                } else if (s[i] == c) {
                    ++i;
                    break;
                }
            }
            break;
        default: // 'c': the word continue, standing alone
            if ((i == 0 || !IsIdent(static_cast<unsigned char>(s[i - 1]))) && s.substr(i, 8) == "continue" &&
                (i + 8 >= n || !IsIdent(static_cast<unsigned char>(s[i + 8])))) {
                return true;
            }
            // Moves on by one byte when the word is something else, such as `count` or
            // `continued`.
            ++i;
            break;
        }
    }
}

} // namespace

namespace detail {

bool QuickScanMayUseExtensions(std::string_view source) {
    // The byte search runs first, and the slower scan is done only for a source that holds one of
    // the sequences somewhere.
    return MayUseExtensions(source) && ScanMayUseExtensions(source);
}

bool TokensUseExtensions(std::string_view source) {
    return Lexer(source).FindsExtension();
}

} // namespace detail

bool TranslateSource(std::string_view source, TranslateResult& out) {
    // Clears what an earlier call left in the same object, so the early returns below hand back a
    // fresh result.
    out = TranslateResult{};
    if (!detail::QuickScanMayUseExtensions(source)) {
        return true;
    }
    if (!detail::TokensUseExtensions(source)) {
        return true; // the interpreter reports any lexical error itself
    }
    std::vector<Token> tokens;
    // Room for about one token per four bytes of source; the vector grows when that is too little.
    tokens.reserve(source.size() / 4 + 8);
    Lexer lexer(source);
    // A lexical error does not stop the work here: the list ends in an Error token, and the parser
    // raises it on reaching that token.
    lexer.Run(tokens);
    try {
        Parser parser(source, tokens, lexer);
        parser.Run();
        // Happens when `continue` occurs only as an ordinary name, as in `continue = 1`. The
        // source is then valid as it stands.
        if (!parser.HasEdits()) {
            return true;
        }
        if (!parser.Render(out.text)) {
            out.text.clear();
            out.errorLine = 1;
            out.error = "chunk too large after rewriting its language extensions";
            return false;
        }
        out.changed = true;
        return true;
    } catch (const SyntaxError& e) {
        out.errorLine = e.line;
        out.error = e.message;
        return false;
    } catch (const std::exception& e) {
        // Covers failures of the library such as running out of memory, which have no source line,
        // so that they come back as an ordinary error result.
        out.errorLine = 1;
        out.error = std::string("unable to translate chunk: ") + e.what();
        return false;
    }
}

} // namespace script
