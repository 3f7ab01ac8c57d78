// The gesture walk: every puzzle the content defines is opened, its banner line read in English and in
// French, and each gesture the line names (a drag, a click, a turn) is done on every thing the player may
// move or click, pressed at its middle and near its edges and corners inside its drawn pixels. A press that
// leaves everything as it was is a fault: the line asks for a gesture the puzzle does not take there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/mouse.h"
#include "foundation/string_util.h"
#include "game/morv_game_ui.h"
#include "graphics/image.h"
#include "graphics/surface.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_draw.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_jigsaw.h"
#include "hom/minigame/hom_minigame_puzzle.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_tangram.h"
#include "hom/minigame/hom_tangram.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"
#include "ui/ui_sprite.h"

namespace {

// ---- the content: the puzzles and their lines

struct PuzzleRecord {
    std::string name;
    std::string type;
};

// Every record of the mini-games table, read from its source as the content build copies it.
std::vector<PuzzleRecord> ContentPuzzles() {
    std::vector<PuzzleRecord> puzzles;
    std::ifstream file(std::string(ENGINE_SOURCE_DIR) + "/content/infos/minigames.lua");
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    static const std::regex record(R"re(\{\s*Name\s*=\s*"([^"]+)"\s*,\s*Type\s*=\s*"([^"]+)")re");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), record); it != std::sregex_iterator(); ++it)
        puzzles.push_back({(*it)[1].str(), (*it)[2].str()});
    return puzzles;
}

// The test's name says which puzzle failed.
void PrintTo(const PuzzleRecord& puzzle, std::ostream* out) {
    *out << puzzle.name << " (" << puzzle.type << ")";
}

// A language's string table: KEY = text.
std::map<std::string, std::string> StringTable(const std::string& language) {
    std::map<std::string, std::string> table;
    std::ifstream file(std::string(ENGINE_SOURCE_DIR) + "/content/localization/" + language + ".txt");
    std::string line;
    while (std::getline(file, line)) {
        const size_t eq = line.find(" = ");
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        table[line.substr(0, eq)] = line.substr(eq + 3);
    }
    return table;
}

// A turn is a click that turns something.
enum Gesture { kClick = 1, kDrag = 2, kTurn = 4 };

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The gestures a line asks for, from its words. A turn asked for without a drag in the same sentence is
// a click that turns the thing; "in turn" and "turns" only say how things go, and a card turned up or over
// is clicked.
int GesturesOf(const std::string& line) {
    static const std::regex drag(
        R"(\bdrag|\bslide\b|hold the button down|faites glisser|\bglissez|maintenez le)");
    static const std::regex click(R"(\bclick|\bpress\b|\bcliquez|\bclic\b|\bappuyez)");
    static const std::regex turn(R"(\bturn\b|\btournez\b|faites tourner)");
    static const std::regex notTurn(R"(\bin turn\b|\bturn (up|over)\b)");
    // A clause that says what does not work names no gesture.
    static const std::regex negated(R"(\bnot\b|\bne\b.*\bpas\b|\bn'.*\bpas\b)");
    int gestures = 0;
    std::string sentences = Lower(line);
    std::stringstream split(sentences);
    std::string sentence;
    while (std::getline(split, sentence, '.')) {
        // Sentences split further at the line's own stops.
        for (char& c : sentence)
            if (c == ';' || c == ':' || c == ',')
                c = '|';
        std::stringstream parts(sentence);
        std::string part;
        while (std::getline(parts, part, '|')) {
            part = std::regex_replace(part, notTurn, " ");
            if (std::regex_search(part, negated))
                continue;
            const bool drags = std::regex_search(part, drag);
            if (drags)
                gestures |= kDrag;
            if (std::regex_search(part, click))
                gestures |= kClick;
            if (!drags && std::regex_search(part, turn))
                gestures |= kTurn;
        }
    }
    return gestures;
}

std::string GestureName(int g) {
    return g == kDrag ? "drag" : g == kTurn ? "click that turns it" : "click";
}

// ---- the walk

using hom::HOMItem;
using hom::HOMMinigameBase;

