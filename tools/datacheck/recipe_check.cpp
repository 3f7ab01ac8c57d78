/*
 * Finds words that shell picture recipes would draw into pictures and appends a finding for each.
 * CheckRecipeWords gathers the scripts and passes each one's text to CheckRecipeText, which builds
 * a Recipe from it. The Recipe splits the text into shell words, then goes over them once to
 * record what variables and function arguments may hold. ForEachText hands the drawn texts it
 * recognises to a callback, and Letters follows the expansions in such a text through the recorded
 * values to answer none, letters or unknown. No script is run: everything is judged from the
 * written text.
 */
#include "recipe_check.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace datacheck {

namespace {

// A dollar sign that stands as itself (quoted with '...' or escaped): never an expansion.
constexpr char kLiteralDollar = '\x01';

// A separator's text is the operator itself, which is how PipedWords tells a pipe from the others.
// In any other word, kLiteralDollar marks a dollar sign that Letters must not expand.
struct Word {
    std::string text; // quotes removed; expansions kept as written
    int line = 0;
    bool separator = false; // a newline, ';', '|' or '&'
};

// Copies a balanced "$(...)" or "${...}" from text[i] (at the '$') into out; returns the index past it.
size_t CopyExpansion(const std::string& text, size_t i, std::string& out) {
    // The caller must have seen '(' or '{' at text[i + 1]. Only brackets of that kind are counted:
    // in "$((n+1))" the depth goes 1, 2, 1, 0 and the copy ends at the second ')'.
    const char open = text[i + 1];
    const char close = open == '(' ? ')' : '}';
    int depth = 0;
    size_t j = i + 1;
    for (; j < text.size(); ++j) {
        if (text[j] == open)
            ++depth;
        else if (text[j] == close && --depth == 0)
            break;
    }
    // An expansion that is never closed leaves j at text.size(), so the copy is clamped there. The
    // index returned is then past the end, which stops the callers' loops.
    out.append(text, i, std::min(j + 1, text.size()) - i);
    return j + 1;
}

// The shell words of a recipe, line continuations joined and comments dropped.
std::vector<Word> SplitWords(const std::string& text) {
    std::vector<Word> words;
    Word current;
    bool inWord = false;
    int line = 1;
    // inWord, not the length of the text, decides whether there is a word, so '' still counts as
    // an empty one. Dropping it would shift a call's later arguments: in "f '' 12" the 12 must
    // stay $2.
    auto finish = [&] {
        if (inWord)
            words.push_back(current);
        current = Word();
        inWord = false;
    };
    // The open word has to be pushed first, or it would land behind the separator and join the
    // next command. "&&" and "||" come out as two separators in a row.
    auto separator = [&](const std::string& s) {
        finish();
        words.push_back(Word{s, line, true});
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            // A continuation neither adds to the word nor ends it: "12\" followed by a line
            // starting with "34" gives the one word 1234. Only the line count moves.
            if (text[i + 1] == '\n') {
                ++line;
            } else {
                // "\$5" is stored as the marker and a 5, so Letters reads it as a plain dollar
                // sign and not as the fifth argument.
                current.text += text[i + 1] == '$' ? kLiteralDollar : text[i + 1];
                if (!inWord)
                    current.line = line;
                inWord = true;
            }
            i += 2;
        } else if (c == '\n') {
            // Pushed before the count goes up, so the separator carries the number of the line it
            // ends.
            separator("\n");
            ++line;
            ++i;
        } else if (c == ';' || c == '|' || c == '&') {
            separator(std::string(1, c));
            ++i;
        } else if (c == ' ' || c == '\t') {
            finish();
            ++i;
        } else if (c == '#' && !inWord) {
            // A '#' inside a word, as in "a#b", is an ordinary character. The newline is left for
            // the next turn, because it must still end the command.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else {
            if (!inWord)
                current.line = line;
            inWord = true;
            if (c == '\'') {
                for (++i; i < text.size() && text[i] != '\''; ++i) {
                    line += text[i] == '\n';
                    current.text += text[i] == '$' ? kLiteralDollar : text[i];
                }
                // Past the closing quote without ending the word: 'a'b is the single word ab, as
                // in the shell.
                ++i;
            } else if (c == '"') {
                for (++i; i < text.size() && text[i] != '"';) {
                    // Inside double quotes a backslash escapes only these four characters; before
                    // any other, as in "\n", it stays in the text.
                    if (text[i] == '\\' && i + 1 < text.size() &&
                        std::string("$\"\\`").find(text[i + 1]) != std::string::npos) {
                        current.text += text[i + 1] == '$' ? kLiteralDollar : text[i + 1];
                        i += 2;
                    } else if (text[i] == '$' && i + 1 < text.size() &&
                               (text[i + 1] == '(' || text[i + 1] == '{')) {
                        // Copied whole, so that a quote within "$(echo "5")" does not end the
                        // string around it. The unquoted case below does the same for blanks:
                        // $(date +%Y) stays one word.
                        i = CopyExpansion(text, i, current.text);
                    } else {
                        line += text[i] == '\n';
                        current.text += text[i++];
                    }
                }
                ++i;
            } else if (c == '$' && i + 1 < text.size() && (text[i + 1] == '(' || text[i + 1] == '{')) {
                i = CopyExpansion(text, i, current.text);
            } else {
                current.text += c;
                ++i;
            }
        }
    }
    // The last word has nothing after it to close it when the text does not end in a newline.
    finish();
    return words;
}

