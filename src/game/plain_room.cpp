/*
 * Holds one line of text with a tag and the time it has left; a tooltip is the same line under its
 * own tag. A new text replaces the old one at once, and Update counts the time down and then
 * empties the line.
 */
#include "game/plain_room.h"

#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"

void PlainRoom::ShowMessage(const std::string& textId, float seconds, int tag) {
    message = textId;
    messageTag = tag;
    messageTime = seconds;
}

void PlainRoom::ShowTooltip(const ItemInfo* itemInfo, hom::HOMItem* item) {
    // A message the player is reading stays until its time is up; tooltips wait.
    if (messageTag != kTooltipTag && messageTime > 0.0f && !message.empty())
        return;
    if (!itemInfo) {
        if (messageTag == kTooltipTag)
            ShowMessage(std::string(), 0.0f, 0);
        return;
    }
    if (!itemInfo->Tooltip.empty()) {
        ShowMessage(itemInfo->Tooltip, messageSeconds, kTooltipTag);
        return;
    }
    HOMRoom::ShowTooltip(itemInfo, item);
}

void PlainRoom::Update(float dt) {
    HOMRoom::Update(dt);
    gallery::UpdateLedger(*this, ledger);
    // A text given zero seconds skips this countdown and stays until another replaces it.
    if (messageTime > 0.0f) {
        messageTime -= dt;
        if (messageTime <= 0.0f) {
            message.clear();
            messageTag = 0;
        }
    }
}
