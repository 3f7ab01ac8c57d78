/*
 * Gives sound tests a known sounds table and a way to read back what the audio manager asked for.
 * SetUp writes the table before the manager's sound map is set, a test then triggers sounds
 * through the shared manager, and MusicCalls turns the recorded calls into lines to compare. The
 * manager and the sound data outlive a single test, so the fixture resets the sound data again on
 * the way out.
 */
#pragma once
// Shared by the sound tests: the rooms fixture with a sounds table of its own, and the calls the
// sound-event manager made of the music manager read back as short lines.
#include <string>
#include <vector>

#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_sound_data.h"
#include "hom_rooms/rooms_test_support.h"

namespace sound_test {

// "PlaySound click", "StopLoop rain 1" (1: all references), "SetLoopVolume rain 0.30", ...
inline std::vector<std::string> MusicCalls(bool clear = true) {
    hom::HOMAudioManager& sounds = hom::HOMAudioManager::Instance();
    std::vector<std::string> out;
    for (const auto& call : sounds.GetCalls()) {
        std::string line = std::string(call.what) + " " + call.name;
        if (call.what == "StopLoop" || call.what == "PlayMusic")
            line += " " + std::to_string(call.event);
        else if (call.what == "SetLoopVolume" || call.what == "PlaySoundAtVolume") {
            char value[16];
            // Two decimals keep float noise out of the expected text: 0.3f prints as 0.30.
            std::snprintf(value, sizeof value, " %.2f", double(call.value));
            line += value;
        } else if (call.what != "PlaySound" && call.what != "StartLoop" && call.what != "PlaySting")
            continue; // the entry points' own notes
        out.push_back(line);
    }
    // Reading empties the record by default, so the next read shows only newer calls; pass false
    // to read the same calls again.
    if (clear)
        sounds.ClearCalls();
    return out;
}

class SoundFixture : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        // The "vase" row has one event for each _Type spelling, including an unknown one, and
        // shares "tick" and "buzz" with "lamp" so that two items can ask for the same loop. "mute"
        // has an empty sound name, and the last row lacks OnActivate.
        WriteSounds(R"(
  { Name = "vase", OnPickup = "lift", OnHover = "tick", ActiveLoop = "buzz", OnHint = "chime", OnHint_Type = "sting",
    OnEndRound = "theme", OnEndRound_Type = "music", OnCorrect = "night", OnCorrect_Type = "set",
    OnWrong = "hum", OnWrong_Type = "loop", OnInventory = "odd", OnInventory_Type = "nonsense" },
  { Name = "lamp", OnHover = "tick", ActiveLoop = "buzz", OnDrop = "thud" },
  { Name = "mute", OnShow = "" },
  { Name = "hall", Type = "room", OnEnter = "door", ActiveLoop = "draft" },
  { Name = "GENERIC_ITEM_USE", Type = "event", OnActivate = "click", OnUse = "never" },
  { Name = "GENERIC_ROOM_ENTER", Type = "event", OnActivate = "steps" },
  { Name = "GENERIC_ITEM_WRONG", Type = "event", OnWrong = "no OnActivate" },
)");
        hom::HOMAudioManager::Instance().SetSoundMap(nullptr, true);
    }
    void TearDown() override {
        SoundData::ResetForTests();
        RoomsFixture::TearDown();
    }
    static void WriteSounds(const std::string& rows) {
        Write("infos/sounds.lua", "Sounds = {\n" + rows + "\n}\n");
        // The reset comes after the write, so that rows held from an earlier table do not outlive
        // it.
        SoundData::ResetForTests();
    }
    static ItemInfo Record(const std::string& name, bool disableGeneric = false) {
        ItemInfo record;
        record.Name = name;
        record.DisableGenericSound = disableGeneric;
        return record;
    }
    hom::HOMAudioManager& Sounds() { return hom::HOMAudioManager::Instance(); }
};

} // namespace sound_test