// Whether s can name a shell variable or function: "_a1" can, "2x" and the empty string cannot.
// The casts matter because isalpha and isalnum are undefined for negative char values.
bool IsName(const std::string& s) {
    return !s.empty() && (std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_') &&
           std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// A letter of any alphabet the string tables write in (Latin with its accents, Greek, Cyrillic); digits,
// punctuation and signs such as the card suits are none.
bool HasLetter(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        size_t length = 1;
        // Decodes one UTF-8 sequence. C3 A9 gives (3 << 6) | 0x29 = 0xE9, a letter; the heart E2
        // 99 A5 gives 0x2665, which is in none of the ranges below.
        if (c >= 0xF0 && i + 3 < text.size()) {
            code = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
                   (text[i + 3] & 0x3Fu);
            length = 4;
        } else if (c >= 0xE0 && i + 2 < text.size()) {
            code = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
            length = 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            code = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
            length = 2;
        }
        // 0xD7 and 0xF7 are the multiplication and division signs amid the accented Latin letters;
        // without the exceptions "800×600" would count as words.
        if ((code < 0x80 && std::isalpha(static_cast<int>(code))) ||
            (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) ||
            (code >= 0x370 && code <= 0x52F))
            return true;
        i += length;
    }
    return false;
}

// A recipe read for its variables: where each gets a value, the functions and the calls to them.
class Recipe {
public:
    // Read works on words, so the splitting must be done first; the initialiser list sees to that.
    explicit Recipe(const std::string& text) : words(SplitWords(text)) { Read(); }

    // Whether a text may hold letters: the word's own characters and every value its expansions may
    // take. `why` says what holds them, or what cannot be followed.
    enum class Answer { kNone, kLetters, kUnknown };
    Answer Letters(const std::string& word, const std::string& function, std::string& why,
                   int depth = 0) const {
        // Also ends values that refer to themselves: with "a=$a" each step asks for $a again,
        // until the ninth level answers unknown.
        if (depth > 8) {
            why = "a value passed on too many times";
            return Answer::kUnknown;
        }
        std::string literal;
        Answer answer = Answer::kNone;
        // Raises the answer from none to unknown to letters and never lowers it, so one doubtful
        // part is enough to make the whole text doubtful.
        auto take = [&](Answer found) {
            if (found == Answer::kLetters || (found == Answer::kUnknown && answer == Answer::kNone))
                answer = found;
        };
        for (size_t i = 0; i < word.size() && answer != Answer::kLetters;) {
            if (word[i] != '$' || i + 1 >= word.size()) {
                literal += word[i] == kLiteralDollar ? '$' : word[i];
                ++i;
                continue;
            }
            std::string name;
            // Must be tested before "$(", which it also starts with; otherwise arithmetic would be
            // reported as a command's output.
            if (word.compare(i, 3, "$((") == 0) {
                std::string skipped;
                i = CopyExpansion(word, i, skipped); // arithmetic: a number
                continue;
            }
            if (word[i + 1] == '(') {
                std::string command;
                i = CopyExpansion(word, i, command);
                why = "the output of " + command;
                take(Answer::kUnknown);
                continue;
            }
            if (word[i + 1] == '{') {
                std::string braced;
                i = CopyExpansion(word, i, braced);
                // Drops the "${" in front and the "}" behind: "${size}" has 7 characters, so 4 are
                // taken from index 2.
                name = braced.substr(2, braced.size() - 3);
                const size_t end =
                    name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
                // Forms that change the value, such as ${name%.png} or ${name:-x}, are not worked
                // out and count as unknown.
                if (end != std::string::npos) {
                    why = "the expansion " + braced;
                    take(Answer::kUnknown);
                    continue;
                }
            } else {
                size_t j = i + 1;
                // Without braces the shell takes a single digit: "$12" is $1 followed by a 2,
                // while "${12}" is the twelfth argument.
                if (std::isdigit(static_cast<unsigned char>(word[j]))) {
                    ++j;
                } else {
                    while (j < word.size() &&
                           (std::isalnum(static_cast<unsigned char>(word[j])) || word[j] == '_'))
                        ++j;
                }
                if (j == i + 1) {
                    literal += '$';
                    ++i;
                    continue;
                }
                name = word.substr(i + 1, j - i - 1);
                i = j;
            }
            take(ValueLetters(name, function, why, depth));
        }
        // Checked after the expansions so that the word's own letters win over an unknown part:
        // "Level $(cat n)" is reported for "Level ", not for the command.
        if (HasLetter(literal)) {
            why = "\"" + literal + "\"";
            return Answer::kLetters;
        }
        return answer;
    }

    // Calls f(text word, function it stands in, line, file) for every text the recipe draws; file names
    // the file the text is read from when the recipe draws a file's text, which the check cannot read.
    template <typename F> void ForEachText(F f) const {
        static const char* const kTextCoders[] = {"label:", "caption:", "pango:"};
        // montage's title and tiles' labels, and the polaroid's caption.
        static const char* const kTextSettings[] = {"-title", "-label", "-caption"};
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i].separator)
                continue;
            const std::string& w = words[i].text;
            const std::string& function = functionOf[i];
            const int line = words[i].line;
            const bool setting =
                std::find_if(std::begin(kTextSettings), std::end(kTextSettings),
                             [&w](const char* s) { return w == s; }) != std::end(kTextSettings);
            const char* const* coder = std::find_if(std::begin(kTextCoders), std::end(kTextCoders),
                                                    [&w](const char* c) { return w.rfind(c, 0) == 0; });
            // -annotate takes its place first and the text second, hence two words on. The text's
            // own line is passed, since a continuation may put it below the option.
            if (w == "-annotate" && i + 2 < words.size() && !words[i + 2].separator) {
                f(words[i + 2].text, function, words[i + 2].line, std::string());
            } else if (setting && i + 1 < words.size() && !words[i + 1].separator) {
                f(words[i + 1].text, function, words[i + 1].line, std::string());
            } else if (w == "-draw" && i + 1 < words.size() && !words[i + 1].separator) {
                DrawnTexts(words[i + 1].text, [&](const std::string& said, const std::string& file) {
                    f(said, function, words[i + 1].line, file);
                });
            } else if (coder != std::end(kTextCoders)) {
                // "label:@notes.txt" draws the file's text.
                const std::string said = w.substr(std::strlen(*coder));
                if (said.rfind('@', 0) == 0)
                    f(std::string(), function, line, said.substr(1));
                else
                    f(said, function, line, std::string());
            } else if (w.rfind("text:", 0) == 0) {
                // A text file drawn as a page; "text:-" reads what an echo or printf before it writes.
                const std::string file = w.substr(5);
                // Texts found behind the pipe are passed with the line and function of the echo or
                // printf that writes them.
                const std::vector<size_t> written = file == "-" ? PipedWords(i) : std::vector<size_t>();
                // The file name must not be empty here: CheckRecipeText takes an empty one to mean
                // that the text itself was given, and would then find no letters in it.
                if (written.empty())
                    f(std::string(), function, line, file.empty() ? std::string("-") : file);
                for (size_t k : written)
                    f(words[k].text, functionOf[k], words[k].line, std::string());
            } else if (w.find("drawtext=") != std::string::npos) {
                // Its options "text=" (the words) and "textfile=" (a file holding them).
                for (size_t at = w.find("text"); at != std::string::npos; at = w.find("text", at + 4)) {
                    // In "drawtext=text=5:x=1" the first "text" follows a 'w' and is skipped; the
                    // one at 9 follows '=' and is followed by '=', so the value starts at 14 and
                    // ends at the colon. Names such as "text_shaping" fail the second test.
                    const bool file = w.compare(at + 4, 5, "file=") == 0;
                    if (at == 0 || (w[at - 1] != ':' && w[at - 1] != '=') ||
                        (!file && w.compare(at + 4, 1, "=") != 0))
                        continue;
                    size_t from = at + (file ? 9 : 5);
                    std::string said;
                    if (from < w.size() && w[from] == '\'') {
                        const size_t end = w.find('\'', from + 1);
                        said =
                            w.substr(from + 1, end == std::string::npos ? std::string::npos : end - from - 1);
                    } else {
                        const size_t end = w.find_first_of(":,;[", from);
                        said = w.substr(from, end == std::string::npos ? std::string::npos : end - from);
                    }
                    if (file)
                        f(std::string(), function, line, said);
                    else
                        f(said, function, line, std::string());
                }
            }
        }
    }

