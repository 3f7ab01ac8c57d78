/*
 * Runs the crash reporter at two levels. The first fixture keeps it inside the test process, with
 * the question, the mail program and the SMTP sender replaced by functions that record what they
 * are given. It fills the settings, writes a dump under the name those settings yield, and passes
 * it to Handle; the tests then compare the recordings, the captured log and whether the dump
 * survived. The settings and hooks are static, so both ends of a test reset them. When CRASH_CHILD
 * is defined, a second fixture starts that program, lets it really crash, and judges it by its
 * wait status and the files it leaves.
 */
#include "app/CrashReporter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/log.h"
#include "platform/crash/crash_handler.h"

namespace fs = std::filesystem;
using platform::crash::MailMessage;
using platform::crash::SmtpSettings;

namespace {

// Kept outside the fixture because the log hook is a plain function with no object to write to.
// SetUp empties it, so a test starts with no lines from the one before.
std::vector<std::string> logLines;
void CaptureLog(const char* text) {
    logLines.emplace_back(text);
}

// Unset before and after each test of the first fixture, so neither the developer's own
// environment nor a variable set by an earlier test can change what FillSettings produces.
const char* const kSmtpVariables[] = {"CORVANE_CRASH_SMTP_SERVER",  "CORVANE_CRASH_SMTP_PORT",
                                      "CORVANE_CRASH_SMTP_ACCOUNT", "CORVANE_CRASH_SMTP_PASSWORD",
                                      "CORVANE_CRASH_SILENT",       "CORVANE_CRASH_RECIPIENT"};
// A distinctive text, so that finding it in a log or an environment listing can only mean that the
// password itself got there.
constexpr const char* kPassword = "pa55-w0rd-never-logged";

class CrashReporterTest : public ::testing::Test {
protected:
    // The order matters: the environment is cleared before FillSettings reads it, and the hooks
    // are installed after the resets.
    void SetUp() override {
        for (const char* name : kSmtpVariables)
            unsetenv(name);
        util::Log::ResetForTests();
        util::Log::Instance().firstHook = &CaptureLog;
        logLines.clear();
        CrashReporter::ResetForTests();
        // The three replacements capture the fixture, so they must not be called once the test is
        // over; TearDown resets the reporter for that reason.
        CrashReporter::askYesNo = [this](const std::string& caption, const std::string& text) {
            questions.push_back(caption + "|" + text);
            return answer;
        };
        CrashReporter::runProcess = [this](const std::vector<std::string>& argv) {
            commands.push_back(argv);
            return runnerResult;
        };
        // The error text is filled in even when the result is success, so the reporter has to go
        // by the returned bool. The failure test looks for this same text in the log.
        CrashReporter::sendSmtp = [this](const SmtpSettings& smtp, const MailMessage& message,
                                         std::string& error) {
            sent.push_back(message);
            sentWith = smtp;
            error = "connection refused";
            return smtpResult;
        };

        // mkdtemp replaces the six X characters in the string it is given, hence a writable string
        // that holds the real folder name afterwards.
        std::string pattern = platform::crash::TempFolder() + "crash_reporter_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        CrashReporter::FillSettings("Test Game", "bugs@example.org");
        // The file name is composed from the settings, so this has to follow FillSettings. The
        // stream on the next line is a temporary and closes at once, leaving a finished file.
        dumpPath = folder + "/" + CrashReporter::DumpFileName() + ".dmp";
        std::ofstream(dumpPath) << "dump";
    }
    void TearDown() override {
        for (const char* name : kSmtpVariables)
            unsetenv(name);
        CrashReporter::ResetForTests();
        util::Log::ResetForTests();
        // With an error code the removal does not throw for a file system error, so a failed
        // cleanup does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Gives everything silent sending needs: server, account, password and the request itself.
    // FillSettings runs again at the end because the one in SetUp saw none of these variables.
    void UseSilentSettings() {
        setenv("CORVANE_CRASH_SMTP_SERVER", "mail.example.org", 1);
        setenv("CORVANE_CRASH_SMTP_ACCOUNT", "crash@example.org", 1);
        setenv("CORVANE_CRASH_SMTP_PASSWORD", kPassword, 1);
        setenv("CORVANE_CRASH_SILENT", "1", 1);
        CrashReporter::FillSettings("Test Game", "bugs@example.org");
    }

    // Index of the first captured log line holding text, from a source file; -1 when none.
    int FindLog(const std::string& text, const std::string& source = "src/app/CrashReporter.cpp(") const {
        for (size_t i = 0; i < logLines.size(); ++i) {
            // The source must stand at the very start of the line, so a message counts only when
            // the named file logged it, and it must have been logged as a warning. The same text
            // from another file or at another level is passed over.
            if (logLines[i].find(text) != std::string::npos && logLines[i].find(source) == 0 &&
                logLines[i].find("[MSG_WARNING]") != std::string::npos)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Lines are joined without a separator, so a text split between two calls of the hook would
    // still be found.
    std::string AllLog() const {
        std::string all;
        for (const auto& line : logLines)
            all += line;
        return all;
    }

    std::string folder;
    std::string dumpPath;
    // The defaults describe the smooth case: the user agrees, the mail program exits with 0 and
    // the SMTP sender succeeds. A test changes just the one it is about.
    CrashReporter::Answer answer = CrashReporter::Answer::kYes;
    // What the replaced runProcess returns: the program's exit code, or -1 when it could not be
    // started.
    int runnerResult = 0;
    bool smtpResult = true;
    // Caption and text of a question, joined by '|'.
    std::vector<std::string> questions;
    // One entry per program started, holding its whole argument list with the program's name
    // first.
    std::vector<std::vector<std::string>> commands;
    std::vector<MailMessage> sent;
    SmtpSettings sentWith;
};

TEST_F(CrashReporterTest, SettingsAsFilledAtStartUp) {
    const CrashReporterSettings& s = CrashReporter::Settings();
    // Compared as a whole, not as a bit test, so this also proves that silent mode is off by
    // default.
    EXPECT_EQ(s.actionFlags, CrashReporterSettings::kMailWithDump);
    EXPECT_EQ(s.applicationName, "Test Game");
    // The library's build date, which may differ from this file's when a build spans midnight.
    EXPECT_TRUE(std::regex_match(s.versionText,
                                 std::regex(R"(Test Game  \(Built on [A-Z][a-z]{2} [ \d]\d \d{4} \))")))
        << s.versionText;
    EXPECT_EQ(s.subjectPrefix, "Client Crash Report");
    EXPECT_TRUE(
        std::regex_match(s.body, std::regex(R"(Client Crash Report \d\d/\d\d/\d\d \[\d\d:\d\d:\d\d\])")))
        << s.body;
    EXPECT_EQ(s.recipient, "bugs@example.org");
    EXPECT_EQ(s.smtp.port, 26);
    EXPECT_TRUE(s.smtp.server.empty());
    EXPECT_TRUE(s.smtp.password.empty());
    EXPECT_TRUE(s.dumpFolder.empty());

    // The report's body writes times with colons, but a file name must not contain them.
    const std::string name = CrashReporter::DumpFileName();
    EXPECT_EQ(name.find(':'), std::string::npos);
    // The application's name appears twice because the version text that follows it begins with
    // the name too: "Test Game", a space, then "Test Game  (Built on ...".
    EXPECT_EQ(name.rfind("Test Game Test Game  (Built on ", 0), 0u);
    EXPECT_NE(name.find(" - "), std::string::npos);
}

TEST_F(CrashReporterTest, RecipientSettingReplacesTheBuiltInAddress) {
    setenv("CORVANE_CRASH_RECIPIENT", "reports@example.net", 1);
    CrashReporter::FillSettings("Test Game", "bugs@example.org");
    EXPECT_EQ(CrashReporter::Settings().recipient, "reports@example.net");
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 1);
    ASSERT_EQ(commands.size(), 1u);
    // The recipient is the last argument of the mail command.
    EXPECT_EQ(commands[0].back(), "reports@example.net");
}

TEST_F(CrashReporterTest, ConsentThenMailProgramWithTheDumpAttached) {
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 1);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Crash Reporter|Test Game has crashed.\nGenerate a report?");

    const std::string stem = CrashReporter::DumpFileName();
    ASSERT_EQ(commands.size(), 1u);
    // The subject prefix and the name are joined with no space between them, so the subject reads
    // "Client Crash ReportTest Game ...". The attachment is the dump's full path.
    EXPECT_EQ(commands[0], (std::vector<std::string>{"xdg-email", "--subject", "Client Crash Report" + stem,
                                                     "--body", CrashReporter::Settings().body, "--attach",
                                                     dumpPath, "bugs@example.org"}));
    EXPECT_TRUE(sent.empty());

    const int crash = FindLog("CRASH! Sending minidump!");
    const int written = FindLog("+ Log written to disk as " + dumpPath);
    const int attach = FindLog("+ sending full minidump as attachment");
    const int sending = FindLog("Sending email with crash-info", "src/app/SendFileTo.cpp(");
    const int file = FindLog("+Sending file " + dumpPath, "src/app/SendFileTo.cpp(");
    // The indices form a chain from 0 upwards. A missing line gives -1 and breaks it: with no
    // "written" line, 0 < -1 fails. One set of comparisons thus checks both presence and order.
    EXPECT_EQ(crash, 0);
    EXPECT_LT(crash, written);
    EXPECT_LT(written, attach);
    EXPECT_LT(attach, sending);
    EXPECT_LT(sending, file);
    // After a hand-off the dump stays on disk, unlike after a refusal.
    EXPECT_TRUE(fs::exists(dumpPath));
}

TEST_F(CrashReporterTest, DeclinedReportLeavesSystemHandling) {
    answer = CrashReporter::Answer::kNo;
    // 0 tells the caller that no report was taken on, so the system's own handling of the crash
    // goes ahead; 1 means the reporter dealt with it.
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 0);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(sent.empty());
    // A refusal deletes the dump, which is why the file is written again before the second case.
    EXPECT_FALSE(fs::exists(dumpPath));

