#pragma once
// A fresh data folder under /tmp (or another folder that exists) as XDG_DATA_HOME while the object lives,
// and the save folder the game makes in it; the old setting comes back afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/save_folder.h"

namespace app_test {

class TempData {
public:
    explicit TempData(const std::string& parent = "/tmp") {
        std::string pattern =
            (std::filesystem::is_directory(parent) ? parent : std::string("/tmp")) + "/rms_dataXXXXXX";
        root = mkdtemp(pattern.data());
        const char* old = std::getenv("XDG_DATA_HOME");
        hadOld = old != nullptr;
        oldValue = old ? old : "";
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        folder = app::GetSaveFolder();
    }
    ~TempData() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
        if (hadOld) {
            setenv("XDG_DATA_HOME", oldValue.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }
    TempData(const TempData&) = delete;
    TempData& operator=(const TempData&) = delete;

    std::string root;
    std::string folder;

private:
    bool hadOld = false;
    std::string oldValue;
};

} // namespace app_test
