/*
 * Drives one room item from creation to removal: its place, timed actions, glow, hit tests, hints
 * and saved record. Init fills it from its data row, works out its place and then lays the saved
 * record over both. After that Update advances the state machine, the actions and the glow in that
 * order, and Render draws from the alpha, scale and glow they leave behind. A click goes to the
 * state machine first and reaches the data's action list if that machine is passive or absent.
 * ApplyKeywords recomputes the flags from conditions in the save store, while setters such as
 * SetPos and SetVisible write the record again. The item owns its actions, glows and state
 * machine, but not its parent or children.
 */
#include "hom/rooms/hom_item.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "cutscene/tutorial.h"
#include "foundation/geometry.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "graphics/font_manager.h"
#include "graphics/strman.h"
#include "hom/actions/hom_action.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_glow.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_item_state.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {
// Rounded: 90 degrees become 1.5705 radians, a little under a true quarter turn.
constexpr float kRadiansPerDegree = 0.01745f;

// Equal length and equal hash stand for equality; no characters are compared. The length test
// comes first, so names of different length are not hashed.
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && util::HashName(a, true) == util::HashName(b, true);
}

// An empty condition is skipped (false); one without a save store cannot hold.
bool Holds(const std::string& condition) {
    if (condition.empty())
        return false;
    HOMGameRMS* store = HOMGameRMS::Instance();
    return store && store->TestKeywords(condition);
}

// An item without a room counts as not loading, so its keyword sounds are not held back.
bool RoomLoading(const HOMRoom* room) {
    return room && room->loading;
}
} // namespace

// The registry gets the pointer before Init has given the item a name; the destructor takes it out
// again.
HOMItem::HOMItem(HOMRoom* itemRoom) : room(itemRoom) {
    HOMItemRegistry::Instance().Register(this);
}

HOMItem::~HOMItem() {
    // The layout and the parent hold plain pointers to this item, so both must let go before the
    // members are torn down.
    if (room && room->GetLayout())
        room->GetLayout()->RemoveItem(this);
    if (parent)
        parent->RemoveChild(this);
    // The link is cleared directly: RemoveChild would erase from the vector this loop is walking.
    // The children themselves live on without a parent.
    for (HOMItem* child : children)
        child->parent = nullptr;
    children.clear();
    HOMItemRegistry::Instance().Unregister(this);
    // Finish is not called here, unlike in FinishActions, which runs the unfinished ones to their
    // end before deleting them.
    for (HOMAction* action : actions)
        delete action;
    actions.clear();
    // A plain pointer into one of the two glows below, so it is cleared before they are freed.
    currentGlow = nullptr;
    selectedGlow.reset();
    normalGlow.reset();
    stateMachine.reset();
}

void HOMItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                   int height, int itemDepth, const std::string& itemExtra) {
    name = itemName;
    image = imageName;
    extra = itemExtra;
    depth = itemDepth;
    data = ItemData::Instance().Find(name);
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    if (data) {
        visible = data->IsVisible;
        active = data->IsActive;
        glint = data->IsSparkling;
        hint = data->ShowHint;
        glow = data->IsGlowing;
        cursorName = data->Cursor;
        removed = false;
        if (hooks) {
            // With any other Priority hintPriority keeps its value; while that is negative,
            // GetHintPriority works one out from the kind of item.
            if (data->Priority == 1)
                hintPriority = hooks->GetHintPriority1();
            else if (data->Priority == 2)
                hintPriority = hooks->GetHintPriority2();
            else if (data->Priority == 3)
                hintPriority = hooks->GetHintPriority3();
        }
        normalGlow = HOMItemGlowFactory::Create(data->GlowFX, this);
        selectedGlow = HOMItemGlowFactory::Create(data->SelectedFX, this);
        currentGlow = normalGlow.get();
        // The starting state is set before RestoreRecord below, so a saved state replaces it and
        // not the reverse.
        if (!data->State.empty())
            SetState(data->State, false);
    } else {
        normalGlow = HOMItemGlowFactory::Create(std::string(), this);
        // Without a selected glow, UpdateGlow uses the normal one for a selected item too.
        selectedGlow.reset();
        currentGlow = normalGlow.get();
    }

    // Placement: pixels of the screen, or of the room when items scale with the room. A scrolling room
    // wider or taller than the screen keeps screen pixels, so that its items scroll with it.
    const screen::ScreenValues& screenValues = screen::values;
    // Pixels become fractions of the screen: with an inverse width of 1/1024, an x of 512 becomes
    // 0.5.
    float sx = screenValues.inverseWidth;
    float sy = screenValues.inverseHeight;
    // Without a HOMSysOpt, scaling by the room and the aspect fitting below are both on.
    const bool scaleByRoom = hooks ? hooks->ScaleItemsByRoom() : true;
    const bool scrollingLargeRoom =
        room && room->IsScrollActive() &&
        (room->widthPx > int(screenValues.width) || room->heightPx > int(screenValues.height));
    if (scaleByRoom && room && !scrollingLargeRoom) {
        sx = room->invWidth;
        sy = room->invHeight;
    }
    // Both are set here, and initialPosition is what Reset goes back to. Any later change to the
    // computed place has to reach both, as the fitting below does.
    position = initialPosition = math::Vec2(float(x) * sx, float(y) * sy);
    size = math::Vec2(float(width) * sx, float(height) * sy);

    // Aspect fitting: a room narrower than the screen is centred and squeezed across. The fit works in
    // the screen's own reciprocals: with the room's, it would neither centre nor squeeze.
    if (room && (hooks ? hooks->FitItemsToScreenAspect() : true)) {
        const float screenX = screenValues.inverseWidth;
        const float screenAspect = screenValues.Width() * screenValues.inverseHeight;
        // Aspects within 0.05 of each other count as equal. On a 1024 by 768 screen, a room 768
        // wide with aspect 1.0 gets a margin of 0.125 on the left and a factor of 0.75: x 0 moves
        // to 0.125, x 0.5 stays at 0.5, x 1 moves to 0.875, and widths shrink to three quarters.
        if (std::fabs(room->aspect - screenAspect) > 0.05f && room->aspect < screenAspect) {
            const float roomWidth = float(room->widthPx);
            position.x =
                (screenValues.Width() - roomWidth) * screenX * 0.5f + (roomWidth * screenX) * position.x;
            initialPosition.x = position.x;
            size.x *= roomWidth * screenX;
        }
    }

    // Must follow the placement, which would otherwise overwrite a restored position. The
    // notification after it then finds the item as it was saved.
    RestoreRecord();
    HOMItemRegistry::Instance().NotifyInitialised(this);
}

// The position is written directly and not through SetPos, so children stay where they are. Size,
// alpha, scale, selection and running actions are left alone.
void HOMItem::Reset() {
    position = initialPosition;
    rotation = 0.0f;
    removed = false;
    deleted = false;
    if (!data)
        return;
    visible = data->IsVisible;
    active = data->IsActive;
    glint = data->IsSparkling;
    hint = data->ShowHint;
    glow = data->IsGlowing;
    cursorName = data->Cursor;
    // Dropped first so that SetState builds a new machine; an item whose data names no state ends
    // up with none.
    stateMachine.reset();
    if (!data->State.empty())
        SetState(data->State, false);
    // Comes last so that a record stored while the state was being set is dropped as well.
    ForgetRecord();
}

// A frozen item stops its state machine and its actions, but its glow still follows hover and
// selection.
void HOMItem::Update(float dt) {
    if (!frozen) {
        if (stateMachine)
            stateMachine->Update(dt);
        UpdateActions(dt);
    }
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    UpdateGlow(dt);
}

// The item's own selected flag is enough by itself, whereas hovering needs the glow flag too.
// Which glow is used depends on IsSelected, which asks the registry and can differ from this flag.
bool HOMItem::IsHighlighted() const {
    if (selected)
        return true;
    return glow && room && room->hoverItem == this;
}

