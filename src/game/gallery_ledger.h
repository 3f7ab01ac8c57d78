#pragma once
// The lost-property gallery's ledger: how many parcels the player has returned, counted from the
// keywords "lp_lpNN_done" each parcel's puzzle sets when it is won, and written into the office's
// count item.
#include <string>

class Keywords;

namespace hom {
class HOMRoom;
}

namespace gallery {

// The item in rm048 that shows the count.
inline constexpr const char* kLedgerCountItem = "rm048_ledger_count";

// Whether the keyword is a parcel's "returned" mark: "lp_lp" + digits + "_done".
bool IsReturnedParcelKeyword(const std::string& name);
// The parcels marked returned in the current profile's keywords or the shared ones, each counted once.
int CountReturnedParcels(Keywords& keywords);
// The ledger's line for the count, from the string table's LEDGER_RETURNED_TXT ("%d" is the count).
std::wstring LedgerText(int count);

// What the count item shows, so that it is written only when it changes.
struct LedgerShown {
    const void* item = nullptr;
    int count = -1;
};

// Writes the count into the room's count item when the room has one and the item or the count changed.
void UpdateLedger(hom::HOMRoom& room, LedgerShown& shown);

} // namespace gallery
