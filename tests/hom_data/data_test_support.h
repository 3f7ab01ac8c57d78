#pragma once
// Shared by the data-table tests: a scratch folder as the working folder, where infos/ files are written,
// and every table dropped before and after each test so that the next use reads the files again.
#include <gtest/gtest.h>

#include <string>

#include "foundation/script_test_support.h"
#include "hom/data/hom_data_table.h"
#include "hom/data/hom_data_tables.h"

namespace testsupport {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        hom::ResetDataTablesForTests();
        hom::GetExpansionLimits() = hom::ExpansionLimits();
    }
    void TearDown() override {
        hom::ResetDataTablesForTests();
        hom::GetExpansionLimits() = hom::ExpansionLimits();
        hom::SetDataReport(nullptr);
    }

    // Writes infos/<file>.
    void Write(const std::string& file, const std::string& text) { folder.Write("infos/" + file, text); }

    ScriptFolder folder;
};

} // namespace testsupport
