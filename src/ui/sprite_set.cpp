#include "ui/sprite_set.h"

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "foundation/string_util.h"
#include "ui/ui_manager.h"

namespace ui {

SpriteSet& SpriteSet::Instance() {
    static SpriteSet set;
    return set;
}

bool SpriteSet::Load(const std::string& file, int) {
    const std::string key = util::ToLower(file);
    if (loadedFiles.count(key))
        return true;
    script::StateHolder holder;
    script::LuaObject sprites;
    if (holder.LoadScript(file))
        holder.GetObject(sprites, "Sprites");
    if (!sprites.IsTable()) {
        ELOG(MSG_ERROR) << "Unable to load Sprite set " << file << "!";
        return false;
    }
    // Entries become sprites once the sprite kinds read them; each one still counts as a loaded unit.
    const int count = sprites.GetCount();
    for (int i = 0; i < count; ++i)
        UIManager::Instance().StepLoadingProgress();
    loadedFiles.insert(key);
    return true;
}

bool SpriteSet::LoadPacked(const std::string& file) {
    ELOG(MSG_ERROR) << "Unable to load Sprite set " << file << "!";
    return false;
}

} // namespace ui
