/*
 * Runs one room: builds its items from a Lua layer script, then updates, draws and passes input to
 * them until the room is left. Load fills the items, layout, bounds and sounds; Update applies
 * keywords, starts queued action lists, ticks effects, items and actions and finds the item under
 * the mouse; Render draws from the same lists. Work that could disturb a running walk is put off:
 * sorting waits behind a flag, action lists wait in a queue and deleted items wait for a purge.
 * Exit brings running actions to their end, while Unload drops them and frees the contents. The
 * developer editors get mouse and key input before the scene does.
 */
#include "hom/rooms/hom_room.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "cutscene/tutorial.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/state_cache.h"
#include "foundation/string_util.h"
#include "gameflow/ui_popup.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "hom/actions/hom_action.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_effect_item.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_room_services.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_scene_data.h"
#include "hom/minigame/hom_content_report.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_factory.h"
#include "hom/rooms/hom_item_state.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_sys_opt.h"
#include "scene/bg_scene.h"
#include "scene/editor.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {
constexpr int kRenderStateColorWrite = 10;
constexpr uint32_t kWriteColour = 7;
constexpr uint32_t kWriteAll = 255;

// Compares hashes, not characters: two texts of equal length and equal hash count as the same. The
// length test is cheap and rules out collisions between texts of different length.
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && util::HashName(a, true) == util::HashName(b, true);
}

// The store calls back through a plain function pointer, so the room travels as a void pointer.
// The cast holds because the constructor registers its own this.
void KeywordListener(void* object, const std::string&, int value) {
    static_cast<HOMRoom*>(object)->OnKeywordsChanged(value);
}

// A layer key of the wrong Lua type is the author's mistake; it takes its default and is reported.
int LayerInt(const script::LuaObject& layer, const char* key, int index, const std::string& file) {
    // A missing key is normal and stays silent; a present key of another type is reported. Both
    // end up as 0.
    const script::LuaObject value = layer.GetByName(key);
    if (!value.IsNil() && !value.IsNumber())
        ELOG(MSG_WARNING) << file << ": layer " << index << " has a " << key << " that is not a number";
    return script::GetInt(layer, key, 0);
}

std::string LayerText(const script::LuaObject& layer, const char* key, int index, const std::string& file) {
    const script::LuaObject value = layer.GetByName(key);
    if (!value.IsNil() && !value.IsString())
        ELOG(MSG_WARNING) << file << ": layer " << index << " has a " << key << " that is not a text";
    std::string text;
    script::GetString(text, layer, key, std::string());
    return text;
}
} // namespace

// Takes the screen size as a first value, so size and aspect are usable before Load reads the
// room's own.
HOMRoom::HOMRoom() {
    const screen::ScreenValues& screenValues = screen::values;
    widthPx = int(screenValues.width);
    heightPx = int(screenValues.height);
    invWidth = screenValues.inverseWidth;
    invHeight = screenValues.inverseHeight;
    aspect = float(widthPx) / float(heightPx);
    // However an item is deleted (a mini-game's own removal, a layout, the purge), the pointer under the
    // mouse must not be left on it.
    const auto letGo = [this](HOMItem* item) {
        if (hoverItem == item)
            hoverItem = nullptr;
    };
    // Both lists carry the hook because an item can be destroyed from either: the live list or the
    // one that holds items removed from play.
    items.beforeDestroy = letGo;
    deletedItems.beforeDestroy = letGo;
    // The listening flag records that registration took place, so the destructor does not try to
    // remove a listener that was not added.
    if (HOMGameRMS* store = HOMGameRMS::Instance()) {
        store->AddKeywordListener(this, &KeywordListener, 1, false);
        listening = true;
    }
}

HOMRoom::~HOMRoom() {
    if (listening)
        if (HOMGameRMS* store = HOMGameRMS::Instance())
            store->RemoveKeywordListener(this);
    // Unload runs while the destroy hooks are still set, so hoverItem is cleared for items deleted
    // in it. The hooks may go only after that, because they use this room's members.
    Unload();
    particleEditor.reset();
    // The lists outlive this body; their last deletions must not reach back into the room.
    items.beforeDestroy = nullptr;
    deletedItems.beforeDestroy = nullptr;
}

// With no room record there is nothing to scroll; the getters that follow fall back to fixed
// defaults in the same case.
bool HOMRoom::IsScrollActive() {
    return info && info->CanScroll;
}

bool HOMRoom::CanEdgeScroll() {
    return info && info->CanMouseScroll;
}

float HOMRoom::GetEdgeMargin() {
    return info ? info->ScrollThreshold : 0.1f;
}

float HOMRoom::GetEdgeSpeed() {
    return info ? info->ScrollSpeed : 1.5f;
}

void HOMRoom::GetBounds(math::Vec2& min, math::Vec2& max) {
    min = boundsMin;
    max = boundsMax;
}