    // No display to ask on: nothing is sent, but the dump is kept.
    std::ofstream(dumpPath) << "dump";
    answer = CrashReporter::Answer::kUnavailable;
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 0);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(fs::exists(dumpPath));
}

TEST_F(CrashReporterTest, MissingDumpSendsNothing) {
    // An empty path means there is no dump. The fixture's answer is still yes, so it is the
    // missing path, not a refusal, that keeps the mail program from starting.
    EXPECT_EQ(CrashReporter::Handle(""), 0);
    EXPECT_TRUE(commands.empty());
}

TEST_F(CrashReporterTest, MailWithoutAttachmentTakesPrecedence) {
    CrashReporter::Settings().actionFlags =
        CrashReporterSettings::kMailWithoutAttachment | CrashReporterSettings::kMailWithDump;
    // Both mail flags are set, and the one without an attachment wins. The command then has six
    // arguments instead of eight, as "--attach" and the path are gone.
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 1);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (std::vector<std::string>{
                               "xdg-email", "--subject", "Client Crash Report" + CrashReporter::ReportName(),
                               "--body", CrashReporter::Settings().body, "bugs@example.org"}));
    EXPECT_GE(FindLog("+ emailing with no attachment"), 0);
    EXPECT_GE(FindLog("+ noisily"), 0);
    // Here -1 is the wanted result: no line about a file being sent.
    EXPECT_EQ(FindLog("+Sending file", "src/app/SendFileTo.cpp("), -1);
}