// Moves between three conditions: no glow, the normal glow and the selected glow. If both glows
// agree to a handover, one stops and the other starts in the same call. Otherwise the running glow
// is asked to stop, and the last branch starts the wanted one in a later call, once IsOn has
// become false.
void HOMItem::UpdateGlow(float dt) {
    if (!currentGlow || !normalGlow)
        return;
    const bool highlighted = IsHighlighted();
    const bool selectedWanted = selectedGlow && IsSelected();
    HOMItemGlow* normal = normalGlow.get();
    HOMItemGlow* chosen = selectedGlow.get();
    if (currentGlow->IsOn()) {
        if (!highlighted) {
            currentGlow->Stop();
            // chosen may be null, but currentGlow was checked above, so the two cannot match in
            // that case.
            if (currentGlow == chosen) {
                currentGlow = normal;
                currentGlow->Stop();
            }
        } else if (selectedWanted && currentGlow == normal) {
            if (normal->CanSwitchTo(chosen) && chosen->CanTakeOverFrom(normal)) {
                normal->StopNow();
                chosen->Start();
                currentGlow = chosen;
            } else {
                normal->Stop();
            }
        } else if (!selectedWanted && chosen && currentGlow == chosen) {
            if (normal->CanTakeOverFrom(chosen) && chosen->CanSwitchTo(normal)) {
                chosen->StopNow();
                normal->Start();
                currentGlow = normal;
            } else {
                chosen->Stop();
            }
        }
    } else if (highlighted) {
        // selectedWanted implies that the selected glow exists, so this does not pick a null
        // pointer.
        currentGlow = selectedWanted ? chosen : normal;
        currentGlow->Start();
    }
    if (currentGlow->IsOn())
        currentGlow->Tick(dt);
}

// Ticks the actions, folds their alpha and scale into the item, then deletes the finished ones.
// The walkingActions flag turns a nested call into a no-op, for example when an action that starts
// here attaches another and asks for a recompute; a nested walk could delete actions this one
// still uses.
void HOMItem::UpdateActions(float dt) {
    if (walkingActions)
        return;
    walkingActions = true;
    bool alphaTouched = false;
    bool scaleTouched = false;
    float alphaProduct = 1.0f;
    float scaleProduct = 1.0f;
    // The size is read again on each pass and the walk goes by index, because an action may append
    // others to the list while it runs. Those are ticked in the same walk.
    for (size_t i = 0; i < actions.size(); ++i) {
        HOMAction* action = actions[i];
        action->Tick(dt);
        if (action->IsDue())
            action->Start();
        // A finished action drops out of the products, so its last alpha or scale counts only as
        // far as Finish puts it into the item.
        if (action->IsFinished()) {
            action->Finish();
            continue;
        }
        if (action->AffectsAlpha()) {
            alphaTouched = true;
            alphaProduct *= action->GetAlpha();
        }
        if (action->AffectsScale()) {
            scaleTouched = true;
            scaleProduct *= action->GetScale();
        }
    }
    // Two fades at 0.5 and 0.4 give 0.2. When no action affects alpha, the old value stays instead
    // of jumping to 1; scale works the same way.
    if (alphaTouched)
        alpha = alphaProduct;
    if (scaleTouched)
        scale = scaleProduct;
    // Deleting waits until the walk is over, and goes backwards so that an erase does not shift
    // entries still to be looked at.
    for (size_t i = actions.size(); i-- > 0;) {
        if (actions[i]->IsFinished()) {
            delete actions[i];
            actions.erase(actions.begin() + long(i));
        }
    }
    walkingActions = false;
}

// Takes ownership, and the action's own item wins over this one. An action that is over as soon as
// it starts is deleted here, so the caller must not use the pointer afterwards.
void HOMItem::AttachAction(HOMAction* action, bool start, bool recompute) {
    if (!action)
        return;
    HOMItem* target = action->item ? action->item : this;
    if (start && action->IsDue()) {
        action->Start();
        if (action->IsFinished()) {
            delete action;
            return;
        }
    }
    target->actions.push_back(action);
    // A walk with no time passed puts the new action's alpha and scale into the item before the
    // next frame is drawn.
    if (recompute && (action->AffectsAlpha() || action->AffectsScale()))
        target->UpdateActions(0.0f);
}

void HOMItem::RunActions(const std::string& list) {
    // Unlike a room's lists, an item's are not split at '.' and '-': SHOW_ITEM[0.5] works here only.
    std::vector<std::string> pieces = util::Split(list, " ,;", true);
    std::vector<HOMItem*> touched;
    std::set<uint32_t> touchedNames;
    for (const std::string& piece : pieces) {
        std::vector<HOMAction*> created;
        HOMActionFactory::Instance().CreateActions(created, piece, room, this);
        for (HOMAction* action : created) {
            if (!action)
                continue;
            // Noted before the start, because an action that ends at once is deleted below and
            // could not be asked for its item any more.
            if (action->item && (action->AffectsAlpha() || action->AffectsScale()) &&
                touchedNames.insert(util::HashName(action->item->name, false)).second)
                touched.push_back(action->item);
            // Handed over without a recompute; the loop at the end does that once per noted item,
            // after the whole list has been started.
            if (action->item && action->item != this) {
                action->item->AttachAction(action, true, false);
                continue;
            }
            if (action->IsDue()) {
                action->Start();
                if (action->IsFinished()) {
                    delete action;
                    continue;
                }
            }
            actions.push_back(action);
        }
    }
    for (HOMItem* item : touched)
        item->UpdateActions(0.0f);
}

