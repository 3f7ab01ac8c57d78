/*
 * Shows a file dialog by running zenity as a child process and reading the chosen path from its
 * standard output. The request is turned into an argument list, the child is spawned with a pipe,
 * and a polling loop collects its answer until the pipe closes or the program is asked to stop.
 * The exit code and the text then decide the status. Failures to start or finish the dialog are
 * logged and reported as Unavailable, and path is filled only for Chosen.
 */
#include "platform/window/file_dialog.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/log.h"
#include "platform/os/stop_signals.h"

extern char** environ;

namespace window {

namespace {

// Held in a function so that it is built on first use; an empty value means zenity.
std::string& Program() {
    static std::string program;
    return program;
}

// "*.dds;*.png;" as zenity wants it: patterns separated by spaces.
std::string Patterns(const std::string& list) {
    std::string out;
    size_t start = 0;
    // An empty piece, such as the one after a closing ';', is skipped, so "*.dds;*.png;" gives
    // "*.dds *.png".
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string pattern = list.substr(start, end - start);
        if (!pattern.empty()) {
            if (!out.empty())
                out += ' ';
            out += pattern;
        }
        start = end + 1;
    }
    return out;
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

} // namespace

void SetFileDialogProgram(const std::string& program) {
    Program() = program;
}

std::vector<std::string> ZenityArguments(const FileDialogRequest& request) {
    std::vector<std::string> args = {"--file-selection"};
    if (request.save) {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    if (!request.title.empty())
        args.push_back("--title=" + request.title);
    std::string folder = request.folder.empty() ? std::string(".") : request.folder;
    // From /home/u, the folder "maps" becomes "/home/u/maps/". If the current folder cannot be
    // read, the relative name is passed on as it is.
    if (folder.front() != '/') {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here) != nullptr)
            folder = std::string(here) + (folder == "." ? "" : "/" + folder);
    }
    // The closing slash marks the name as a folder to start in; without it the last part would be
    // taken as a file name.
    if (folder.back() != '/')
        folder += '/';
    args.push_back("--filename=" + folder);
    if (request.width > 0)
        args.push_back("--width=" + std::to_string(request.width));
    if (request.height > 0)
        args.push_back("--height=" + std::to_string(request.height));
    for (const auto& [description, patterns] : request.filters) {
        const std::string list = Patterns(patterns);
        if (!list.empty())
            args.push_back("--file-filter=" + description + " | " + list);
    }
    return args;
}

FileDialogStatus RunFileDialog(const FileDialogRequest& request, std::string& path) {
    path.clear();
    const std::string program = Program().empty() ? std::string("zenity") : Program();
    if (!HasDisplay()) {
        ELOG(MSG_WARNING) << "File dialog unavailable: no display";
        return FileDialogStatus::Unavailable;
    }
    std::vector<std::string> args = ZenityArguments(request);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the child has
    // been spawned.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy made on its standard
    // output by dup2 does not carry the flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        ELOG(MSG_WARNING) << "File dialog unavailable: " << std::strerror(errno);
        return FileDialogStatus::Unavailable;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    if (!os::InitHelperSpawnAttributes(attributes)) {
        posix_spawn_file_actions_destroy(&actions);
        close(out[0]);
        close(out[1]);
        ELOG(MSG_WARNING) << "File dialog unavailable: cannot prepare its process";
        return FileDialogStatus::Unavailable;
    }
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the read below would never see the end of the
    // output.
    close(out[1]);
    // posix_spawnp returns the error number itself, so that value is printed and not errno.
    if (spawned != 0) {
        close(out[0]);
        ELOG(MSG_WARNING) << "File dialog unavailable: cannot run " << program << " ("
                          << std::strerror(spawned) << ")";
        return FileDialogStatus::Unavailable;
    }
    // The dialog is waited for a little at a time: a request to end the program closes it, and the
    // program ends as it does elsewhere.
    std::string answer;
    char buffer[512];
    for (;;) {
        if (os::StopRequested() != 0) {
            close(out[0]);
            os::EndHelperProcess(child);
            ELOG(MSG_WARNING) << "File dialog closed: the program is asked to end";
            return FileDialogStatus::Cancelled;
        }
        pollfd ready = {out[0], POLLIN, 0};
        // Waits at most 50 ms, so a stop request is noticed soon even when the dialog writes
        // nothing.
        const int waiting = poll(&ready, 1, 50);
        if (waiting == 0 || (waiting < 0 && errno == EINTR))
            continue;
        // A closed pipe also wakes poll; read then returns 0 and the loop ends. Output above the
        // limit is still read, so the child cannot block on a full pipe.
        const ssize_t got = read(out[0], buffer, sizeof(buffer));
        if (got > 0) {
            // A path is short; anything far longer is not an answer.
            if (answer.size() < 65536)
                answer.append(buffer, size_t(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    close(out[0]);
    int status = 0;
    // Collects the child so that it does not stay behind as a zombie, trying again when a signal
    // interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) {
        ELOG(MSG_WARNING) << "File dialog unavailable: " << program << " did not finish";
        return FileDialogStatus::Unavailable;
    }
    const int code = WEXITSTATUS(status);
    // zenity ends with 1 when the user cancels or closes the dialog.
    if (code == 1)
        return FileDialogStatus::Cancelled;
    if (code != 0) {
        ELOG(MSG_WARNING) << "File dialog unavailable: " << program << " ended with " << code;
        return FileDialogStatus::Unavailable;
    }
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.pop_back();
    // A line feed left inside means more than one line, which is not taken as a path.
    if (answer.empty() || answer.find('\n') != std::string::npos)
        return FileDialogStatus::Cancelled;
    path = answer;
    return FileDialogStatus::Chosen;
}

} // namespace window
