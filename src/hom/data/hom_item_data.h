#pragma once
// The tables of the hidden-object world's objects: items, item groups, combination rules, action lists,
// rooms and context hints.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data_table.h"

// One item that can appear in a room or the inventory ("infos/items.lua").
struct ItemInfo {
    std::string Name;
    std::string Description;
    bool IsInventory = false;
    bool IsMultiItem = false;
    bool UseIndexedIcon = false;
    int MaxQuantity = 1;
    bool ShowFindMessage = false;
    bool IsGlowing = false;
    bool ShowHint = false;
    bool ShowExplicitHint = false;
    bool IsVisible = false;
    bool IsActive = false;
    int ReuseQuantity = 1;
    bool IsSparkling = false;
    bool CombinationClickThru = false;
    bool DisableGenericSound = false;
    int Priority = -1;
    float IconOffsetX = 0.0f;
    float IconOffsetY = 0.0f;
    float ClickTolerance = 0.0f;
    std::string AddInventory;
    std::string Cursor;
    std::string OnPickup;
    std::string OnUse;
    std::string OnDiscard;
    std::string OnDragAndDrop;
    std::string CombineFailed;
    std::string HintFX;
    std::string SparkleFX;
    std::string FlyInFX;
    std::string GlowFX;
    std::string SelectedFX;
    std::string Tooltip;
    std::string State;
    int Difficulty = 0;
    std::string HintID;
    std::string Keyword_Visible;
    std::string Keyword_Hide;
    std::string Keyword_Done;
    std::string Keyword_Delete;
    std::string Keyword_Hint;
    std::string Keyword_Unhint;
    std::string Keyword_Sparkle;
    std::string Keyword_Unsparkle;
    std::string Keyword_Active;
    // 1 when the IconType text is "biped" in any letter case; the text itself is not kept.
    int IconIsBiped = 0;
    // The pieces of Group, then those of MetaData.
    std::vector<std::string> Groups;
    // The pieces of MetaData alone (exits name their destination there).
    std::vector<std::string> MetaData;
    std::vector<std::string> Connections;

    // Whether one of the item's groups equals the name, letter case ignored.
    bool HasGroup(const std::string& name) const;
};

class ItemData : public hom::HOMDataTable<ItemInfo> {
public:
    static ItemData& Instance();
    // Tests only: the next Instance reads the file again.
    static void ResetForTests();

    ItemData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const ItemInfo& record, hom::RecordDump& dump) const override;
};

// A group of items that hidden-object scenes count together ("infos/groups.lua").
struct GroupInfo {
    std::string Name;
    std::string Description;
    // The group's texts for one, several and no remaining items.
    std::string Singular;
    std::string Plural;
    std::string Zero;
};

class GroupData : public hom::HOMDataTable<GroupInfo> {
public:
    static GroupData& Instance();
    static void ResetForTests();

    GroupData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const GroupInfo& record, hom::RecordDump& dump) const override;
};

// A rule for combining two items ("infos/combinations.lua"), stored under ItemA + "_" + ItemB.
struct CombinationInfo {
    std::string ItemA;
    std::string ItemB;
    std::string Result;
    std::string Prerequisite;
    std::string RequisiteString;
    std::string Journal;
    std::string PlayEffect;
    std::string Action;
    bool DeleteA = false;
    bool DeleteB = false;
    bool KeepResultOnCursor = false;
};

class CombinationData : public hom::HOMDataTable<CombinationInfo> {
public:
    static CombinationData& Instance();
    static void ResetForTests();

    CombinationData();

    // The rule for a pair in either order: A_B first, then B_A.
    CombinationInfo* FindPair(const std::string& itemA, const std::string& itemB) const;

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const CombinationInfo& record, hom::RecordDump& dump) const override;
};

// One row of an action list ("infos/actions.lua").
struct ActionInfo {
    std::string Name;
    // The keyword of the action kind.
    std::string Action;
    // The item the action works on; empty: the item at hand.
    std::string ItemID;
    // Seconds the action is held back when above 0.
    float Delay = -1.0f;
    std::string Var1;
    std::string Var2;
    std::string Var3;
};

// Every action row of one Name, in file order.
struct ActionGroup {
    std::string Name;
    std::vector<std::unique_ptr<ActionInfo>> Rows;
};

class ActionData : public hom::HOMDataTable<ActionGroup> {
public:
    static ActionData& Instance();
    static void ResetForTests();

    ActionData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const ActionGroup& record, hom::RecordDump& dump) const override;
};

// A room ("infos/room.lua").
struct RoomInfo {
    std::string Name;
    std::string File;
    std::string Layout;
    std::string OnLoad;
    std::string OnEnter;
    std::string Music;
    std::string Ambient;
    std::string Footstep;
    bool UnmanagedAssets = false;
    bool DisableGenericSound = false;
    bool CanScroll = false;
    bool CanMouseScroll = false;
    float ScrollSpeed = 1.5f;
    float ScrollThreshold = 0.1f;
};

class RoomData : public hom::HOMDataTable<RoomInfo> {
public:
    static RoomData& Instance();
    static void ResetForTests();

    RoomData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const RoomInfo& record, hom::RecordDump& dump) const override;
};

// A context hint ("infos/hints.lua"): up to three keyword texts and three room texts, each numbered run
// ending at its first gap.
struct HintInfo {
    std::string Name;
    std::string DefaultDesc;
    std::array<std::string, 3> Keyword;
    std::array<std::string, 3> Desc;
    std::array<std::string, 3> Room;
    std::array<std::string, 3> RoomDesc;
    int KeywordCount = 0;
    int RoomCount = 0;
};

class HintData : public hom::HOMDataTable<HintInfo> {
public:
    static HintData& Instance();
    static void ResetForTests();

    HintData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const HintInfo& record, hom::RecordDump& dump) const override;
};
