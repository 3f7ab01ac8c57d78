/*
 * Prepares a program to report its own crashes, then serves as the reporter when the program is
 * started again with a special first argument. Setup turns the title and recipient into settings
 * and gives the crash handler a dump location, a reporter path and an argument list; RunReporter
 * reads that list back by position, rebuilds the settings and lets Handle ask the user, then mail
 * or keep the dump. Both roles share the file-level settings and log path, so the order of
 * arguments written in Setup and the indexes read in RunReporter must change together.
 */
#include "app/CrashReporter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "foundation/log.h"
#include "platform/crash/crash_handler.h"
#include "platform/window/message_box.h"

namespace {

constexpr const char* kBuildDate = __DATE__;
constexpr const char* kBuildTime = __TIME__;

// Position of the log file among the reporter's arguments (after kReporterArgument).
constexpr size_t kLogFileArgument = 5;

CrashReporterSettings settings;
std::string logFile;
// The reporter process adds its entries to the crashed copy's log file, after what that copy wrote.
FILE* reporterLog = nullptr;

// Installed as the log's first hook while the reporter runs. Each entry is flushed at once, so
// what was logged stays in the file even if the reporter itself ends abruptly.
void AppendToLogFile(const char* text) {
    if (reporterLog != nullptr) {
        std::fputs(text, reporterLog);
        std::fflush(reporterLog);
    }
}

void CloseReporterLog() {
    if (reporterLog == nullptr)
        return;
    // Unhook before closing, so that no entry is sent to a closed file; a hook someone else has
    // put in place since is left alone.
    if (util::Log::Instance().firstHook == &AppendToLogFile)
        util::Log::Instance().firstHook = nullptr;
    std::fclose(reporterLog);
    reporterLog = nullptr;
}

CrashReporter::Answer AskWithMessageBox(const std::string& caption, const std::string& text) {
    switch (window::AskYesNo(caption, text)) {
    case window::Answer::kYes:
        return CrashReporter::Answer::kYes;
    case window::Answer::kNo:
        return CrashReporter::Answer::kNo;
    // Any result other than yes or no counts as nobody having been asked, which makes Handle keep
    // the dump instead of deleting it.
    default:
        return CrashReporter::Answer::kUnavailable;
    }
}

std::string LocalStamp(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // strftime returns 0 when the result does not fit the 64 bytes, and the buffer is then
    // unspecified, so an empty string is returned instead.
    return std::strftime(text, sizeof(text), format, &local) > 0 ? text : "";
}

// The dump folder of the settings, its directories made one by one; "\" read as "/".
std::string PrepareDumpFolder(std::string folder) {
    for (char& c : folder) {
        if (c == '\\')
            c = '/';
    }
    // An empty folder must stay empty: adding the slash below would turn it into the root
    // directory.
    if (folder.empty())
        return folder;
    if (folder.back() != '/')
        folder += '/';
    // With the error_code overload a directory that can't be made does not throw; the folder name
    // is returned all the same.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

} // namespace

// The question, the process runner and the mail sender are replaceable pointers, so tests can run
// the reporting path without a dialog or network; ResetForTests restores these defaults.
CrashReporter::YesNoQuestion CrashReporter::askYesNo = &AskWithMessageBox;
platform::crash::ProcessRunner CrashReporter::runProcess = &platform::crash::RunProcess;
platform::crash::SmtpSender CrashReporter::sendSmtp = &platform::crash::SendSmtp;

CrashReporterSettings& CrashReporter::Settings() {
    return settings;
}

void CrashReporter::ResetForTests() {
    settings = CrashReporterSettings();
    logFile.clear();
    CloseReporterLog();
    askYesNo = &AskWithMessageBox;
    runProcess = &platform::crash::RunProcess;
    sendSmtp = &platform::crash::SendSmtp;
    platform::crash::Uninstall();
}

// Starts from default settings, so nothing from an earlier call survives. Both Setup and
// RunReporter use it; RunReporter then overwrites the body and flags with those handed over by the
// crashed copy.
void CrashReporter::FillSettings(const std::string& applicationTitle, const std::string& recipientAddress) {
    settings = CrashReporterSettings();
    settings.actionFlags = CrashReporterSettings::kMailWithDump;
    settings.applicationName = applicationTitle;
    settings.versionText = applicationTitle + "  (Built on " + kBuildDate + " )";
    settings.subjectPrefix = "Client Crash Report";
    settings.body = util::Format("Client Crash Report %s [%s]", LocalStamp("%m/%d/%y").c_str(),
                                 LocalStamp("%H:%M:%S").c_str());
    settings.recipient = platform::crash::ReadRecipient(recipientAddress);
    // The mail server, its account and password are the player's or the distributor's settings.
    settings.smtp = platform::crash::ReadSmtpSettings();
    // Silent mode needs both the request and complete mail settings; otherwise the user is asked.
    if (settings.smtp.silentRequested && settings.smtp.IsComplete())
        settings.actionFlags |= CrashReporterSettings::kSilent;
    settings.minidumpType = 0;
}

void CrashReporter::Setup(const std::string& applicationTitle, const std::string& recipientAddress) {
    FillSettings(applicationTitle, recipientAddress);

    platform::crash::HandlerConfig config;
    config.writeDump = (settings.actionFlags & (CrashReporterSettings::kMailWithDump |
                                                CrashReporterSettings::kWriteToDumpFolder)) != 0;
    config.dumpFolder = (settings.actionFlags & CrashReporterSettings::kWriteToDumpFolder)
                            ? PrepareDumpFolder(settings.dumpFolder)
                            : platform::crash::TempFolder();
    config.fileName = DumpFileName();
    config.appName = settings.applicationName;
    config.version = settings.versionText;
    // Only the exact value "0" leaves the reporter path unset; an unset variable or any other
    // value hands the crash to a second run of this executable.
    const char* handOff = std::getenv(kHandOffVariable);
    if (handOff == nullptr || std::strcmp(handOff, "0") != 0)
        config.reporterPath = platform::crash::SelfExecutable();
    // Entry 0 here becomes argv[1] in RunReporter, so the log file, entry 5, arrives as argv[6].
    // Inserting an entry shifts kLogFileArgument and every index read there.
    config.reporterArgs = {kReporterArgument,
                           applicationTitle,
                           settings.recipient,
                           settings.body,
                           std::to_string(settings.actionFlags),
                           logFile};
    platform::crash::Install(config);
}

// Works on either side of Setup: the stored path is picked up by a later Setup, and the handler's
// argument is replaced for one already installed.
void CrashReporter::SetLogFile(const std::string& path) {
    logFile = path;
    platform::crash::SetReporterArgument(kLogFileArgument, path);
}

bool CrashReporter::IsReporterCommand(int argc, char** argv) {
    return argc >= 2 && argv[1] != nullptr && std::strcmp(argv[1], kReporterArgument) == 0;
}

int CrashReporter::RunReporter(int argc, char** argv) {
    // program, kReporterArgument, title, recipient, body, flags, log file, dump path, signal
    if (!IsReporterCommand(argc, argv) || argc < 9)
        return 0;
    FillSettings(argv[2], argv[3]);
    settings.body = argv[4];
    // atoi yields 0 for text that is not a number, which means no silent mode, no dump and no
    // mail.
    settings.actionFlags = std::atoi(argv[5]);
    // Silent mode needs the settings the crashed copy had; without them it would mail nothing.
    if (!settings.smtp.IsComplete())
        settings.actionFlags &= ~CrashReporterSettings::kSilent;
    logFile = argv[6];
    if (!logFile.empty() && reporterLog == nullptr) {
        // Append mode keeps what the crashed copy wrote. If the file can't be opened, reporting
        // goes on without the hook.
        reporterLog = std::fopen(logFile.c_str(), "a");
        if (reporterLog != nullptr)
            util::Log::Instance().firstHook = &AppendToLogFile;
    }
    const int result = Handle(argv[7]);
    CloseReporterLog();
    return result;
}

std::string CrashReporter::ReportName() {
    return util::Format("%s %s - %s %s", settings.applicationName.c_str(), settings.versionText.c_str(),
                        kBuildDate, kBuildTime);
}

// The build time contains colons, and a title may contain slashes; each becomes a dot so the name
// stays a single path component, for example 12:34:56 turns into 12.34.56.
std::string CrashReporter::DumpFileName() {
    std::string name = ReportName();
    for (char& c : name) {
        if (c == '/' || c == ':' || c == '\\')
            c = '.';
    }
    return name;
}

std::string CrashReporter::MailText(const std::string& dumpPath) {
    std::string text =
        util::Format("%s version %s has crashed.\r\nIt was compiled on %s %s.\r\n",
                     settings.applicationName.c_str(), settings.versionText.c_str(), kBuildDate, kBuildTime);
    if (settings.actionFlags & CrashReporterSettings::kWriteToDumpFolder)
        text += util::Format("Minidump written to %s \r\n.\n", dumpPath.c_str());
    return text;
}

bool CrashReporter::SendSilently(const std::string& subject, const std::string& text,
                                 const std::vector<platform::crash::MailAttachment>& attachments) {
    platform::crash::MailMessage message;
    message.from = settings.smtp.account;
    message.fromName = settings.smtp.account;
    message.to = settings.recipient;
    message.toName = settings.recipient;
    message.subject = subject;
    message.text = text;
    message.attachments = attachments;
    std::string error;
    if (!sendSmtp(settings.smtp, message, error)) {
        ELOG(MSG_WARNING) << "+ email could not be sent to " << settings.recipient << ": " << error;
        return false;
    }
    return true;
}

// Returns 0 when no report is made: the user declined, could not be asked, or a wanted dump has no
// path. It returns 1 otherwise, even if sending the mail failed.
int CrashReporter::Handle(const std::string& dumpPath) {
    ELOG(MSG_WARNING) << "CRASH! Sending minidump!";
    const int flags = settings.actionFlags;
    const bool silent = (flags & CrashReporterSettings::kSilent) != 0;
    const bool dumpWanted =
        (flags & (CrashReporterSettings::kMailWithDump | CrashReporterSettings::kWriteToDumpFolder)) != 0;
    if (silent) {
        ELOG(MSG_WARNING) << "+ Silent mode...no report";
    } else {
        const Answer answer = askYesNo("Crash Reporter", util::Format("%s has crashed.\nGenerate a report?",
                                                                      settings.applicationName.c_str()));
        if (answer != Answer::kYes) {
            // Declined: no report is kept. Nobody to ask: the dump stays for whoever looks later.
            if (answer == Answer::kNo && !dumpPath.empty()) {
                std::error_code ignored;
                std::filesystem::remove(dumpPath, ignored);
            }
            return 0;
        }
    }

    const std::string reportName = ReportName();
    if (dumpWanted) {
        if (dumpPath.empty())
            return 0; // the handler could not write it
        ELOG(MSG_WARNING) << "+ Log written to disk as " << dumpPath;
    }

    // Tested before kMailWithDump, so when both flags are set the mail goes out without the dump.
    if (flags & CrashReporterSettings::kMailWithoutAttachment) {
        ELOG(MSG_WARNING) << "+ emailing with no attachment";
        const std::string subject = settings.subjectPrefix + reportName;
        if (silent) {
            ELOG(MSG_WARNING) << "+ silently";
            SendSilently(subject, MailText(dumpPath), {});
            return 1;
        }
        ELOG(MSG_WARNING) << "+ noisily";
        SendFileTo("", "", subject, settings.body, settings.recipient);
        return 1;
    }
    // With no mail flag set there is nothing left to send.
    if (!(flags & CrashReporterSettings::kMailWithDump))
        return 1;

    ELOG(MSG_WARNING) << "+ sending full minidump as attachment";
    // The handler numbers the name when the plain one is taken: name the file it really wrote.
    const std::string fileName = std::filesystem::path(dumpPath).stem().string();
    const std::string subject = settings.subjectPrefix + fileName;
    // stem() drops only the last extension: /tmp/Game.2.dmp gives Game.2, and the attachment is
    // named Game.2.dmp.
    const std::string attachmentName = fileName + ".dmp";
    if (silent) {
        ELOG(MSG_WARNING) << "+ Sending in silent mode!";
        std::vector<platform::crash::MailAttachment> attachments = {{dumpPath, attachmentName}};
        // The crashed copy flushed its log after every entry; it is attached by path, never reopened.
        if (!logFile.empty())
            attachments.push_back({logFile, std::filesystem::path(logFile).filename().string()});
        if (SendSilently(subject, MailText(dumpPath), attachments))
            ELOG(MSG_WARNING) << "+ email sent to " << settings.recipient
                              << "\n server  : " << settings.smtp.server
                              << "\n account : " << settings.smtp.account
                              << "\n from    : " << settings.smtp.account;
        return 1;
    }
    SendFileTo(dumpPath, attachmentName, subject, settings.body, settings.recipient);
    return 1;
}
