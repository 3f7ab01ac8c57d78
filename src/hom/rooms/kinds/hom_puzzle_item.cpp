#include "hom/rooms/kinds/hom_puzzle_item.h"

#include <cstdio>
#include <cstring>

#include "foundation/mouse.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/rooms/kinds/hom_cutscene_item.h"

namespace hom {

namespace {
constexpr int kLeftButtons = 1;
constexpr const char* kPiecesTag = "pieces:";
} // namespace

HOMPuzzleItem::HOMPuzzleItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMPuzzleItem::~HOMPuzzleItem() = default;

void HOMPuzzleItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                         int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    SetImage(DefinitionName(itemName, imageName, itemExtra));
    // The base applied the record before there were pieces to place.
    if (!savedPieces.empty()) {
        ApplyPieces(savedPieces);
        savedPieces.clear();
    }
}

void HOMPuzzleItem::SetImage(const std::string& name) {
    if (!puzzle)
        puzzle = std::make_unique<puzzle::PuzzleSystem>();
    puzzle->Load("puzzle/" + name + ".lua");
    buttonHeld = false;
}

void HOMPuzzleItem::Update(float dt) {
    HOMItem::Update(dt);
    if (!puzzle || !IsVisible())
        return;
    // Solved with nothing held: a piece carried over its place does not count yet.
    const bool wasSolved = puzzle->IsSolved();
    input::Mouse& mouse = input::Mouse::Instance();
    const math::Vec2 p = mouse.GetPosition();
    const bool down = mouse.IsButtonDown(0);
    bool released = false;
    if (!active) {
        // An inactive item hands a held button back as a release.
        if (buttonHeld)
            puzzle->OnMouseUp(kLeftButtons, p);
        buttonHeld = false;
        lastPointer = p;
    }
    if (down == buttonHeld) {
        const math::Vec2 moved = p - lastPointer;
        if (moved.x * moved.x + moved.y * moved.y > 0.0f) {
            puzzle->OnMouseMove(lastPointer, p);
            lastPointer = p;
        }
    } else {
        if (down)
            puzzle->OnMouseDown(kLeftButtons, p);
        else
            puzzle->OnMouseUp(kLeftButtons, p);
        lastPointer = p;
        buttonHeld = down;
        released = !down;
    }
    if (!frozen)
        puzzle->Tick(dt);
    // A puzzle of the items table keeps its pieces once they are at rest (unmoved for a frame, so a
    // gliding piece is not written every frame); a mini-game's own starts afresh with its game.
    if (data && !IsHolding()) {
        std::string text = PiecesText();
        if (text == lastPieces && text != storedPieces) {
            storedPieces = text;
            StoreRecord();
        }
        lastPieces = std::move(text);
    }
    if (!released)
        return;
    // Read after the tick, which lets a dropped piece glide into its place.
    const bool solved = IsSolved();
    HOMAudioManager::Instance().PlayItemEvent(this, solved ? kSoundOnCorrect : kSoundOnWrong);
    if (solved && !wasSolved && data && !data->OnUse.empty())
        RunActions(data->OnUse);
}

std::string HOMPuzzleItem::PiecesText() const {
    if (!puzzle)
        return std::string();
    std::string text = kPiecesTag;
    char piece[80];
    for (const puzzle::PuzzleObject* object : puzzle->objects) {
        // The turn a piece settles at, so that a record taken while it swings back holds its place.
        std::snprintf(piece, sizeof(piece), "%d:%.4f,%.4f,%.2f;", object->ID, double(object->Pos.x),
                      double(object->Pos.y), double(object->rotation.target));
        text += piece;
    }
    return text.size() <= HOMItemSaveData::kMaxStateLength ? text : std::string();
}

void HOMPuzzleItem::ApplyPieces(const std::string& text) {
    if (!puzzle || text.rfind(kPiecesTag, 0) != 0)
        return;
    // Pieces by their numbers (the list's order changes as pieces are picked up); a number the puzzle
    // no longer has places nothing.
    for (const std::string& piece : util::Split(text.substr(std::strlen(kPiecesTag)), ";", true)) {
        int id = -1;
        float x = 0.0f, y = 0.0f, turn = 0.0f;
        if (std::sscanf(piece.c_str(), "%d:%f,%f,%f", &id, &x, &y, &turn) != 4)
            continue;
        for (puzzle::PuzzleObject* object : puzzle->objects) {
            if (object->ID != id)
                continue;
            object->SetPosition(math::Vec2(x, y));
            object->rotation.Set(turn);
            break;
        }
    }
}

void HOMPuzzleItem::CopyToRecord(HOMItemSaveRecord& record) const {
    HOMItem::CopyToRecord(record);
    if (record.state.empty())
        record.state = PiecesText();
}

void HOMPuzzleItem::ApplySavedRecord(const HOMItemSaveRecord& record) {
    if (record.state.rfind(kPiecesTag, 0) != 0) {
        HOMItem::ApplySavedRecord(record);
        return;
    }
    HOMItemSaveRecord flags = record;
    flags.state.clear();
    HOMItem::ApplySavedRecord(flags);
    if (puzzle && !puzzle->objects.empty())
        ApplyPieces(record.state);
    else
        savedPieces = record.state;
}

void HOMPuzzleItem::RenderImage(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (puzzle)
        puzzle->Render(offset, zoom);
}

void HOMPuzzleItem::RenderDebugText(const math::Vec2& offset, float zoom) {
    if (puzzle)
        puzzle->RenderDebug(offset, zoom);
}

bool HOMPuzzleItem::HitTest(const math::Vec2& point) {
    if (!puzzle)
        return false;
    if (puzzle->GetHeld())
        return true;
    const math::Vec2 at = puzzle->ToPuzzle(point);
    for (const puzzle::PuzzleObject* object : puzzle->objects)
        if (object->IsPickable() && object->HitTest(at))
            return true;
    return false;
}

void HOMPuzzleItem::ResetPuzzle() {
    if (puzzle)
        puzzle->Reset();
    buttonHeld = false;
}

bool HOMPuzzleItem::IsSolved() const {
    return puzzle && puzzle->AllCorrect();
}

bool HOMPuzzleItem::IsHolding() const {
    return puzzle && puzzle->GetHeld() != nullptr;
}

} // namespace hom
