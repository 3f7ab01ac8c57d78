#pragma once
// Shared by the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unistd.h>

#include "foundation/log.h"

namespace fuzz {

// Failures are expected by the thousand; keep the log off the terminal.
inline void SilenceLog() {
    for (uint32_t& route : util::Log::Instance().routing) {
        route = 0;
    }
    util::Log::Instance().firstHook = [](const char*) {};
}

// A scratch game folder for the process, with its sub-folders, made and entered: the target writes its
// fixture files there, relative to the working folder as the game reads them.
inline std::filesystem::path EnterScratchFolder(const std::string& name,
                                                std::initializer_list<const char*> folders) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    for (const char* folder : folders) {
        std::filesystem::create_directories(root / folder);
    }
    std::filesystem::current_path(root);
    return root;
}

// Lua text that could loop for ever is not worth running: a fuzzer would only find the time-out.
inline bool HasLoops(std::string_view text) {
    for (std::string_view word : {"while", "repeat", "for", "function", "goto"})
        if (text.find(word) != std::string_view::npos)
            return true;
    return false;
}

// The input kept as a Lua data file at path (relative to the scratch folder), for a reader that takes a
// file name; false when it is refused: larger than maxInput, or text that could loop.
inline bool WriteLuaInput(const uint8_t* data, size_t size, const char* path, size_t maxInput) {
    if (size > maxInput)
        return false;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (HasLoops(text))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    return bool(out);
}

// What was read, played for up to `ticks` ticks: `tick` gets the tick's number and says whether to go on.
template <typename Tick> void PlayTicks(int ticks, Tick&& tick) {
    for (int n = 0; n < ticks && tick(n); ++n) {
    }
}

} // namespace fuzz
