#pragma once
// Room changes played by the transitions table: a crossfade from a picture of the old room, a pan that
// slides the old room out and the new one in (with an optional picture between them), or a sweep that
// wipes the old room away behind a soft edge. The out-half ends at once (0.1 s for the crossfade); its
// deletion tells the in-half to capture the old room before the room changes.
#include <memory>
#include <string>

#include "foundation/mouse.h"
#include "foundation/named_set.h"
#include "foundation/vec2.h"
#include "gameflow/transition.h"
#include "ui/ui_sprite.h"

struct TransitionInfo;
class HOMGameState;
class ImageCache;

namespace hom {

class GameTransitionRoom : public gameflow::GameTransition, public input::MouseListener {
public:
    GameTransitionRoom(const TransitionInfo* record, const std::string& roomName, HOMGameState* ownerState);
    ~GameTransitionRoom() override;

    // The state's under-UI pass, after the scene.
    virtual void RenderUnderUI() {}
    virtual bool KeepsRoomRunning() const { return true; }
    virtual bool ShowsScene() const { return true; }
    float GetSpeedUp() const;
    // The out-half was deleted: the old room is still loaded.
    virtual void OnFromCompleted();

    // One click speeds the transition up once.
    void OnRelease(const input::MouseButton& button, const math::Vec2& pos) override;

    HOMGameState* ownerState = nullptr;
    std::string roomName;
    GameTransitionRoom* fromPartner = nullptr;
    GameTransitionRoom* toPartner = nullptr;
    const TransitionInfo* record = nullptr;

protected:
    void ForgetFromPartner();
};

class GameTransitionCrossfade : public GameTransitionRoom {
public:
    static constexpr float kOutTime = 0.1f;
    static constexpr float kInTime = 3.0f;
    static constexpr int kTargetSize = 1024;

    GameTransitionCrossfade(const TransitionInfo* record, const std::string& roomName,
                            HOMGameState* ownerState);
    ~GameTransitionCrossfade() override;

    void RenderUnderUI() override;
    bool KeepsRoomRunning() const override { return false; }
    void OnFromCompleted() override;

    ImageCache* target = nullptr;
    std::unique_ptr<ui::UISprite> picture;
    bool captured = false;
};

class GameTransitionPan : public GameTransitionRoom {
public:
    GameTransitionPan(const TransitionInfo* record, const std::string& roomName, HOMGameState* ownerState,
                      const math::Vec2& toOffset);
    ~GameTransitionPan() override;

    // Where the old room, the picture and the new room lie now (top-left corners, screen fractions).
    struct Places {
        math::Vec2 oldRoom;
        math::Vec2 picture;
        math::Vec2 newRoom;
    };

    bool Update(float dt) override;
    void RenderUnderUI() override;
    bool ShowsScene() const override { return false; }
    void OnFromCompleted() override;
    Places GetPlaces() const;

    math::Vec2 fromOffset{0.0f, 0.0f};
    math::Vec2 toOffset{0.0f, 0.0f};
    ImageCache* oldRoom = nullptr;
    ImageCache* newRoom = nullptr;
    math::Vec2 gap{0.0f, 0.0f};
    ui::UISprite picture;
};

class GameTransitionSweep : public GameTransitionRoom {
public:
    GameTransitionSweep(const TransitionInfo* record, const std::string& roomName, HOMGameState* ownerState,
                        bool leftward);
    ~GameTransitionSweep() override;

    bool Update(float dt) override;
    void RenderUnderUI() override;
    void OnFromCompleted() override;

    ImageCache* target = nullptr;
    bool leftward = false;
};

// The smallest power of two (2 to 2^31) at or above the size; 0 when there is none.
int RoomTargetSide(unsigned size);
// Draws the state's room into the target (cleared to opaque black first) with the room's capture flag on.
void CaptureRoom(HOMGameState* state, ImageCache* target);

class HOMRoomTransitionFactory {
public:
    using Creator = GameTransitionRoom* (*)(const TransitionInfo* record, const std::string& roomName,
                                            HOMGameState* ownerState);
    struct Kind {
        std::string name;
        Creator create = nullptr;
    };

    static HOMRoomTransitionFactory& Instance();

    // True when the record names a kind: the out- and in-halves are written, linked to each other.
    bool Create(const TransitionInfo* record, const std::string& fromRoom, const std::string& toRoom,
                HOMGameState* ownerState, gameflow::GameTransition*& outTransition,
                gameflow::GameTransition*& inTransition);

    num::NamedSet<Kind> kinds{true, true};

private:
    HOMRoomTransitionFactory();
};

} // namespace hom
