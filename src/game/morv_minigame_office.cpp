#include "game/morv_minigame_office.h"

#include <algorithm>

#include "foundation/combination.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/string_util.h"
#include "graphics/strman.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

constexpr float kMessageSeconds = 4.0f;

template <typename T> hom::HOMMinigameBase* MakeKind(hom::HOMRoom* room) {
    return new T(room);
}

} // namespace

// --- photocopier

MORVMinigamePhotocopier::MORVMinigamePhotocopier(hom::HOMRoom* gameRoom)
    : hom::HOMMinigameCombiSwitch(gameRoom) {}

MORVMinigamePhotocopier::~MORVMinigamePhotocopier() = default;

void MORVMinigamePhotocopier::LoadSwitches() {
    setting = 0;
    completionAnnounced = false;
    copyButton = nullptr;
    hom::HOMMinigameCombiSwitch::LoadSwitches();
    if (itemList == nullptr) {
        return;
    }
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& entry = *owned;
        if (entry.CustomData.empty()) {
            ELOG(MSG_WARNING) << "Item " << entry.Item
                              << " does not have valid CustomData for switched combination minigame!!!";
            continue;
        }
        if (hom::EqualNoCase(entry.CustomData, "submit")) {
            copyButton = room != nullptr ? room->items.FindByName(entry.Item) : nullptr;
            break;
        }
    }
}

bool MORVMinigamePhotocopier::ReadsOwnEntry(const ItemListRow& entry) const {
    return hom::EqualNoCase(entry.CustomData, "submit");
}

void MORVMinigamePhotocopier::StepSetting(hom::HOMCombiTrigger& button, bool alternate) {
    if (button.variations < 2) {
        return;
    }
    if (Direction(alternate) < 0) {
        if (setting > 0) {
            --setting;
        }
    } else if (setting < button.variations - 1) {
        // Also held when another button with more states took the setting higher.
        ++setting;
    }
    button.current = setting;
}

void MORVMinigamePhotocopier::ApplyGroupStep(const std::string& group, int value) {
    for (auto& owned : switches) {
        hom::HOMCombiSwitch& display = *owned;
        if (display.item == nullptr || display.entry == nullptr ||
            !hom::EqualNoCase(display.entry->CustomData, group)) {
            continue;
        }
        // A true modulo: a negative multiple of the count gives 0, never the count itself.
        display.current = Wrap(value, display.variations);
        SetSwitchImage(display.item, display.name, display.current);
    }
}

void MORVMinigamePhotocopier::Press(hom::HOMCombiTrigger& button, bool alternate) {
    StepSetting(button, alternate);
    // The link's multiplier is not used: every display shows the setting itself.
    for (const auto& link : button.steps) {
        ApplyGroupStep(link.first, button.current);
    }
}

int MORVMinigamePhotocopier::ClickItem(hom::HOMMinigameItem& gameItem) {
    if (const int early = PrecheckTurn(gameItem.item); early >= 0) {
        return early;
    }
    hom::HOMItem* item = gameItem.item;
    if (item == nullptr) {
        return kNotUsed;
    }
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i]->item == item) {
            Press(*triggers[i], i % 2 == 1);
            return kUsed;
        }
    }
    if (copyButton != nullptr && item == copyButton) {
        if (setting == kCopySetting) {
            WinCopy();
        } else {
            // The hint text alone is the line the close-up's banner already shows: the lever sounds
            // its miss and the line says why nothing copied.
            OnWrongItem(copyButton);
            if (room != nullptr && record != nullptr) {
                room->ShowMessage(MissText(), kMessageSeconds, 0);
            }
        }
    }
    return kNotUsed;
}

std::string MORVMinigamePhotocopier::MissText() const {
    if (record == nullptr) {
        return std::string();
    }
    const std::string own = record->HintID + (setting < kCopySetting ? "_TOO_LIGHT" : "_TOO_DARK");
    return lang::StrMan::Instance().GetText(own).empty() ? record->HintID : own;
}

void MORVMinigamePhotocopier::WinCopy() {
    Win(false);
    if (itemAnim) {
        for (const auto& display : switches) {
            if (display->item != nullptr) {
                itemAnim->OnItemRemoved(display->item, 1, 0);
            }
        }
    }
    if (room != nullptr && record != nullptr && record->ClickContinue) {
        room->ShowMessage(room->GetClickToContinueText(), kMessageSeconds, 0);
    }
    OnComplete();
}

