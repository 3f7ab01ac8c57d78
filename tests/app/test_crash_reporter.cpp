#include "app/CrashReporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/log.h"
#include "platform/crash/crash_handler.h"

namespace fs = std::filesystem;
using platform::crash::MailMessage;
using platform::crash::SmtpSettings;

namespace {

std::vector<std::string> logLines;
void CaptureLog(const char* text) {
    logLines.emplace_back(text);
}

const char* const kSmtpVariables[] = {"CORVANE_CRASH_SMTP_SERVER", "CORVANE_CRASH_SMTP_PORT",
                                      "CORVANE_CRASH_SMTP_ACCOUNT", "CORVANE_CRASH_SMTP_PASSWORD",
                                      "CORVANE_CRASH_SILENT"};
constexpr const char* kPassword = "pa55-w0rd-never-logged";

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kSmtpVariables)
            unsetenv(name);
        util::Log::ResetForTests();
        util::Log::Instance().firstHook = &CaptureLog;
        logLines.clear();
        CrashReporter::ResetForTests();
        CrashReporter::askYesNo = [this](const std::string& caption, const std::string& text) {
            questions.push_back(caption + "|" + text);
            return answer;
        };
        CrashReporter::runProcess = [this](const std::vector<std::string>& argv) {
            commands.push_back(argv);
            return runnerResult;
        };
        CrashReporter::sendSmtp = [this](const SmtpSettings& smtp, const MailMessage& message,
                                         std::string& error) {
            sent.push_back(message);
            sentWith = smtp;
            error = "connection refused";
            return smtpResult;
        };

        std::string pattern = platform::crash::TempFolder() + "crash_reporter_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        CrashReporter::FillSettings("Test Game", "bugs@example.org");
        dumpPath = folder + "/" + CrashReporter::DumpFileName() + ".dmp";
        std::ofstream(dumpPath) << "dump";
    }
    void TearDown() override {
        for (const char* name : kSmtpVariables)
            unsetenv(name);
        CrashReporter::ResetForTests();
        util::Log::ResetForTests();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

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
            if (logLines[i].find(text) != std::string::npos && logLines[i].find(source) == 0 &&
                logLines[i].find("[MSG_WARNING]") != std::string::npos)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::string AllLog() const {
        std::string all;
        for (const auto& line : logLines)
            all += line;
        return all;
    }

    std::string folder;
    std::string dumpPath;
    CrashReporter::Answer answer = CrashReporter::Answer::kYes;
    int runnerResult = 0;
    bool smtpResult = true;
    std::vector<std::string> questions;
    std::vector<std::vector<std::string>> commands;
    std::vector<MailMessage> sent;
    SmtpSettings sentWith;
};

} // namespace

TEST_F(CrashReporterTest, SettingsAsFilledAtStartUp) {
    const CrashReporterSettings& s = CrashReporter::Settings();
    EXPECT_EQ(s.actionFlags, CrashReporterSettings::kMailWithDump);
    EXPECT_EQ(s.applicationName, "Test Game");
    EXPECT_EQ(s.versionText, std::string("Test Game  (Built on ") + __DATE__ + " )");
    EXPECT_EQ(s.subjectPrefix, "Client Crash Report");
    EXPECT_TRUE(
        std::regex_match(s.body, std::regex(R"(Client Crash Report \d\d/\d\d/\d\d \[\d\d:\d\d:\d\d\])")))
        << s.body;
    EXPECT_EQ(s.recipient, "bugs@example.org");
    EXPECT_EQ(s.smtp.port, 26);
    EXPECT_TRUE(s.smtp.server.empty());
    EXPECT_TRUE(s.smtp.password.empty());
    EXPECT_TRUE(s.dumpFolder.empty());

    const std::string name = CrashReporter::DumpFileName();
    EXPECT_EQ(name.find(':'), std::string::npos);
    EXPECT_EQ(name.rfind("Test Game Test Game  (Built on ", 0), 0u);
    EXPECT_NE(name.find(" - "), std::string::npos);
}

TEST_F(CrashReporterTest, ConsentThenMailProgramWithTheDumpAttached) {
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 1);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Crash Reporter|Test Game has crashed.\nGenerate a report?");

    const std::string stem = CrashReporter::DumpFileName();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (std::vector<std::string>{"xdg-email", "--subject", "Client Crash Report" + stem,
                                                     "--body", CrashReporter::Settings().body, "--attach",
                                                     dumpPath, "bugs@example.org"}));
    EXPECT_TRUE(sent.empty());

    const int crash = FindLog("CRASH! Sending minidump!");
    const int written = FindLog("+ Log written to disk as " + dumpPath);
    const int attach = FindLog("+ sending full minidump as attachment");
    const int sending = FindLog("Sending email with crash-info", "src/app/SendFileTo.cpp(");
    const int file = FindLog("+Sending file " + dumpPath, "src/app/SendFileTo.cpp(");
    EXPECT_EQ(crash, 0);
    EXPECT_LT(crash, written);
    EXPECT_LT(written, attach);
    EXPECT_LT(attach, sending);
    EXPECT_LT(sending, file);
    EXPECT_TRUE(fs::exists(dumpPath));
}

