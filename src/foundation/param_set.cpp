/*
 * Turns a short text into typed entries and hands their values back through typed lookups. Parse
 * splits the text, picks each piece's type from the shape of its value and stores it through
 * AddEntry, which refuses a name already present. The getters go through Find, which also demands
 * a matching type, so an entry of another type reads like a missing name and yields the caller's
 * default. The setters look a name up whatever its type, so one held under another type makes them
 * fail.
 */
#include "foundation/param_set.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "foundation/string_util.h"

namespace num {

namespace {

// atof, kept inside the float range so the narrowing stays defined.
float ReadFloat(const std::string& text) {
    // strtod stops at the first character that does not fit and gives 0 when no number starts the
    // text, so "1.5x" reads as 1.5.
    double value = std::strtod(text.c_str(), nullptr);
    // NaN would pass both range tests below, since every comparison with it is false.
    if (std::isnan(value)) {
        return 0.0f;
    }
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

// atoi, saturating instead of overflowing.
int ReadInt(const std::string& text) {
    // strtoll itself saturates at the long long limits, so even an endless row of digits ends in
    // the clamps below.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Converting a double outside the int range is undefined, so the limits are tested before the
// cast.
int SaturateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return INT_MAX;
    }
    if (value <= -2147483648.0) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

} // namespace

ParamSet::ParamSet(const std::string& text, int rounding) : rounding(rounding) {
    if (!text.empty()) {
        Parse(text, false);
    }
}

ParamSet::ParamSet(const ParamSet& other) : rounding(other.rounding), separators(other.separators) {
    CopyEntries(other);
}

ParamSet& ParamSet::operator=(const ParamSet& other) {
    if (this != &other) {
        rounding = other.rounding;
        separators = other.separators;
        // Must come before the copy: AddHashed refuses a key that already holds an item, and the
        // new copy would then have no owner.
        entries.Clear();
        CopyEntries(other);
    }
    return *this;
}

void ParamSet::CopyEntries(const ParamSet& other) {
    // The set keeps only the names' hashes, so the copy goes key by key.
    for (const auto& [key, data] : other.entries) {
        if (data != nullptr) {
            entries.AddHashed(key, new ParamSetData(*data));
        }
    }
}

// For 2.5 the modes give 2, 3 and 3; for -2.5 all three give -2, as halves go up, not away from
// zero. The sum is done in double because in float 0.49999997 + 0.5 would already round to 1.
int ParamSet::Round(float value) const {
    switch (rounding) {
    case kRoundHalfUp:
        return SaturateToInt(std::floor(static_cast<double>(value) + 0.5));
    case kCeiling:
        return SaturateToInt(std::ceil(static_cast<double>(value)));
    default:
        return SaturateToInt(static_cast<double>(value));
    }
}

// On a duplicate name the set leaves the copy with the local pointer, which deletes it on return.
bool ParamSet::AddEntry(const std::string& name, const ParamSetData& data) {
    auto entry = std::make_unique<ParamSetData>(data);
    return entries.Add(name, entry);
}

void ParamSet::Parse(const std::string& text, bool clearFirst) {
    if (clearFirst) {
        entries.Clear();
    }
    if (text.empty()) {
        return;
    }
    for (const std::string& piece : util::Split(text, separators, true)) {
        std::string name;
        std::string value;
        util::SplitEnclosed(piece, name, value, '[', ']');

        ParamSetData data;
        if (value.empty()) {
            data.type = ParamSetData::kFlag;
            AddEntry(name, data);
            continue;
        }

        size_t firstQuote = value.find('\'');
        size_t lastQuote = value.rfind('\'');
        // Quotes are tested before parentheses, so a quoted "(1;2)" stays text. For 'door' the
        // quotes sit at 0 and 5, and the four characters from 1 are kept. A lone quote is found at
        // one position by both searches and does not count.
        if (firstQuote != std::string::npos && lastQuote > firstQuote) {
            data.type = ParamSetData::kString;
            data.text = value.substr(firstQuote + 1, lastQuote - firstQuote - 1);
            AddEntry(name, data);
            continue;
        }

        size_t open = value.find('(');
        size_t close = value.rfind(')');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            std::vector<std::string> parts = util::Split(value.substr(open + 1, close - open - 1), ";", true);
            // A parenthesised value without exactly two parts stores nothing; it is not tried as a
            // number.
            if (parts.size() == 2) {
                data.type = ParamSetData::kPair;
                data.x = ReadFloat(parts[0]);
                data.y = ReadFloat(parts[1]);
                AddEntry(name, data);
            }
            continue;
        }

        data.type = ParamSetData::kNumber;
        size_t lastDot = value.rfind('.');
        if (lastDot != std::string::npos && lastDot > 0) {
            data.number = ReadFloat(value);
            data.integer = Round(data.number);
        } else {
            data.integer = ReadInt(value);
            // Beyond 2^24 the float may be only near the integer: 16777217 becomes 16777216.
            data.number = static_cast<float>(data.integer);
        }
        AddEntry(name, data);
    }
}

ParamSet::ParamSetData* ParamSet::Find(const std::string& name, int type) const {
    ParamSetData* data = entries.Find(name);
    return data != nullptr && data->type == type ? data : nullptr;
}

std::string ParamSet::GetString(const std::string& name, const std::string& defaultValue) const {
    const ParamSetData* data = Find(name, ParamSetData::kString);
    return data != nullptr ? data->text : defaultValue;
}

float ParamSet::GetFloat(const std::string& name, float defaultValue) const {
    const ParamSetData* data = Find(name, ParamSetData::kNumber);
    return data != nullptr ? data->number : defaultValue;
}

// The rounding was done when the entry was stored, so speed[1.5] gives 1 here under kTruncate and
// 2 under the other modes.
int ParamSet::GetInt(const std::string& name, int defaultValue) const {
    const ParamSetData* data = Find(name, ParamSetData::kNumber);
    return data != nullptr ? data->integer : defaultValue;
}

math::Vec2 ParamSet::GetVec2(const std::string& name, float defaultX, float defaultY) const {
    const ParamSetData* data = Find(name, ParamSetData::kPair);
    return data != nullptr ? math::Vec2(data->x, data->y) : math::Vec2(defaultX, defaultY);
}

// The default answers only when no flag of that name exists, so a present flag is true even with a
// default of false.
bool ParamSet::HasFlag(const std::string& name, bool defaultValue) const {
    return Find(name, ParamSetData::kFlag) != nullptr ? true : defaultValue;
}

bool ParamSet::SetString(const std::string& name, const std::string& text, bool overwrite) {
    if (ParamSetData* present = entries.Find(name)) {
        if (!overwrite || present->type != ParamSetData::kString) {
            return false;
        }
        present->SetText(text);
        return true;
    }
    ParamSetData data;
    data.type = ParamSetData::kString;
    data.text = text;
    return AddEntry(name, data);
}

// An entry's type is fixed once stored: overwrite replaces the value of a number but never turns
// another type into one.
bool ParamSet::SetNumber(const std::string& name, float number, int integer, bool overwrite) {
    if (ParamSetData* present = entries.Find(name)) {
        if (!overwrite || present->type != ParamSetData::kNumber) {
            return false;
        }
        present->number = number;
        present->integer = integer;
        return true;
    }
    ParamSetData data;
    data.type = ParamSetData::kNumber;
    data.number = number;
    data.integer = integer;
    return AddEntry(name, data);
}

bool ParamSet::SetFloat(const std::string& name, float value, bool overwrite) {
    return SetNumber(name, value, Round(value), overwrite);
}

// Skips Round, so the integer stays exact even where its float form is not.
bool ParamSet::SetInt(const std::string& name, int value, bool overwrite) {
    return SetNumber(name, static_cast<float>(value), value, overwrite);
}

bool ParamSet::SetVec2(const std::string& name, float x, float y, bool overwrite) {
    if (ParamSetData* present = entries.Find(name)) {
        if (!overwrite || present->type != ParamSetData::kPair) {
            return false;
        }
        present->x = x;
        present->y = y;
        return true;
    }
    ParamSetData data;
    data.type = ParamSetData::kPair;
    data.x = x;
    data.y = y;
    return AddEntry(name, data);
}

// A flag has no value to replace, so a name already present under any type is refused.
bool ParamSet::SetFlag(const std::string& name) {
    if (entries.Find(name) != nullptr) {
        return false;
    }
    ParamSetData data;
    data.type = ParamSetData::kFlag;
    return AddEntry(name, data);
}

} // namespace num
