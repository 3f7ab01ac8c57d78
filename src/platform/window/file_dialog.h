#pragma once
// Modal open and save dialogs for the editors, shown by the desktop's zenity program. The program is
// started with an argument list, never through a shell, so titles, folders and filters are only ever
// arguments. Without zenity or without a display the dialog is unavailable.
#include <string>
#include <utility>
#include <vector>

namespace window {

struct FileDialogRequest {
    bool save = false;
    std::string title;
    // Where the dialog starts, from the current folder when relative; "" for the current folder.
    std::string folder;
    // The dialog's size in pixels; 0 leaves it to the program.
    int width = 0;
    int height = 0;
    // {description, patterns separated by ';'} in the order shown.
    std::vector<std::pair<std::string, std::string>> filters;
};

enum class FileDialogStatus { Chosen, Cancelled, Unavailable };

// The arguments after the program name. The folder is given whole: zenity opens a relative one in the
// current folder itself.
std::vector<std::string> ZenityArguments(const FileDialogRequest& request);

// Runs the dialog; path gets the choice (no trailing line feed) or "". A request to end the program
// (SIGTERM, SIGINT) while it is open closes it as cancelled.
FileDialogStatus RunFileDialog(const FileDialogRequest& request, std::string& path);

// Tests: the program to run instead of "zenity" ("" restores it).
void SetFileDialogProgram(const std::string& program);

} // namespace window
