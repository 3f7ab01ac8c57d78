#pragma once
// Dialog content: the layout of the dialog panel ("dialog/dialog_data.lua") and the scenes played on it
// ("dialog/dialog_scene.lua"): who stands in which slot, what is said and what the answers do.
#include <memory>
#include <string>

#include "foundation/state_holder.h"
#include "foundation/vec2.h"

namespace dialog {

// Slots and options each have three places.
constexpr int kMaxSlots = 3;
constexpr int kMaxOptions = 3;

struct DialogData {
    std::string Panel;
    std::string TextBubble;
    std::string OptionBubble;
    math::Vec2 Slot[kMaxSlots];
    int SlotC = 1;
    std::string OptionType = "widget";
    std::string OptionWidget;
    int OptionC = 1;
    bool HideOptions = false;
    bool DisableUIHide = false;
    bool ClickAnywhere = false;
    bool ResizeBubble = false;
};

struct DialogScene {
    std::string Name;
    std::string SlotName[kMaxSlots];
    std::string Animation[kMaxSlots];
    std::string Type[kMaxSlots];
    int Priority[kMaxSlots] = {0, 0, 0};
    std::string TextBubble;
    std::string OptionText[kMaxOptions];
    std::string OptionAction[kMaxOptions];
    int OptionCount = 0;
};

class DialogDatabase : public script::StateDataAbstract<DialogScene> {
public:
    static constexpr const char* kDataPath = "dialog/dialog_data.lua";
    static constexpr const char* kScenePath = "dialog/dialog_scene.lua";

    // Made, and both files read, on the first call.
    static DialogDatabase& Instance();
    // Tests only: the next Instance() reads the files again.
    static void ResetForTests();

    DialogDatabase() = default;

    virtual void Load();
    void LoadData() override { Load(); }
    void ReadDialogData(const std::string& path);
    void ReadScenes(const std::string& path);

    DialogScene* FindScene(const std::string& name) const { return Find(name); }
    // (0, 0) outside 0 .. SlotC - 1.
    math::Vec2 GetSlotPosition(int index) const;
    const DialogData& GetData() const { return data; }
    int SceneCount() const { return records.Count(); }

private:
    DialogData data;
};

} // namespace dialog
