#pragma once
// What the collection kinds share: their two log lines, random picks out of the candidate lists and the
// two halves of a pair.
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_collection.h"

struct ItemListRow;

namespace hom::collection {

// The round could not be laid out in full.
void LogInsufficientSlots(const HOMMinigameCollection& game);
// A count was asked of a kind that has no record.
void LogNoRecord();
// The holder's current round, 0 without a holder.
int CurrentRound(const HOMMinigameCollection& game);
// The holder's last round; a game without a holder counts as on its last round when it has one.
bool IsLastRound(const HOMMinigameCollection& game);
// Takes a random entry out of the list; none from an empty list.
const ItemListRow* TakeRandom(std::vector<const ItemListRow*>& list);
// A random static entry while there are any, else a random plain one; none when both are empty.
const ItemListRow* TakeStaticThenPlain(std::vector<const ItemListRow*>& statics,
                                       std::vector<const ItemListRow*>& plain);
// Both items show the entry's picture and are named entry + "a" (on type A) and entry + "b" (on type
// B); true when both were made.
bool AddPair(HOMMinigameCollection& game, const std::string& entry, int32_t pairId,
             std::vector<HOMLayoutWaypoint*>& waypoints);
// The collection's count of pairs for the round: min(MaxScaling, ItemC + round x RoundScaling).
int ScaledPairs(const HOMMinigameCollection& game, int round);
// Slots with an item still in play that no animation is moving.
std::vector<HOMCollectionSlot*> FreeSlots(HOMMinigameCollection& game);

// The games that lay a new set out per pick (odd one out, only pair):
// a list entry's round range is tested against the pick being made.
bool IsPickInRange(const HOMMinigameCollection& game, int min, int max);
// min(MaxScaling, ItemC + picks x RoundScaling - items taken out by hints).
int PickSetCount(const HOMMinigameCollection& game, int hintRemoved);
// A start clears the board and sets the picks to make; a new set takes only the items off the slot
// waypoints (the found area keeps what was collected). The slots are forgotten either way. False, with
// the insufficient-slots message, when the layout has no slot waypoint.
bool BeginPickSet(HOMMinigameCollection& game, bool redeal, std::vector<HOMLayoutWaypoint*>& waypoints);
// Takes the difficulty's share of the candidates out of play (at least one, never all) and lets the room
// hint them; the count taken, 0 without a save store or with fewer than two candidates.
int RemoveByHint(HOMMinigameCollection& game, const std::vector<HOMCollectionSlot*>& candidates);
// Slots with an item still in play, visible, whose pair id is at least 0 (or below 0 when negative).
std::vector<HOMCollectionSlot*> VisibleSlots(HOMMinigameCollection& game, bool negative);

} // namespace hom::collection
