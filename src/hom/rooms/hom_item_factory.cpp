/*
 * Turns a layer or placement spec into a new room item. CreateItem splits the spec with ParseSpec,
 * refuses a name that the room already lists, then looks up the kind in the table filled by the
 * constructor; the creator found there allocates the item and the caller owns it. One shared
 * factory is made at the first Instance() call, and making it also registers the room-item actor
 * with the cutscene actor factory.
 */
#include "hom/rooms/hom_item_factory.h"

#include "hom/rooms/room_item_actor.h"
#include "hom/actions/hom_effect_item.h"
#include "hom/actions/hom_fx_items.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_animsprite_item.h"
#include "hom/rooms/kinds/hom_bgscene_item.h"
#include "hom/rooms/kinds/hom_biped_item.h"
#include "hom/rooms/kinds/hom_character_item.h"
#include "hom/rooms/kinds/hom_critter_item.h"
#include "hom/rooms/kinds/hom_cutscene_item.h"
#include "hom/rooms/kinds/hom_lightning_item.h"
#include "hom/rooms/kinds/hom_puzzle_item.h"
#include "hom/rooms/kinds/hom_scroll_item.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "hom/rooms/kinds/hom_text_item.h"
#include "hom/rooms/kinds/hom_video_item.h"
#include "hom/rooms/kinds/hom_water_item.h"
#include "hom/rooms/kinds/hom_zoom_item.h"

namespace hom {

namespace {
// A local static exists from its first use on, so code that runs during static initialisation can
// already reach the factory.
std::unique_ptr<HOMItemFactory>& Slot() {
    static std::unique_ptr<HOMItemFactory> factory;
    return factory;
}

// Each class gets a plain function that fits Creator; the class needs a constructor that takes the
// room alone.
template <typename T> HOMItem* Make(HOMRoom* room) {
    return new T(room);
}

// The effect item's constructor is given a second argument, so Make does not serve it.
HOMItem* MakeEffectItem(HOMRoom* room) {
    return new HOMEffectItem(room, nullptr);
}

cutscene::Actor* MakeRoomItemActor(cutscene::Cutscene* scene) {
    return new cutscene::RoomItemActor(scene);
}
} // namespace

HOMItemFactory& HOMItemFactory::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMItemFactory>();
    return *Slot();
}

// References taken from Instance() before this call dangle after it.
void HOMItemFactory::ResetForTests() {
    Slot().reset();
}

HOMItemFactory::HOMItemFactory() {
    // In the order of the framework's kind table; the kinds that come with later parts of the framework
    // register themselves here when they arrive.
    Register("sprite", &Make<HOMSpriteItem>);
    Register("bgscene", &Make<HOMBGSceneItem>);
    Register("biped", &Make<HOMBipedItem>);
    Register("character", &Make<HOMCharacterItem>);
    Register("cutscene", &Make<HOMCutsceneItem>);
    Register("video", &Make<HOMVideoItem>);
    Register("waterfx", &Make<HOMWaterItem>);
    Register("critter", &Make<HOMCritterItem>);
    Register("effect", &MakeEffectItem);
    Register("animsprite", &Make<HOMAnimSpriteItem>);
    Register("graphfx", &Make<HOMGraphFXItem>);
    // Both names are in use for the particle-grid kind.
    Register("graph", &Make<HOMGraphFXItem>);
    Register("smoke", &Make<HOMSmokeItem>);
    Register("font", &Make<HOMTextItem>);
    Register("puzzle", &Make<HOMPuzzleItem>);
    Register("lightning", &Make<HOMLightningItem>);
    Register("scroll", &Make<HOMScrollItem>);
    Register("zoom", &Make<HOMZoomItem>);
    cutscene::ActorFactory::Instance().Register("roomitem", &MakeRoomItemActor, false);
}

void HOMItemFactory::Register(const std::string& kind, Creator creator) {
    if (kind.empty() || !creator || kinds.Find(kind))
        return;
    auto entry = std::make_unique<Entry>(Entry{kind, creator});
    kinds.Add(kind, entry);
}

void HOMItemFactory::ParseSpec(const std::string& spec, std::string& name, std::string& kind,
                               std::string& extra) {
    name.clear();
    kind.clear();
    extra.clear();
    // The first '[' pairs with the last ']', so the extra text may hold brackets itself:
    // "door[font:a[1]]" gives door, font and "a[1]". Text after the last ']' is dropped.
    const size_t open = spec.find('[');
    const size_t close = spec.rfind(']');
    // A name must stand before the bracket: "[font]" fails here and ends as a sprite item named
    // "[font]".
    if (open != std::string::npos && close != std::string::npos && open > 0 && open < close) {
        name = spec.substr(0, open);
        kind = spec.substr(open + 1, close - open - 1);
        const size_t colon = kind.find(':');
        // The first colon splits, so the extra keeps later ones: "a[font:b:c]" gives the extra
        // "b:c".
        if (colon != std::string::npos && colon > 0) {
            extra = kind.substr(colon + 1);
            kind = kind.substr(0, colon);
        }
        return;
    }
    if (!spec.empty() && spec[0] == '$') {
        name = spec.substr(1);
        kind = "bgscene";
    } else if (!spec.empty() && spec[0] == '#') {
        name = spec.substr(1);
        kind = "sprite";
    } else {
        name = spec;
        kind = "sprite";
    }
}

std::unique_ptr<HOMItem> HOMItemFactory::CreateItem(const std::string& spec, HOMRoom* room, std::string& name,
                                                    std::string& kind, std::string& extra) const {
    if (spec.empty())
        return nullptr;
    ParseSpec(spec, name, kind, extra);
    // The caller gets null for a duplicate, though name, kind and extra are already filled in.
    if (!name.empty() && room && room->IsInItemList(name))
        return nullptr;
    // "name[]" leaves the kind empty and makes a sprite item; the kind handed back stays empty.
    const Entry* entry = kind.empty() ? nullptr : kinds.Find(kind);
    if (entry && entry->creator)
        return std::unique_ptr<HOMItem>(entry->creator(room));
    return std::make_unique<HOMSpriteItem>(room);
}

} // namespace hom
