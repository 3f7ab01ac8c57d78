#pragma once
// The plain game's room: its messages and tooltips go to the play screen's text line.
#include <string>

#include "game/gallery_ledger.h"
#include "hom/rooms/hom_room.h"

class PlainRoom : public hom::HOMRoom {
public:
    // Tooltips have the tag -1.
    static constexpr int kTooltipTag = -1;

    void ShowMessage(const std::string& textId, float seconds, int tag) override;
    bool IsShowingMessage() override { return messageTime > 0.0f; }
    // An item's tooltip text, else its description; nothing hovered clears a shown tooltip.
    void ShowTooltip(const ItemInfo* itemInfo, hom::HOMItem* item) override;
    void Update(float dt) override;

    const std::string& GetMessage() const { return message; }
    int GetMessageTag() const { return messageTag; }

private:
    std::string message;
    int messageTag = 0;
    float messageTime = 0.0f;
    gallery::LedgerShown ledger;
};
