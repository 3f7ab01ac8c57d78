// The game's hidden-object kinds in the running sample game, clicked as a player clicks: wrong clicks in
// a row take the cursor away for a while and it circles on its own; finds are pixel-exact on the
// objects' shapes; "ho_collection" is the plain game without any of that; the reverse game lends the
// player an inventory of its own and always gives the player's back (also to a save made meanwhile), and
// the tea room's dresser is played that way by drops, leaving the bar's arrows working.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/vfs.h"
#include "game/morv_game_ui.h"
#include "game/morv_minigame_ho.h"
#include "game/morv_minigame_reverse_ho.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_panels.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "in_game_fixture.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// A spot of the counter between the objects, well away from the screen's edges.
const math::Vec2 kBetweenObjects(0.332f, 0.39f);

class MORVHOPlay : public harness::InGameTest {
protected:
    // Opens the close-up over the booking hall (the locker's too, though it is elsewhere in the story);
    // none when it did not open as that kind.
    template <typename T> T* OpenCounter(const std::string& name = "ho001a") {
        if (EnterRoom("rm002") == nullptr)
            return nullptr;
        SettleRoom();
        overlay = OpenMinigame(name);
        return Game<T>(overlay);
    }

    // The first room's arrival (the tutorial's start) takes input until it is over; with a mini-game up
    // it would wait for that to close.
    void SettleRoom() { harness->Frames(5); }

    // Clicks the tea room's dresser as a player would; its game, none when it did not open.
    MORVMinigameReverseHO* ClickDresser(hom::HOMRoom& teaRoom) {
        hom::HOMItem* dresser = teaRoom.items.FindByName("rm004_dresser");
        if (dresser == nullptr)
            return nullptr;
        Click(Middle(*dresser), 0, 90);
        return Game<MORVMinigameReverseHO>(dynamic_cast<hom::HOMMinigameOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay("ho003a", -1, nullptr)));
    }

    // Where the item's middle is on the screen.
    static math::Vec2 Middle(const hom::HOMItem& item) {
        return item.position + item.size * 0.5f - item.room->offset;
    }

    // A listed object not found yet that the panel shows; none when all are found.
    static hom::HOMHOItemEntry* Unfound(hom::HOMMinigameHO& game) {
        for (auto& entry : game.items) {
            if (entry->found || entry->item == nullptr || entry->info == nullptr)
                continue;
            if (game.panel != nullptr && !game.panel->HasItem(entry->info->Name))
                continue;
            return entry.get();
        }
        return nullptr;
    }

    // The room item a click there reaches.
    static hom::HOMItem* ItemAt(hom::HOMMinigameBase& game, const math::Vec2& point) {
        hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
        return drag != nullptr ? drag->FindTarget(point, game.room, true) : nullptr;
    }

    // Where the system cursor was last put, as a fraction of the screen.
    math::Vec2 SystemCursor() const {
        return harness->handler->ClientToNormalised(harness->host->cursorX, harness->host->cursorY);
    }

    // The listed item is found when the holder takes a release on it.
    void ClickFind(hom::HOMHOItemEntry& entry) { Click(Middle(*entry.item)); }

    static int Count(hom::HOMInventory* inventory, const std::string& name) {
        const hom::HOMInventoryEntry* entry = inventory != nullptr ? inventory->FindEntry(name) : nullptr;
        return entry != nullptr ? entry->count : 0;
    }
    // Takes the item from the bar onto the cursor and lets go over the point.
    void Drop(const std::string& name, const math::Vec2& at) {
        hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
        ASSERT_NE(drag, nullptr);
        ASSERT_TRUE(drag->Pick(ItemData::Instance().Find(name)));
        Click(at);
    }

    hom::HOMMinigameOverlay* overlay = nullptr;
};