void MORVMinigamePhotocopier::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    WinCopy();
}

int MORVMinigamePhotocopier::Direction(bool alternate) const {
    const int direction = reverseDirection ? -1 : 1;
    return alternateDirection && alternate ? -direction : direction;
}

int MORVMinigamePhotocopier::Hint(int /*mode*/) {
    // The switch base's hint turns a button toward its state 0, which with one shared setting only moves
    // the press off its copy setting: the hint rings the knob that steps toward the copy setting, or the
    // copy button once it is reached.
    if (done || IsEnding() || room == nullptr) {
        return 0;
    }
    hom::HOMItem* next = setting == kCopySetting ? copyButton : nullptr;
    for (size_t i = 0; next == nullptr && i < triggers.size(); ++i) {
        const hom::HOMCombiTrigger& button = *triggers[i];
        const int direction = Direction(i % 2 == 1);
        const bool steps = direction > 0 ? setting < button.variations - 1 : setting > 0;
        if (button.item != nullptr && button.variations >= 2 && steps &&
            (direction > 0) == (setting < kCopySetting)) {
            next = button.item;
        }
    }
    if (next == nullptr) {
        return 0;
    }
    room->HintItem(next, 0);
    return 2;
}

bool MORVMinigamePhotocopier::CheckDone() {
    if (switches.empty()) {
        return true;
    }
    if (!IsEnding() || !IsEndDelayDone()) {
        // Won only through the copy button.
        return false;
    }
    Complete();
    return true;
}

void MORVMinigamePhotocopier::OnComplete() {
    // Announced at the copy; Complete after the end delay would sound the win a second time.
    if (completionAnnounced) {
        return;
    }
    completionAnnounced = true;
    hom::HOMMinigameCombiSwitch::OnComplete();
}

// --- teapot

MORVMinigameTeapot::MORVMinigameTeapot(hom::HOMRoom* gameRoom) : hom::HOMMinigameColorDropper(gameRoom) {}

MORVMinigameTeapot::~MORVMinigameTeapot() {
    pickedRecipe = nullptr;
}

void MORVMinigameTeapot::Load(const MinigameInfo* data) {
    pickedRecipe = nullptr;
    recipe.reset();
    sequence.clear();
    progress = 0;
    completionAnnounced = false;
    hom::HOMMinigameColorDropper::Load(data);
    if (data == nullptr) {
        return;
    }
    // An empty CustomData leaves no steps: the pot is won at its first check, as the content expects.
    sequence = util::Split(data->CustomData, ",;|", true);
    if (data->AppData.empty() || room == nullptr) {
        return;
    }
    std::vector<std::string> parts = util::Split(data->AppData, ",;|[]", true);
    recipe = std::make_unique<Recipe>();
    if (!parts.empty()) {
        recipe->item = room->items.FindByName(parts.front());
        recipe->ingredients.assign(parts.begin() + 1, parts.end());
    }
}

void MORVMinigameTeapot::BuildEntries() {
    heldSource = nullptr;
    entries.clear();
    receiverTarget = nullptr;
    guides.clear();
    if (itemList == nullptr) {
        return;
    }
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& row = *owned;
        if (row.CustomData.empty()) {
            ELOG(MSG_WARNING) << "Item " << row.Item
                              << " from ItemList does not have valid CustomData property!";
            continue;
        }
        auto piece = std::make_unique<DropEntry>();
        piece->listEntry = &row;
        piece->item = room != nullptr ? room->items.FindByName(row.Item) : nullptr;
        if (receiverTarget == nullptr && row.CustomData == "target") {
            receiverTarget = piece->item;
            entries.push_back(std::move(piece));
            continue;
        }
        if (row.CustomData.find("guide") != std::string::npos) {
            if (piece->item != nullptr) {
                piece->item->SetVisible(false);
            }
            // Kept even without its item, so that guide i stays the mark of step i.
            guides.push_back(piece->item);
            entries.push_back(std::move(piece));
            continue;
        }
        if (!ParseCustomData(*piece, row.CustomData) || piece->item == nullptr) {
            ELOG(MSG_WARNING) << "Unable to initialize CustomData for item " << row.Item << " !";
            continue;
        }
        piece->item->SetActive(true);
        entries.push_back(std::move(piece));
    }
}

