#pragma once
// A file-backed resource shared by name: it reads its bytes through the virtual file system and lets
// its subclass turn them into the live object.
#include <cstdint>
#include <string>

#include "foundation/vfs.h"

namespace res {

// Base of tracked objects.
class Tracked {
public:
    virtual ~Tracked() = default;
    virtual void Reload() {}
};

class ResourceFile : public Tracked {
public:
    // Load states; 3 and 4 are used by the kinds that build a device object (images).
    enum State : int {
        kStateNew = 0,
        kStateLoading = 1,
        kStateLoaded = 2,
        kStateReady = 3,
        kStateUnloaded = 4,
        kStateFailed = 5,
    };
    // Kinds: images take part in the developer reload of every image.
    static constexpr int kKindImage = 0;
    static constexpr int kKindOther = 2;

    ResourceFile() = default;
    ~ResourceFile() override = default;
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    void Reload() override;
    // Turns the loaded bytes into the live object.
    virtual void Create() {}
    // Releases the live object and the bytes.
    virtual void Unload() {}
    virtual void Load();

    // Fills the names and loads; false when loading failed.
    bool Init(const std::string& fileName);
    // A resource from a memory block; Create is left to the caller.
    void SetMemoryData(const void* data, uint32_t length);

    const std::string& GetName() const { return name; }
    const std::string& GetPath() const { return path; }
    const std::string& GetExtension() const { return extension; }
    uint32_t GetNameHash() const { return nameHash; }
    int GetKind() const { return kind; }
    int GetState() const { return state; }
    vfs::FileData& GetFileData() { return fileData; }

protected:
    std::string name;
    std::string path;
    std::string extension;
    uint32_t nameHash = 0;
    int kind = kKindOther;
    int state = kStateNew;
    vfs::FileData fileData;
};

} // namespace res