// The counting rule and the whole penalty, step by step: misses count, a find resets the count, the
// fifth miss in a row starts the penalty, during which nothing counts and nothing is found; it ends by
// itself before its timer runs out, and then clicks count again.
TEST_F(MORVHOPlay, MisclicksInARowTakeTheCursorAwayForAWhile) {
    auto* game = OpenCounter<MORVMinigameHO>();
    ASSERT_NE(game, nullptr) << "ho001a is the game's own kind";
    ASSERT_EQ(game->penalty.limit, 5);
    hom::HOMItem* between = ItemAt(*game, kBetweenObjects);
    ASSERT_TRUE(between == nullptr || !game->IsListedItem(between, false)) << "the miss spot hits no object";

    enum Act { kMiss, kFind, kWaitForEnd };
    struct Step {
        Act act;
        int count;    // the misclick count afterwards
        bool penalty; // whether the penalty runs afterwards
        const char* note;
    };
    const Step steps[] = {
        {kMiss, 1, false, "a miss counts"},
        {kMiss, 2, false, ""},
        {kMiss, 3, false, ""},
        {kMiss, 4, false, ""},
        {kFind, 0, false, "a find resets the count"},
        {kMiss, 1, false, ""},
        {kMiss, 2, false, ""},
        {kMiss, 3, false, ""},
        {kMiss, 4, false, "four in a row are allowed"},
        {kMiss, 0, true, "the fifth in a row starts the penalty"},
        {kFind, 0, true, "an object clicked meanwhile is not found"},
        {kMiss, 0, true, "a miss meanwhile does not count"},
        {kWaitForEnd, 0, false, "the penalty ends by itself"},
        {kFind, 0, false, "objects are found again"},
        {kMiss, 1, false, "and misses count again"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.note);
        if (step.act == kMiss) {
            Click(kBetweenObjects);
        } else if (step.act == kFind) {
            hom::HOMHOItemEntry* entry = Unfound(*game);
            ASSERT_NE(entry, nullptr);
            const bool penaltyBefore = game->IsPenaltyActive();
            ClickFind(*entry);
            EXPECT_EQ(entry->found, !penaltyBefore);
            EXPECT_EQ(entry->item->IsVisible(), penaltyBefore || !entry->found);
        } else {
            // The cursor circles around where the penalty began, first outwards, then back in.
            const math::Vec2 centre = game->penalty.centre;
            float widest = 0.0f;
            float lastRemaining = -1.0f;
            int turns = 0;
            math::Vec2 previous = SystemCursor();
            for (int i = 0; i < 6 * 60 && game->IsPenaltyActive(); ++i) {
                lastRemaining = game->penalty.timer.remaining;
                harness->Frames(1);
                const math::Vec2 at = SystemCursor();
                const float distance = std::hypot(at.x - centre.x, at.y - centre.y);
                widest = std::max(widest, distance);
                EXPECT_NEAR(distance, game->penalty.radius, 0.01f) << "frame " << i;
                if (std::hypot(at.x - previous.x, at.y - previous.y) > 0.0005f)
                    ++turns;
                previous = at;
            }
            ASSERT_FALSE(game->IsPenaltyActive());
            EXPECT_NEAR(widest, 0.1f, 0.01f) << "the circle widens to a tenth of the screen";
            EXPECT_GT(turns, 60) << "the cursor keeps moving";
            EXPECT_GT(lastRemaining, 0.5f) << "it shrinks away before the timer runs out";
            EXPECT_NEAR(game->penalty.radius, 0.0f, 1e-6f);
        }
        EXPECT_EQ(game->penalty.count, step.count);
        EXPECT_EQ(game->IsPenaltyActive(), step.penalty);
        if (step.penalty) {
            ASSERT_NE(game->penalty.particles, nullptr);
            EXPECT_GT(game->penalty.particles->GetLiveCount(), 0) << "fail particles stream from the cursor";
        }
    }
}

// The limit as the script constant gives it; 0 or less would start the penalty again on every frame,
// so it switches the penalty off.
TEST_F(MORVHOPlay, TheMisclickLimitDecidesWhenThePenaltyStarts) {
    auto* game = OpenCounter<MORVMinigameHO>();
    ASSERT_NE(game, nullptr);
    struct Case {
        int limit;
        int startsAt; // the miss that starts the penalty; 0: none of the six
    };
    for (const Case& c : {Case{2, 2}, Case{5, 5}, Case{0, 0}, Case{-3, 0}}) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        game->penalty.limit = c.limit;
        game->penalty.count = 0;
        int startedAt = 0;
        for (int miss = 1; miss <= 6 && startedAt == 0; ++miss) {
            Click(kBetweenObjects);
            if (game->IsPenaltyActive())
                startedAt = miss;
        }
        EXPECT_EQ(startedAt, c.startsAt);
        // Out of the way for the next case.
        for (int i = 0; i < 6 * 60 && game->IsPenaltyActive(); ++i)
            harness->Frames(1);
        ASSERT_FALSE(game->IsPenaltyActive());
    }
}

// A click inside an object's box but off its shape is a miss; on its shape it finds it.
TEST_F(MORVHOPlay, ObjectsAreFoundOnTheirShapesOnly) {
    auto* game = OpenCounter<MORVMinigameHO>();
    ASSERT_NE(game, nullptr);
    int checked = 0;
    for (auto& owned : game->items) {
        hom::HOMHOItemEntry& entry = *owned;
        if (entry.found || entry.item == nullptr || entry.info == nullptr ||
            (game->panel != nullptr && !game->panel->HasItem(entry.info->Name)))
            continue;
        // A transparent point of its box that reaches no other object, and a point of its shape.
        const hom::HOMItem& item = *entry.item;
        const math::Vec2 corner = item.position - item.room->offset;
        math::Vec2 off(-1.0f, -1.0f), on(-1.0f, -1.0f);
        for (int y = 1; y < 16; ++y) {
            for (int x = 1; x < 16; ++x) {
                const math::Vec2 p = corner + math::Vec2(item.size.x * x / 16.0f, item.size.y * y / 16.0f);
                hom::HOMItem* hit = ItemAt(*game, p);
                if (hit == entry.item)
                    on = p;
                else if (off.x < 0.0f && (hit == nullptr || !game->IsListedItem(hit, false)))
                    off = p;
            }
        }
        if (off.x < 0.0f || on.x < 0.0f)
            continue;
        SCOPED_TRACE(item.GetName());
        const int before = game->penalty.count;
        Click(off);
        EXPECT_FALSE(entry.found) << "the box's transparent part";
        EXPECT_EQ(game->penalty.count, before + 1) << "is a miss";
        Click(on);
        EXPECT_TRUE(entry.found);
        EXPECT_EQ(game->penalty.count, 0);
        if (++checked == 3)
            break;
    }
    EXPECT_EQ(checked, 3) << "objects with transparent corners";
}

