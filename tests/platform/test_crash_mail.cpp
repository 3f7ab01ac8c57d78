/*
 * Checks how a crash report is mailed: building the mail program's arguments, running a program,
 * reading the SMTP settings from the environment and sending over SMTP. The settings tests clear
 * their variables before and after, so neither the machine nor another test influences them. For
 * sending, a small server on its own thread answers the client and records its commands, which the
 * test reads once that thread has been joined. Several checks guard the password, which must not
 * reach started programs, a plain connection or an error text.
 */
#include "platform/crash/mail.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace crash = platform::crash;

TEST(CrashMail, MailCommandIsAnArgumentVector) {
    using V = std::vector<std::string>;
    // Shell characters stay plain text inside their own arguments.
    EXPECT_EQ(
        crash::BuildMailCommand("Subj; rm -rf ~", "Line 1\nLine 2 $(x)", "/tmp/a b.dmp", "bugs@example.org"),
        (V{"xdg-email", "--subject", "Subj; rm -rf ~", "--body", "Line 1\nLine 2 $(x)", "--attach",
           "/tmp/a b.dmp", "bugs@example.org"}));
    // An empty body or attachment drops its flag as well as its value; the recipient comes last
    // and has no flag.
    EXPECT_EQ(crash::BuildMailCommand("S", "", "", "bugs@example.org"),
              (V{"xdg-email", "--subject", "S", "bugs@example.org"}));
    // No recipient configured: the player fills it in.
    EXPECT_EQ(crash::BuildMailCommand("S", "B", "/tmp/x.dmp", ""),
              (V{"xdg-email", "--subject", "S", "--body", "B", "--attach", "/tmp/x.dmp"}));
}

TEST(CrashMail, RunProcessReportsExitStatus) {
    EXPECT_EQ(crash::RunProcess({"/bin/sh", "-c", "exit 3"}), 3);
    EXPECT_EQ(crash::RunProcess({"/bin/sh", "-c", "exit 0"}), 0);
    // A program that cannot be started gives -1, which no exit status can be, since those run from
    // 0 to 255. An empty command gives the same.
    EXPECT_EQ(crash::RunProcess({"no-such-program-for-crash-mail"}), -1);
    EXPECT_EQ(crash::RunProcess({}), -1);
}

TEST(CrashMail, StartedProgramsNeverSeeThePassword) {
    setenv(crash::kPasswordVariable, "s3cret", 1);
    setenv("CRASH_MAIL_OTHER", "kept", 1);
    // The shell's exit code carries the verdict: test -z gives 0 when the variable is empty or
    // unset. The name is spelled out here and has to match kPasswordVariable.
    EXPECT_EQ(crash::RunProcess({"/bin/sh", "-c", "test -z \"$CORVANE_CRASH_SMTP_PASSWORD\""}), 0);
    // Shows that only the password is held back and the rest of the environment is passed on.
    EXPECT_EQ(crash::RunProcess({"/bin/sh", "-c", "test \"$CRASH_MAIL_OTHER\" = kept"}), 0);
    unsetenv(crash::kPasswordVariable);
    unsetenv("CRASH_MAIL_OTHER");
}