int MORVMinigameTeapot::ClickItem(hom::HOMMinigameItem& gameItem) {
    hom::HOMItem* item = gameItem.item;
    if (done || locked ||
        hom::HOMCursorManager::Instance().IsLocked(hom::HOMCursorManager::kLockSceneClick)) {
        return kNotUsed;
    }
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    if (IsItemAnimating(item, 0)) {
        return kRetry;
    }
    DropEntry* piece = FindEntry(item);
    if (piece == nullptr) {
        return kNotUsed;
    }
    if (recipe && recipe->item != nullptr && item->name == recipe->item->name) {
        pickedRecipe = recipe.get();
        heldSource = nullptr;
        return kUsed;
    }
    if (piece->isSource) {
        const bool listed = recipe && std::find(recipe->ingredients.begin(), recipe->ingredients.end(),
                                                item->name) != recipe->ingredients.end();
        // A listed ingredient is taken only with the recipe in hand.
        if (!listed || pickedRecipe != nullptr) {
            heldSource = piece;
        }
        pickedRecipe = nullptr;
        RefreshUI();
        return kUsed;
    }
    if (heldSource != nullptr && !(lockCorrect && piece->done)) {
        const std::string colour = heldSource->value;
        // The pot has no colour of its own: what it wants is the recipe's next step, so a right step is
        // a correct drop, and the pot holds its goal once the last step is in.
        const bool pot = item == receiverTarget && !sequence.empty();
        const bool right = pot ? progress < int(sequence.size()) && sequence[size_t(progress)] == colour
                               : Matches(*piece, colour);
        if (!sequence.empty() && progress < int(sequence.size())) {
            for (hom::HOMItem* guide : guides) {
                if (guide != nullptr) {
                    guide->SetVisible(false);
                }
            }
            if (sequence[size_t(progress)] == colour) {
                if (size_t(progress) < guides.size() && guides[size_t(progress)] != nullptr) {
                    guides[size_t(progress)]->SetVisible(true);
                }
                ++progress;
            } else {
                progress = 0;
            }
        }
        piece->done = right && (!pot || progress >= int(sequence.size()));
        if (right) {
            OnCorrectItem(item, true);
            if (itemAnim) {
                itemAnim->ShowItem(item, 0);
            }
        } else {
            OnWrongItem(item);
        }
        heldSource = nullptr;
    }
    RefreshUI();
    return kUsed;
}

int MORVMinigameTeapot::Hint(int /*mode*/) {
    // The colour dropper's hint would pour a random ingredient for the player, out of the recipe's order.
    if (done || IsEnding() || room == nullptr || progress < 0 || progress >= int(sequence.size())) {
        return 0;
    }
    const std::string& wanted = sequence[size_t(progress)];
    hom::HOMItem* next = nullptr;
    if (heldSource != nullptr && heldSource->value == wanted) {
        next = receiverTarget;
    } else {
        for (const auto& piece : entries) {
            if (piece->isSource && piece->item != nullptr && piece->value == wanted) {
                next = piece->item;
                break;
            }
        }
        // A listed ingredient is taken only with the recipe in hand: the card comes first.
        const bool listed = next != nullptr && recipe && recipe->item != nullptr &&
                            std::find(recipe->ingredients.begin(), recipe->ingredients.end(), next->name) !=
                                recipe->ingredients.end();
        if (listed && pickedRecipe == nullptr) {
            next = recipe->item;
        }
    }
    if (next == nullptr) {
        return 0;
    }
    room->HintItem(next, 0);
    return 2;
}

void MORVMinigameTeapot::WinPot() {
    Win(false);
    if (itemAnim) {
        for (const auto& piece : entries) {
            if (piece->item != nullptr) {
                itemAnim->OnItemRemoved(piece->item, 1, 0);
            }
        }
    }
    if (room != nullptr && record != nullptr && record->ClickContinue) {
        room->ShowMessage(room->GetClickToContinueText(), kMessageSeconds, 0);
    }
    OnComplete();
}

bool MORVMinigameTeapot::CheckDone() {
    if (IsEnding()) {
        if (!IsEndDelayDone()) {
            return false;
        }
        Complete();
        return true;
    }
    if (progress >= int(sequence.size())) {
        WinPot();
    }
    return false;
}

void MORVMinigameTeapot::OnComplete() {
    // Announced at the win; Complete after the end delay would sound the win a second time.
    if (completionAnnounced) {
        return;
    }
    completionAnnounced = true;
    hom::HOMMinigameColorDropper::OnComplete();
}

