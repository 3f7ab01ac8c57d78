/*
 * Supplies the base behaviour of the hooks object: plain framework objects from the factories,
 * default names and numbers, and the start and stop steps. The constructor records the object in a
 * global pointer, through which callers such as the room pool reach it and so get a game's
 * overrides. Some defaults call other virtual methods, so overriding one, such as the small icon
 * name or the script cache switch, also changes the methods built on it.
 */
#include "hom/rooms/hom_sys_opt.h"

#include <algorithm>
#include <cstdio>

#include "app/game_application.h"
#include "app/game_rms.h"
#include "app/window_cursor.h"
#include "hom/rooms/tutorial_hom.h"
#include "cutscene/video_cache.h"
#include "foundation/state_cache.h"
#include "hom/actions/hom_audio.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_flee_mouse.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_overlay_anims.h"
#include "hom/actions/hom_room_services.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {
// Not an owning pointer: whoever creates the hooks object also deletes it.
HOMSysOpt* gInstance = nullptr;
} // namespace

HOMSysOpt* HOMSysOpt::Instance() {
    return gInstance;
}

HOMSysOpt::HOMSysOpt() {
    // Set before a derived constructor's body runs, so code called from that body already finds
    // the instance. A later object replaces an earlier one.
    gInstance = this;
}

