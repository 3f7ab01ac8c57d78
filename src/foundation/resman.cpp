/*
 * Creates resources by file extension and unloads them on request, and ties reload actions to key
 * presses. LoadResource finds the creator registered for the extension, makes the object, lets it
 * initialise itself and keeps it, so creators must be registered before the first load. AutoReload
 * calls the function bound to a key while Ctrl and Alt are held; its image action goes back
 * through ResMan.
 */
#include "foundation/resman.h"

#include "foundation/input_host.h"
#include "foundation/log.h"

namespace res {

namespace {
std::unique_ptr<ResMan>& ResManSlot() {
    static std::unique_ptr<ResMan> instance;
    return instance;
}
std::unique_ptr<AutoReload>& AutoReloadSlot() {
    static std::unique_ptr<AutoReload> instance;
    return instance;
}
} // namespace

ResMan& ResMan::Instance() {
    auto& slot = ResManSlot();
    if (!slot)
        slot.reset(new ResMan());
    return *slot;
}

void ResMan::ResetForTests() {
    ResManSlot().reset();
}

ResMan::ResMan() = default;

ResMan::~ResMan() {
    // Resources go before their creators.
    resources.Clear();
    displaced.clear();
    creators.Clear();
}

void ResMan::RegisterExtension(CreateFunction create, const std::string& extension) {
    if (ResourceCreator* existing = creators.Find(extension)) {
        ELOG(MSG_WARNING) << "Double register extension " << extension << " in resource manager";
        // The latest registration wins; resources already made are not touched.
        existing->create = create;
        return;
    }
    auto record = std::make_unique<ResourceCreator>();
    record->create = create;
    creators.Add(extension, record);
    ELOG(MSG_INIT) << "Register extension " << extension << " in resource manager";
}

ResMan::ResourceCreator* ResMan::FindCreator(const std::string& name) {
    return creators.Find(GetExtension(name));
}

std::string ResMan::GetExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    // A name without a dot counts as its own extension, and "a.b.png" gives "png".
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

ResourceFile* ResMan::LoadResource(const std::string& name) {
    ResourceCreator* creator = name.empty() ? nullptr : FindCreator(name);
    if (!creator || !creator->create) {
        ELOG(MSG_ERROR) << "Unable to find loader function for resource " << name;
        return nullptr;
    }
    // No earlier resource of the name is looked up, so each call makes a new object. Until it is
    // stored, the local pointer deletes it on every failing return.
    std::unique_ptr<ResourceFile> resource(creator->create());
    if (!resource) {
        ELOG(MSG_ERROR) << "Unable to find create resource " << name;
        return nullptr;
    }
    if (!resource->Init(name)) {
        ELOG(MSG_ERROR) << "Error loading resource " << name;
        return nullptr;
    }
    // Taken before Add, which empties the owning pointer on success. When the name is taken,
    // displaced keeps the object alive, so the returned pointer holds either way.
    ResourceFile* made = resource.get();
    if (!resources.Add(name, resource))
        displaced.push_back(std::move(resource)); // the first of the name stays in the set
    return made;
}

void ResMan::UnloadResource(const std::string& name) {
    // The object stays in the set after unloading, so pointers to it remain valid.
    if (ResourceFile* resource = resources.Find(name))
        resource->Unload();
}

void ResMan::UnloadImages() {
    resources.ForEach([](ResourceFile* resource) {
        if (resource && resource->GetKind() == ResourceFile::kKindImage)
            resource->Unload();
    });
}

// ---------------------------------------------------------------------------------------------

AutoReload& AutoReload::Instance() {
    auto& slot = AutoReloadSlot();
    if (!slot)
        slot.reset(new AutoReload());
    return *slot;
}

void AutoReload::ResetForTests() {
    AutoReloadSlot().reset();
    // The font callback is a static outside the AutoReload object, so dropping that object does
    // not clear it.
    FontReloader() = nullptr;
}

AutoReload::AutoReload() {
    Register('F', &AutoReload::ReloadFonts, 0);
    Register('I', &AutoReload::ReloadResources, 0);
}

AutoReload::~AutoReload() = default;

void AutoReload::Register(int key, ReloadFunction function, int argument) {
    // The first binding of a key stays. Testing before the allocation also means no record is made
    // that the set would refuse.
    if (bindings.FindHashed(uint32_t(key)))
        return;
    auto data = new ReloadData{key, function, argument};
    bindings.AddHashed(uint32_t(key), data);
}

void AutoReload::OnKeyDown(const input::KeyState& key) {
    OnKeyDown(key.code);
}

void AutoReload::OnKeyDown(int key) {
    if (!input::IsAltDown() || !input::IsCtrlDown())
        return;
    ReloadData* data = bindings.FindHashed(uint32_t(key));
    if (data && data->function)
        data->function(data->argument);
}

// Returns a reference so that the callback can be assigned from outside; until then it is empty
// and ReloadFonts does nothing.
std::function<void()>& AutoReload::FontReloader() {
    static std::function<void()> reloader;
    return reloader;
}

void AutoReload::ReloadFonts(int /*argument*/) {
    if (FontReloader())
        FontReloader()();
}

void AutoReload::ReloadResources(int /*argument*/) {
    ResMan::Instance().UnloadImages();
}

} // namespace res
