/*
 * Loads Lua animation scripts into one library held in memory, then writes each animation to its
 * own file and the whole library to a single archive. All scripts are read before the output
 * folder is touched, so a script that fails to load leaves no output behind.
 */
#include "biped_tool.h"

#include <filesystem>

#include "foundation/file_io.h"
#include "foundation/vfs.h"
#include "scene/biped_library.h"

namespace bipedtool {

namespace {

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // A failed build never leaves half a file the game would read.
    if (!util::FileIO::WriteWhole(path.string(), bytes.data(), uint32_t(bytes.size()))) {
        error = "unable to write " + path.string();
        return false;
    }
    return true;
}

} // namespace

bool Build(const std::vector<std::string>& scripts, const std::string& outputFolder, std::string& error) {
    std::unique_ptr<bones::BipedLibrary> library = bones::BipedLibrary::MakeEmpty();
    for (const std::string& script : scripts) {
        const std::string name = vfs::GetBaseName(script);
        // Checked before loading, when a hit can only come from an earlier script in the list.
        if (library->Find(name)) {
            error = script + ": an animation named " + name + " is already read";
            return false;
        }
        library->LoadLuaAnimation(script);
        // Looking the name up again is how a failed load is noticed here.
        if (!library->Find(name)) {
            error = script + ": no animation (the file does not run or has no AnimationData table)";
            return false;
        }
    }
    std::error_code ec;
    // With an error code this call does not throw; the writes below report their own failures by
    // path.
    std::filesystem::create_directories(outputFolder, ec);
    const std::filesystem::path folder(outputFolder);
    for (const auto& entry : *library) {
        const bones::BipedAnimation& animation = *entry.second;
        if (!WriteBytes(folder / (animation.name + ".bpp"), bones::BipedLibrary::WriteAnimation(animation),
                        error))
            return false;
    }
    return WriteBytes(folder / "mega.pak", library->WritePak(), error);
}

} // namespace bipedtool
