#include "foundation/curve_table.h"

#include <gtest/gtest.h>

using math::CurveTable;

TEST(CurveTable, RampFromZeroToOne) {
    CurveTable table;
    table.AddPoint(1.0f, 1.0f); // added out of order: Build sorts by time
    table.AddPoint(0.0f, 0.0f);
    table.Build();
    struct Case {
        float t, expected, tolerance;
    } cases[] = {{0.0f, 0.0f, 0.0f},  {0.5f, 0.5f, 0.01f}, {1.0f, 1.0f, 1e-6f},
                 {-3.0f, 0.0f, 0.0f}, {7.0f, 1.0f, 1e-6f}, {1e30f, 1.0f, 1e-6f}};
    for (const auto& c : cases)
        EXPECT_NEAR(table.Evaluate(c.t), c.expected, c.tolerance) << "t " << c.t;
    EXPECT_FLOAT_EQ(table.GetSamples()[255], table.Evaluate(1.0f));
}

TEST(CurveTable, PointsAreStretchedOverTheWholeTable) {
    CurveTable table;
    table.AddPoint(2.0f, 0.2f);
    table.AddPoint(4.0f, 0.4f);
    table.Build();
    EXPECT_FLOAT_EQ(table.Evaluate(0.0f), 2.0f);
    EXPECT_NEAR(table.Evaluate(0.5f), 3.0f, 0.01f);
    EXPECT_NEAR(table.Evaluate(0.999f), 4.0f, 1e-5f);
}

TEST(CurveTable, ThreePointsAndTimesClamped) {
    CurveTable table;
    table.AddPoint(0.0f, -1.0f); // clamped to 0
    table.AddPoint(10.0f, 0.5f);
    table.AddPoint(0.0f, 3.0f); // clamped to 1
    EXPECT_FLOAT_EQ(table.GetPoints()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(table.GetPoints()[2].time, 1.0f);
    table.Build();
    EXPECT_FLOAT_EQ(table.Evaluate(0.5f), 10.0f); // the shared entry belongs to the later pair
    EXPECT_NEAR(table.Evaluate(0.25f), 5.0f, 0.05f);
    EXPECT_NEAR(table.Evaluate(0.75f), 5.0f, 0.05f);
}

TEST(CurveTable, EqualTimesKeepTheirOrderAndBuildIsExplicit) {
    CurveTable table;
    table.AddPoint(0.0f, 0.0f);
    table.AddPoint(8.0f, 0.5f);
    table.AddPoint(2.0f, 0.5f); // same time as the one before: stays after it
    table.AddPoint(2.0f, 1.0f);
    table.Build();
    EXPECT_FLOAT_EQ(table.GetPoints()[1].value, 8.0f);
    EXPECT_FLOAT_EQ(table.GetPoints()[2].value, 2.0f);
    // The jump at the middle: the second pair writes the shared entry, the third overwrites it.
    EXPECT_NEAR(table.Evaluate(0.49f), 7.8f, 0.1f);
    EXPECT_FLOAT_EQ(table.Evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(table.Evaluate(0.75f), 2.0f);

    // Points added later change nothing until the next Build.
    table.AddPoint(100.0f, 0.75f);
    EXPECT_FLOAT_EQ(table.Evaluate(0.75f), 2.0f);
    table.Build();
    EXPECT_FLOAT_EQ(table.Evaluate(0.75f), 100.0f);
}

TEST(CurveTable, DegenerateTables) {
    CurveTable table;
    table.Build();
    EXPECT_FLOAT_EQ(table.Evaluate(0.5f), 0.0f);

    // All points at one time: no span to divide by, the table holds the last value.
    table.AddPoint(3.0f, 0.5f);
    table.AddPoint(5.0f, 0.5f);
    table.Build();
    for (float t : {0.0f, 0.5f, 1.0f})
        EXPECT_FLOAT_EQ(table.Evaluate(t), 5.0f);

    table.Clear();
    EXPECT_TRUE(table.GetPoints().empty());
    EXPECT_FLOAT_EQ(table.Evaluate(0.5f), 0.0f);
}
