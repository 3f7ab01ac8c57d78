#pragma once
// A scripted scene played inside a room by its holder (the cut-scene room item): actors, each with a list
// of frames run one after another. A frame may wait (time, another frame's event, the actor's
// animation), then places the actor, starts an animation and a sound, moves the actor in a straight line,
// and when it ends fires an event, hands a custom action to the holder and may take the actor away.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/named_set.h"
#include "foundation/vec2.h"

struct lua_State;

namespace script {
class LuaObject;
}

namespace cutscene {

class Actor;
class Cutscene;
struct ActorTrack;

// Called for a frame's custom action: the action list, its target, the track whose frame ended and the
// holder's user value.
using CustomActionHandler = void (*)(const std::string& action, const std::string& target, ActorTrack* track,
                                     void* user);

// A point of a frame in the file: a waypoint index or pixels; every field -1 when the file gives none.
struct FramePosition {
    int waypoint = -1;
    int x = -1;
    int y = -1;

    bool IsGiven() const { return waypoint >= 0 || x > 0 || y > 0; }
};

struct ActorFrame {
    enum State { kWaiting = 0, kRunning = 1, kDone = 2, kEnded = 3 };

    int state = kWaiting;
    float DelayTime = -1.0f;
    std::string DelayEvent;
    bool DelayAnimation = false;
    std::string SetAnimation;
    std::string TriggerEvent;
    std::string TriggerAudio;
    std::string TriggerVFX;
    std::string RoomAction;
    std::string CustomAction;
    std::string CustomTarget;
    int SetSort = 0;
    FramePosition From;
    FramePosition To;
    float Duration = -1.0f;
    float MoveSpeed = 1.0f;
    bool ToDelete = false;
    bool Flip = false;
};

// One actor and its frames.
struct ActorTrack {
    ActorTrack(Cutscene* owner, std::unique_ptr<Actor> actor);
    ~ActorTrack();
    ActorTrack(const ActorTrack&) = delete;
    ActorTrack& operator=(const ActorTrack&) = delete;

    bool HasFramesLeft() const { return currentFrame < int(frames.size()); }

    Cutscene* owner = nullptr;
    std::string name;
    // Only started actors are drawn.
    bool started = false;
    // An external actor stands for something the room owns: the cut-scene does not tick it.
    bool external = false;
    // Taken away by a frame: neither ticked nor drawn, and finished.
    bool deleted = false;
    std::unique_ptr<Actor> actor;
    std::vector<std::unique_ptr<ActorFrame>> frames;
    int currentFrame = 0;
    math::Counter move;
    math::Vec2 start;
    math::Vec2 target;
    math::Vec2 current;
    // Seconds waited for the current frame's DelayTime.
    float delayClock = 0.0f;
};

// A fired event and the track whose frame fired it.
struct CutsceneEvent {
    std::string name;
    ActorTrack* track = nullptr;
};

// The sort order of drawing: only two tracks that both have actors are ordered, by their sort keys.
bool CompareTrackSort(const std::unique_ptr<ActorTrack>& a, const std::unique_ptr<ActorTrack>& b);

class Cutscene {
public:
    struct ActionCallback {
        CustomActionHandler function = nullptr;
        void* user = nullptr;
    };

    Cutscene();
    virtual ~Cutscene();
    Cutscene(const Cutscene&) = delete;
    Cutscene& operator=(const Cutscene&) = delete;

    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float zoom);
    // Reads the file's actors into tracks, adding to those already held; false when the file cannot be
    // run or its tables are missing.
    virtual bool Load(const std::string& path);

    bool HasEvent(const std::string& name) const { return events.Find(name) != nullptr; }
    const CutsceneEvent* FindEvent(const std::string& name) const { return events.Find(name); }
    // The first record of an event name stays.
    void AddEvent(const std::string& name, ActorTrack* track);
    // A waypoint index's point. Where the indices lead is not settled: every index gives (0, 0).
    math::Vec2 GetWaypoint(int index) const;
    // A file position in screen fractions: a waypoint index wins over pixels, and pixels count only when
    // one of them is positive.
    math::Vec2 ResolvePosition(const FramePosition& position) const;

    bool IsFinished() const { return finished; }
    const std::vector<std::unique_ptr<ActorTrack>>& GetTracks() const { return tracks; }
    ActorTrack* FindTrack(const std::string& trackName) const;

    ActionCallback actionCallback;
    std::string path;
    std::string Music;
    std::string Waypoints;
    std::string NextCutscene;

private:
    bool ReadFile(lua_State* state);
    void LoadActor(const std::string& name, const script::LuaObject& table);
    ActorTrack* AddActor(std::unique_ptr<Actor> actor);
    bool CanStartFrame(ActorTrack& track, ActorFrame& frame);
    void StartFrame(ActorTrack& track, ActorFrame& frame);
    void TickFrame(ActorTrack& track, ActorFrame& frame, float dt);
    void EndFrame(ActorTrack& track, ActorFrame& frame);

    num::NamedSet<CutsceneEvent> events{true, true};
    std::vector<std::unique_ptr<ActorTrack>> tracks;
    bool finished = false;
};

} // namespace cutscene
