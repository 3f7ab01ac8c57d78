/*
 * Reads the dialog settings and then the dialog scenes from two Lua files into one shared
 * database, built at the first use. The order matters: the slot and option counts from the
 * settings bound the loops that read each scene. The settings go through a Lua state of their own,
 * closed as soon as they are copied out.
 */
#include "cutscene/dialog_data.h"

#include <algorithm>
#include <cstdio>

#include "foundation/log.h"
#include "foundation/scripthelper.h"

namespace dialog {

namespace {

std::unique_ptr<DialogDatabase>& Slot() {
    static std::unique_ptr<DialogDatabase> database;
    return database;
}

// Keys in the files count from 1 and the arrays from 0, so callers pass i + 1: index 0 of "Slot"
// reads "Slot1".
std::string Key(const char* stem, int index) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%i", stem, index);
    return key;
}

// The records have three places: larger counts would run past them.
int ClampCount(int count) {
    // A count of 0 or less becomes 1, so at least one slot and one option are looked for.
    return std::clamp(count, 1, kMaxSlots);
}

} // namespace

DialogDatabase& DialogDatabase::Instance() {
    if (!Slot()) {
        // Stored before loading, so a file that fails to load leaves the defaults in place and is
        // not tried again on the next call.
        Slot() = std::make_unique<DialogDatabase>();
        Slot()->Load();
        Slot()->CloseState();
    }
    return *Slot();
}

// References handed out by Instance() dangle after this.
void DialogDatabase::ResetForTests() {
    Slot().reset();
}

void DialogDatabase::Load() {
    ReadDialogData(kDataPath);
    ReadScenes(kScenePath);
}

void DialogDatabase::ReadDialogData(const std::string& path) {
    lua_State* own = script::NewState(false);
    if (!own || !script::DoFile(own, path)) {
        ELOG(MSG_ERROR) << "Unable to load dialog data " << path << "!";
        if (own)
            script::CloseState(own);
        return;
    }
    {
        // The inner block ends this handle's life before the state it points into is closed.
        script::LuaObject table;
        script::GetGlobal(table, own, "DialogData");
        if (table.IsTable()) {
            // Each current value doubles as the default, so a key the file leaves out changes
            // nothing.
            script::GetString(data.Panel, table, "Panel", data.Panel);
            script::GetString(data.TextBubble, table, "TextBubble", data.TextBubble);
            script::GetString(data.OptionBubble, table, "OptionBubble", data.OptionBubble);
            script::GetString(data.OptionType, table, "OptionType", data.OptionType);
            script::GetString(data.OptionWidget, table, "OptionWidget", data.OptionWidget);
            data.OptionC = ClampCount(script::GetInt(table, "OptionC", data.OptionC));
            data.SlotC = ClampCount(script::GetInt(table, "SlotC", data.SlotC));
            for (int i = 0; i < data.SlotC; ++i)
                script::GetVec2(data.Slot[i], table, Key("Slot", i + 1), data.Slot[i]);
            data.HideOptions = script::GetBool(table, "HideOptions", data.HideOptions);
            data.DisableUIHide = script::GetBool(table, "DisableUIHide", data.DisableUIHide);
            data.ClickAnywhere = script::GetBool(table, "ClickAnywhere", data.ClickAnywhere);
            data.ResizeBubble = script::GetBool(table, "ResizeBubble", data.ResizeBubble);
        }
    }
    script::CloseState(own);
}

void DialogDatabase::ReadScenes(const std::string& path) {
    records.Clear();
    LoadScript(path);
    ForEachTableEntry("DialogScene", [&](script::LuaObject& entry) {
        auto scene = std::make_unique<DialogScene>();
        script::GetString(scene->Name, entry, "Name", "");
        if (scene->Name.empty())
            return;
        script::GetString(scene->TextBubble, entry, "TextBubble", "");
        for (int i = 0; i < data.SlotC; ++i) {
            script::GetString(scene->SlotName[i], entry, Key("Slot", i + 1), "");
            // An unnamed slot is skipped alone; later slots are still read.
            if (scene->SlotName[i].empty())
                continue;
            script::GetString(scene->Animation[i], entry, Key("Animation", i + 1), "");
            script::GetString(scene->Type[i], entry, Key("Type", i + 1), "character");
            scene->Priority[i] = script::GetInt(entry, Key("Priority", i + 1), 0);
        }
        scene->OptionCount = 0;
        for (int i = 0; i < data.OptionC; ++i) {
            script::GetString(scene->OptionText[i], entry, Key("OptionText", i + 1), "");
            // The first missing text ends the list: with OptionText1 and OptionText3 but no
            // OptionText2, OptionCount is 1.
            if (scene->OptionText[i].empty())
                break;
            script::GetString(scene->OptionAction[i], entry, Key("OptionAction", i + 1), "");
            ++scene->OptionCount;
        }
        // The first scene of a name stays.
        const std::string name = scene->Name;
        records.Add(name, scene);
    });
}

math::Vec2 DialogDatabase::GetSlotPosition(int index) const {
    // Bounded by the configured count, not the array size: with SlotC at 2, index 2 gives a
    // default point.
    if (index < 0 || index >= data.SlotC)
        return math::Vec2();
    return data.Slot[index];
}

} // namespace dialog