// Fills this object from the named room record and returns false if the record or its script
// cannot be had. The order matters: items exist before the layout and the bounds that depend on
// them, OnEnter is only queued, OnLoaded runs the OnLoad list at once, and the sort comes last so
// that it covers whatever those steps added. The loading flag stays set throughout and is cleared
// on each way out.
bool HOMRoom::Load(const std::string& roomName) {
    loading = true;
    const RoomInfo* record = RoomData::Instance().Find(roomName);
    if (!record) {
        // Only the loading flag has changed by now, so an unknown name leaves the earlier record,
        // name and items as they were.
        ELOG(MSG_ERROR) << "Unable to load room " << roomName;
        loading = false;
        return false;
    }
    info = record;
    name = roomName;
    folder.clear();
    managesAssets = !record->UnmanagedAssets;
    ambientInfo = nullptr;
    hoverItem = nullptr;
    footstepCount = 0;
    inputBlocked = false;
    updatedThisFrame = false;
    // The pool hands back the object as the last room left it, scrolled or panning: this room starts at
    // its own left edge, still.
    offset = math::Vec2(0.0f, 0.0f);
    scrollStart = offset;
    scrollEnd = offset;
    scrollCounter.remaining = -1.0f;
    moved = false;
    HOMRoomAssets::Instance().AddRoom(this);

    // The folder is the part before the first slash: "attic/room.lua" gives "attic". A path
    // without a slash, or with one at the very start, leaves it empty.
    const size_t slash = record->File.find('/');
    if (slash != std::string::npos && slash > 0 && slash < record->File.size())
        folder = record->File.substr(0, slash);

    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState(record->File, false);
    if (!state) {
        loading = false;
        return false;
    }
    {
        // The Lua objects live inside this block so that they are destroyed before ReleaseState
        // gives the state back below.
        const screen::ScreenValues& screenValues = screen::values;
        widthPx = int(screenValues.width);
        heightPx = int(screenValues.height);
        script::LuaObject infoTable;
        script::GetGlobal(infoTable, state, "Info");
        if (infoTable.IsTable()) {
            // Info is read with the layer helper, so a wrong type here is reported as layer 0;
            // real layers start at 1.
            const int width = LayerInt(infoTable, "Width", 0, record->File);
            const int height = LayerInt(infoTable, "Height", 0, record->File);
            // Sizes under 1 are ignored and the screen size stays, which keeps a zero from the
            // file out of the divisions below.
            if (width >= 1)
                widthPx = width;
            if (height >= 1)
                heightPx = height;
        } else if (!infoTable.IsNil()) {
            ELOG(MSG_WARNING) << record->File << ": Info is not a table; the room takes the screen size";
        }
        invWidth = 1.0f / float(widthPx);
        invHeight = 1.0f / float(heightPx);
        aspect = float(widthPx) / float(heightPx);

        script::LuaObject layers;
        script::GetGlobal(layers, state, "Layers");
        if (!layers.IsNil() && !layers.IsTable())
            ELOG(MSG_WARNING) << record->File << ": Layers is not a table; the room has no layers";
        const int count = layers.IsTable() ? layers.GetCount() : 0;
        // Lua arrays count from 1. An entry that is not a table is skipped, and the remaining
        // layers still load.
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject layer = layers.GetByIndex(i);
            if (!layer.IsTable()) {
                if (!layer.IsNil())
                    ELOG(MSG_WARNING) << record->File << ": layer " << i << " is not a table and is skipped";
                continue;
            }
            const std::string spec = LayerText(layer, "Name", i, record->File);
            const std::string imageName = LayerText(layer, "Image", i, record->File);
            const std::string blend = LayerText(layer, "BlendMode", i, record->File);
            const int x = LayerInt(layer, "X", i, record->File);
            const int y = LayerInt(layer, "Y", i, record->File);
            const int width = LayerInt(layer, "Width", i, record->File);
            const int height = LayerInt(layer, "Height", i, record->File);
            const int imageWidth = LayerInt(layer, "ImageWidth", i, record->File);
            const int imageHeight = LayerInt(layer, "ImageHeight", i, record->File);
            const int layerDepth = LayerInt(layer, "LayerID", i, record->File);
            // Kept as the content tools expect: a layer with a Width but no ImageWidth reports too.
            if (imageWidth < width)
                ELOG(MSG_ERROR) << "Width = " << width << " is greater than ImageWidth = " << imageWidth
                                << ". Is this correct?";
            if (imageHeight < height)
                ELOG(MSG_ERROR) << "Height = " << height << " is greater than ImageHeight = " << imageHeight
                                << ". Is this correct?";
            std::string itemName;
            std::string kind;
            std::string itemExtra;
            // The spec text is turned into an item by the factory; the three strings handed to it
            // then supply Init with the name and the extra text. A spec that yields no item skips
            // the layer.
            std::unique_ptr<HOMItem> item =
                HOMItemFactory::Instance().CreateItem(spec, this, itemName, kind, itemExtra);
            if (!item)
                continue;
            item->Init(itemName, imageName, x, y, width, height, layerDepth, itemExtra);
            // MULTIPLY draws additively, as the layer data of the original content expects.
            if (SameNoCase(blend, "BlendMode.NORMAL"))
                item->blendMode = 0;
            else if (SameNoCase(blend, "BlendMode.MULTIPLY"))
                item->blendMode = 1;
            // The list takes over ownership here. Until this point the unique_ptr would delete the
            // item if the loop left early.
            items.Add(item.release());
        }
        // Needs the open Lua state, so it has to run before ReleaseState.
        LoadExtra(state);
        if (HOMContentReport::CheckSwitch)
            HOMContentReport::Instance().CheckRoomItems(roomName, items.Objects());
    }
    cache.ReleaseState(state);

    if (!record->Layout.empty())
        LoadLayout(record->Layout);
    for (background::BGScene* scene : scenes)
        scene->Tick(0.0f);
    ComputeBounds();
    if (!record->Music.empty())
        audio::AudioManager::Instance().PlayMusic(record->Music, true);
    // Keywords set elsewhere since this room was last shown are applied at load.
    keywordsChanged = HOMGameRMS::Instance() != nullptr;
    // Queued, not run: the list starts in the first Update with a positive step, when loading has
    // ended. The OnLoad list, by contrast, runs inside Load.
    if (!record->OnEnter.empty())
        RunActions(record->OnEnter, true, std::string());
    HOMAudioManager::Instance().PlayRoomEvent(this, kSoundOnEnter);
    HOMAudioManager::Instance().PlayRoomEvent(this, kSoundOnActivate);
    HOMRoomAssets::Instance().ReleaseOld(this);
    if (HOMGameRMS::GetSaveLevel() >= 2)
        if (GameRMS* store = GameRMS::Instance())
            store->Save();
    // Comes before the sort because the OnLoad actions can add items, and those need their place
    // in the depth order too.
    OnLoaded();
    SortItems(true);
    loading = false;
    return true;
}

