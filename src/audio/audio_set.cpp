/*
 * Fills a bank of named sounds from the SoundBank table of a Lua file and plays a random variant
 * of a name on request. Load gathers entries that share a name into one subset, and Play picks
 * from that subset, loading the sample on first use when Load did not preload it. The sample key
 * kept in each variant links the two.
 */
#include "audio/audio_set.h"

#include <memory>

#include "audio/base_audio.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/scripthelper.h"

namespace audio {
namespace {

LoadingStepHook loadingStep = nullptr;

float ClampBias(float bias) {
    // Written so that a bias that is not a number ends up at the low end too.
    if (!(bias >= AudioSet::kMinBias))
        return AudioSet::kMinBias;
    return bias > AudioSet::kMaxBias ? AudioSet::kMaxBias : bias;
}

} // namespace

void SetLoadingStepHook(LoadingStepHook hook) {
    loadingStep = hook;
}

AudioSet::AudioSet(Audio& device) : num::NamedSet<AudioSubset>(true, true), device(device) {}

bool AudioSet::Load(const std::string& file, bool preload) {
    lua_State* state = script::NewState(false);
    if (!state || !script::DoFile(state, file)) {
        ELOG(MSG_ERROR) << "Unable to load audio-set " << file << "!";
        if (state)
            script::CloseState(state);
        return false;
    }
    {
        // The inner block ends the life of the Lua objects before CloseState closes the state they
        // refer to.
        script::LuaObject bank;
        script::GetGlobal(bank, state, "SoundBank");
        const int count = bank.GetCount();
        for (int i = 1; i <= count; ++i) {
            script::LuaObject entry = bank.GetByIndex(i);
            if (!entry.IsTable())
                continue;
            AudioVariant variant;
            std::string name;
            script::GetString(name, entry, "Name", "");
            script::GetString(variant.fileName, entry, "Filename", "");
            variant.bias = script::GetFloat(entry, "SoundBias", 1.0f);
            variant.pitchRange = script::GetFloat(entry, "PitchRand", 0.0f);
            variant.pitchMin = script::GetFloat(entry, "PitchRandMin", 0.0f);
            variant.pitchMax = script::GetFloat(entry, "PitchRandMax", 0.0f);

            // Three entries with the same Name become one subset with three variants. The raw
            // pointer is taken before Add because the subset is still filled after created has
            // handed it over.
            AudioSubset* subset = Find(name);
            if (!subset) {
                auto created = std::make_unique<AudioSubset>();
                created->name = name;
                subset = created.get();
                if (!Add(name, created))
                    continue;
            }
            if (preload) {
                variant.sampleKey = device.LoadSample(variant.fileName, false);
                // A failed preload keeps the variant with failed unset, so Play tries the file
                // once more.
                if (variant.sampleKey == 0)
                    ELOG(MSG_WARNING) << "SFX: error loading sample " << variant.fileName;
                variant.sampleLength = device.GetSampleLength(variant.sampleKey);
            }
            variant.bias = ClampBias(variant.bias);
            subset->variants.push_back(std::move(variant));
            if (loadingStep)
                loadingStep();
        }
    }
    script::CloseState(state);

    int variants = 0;
    uint64_t bytes = 0;
    // Lengths are filled in by preloading alone, so a fresh bank loaded without it reports 0kb.
    ForEach([&](AudioSubset* subset) {
        for (const AudioVariant& v : subset->variants) {
            ++variants;
            bytes += v.sampleLength;
        }
    });
    ELOG(MSG_WARNING) << "Audio files " << variants << "(" << int(bytes / 1024) << "kb)";
    return true;
}

uint32_t AudioSet::Play(const std::string& name) {
    AudioSubset* subset = Find(name);
    if (!subset || subset->variants.empty())
        return kNotPlayed;
    // Held by reference, so that a key or failure noted below lasts until the next call. With
    // three variants, a random number of 7 picks index 1.
    AudioVariant& variant = subset->variants[size_t(util::Rand()) % subset->variants.size()];
    if (variant.sampleKey == 0) {
        if (variant.failed)
            return kNotPlayed;
        variant.sampleKey = device.LoadSample(variant.fileName, false);
        if (variant.sampleKey == 0) {
            // Later plays that pick this variant stop at the check above instead of trying the
            // file again.
            variant.failed = true;
            ELOG(MSG_WARNING) << "SFX: error playing sample " << name << ", couldn't find file "
                              << variant.fileName;
        }
    }
    uint32_t channel = device.PlaySample(variant.sampleKey, variant.bias);
    subset->lastChannel = channel;
    // A range from pitchMin to pitchMax wins over pitchRange. When the two are equal, as with
    // their defaults of 0, a pitchRange of 0.1 draws from -0.1 to 0.1 instead; with neither set,
    // the pitch is left alone.
    if (variant.pitchMax > variant.pitchMin)
        device.SetChannelPitch(channel, util::Random::Instance().Float(variant.pitchMin, variant.pitchMax));
    else if (variant.pitchRange > 0.0f)
        device.SetChannelPitch(channel,
                               util::Random::Instance().Float(-variant.pitchRange, variant.pitchRange));
    return channel;
}

int AudioSet::GetVariantCount() const {
    int variants = 0;
    ForEach([&](AudioSubset* subset) { variants += int(subset->variants.size()); });
    return variants;
}

} // namespace audio
