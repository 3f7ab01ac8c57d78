-- A star of sparks on the booking hall's wall, traced over and over.
SFXGridData = {
    Looping = 1,
    SpawnContinuousC = -1,
}

SFXGrid = {
    {
        ParticleSystem = "effects/sparks.p2d",
        Delay = 0.0,
        Progress = 3.0,
        Lines = {
            { From = { 0.12, 0.05 }, To = { 0.16, 0.2 } },
            { From = { 0.16, 0.2 }, To = { 0.06, 0.1 } },
            { From = { 0.06, 0.1 }, To = { 0.18, 0.1 } },
            { From = { 0.18, 0.1 }, To = { 0.08, 0.2 } },
            { From = { 0.08, 0.2 }, To = { 0.12, 0.05 } },
        },
    },
}
