#include "hom/minigame/hom_minigame_base.h"

#include "hom/data/hom_minigame_save_data.h"

namespace hom {

HOMMinigameBase::~HOMMinigameBase() = default;

bool HOMMinigameBase::SaveState(const MinigameInfo& data) {
    HOMMinigameSaveRecord* record = HOMMinigameSaveData::Instance().GetRecord(data);
    if (record == nullptr || !record->StoreFrom(*this)) {
        return false;
    }
    record->invalid = false;
    return true;
}

bool HOMMinigameBase::LoadState(const MinigameInfo& data) {
    HOMMinigameSaveRecord* record = HOMMinigameSaveData::Instance().GetRecord(data);
    if (record == nullptr || record->invalid) {
        return false;
    }
    return record->LoadInto(*this);
}

} // namespace hom
