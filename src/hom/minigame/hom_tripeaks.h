#pragma once
// The tripeaks card table: a table board whose objects are cards and one deck. Every game deals a random
// value to each card place of the layout, puts a row of pile cards at the bottom and the deck at the
// bottom right; a free table card one rank from a pile's top card goes onto that pile. All movement is
// done by card flights named in tripeaks/anim.lua.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/named_set.h"
#include "hom/data/hom_tripeaks_data.h"
#include "hom/minigame/table_base.h"

namespace hom {

class HOMMinigameTripeaks;
class HOMTripeaksTable;

class HOMTripeaksCard : public table::TableObject {
public:
    HOMTripeaksCard(HOMTripeaksTable* table, const std::string& typeName, int value);
    ~HOMTripeaksCard() override;

    void Tick(float dt) override;
    void DrawFace() override;
    void DrawLeftSide() override {}
    void DrawBottomSide() override {}
    virtual bool IsDeck() const { return false; }
    virtual bool CanClick() const { return true; }
    virtual bool CanAnimate() const { return true; }
    virtual bool CanPlayOn(const HOMTripeaksCard& other) const;
    virtual std::string GetFaceImage(const HOMTripeaksInfo& info) const;

    void SetValue(int v);
    void AnimateTo(const std::string& name, HOMTripeaksCard* target, int index);
    void AnimateFrom(const std::string& name, const table::TableObject* source, int index);
    bool IsFlying() const { return anim != nullptr; }
    int GetSuit() const { return suit; }
    int GetRank() const { return rank; }
    HOMTripeaksCard* GetTarget() const { return target; }
    const math::Vec2& GetCurrentPos() const { return current; }
    float GetRotation() const { return rotation; }
    float GetDelay() const { return delay; }

    HOMTripeaksTable* table;
    ui::UISprite back;
    ui::UISprite shadow;
    ui::UISprite selection;
    math::Vec2 shadowOffset;

protected:
    void DrawCardAt(const math::Vec2& pos);

    int suit = 0;
    int rank = 0;
    const HOMTripeaksAnim* anim = nullptr;
    math::Counter timer;
    float delay = 0.0f;
    math::Vec2 start;
    math::Vec2 end;
    math::Vec2 current;
    float rotation = 0.0f;
    HOMTripeaksCard* target = nullptr;
};

class HOMTripeaksDeck : public HOMTripeaksCard {
public:
    HOMTripeaksDeck(HOMTripeaksTable* table, const std::string& typeName);

    bool OnClick() override;
    void DrawFace() override;
    bool IsDeck() const override { return true; }
    bool CanClick() const override;
    bool CanAnimate() const override { return false; }
    bool CanPlayOn(const HOMTripeaksCard&) const override { return false; }
};

// Object kinds by name (ignoring case): a creator takes (table, type name, value).
class HOMTripeaksObjectFactory {
public:
    using Creator =
        std::function<std::unique_ptr<table::TableObject>(HOMTripeaksTable*, const std::string&, int)>;

    static HOMTripeaksObjectFactory& Instance();
    static void ResetForTests();
    // Registers "card" and "deck" once.
    static void RegisterBuiltIns();

    bool Register(const std::string& name, Creator creator, bool replace);
    std::unique_ptr<table::TableObject> Create(const std::string& name, HOMTripeaksTable* table,
                                               int value) const;
    bool Has(const std::string& name) const { return creators.Find(name) != nullptr; }

private:
    struct Entry {
        Creator creator;
    };
    num::NamedSet<Entry> creators{true, true};
};

struct HOMTripeaksCardRecord {
    std::string typeName;
    int value = 0;
    int layer = 0;
    int col = 0;
    int row = 0;
};

class HOMTripeaksTable : public table::TableBoard {
public:
    explicit HOMTripeaksTable(HOMMinigameTripeaks* owner);
    ~HOMTripeaksTable() override;

    void Tick(float dt) override;
    void Render(bool ascending) override;
    bool Load(const std::string& file, int flags) override;
    void Clear(int flags) override;
    std::unique_ptr<table::TableObject> CreateObject(const std::string& typeName, int value) override;
    table::TableObject* GetHintObject() override;
    virtual void OnCardClicked(table::TableObject* object);
    virtual void Recount();
    virtual void Redeal(bool restart);
    virtual bool IsPlayable(const HOMTripeaksCard* card) const;
    virtual bool CanMatch(const HOMTripeaksCard* a, const HOMTripeaksCard* b) const;

    void NewGame();
    // Attaches a board editor (none in a build without the developer tools); false when none was made.
    bool BeginEdit(bool force);
    using BoardEditorMaker = std::unique_ptr<table::BoardEditor> (*)(HOMTripeaksTable* table);
    // The maker of board editors; the developer tools install it when the program starts.
    static BoardEditorMaker& BoardEditorFactory();
    // Ends edit mode: the controller goes; the editor then starts a new game.
    void EndEdit();
    void SetCellSize(const math::Vec2& size);
    void DrawFromDeck();
    // End of a flight with a target (called by the flying card).
    void OnMoveDone(HOMTripeaksCard* card, HOMTripeaksCard* target);
    void SetBusy() { busy = true; }

    const HOMTripeaksInfo* GetInfo() const;
    bool IsBusy() const { return busy; }
    bool WasBusy() const { return busyLastFrame; }
    bool IsIdle() const { return !busy && !busyLastFrame; }
    bool IsRecountRequested() const { return recountRequested; }
    int GetTableCards() const { return tableCards; }
    int GetPlayableCount() const { return int(playable.size()); }
    const std::vector<HOMTripeaksCard*>& GetPlayable() const { return playable; }
    int GetBagRemaining() const { return bag ? bag->Remaining() : 0; }
    bool HasBag() const { return bag != nullptr; }
    HOMTripeaksDeck* GetDeck() const { return deck; }
    const std::vector<HOMTripeaksCard*>& GetPiles() const { return piles; }
    HOMTripeaksCard* GetSelectedPile() const { return selectedPile; }
    bool IsPileCard(const table::TableObject* object) const;
    const std::vector<std::unique_ptr<HOMTripeaksCard>>& GetFlying() const { return flying; }
    size_t GetDiscardCount() const { return discard.size(); }
    HOMMinigameTripeaks* GetOwner() const { return owner; }

private:
    struct DealContext {
        const char* name;
        int index;
    };
    void DealCards(bool undeal, bool animate);
    void CreatePiles(bool animate, int first);
    void ClearPiles();
    void StartFlying(HOMTripeaksCard* card);
    void ReplacePileCard(HOMTripeaksCard* old, HOMTripeaksCard* card);
    void Discard(std::unique_ptr<table::TableObject> object);
    bool PlaceCard(std::unique_ptr<HOMTripeaksCard>& card, int layer, int col, int row);
    void DeckPlace(int& col, int& row) const;
    void PilePlace(int i, int& col, int& row) const;

    HOMMinigameTripeaks* owner;
    std::unique_ptr<table::ShuffleBag> bag;
    HOMTripeaksDeck* deck = nullptr;
    std::vector<HOMTripeaksCard*> piles;
    HOMTripeaksCard* selectedPile = nullptr;
    std::vector<std::unique_ptr<HOMTripeaksCard>> flying;
    std::vector<std::unique_ptr<table::TableObject>> discard;
    std::vector<HOMTripeaksCard*> playable;
    int visited = 0;
    int tableCards = 0;
    bool busy = false;
    bool busyLastFrame = false;
    bool recountRequested = false;
    std::vector<HOMTripeaksCardRecord> savedCards;
    bool restart = false;
};

} // namespace hom
