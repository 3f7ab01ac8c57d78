#pragma once
// Handing a crash report to the user's own mail program (xdg-email), and the silent mode that sends it
// over SMTP with TLS. Used by the reporter process only, never from a signal handler.
#include <functional>
#include <string>
#include <vector>

namespace platform::crash {

// Runs a program from an argument vector (no shell) and waits for it: its exit status, or -1 when it
// could not be started (not installed) and -2 when it did not end normally. The program gets this
// process's environment without the mail password.
using ProcessRunner = std::function<int(const std::vector<std::string>& argv)>;
int RunProcess(const std::vector<std::string>& argv);

// "xdg-email --subject S --body B [--attach PATH] [RECIPIENT]"; options with empty texts and an empty
// recipient (the player fills it in) are left out.
std::vector<std::string> BuildMailCommand(const std::string& subject, const std::string& body,
                                          const std::string& attachmentPath, const std::string& recipient);

// Read at start-up from the environment; never built in and never logged whole.
//   CORVANE_CRASH_SMTP_SERVER    host name of the mail server
//   CORVANE_CRASH_SMTP_PORT      port (default 26); 465 means TLS from the start, any other STARTTLS
//   CORVANE_CRASH_SMTP_ACCOUNT   account name, also the sender address
//   CORVANE_CRASH_SMTP_PASSWORD  the account's password
//   CORVANE_CRASH_SILENT         "1" selects the silent mode (only with complete settings above)
//   CORVANE_CRASH_RECIPIENT      where reports go; replaces the address the program passes at set-up
struct SmtpSettings {
    std::string server;
    int port = 26;
    std::string account;
    std::string password;
    bool silentRequested = false;

    bool IsComplete() const { return !server.empty() && !account.empty() && !password.empty(); }
};
SmtpSettings ReadSmtpSettings();
// The configured recipient, else the given one.
std::string ReadRecipient(const std::string& fallback);
inline constexpr const char* kPasswordVariable = "CORVANE_CRASH_SMTP_PASSWORD";

struct MailAttachment {
    std::string path;
    std::string name;
};

struct MailMessage {
    std::string from;
    std::string fromName;
    std::string to;
    std::string toName;
    std::string subject;
    std::string text;
    std::vector<MailAttachment> attachments;
};

// Sends through libcurl; TLS is required and certificates are checked. false with a reason in error
// (which never holds the password) on any failure, and without a connection when settings are missing.
bool SendSmtp(const SmtpSettings& settings, const MailMessage& message, std::string& error);
using SmtpSender = std::function<bool(const SmtpSettings&, const MailMessage&, std::string& error)>;

} // namespace platform::crash
