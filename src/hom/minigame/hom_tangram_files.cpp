// The tangram's files: the grid file (global "TangramGrid") and the element-set tables of a level, read
// through the typed getters and written through the Lua-table writer.
#include <algorithm>
#include <cmath>
#include <lua.hpp>

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_cache.h"
#include "foundation/write_lua.h"
#include "hom/minigame/hom_tangram.h"
#include "scene/editor.h"

namespace hom {

namespace {

bool Finite(const math::Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The entries 1..N of a Lua array that are tables; N counts every key, so a sparse table cannot make
// the walk longer than the table is.
template <typename Visit> void ForEachTable(const script::LuaObject& array, Visit&& visit) {
    if (!array.IsTable()) {
        return;
    }
    const int count = array.GetCount();
    for (int i = 1; i <= count; ++i) {
        script::LuaObject entry = array.GetByIndex(i);
        if (entry.IsTable()) {
            visit(entry, i);
        }
    }
}

} // namespace

// Element base ----------------------------------------------------------------------------------------

bool HOMTangramElementBase::LoadImage(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    image.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (!image.HasImage()) {
        ELOG(MSG_ERROR) << "Cannot load image " << name;
        return false;
    }
    image.BuildHitMask();
    const math::Vec2 half = image.size * 0.5f;
    image.pos = math::Vec2(-half.x, -half.y);
    return true;
}

void HOMTangramElementBase::Save(script::WriteLua& writer) const {
    writer.WriteString("Image", GetImageName());
    writer.WriteInt("RotationCount", period);
}

void HOMTangramElementBase::Load(const script::LuaObject& table) {
    std::string imageName;
    script::GetString(imageName, table, "Image", std::string());
    LoadImage(imageName);
    const int read = script::GetInt(table, "RotationCount", 0);
    period = read;
    // A missing period, or one that does not divide the steps, would break the rotation tests.
    if (read < 1 || stepsPerTurn % read != 0) {
        ELOG(MSG_WARNING) << "Tangram element base " << index << " (" << imageName << "): RotationCount "
                          << read << " does not divide " << stepsPerTurn << " steps; " << stepsPerTurn
                          << " taken";
        period = stepsPerTurn;
    }
}

// Element set -----------------------------------------------------------------------------------------

bool HOMTangramElementSet::Save(script::WriteLua& writer) const {
    writer.WriteString("Image", GetImageName());
    writer.WriteVec2("Pos", pivot);
    writer.WriteVec2("SpriteOffset", imageOffset);
    writer.BeginTable("Elements");
    for (const auto& element : elements) {
        writer.BeginTable("");
        writer.WriteVec2("Pos", element->offset);
        writer.WriteInt("Rotation", element->rotation);
        writer.WriteInt("Idx", element->GetBaseIndex());
        writer.EndTable(true);
    }
    writer.EndTable(true);
    return true;
}

void HOMTangramElementSet::Load(const script::LuaObject& table) {
    if (grid == nullptr) {
        return;
    }
    std::string imageName;
    script::GetString(imageName, table, "Image", std::string());
    SetImage(imageName);
    script::GetVec2(pivot, table, "Pos", math::Vec2(0.0f, 0.0f));
    script::GetVec2(imageOffset, table, "SpriteOffset", math::Vec2(0.0f, 0.0f));
    script::LuaObject list;
    script::GetField(list, table, "Elements");
    ForEachTable(list, [&](const script::LuaObject& entry, int) {
        std::unique_ptr<HOMTangramElement> element = NewElement();
        script::GetVec2(element->offset, entry, "Pos", math::Vec2(0.0f, 0.0f));
        element->rotation = script::GetInt(entry, "Rotation", 0);
        element->base = grid->GetBase(script::GetInt(entry, "Idx", 0));
        element->position = element->offset + pivot;
        elements.push_back(std::move(element));
    });
    ++placesChanged;
    RecomputeBounds();
}

// Grid ------------------------------------------------------------------------------------------------

bool HOMTangramGrid::Save(const std::string& path) {
    script::WriteLua writer;
    if (!writer.Open(path)) {
        ELOG(MSG_ERROR) << "Unable to open file!";
        return false;
    }
    writer.BeginTable("TangramGrid");
    writer.WriteInt("RotationCount", stepsPerTurn);
    writer.BeginTable("ElementBases");
    for (const auto& base : bases) {
        writer.BeginTable("");
        base->Save(writer);
        writer.EndTable(true);
    }
    writer.EndTable(true);
    writer.BeginTable("Elements");
    for (const auto& element : gridElements) {
        writer.BeginTable("");
        writer.WriteInt("ElementBase", element->base ? element->base->index : -1);
        writer.WriteInt("Rotation", element->rotation);
        writer.WriteVec2("Pos", element->position);
        writer.BeginTable("Displacements");
        for (const math::Vec2& d : element->displacements) {
            writer.BeginTable("");
            writer.WriteFloat("x", d.x);
            writer.WriteFloat("y", d.y);
            writer.EndTable(true);
        }
        writer.EndTable(true);
        writer.EndTable(true);
    }
    writer.EndTable(true);
    writer.EndTable(false);
    if (!writer.Close()) {
        return false;
    }

    script::StateCache& cache = script::StateCache::Instance();
    if (cache.enabled && cache.FindEntry(path) != nullptr) {
        cache.Reload(path);
    }
    if (!keepsName) {
        SetNameFromPath(path);
    }
    return true;
}

void HOMTangramGrid::SetNameFromPath(const std::string& path) {
    // The last folder and the file name, the way the tangram files name their grids; separators of
    // either kind, since a dialog answers with the full path.
    name = TangramAssetName(path);
}

bool HOMTangramGrid::Load(const std::string& path) {
    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState(path);
    if (state == nullptr) {
        return false;
    }
    Reset();
    changed = true;
    {
        script::LuaObject root;
        script::GetGlobal(root, state, "TangramGrid");
        if (root.IsTable()) {
            stepsPerTurn = script::GetInt(root, "RotationCount", 0);
            const int steps = GetStepsPerTurn();
            if (steps != stepsPerTurn) {
                ELOG(MSG_WARNING) << "Tangram grid " << path << ": RotationCount " << stepsPerTurn
                                  << " is not 1 to 12; the shapes take 1 step per turn";
            }
            script::LuaObject list;
            script::GetField(list, root, "ElementBases");
            ForEachTable(list, [&](const script::LuaObject& entry, int) {
                auto base = std::make_unique<HOMTangramElementBase>();
                base->SetRotationCount(stepsPerTurn);
                base->index = int(bases.size());
                base->Load(entry);
                bases.push_back(std::move(base));
            });
            script::GetField(list, root, "Elements");
            ForEachTable(list, [&](const script::LuaObject& entry, int row) {
                HOMTangramElementBase* base = GetBase(script::GetInt(entry, "ElementBase", -1));
                script::LuaObject moves;
                script::GetField(moves, entry, "Displacements");
                if (base == nullptr || !moves.IsTable()) {
                    return;
                }
                auto element = std::make_unique<HOMTangramGridElement>();
                element->base = base;
                script::GetVec2(element->position, entry, "Pos", math::Vec2(0.0f, 0.0f));
                element->rotation = script::GetInt(entry, "Rotation", 0);
                ForEachTable(moves, [&](const script::LuaObject& move, int) {
                    const math::Vec2 d(script::GetFloat(move, "x", 0.0f), script::GetFloat(move, "y", 0.0f));
                    if (!Finite(d)) {
                        ELOG(MSG_WARNING) << "Tangram grid " << path << ": element " << row
                                          << " has a displacement that is not a number; skipped";
                        return;
                    }
                    element->displacements.push_back(d);
                });
                gridElements.push_back(std::move(element));
            });
        }
    }
    cache.ReleaseState(state);
    // The open element editor shows what was read (an undo step loads the grid behind its back).
    if (editor != nullptr) {
        editor->OnEditedChange(editor::Editor::EditedChange::Reloaded);
    }
    if (bases.empty()) {
        return false;
    }
    if (!keepsName) {
        name = path;
    }
    return true;
}

std::string TangramAssetName(const std::string& path) {
    std::string normal = path;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    const size_t slash = normal.find_last_of('/');
    if (slash == std::string::npos) {
        return normal;
    }
    const size_t before = slash == 0 ? std::string::npos : normal.find_last_of('/', slash - 1);
    return before == std::string::npos ? normal : normal.substr(before + 1);
}

} // namespace hom