void HOMItem::FinishActions() {
    // Finished actions go too: left in the list, the next walk would finish them a second time.
    for (size_t i = 0; i < actions.size(); ++i)
        if (!actions[i]->IsFinished())
            actions[i]->Finish();
    // The list is emptied before the deletes, so code that runs in an action's destructor does not
    // find half-deleted neighbours in it.
    std::vector<HOMAction*> done;
    done.swap(actions);
    for (HOMAction* action : done)
        delete action;
}

void HOMItem::Render(const math::Vec2& offset, float zoom) {
    // One threshold serves both: an item shrunk to almost nothing is skipped just like one faded
    // out.
    if (removed || !visible || alpha < kMinAlpha || scale < kMinAlpha)
        return;
    const bool highlighted = IsHighlighted();
    const bool glowOn = currentGlow && currentGlow->IsOn();
    PrepareRender(offset, zoom);
    if (glowOn) {
        currentGlow->RenderBehind(position, offset, zoom);
        // True means the glow has drawn the item itself, so the plain image is left out.
        if (!currentGlow->RenderItem(position, offset, zoom))
            RenderImage(position, offset, zoom);
    } else {
        RenderImage(position, offset, zoom);
    }
    if (highlighted || glowOn) {
        if (highlighted && currentGlow)
            currentGlow->OnHighlighted();
        // The item's own front layer is drawn unless the glow reports that it drew one.
        if (!currentGlow || !currentGlow->RenderFront(position, offset, zoom))
            RenderFront(position, offset, zoom);
    }
}

// The point comes in screen terms and is converted with the room's offset and zoom. Without a room
// there is no such conversion, so the answer is false, with an error logged if the item takes
// hits.
bool HOMItem::HitTest(const math::Vec2& point) {
    if (!room) {
        if (TakesHits())
            ELOG(MSG_ERROR) << "--- PROGRAMMER ASSERT!!! ---";
        return false;
    }
    return HitsRoomPoint(HOMGameState::ToViewPosition(point, room->offset, room->zoom));
}

namespace {

// Asks the item afresh on every test, so moves made after the probe was created count. It holds a
// reference, so the item must outlive it.
class AskingProbe final : public HOMItemHitProbe {
public:
    explicit AskingProbe(HOMItem& item) : item(item) {}
    bool Test(const math::Vec2& point) override { return item.HitTest(point); }

private:
    HOMItem& item;
};

} // namespace

std::unique_ptr<HOMItemHitProbe> HOMItem::MakeHitProbe() {
    return std::make_unique<AskingProbe>(*this);
}

bool HOMItem::HitsTurnedRoomPoint(const math::Vec2& p) const {
    const float r = std::max(size.x, size.y);
    const math::Vec2 d = p - (position + size * 0.5f);
    // A cheap circle test before the exact one. The limit is the squared half diagonal of a square
    // on the longer side: for a size of 4 by 2 it is 8, while the corners lie at 4 + 1 = 5 from
    // the centre and so pass.
    if (d.x * d.x + d.y * d.y > r * r / 2.0f)
        return false;
    return TakesHits() && math::PointInRotatedRect(p, position + size * 0.5f, size, rotation, true);
}

void HOMItem::OnHover(int value) {
    if (stateMachine)
        stateMachine->OnHover(value);
    if (data) {
        HOMCursorManager::Instance().SetCursorState(cursorName, false, false);
        HOMAudioManager::Instance().PlayItemEvent(this, kSoundOnHover);
    }
}

void HOMItem::OnClick(int value) {
    if (stateMachine) {
        stateMachine->OnClick(value, true);
        // Asked after the click was handled, so the state the click leads to decides. A machine
        // that is not passive uses the click up, and the data's OnUse list does not run.
        if (!stateMachine->IsPassive()) {
            HOMAudioManager::Instance().PlayItemEvent(this, kSoundOnUse);
            return;
        }
    }
    if (data && !data->OnUse.empty()) {
        HOMAudioManager::Instance().PlayItemEvent(this, kSoundOnUse);
        RunActions(data->OnUse);
    }
}