// Last stage of Load. The OnLoad list runs first, so keywords it sets are covered by the refresh,
// and items deleted by either are purged before sounds start. A room whose ambience was stopped by
// StopAmbient stays quiet, since Load does not reset that flag.
void HOMRoom::OnLoaded() {
    if (info && !info->OnLoad.empty())
        RunActions(info->OnLoad, false, std::string());
    if (keywordsChanged)
        RefreshItems();
    items.PurgeDeleted(deletedItems);
    if (!ambientStopped)
        StartAmbient(true);
}

// Replaces the current layout. The old one is removed first, so an empty name simply clears it and
// a failed load leaves the room without a layout.
void HOMRoom::LoadLayout(const std::string& requested) {
    // The name may be the current layout's own, which goes below.
    const std::string layoutName = requested;
    if (layout) {
        layout->RemoveAllPlacements();
        layout.reset();
    }
    if (layoutName.empty())
        return;
    // Fills in the missing parts of the path: "attic" becomes "layouts/attic.lua", "rooms/attic"
    // becomes "rooms/attic.lua", and "rooms/attic.lua" is used as it is. A slash or dot in first
    // position counts as missing.
    std::string path = layoutName;
    const size_t slash = layoutName.find('/');
    if (slash == std::string::npos || slash == 0)
        path = "layouts/" + layoutName;
    const size_t dot = layoutName.rfind('.');
    if (dot == std::string::npos || dot == 0)
        path += ".lua";
    // Loaded into a local first, so the member is set only to a layout that loaded.
    auto loaded = std::make_unique<HOMLayout>(this, false);
    if (!loaded->Load(path)) {
        ELOG(MSG_WARNING) << "Room could not load layout " << layoutName << " from " << path << " !!";
        return;
    }
    layout = std::move(loaded);
}

// Hands the layout to the caller and leaves the room with none. Without removePlacements, what the
// layout placed is not taken out here.
std::unique_ptr<HOMLayout> HOMRoom::DetachLayout(bool removePlacements) {
    if (layout && removePlacements)
        layout->RemoveAllPlacements();
    return std::move(layout);
}

// Drops everything at once: running actions are deleted without Finish, unlike in Exit. Links to
// other rooms are cut from both sides, and effects, actions and the layout go before the items
// they may refer to.
void HOMRoom::Unload() {
    HOMItemRegistry::Instance().ClearSelection(this, true);
    // The other room's back link is cleared only if it still names this room; a later
    // SetLinkedRoom elsewhere may have claimed it.
    if (linkedRoom && linkedRoom->linkedFrom == this)
        linkedRoom->linkedFrom = nullptr;
    if (linkedFrom && linkedFrom->linkedRoom == this)
        linkedFrom->linkedRoom = nullptr;
    linkedRoom = nullptr;
    linkedFrom = nullptr;
    effects.clear();
    for (HOMAction* action : runningActions)
        delete action;
    runningActions.clear();
    queuedActions.clear();
    layout.reset();
    hoverItem = nullptr;
    // A list that does not own its objects is left alone here, as they are not this room's to
    // delete.
    if (items.OwnsObjects())
        items.Clear();
    if (deletedItems.OwnsObjects())
        deletedItems.Clear();
    itemList = nullptr;
    ambientInfo = nullptr;
    footstepCount = 0;
    SnapToEnd();
}

// Leaves the room in an orderly way: unfinished actions are brought to their end state instead of
// being cut off. Lists still waiting in the queue are discarded without being started.
void HOMRoom::Exit() {
    HOMAudioManager::Instance().ReleaseRoom(this);
    HOMItemTransitionManager::Instance().Cancel(this, nullptr);
    // Indexed with the size read again on each pass, because a Finish that runs further actions
    // can append to this vector and would invalidate iterators. Those new actions are reached as
    // well.
    for (size_t i = 0; i < runningActions.size(); ++i)
        if (!runningActions[i]->IsFinished())
            runningActions[i]->Finish();
    // Swapped out first, so that the member no longer holds pointers to actions while they are
    // being deleted.
    std::vector<HOMAction*> done;
    done.swap(runningActions);
    for (HOMAction* action : done)
        delete action;
    queuedActions.clear();
    for (HOMItem* item : items)
        if (!item->IsDeleted() && !item->GetActions().empty())
            item->FinishActions();
    if (HOMInventory* inventory = HOMInventory::Instance())
        inventory->UndoTemporaryRemovals();
}

// Brings removed items back before resetting, so they are reset along with the rest. The list must
// be sorted again because the returned items were added without regard to depth.
void HOMRoom::ResetItems() {
    std::vector<HOMItem*> back;
    deletedItems.CopyTo(back, true);
    for (HOMItem* item : back)
        items.Add(item);
    for (HOMItem* item : items)
        item->Reset();
    for (background::BGScene* scene : scenes)
        scene->Restart();
    SortItems(true);
}

// Turns a text list of actions into running ones. When queued, the text and the item name are
// stored as they are, so the item is looked up when the list runs and not when it was queued.
// Otherwise the list is split into groups, and the factory makes the actions of each group for
// this room and item.
void HOMRoom::RunActions(const std::string& list, bool queue, const std::string& itemName) {
    if (list.empty())
        return;
    if (queue) {
        queuedActions.emplace_back(list, itemName);
        return;
    }
    HOMItem* item = itemName.empty() ? nullptr : items.FindByName(itemName);
    // A room's lists split at '.' and '-' as well, so SHOW_ITEM[0.5] or MOVE_ITEM[-1|0] from a room
    // names nothing; stored lists rely on the wider split.
    for (const std::string& group : util::Split(list, " ,.;-", true)) {
        std::vector<HOMAction*> created;
        HOMActionFactory::Instance().CreateActions(created, group, this, item);
        for (HOMAction* action : created) {
            if (!action)
                continue;
            // An action tied to an item is handed to that item, and the room keeps no pointer to
            // it. It therefore does not count in runningActions.
            if (action->item) {
                action->item->AttachAction(action, true, true);
                continue;
            }
            // A due action starts at once; if it is already over after Start, it is deleted here
            // and does not enter the list. Others wait for Update, which starts them when they
            // fall due.
            if (action->IsDue()) {
                action->Start();
                if (action->IsFinished()) {
                    delete action;
                    continue;
                }
            }
            runningActions.push_back(action);
        }
    }
}

