/*
 * Writes entries through the log and checks the text that comes out at its hooks, standard error,
 * standard output and file. An entry collects pieces in one fixed buffer and goes out when it is
 * complete or when the buffer is full. The log is a singleton with settings that tests change, so
 * nearly all tests hold a LogCapture, which also gathers the written entries. The others reset the
 * log by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <sstream>
#include <thread>

#include "file_test_support.h"
#include "foundation/log.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

// Global because the hook is a plain function pointer and has nowhere to keep state. A test that
// uses it has to clear the list first.
std::vector<std::string> secondHookTexts;
void SecondHook(const char* text) {
    secondHookTexts.push_back(text);
}

struct LevelCase {
    int level;
    const char* tag;
    bool prefixed;
};

class LogLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevelTest, EntryHasPrefixPiecesAndTag) {
    LogCapture capture;
    const LevelCase& c = GetParam();
    ELOG_LEVEL(c.level) << "value " << 42 << " and " << std::string("more");
    ASSERT_EQ(capture.Entries().size(), 1u);
    const std::string text = capture.Entries()[0];
    const std::string body = std::string("value 42 and more") + c.tag + "\n";
    if (c.prefixed) {
        // The call's line number is matched as any digits, so edits above it do not break the
        // test. The dot does not match a line break, so the entry must hold exactly one, at its
        // end.
        EXPECT_TRUE(std::regex_match(text, std::regex(R"(tests/foundation/test_log\.cpp\(\d+\)> .*\n)")))
            << text;
        EXPECT_EQ(text.substr(text.find("> ") + 2), body);
    } else {
        EXPECT_EQ(text, body);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LogLevelTest,
    ::testing::Values(LevelCase{0, "  [MSG_FATAL]", true}, LevelCase{1, "  [MSG_ERROR]", true},
                      LevelCase{2, "  [MSG_WARNING]", true}, LevelCase{3, "  [MSG_INIT]", true},
                      LevelCase{4, "  [MSG_LOAD]", true}, LevelCase{5, "  [MSG_COMMENT]", true},
                      LevelCase{6, "  [MSG_SCRIPT]", false}, LevelCase{7, "  [MSG_UNKNOWN]", true}));

TEST(LogTest, UndecoratedEntryEndsWithSpaceAndNewline) {
    LogCapture capture;
    // Turns off both the prefix and the level tag; a single space takes the tag's place before the
    // line break.
    util::Log::Instance().decorated = false;
    ELOG(MSG_ERROR) << "raw dump";
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0], "raw dump \n");
}

TEST(LogTest, AppendKeepsOneZeroTerminatedText) {
    LogCapture capture;
    util::Log& log = util::Log::Instance();
    log.AppendText("abc");
    log.AppendText("de");
    EXPECT_STREQ(log.GetBuffer(), "abcde");
    // The count includes the closing zero, so "abcde" uses 6. The next append writes over that
    // zero, and "abcdef-7" ends at 9 rather than 10.
    EXPECT_EQ(log.GetUsed(), 6);
    log.AppendString("f").AppendInt(-7);
    EXPECT_STREQ(log.GetBuffer(), "abcdef-7");
    EXPECT_EQ(log.GetUsed(), 9);
    log.Flush();
    EXPECT_EQ(log.GetUsed(), 0);
    EXPECT_EQ(capture.All(), "abcdef-7");
}

TEST(LogTest, PieceTooLongForTheBufferIsDroppedRestIsWritten) {
    LogCapture capture;
    const std::string tooLong(4096, 'x');
    ELOG(MSG_ERROR) << "before " << tooLong << "after";
    ASSERT_EQ(capture.Entries().size(), 1u);
    // The piece of 4096 characters has no room for its closing zero, so it is dropped whole
    // instead of being cut, and its neighbours join up as "before after".
    EXPECT_NE(capture.Entries()[0].find("before after  [MSG_ERROR]\n"), std::string::npos);
}

TEST(LogTest, EntryReachingBufferEndIsFlushedAndContinues) {
    LogCapture capture;
    const std::string big(3000, 'a');
    ELOG(MSG_ERROR) << big << std::string(2000, 'b');
    ASSERT_EQ(capture.Entries().size(), 2u);
    // The 3000 and 2000 characters do not fit together, so the first piece is sent alone. The
    // split falls between pieces, and the second part carries the tag but no new prefix.
    EXPECT_EQ(capture.Entries()[0].back(), 'a');
    EXPECT_EQ(capture.Entries()[1], std::string(2000, 'b') + "  [MSG_ERROR]\n");
    // The largest piece that fits is kept whole.
    capture.Clear();
    ELOG(MSG_ERROR) << std::string(4095, 'c');
    // Searches the joined output, because the prefix and 4095 characters cannot share the buffer
    // and the entry is therefore split.
    EXPECT_NE(capture.All().find(std::string(4095, 'c')), std::string::npos);
}

TEST(LogTest, RoutingSendsFatalToSecondHookOnly) {
    LogCapture capture;
    secondHookTexts.clear();
    util::Log::Instance().secondHook = &SecondHook;
    ELOG(MSG_ERROR) << "an error";
    ELOG(MSG_FATAL) << "a fatal";
    EXPECT_EQ(capture.Entries().size(), 2u);
    ASSERT_EQ(secondHookTexts.size(), 1u);
    EXPECT_NE(secondHookTexts[0].find("a fatal  [MSG_FATAL]"), std::string::npos);
    // The debugger bit is or-ed in before comparing, so the result does not depend on whether it
    // is set at this moment.
    EXPECT_EQ(util::Log::Instance().routing[0] | util::LOG_ROUTE_DEBUGGER, 46u);
    EXPECT_EQ(util::Log::Instance().routing[1] | util::LOG_ROUTE_DEBUGGER, 14u);
}

TEST(LogTest, DebuggerChannelIsStandardErrorAndEchoAddsStandardOutput) {
    LogCapture capture;
    // Comes after the capture is set up, so the entry follows the log's default routing, with only
    // the echo added.
    util::Log::ResetForTests();
    util::Log::Instance().echo = true;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    ELOG(MSG_LOAD) << "to both";
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find("to both  [MSG_LOAD]\n"), std::string::npos);
    EXPECT_NE(out.find("to both  [MSG_LOAD]\n"), std::string::npos);
}

TEST(LogTest, OpenWritesHeaderAndSecondOpenOnlyWarns) {
    ScratchDir dir;
    LogCapture capture;
    util::Log& log = util::Log::Instance();
    log.Open(dir.Path("morv.log"));
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(log.GetFileName(), dir.Path("morv.log"));
    ELOG(MSG_ERROR) << "first";
    log.Open(dir.Path("other.log"));
    ELOG(MSG_ERROR) << "second";
    EXPECT_EQ(log.GetFileName(), dir.Path("morv.log"));
    // The second Open must leave no trace besides its warning, which goes into the file that is
    // already open.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("other.log")));

    const std::string text = ScratchDir::ReadAll(dir.Path("morv.log"));
    EXPECT_NE(
        text.find("--------------------------- SESSION STARTING -------------------------\n  [MSG_INIT]\n"),
        std::string::npos);
    // The day may be padded with a space instead of a zero, so the pattern takes either a space or
    // a digit in its first place.
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"(>  Date : [A-Z][a-z]{2} [ 0-9]\d \d{4}, Time : \d\d:\d\d:\d\d  \[MSG_INIT\]\n)")))
        << text;
    EXPECT_NE(text.find("Log already open.. why are you trying to open again?  [MSG_WARNING]\n"),
              std::string::npos);
    // Entries reach the disk as they are written, before the log closes.
    EXPECT_NE(text.find("second  [MSG_ERROR]\n"), std::string::npos);
    // The buffer's closing zero must stay out of the file.
    EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST(LogTest, FileThatCannotOpenWarnsOnStandardErrorAndOtherOutputsGoOn) {
    ScratchDir dir;
    util::Log::ResetForTests();
    ::testing::internal::CaptureStderr();
    // The parent folders do not exist, so opening fails. The warning has to name the path, and
    // later entries still go to standard error.
    util::Log::Instance().Open(dir.Path("missing/folder/morv.log"));
    ELOG(MSG_ERROR) << "still routed";
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(util::Log::Instance().IsOpen());
    EXPECT_NE(err.find("missing/folder/morv.log  [MSG_WARNING]\n"), std::string::npos) << err;
    EXPECT_NE(err.find("still routed  [MSG_ERROR]"), std::string::npos);
    util::Log::ResetForTests();
}

TEST(LogTest, ThreadSafeEntriesOfTwoThreadsNeverInterleave) {
    ScratchDir dir;
    LogCapture capture;
    util::Log& log = util::Log::Instance();
    log.Open(dir.Path("morv.log"));
    log.SetThreadSafe(true);
    constexpr int kEntries = 400;
    auto writer = [](const char* who) {
        for (int i = 0; i < kEntries; ++i) {
            // The entry is sent when it goes out of scope at the end of the round. Its ten pieces
            // give the other thread many chances to cut in if the lock did not cover the whole
            // entry.
            util::LogEntry entry(util::MSG_LOAD, "worker", i);
            entry << who << " ";
            for (int piece = 0; piece < 8; ++piece) {
                entry << piece;
            }
        }
    };
    std::thread a(writer, "alpha");
    std::thread b(writer, "beta");
    a.join();
    b.join();
    // Only after both joins, since the writers depend on the lock. Closing then finishes the file
    // before it is read.
    log.SetThreadSafe(false);
    log.Close();

    std::istringstream lines(ScratchDir::ReadAll(dir.Path("morv.log")));
    std::string line;
    int workerLines = 0;
    const std::regex whole(R"(worker\(\d+\)> (alpha|beta) 01234567  \[MSG_LOAD\])");
    while (std::getline(lines, line)) {
        if (line.rfind("worker", 0) == 0) {
            EXPECT_TRUE(std::regex_match(line, whole)) << line;
            ++workerLines;
        }
    }
    // A torn line that no longer starts with "worker" slips past the filter above, but then the
    // total falls short of 800.
    EXPECT_EQ(workerLines, 2 * kEntries);
}

TEST(LogTest, EntriesBeforeOpenReachHookButNoFile) {
    LogCapture capture;
    ELOG(MSG_COMMENT) << "early";
    EXPECT_FALSE(util::Log::Instance().IsOpen());
    EXPECT_TRUE(capture.Contains("early  [MSG_COMMENT]"));
    // Once an entry is finished the log is back at its idle level, not at that of the last entry.
    EXPECT_EQ(util::Log::Instance().GetLevel(), util::MSG_IDLE);
}

TEST(LogTest, UnsignedPiecesAndFormat) {
    LogCapture capture;
    ELOG(MSG_LOAD) << 4000000000u << " " << util::Format("%.2f", 1.5);
    // The value 4000000000 is above the range of a 32-bit int; sent through the signed path it
    // would come out as -294967296.
    EXPECT_TRUE(capture.Contains("4000000000 1.50  [MSG_LOAD]"));
    EXPECT_EQ(util::Format("%s-%d", "a", 7), "a-7");
    // A formatted text may be longer than the log's own buffer and must not be cut.
    EXPECT_EQ(util::Format("%s", std::string(5000, 'z').c_str()).size(), 5000u);
}

} // namespace
