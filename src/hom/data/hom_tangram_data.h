#pragma once
// The tangram levels ("infos/tangram.lua", global "TangramData"): a tangram's name to its level file,
// background scene and layer. The tangram mini-game finds its record by its CustomData.
#include <string>

#include "hom/data/hom_data_table.h"

struct TangramInfo {
    std::string Name;
    std::string File;
    std::string BGScene;
    int Layer = -1;
};

class TangramData : public hom::HOMDataTable<TangramInfo> {
public:
    static TangramData& Instance();
    static void ResetForTests();

    TangramData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const TangramInfo& record, hom::RecordDump& dump) const override;
};
