// Peak memory of two minutes of play (run it under Xvfb: xvfb-run -a -s "-screen 0 1280x1024x24"
// build/bench/bench_play_memory). A new profile plays the opening, the platform (rm001) with its note,
// mirror and switch box, the cat and the booking hall's counter (ho001a) as the play-through plays them, on
// the real renderer; play then goes on in the booking hall until two minutes of game time have passed.
// Prints the process's peak resident memory beside the peer's: a minimal LÖVE 11 process measured on the
// same kind of machine took 134 MiB, and the aim is 1.5 times that at most. Then a table of who held
// the memory: what each owner the engine counts held when the resident size was at its highest (a
// thread samples it every few milliseconds), its own highest and what it holds at the end; the code of
// the program and its libraries, and what the heap holds beyond the counted owners.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <algorithm>
#include <map>

#include "foundation/memory_ledger.h"
#include "foundation/resman.h"
#include "graphics/dx8_image_cache.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "graphics/image_cache.h"
#include "graphics/surface.h"
#include "playthrough.h"
#include "ui/sprite_set.h"

namespace {

using playthrough::Act;
using playthrough::Step;

constexpr double kPeerMiB = 134.0;
constexpr float kPlaySeconds = 120.0f;

// The walk-through's first part, as the play-through plays it, without its picture checks.
const std::vector<Step> kToTheCounter = [] {
    std::vector<Step> steps = playthrough::kNewProfileSteps;
    const std::vector<Step> rest = {
        {Act::kWidget, "main_menu/start_bg", "room:rm001"},
        // Each page waits for the forward arrow.
        {Act::kWait, "", "page:slide_scene_001;shown:story/btn_right"},
        {Act::kWidget, "story/btn_right", "page:slide_scene_001_moor"},
        {Act::kWait, "", "shown:story/btn_right"},
        {Act::kWidget, "story/btn_right", "page:slide_scene_001_halt"},
        {Act::kWait, "", "shown:story/btn_right"},
        {Act::kWidget, "story/btn_right", "page:-;open:chapterchange"},
        {Act::kWait, "", "!open:chapterchange;tutorial:tut_start;popup:YesNo"},
        {Act::kWidget, "YesNo/YesWidget", "tutorial:tut_note;message"},
        {Act::kClick, "rm001_note", "journal:open;tutorial:tut_journal"},
        {Act::kWidget, "journal/right_arrow", ""},
        {Act::kWidget, "journal/close_btn", "journal:closed;tutorial:tut_goals"},
        {Act::kWidget, "tutorial_over/main_panel", "tutorial:tut_take;message"},
        {Act::kClick, "rm001_umbrella", "inventory:umbrella;tutorial:tut_bar"},
        {Act::kWidget, "tutorial_over/main_panel", "tutorial:tut_use"},
        {Act::kUse, "umbrella>rm001_it006_mirror", "keyword:rm001_mirror_broken;tutorial:tut_card"},
        {Act::kPutBack, "", "carried:-"},
        {Act::kClick, "rm001_codecard", "inventory:codecard;tutorial:tut_hint"},
        {Act::kWidget, "tutorial_over/main_panel", "tutorial:tut_wait"},
        {Act::kClick, "rm001_switchbox", "open:mg001a"},
        {Act::kClick, "sw3", ""},
        {Act::kClick, "sw1", ""},
        {Act::kClick, "sw4", ""},
        {Act::kClick, "sw2", "keyword:mg001a_done;!open:mg001a"},
        {Act::kWait, "", "keyword:rm001_ruvel_appear;keyword:rm001_cat_settled"},
        {Act::kClick, "rm001_lens_red", "inventory:lens"},
        {Act::kClick, "rm001_exit_left", "room:rm002;tutorial:tut_ho"},
        {Act::kClick, "rm002_counter", "open:ho001a"},
        {Act::kWidget, "tutorial/main_panel", "tutorial:tut_sel"},
        {Act::kMiss, "", ""},
        {Act::kMiss, "", ""},
        {Act::kMiss, "", ""},
        {Act::kMiss, "", ""},
        {Act::kMiss, "", "penalty"},
        {Act::kWait, "", "!penalty"},
        {Act::kFindListed, "", "popup:GainItem"},
        {Act::kWidget, "GainItem/PromptOK", "!open:ho001a;inventory:rm003_key;keyword:ho001a_done"},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}();

// A line of /proc/self/status in MiB ("VmHWM", "VmRSS").
double StatusMiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0.0;
}

constexpr int kOwners = int(util::MemoryOwner::Count);

// Resident bytes in all and of them those backed by files (code and libraries), from /proc/self/statm.
bool Resident(int64_t& all, int64_t& fileBacked) {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return false;
    long size = 0, resident = 0, shared = 0;
    const bool read = std::fscanf(f, "%ld %ld %ld", &size, &resident, &shared) == 3;
    std::fclose(f);
    const int64_t page = sysconf(_SC_PAGESIZE);
    all = resident * page;
    fileBacked = shared * page;
    return read;
}

// What each owner held when the process's resident size was at its highest so far.
class PeakSampler {
public:
    struct Sample {
        int64_t resident = 0;
        int64_t fileBacked = 0;
        std::array<int64_t, kOwners> held{};
    };

