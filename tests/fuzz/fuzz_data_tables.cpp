// fuzz-libs: hom
// Arbitrary bytes as a data file of infos/: run once in a bare state with the Lua harness's memory ceiling
// and instruction budget, then read by every data table in turn and by the difficulty table, whose item
// pick then runs over the items read.
#include <cstddef>
#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scripthelper.h"
#include "foundation/vfs.h"
#include "fuzz/fuzz_lua_budget.h"
#include "fuzz/fuzz_support.h"
#include "hom/data/hom_data_table.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_difficulty.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"

namespace {

// Picks from room items made of the first item records, at every game difficulty.
void PickFromItems() {
    ItemData& items = ItemData::Instance();
    std::vector<std::unique_ptr<hom::HOMItem>> owned;
    std::vector<hom::HOMItem*> candidates;
    for (int i = 0; i < items.records.Count() && i < 64; ++i) {
        auto item = std::make_unique<hom::HOMItem>();
        item->data = items.records.GetAt(i);
        candidates.push_back(item.get());
        owned.push_back(std::move(item));
    }
    for (int difficulty = 0; difficulty < DifficultyData::kDifficulties; ++difficulty) {
        std::vector<hom::HOMItem*> out;
        const int picked =
            DifficultyData::Instance().PickItems(out, candidates, 10, difficulty, nullptr, nullptr);
        if (picked < 0 || picked > 10 || static_cast<size_t>(picked) != out.size()) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    // One input may expand into at most this many records, so that an input stays quick; the per-row
    // refusal itself is the same code as with the real limits.
    hom::GetExpansionLimits().perRow = 1000;
    hom::GetExpansionLimits().perFile = 20000;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lua_State* state = script::NewState(false);
    if (state == nullptr) {
        return 0;
    }
    fuzz::LuaBudget budget(state);
    // No file access from fuzzed scripts.
    lua_pushnil(state);
    lua_setglobal(state, "dofile");

    vfs::FileData file;
    file.Assign(data, static_cast<uint32_t>(size));
    file.SetName("fuzz.lua");
    // A file that stops half-way still leaves what it defined so far.
    script::DoBuffer(state, file);

    for (const hom::DataTableEntry& table : hom::DataTables()) {
        table.instance().LoadFromState(state);
    }
    DifficultyData::Instance().LoadFromState(state);
    PickFromItems();

    script::CloseState(state);
    return 0;
}
