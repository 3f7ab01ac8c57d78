// fuzz-libs: scene
// The binary biped readers: a single animation (".bpp") and the animation archive, each fed the bytes
// as they are, or a valid file of the library's own writer with the bytes applied as patches to it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/vfs.h"
#include "fuzz/fuzz_support.h"
#include "scene/biped_library.h"

namespace {

std::vector<uint8_t> ValidAnimation() {
    bones::BipedAnimation animation;
    animation.name = "walk";
    animation.frameCount = 3;
    animation.duration = 0.1f;
    animation.extentMax = math::Vec2(10.0f, 20.0f);
    for (const char* name : {"Torso", "Head"}) {
        bones::BipedBone bone;
        bone.name = name;
        bone.image = "torso.png";
        bone.height = 12.5f;
        bone.frames.resize(3, bones::BipedFrame{8, 20, -20, 1});
        animation.bones.push_back(bone);
    }
    return bones::BipedLibrary::WriteAnimation(animation);
}

std::vector<uint8_t> ValidPak() {
    std::unique_ptr<bones::BipedLibrary> library = bones::BipedLibrary::MakeEmpty();
    const std::vector<uint8_t> bytes = ValidAnimation();
    for (const char* name : {"anim/walk.bpp", "anim/run.bpp"}) {
        vfs::FileData data;
        data.Assign(bytes.data(), uint32_t(bytes.size()));
        library->LoadAnimationFile(name, data);
    }
    return library->WritePak();
}

// Each patch is three bytes: a 16-bit offset (wrapped to the file) and the byte written there.
void Patch(std::vector<uint8_t>& file, const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 3 <= size && !file.empty(); i += 3) {
        const size_t at = size_t(data[i] | data[i + 1] << 8) % file.size();
        file[at] = data[i + 2];
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 4;
    ++data;
    --size;
    std::vector<uint8_t> file;
    if (mode == 0 || mode == 1)
        file.assign(data, data + size);
    else
        file = mode == 2 ? ValidAnimation() : ValidPak();
    if (mode >= 2)
        Patch(file, data, size);
    std::unique_ptr<bones::BipedLibrary> library = bones::BipedLibrary::MakeEmpty();
    if (mode % 2 == 0) {
        vfs::FileData bytes;
        bytes.Assign(file.data(), uint32_t(file.size()));
        library->LoadAnimationFile("anim/fuzz.bpp", bytes);
    } else {
        library->ReadPak(file.data(), file.size());
    }
    // What was read must write back and read again.
    const std::vector<uint8_t> written = library->WritePak();
    std::unique_ptr<bones::BipedLibrary> again = bones::BipedLibrary::MakeEmpty();
    again->ReadPak(written.data(), written.size());
    return 0;
}