TEST_F(CrashReporterTest, MailProgramResults) {
    struct Case {
        int result;
        bool ok;
        // Log text expected for the result; null when none is looked for.
        const char* log;
    } cases[] = {
        {0, true, nullptr},
        {-1, false, "+Unable to load xdg-email"},
        {3, false, "+Failed to send file: error code 3"},
        {1, false, "+Failed to send file: error code 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Emptied each round so that a message from the previous result cannot satisfy this one.
        // The recorded commands are kept, and the check after the loop reads the last of them.
        logLines.clear();
        runnerResult = c.result;
        // The attachment is a relative path to a file that does not exist. In the recorded command
        // it is argument 6: program 0, "--subject" 1, "S" 2, "--body" 3, "B" 4, "--attach" 5, path
        // 6, recipient 7.
        EXPECT_EQ(CrashReporter::SendFileTo("rel/crash.dmp", "crash.dmp", "S", "B", "to@example.org"), c.ok);
        if (c.log != nullptr) {
            EXPECT_GE(FindLog(c.log, "src/app/SendFileTo.cpp("), 0);
        }
    }
    // A relative attachment is made absolute.
    EXPECT_EQ(commands.back()[6], fs::current_path().string() + "/rel/crash.dmp");
}

TEST_F(CrashReporterTest, SilentModeNeedsCompleteSettings) {
    setenv("CORVANE_CRASH_SILENT", "1", 1);
    setenv("CORVANE_CRASH_SMTP_SERVER", "mail.example.org", 1);
    CrashReporter::FillSettings("Test Game", "bugs@example.org");
    // Silent mode was requested and a server named, but the account and the password are missing.
    // The flag is therefore dropped, and the reporter falls back to asking and the mail program.
    EXPECT_FALSE(CrashReporter::Settings().actionFlags & CrashReporterSettings::kSilent);
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 1);
    EXPECT_EQ(questions.size(), 1u) << "still asks";
    EXPECT_TRUE(sent.empty());
}

