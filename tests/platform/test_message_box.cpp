// The message box of a program that already runs other threads (the GL driver's, the audio mixer's).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include <fcntl.h>

#include "platform/window/message_box.h"

#ifdef ENGINE_TEST_X11
#include <X11/Xlib.h>
#endif

namespace {

#ifdef ENGINE_TEST_X11
namespace fs = std::filesystem;

// Plain system calls: a stream's error (a process gone while its file is read) throws, and the
// exception's message takes the locale lock that the test holds on purpose.
std::string ReadFile(const fs::path& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    ::close(fd);
    return text;
}

// The processes whose parent is this one.
std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = ReadFile(it->path() / "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == ::getpid())
            children.push_back(pid_t(std::stoi(name)));
    }
    return children;
}

// Whether a window below the one given carries the name (WM_NAME, in whatever encoding) on the display.
bool HasWindowNamed(Display* display, Window window, const std::string& name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "WM_NAME", False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &value) == Success &&
        value != nullptr) {
        const bool named = format == 8 && std::string(reinterpret_cast<char*>(value), count) == name;
        XFree(value);
        if (named)
            return true;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &childCount) == 0)
        return false;
    bool found = false;
    for (unsigned int i = 0; i < childCount && !found; ++i)
        found = HasWindowNamed(display, children[i], name);
    if (children != nullptr)
        XFree(children);
    return found;
}

// A thread of the program holds the C library's locale lock: it is stuck opening a locale file that is
// a pipe nobody writes. A box started by a fork of this program would wait on that lock for ever (the
// box sets the locale); the box still opens, and a request to close it ends it.
TEST(MessageBox, OpensWhileAnotherThreadHoldsALockOfTheCLibrary) {
    if (!std::getenv("DISPLAY") || std::getenv("CORVANE_NO_MESSAGE_BOX"))
        GTEST_SKIP() << "no display";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const fs::path locales = fs::path(testing::TempDir()) / ("box_locales_" + std::to_string(::getpid()));
    fs::remove_all(locales);
    fs::create_directories(locales / "xx_YY");
    const std::string pipe = (locales / "xx_YY" / "LC_CTYPE").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    ::setenv("LOCPATH", locales.c_str(), 1);
    std::atomic<pid_t> stuckId{0};
    std::thread stuck([&stuckId] {
        stuckId = pid_t(::syscall(SYS_gettid));
        std::setlocale(LC_CTYPE, "xx_YY");
    });
    // Its open of the pipe is what holds it.
    bool holding = false;
    for (int i = 0; i < 400 && !holding; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        const pid_t id = stuckId;
        const std::string call =
            id != 0 ? ReadFile("/proc/self/task/" + std::to_string(id) + "/syscall") : std::string();
        holding = call.rfind(std::to_string(SYS_openat) + " ", 0) == 0;
    }
    ::unsetenv("LOCPATH");
    ASSERT_TRUE(holding);

    const std::string caption = "Box beside a held lock " + std::to_string(::getpid());
    std::thread box([&caption] { window::ShowMessageBox(caption, "The box opens all the same."); });
    bool shown = false;
    for (int i = 0; i < 600 && !shown; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shown = HasWindowNamed(display, DefaultRootWindow(display), caption);
    }
    EXPECT_TRUE(shown) << "the box never opened";
    // Closed as the stop request closes it: the box process and what it started.
    for (pid_t child : Children()) {
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
    }
    box.join();

    // The pipe opened for writing lets the stuck thread through.
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    stuck.join();
    if (writer >= 0)
        ::close(writer);
    XCloseDisplay(display);
    fs::remove_all(locales);
}

// The desktop's box as the box process starts it: a zenity of the test's, first on the path, that keeps
// its arguments.
TEST(MessageBox, TheDesktopBoxIsGivenTheTextInLinesThatFitTheScreen) {
    if (!std::getenv("DISPLAY") || std::getenv("CORVANE_NO_MESSAGE_BOX"))
        GTEST_SKIP() << "no display";
    const fs::path folder = fs::path(testing::TempDir()) / ("box_zenity_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path kept = folder / "arguments";
    {
        std::ofstream script(folder / "zenity");
        // Each argument ends in a record separator (octal 36): a text holds no such character.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\036' \"$a\"; done > '" << kept.string()
               << "'\necho OK\n";
    }
    fs::permissions(folder / "zenity", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.string() + ":" + path).c_str(), 1);
    const std::string folderPath = "/home/player/.local/share/Corvane/" + std::string(60, 'x') + "/save.dat";
    window::ShowMessageBox("Game Not Saved",
                           "Your progress could not be saved: the save folder cannot be "
                           "written to: " +
                               folderPath +
                               ". Your last saved game is "
                               "unchanged; the game tries again at its next save, and again.");
    ::setenv("PATH", path.c_str(), 1);

    const std::string arguments = ReadFile(kept);
    fs::remove_all(folder);
    // "--text=TEXT" or "--text TEXT".
    std::string text;
    bool next = false;
    for (size_t at = 0; at < arguments.size();) {
        const size_t end = arguments.find('\036', at);
        const std::string argument = arguments.substr(at, end - at);
        at = end == std::string::npos ? arguments.size() : end + 1;
        if (next)
            text = argument;
        else if (argument.rfind("--text=", 0) == 0)
            text = argument.substr(7);
        next = argument == "--text";
    }
    ASSERT_FALSE(text.empty()) << arguments;
    EXPECT_NE(text.find(folderPath), std::string::npos) << text;
    std::istringstream lines(text);
    // A line a 1,024-pixel screen holds, or the path alone with the sentence's full stop.
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.size() <= 80 || line == folderPath + ".") << line;
}
#endif

// A line of the box at most as wide as the screen, with 9 pixels a character and the box's frame beside
// it; a path whole, and on a line of its own when it is longer than one.
TEST(MessageBox, TextIsLaidOutInLinesThatFitTheScreenWithPathsWhole) {
    const std::string path = "/home/player/.local/share/Corvane/" + std::string(40, 'x') + "/save.dat";
    const std::string text = "Your progress could not be saved: " + path +
                             " cannot be replaced (Operation "
                             "not permitted).\nYour last saved game is unchanged; the game tries again at "
                             "its next save. Écrit à côté.";
    for (const int screen : {1024, 1280, 640}) {
        SCOPED_TRACE(screen);
        const std::string laidOut = window::LayOutBoxText(text, screen);
        std::vector<std::string> lines;
        std::istringstream in(laidOut);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_GE(lines.size(), 4u) << laidOut;
        bool pathWhole = false;
        std::string words;
        for (const std::string& line : lines) {
            size_t characters = 0;
            for (char c : line)
                characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            EXPECT_TRUE(int(characters) * 9 + 140 <= screen || line == path) << line;
            pathWhole = pathWhole || line.find(path) != std::string::npos;
            words += (words.empty() ? "" : " ") + line;
        }
        EXPECT_TRUE(pathWhole) << laidOut;
        // Nothing lost but the breaks: the text's own break stays one.
        std::string flat = text;
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        EXPECT_EQ(words, flat);
        EXPECT_NE(laidOut.find("permitted).\nYour"), std::string::npos) << laidOut;
    }
    EXPECT_NE(window::LayOutBoxText(text, 640).find("\n" + path + "\n"), std::string::npos);
}

} // namespace
