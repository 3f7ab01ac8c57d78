// The game's save store with a full framework tail (seven profiles, each with three sub-games of 40
// inventory entries and 500 changed room items; 50 unfinished mini-games; 1,000 keywords): one save with
// and without the syncs to disk, and one load, each beside writing or reading the same bytes raw (one
// buffer, the same syncs). Also 100 keyword changes at the top save level, each of which saves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/vfs.h"
#include "game/morv_game_rms.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/rooms/hom_inventory.h"

namespace {

// The disk steps without the syncs.
class NoSyncFileSystem : public SaveFileSystem {
public:
    bool Sync() override { return true; }
    bool SyncFolder(const std::string&) override { return true; }
};

struct FullStore {
    FullStore() {
        char pattern[] = "/tmp/bench_saveXXXXXX";
        folder = std::string(mkdtemp(pattern)) + "/";
        previous = std::filesystem::current_path();
        for (uint32_t& route : util::Log::Instance().routing) {
            route = 0;
        }
        std::string items = "Items = {\n";
        for (int i = 0; i < 40; ++i) {
            items += "{ Name = 'item_" + std::to_string(i) + "', MaxQuantity = 5 },\n";
        }
        std::filesystem::create_directories(folder + "infos");
        std::ofstream(folder + "infos/items.lua") << items << "}\n";
        std::filesystem::current_path(folder);
        hom::ResetDataTablesForTests();
        HOMProfileData::ResetForTests();
        hom::HOMMinigameSaveData::ResetForTests();
        hom::HOMMinigameSaveData::Instance().RegisterKinds();
        hom::JournalEnabled = true;

        store = std::make_unique<MORVGameRMS>(folder, "corvane.sav");
        GameRMS::SetInstance(store.get());
        store->Load();
        for (int p = 0; p < 7; ++p) {
            store->AddProfile("player" + std::to_string(p), "english", "somewhere");
            for (int i = 0; i < 3000; ++i) {
                store->SetProfileInt(i, i * p);
            }
            hom::HOMProfile& profile = *HOMProfileData::Instance().GetCurrent();
            for (const char* subGame : {"chapter2", "bonus", "main"}) {
                hom::HOMSubGame* sub = profile.SelectSubGame(subGame);
                sub->currentRoom = "rm001";
                sub->previousRoom = "rm002";
                for (int i = 0; i < 40; ++i) {
                    auto entry = std::make_unique<hom::HOMInventoryEntry>();
                    entry->item = ItemData::Instance().Find("item_" + std::to_string(i));
                    entry->count = 1;
                    sub->inventory->entries.push_back(std::move(entry));
                }
            }
            for (int i = 0; i < 500; ++i) {
                auto record = std::make_unique<hom::HOMItemSaveRecord>();
                record->key = "rm" + std::to_string(i % 50) + "_item_" + std::to_string(i);
                record->room = "rm" + std::to_string(i % 50);
                record->state = i % 2 ? "open" : "";
                profile.itemRecords->Add(std::move(record));
            }
        }
        hom::HOMMinigameHO scene;
        for (int i = 0; i < 20; ++i) {
            auto entry = std::make_unique<hom::HOMHOItemEntry>();
            entry->info = ItemData::Instance().Find("item_" + std::to_string(i));
            entry->found = i % 3 == 0;
            scene.items.push_back(std::move(entry));
        }
        for (int m = 0; m < 50; ++m) {
            store->header.currentProfile = m % 7;
            hom::HOMMinigameSaveRecord* record =
                hom::HOMMinigameSaveData::Instance().GetRecord("ho_normal", "ho" + std::to_string(m));
            record->StoreFrom(scene);
            record->invalid = false;
        }
        for (int k = 0; k < 1000; ++k) {
            const bool perProfile = k % 2 == 1;
            store->header.currentProfile = k % 7;
            store->GetKeywords().SetValue("keyword_" + std::to_string(k), perProfile, k, false);
        }
        store->Save();
        std::ifstream in(store->GetSavePath(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~FullStore() {
        GameRMS::SetInstance(nullptr);
        store.reset();
        HOMProfileData::ResetForTests();
        hom::HOMMinigameSaveData::ResetForTests();
        hom::ResetDataTablesForTests();
        std::filesystem::current_path(previous);
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // The same bytes in one write: to a temporary file, synced when asked, renamed over the target.
    bool RawWrite(bool sync) const {
        const std::string path = folder + "raw.sav";
        const std::string temp = path + ".tmp";
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        if (sync) {
            ok = fsync(fd) == 0 && ok;
        }
        close(fd);
        ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
        if (sync) {
            const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ok = dir >= 0 && fsync(dir) == 0 && ok;
            if (dir >= 0) {
                close(dir);
            }
        }
        return ok;
    }
    size_t RawRead() const {
        std::ifstream in(store->GetSavePath(), std::ios::binary);
        std::vector<uint8_t> read(bytes.size());
        in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(read.size()));
        return static_cast<size_t>(in.gcount());
    }

    std::string folder;
    std::filesystem::path previous;
    std::unique_ptr<MORVGameRMS> store;
    std::vector<uint8_t> bytes;
};

void BM_SaveFullStore(benchmark::State& state) {
    FullStore full;
    const bool sync = state.range(0) != 0;
    if (!sync) {
        full.store->SetFileSystem(std::make_unique<NoSyncFileSystem>());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(full.store->Save());
    }
    state.counters["bytes"] = static_cast<double>(full.bytes.size());
}
BENCHMARK(BM_SaveFullStore)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SaveRawBytes(benchmark::State& state) {
    FullStore full;
    const bool sync = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(full.RawWrite(sync));
    }
}
BENCHMARK(BM_SaveRawBytes)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LoadFullStore(benchmark::State& state) {
    FullStore full;
    for (auto _ : state) {
        benchmark::DoNotOptimize(full.store->Load());
    }
}
BENCHMARK(BM_LoadFullStore)->Unit(benchmark::kMillisecond);

void BM_LoadRawBytes(benchmark::State& state) {
    FullStore full;
    for (auto _ : state) {
        benchmark::DoNotOptimize(full.RawRead());
    }
}
BENCHMARK(BM_LoadRawBytes)->Unit(benchmark::kMillisecond);

// The framework blocks alone, in memory, beside copying the same bytes: what the store adds to the
// engine store's checksum and disk steps.
void BM_WriteFrameworkTail(benchmark::State& state) {
    FullStore full;
    for (auto _ : state) {
        util::MemoryFile file;
        file.Open("memory", 0);
        benchmark::DoNotOptimize(full.store->WriteExtra(file));
    }
}
BENCHMARK(BM_WriteFrameworkTail)->Unit(benchmark::kMillisecond);

void BM_ReadFrameworkTail(benchmark::State& state) {
    FullStore full;
    const std::vector<uint8_t> tail(full.bytes.begin() + GameRMS::kFixedBlockSize, full.bytes.end());
    const auto header = full.store->header;
    for (auto _ : state) {
        full.store->header = header;
        vfs::FileData reader;
        reader.Borrow(tail.data(), static_cast<uint32_t>(tail.size()));
        benchmark::DoNotOptimize(full.store->ReadExtra(reader));
    }
}
BENCHMARK(BM_ReadFrameworkTail)->Unit(benchmark::kMillisecond);

void BM_CopyTailBytes(benchmark::State& state) {
    FullStore full;
    const std::vector<uint8_t> tail(full.bytes.begin() + GameRMS::kFixedBlockSize, full.bytes.end());
    for (auto _ : state) {
        std::vector<uint8_t> copy(tail);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyTailBytes)->Unit(benchmark::kMillisecond);

// The file's checksum alone: the name hash over every byte, one byte after the other.
void BM_ChecksumOfTheFile(benchmark::State& state) {
    FullStore full;
    for (auto _ : state) {
        benchmark::DoNotOptimize(util::HashBytes(full.bytes.data(), full.bytes.size()));
    }
}
BENCHMARK(BM_ChecksumOfTheFile)->Unit(benchmark::kMillisecond);

// 100 keyword changes at save level 5: every change writes the whole store.
void BM_KeywordChangesAtTopSaveLevel(benchmark::State& state) {
    FullStore full;
    const bool sync = state.range(0) != 0;
    if (!sync) {
        full.store->SetFileSystem(std::make_unique<NoSyncFileSystem>());
    }
    full.store->SelectProfile(0);
    HOMGameRMS::SetSaveLevel(5);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            full.store->SetKeywords("bench_counter[+1]", false, nullptr, false);
        }
    }
    HOMGameRMS::SetSaveLevel(2);
}
BENCHMARK(BM_KeywordChangesAtTopSaveLevel)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
