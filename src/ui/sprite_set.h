#pragma once
// The single registry of named sprite entries read from sprite-set files ("sprites.lua", table Sprites)
// or from one packed file holding every entry.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "foundation/vec2.h"

class Image;

namespace ui {

// One named entry: an image (or a strip of frames in one image) and its texture rectangle.
class SpriteInstance {
public:
    // Flag bits.
    static constexpr uint32_t kForce = 0x1;
    static constexpr uint32_t kFlipU = 0x2;
    static constexpr uint32_t kFlipV = 0x4;
    static constexpr uint32_t kVertical = 0x8;
    static constexpr uint32_t kFailed = 0x10;
    static constexpr uint32_t kLocalized = 0x20;

    // The entry record of the packed file.
    static constexpr size_t kRecordSize = 172;
    static constexpr size_t kTextSize = 64;

    SpriteInstance();
    ~SpriteInstance();
    SpriteInstance(const SpriteInstance&) = delete;
    SpriteInstance& operator=(const SpriteInstance&) = delete;

    // A name longer than 63 characters keeps its last 63.
    static std::string CutText(const std::string& text);
    // Fills the entry from one packed record (image none, failed bit clear); frame count and rate of 0
    // become 1 so that the frame arithmetic stays defined.
    void ReadRecord(const uint8_t* record);

    // Loads the image if the entry has none and has not failed before; true.
    bool LoadImage();
    // One user's animation clock; false exactly on the update in which a run ends.
    bool Advance(int& cycles, float& time, float dt, bool loop) const;
    // How long one run of the frames lasts (infinite at a frame rate of 0).
    float Duration() const {
        return frameRate != 0 ? float(frameCount) / float(frameRate) : std::numeric_limits<float>::infinity();
    }
    void GetFrameSize(math::Vec2& out) const;
    void GetFrameUV(float time, math::Vec2& uv1, math::Vec2& uv2) const;
    // A localized entry forgets its image and may load again (in the new language).
    void DropLocalizedImage();
    // Forgets the image; the next use loads it again. The image itself is kept alive by the set until
    // the set is cleared, so that nothing that still refers to it sees freed memory.
    void ForgetImage();

    Image* GetImage() const { return image.get(); }
    bool Has(uint32_t bit) const { return (flags & bit) != 0; }

    std::string name;
    std::string imageFile;
    std::unique_ptr<Image> image;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    int32_t frameCount = 1;
    int32_t frameRate = 10;
    int32_t clipX = 0;
    int32_t clipY = 0;
    uint32_t flags = 0;
    int32_t sourceFile = -1;
};

class SpriteSet {
public:
    // The packed file's header: "HTP$" read as a little-endian u32, version 1.
    static constexpr uint32_t kPackedMagic = 0x24505448;
    static constexpr uint32_t kPackedVersion = 1;

    static SpriteSet& Instance();
    // Tests: empties the registry, the remembered files and the packed entries; deferred loading off.
    static void ResetForTests();

    SpriteSet();
    ~SpriteSet();
    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;

    // Reads a sprite-set Lua file into the registry; entries already present stay.
    void Load(const std::string& file, bool remember);
    // Replaces the whole registry with the entries of a packed file on disk.
    bool LoadPacked(const std::string& file);
    // The same over bytes in memory (the reader behind LoadPacked).
    bool LoadPackedFromMemory(const uint8_t* bytes, size_t size, const std::string& file);

    SpriteInstance* Find(const std::string& name);
    SpriteInstance* GetAt(int index) const { return registry.GetAt(index); }
    int GetCount() const { return registry.Count(); }
    void Clear();

    SpriteInstance* AddSprite(const std::string& name, const std::string& imageFile, int spriteC,
                              int frameTime, bool flipU, bool flipV, int clipX, int clipY, bool force,
                              int sourceFile, bool localized);

    // Keeps an image that an entry let go of until the set is cleared.
    void Retire(std::unique_ptr<Image> image);

    const std::vector<std::string>& GetRememberedFiles() const { return rememberedFiles; }

    bool deferredLoading = false;

private:
    num::NamedSet<SpriteInstance> registry{false, true};
    // Entries read from Lua files; the registry owns them while this is set.
    bool ownsEntries = true;
    std::vector<std::unique_ptr<SpriteInstance>> luaEntries;
    std::vector<std::unique_ptr<SpriteInstance>> packedEntries;
    std::vector<std::string> rememberedFiles;
    std::vector<std::unique_ptr<Image>> retired;
};

// Load(file, true) on the single registry.
void LoadSpriteSetFile(const std::string& file);

} // namespace ui
