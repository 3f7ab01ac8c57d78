#pragma once
// The strategy guide's two tables: the chapters of its menu ("infos/strategy_guide_menu.lua") and the
// steps of each chapter's pages ("infos/strategy_guide_steps.lua"), grouped by chapter id.
#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data_table.h"

struct StrategyMenuInfo {
    std::string ID;
    std::string Title;
    std::string Text;
    std::string Image;
    // Place in the menu, from 1; also the record's key.
    int SortID = 0;
};

class StrategyMenuData : public hom::HOMDataTable<StrategyMenuInfo> {
public:
    static constexpr const char* kFile = "infos/strategy_guide_menu.lua";

    static StrategyMenuData& Instance();
    static void ResetForTests();

    StrategyMenuData();

    // The record at that place of the menu; none when no record has it.
    StrategyMenuInfo* FindBySortID(int sortID) const;

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const StrategyMenuInfo& record, hom::RecordDump& dump) const override;
};

struct StrategyStepInfo {
    std::string ID;
    // "text", "thumb" or "title", letter case ignored.
    std::string Type;
    std::string Value;
    // The page of the chapter, from 1.
    int Page = 1;
};

struct StrategyStepsGroup {
    std::string ID;
    // File order.
    std::vector<std::unique_ptr<StrategyStepInfo>> steps;
};

class StrategyStepsData : public hom::HOMDataTable<StrategyStepsGroup> {
public:
    static constexpr const char* kFile = "infos/strategy_guide_steps.lua";

    static StrategyStepsData& Instance();
    static void ResetForTests();

    StrategyStepsData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const StrategyStepsGroup& record, hom::RecordDump& dump) const override;
};
