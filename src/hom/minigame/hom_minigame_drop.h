#pragma once
// Puzzles in which the player picks up a value from a source item and drops it on target items until
// every target carries its goal. A kind decides how an entry finds its room item, how a value shows on an
// item and how the held value follows the pointer; the colour dropper paints with colour names.
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_base.h"
#include "ui/ui_sprite.h"

struct ItemListRow;

namespace hom {

class HOMMinigameDropBase : public HOMMinigameBase {
public:
    static constexpr int kKindCode = 7;

    struct DropEntry {
        HOMItem* item = nullptr;
        const ItemListRow* listEntry = nullptr;
        // A source's value, or a target's goal.
        std::string value;
        // The value last applied to the entry.
        std::string current;
        std::string startValue;
        bool isSource = false;
        bool done = false;
    };

    explicit HOMMinigameDropBase(HOMRoom* room = nullptr);
    ~HOMMinigameDropBase() override;

    void Load(const MinigameInfo* data) override;
    void ReadParams() override;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    int ClickItem(HOMMinigameItem& handle) override;
    int Hint(int mode) override;
    void OnClickEmpty() override;
    void OnClickOutside() override;
    int AltClickItem(HOMMinigameItem& handle) override;
    // A restored game also knows again which targets carry their goal.
    bool LoadState(const MinigameInfo& data) override;

    // Builds the entry list afresh from the item list.
    virtual void BuildEntries();
    // False refuses the entry.
    virtual bool ParseCustomData(DropEntry& entry, const std::string& customData);
    virtual bool Matches(const DropEntry& entry, const std::string& value);
    virtual void AssignStartValues();
    virtual bool FindEntryItem(DropEntry& entry) = 0;
    // Shows the value on the entry and makes it the entry's current value.
    virtual void ApplyValue(DropEntry& entry, const std::string& value) = 0;
    virtual void DrawCursor(DropEntry* source, const math::Vec2& offset, float zoom) = 0;

    DropEntry* FindEntry(const HOMItem* item) const;

    std::vector<std::unique_ptr<DropEntry>> entries;
    DropEntry* heldSource = nullptr;
    bool lockCorrect = false;
    bool keepCursor = false;

private:
    DropEntry* RandomSource(const std::vector<DropEntry*>& sources) const;
};

class HOMMinigameColorDropper : public HOMMinigameDropBase {
public:
    explicit HOMMinigameColorDropper(HOMRoom* room = nullptr);
    ~HOMMinigameColorDropper() override;

    void ReadParams() override;
    bool FindEntryItem(DropEntry& entry) override;
    void ApplyValue(DropEntry& entry, const std::string& value) override;
    void DrawCursor(DropEntry* source, const math::Vec2& offset, float zoom) override;

    // The tint of a colour name (letter case ignored); false and white for a name the table lacks.
    static bool TintOf(const std::string& name, float& r, float& g, float& b);

    DropEntry* cursorSource = nullptr;
    std::string cursorIcon;
    ui::UISprite cursorSprite;
    bool colorOnly = false;
    bool useCursor = false;
    bool colorCorrectOnly = false;
};

} // namespace hom
