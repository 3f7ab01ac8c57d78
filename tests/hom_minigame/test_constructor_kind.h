#pragma once
// A test-only constructor kind, never registered in the game: each entry's CustomData lists its piece's
// links as offsets from the item's centre ("dx:dy;dx:dy"); a link takes a free link of another piece; the
// whole is assembled when every link is joined. It records what the base tells it.
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_constructor.h"
#include "hom/rooms/hom_item.h"

namespace constructor_test {

class TestConstructor : public hom::HOMMinigameConstructorBase {
public:
    using HOMMinigameConstructorBase::HOMMinigameConstructorBase;

    void AddLinks(hom::HOMConstructorPiece* piece, int /*index*/) override {
        if (piece->entry == nullptr) {
            return;
        }
        for (const std::string& pair : util::Split(piece->entry->CustomData, ";", true)) {
            const size_t colon = pair.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            auto link = std::make_unique<hom::HOMConstructorLink>();
            link->piece = piece;
            link->offset = math::Vec2(float(std::atof(pair.substr(0, colon).c_str())),
                                      float(std::atof(pair.substr(colon + 1).c_str())));
            piece->links.push_back(std::move(link));
        }
    }
    bool CanConnect(hom::HOMConstructorLink* candidate, hom::HOMConstructorLink* link) override {
        return candidate->piece != link->piece && candidate->connections.empty();
    }
    bool IsAssembled() override {
        if (pieces.empty()) {
            return false;
        }
        for (const auto& piece : pieces) {
            for (const auto& link : piece->links) {
                if (link->connections.empty()) {
                    return false;
                }
            }
        }
        return true;
    }
    void OnWrongItem(hom::HOMItem* item) override {
        calls.push_back("Wrong " + (item ? item->name : std::string("-")));
        HOMMinigameConstructorBase::OnWrongItem(item);
    }
    void OnPickupItem(hom::HOMItem* item) override {
        calls.push_back("Pickup " + (item ? item->name : std::string("-")));
        HOMMinigameConstructorBase::OnPickupItem(item);
    }
    void OnPiecesBuilt() override { calls.push_back("Built " + std::to_string(pieces.size())); }

    hom::HOMConstructorPiece* Piece(const std::string& name) const {
        for (const auto& piece : pieces) {
            if (piece->item != nullptr && piece->item->name == name) {
                return piece.get();
            }
        }
        return nullptr;
    }

    std::vector<std::string> calls;
};

} // namespace constructor_test
