// Loading data tables: 200 generated data files of realistic size read through the data-table loader,
// beside the stock lua5.1 interpreter running the same files, and the share of the language rewriter
// in the load time of plain files. The records carry parameter texts with '|', so the rewriter cannot
// rule the files out by a byte scan and tokenizes every one of them (its slowest path on plain Lua);
// the same files without those texts show the byte-scan path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/log.h"
#include "foundation/lua_translate.h"
#include "foundation/state_holder.h"

namespace {

constexpr int kFiles = 200;
constexpr int kRecordsPerFile = 50;

struct ItemRecord {
    std::string name;
    std::string image;
    std::string sound;
    math::Vec2 pos;
    math::Vec2 size;
    math::Color color;
    std::string params;
    int layer = 0;
    bool visible = false;
    float scale = 1.0f;
};

// Loads its whole file during construction; afterwards the records can be read without the Lua
// state.
class ItemTable : public script::StateDataAbstract<ItemRecord> {
public:
    // The load uses the member, since the parameter has been moved from. Calling the virtual
    // LoadData here reaches this class's own version. The state is closed only after the records
    // have been filled.
    explicit ItemTable(std::string file) : file(std::move(file)) {
        LoadData();
        CloseState();
    }
    void LoadData() override {
        // Runs per entry, copying the Lua fields into the record and returning its name. An absent
        // field takes the default given here, so a missing Visible means true although the struct
        // starts with false.
        LoadTable(file, "Items", [](const script::LuaObject& entry, ItemRecord& r) {
            script::GetString(r.name, entry, "Name", "");
            script::GetString(r.image, entry, "Image", "");
            script::GetString(r.sound, entry, "Sound", "");
            script::GetString(r.params, entry, "Params", "");
            script::GetVec2(r.pos, entry, "Pos", math::Vec2());
            script::GetVec2(r.size, entry, "Size", math::Vec2());
            script::GetColor(r.color, entry, "Color", math::Color(1, 1, 1, 1));
            r.layer = script::GetInt(entry, "Layer", 0);
            r.visible = script::GetBool(entry, "Visible", true);
            r.scale = script::GetFloat(entry, "Scale", 1.0f);
            return r.name;
        });
    }

private:
    std::string file;
};

// The number is padded to three digits, so 7 gives infos/bench_007.lua. The driver script builds
// the same names with its own format string, and the two must agree.
std::string FileName(int i) {
    char name[64];
    std::snprintf(name, sizeof name, "infos/bench_%03d.lua", i);
    return name;
}

// Writes the data files once into a scratch folder, which becomes the working folder.
struct DataSet {
    DataSet() {
        // The process id keeps benchmark runs going on at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("corvane_bench_script_" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "infos");
        std::filesystem::current_path(root);
        for (int f = 0; f < kFiles; ++f) {
            std::string text = "-- generated item table " + std::to_string(f) + "\nItems = {\n";
            for (int r = 0; r < kRecordsPerFile; ++r) {
                // File and record number together make names unique over all files: record 3 of
                // file 12 is item_12_3.
                std::string id = std::to_string(f) + "_" + std::to_string(r);
                // The positions are built as text: 100 + r and 300 + f always have three digits,
                // so record 3 of file 12 gets { 0.103, 0.312 }.
                text += "    {\n        Name = \"item_" + id + "\",\n        Image = \"images/items/item_" +
                        id + ".png\",\n        Sound = \"sounds/pick_" + std::to_string(r % 7) + ".wav\",\n" +
                        "        Pos = { 0." + std::to_string(100 + r) + ", 0." + std::to_string(300 + f) +
                        " },\n        Size = { 0.08, 0.06 },\n        Color = { 1, 0.85, 0.5, 1 },\n" +
                        "        Params = \"loop|speed[1." + std::to_string(r % 10) + "]\",\n" +
                        "        Layer = " + std::to_string(r % 5) + ",\n        Visible = 1,\n" +
                        "        Scale = 1.25, -- drawn a little larger\n    },\n";
            }
            text += "}\n";
            // The temporary stream closes at the end of the statement, so the file is complete
            // before anything reads it.
            std::ofstream(root / FileName(f), std::ios::binary) << text;
            std::string withoutBars = text;
            for (char& c : withoutBars) {
                // One character replaces another, so both variants have the same length and their
                // byte rates can be compared.
                c = c == '|' ? ',' : c;
            }
            textsWithoutBars.push_back(std::move(withoutBars));
            texts.push_back(std::move(text));
        }
        // Lua's loop includes its upper bound, hence kFiles - 1. Items is cleared before each
        // file, so one that defines no table stops the script instead of counting the previous
        // records again. The locals fetch each field, as the loader's callback does. The only
        // output is the record count, 200 * 50 = 10000.
        std::ofstream(root / "driver.lua")
            << "local n = 0\n"
               "for i = 0, "
            << kFiles - 1
            << " do\n"
               "  Items = nil\n"
               "  dofile(string.format('infos/bench_%03d.lua', i))\n"
               "  for _, r in ipairs(Items) do\n"
               "    local a, b, c = r.Name, r.Image, r.Sound\n"
               "    local x, y, w, h = r.Pos[1], r.Pos[2], r.Size[1], r.Size[2]\n"
               "    local cr, cg, cb, ca = r.Color[1], r.Color[2], r.Color[3], r.Color[4]\n"
               "    local l, v, s, p = r.Layer, r.Visible, r.Scale, r.Params\n"
               "    n = n + 1\n"
               "  end\n"
               "end\n"
               "io.write(n)\n";
        // The loader's log entries are not what is measured.
        for (uint32_t& route : util::Log::Instance().routing) {
            route = 0;
        }
    }
    // The working folder is moved away before the scratch folder is deleted. The error_code forms
    // report failure without throwing, which matters in a destructor.
    ~DataSet() {
        std::error_code code;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), code);
        std::filesystem::remove_all(root, code);
    }

    std::filesystem::path root;
    std::vector<std::string> texts;
    std::vector<std::string> textsWithoutBars;
};