TEST_F(CrashReporterTest, DeclinedReportLeavesSystemHandling) {
    answer = CrashReporter::Answer::kNo;
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 0);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(fs::exists(dumpPath));

    // No display to ask on: nothing is sent, but the dump is kept.
    std::ofstream(dumpPath) << "dump";
    answer = CrashReporter::Answer::kUnavailable;
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 0);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(fs::exists(dumpPath));
}

TEST_F(CrashReporterTest, MissingDumpSendsNothing) {
    EXPECT_EQ(CrashReporter::Handle(""), 0);
    EXPECT_TRUE(commands.empty());
}

TEST_F(CrashReporterTest, MailWithoutAttachmentTakesPrecedence) {
    CrashReporter::Settings().actionFlags =
        CrashReporterSettings::kMailWithoutAttachment | CrashReporterSettings::kMailWithDump;
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 1);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (std::vector<std::string>{
                               "xdg-email", "--subject", "Client Crash Report" + CrashReporter::ReportName(),
                               "--body", CrashReporter::Settings().body, "bugs@example.org"}));
    EXPECT_GE(FindLog("+ emailing with no attachment"), 0);
    EXPECT_GE(FindLog("+ noisily"), 0);
    EXPECT_EQ(FindLog("+Sending file", "src/app/SendFileTo.cpp("), -1);
}

TEST_F(CrashReporterTest, MailProgramResults) {
    struct Case {
        int result;
        bool ok;
        const char* log;
    } cases[] = {
        {0, true, nullptr},
        {-1, false, "+Unable to load xdg-email"},
        {3, false, "+Failed to send file: error code 3"},
        {1, false, "+Failed to send file: error code 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        logLines.clear();
        runnerResult = c.result;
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
    EXPECT_FALSE(CrashReporter::Settings().actionFlags & CrashReporterSettings::kSilent);
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 1);
    EXPECT_EQ(questions.size(), 1u) << "still asks";
    EXPECT_TRUE(sent.empty());
}

TEST_F(CrashReporterTest, SilentModeSendsDumpAndLogWithoutAsking) {
    UseSilentSettings();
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
    EXPECT_EQ(m.text.rfind("Test Game version Test Game  (Built on ", 0), 0u);
    EXPECT_NE(m.text.find("has crashed.\r\nIt was compiled on "), std::string::npos);
    ASSERT_EQ(m.attachments.size(), 2u);
    EXPECT_EQ(m.attachments[0].path, dumpPath);
    EXPECT_EQ(m.attachments[0].name, CrashReporter::DumpFileName() + ".dmp");
    EXPECT_EQ(m.attachments[1].path, log);
    EXPECT_EQ(sentWith.password, kPassword);

    EXPECT_GE(FindLog("+ Silent mode...no report"), 0);
    EXPECT_GE(FindLog("+ Sending in silent mode!"), 0);
    const int done = FindLog("+ email sent to bugs@example.org");
    ASSERT_GE(done, 0);
    EXPECT_NE(logLines[done].find("\n server  : mail.example.org"), std::string::npos);
    EXPECT_NE(logLines[done].find("\n account : crash@example.org"), std::string::npos);
    EXPECT_EQ(AllLog().find(kPassword), std::string::npos);
}

TEST_F(CrashReporterTest, SilentFailureIsNotReportedAsSent) {
    UseSilentSettings();
    smtpResult = false;
    CrashReporter::Settings().actionFlags |= CrashReporterSettings::kMailWithoutAttachment;
    EXPECT_EQ(CrashReporter::Handle(dumpPath), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].attachments.empty());
    EXPECT_GE(FindLog("+ silently"), 0);
    EXPECT_EQ(FindLog("+ email sent to"), -1);
    EXPECT_GE(FindLog("+ email could not be sent to bugs@example.org: connection refused"), 0);
    EXPECT_EQ(AllLog().find(kPassword), std::string::npos);
}

TEST_F(CrashReporterTest, ReporterProcessArguments) {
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
    EXPECT_FALSE(CrashReporter::IsReporterCommand(1, argv));
    EXPECT_EQ(CrashReporter::RunReporter(9, argv), 1);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0][4], "Body from setup");
    EXPECT_EQ(commands[0][6], dumpPath);
}

TEST_F(CrashReporterTest, SetupHookLeavesTheNamedDumpInTheTemporaryFolder) {
    fs::remove(dumpPath);
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        setenv("TMPDIR", folder.c_str(), 1);
        setenv(CrashReporter::kHandOffVariable, "0", 1);
        CrashReporter::Setup("Test Game", "bugs@example.org");
        raise(SIGSEGV);
        _exit(51);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::ifstream in(dumpPath);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "Crash report");
    EXPECT_EQ(second, "Application: Test Game");
}
