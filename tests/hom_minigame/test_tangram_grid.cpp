// Tangram shapes, sets and the grid: rotation steps and periods, turning a set, snapping pieces onto the
// outline at the fit threshold, and the slot lattice with its bound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "editor/hom_tangram_editor.h"
#include "test_tangram_fixture.h"

using namespace tangram_test;
using hom::HOMTangramElement;
using hom::HOMTangramElementBase;

namespace {

struct RotationCase {
    int count;
    int period;
    // SameRotation (a, b) for these pairs.
    std::vector<std::pair<int, int>> same;
    std::vector<std::pair<int, int>> different;
    int stepsAfter;
    int periodAfter;
};

class RotationSteps : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationSteps, CountsAndPeriodsDecideWhichRotationsLookAlike) {
    const RotationCase& c = GetParam();
    HOMTangramElementBase base;
    base.SetRotationCount(c.count);
    base.SetPeriod(c.period);
    EXPECT_EQ(base.GetStepsPerTurn(), c.stepsAfter);
    EXPECT_EQ(base.GetPeriod(), c.periodAfter);
    for (const auto& [a, b] : c.same) {
        EXPECT_TRUE(base.SameRotation(a, b)) << a << " vs " << b;
    }
    for (const auto& [a, b] : c.different) {
        EXPECT_FALSE(base.SameRotation(a, b)) << a << " vs " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RotationSteps,
    ::testing::Values(
        // A square in 8 steps looks the same every 2 steps.
        RotationCase{
            8, 2, {{0, 2}, {0, 4}, {0, 6}, {1, 7}, {0, -2}, {3, -3}}, {{0, 1}, {0, 7}, {2, 5}}, 8, 2},
        // A period that does not divide the steps is refused.
        RotationCase{8, 3, {{0, 8}, {1, 9}}, {{0, 3}, {0, 4}}, 8, 8},
        // Counts outside 1..12 change nothing: one step per turn, every rotation alike.
        RotationCase{0, 0, {{0, 1}, {0, 5}, {-3, 7}}, {}, 1, 1},
        RotationCase{13, 1, {{0, 1}, {2, 9}}, {}, 1, 1}, RotationCase{-4, 2, {{0, 1}}, {}, 1, 1},
        // 12 is the most; a period of 12 means every step differs.
        RotationCase{12, 12, {{0, 12}, {11, -1}}, {{0, 1}, {0, 6}}, 12, 12},
        RotationCase{12, 13, {{0, 12}}, {{0, 6}}, 12, 12},
        RotationCase{6, 3, {{0, 3}, {1, 4}, {2, -1}}, {{0, 1}, {0, 2}}, 6, 3}));

TEST(TangramSteps, CountsOutsideOneToTwelveBecomeOneAndWrapStaysInRange) {
    for (int steps : {-1, 0, 13, 1000, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(hom::TangramSteps(steps), 1) << steps;
    }
    for (int steps = 1; steps <= 12; ++steps) {
        EXPECT_EQ(hom::TangramSteps(steps), steps);
    }
    const std::vector<std::pair<int, int>> wraps = {{8, 0}, {9, 1}, {-1, 7}, {-9, 7}, {-16, 0}, {7, 7}};
    for (const auto& [value, expected] : wraps) {
        EXPECT_EQ(hom::TangramWrap(value, 8), expected) << value;
    }
    EXPECT_EQ(hom::TangramWrap(std::numeric_limits<int>::min(), 8), 0);
    EXPECT_EQ(hom::TangramWrap(5, 0), 0);
}

class TangramSets : public TangramFixture {};

TEST_F(TangramSets, TurningBySomeStepsMovesTheElementsAboutThePivotAndWrapsTheStep) {
    hom::HOMTangramGrid grid;
    LoadGrid(grid, kThreeBases);
    auto* piece = MakeSet<hom::HOMTangramPiece>(grid);
    piece->SetStepsPerTurn(8);
    piece->AddElement(At(grid.GetBase(0), 0.4f, 0.5f));
    piece->AddElement(At(grid.GetBase(0), 0.4f + kSqW, 0.5f, 3));
    piece->RecomputeBounds();
    const math::Vec2 pivot = piece->pivot;
    EXPECT_NEAR(pivot.x, 0.4f + kSqW * 0.5f, 1e-6f);
    EXPECT_NEAR(pivot.y, 0.5f, 1e-6f);

    // 9 of 8 steps is one step: 45 degrees.
    piece->SetRotation(9);
    EXPECT_EQ(piece->GetCurrentStep(), 1);
    EXPECT_FLOAT_EQ(piece->rotation, 45.0f);
    EXPECT_EQ(piece->GetElement(0)->rotation, 1);
    EXPECT_EQ(piece->GetElement(1)->rotation, 4);
    // The offsets turn in pixel space: both elements stay at their distance from the pivot on screen.
    for (int i = 0; i < 2; ++i) {
        const math::Vec2 d = piece->GetElement(i)->position - pivot;
        EXPECT_NEAR(std::hypot(d.x * 1024.0f, d.y * 768.0f), 32.0f, 1e-3f) << i;
    }
    const math::Vec2 expected =
        pivot + ui::RotateScreenVec(math::Vec2(kSqW * 0.5f, 0.0f), -6.2831853f / 8.0f);
    EXPECT_NEAR(piece->GetElement(1)->position.x, expected.x, 1e-6f);
    EXPECT_NEAR(piece->GetElement(1)->position.y, expected.y, 1e-6f);

    // Back the other way past 0: rotations stay in 0..7.
    piece->SetRotation(-2);
    EXPECT_EQ(piece->GetCurrentStep(), 6);
    EXPECT_FLOAT_EQ(piece->rotation, 270.0f);
    EXPECT_EQ(piece->GetElement(0)->rotation, 6);
    EXPECT_EQ(piece->GetElement(1)->rotation, 1);
    piece->SetRotation(0);
    EXPECT_NEAR(piece->GetElement(1)->position.x, 0.4f + kSqW, 1e-6f);
    EXPECT_EQ(piece->GetElement(1)->rotation, 3);
}

TEST_F(TangramSets, AddingACoincidingElementGivesTheOldOneAndRemovingDropsTheImage) {
    hom::HOMTangramGrid grid;
    LoadGrid(grid, kThreeBases);
    auto* outline = MakeSet<hom::HOMTangramOutline>(grid);
    HOMTangramElement* first = outline->AddElement(At(grid.GetBase(1), 0.4f, 0.5f, 1));
    EXPECT_EQ(outline->AddElement(At(grid.GetBase(1), 0.4f + 0.001f, 0.5f, 5)), first);
    // Same place, other rotation of a shape with period 4: a second element.
    EXPECT_NE(outline->AddElement(At(grid.GetBase(1), 0.4f, 0.5f, 2)), first);
    // Base 0 has period 1: any rotation coincides.
    HOMTangramElement* square = outline->AddElement(At(grid.GetBase(0), 0.6f, 0.5f, 0));
    EXPECT_EQ(outline->AddElement(At(grid.GetBase(0), 0.6f, 0.5f, 3)), square);
    EXPECT_EQ(outline->GetElementCount(), 3);
    // The outline's copy keeps its place as offset and starts free.
    EXPECT_NEAR(first->offset.x, 0.4f, 1e-6f);
    EXPECT_EQ(outline->GetOutlineElement(0)->coveredBy, nullptr);
    EXPECT_EQ(outline->GetElement(3), nullptr);
    EXPECT_EQ(outline->GetElement(-1), nullptr);

    outline->SetImage("bar");
    EXPECT_EQ(outline->GetImageName(), "bar");
    outline->RemoveElement(At(grid.GetBase(0), 0.6f, 0.5f, 2));
    EXPECT_EQ(outline->GetElementCount(), 2);
    EXPECT_EQ(outline->GetImageName(), "");
}

// Fits: same base, same rotation class, each axis strictly closer than the tolerance times a's size.
struct FitCase {
    float dx;
    float dy;
    int baseB;
    int rotationB;
    bool fits;
};

class TangramFits : public TangramFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(TangramFits, TheThresholdIsHalfTheShapeOnEachAxisAndStrict) {
    const FitCase& c = GetParam();
    hom::HOMTangramGrid grid;
    LoadGrid(grid, kThreeBases);
    // 0.5 and powers of two keep the sums exact.
    const HOMTangramElement a = At(grid.GetBase(1), 0.5f, 0.5f, 1);
    const HOMTangramElement b = At(grid.GetBase(c.baseB), 0.5f + c.dx, 0.5f + c.dy, c.rotationB);
    EXPECT_EQ(HOMTangramElement::Fits(a, b, 0.5f), c.fits);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TangramFits,
    ::testing::Values(FitCase{0.0f, 0.0f, 1, 1, true}, FitCase{0.03125f - 0.0001f, 0.0f, 1, 1, true},
                      FitCase{0.03125f, 0.0f, 1, 1, false}, FitCase{-0.03125f, 0.0f, 1, 1, false},
                      FitCase{0.0f, kSqH * 0.5f - 0.0001f, 1, 1, true}, FitCase{0.0f, 0.041667f, 1, 1, false},
                      FitCase{0.0f, 0.0f, 1, 5, true}, FitCase{0.0f, 0.0f, 1, 2, false},
                      FitCase{0.0f, 0.0f, 0, 1, false}, FitCase{0.0f, 0.0f, 1, -3, true}));

class TangramSnap : public TangramFixture {
protected:
    // An outline of three squares in a row and base 0.
    void SetUp() override {
        TangramFixture::SetUp();
        LoadGrid(grid, kThreeBases);
        outline = MakeSet<hom::HOMTangramOutline>(grid);
        for (int i = 0; i < 3; ++i) {
            outline->AddElement(At(grid.GetBase(0), 0.4f + kSqW * float(i), 0.5f));
        }
        outline->RecomputeBounds();
    }
    hom::HOMTangramPiece* Piece(std::vector<float> xs, const math::Vec2& moved) {
        auto* piece = MakeSet<hom::HOMTangramPiece>(grid);
        for (float x : xs) {
            piece->AddElement(At(grid.GetBase(0), x, 0.5f));
        }
        piece->RecomputeBounds();
        piece->SetPos(piece->GetPos(true) + moved, true);
        return piece;
    }
    hom::HOMTangramGrid grid;
    hom::HOMTangramOutline* outline = nullptr;
};

TEST_F(TangramSnap, APieceDroppedALittleOffSitsExactlyOnItsOutlineElements) {
    hom::HOMTangramPiece* piece = Piece({0.4f, 0.4f + kSqW}, math::Vec2(0.02f, -0.03f));
    ASSERT_TRUE(outline->TrySnapPiece(*piece));
    EXPECT_NEAR(piece->GetElement(0)->position.x, 0.4f, 1e-6f);
    EXPECT_NEAR(piece->GetElement(0)->position.y, 0.5f, 1e-6f);
    EXPECT_NEAR(piece->GetElement(1)->position.x, 0.4f + kSqW, 1e-6f);
    EXPECT_EQ(outline->GetOutlineElement(0)->coveredBy, piece->GetElement(0));
    EXPECT_EQ(outline->GetOutlineElement(1)->coveredBy, piece->GetElement(1));
    EXPECT_FALSE(outline->IsComplete());

    hom::HOMTangramPiece* last = Piece({0.4f + 2.0f * kSqW}, math::Vec2(-0.01f, 0.01f));
    ASSERT_TRUE(outline->TrySnapPiece(*last));
    EXPECT_TRUE(outline->IsComplete());

    outline->ReleasePiece(*piece);
    EXPECT_EQ(outline->GetOutlineElement(0)->coveredBy, nullptr);
    EXPECT_EQ(outline->GetOutlineElement(1)->coveredBy, nullptr);
    EXPECT_NE(outline->GetOutlineElement(2)->coveredBy, nullptr);
    EXPECT_FALSE(outline->IsComplete());
}

TEST_F(TangramSnap, APieceTooFarOffOrOnACoveredElementStaysWhereItWasDropped) {
    // Half a square down is too far (half across would fit the next square).
    hom::HOMTangramPiece* far = Piece({0.4f}, math::Vec2(0.0f, kSqH * 0.5f + 0.001f));
    const math::Vec2 dropped = far->GetPos(true);
    EXPECT_FALSE(outline->TrySnapPiece(*far));
    EXPECT_NEAR(far->GetPos(true).y, dropped.y, 1e-6f);
    EXPECT_EQ(outline->GetOutlineElement(0)->coveredBy, nullptr);

    // The middle is taken; a piece whose second element would land there fails, after its first
    // element had been shifted onto its place.
    hom::HOMTangramPiece* middle = Piece({0.4f + kSqW}, math::Vec2(0.0f, 0.0f));
    ASSERT_TRUE(outline->TrySnapPiece(*middle));
    hom::HOMTangramPiece* two = Piece({0.4f, 0.4f + kSqW}, math::Vec2(0.01f, 0.02f));
    const math::Vec2 twoDropped = two->GetPos(true);
    EXPECT_FALSE(outline->TrySnapPiece(*two));
    EXPECT_NEAR(two->GetPos(true).x, twoDropped.x, 1e-6f);
    EXPECT_NEAR(two->GetPos(true).y, twoDropped.y, 1e-6f);
    EXPECT_NEAR(two->GetElement(0)->position.x, 0.41f, 1e-6f);
    EXPECT_EQ(outline->GetOutlineElement(0)->coveredBy, nullptr);
    EXPECT_EQ(outline->GetOutlineElement(1)->coveredBy, middle->GetElement(0));
}

TEST_F(TangramSnap, TwoElementsOfOnePieceNeverShareOneOutlineElement) {
    // Base 0 elements a third of a square apart: both would fit the first outline element.
    hom::HOMTangramPiece* piece = Piece({0.4f, 0.4f + kSqW / 3.0f}, math::Vec2(0.0f, 0.0f));
    EXPECT_EQ(piece->GetElementCount(), 2);
    EXPECT_FALSE(outline->TrySnapPiece(*piece));
    EXPECT_EQ(outline->GetOutlineElement(0)->coveredBy, nullptr);
}

TEST_F(TangramSnap, EachElementOfAPieceTakesTheFirstFreeOutlineElementItFits) {
    struct Case {
        const char* what;
        std::vector<float> xs;
        bool snaps;
        std::vector<int> taken; // the outline element under each piece element, when it snaps
    } cases[] = {
        {"listed right to left", {0.4f + 2.0f * kSqW, 0.4f, 0.4f + kSqW}, true, {2, 0, 1}},
        {"listed from the middle", {0.4f + kSqW, 0.4f + 2.0f * kSqW, 0.4f}, true, {1, 2, 0}},
        // The second and third both fit only the first outline element: the second takes it.
        {"two later elements on one outline element",
         {0.4f + 2.0f * kSqW, 0.4f, 0.4f + kSqW / 3.0f},
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hom::HOMTangramPiece* piece = Piece(c.xs, math::Vec2(0.01f, -0.02f));
        const math::Vec2 dropped = piece->GetPos(true);
        ASSERT_EQ(outline->TrySnapPiece(*piece), c.snaps);
        if (!c.snaps) {
            EXPECT_NEAR(piece->GetPos(true).x, dropped.x, 1e-6f);
            EXPECT_NEAR(piece->GetPos(true).y, dropped.y, 1e-6f);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(outline->GetOutlineElement(i)->coveredBy, nullptr);
            continue;
        }
        for (size_t i = 0; i < c.taken.size(); ++i)
            EXPECT_EQ(outline->GetOutlineElement(c.taken[i])->coveredBy, piece->GetElement(int(i)));
        EXPECT_TRUE(outline->IsComplete());
        outline->ReleasePiece(*piece);
    }
}

TEST_F(TangramSnap, LaterElementsAreTriedAtTheirPlacesAfterTheMove) {
    // The second element's place as dropped says nothing: the move puts it back beside the first, where
    // it takes the outline element before the one the first element took.
    hom::HOMTangramPiece* piece = Piece({0.4f + kSqW, 0.4f}, math::Vec2(0.01f, -0.02f));
    piece->GetElement(1)->position = math::Vec2(0.9f, 0.9f);
    ASSERT_TRUE(outline->TrySnapPiece(*piece));
    EXPECT_EQ(outline->GetOutlineElement(0)->coveredBy, piece->GetElement(1));
    EXPECT_EQ(outline->GetOutlineElement(1)->coveredBy, piece->GetElement(0));
    EXPECT_NEAR(piece->GetElement(1)->position.x, 0.4f, 1e-6f);
}

TEST_F(TangramSnap, AnOutlineElementOfAnotherGridsBaseFitsWithinItsOwnReach) {
    // Base 0 of the piece's grid is a 1 pixel dot: the outline's 64 pixel square decides how near it must
    // come, 20 pixels below fits and 40 do not.
    hom::HOMTangramGrid dots;
    LoadGrid(dots,
             "TangramGrid = { RotationCount = 4, ElementBases = { { Image = 'dot', RotationCount = 1 } }, "
             "Elements = {} }",
             "dots.lua");
    for (const auto& [pixels, snaps] : {std::pair{20.0f, true}, std::pair{40.0f, false}}) {
        SCOPED_TRACE(pixels);
        auto* piece = MakeSet<hom::HOMTangramPiece>(dots);
        piece->AddElement(At(dots.GetBase(0), 0.4f + kSqW, 0.5f + pixels / 768.0f));
        piece->RecomputeBounds();
        ASSERT_EQ(outline->TrySnapPiece(*piece), snaps);
        EXPECT_EQ(outline->GetOutlineElement(1)->coveredBy, snaps ? piece->GetElement(0) : nullptr);
        EXPECT_NEAR(piece->GetElement(0)->position.y, snaps ? 0.5f : 0.5f + pixels / 768.0f, 1e-6f);
        outline->ReleasePiece(*piece);
    }
}

TEST_F(TangramSnap, AnOutlineChangedBetweenSnapsIsWalkedAsItNowStands) {
    hom::HOMTangramElementBase* square = grid.GetBase(0);
    const auto snapsAt = [&](float x, float y) {
        hom::HOMTangramPiece* piece = Piece({x}, math::Vec2(0.0f, y - 0.5f) + math::Vec2(0.01f, -0.01f));
        const bool snapped = outline->TrySnapPiece(*piece);
        outline->ReleasePiece(*piece);
        return snapped;
    };
    ASSERT_TRUE(snapsAt(0.4f + kSqW, 0.5f));

    // As many elements as before, one of them elsewhere.
    outline->RemoveElement(At(square, 0.4f + kSqW, 0.5f));
    outline->AddElement(At(square, 0.4f + 3.0f * kSqW, 0.5f));
    ASSERT_EQ(outline->GetElementCount(), 3);
    EXPECT_FALSE(snapsAt(0.4f + kSqW, 0.5f));
    EXPECT_TRUE(snapsAt(0.4f + 3.0f * kSqW, 0.5f));

    // The whole outline moved down by a square.
    outline->RecomputeBounds();
    outline->SetPos(outline->GetPos(true) + math::Vec2(0.0f, kSqH), true);
    EXPECT_FALSE(snapsAt(0.4f, 0.5f));
    EXPECT_TRUE(snapsAt(0.4f, 0.5f + kSqH));
    EXPECT_TRUE(snapsAt(0.4f + 3.0f * kSqW, 0.5f + kSqH));
}

TEST_F(TangramSnap, AnOutlineWithoutElementsIsCompleteAtOnce) {
    auto* empty = MakeSet<hom::HOMTangramOutline>(grid);
    EXPECT_TRUE(empty->IsComplete());
    empty->Clear();
    EXPECT_TRUE(empty->IsComplete());
    EXPECT_NEAR(empty->pivot.x, 0.5f, 1e-6f);
}

class TangramLattice : public TangramFixture {
protected:
    static std::string GridText(const std::string& base, const std::string& displacements) {
        return "TangramGrid = { RotationCount = 4, ElementBases = { { Image = '" + base +
               "', RotationCount = 1 } }, Elements = { { ElementBase = 0, Pos = { 0.2, 0.15 }, "
               "Displacements = { " +
               displacements + " } } } }";
    }
};

TEST_F(TangramLattice, DisplacementsTileTheBoundsEachPlaceOnce) {
    struct Case {
        const char* displacements;
        size_t slots;
    };
    const Case cases[] = {
        {"", 1},
        // Only the first walks out of the bounds.
        {"{ x = -0.0625, y = 0 }", 1},
        {"{ x = 0.0625, y = 0 }", 10},
        // Ten columns of eight rows; a diagonal and a step back lead to places already there.
        {"{ x = 0.0625, y = 0 }, { x = 0, y = 0.083333 }", 80},
        {"{ x = 0.0625, y = 0 }, { x = 0, y = 0.083333 }, { x = 0.0625, y = 0.083333 }, { x = -0.0625, y = 0 "
         "}",
         80},
        // Two displacements to one place (within a tenth of the shape) add it once.
        {"{ x = 0.0625, y = 0 }, { x = 0.0626, y = 0.001 }", 10},
    };
    for (const Case& c : cases) {
        hom::HOMTangramGrid grid;
        LoadGrid(grid, GridText("sq", c.displacements));
        EXPECT_TRUE(grid.changed);
        grid.Update();
        EXPECT_FALSE(grid.changed);
        EXPECT_EQ(grid.GetSlots().size(), c.slots) << c.displacements;
        for (const auto& slot : grid.GetSlots()) {
            const math::Vec2 p = slot->element->position;
            EXPECT_TRUE(p.x >= 0.2f && p.x <= 0.8f && p.y >= 0.15f && p.y <= 0.8f) << c.displacements;
            EXPECT_EQ(slot->source, grid.GetGridElements()[0].get());
        }
        // No two slots fit one another.
        const auto& slots = grid.GetSlots();
        for (size_t i = 0; i < slots.size(); ++i) {
            for (size_t j = i + 1; j < slots.size(); ++j) {
                ASSERT_FALSE(HOMTangramElement::Fits(*slots[i]->element, *slots[j]->element, 0.1f))
                    << c.displacements << " " << i << " " << j;
            }
        }
    }
}

TEST_F(TangramLattice, TheLatticeStopsAtTenThousandSlots) {
    const char* const cases[][2] = {
        // A one-pixel shape on a 0.001 lattice would give some 390,000 places.
        {"dot", "{ x = 0.001, y = 0 }, { x = 0, y = 0.001 }"},
        // A shape without a picture fits nothing: a zero displacement would add the same place for ever.
        {"missing", "{ x = 0, y = 0 }"},
    };
    for (const auto& c : cases) {
        hom::HOMTangramGrid grid;
        LoadGrid(grid, GridText(c[0], c[1]));
        grid.RebuildSlots();
        EXPECT_EQ(grid.GetSlots().size(), size_t(hom::kTangramMaxSlots)) << c[0];
    }
}

TEST_F(TangramLattice, SelectionTogglesTheSlotUnderThePoint) {
    hom::HOMTangramGrid grid;
    LoadGrid(grid, GridText("sq", "{ x = 0.0625, y = 0 }"));
    grid.Update();
    const math::Vec2 second = grid.GetSlots()[1]->element->position;
    grid.ToggleSelectionAt(second + math::Vec2(0.01f, 0.01f), false);
    std::vector<HOMTangramElement*> selected;
    grid.GetSelectedPieces(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], grid.GetSlots()[1]->element);
    // With all, the slots elsewhere are cleared and the one under the point toggles off.
    grid.GetSlots()[4]->selected = true;
    grid.ToggleSelectionAt(second, true);
    selected.clear();
    grid.GetSelectedPieces(selected);
    EXPECT_TRUE(selected.empty());
}

class TangramEditing : public TangramFixture {
protected:
    static const char* GridTextForEditor() {
        return "TangramGrid = { RotationCount = 4, ElementBases = { { Image = 'sq', RotationCount = 1 } }, "
               "Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, "
               "Displacements = { { x = 0.1, y = 0 }, { x = 0, y = 0.1 } } } } }";
    }
};

TEST_F(TangramEditing, RemovingTheOnlyUserOfABaseRenumbersTheOthers) {
    hom::HOMTangramGrid grid;
    LoadGrid(grid, R"(TangramGrid = { RotationCount = 4,
        ElementBases = { { Image = 'sq', RotationCount = 1 }, { Image = 'bar', RotationCount = 2 },
                         { Image = 'dot', RotationCount = 4 } },
        Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, Displacements = {} },
                     { ElementBase = 1, Pos = { 0.4, 0.3 }, Displacements = {} },
                     { ElementBase = 2, Pos = { 0.5, 0.3 }, Displacements = {} } } })");
    grid.Update();
    grid.changed = false;
    grid.RemoveElement(grid.GetGridElements()[1].get());
    EXPECT_TRUE(grid.changed);
    ASSERT_EQ(grid.GetBases().size(), 2u);
    EXPECT_EQ(grid.GetBase(0)->GetImageName(), "sq");
    EXPECT_EQ(grid.GetBase(1)->GetImageName(), "dot");
    EXPECT_EQ(grid.GetBase(1)->index, 1);
    EXPECT_EQ(grid.GetGridElements()[1]->base, grid.GetBase(1));
    grid.Update();
    EXPECT_EQ(grid.GetSlots().size(), 2u);

    // A base still used elsewhere stays.
    ui::UISprite holder;
    holder.Setup("sq", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    hom::HOMTangramGridElement* added = grid.AddElement(holder, 2);
    EXPECT_EQ(added->base, grid.GetBase(0));
    EXPECT_NEAR(added->position.x, 0.2f + kSqW, 1e-6f);
    grid.RemoveElement(added);
    EXPECT_EQ(grid.GetBases().size(), 2u);
}