private:
    // The texts of a -draw argument's "text X,Y 'words'" primitives, among any others; "@file" draws the
    // primitives a file holds.
    template <typename F> static void DrawnTexts(const std::string& draw, F f) {
        // A leading '@' makes the whole argument a file name, so there are no primitives to look
        // for.
        const size_t first = draw.find_first_not_of(' ');
        if (first != std::string::npos && draw[first] == '@') {
            f(std::string(), draw.substr(first + 1));
            return;
        }
        size_t at = 0;
        while ((at = draw.find("text", at)) != std::string::npos) {
            // "text" counts only as a word of its own. In "text 10,20 '5'" the place starts at 5
            // and ends at 10, and the quote at 11 opens the words.
            const bool alone = (at == 0 || draw[at - 1] == ' ' || draw[at - 1] == '\n') &&
                               at + 4 < draw.size() && (draw[at + 4] == ' ' || draw[at + 4] == '\t');
            at += 4;
            if (!alone)
                continue;
            // Past the place: "X,Y" or "X, Y".
            size_t from = draw.find_first_not_of(" \t", at);
            from = from == std::string::npos ? draw.size() : draw.find_first_of(" \t", from);
            // A place that ends in a comma was written "10, 20", so Y is one more word to pass.
            if (from != std::string::npos && from > 0 && draw[from - 1] == ',')
                from = draw.find_first_of(" \t", draw.find_first_not_of(" \t", from));
            from = from == std::string::npos ? draw.size() : draw.find_first_not_of(" \t", from);
            if (from == std::string::npos)
                break;
            std::string said;
            if (draw[from] == '\'' || draw[from] == '"') {
                const size_t end = draw.find(draw[from], from + 1);
                said = draw.substr(from + 1, end == std::string::npos ? std::string::npos : end - from - 1);
                // The search goes on behind the closing quote, so the word "text" inside drawn
                // words is not taken for another primitive.
                at = end == std::string::npos ? draw.size() : end + 1;
            } else {
                const size_t end = draw.find_first_of(" \t", from);
                said = draw.substr(from, end == std::string::npos ? std::string::npos : end - from);
                at = end == std::string::npos ? draw.size() : end;
            }
            f(said, std::string());
        }
    }

    // The arguments of an echo or printf whose output is piped into the command that holds words[i].
    std::vector<size_t> PipedWords(size_t i) const {
        size_t start = i;
        while (start > 0 && !words[start - 1].separator)
            --start;
        // After "||" the word before is "|" too, and the walk back stops on that separator itself,
        // which is neither echo nor printf; only a single pipe gets through.
        if (start < 2 || words[start - 1].text != "|")
            return {};
        size_t before = start - 1;
        while (before > 0 && !words[before - 1].separator)
            --before;
        const std::string& program = words[before].text;
        if (program != "echo" && program != "printf")
            return {};
        std::vector<size_t> written;
        // k + 1 < start leaves out the pipe at start - 1. For echo, words that begin with '-' are
        // taken as options such as -n; for printf the format counts as text too.
        for (size_t k = before + 1; k + 1 < start; ++k)
            if (program == "printf" || words[k].text.rfind('-', 0) != 0)
                written.push_back(k);
        return written;
    }

    // A value with the function it was written in, since a $1 inside it means that function's
    // argument and not one of the function that uses the variable.
    struct Value {
        std::string text;
        std::string function;
    };

    // Answers for all values a name may have, without regard to order or scope: an assignment
    // anywhere in the recipe counts. Letters calls this and is called back with depth + 1 for each
    // value.
    Answer ValueLetters(const std::string& name, const std::string& function, std::string& why,
                        int depth) const {
        std::vector<Value> values;
        if (std::isdigit(static_cast<unsigned char>(name[0]))) {
            const auto calls = argumentsOf.find(function);
            const size_t index = size_t(std::stoi(name));
            if (function.empty() || calls == argumentsOf.end() || index == 0) {
                why = "$" + name + " outside a function the recipe calls";
                return Answer::kUnknown;
            }
            // A call with too few arguments adds no value; if that holds for all of them, the name
            // ends up without values and is unknown.
            for (const auto& call : calls->second) {
                if (index <= call.size())
                    values.push_back(call[index - 1]);
            }
        } else if (const auto found = valuesOf.find(name); found != valuesOf.end()) {
            values = found->second;
        }
        if (values.empty()) {
            why = "$" + name + ", which the recipe gives no value";
            return Answer::kUnknown;
        }
        Answer answer = Answer::kNone;
        for (const Value& value : values) {
            std::string reason;
            const Answer found = Letters(value.text, value.function, reason, depth + 1);
            if (found == Answer::kLetters) {
                // Reasons grow outwards: for "draw Play" and a label:"$1" inside draw, the finding
                // says "Play" through $1.
                why = reason + " through $" + name;
                return found;
            }
            if (found == Answer::kUnknown && answer == Answer::kNone) {
                why = reason + " through $" + name;
                answer = found;
            }
        }
        return answer;
    }

    // The variables' values, the functions' bodies and the calls' arguments.
    void Read() {
        functionOf.assign(words.size(), std::string());
        std::string function;
        int depth = 0;
        bool commandStart = true;
        // Arguments are gathered after the loop, because a command behind leading assignments gets
        // its functionOf entry only on the next turn.
        std::vector<std::pair<std::string, size_t>> calls; // function name, index of its first argument
        for (size_t i = 0; i < words.size(); ++i) {
            const Word& w = words[i];
            if (w.separator) {
                commandStart = true;
                continue;
            }
            const std::string& t = w.text;
            // The name applies from here until the brace that brings depth back to 0. Inner brace
            // groups only raise and lower depth.
            if (t.size() > 2 && t.compare(t.size() - 2, 2, "()") == 0 && IsName(t.substr(0, t.size() - 2)) &&
                depth == 0) {
                function = t.substr(0, t.size() - 2);
                continue;
            }
            if (t == "{" && !function.empty()) {
                ++depth;
                commandStart = true;
                continue;
            }
            if (t == "}" && !function.empty()) {
                if (--depth == 0)
                    function.clear();
                continue;
            }
            functionOf[i] = function;
            // A command may still follow these words, so commandStart stays set and the assignment
            // in "then size=12" is seen.
            static const char* const kPrefixes[] = {"do",    "then",  "else", "elif", "if",
                                                    "while", "until", "!",    "(",    ")"};
            if (commandStart &&
                std::find(std::begin(kPrefixes), std::end(kPrefixes), t) != std::end(kPrefixes))
                continue;
            if (!commandStart)
                continue;
            commandStart = false;
            if (t == "for" && i + 1 < words.size()) {
                const std::string name = words[i + 1].text;
                size_t j = i + 2;
                if (j < words.size() && words[j].text == "in")
                    for (++j; j < words.size() && !words[j].separator; ++j)
                        valuesOf[name].push_back(Value{words[j].text, function});
                // The loop's ++i then lands on the separator, which sets commandStart again for
                // the "do".
                i = j - 1;
                continue;
            }
            // Leading assignments, then the command's name.
            size_t j = i;
            // In "size=12 draw 5" this records size and stops at draw. A word like "--size=5" also
            // stops it, because "--size" is no name.
            for (; j < words.size() && !words[j].separator; ++j) {
                const size_t equals = words[j].text.find('=');
                if (equals == std::string::npos || !IsName(words[j].text.substr(0, equals)))
                    break;
                valuesOf[words[j].text.substr(0, equals)].push_back(
                    Value{words[j].text.substr(equals + 1), function});
                functionOf[j] = function;
            }
            if (j < words.size() && !words[j].separator && j != i)
                calls.emplace_back(words[j].text, j + 1);
            else if (j == i)
                calls.emplace_back(t, i + 1);
            i = j == i ? i : j - 1;
        }
        for (const auto& [name, first] : calls) {
            std::vector<Value> arguments;
            // Each argument is tied to the caller's function, found at the command's own word,
            // first - 1. Programs are recorded like functions, but ValueLetters looks up only the
            // latter.
            for (size_t k = first; k < words.size() && !words[k].separator; ++k)
                arguments.push_back(Value{words[k].text, functionOf[first - 1]});
            argumentsOf[name].push_back(std::move(arguments));
        }
    }

    std::vector<Word> words;
    // Runs parallel to words; empty for a word outside any function.
    std::vector<std::string> functionOf;
    std::map<std::string, std::vector<Value>> valuesOf;
    // One list for each call under the command's name; index 0 holds $1.
    std::map<std::string, std::vector<std::vector<Value>>> argumentsOf;
};

} // namespace