// A relative position is turned into an absolute one first. Children move by the same delta: when
// a parent goes from x 0.2 to 0.5, a child at 0.3 goes to 0.6 and keeps its offset of 0.1.
void HOMItem::SetPos(const math::Vec2& newPosition, bool absolute) {
    if (!absolute && parent) {
        SetPos(parent->position + newPosition, true);
        return;
    }
    const math::Vec2 delta = newPosition - position;
    // Must precede the loop: each child stores its record while it moves, and that record holds
    // its offset from this position.
    position = newPosition;
    for (HOMItem* child : children)
        child->SetPos(child->position + delta, true);
    StoreRecord();
}

void HOMItem::SetActive(bool on) {
    active = on;
    StoreRecord();
}

// Nothing is stored, since the save record has no field for the image.
void HOMItem::SetImage(const std::string& imageName) {
    image = imageName;
}

// Mode 1 asks for the data's ShowExplicitHint. CanBeHinted tests the hint flag in either case, so
// mode 1 needs both.
bool HOMItem::TestHint(int mode) {
    if (mode == 1) {
        if (!data || !data->ShowExplicitHint)
            return false;
    } else if (!hint) {
        return false;
    }
    return CanBeHinted();
}

bool HOMItem::CanBeHinted() {
    if (!data || data->HintID.empty() || !hint || !IsVisible() || !active || HasActiveEffect())
        return false;
    // While a tutorial runs, an item it does not allow as a target gets no hint, whatever the room
    // would say.
    if (tutorial::Tutorial* running = tutorial::Tutorial::Current();
        running && !running->IsTargetAllowed(name))
        return false;
    return !room || room->CanHintItem(this);
}

void HOMItem::DumpDebugInfo() {
    auto yesNo = [](bool on) { return on ? "YES" : "NO"; };
    ELOG(MSG_COMMENT) << "ITEM: " << name;
    ELOG(MSG_COMMENT) << "----------------";
    ELOG(MSG_COMMENT) << "    Has Data?    : " << yesNo(data != nullptr);
    ELOG(MSG_COMMENT) << "    Active       : " << yesNo(active);
    ELOG(MSG_COMMENT) << "    Visible      : " << yesNo(visible || removed);
    ELOG(MSG_COMMENT) << "    Hint         : " << yesNo(hint);
    ELOG(MSG_COMMENT) << "    Glint        : " << yesNo(glint);
    ELOG(MSG_COMMENT) << "    Glow         : " << yesNo(glow);
    ELOG(MSG_COMMENT) << "    Custom Type  : " << GetKindName();
    ELOG(MSG_COMMENT) << "    Image        : " << image;
    ELOG(MSG_COMMENT) << "    State        : "
                      << (stateMachine ? stateMachine->GetCurrentName() : std::string("NONE"));
}

void HOMItem::RenderDebugText(const math::Vec2& offset, float zoom) {
    if (!HitTest(input::Mouse::Instance().GetPosition()))
        return;
    // From room to screen: with position 0.4, offset 0.1, size 0.2, scale 1 and zoom 2, the text
    // lands at (0.3 + 0.1) * 2 = 0.8.
    const math::Vec2 at = (position - offset + size * 0.5f * scale) * zoom;
    std::string label = name;
    if (data) {
        const std::wstring text = lang::StrMan::Instance().GetText(name);
        if (!text.empty())
            label += "\n" + util::ToNarrow(text);
    }
    FontManager& fonts = FontManager::Instance();
    fonts.Print(at, "Name : %s\nRotation : %d\nScale : %d", label.c_str(), int(rotation),
                int(scale * 100.0f));
    if (TestHint(0))
        fonts.Print(at, "%i", GetHintPriority());
    if (stateMachine) {
        stateMachine->RenderDebug(offset, zoom);
        fonts.Print((position - offset) * zoom, "State : %s", stateMachine->GetCurrentName().c_str());
    }
}

// Positions are kept absolute; the one relative to the parent is worked out on demand.
math::Vec2 HOMItem::GetPos(bool absolute) const {
    if (!absolute && parent)
        return position - parent->position;
    return position;
}

math::Vec2 HOMItem::GetCenter(bool absolute) const {
    return GetPos(absolute) + size * 0.5f;
}