// Sorts by falling depth: depths 5, 1, 3 become 5, 3, 1, so 5 is drawn first and 1 ends up in
// front. Passing false only sets a flag that the next Update acts on, which keeps the order stable
// for a caller that is in the middle of walking the items and makes several additions cost one
// sort.
void HOMRoom::SortItems(bool now) {
    if (!now) {
        sortPending = true;
        return;
    }
    // Back to front. Stable, so that items of equal depth keep the order they were added in.
    std::stable_sort(items.Objects().begin(), items.Objects().end(),
                     [](const HOMItem* a, const HOMItem* b) { return a->depth > b->depth; });
    sortPending = false;
}

// Looks at the room's own actions; those attached to items are not in this list.
bool HOMRoom::HasBlockingAction() const {
    for (const HOMAction* action : runningActions)
        if (action->IsBusy())
            return true;
    return false;
}

// Two questions in one: with blockingOnly, whether something holds up the game; without it,
// whether anything at all is pending or in transition.
bool HOMRoom::IsBusy(bool blockingOnly) const {
    HOMItemTransitionManager& transitions = HOMItemTransitionManager::Instance();
    if (blockingOnly)
        return HasBlockingAction() || transitions.IsBlocking();
    return HasPendingActions() || transitions.IsBusy();
}

// Applies changed keywords to all items, then lets the goals follow from the result. Does nothing
// while no change is marked.
void HOMRoom::RefreshItems() {
    if (!keywordsChanged)
        return;
    // Both flags are set before the walk. A keyword changed by ApplyKeywords marks the room again
    // through OnKeywordsChanged, but refreshingItems stops it from starting a second walk inside
    // this one; the new change waits for a later refresh.
    refreshingItems = true;
    keywordsChanged = false;
    items.BeginDeferred();
    // Deferred mode covers items that are added or removed by the walk itself; the count is read
    // anew on each pass.
    for (int i = 0; i < items.Count(); ++i)
        items[i]->ApplyKeywords();
    items.EndDeferred();
    if (HOMGoalTracker* goals = HOMGoalTracker::Instance())
        goals->Update();
    refreshingItems = false;
}

// Called by the store on a change. A nonzero value asks for the refresh now, zero leaves it to the
// next Update with a positive step.
void HOMRoom::OnKeywordsChanged(int value) {
    keywordsChanged = true;
    if (value != 0 && !refreshingItems)
        RefreshItems();
}

// One frame of the room. Sorting, keywords and queued lists come first, so the items tick in their
// new state; then effects, which may pause the rest; then scrolling, items and actions; last the
// ambient sounds and the hover. With a step of zero, keywords and queued lists wait and nothing is
// hovered.
void HOMRoom::Update(float dt) {
    const bool active = dt > 0.0f;
    // OnRelease and OnReleaseOverUI read this copy, so a drag that ends between two updates still
    // blocks the click that the same release would otherwise make.
    inputBlocked = HOMItemState::IsDragging();
    updatedThisFrame = true;
    if (particleEditor)
        particleEditor->Update(dt);
    if (sortPending)
        SortItems(true);
    if (active) {
        RefreshItems();
        if (!queuedActions.empty()) {
            // Swapped out so that lists queued by the actions started here go into a fresh vector:
            // they wait for the next update, and the loop's vector does not change under it.
            std::vector<std::pair<std::string, std::string>> queued;
            queued.swap(queuedActions);
            for (const auto& pair : queued)
                RunActions(pair.first, false, pair.second);
        }
    }

    // Effects are walked from the newest, at the end, down to the oldest. One that does not pass
    // below stops the ticks of those under it, but these are still checked for being finished and
    // for pausing. With A, B and C, where C does not pass, only C ticks, yet A can still pause the
    // room.
    bool tickBelow = true;
    bool sceneRuns = true;
    for (size_t i = effects.size(); i-- > 0;) {
        HOMItemEffect* effect = effects[i].get();
        if (tickBelow)
            effect->Tick(dt);
        // A finished effect is removed before it is asked anything, so in this same frame it
        // neither holds back those below nor pauses the room. Erasing at i does not move the lower
        // ones still to come.
        if (effect->finished) {
            effect->OnRemoved();
            effects.erase(effects.begin() + long(i));
            continue;
        }
        if (!effect->PassesBelow())
            tickBelow = false;
        if (effect->PausesRoom())
            sceneRuns = false;
    }

    if (sceneRuns) {
        math::Scrolling::Update(dt);
        // Items update from front to back, the reverse of the drawing order. The list is in
        // deferred mode meanwhile, and deleted items are purged only after the walk.
        items.BeginDeferred();
        for (int i = items.Count() - 1; i >= 0; --i)
            items[i]->Update(dt);
        items.EndDeferred();
        items.PurgeDeleted(deletedItems);
        // If the purge destroyed the item, the beforeDestroy hook has already cleared the pointer.
        // This test is for an item that still exists but is marked as deleted.
        if (hoverItem && hoverItem->IsDeleted())
            hoverItem = nullptr;

        // Tick comes before IsDue, so an action whose wait ends in this step starts in this step,
        // and one that also ends is finished at once. The index loop allows for actions appended
        // by Start or Finish.
        for (size_t i = 0; i < runningActions.size(); ++i) {
            HOMAction* action = runningActions[i];
            action->Tick(dt);
            if (action->IsDue())
                action->Start();
            if (action->IsFinished())
                action->Finish();
        }
        // Deletion has its own pass, so no action disappears while others are still running. Going
        // backwards, an erase does not shift the entries not yet visited.
        for (size_t i = runningActions.size(); i-- > 0;) {
            if (runningActions[i]->IsFinished()) {
                delete runningActions[i];
                runningActions.erase(runningActions.begin() + long(i));
            }
        }
    }

    if (!info)
        return;

    if (ambientInfo) {
        // Bounded by both the stated count and the real list: a count of 5 with 3 names gives 3,
        // so the index drawn below is 0, 1 or 2.
        const int soundCount = std::min(ambientInfo->SFXCount, int(ambientInfo->SFX.size()));
        if (soundCount > 0 && ambientInfo->IntervalMax >= ambientInfo->IntervalMin) {
            ambientTimer.Advance(dt);
            if (ambientTimer.IsDone()) {
                const std::string& sound = ambientInfo->SFX[size_t(util::Rand() % soundCount)];
                audio::BassAudio::Instance().PlaySound(sound, 1.0f);
                // A fresh gap is drawn after each sound, so they do not fall into a rhythm. An
                // IntervalMax below IntervalMin switches these sounds off.
                const float next =
                    util::Random::Instance().Float(ambientInfo->IntervalMin, ambientInfo->IntervalMax);
                ambientTimer = math::Counter(next, next);
            }
        }
        // Footsteps come at a fixed interval and stop after FootstepC of them. With a count of 3
        // and an interval of 0.5, they fall at about 0.5, 1.0 and 1.5, then no more until
        // footstepCount is set back to zero.
        if (footstepCount < ambientInfo->FootstepC && !ambientInfo->Footstep.empty() &&
            ambientInfo->FootstepInterval > 0.0f) {
            footstepTimer.Advance(dt);
            if (footstepTimer.IsDone()) {
                audio::BassAudio::Instance().PlaySound(ambientInfo->Footstep, 1.0f);
                footstepTimer.remaining = footstepTimer.duration;
                ++footstepCount;
            }
        }
    }

    UpdateHover(sceneRuns, active);

    if (showHintPriorities && items.enabled) {
        const math::Vec2 mouse = input::Mouse::Instance().GetPosition();
        // Searches from the front, so of several overlapping items the name shown is that of the
        // topmost.
        for (int i = items.Count() - 1; i >= 0; --i) {
            HOMItem* item = items[i];
            if (item->HitTest(mouse)) {
                FontManager::Instance().PrintCentered(item->position + item->size * 0.5f, "%s",
                                                      item->name.c_str());
                break;
            }
        }
    }
}