class SmtpEnvironment : public ::testing::Test {
protected:
    // Any variable these tests set or rely on being unset belongs here, or a value from outside
    // could change the results.
    static constexpr const char* kNames[] = {"CORVANE_CRASH_SMTP_SERVER",  "CORVANE_CRASH_SMTP_PORT",
                                             "CORVANE_CRASH_SMTP_ACCOUNT", "CORVANE_CRASH_SMTP_PASSWORD",
                                             "CORVANE_CRASH_SILENT",       "CORVANE_CRASH_RECIPIENT"};
    void SetUp() override {
        for (const char* name : kNames)
            unsetenv(name);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(SmtpEnvironment, SettingsComeFromTheEnvironmentOnly) {
    crash::SmtpSettings settings = crash::ReadSmtpSettings();
    EXPECT_FALSE(settings.IsComplete());
    EXPECT_FALSE(settings.silentRequested);
    // The port used when the variable is not set.
    EXPECT_EQ(settings.port, 26);
    EXPECT_TRUE(settings.password.empty()) << "no built-in password";

    setenv("CORVANE_CRASH_SMTP_SERVER", "mail.example.org", 1);
    setenv("CORVANE_CRASH_SMTP_PORT", "465", 1);
    setenv("CORVANE_CRASH_SMTP_ACCOUNT", "crash@example.org", 1);
    setenv("CORVANE_CRASH_SMTP_PASSWORD", "s3cret", 1);
    setenv("CORVANE_CRASH_SILENT", "1", 1);
    settings = crash::ReadSmtpSettings();
    EXPECT_TRUE(settings.IsComplete());
    EXPECT_TRUE(settings.silentRequested);
    EXPECT_EQ(settings.port, 465);
    EXPECT_EQ(settings.server, "mail.example.org");

    // Above 65535, the highest port. The default is used instead of a value cut to 16 bits, which
    // would be 99999 - 65536 = 34463.
    setenv("CORVANE_CRASH_SMTP_PORT", "99999", 1);
    EXPECT_EQ(crash::ReadSmtpSettings().port, 26);

    // The argument is only the fallback: once the variable is set, it wins over a given address
    // and an empty one alike.
    EXPECT_EQ(crash::ReadRecipient("given@example.org"), "given@example.org");
    setenv("CORVANE_CRASH_RECIPIENT", "set@example.org", 1);
    EXPECT_EQ(crash::ReadRecipient("given@example.org"), "set@example.org");
    EXPECT_EQ(crash::ReadRecipient(""), "set@example.org");
}

TEST_F(SmtpEnvironment, IncompleteSettingsNeverConnect) {
    crash::SmtpSettings settings;
    // Names under .invalid never resolve, so a connection attempt would fail with some other error
    // than the exact text expected below.
    settings.server = "mail.invalid";
    settings.account = "crash@example.org"; // no password
    crash::MailMessage message;
    message.to = "bugs@example.org";
    std::string error;
    EXPECT_FALSE(crash::SendSmtp(settings, message, error));
    EXPECT_EQ(error, "mail server settings missing");
}

namespace {

// A mail server on the loopback that offers no TLS and records every command it gets.
class PlainSmtpServer {
public:
    PlainSmtpServer() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the zeroed address is 0, so the system picks a free one; getsockname then
        // tells which.
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t size = sizeof(address);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        // Listening starts before the constructor returns, so a client that connects at once is
        // queued even if the thread has not reached accept.
        listen(listener, 1);
        worker = std::thread([this] { Serve(); });
    }
    ~PlainSmtpServer() {
        // The thread uses the listener until it ends, so it is joined before the close. Destroying
        // a thread that is still joinable would also end the program.
        Join();
        close(listener);
    }
    void Join() {
        // May be called twice: the test joins first and the destructor again.
        if (worker.joinable())
            worker.join();
    }

    int port = 0;
    // Filled by the worker without a lock; read it only after Join.
    std::vector<std::string> commands;

private:
    void Serve() {
        // Waits at most ten seconds for a client, so that Join does not hang when nobody connects.
        pollfd wait{listener, POLLIN, 0};
        if (poll(&wait, 1, 10000) <= 0)
            return;
        const int client = accept(listener, nullptr, nullptr);
        Send(client, "220 fake ESMTP\r\n");
        // A read may bring part of a line or several lines, so the unfinished rest waits here.
        // "EHLO a\r\nQU" yields "EHLO a" and leaves "QU".
        std::string pending;
        char buffer[512];
        for (;;) {
            pollfd in{client, POLLIN, 0};
            if (poll(&in, 1, 10000) <= 0)
                break;
            const ssize_t n = read(client, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = pending.find("\r\n")) != std::string::npos) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                commands.push_back(line);
                // The reply offers AUTH but no STARTTLS, which tempts the client to log in
                // unencrypted. Commands other than EHLO and QUIT are refused with 454.
                if (line.rfind("EHLO", 0) == 0)
                    Send(client, "250-fake\r\n250 AUTH PLAIN LOGIN\r\n");
                else if (line.rfind("QUIT", 0) == 0)
                    Send(client, "221 bye\r\n");
                else
                    Send(client, "454 not here\r\n");
            }
        }
        close(client);
    }
    // The negation uses the result, because GCC still warns about an ignored write when it is
    // merely cast to void.
    static void Send(int fd, const char* text) { (void)!write(fd, text, std::strlen(text)); }

    int listener = -1;
    std::thread worker;
};

} // namespace

TEST(CrashMail, PasswordNeverCrossesAPlainConnection) {
    crash::SmtpSettings settings;
    std::string error;
    std::vector<std::string> seen;
    crash::MailMessage message;
    message.from = "crash@example.org";
    message.to = "bugs@example.org";
    message.subject = "S";
    message.text = "T";
    {
        PlainSmtpServer server;
        settings.server = "127.0.0.1";
        settings.port = server.port;
        settings.account = "crash@example.org";
        // With the account and password set the settings are complete, so the client goes on to
        // connect instead of stopping early.
        settings.password = "pa55-w0rd";
        EXPECT_FALSE(crash::SendSmtp(settings, message, error));
        server.Join();
        // Copied, because the server is destroyed at the end of this block.
        seen = server.commands;
    }
    // With no commands recorded, the loop below would pass without checking anything.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].rfind("EHLO", 0), 0u);
    // Without TLS the session ends before the account or any mail is sent.
    for (const std::string& line : seen) {
        // rfind with position 0 gives 0 only if the line begins with the word.
        EXPECT_NE(line.rfind("AUTH", 0), 0u) << line;
        EXPECT_NE(line.rfind("MAIL", 0), 0u) << line;
    }
    EXPECT_FALSE(error.empty());
    // The message may be shown or logged, so it must not contain the password.
    EXPECT_EQ(error.find("pa55"), std::string::npos);
}
