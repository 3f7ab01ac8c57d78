#pragma once
// The keyword definitions of "infos/keywords.lua": which keywords are shared by all players and which
// belong to each profile, and the level each one belongs to.
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "foundation/state_holder.h"

struct KeywordDefInfo {
    std::string Name;
    int Level = -1;
    bool Global = false;
};

class KeywordDefData : public script::StateHolder {
public:
    static constexpr const char* kFile = "infos/keywords.lua";

    // Read on first use; the file is not read again.
    static KeywordDefData& Instance();
    // Tests only: the next Instance reads the file again.
    static void ResetForTests();

    KeywordDefData();
    void LoadData() override;

    const KeywordDefInfo* Find(const std::string& name) const { return definitions.Find(name); }
    // Appends every definition in the set's order.
    void GetAll(std::vector<const KeywordDefInfo*>& out) const;

    num::NamedSet<KeywordDefInfo> definitions{true, true};
};
