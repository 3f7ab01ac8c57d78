// The tripeaks card table, its cards, deck and object kinds.
#include "hom/minigame/hom_tripeaks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/font_manager.h"
#include "hom/minigame/hom_minigame_tabletop.h"

namespace hom {

namespace {

// Gives null for a null pointer as well as for an object that is not a card, so callers need one
// test only.
HOMTripeaksCard* AsCard(table::TableObject* object) {
    return dynamic_cast<HOMTripeaksCard*>(object);
}

// The two corners (0, 0) and (1, 1) select the full image. An empty name releases the sprite, so
// optional parts such as the shadow can be skipped later through HasImage.
void SetupWhole(ui::UISprite& sprite, const std::string& name) {
    if (name.empty()) {
        sprite.Release();
        return;
    }
    sprite.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

// Takes pos as the card's corner in both cases. The rotated path moves it by half the size because
// SetRect is then given the centre instead.
void DrawSprite(ui::UISprite& sprite, const math::Vec2& pos, const math::Vec2& size, uint32_t color,
                float rotation, bool rotated) {
    if (rotated) {
        // Turned about its centre.
        sprite.SetRect(pos + size * 0.5f, size, rotation, 0.0f, color);
        sprite.RenderRotated();
    } else {
        sprite.SetRect(pos, size, 0.0f, 0.0f, color);
        sprite.Render();
    }
}

} // namespace

// Card ------------------------------------------------------------------------------------------------

HOMTripeaksCard::HOMTripeaksCard(HOMTripeaksTable* table_, const std::string& typeName_, int value_)
    : TableObject(typeName_, value_), table(table_) {
    SetValue(value_);
}

HOMTripeaksCard::~HOMTripeaksCard() = default;

// Splits a value counted from 1 into suit and rank: 14 gives suit 13 / 13 = 1 and rank 13 % 13 + 1
// = 1, and 52 gives suit 3 and rank 13. Zero or less means no face, with rank 0. Dealing calls
// this again on cards already placed, so the sprites are set up anew with each value.
void HOMTripeaksCard::SetValue(int v) {
    value = v;
    if (v > 0) {
        suit = (v - 1) / 13;
        rank = (v - 1) % 13 + 1;
    } else {
        suit = 0;
        rank = 0;
    }
    const HOMTripeaksInfo* info = table != nullptr ? table->GetInfo() : nullptr;
    // Without game data the suit and rank are already set and stay usable for matching; just the
    // images are left as they were.
    if (info == nullptr) {
        return;
    }
    SetupWhole(back, info->CardBack);
    SetupWhole(shadow, info->CardShadow);
    SetupWhole(selection, info->CardSelection);
    // GetFaceImage is virtual, but when the constructor gets here the call resolves to this
    // class's version, not to an override in a derived card.
    SetupWhole(face, GetFaceImage(*info));
    shadowOffset =
        math::Vec2(info->ShadowX / screen::values.Width(), info->ShadowY / screen::values.Height());
}

// Builds the name from a prefix and two three-digit numbers, with the suit counted from 1: value
// 14 gives the prefix followed by 002_001. A card without a value shows its back.
std::string HOMTripeaksCard::GetFaceImage(const HOMTripeaksInfo& info) const {
    if (value < 1) {
        return info.CardBack;
    }
    // At most 251 characters, however long the prefix.
    char name[252];
    std::snprintf(name, sizeof name, "%s%.3i_%.3i", info.CardFace.c_str(), suit + 1, rank);
    return name;
}

// Neighbouring ranks match, and the difference of 12 closes the circle, since it occurs only
// between rank 1 and rank 13. Equal ranks do not match. Rank 0 must be refused first, or a card
// without a value would match rank 1.
bool HOMTripeaksCard::CanPlayOn(const HOMTripeaksCard& other) const {
    if (rank < 1 || other.rank < 1) {
        return false;
    }
    const int d = std::abs(rank - other.rank);
    return d == 1 || d == 12;
}

// Starts a flight that ends in the table's OnMoveDone. Both end points are read once here, so the
// card's layer, column and row must be right before the call. When the name has no record, anim
// stays unset and the card does not count as flying.
void HOMTripeaksCard::AnimateTo(const std::string& name, HOMTripeaksCard* to, int index) {
    if (name.empty() || to == nullptr || !CanAnimate()) {
        return;
    }
    const HOMTripeaksAnim* record = HOMTripeaksAnimData::FindAnim(name);
    if (record == nullptr) {
        return;
    }
    anim = record;
    timer = math::Counter(record->Duration);
    // The index staggers a group of cards: with a record delay of 0.1, the card with index 3 waits
    // 0.3 before it moves.
    delay = float(index) * record->Delay;
    target = to;
    start = GetScreenPos();
    current = start;
    end = to->GetScreenPos();
}

// Flies the card from the source to the place it already holds. The target is null, so the end of
// the flight changes no ownership and OnMoveDone is not called.
void HOMTripeaksCard::AnimateFrom(const std::string& name, const table::TableObject* source, int index) {
    if (name.empty() || source == nullptr || !CanAnimate()) {
        return;
    }
    const HOMTripeaksAnim* record = HOMTripeaksAnimData::FindAnim(name);
    if (record == nullptr) {
        return;
    }
    anim = record;
    timer = math::Counter(record->Duration);
    delay = float(index) * record->Delay;
    target = nullptr;
    start = source->GetScreenPos();
    current = start;
    end = GetScreenPos();
}

void HOMTripeaksCard::Tick(float dt) {
    TableObject::Tick(dt);
    back.Update(dt);
    shadow.Update(dt);
    selection.Update(dt);
    if (anim == nullptr) {
        return;
    }
    // Marks the table busy before the end of the flight is tested, so the frame in which a card
    // lands still counts as busy.
    if (table != nullptr) {
        table->SetBusy();
    }
    // The frame that uses up the delay also returns here, so the movement itself begins one tick
    // later.
    if (delay > 0.0f) {
        rotation = 0.0f;
        current = start;
        delay -= dt;
        return;
    }
    timer.Tick(dt);
    if (timer.remaining < 0.0f) {
        rotation = 0.0f;
        // The target is copied and the flight state cleared before the callback, so the table sees
        // a card that is no longer flying.
        HOMTripeaksCard* to = target;
        anim = nullptr;
        target = nullptr;
        if (to != nullptr && table != nullptr) {
            // May hand this card to another owner; nothing of it is touched afterwards.
            table->OnMoveDone(this, to);
        }
        return;
    }
    const float t = timer.GetProgress();
    current = start + (end - start) * t;
    // RotateC counts full turns over the flight: with 2 turns and a progress of 0.25 the angle is
    // 2 * 0.25 * 360 = 180.
    rotation = float(anim->RotateC) * t * 360.0f;
}

// Draws the shadow first, then the face, then the selection frame, so each lies over the one
// before. The size comes from one board cell, or from the face image when the card has no board.
void HOMTripeaksCard::DrawCardAt(const math::Vec2& pos) {
    const table::TableBoard* board = GetBoard();
    const math::Vec2 size = board != nullptr ? board->CellSize(1, 1) : face.size;
    const bool rotated = std::fabs(rotation) > 0.000005f;
    if (shadow.HasImage()) {
        DrawSprite(shadow, pos + shadowOffset, size, color, rotation, rotated);
    }
    DrawSprite(face, pos, size, color, rotation, rotated);
    if (state == kSelected && selection.HasImage()) {
        math::Vec2 frame;
        selection.GetSize(frame, 1.0f);
        // Centres the frame on the card even when it is larger: a card 0.20 wide with a frame 0.24
        // wide shifts the frame by -0.02.
        DrawSprite(selection, pos + (size - frame) * 0.5f, frame, color, rotation, rotated);
    }
}

// A flying card is drawn at its interpolated position, not at its cell. While it still waits for
// its delay it is hidden, unless the record asks for it to be shown.
void HOMTripeaksCard::DrawFace() {
    if (anim != nullptr) {
        if (delay > 0.0f && !anim->RenderDelay) {
            return;
        }
        DrawCardAt(current);
        return;
    }
    DrawCardAt(GetScreenPos());
}

// Deck ------------------------------------------------------------------------------------------------

HOMTripeaksDeck::HOMTripeaksDeck(HOMTripeaksTable* table_, const std::string& typeName_)
    : HOMTripeaksCard(table_, typeName_, 0) {}

bool HOMTripeaksDeck::CanClick() const {
    return table != nullptr && table->IsIdle();
}

// Returning true tells OnCardClicked that the click is used up, so the deck is not treated as a
// card to be matched.
bool HOMTripeaksDeck::OnClick() {
    if (table == nullptr || !table->IsIdle()) {
        return false;
    }
    table->DrawFromDeck();
    return true;
}

void HOMTripeaksDeck::DrawFace() {
    // An empty deck vanishes.
    if (table != nullptr && table->HasBag() && table->GetBagRemaining() <= 0) {
        return;
    }
    HOMTripeaksCard::DrawFace();
}

// Object factory --------------------------------------------------------------------------------------

namespace {

// The local static is built on first use, so the factory does not depend on the start order of
// other static objects. After a reset the next Instance call creates an empty factory.
std::unique_ptr<HOMTripeaksObjectFactory>& FactorySlot() {
    static std::unique_ptr<HOMTripeaksObjectFactory> slot;
    return slot;
}

} // namespace

HOMTripeaksObjectFactory& HOMTripeaksObjectFactory::Instance() {
    std::unique_ptr<HOMTripeaksObjectFactory>& slot = FactorySlot();
    if (!slot) {
        slot = std::make_unique<HOMTripeaksObjectFactory>();
    }
    return *slot;
}

void HOMTripeaksObjectFactory::ResetForTests() {
    FactorySlot().reset();
}

// Runs for every table that is constructed. With replace set to false, repeated calls change
// nothing, and a "card" or "deck" registered earlier under the same name is kept.
void HOMTripeaksObjectFactory::RegisterBuiltIns() {
    HOMTripeaksObjectFactory& factory = Instance();
    factory.Register(
        "card",
        [](HOMTripeaksTable* t, const std::string& name, int value) -> std::unique_ptr<table::TableObject> {
            return std::make_unique<HOMTripeaksCard>(t, name, value);
        },
        false);
    factory.Register(
        "deck",
        [](HOMTripeaksTable* t, const std::string& name, int) -> std::unique_ptr<table::TableObject> {
            return std::make_unique<HOMTripeaksDeck>(t, name);
        },
        false);
}

// Refuses an empty name or an empty creator. A name already taken gives false unless replace is
// set, in which case only the creator is exchanged and the entry stays.
bool HOMTripeaksObjectFactory::Register(const std::string& name, Creator creator, bool replace) {
    if (name.empty() || !creator) {
        return false;
    }
    if (Entry* existing = creators.Find(name)) {
        if (!replace) {
            return false;
        }
        existing->creator = std::move(creator);
        return true;
    }
    auto entry = std::make_unique<Entry>();
    entry->creator = std::move(creator);
    std::string key = name;
    return creators.Add(key, entry);
}

std::unique_ptr<table::TableObject> HOMTripeaksObjectFactory::Create(const std::string& name,
                                                                     HOMTripeaksTable* t, int value) const {
    if (name.empty() || t == nullptr) {
        return nullptr;
    }
    const Entry* entry = creators.Find(name);
    return entry != nullptr ? entry->creator(t, name, value) : nullptr;
}

// Table -----------------------------------------------------------------------------------------------

HOMTripeaksTable::HOMTripeaksTable(HOMMinigameTripeaks* owner_) : owner(owner_) {
    // Must come before the first CreateObject call; otherwise "deck" would be unknown and produce
    // a plain card.
    HOMTripeaksObjectFactory::RegisterBuiltIns();
}

HOMTripeaksTable::~HOMTripeaksTable() {
    // The editor's tool gives its unplaced card back before the cards go.
    boardEditor.reset();
    HOMTripeaksTable::Clear(kLoadAll);
    savedCards.clear();
}

const HOMTripeaksInfo* HOMTripeaksTable::GetInfo() const {
    return owner != nullptr ? owner->GetInfo() : nullptr;
}

// Compares addresses only and does not look into the object, so null gives false.
bool HOMTripeaksTable::IsPileCard(const table::TableObject* object) const {
    return object != nullptr && std::find(piles.begin(), piles.end(), object) != piles.end();
}

// Offsets count from the right and bottom edges: with a width of 20 and a DeckOffsetX of 2 the
// column is 20 - 2 - 1 = 17.
void HOMTripeaksTable::DeckPlace(int& col, int& row) const {
    const HOMTripeaksInfo* info = GetInfo();
    col = width - (info ? info->DeckOffsetX : 0) - 1;
    row = height - (info ? info->DeckOffsetY : 0) - 1;
}

// Piles stand PileSpacing + 2 columns apart: with a spacing of 1 and an offset of 2, piles 0, 1
// and 2 get columns 2, 5 and 8.
void HOMTripeaksTable::PilePlace(int i, int& col, int& row) const {
    const HOMTripeaksInfo* info = GetInfo();
    col = ((info ? info->PileSpacing : 1) + 2) * i + (info ? info->PileOffsetX : 0);
    row = height - (info ? info->PileOffsetY : 0) - 1;
}

void HOMTripeaksTable::SetCellSize(const math::Vec2& size) {
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        return;
    }
    cellSize = size;
    // The board spans 2 units each way, less one cell: a cell 0.125 wide gives 16 - 1 = 15
    // columns, then limited to 1 through kMaxSide. The cap of 1.0e6 keeps the quotient of a tiny
    // cell within the range of int before the conversion.
    SetSize(std::clamp(int(std::min(2.0f / size.x, 1.0e6f)) - 1, 1, kMaxSide),
            std::clamp(int(std::min(2.0f / size.y, 1.0e6f)) - 1, 1, kMaxSide));
}

// A type name the factory does not know still becomes a plain card that keeps its name, so an
// unknown kind in a layout takes part in the game.
std::unique_ptr<table::TableObject> HOMTripeaksTable::CreateObject(const std::string& typeName, int value) {
    HOMTripeaksObjectFactory& factory = HOMTripeaksObjectFactory::Instance();
    if (factory.Has(typeName)) {
        return factory.Create(typeName, this, value);
    }
    return std::make_unique<HOMTripeaksCard>(this, typeName, value);
}

// Delays destruction. A card can be removed from inside its own Tick through OnMoveDone, so
// deleting it at once would free an object whose method is still running. Tick empties the list in
// a later quiet frame.
void HOMTripeaksTable::Discard(std::unique_ptr<table::TableObject> object) {
    if (object) {
        discard.push_back(std::move(object));
    }
}

bool HOMTripeaksTable::PlaceCard(std::unique_ptr<HOMTripeaksCard>& card, int layer, int col, int row) {
    std::unique_ptr<table::TableObject> object = std::move(card);
    if (PlaceObject(object, layer, col, row)) {
        return true;
    }
    card.reset(static_cast<HOMTripeaksCard*>(object.release()));
    return false;
}

// Resets the game state, then deals new values to the cards that already stand in the cells. The
// layout must therefore be loaded beforehand.
void HOMTripeaksTable::NewGame() {
    visited = 0;
    tableCards = 0;
    playable.clear();
    // Both flags are set so that IsIdle is false at once and no click is accepted before the table
    // has ticked.
    busy = true;
    busyLastFrame = true;
    recountRequested = true;
    savedCards.clear();
    restart = false;
    const HOMTripeaksInfo* info = GetInfo();
    if (info == nullptr) {
        return;
    }
    // The bag always holds at least one deck of 52, even when DeckC is 0 or negative.
    bag = std::make_unique<table::ShuffleBag>(52, std::max(info->DeckC, 1));
    if (deck != nullptr) {
        Discard(RemoveObject(deck));
        deck = nullptr;
    }
    std::unique_ptr<table::TableObject> made = CreateObject("deck", 0);
    // The raw pointer is taken before PlaceObject receives the object. It is null if the "deck"
    // kind creates something else, and the deck is then reported as not placed.
    HOMTripeaksDeck* newDeck = dynamic_cast<HOMTripeaksDeck*>(made.get());
    int col = 0;
    int row = 0;
    DeckPlace(col, row);
    if (newDeck != nullptr && PlaceObject(made, 0, col, row)) {
        deck = newDeck;
    } else {
        ELOG(MSG_WARNING) << "Tripeaks " << info->Name << ": no room for the deck at (" << col << ", " << row
                          << ")";
    }
    DealCards(false, true);
}

// Works in two phases that are joined by savedCards. The undeal phase records the table cards and
// sends them to the deck; once those flights are over, Tick calls the deal phase, which builds the
// cards again and gives them new values from the bag.
void HOMTripeaksTable::DealCards(bool undeal, bool animate) {
    if (undeal) {
        DealContext context{"undeal", 0};
        ForEachObject(
            [this, &context](table::CellSlot& slot, table::TableBoard*, void*) {
                HOMTripeaksCard* card = AsCard(slot.get());
                if (deck == nullptr || card == nullptr || card == deck || card->IsDeck()) {
                    return;
                }
                // Pile cards fly back too but are not recorded, because CreatePiles makes new
                // ones. The pile list is cleared only after the loop, since this test needs it.
                if (!IsPileCard(card)) {
                    savedCards.push_back(
                        {card->typeName, card->value, card->GetLayerIndex(), card->col, card->row});
                }
                card->AnimateTo(context.name, deck, context.index);
                ++context.index;
                busy = true;
            },
            nullptr, 7);
        piles.clear();
        selectedPile = nullptr;
        return;
    }
    // After an undeal this refills the emptied cells. In a new game the list is empty and the
    // cards from the layout are used as they stand.
    for (const HOMTripeaksCardRecord& saved : savedCards) {
        std::unique_ptr<table::TableObject> object = CreateObject(saved.typeName, saved.value);
        PlaceObject(object, saved.layer, saved.col, saved.row);
    }
    savedCards.clear();
    DealContext context{"deal", 0};
    ForEachObject(
        [this, animate, &context](table::CellSlot& slot, table::TableBoard*, void*) {
            HOMTripeaksCard* card = AsCard(slot.get());
            if (card == nullptr) {
                return;
            }
            if (!card->IsDeck() && bag) {
                card->SetValue(bag->Draw());
            }
            card->Deselect();
            if (animate && deck != nullptr) {
                card->AnimateFrom(context.name, deck, context.index);
                ++context.index;
                busy = true;
            }
        },
        nullptr, 0);
    // A new deal must be counted before the game is judged.
    recountRequested = true;
    if (animate) {
        // Pile flights continue the numbering so that they start after the table cards: 27 cards
        // and the deck use indexes 0 to 27, and the first pile card gets 28.
        CreatePiles(true, context.index);
    } else {
        CreatePiles(false, 0);
    }
}

// The list does not own its cards, the board cells do, so each card is taken out of its cell
// before the pointers are dropped.
void HOMTripeaksTable::ClearPiles() {
    for (HOMTripeaksCard* pile : piles) {
        Discard(RemoveObject(pile));
    }
    piles.clear();
    selectedPile = nullptr;
}

void HOMTripeaksTable::CreatePiles(bool animate, int first) {
    ClearPiles();
    const HOMTripeaksInfo* info = GetInfo();
    if (info == nullptr || !bag) {
        return;
    }
    for (int i = 0; i < info->PileC; ++i) {
        const int v = bag->Draw();
        std::unique_ptr<table::TableObject> made = CreateObject("card", v);
        HOMTripeaksCard* card = AsCard(made.get());
        int col = 0;
        int row = 0;
        PilePlace(i, col, row);
        if (card != nullptr && PlaceObject(made, 0, col, row)) {
            piles.push_back(card);
            if (animate && deck != nullptr) {
                card->AnimateFrom("deal_stack", deck, first + i);
            }
        } else {
            // A pile card that finds no room gives its value back, so the bag does not lose a
            // card. The pile list is then shorter than PileC.
            bag->Return(v);
            Discard(std::move(made));
        }
    }
}

// Moves ownership from the cell to the flying list, which frees the cell at once. The layer is
// written back after the removal, so a flying card still knows where it came from. If the removal
// yields nothing, the flight list stays unchanged.
void HOMTripeaksTable::StartFlying(HOMTripeaksCard* card) {
    table::TableLayer* from = card->layer;
    std::unique_ptr<table::TableObject> taken = from != nullptr ? from->RemoveObject(card) : nullptr;
    if (!taken) {
        return;
    }
    card->layer = from;
    flying.emplace_back(static_cast<HOMTripeaksCard*>(taken.release()));
}

void HOMTripeaksTable::OnCardClicked(table::TableObject* object) {
    HOMTripeaksCard* card = AsCard(object);
    // The order of the tests matters: OnClick comes last because on the deck it already draws
    // cards, which must not happen while the table moves or the deck is covered.
    if (!IsIdle() || card == nullptr || card == selectedPile || !IsPlayable(card) || card->OnClick()) {
        return;
    }
    if (IsPileCard(card)) {
        if (selectedPile != nullptr) {
            selectedPile->Deselect();
        }
        selectedPile = card;
        card->Select();
        return;
    }
    // The selected pile keeps priority when it matches. Otherwise one of the matching piles is
    // picked at random and becomes selected; when none matches, the selection stays and the card
    // does not move.
    if (selectedPile == nullptr || !CanMatch(selectedPile, card)) {
        std::vector<HOMTripeaksCard*> matching;
        for (HOMTripeaksCard* pile : piles) {
            if (CanMatch(pile, card)) {
                matching.push_back(pile);
            }
        }
        if (!matching.empty()) {
            if (selectedPile != nullptr) {
                selectedPile->Deselect();
            }
            selectedPile = matching[size_t(std::rand()) % matching.size()];
            selectedPile->Select();
        }
    }
    if (selectedPile != nullptr && CanMatch(selectedPile, card)) {
        // AnimateTo must run before StartFlying, because it reads the start position while the
        // card still sits in its cell.
        card->AnimateTo("slide", selectedPile, 0);
        StartFlying(card);
        busy = true;
        recountRequested = true;
    }
}

bool HOMTripeaksTable::IsPlayable(const HOMTripeaksCard* card) const {
    return card != nullptr && card->CanClick() && !card->IsFlying() && GetFreeLayer(card) != nullptr;
}

// Asks both cards, so a card kind with its own CanPlayOn rule matches whichever side it is passed
// on.
bool HOMTripeaksTable::CanMatch(const HOMTripeaksCard* a, const HOMTripeaksCard* b) const {
    return a != nullptr && b != nullptr && (a->CanPlayOn(*b) || b->CanPlayOn(*a));
}

// Sends one new card to each pile, in pile order, until the bag is empty: with 3 piles and 2
// values left, only the first two piles get a card.
void HOMTripeaksTable::DrawFromDeck() {
    if (!bag || deck == nullptr || bag->Remaining() <= 0) {
        return;
    }
    for (size_t i = 0; i < piles.size(); ++i) {
        const int v = bag->Draw();
        std::unique_ptr<table::TableObject> made = CreateObject("card", v);
        HOMTripeaksCard* card = AsCard(made.get());
        if (card == nullptr) {
            bag->Return(v);
            continue;
        }
        made.release();
        // The new card was never in a cell. It borrows the deck's place so that AnimateTo takes
        // the deck as the start of the flight.
        card->layer = deck->layer;
        card->col = deck->col;
        card->row = deck->row;
        card->AnimateTo("deal_stack", piles[i], int(i));
        flying.emplace_back(card);
        if (bag->Remaining() <= 0) {
            break;
        }
    }
    if (selectedPile != nullptr) {
        selectedPile->Deselect();
    }
    selectedPile = nullptr;
    busy = true;
    recountRequested = true;
}

// Puts a landed card into the cell and list position of the old top card, so the order of the
// piles is kept. If the card is not in the flying list or cannot be placed, the pile is removed
// from the list, and the selection goes with it.
void HOMTripeaksTable::ReplacePileCard(HOMTripeaksCard* old, HOMTripeaksCard* card) {
    auto at = std::find(piles.begin(), piles.end(), old);
    if (at == piles.end()) {
        return;
    }
    // Place and selection are read before the old card is taken off the board, since the removal
    // may change them.
    table::TableLayer* layer = old->layer;
    const int col = old->col;
    const int row = old->row;
    const bool wasSelected = old == selectedPile;
    Discard(RemoveObject(old));
    // The new top card comes from the flying list.
    auto flown =
        std::find_if(flying.begin(), flying.end(), [card](const auto& f) { return f.get() == card; });
    if (flown == flying.end() || layer == nullptr) {
        *at = nullptr;
        piles.erase(at);
        if (wasSelected) {
            selectedPile = nullptr;
        }
        return;
    }
    // Leaves a null entry in the flying list instead of erasing it, because Tick is walking that
    // list; Tick erases the entry itself.
    std::unique_ptr<table::TableObject> object(flown->release());
    card->layer = nullptr;
    if (!layer->Place(object, col, row)) {
        Discard(std::move(object));
        piles.erase(at);
        if (wasSelected) {
            selectedPile = nullptr;
        }
        return;
    }
    *at = card;
    if (wasSelected) {
        selectedPile = card;
        card->Select();
    }
}

// Finishes a flight in one of three ways: at the deck the value returns to the bag and the card is
// discarded, at a pile the card becomes the new top, and elsewhere it replaces the target.
void HOMTripeaksTable::OnMoveDone(HOMTripeaksCard* card, HOMTripeaksCard* target) {
    if (target == deck && deck != nullptr) {
        if (bag) {
            bag->Return(card->value);
        }
        Discard(RemoveObject(card));
        return;
    }
    if (IsPileCard(target)) {
        ReplacePileCard(target, card);
        return;
    }
    // Any other target: the card takes its place.
    table::TableLayer* layer = target->layer;
    const int col = target->col;
    const int row = target->row;
    const bool wasSelected = target == selectedPile;
    std::unique_ptr<table::TableObject> old = RemoveObject(target);
    if (!old || layer == nullptr) {
        return;
    }
    Discard(std::move(old));
    auto flown =
        std::find_if(flying.begin(), flying.end(), [card](const auto& f) { return f.get() == card; });
    std::unique_ptr<table::TableObject> object;
    // The card may be owned by the flying list or still stand in a cell of the board, so both are
    // tried.
    if (flown != flying.end()) {
        object.reset(flown->release());
    } else {
        object = RemoveObject(card);
    }
    if (!object) {
        return;
    }
    card->layer = nullptr;
    if (!layer->Place(object, col, row)) {
        Discard(std::move(object));
        return;
    }
    if (wasSelected) {
        selectedPile = card;
        card->Select();
    }
}

// Does at most one follow-up step per frame, in a fixed order: flights in the flying list, then a
// pending redeal or restart, then the recount, then freeing discarded cards. Each later step waits
// until no card moves.
void HOMTripeaksTable::Tick(float dt) {
    // Busy is collected afresh in each frame by the cards that move. Keeping the last value makes
    // IsIdle demand two quiet frames in a row.
    busyLastFrame = busy;
    busy = false;
    TableBoard::Tick(dt);
    if (!flying.empty()) {
        // Walks backwards so that erasing entry k does not shift the entries still to be visited.
        for (size_t k = flying.size(); k-- > 0;) {
            if (flying[k]) {
                flying[k]->Tick(dt);
            }
            if (!flying[k]) {
                // Landed in a cell, which owns it now.
                flying.erase(flying.begin() + std::ptrdiff_t(k));
            } else if (!flying[k]->IsFlying()) {
                // Ended without landing (no flight record, or its pile went): out of play, not lost.
                std::unique_ptr<table::TableObject> gone(flying[k].release());
                flying.erase(flying.begin() + std::ptrdiff_t(k));
                Discard(std::move(gone));
            } else {
                busy = true;
            }
        }
        return;
    }
    if (!savedCards.empty() && !busy) {
        if (!restart) {
            DealCards(false, true);
        } else {
            restart = false;
            // Reads the whole layout again, which brings back cards already played. Load ends in
            // NewGame, and that clears savedCards, so this branch does not repeat.
            Load(fileName, kLoadLayers);
        }
        return;
    }
    if (recountRequested) {
        if (!busy) {
            Recount();
        }
        return;
    }
    if (!busy && !discard.empty()) {
        // The playable list holds plain pointers, so discarded cards are struck from it before
        // they are destroyed.
        playable.erase(std::remove_if(playable.begin(), playable.end(),
                                      [this](HOMTripeaksCard* c) {
                                          return std::any_of(discard.begin(), discard.end(),
                                                             [c](const auto& d) { return d.get() == c; });
                                      }),
                       playable.end());
        discard.clear();
    }
}

// Rebuilds the playable list and the number of table cards. A card is listed once, however many
// piles it matches.
void HOMTripeaksTable::Recount() {
    visited = 0;
    tableCards = 0;
    playable.clear();
    ForEachObject(
        [this](table::CellSlot& slot, table::TableBoard*, void*) {
            ++visited;
            HOMTripeaksCard* card = AsCard(slot.get());
            if (card == nullptr || card == deck || IsPileCard(card) || !IsPlayable(card)) {
                return;
            }
            for (HOMTripeaksCard* pile : piles) {
                if (CanMatch(card, pile)) {
                    playable.push_back(card);
                    break;
                }
            }
        },
        nullptr, 0);
    for (const auto& card : flying) {
        // A card on its way to a pile has left the table and is not counted; one with another
        // target still is.
        if (card && !IsPileCard(card->GetTarget())) {
            ++visited;
        }
    }
    // Visited objects include the deck and the pile tops: 30 visited with a deck and 2 piles
    // leaves 27 table cards.
    tableCards = visited - (deck != nullptr ? 1 : 0) - int(piles.size());
    recountRequested = false;
}

// Only records the wish and starts the undeal; Tick does the rest when the cards have arrived.
// With restartLayout the full layout returns, without it only the cards still on the table are
// dealt again. Nothing happens when the last recount found no table cards.
void HOMTripeaksTable::Redeal(bool restartLayout) {
    if (!IsIdle() || tableCards <= 0) {
        return;
    }
    restart = restartLayout;
    DealCards(true, true);
}

// Returns a reference so that the maker can be installed by assignment. It is null until then, and
// BeginEdit tests for that.
HOMTripeaksTable::BoardEditorMaker& HOMTripeaksTable::BoardEditorFactory() {
    static BoardEditorMaker maker = nullptr;
    return maker;
}

// Force skips the idle test only; a second editor is refused either way. Deck, piles and bag go,
// so that just the cards of the layout remain for editing.
bool HOMTripeaksTable::BeginEdit(bool force) {
    if (boardEditor || !(force || IsIdle())) {
        return false;
    }
    if (BoardEditorFactory() == nullptr) {
        ELOG(MSG_WARNING) << "No tripeaks board editor in this build";
        return false;
    }
    ClearPiles();
    if (deck != nullptr) {
        RemoveObject(deck);
        deck = nullptr;
    }
    bag.reset();
    // The editor may delete any card: none may stay listed as playable.
    playable.clear();
    SetEditor(BoardEditorFactory()(this));
    return true;
}

void HOMTripeaksTable::EndEdit() {
    SetEditor(nullptr);
}

void HOMTripeaksTable::Render(bool ascending) {
    TableBoard::Render(ascending);
    // Flying cards no longer belong to a cell, so the board does not draw them. Drawing them after
    // it puts them over the cards on the table.
    for (const auto& card : flying) {
        if (card) {
            card->Render();
            card->RenderExtra();
        }
    }
    if (boardEditor) {
        // The tool's unplaced card is not counted.
        boardEditor->LiftPreview();
        int count = 0;
        for (int i = 0; i < GetLayerCount(); ++i) {
            count += GetLayer(i)->CountObjects();
        }
        FontManager::Instance().Print(math::Vec2(0.05f, 0.9f), "Cards: %d", count);
    }
}

// Replaces the layout and then returns to the mode it was called in: edit mode again, or a new
// game. That follow-up runs whether or not the file loaded; the result is only passed on.
bool HOMTripeaksTable::Load(const std::string& file, int flags) {
    const bool wasEditing = boardEditor != nullptr;
    if (wasEditing && IsIdle()) {
        SetEditor(nullptr);
        NewGame();
    }
    const int oldWidth = width;
    const int oldHeight = height;
    const bool loaded = TableBoard::Load(file, flags);
    fileName = file;
    if (width != oldWidth || height != oldHeight) {
        // The grid never shrinks through a load: going from 20 by 12 to a file with 16 by 14 gives
        // 20 by 14.
        Resize(std::max(width, oldWidth), std::max(height, oldHeight));
    }
    if (wasEditing) {
        SetEditor(nullptr);
        // Forced, because the new game started above leaves the table busy and the idle test would
        // refuse.
        BeginEdit(true);
    } else {
        NewGame();
    }
    return loaded;
}

void HOMTripeaksTable::Clear(int flags) {
    flying.clear();
    discard.clear();
    playable.clear();
    ClearPiles();
    // Needed a second time, because ClearPiles has just moved the pile cards into the discard
    // list.
    discard.clear();
    bag.reset();
    deck = nullptr;
    TableBoard::Clear(flags);
}

// Picks any playable card at random, so repeated hints may differ. The list is as old as the last
// recount.
table::TableObject* HOMTripeaksTable::GetHintObject() {
    if (playable.empty()) {
        return nullptr;
    }
    return playable[size_t(std::rand()) % playable.size()];
}

} // namespace hom