// Finds the item under the mouse and sets cursor and tooltip to match. A room linked from another,
// a paused one or one without a time step has no hover item, and leaves the cursor and tooltip as
// they are.
void HOMRoom::UpdateHover(bool sceneRuns, bool active) {
    if (linkedFrom || !sceneRuns || !active) {
        hoverItem = nullptr;
        return;
    }
    const math::Vec2 mouse = input::Mouse::Instance().GetPosition();
    HOMDragItem* drag = HOMDragItem::Instance();
    // The drag object, where there is one, decides what counts as a target; otherwise it is a
    // plain search at the mouse position.
    hoverItem = drag ? drag->FindTarget(mouse, this, false) : items.FindAt(mouse, 0, -1);
    if (hoverItem)
        if (tutorial::Tutorial* running = tutorial::Tutorial::Current();
            running && !running->IsTargetAllowed(hoverItem->name))
            hoverItem = nullptr;
    HOMCursorManager& cursors = HOMCursorManager::Instance();
    const bool carrying = drag && drag->GetCarried() != nullptr;
    // In these cases the cursor goes back to normal and the item gets no hover call, but hoverItem
    // itself stays set. Only then are the inventory slots tried, and the first filled slot under
    // the mouse wins.
    if (carrying || !hoverItem || !hoverItem->IsActive() || hoverItem->HasActiveEffect() ||
        cursors.IsLocked(HOMCursorManager::kLockHover) || ui::UIManager::Instance().IsPointOverUI(mouse)) {
        cursors.RequestCursor(HOMCursorManager::kNormal, false, false);
        // The inventory slot under the pointer shows its item's tooltip.
        if (HOMInventory* inventory = HOMInventory::Instance())
            for (int i = 0; i < inventory->GetSlotCount(); ++i) {
                HOMInventorySlot* slot = inventory->GetSlot(i);
                if (slot->entry && slot->entry->item && slot->HitTest(mouse, false)) {
                    HOMAudioManager::Instance().PlayItemDataEvent(slot->entry->item, kSoundOnHover);
                    ShowTooltip(slot->entry->item, nullptr);
                    return;
                }
            }
        ShowTooltip(nullptr, nullptr);
        return;
    }
    hoverItem->OnHover(0);
    // An item without a data record has nothing to show, so an earlier tooltip is taken away.
    if (hoverItem->data) {
        ShowTooltip(hoverItem->data, hoverItem);
    } else {
        cursors.RequestCursor(HOMCursorManager::kNormal, false, false);
        ShowTooltip(nullptr, nullptr);
    }
}

// The box around all items, in the same units as their positions. Two items of width 1 at x 0 and
// 0.5 give a range from 0 to 1.5. An empty room gets the unit square.
void HOMRoom::ComputeBounds() {
    if (items.Empty()) {
        boundsMin = math::Vec2(0.0f, 0.0f);
        boundsMax = math::Vec2(1.0f, 1.0f);
        return;
    }
    // Starts inside out, so that the first item replaces both corners. This relies on positions
    // staying within these limits.
    boundsMin = math::Vec2(9999.9f, 9999.9f);
    boundsMax = math::Vec2(-9999.9f, -9999.9f);
    for (const HOMItem* item : items) {
        boundsMin.x = std::min(boundsMin.x, item->position.x);
        boundsMin.y = std::min(boundsMin.y, item->position.y);
        boundsMax.x = std::max(boundsMax.x, item->position.x + item->size.x);
        boundsMax.y = std::max(boundsMax.y, item->position.y + item->size.y);
    }
}

