#pragma once
// Shared by the file, log and archive tests: a scratch folder and a capture of log entries.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/log.h"
#include "support/file_bytes.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed again with the object.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "corvane_";
        if (info != nullptr) {
            name += std::string(info->test_suite_name()) + "_" + info->name();
        }
        for (char& c : name) {
            // Lower case, so that paths below it pass the file system's case check.
            c = c == '/' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        root = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~ScratchDir() {
        std::error_code code;
        std::filesystem::remove_all(root, code);
    }
    std::string Path(const std::string& relative = "") const {
        return relative.empty() ? root.string() : (root / relative).string();
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadAll(const std::string& path) {
        return testsupport::FileBytes(path);
    }

private:
    std::filesystem::path root;
};

// Collects every text the log hands to its first hook. Only one capture may live at a time.
class LogCapture {
public:
    LogCapture() {
        util::Log::ResetForTests();
        Texts().clear();
        util::Log::Instance().firstHook = &LogCapture::Hook;
        // Keep test output readable; the hook still sees every entry.
        for (uint32_t& route : util::Log::Instance().routing) {
            route &= ~uint32_t(util::LOG_ROUTE_DEBUGGER);
        }
    }
    ~LogCapture() { util::Log::ResetForTests(); }

    const std::vector<std::string>& Entries() const { return Texts(); }
    std::string All() const {
        std::string all;
        for (const auto& text : Texts()) {
            all += text;
        }
        return all;
    }
    bool Contains(const std::string& piece) const { return All().find(piece) != std::string::npos; }
    int Count(const std::string& piece) const {
        int count = 0;
        for (const auto& text : Texts()) {
            count += text.find(piece) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    void Clear() { Texts().clear(); }

private:
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    static void Hook(const char* text) { Texts().push_back(text); }
};

} // namespace testsupport
