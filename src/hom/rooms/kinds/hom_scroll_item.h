#pragma once
// Scrolling layer items ("scroll"): a rectangle filled with an endlessly repeating picture that slides at
// a constant speed (clouds, a river, a conveyor), from a record of "infos/scroll.lua". Scripts start,
// stop and rewind it; a layer with a duration stops by itself, running its timed and end actions.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "hom/rooms/hom_item.h"
#include "ui/ui_sprite.h"

struct ScrollLayerInfo;

namespace hom {

class HOMScrollLayer {
public:
    struct Event {
        float time = 0.0f;
        std::string actions;
        bool fired = false;
    };

    explicit HOMScrollLayer(HOMRoom* room);
    virtual ~HOMScrollLayer();
    HOMScrollLayer(const HOMScrollLayer&) = delete;
    HOMScrollLayer& operator=(const HOMScrollLayer&) = delete;

    virtual void Render(const math::Vec2& pos, const math::Vec2& offset, float zoom);
    virtual void RenderFront(const math::Vec2& /*pos*/, const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual bool HitTest(const math::Vec2& /*point*/) { return false; }
    virtual void Update(float dt);

    // False for a name not in the table or a record whose picture cannot be set up.
    bool Setup(const std::string& name);
    // Rewinds the timer, the timed actions and the grid; running is left as it is.
    void Restart();
    void Start() { running = true; }
    // Stops and runs the end actions.
    void Finish();
    // The grid moves with the rectangle.
    void SetOrigin(const math::Vec2& point);

    const ScrollLayerInfo* GetInfo() const { return info; }
    const std::vector<Event>& GetEvents() const { return events; }
    bool IsRunning() const { return running; }
    // One tile's size (the picture's natural size).
    math::Vec2 GetTileSize() const;

    math::Vec2 gridStart;
    math::Vec2 origin;
    math::Vec2 size{1.0f, 1.0f};
    float scale = 1.0f;

private:
    const ScrollLayerInfo* info = nullptr;
    HOMRoom* room = nullptr;
    ui::UISprite picture;
    math::Counter runTimer;
    bool running = false;
    std::vector<Event> events;
};

class HOMScrollItem : public HOMItem {
public:
    explicit HOMScrollItem(HOMRoom* room);
    ~HOMScrollItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    // The layer alone moves: the item's state machine and hints do not run.
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    void RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2& point) override;
    void SetImage(const std::string& imageName) override;
    std::string GetKindName() const override { return "scroll"; }
    void* GetKindData() override { return layer.get(); }

    HOMScrollLayer* GetLayer() const { return layer.get(); }

private:
    std::unique_ptr<HOMScrollLayer> layer;
};

} // namespace hom
