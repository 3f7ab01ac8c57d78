/*
 * Sums timed samples by group name and, while enabled, moves each sum to the last frame's figure
 * at the frame's end. ProfileScope measures a stretch of code and adds its time on destruction.
 * BeginFrame must come before EndFrame, which takes the frame length from the start time stored
 * there.
 */
#include "foundation/profiler.h"

#include "foundation/frame_timer.h"

namespace util {

Profiler::Profiler() {
    CreateDefaultGroups();
}

Profiler& Profiler::Instance() {
    static Profiler instance;
    return instance;
}

void Profiler::ResetForTests() {
    Profiler& p = Instance();
    // Deletes the groups themselves, so pointers from an earlier GetGroup are dead after this.
    p.DeleteGroups();
    p.CreateDefaultGroups();
    p.enabled = false;
    p.frameStart = 0.0;
    p.frameLength = 0.0f;
}

void Profiler::CreateDefaultGroups() {
    for (const char* name : {"Rendering", "Network", "Scripts", "UI"}) {
        GetGroup(name);
    }
}

void Profiler::BeginFrame() {
    if (!enabled) {
        return;
    }
    // Drops time added since the last EndFrame, so samples between frames count for neither.
    groups.ForEach([](ProfilingGroup* group) { group->thisFrame = 0.0f; });
    frameStart = FrameTimer::Now();
}

void Profiler::EndFrame() {
    if (!enabled) {
        return;
    }
    groups.ForEach([](ProfilingGroup* group) {
        group->lastFrame = group->thisFrame;
        group->thisFrame = 0.0f;
    });
    frameLength = static_cast<float>(FrameTimer::Now() - frameStart);
}

void Profiler::AddSample(const std::string& name, float seconds) {
    if (ProfilingGroup* group = GetGroup(name)) {
        group->thisFrame += seconds;
    }
}

ProfilingGroup* Profiler::GetGroup(const std::string& name) {
    if (ProfilingGroup* group = groups.Find(name)) {
        return group;
    }
    auto group = std::make_unique<ProfilingGroup>();
    group->name = name;
    ProfilingGroup* raw = group.get();
    if (!groups.Add(name, group)) {
        return nullptr;
    }
    return raw;
}

void Profiler::DeleteGroups() {
    groups.Clear();
}

ProfileScope::ProfileScope(const char* scopeName)
    : name(scopeName != nullptr ? scopeName : ""), start(FrameTimer::Now()) {}

ProfileScope::~ProfileScope() {
    Profiler::Instance().AddSample(name, static_cast<float>(FrameTimer::Now() - start));
}

} // namespace util
