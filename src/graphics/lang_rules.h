#pragma once
// Where a line of text may be broken, by the rules of the current language.
#include <memory>
#include <string>
#include <vector>

namespace lang {

// Digits and letters as the line-breaking rules see them, independent of the process locale.
bool IsDigit(wchar_t c);
bool IsLetter(wchar_t c);

class RuleData {
public:
    virtual ~RuleData() = default;
    // The last position in (start, end] where a line may break; end when there is none. A position
    // equal to the text's length is valid and reads as a terminating NUL.
    virtual int FindBreak(const std::wstring& text, int start, int end) const;
    // True when the character at position may begin the next line.
    virtual bool CanBreakAt(const std::wstring& text, int position) const = 0;
};

class Rule_GenericLatin : public RuleData {
public:
    bool CanBreakAt(const std::wstring& text, int position) const override;
};

class Rule_KinsokuShori : public RuleData {
public:
    Rule_KinsokuShori();
    bool CanBreakAt(const std::wstring& text, int position) const override;

    static bool NeverAtStart(wchar_t c);
    static bool NeverAtEnd(wchar_t c);
    static bool NeverSeparated(wchar_t c);
    static bool IsIdeograph(wchar_t c) { return c >= 0x4E00 && c <= 0x9FBF; }
    static bool IsKatakana(wchar_t c) { return c >= 0x30A0 && c <= 0x30FF; }
    static bool IsHiragana(wchar_t c) { return c >= 0x3040 && c <= 0x309F; }

private:
    std::vector<std::wstring> exceptions;
};

class Rules {
public:
    static Rules& Instance();

    // "japanese" (any case) gets the kinsoku rule, every other language the Latin rule.
    void SetLanguage(const std::string& language);
    // Null until a language is set.
    const RuleData* GetRule() const { return rule.get(); }
    const std::string& GetLanguage() const { return language; }

private:
    Rules() = default;

    std::unique_ptr<RuleData> rule;
    std::string language;
};

} // namespace lang