void MORVMinigameTeapot::Solve() {
    progress = int(sequence.size()) + 1;
}

void MORVMinigameTeapot::RenderFront(const math::Vec2& offset, float zoom) {
    hom::HOMMinigameColorDropper::RenderFront(offset, zoom);
    if (pickedRecipe == nullptr || pickedRecipe->item == nullptr) {
        return;
    }
    const hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
    const std::string icon =
        hooks != nullptr ? hooks->GetSmallIconName(pickedRecipe->item->name) : std::string();
    if (icon != shownIcon) {
        shownIcon = icon;
        recipeIcon.Release();
        if (!icon.empty()) {
            recipeIcon.Setup(icon, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        }
    }
    if (!recipeIcon.HasImage()) {
        return;
    }
    math::Vec2 size = recipeIcon.size;
    recipeIcon.GetSize(size, 1.0f);
    recipeIcon.size = size;
    recipeIcon.pos = input::Mouse::Instance().GetPosition() - size * 0.5f;
    recipeIcon.Render();
}

int MORVMinigameLuggageLock::Hint(int mode) {
    if (!combinations) {
        return HOMMinigameCombi::Hint(mode);
    }
    if (IsEnding() || IsBusy()) {
        return 0;
    }
    for (const auto& sw : switches) {
        if (!sw->item || IsSwitchCorrect(*sw)) {
            continue;
        }
        if (room) {
            room->HintItem(sw->item, 0);
            const num::Combination* dial = FindDial(sw->item);
            if (dial != nullptr && dial->GetSequence().size() >= 2) {
                // On to the first number until the wheel stands there having turned on; back after that.
                const bool back =
                    dial->GetIndex() > 0 ||
                    (dial->GetPosition() == dial->GetSequence().front() && dial->GetDirection() > 0);
                room->ShowMessage(back ? kHintBackText : kHintOnText, kMessageSeconds, 0);
            }
        }
        return 1;
    }
    return 0;
}

int MORVMinigameLuggageLock::ClickItem(hom::HOMMinigameItem& item) {
    const num::Combination* dial = FindDial(item.item);
    const int index = dial != nullptr ? dial->GetIndex() : -1;
    const int direction = dial != nullptr ? dial->GetDirection() : 0;
    return Turned(item, HOMMinigameCombi::ClickItem(item), index, direction);
}

int MORVMinigameLuggageLock::AltClickItem(hom::HOMMinigameItem& item) {
    const num::Combination* dial = FindDial(item.item);
    const int index = dial != nullptr ? dial->GetIndex() : -1;
    const int direction = dial != nullptr ? dial->GetDirection() : 0;
    return Turned(item, HOMMinigameCombi::AltClickItem(item), index, direction);
}

int MORVMinigameLuggageLock::Turned(hom::HOMMinigameItem& item, int result, int index, int direction) {
    const num::Combination* dial = FindDial(item.item);
    if (result != kUsed || dial == nullptr || room == nullptr || done) {
        return result;
    }
    // A change of way is where the dial confirms a number; one that did not move it on started it again.
    // Said when that lost something: a confirmed number, or a turn on that was meant to end on one (a
    // wheel turned back first has nothing to lose).
    const bool turnedBack = direction != 0 && dial->GetDirection() != direction;
    const bool lost = index > 0 || direction > 0;
    if (turnedBack && lost && dial->GetIndex() != index + 1 && !dial->IsDone()) {
        room->ShowMessage(kRestartText, kMessageSeconds, 0);
        return result;
    }
    const bool showsLast = std::all_of(switches.begin(), switches.end(), [this](const auto& sw) {
        const num::Combination* d = FindDial(sw->item);
        return d == nullptr || d->GetSequence().empty() || d->GetPosition() == d->GetSequence().back();
    });
    const bool open = std::all_of(switches.begin(), switches.end(),
                                  [this](const auto& sw) { return !sw->item || IsSwitchCorrect(*sw); });
    if (showsLast && !open) {
        room->ShowMessage(kShutText, kMessageSeconds, 0);
    }
    return result;
}

void RegisterMORVOfficeKinds(hom::HOMMinigameFactory& factory) {
    factory.Register("luggage_lock", &MakeKind<MORVMinigameLuggageLock>, false);
    factory.Register("photocopier", &MakeKind<MORVMinigamePhotocopier>, false);
    factory.Register("teapot", &MakeKind<MORVMinigameTeapot>, false);
}