TEST_F(TangramEditing, RotationCountsAndTurnsKeepEveryRotationInRange) {
    hom::HOMTangramGrid grid;
    LoadGrid(grid, kThreeBases);
    hom::HOMTangramGridElement* element = grid.GetGridElements()[0].get();
    // Turns: (start, steps) -> (rotation, whole turns passed) in 4 steps.
    const int turns[][4] = {{0, 1, 1, 0}, {3, 1, 0, 1},   {0, -1, 3, -1},
                            {2, 9, 3, 2}, {1, -6, 3, -2}, {0, 0, 0, 0}};
    for (const auto& t : turns) {
        element->rotation = t[0];
        EXPECT_EQ(grid.RotateElement(element, t[1]), t[3]) << t[0] << " " << t[1];
        EXPECT_EQ(element->rotation, t[2]) << t[0] << " " << t[1];
    }
    // A rotation at or past the new count wraps rather than sitting on the count itself.
    const int counts[][3] = {{3, 4, 3}, {5, 4, 1}, {4, 4, 0}, {7, 8, 7}, {11, 12, 11}};
    for (const auto& c : counts) {
        element->rotation = c[0];
        grid.SetRotationCount(c[1]);
        EXPECT_EQ(element->rotation, c[2]) << c[0] << " of " << c[1];
        EXPECT_EQ(grid.GetStepsPerTurn(), c[1]);
        EXPECT_EQ(grid.GetBase(2)->GetStepsPerTurn(), c[1]);
        EXPECT_EQ(grid.GetBase(2)->GetPeriod(), c[1]);
    }
    // Counts outside 1..12 are refused.
    grid.SetRotationCount(0);
    grid.SetRotationCount(13);
    EXPECT_EQ(grid.GetStepsPerTurn(), 12);

    EXPECT_EQ(grid.SetDisplacement(element, -1, math::Vec2(0.1f, 0.0f)), 0);
    EXPECT_EQ(grid.SetDisplacement(element, -1, math::Vec2(0.0f, 0.1f)), 1);
    EXPECT_EQ(grid.SetDisplacement(element, 0, math::Vec2(0.2f, 0.0f)), 0);
    EXPECT_EQ(grid.SetDisplacement(element, 2, math::Vec2(0.2f, 0.0f)), -1);
    EXPECT_FLOAT_EQ(grid.GetDisplacement(element, 0).x, 0.2f);
    EXPECT_FLOAT_EQ(grid.GetDisplacement(element, 7).x, 0.0f);
    grid.ClearDisplacements(element);
    EXPECT_TRUE(element->displacements.empty());
}

TEST_F(TangramEditing, TheElementEditorIsTheParentsSubEditorUntilItCloses) {
    hom::HOMTangramGrid grid;
    LoadGrid(grid, GridTextForEditor());
    editor::EditorMain parent;
    hom::HOMTangramElementEditor* first = hom::HOMTangramElementEditor::Open(&grid, &parent);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(grid.GetEditor(), first);
    EXPECT_EQ(parent.GetSubEditor(), first);
    EXPECT_EQ(first->GetEntries().size(), 3u) << "the element and its two copies";
    // Opening again replaces it; closing lets the grid forget it.
    hom::HOMTangramElementEditor::Open(&grid, &parent);
    EXPECT_NE(grid.GetEditor(), nullptr);
    EXPECT_EQ(parent.GetSubEditor(), grid.GetEditor());
    parent.SetSubEditor(nullptr);
    EXPECT_EQ(grid.GetEditor(), nullptr);
}

} // namespace
