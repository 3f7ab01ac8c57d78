// Line-breaking rules: Latin and kinsoku tables of cases, FindBreak and the rule holder.
#include <gtest/gtest.h>

#include <string>

#include "graphics/lang_rules.h"

namespace {

struct BreakCase {
    const wchar_t* text;
    int position;
    bool allowed;
};

void CheckCases(const lang::RuleData& rule, std::initializer_list<BreakCase> cases) {
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " in text #"
                                        << std::wstring(c.text).size());
        EXPECT_EQ(rule.CanBreakAt(c.text, c.position), c.allowed);
    }
}

TEST(RulesLatin, BreakPositions) {
    lang::Rule_GenericLatin rule;
    CheckCases(rule, {
                         {L"well-known", 5, true},   // after the hyphen
                         {L"well-known", 4, false},  // never before it
                         {L"a\u2013b", 2, true},     // after an en dash
                         {L"a\u2013b", 1, false},    // before it
                         {L"abc123", 3, true},       // letter to digit
                         {L"1234", 1, false},        {L"1234", 2, false}, {L"1234", 3, false},
                         {L"\uff11\uff12", 1, false}, // full-width digits
                         {L"word", 2, false},        {L"two words", 4, true}, {L"two words", 3, true},
                         {L"\u00e9t\u00e9", 1, false}, // accented letters are letters
                         {L"\u0436\u0437", 1, false},  // so is Cyrillic
                         {L"x", 0, true},            {L"ab", 2, true}, // the end reads as NUL
                         {L"end.", 3, true},
                         // File names stay whole; paths break at their slashes.
                         {L"save_game", 4, false},   {L"save_game", 5, false},
                         {L"game.rms", 4, false},    {L"game.rms", 5, false}, {L"0.98", 1, false},
                         {L"0.98", 2, false},        {L"rms_.", 4, false},    {L"a/b", 1, true},
                         {L"a/b", 2, true},          {L"end. Then", 4, true},
                     });
    // The save box's path: the line breaks before the file's name, not inside it.
    const std::wstring path = L"stands at /data/Corvane/morv_corvane_test.rms_.";
    EXPECT_EQ(rule.FindBreak(path, 0, int(path.find(L"test"))), int(path.find(L"morv")));
}

TEST(RulesKinsoku, BreakPositions) {
    lang::Rule_KinsokuShori rule;
    CheckCases(rule, {
                         {L"\u3042\u3002", 1, false},             // never before the full stop
                         {L"\u30a2\u30fc", 1, false},             // nor the prolonged sound mark
                         {L"\u3002", 0, false},                   // not even at the start
                         {L"\u300c\u6f22", 1, false},             // never after an opening bracket
                         {L"\u6f22\u5b57", 1, false},             // kanji run
                         {L"\u30ab\u30bf", 1, false},             // katakana run
                         {L"\u3072\u3089", 1, false},             // hiragana run
                         {L"\u6f22\u3072", 1, true},              // kanji to hiragana
                         {L"\u3072\u6f22", 1, true},              // hiragana to kanji
                         {L"\u30ab\u3072", 1, true},              // katakana to hiragana
                         {L"\u6f22\u306d\u308b", 1, false},       // exception word after kanji
                         {L"\u3072\u306d\u308b", 1, false},       // hiragana run anyway
                         {L"\u6f22\u306d", 1, true},              // only part of the word
                         {L"\u2026\u2026", 1, false},             // ellipses stay together
                         {L"\u20261", 1, false},                  // next to a digit
                         {L"\u6f22A", 1, true},                   // Japanese to Latin
                         {L"\u6f22", 0, true},
                     });
}

TEST(RulesKinsoku, TablesHoldTheirCounts) {
    int start = 0, end = 0, together = 0;
    for (wchar_t c = 1; c < 0xFFFF; ++c) {
        start += lang::Rule_KinsokuShori::NeverAtStart(c) ? 1 : 0;
        end += lang::Rule_KinsokuShori::NeverAtEnd(c) ? 1 : 0;
        together += lang::Rule_KinsokuShori::NeverSeparated(c) ? 1 : 0;
    }
    EXPECT_EQ(start, 78);
    EXPECT_EQ(end, 16);
    EXPECT_EQ(together, 6);
}

TEST(RulesFindBreak, ReturnsLastAllowedPositionOrEnd) {
    lang::Rule_GenericLatin latin;
    const std::wstring text = L"one two three";
    EXPECT_EQ(latin.FindBreak(text, 0, 10), 8);   // "three" begins at 8
    EXPECT_EQ(latin.FindBreak(text, 0, 8), 8);
    EXPECT_EQ(latin.FindBreak(text, 0, 2), 2);    // nothing inside "one": cut at end
    EXPECT_EQ(latin.FindBreak(text, 4, 6), 6);    // start itself is never returned
    EXPECT_EQ(latin.FindBreak(text, 0, 13), 13);  // the terminating position
    lang::Rule_KinsokuShori kinsoku;
    const std::wstring jp = L"\u6f22\u5b57\u3072\u3089\u304c\u306a\u3002";
    EXPECT_EQ(kinsoku.FindBreak(jp, 0, 6), 2);    // back to the kanji/kana boundary
}

TEST(RulesHolder, SelectsRuleByLanguage) {
    lang::Rules& rules = lang::Rules::Instance();
    rules.SetLanguage("JAPANESE");
    EXPECT_NE(dynamic_cast<const lang::Rule_KinsokuShori*>(rules.GetRule()), nullptr);
    EXPECT_EQ(rules.GetLanguage(), "JAPANESE");
    rules.SetLanguage("french");
    EXPECT_NE(dynamic_cast<const lang::Rule_GenericLatin*>(rules.GetRule()), nullptr);
    EXPECT_EQ(rules.GetLanguage(), "french");
}

} // namespace
