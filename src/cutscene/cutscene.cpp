#include "cutscene/cutscene.h"

#include <algorithm>
#include <cmath>

#include "audio/bass_audio.h"
#include "cutscene/actor.h"
#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"

namespace cutscene {

namespace {

// A number from the file that is not finite (a huge or broken value) would poison every position and
// timer it reaches: such a value counts as not given.
float GetFiniteFloat(const script::LuaObject& table, const char* key, float def, const std::string& actor) {
    const float value = script::GetFloat(table, key, def);
    if (std::isfinite(value))
        return value;
    ELOG(MSG_WARNING) << "Cutscene actor " << actor << ": " << key << " is out of range, the default is used";
    return def;
}

// A number is a waypoint index; a table of exactly two numbers is a point in pixels.
FramePosition ReadPosition(const script::LuaObject& table, const char* key) {
    FramePosition position;
    script::LuaObject value;
    script::GetField(value, table, key);
    if (value.IsNumber()) {
        position.waypoint = script::ToInt(value, -1);
    } else if (value.IsTable() && value.GetCount() == 2) {
        const script::LuaObject x = value.GetByIndex(1);
        const script::LuaObject y = value.GetByIndex(2);
        if (x.IsNumber() && y.IsNumber()) {
            position.x = script::ToInt(x, -1);
            position.y = script::ToInt(y, -1);
        }
    }
    return position;
}

std::unique_ptr<ActorFrame> ReadFrame(const script::LuaObject& table, const std::string& actor) {
    auto frame = std::make_unique<ActorFrame>();
    frame->DelayTime = GetFiniteFloat(table, "DelayTime", -1.0f, actor);
    script::GetString(frame->DelayEvent, table, "DelayEvent", "");
    frame->DelayAnimation = script::GetBool(table, "DelayAnimation", false);
    script::GetString(frame->SetAnimation, table, "SetAnimation", "");
    script::GetString(frame->TriggerEvent, table, "TriggerEvent", "");
    script::GetString(frame->TriggerAudio, table, "TriggerAudio", "");
    script::GetString(frame->TriggerVFX, table, "TriggerVFX", "");
    script::GetString(frame->CustomAction, table, "CustomAction", "");
    script::GetString(frame->CustomTarget, table, "CustomTarget", "");
    script::GetString(frame->RoomAction, table, "RoomAction", "");
    frame->SetSort = script::GetInt(table, "SetSort", 0);
    frame->MoveSpeed = GetFiniteFloat(table, "MoveSpeed", 1.0f, actor);
    frame->Duration = GetFiniteFloat(table, "Duration", -1.0f, actor);
    frame->ToDelete = script::GetBool(table, "ToDelete", false);
    frame->Flip = script::GetBool(table, "Flip", false);
    frame->To = ReadPosition(table, "To");
    frame->From = ReadPosition(table, "From");
    return frame;
}

} // namespace

// --- tracks ---

ActorTrack::ActorTrack(Cutscene* trackOwner, std::unique_ptr<Actor> trackActor)
    : owner(trackOwner), actor(std::move(trackActor)) {
    external = actor && actor->IsExternal();
}

ActorTrack::~ActorTrack() = default;

bool CompareTrackSort(const std::unique_ptr<ActorTrack>& a, const std::unique_ptr<ActorTrack>& b) {
    return a->actor && b->actor && a->actor->sortKey < b->actor->sortKey;
}

// --- cut-scene ---

Cutscene::Cutscene() = default;

Cutscene::~Cutscene() = default;

bool Cutscene::Load(const std::string& filePath) {
    path = filePath;
    lua_State* state = script::NewState(false);
    if (!state || !script::DoFile(state, filePath)) {
        ELOG(MSG_ERROR) << "Unable to load cutscene data " << filePath << "!";
        if (state)
            script::CloseState(state);
        return false;
    }
    const bool loaded = ReadFile(state);
    script::CloseState(state);
    return loaded;
}

bool Cutscene::ReadFile(lua_State* state) {
    // Kept apart from Load: every handle into the state goes before the state is closed.
    script::LuaObject table;
    script::GetGlobal(table, state, "Cutscene");
    if (!table.IsTable()) {
        ELOG(MSG_ERROR) << "Unable to parse cutscene data " << path << "!";
        return false;
    }
    script::GetString(Music, table, "Music", "");
    script::GetString(Waypoints, table, "Waypoints", "");
    script::GetString(NextCutscene, table, "NextCutscene", "");
    script::LuaObject actors;
    script::GetField(actors, table, "Actors");
    if (!actors.IsTable()) {
        ELOG(MSG_ERROR) << "Unable to parse actor data " << path << "!";
        return false;
    }
    const int count = actors.GetCount();
    for (int i = 1; i <= count; ++i) {
        const script::LuaObject element = actors.GetByIndex(i);
        if (!element.IsString())
            continue;
        script::LuaObject actorTable;
        script::GetGlobal(actorTable, state, element.GetString());
        if (actorTable.IsTable())
            LoadActor(element.GetString(), actorTable);
    }
    return true;
}

void Cutscene::LoadActor(const std::string& name, const script::LuaObject& table) {
    script::LuaObject frames;
    script::GetField(frames, table, "Frames");
    if (!frames.IsTable()) {
        ELOG(MSG_WARNING) << "Actor contains no frames! Unable to load " << name;
        return;
    }
    std::string type, fromData;
    script::GetString(type, table, "Type", "");
    script::GetString(fromData, table, "FromData", "");
    ActorTrack* track = AddActor(ActorFactory::Instance().Create(type, this));
    if (!track) {
        ELOG(MSG_WARNING) << "Invalid Type/FromData: Unable to load actor " << name;
        return;
    }
    track->name = name;
    track->actor->SetSource(fromData);
    const int count = frames.GetCount();
    for (int i = 1; i <= count; ++i) {
        const script::LuaObject element = frames.GetByIndex(i);
        if (element.IsTable())
            track->frames.push_back(ReadFrame(element, name));
    }
}

ActorTrack* Cutscene::AddActor(std::unique_ptr<Actor> actor) {
    if (!actor)
        return nullptr;
    // The track keeps every actor the cut-scene made, external ones too: an external actor stands for a
    // room item and is not ticked here, but nobody else would free the actor object itself.
    tracks.push_back(std::make_unique<ActorTrack>(this, std::move(actor)));
    return tracks.back().get();
}

ActorTrack* Cutscene::FindTrack(const std::string& trackName) const {
    for (const auto& track : tracks) {
        if (track->name == trackName)
            return track.get();
    }
    return nullptr;
}

void Cutscene::AddEvent(const std::string& name, ActorTrack* track) {
    if (events.Find(name))
        return;
    auto event = std::make_unique<CutsceneEvent>();
    event->name = name;
    event->track = track;
    events.Add(name, event);
}

math::Vec2 Cutscene::GetWaypoint(int) const {
    // Kept as the files expect it: the "Waypoints" value is stored but never consulted.
    return math::Vec2(0.0f, 0.0f);
}

math::Vec2 Cutscene::ResolvePosition(const FramePosition& position) const {
    if (position.waypoint >= 0)
        return GetWaypoint(position.waypoint);
    if (position.x > 0 || position.y > 0)
        return math::Vec2(float(position.x) * screen::values.inverseWidth,
                          float(position.y) * screen::values.inverseHeight);
    return math::Vec2(0.0f, 0.0f);
}

void Cutscene::Tick(float dt) {
    bool anyFrameLeft = false;
    for (size_t i = tracks.size(); i-- > 0;) {
        ActorTrack& track = *tracks[i];
        if (track.deleted)
            continue;
        if (track.actor && !track.external)
            track.actor->Tick(dt);
        if (!track.HasFramesLeft())
            continue;
        anyFrameLeft = true;
        ActorFrame& frame = *track.frames[size_t(track.currentFrame)];
        if (frame.state == ActorFrame::kWaiting && CanStartFrame(track, frame))
            StartFrame(track, frame);
        TickFrame(track, frame, dt);
        // The end moves the track on: its next frame is looked at on the next tick at the earliest.
        if (frame.state == ActorFrame::kDone)
            EndFrame(track, frame);
    }
    if (!anyFrameLeft)
        finished = true;
}

bool Cutscene::CanStartFrame(ActorTrack& track, ActorFrame& frame) {
    if (!track.actor)
        return false;
    if (!frame.DelayEvent.empty() && !HasEvent(frame.DelayEvent))
        return false;
    if (frame.DelayTime > 0.0f) {
        // The frame timer's smoothed step, not the tick's own: waits keep running while the holder is
        // given a step of 0.
        track.delayClock += util::FrameTimer::Instance().GetDt();
        if (track.delayClock < frame.DelayTime)
            return false;
    }
    // Only a biped counts its animation's frames: on any other actor such a frame never starts, and the
    // cut-scene never finishes. Content must not wait on the animation of other actors.
    if (frame.DelayAnimation && track.actor->animationFrame != track.actor->animationFrameCount - 1)
        return false;
    return true;
}

void Cutscene::StartFrame(ActorTrack& track, ActorFrame& frame) {
    Actor& actor = *track.actor;
    frame.state = ActorFrame::kRunning;
    track.started = true;
    track.delayClock = 0.0f;
    if (frame.From.IsGiven())
        actor.SetPosition(ResolvePosition(frame.From));
    track.start = track.current = actor.position;
    float duration = 0.0f;
    if (!frame.To.IsGiven()) {
        track.target = track.start;
    } else {
        track.target = ResolvePosition(frame.To);
        if (frame.Duration > 0.0f)
            duration = frame.Duration;
        else if (frame.MoveSpeed > 0.0f)
            duration = (track.target - track.start).Length() / frame.MoveSpeed;
        else
            duration = 1.0f;
        // A crawl so slow that its time does not fit a float takes the plain second instead.
        if (!std::isfinite(duration))
            duration = 1.0f;
    }
    track.move = math::Counter(duration);
    actor.SetFlipped(frame.Flip);
    if (!frame.SetAnimation.empty())
        actor.SetAnimation(frame.SetAnimation);
    if (!frame.TriggerAudio.empty())
        audio::BassAudio::Instance().PlaySound(frame.TriggerAudio, 1.0f);
}

void Cutscene::TickFrame(ActorTrack& track, ActorFrame& frame, float dt) {
    if (frame.state != ActorFrame::kRunning || !track.actor)
        return;
    Actor& actor = *track.actor;
    if (track.move.duration > 0.0f) {
        track.move.Advance(dt);
        const float progress = track.move.GetProgress();
        if (track.move.remaining >= 0.0f) {
            actor.SetFlipped(frame.Flip);
            if (frame.SetSort != 0)
                actor.SetSort(float(frame.SetSort));
            track.current = track.start + (track.target - track.start) * progress;
            actor.SetPosition(track.current);
            return;
        }
    }
    // No movement, or its time ran out: the last tick leaves the actor where the previous one put it.
    frame.state = ActorFrame::kDone;
}

void Cutscene::EndFrame(ActorTrack& track, ActorFrame& frame) {
    if (frame.state == ActorFrame::kEnded)
        return;
    frame.state = ActorFrame::kEnded;
    if (!frame.TriggerEvent.empty())
        AddEvent(frame.TriggerEvent, &track);
    if (actionCallback.function && !frame.CustomAction.empty())
        actionCallback.function(frame.CustomAction, frame.CustomTarget, &track, actionCallback.user);
    if (frame.ToDelete)
        track.deleted = true;
    ++track.currentFrame;
}

void Cutscene::Render(const math::Vec2& offset, float zoom) {
    if (tracks.empty())
        return;
    // Re-sorted on every draw, and kept: the order also decides how the next ticks visit the tracks.
    std::stable_sort(tracks.begin(), tracks.end(), &CompareTrackSort);
    for (const auto& track : tracks) {
        if (!track->deleted && track->actor && track->started)
            track->actor->Render(offset, zoom);
    }
}

} // namespace cutscene
