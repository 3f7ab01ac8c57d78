/*
 * Runs the physics puzzles of a room as one mini-game and passes win checks, keys and editor
 * requests on to them. Load gathers the items, and the other methods walk that list, reaching each
 * puzzle through SystemOf and skipping items that host none. CheckDone needs repeated calls: it
 * completes the game when all are solved, starts the win once nothing is busy, and reports true
 * only when the end delay is over. The game's own editor and those of single puzzles are tracked
 * apart, so IsEditing asks both.
 */
#include "hom/minigame/hom_minigame_puzzle.h"

#include "foundation/log.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "scene/editor.h"

namespace hom {

namespace {
constexpr float kClickContinueSeconds = 4.0f;
}

HOMMinigamePuzzleBase::HOMMinigamePuzzleBase(HOMRoom* gameRoom) : HOMMinigameBase(gameRoom) {
    kindCode = kKindCode;
}

void HOMMinigamePuzzleBase::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr)
        return;
    if (!data->ItemList.empty() && ItemListData::Instance().Find(data->ItemList) == nullptr)
        ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                          << data->Name << " !!!";
    // Has to come before the items are collected, because AddPuzzleItem reports each new item to
    // itemAnim.
    if (!data->ItemAnim.empty())
        SetItemAnim(data->ItemAnim);
    PrepareEndDelay(false);
    CollectPuzzleItems();
    if (LoadState(*data))
        firstStart = false;
}

void HOMMinigamePuzzleBase::CollectPuzzleItems() {
    if (room == nullptr) {
        ELOG(MSG_FATAL) << "--- PROGRAMMER ASSERT!!! ---";
        return;
    }
    const size_t before = puzzleItems.size();
    for (HOMItem* item : room->items)
        if (item->GetKindName() == "puzzle")
            AddPuzzleItem(item);
    if (puzzleItems.size() == before)
        ELOG(MSG_WARNING) << "Warning!!! No puzzle objects found in room of minigame "
                          << (record ? record->Name : std::string()) << " !!!";
}

void HOMMinigamePuzzleBase::AddPuzzleItem(HOMItem* item) {
    // A second listing would report the item to the animation twice and give NextPuzzleEditor the
    // same puzzle twice.
    for (HOMItem* listed : puzzleItems)
        if (listed == item)
            return;
    puzzleItems.push_back(item);
    item->SetActive(true);
    if (itemAnim)
        itemAnim->OnItemPlaced(item, 0, 0);
}

puzzle::PuzzleSystem* HOMMinigamePuzzleBase::SystemOf(HOMItem* item) {
    if (item == nullptr) {
        ELOG(MSG_FATAL) << "--- PROGRAMMER ASSERT!!! ---";
        return nullptr;
    }
    // The cast below is valid only for this kind, so the kind is tested before the data is
    // touched.
    if (item->GetKindName() != "puzzle")
        return nullptr;
    return static_cast<puzzle::PuzzleSystem*>(item->GetKindData());
}

bool HOMMinigamePuzzleBase::AllSolved() const {
    for (HOMItem* item : puzzleItems) {
        puzzle::PuzzleSystem* system = SystemOf(item);
        // A held piece counts as unsolved even when the system reports all pieces correct, so the
        // win waits for its release.
        if (system != nullptr && (system->GetHeld() != nullptr || !system->AllCorrect()))
            return false;
    }
    return true;
}

bool HOMMinigamePuzzleBase::CheckDone() {
    // Once ending, only the end delay is waited for: the win is not started twice.
    if (IsEnding())
        return IsEndDelayDone();
    if (!done && AllSolved())
        Complete();
    // A busy game stays done and is tried again on a later call; the call that starts the win
    // still returns false.
    if (done && !IsBusy()) {
        Win(false);
        if (itemAnim)
            for (HOMItem* item : puzzleItems)
                itemAnim->OnItemRemoved(item, 1, 0);
        if (record != nullptr && record->ClickContinue && room != nullptr)
            room->ShowMessage(room->GetClickToContinueText(), kClickContinueSeconds, 0);
    }
    return false;
}

void HOMMinigamePuzzleBase::OpenEditor(bool toggle) {
    if (!toggle) {
        if (editor)
            editor->RequestClose();
        return;
    }
    if (editor)
        return;
    // The editor opens on the first puzzle as it starts.
    editor = editor::MakeEditor("puzzle game", this);
    if (editor)
        editor->Activate();
}

std::unique_ptr<editor::Editor> HOMMinigamePuzzleBase::NextPuzzleEditor() {
    std::vector<puzzle::PuzzleSystem*> systems;
    for (HOMItem* item : puzzleItems)
        if (puzzle::PuzzleSystem* system = SystemOf(item))
            systems.push_back(system);
    if (systems.empty())
        return nullptr;
    // With three puzzles, an open editor at index 0 leads to 1 and one at 2 wraps to 0; with none
    // open the start value 0 stands.
    size_t next = 0;
    for (size_t i = 0; i < systems.size(); ++i) {
        if (systems[i]->GetEditor() != nullptr) {
            next = i + 1 < systems.size() ? i + 1 : 0;
            break;
        }
    }
    return systems[next]->OpenEditor();
}

bool HOMMinigamePuzzleBase::IsEditing() {
    if (editor)
        return true;
    for (HOMItem* item : puzzleItems)
        if (puzzle::PuzzleSystem* system = SystemOf(item); system && system->GetEditor() != nullptr)
            return true;
    return false;
}

bool HOMMinigamePuzzleBase::OnKey(int key) {
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    if (hooks == nullptr || !hooks->IsEditorEnabled())
        return false;
    // One editor at a time: the first puzzle that takes the key keeps it.
    for (HOMItem* item : puzzleItems) {
        if (puzzle::PuzzleSystem* system = SystemOf(item)) {
            system->OnKey(key);
            // A key that leaves this puzzle without an open editor goes on to the next one.
            if (system->GetEditor() != nullptr)
                return true;
        }
    }
    return false;
}

void HOMMinigamePuzzleBase::OnEditorClosed() {
    // IsEditing and NextPuzzleEditor go by GetEditor, so a puzzle that still reports an editor is
    // told to forget it.
    for (HOMItem* item : puzzleItems)
        if (puzzle::PuzzleSystem* system = SystemOf(item))
            if (system->GetEditor() != nullptr)
                system->ForgetEditor();
}

} // namespace hom
