#pragma once
// The music manager: tracks one at a time with rotation, stings, one-shot sounds and counted loops,
// all by name through the game's music source. Its Init starts the audio device.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace audio {

// Where the manager's names and folders come from; the game supplies it.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    virtual int FirstTrack() { return 0; }
    virtual std::string SoundFolder() { return "sounds/"; }
    virtual std::string MusicFolder() { return SoundFolder(); }
    virtual std::string BankFile() { return "soundbank.lua"; }
    virtual std::string Extension() { return ".ogg"; }
    virtual bool TrackLoops(int /*index*/) { return false; }
    virtual bool PreloadTracks() { return false; }
    virtual bool PreloadBank() { return false; }
    virtual int TrackCount() = 0;
    virtual int StingCount() = 0;
    virtual int SoundCount() = 0;
    virtual int LoopCount() = 0;
    virtual std::string TrackName(int index) = 0;
    virtual std::string StingName(int index) = 0;
    virtual std::string SoundName(int index) = 0;
    virtual std::string LoopName(int index) = 0;
    virtual void NextTrack(int& /*index*/) {}
    virtual void AfterSting(int& /*index*/) {}
    // A name not in the list gives 0.
    virtual int TrackIndex(const std::string& name);
    virtual int StingIndex(const std::string& name);
    virtual int SoundIndex(const std::string& name);
    virtual int LoopIndex(const std::string& name);
};

class AudioManager {
public:
    struct SoundSlot {
        uint32_t channel = 0;
        int pending = 0;
        float volume = 0.0f;
    };
    struct LoopSlot {
        uint32_t channel = 0;
        int refs = 0;
        float volume = 0.0f;
    };

    static constexpr int kVolumeThreshold = 5;
    static constexpr float kEndCheckDelay = 1.0f;

    static AudioManager& Instance();
    // Tests only: drops the manager (deleting an owned source); the next Instance() makes a fresh one.
    static void ResetForTests();

    // What the manager reads of the application, which sits above it: the window handler's state
    // (present, active and not quitting) and the save store's volumes in percent (false: no store).
    // Unset, the window counts as missing and there is no store.
    static void SetWindowActiveQuery(std::function<bool()> query);
    static void SetSavedVolumesQuery(std::function<bool(float& music, float& sound)> query);

    AudioManager() = default;
    virtual ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    void Init(MusicSource* source, bool ownsSource);
    void Update(float dt);
    void PlayMusic(const std::string& name, bool startNow);
    void PlaySting(const std::string& name);
    void PlaySound(const std::string& name, bool startNow);
    void PlaySoundAtVolume(const std::string& name, float volume, bool startNow);
    void StartLoop(const std::string& name);
    void StopLoop(const std::string& name, bool all);
    void SetLoopVolume(const std::string& name, float volume);
    void MuteLoops(bool mute);
    void RefreshLoopVolumes();

    MusicSource* GetSource() const { return source; }
    uint32_t GetMusicChannel() const { return musicChannel; }
    int GetCurrentTrack() const { return currentTrack; }
    int GetPlayCount() const { return playCount; }
    bool IsStingPlaying() const { return stingPlaying; }
    const std::vector<SoundSlot>& GetSounds() const { return sounds; }
    const std::vector<LoopSlot>& GetLoops() const { return loops; }

private:
    void StartTrack(int index);
    void StartSting(int index);
    void SelectTrack(int index, bool startNow);
    void StartPendingSounds();
    std::string BuildPath(const std::string& name);

    MusicSource* source = nullptr;
    std::vector<uint32_t> trackKeys;
    std::vector<uint32_t> stingKeys;
    bool haveTrackKeys = false;
    bool haveStingKeys = false;
    uint32_t musicChannel = 0;
    int currentTrack = -1;
    int playCount = 0;
    int volumeThreshold = kVolumeThreshold;
    float countdown = kEndCheckDelay;
    bool stingPlaying = false;
    bool preloadTracks = false;
    bool preloadBank = false;
    std::vector<SoundSlot> sounds;
    bool haveSounds = false;
    std::vector<LoopSlot> loops;
    bool haveLoops = false;
    bool ownsSource = true;
};

} // namespace audio
