#pragma once
// The game's versions of the framework's postcard stack, tangram, physics puzzle, rods on pegs, drawing
// puzzles and card table, whose hint points at the next move the puzzle's state asks for: the postcard
// clicked next, a tangram piece put in its place, the thing of the physics puzzle handled next, a rod laid
// between its pegs, where the traced route goes on, where the stamp is still blank, and the pile a played
// card lands on or the deck. Their play is the framework kinds'; the tangram, the rods and the card table
// also say why a move is refused or what the deck does, and the deck shows its count. The paint tins, the
// framework's colour dropper, say when a tin is painted its own colour.
#include <map>
#include <set>
#include <vector>

#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_drop.h"
#include "hom/minigame/hom_minigame_inkblot.h"
#include "hom/minigame/hom_minigame_layergroup.h"
#include "hom/minigame/hom_minigame_links_pins.h"
#include "hom/minigame/hom_minigame_puzzle.h"
#include "hom/minigame/hom_minigame_tabletop.h"
#include "hom/minigame/hom_minigame_tangram.h"
#include "hom/minigame/hom_minigame_traceline.h"
#include "hom/minigame/hom_minigame_untangle.h"
#include "ui/ui_textbox.h"

namespace hom {
class HOMItem;
class HOMMinigameFactory;
class HOMRoom;
class HOMTripeaksCard;
} // namespace hom
namespace puzzle {
class PuzzleObject;
}

// Rings a point of the room (room units, as items stand) the way the room's hint rings an item, without
// the item's glow or line; owner is the item the point belongs to, whose room ends the ring when left.
// False without a hint button.
bool MORVRingSpot(hom::HOMRoom* room, hom::HOMItem* owner, const math::Vec2& spot);
// The same at a point of the screen.
bool MORVRingOnScreen(hom::HOMItem* owner, const math::Vec2& at);

class MORVMinigameLayerGroup : public hom::HOMMinigameLayerGroup {
public:
    // Past this many stackings the search gives up and no card is rung.
    static constexpr size_t kMaxStackings = 50000;

    using hom::HOMMinigameLayerGroup::HOMMinigameLayerGroup;

    // Rings the card whose click starts the fewest clicks to every group lying together.
    int Hint(int mode) override;
    // That card's entry; null when no way leads there. Dealt with the views together, a click that keeps
    // them so: the stack is won by a click.
    hom::HOMLayerEntry* NextClick() const;
};

class MORVMinigameTangram : public hom::HOMMinigameTangram {
public:
    using hom::HOMMinigameTangram::HOMMinigameTangram;

    // Puts a piece in its place, turned right, and rings it there: a loose piece whose place is free
    // first; else a piece not in its place, lifting off the board the pieces lying where it goes (they go
    // where it lay).
    int Hint(int mode) override;
    // The piece lies on the board where the tangram file has it, unturned.
    static bool IsHome(const hom::HOMTangramPiece& piece);
    // A piece let go where it does not fit, over part of the board or over another piece, goes back as it
    // was taken, and a line says why.
    void OnPieceDropped(hom::HOMTangramPiece* piece, bool turned) override;

    static constexpr const char* kNoFitText = "LP32_DOES_NOT_FIT";
    static constexpr const char* kNoTurnText = "LP32_NO_ROOM_TO_TURN";
};

class MORVMinigamePuzzle : public hom::HOMMinigamePuzzleBase {
public:
    using hom::HOMMinigamePuzzleBase::HOMMinigamePuzzleBase;

    // Rings the first thing of the puzzles, in their files' order, that the player can handle and that
    // is not yet where it belongs.
    int Hint(int mode) override;
    // That thing, with the item of its puzzle; null when every thing is right.
    puzzle::PuzzleObject* NextObject(hom::HOMItem*& owner) const;
    // A piece that comes right says so; with "LastPieceLast", the piece of a puzzle's highest number put in
    // its place while another is still wrong goes back to where it lay at the start, saying why.
    void Tick(float dt) override;

    // Text ids: the game's name in capitals, then these.
    static constexpr const char* kStepRightSuffix = "_STEP_RIGHT";
    static constexpr const char* kTooSoonSuffix = "_TOO_SOON";

private:
    std::map<const puzzle::PuzzleObject*, math::Vec2> startPlaces;
    std::set<const puzzle::PuzzleObject*> rightPieces;
    bool watching = false;
};

class MORVMinigameColorDropper : public hom::HOMMinigameColorDropper {
public:
    using hom::HOMMinigameColorDropper::HOMMinigameColorDropper;