    PeakSampler() : thread([this] { Run(); }) {}
    ~PeakSampler() { Stop(); }
    void Stop() {
        stop = true;
        if (thread.joinable())
            thread.join();
    }
    const Sample& Peak() const { return peak; }

private:
    void Run() {
        while (!stop) {
            Sample now;
            if (Resident(now.resident, now.fileBacked) && now.resident > peak.resident) {
                for (int i = 0; i < kOwners; ++i)
                    now.held[size_t(i)] = util::MemoryLedger::Held(util::MemoryOwner(i));
                peak = now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    Sample peak;
    std::atomic<bool> stop{false};
    std::thread thread;
};

double MiB(int64_t bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

void PrintOwners(const PeakSampler::Sample& atPeak) {
    int64_t residentNow = 0, fileNow = 0;
    Resident(residentNow, fileNow);
    std::printf("[ FIGURES  ] %-34s %9s %9s %9s\n", "memory by owner, MiB", "at peak", "own peak", "at end");
    int64_t countedPeak = 0, countedNow = 0;
    for (int i = 0; i < kOwners; ++i) {
        const auto owner = util::MemoryOwner(i);
        const int64_t now = util::MemoryLedger::Held(owner);
        countedPeak += atPeak.held[size_t(i)];
        countedNow += now;
        std::printf("[ FIGURES  ] %-34s %9.1f %9.1f %9.1f\n", util::MemoryLedger::Name(owner),
                    MiB(atPeak.held[size_t(i)]), MiB(util::MemoryLedger::Peak(owner)), MiB(now));
    }
    std::printf("[ FIGURES  ] %-34s %9.1f %9s %9.1f\n", "counted", MiB(countedPeak), "", MiB(countedNow));
    std::printf("[ FIGURES  ] %-34s %9.1f %9s %9.1f\n", "code and libraries (file-backed)",
                MiB(atPeak.fileBacked), "", MiB(fileNow));
    std::printf("[ FIGURES  ] %-34s %9.1f %9s %9.1f\n", "not counted (driver, heap, stacks)",
                MiB(atPeak.resident - atPeak.fileBacked - countedPeak), "",
                MiB(residentNow - fileNow - countedNow));
    std::printf("[ FIGURES  ] %-34s %9.1f %9s %9.1f\n", "resident", MiB(atPeak.resident), "",
                MiB(residentNow));
}

// The textures alive at a moment: every picture the resource manager holds with its texture's bytes and
// whether a sprite-set entry shows it, and the render targets of the pool, lent or free.
struct TextureList {
    struct Entry {
        std::string name;
        int64_t bytes = 0;
        std::string holder;
    };
    std::vector<Entry> entries;
    int64_t resident = 0;
    std::string when;

    static TextureList Take(const std::string& when) {
        TextureList list;
        list.when = when;
        int64_t fileBacked = 0;
        Resident(list.resident, fileBacked);
        std::map<const Surface*, std::string> shown;
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        for (int i = 0; i < sprites.GetCount(); ++i)
            if (const ui::SpriteInstance* entry = sprites.GetAt(i); entry && entry->image)
                if (const Surface* surface = entry->image->GetSurface())
                    shown.emplace(surface, "sprite " + entry->name);
        num::NamedSet<res::ResourceFile>& resources = res::ResMan::Instance().Resources();
        for (int i = 0; i < resources.Count(); ++i) {
            auto* surface = dynamic_cast<Surface*>(resources.GetAt(i));
            if (!surface)
                continue;
            uint32_t total = 0, compressed = 0, uncompressed = 0, other = 0;
            surface->GetMemoryUsage(total, compressed, uncompressed, other);
            if (total == 0)
                continue;
            const auto holder = shown.find(surface);
            list.entries.push_back({surface->GetName(), int64_t(total),
                                    holder != shown.end() ? holder->second : std::string("picture")});
        }
        if (Graphics* g = Graphics::Instance(); g && g->renderTargetPool) {
            // A target without its texture (a free one) holds no pixels.
            auto add = [&](const std::vector<ImageCache*>& targets, const char* state) {
                for (const ImageCache* t : targets) {
                    const auto* made = dynamic_cast<const DX8ImageCache*>(t);
                    const bool textured = !made || made->GetTexture();
                    list.entries.push_back(
                        {t->GetLabel(),
                         textured ? int64_t(t->GetWidth()) * t->GetHeight() * (t->GetFormat() == 16 ? 2 : 4)
                                  : 0,
                         std::string("render target, ") + state});
                }
            };
            add(g->renderTargetPool->Used(), "lent");
            add(g->renderTargetPool->Free(), "free");
        }
        std::sort(list.entries.begin(), list.entries.end(),
                  [](const Entry& a, const Entry& b) { return a.bytes > b.bytes; });
        return list;
    }

    void Print() const {
        int64_t all = 0;
        std::map<std::string, std::pair<int64_t, int>> byFolder;
        for (const Entry& e : entries) {
            all += e.bytes;
            const size_t slash = e.name.find_last_of("/\\");
            const std::string folder = e.holder.rfind("render target", 0) == 0
                                           ? e.holder
                                           : (slash == std::string::npos ? "." : e.name.substr(0, slash));
            byFolder[folder].first += e.bytes;
            ++byFolder[folder].second;
        }
        std::printf("[ FIGURES  ] textures at the highest resident size (%.1f MiB, %s): %.1f MiB listed\n",
                    MiB(resident), when.c_str(), MiB(all));
        std::vector<std::pair<std::string, std::pair<int64_t, int>>> folders(byFolder.begin(),
                                                                             byFolder.end());
        std::sort(folders.begin(), folders.end(),
                  [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
        for (const auto& [folder, figures] : folders)
            std::printf("[ FIGURES  ]   %-52s %7.1f MiB %4d\n", folder.c_str(), MiB(figures.first),
                        figures.second);
        for (size_t i = 0; i < entries.size() && i < 25; ++i)
            std::printf("[ FIGURES  ]     %-60s %7.2f MiB %s\n", entries[i].name.c_str(),
                        MiB(entries[i].bytes), entries[i].holder.c_str());
    }
};

// The tutorial's boxes come up as a new player meets them, as in the play-through.
class PlayMemory : public playthrough::Playthrough {
public:
    // The texture list whenever the resident size has reached a new height after a step or frame.
    void Watch(const std::string& when) {
        int64_t resident = 0, fileBacked = 0;
        if (Resident(resident, fileBacked) && resident > highest.resident)
            highest = TextureList::Take(when);
    }
    TextureList highest;

protected:
    std::string CheckAfterStep(const playthrough::Step& step) override {
        Watch("after " + step.target + " " + step.expect);
        return std::string();
    }

    void SetUp() override {
        harness::TutorialSteps() = true;
        Playthrough::SetUp();
    }
    void TearDown() override {
        Playthrough::TearDown();
        harness::TutorialSteps() = false;
    }
};

TEST_F(PlayMemory, TwoMinutesThroughThePlatformTheSwitchBoxAndTheCounter) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    const auto start = std::chrono::steady_clock::now();
    PeakSampler sampler;
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(realGL) << "no OpenGL context";
    const std::string failure = Run("to the counter", kToTheCounter);
    ASSERT_TRUE(failure.empty()) << failure;
    const float played = util::FrameTimer::Instance().GetTotalTime();
    while (util::FrameTimer::Instance().GetTotalTime() < kPlaySeconds) {
        ASSERT_TRUE(Frame());
        Watch("in the booking hall");
    }
    const double peak = StatusMiB("VmHWM");
    std::printf("[ FIGURES  ] steps played in %.0f s of game time, %d frames, %.1f s wall time\n", played, frames,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::printf("[ FIGURES  ] peak resident memory %.0f MiB (%.2fx the peer's %.0f MiB; aim 1.5x), now %.0f MiB\n",
                peak, peak / kPeerMiB, kPeerMiB, StatusMiB("VmRSS"));
    sampler.Stop();
    PrintOwners(sampler.Peak());
    highest.Print();
}

} // namespace
