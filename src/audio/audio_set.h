#pragma once
// The sound bank: each sound name has one or more recorded variants, one of which plays at random,
// with its own volume and an optional random pitch.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/named_set.h"

namespace audio {

class Audio;

struct AudioVariant {
    std::string fileName;
    uint32_t sampleKey = 0; // 0 while not loaded
    float bias = 1.0f;
    float pitchRange = 0.0f;
    float pitchMin = 0.0f;
    float pitchMax = 0.0f;
    uint32_t sampleLength = 0; // known only when preloaded
    bool failed = false;
};

struct AudioSubset {
    std::string name;
    std::vector<AudioVariant> variants;
    uint32_t lastChannel = 0;
};

// Called once per bank entry while a bank loads, to advance the loading screen; null for none.
using LoadingStepHook = void (*)();
void SetLoadingStepHook(LoadingStepHook hook);

class AudioSet : public num::NamedSet<AudioSubset> {
public:
    // Play's answer when the name is no bank entry or its chosen variant failed before.
    static constexpr uint32_t kNotPlayed = 0xFFFFFFFFu;
    static constexpr float kMinBias = 0.1f;
    static constexpr float kMaxBias = 1.0f;

    // The device that loads and plays the samples; it owns the bank.
    explicit AudioSet(Audio& device);

    bool Load(const std::string& file, bool preload);
    uint32_t Play(const std::string& name);

    int GetVariantCount() const;

private:
    Audio& device;
};

} // namespace audio