// Turns the four corners about the centre and returns the extent of the box around them. An item
// turned by no more than kTurnEpsilon skips this and returns its plain size.
math::Vec2 HOMItem::GetRotatedSize() const {
    if (std::fabs(rotation) <= kTurnEpsilon)
        return size;
    const float radians = rotation * kRadiansPerDegree;
    const math::Vec2 half = size * 0.5f;
    const math::Vec2 corners[4] = {math::Vec2(-half.x, -half.y), math::Vec2(half.x, -half.y),
                                   math::Vec2(half.x, half.y), math::Vec2(-half.x, half.y)};
    // Starts far outside the range of real corners, so the first corner replaces all four limits.
    math::Vec2 low(1e9f, 1e9f);
    math::Vec2 high(-1e9f, -1e9f);
    for (const math::Vec2& corner : corners) {
        const math::Vec2 turned = ui::RotateScreenVec(corner, radians);
        low.x = std::min(low.x, turned.x);
        low.y = std::min(low.y, turned.y);
        high.x = std::max(high.x, turned.x);
        high.y = std::max(high.y, turned.y);
    }
    return high - low;
}

void HOMItem::SetVisible(bool on) {
    // Repeating the current value neither applies the state again nor writes the record.
    if (visible == on)
        return;
    visible = on;
    ApplyState();
    StoreRecord();
}

void HOMItem::SetDeleted(bool on) {
    deleted = on;
    StoreRecord();
    // The room frees a deleted item without leaving it: its sound loops end with it.
    if (on)
        HOMAudioManager::Instance().ReleaseObject(this, true);
}

void HOMItem::SetRotation(float degrees) {
    rotation = degrees;
    StoreRecord();
}

void HOMItem::SetSelected(bool on, bool addToSelection, bool keepGlowActions) {
    selected = on;
    if (on && !keepGlowActions && !actions.empty()) {
        for (size_t i = actions.size(); i-- > 0;) {
            if (actions[i]->AffectsGlow()) {
                actions[i]->Finish();
                delete actions[i];
                actions.erase(actions.begin() + long(i));
            }
        }
        // Set again in case finishing a glow action has cleared the flag.
        selected = true;
    }
    // Selecting without addToSelection takes the item out of the registry's selection: it is still
    // highlighted, but with the normal glow.
    HOMItemRegistry::Instance().SetSelected(this, on && addToSelection);
}

bool HOMItem::IsSelected() const {
    return HOMItemRegistry::Instance().IsSelected(this);
}

void HOMItem::SetRegistrySelected(bool on) {
    HOMItemRegistry::Instance().SetSelected(this, on);
}

void HOMItem::CreateStateMachine() {
    if (!stateMachine)
        stateMachine = std::make_unique<HOMItemState>(this);
}

void HOMItem::SetState(const std::string& stateName, bool immediate) {
    CreateStateMachine();
    stateMachine->SetState(stateName, immediate);
}

