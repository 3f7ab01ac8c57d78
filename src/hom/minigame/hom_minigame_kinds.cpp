/*
 * Fills a HOMMinigameFactory with the minigame kinds, pairing each string key with a function that
 * constructs one class. MakeKind is instantiated once per class, so each entry has the same
 * function type, taking the room and returning a HOMMinigameBase pointer. Registering builds no
 * game: only the address of the function is handed over, and the object is made when that function
 * is called. A kind needs its header included here, because constructing it requires the complete
 * class.
 */
#include "hom/minigame/hom_minigame_closeup.h"
#include "hom/minigame/hom_minigame_col_allpair.h"
#include "hom/minigame/hom_minigame_col_grouppair.h"
#include "hom/minigame/hom_minigame_col_memory.h"
#include "hom/minigame/hom_minigame_col_oddone.h"
#include "hom/minigame/hom_minigame_col_onlypair.h"
#include "hom/minigame/hom_minigame_combi.h"
#include "hom/minigame/hom_minigame_combi_rot.h"
#include "hom/minigame/hom_minigame_combi_switch.h"
#include "hom/minigame/hom_minigame_drop.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ho_extgroups.h"
#include "hom/minigame/hom_minigame_ho_pair.h"
#include "hom/minigame/hom_minigame_ho_slave.h"
#include "hom/minigame/hom_minigame_initswap.h"
#include "hom/minigame/hom_minigame_inkblot.h"
#include "hom/minigame/hom_minigame_jigsaw.h"
#include "hom/minigame/hom_minigame_layergroup.h"
#include "hom/minigame/hom_minigame_links_pins.h"
#include "hom/minigame/hom_minigame_partswap.h"
#include "hom/minigame/hom_minigame_pictureslide.h"
#include "hom/minigame/hom_minigame_puzzle.h"
#include "hom/minigame/hom_minigame_scaleswap.h"
#include "hom/minigame/hom_minigame_selection_kind.h"
#include "hom/minigame/hom_minigame_simonsays.h"
#include "hom/minigame/hom_minigame_spriteswap.h"
#include "hom/minigame/hom_minigame_swapbase.h"
#include "hom/minigame/hom_minigame_tabletop.h"
#include "hom/minigame/hom_minigame_tangram.h"
#include "hom/minigame/hom_minigame_timer.h"
#include "hom/minigame/hom_minigame_traceline.h"
#include "hom/minigame/hom_minigame_triggerswap.h"
#include "hom/minigame/hom_minigame_untangle.h"
#include "hom/minigame/hom_minigame_vertmatchslide.h"

