#pragma once
// The game's sound map: the music source of the music manager. It holds the names of the music tracks,
// stings, one-shot sounds and loops, and the track list of the current room, which the rotation follows.
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "foundation/named_set.h"

namespace hom {

class HOMSoundMap : public audio::MusicSource {
public:
    struct Entry {
        std::string name;
        int index = 0; // position in its list
    };

    HOMSoundMap();
    ~HOMSoundMap() override;
    HOMSoundMap(const HOMSoundMap&) = delete;
    HOMSoundMap& operator=(const HOMSoundMap&) = delete;

    int FirstTrack() override { return 0; }
    std::string SoundFolder() override { return "sounds/"; }
    std::string MusicFolder() override { return "music/"; }
    std::string BankFile() override { return "soundbank.lua"; }
    std::string Extension() override { return ".ogg"; }
    bool TrackLoops(int) override { return false; }
    bool PreloadTracks() override { return false; }
    bool PreloadBank() override { return false; }

    int TrackCount() override { return tracks.Count(); }
    int StingCount() override { return stings.Count(); }
    int SoundCount() override { return sounds.Count(); }
    int LoopCount() override { return loops.Count(); }
    std::string TrackName(int index) override { return tracks.Name(index); }
    std::string StingName(int index) override { return stings.Name(index); }
    std::string SoundName(int index) override { return sounds.Name(index); }
    std::string LoopName(int index) override { return loops.Name(index); }
    void NextTrack(int& index) override;
    void AfterSting(int&) override {}
    int TrackIndex(const std::string& name) override { return tracks.Index(name); }
    int StingIndex(const std::string& name) override { return stings.Index(name); }
    int SoundIndex(const std::string& name) override { return sounds.Index(name); }
    int LoopIndex(const std::string& name) override { return loops.Index(name); }

    // Appends a name to its list and returns its index; a repeated name gets a second entry, but
    // lookups by that name give the first.
    int AddTrack(const std::string& name) { return tracks.Add(name); }
    int AddSting(const std::string& name) { return stings.Add(name); }
    int AddSound(const std::string& name) { return sounds.Add(name); }
    int AddLoop(const std::string& name) { return loops.Add(name); }

    // The current room's tracks by name; the rotation starts from the first. Empty: no room list.
    void SetRoomTracks(std::vector<std::string> names);

private:
    class NameList {
    public:
        int Add(const std::string& name);
        int Count() const { return int(entries.size()); }
        std::string Name(int index) const;
        int Index(const std::string& name) const;

    private:
        std::vector<std::unique_ptr<Entry>> entries;
        num::NamedSet<Entry> byName{false, true};
    };

    NameList tracks, stings, sounds, loops;
    std::vector<std::string> roomTracks;
    size_t roomPosition = 0;
};

} // namespace hom
