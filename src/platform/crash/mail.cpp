/*
 * Gathers crash-mail settings from environment variables and delivers a report either through an
 * external mail program or by SMTP with libcurl. For the first way, BuildMailCommand makes an
 * argument vector that RunProcess can start and wait for. For the second, ReadSmtpSettings fills
 * the settings that SendSmtp needs, and SendSmtp stops before connecting when they are incomplete
 * or the recipient is empty. Both ways guard the same secret: the password goes to libcurl, but is
 * filtered out of the environment a child process receives.
 */
#include "platform/crash/mail.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::crash {

namespace {

// An unset variable and an empty one look the same to callers. The null test is needed because a
// std::string must not be built from a null pointer.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A header value must not start a new header line.
std::string HeaderSafe(const std::string& text) {
    // Each CR or LF becomes one space, so "a\r\nb" turns into "a", two spaces, "b" and stays on a
    // single header line.
    std::string out;
    for (char c : text)
        out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

std::string Address(const std::string& name, const std::string& address) {
    if (name.empty() || name == address)
        return "<" + HeaderSafe(address) + ">";
    return "\"" + HeaderSafe(name) + "\" <" + HeaderSafe(address) + ">";
}

// These deleters let SendSmtp return early at any point without leaking. Locals are destroyed in
// reverse order, so the mime tree and the lists go before the handle that refers to them.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

} // namespace

int RunProcess(const std::vector<std::string>& argv) {
    if (argv.empty())
        return -1;
    std::vector<char*> args;
    // The pointers refer to the caller's strings, which stay alive until the call returns. The
    // cast only satisfies the char* signature of posix_spawnp.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The mail program and whatever it starts have no business with the SMTP account.
    const std::string hidden = std::string(kPasswordVariable) + "=";
    std::vector<char*> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        // The "=" at the end of the compared prefix makes this match the exact variable name, so a
        // longer name that merely starts the same way is still passed on.
        if (std::strncmp(*e, hidden.c_str(), hidden.size()) != 0)
            env.push_back(*e);
    }
    env.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns its error number directly, not through errno.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait while the child is still running. Retrying on EINTR keeps
    // that from being reported as a failure and leaves no unreaped child.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -2;
    }
    if (!WIFEXITED(status))
        return -2;
    // A shell's "command not found".
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

// Each text is its own argument, so spaces and quotes need no escaping. With only the subject
// "Crash" given, the result is xdg-email, --subject, Crash.
std::vector<std::string> BuildMailCommand(const std::string& subject, const std::string& body,
                                          const std::string& attachmentPath, const std::string& recipient) {
    // xdg-email refuses an option with an empty text, so such options are left out.
    std::vector<std::string> argv = {"xdg-email"};
    if (!subject.empty()) {
        argv.push_back("--subject");
        argv.push_back(subject);
    }
    if (!body.empty()) {
        argv.push_back("--body");
        argv.push_back(body);
    }
    if (!attachmentPath.empty()) {
        argv.push_back("--attach");
        argv.push_back(attachmentPath);
    }
    if (!recipient.empty())
        argv.push_back(recipient);
    return argv;
}

SmtpSettings ReadSmtpSettings() {
    SmtpSettings settings;
    settings.server = Env("CORVANE_CRASH_SMTP_SERVER");
    settings.account = Env("CORVANE_CRASH_SMTP_ACCOUNT");
    settings.password = Env(kPasswordVariable);
    const std::string port = Env("CORVANE_CRASH_SMTP_PORT");
    if (!port.empty()) {
        char* end = nullptr;
        const long value = std::strtol(port.c_str(), &end, 10);
        // The whole text must be a number in range. "465x" stops at the x and "70000" is too
        // large, so both leave the default port in place.
        if (end != nullptr && *end == '\0' && value > 0 && value < 65536)
            settings.port = static_cast<int>(value);
    }
    settings.silentRequested = Env("CORVANE_CRASH_SILENT") == "1";
    return settings;
}

std::string ReadRecipient(const std::string& fallback) {
    const std::string configured = Env("CORVANE_CRASH_RECIPIENT");
    return configured.empty() ? fallback : configured;
}

bool SendSmtp(const SmtpSettings& settings, const MailMessage& message, std::string& error) {
    if (!settings.IsComplete()) {
        error = "mail server settings missing";
        return false;
    }
    if (message.to.empty()) {
        error = "no recipient";
        return false;
    }
    // The static runs the global set-up once, on the first call that gets this far. A failure is
    // remembered too, so later calls fail in the same way.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) {
        error = "libcurl could not start";
        return false;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        error = "libcurl could not start";
        return false;
    }
    CURL* c = curl.get();
    const std::string url = std::string(settings.port == 465 ? "smtps://" : "smtp://") + settings.server +
                            ":" + std::to_string(settings.port);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Never in the clear: STARTTLS must succeed, and the server's certificate must check out.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_USERNAME, settings.account.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, settings.password.c_str());
    // Keeps libcurl from using signals for its timeouts. The two limits below are in seconds: 30
    // to connect, 300 for the whole transfer.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);

    const std::string from = "<" + HeaderSafe(message.from) + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    // This is the envelope recipient, separate from the To header below. libcurl keeps only the
    // pointer to a list, so the list must live until the transfer is over.
    std::unique_ptr<curl_slist, ListDeleter> recipients(
        curl_slist_append(nullptr, ("<" + HeaderSafe(message.to) + ">").c_str()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    curl_slist* headerList = nullptr;
    for (const std::string& header :
         {"Subject: " + HeaderSafe(message.subject), "From: " + Address(message.fromName, message.from),
          "To: " + Address(message.toName, message.to)})
        headerList = curl_slist_append(headerList, header.c_str());
    std::unique_ptr<curl_slist, ListDeleter> headers(headerList);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart* textPart = curl_mime_addpart(mime.get());
    curl_mime_data(textPart, message.text.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(textPart, "text/plain; charset=utf-8");
    for (const MailAttachment& attachment : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // A file that cannot be read is noticed here, before any connection is made.
        if (curl_mime_filedata(part, attachment.path.c_str()) != CURLE_OK) {
            error = "cannot attach " + attachment.path;
            return false;
        }
        curl_mime_filename(part, attachment.name.c_str());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK) {
        error = curl_easy_strerror(result);
        return false;
    }
    return true;
}

} // namespace platform::crash
