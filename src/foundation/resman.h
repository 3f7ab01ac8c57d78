#pragma once
// The resource manager: shared file-backed resources by name, made by creators chosen by the file
// extension; and the developer hot-reload keys.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/keyboard.h"
#include "foundation/named_set.h"
#include "foundation/resource_file.h"

namespace res {

class ResMan {
public:
    using CreateFunction = ResourceFile* (*)();
    struct ResourceCreator {
        CreateFunction create = nullptr;
    };

    static ResMan& Instance();
    // Tests: deletes the instance with its resources; the next Instance makes a fresh one.
    static void ResetForTests();

    ~ResMan();
    ResMan(const ResMan&) = delete;
    ResMan& operator=(const ResMan&) = delete;

    // The last registration of an extension wins.
    void RegisterExtension(CreateFunction create, const std::string& extension);
    // A new loaded resource, added under its name, or null.
    ResourceFile* LoadResource(const std::string& name);
    // Unloads the resource of that name; it stays in the set.
    void UnloadResource(const std::string& name);
    ResourceCreator* FindCreator(const std::string& name);
    // Text after the last '.', case unchanged; the whole name without a '.'.
    static std::string GetExtension(const std::string& name);

    // The loaded resources; users look a name up here before asking for a load.
    num::NamedSet<ResourceFile>& Resources() { return resources; }
    ResourceFile* FindResource(const std::string& name) const { return resources.Find(name); }
    // Unloads every loaded image (the developer reload key).
    void UnloadImages();

private:
    ResMan();

    num::NamedSet<ResourceCreator> creators{true, true};
    num::NamedSet<ResourceFile> resources{true, true};
    // A second load of a loaded name hands the caller a new object that the set cannot hold; the
    // manager keeps it here so that it is neither leaked nor freed under the caller.
    std::vector<std::unique_ptr<ResourceFile>> displaced;
};

// Developer hot reload: Ctrl+Alt+F reloads the fonts, Ctrl+Alt+I unloads every image.
class AutoReload : public input::KeyboardListener {
public:
    using ReloadFunction = void (*)(int argument);
    struct ReloadData {
        int key = 0;
        ReloadFunction function = nullptr;
        int argument = 0;
    };

    static AutoReload& Instance();
    // Tests: removes the listener; the next Instance makes a fresh one.
    static void ResetForTests();

    ~AutoReload() override;
    // Adds a binding unless the key has one.
    void Register(int key, ReloadFunction function, int argument);
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyDown(int key);

    static void ReloadFonts(int argument);
    static void ReloadResources(int argument);

    // The font manager lives above this layer; it installs how every font is reloaded.
    static std::function<void()>& FontReloader();

private:
    AutoReload();
    num::NamedSet<ReloadData> bindings{true, false};
};

} // namespace res
