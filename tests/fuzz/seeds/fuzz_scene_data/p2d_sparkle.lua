0
-- Twinkles that drift and flicker: each particle plays the four-frame "twinkle" strip of effects/sprites.lua.
Part2D = {
    {
        Image = "twinkle",
        MaxC = 60,
        Additive = true,
        LockRect = true,
        FuzzyBirth = { 0.02, 0.02 },
        SizeFromMin = { 0.02, 0.02 },
        SizeFromMax = { 0.04, 0.04 },
        SizeToMin = { 0.01, 0.01 },
        SizeToMax = { 0.02, 0.02 },
        Lifespan = { 1.0, 2.0 },
        MinSpeed = { -0.02, -0.03 },
        MaxSpeed = { 0.02, 0.01 },
        GenRate = 0.05,
        Color = { { 1, 1, 0.8, 0 }, { 1, 1, 1, 1 }, { 0.8, 0.9, 1, 0 } },
    },
}