// A condition that holds sets its flag; one that fails puts the flag back to the data's value. A
// block is skipped when the flag and the data already agree with what its condition could set. For
// opposing pairs the second condition wins if both hold. Deletion ends the method early.
void HOMItem::ApplyKeywords() {
    if (!data || keywordsIgnored || !HOMGameRMS::Instance())
        return;
    if (!deleted && Holds(data->Keyword_Delete)) {
        SetDeleted(true);
        return;
    }
    if (stateMachine)
        stateMachine->OnKeywordsChanged();

    if (!data->Keyword_Active.empty() && (!active || !data->IsActive))
        active = Holds(data->Keyword_Active) ? true : data->IsActive;

    // Once all four flags are off, the condition is not tested any more.
    if ((active || hint || glint || glow) && Holds(data->Keyword_Done)) {
        if (HOMSysOpt* hooks = HOMSysOpt::Instance())
            hooks->ClearItemHighlights(this);
    }

    const bool loading = RoomLoading(room);
    bool shownByKeyword = false;
    if (!data->Keyword_Visible.empty() && (!visible || !data->IsVisible)) {
        if (Holds(data->Keyword_Visible)) {
            // Sounds and ApplyState belong to the change itself; a condition that keeps holding
            // does not repeat them.
            const bool wasHidden = !visible;
            if (wasHidden && !loading) {
                HOMAudioManager::Instance().PlayItemEvent(this, kSoundOnShow);
                HOMAudioManager::Instance().PlayItemEvent(this, kSoundActiveLoop);
            }
            visible = true;
            if (wasHidden)
                ApplyState();
            shownByKeyword = true;
        } else if (visible != data->IsVisible) {
            visible = data->IsVisible;
            ApplyState();
        }
    }
    if (!data->Keyword_Hide.empty() && (visible || data->IsVisible)) {
        if (Holds(data->Keyword_Hide)) {
            if (visible) {
                if (!loading)
                    HOMAudioManager::Instance().PlayItemEvent(this, kSoundOnHide);
                visible = false;
                ApplyState();
            }
        } else if (!shownByKeyword && visible != data->IsVisible) {
            visible = data->IsVisible;
            ApplyState();
        }
    }

    // Plays the part of shownByKeyword for the hint pair: a failing unhint condition must not undo
    // a hint granted just now.
    bool hintedNow = false;
    if (!data->Keyword_Hint.empty() && (!hint || !data->ShowHint)) {
        hintedNow = Holds(data->Keyword_Hint);
        hint = hintedNow ? true : data->ShowHint;
    }
    if (!data->Keyword_Unhint.empty() && (hint || data->ShowHint)) {
        if (Holds(data->Keyword_Unhint))
            hint = false;
        else if (!hintedNow)
            hint = data->ShowHint;
    }

    bool sparkledNow = false;
    if (!data->Keyword_Sparkle.empty() && (!glint || !data->IsSparkling)) {
        if (Holds(data->Keyword_Sparkle)) {
            const bool wasOff = !glint;
            glint = true;
            sparkledNow = true;
            // The effect starts on the change from off to on, and not while the room is loading or
            // the item is inactive or unseen; the flag is set regardless.
            if (wasOff && active && IsVisible() && room && !loading)
                room->SparkleItem(this);
        } else {
            glint = data->IsSparkling;
        }
    }
    if (!data->Keyword_Unsparkle.empty() && (glint || data->IsSparkling)) {
        if (Holds(data->Keyword_Unsparkle)) {
            glint = false;
            if (room && !data->SparkleFX.empty())
                room->StopItemEffect(data->SparkleFX, false);
        } else if (!sparkledNow) {
            glint = data->IsSparkling;
        }
    }
}

// An item "key" in a room "Hall" gets "Hall_key"; without room info the bare name is used.
std::string HOMItem::GetSaveKey() const {
    if (room && room->info)
        return room->info->Name + "_" + name;
    return name;
}

// A dot in the image name marks a file in the room's folder: "lamp.png" in "rooms/hall" gives
// "rooms/hall/lamp.png". A name without a dot is a sprite, and with no image the data's name
// serves as the sprite.
std::string HOMItem::GetImagePath(bool& isSprite) const {
    if (image.empty()) {
        isSprite = true;
        return data ? data->Name : std::string();
    }
    if (image.rfind('.') != std::string::npos) {
        isSprite = false;
        return (room ? room->folder : std::string()) + "/" + image;
    }
    isSprite = true;
    return image;
}

// Gives the same answer as comparing with GetImagePath but builds no string, so the two must be
// changed together.
bool HOMItem::IsImagePath(const std::string& path) const {
    if (image.empty())
        return data ? path == data->Name : path.empty();
    if (image.rfind('.') == std::string::npos)
        return path == image;
    const size_t folder = room ? room->folder.size() : 0;
    // For the folder "rooms/hall" and "lamp.png" the length must be 10 + 1 + 8 = 19. Testing it
    // first keeps the index and both compares inside the path.
    return path.size() == folder + 1 + image.size() && path[folder] == '/' &&
           std::char_traits<char>::compare(path.data(), room ? room->folder.data() : "", folder) == 0 &&
           std::char_traits<char>::compare(path.data() + folder + 1, image.data(), image.size()) == 0;
}

std::string HOMItem::GetDescription() const {
    return data ? data->Description : std::string();
}

float HOMItem::GetClickTolerance() const {
    return data ? data->ClickTolerance : 0.0f;
}

bool HOMItem::IsInventoryItem() const {
    return data && (data->IsInventory || !data->AddInventory.empty());
}

bool HOMItem::HasGroups() const {
    return data && !data->Groups.empty();
}

std::string HOMItem::GetGroupName(int index) const {
    if (!data || index < 0 || size_t(index) >= data->Groups.size())
        return std::string();
    return data->Groups[size_t(index)];
}

