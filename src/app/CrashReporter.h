#pragma once
// Catches a crash anywhere in the process, leaves a dump in the temporary folder and, with the player's
// consent, hands it to the player's own mail program. The signal handler only writes the dump; asking,
// logging and mailing run in a second copy of the program started with kReporterArgument.
#include <functional>
#include <string>

#include "platform/crash/mail.h"

// The process-wide record, filled at set-up and read when a crash is reported.
struct CrashReporterSettings {
    enum ActionFlags : int {
        kMailWithoutAttachment = 1,
        kMailWithDump = 2,
        kWriteToDumpFolder = 4,
        kSilent = 8, // no question; sent over SMTP (only with complete mail-server settings)
    };

    int actionFlags = kMailWithDump;
    std::string applicationName;
    std::string versionText;
    std::string dumpFolder;
    std::string subjectPrefix;
    std::string body;
    std::string recipient;
    // Mail server, port, account (also the sender address and name) and password of the silent mode.
    platform::crash::SmtpSettings smtp;
    int minidumpType = 0;
};

class CrashReporter {
public:
    static constexpr const char* kReporterArgument = "--crash-report";
    // Setting it to "0" keeps the crash handler from starting the reporter (automated runs): the dump
    // is still written and the system's crash handling follows.
    static constexpr const char* kHandOffVariable = "CORVANE_CRASH_HANDOFF";

    // First thing in the entry point: fills the settings and installs the crash hook.
    static void Setup(const std::string& applicationTitle, const std::string& recipientAddress);
    // The engine log, attached to silent reports; call once the log file is open.
    static void SetLogFile(const std::string& path);

    // The reporter process: true when argv asks for it; RunReporter returns the process's exit status.
    static bool IsReporterCommand(int argc, char** argv);
    static int RunReporter(int argc, char** argv);

    // Asks, then mails the dump the crash handler wrote (empty path: none was written). 0 lets the
    // system's crash handling go on, 1 ends the crashed process quietly.
    static int Handle(const std::string& dumpPath);

    // Hands a mail to the player's mail program; without an attachment both attachment arguments are
    // empty. True only when the mail program took it.
    static bool SendFileTo(const std::string& attachmentPath, const std::string& attachmentName,
                           const std::string& subject, const std::string& body, const std::string& recipient);

    static CrashReporterSettings& Settings();
    // The settings record as Setup fills it, without installing anything.
    static void FillSettings(const std::string& applicationTitle, const std::string& recipientAddress);
    // applicationName + " " + versionText + " - " + build date + " " + build time.
    static std::string ReportName();
    // The report name made safe for a file name ("/", ":" and "\" become ".").
    static std::string DumpFileName();

    // Replaceable for tests and other front ends.
    // No question could be shown (no display): the dump stays where it is, nothing is sent.
    enum class Answer { kYes, kNo, kUnavailable };
    using YesNoQuestion = std::function<Answer(const std::string& caption, const std::string& text)>;
    static YesNoQuestion askYesNo;
    static platform::crash::ProcessRunner runProcess;
    static platform::crash::SmtpSender sendSmtp;
    static void ResetForTests();

private:
    static std::string MailText(const std::string& dumpPath);
    // False (logged) when the mail did not go out.
    static bool SendSilently(const std::string& subject, const std::string& text,
                             const std::vector<platform::crash::MailAttachment>& attachments);
};
