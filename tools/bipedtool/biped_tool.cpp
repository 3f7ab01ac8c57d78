#include "biped_tool.h"

#include <filesystem>
#include <fstream>

#include "foundation/vfs.h"
#include "scene/biped_library.h"

namespace bipedtool {

namespace {

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // Through a temporary, so that a failed build never leaves half a file the game would read.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            error = "unable to write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "unable to write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

bool Build(const std::vector<std::string>& scripts, const std::string& outputFolder, std::string& error) {
    std::unique_ptr<bones::BipedLibrary> library = bones::BipedLibrary::MakeEmpty();
    for (const std::string& script : scripts) {
        const std::string name = vfs::GetBaseName(script);
        if (library->Find(name)) {
            error = script + ": an animation named " + name + " is already read";
            return false;
        }
        library->LoadLuaAnimation(script);
        if (!library->Find(name)) {
            error = script + ": no animation (the file does not run or has no AnimationData table)";
            return false;
        }
    }
    std::error_code ec;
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
