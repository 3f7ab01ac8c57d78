#pragma once
// The single library of biped animations, filled once from the animation archive "anim/mega.pak" or by
// scanning the animation folders for binary (".bpp") and Lua (".sbp") animations. Also the writer of
// both binary forms, which the animation tool uses.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "scene/biped_animation.h"

namespace vfs {
class FileData;
}
namespace script {
class LuaObject;
}

namespace bones {

class BipedLibrary : public num::NamedSet<BipedAnimation> {
public:
    static constexpr const char* kPakPath = "anim/mega.pak";
    static constexpr uint32_t kPakVersion = 2;
    static constexpr uint32_t kAnimationVersion = 7;
    static constexpr size_t kHeaderSize = 36;
    static constexpr size_t kBoneRecordSize = 136;
    static constexpr size_t kFrameSize = 8;
    static constexpr size_t kTextField = 64;

    // Made and filled on the first call (normally on the loading worker).
    static BipedLibrary& Instance();
    // Tests: drops the library; the next Instance fills a new one.
    static void ResetForTests();
    // A library that fills nothing by itself (the tool and the tests).
    static std::unique_ptr<BipedLibrary> MakeEmpty();

    ~BipedLibrary() override;

    bool LoadPak(const std::string& path);
    // The archive reader over bytes already in memory (what LoadPak does once the file is read).
    bool ReadPak(const uint8_t* bytes, size_t size);
    void SavePak(const std::string& path) const;
    void LoadFolders();
    void LoadAnimationFile(const std::string& path, vfs::FileData& data);
    void LoadLuaAnimation(const std::string& path);
    // Reads the AnimationData table of an already run script as the animation of that path.
    void ReadLuaAnimation(const std::string& path, const script::LuaObject& table);

    // The binary form of one animation (header, bone records, each bone's own frames).
    static std::vector<uint8_t> WriteAnimation(const BipedAnimation& animation);
    // The archive form of the whole library; empty for an empty library.
    std::vector<uint8_t> WritePak() const;
    // A text as a 64-byte field keeps it: whole below 64 characters, else the 63 that begin 65
    // characters before its end (never before its start).
    static std::string CutText(const std::string& text);
    // About how many loading-bar steps the first Instance will take.
    static int CountLoadingSteps();

private:
    BipedLibrary();
    void Fill();
};

} // namespace bones
