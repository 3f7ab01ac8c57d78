/*
 * Turns action names into HOMAction objects and provides their common timing and parameter access.
 * CreateActions looks a name up in ActionData and, when no group has it, parses the name itself as
 * an inline action; each row's keyword then selects a creator registered with the factory. An
 * action keeps a plain pointer to its row, which stays with the action data or, for an inline row,
 * passes to the action. ActionInt and ActionFloat read numbers leniently from text.
 */
#include "hom/actions/hom_action.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_game_actions.h"
#include "hom/actions/hom_item_actions.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {
// A static inside a function exists from its first use, so the factory can be reached during the
// start-up of other static objects.
std::unique_ptr<HOMActionFactory>& Slot() {
    static std::unique_ptr<HOMActionFactory> factory;
    return factory;
}

// Gives functions that return a reference something lasting to refer to when there is no row.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// The leading decimal number of the text (sign, digits, point, exponent), or an empty text. Spelled-out
// words like "inf" and "nan" are not numbers here.
std::string LeadingNumber(const std::string& text, bool allowFraction) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (allowFraction && i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    // A sign or a point alone is not a number.
    if (digits == 0)
        return std::string();
    if (allowFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        // The exponent is taken only when a digit follows: "2e+3" is kept whole, while "2e" gives
        // "2".
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            i = j;
        }
    }
    return text.substr(start, i - start);
}
} // namespace

// The fallback is for empty text only; text that does not start with a number gives 0. "12px"
// gives 12 and "3.7" gives 3.
int ActionInt(const std::string& text, int fallback) {
    if (text.empty())
        return fallback;
    const std::string number = LeadingNumber(text, false);
    if (number.empty())
        return 0;
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    // Clamped before narrowing, so "3000000000" gives 2147483647 instead of wrapping to a negative
    // number.
    return int(std::clamp<long long>(value, -2147483647LL - 1, 2147483647LL));
}

float ActionFloat(const std::string& text, float fallback) {
    if (text.empty())
        return fallback;
    const std::string number = LeadingNumber(text, true);
    if (number.empty())
        return 0.0f;
    const float value = std::strtof(number.c_str(), nullptr);
    // A number too large for a float is read as infinity: "1e99" is returned as 3.0e38 and "-1e99"
    // as -3.0e38.
    if (!std::isfinite(value))
        return value < 0.0f ? -3.0e38f : 3.0e38f;
    return value;
}

HOMAction::HOMAction(HOMRoom* actionRoom, const ActionInfo* actionRow, HOMItem* actionItem)
    : item(actionItem), room(actionRoom), row(actionRow) {}

HOMAction::~HOMAction() {
    if (ownsRow)
        delete row;
}

void HOMAction::Start() {
    fired = true;
    Execute();
}

void HOMAction::Tick(float dt) {
    // The duration starts to run only once the delay is below zero, and the overshoot is not
    // carried over: a delay of 0.1 with dt 0.3 ends at -0.2, and the duration first shrinks on the
    // next Tick.
    if (delay.remaining >= 0.0f)
        delay.remaining -= dt;
    else
        duration.remaining -= dt;
}

float HOMAction::GetProgress() const {
    // Avoids dividing by zero: an action without a duration counts as complete. The negated test
    // also catches NaN.
    if (!(duration.duration > 0.0f))
        return 1.0f;
    // A duration of 2 with 0.5 remaining gives 0.75. Tick lets remaining fall below zero, hence
    // the clamp.
    return std::clamp(1.0f - duration.remaining / duration.duration, 0.0f, 1.0f);
}

const std::string& HOMAction::Var(int index) const {
    if (!row)
        return Empty();
    switch (index) {
    case 1:
        return row->Var1;
    case 2:
        return row->Var2;
    case 3:
        return row->Var3;
    default:
        return Empty();
    }
}

const std::string& HOMAction::GetItemID() const {
    return row ? row->ItemID : Empty();
}

HOMActionFactory& HOMActionFactory::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMActionFactory>();
    return *Slot();
}

