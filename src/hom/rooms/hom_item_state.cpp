#include "hom/rooms/hom_item_state.h"

#include "hom/data/hom_data.h"

namespace hom {

void HOMItemState::SetState(const std::string& name, bool) {
    current = name;
}

void HOMItemState::RestoreState(const std::string& saved) {
    const size_t bracket = saved.find('[');
    current = bracket == std::string::npos ? saved : saved.substr(0, bracket);
}

bool HOMItemState::IsPassive() const {
    if (current.empty())
        return true;
    const ItemStateInfo* record = ItemStateData::Instance().Find(current);
    return !record || record->PassiveState;
}

bool HOMItemState::IsDragging() {
    return false;
}

} // namespace hom