namespace hom {

namespace {

// Returns a raw pointer from new, so whoever calls the function has to take ownership. T must have
// a constructor that accepts a HOMRoom pointer and must convert implicitly to HOMMinigameBase; a
// class that lacks either fails to compile where it is registered below.
template <typename T> HOMMinigameBase* MakeKind(HOMRoom* room) {
    return new T(room);
}

} // namespace

// Each framework kind is added here, in the registry's order, as it is built.
void HOMMinigameFactory::RegisterFrameworkKinds(HOMMinigameFactory& factory) {
    // The key is a plain string with no compile-time link to the class, so a mistyped key still
    // builds. The keys in this function are all different; keep a new one distinct as well.
    factory.Register("ho_normal", &MakeKind<HOMMinigameHO>, false);
    factory.Register("ho_pair", &MakeKind<HOMMinigameHOPair>, false);
    factory.Register("simonsays", &MakeKind<HOMMinigameSimonSays>, false);
    // The toggle form is a class of its own under its own key, not a flag passed to the simonsays
    // class.
    factory.Register("simonsays_toggle", &MakeKind<HOMMinigameSimonSaysToggle>, false);
    factory.Register("combi", &MakeKind<HOMMinigameCombi>, false);
    factory.Register("combi_switch", &MakeKind<HOMMinigameCombiSwitch>, false);
    factory.Register("combi_switchrot", &MakeKind<HOMMinigameCombiSwitchRot>, false);
    factory.Register("pictureswap", &MakeKind<HOMMinigamePictureSwap>, false);
    factory.Register("scaleswap", &MakeKind<HOMMinigameScaleSwap>, false);
    // Key and class name need not match: this key is colordrop while the class is
    // HOMMinigameColorDropper. Search for the key, not the class name, when tracing a kind from
    // its string.
    factory.Register("colordrop", &MakeKind<HOMMinigameColorDropper>, false);
    // The collection games.
    factory.Register("col_allpair", &MakeKind<HOMMinigameColAllPair>, false);
    factory.Register("col_oddone", &MakeKind<HOMMinigameColOddOne>, false);
    factory.Register("col_onlypair", &MakeKind<HOMMinigameColOnlyPair>, false);
    factory.Register("col_memory", &MakeKind<HOMMinigameColMemory>, false);
    factory.Register("col_grouppair", &MakeKind<HOMMinigameColGroupPair>, false);
    // Hidden-object variants, the close-up and the rotating locks.
    factory.Register("ho_slave", &MakeKind<HOMMinigameHOSlave>, false);
    factory.Register("ho_extgroups", &MakeKind<HOMMinigameHOExtGroups>, false);
    factory.Register("closeup", &MakeKind<HOMMinigameCloseup>, false);
    factory.Register("combi_rot", &MakeKind<HOMMinigameCombiRotate>, false);
    factory.Register("combi_dragrot", &MakeKind<HOMMinigameCombiDragRotate>, false);
    // The swap kinds.
    factory.Register("partswap", &MakeKind<HOMMinigamePartSwap>, false);
    factory.Register("groupswap", &MakeKind<HOMMinigameGroupSwap>, false);
    factory.Register("spriteswap", &MakeKind<HOMMinigameSpriteSwap>, false);
    factory.Register("triggerswap", &MakeKind<HOMMinigameTriggerSwap>, false);
    factory.Register("initswap", &MakeKind<HOMMinigameInitSwap>, false);
    // Selection and timer, slide and layer games.
    factory.Register("selection", &MakeKind<HOMMinigameSelection>, false);
    factory.Register("timer", &MakeKind<HOMMinigameTimer>, false);
    factory.Register("pictureslide", &MakeKind<HOMMinigamePictureSlide>, false);
    factory.Register("vertmatchslide", &MakeKind<HOMMinigameVertMatchSlide>, false);
    factory.Register("layergroup", &MakeKind<HOMMinigameLayerGroup>, false);
    // The jigsaw games.
    factory.Register("jigsaw", &MakeKind<HOMMinigameJigsaw>, false);
    // The ordered and multi-round classes declare no constructor of their own; using-declarations
    // inherit the one taking a room, and MakeKind relies on that. Multi-round derives from
    // ordered, which derives from the plain jigsaw, so the key chooses which overrides of
    // BuildPieces, CreatePiece and IsPickable run.
    factory.Register("ordered_jigsaw", &MakeKind<HOMMinigameOrderedJigsaw>, false);
    factory.Register("multiround_jigsaw", &MakeKind<HOMMinigameMultiRoundJigsaw>, false);
    // The drawing games.
    factory.Register("traceline", &MakeKind<HOMMinigameTraceLine>, false);
    factory.Register("inkblot", &MakeKind<HOMMinigameInkBlot>, false);
    // The board games.
    factory.Register("tripeaks", &MakeKind<HOMMinigameTripeaks>, false);
    // The tangram.
    factory.Register("tangram", &MakeKind<HOMMinigameTangram>, false);
    // The physics puzzles of the room.
    factory.Register("puzzle", &MakeKind<HOMMinigamePuzzleBase>, false);
    // The link games.
    factory.Register("untangle", &MakeKind<HOMMinigameUntangle>, false);
    factory.Register("links_pins", &MakeKind<HOMMinigameLinksPins>, false);
}

} // namespace hom