// Destroys the factory held before, so references obtained from Instance must not be kept across
// this call. After a null factory, the next Instance call builds a default one.
void HOMActionFactory::SetInstance(std::unique_ptr<HOMActionFactory> factory) {
    Slot() = std::move(factory);
}

HOMActionFactory::HOMActionFactory() {
    // The registration functions get this object directly because the slot is still empty while
    // Instance constructs it.
    RegisterItemActions(*this);
    RegisterGameActions(*this);
}

void HOMActionFactory::Register(const std::string& keyword, Creator creator, bool replace) {
    if (replace)
        Unregister(keyword);
    // Without replace, the first creator registered for a keyword stays.
    if (keyword.empty() || entries.Find(keyword))
        return;
    auto entry = std::make_unique<Entry>();
    entry->keyword = keyword;
    entry->creator = creator;
    entries.Add(keyword, entry);
}

void HOMActionFactory::Unregister(const std::string& keyword) {
    entries.Remove(keyword);
}

std::unique_ptr<ActionInfo> HOMActionFactory::ParseInlineAction(const std::string& text) {
    auto row = std::make_unique<ActionInfo>();
    row->Name = text;
    // CreateActions applies only delays above 0, so an inline action gets none from its row.
    row->Delay = -1.0f;
    const size_t open = text.find('[');
    const size_t close = text.rfind(']');
    // Without a keyword before '[' or a ']' after it, the whole text is the keyword. Otherwise
    // "Show[a|b]" gives Action "Show", Var1 "a" and Var2 "b", and text after the last ']' is
    // dropped.
    if (open == std::string::npos || open == 0 || close == std::string::npos || close <= open) {
        row->Action = text;
        return row;
    }
    row->Action = text.substr(0, open);
    const std::string inner = text.substr(open + 1, close - open - 1);
    const std::vector<std::string> pieces = util::Split(inner, "|", true);
    if (pieces.empty()) {
        row->Var1 = inner;
        return row;
    }
    std::string* vars[3] = {&row->Var1, &row->Var2, &row->Var3};
    // Pieces after the third are ignored.
    for (size_t i = 0; i < pieces.size() && i < 3; ++i)
        *vars[i] = pieces[i];
    return row;
}

void HOMActionFactory::CreateActions(std::vector<HOMAction*>& out, const std::string& name, HOMRoom* room,
                                     HOMItem* item) {
    std::vector<const ActionInfo*> rows;
    std::unique_ptr<ActionInfo> inlineRow;
    if (const ActionGroup* group = ActionData::Instance().Find(name)) {
        for (const auto& row : group->Rows)
            if (row)
                rows.push_back(row.get());
    } else {
        inlineRow = ParseInlineAction(name);
        if (!inlineRow || inlineRow->Action.empty()) {
            ELOG(MSG_ERROR) << "Unable to find an action " << name;
            return;
        }
        rows.push_back(inlineRow.get());
    }
    const uint32_t hash = util::HashName(name, true);
    for (const ActionInfo* row : rows) {
        const Entry* entry = entries.Find(row->Action);
        // A row with an unknown keyword is skipped without a message, and the other rows still
        // run.
        if (!entry || !entry->creator)
            continue;
        HOMItem* target = item;
        // A row's own ItemID overrides the item passed in. With no room the target is null, and
        // the creator is called all the same.
        if (!row->ItemID.empty())
            target = room ? room->items.FindByName(row->ItemID) : nullptr;
        HOMAction* action = entry->creator(target, row, room);
        if (!action)
            continue;
        // Ownership moves only once an action exists; until then inlineRow frees the row on every
        // way out. Group rows do not match here, because inlineRow is null for them.
        if (row == inlineRow.get()) {
            action->ownsRow = true;
            inlineRow.release();
        }
        if (row->Delay > 0.0f) {
            action->delay.duration = row->Delay;
            action->delay.remaining = row->Delay;
        }
        action->name = name;
        action->nameHash = hash;
        // Actions are appended in row order, and what out already held stays.
        out.push_back(action);
    }
}

} // namespace hom
