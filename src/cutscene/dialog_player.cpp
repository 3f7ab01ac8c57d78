/*
 * Plays dialog scenes by keeping one slot per character on screen and moving the slots between
 * layout positions. ShowScene matches the running slots with the new scene's characters, lets each
 * stay, slide, leave or enter, and fills the bubble and options. Tick advances the movements, and
 * only when none is left drops the slots that went out and takes up a queued scene. Clicks reach
 * ChooseOption through the bound handlers. Scenes are plain pointers into DialogDatabase, so its
 * records must stay alive while a player uses them. Horizontally, 0 is the left screen edge and 1
 * the right.
 */
#include "cutscene/dialog_player.h"

#include <algorithm>

#include "cutscene/actor.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace dialog {

namespace {

// The sizes are compared first because this form of std::equal reads as many characters of b as a
// has.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::unique_ptr<SlotAnimationFactory>& FactorySlot() {
    static std::unique_ptr<SlotAnimationFactory> factory;
    return factory;
}

template <typename T> SlotAnimation* Make(DialogSlot* slot) {
    return new T(slot);
}

bool IsInside(const ui::UIWidget* widget, const ui::UIWidget* ancestor) {
    for (const ui::UIWidget* w = widget ? widget->GetParent() : nullptr; w; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

// --- slot animations ---

SlotAnimation::SlotAnimation(DialogSlot* animated) : slot(animated) {}

// Guards the Start methods below, which read the actor's extent. Setting done lets the player's
// next tick drop the animation of a visible slot that has nothing to move.
bool SlotAnimation::CanMove() {
    if (slot && slot->actor && slot->scene)
        return true;
    done = true;
    return false;
}

void SlotAnimation::Start() {
    CanMove();
}

void SlotAnimation::Tick(float dt) {
    countdown.Advance(dt);
    if (countdown.remaining < 0.0f)
        done = true;
}

void SlotAnimation::Move(float dt) {
    countdown.Advance(dt);
    if (countdown.remaining < 0.0f) {
        // The last tick does not move: a slide ends where its previous tick left it.
        done = true;
        return;
    }
    // With 0.125 of the 0.5 seconds left, t is 1 - 0.25 = 0.75, three quarters of the way. The
    // clamp keeps the character between the two ends.
    const float t = std::clamp(1.0f - countdown.remaining / countdown.duration, 0.0f, 1.0f);
    slot->position = from + (to - from) * t;
}

void SlotEnterAnimation::Start() {
    if (!CanMove())
        return;
    to = slot->GetTarget();
    from.y = to.y;
    // The slot's bottom centre picks the side. On the left, a character 0.3 wide starts at -0.3,
    // so its right edge just touches the screen; on the right it starts at 1.
    if (slot->GetTargetPosition().x < 0.5f) {
        from.x = -slot->actor->extent.x;
    } else {
        from.x = 1.0f;
        slot->flipped = true;
    }
    slot->position = from;
}

// Needed because the last Move only sets done; this puts the character exactly on its place.
void SlotEnterAnimation::Finish() {
    slot->position = to;
}

void SlotExitAnimation::Start() {
    if (!CanMove()) {
        if (slot)
            slot->hidden = true;
        return;
    }
    const float w = slot->actor->extent.x;
    from = slot->position;
    to.y = from.y;
    // The character's centre picks the side: at x 0.1 and 0.3 wide it lies at 0.25, so the
    // character leaves to -0.3; at x 0.4 it lies at 0.55 and the character leaves to 1.
    to.x = from.x + w * 0.5f < 0.5f ? -w : 1.0f;
}

void SlotExitAnimation::Finish() {
    slot->hidden = true;
}

void SlotSlideAnimation::Start() {
    if (!CanMove()) {
        if (slot)
            slot->hidden = true;
        return;
    }
    from = slot->position;
    to = slot->GetTarget();
    // At exactly 0.5 an entering character is flipped and a sliding one is not.
    slot->flipped = slot->GetTargetPosition().x > 0.5f;
}

SlotAnimationFactory& SlotAnimationFactory::Instance() {
    if (!FactorySlot())
        FactorySlot() = std::make_unique<SlotAnimationFactory>();
    return *FactorySlot();
}

void SlotAnimationFactory::ResetForTests() {
    FactorySlot().reset();
}

SlotAnimationFactory::SlotAnimationFactory() {
    Register("enter", &Make<SlotEnterAnimation>, false);
    Register("exit", &Make<SlotExitAnimation>, false);
    Register("slide", &Make<SlotSlideAnimation>, false);
}

// --- slots ---

DialogSlot::DialogSlot(DialogPlayer* owner) : player(owner) {}

DialogSlot::~DialogSlot() = default;

void DialogSlot::SetCharacter(const DialogScene* from, int at) {
    scene = from;
    index = at;
    hidden = false;
    priority = from->Priority[at];
    // The actor is kept while the type stays the same. Its source needs no update then, because
    // ShowScene reuses a slot only for the same character name.
    if (!actor || !SameName(typeName, from->Type[at])) {
        actor.reset();
        typeName = from->Type[at];
        actor = cutscene::ActorFactory::Instance().Create(SameName(typeName, "biped") ? "biped" : "character",
                                                          nullptr);
        if (actor)
            actor->SetSource(from->SlotName[at]);
    }
    if (actor) {
        actor->SetAnimation(from->Animation[at]);
        actor->Tick(0.0f);
        // Without an animation of the scene the tick only picked an idle one and measured nothing;
        // the slot's place needs the character's size.
        if (actor->extent == math::Vec2())
            actor->Tick(0.0f);
    }
}

math::Vec2 DialogSlot::GetTargetPosition() const {
    return DialogDatabase::Instance().GetSlotPosition(index);
}

// A slot at (0.25, 0.9) with a character of 0.2 by 0.6 gives the corner (0.15, 0.3). Without an
// actor the corner is the slot's position itself.
math::Vec2 DialogSlot::GetTarget() const {
    const math::Vec2 extent = actor ? actor->extent : math::Vec2();
    return GetTargetPosition() - math::Vec2(extent.x * 0.5f, extent.y);
}

std::string DialogSlot::GetCharacterName() const {
    if (!scene || index < 0 || index >= kMaxSlots)
        return std::string();
    return scene->SlotName[index];
}

// A replaced animation is dropped without its Finish, so an interrupted exit does not hide the
// slot.
void DialogSlot::StartAnimation(const std::string& kind) {
    animation = SlotAnimationFactory::Instance().Create(kind, this);
    if (animation)
        animation->Start();
}

// --- player ---

DialogPlayer::DialogPlayer() {
    LoadUI();
}

DialogPlayer::~DialogPlayer() {
    // The UI may have been torn down before the dialog that used it.
    ui::UIManager* manager = ui::UIManager::Current();
    const bool uiAlive = panel && manager && manager->HasPanel(panel);
    if (uiAlive)
        panel->SetVisible(false);
    slots.clear();
    if (uiAlive) {
        // Puts the bubbles and options back as designed. The panel stays with the UI manager, and
        // a later player finding it there would otherwise save the grown layout as the designed
        // one.
        savedLayout.ForEach([](SavedWidget* saved) {
            saved->widget->SetScreenPos(saved->position);
            saved->widget->SetSize(saved->size);
        });
    }
    savedLayout.Clear();
}

void DialogPlayer::LoadUI() {
    const DialogData& layout = DialogDatabase::Instance().GetData();
    ui::UIManager& manager = ui::UIManager::Instance();
    panel = manager.FindPanel(layout.Panel);
    if (!panel)
        panel = manager.LoadPanel("ui/" + layout.Panel + ".ui");
    if (!panel)
        return;
    if (layout.ClickAnywhere)
        bindings.Bind(panel, ui::kEventLmbRelease, this, [](void* self, int, ui::UIWidget*) {
            static_cast<DialogPlayer*>(self)->OnPanelReleased();
        });
    else
        bindings.Unbind(panel, ui::kEventLmbRelease);
    if (!layout.TextBubble.empty())
        textBubble = panel->FindChild(layout.TextBubble);
    if (textBubble)
        textWidget = textBubble->FindChild(layout.TextBubble + "_text");
    optionBubble = layout.OptionBubble.empty() ? textBubble : panel->FindChild(layout.OptionBubble);
    if (!SameName(layout.OptionType, "list")) {
        for (int i = 0; i < kMaxOptions; ++i) {
            // Widget names count from 1: an OptionWidget of "answer" gives answer1, answer2 and
            // answer3. The first gap ends the search.
            ui::UIWidget* option = panel->FindChildF("%s%i", layout.OptionWidget.c_str(), i + 1);
            if (!option)
                break;
            options[i] = option;
            optionLabels[i] = option->GetChildCount() > 0 ? option->GetChild(0) : nullptr;
        }
    } else {
        listWidget = panel->FindList(layout.OptionWidget);
    }
    panel->SetVisible(false);
}

ui::UIWidget* DialogPlayer::GetOptionWidget(int index) const {
    return index >= 0 && index < kMaxOptions ? options[index] : nullptr;
}

// A name that is not found leaves the running dialog and the queue as they are. Without replace, a
// running scene is not interrupted: the new one waits in queued, which has room for one, so a
// further call overwrites it.
void DialogPlayer::Start(const std::string& name, bool replace) {
    const DialogScene* scene = DialogDatabase::Instance().FindScene(name);
    if (!scene) {
        ELOG(MSG_WARNING) << "Unable to start dialog scene " << name << " !!!";
        return;
    }
    if (replace) {
        queued = nullptr;
        ShowScene(scene);
    } else if (current) {
        queued = scene;
    } else {
        ShowScene(scene);
    }
}

// Slots are matched by character name, not by place, so someone who appears in both scenes does
// not leave and enter again. Example: a scene with A, B followed by one with B, C sends A out,
// slides B from place 1 to 0 and lets C enter at 1.
void DialogPlayer::ShowScene(const DialogScene* scene) {
    current = scene;
    std::string names[kMaxSlots];
    for (int i = 0; i < kMaxSlots; ++i)
        names[i] = scene->SlotName[i];
    // Walking the list from the back: a character shown twice is claimed by its later slot.
    for (size_t n = slots.size(); n-- > 0;) {
        DialogSlot& slot = *slots[n];
        const std::string shown = slot.GetCharacterName();
        int claim = -1;
        for (int i = 0; i < kMaxSlots && claim < 0; ++i)
            if (!names[i].empty() && SameName(names[i], shown))
                claim = i;
        if (claim < 0) {
            slot.StartAnimation("exit");
            continue;
        }
        const int before = slot.index;
        slot.SetCharacter(scene, claim);
        if (claim != before)
            slot.StartAnimation("slide");
        // A claimed name is emptied so that no other slot claims it and the loop below does not
        // let it enter again.
        names[claim].clear();
    }
    for (int i = 0; i < kMaxSlots; ++i) {
        if (names[i].empty())
            continue;
        auto slot = std::make_unique<DialogSlot>(this);
        slot->SetCharacter(scene, i);
        slot->StartAnimation("enter");
        slots.push_back(std::move(slot));
    }
    // RenderSlots draws in this order, so a higher priority ends up in front; equal priorities
    // keep their order.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });

    const DialogData& layout = DialogDatabase::Instance().GetData();
    if (textBubble) {
        (textWidget ? textWidget : textBubble)->SetText(scene->TextBubble);
        if (layout.ResizeBubble)
            LayoutBubbles();
    }
    if (listWidget)
        return;
    const auto release = ui::UIWidget::EventHandler::Bind(this, [](void* self, int, ui::UIWidget* widget) {
        static_cast<DialogPlayer*>(self)->OnOptionReleased(widget);
    });
    for (int i = 0; i < layout.OptionC; ++i) {
        ui::UIWidget* option = options[i];
        if (!option)
            continue;
        ui::UIWidget* label = optionLabels[i] ? optionLabels[i] : option;
        // The first option stays available even without a text: the texts "", "Yes", "" give
        // CLOSE, Yes and a blank option.
        const bool shown = !scene->OptionText[i].empty() || i == 0;
        label->SetText(!scene->OptionText[i].empty() ? scene->OptionText[i] : i == 0 ? "CLOSE" : "");
        // An option without a text gets an empty handler in place of the one an earlier scene
        // bound.
        bindings.Bind(option, ui::kEventLmbRelease, shown ? release : ui::UIWidget::EventHandler());
        if (layout.HideOptions)
            option->SetVisible(shown);
    }
}

void DialogPlayer::Tick(float dt) {
    for (auto& slot : slots) {
        if (slot->hidden || !slot->animation)
            continue;
        slot->animation->Tick(dt);
        if (slot->animation->done) {
            std::unique_ptr<SlotAnimation> finished = std::move(slot->animation);
            finished->Finish();
        }
    }
    const bool busy = AnySlotMoving();
    const DialogData& layout = DialogDatabase::Instance().GetData();
    if (layout.DisableUIHide) {
        if (panel)
            panel->SetVisible(true);
        if (textBubble)
            textBubble->SetVisible(!busy);
        if (optionBubble)
            optionBubble->SetVisible(!busy);
    } else if (panel) {
        panel->SetVisible(!busy);
    }
    if (busy)
        return;
    // Characters play their own animations only while nobody moves; exited slots go now.
    for (size_t n = slots.size(); n-- > 0;) {
        if (slots[n]->hidden) {
            slots.erase(slots.begin() + std::ptrdiff_t(n));
        } else if (slots[n]->actor) {
            slots[n]->actor->Tick(dt);
        }
    }
    // The dialog is over when the last character has gone, not when the answer was chosen, and a
    // queued scene starts only here. A scene that names no characters has nobody to wait for and
    // ends here too.
    if (slots.empty()) {
        if (queued) {
            current = queued;
            queued = nullptr;
            ShowScene(current);
            return;
        }
        current = nullptr;
    }
    if (panel)
        panel->SetVisible((current || queued) && !slots.empty());
}

// A hidden slot may still hold an animation, as when an exit could not start. Tick skips such a
// slot, so counting it would keep the dialog busy for good.
bool DialogPlayer::AnySlotMoving() const {
    return std::any_of(slots.begin(), slots.end(),
                       [](const auto& slot) { return !slot->hidden && slot->animation != nullptr; });
}

void DialogPlayer::RenderSlots() {
    for (auto& slot : slots) {
        if (slot->hidden || !slot->actor)
            continue;
        slot->actor->SetPosition(slot->position);
        slot->actor->SetFlipped(slot->flipped);
        slot->actor->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    }
}

// An empty action or "_end" lets everybody leave, the name of a scene shows that scene at once and
// past the queue, and anything else goes to the owner's callback, if one is set.
void DialogPlayer::ChooseOption(int index) {
    if (!current || index < 0 || index >= kMaxOptions)
        return;
    const std::string action = current->OptionAction[index];
    if (action.empty() || SameName(action, "_end")) {
        ExitAll();
        return;
    }
    if (const DialogScene* next = DialogDatabase::Instance().FindScene(action))
        ShowScene(next);
    else if (optionFunction)
        optionFunction(action, optionUser);
}

void DialogPlayer::OnOptionReleased(ui::UIWidget* widget) {
    if (!current || AnySlotMoving())
        return;
    for (int i = 0; i < kMaxOptions; ++i) {
        if (options[i] && options[i] == widget) {
            ChooseOption(i);
            return;
        }
    }
}

void DialogPlayer::OnPanelReleased() {
    // Unlike the option buttons this does not wait for the characters to stand still.
    if (current && current->OptionCount <= 1)
        ChooseOption(0);
}

void DialogPlayer::ExitAll() {
    for (auto& slot : slots)
        slot->StartAnimation("exit");
}

void DialogPlayer::Save(ui::UIWidget* widget) {
    if (!widget || savedLayout.Find(widget->name))
        return;
    auto saved = std::make_unique<SavedWidget>(SavedWidget{widget, widget->GetPos(), widget->GetSize()});
    savedLayout.Add(widget->name, saved);
}

// Records are keyed by name, so of two widgets sharing a name only the first saved has one.
// Comparing the pointer keeps the other from taking its layout.
const DialogPlayer::SavedWidget* DialogPlayer::Saved(ui::UIWidget* widget) const {
    if (!widget)
        return nullptr;
    const SavedWidget* saved = savedLayout.Find(widget->name);
    return saved && saved->widget == widget ? saved : nullptr;
}

void DialogPlayer::SaveWidgetLayout() {
    if (!panel)
        return;
    Save(textBubble);
    Save(textWidget);
    if (optionBubble != textBubble)
        Save(optionBubble);
    for (ui::UIWidget* option : options)
        Save(option);
}

// The design is saved before FitTextHeight changes the target. Sizes and positions are then
// computed from that record, not from the current state, so growth does not add up from scene to
// scene.
void DialogPlayer::LayoutBubbles() {
    if (savedLayout.Empty())
        SaveWidgetLayout();
    ui::UIWidget* target = textWidget ? textWidget : textBubble;
    if (!target)
        return;
    target->FitTextHeight();
    const SavedWidget* designed = Saved(target);
    if (!designed)
        return;
    // The bubble grows downward and never shrinks below its designed size.
    const math::Vec2 growth(0.0f, std::max(0.0f, target->GetSize().y - designed->size.y));
    // A design 0.20 high whose text needs 0.26 grows by 0.06; one whose text needs 0.15 has a
    // growth of 0 and gets its full 0.20 back.
    target->SetSize(designed->size + growth);
    if (target == textWidget)
        if (const SavedWidget* bubble = Saved(textBubble))
            textBubble->SetSize(bubble->size + growth);
    // The options move down by the same growth: one by one when they share the text bubble, or as
    // a whole bubble when it lies inside. An option bubble elsewhere stays put.
    if (optionBubble == textBubble) {
        for (ui::UIWidget* option : options)
            if (const SavedWidget* saved = Saved(option))
                option->SetScreenPos(saved->position + growth);
    } else if (IsInside(optionBubble, textBubble)) {
        if (const SavedWidget* saved = Saved(optionBubble))
            optionBubble->SetScreenPos(saved->position + growth);
    }
}

} // namespace dialog
