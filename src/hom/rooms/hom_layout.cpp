#include "hom/rooms/hom_layout.h"

#include "editor/hom_layout_editor.h"
#include "foundation/state_cache.h"
#include "foundation/vfs.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"

namespace hom {

HOMLayout::HOMLayout(HOMRoom* layoutRoom, bool owns) : room(layoutRoom), ownsRoom(owns) {}

HOMLayout::~HOMLayout() {
    CloseEditor();
    if (ownsRoom && room)
        HOMRoomPool::Instance().Free(room);
}

bool HOMLayout::Load(const std::string& file) {
    path = file;
    name = vfs::StripExtension(vfs::GetFileName(file));
    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState(file, false);
    if (!state)
        return false;
    cache.ReleaseState(state);
    return true;
}

void HOMLayout::RemoveAllPlacements() {}

void HOMLayout::RemoveItem(HOMItem*) {}

void HOMLayout::OpenEditor() {
    if (!editor) {
        editor = std::make_unique<HOMLayoutEditor>(this);
        editor->Start();
    }
}

void HOMLayout::CloseEditor() {
    if (!editor)
        return;
    editor->Stop();
    editor.reset();
}

void HOMLayout::RenderDebug(const math::Vec2& offset, float zoom) {
    if (editor)
        editor->Render(offset, zoom);
}

} // namespace hom
