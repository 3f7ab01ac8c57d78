#pragma once
// The tripeaks layouts ("infos/tripeaks.lua", global "Tripeaks", keyed Name + "_" + Round) and the card
// flights ("tripeaks/anim.lua", global "Anim", keyed Name).
#include <string>

#include "hom/data/hom_data_table.h"

namespace hom {

struct HOMTripeaksInfo {
    // A pile takes a column of the board, which is at most 256 wide.
    static constexpr int kMaxPiles = 256;
    // The shuffle bag counts its 52 x DeckC cards in an int.
    static constexpr int kMaxDecks = 100;

    std::string Name;
    int Round = 1;
    std::string File;
    std::string BGScene;
    int Layer = -1;
    int DeckC = 1;
    int PileC = 1;
    std::string CardBack;
    std::string CardFace;
    std::string CardShadow;
    std::string CardSelection;
    float ShadowX = 5.0f;
    float ShadowY = 5.0f;
    int DeckOffsetX = 0;
    int DeckOffsetY = 0;
    int PileOffsetX = 0;
    int PileOffsetY = 0;
    int PileSpacing = 1;
};

class HOMTripeaksInfoData : public HOMDataTable<HOMTripeaksInfo> {
public:
    static HOMTripeaksInfoData& Instance();
    static void ResetForTests();
    // The record of the layout's round; none when there is none.
    static const HOMTripeaksInfo* Find(const std::string& name, int round);

    HOMTripeaksInfoData();

protected:
    void ReadRow(const DataRow& row) override;
    void Dump(const HOMTripeaksInfo& record, RecordDump& dump) const override;
};

struct HOMTripeaksAnim {
    std::string Name;
    float Duration = 1.0f;
    float Delay = 0.0f;
    int RotateC = 0;
    bool RenderDelay = false;
};

class HOMTripeaksAnimData : public HOMDataTable<HOMTripeaksAnim> {
public:
    static HOMTripeaksAnimData& Instance();
    static void ResetForTests();
    static const HOMTripeaksAnim* FindAnim(const std::string& name);

    HOMTripeaksAnimData();

protected:
    void ReadRow(const DataRow& row) override;
    void Dump(const HOMTripeaksAnim& record, RecordDump& dump) const override;
};

} // namespace hom