HOMSysOpt::~HOMSysOpt() {
    // With A made first and B second, destroying A leaves B recorded.
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

bool HOMSysOpt::IsJournalReady() {
    return JournalEnabled;
}

void HOMSysOpt::SetJournalReady(bool ready) {
    JournalEnabled = ready;
}

void HOMSysOpt::Init() {
    // The mini-game record kinds register here once the mini-game records exist.
    if (UseScriptStateCache())
        script::StateCache::Instance().enabled = true;
}

void HOMSysOpt::LoadAssets() {
    HOMAudioManager& sounds = HOMAudioManager::Instance();
    sounds.LoadSoundMap("infos/soundmap.lua", true);
    HOMCursorManager& cursors = HOMCursorManager::Instance();
    // The table is built before Apply below puts a cursor in use.
    cursors.BuildCursorTable();
    const GameRMS* store = GameRMS::Instance();
    // The window cursor is turned off only when a store exists and its header asks for the system
    // cursor; with no store it stays on. This is settled before Apply.
    WindowCursor::Instance().enabled = !(store && store->header.systemCursor != 0);
    cursors.Apply(true);
}

void HOMSysOpt::RegisterTypes() {
    hom::RegisterTutorialEvents();
    hom::RegisterTutorialConditions();
    HOMFleeMouseBehaviour::Register();
    HOMMinigameOverlayAnim::RegisterProperties();
}

void HOMSysOpt::Shutdown() {
    // Asks the same switch as Init, so an override has to give the same answer both times for an
    // enabled cache to be cleared. The video cache is cleared either way.
    if (UseScriptStateCache())
        script::StateCache::Instance().Clear(true);
    cutscene::VideoCache::Instance().Clear();
}

// HOMRoomPool::Alloc calls this only when it has no free room, so setup needed for each use does
// not belong here. The pool later deletes the room, so an override must return one made with new;
// a null result makes Alloc return null.
HOMRoom* HOMSysOpt::CreateRoom() {
    return new HOMRoom();
}

HOMMinigameHolder* HOMSysOpt::CreateMinigameHolder(HOMRoom* room) {
    return new HOMMinigameHolder(room);
}

audio::MusicSource* HOMSysOpt::CreateSoundBank(const std::string& path) {
    return new HOMSoundMap(path);
}

HOMJournalUI* HOMSysOpt::CreateJournalUI() {
    return new HOMJournalUI();
}

HOMHelpUI* HOMSysOpt::CreateHelpUI() {
    return new HOMHelpUI();
}

HOMGoalTracker* HOMSysOpt::CreateGoalTracker() {
    return new HOMGoalTracker();
}

// A count of zero or less gives an empty list.
std::vector<std::unique_ptr<HOMInventorySlot>> HOMSysOpt::CreateInventorySlots(int count) {
    std::vector<std::unique_ptr<HOMInventorySlot>> slots;
    for (int i = 0; i < count; ++i)
        slots.push_back(std::make_unique<HOMInventorySlot>());
    return slots;
}

HOMDragItem* HOMSysOpt::CreateDragItem() {
    return new HOMDragItem();
}

HOMDialogOverlay* HOMSysOpt::CreateDialogOverlay(HOMRoom* owner, const std::string& afterActions) {
    return new HOMDialogOverlay(owner, afterActions);
}

HOMTutorial* HOMSysOpt::CreateTutorial(HOMGameState* state) {
    return new HOMTutorial(state);
}

// An item named key gives icon_key_sm.
std::string HOMSysOpt::GetSmallIconName(const std::string& itemName) const {
    return "icon_" + itemName + "_sm";
}

std::string HOMSysOpt::GetLargeIconName(const std::string& itemName) const {
    return "icon_" + itemName + "_lg";
}

std::string HOMSysOpt::FormatIndexedName(const std::string& name, int a, int b) const {
    return DefaultIndexedName(name, a, b);
}

std::string HOMSysOpt::FormatQuantity(int count, int max, bool withMax) const {
    // Both numbers are held to two digits, so the text fits the buffer: 120 of 150 shows as 99/99,
    // and a count of -3 shows as 0.
    count = std::clamp(count, 0, 99);
    max = std::clamp(max, 0, 99);
    char buffer[16];
    if (withMax)
        std::snprintf(buffer, sizeof buffer, "%i/%i", count, max);
    else
        std::snprintf(buffer, sizeof buffer, "%i", count);
    return buffer;
}

std::string HOMSysOpt::GetMainSubGameName() const {
    return "main";
}

// The off name is filled on every call, while a null over or click pointer is skipped.
bool HOMSysOpt::GetRotateIconNames(std::string& off, std::string* over, std::string* click) const {
    off = "icon_rotate_off";
    if (over)
        *over = "icon_rotate_over";
    if (click)
        *click = "icon_rotate_click";
    return true;
}

void HOMSysOpt::ClearItemHighlights(HOMItem* item) {
    if (!item)
        return;
    // The flags are cleared before StoreRecord, so that the stored record does not keep the old
    // values.
    item->SetActive(false);
    item->hint = false;
    item->glint = false;
    item->glow = false;
    // Without a current profile there is no record to keep the flags in.
    item->StoreRecord();
    item->SetSelected(false, false, false);
}

void HOMSysOpt::SetItemDarkened(HOMItem* item, bool dark) {
    // The colour is replaced, not multiplied: darkening twice still gives half brightness, and
    // undoing it gives plain white, not an earlier tint.
    if (item)
        item->color = dark ? math::Color(0.5f, 0.5f, 0.5f, 1.0f) : math::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// Difficulties other than 1 and 2, including 0 and negative values, get 0.5.
float HOMSysOpt::GetDifficultyFactor(int difficulty) const {
    if (difficulty == 1)
        return 0.33f;
    if (difficulty == 2)
        return 0.25f;
    return 0.5f;
}

std::string HOMSysOpt::GetWebLink() const {
    return "https://corvane.example/brindle-cross";
}

std::string HOMSysOpt::GetTutorialMessage(const tutorial::TutorialInfo* step) const {
    return step ? step->Message : std::string();
}

// Follows the application's cheat mode, as IsCheatEnabled does, and is false while there is no
// application. The two are separate so that a game can override one alone.
bool HOMSysOpt::IsEditorEnabled() const {
    GameApp* app = GameApp::Instance();
    return app && app->IsCheatMode();
}

bool HOMSysOpt::IsCheatEnabled() const {
    GameApp* app = GameApp::Instance();
    return app && app->IsCheatMode();
}

std::string HOMSysOpt::GetInfoSmallIconName(const ItemInfo* record) const {
    // Goes through the virtual name method, so a game's own icon naming applies here too. A null
    // record gives an empty name.
    return record ? GetSmallIconName(record->Name) : std::string();
}

std::string HOMSysOpt::GetInfoLargeIconName(const ItemInfo* record) const {
    return record ? GetLargeIconName(record->Name) : std::string();
}

// Zero counts as a number; only negative values are left out. For door, the pair (-1, 2) gives
// door_002, (3, -1) gives door003, (3, 2) gives door003_002 and (-1, -1) gives door. Three digits
// is a minimum, so 1234 is written in full.
std::string HOMSysOpt::DefaultIndexedName(const std::string& name, int a, int b) {
    // Returned before the buffer is used, so a name without numbers is not cut at any length.
    if (a < 0 && b < 0) {
        return name;
    }
    // The formatted name is at most 255 characters.
    char buffer[256];
    if (a < 0) {
        std::snprintf(buffer, sizeof buffer, "%s_%.3i", name.c_str(), b);
    } else if (b < 0) {
        std::snprintf(buffer, sizeof buffer, "%s%.3i", name.c_str(), a);
    } else {
        std::snprintf(buffer, sizeof buffer, "%s%.3i_%.3i", name.c_str(), a, b);
    }
    return buffer;
}

std::string FormatIndexedName(const std::string& name, int a, int b) {
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    // The member call is virtual and picks up a game's numbering, while the static fallback needs
    // no object.
    return hooks != nullptr ? hooks->FormatIndexedName(name, a, b)
                            : HOMSysOpt::DefaultIndexedName(name, a, b);
}

} // namespace hom