// Draws the items, then the effects over them, then the developer aids. The room's own offset and
// zoom are combined with those of the view.
void HOMRoom::Render(const math::Vec2& viewOffset, float viewZoom) {
    const math::Vec2 drawOffset = viewOffset + offset;
    const float drawZoom = viewZoom * zoom;

    bool drawItems = true;
    // Finds the lowest effect that needs drawing by going down from the newest until an active one
    // does not pass below. With A, B and C active and B not passing, firstEffect is 1: B and C are
    // drawn, A is not. If none is active it stays at the size and nothing is drawn. Any effect
    // seen on the way can hide the items.
    size_t firstEffect = effects.size();
    for (size_t i = effects.size(); i-- > 0;) {
        HOMItemEffect* effect = effects[i].get();
        if (!effect->active)
            continue;
        firstEffect = i;
        if (!effect->ShowsRoom())
            drawItems = false;
        if (!effect->PassesBelow())
            break;
    }

    if (drawItems) {
        if (preserveAlpha) {
            Graphics* graphics = Graphics::Instance();
            bool first = true;
            items.BeginDeferred();
            for (int i = 0; i < items.Count(); ++i) {
                HOMItem* item = items[i];
                if (!item->IsVisible())
                    continue;
                // The write mask is changed at the first visible item, not before, and is put back
                // afterwards only if it was changed. Without the reset, everything drawn later
                // would lose its alpha writes too.
                if (first && graphics) {
                    graphics->SetRenderState(kRenderStateColorWrite, kWriteColour);
                    first = false;
                }
                item->Render(drawOffset, drawZoom);
            }
            items.EndDeferred();
            if (!first && graphics)
                graphics->SetRenderState(kRenderStateColorWrite, kWriteAll);
        } else {
            items.RenderAll(drawOffset, drawZoom);
        }
    }

    HOMSysOpt* hooks = HOMSysOpt::Instance();
    if (showHintPriorities && hooks && hooks->ShowHintPriorityHelp()) {
        FontManager::Instance().Print(math::Vec2(0.0f, 0.0f), "%s",
                                      "Numbers over items are its hint priorities");
        items.RenderDebugTexts(drawOffset, drawZoom);
    }
    // Runs upwards from the lowest needed effect, so newer ones cover older ones.
    for (size_t i = firstEffect; i < effects.size(); ++i)
        if (effects[i]->active)
            effects[i]->Render(drawOffset, drawZoom);
    if (particleEditor)
        particleEditor->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    if (showSceneInfo) {
        if (background::BGScene* scene = GetSelectedBGScene()) {
            const char* format = scene->editor ? "Editing BG %s" : "BG %s selected [PgUp/PgDown]";
            FontManager::Instance().Print(math::Vec2(0.0f, 0.9f), format, scene->GetFilePath().c_str());
        }
        items.RenderDebugTexts(drawOffset, drawZoom);
    }
}

bool HOMRoom::IsEditorActive() {
    if (particleEditor)
        return true;
    background::BGScene* scene = GetSelectedBGScene();
    return scene && scene->editor != nullptr;
}

// The selection counter runs freely in both directions and is wrapped here. With 3 scenes, -1
// gives -1 % 3 = -1, plus 3 is 2, so the last scene is chosen; 3 gives 0.
background::BGScene* HOMRoom::GetSelectedBGScene() const {
    if (scenes.empty())
        return nullptr;
    const int count = int(scenes.size());
    const int index = ((selectedScene % count) + count) % count;
    return scenes[size_t(index)];
}

// Removes all entries for this scene, backwards so that an erase skips none. The selection needs
// no repair because it is wrapped to the new count when read.
void HOMRoom::RemoveBGScene(background::BGScene* scene) {
    for (size_t i = scenes.size(); i-- > 0;)
        if (scenes[i] == scene)
            scenes.erase(scenes.begin() + long(i));
}

static bool EditorsEnabled() {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    return hooks && hooks->IsEditorEnabled();
}

// The background scene that the developer's keys and mouse work on: none unless the editors are on.
static background::BGScene* EditedScene(const HOMRoom& room) {
    return EditorsEnabled() ? room.GetSelectedBGScene() : nullptr;
}

// Developer keys, ignored unless the editors are enabled. After the switch the same key also goes
// to the particle editor and to the selected scene, including a key that has just opened the
// editor.
void HOMRoom::OnKeyDown(int key) {
    if (!EditorsEnabled())
        return;
    switch (key) {
    case 33:
        // The selection is held while an editor is open, so the scene being edited remains the
        // selected one.
        if (!IsEditorActive())
            ++selectedScene;
        break;
    case 34:
        if (!IsEditorActive())
            --selectedScene;
        break;
    case 68:
        showSceneInfo = !showSceneInfo;
        break;
    case 118:
        showHintPriorities = !showHintPriorities;
        break;
    case 114:
        // The same key opens and closes the editor; resetting the pointer destroys it.
        if (particleEditor)
            particleEditor.reset();
        else
            particleEditor = editor::MakeEditor("particles", nullptr);
        break;
    default:
        break;
    }
    if (particleEditor)
        particleEditor->OnKeyDown(key);
    if (background::BGScene* scene = GetSelectedBGScene())
        scene->OnKeyDown(key);
}

void HOMRoom::OnKeyHeld(int key) {
    if (background::BGScene* scene = EditedScene(*this))
        scene->ForwardKey(key);
}

void HOMRoom::OnClick(int button, const math::Vec2& pos) {
    if (background::BGScene* scene = EditedScene(*this))
        scene->OnMouseDown(button, pos);
    if (particleEditor)
        particleEditor->OnMouseDown(button, pos);
}