// The pair game counts the same way: a half-made pair cannot be finished while the cursor is away.
TEST_F(MORVHOPlay, ThePairGameHasThePenaltyToo) {
    auto* game = OpenCounter<MORVMinigameHOPair>("ho002a");
    ASSERT_NE(game, nullptr) << "ho002a is the game's own kind";
    ASSERT_FALSE(game->pairs.empty());
    hom::HOMHOPair& pair = *game->pairs.front();
    ASSERT_TRUE(pair.IsComplete());
    hom::HOMItem* first = pair.first;
    hom::HOMItem* second = pair.second;
    auto found = [&](hom::HOMItem* item) {
        for (auto& entry : game->items)
            if (entry->item == item)
                return entry->found;
        return false;
    };
    Click(Middle(*first));
    ASSERT_EQ(game->currentPair, &pair);
    const math::Vec2 miss(0.5f, 0.45f);
    ASSERT_FALSE(game->IsListedItem(ItemAt(*game, miss), false)) << "the miss spot hits no object";
    for (int i = 1; i <= 5; ++i)
        Click(miss);
    ASSERT_TRUE(game->IsPenaltyActive());
    Click(Middle(*second));
    EXPECT_FALSE(found(second)) << "not found meanwhile";
    for (int i = 0; i < 6 * 60 && game->IsPenaltyActive(); ++i)
        harness->Frames(1);
    ASSERT_FALSE(game->IsPenaltyActive());
    if (game->currentPair == nullptr)
        Click(Middle(*first));
    Click(Middle(*second));
    EXPECT_TRUE(found(first));
    EXPECT_TRUE(found(second));
    EXPECT_EQ(game->penalty.count, 0);
}

// While a completed pair is still on its way out, the next clicks are the player's: a thing of another
// pair is selected at once and its partner finishes that pair; the things on their way out are not
// taken again.
TEST_F(MORVHOPlay, ClicksWhileAPairLeavesTheSceneAreNotLost) {
    auto* game = OpenCounter<MORVMinigameHOPair>("ho002a");
    ASSERT_NE(game, nullptr) << "ho002a is the game's own kind";
    ASSERT_GE(game->pairs.size(), 3u);
    hom::HOMItem* doneFirst = game->pairs[0]->first;
    hom::HOMItem* doneSecond = game->pairs[0]->second;
    const hom::HOMHOPair* next = game->pairs[1].get();
    hom::HOMItem* nextFirst = next->first;
    hom::HOMItem* nextSecond = next->second;
    const hom::HOMItemTransitionManager& transitions = hom::HOMItemTransitionManager::Instance();
    auto leaving = [&] {
        return transitions.HasTransitionFor(doneFirst, nullptr) &&
               transitions.HasTransitionFor(doneSecond, nullptr);
    };
    Click(Middle(*doneFirst));
    Click(Middle(*doneSecond), 0, 1);
    ASSERT_EQ(game->pairs.size(), 3u) << "the pair is found";
    ASSERT_TRUE(leaving());

    Click(Middle(*doneFirst), 0, 1);
    EXPECT_EQ(game->currentPair, nullptr) << "a thing on its way out is not selected again";
    Click(Middle(*nextFirst), 0, 1);
    EXPECT_EQ(game->currentPair, next);
    EXPECT_TRUE(nextFirst->IsSelected());
    Click(Middle(*nextSecond), 0, 1);
    ASSERT_TRUE(leaving()) << "every click fell within the first pair's way out";
    EXPECT_EQ(game->pairs.size(), 2u) << "the second pair is found too";
    EXPECT_EQ(game->currentPair, nullptr);
}

// "ho_collection" is the framework's plain game: misses never take the cursor away.
TEST_F(MORVHOPlay, TheCollectionKindHasNoPenalty) {
    ASSERT_NE(EnterRoom("rm002"), nullptr);
    SettleRoom();
    auto* record = const_cast<MinigameInfo*>(MinigameData::Instance().Find("ho001a"));
    ASSERT_NE(record, nullptr);
    record->Type = "ho_collection";
    overlay = OpenMinigame("ho001a");
    auto* game = Game<MORVMinigameHOCollection>(overlay);
    ASSERT_NE(game, nullptr);
    const math::Vec2 cursor = SystemCursor();
    for (int miss = 1; miss <= 8; ++miss)
        Click(kBetweenObjects);
    harness->Frames(60);
    EXPECT_NEAR(SystemCursor().x, cursor.x, 1e-6f) << "the cursor is left alone";
    EXPECT_NEAR(SystemCursor().y, cursor.y, 1e-6f);
    hom::HOMHOItemEntry* entry = Unfound(*game);
    ASSERT_NE(entry, nullptr);
    ClickFind(*entry);
    EXPECT_TRUE(entry->found);
}

