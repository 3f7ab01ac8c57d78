-- The storm over the moor: one to three strikes every 8 to 20 seconds, the sky flashing while a bolt
-- lives, and the thunder.
Lightning = {
    Image = "rm001/bolt.png", MinInterval = 8, MaxInterval = 20, MinTrigger = 1, MaxTrigger = 3,
    Jitter = 0.16, JitterReduction = 0.45, BranchProb = 35, BranchDeviation = 0.25, BranchAlpha = 0.4,
    BranchLength = 0.5, Duration = 0.12, RepeatC = 3, RayWidth = 3, Color = { 0.85, 0.9, 1.0, 1.0 },
    FlashLayer = "rm001_sky_flash", TriggerSound = "thunder_far",
    Bolts = {
        { From = { 0.36, 0.0 }, To = { 0.45, 0.52 } },
        { From = { 0.95, 0.0 }, To = { 0.86, 0.48 } },
        { From = { 1.34, 0.0 }, To = { 1.42, 0.50 } },
    },
}
