#pragma once
// The data layer's small helpers (numbers from texts, the names of sound types, contexts and events) and
// the journal, mini-game, item-state and item-list tables.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/param_set.h"
#include "hom/data/hom_data_table.h"
#include "hom/data/hom_item_data.h"

namespace hom {

// The leading decimal number of the text (blanks and one sign before it allowed), 0 when the text does
// not begin with one; the default for an empty text. Out-of-range values saturate.
int ToInt(const std::string& text, int def);
// The same with fraction and exponent.
float ToFloat(const std::string& text, float def);

enum SoundType { kSoundInstant = 0, kSoundLoop = 1, kSoundSting = 2, kSoundMusic = 3, kSoundSet = 4 };
enum SoundContext {
    kContextItem = 0,
    kContextRoom = 1,
    kContextMinigame = 2,
    kContextEffect = 3,
    kContextEvent = 4
};
constexpr int kSoundEventCount = 15;

// "instant", "loop", "sting", "music", "set" in any letter case; any other text 0.
int ParseSoundType(const std::string& text);
// "item", "room", "minigame", "effect", "event"; any other value "item".
const char* SoundContextName(int context);
// The context whose name equals the text in any letter case, else 0.
int ParseSoundContext(const std::string& text);
// "OnPickup" ... "OnEnter" for the 15 events; any other value "invalid".
const char* SoundEventName(int event);
// True when the text is "biped" in any letter case.
bool IsBipedIconType(const std::string& text);

// Letter case ignored for 'a'..'z' only, as the name hash does.
bool EqualNoCase(const std::string& a, const std::string& b);

} // namespace hom

// Journal ----------------------------------------------------------------------------------------------

struct JournalPage {
    std::string Title;
    std::string Body;
    std::string Image;
    std::string Caption;
    // The page's UI layout, loaded as "ui/" + Layout + ".ui".
    std::string Layout;
    std::string CustomData;
};

// One journal entry ("infos/journal.lua"); the rows of one ID are its pages in row order.
struct JournalInfo {
    std::string ID;
    std::string Type;
    std::string Group;
    std::vector<JournalPage> Pages;
};

class JournalData : public hom::HOMDataTable<JournalInfo> {
public:
    static JournalData& Instance();
    static void ResetForTests();

    JournalData();

    // The distinct page layouts in order of first appearance (letter case ignored).
    std::vector<std::string> GetLayouts() const { return layouts; }

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const JournalInfo& record, hom::RecordDump& dump) const override;
    void ClearDerived() override { layouts.clear(); }

private:
    std::vector<std::string> layouts;
};

// Mini-games ---------------------------------------------------------------------------------------------

// A mini-game definition ("infos/minigames.lua").
struct MinigameInfo {
    std::string Name;
    std::string Type;
    std::string Room;
    std::string Layout;
    std::string UIType;
    std::string UIPanel;
    std::string ItemList;
    int ItemC = 0;
    int Rounds = 1;
    std::string Parameters;
    std::string StartAnim;
    std::string CloseAnim;
    std::string ItemAnim;
    std::string ShadowFX;
    std::string RewardItem;
    std::string NextGame;
    std::string OnStart;
    std::string OnHint;
    std::string OnComplete;
    std::string OnClose;
    int ClearTooltip = -9999;
    std::string CompletionKeyword;
    std::string CompletedMessage;
    std::string CompletedKeyword;
    std::string HintID;
    std::string BlackList;
    std::string CustomData;
    std::string AppData;
    std::string EndDelayFX = "default";
    std::string WinRoundFX;
    float WinDelay = -1.0f;
    bool ClickContinue = false;
    bool FastSkip = false;
    bool ClearMouseItem = false;
    std::string TriggerItem;
    std::string OnTriggerFailed;
    std::string ExitItem;
    std::string ExitCursor;
    std::string LockMouseItem;
    // From Parameters, then the numbered Param%i / Value%i pairs.
    num::ParamSet Params{std::string(), num::ParamSet::kTruncate};
};

class MinigameData : public hom::HOMDataTable<MinigameInfo> {
public:
    static MinigameData& Instance();
    static void ResetForTests();

    MinigameData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const MinigameInfo& record, hom::RecordDump& dump) const override;
};

// Item states -------------------------------------------------------------------------------------------

// A keyword list and the state the item takes when the list holds.
struct ItemStateKeyword {
    std::string Keywords;
    std::string State;
};

// One state of a room item's state machine ("infos/itemstates.lua").
struct ItemStateInfo {
    std::string Name;
    std::string Image;
    int Rotation = -9999;
    int OffsetX = -9999;
    int OffsetY = -9999;
    float Duration = 0.5f;
    bool IsCorrect = false;
    bool CanDragX = false;
    bool CanDragY = false;
    std::string LeftClick;
    std::string RightClick;
    std::string AnimationEnd;
    std::string OnLeftClick;
    std::string OnChangeTo;
    std::string OnDragDone;
    std::string OnAnimEnd;
    bool PassiveState = false;
    num::ParamSet CanDragPath{std::string(), num::ParamSet::kTruncate};
    num::ParamSet CanDragRotate{std::string(), num::ParamSet::kTruncate};
    num::ParamSet CanShake{std::string(), num::ParamSet::kTruncate};
    num::ParamSet DragConstrains{std::string(), num::ParamSet::kTruncate};
    std::vector<ItemStateKeyword> Keywords;
    // Room items attached as children.
    std::vector<std::string> Children;
};

class ItemStateData : public hom::HOMDataTable<ItemStateInfo> {
public:
    static ItemStateData& Instance();
    static void ResetForTests();

    ItemStateData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const ItemStateInfo& record, hom::RecordDump& dump) const override;
};

// Item lists --------------------------------------------------------------------------------------------

// One entry of an item list.
struct ItemListRow {
    // Variations are room items numbered with three digits; a combination switch's hint clicks through them.
    static constexpr int kMaxVariations = 999;

    std::string Item;
    std::string CustomData;
    std::string AppData;
    int VariationC = 0;
    int InitialVariation = -1;
    int RoundMin = -1;
    int RoundMax = -1;
    int GroupC = -1;
    bool IsGroup = false;
    bool IsExternal = false;
    bool IsStatic = false;
    bool HideIfUnused = false;
    // Split at "|" only, so a value may hold ",".
    num::ParamSet Params{std::string(), num::ParamSet::kTruncate};

    // Whether the name designates this entry: an item of the group, one of the numbered variations, or
    // the entry's own Item, letter case ignored.
    bool Matches(const std::string& name) const;
};

// The entries an item list draws from ("infos/itemlist.lua"): the rows of one Name in row order, a
// numbered run expanded into one entry per index.
struct ItemListInfo {
    std::string Name;
    std::vector<std::unique_ptr<ItemListRow>> Entries;
};

class ItemListData : public hom::HOMDataTable<ItemListInfo> {
public:
    static ItemListData& Instance();
    static void ResetForTests();

    ItemListData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const ItemListInfo& record, hom::RecordDump& dump) const override;
};
