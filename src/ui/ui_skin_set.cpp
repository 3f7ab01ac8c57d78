#include "ui/ui_skin_set.h"

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"

namespace ui {

UISkinSet& UISkinSet::Instance() {
    static UISkinSet set;
    return set;
}

bool UISkinSet::Load(const std::string& file) {
    script::StateHolder holder;
    script::LuaObject skin;
    if (holder.LoadScript(file))
        holder.GetObject(skin, "Skin");
    if (!skin.IsTable()) {
        ELOG(MSG_ERROR) << "Unable to load UI theme " << file;
        return false;
    }
    return true;
}

} // namespace ui
