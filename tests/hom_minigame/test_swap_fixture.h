#pragma once
// Shared by the swap tests: a room with a 3x3 grid of pieces p1..p9 (0.1 square, 0.12 apart from
// (0.1, 0.1), depth 10 + index), their item list and a picture-swap record with the test's parameters,
// a game that notes its correct-item calls, and an item animation that keeps what it moves busy.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/mouse.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_swapbase.h"
#include "test_ho_fixture.h"

namespace swap_test {

class ProbeSwap : public hom::HOMMinigamePictureSwap {
public:
    using HOMMinigamePictureSwap::HOMMinigamePictureSwap;
    void OnCorrectItem(hom::HOMItem* item, bool playSound) override {
        correct.emplace_back(item ? item->name : std::string("-"), playSound);
        HOMMinigamePictureSwap::OnCorrectItem(item, playSound);
    }
    hom::HOMSwapPiece* Piece(const std::string& name) const {
        for (const auto& piece : pieces) {
            if (piece->item != nullptr && piece->item->name == name) {
                return piece.get();
            }
        }
        return nullptr;
    }
    bool AllCorrect() {
        for (const auto& piece : pieces) {
            if (!IsCorrect(piece.get(), -1)) {
                return false;
            }
        }
        return true;
    }
    int HomeCount() {
        int home = 0;
        for (const auto& piece : pieces) {
            home += IsInPlace(piece.get(), -1, false) ? 1 : 0;
        }
        return home;
    }
    // (item, sound) per correct-item call.
    std::vector<std::pair<std::string, bool>> correct;
};

// Swaps and rotations keep their items busy for `frames` ticks; it notes what it was asked.
class BusyAnim : public hom::HOMMinigameItemAnim {
public:
    using HOMMinigameItemAnim::HOMMinigameItemAnim;
    static inline int frames = 2;
    static inline std::vector<std::string>* calls = nullptr;
    static hom::HOMMinigameItemAnim* Create(hom::HOMMinigameBase* game, const std::string& args) {
        return new BusyAnim(game, args);
    }
    void Start() override {}
    void Stop() override {}
    bool IsBusy() override { return !busy.empty(); }
    bool IsAnimatingItem(hom::HOMItem* item, int) override {
        for (const auto& entry : busy) {
            if (entry.first == item) {
                return true;
            }
        }
        return false;
    }
    void Tick(float) override {
        for (size_t i = busy.size(); i-- > 0;) {
            if (--busy[i].second <= 0) {
                busy.erase(busy.begin() + long(i));
            }
        }
    }
    bool SwapItems(hom::HOMItem* a, hom::HOMItem* b, int flagA, int flagB, const math::Vec2& posA,
                   const math::Vec2& posB, int c, int d) override {
        Note("swap " + a->name + " " + b->name);
        busy.emplace_back(a, frames);
        busy.emplace_back(b, frames);
        return HOMMinigameItemAnim::SwapItems(a, b, flagA, flagB, posA, posB, c, d);
    }
    bool RotateItem(hom::HOMItem* item, float from, float to, float, float, int, int) override {
        Note("rotate " + item->name + " " + std::to_string(int(from)) + ">" + std::to_string(int(to)));
        busy.emplace_back(item, frames);
        return true;
    }
    static void Note(const std::string& line) {
        if (calls != nullptr) {
            calls->push_back(line);
        }
    }
    std::vector<std::pair<hom::HOMItem*, int>> busy;
};

// Hooks with the rotate button switched on or the right button turning pieces.
class SwapHooks : public rooms_test::TestSysOpt {
public:
    bool UseRotatorItem() const override { return rotator; }
    bool ClickRotatesPieces() const override { return clickRotates; }
    bool rotator = false;
    bool clickRotates = true;
};

class SwapFixture : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ReleaseMouse();
        auto* swapHooks = new SwapHooks();
        hooks.reset(swapHooks);
        swapOpts = swapHooks;
        hom::HOMMinigameItemAnimFactory::Instance().Register("test_busy", &BusyAnim::Create, true);
        BusyAnim::calls = &animCalls;
        BusyAnim::frames = 2;
    }
    void TearDown() override {
        BusyAnim::calls = nullptr;
        ReleaseMouse();
        SceneFixture::TearDown();
    }

public:
    static math::Vec2 Cell(int index) {
        return math::Vec2(0.1f + 0.12f * float(index % 3), 0.1f + 0.12f * float(index / 3));
    }

protected:
    // One item <prefix>1..N per CustomData text, laid out on the grid (depth 10 + index), listed in the
    // item list `list`; record is the game's row of the mini-games table.
    void WriteGrid(const std::string& prefix, const std::string& list,
                   const std::vector<std::string>& customData, const std::string& record) {
        std::string items;
        std::string rows;
        for (size_t i = 0; i < customData.size(); ++i) {
            const std::string name = prefix + std::to_string(i + 1);
            items += "{ Name = '" + name + "', IsVisible = true, IsActive = true },\n";
            rows +=
                "{ Name = '" + list + "', Item = '" + name + "', CustomData = '" + customData[i] + "' },\n";
        }
        WriteTables(items, rows, record);
        for (size_t i = 0; i < customData.size(); ++i) {
            hom::HOMItem* item = AddItem(prefix + std::to_string(i + 1));
            item->visible = item->active = true;
            item->position = item->initialPosition = Cell(int(i));
            item->size = math::Vec2(0.1f, 0.1f);
            item->depth = 10 + int(i);
        }
    }
    // count pieces p1..pN; fields are added to the record.
    ProbeSwap* Game(const std::string& fields, int count = 9) {
        WriteGrid("p", "sw", std::vector<std::string>(size_t(count), "_ok"),
                  "{ Name = 'sw', Type = 'pictureswap', ItemList = 'sw'" +
                      (fields.empty() ? "" : ", " + fields) + " }");
        return MakeGame<ProbeSwap>("sw");
    }
    static int Click(hom::HOMMinigameBase& game, hom::HOMItem* item) {
        hom::HOMGameItem handle(item);
        return game.ClickItem(handle);
    }
    static int AltClick(hom::HOMMinigameBase& game, hom::HOMItem* item) {
        hom::HOMGameItem handle(item);
        return game.AltClickItem(handle);
    }
    // Not ResetForTests: that would drop the listeners other suites' running games rely on.
    static void ReleaseMouse() {
        for (auto& button : input::Mouse::Instance().buttons) {
            button.down = false;
        }
        input::Mouse::Instance().position = math::Vec2(0.0f, 0.0f);
    }
    static void PointAt(const math::Vec2& point) { input::Mouse::Instance().position = point; }
    static void Press(bool down) { input::Mouse::Instance().buttons[input::Mouse::kLeft].down = down; }
    static math::Vec2 Centre(hom::HOMItem* item) { return item->position + item->size * 0.5f; }

    SwapHooks* swapOpts = nullptr;
    std::vector<std::string> animCalls;
};

} // namespace swap_test
