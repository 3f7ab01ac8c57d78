/*
 * Counts the distinct returned-parcel keywords and shows the total in a room's text item.
 * UpdateLedger drives the work: it finds the item, has the keywords counted, and writes new text
 * only if item or count differs from the caller's LedgerShown, which must therefore be kept
 * between calls.
 */
#include "game/gallery_ledger.h"

#include <set>

#include "app/keywords.h"
#include "graphics/strman.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_text_item.h"

namespace gallery {

namespace {
constexpr const char* kPrefix = "lp_lp";
constexpr const char* kSuffix = "_done";
} // namespace

bool IsReturnedParcelKeyword(const std::string& name) {
    const std::string prefix(kPrefix);
    const std::string suffix(kSuffix);
    // The size test demands at least one character between prefix and suffix, so "lp_lp_done" is
    // refused.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

int CountReturnedParcels(Keywords& keywords) {
    // The same parcel may be marked in both sets.
    std::set<std::string> returned;
    auto collect = [&returned](const Keywords::Set& set) {
        for (const auto& entry : set) {
            const Keywords::KEYWORD_DATA* data = entry.second;
            // A keyword that exists with value 0 is not a returned parcel.
            if (data && data->value > 0 && IsReturnedParcelKeyword(data->name))
                returned.insert(data->name);
        }
    };
    collect(keywords.GetSet(0));
    const int slot = keywords.CurrentSlot();
    // Slot n keeps its keywords in set n + 1, after set 0; with a negative slot only set 0 counts.
    if (slot >= 0)
        collect(keywords.GetSet(slot + 1));
    return static_cast<int>(returned.size());
}

std::wstring LedgerText(int count) {
    std::wstring text = lang::StrMan::Instance().GetText("LEDGER_RETURNED_TXT");
    const std::wstring number = std::to_wstring(count);
    const size_t at = text.find(L"%d");
    if (at == std::wstring::npos)
        return text.empty() ? number : text + L" " + number;
    // Replaces just the first "%d" and never treats the table's text as a printf format, so other
    // '%' signs in it do no harm.
    return text.replace(at, 2, number);
}

void UpdateLedger(hom::HOMRoom& room, LedgerShown& shown) {
    auto* item = dynamic_cast<hom::HOMTextItem*>(room.items.FindByName(kLedgerCountItem));
    HOMGameRMS* store = HOMGameRMS::Instance();
    if (item == nullptr || store == nullptr)
        return;
    const int count = CountReturnedParcels(store->GetKeywords());
    // The item is compared too, because a different item hasn't received the text even when the
    // count is the same.
    if (count == shown.count && item == shown.item)
        return;
    shown.item = item;
    shown.count = count;
    item->SetTextW(LedgerText(count));
}

} // namespace gallery
