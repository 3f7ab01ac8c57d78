#pragma once
// A room's layout: the waypoints, links, paths and volumes read from "layouts/<name>.lua", and the items
// placed on its waypoints.
#include <memory>
#include <string>

#include "foundation/vec2.h"
#include "scene/game_base.h"

namespace hom {

class HOMRoom;
class HOMItem;
class HOMLayoutEditor;

class HOMLayout : public editor::GameBase {
public:
    // A layout that owns its room (the room-layout editor's) hands the room back to the pool when it goes.
    HOMLayout(HOMRoom* room, bool ownsRoom);
    ~HOMLayout() override;
    HOMLayout(const HOMLayout&) = delete;
    HOMLayout& operator=(const HOMLayout&) = delete;

    // True when the file runs.
    bool Load(const std::string& path) override;
    void RemoveAllPlacements();
    // Forgets an item that is being destroyed.
    void RemoveItem(HOMItem* item);
    void OpenEditor();
    void CloseEditor();
    HOMLayoutEditor* GetEditor() const { return editor.get(); }
    void RenderDebug(const math::Vec2& offset, float zoom);

    const std::string& GetName() const { return name; }
    const std::string& GetPath() const { return path; }
    HOMRoom* GetRoom() const { return room; }
    bool OwnsRoom() const { return ownsRoom; }
    void SetOwnsRoom(bool on) { ownsRoom = on; }

private:
    HOMRoom* room = nullptr;
    bool ownsRoom = false;
    std::string name;
    std::string path;
    std::unique_ptr<HOMLayoutEditor> editor;
};

} // namespace hom