void HOMRoom::OnPress(int button, const math::Vec2& pos) {
    if (particleEditor)
        particleEditor->OnPress(button, pos);
}

void HOMRoom::OnMouseMove(const math::Vec2& previous, const math::Vec2& pos) {
    if (background::BGScene* scene = EditedScene(*this))
        scene->OnMouseMove(previous, pos);
    if (particleEditor)
        particleEditor->OnMouseMove(previous, pos);
}

void HOMRoom::OnWheel(int direction, const math::Vec2& pos) {
    if (background::BGScene* scene = EditedScene(*this))
        scene->OnMouseWheel(direction, pos);
    if (particleEditor)
        particleEditor->OnWheel(direction, pos);
}

// Editors see the release first. It becomes a click on the scene only when no editor is active and
// no drag was going on at the last update; any button other than 0 is passed on as the right one.
void HOMRoom::OnRelease(int button, const math::Vec2& pos) {
    if (background::BGScene* scene = EditedScene(*this))
        scene->OnMouseUp(button, pos);
    if (particleEditor)
        particleEditor->OnMouseUp(button, pos);
    if (IsEditorActive() || particleEditor || inputBlocked)
        return;
    OnSceneClick(pos, button != 0);
}

void HOMRoom::OnReleaseOverUI(int button, const math::Vec2& pos) {
    if (IsEditorActive() || inputBlocked)
        return;
    OnInventoryClick(pos, button != 0);
}

// Looks up the ambience of the room, sets its timers and starts the loops. footstepCount is not
// reset here, so restarting the ambience does not repeat footsteps already played.
void HOMRoom::StartAmbient(bool playLoop) {
    ambientStopped = false;
    ambientInfo = info && !info->Ambient.empty() ? AmbientSFXData::Instance().Find(info->Ambient) : nullptr;
    if (ambientInfo) {
        if (ambientInfo->SFXCount > 0 && ambientInfo->IntervalMax >= ambientInfo->IntervalMin) {
            const float next =
                util::Random::Instance().Float(ambientInfo->IntervalMin, ambientInfo->IntervalMax);
            ambientTimer = math::Counter(next, next);
        }
        if (!ambientInfo->Footstep.empty() && ambientInfo->FootstepC > 0 &&
            ambientInfo->FootstepInterval > 0.0f)
            footstepTimer = math::Counter(ambientInfo->FootstepInterval, ambientInfo->FootstepInterval);
    }
    HOMAudioManager& sounds = HOMAudioManager::Instance();
    if (playLoop) {
        // A room without a loop fades out the one playing. If the wanted loop is already running
        // it is left alone, so it carries on without a break between rooms that share it.
        if (!ambientInfo || ambientInfo->AmbientLoop.empty()) {
            sounds.FadeOutAmbient(std::string(), 2.0f);
        } else if (!sounds.IsAmbientLoop(ambientInfo->AmbientLoop)) {
            sounds.FadeOutAmbient(std::string(), 2.0f);
            sounds.StartAmbientLoop(ambientInfo->AmbientLoop, 5.0f);
        }
    }
    sounds.PlayRoomEvent(this, kSoundActiveLoop);
    // Item loops start only for items that are active and visible at this moment.
    for (HOMItem* item : items)
        if (item->IsActive() && item->IsVisible())
            sounds.PlayItemEvent(item, kSoundActiveLoop);
}

// The flag outlasts a later Load, so the room stays without ambience until StartAmbient is called.
// Without stopSounds, whatever is already playing goes on.
void HOMRoom::StopAmbient(bool stopSounds) {
    ambientStopped = true;
    ambientInfo = nullptr;
    if (stopSounds)
        HOMAudioManager::Instance().StopAll(true);
}

// Makes an effect item that covers the source item. Returns null if there is no source or no
// effect came of it; otherwise the caller owns the result.
HOMEffectItem* HOMRoom::CreateEffectItem(const std::string& effectKind, HOMItem* source, int depthOffset) {
    if (!source)
        return nullptr;
    // The decorated item is the effect's owner.
    auto effectItem = std::make_unique<HOMEffectItem>(this, source);
    effectItem->persistent = false;
    const screen::ScreenValues& screenValues = screen::values;
    // Init takes pixels, as in the layer script, while items hold fractions of the screen: 0.25 on
    // a width of 1024 gives 256. The cast cuts off any remainder.
    const int x = int(source->position.x * screenValues.Width());
    const int y = int(source->position.y * screenValues.Height());
    const int w = int(source->size.x * screenValues.Width());
    const int h = int(source->size.y * screenValues.Height());
    // Lower depths are drawn later, so a positive offset puts the effect in front: a source at
    // depth 10 with offset 1 gives 9.
    effectItem->Init(effectKind, effectKind, x, y, w, h, source->depth - depthOffset, std::string());
    if (!effectItem->GetEffect())
        return nullptr;
    return effectItem.release();
}

// Adds the effect to the item list, which owns it from then on; the returned pointer is for use,
// not for deletion. The sort is put off, so the effect takes its place in the depth order at the
// next Update.
HOMEffectItem* HOMRoom::AddItemEffect(const std::string& effectKind, HOMItem* source, HOMItem* target,
                                      int depthOffset) {
    HOMEffectItem* effectItem = CreateEffectItem(effectKind, source, depthOffset);
    if (!effectItem)
        return nullptr;
    effectItem->Watch(target, target != nullptr && target == source);
    items.Add(effectItem);
    SortItems(false);
    return effectItem;
}