    // A target painted its goal says so, unless the game is won by it.
    int ClickItem(hom::HOMMinigameItem& handle) override;

    // Text id: the game's name in capitals, then this.
    static constexpr const char* kStepRightSuffix = "_STEP_RIGHT";
};

class MORVMinigameLinksPins : public hom::HOMMinigameLinksPins {
public:
    using hom::HOMMinigameLinksPins::HOMMinigameLinksPins;

    // Lays a rod not yet between its pegs on a free place of the chain, linked, and rings it there.
    int Hint(int mode) override;
    // The piece whose item stands on the place solved pieces take, linked at every joint.
    static bool Settled(const hom::HOMConstructorPiece& piece, const hom::HOMLinksPinsPiece& place);
    // A rod does not lie on pegs that another rod already joins: it would hide that one.
    bool TryAttach(hom::HOMConstructorPiece* piece, math::Vec2& shift) override;
    // A rod sent back says why.
    void OnWrongItem(hom::HOMItem* item) override;
    // Rods do not turn: a click leaves the rod where it lies, joined again to the pegs it was taken from.
    void RotatePiece(hom::HOMConstructorPiece* piece, const math::Vec2* pivot, int direction) override;

    static constexpr const char* kNoFitText = "LP36_DOES_NOT_FIT";
    static constexpr const char* kPegsTakenText = "LP36_PEGS_TAKEN";

private:
    bool pegsTaken = false;
};

class MORVMinigameTraceLine : public hom::HOMMinigameTraceLine {
public:
    using hom::HOMMinigameTraceLine::HOMMinigameTraceLine;

    // Rings the first dot of the round's route not yet drawn over: where the line starts or goes on.
    int Hint(int mode) override;
    // A stroke drawn mostly away from the route is wiped as it ends, with the wrong reaction, rather than
    // left lying on the map for the route's own test.
    bool CheckComplete() override;
    // A route traced with another map still to come says so while its map is still shown.
    void OnDrawingAccepted() override;

    // The line shown between two maps.
    static constexpr const char* kNextRoundText = "TRACE_NEXT_ROUND_TXT";
};

class MORVMinigameUntangle : public hom::HOMMinigameUntangle {
public:
    using hom::HOMMinigameUntangle::HOMMinigameUntangle;

    // How long an untangled net stays up, with its line, before the next one comes.
    static constexpr float kHoldSeconds = 1.5f;

    // An untangled net with another still to come says so and stays drawn a moment.
    void DropNode(hom::HOMLinkNode* node) override;
    void Tick(float dt) override;
    // Waits for the untangled net's moment to pass.
    void LoadNextRound() override;

    bool IsHolding() const { return !hold.IsDone(); }

    // The line shown between two nets.
    static constexpr const char* kNextRoundText = "LP34_NEXT_ROUND";

private:
    math::Counter hold{kHoldSeconds, -1.0f};
};

class MORVMinigameInkBlot : public hom::HOMMinigameInkBlot {
public:
    using hom::HOMMinigameInkBlot::HOMMinigameInkBlot;

    // Rings the middle of the widest blank of the print: the uncovered test point with the most
    // uncovered points round it.
    int Hint(int mode) override;
    // Index into the grid points left; -1 when none is left.
    int BlankestPoint() const;
};

class MORVMinigameTripeaks : public hom::HOMMinigameTripeaks {
public:
    using hom::HOMMinigameTripeaks::HOMMinigameTripeaks;

    // Also while cards fly: the deal, a card sliding onto its pile, the deck's draw.
    bool IsBusy() override;
    // The framework's hint slides a playable card onto its pile, which is rung; with no card to play, the
    // deck is rung while it has cards to give.
    int Hint(int mode) override;
    // Where the card is drawn on the screen, its middle; false for a card off the table.
    static bool CardMiddle(const hom::HOMTripeaksTable& table, const hom::HOMTripeaksCard& card,
                           math::Vec2& at);
    // When the deck turns cards by itself, a line says so.
    bool CheckOutcome() override;
    // The deck shows how many cards it still holds, under it.
    void RenderFront(const math::Vec2& offset, float zoom) override;
    // The deck's count as shown; empty without a deck.
    std::wstring DeckCountText();
    const ui::UITextBox& GetDeckCount() const { return deckCount; }

    static constexpr const char* kDeckTurnsText = "LP33_DECK_TURNS";
    static constexpr const char* kDeckLeftText = "LP33_DECK_LEFT";

private:
    ui::UITextBox deckCount;
};

// The kinds under their content names, without replacing a kind of the same name.
void RegisterMORVHintKinds(hom::HOMMinigameFactory& factory);