// The fail particles' file is read once a process: each scene's penalty takes a copy of the system the
// particle store loaded, with every group of it, and gives it back when the scene goes.
TEST_F(MORVHOPlay, EachScenesPenaltyTakesTheFailParticlesReadOnce) {
    ASSERT_NE(EnterRoom("rm002"), nullptr);
    const std::string file = "effects/ufx_fail_001.p2d";
    part2d::ParticleSystem read;
    ASSERT_TRUE(read.Load(file));
    ASSERT_GT(read.GetGroupCount(), 0);
    MORVMisclickPenalty first;
    MORVMisclickPenalty second;
    first.LoadParticles();
    second.LoadParticles();
    const part2d::Part2DCache::PART_CACHE* stored = part2d::Part2DCache::Instance().FindEntry(file);
    ASSERT_NE(stored, nullptr) << "the file was read into the store";
    ASSERT_TRUE(stored->valid);
    for (const MORVMisclickPenalty* penalty : {&first, &second}) {
        ASSERT_NE(penalty->particles, nullptr);
        EXPECT_NE(penalty->particles.get(), &stored->templateSystem);
        ASSERT_EQ(penalty->particles->GetGroupCount(), read.GetGroupCount());
        for (int i = 0; i < read.GetGroupCount(); ++i) {
            EXPECT_EQ(penalty->particles->GetGroup(i)->GetImage(), read.GetGroup(i)->GetImage());
            EXPECT_EQ(penalty->particles->GetGroup(i)->maxC, read.GetGroup(i)->maxC);
        }
    }
    EXPECT_NE(first.particles.get(), second.particles.get()) << "each scene has its own";
    const size_t spare = stored->freeList.size();
    first.particles.reset();
    EXPECT_EQ(stored->freeList.size(), spare + 1) << "a scene that goes gives its copy back";
}

// The reverse game, run by the holder in the platform itself: the places are two of the platform's gears,
// hidden first, and the backdrop under them takes no clicks, as in a close-up made for the game.
class MORVReverseHOPlay : public MORVHOPlay {
protected:
    static constexpr const char* kGame = "reverse_test";

    void SetUp() override {
        MORVHOPlay::SetUp();
        room = EnterRoomAsPlayer("rm001");
        ASSERT_NE(room, nullptr);
        SettleRoom();
        player = hom::HOMInventory::Instance();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->AddItem("fuse", true, 1));
        // Moved into the middle of the view, where the pointer neither scrolls the platform nor meets the
        // bars.
        for (const char* name : {"rm001_gear_a", "rm001_gear_b"}) {
            hom::HOMItem* place = room->items.FindByName(name);
            ASSERT_NE(place, nullptr);
            place->SetPos(room->offset + math::Vec2(0.3f + 0.3f * float(places.size()), 0.45f), true);
            // The platform's gears are hinted nowhere in the story; as this game's places they are.
            place->hint = true;
            places.push_back(place);
        }
        // Any other hidden thing to take (the lens that the cat's cut-scene drops) would be a place too:
        // it leaves the platform.
        std::vector<hom::HOMItem*> others;
        for (hom::HOMItem* item : room->items)
            if (item->data && item->data->IsInventory && !item->IsVisible() &&
                std::find(places.begin(), places.end(), item) == places.end())
                others.push_back(item);
        for (hom::HOMItem* item : others)
            room->items.Remove(item, true);
        harness->Frames(1);
        for (hom::HOMItem* place : places) {
            spots.push_back(OnShape(*place));
            ASSERT_EQ(ItemAt(spots.back()), place);
            place->SetVisible(false);
        }
        for (const math::Vec2& spot : spots)
            while (hom::HOMItem* under = ItemAt(spot))
                under->SetActive(false);
        auto record = std::make_unique<MinigameInfo>();
        record->Name = kGame;
        record->Type = "reverse_ho";
        ASSERT_TRUE(MinigameData::Instance().records.Add(kGame, record));
    }

    hom::HOMItem* ItemAt(const math::Vec2& point) const {
        hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
        return drag != nullptr ? drag->FindTarget(point, room, true) : nullptr;
    }
    // A point where the shown item takes the click.
    math::Vec2 OnShape(const hom::HOMItem& item) const {
        const math::Vec2 corner = item.position - room->offset;
        for (int y = 8; y >= 1; --y)
            for (int x = 8; x >= 1; --x) {
                const math::Vec2 p = corner + math::Vec2(item.size.x * x / 16.0f, item.size.y * y / 16.0f);
                if (ItemAt(p) == &item)
                    return p;
            }
        return Middle(item);
    }
    MORVMinigameReverseHO* Open() {
        overlay = OpenMinigame(kGame, 30);
        return Game<MORVMinigameReverseHO>(overlay);
    }

    hom::HOMRoom* room = nullptr;
    hom::HOMInventory* player = nullptr;
    std::vector<hom::HOMItem*> places;
    std::vector<math::Vec2> spots;
};

