#pragma once
// The game's luggage lock, copying press and teapot. The luggage lock is the framework's dial lock whose
// hint points at the wheel the player turns next. The press's buttons step one shared setting up or down, its
// displays follow the setting, and its copy button wins only at setting 3. The teapot takes ingredients
// from their sources to the pot in the order its record gives, marks the step just done with a guide item
// and starts over on a wrong one; its recipe card can be carried as an icon at the cursor.
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_combi.h"
#include "hom/minigame/hom_minigame_combi_switch.h"
#include "hom/minigame/hom_minigame_drop.h"
#include "ui/ui_sprite.h"

namespace hom {
class HOMMinigameFactory;
}

class MORVMinigameLuggageLock : public hom::HOMMinigameCombi {
public:
    using hom::HOMMinigameCombi::HOMMinigameCombi;

    // With its dials, the first wheel still to be set is rung and a line says its next move, on to the
    // tag's first number or back to its second: the turns are read off the puzzle, not clicked for the
    // player. Without dials, the framework's hint.
    int Hint(int mode) override;
    // A turn the dial refuses says why: a wheel that changed way off its number starts again, and wheels
    // that all show the tag's last numbers without having gone on to the first ones leave the lock shut.
    int ClickItem(hom::HOMMinigameItem& item) override;
    int AltClickItem(hom::HOMMinigameItem& item) override;

    static constexpr const char* kHintOnText = "LP05_HINT_ON";
    static constexpr const char* kHintBackText = "LP05_HINT_BACK";
    static constexpr const char* kRestartText = "LP05_WHEEL_RESTARTS";
    static constexpr const char* kShutText = "LP05_STILL_SHUT";

private:
    int Turned(hom::HOMMinigameItem& item, int result, int index, int direction);
};

class MORVMinigamePhotocopier : public hom::HOMMinigameCombiSwitch {
public:
    static constexpr int kCopySetting = 3;

    explicit MORVMinigamePhotocopier(hom::HOMRoom* room = nullptr);
    ~MORVMinigamePhotocopier() override;

    bool CheckDone() override;
    void Solve() override;
    int ClickItem(hom::HOMMinigameItem& gameItem) override;
    int Hint(int mode) override;
    // Once per game: the copy announces it, the end of the end delay does not again.
    void OnComplete() override;
    // The base's buttons and displays, then the copy button.
    void LoadSwitches() override;
    // The copy button is neither a button nor a display of the base's.
    bool ReadsOwnEntry(const ItemListRow& entry) const override;
    // Every button and display starts at state 0.
    void RandomizeSwitches() override {}
    // Sets the group's displays to the state `value` (not a step).
    void ApplyGroupStep(const std::string& group, int value) override;

    virtual void WinCopy();
    virtual void StepSetting(hom::HOMCombiTrigger& button, bool alternate);
    // +1 when the button steps the setting up, -1 when down; alternate: an odd button of the list.
    int Direction(bool alternate) const;
    // Steps the setting and shows it on every display the button names.
    void Press(hom::HOMCombiTrigger& button, bool alternate);
    // The line the copy button shows off the copy setting: the hint's id with "_TOO_LIGHT" below the
    // setting or "_TOO_DARK" above it, where the string table has it, else the hint's own.
    std::string MissText() const;

    int setting = 0;
    // The entry whose CustomData is "submit"; not owned, none without one.
    hom::HOMItem* copyButton = nullptr;
    bool completionAnnounced = false;
};

class MORVMinigameTeapot : public hom::HOMMinigameColorDropper {
public:
    struct Recipe {
        // Not owned; none when the room lacks it.
        hom::HOMItem* item = nullptr;
        std::vector<std::string> ingredients;
    };

    explicit MORVMinigameTeapot(hom::HOMRoom* room = nullptr);
    ~MORVMinigameTeapot() override;

    void Load(const MinigameInfo* data) override;
    using hom::HOMMinigameColorDropper::Load;
    bool CheckDone() override;
    void Solve() override;
    // Once per game: the win announces it, the end of the end delay does not again.
    void OnComplete() override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    int ClickItem(hom::HOMMinigameItem& gameItem) override;
    // Rings what the recipe's next step wants clicked: its ingredient, or the pot once it is carried.
    int Hint(int mode) override;
    void BuildEntries() override;
    // Dropping changes no picture.
    void ApplyValue(DropEntry& /*entry*/, const std::string& /*value*/) override {}

    // The recipe while the player carries its card, else none.
    const Recipe* pickedRecipe = nullptr;
    std::unique_ptr<Recipe> recipe;
    ui::UISprite recipeIcon;
    // The icon the sprite was last set up with; a new recipe may reuse a freed one's address.
    std::string shownIcon;
    // Not owned.
    hom::HOMItem* receiverTarget = nullptr;
    std::vector<hom::HOMItem*> guides;
    std::vector<std::string> sequence;
    int progress = 0;
    bool completionAnnounced = false;

private:
    // Win, the pieces' win hooks, the click-to-continue text and the completion, once.
    void WinPot();
};

// The two kinds under their content names, without replacing a kind of the same name.
void RegisterMORVOfficeKinds(hom::HOMMinigameFactory& factory);