// A thing on screen the player may move or click.
struct Piece {
    std::string name;
    // Points on it (screen fractions) to press at: its middle first, then near its edges and corners.
    std::vector<math::Vec2> points;
};

class GestureWalk : public gallery_play::ParcelPlay, public ::testing::WithParamInterface<PuzzleRecord> {
protected:
    // The puzzle's game while its overlay is open; null once it has gone.
    HOMMinigameBase* Current() {
        auto* overlay = dynamic_cast<hom::HOMMinigameOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay(GetParam().name, -1, nullptr));
        return Game<HOMMinigameBase>(overlay);
    }
    // Opened over the room as the story opens it, its opening run and its messages answered.
    HOMMinigameBase* Open() {
        if (Current() == nullptr && OpenMinigame(GetParam().name, 60) == nullptr)
            return nullptr;
        ++opens;
        Settle();
        return Current();
    }
    void Settle() {
        for (int i = 0; i < 600; ++i) {
            HOMMinigameBase* game = Current();
            if (game == nullptr)
                return;
            if (AnswerPrompt())
                continue;
            if (!game->IsBusy() && !PromptShown() && !game->IsEnding())
                return;
            harness->Frames(1);
        }
    }
    // The puzzle open and ready for a gesture: opened again when it closed itself (won) or is ending.
    HOMMinigameBase* Ready() {
        Settle();
        HOMMinigameBase* game = Current();
        if (game != nullptr && !game->done && !game->IsEnding())
            return game;
        for (int i = 0; i < 600 && Current() != nullptr; ++i) {
            AnswerPrompt();
            harness->Frames(1);
        }
        if (Current() != nullptr || opens >= kMaxOpens)
            return nullptr;
        return Fresh();
    }

    // The puzzle closed and opened afresh, as it was dealt.
    HOMMinigameBase* Fresh() {
        if (opens >= kMaxOpens)
            return nullptr;
        auto* overlay = dynamic_cast<hom::HOMMinigameOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay(GetParam().name, -1, nullptr));
        if (overlay != nullptr)
            overlay->Close(std::string());
        // Gone once the running games no longer hold it (its overlay goes some frames after it closed).
        const MinigameInfo* record = MinigameData::Instance().Find(GetParam().name);
        for (int i = 0;
             i < 300 && (Current() != nullptr || hom::HOMMinigameRegistry::Instance().IsOpen(record)); ++i) {
            AnswerPrompt();
            harness->Frames(1);
        }
        return Current() == nullptr ? Open() : nullptr;
    }

    // ---- the pieces

    bool IsDrawing() const {
        const std::string& type = GetParam().type;
        return type == "morv_traceline" || type == "morv_inkblot";
    }
    static puzzle::PuzzleSystem* SystemOf(HOMMinigameBase* game) {
        auto* physics = dynamic_cast<hom::HOMMinigamePuzzleBase*>(game);
        return physics && !physics->GetPuzzleItems().empty()
                   ? hom::HOMMinigamePuzzleBase::SystemOf(physics->GetPuzzleItems().front())
                   : nullptr;
    }

    // The room items the puzzle's item list names (groups expanded), shown and taking clicks; not the way
    // out.
    std::vector<HOMItem*> ListedItems(HOMMinigameBase* game) {
        std::vector<HOMItem*> items;
        if (game->itemList == nullptr || game->room == nullptr)
            return items;
        const std::string exit = game->record ? game->record->ExitItem : std::string();
        HOMMinigameBase::ForEachListItem(
            game, game->itemList,
            [&](const std::string& name, const ItemListRow&) {
                HOMItem* item = game->room->items.FindByName(name);
                if (item != nullptr && item->name != exit && item->IsVisible() && item->IsActive() &&
                    std::find(items.begin(), items.end(), item) == items.end())
                    items.push_back(item);
            },
            HOMMinigameBase::kListGroups | HOMMinigameBase::kListExpandGroups);
        // An entry with variations names its items by number, as the room numbers them.
        for (HOMItem* item : game->room->items)
            for (const auto& row : game->itemList->Entries)
                if (row && !row->Item.empty() && item->name.size() > row->Item.size() &&
                    item->name.compare(0, row->Item.size(), row->Item) == 0 && item->name != exit &&
                    item->IsVisible() && item->IsActive() &&
                    std::find(items.begin(), items.end(), item) == items.end())
                    items.push_back(item);
        return items;
    }

    // Points of the item inside its drawn pixels, solid three pixels round, that no other piece covers: the
    // middle, then the outermost such point towards each edge and each corner.
    std::vector<math::Vec2> ItemPoints(HOMItem* item, const std::vector<HOMItem*>& others) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        auto* sprite = dynamic_cast<hom::HOMSpriteItem*>(item);
        Image* image = sprite ? sprite->GetSprite().GetImage() : nullptr;
        Surface* surface = image ? image->GetSurface() : nullptr;
        if (surface != nullptr && std::fabs(item->rotation) < 0.01f) {
            pixels = surface->CopyPixels();
            w = surface->GetWidth();
            h = surface->GetHeight();
        }
        auto solid = [&](float fx, float fy) {
            if (pixels.empty())
                return true;
            const int x = int(fx * float(w)), y = int(fy * float(h));
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= w || py >= h || (pixels[size_t(py * w + px)] >> 24) < 128)
                        return false;
                }
            return true;
        };
        const math::Vec2 offset = item->room ? item->room->offset : math::Vec2(0.0f, 0.0f);
        const math::Vec2 corner = item->position - offset;
        const math::Vec2 centre = corner + item->size * 0.5f;
        const float turn = item->rotation * 3.14159265f / 180.0f;
        auto at = [&](float fx, float fy) {
            // The box's point, turned with the item about its middle (in pixels, so that it stays square).
            const float dx = (fx - 0.5f) * item->size.x * 1024.0f, dy = (fy - 0.5f) * item->size.y * 768.0f;
            const float c = std::cos(turn), s = std::sin(turn);
            return centre + math::Vec2((dx * c - dy * s) / 1024.0f, (dx * s + dy * c) / 768.0f);
        };
        auto free = [&](const math::Vec2& p) {
            if (!Around(p, [&](const math::Vec2& q) { return item->HitTest(q); }))
                return false;
            for (HOMItem* other : others)
                if (other != item && item->room->items.FindAt(p, 0, -1) == other)
                    return false;
            return true;
        };
        std::vector<math::Vec2> points;
        // The middle first, then the edges and the corners.
        const int order[9][2] = {{0, 0},   {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                 {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& d : order) {
            const bool middle = d[0] == 0 && d[1] == 0;
            for (float in = middle ? 0.5f : 0.04f; in <= 0.5f; in += 0.02f) {
                const float fx = 0.5f + float(d[0]) * (0.5f - in), fy = 0.5f + float(d[1]) * (0.5f - in);
                const math::Vec2 p = at(fx, fy);
                if (!solid(fx, fy) || !free(p))
                    continue;
                points.push_back(p);
                break;
            }
        }
        return points;
    }

    // The test holds three pixels round the point too: the pointer lands on whole pixels.
    template <typename Test> static bool Around(const math::Vec2& p, Test test) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!test(p + math::Vec2(float(dx) * 3.0f / 1024.0f, float(dy) * 3.0f / 768.0f)))
                    return false;
        return true;
    }

    // The pieces of the physics puzzle, each a piece the puzzle system draws and moves.
    std::vector<Piece> PhysicsPieces(puzzle::PuzzleSystem& system) {
        std::vector<Piece> pieces;
        for (puzzle::PuzzleObject* object : system.objects) {
            if (object == nullptr || object->IsDead() || object->visual == nullptr || !object->IsPickable())
                continue;
            Piece piece{PieceName(*object), {}};
            const int order[9][2] = {{0, 0},   {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                     {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            for (const auto& d : order) {
                const bool middle = d[0] == 0 && d[1] == 0;
                for (float in = middle ? 0.5f : 0.04f; in <= 0.5f; in += 0.02f) {
                    const math::Vec2 p = object->Pos + math::Vec2(object->Size.x * float(d[0]) * (0.5f - in),
                                                                  object->Size.y * float(d[1]) * (0.5f - in));
                    const math::Vec2 screen = (p - system.renderOffset) * system.renderScale;
                    if (!Around(screen, [&](const math::Vec2& q) {
                            return system.ObjectAt(system.ToPuzzle(q), -1) == object;
                        }))
                        continue;
                    piece.points.push_back(screen);
                    break;
                }
            }
            pieces.push_back(piece);
        }
        return pieces;
    }

    // The things of a game played from the inventory bar: each slot's picture, at its middle and towards
    // its edges and corners.
    std::vector<Piece> BarPieces() {
        std::vector<Piece> pieces;
        hom::HOMInventory* bar = hom::HOMInventory::Instance();
        for (int i = 0; bar != nullptr && i < bar->GetSlotCount(); ++i) {
            hom::HOMInventorySlot* slot = bar->GetSlot(i);
            math::Vec2 corner, size;
            if (slot == nullptr || slot->entry == nullptr || slot->entry->item == nullptr ||
                !slot->GetPosition(corner, false, &size))
                continue;
            Piece piece{slot->entry->item->Name, {}};
            const float order[9][2] = {{0, 0},   {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                       {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            for (const auto& d : order)
                piece.points.push_back(
                    corner + math::Vec2(size.x * (0.5f + d[0] * 0.3f), size.y * (0.5f + d[1] * 0.3f)));
            pieces.push_back(piece);
        }
        return pieces;
    }

    std::vector<Piece> Pieces(HOMMinigameBase* game) {
        std::vector<Piece> pieces;
        if (GetParam().type == "reverse_ho")
            return BarPieces();
        if (puzzle::PuzzleSystem* system = SystemOf(game))
            return PhysicsPieces(*system);
        if (auto* drawing = dynamic_cast<hom::HOMMinigameDrawBase*>(game)) {
            // The pen goes down across the play area's middle.
            (void)drawing;
            const math::Vec2 middle = (game->playMin + game->playMax) * 0.5f;
            return {{"the drawing", {middle}}};
        }
        std::vector<HOMItem*> items;
        if (auto* tangram = dynamic_cast<hom::HOMMinigameTangram*>(game)) {
            // The tangram's pieces are its own items, not its list's.
            for (hom::HOMTangramPiece* piece : tangram->GetPieces())
                if (piece != nullptr && piece->IsVisible())
                    items.push_back(piece);
        } else if (auto* jigsaw = dynamic_cast<hom::HOMMinigameJigsaw*>(game)) {
            // The map's pieces still loose (the outlines of its rounds are listed too).
            for (const auto& piece : jigsaw->pieces)
                if (piece->item != nullptr && !piece->placed && piece->item->IsVisible())
                    items.push_back(piece->item);
        } else {
            items = ListedItems(game);
        }
        if (items.empty() && game->room != nullptr &&
            dynamic_cast<hom::HOMMinigameJigsaw*>(game) == nullptr) {
            // A game that keeps its pieces out of its list: the things of its room the items table knows.
            const std::string exit = game->record ? game->record->ExitItem : std::string();
            for (HOMItem* item : game->room->items)
                if (item->data != nullptr && item->name != exit && item->IsVisible() && item->IsActive() &&
                    item->size.x < 0.8f && item->size.y < 0.8f)
                    items.push_back(item);
        }
        for (HOMItem* item : items)
            pieces.push_back({item->name, ItemPoints(item, items)});
        return pieces;
    }

    // ---- what the screen holds

    using Snapshot = std::map<std::string, std::string>;

    static std::string Num(float v) {
        char text[32];
        std::snprintf(text, sizeof(text), "%.4f", double(v));
        return text;
    }
    // What a player could see change: every item of the puzzle's room, the pieces of a physics puzzle, the
    // strokes of a drawing, the banner and a message box.
    Snapshot Take(HOMMinigameBase* game) {
        Snapshot s;
        if (game == nullptr) {
            s["gone"] = "1";
            return s;
        }
        if (game->room != nullptr)
            for (HOMItem* item : game->room->items) {
                const std::string& n = item->name;
                s[n + "|at"] = Num(item->position.x) + "," + Num(item->position.y);
                s[n + "|turn"] = Num(item->rotation);
                s[n + "|shown"] = item->IsVisible() && item->alpha >= 0.01f ? "1" : "0";
                s[n + "|active"] = item->active ? "1" : "0";
                s[n + "|look"] = item->image + "/" + Num(item->scale) + "/" + Num(item->alpha) + "/" +
                                 Num(item->color.r) + Num(item->color.g) + Num(item->color.b) +
                                 (item->selected ? "/selected" : "") + "/" + std::to_string(item->depth);
                if (auto* sprite = dynamic_cast<hom::HOMSpriteItem*>(item))
                    s[n + "|frame"] = std::to_string(sprite->GetSprite().GetFrameIndex());
            }
        if (puzzle::PuzzleSystem* system = SystemOf(game))
            for (puzzle::PuzzleObject* object : system->objects)
                if (object != nullptr) {
                    s[PieceName(*object) + "|at"] = Num(object->Pos.x) + "," + Num(object->Pos.y);
                    s[PieceName(*object) + "|turn"] = Num(object->rotation.current);
                }
        if (auto* drawing = dynamic_cast<hom::HOMMinigameDrawBase*>(game))
            s["strokes"] = std::to_string(drawing->points.size());
        // A thing taken from the bar goes with the pointer.
        const ItemInfo* carried =
            hom::HOMDragItem::Instance() ? hom::HOMDragItem::Instance()->GetCarried() : nullptr;
        s["carried"] = carried ? carried->Name : std::string();
        s["banner"] = Tooltip();
        s["box"] = PromptShown() ? "1" : "0";
        s["done"] = game->done ? "1" : "0";
        return s;
    }
    // The keys whose values differ.
    static std::set<std::string> Changed(const Snapshot& a, const Snapshot& b) {
        std::set<std::string> keys;
        for (const auto& [key, value] : a) {
            auto it = b.find(key);
            if (it == b.end() || it->second != value)
                keys.insert(key);
        }
        for (const auto& [key, value] : b)
            if (a.find(key) == a.end())
                keys.insert(key);
        return keys;
    }
    // The keys that name the piece itself: its place and its turn.
    static bool IsPieceKey(const std::string& key, const std::string& piece) {
        return key == piece + "|at" || key == piece + "|turn";
    }
    static std::string PieceName(const puzzle::PuzzleObject& object) {
        return "piece " + std::to_string(object.ID) + " (" + object.kindName + ")";
    }

    // ---- the gestures

    // The pointer to the point; carrying something, the window's cursor goes with it, as on a real window
    // (the headless one keeps them apart).
    void PointerTo(const math::Vec2& at, bool carrying = false) {
        harness->MoveMouse(at.x, at.y);
        if (carrying)
            input::Mouse::Instance().SetCursorPosition(at);
        harness->Frames(2);
    }

    // The gesture at the point: true when something answered it (for a drag, the piece itself moved or
    // turned, or the drawing grew).
    bool Try(int gesture, const Piece& piece, size_t n, bool away, std::string& where) {
        HOMMinigameBase* game = Ready();
        if (game == nullptr) {
            where = "(the puzzle did not open again)";
            return false;
        }
        // Everything comes to rest first (a piece gliding home, a dial snapping to its step).
        Snapshot rest = Take(Current());
        for (int wait = 0; wait < 20; ++wait) {
            harness->Frames(6);
            Snapshot now = Take(Current());
            const bool still = Changed(rest, now).empty();
            rest = std::move(now);
            if (still)
                break;
        }
        // The point on the piece where it lies now (an earlier drag may have left it elsewhere).
        math::Vec2 at;
        for (const Piece& now : Pieces(game))
            if (now.name == piece.name && !now.points.empty())
                at = now.points[std::min(n, now.points.size() - 1)];
        if (at.x == 0.0f && at.y == 0.0f) {
            where = "(the piece is no longer to be pressed)";
            return false;
        }
        where = std::to_string(int(at.x * 1024.0f)) + "," + std::to_string(int(at.y * 768.0f));
        PointerTo(at);
        // What still changes on its own while the pointer rests there (a glow, a hover) is no answer.
        harness->Frames(2);
        rest = Take(Current());
        harness->Frames(6);
        const std::set<std::string> noise = Changed(rest, Take(Current()));
        rest = Take(Current());
        bool answered = false;
        hom::HOMAudioManager::Instance().ClearCalls();
        auto look = [&] {
            // A sound of the game's own (right, wrong, picked up, shown) answers a click too; the hover's and
            // the generic click's do not.
            if (gesture == kClick)
                for (const auto& call : hom::HOMAudioManager::Instance().GetCalls())
                    if (call.what == "item" && call.event != hom::kSoundOnHover &&
                        call.event != hom::kSoundOnUse && call.event >= 0)
                        answered = true;
            for (const std::string& key : Changed(rest, Take(Current()))) {
                if (noise.count(key))
                    continue;
                // A turn shows as a thing turned, or as a dial's picture changed (a gauge's reading).
                auto endsWith = [&](const char* tail) {
                    const size_t n = std::char_traits<char>::length(tail);
                    return key.size() > n && key.compare(key.size() - n, n, tail) == 0;
                };
                const bool turned = endsWith("|turn") || ((endsWith("|look") || endsWith("|frame")) &&
                                                          key.rfind(piece.name + "|", 0) != 0);
                if (gesture == kClick || (gesture == kTurn && turned) ||
                    (gesture == kDrag &&
                     (key == "gone" || key == "strokes" || key == "carried" || IsPieceKey(key, piece.name))))
                    answered = true;
            }
        };
        if (gesture != kDrag) {
            harness->Button(0, true);
            harness->Frames(1);
            look();
            harness->Button(0, false);
            for (int i = 0; i < 20 && !answered; ++i) {
                harness->Frames(1);
                look();
            }
        } else {
            // Carried 60 pixels one way after another until the piece goes: toward the middle of the screen,
            // then across and along.
            // Every other press away from the middle, so that the pieces stay about where they lay.
            const math::Vec2 toMiddle = (math::Vec2(0.5f, 0.45f) - at) * (away ? -1.0f : 1.0f);
            const float len = std::sqrt(toMiddle.x * toMiddle.x * 1024.0f * 1024.0f +
                                        toMiddle.y * toMiddle.y * 768.0f * 768.0f);
            std::vector<math::Vec2> ways;
            if (len > 1.0f)
                ways.push_back(math::Vec2(toMiddle.x * 60.0f / len, toMiddle.y * 60.0f / len));
            for (const math::Vec2& w : {math::Vec2(60.0f / 1024.0f, 0.0f), math::Vec2(-60.0f / 1024.0f, 0.0f),
                                        math::Vec2(0.0f, 60.0f / 768.0f), math::Vec2(0.0f, -60.0f / 768.0f)})
                ways.push_back(w);
            for (const math::Vec2& way : ways) {
                if (answered || Current() == nullptr)
                    break;
                PointerTo(at);
                harness->Button(0, true);
                harness->Frames(2);
                for (int step = 1; step <= 4 && !answered; ++step) {
                    PointerTo(at + way * (float(step) / 4.0f), true);
                    look();
                }
                harness->Button(0, false);
                for (int i = 0; i < 6 && !answered; ++i) {
                    harness->Frames(1);
                    look();
                }
                Settle();
            }
        }
        Settle();
        return answered;
    }

    // The piece is still there to be pressed.
    bool StillThere(const std::string& name) {
        HOMMinigameBase* now = Ready();
        if (now == nullptr)
            return false;
        if (GetParam().type == "reverse_ho")
            return InBar(name);
        if (SystemOf(now) != nullptr || IsDrawing())
            return true;
        HOMItem* item = now->room ? now->room->items.FindByName(name) : nullptr;
        return item != nullptr && item->IsVisible() && item->active;
    }
    static bool InBar(const std::string& name) {
        hom::HOMInventory* bar = hom::HOMInventory::Instance();
        for (int i = 0; bar != nullptr && i < bar->GetSlotCount(); ++i) {
            hom::HOMInventorySlot* slot = bar->GetSlot(i);
            if (slot && slot->entry && slot->entry->item && slot->entry->item->Name == name)
                return true;
        }
        return false;
    }

    int opens = 0;
    static constexpr int kMaxOpens = 40;
};

// The kinds the walk cannot press as a player does, and why; their play tests press them.
const std::map<std::string, std::string> kNotWalked = {
    {"ho_slave", "a drawer's scene opens only from its hatbox's drawer, which the hatbox's walk presses"},
    {"morv_tripeaks",
     "its cards are the card table's own objects, drawn by the table rather than room items"},
};
// The kinds whose pieces are in play in some deals only and move as they are played (a tile slides only
// while beside the gap, and the gap moves with it): a point that takes nothing there is noted, not failed.
const std::set<std::string> kInPlayByDeal = {"tile_slide"};

TEST_P(GestureWalk, EveryGestureItsLineNamesIsTakenAllOverEveryPiece) {
    const PuzzleRecord& puzzle = GetParam();
    if (auto why = kNotWalked.find(puzzle.type); why != kNotWalked.end())
        GTEST_SKIP() << puzzle.name << " (" << puzzle.type << ") is not walked: " << why->second;
    ASSERT_NE(EnterRoomAsPlayer("rm049"), nullptr);
    // The table read from the source is the one the game loaded.
    const MinigameInfo* record = MinigameData::Instance().Find(puzzle.name);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(MinigameData::Instance().GetRecordCount(), int(ContentPuzzles().size()));
    HOMMinigameBase* game = Open();
    ASSERT_NE(game, nullptr) << puzzle.name << " did not open";

    // The lines, in both languages.
    static const auto english = StringTable("english");
    static const auto french = StringTable("french");
    const std::string id = record->HintID.empty() ? std::string() : game->room->GetHintText(record->HintID);
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto* table : {&english, &french}) {
        auto it = table->find(id);
        if (it != table->end())
            lines.emplace_back(table == &english ? "English" : "French", it->second);
    }
    int named = 0;
    for (const auto& [language, line] : lines)
        named |= GesturesOf(line);
    // A line that names no drag or click (or none at all) asks for the point-and-click game's own: a click.
    const int gestures = (named & (kClick | kDrag)) != 0 ? named : named | kClick;
    const bool drawing = IsDrawing();

    const std::vector<Piece> pieces = Pieces(game);
    if (pieces.empty()) {
        std::string shown;
        for (HOMItem* item : game->room->items)
            if (item->IsVisible())
                shown += " " + item->name + (item->IsActive() ? "" : "(inactive)");
        FAIL() << puzzle.name << " has nothing to press; its room shows:" << shown;
    }
    std::map<int, int> taken;
    std::string faults;
    std::string notes;
    int walked = 0;
    int press = 0;
    // A piece that goes once answered (found, taken away) is pressed at one point only: the next such
    // piece at the next point, so that together they are pressed at their middles, edges and corners.
    size_t nextFirst = 0;
    for (const Piece& piece : pieces) {
        if (piece.points.empty()) {
            notes += "\n  " + piece.name + ": no point of its picture is free to press (others lie over it)";
            continue;
        }
        int lastWorked = 0;
        const size_t count = piece.points.size();
        const size_t first = nextFirst % count;
        int answeredPoints = 0;
        std::string pieceFaults;
        for (size_t k = 0; k < count; ++k) {
            const size_t n = (first + k) % count;
            // A piece that went once answered (found, taken away, dealt anew) is done with.
            if (k > 0 && !StillThere(piece.name)) {
                nextFirst = n;
                break;
            }
            // Every gesture the line names at the first point; then the one that worked first.
            auto attempt = [&](std::string& where) {
                std::vector<int> order;
                if (lastWorked)
                    order.push_back(lastWorked);
                for (int g : {kDrag, kTurn, kClick})
                    if ((gestures & g) && g != lastWorked)
                        order.push_back(g);
                int worked = 0;
                for (int g : order) {
                    if (worked && k > 0)
                        break;
                    if (StillThere(piece.name) && Try(g, piece, n, (press++ % 2) == 1, where)) {
                        worked |= g;
                        taken[g] |= 1;
                        lastWorked = g;
                    }
                }
                return worked;
            };
            std::string where = "(the piece was not there)";
            // A press that found the puzzle in a state that ignores it (the piece already chosen, a tune
            // playing) is tried again on the puzzle dealt afresh.
            int worked = attempt(where);
            // Gone while it was pressed (flying to the bar): done with.
            if (!worked && where.rfind("(the piece is no longer", 0) == 0)
                break;
            // Tried again on up to three fresh deals: a piece in play in one deal may be out of it in another
            // (a tile away from the gap).
            for (int deal = 0; deal < 3 && !worked && Fresh() != nullptr; ++deal)
                worked = attempt(where);
            ++walked;
            answeredPoints += worked ? 1 : 0;
            if (!worked)
                pieceFaults += "\n  " + piece.name + " pressed at " + where + " (point " + std::to_string(n) +
                               "): nothing answered";
            if (worked && !drawing && !StillThere(piece.name)) {
                nextFirst = n + 1;
                break;
            }
        }
        // A piece that takes no gesture anywhere may only be out of play in this deal (a tile away from the
        // gap, a part the levers stop): noted. One that takes it at some points and not at others is the
        // fault the walk is for.
        if (answeredPoints == 0)
            notes += "\n  " + piece.name + " took no gesture at any point";
        else if (kInPlayByDeal.count(puzzle.type))
            notes += pieceFaults;
        else
            faults += pieceFaults;
    }
    for (int g : {kDrag, kTurn, kClick})
        if ((named & g) && !taken[g])
            for (const auto& [language, line] : lines)
                if (GesturesOf(line) & g)
                    faults += "\n  the " + language + " line asks for a " + GestureName(g) +
                              ", which nothing takes: \"" + line + "\"";
    EXPECT_TRUE(faults.empty()) << puzzle.name << " (" << puzzle.type << "), " << walked
                                << " presses:" << faults;
    std::printf("[ walk ] %s (%s): %zu pieces, %d presses, opened %d times%s%s\n", puzzle.name.c_str(),
                puzzle.type.c_str(), pieces.size(), walked, opens, named ? "" : ", no gesture named",
                notes.c_str());
}

INSTANTIATE_TEST_SUITE_P(Content, GestureWalk, ::testing::ValuesIn(ContentPuzzles()),
                         [](const ::testing::TestParamInfo<PuzzleRecord>& info) { return info.param.name; });

// The words of the lines: which gesture a line asks for.
TEST(GestureWords, ALineAsksForTheGesturesItsWordsName) {
    EXPECT_EQ(GesturesOf("Drag the knots until no two strings cross."), kDrag);
    EXPECT_EQ(GesturesOf("Click two tiles to swap them; the button on a chosen tile turns it."), kClick);
    EXPECT_EQ(GesturesOf("Drag the four quarters of the map into the frame. A click on a piece turns it."),
              kDrag | kClick);
    EXPECT_EQ(GesturesOf("Faites glisser les moitiés de la carte de la lande dans le cadre."), kDrag);
    EXPECT_EQ(GesturesOf("Faites tourner le cadran jusqu'à ce qu'il pointe vers le bas."), kTurn);
    EXPECT_EQ(GesturesOf("Turn every dial until its red marker faces up: a click turns it on."),
              kTurn | kClick);
    EXPECT_EQ(GesturesOf("Drag the dial round until it points down, then turn the key."), kDrag | kTurn);
    EXPECT_EQ(GesturesOf("Turn up two cards at a time to find the pairs."), 0);
    EXPECT_EQ(GesturesOf("Watch the bells light up and ring in turn."), 0);
    EXPECT_EQ(GesturesOf("Hold the button down and trace the dashed route on each map in turn."), kDrag);
    EXPECT_EQ(GesturesOf("Each lever turns two of the rings."), 0);
    EXPECT_EQ(GesturesOf("The dials do not turn on a click: drag each one round."), kDrag);
    EXPECT_EQ(GesturesOf("Les cadrans ne tournent pas au clic : faites glisser chacun en rond."), kDrag);
}

} // namespace
