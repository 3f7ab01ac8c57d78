#pragma once
// The one way a file is replaced on disk: its bytes go to a temporary file made new beside it, which is
// synced and renamed over the file only once whole. Nothing here opens what might block (a pipe) or
// writes through a link at a temporary name; what stands at a path is looked at first, and anything
// but a leftover temporary file is left as it is.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace os {

// What stands at the path itself, links not followed: nothing, a regular file, or anything else (a
// folder, a pipe, a device, a symbolic link, live or dangling).
enum class EntryKind { kMissing, kFile, kOther };
EntryKind InspectEntry(const std::string& path);

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

// A new file for writing: refused (EEXIST) when anything stands at the path, a link or a pipe included;
// never waits. The descriptor, or -1 with errno set.
int CreateNewFile(const std::string& path);
// Writes every byte, going on after interruptions; false with errno set.
bool WriteAll(int fd, const void* data, size_t size);
// Syncs the folder's entries, so that a rename in it lasts; false with errno set.
bool SyncFolder(const std::string& folder);
// Moves the entry at from (whatever it is) to to, never replacing anything there; false with errno set.
bool MoveAside(const std::string& from, const std::string& to);

// Where a file is written before it replaces another: the first of name, name1, ... name99 where nothing
// stands or a regular file does (a temporary file a killed writer left, which is removed). Every other
// entry is left as it is, and its path added to passed. The steps are the caller's, so that a test can
// break them.
struct TemporarySteps {
    std::function<EntryKind(const std::string&)> inspect = InspectEntry;
    std::function<bool(const std::string&)> remove;
};
std::string FreeTemporaryName(const std::string& name, std::vector<std::string>& passed,
                              const TemporarySteps& steps = TemporarySteps());

// One replacement in progress: Begin makes the temporary file, the caller writes to Descriptor (or hands
// it to a stream, which then closes it), and Finish renames the synced and closed file over the target;
// Discard removes the temporary file, which is always one this object made.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // target: the file to replace; temporary: the name its bytes go to first (a free one beside it is
    // taken when something stands there).
    bool Begin(const std::string& target, const std::string& temporary);
    int Descriptor() const { return fd; }
    // The caller's stream closes the descriptor from now on.
    int Release();
    // Syncs and closes the descriptor when still held, renames the file over the target and syncs the
    // folder. On failure the temporary file is removed and the target is as it was.
    bool Finish();
    void Discard();

    const std::string& GetTarget() const { return target; }
    const std::string& GetTemporary() const { return temporary; }
    // Entries at temporary names that were left as they are.
    const std::vector<std::string>& GetPassed() const { return passed; }
    // The system's reason for the first failure, 0 when none.
    int GetError() const { return error; }
    // Finish put the file in place (though its folder may not have synced).
    bool IsRenamed() const { return renamed; }

private:
    bool Fail();

    int fd = -1;
    bool made = false;
    bool renamed = false;
    int error = 0;
    std::string target;
    std::string temporary;
    std::vector<std::string> passed;
};

} // namespace os