// Every way out gives the player's own inventory back, and once only; what was placed stays placed.
TEST_F(MORVReverseHOPlay, ThePlayersInventoryComesBackOnEveryWayOut) {
    enum Way { kLeaveAtOnce, kLeaveCarrying, kLeaveAfterAWrongDrop, kPlaceAll };
    struct Case {
        Way way;
        const char* name;
        int placed; // how many places show their item afterwards
    };
    const Case cases[] = {{kLeaveAtOnce, "left at once", 0},
                          {kLeaveCarrying, "left with an item on the cursor", 0},
                          {kLeaveAfterAWrongDrop, "left after a wrong drop", 0},
                          {kPlaceAll, "all placed", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (hom::HOMItem* place : places) {
            place->SetVisible(false);
            place->SetActive(true);
        }
        MORVMinigameReverseHO* game = Open();
        ASSERT_NE(game, nullptr);
        hom::HOMInventory* own = hom::HOMInventory::Instance();
        ASSERT_EQ(own, game->GetOwnInventory()) << "the game's own inventory is swapped in";
        ASSERT_NE(own, player);
        EXPECT_EQ(Count(own, "fuse"), 0);
        EXPECT_EQ(Count(own, "rm001_gear_a"), 1);
        EXPECT_EQ(Count(own, "rm001_gear_b"), 1);
        EXPECT_EQ(Count(own, "rm001_gear_c"), 0) << "a visible item is no place";

        switch (c.way) {
        case kLeaveAtOnce:
            break;
        case kLeaveCarrying:
            ASSERT_TRUE(hom::HOMDragItem::Instance()->Pick(ItemData::Instance().Find("rm001_gear_a")));
            break;
        case kLeaveAfterAWrongDrop:
            // On the other gear's place: the wrong place.
            Drop("rm001_gear_a", spots[1]);
            EXPECT_EQ(Tooltip(), "HO_error_txt");
            EXPECT_FALSE(places[0]->IsVisible());
            EXPECT_FALSE(places[1]->IsVisible());
            EXPECT_EQ(Count(own, "rm001_gear_a"), 1) << "it flew back";
            break;
        case kPlaceAll:
            for (size_t i = 0; i < places.size(); ++i)
                Drop(places[i]->GetName(), spots[i]);
            harness->Frames(2);
            EXPECT_TRUE(game->completed);
            EXPECT_EQ(hom::HOMInventory::Instance(), player) << "back as soon as all are placed";
            break;
        }
        if (c.way != kPlaceAll)
            game->exitRequested = true;
        ASSERT_TRUE(WaitClosed(kGame));
        EXPECT_EQ(hom::HOMInventory::Instance(), player);
        EXPECT_EQ(Count(player, "fuse"), 1);
        EXPECT_EQ(Count(player, "rm001_gear_a"), 0) << "the game's items stay the game's";
        EXPECT_EQ(hom::HOMDragItem::Instance()->GetCarried(), nullptr);
        int placed = 0;
        for (hom::HOMItem* place : places)
            placed += place->IsVisible() ? 1 : 0;
        EXPECT_EQ(placed, c.placed);
    }
}

// A save while the game runs (the window closed mid-game saves at once) writes the player's own
// inventory, not the game's lent one; the game plays on with its own.
TEST_F(MORVReverseHOPlay, ASaveDuringTheGameKeepsThePlayersInventory) {
    MORVMinigameReverseHO* game = Open();
    ASSERT_NE(game, nullptr);
    Drop("rm001_gear_a", spots[0]);
    ASSERT_TRUE(places[0]->IsVisible());
    util::MemoryFile file;
    file.Open("memory", 0);
    ASSERT_TRUE(HOMProfileData::Instance().Write(file));
    const std::vector<uint8_t> bytes(file.GetBuffer(), file.GetBuffer() + file.GetSize());
    vfs::FileData reader;
    reader.Assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    HOMProfileData saved;
    ASSERT_TRUE(saved.Read(reader));
    const int index = HOMProfileData::Instance().IndexOf(HOMProfileData::Instance().GetCurrent());
    ASSERT_GE(index, 0);
    hom::HOMProfile* profile = saved.GetProfile(index);
    ASSERT_TRUE(profile != nullptr && profile->currentSubGame != nullptr);
    hom::HOMInventory* written = profile->currentSubGame->inventory.get();
    EXPECT_EQ(Count(written, "fuse"), 1);
    EXPECT_EQ(Count(written, "rm001_gear_b"), 0) << "the game's items are not the player's";
    EXPECT_EQ(written->GetEntryCount(), player->GetEntryCount());

    EXPECT_EQ(hom::HOMInventory::Instance(), game->GetOwnInventory()) << "the game plays on with its own";
    Drop("rm001_gear_b", spots[1]);
    EXPECT_TRUE(game->completed);
    EXPECT_EQ(hom::HOMInventory::Instance(), player);
    EXPECT_EQ(Count(player, "fuse"), 1);
}

// The tea room's dresser as the story has it: opened from the dresser, the player's inventory swapped for
// the five tea things and the leave button shown; a thing dropped on another's outline is refused and
// flies back, each on its own outline stands there; with all back the player's inventory returns, Pip's
// biscuit tin shows, and the game closes by itself after its win effect, with a journal page and nothing
// new in the inventory.
TEST_F(MORVHOPlay, TheDressersTeaThingsAreDroppedOnTheirOutlines) {
    hom::HOMRoom* teaRoom = EnterRoomAsPlayer("rm004");
    ASSERT_NE(teaRoom, nullptr);
    SettleRoom();
    hom::HOMInventory* player = hom::HOMInventory::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->AddItem("umbrella", true, 1));
    auto* game = ClickDresser(*teaRoom);
    ASSERT_NE(game, nullptr) << "the dresser opens its game";
    hom::HOMRoom* shelves = game->room;
    ASSERT_NE(shelves, nullptr);

    const char* things[] = {"ho003a_cup", "ho003a_saucer", "ho003a_milkjug", "ho003a_sugarbowl",
                            "ho003a_caddy"};
    hom::HOMInventory* own = hom::HOMInventory::Instance();
    ASSERT_EQ(own, game->GetOwnInventory());
    EXPECT_EQ(Count(own, "umbrella"), 0);
    for (const char* thing : things)
        EXPECT_EQ(Count(own, thing), 1) << thing;
    ASSERT_NE(game->leaveButton, nullptr);
    EXPECT_TRUE(game->leaveButton->IsVisibleInTree());
    // The tin is only a picture: nothing to place, nothing to wait for.
    EXPECT_EQ(game->rewardItem, nullptr);
    hom::HOMItem* tin = shelves->items.FindByName("rm004_biscuit_tin");
    ASSERT_NE(tin, nullptr);
    EXPECT_FALSE(tin->IsVisible());
    EXPECT_EQ(Count(own, "rm004_biscuit_tin"), 0);
    // The backdrop takes no clicks: a drop there is a drop on nothing.
    EXPECT_EQ(ItemAt(*game, Middle(*shelves->items.FindByName("ho003a_dresser"))), nullptr);

    auto outline = [&](const char* name) { return Middle(*shelves->items.FindByName(name)); };
    // The cup on the saucer's outline: refused, back in the bar.
    Drop("ho003a_cup", outline("ho003a_saucer"));
    EXPECT_EQ(Tooltip(), "HO_error_txt");
    EXPECT_FALSE(shelves->items.FindByName("ho003a_cup")->IsVisible());
    EXPECT_FALSE(shelves->items.FindByName("ho003a_saucer")->IsVisible());
    EXPECT_EQ(Count(own, "ho003a_cup"), 1);

    for (const char* thing : things) {
        SCOPED_TRACE(thing);
        EXPECT_FALSE(game->completed);
        Drop(thing, outline(thing));
        hom::HOMItem* placed = shelves->items.FindByName(thing);
        EXPECT_TRUE(placed->IsVisible());
        EXPECT_FALSE(placed->IsActive()) << "placed for good";
        EXPECT_EQ(Count(own, thing), 0);
    }
    harness->Frames(2);
    EXPECT_TRUE(game->completed);
    EXPECT_EQ(hom::HOMInventory::Instance(), player);
    EXPECT_TRUE(tin->IsVisible());
    ASSERT_TRUE(IsOpen("ho003a")) << "the win effect plays first";
    ASSERT_TRUE(WaitClosed("ho003a")) << "then the dresser closes by itself";
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("ho003a_done"));
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    ASSERT_NE(journal, nullptr);
    EXPECT_NE(journal->FindEntry("jn003", nullptr), nullptr) << "a journal page";
    EXPECT_EQ(hom::HOMInventory::Instance(), player);
    EXPECT_EQ(Count(player, "umbrella"), 1);
    EXPECT_EQ(Count(player, "rm004_biscuit_tin"), 0) << "the tin gives nothing";
    for (const char* thing : things)
        EXPECT_EQ(Count(player, thing), 0) << thing;
    ui::UIWidget* screen = ui::UIManager::Instance().FindPanel("game_screen");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->FindChild("minigame_leave"), nullptr);
    EXPECT_FALSE(screen->FindChild("minigame_leave")->visible);
}

