// The game data tables on a generated large set: 5,000 items, 2,000 sound rows that expand into 10 records
// each and 1,000 action rows, loaded through the tables beside the stock lua5.1 interpreter running the
// same files; and Find by name beside a std::unordered_map keyed by the upper-cased name.
#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "foundation/log.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_sound_data.h"

namespace {

constexpr int kItems = 5000;
constexpr int kSoundRows = 2000;
constexpr int kSoundRun = 10;
constexpr int kActionRows = 1000;

std::string Num(int i) {
    return std::to_string(i);
}

// Writes the three files once into a scratch folder, which becomes the working folder.
struct DataSet {
    DataSet() {
        root = std::filesystem::temp_directory_path() / ("corvane_bench_tables_" + Num(getpid()));
        std::filesystem::create_directories(root / "infos");
        std::filesystem::current_path(root);

        std::string items = "-- generated items\nItems = {\n";
        for (int i = 0; i < kItems; ++i) {
            const std::string name = "rm" + Num(i / 50) + "_Item" + Num(i);
            names.push_back(name);
            items += "    { Name = \"" + name + "\", Tooltip = \"TT_ITEM" + Num(i) +
                     "\", IsVisible = true, IsActive = true, ShowHint = " + (i % 3 ? "true" : "false") +
                     ", MaxQuantity = " + Num(1 + i % 3) + ", Difficulty = " + Num(i % 3) +
                     ", Group = \"group" + Num(i % 40) + "\", MetaData = \"room[rm" + Num(i / 50) +
                     "]\", OnPickup = \"pickup_" + Num(i) + "\", GlowFX = \"InnerGlow\", IconOffsetX = 0.0" +
                     Num(i % 10) + " },\n";
        }
        items += "}\n";
        std::ofstream(root / "infos/items.lua", std::ios::binary) << items;

        std::string sounds = "-- generated sounds\nSounds = {\n";
        for (int i = 0; i < kSoundRows; ++i) {
            sounds += "    { Name = \"door" + Num(i) + "_\", Type = \"" + (i % 2 ? "room" : "item") +
                      "\", FromIdx = 1, ToIdx = " + Num(kSoundRun) + ", OnActivate = \"open_" + Num(i % 17) +
                      "\", OnDeactivate = \"close_" + Num(i % 13) +
                      "\", OnHover = \"tick\", OnHover_Type = \"loop\" },\n";
        }
        sounds += "}\n";
        std::ofstream(root / "infos/sounds.lua", std::ios::binary) << sounds;

        std::string actions = "-- generated actions\nActions = {\n";
        for (int i = 0; i < kActionRows; ++i) {
            actions += "    { Name = \"list" + Num(i / 3) +
                       "\", Action = \"SHOW_ITEM\", ItemID = \"rm0_Item" + Num(i) + "\", Delay = 0." +
                       Num(i % 10) + ", Var1 = \"" + Num(i) + "\" },\n";
        }
        actions += "}\n";
        std::ofstream(root / "infos/actions.lua", std::ios::binary) << actions;

        // The loader's log entries are not what is measured.
        for (uint32_t& route : util::Log::Instance().routing) {
            route = 0;
        }
    }
    ~DataSet() {
        std::error_code code;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), code);
        std::filesystem::remove_all(root, code);
    }

    std::filesystem::path root;
    std::vector<std::string> names;
};

DataSet& Data() {
    static DataSet data;
    return data;
}

// Loads the three tables afresh; the number of records made.
int LoadTables() {
    ItemData::ResetForTests();
    SoundData::ResetForTests();
    ActionData::ResetForTests();
    return ItemData::Instance().records.Count() + SoundData::Instance().records.Count() +
           ActionData::Instance().records.Count();
}

// The stock interpreter runs the same three files and reports the processor seconds they took (its start
// not counted); a negative value when it is not there.
double RunStockInterpreter() {
    FILE* pipe =
        popen("lua5.1 -e \"local t = os.clock() dofile('infos/items.lua') dofile('infos/sounds.lua') "
              "dofile('infos/actions.lua') io.write(os.clock() - t)\" 2>/dev/null",
              "r");
    if (pipe == nullptr) {
        return -1.0;
    }
    double seconds = -1.0;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) {
        seconds = -1.0;
    }
    pclose(pipe);
    return seconds;
}

