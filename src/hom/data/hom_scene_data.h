#pragma once
// The scene's smaller tables: ambient sounds and footsteps, visual effects, room transitions, item
// animation speeds, global hints, help pages, scrolling layers, zoom views and snow.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "hom/data/hom_data_table.h"

// A room's ambient loop, footsteps and random sound effects ("infos/ambientsfx.lua").
struct AmbientSFXInfo {
    static constexpr int kMaxSFX = 11;

    std::string Name;
    std::string AmbientLoop;
    std::string Footstep;
    int FootstepC = 0;
    float FootstepInterval = 0.0f;
    float IntervalMin = 5.0f;
    float IntervalMax = 10.0f;
    // The non-empty SFX_1 .. SFX_11 texts, packed from the front.
    int SFXCount = 0;
    std::array<std::string, kMaxSFX> SFX;
};

class AmbientSFXData : public hom::HOMDataTable<AmbientSFXInfo> {
public:
    static AmbientSFXData& Instance();
    static void ResetForTests();

    AmbientSFXData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const AmbientSFXInfo& record, hom::RecordDump& dump) const override;
};

// A named visual effect of kind Type ("infos/effects.lua").
struct EffectInfo {
    std::string Name;
    std::string Type;
    std::string File;
    std::vector<std::string> Items;
    float Duration = -1.0f;
    float OffsetX = 0.0f;
    float OffsetY = 0.0f;
};

class EffectData : public hom::HOMDataTable<EffectInfo> {
public:
    static EffectData& Instance();
    static void ResetForTests();

    EffectData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const EffectInfo& record, hom::RecordDump& dump) const override;
};

// The transition from one room to another ("infos/transitions.lua"), stored under RoomFrom + RoomTo.
struct TransitionInfo {
    std::string Key;
    std::string CustomTransitionName;
    std::string Sound;
    std::string IntermediateSprite;
    float Duration = -1.0f;
    float SpeedUp = -1.0f;
};

class TransitionData : public hom::HOMDataTable<TransitionInfo> {
public:
    static TransitionData& Instance();
    static void ResetForTests();

    TransitionData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const TransitionInfo& record, hom::RecordDump& dump) const override;
};

// Speeds of a mini-game item animation ("infos/itemanim.lua").
struct ItemAnimInfo {
    std::string Name;
    float RandomMoveSpeed = 0.0f;
    float MoveToFoundSlotSpeed = 0.0f;
    float RotationSpeed = 0.0f;
};

class ItemAnimData : public hom::HOMDataTable<ItemAnimInfo> {
public:
    static ItemAnimData& Instance();
    static void ResetForTests();

    ItemAnimData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const ItemAnimInfo& record, hom::RecordDump& dump) const override;
};

// A global hint ("infos/globalhints.lua"), named by its position in the array: "0" for the first.
struct GlobalHintInfo {
    std::string Name;
    std::string Hint;
    std::string Actions;
    int Index = 0;
    std::vector<std::string> IncludeKeywords;
    std::vector<std::string> ExcludeKeywords;
};

class GlobalHintData : public hom::HOMDataTable<GlobalHintInfo> {
public:
    static GlobalHintData& Instance();
    static void ResetForTests();

    GlobalHintData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const GlobalHintInfo& record, hom::RecordDump& dump) const override;
};

// A page of the in-game help ("infos/help.lua"), found by its Title.
struct HelpInfo {
    std::string Title;
    std::string Text;
    std::string Image;
    int Index = 0;
};

class HelpData : public hom::HOMDataTable<HelpInfo> {
public:
    static HelpData& Instance();
    static void ResetForTests();

    HelpData();

    // Every titled page in file order, also those whose Title an earlier page already took.
    int GetPageCount() const { return static_cast<int>(pages.size()); }
    const HelpInfo* GetPage(int index) const;

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const HelpInfo& record, hom::RecordDump& dump) const override;
    void ClearDerived() override;

private:
    std::vector<const HelpInfo*> pages;
    // Pages the set refused (a repeated Title): the page list alone holds them.
    std::vector<std::unique_ptr<HelpInfo>> unnamedPages;
};

// Actions a scrolling layer runs at a time.
struct ScrollLayerAction {
    float Time = 0.0f;
    std::string Actions;
};

// A scrolling picture layer ("infos/scroll.lua").
struct ScrollLayerInfo {
    std::string Name;
    std::string Image;
    math::Vec2 Speed;
    float Duration = 0.0f;
    std::vector<ScrollLayerAction> Actions;
    std::string EndActions;
};

class ScrollLayerData : public hom::HOMDataTable<ScrollLayerInfo> {
public:
    static ScrollLayerData& Instance();
    static void ResetForTests();

    ScrollLayerData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const ScrollLayerInfo& record, hom::RecordDump& dump) const override;
};

// A zoom view through a mask ("infos/zoom.lua").
struct ZoomInfo {
    std::string Name;
    std::string Mask;
    math::Vec2 Scale;
};

class ZoomData : public hom::HOMDataTable<ZoomInfo> {
public:
    static ZoomData& Instance();
    static void ResetForTests();

    ZoomData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const ZoomInfo& record, hom::RecordDump& dump) const override;
};

// Snow settings ("infos/snow.lua").
struct SnowInfo {
    std::string Name;
    std::vector<std::string> Sprites;
    math::Vec2 Wind;
    int Intensity = 0;
};

class SnowData : public hom::HOMDataTable<SnowInfo> {
public:
    static SnowData& Instance();
    static void ResetForTests();

    SnowData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const SnowInfo& record, hom::RecordDump& dump) const override;
};
