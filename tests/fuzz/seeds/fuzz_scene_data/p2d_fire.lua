0
-- A small camp fire: additive flames that rise, shrink and fade from pale yellow through orange to nothing.
Part2D = {
    {
        Image = "effects/fire.png",
        MaxC = 160,
        Additive = true,
        LockRect = true,
        FuzzyBirth = { 0.008, 0.003 },
        SizeFromMin = { 0.03, 0.03 },
        SizeFromMax = { 0.045, 0.045 },
        SizeToMin = { 0.006, 0.006 },
        SizeToMax = { 0.012, 0.012 },
        Lifespan = { 0.6, 1.1 },
        MinSpeed = { -0.015, -0.14 },
        MaxSpeed = { 0.015, -0.08 },
        GenRate = 0.008,
        Forces = { { Type = "linear", Force = { 0, -0.05 } } },
        Color = {
            { 1.0, 0.95, 0.6, 0.9 },
            { 1.0, 0.55, 0.1, 0.75 },
            { 0.8, 0.15, 0.05, 0.4 },
            { 0.3, 0.05, 0.02, 0.0 },
        },
    },
}
