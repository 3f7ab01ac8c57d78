/*
 * Writes new content under a temporary name and renames it over the target, so the target's name
 * leads to the old file or the complete new one. FileReplacement sets the order: Begin picks a
 * name and creates the file, the caller writes, and Finish syncs, closes, renames and syncs the
 * folder. Failures travel in errno, which Fail must read before another call changes it. Discard
 * clears up after a failed Finish, before a new Begin and on destruction.
 */
#include "platform/os/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

EntryKind InspectEntry(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        // Other errors, such as a folder that may not be searched, give kOther, so a path that
        // could not be inspected is not mistaken for a free one.
        return errno == ENOENT || errno == ENOTDIR ? EntryKind::kMissing : EntryKind::kOther;
    }
    return S_ISREG(info.st_mode) ? EntryKind::kFile : EntryKind::kOther;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // For "/a" the slash is at 0 and the substring would be empty, so the root is named outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

int CreateNewFile(const std::string& path) {
    // O_EXCL joins the check and the creation in one step: an entry that appears after
    // FreeTemporaryName looked is refused, not opened.
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for the caller to report.
            if (written == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // EINVAL means the file system cannot sync a folder, which is not counted as a failure.
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    // close may change errno, so the value from fsync is carried across it.
    const int error = errno;
    close(fd);
    errno = error;
    return synced;
}

bool MoveAside(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // File systems that cannot refuse to replace: the name was found free a moment ago.
    if ((errno == EINVAL || errno == ENOSYS) && InspectEntry(to) == EntryKind::kMissing) {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }
    return false;
}

std::string FreeTemporaryName(const std::string& name, std::vector<std::string>& passed,
                              const TemporarySteps& steps) {
    const auto remove =
        steps.remove ? steps.remove : [](const std::string& path) { return unlink(path.c_str()) == 0; };
    // A few names beside it; past them the first one is taken, and its creation names what is there.
    for (int i = 0; i < 100; ++i) {
        const std::string candidate = i == 0 ? name : name + std::to_string(i);
        const EntryKind entry = steps.inspect(candidate);
        // Removal is tried only on a regular file; if it fails, the name is passed over like any
        // other entry.
        if (entry == EntryKind::kMissing || (entry == EntryKind::kFile && remove(candidate))) {
            return candidate;
        }
        // Not the writer's to take away: a folder, a pipe, a link, a file that refuses to go.
        passed.push_back(candidate);
    }
    return name;
}

// FileReplacement

FileReplacement::~FileReplacement() {
    Discard();
}

bool FileReplacement::Fail() {
    // The first reason is kept, so a failing close after a failed fsync does not hide it.
    if (error == 0) {
        error = errno;
    }
    return false;
}

bool FileReplacement::Begin(const std::string& targetPath, const std::string& temporaryName) {
    Discard();
    error = 0;
    renamed = false;
    passed.clear();
    target = targetPath;
    temporary = FreeTemporaryName(temporaryName, passed);
    fd = CreateNewFile(temporary);
    if (fd < 0) {
        return Fail();
    }
    // Set only once the creation succeeded, so Discard cannot unlink an entry this object did not
    // make.
    made = true;
    return true;
}

int FileReplacement::Release() {
    const int released = fd;
    // Forgetting the descriptor keeps Finish and Discard from closing it a second time.
    fd = -1;
    return released;
}

bool FileReplacement::Finish() {
    if (!made) {
        errno = EBADF;
        return Fail();
    }
    bool ok = true;
    if (fd >= 0) {
        // The data is synced before the rename, so that a crash does not leave the target's name
        // on unwritten content. The close runs even when the sync failed.
        ok = fsync(fd) == 0 || Fail();
        const int closing = Release();
        ok = (close(closing) == 0 || Fail()) && ok;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = Fail();
    }
    if (!ok) {
        Discard();
        return false;
    }
    // The temporary name is gone now, and a later Discard must not unlink whatever takes it. If
    // the folder sync below fails, the result is false although IsRenamed is true.
    made = false;
    renamed = true;
    return SyncFolder(FolderOf(target)) || Fail();
}

void FileReplacement::Discard() {
    if (fd >= 0) {
        close(Release());
    }
    // Only the file this object made: whatever else stood at a temporary name was passed over.
    if (made) {
        unlink(temporary.c_str());
        made = false;
    }
}

} // namespace os