// Processor seconds of this process, comparable with the interpreter's os.clock().
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

std::string Upper(const std::string& text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

void BM_LoadTables(benchmark::State& state) {
    Data();
    int records = 0;
    for (auto _ : state) {
        records = LoadTables();
    }
    if (records != kItems + kSoundRows * kSoundRun + kActionRows / 3 + (kActionRows % 3 ? 1 : 0)) {
        state.SkipWithError("unexpected record count");
    }
    state.counters["records"] = records;
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StockLua51(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        if (RunStockInterpreter() < 0.0) {
            state.SkipWithError("lua5.1 is not installed");
            return;
        }
    }
}
BENCHMARK(BM_StockLua51)->Unit(benchmark::kMillisecond)->UseRealTime();

// Names as callers write them: mostly as in the file, some in other letter cases.
std::vector<std::string> Queries() {
    std::vector<std::string> queries;
    for (size_t i = 0; i < Data().names.size(); ++i) {
        queries.push_back(i % 4 == 0 ? Upper(Data().names[i]) : Data().names[i]);
    }
    return queries;
}

void BM_FindByName(benchmark::State& state) {
    LoadTables();
    const std::vector<std::string> queries = Queries();
    size_t found = 0;
    for (auto _ : state) {
        for (const std::string& name : queries) {
            found += ItemData::Instance().Find(name) != nullptr;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(queries.size()));
}
BENCHMARK(BM_FindByName);

// The raw baseline: the upper-cased name in a std::unordered_map, the query folded into a kept buffer.
struct RawMap {
    RawMap() {
        for (int i = 0; i < ItemData::Instance().records.Count(); ++i) {
            ItemInfo* item = ItemData::Instance().records.GetAt(i);
            map.emplace(Upper(item->Name), item);
        }
    }
    ItemInfo* Find(const std::string& name) {
        folded.assign(name);
        for (char& c : folded) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        auto it = map.find(folded);
        return it == map.end() ? nullptr : it->second;
    }
    std::unordered_map<std::string, ItemInfo*> map;
    std::string folded;
};

void BM_FindUnorderedMap(benchmark::State& state) {
    LoadTables();
    RawMap raw;
    const std::vector<std::string> queries = Queries();
    size_t found = 0;
    for (auto _ : state) {
        for (const std::string& name : queries) {
            found += raw.Find(name) != nullptr;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(queries.size()));
}
BENCHMARK(BM_FindUnorderedMap);

// Both sides of each comparison measured in turn, reported as ratios (below 1: ours is faster). The load
// compares processor time: ours in this process, the interpreter's by its own clock around the three files,
// so that neither side pays for starting a process.
void BM_Comparison(benchmark::State& state) {
    Data();
    using Clock = std::chrono::steady_clock;
    double load = 0, stock = 0, find = 0, raw = 0;
    const std::vector<std::string> queries = Queries();
    for (auto _ : state) {
        const double before = ProcessSeconds();
        benchmark::DoNotOptimize(LoadTables());
        load += ProcessSeconds() - before;
        const double interpreter = RunStockInterpreter();
        if (interpreter < 0.0) {
            state.SkipWithError("lua5.1 is not installed");
            return;
        }
        stock += interpreter;
        RawMap map;
        size_t found = 0;
        auto t0 = Clock::now();
        for (int round = 0; round < 20; ++round) {
            for (const std::string& name : queries) {
                found += ItemData::Instance().Find(name) != nullptr;
            }
        }
        auto t1 = Clock::now();
        for (int round = 0; round < 20; ++round) {
            for (const std::string& name : queries) {
                found += map.Find(name) != nullptr;
            }
        }
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(found);
        find += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["load_ms"] = 1000.0 * load / double(state.iterations());
    state.counters["lua51_ms"] = 1000.0 * stock / double(state.iterations());
    state.counters["load_over_lua51"] = load / stock;
    state.counters["find_over_unordered_map"] = find / raw;
}
BENCHMARK(BM_Comparison)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