TEST_F(CrashReporterTest, SilentModeSendsDumpAndLogWithoutAsking) {
    UseSilentSettings();
    // Checked first because without the flag Handle would take the asking route, and the rest of
    // the test would examine the wrong one.
    ASSERT_TRUE(CrashReporter::Settings().actionFlags & CrashReporterSettings::kSilent);
    const std::string log = folder + "/morv.log";
    std::ofstream(log) << "log";
    CrashReporter::SetLogFile(log);

    EXPECT_EQ(CrashReporter::Handle(dumpPath), 1);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(commands.empty());
    ASSERT_EQ(sent.size(), 1u);
    const MailMessage& m = sent[0];
    EXPECT_EQ(m.to, "bugs@example.org");
    EXPECT_EQ(m.from, "crash@example.org");
    EXPECT_EQ(m.subject, "Client Crash Report" + CrashReporter::DumpFileName());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with".
    EXPECT_EQ(m.text.rfind("Test Game version Test Game  (Built on ", 0), 0u);
    EXPECT_NE(m.text.find("has crashed.\r\nIt was compiled on "), std::string::npos);
    // The dump comes first and the log file second. The log is attached because SetLogFile named
    // it.
    ASSERT_EQ(m.attachments.size(), 2u);
    EXPECT_EQ(m.attachments[0].path, dumpPath);
    EXPECT_EQ(m.attachments[0].name, CrashReporter::DumpFileName() + ".dmp");
    EXPECT_EQ(m.attachments[1].path, log);
    // The password has to reach the sender, while the last check of this test makes sure that it
    // never reaches the log.
    EXPECT_EQ(sentWith.password, kPassword);

    EXPECT_GE(FindLog("+ Silent mode...no report"), 0);
    EXPECT_GE(FindLog("+ Sending in silent mode!"), 0);
    const int done = FindLog("+ email sent to bugs@example.org");
    // An assertion rather than an expectation, since the value is used as an index next and -1
    // would be out of range.
    ASSERT_GE(done, 0);
    // Server and account belong to the same log entry as the success message, which spans several
    // lines.
    EXPECT_NE(logLines[done].find("\n server  : mail.example.org"), std::string::npos);
    EXPECT_NE(logLines[done].find("\n account : crash@example.org"), std::string::npos);
    EXPECT_EQ(AllLog().find(kPassword), std::string::npos);
}

TEST_F(CrashReporterTest, SilentFailureIsNotReportedAsSent) {
    UseSilentSettings();
    smtpResult = false;
    // Without and with the dump attached.
    for (bool withDump : {false, true}) {
        SCOPED_TRACE(withDump);
        sent.clear();
        logLines.clear();
        // Assigned outright, replacing the flags that FillSettings chose, so a round has silent
        // mode plus exactly one of the two mail kinds.
        CrashReporter::Settings().actionFlags =
            CrashReporterSettings::kSilent |
            (withDump ? CrashReporterSettings::kMailWithDump : CrashReporterSettings::kMailWithoutAttachment);
        // Still 1 although the sending fails: the value says that the reporter dealt with the
        // crash, not that the mail arrived. The failure shows in the log alone.
        EXPECT_EQ(CrashReporter::Handle(dumpPath), 1);
        ASSERT_EQ(sent.size(), 1u);
        // True == true for the round without the dump, false == false for the one with it.
        EXPECT_EQ(sent[0].attachments.empty(), !withDump);
        EXPECT_GE(FindLog(withDump ? "+ Sending in silent mode!" : "+ silently"), 0);
        EXPECT_EQ(FindLog("+ email sent to"), -1);
        EXPECT_GE(FindLog("+ email could not be sent to bugs@example.org: connection refused"), 0);
        EXPECT_EQ(AllLog().find(kPassword), std::string::npos);
    }
}