// Appends to findings without clearing them and returns how many it added, so the caller can sum
// over recipes.
int CheckRecipeText(const std::string& file, const std::string& text, std::vector<std::string>& findings,
                    bool lettering) {
    const Recipe recipe(text);
    int count = 0;
    recipe.ForEachText(
        [&](const std::string& said, const std::string& function, int line, const std::string& source) {
            std::string why;
            // Stays unknown for a text that comes from a file, since its content is not read.
            Recipe::Answer answer = Recipe::Answer::kUnknown;
            if (source.empty())
                answer = recipe.Letters(said, function, why);
            else
                why = "the text of the file " + source;
            // The lettering's texts come from the string tables; only a word it writes itself is one
            // language's.
            if (answer == Recipe::Answer::kNone || (lettering && answer != Recipe::Answer::kLetters))
                return;
            std::ostringstream finding;
            finding << file << ":" << line << ": ";
            if (answer == Recipe::Answer::kLetters)
                finding << "draws words into a picture (" << why << ")";
            else
                finding << "draws text that may hold words into a picture (" << why << ")";
            // The sentence is finished below for the lettering recipe, whose writer needs to know
            // where in it the words belong.
            finding << ": words come from the string tables, through the lettering recipe";
            if (lettering)
                finding << "'s PIC_ lines, or every language's picture shows these";
            findings.push_back(finding.str());
            ++count;
        });
    return count;
}

// Compared with the path relative to the source folder, so a script of the same name elsewhere is
// held to the stricter rule.
const char* const kLetteringRecipe = "lettering/make_lettering.sh";

int CheckRecipeWords(const std::string& sourceFolder, std::vector<std::string>& findings) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> recipes;
    // With the error code a folder that cannot be opened ends the loop instead of throwing, and
    // the result is -1, not a count of 0.
    for (fs::recursive_directory_iterator it(sourceFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(error) && name.rfind("make_", 0) == 0 && it->path().extension() == ".sh")
            recipes.push_back(it->path());
    }
    if (recipes.empty())
        return -1;
    // Directory order is unspecified; sorting keeps the findings in the same order from run to
    // run.
    std::sort(recipes.begin(), recipes.end());
    int count = 0;
    for (const fs::path& path : recipes) {
        // generic_string writes '/' on every platform, which the comparison with kLetteringRecipe
        // depends on.
        const std::string relative = fs::relative(path, sourceFolder, error).generic_string();
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        count += CheckRecipeText(relative, text.str(), findings, relative == kLetteringRecipe);
    }
    return count;
}

} // namespace datacheck