// Built on the first call and kept until the program exits, so all benchmarks share one set of
// files. The first caller pays for the writing.
DataSet& Data() {
    static DataSet data;
    return data;
}

// Each table is built and destroyed within its turn, so the time covers both. The sum is 10000
// when all records are read.
int LoadAllTables() {
    int records = 0;
    for (int f = 0; f < kFiles; ++f) {
        ItemTable table(FileName(f));
        records += table.records.Count();
    }
    return records;
}

// Runs the stock interpreter over the same files; the record count it read, or -1.
int RunStockInterpreter() {
    // The child inherits the working folder and so finds driver.lua. Error output is discarded
    // because only the count is wanted.
    FILE* pipe = popen("lua5.1 driver.lua 2>/dev/null", "r");
    if (pipe == nullptr) {
        return -1;
    }
    int records = -1;
    // popen succeeds even without an interpreter, since it only starts a shell. The missing number
    // in the output is what reveals the failure.
    if (std::fscanf(pipe, "%d", &records) != 1) {
        records = -1;
    }
    // Waits for the child to end, so its whole run is part of the measured time.
    pclose(pipe);
    return records;
}

// Returns the number of bytes the translator leaves to be loaded. An unchanged text counts with
// its source length, as result.text is used only when changed is set.
size_t TranslateAll(const std::vector<std::string>& texts) {
    size_t bytes = 0;
    for (const std::string& text : texts) {
        script::TranslateResult result;
        script::TranslateSource(text, result);
        bytes += result.changed ? result.text.size() : text.size();
    }
    return bytes;
}

void BM_DataTableLoad(benchmark::State& state) {
    Data();
    int records = 0;
    for (auto _ : state) {
        records += LoadAllTables();
    }
    // kIsRate divides the total by the elapsed time: 50000 records in 2 s show as 25000.
    state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DataTableLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StockLua51(benchmark::State& state) {
    Data();
    int records = 0;
    for (auto _ : state) {
        int n = RunStockInterpreter();
        if (n < 0) {
            state.SkipWithError("lua5.1 is not installed");
            return;
        }
        records += n;
    }
    state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
}
// Wall time is needed here: the work happens in a child process, which this process's CPU time
// leaves out.
BENCHMARK(BM_StockLua51)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TranslatePlainFiles(benchmark::State& state) {
    // Selected before the loop, so building the data is not timed even when this benchmark runs
    // first.
    const std::vector<std::string>& texts = state.range(0) ? Data().texts : Data().textsWithoutBars;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes += TranslateAll(texts);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
// 1: tokenized; 0: ruled out by the byte scan.
BENCHMARK(BM_TranslatePlainFiles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both sides and the rewriter measured in turn, reported as ratios.
void BM_Comparison(benchmark::State& state) {
    Data();
    using Clock = std::chrono::steady_clock;
    double ours = 0, stock = 0, translate = 0;
    for (auto _ : state) {
        // Neighbouring spans share a time stamp, so the three parts follow each other without a
        // gap. Taking them in turn within one iteration spreads slow changes in machine load over
        // all three.
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(LoadAllTables());
        auto t1 = Clock::now();
        // This span includes starting the shell and the interpreter, not just reading the files.
        benchmark::DoNotOptimize(RunStockInterpreter());
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(TranslateAll(Data().texts));
        auto t3 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        stock += std::chrono::duration<double>(t2 - t1).count();
        translate += std::chrono::duration<double>(t3 - t2).count();
    }
    // Ratios of summed times, so longer iterations weigh more. With 0.4 s for the loader and 0.5 s
    // for the interpreter it is 0.8; below 1 the loader is faster.
    state.counters["ours_over_stock_time"] = ours / stock;
    // The translator is timed in a separate pass, not inside the loader: 0.02 s against a load of
    // 0.4 s gives 5.
    state.counters["translate_share_pct"] = 100.0 * translate / ours;
}
// A fixed count of five, instead of letting the library choose how often to repeat the three
// passes.
BENCHMARK(BM_Comparison)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
