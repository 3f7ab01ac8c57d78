#pragma once
// The game's sound map: the music source of the music manager. It holds the names of the music tracks,
// stings, one-shot sounds and loops from the sound bank and "infos/soundmap.lua", and the sound sets
// that rooms and game states switch to.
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
    struct SoundSet {
        std::string name;
        std::vector<std::string> stings;
        std::vector<std::string> tracks;
    };

    // Empty lists; the game adds its names itself.
    HOMSoundMap();
    // Reads the sound bank's names and the sound map file at path.
    explicit HOMSoundMap(const std::string& path);
    ~HOMSoundMap() override;
    HOMSoundMap(const HOMSoundMap&) = delete;
    HOMSoundMap& operator=(const HOMSoundMap&) = delete;

    // The two files of the constructor; the bank file is given apart so that it can be read from
    // outside the content folder too.
    void Load(const std::string& path, const std::string& bankPath);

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

    // The current room's tracks by name, followed when no sound set with tracks is current.
    void SetRoomTracks(std::vector<std::string> names);

    // Switches to the named set (none for an unknown name): a random sting, then a random track.
    void PlaySet(const std::string& name, bool force);
    // Drops the current set; with a sting the track follows it, else it starts unless already current.
    void PlayMusic(const std::string& music, const std::string& sting);

    const SoundSet* FindSet(const std::string& name) const {
        return name.empty() ? nullptr : sets.Find(name);
    }
    const SoundSet* GetCurrentSet() const { return currentSet; }
    int GetSetIndex() const { return setIndex; }

protected:
    // The music manager's side; tests listen here.
    virtual void StartSting(const std::string& name);
    virtual void StartMusic(const std::string& name, bool startNow);
    virtual int CurrentTrack();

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

    SoundSet& SetNamed(const std::string& name);

    NameList tracks, stings, sounds, loops;
    num::NamedSet<SoundSet> sets{true, true};
    const SoundSet* currentSet = nullptr;
    int setIndex = 0;
    std::vector<std::string> roomTracks;
    size_t roomPosition = 0;
};

} // namespace hom