TEST_F(CrashReporterTest, ReporterProcessArguments) {
    // These strings own the characters that argv points to, so they have to outlive the calls
    // below.
    std::string args[] = {"game",
                          CrashReporter::kReporterArgument,
                          "Test Game",
                          "bugs@example.org",
                          "Body from setup",
                          "2",
                          "",
                          dumpPath,
                          "11"};
    char* argv[9];
    for (int i = 0; i < 9; ++i)
        argv[i] = args[i].data();
    ASSERT_TRUE(CrashReporter::IsReporterCommand(9, argv));
    // The same array with a count of 1: the reporter's argument is present in memory but lies
    // beyond the count, so it must not be recognised.
    EXPECT_FALSE(CrashReporter::IsReporterCommand(1, argv));
    EXPECT_EQ(CrashReporter::RunReporter(9, argv), 1);
    ASSERT_EQ(commands.size(), 1u);
    // The body arrives on the command line, and the mail carries that text rather than a newly
    // composed one.
    EXPECT_EQ(commands[0][4], "Body from setup");
    EXPECT_EQ(commands[0][6], dumpPath);
}

TEST_F(CrashReporterTest, SetupHookLeavesTheNamedDumpInTheTemporaryFolder) {
    // SetUp already wrote a file under this name. It is removed so that the file read at the end
    // can only come from the crash handler.
    fs::remove(dumpPath);
    // The signal ends the process that raises it, so the crash happens in a forked copy and the
    // test itself survives to look at the result.
    const pid_t pid = fork();
    if (pid == 0) {
        // A core size limit of zero keeps the deliberate crash from leaving a core file.
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        // Points the handler's temporary folder at the test's own, where dumpPath expects the
        // file. The hand-off is switched off next, so no reporter starts and the signal takes its
        // normal course.
        setenv("TMPDIR", folder.c_str(), 1);
        setenv(CrashReporter::kHandOffVariable, "0", 1);
        CrashReporter::Setup("Test Game", "bugs@example.org");
        raise(SIGSEGV);
        // Reached only if the raise returns. The status then shows a normal exit and the signal
        // check fails. _exit also skips the exit handlers that the copy inherited from the test
        // program.
        _exit(51);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    // The path was worked out in the parent before the fork, so this also checks that Setup in the
    // copy arrives at the same file name.
    std::ifstream in(dumpPath);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "Crash report");
    EXPECT_EQ(second, "Application: Test Game");
}

#ifdef CRASH_CHILD
namespace {

// Runs the crash_child program, which installs the reporter as the game does and crashes on purpose.
// Its temporary folder is private to the test, and "xdg-email" is a script that records its call.
class CrashChildTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = platform::crash::TempFolder() + "crash_child_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        temp = folder + "/tmp";
        bin = folder + "/bin";
        fs::create_directories(temp);
        fs::create_directories(bin);
        const std::string script = bin + "/xdg-email";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$@\" > \"$FAKE_MAIL_ARGS\"\n"
                                 "env > \"$FAKE_MAIL_ENV\"\n"
                                 "exit \"${FAKE_MAIL_EXIT:-0}\"\n";
        // A new file is not executable; without this permission the script could not be started as
        // a program.
        fs::permissions(script, fs::perms::owner_all);
        log = folder + "/morv.log";
        // The reporter is filled here just to learn the name the child will give its dump, so the
        // application name must match the child's. The second reset removes those settings again.
        CrashReporter::ResetForTests();
        CrashReporter::FillSettings("Crash Child", "bugs@example.org");
        dumpPath = temp + "/" + CrashReporter::DumpFileName() + ".dmp";
        CrashReporter::ResetForTests();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Wait status of the child. extra: NAME=value entries added to a clean environment.
    int Run(const std::string& how, const std::vector<std::string>& extra, bool withMailProgram = true) {
        // The child gets this list instead of the test's own environment, so settings of the
        // machine cannot reach it. The password is always included, which gives the tests
        // something to look for in the log and in the mail program's environment.
        std::vector<std::string> env = {
            "TMPDIR=" + temp,
            // Without the mail program nothing else may stand in for it either.
            "PATH=" + (withMailProgram ? bin + ":/usr/bin:/bin" : folder + "/nothing"),
            "HOME=" + folder,
            "FAKE_MAIL_ARGS=" + folder + "/mail-args",
            "FAKE_MAIL_ENV=" + folder + "/mail-env",
            "CRASH_CHILD_QUESTION=" + folder + "/question",
            std::string(platform::crash::kPasswordVariable) + "=" + kPassword,
        };
        // Sanitizer settings of the build, when there are any.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name))
                env.push_back(std::string(name) + "=" + value);
        }
        env.insert(env.end(), extra.begin(), extra.end());
        // The pointers are taken only once the list is complete: adding another string could move
        // the earlier ones and leave their pointers dangling.
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        // execve finds the end of the environment by this null pointer.
        envp.push_back(nullptr);
        std::string program = CRASH_CHILD;
        std::string mode = how;
        // The child takes the path of its log first and the kind of crash second.
        char* argv[] = {program.data(), log.data(), mode.data(), nullptr};

