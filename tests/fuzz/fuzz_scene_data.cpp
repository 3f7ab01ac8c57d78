// fuzz-libs: scene
// The scene's Lua-data loaders: arbitrary bytes run as a script in a bare state with a memory ceiling and
// an instruction budget (as the Lua target does), then the first byte picks the table read from it: a
// particle system (Part2D), a biped animation (AnimationData), a soft body (Softbody), a background
// scene (BGScene) or a particle-grid set (SFXGridData, SFXGrid). What was read is then run for a few
// steps.
#include <cstddef>
#include <cstdint>
#include <lua.hpp>
#include <string>

#include "foundation/lua_pack.h"
#include "foundation/scripthelper.h"
#include "foundation/vfs.h"
#include "fuzz/fuzz_lua_budget.h"
#include "fuzz/fuzz_support.h"
#include "scene/bg_scene.h"
#include "scene/biped.h"
#include "scene/biped_library.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "scene/sfx_softbody.h"
#include "scene/vfx_partgrid.h"

namespace {

void ReadGridSet(lua_State* state) {
    vfx::VFXGridSet set;
    set.ReadTables(state);
    for (int step = 0; step < 5; ++step)
        set.Tick(0.1f);
    set.IsFinished();
    for (int i = 0; i < set.GetGridCount(); ++i) {
        vfx::VFXPartGrid* grid = set.GetGrid(i);
        for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f})
            grid->PointAt(t);
        grid->HitTest(math::Vec2(0.5f, 0.5f));
        grid->AddLine(math::Vec2(0.1f, 0.1f), math::Vec2(0.2f, 0.2f), true);
        grid->MovePoint(math::Vec2(0.2f, 0.2f), math::Vec2(0.3f, 0.3f));
        grid->DeleteLinesNear(math::Vec2(0.3f, 0.3f));
        grid->UpdateLineLengths();
    }
}

void Read(uint8_t kind, lua_State* state) {
    // '4' (and every kind 4 apart by 8) reads a grid set; the others keep their mapping.
    if (kind % 8 == 4) {
        ReadGridSet(state);
        return;
    }
    switch (kind % 4) {
    case 0: {
        script::LuaObject table;
        script::GetGlobal(table, state, "Part2D");
        part2d::ParticleSystem system;
        system.ReadTable(table);
        table.Reset();
        for (int g = 0; g < system.GetGroupCount(); ++g)
            for (int i = 0; i < 50; ++i)
                system.GetGroup(g)->Spawn(math::Vec2(0.5f, 0.5f));
        for (int step = 0; step < 5; ++step) {
            system.EmitInRect(0.1f, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
            system.Update(0.1f);
        }
        std::unique_ptr<part2d::ParticleSystem> copy(part2d::ParticleSystem::Clone(system, nullptr));
        copy->Update(0.1f);
        break;
    }
    case 1: {
        script::LuaObject table;
        script::GetGlobal(table, state, "AnimationData");
        bones::BipedLibrary& library = bones::BipedLibrary::Instance();
        library.ReadLuaAnimation("anim/fuzz.sbp", table);
        table.Reset();
        bones::Biped biped;
        if (biped.SetAnimation("fuzz", false)) {
            biped.LoadImages();
            for (int step = 0; step < 5; ++step)
                biped.Tick(0.05f);
            math::Vec2 min, max;
            biped.GetBounds(min, max);
            biped.HitTestBones(math::Vec2(0.5f, 0.8f));
        }
        library.Remove("fuzz");
        break;
    }
    case 2: {
        script::LuaObject table;
        script::GetGlobal(table, state, "Softbody");
        vfx::SFXSoftbody body(true);
        body.ReadTable(table);
        table.Reset();
        body.Tick(0.05f);
        break;
    }
    default: {
        background::BGScene scene;
        scene.LoadFromObject(state, true);
        for (int step = 0; step < 3; ++step) {
            scene.EdgeScroll(math::Vec2(0.99f, 0.99f), 0.1f);
            scene.Tick(0.1f);
            scene.RenderBackground(1.0f);
            scene.RenderForeground(1.0f);
        }
        scene.ResetElements();
        std::unique_ptr<background::BGScene> prefab =
            scene.CreatePrefab(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    // Thousands of inputs: keep each pool small.
    part2d::ParticleGroup::poolLimit = 2000;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t kind = data[0];
    lua_State* state = script::NewState(false);
    if (state == nullptr)
        return 0;
    fuzz::LuaBudget budget(state);
    // No file access from fuzzed scripts.
    lua_pushnil(state);
    lua_setglobal(state, "dofile");
    lua_newtable(state);
    lua_setglobal(state, "string");
    script::OpenPackFunctions(state);

    vfs::FileData file;
    file.Assign(data + 1, static_cast<uint32_t>(size - 1));
    file.SetName("fuzz.lua");
    script::DoBuffer(state, file);
    // Reading runs no script code; the budget stays on in case it did.
    Read(kind, state);

    script::CloseState(state);
    part2d::Part2DCache::ResetForTests();
    return 0;
}
