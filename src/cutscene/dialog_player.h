#pragma once
// Plays dialog scenes on the dialog panel: the scene's characters walk into their slots, slide to new
// ones or walk out; the text goes into the bubble and the answers onto the option widgets; a chosen
// answer shows another scene, ends the dialog or hands an action text to the owner.
#include <memory>
#include <string>
#include <vector>

#include "cutscene/dialog_data.h"
#include "foundation/counter.h"
#include "foundation/meta_factory.h"
#include "foundation/named_set.h"
#include "foundation/vec2.h"
#include "ui/ui_bindings.h"

namespace cutscene {
class Actor;
}

namespace dialog {

class DialogPlayer;
class DialogSlot;

// One movement of a slot's character, 0.5 seconds long.
class SlotAnimation {
public:
    static constexpr float kDuration = 0.5f;

    explicit SlotAnimation(DialogSlot* slot);
    virtual ~SlotAnimation() = default;
    SlotAnimation(const SlotAnimation&) = delete;
    SlotAnimation& operator=(const SlotAnimation&) = delete;

    virtual void Start();
    virtual void Finish() {}
    virtual void Tick(float dt);

    DialogSlot* slot = nullptr;
    math::Counter countdown{kDuration, kDuration};
    bool done = false;
    math::Vec2 from;
    math::Vec2 to;

protected:
    // False, and done, when the slot has no actor or no scene to move.
    bool CanMove();
    // from -> to by the countdown's progress.
    void Move(float dt);
};

// From outside the screen edge of the slot's half to the slot.
class SlotEnterAnimation : public SlotAnimation {
public:
    using SlotAnimation::SlotAnimation;
    void Start() override;
    void Finish() override;
    void Tick(float dt) override { Move(dt); }
};

// From where the character stands to outside the nearer screen edge; the slot is hidden at the end.
class SlotExitAnimation : public SlotAnimation {
public:
    using SlotAnimation::SlotAnimation;
    void Start() override;
    void Finish() override;
    void Tick(float dt) override { Move(dt); }
};

// From where the character stands to its new slot.
class SlotSlideAnimation : public SlotAnimation {
public:
    using SlotAnimation::SlotAnimation;
    void Start() override;
    void Tick(float dt) override { Move(dt); }
};

class SlotAnimationFactory : public num::MetaFactory1<SlotAnimation, DialogSlot*> {
public:
    static SlotAnimationFactory& Instance();
    // Tests only: the next Instance() makes a fresh factory.
    static void ResetForTests();
    SlotAnimationFactory();
};

class DialogSlot {
public:
    explicit DialogSlot(DialogPlayer* player);
    ~DialogSlot();
    DialogSlot(const DialogSlot&) = delete;
    DialogSlot& operator=(const DialogSlot&) = delete;

    void SetCharacter(const DialogScene* scene, int index);
    // Where the bottom centre of the character stands: the layout's position of the slot.
    math::Vec2 GetTargetPosition() const;
    // The top-left corner of the character's extent standing there.
    math::Vec2 GetTarget() const;
    // The character the slot showed, from its scene; empty without one.
    std::string GetCharacterName() const;
    // The running animation is replaced by a new one of that kind, which starts.
    void StartAnimation(const std::string& kind);

    DialogPlayer* player = nullptr;
    std::unique_ptr<cutscene::Actor> actor;
    std::unique_ptr<SlotAnimation> animation;
    const DialogScene* scene = nullptr;
    std::string typeName;
    int index = -1;
    int priority = 0;
    math::Vec2 position;
    bool flipped = false;
    bool hidden = false;
};

class DialogPlayer {
public:
    using OptionFunction = void (*)(const std::string& action, void* user);

    DialogPlayer();
    ~DialogPlayer();
    DialogPlayer(const DialogPlayer&) = delete;
    DialogPlayer& operator=(const DialogPlayer&) = delete;

    void LoadUI();
    void Start(const std::string& name, bool replace);
    void Tick(float dt);
    void RenderSlots();
    void ChooseOption(int index);
    void ExitAll();
    bool IsIdle() const { return current == nullptr && queued == nullptr; }
    bool HasNoSlots() const { return slots.empty(); }
    void SetOptionCallback(OptionFunction function, void* user) {
        optionFunction = function;
        optionUser = user;
    }

    const DialogScene* GetCurrentScene() const { return current; }
    const DialogScene* GetQueuedScene() const { return queued; }
    const std::vector<std::unique_ptr<DialogSlot>>& GetSlots() const { return slots; }
    ui::UIWidget* GetPanel() const { return panel; }
    ui::UIWidget* GetOptionWidget(int index) const;

private:
    struct SavedWidget {
        ui::UIWidget* widget = nullptr;
        math::Vec2 position;
        math::Vec2 size;
    };

    void ShowScene(const DialogScene* scene);
    void OnOptionReleased(ui::UIWidget* widget);
    void OnPanelReleased();
    void LayoutBubbles();
    void SaveWidgetLayout();
    void Save(ui::UIWidget* widget);
    const SavedWidget* Saved(ui::UIWidget* widget) const;
    bool AnySlotMoving() const;

    const DialogScene* current = nullptr;
    const DialogScene* queued = nullptr;
    std::vector<std::unique_ptr<DialogSlot>> slots;
    ui::UIWidget* panel = nullptr;
    ui::UIWidget* textBubble = nullptr;
    ui::UIWidget* textWidget = nullptr;
    ui::UIWidget* optionBubble = nullptr;
    ui::UIWidget* options[kMaxOptions] = {nullptr, nullptr, nullptr};
    ui::UIWidget* optionLabels[kMaxOptions] = {nullptr, nullptr, nullptr};
    ui::UIWidget* listWidget = nullptr;
    OptionFunction optionFunction = nullptr;
    void* optionUser = nullptr;
    num::NamedSet<SavedWidget> savedLayout{true, true};
    // The panel's and the options' handlers: the panel outlives the player.
    ui::UIBindings bindings;
};

} // namespace dialog
