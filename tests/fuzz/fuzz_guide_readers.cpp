// fuzz-libs: hom game
// Arbitrary bytes as one of the game's guide tables: run once in a bare state with a memory ceiling and an
// instruction budget, then read by the hint offsets and by the strategy guide's menu and steps tables,
// whose lookups then walk what they read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <lua.hpp>
#include <string>

#include "foundation/scripthelper.h"
#include "foundation/vfs.h"
#include "fuzz/fuzz_lua_budget.h"
#include "fuzz/fuzz_support.h"
#include "game/morv_hint_offset.h"
#include "game/morv_strategy_data.h"

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lua_State* state = script::NewState(false);
    if (state == nullptr)
        return 0;
    fuzz::LuaBudget budget(state);
    lua_pushnil(state);
    lua_setglobal(state, "dofile");

    vfs::FileData file;
    file.Assign(data, static_cast<uint32_t>(size));
    file.SetName("fuzz.lua");
    script::DoBuffer(state, file);

    MORVHintOffsetData hints;
    hints.LoadFromState(state);
    hints.records.ForEach([&](MORVHintOffsetNode* node) {
        Check(node != nullptr && !node->Item.empty());
        const math::Vec2 offset = hints.GetOffset(node->Item);
        Check(std::isfinite(offset.x) && std::isfinite(offset.y));
    });

    StrategyMenuData menu;
    menu.LoadFromState(state);
    const int count = menu.records.Count();
    for (int sortID = 1; sortID <= count; ++sortID)
        if (const StrategyMenuInfo* info = menu.FindBySortID(sortID))
            Check(info->SortID == sortID && !info->ID.empty());

    StrategyStepsData steps;
    steps.LoadFromState(state);
    steps.records.ForEach([&](StrategyStepsGroup* group) {
        Check(group != nullptr && !group->steps.empty());
        for (const auto& step : group->steps)
            Check(step && !step->ID.empty());
    });

    script::CloseState(state);
    return 0;
}