// Ends the effects with this name, and also those that watch themselves, whatever their name. With
// an empty name nothing happens unless always is set, and then only the self-watching ones end.
// The items are not taken out of the list here.
void HOMRoom::StopItemEffect(const std::string& effectName, bool always) {
    if (effectName.empty() && !always)
        return;
    for (HOMItem* item : items) {
        if (!SameNoCase(item->GetKindName(), "effect"))
            continue;
        // The cast depends on the kind name tested above: an item of another class under the kind
        // "effect" would break it.
        auto* effectItem = static_cast<HOMEffectItem*>(item);
        HOMEffect* effect = effectItem->GetEffect();
        if (!effect)
            continue;
        // The item's name is the effect's name as it was asked for.
        const bool matches = effectItem->watched == effectItem ||
                             (!effectName.empty() && SameNoCase(effectItem->GetName(), effectName));
        if (!matches)
            continue;
        effectItem->EndEffect();
        effectItem->watched = nullptr;
    }
}

// Clears the watched pointer in effects that follow this item, so that none refers to it any
// longer. The effects are not ended.
void HOMRoom::DetachEffectItem(HOMItem* item) {
    for (HOMItem* other : items) {
        if (!SameNoCase(other->GetKindName(), "effect"))
            continue;
        auto* effectItem = static_cast<HOMEffectItem*>(other);
        if (effectItem->watched == item)
            effectItem->watched = nullptr;
    }
}

HOMItemEffect* HOMRoom::AddRoomEffect(const std::string& spec) {
    return AdoptRoomEffect(HOMItemEffectFactory::Instance().Create(spec, this));
}

// Takes ownership and puts the effect on top of the others. Start runs before it is in the list,
// so FindRoomEffect does not find it during that call. The returned pointer holds until the effect
// is removed.
HOMItemEffect* HOMRoom::AdoptRoomEffect(std::unique_ptr<HOMItemEffect> effect) {
    if (!effect)
        return nullptr;
    effect->Start();
    effects.push_back(std::move(effect));
    return effects.back().get();
}

// Newest first. An empty kind or a null object leaves that condition out, so with both the topmost
// effect is returned.
HOMItemEffect* HOMRoom::FindRoomEffect(const std::string& kindName, const void* object) const {
    for (size_t i = effects.size(); i-- > 0;) {
        HOMItemEffect* effect = effects[i].get();
        if ((kindName.empty() || SameNoCase(effect->GetKindName(), kindName)) &&
            (!object || effect->GetEffectObject() == object))
            return effect;
    }
    return nullptr;
}

// Gracefully, or at once: the next update removes a finished effect.
static void StopRoomEffect(HOMItemEffect& effect, bool now) {
    if (now)
        effect.finished = true;
    else
        effect.End();
}

// Stops all effects of the kind but erases none, so the vector is not changed by this loop; Update
// does the removal. An empty kind is no wildcard here, unlike in FindRoomEffect.
void HOMRoom::StopRoomEffects(const std::string& kindName, bool now) {
    for (const auto& effect : effects)
        if (SameNoCase(effect->GetKindName(), kindName))
            StopRoomEffect(*effect, now);
}

// A null object stops nothing, so effects without an object are not caught by mistake.
void HOMRoom::StopRoomEffectOf(const void* object, bool now) {
    for (const auto& effect : effects)
        if (object && effect->GetEffectObject() == object)
            StopRoomEffect(*effect, now);
}

HOMItemTransition* HOMRoom::CreateItemTransition(HOMItem* item, const std::string& kind) {
    if (!item)
        return nullptr;
    return HOMItemTransitionManager::Instance().Create(kind, item, this, nullptr);
}

HOMItemTransition* HOMRoom::CreateInventoryTransition(const ItemInfo* itemInfo, const std::string& kind,
                                                      bool flag) {
    return HOMItemTransitionManager::Instance().CreateForRecord(kind, itemInfo, this, flag);
}

// Links are kept in pairs: linkedRoom here and linkedFrom there. A null room just breaks the link.
void HOMRoom::SetLinkedRoom(HOMRoom* room) {
    if (room == linkedRoom)
        return;
    // A room has a single linkedFrom and the latest caller takes it, hence the test that it still
    // names this room before it is cleared.
    if (linkedRoom && linkedRoom->linkedFrom == this)
        linkedRoom->linkedFrom = nullptr;
    linkedRoom = room;
    if (room)
        room->linkedFrom = this;
}

// Fills and opens one of two panels, chosen by whether an image is given. A missing panel is
// reported and nothing opens; a missing widget is passed over and the rest is still shown.
void HOMRoom::ShowPopup(const std::string& title, const std::string& body, const std::string& imageName) {
    const std::string panel = imageName.empty() ? "basic_popup" : "image_popup";
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    gameflow::UIPopup* popup = popups.FindPopup(panel, false);
    if (!popup) {
        ELOG(MSG_WARNING) << "Unable to find popup UI " << panel;
        return;
    }
    // The texts come from data and actions: shown as they stand, never read as formats.
    if (ui::UIWidget* widget = popup->FindWidget("Title"))
        widget->SetText(title);
    if (ui::UIWidget* widget = popup->FindWidget("Body"))
        widget->SetText(body);
    if (!imageName.empty())
        if (ui::UIWidget* widget = popup->FindWidget("Image"))
            widget->SetStateImage(0, imageName);
    popups.ShowPopup(panel);
}

void HOMRoom::DumpDebugInfo() {
    std::string title = " START ROOM DEBUG INFO";
    // Padded with spaces to the width of the dashed line: the 22 characters of the title get 58
    // more.
    title.resize(80, ' ');
    ELOG(MSG_COMMENT) << std::string(80, '-');
    ELOG(MSG_COMMENT) << title;
    ELOG(MSG_COMMENT) << " ";
    if (info)
        ELOG(MSG_COMMENT) << "ROOM INFO: " << info->Name;
    ELOG(MSG_COMMENT) << "ITEMS: " << items.Count();
    ELOG(MSG_COMMENT) << " ";
    for (HOMItem* item : items) {
        ELOG(MSG_COMMENT) << " ";
        item->DumpDebugInfo();
    }
    ELOG(MSG_COMMENT) << " ";
}

} // namespace hom
