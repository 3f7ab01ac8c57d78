// Puzzle files: "Volumes", "Paths" and "Objects" arrays of Lua tables, read and written back.
#include <cmath>
#include <memory>
#include <string>

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "foundation/write_lua.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"

namespace puzzle {

namespace {

// Entries 1..N of a Lua array that are tables.
template <typename Visit> void ForEachTable(const script::LuaObject& array, Visit&& visit) {
    // A missing or mistyped field counts as an empty list, so callers pass on whatever GetField or
    // GetGlobal gave them without checking it.
    if (!array.IsTable())
        return;
    const int count = array.GetCount();
    for (int i = 1; i <= count; ++i) {
        script::LuaObject entry = array.GetByIndex(i);
        if (entry.IsTable())
            visit(entry);
    }
}

// Counts raw entries, including those that are not tables and that ForEachTable would pass over.
// Anything but a table counts as zero.
int CountEntries(const script::LuaObject& array) {
    return array.IsTable() ? array.GetCount() : 0;
}

} // namespace

// ---- volumes and paths ----

void PuzzleVolume::Load(const script::LuaObject& table) {
    ID = script::GetInt(table, "ID", -1);
    script::LuaObject list;
    script::GetField(list, table, "Volumes");
    ForEachTable(list, [&](const script::LuaObject& entry) {
        Rect rect;
        // The defaults form an upside-down rectangle: an entry with neither corner gets min.y 1
        // and max.y -1, fails the check below and is dropped.
        script::GetVec2(rect.min, entry, "Min", math::Vec2(0.0f, 1.0f));
        script::GetVec2(rect.max, entry, "Max", math::Vec2(0.0f, -1.0f));
        // Only y is checked: x is kept as written.
        if (rect.min.y < rect.max.y)
            rects.push_back(rect);
    });
    // Runs after the loop so that it sees the full set of rectangles.
    RecalcBounds();
}

void PuzzleVolume::Save(script::WriteLua& writer) const {
    // The empty name marks an array element, which matches how the entries are read back: by
    // index, not by key.
    writer.BeginTable("");
    writer.WriteInt("ID", ID);
    writer.BeginTable("Volumes");
    for (const Rect& rect : rects) {
        writer.BeginTable("");
        writer.WriteVec2("Min", rect.min);
        writer.WriteVec2("Max", rect.max);
        writer.EndTable(true);
    }
    writer.EndTable(true);
    writer.EndTable(true);
}

void PuzzlePath::Load(const script::LuaObject& table) {
    ID = script::GetInt(table, "ID", -1);
    script::LuaObject list;
    script::GetField(list, table, "Spline");
    // A path needs two entries. With fewer, this leaves before Clear, so a spline that already has
    // points keeps them and only ID has changed.
    if (CountEntries(list) < 2)
        return;
    spline.Clear();
    ForEachTable(list, [&](const script::LuaObject& entry) {
        math::Vec2 pos;
        script::GetVec2(pos, entry, "Pos", math::Vec2(0.0f, 0.0f));
        spline.AddPoint(pos);
    });
}

void PuzzlePath::Save(script::WriteLua& writer) const {
    writer.BeginTable("");
    writer.WriteInt("ID", ID);
    writer.BeginTable("Spline");
    for (int i = 0; i < spline.GetPointCount(); ++i) {
        // Writes the points themselves, not samples along the curve; Load feeds them to AddPoint
        // again to rebuild the spline.
        const math::Spline2D::Point* point = spline.GetPoint(i);
        writer.BeginTable("");
        writer.WriteVec2("Pos", math::Vec2(point->x, point->y));
        writer.EndTable(true);
    }
    writer.EndTable(true);
    writer.EndTable(true);
}

// ---- objects ----

void PuzzleObject::Load(const script::LuaObject& table) {
    ID = script::GetInt(table, "ID", -1);
    if (ID < 0)
        AssignNextID();
    // Pos has to be set before the visual gets its images, because an item visual places a newly
    // made item at owner->Pos.
    script::GetVec2(Pos, table, "Pos", math::Vec2(0.0f, 0.0f));
    // This size holds only until the visual has something to measure. A sprite with an image, for
    // one, replaces it with the image's own size.
    script::GetVec2(Size, table, "Size", math::Vec2(0.0f, 0.0f));
    script::GetVec2(Pivot, table, "Pivot", math::Vec2(0.0f, 0.0f));
    rotation.Set(script::GetFloat(table, "Rotation", 0.0f));
    // The default of -1 switches snapping off, since PickupObject::Tick glides only when the value
    // is above zero.
    SnapDistance = script::GetFloat(table, "SnapDistance", -1.0f);

    std::string kind;
    script::GetString(kind, table, "Vis", "");
    SetVisual(kind);
    if (visual) {
        for (int state = 0; state < kStateCount; ++state) {
            std::string image;
            script::GetString(image, table, StateName(state), "");
            visual->SetStateImage(state, image);
        }
    }

    script::LuaObject list;
    script::GetField(list, table, "Volumes");
    // IDs become pointers here, so the system's volumes must already be loaded. Kinds that do not
    // accept volumes ignore the list.
    if (AcceptsVolumes() && CountEntries(list) > 0) {
        ForEachTable(list, [&](const script::LuaObject& entry) {
            const int id = script::GetInt(entry, "ID", -1);
            const bool correct = script::GetBool(entry, "Correct", false);
            if (id < 0)
                return;
            // A volume that died at load carries no ID any more: no object may keep it.
            if (PuzzleVolume* volume = system->FindVolume(id))
                AddVolume(volume, correct);
        });
    }
    // Comes last so that a kind can override what was read above, as PivotObject does with the
    // rotation.
    LoadExtra(table);
}

void PuzzleObject::Save(script::WriteLua& writer) const {
    writer.BeginTable("");
    writer.WriteString("Type", kindName);
    writer.WriteInt("ID", ID);
    writer.WriteVec2("Pos", Pos);
    writer.WriteVec2("Size", Size);
    writer.WriteVec2("Pivot", Pivot);
    // Stores the current angle, not the target, so an object saved in mid-turn keeps the angle it
    // had reached.
    writer.WriteFloat("Rotation", rotation.current);
    writer.WriteFloat("SnapDistance", SnapDistance);
    if (visual) {
        writer.WriteString("Vis", visual->kindName);
        // GetStateImage falls back to the idle image, so a state without an image of its own is
        // written, and later loaded, with the idle name.
        for (int state = 0; state < kStateCount; ++state)
            writer.WriteString(StateName(state), visual->GetStateImage(state));
    }
    SaveExtra(writer);
    if (!volumes.empty()) {
        writer.BeginTable("Volumes");
        for (const VolumeEntry& entry : volumes) {
            if (!entry.volume)
                continue;
            writer.BeginTable("");
            writer.WriteInt("ID", entry.volume->ID);
            writer.WriteInt("Correct", entry.correct ? 1 : 0);
            writer.EndTable(true);
        }
        writer.EndTable(true);
    }
    writer.EndTable(true);
}

void PivotObject::LoadExtra(const script::LuaObject& table) {
    InitialRotation = script::GetFloat(table, "InitialRotation", 0.0f);
    TargetRotation = script::GetFloat(table, "TargetRotation", 0.0f);
    SnapAngle = script::GetFloat(table, "SnapAngle", -1.0f);
    // Replaces the angle taken from "Rotation": a pivot with Rotation 90 and InitialRotation 30
    // starts at 30.
    rotation.Set(InitialRotation);
    // The turning angle stays within 0..360, so such a target can never be met; kept as the data says.
    if (!(TargetRotation >= 0.0f && TargetRotation <= 360.0f))
        ELOG(MSG_WARNING) << "Pivot " << ID << " has TargetRotation " << std::to_string(TargetRotation)
                          << " outside 0..360 and can never be correct";
}

void PivotObject::SaveExtra(script::WriteLua& writer) const {
    writer.WriteFloat("InitialRotation", InitialRotation);
    writer.WriteFloat("TargetRotation", TargetRotation);
    writer.WriteFloat("SnapAngle", SnapAngle);
}

void SliderObject::LoadExtra(const script::LuaObject& table) {
    script::LuaObject ref;
    script::GetField(ref, table, "Path");
    if (!ref.IsTable())
        return;
    const int id = script::GetInt(ref, "ID", -1);
    // Not placed on the path here: a loaded slider starts at its beginning.
    if (id >= 0)
        path = system->FindPath(id);
}

void SliderObject::SaveExtra(script::WriteLua& writer) const {
    if (!path)
        return;
    // Only the ID is stored. LoadExtra looks the path up again, so the path itself must be in the
    // file's "Paths" list.
    writer.BeginTable("Path");
    writer.WriteInt("ID", path->ID);
    writer.EndTable(true);
}

// ---- the file ----

bool PuzzleSystem::Load(const std::string& path) {
    // The file runs as a script in its own Lua state, and its three global lists are then read.
    // Volumes and paths go first because objects look them up by ID while loading. A script that
    // fails returns before anything is added; otherwise entries are appended to what the system
    // already holds.
    script::StateHolder holder;
    // The budget stops a file that never returns.
    if (!holder.LoadScript(path, script::kScriptInstructionBudget)) {
        ELOG(MSG_ERROR) << "\t Error loading Puzzle system object " << path;
        return false;
    }
    lua_State* state = holder.GetState();
    script::LuaObject list;
    script::GetGlobal(list, state, "Volumes");
    ForEachTable(list, [&](const script::LuaObject& entry) {
        auto* volume = new PuzzleVolume(this);
        volumes.Add(volume);
        volume->Load(entry);
    });
    script::GetGlobal(list, state, "Paths");
    ForEachTable(list, [&](const script::LuaObject& entry) {
        auto* made = new PuzzlePath(this);
        made->Load(entry);
        paths.Add(made);
    });
    script::GetGlobal(list, state, "Objects");
    ForEachTable(list, [&](const script::LuaObject& entry) {
        std::string kind;
        script::GetString(kind, entry, "Type", "");
        // An unknown kind is logged by the factory and skipped, and the remaining entries still
        // load. The unique_ptr owns the object until release hands it to the list.
        std::unique_ptr<PuzzleObject> object = ObjectFactory::Create(kind, this);
        if (!object)
            return;
        object->Load(entry);
        objects.Add(object.release());
    });
    // The list refers into the holder's Lua state, so it is let go while that state still exists.
    list.Reset();
    return true;
}

bool PuzzleSystem::Save(const std::string& path) {
    script::WriteLua writer;
    if (!writer.Open(path))
        return false;
    writer.BeginTable("Volumes");
    // A volume without rectangles covers nothing and is left out of the file.
    for (const PuzzleVolume* volume : volumes)
        if (!volume->rects.empty())
            volume->Save(writer);
    // EndTable gets false for the three top-level tables and true for the ones nested inside them.
    writer.EndTable(false);
    writer.BeginTable("Paths");
    // Same limit as PuzzlePath::Load, which takes no points from a list with fewer than two
    // entries.
    for (const PuzzlePath* each : paths)
        if (each->spline.GetPointCount() >= 2)
            each->Save(writer);
    writer.EndTable(false);
    writer.BeginTable("Objects");
    for (const PuzzleObject* object : objects)
        object->Save(writer);
    writer.EndTable(false);
    // The result of closing is the result of the save, so a failure reported this late still
    // reaches the caller.
    return writer.Close();
}

} // namespace puzzle
