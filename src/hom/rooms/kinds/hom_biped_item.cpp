#include "hom/rooms/kinds/hom_biped_item.h"

namespace hom {

HOMBipedItem::HOMBipedItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMBipedItem::~HOMBipedItem() = default;

void HOMBipedItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                        int height, int itemDepth, const std::string& itemExtra) {
    if (!itemExtra.empty())
        SetImage(itemExtra);
    LogWarning(itemName + ": biped items show nothing in this build");
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
}

void HOMBipedItem::SetImage(const std::string& imageName) {
    HOMItem::SetImage(imageName);
}

} // namespace hom
