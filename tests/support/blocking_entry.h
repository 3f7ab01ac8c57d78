#pragma once
// Things a user can leave at a path a writer uses (a folder, a pipe, links, a file that will not go), made
// and named alike for every table of them, and the wait that frees a writer caught on a pipe.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

enum class Entry { kFolder, kPipe, kLink, kDanglingLink, kReadOnly, kImmutable };

inline const char* EntryName(Entry entry) {
    switch (entry) {
    case Entry::kFolder:
        return "Folder";
    case Entry::kPipe:
        return "Pipe";
    case Entry::kLink:
        return "Link";
    case Entry::kDanglingLink:
        return "DanglingLink";
    case Entry::kReadOnly:
        return "ReadOnly";
    case Entry::kImmutable:
        return "Immutable";
    }
    return "";
}

// chattr +i and -i; false where the file system or the user may not.
inline bool SetImmutable(const std::string& path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

// Puts the entry at path, holding `owned` where it holds anything: a folder's "mine.txt", the file a link
// leads to (root/elsewhere.txt; a dangling one names root/nowhere.txt), a read-only or immutable file (an
// immutable one keeps a file already there). An immutable path goes to *immutable, to be freed after.
// False where the file system cannot make the entry.
inline bool MakeEntry(Entry entry, const std::string& path, const std::string& root, const std::string& owned,
                      std::string* immutable) {
    namespace fs = std::filesystem;
    switch (entry) {
    case Entry::kFolder:
        fs::create_directory(path);
        std::ofstream(path + "/mine.txt") << owned;
        return true;
    case Entry::kPipe:
        return mkfifo(path.c_str(), 0600) == 0;
    case Entry::kLink:
        std::ofstream(root + "/elsewhere.txt") << owned;
        fs::create_symlink(root + "/elsewhere.txt", path);
        return true;
    case Entry::kDanglingLink:
        fs::create_symlink(root + "/nowhere.txt", path);
        return true;
    case Entry::kReadOnly:
        std::ofstream(path) << owned;
        return chmod(path.c_str(), 0444) == 0;
    case Entry::kImmutable:
        if (!fs::exists(path)) {
            std::ofstream(path) << owned;
        }
        if (!SetImmutable(path, true)) {
            return false;
        }
        *immutable = path;
        return true;
    }
    return false;
}

// The writes' result. A write still waiting after 30 s is on the pipe at `at`: the row fails and a reader
// lets the write go, so one row never holds up the rest.
template <class Result> Result WaitDrainingPipe(std::future<Result>& writing, const std::string& at) {
    if (writing.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the save waits on the pipe at " << at;
        const int reader = open(at.c_str(), O_RDONLY | O_NONBLOCK);
        char buffer[65536];
        while (writing.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            while (reader >= 0 && read(reader, buffer, sizeof buffer) > 0) {
            }
        }
        close(reader);
    }
    return writing.get();
}

} // namespace testsupport