bool HOMItem::HasGroupName(const std::string& group, bool firstOnly) const {
    if (!data || data->Groups.empty())
        return false;
    if (firstOnly)
        return SameNoCase(data->Groups.front(), group);
    return data->HasGroup(group);
}

// Compares the group rows that the names lead to, not the names. A null group is refused first, so
// a name for which Find returns null cannot match it.
bool HOMItem::IsInGroup(const GroupInfo* group, bool firstOnly) const {
    if (!data || !group || data->Groups.empty())
        return false;
    if (firstOnly)
        return GroupData::Instance().Find(data->Groups.front()) == group;
    for (const std::string& groupName : data->Groups)
        if (GroupData::Instance().Find(groupName) == group)
            return true;
    return false;
}

// A priority set by Init wins. Otherwise the order of the tests matters: an inventory item takes
// the third priority even where the room could also use an inventory item on it.
int HOMItem::GetHintPriority() const {
    if (hintPriority >= 0)
        return hintPriority;
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    if (!hooks)
        return 1;
    if (IsInventoryItem())
        return hooks->GetHintPriority3();
    if (room && room->CanTakeInventoryItem(this))
        return hooks->GetHintPriority2();
    return hooks->GetHintPriority1();
}

bool HOMItem::HasActiveEffect() const {
    for (const HOMAction* action : actions)
        if (action->IsBusy())
            return true;
    return false;
}

// Moves the child over from any earlier parent. Its position is absolute, so it stays in place.
// The tree must stay free of loops, because SetPos goes down it recursively.
void HOMItem::AttachChild(HOMItem* child) {
    if (!child || child == this || child->parent == this || HasChild(child))
        return;
    if (child->parent)
        child->parent->RemoveChild(child);
    child->parent = this;
    children.push_back(child);
}

void HOMItem::RemoveChild(HOMItem* child) {
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end())
        return;
    child->parent = nullptr;
    children.erase(it);
}

void HOMItem::RemoveAllChildren() {
    // RemoveChild erases the front entry, so the list shrinks until the loop ends.
    while (!children.empty())
        RemoveChild(children.front());
}

bool HOMItem::HasChild(const HOMItem* child) const {
    return std::find(children.begin(), children.end(), child) != children.end();
}

void HOMItem::LogWarning(const std::string& text) {
    ELOG(MSG_WARNING) << text;
}

// Does nothing while the profile has no item records.
void HOMItem::StoreRecord() {
    if (HOMItemSaveData* records = HOMProfileData::Instance().GetItemSaveData())
        records->Store(*this);
}

void HOMItem::RestoreRecord() {
    if (HOMItemSaveData* records = HOMProfileData::Instance().GetItemSaveData())
        records->Restore(*this);
}

void HOMItem::ForgetRecord() {
    if (HOMItemSaveData* records = HOMProfileData::Instance().GetItemSaveData())
        records->Forget(*this);
}

std::string HOMItem::GetSaveRoomName() const {
    return room && room->info ? room->info->Name : std::string();
}

bool HOMItem::IsRoomLoading() const {
    return room && room->loading;
}

// The position is saved relative to the parent, so a child finds its place again even if the
// parent has moved meanwhile.
void HOMItem::CopyToRecord(HOMItemSaveRecord& record) const {
    const math::Vec2 local = GetPos(false);
    record.x = local.x;
    record.y = local.y;
    record.rotation = rotation;
    record.active = active;
    record.visible = visible;
    record.hint = hint;
    record.glint = glint;
    record.deleted = deleted;
    record.glow = glow;
    record.cursor = cursorName;
    record.state = stateMachine ? stateMachine->GetSaveString() : std::string();
}

void HOMItem::ApplySavedRecord(const HOMItemSaveRecord& record) {
    active = record.active;
    visible = record.visible;
    hint = record.hint;
    glint = record.glint;
    deleted = record.deleted;
    glow = record.glow;
    const math::Vec2 local(record.x, record.y);
    // The parent has to be attached and in place by now: a saved offset of 0.1 under a parent at
    // 0.7 gives 0.8. Children are not moved along, and nothing is stored.
    position = parent ? parent->position + local : local;
    rotation = record.rotation;
    cursorName = record.cursor;
    // An empty state means that nothing was saved for it, so a machine made from the data stays as
    // it is.
    if (!record.state.empty()) {
        CreateStateMachine();
        stateMachine->RestoreState(record.state);
    }
}

} // namespace hom
