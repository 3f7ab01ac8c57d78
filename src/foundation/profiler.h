#pragma once
// Per-frame time figures by group name, kept for inspection; off unless a developer enables it.
#include <string>

#include "foundation/named_set.h"

namespace util {

struct ProfilingGroup {
    float thisFrame = 0.0f;
    float lastFrame = 0.0f;
    std::string name;
};

class Profiler {
public:
    static Profiler& Instance();
    // Tests only: the default groups again, disabled.
    static void ResetForTests();

    void BeginFrame();
    void EndFrame();
    // Adds to the group's time of this frame whether enabled or not.
    void AddSample(const std::string& name, float seconds);
    // Finds the group, creating it when missing.
    ProfilingGroup* GetGroup(const std::string& name);
    void DeleteGroups();

    int GetGroupCount() const { return groups.Count(); }
    float GetFrameLength() const { return frameLength; }

    bool enabled = false;

private:
    Profiler();
    void CreateDefaultGroups();

    num::NamedSet<ProfilingGroup> groups{true, true};
    double frameStart = 0.0;
    float frameLength = 0.0f;
};

// Measures the time until it is destroyed and adds it to the profiler under its name.
class ProfileScope {
public:
    explicit ProfileScope(const char* name);
    ~ProfileScope();
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    std::string name;
    double start;
};

} // namespace util