        const pid_t pid = fork();
        if (pid == 0) {
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            execve(argv[0], argv, envp.data());
            // Reached only when the program could not be started. The exit code 127 cannot be
            // mistaken for a handled crash, which ends with 128 plus the signal number.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // The raw status, to be read with WIFEXITED or WIFSIGNALED, not an exit code.
        return status;
    }

    // A file that cannot be opened gives an empty string. A search for a text then fails, but a
    // check that a text is absent passes, so the latter needs another check that the file was
    // written.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Empty when the script never ran. An argument containing a line break would count as several.
    std::vector<std::string> MailArguments() const {
        std::vector<std::string> lines;
        std::ifstream in(folder + "/mail-args");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The folder's order is unspecified, which does not matter while the tests expect one file or
    // none.
    std::vector<fs::path> Dumps() const {
        std::vector<fs::path> dumps;
        for (const auto& entry : fs::directory_iterator(temp))
            dumps.push_back(entry.path());
        return dumps;
    }

    std::string folder, temp, bin, log, dumpPath;
};

} // namespace

TEST_F(CrashChildTest, DeliberateCrashLeavesAReadableDump) {
    // As in automated runs: the hand-off is switched off, so the system's handling follows the dump.
    struct Case {
        const char* how;
        int signal;
        const char* text;
    } cases[] = {{"segv", SIGSEGV, "Signal: 11 (SIGSEGV)"},
                 {"abort", SIGABRT, "Signal: 6 (SIGABRT)"},
                 {"fpe", SIGFPE, "Signal: 8 (SIGFPE)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const int status = Run(c.how, {std::string(CrashReporter::kHandOffVariable) + "=0"});
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        // Compares the whole listing, so a wrongly named dump and a leftover temporary file both
        // fail here.
        ASSERT_EQ(Dumps(), std::vector<fs::path>{dumpPath});
        // Read and write for the owner, nothing for group or others.
        EXPECT_EQ(fs::status(dumpPath).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);

        const std::string dump = Read(dumpPath);
        EXPECT_EQ(dump.rfind("Crash report\nApplication: Crash Child\nVersion: Crash Child  (Built on ", 0),
                  0u);
        EXPECT_NE(dump.find(c.text), std::string::npos);
        // With the line breaks included, a heading is found only where it fills a line of its own.
        // The positions serve to check the order and to cut out the backtrace.
        const size_t registers = dump.find("\n[Registers]\n");
        const size_t backtrace = dump.find("\n[Backtrace]\n");
        const size_t modules = dump.find("\n[Modules]\n");
        // Asserted because the positions are used as offsets below, and substr throws for one past
        // the end.
        ASSERT_NE(registers, std::string::npos);
        ASSERT_NE(backtrace, std::string::npos);
        ASSERT_NE(modules, std::string::npos);
        EXPECT_LT(registers, backtrace);
        EXPECT_LT(backtrace, modules);
#if defined(__x86_64__)
        EXPECT_NE(dump.find("\nrip 0x", registers), std::string::npos);
#endif
        // Just the backtrace section, so the function's name has to appear among the frames and
        // not elsewhere in the dump.
        const std::string frames = dump.substr(backtrace, modules - backtrace);
        if (std::string(c.how) == "segv") {
            // The faulting function by name.
            EXPECT_NE(frames.find("CrashChildFault"), std::string::npos) << frames;
        }
        // The module map names the program and the C library.
        EXPECT_NE(dump.find(fs::canonical(CRASH_CHILD).string(), modules), std::string::npos);
        EXPECT_NE(dump.find("libc", modules), std::string::npos);

        // No reporter ran: nothing asked, nothing mailed, the log ends with the program's own lines.
        EXPECT_FALSE(fs::exists(folder + "/question"));
        EXPECT_FALSE(fs::exists(folder + "/mail-args"));
        EXPECT_NE(Read(log).find("About to crash"), std::string::npos);
        EXPECT_EQ(Read(log).find("CRASH!"), std::string::npos);
        // Cleared for the next round, which again expects a single file in the folder.
        fs::remove(dumpPath);
    }
}

TEST_F(CrashChildTest, ConsentHandsTheDumpToTheMailProgram) {
    const int status = Run("segv", {"CRASH_CHILD_ANSWER=yes"});
    // The reporter took over: the crashed copy ends quietly.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // The exit code names the signal: 128 + 11 = 139 for a segmentation fault.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);

    EXPECT_EQ(Read(folder + "/question"), "Crash Reporter|Crash Child has crashed.\nGenerate a report?");
    const std::vector<std::string> mail = MailArguments();
    // Seven rather than the eight recorded in the in-process tests, because the script's "$@"
    // leaves out the program's own name.
    ASSERT_EQ(mail.size(), 7u);
    const std::string stem = fs::path(dumpPath).stem().string();
    EXPECT_EQ(mail[0], "--subject");
    EXPECT_EQ(mail[1], "Client Crash Report" + stem);
    EXPECT_EQ(mail[2], "--body");
    EXPECT_EQ(mail[3].rfind("Client Crash Report ", 0), 0u);
    EXPECT_EQ(mail[4], "--attach");
    EXPECT_EQ(mail[5], dumpPath);
    EXPECT_EQ(mail[6], "bugs@example.org");
    EXPECT_TRUE(fs::exists(dumpPath));
    // The mail program never sees the mail account's password.
    const std::string env = Read(folder + "/mail-env");
    // Shows that the environment was recorded at all; otherwise the password check after it would
    // pass on an empty text.
    EXPECT_NE(env.find("TMPDIR="), std::string::npos);
    EXPECT_EQ(env.find(kPassword), std::string::npos);

    // The reporter's entries follow the crashed copy's in the same log; the password is nowhere.
    const std::string text = Read(log);
    const size_t own = text.find("About to crash");
    const size_t crash = text.find("CRASH! Sending minidump!");
    const size_t written = text.find("+ Log written to disk as " + dumpPath);
    const size_t sending = text.find("+Sending file " + dumpPath);
    ASSERT_NE(own, std::string::npos);
    ASSERT_NE(crash, std::string::npos) << text;
    // The crashed copy's own line comes before the reporter's, so the reporter added to the log
    // instead of starting it afresh.
    EXPECT_LT(own, crash);
    EXPECT_LT(crash, written);
    EXPECT_NE(sending, std::string::npos);
    EXPECT_EQ(text.find(kPassword), std::string::npos);
}

TEST_F(CrashChildTest, DeclinedReportRemovesTheDumpAndSendsNothing) {
    const int status = Run("abort", {"CRASH_CHILD_ANSWER=no"});
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    // After a refusal the original signal still ends the process, as it would without a reporter.
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    // Proves that the question was asked, so the missing mail and dump are due to the answer and
    // not to a reporter that never ran.
    EXPECT_TRUE(fs::exists(folder + "/question"));
    EXPECT_FALSE(fs::exists(folder + "/mail-args"));
    EXPECT_TRUE(Dumps().empty());
}

TEST_F(CrashChildTest, MailProgramFailuresAreLoggedNotSent) {
    struct Case {
        bool installed;
        const char* exitCode;
        // The three texts differ, so a message left in the log by an earlier round cannot pass for
        // this one's.
        const char* logText;
    } cases[] = {{true, "3", "+Failed to send file: error code 3"},
                 {true, "1", "+Failed to send file: error code 1"},
                 {false, "0", "+Unable to load xdg-email"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logText);
        const int status =
            Run("segv", {"CRASH_CHILD_ANSWER=yes", std::string("FAKE_MAIL_EXIT=") + c.exitCode}, c.installed);
        // A failed hand-off still ends the crashed copy quietly; the log says what went wrong.
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
        EXPECT_NE(Read(log).find(c.logText), std::string::npos) << Read(log);
        // The script leaves its record exactly when it could be found, even in the rounds where it
        // exits with an error.
        EXPECT_EQ(fs::exists(folder + "/mail-args"), c.installed);
        // Removing a file that does not exist is no error, so this also holds for the round
        // without the mail program.
        fs::remove(folder + "/mail-args");
        fs::remove(dumpPath);
    }
}
#endif

} // namespace
