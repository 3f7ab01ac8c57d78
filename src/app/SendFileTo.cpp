/*
 * Has the player's mail program opened with the crash mail and reports whether that worked, going
 * by the exit status of the command it runs.
 */
#include <filesystem>
#include <system_error>

#include "app/CrashReporter.h"
#include "foundation/log.h"

bool CrashReporter::SendFileTo(const std::string& attachmentPath, const std::string& attachmentName,
                               const std::string& subject, const std::string& body,
                               const std::string& recipient) {
    ELOG(MSG_WARNING) << "Sending email with crash-info";
    // The mail program attaches the file under its own name, which is the attachment name already.
    (void)attachmentName;
    std::string path = attachmentPath;
    // A relative path is made absolute: "dumps/a.dmp" with the current folder /home/p becomes
    // /home/p/dumps/a.dmp. If the current folder can't be read, the path goes out unchanged.
    if (!path.empty()) {
        if (path.front() != '/') {
            std::error_code error;
            const std::filesystem::path current = std::filesystem::current_path(error);
            if (!error)
                path = current.string() + "/" + path;
        }
        ELOG(MSG_WARNING) << "+Sending file " << path;
    }

    const int result = runProcess(platform::crash::BuildMailCommand(subject, body, path, recipient));
    // -1 means the command did not run; other non-zero values are logged as its error code.
    if (result == -1) {
        ELOG(MSG_WARNING) << "+Unable to load xdg-email";
        return false;
    }
    if (result != 0) {
        ELOG(MSG_WARNING) << "+Failed to send file: error code " << result;
        return false;
    }
    return true;
}
