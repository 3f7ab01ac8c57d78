// What the van's puzzles say when they refuse a move or a step comes right, and the card table's deck count.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "game/morv_minigame_hints.h"
#include "hom/minigame/hom_tangram.h"
#include "hom/minigame/hom_tripeaks.h"
#include "hom/rooms/hom_room.h"

namespace {

constexpr float kMessageSeconds = 4.0f;
// The count's line under the deck: its height in pixels and its colour (cream, as the table's labels).
constexpr float kCountPixels = 26.0f;
constexpr uint32_t kCountColour = 0xFFF2E6C8u;
// A step come right is said for less long: the next one follows at once.
constexpr float kStepRightSeconds = 2.0f;

} // namespace

// --- paint tins

int MORVMinigameColorDropper::ClickItem(hom::HOMMinigameItem& handle) {
    const DropEntry* entry = FindEntry(handle.item);
    const bool wasDone = entry != nullptr && entry->done;
    const int result = hom::HOMMinigameColorDropper::ClickItem(handle);
    if (entry == nullptr || entry->isSource || wasDone || !entry->done || room == nullptr ||
        record == nullptr)
        return result;
    // The last target's line would stand over the win.
    const bool more = std::any_of(entries.begin(), entries.end(), [](const auto& other) {
        return !other->isSource && other->item != nullptr && !other->done;
    });
    if (!more)
        return result;
    std::string text = record->Name;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    room->ShowMessage(text + kStepRightSuffix, kStepRightSeconds, 0);
    return result;
}

// --- tangram

void MORVMinigameTangram::OnPieceDropped(hom::HOMTangramPiece* piece, bool turned) {
    if (piece == nullptr || piece->placed || !LiesInTheWay(*piece)) {
        return;
    }
    piece->SetRotation(GetTakenStep());
    piece->SetPos(GetTakenFrom(), true);
    if (WasTakenPlaced()) {
        UpdatePlaced(piece);
    }
    if (room != nullptr) {
        room->ShowMessage(turned ? kNoTurnText : kNoFitText, kMessageSeconds, 0);
    }
}

// --- rods on pegs

bool MORVMinigameLinksPins::TryAttach(hom::HOMConstructorPiece* piece, math::Vec2& shift) {
    pegsTaken = false;
    if (piece != nullptr && piece->links.size() >= 2) {
        // The rods already on every peg this one would take.
        std::vector<hom::HOMConstructorPiece*> shared;
        bool first = true;
        for (const auto& link : piece->links) {
            hom::HOMConstructorLink* peg = FindSnapLink(link.get());
            std::vector<hom::HOMConstructorPiece*> on;
            if (peg != nullptr) {
                for (const hom::HOMConstructorLink* joined : peg->connections) {
                    if (joined->piece != piece) {
                        on.push_back(joined->piece);
                    }
                }
            }
            if (first) {
                shared = on;
                first = false;
            } else {
                std::erase_if(shared, [&](hom::HOMConstructorPiece* p) {
                    return std::find(on.begin(), on.end(), p) == on.end();
                });
            }
        }
        if (!shared.empty()) {
            pegsTaken = true;
            shift = math::Vec2(0.0f, 0.0f);
            return false;
        }
    }
    return hom::HOMMinigameLinksPins::TryAttach(piece, shift);
}

void MORVMinigameLinksPins::OnWrongItem(hom::HOMItem* item) {
    hom::HOMMinigameLinksPins::OnWrongItem(item);
    if (room != nullptr && item != nullptr) {
        room->ShowMessage(pegsTaken ? kPegsTakenText : kNoFitText, kMessageSeconds, 0);
    }
    pegsTaken = false;
}

void MORVMinigameLinksPins::RotatePiece(hom::HOMConstructorPiece* piece, const math::Vec2* pivot,
                                        int direction) {
    hom::HOMMinigameLinksPins::RotatePiece(piece, pivot, direction);
    // Taking the rod up unlinked it; a click that turns nothing must not leave it lying loose on its pegs,
    // where it looks laid and the hint would lay it again without moving it.
    if (rotateAngles < 2 && piece != nullptr && piece->item != nullptr && !IsEnding()) {
        SnapPiece(piece);
    }
}

// --- card table

bool MORVMinigameTripeaks::CheckOutcome() {
    hom::HOMTripeaksTable* table = GetTable();
    const int before = table != nullptr ? table->GetBagRemaining() : 0;
    const bool won = hom::HOMMinigameTripeaks::CheckOutcome();
    if (table != nullptr && table->GetBagRemaining() < before && room != nullptr) {
        room->ShowMessage(kDeckTurnsText, kMessageSeconds, 0);
    }
    return won;
}

std::wstring MORVMinigameTripeaks::DeckCountText() {
    hom::HOMTripeaksTable* table = GetTable();
    if (table == nullptr || table->GetDeck() == nullptr || !table->HasBag()) {
        return std::wstring();
    }
    return util::LocalizeParams(kDeckLeftText, {std::to_string(std::max(table->GetBagRemaining(), 0))});
}

void MORVMinigameTripeaks::RenderFront(const math::Vec2& offset, float zoom) {
    hom::HOMMinigameTripeaks::RenderFront(offset, zoom);
    hom::HOMTripeaksTable* table = GetTable();
    math::Vec2 middle;
    if (table == nullptr || table->GetDeck() == nullptr || !CardMiddle(*table, *table->GetDeck(), middle)) {
        return;
    }
    const std::wstring text = DeckCountText();
    if (text.empty()) {
        return;
    }
    if (deckCount.GetFont() == nullptr) {
        deckCount.SetFont("button");
    }
    const math::Vec2 card = table->CellSize(1.0f, 1.0f);
    const math::Vec2 size(card.x * 2.0f, kCountPixels * screen::values.inverseHeight);
    deckCount.SetRect(math::Vec2(middle.x - size.x * 0.5f, middle.y + card.y * 0.5f), size);
    if (deckCount.GetSourceText() != text) {
        deckCount.SetText(text);
    }
    deckCount.color = kCountColour;
    deckCount.Render();
}
