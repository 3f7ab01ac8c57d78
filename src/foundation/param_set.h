#pragma once
// Named parameters parsed from one short text, e.g. "loop, speed[1.5], count[3], label['door'],
// pos[(10;20)]". Pieces are separated by ',', ':' or '|'; the first occurrence of a name wins.
#include <string>

#include "foundation/named_set.h"
#include "foundation/vec2.h"

namespace num {

class ParamSet {
public:
    enum Rounding { kTruncate = 0, kRoundHalfUp = 1, kCeiling = 2 };

    struct ParamSetData {
        enum Type { kString = 0, kNumber = 1, kPair = 2, kFlag = 3 };

        int type = kFlag;
        std::string text;
        float number = 0.0f;
        int integer = 0;
        float x = 0.0f;
        float y = 0.0f;

        void SetText(const std::string& value) { text = value; }
    };

    explicit ParamSet(const std::string& text = std::string(), int rounding = kTruncate);
    // A copy holds copies of every entry, numbered ones included, under the same keys.
    ParamSet(const ParamSet& other);
    ParamSet& operator=(const ParamSet& other);
    ParamSet(ParamSet&&) noexcept = default;
    ParamSet& operator=(ParamSet&&) noexcept = default;

    void Parse(const std::string& text, bool clearFirst);

    std::string GetString(const std::string& name, const std::string& defaultValue) const;
    float GetFloat(const std::string& name, float defaultValue) const;
    int GetInt(const std::string& name, int defaultValue) const;
    math::Vec2 GetVec2(const std::string& name, float defaultX, float defaultY) const;
    bool HasFlag(const std::string& name, bool defaultValue) const;
    bool Has(const std::string& name) const { return entries.Has(name); }

    // Each adds an entry of its type when the name is new; with overwrite an existing entry of the same
    // type takes the new value. True when something was stored.
    bool SetString(const std::string& name, const std::string& text, bool overwrite);
    bool SetFloat(const std::string& name, float value, bool overwrite);
    bool SetInt(const std::string& name, int value, bool overwrite);
    bool SetVec2(const std::string& name, float x, float y, bool overwrite);
    bool SetFlag(const std::string& name);

    // The entry of that name only when its type matches.
    ParamSetData* Find(const std::string& name, int type) const;
    int Round(float value) const;

    int GetRounding() const { return rounding; }
    const std::string& GetSeparators() const { return separators; }
    // The characters that separate pieces in the next Parse.
    void SetSeparators(const std::string& characters) { separators = characters; }
    int Count() const { return entries.Count(); }
    void Clear() { entries.Clear(); }

private:
    bool AddEntry(const std::string& name, const ParamSetData& data);
    void CopyEntries(const ParamSet& other);
    // A number entry keeps both forms of its value.
    bool SetNumber(const std::string& name, float number, int integer, bool overwrite);

    int rounding;
    std::string separators = ",:|";
    NamedSet<ParamSetData> entries{true, true};
};

} // namespace num