// As the dresser's line says: each tea thing pressed in the bar, anywhere on its slot's picture, carried
// over its outline (slowly or in one move) and let go there stands on it; carried to another's outline it
// goes back to the bar. A click on the thing and a click on its outline still place it too.
TEST_F(MORVHOPlay, TeaThingsDraggedFromTheBarStandOnTheirOutlines) {
    hom::HOMRoom* teaRoom = EnterRoomAsPlayer("rm004");
    ASSERT_NE(teaRoom, nullptr);
    SettleRoom();
    auto* game = ClickDresser(*teaRoom);
    ASSERT_NE(game, nullptr);
    hom::HOMRoom* shelves = game->room;
    hom::HOMInventory* own = hom::HOMInventory::Instance();
    ASSERT_EQ(own, game->GetOwnInventory());
    auto outline = [&](const std::string& name) { return Middle(*shelves->items.FindByName(name)); };
    // The slot showing the thing: a point of its picture at the fractions given of its box.
    auto inSlot = [&](const std::string& name, const math::Vec2& at, math::Vec2& out) {
        for (int i = 0; i < own->GetSlotCount(); ++i) {
            hom::HOMInventorySlot* slot = own->GetSlot(i);
            math::Vec2 corner, size;
            if (slot && slot->entry && slot->entry->item && slot->entry->item->Name == name &&
                slot->GetPosition(corner, false, &size)) {
                out = corner + math::Vec2(size.x * at.x, size.y * at.y);
                return true;
            }
        }
        return false;
    };
    auto drag = [&](const math::Vec2& from, const math::Vec2& to, int steps) {
        harness->MoveMouse(from.x, from.y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(2);
        for (int step = 1; step <= steps; ++step) {
            const math::Vec2 p = from + (to - from) * (float(step) / float(steps));
            harness->MoveMouse(p.x, p.y);
            harness->Frames(2);
        }
        harness->Button(0, false);
        harness->Frames(3);
    };
    math::Vec2 from;
    ASSERT_TRUE(inSlot("ho003a_cup", math::Vec2(0.5f, 0.5f), from));
    drag(from, outline("ho003a_saucer"), 6);
    EXPECT_FALSE(shelves->items.FindByName("ho003a_cup")->IsVisible());
    EXPECT_EQ(Count(own, "ho003a_cup"), 1) << "back in the bar";
    EXPECT_EQ(hom::HOMDragItem::Instance()->GetCarried(), nullptr);
    harness->Frames(40);

    // The middle and near each corner of the slot; slow drags and drags in one move.
    const math::Vec2 points[] = {{0.5f, 0.5f}, {0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}};
    const char* things[] = {"ho003a_cup", "ho003a_saucer", "ho003a_milkjug", "ho003a_sugarbowl"};
    for (size_t i = 0; i < std::size(things); ++i) {
        SCOPED_TRACE(things[i]);
        ASSERT_TRUE(inSlot(things[i], points[i], from));
        drag(from, outline(things[i]), i % 2 == 0 ? 6 : 1);
        hom::HOMItem* placed = shelves->items.FindByName(things[i]);
        EXPECT_TRUE(placed->IsVisible());
        EXPECT_FALSE(placed->IsActive());
        EXPECT_EQ(Count(own, things[i]), 0);
        harness->Frames(40);
    }
    // The click on the thing, then the click on its outline.
    ASSERT_TRUE(inSlot("ho003a_caddy", points[4], from));
    Click(from, 0, 3);
    EXPECT_NE(hom::HOMDragItem::Instance()->GetCarried(), nullptr);
    Click(outline("ho003a_caddy"), 0, 3);
    EXPECT_TRUE(shelves->items.FindByName("ho003a_caddy")->IsVisible());
    harness->Frames(2);
    EXPECT_TRUE(game->completed);
}

// The widgets of those names shown on the screen, in every panel (a bar slid away is off it).
std::vector<std::string> ShownWidgets(std::initializer_list<const char*> names) {
    std::vector<std::string> found;
    std::vector<ui::UIWidget*> open;
    for (const auto& panel : ui::UIManager::Instance().GetPanels())
        open.push_back(panel.get());
    while (!open.empty()) {
        ui::UIWidget* widget = open.back();
        open.pop_back();
        if (!widget->IsVisibleInTree())
            continue;
        const math::Vec2 at = widget->GetPos(), end = widget->GetPos() + widget->GetSize();
        const bool onScreen = at.x < 1.0f && at.y < 1.0f && end.x > 0.0f && end.y > 0.0f;
        for (const char* name : names)
            if (onScreen && widget->name == name)
                found.push_back(widget->name);
        for (int i = 0; i < widget->GetChildCount(); ++i)
            open.push_back(widget->GetChild(i));
    }
    return found;
}

// The dresser's skip button sits in the corner right of the bar, while the inventory bar it is played from
// stays in place: it puts every tea thing back, the tin shows, and the game ends by itself. The game
// screen's leave button beside the bar is its one way out.
TEST_F(MORVHOPlay, TheDressersSkipButtonPutsEveryThingBackWithTheInventoryBarInPlace) {
    hom::HOMRoom* teaRoom = EnterRoomAsPlayer("rm004");
    ASSERT_NE(teaRoom, nullptr);
    SettleRoom();
    auto* game = ClickDresser(*teaRoom);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(MORVGameUI::Instance().GetSlide(MORVGameUI::kBottom).state, MORVPanelSlide::kShown);
    EXPECT_NE(MORVGameUI::Instance().GetSlide(MORVGameUI::kMinigame).state, MORVPanelSlide::kShown);
    // Its skip button stands right of the bar, clear of the bar and of the game screen's own buttons.
    ui::UIWidget* strip = ui::UIManager::Instance().FindPanel("corner_panel");
    ASSERT_NE(strip, nullptr);
    ui::UIWidget* skip = strip->FindChild("minigame_skip");
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(skip->IsVisibleInTree());
    // The way out of each kind of close-up: the generic panels' back button and the two leave buttons.
    EXPECT_EQ(ShownWidgets({"minigame_close", "ho_leave", "minigame_leave"}),
              std::vector<std::string>{"minigame_leave"});
    const math::Vec2 from = skip->GetPos(), to = skip->GetPos() + skip->GetSize();
    for (int bar : {MORVGameUI::kBottom, MORVGameUI::kLeftBar, MORVGameUI::kRightBar}) {
        const ui::UIWidget* panel = MORVGameUI::Instance().GetSlide(bar).widget;
        ASSERT_NE(panel, nullptr);
        const math::Vec2 at = panel->GetPos(), end = panel->GetPos() + panel->GetSize();
        EXPECT_FALSE(from.x < end.x && at.x < to.x && from.y < end.y && at.y < to.y)
            << "the skip button overlaps " << panel->name;
    }

    Click(Centre(skip), 0, 4);
    harness->Frames(2);
    EXPECT_TRUE(game->completed);
    for (const char* thing :
         {"ho003a_cup", "ho003a_saucer", "ho003a_milkjug", "ho003a_sugarbowl", "ho003a_caddy"})
        EXPECT_TRUE(game->room->items.FindByName(thing)->IsVisible()) << thing;
    EXPECT_TRUE(game->room->items.FindByName("rm004_biscuit_tin")->IsVisible());
    ASSERT_TRUE(WaitClosed("ho003a"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("ho003a_done"));
    EXPECT_FALSE(strip->IsVisibleInTree());
}

// Once the dresser has given the player's inventory back, the bar still answers clicks at its arrows'
// drawn places: with more things than slots, the bar scrolls back to the oil can and the wick, away from
// them and back (the wick in hand meanwhile), and the wick clicked onto the oil can makes the oiled wick.
TEST_F(MORVHOPlay, AfterTheDresserTheBarsArrowsScrollToAThingThatIsThenUsed) {
    hom::HOMRoom* teaRoom = EnterRoomAsPlayer("rm004");
    ASSERT_NE(teaRoom, nullptr);
    SettleRoom();
    const char* const things[] = {"oilcan", "wick", "umbrella", "codecard", "rm003_key",
                                  "token",  "form", "brasskey", "fuse"};
    for (const char* thing : things)
        Give(thing);
    auto* game = ClickDresser(*teaRoom);
    ASSERT_NE(game, nullptr);
    ui::UIWidget* strip = ui::UIManager::Instance().FindPanel("corner_panel");
    ASSERT_NE(strip, nullptr);
    Click(Centre(strip->FindChild("minigame_skip")), 0, 4);
    ASSERT_TRUE(WaitClosed("ho003a"));
    const MORVPanelSlide& bar = MORVGameUI::Instance().GetSlide(MORVGameUI::kBottom);
    for (int i = 0; i < 120 && bar.state != MORVPanelSlide::kShown; ++i)
        harness->Frames(1);
    ASSERT_EQ(bar.state, MORVPanelSlide::kShown);

    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->GetVisibleCount(), int(std::size(things)));
    ASSERT_EQ(inventory->GetFirstVisible(), 2) << "the last seven show";
    ui::UIWidget* left = inventory->GetLeftArrow();
    ui::UIWidget* right = inventory->GetRightArrow();
    ASSERT_TRUE(left != nullptr && right != nullptr);
    hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
    // Each click at the shown arrow's drawn place moves the bar one slot.
    auto scroll = [&](ui::UIWidget* arrow, const std::vector<int>& firsts) {
        for (int first : firsts) {
            ASSERT_TRUE(arrow->IsVisibleInTree()) << arrow->name;
            Click(Centre(arrow), 0, 3);
            ASSERT_EQ(inventory->GetFirstVisible(), first) << arrow->name;
        }
    };
    EXPECT_EQ(SlotOf("oilcan"), nullptr);
    scroll(left, {1, 0});
    EXPECT_FALSE(left->IsVisibleInTree());
    ASSERT_NE(SlotOf("wick"), nullptr);
    Click(Centre(SlotOf("wick")), 0, 3);
    ASSERT_EQ(drag->GetCarried(), ItemData::Instance().Find("wick"));
    scroll(right, {1, 2});
    EXPECT_EQ(SlotOf("oilcan"), nullptr);
    EXPECT_FALSE(right->IsVisibleInTree());
    scroll(left, {1, 0});
    EXPECT_EQ(drag->GetCarried(), ItemData::Instance().Find("wick")) << "still in hand";
    ASSERT_NE(SlotOf("oilcan"), nullptr);
    Click(Centre(SlotOf("oilcan")), 0, 3);
    EXPECT_EQ(drag->GetCarried(), nullptr);
    EXPECT_EQ(Count(inventory, "oiled_wick"), 1);
    EXPECT_EQ(Count(inventory, "wick"), 0);
    EXPECT_EQ(Count(inventory, "oilcan"), 0);
}

// Hints go to the empty places; the last one hinted waits at the back, so two empty places take turns,
// and with every place filled there is nothing to hint.
TEST_F(MORVReverseHOPlay, HintsTakeTurnsBetweenTheEmptyPlaces) {
    MORVMinigameReverseHO* game = Open();
    ASSERT_NE(game, nullptr);
    std::vector<std::string> hinted;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(game->Hint(0), 2);
        hinted.push_back(game->lastHinted[kGame]);
    }
    for (size_t i = 1; i < hinted.size(); ++i)
        EXPECT_NE(hinted[i], hinted[i - 1]) << "hint " << i;
    Drop("rm001_gear_a", spots[0]);
    ASSERT_TRUE(places[0]->IsVisible());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(game->Hint(0), 2);
        EXPECT_EQ(game->lastHinted[kGame], "rm001_gear_b") << "the one place still empty";
    }
    Drop("rm001_gear_b", spots[1]);
    ASSERT_TRUE(IsOpen(kGame)) << "still in its ending";
    EXPECT_EQ(game->Hint(0), 0);
}

} // namespace
