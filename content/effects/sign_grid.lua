-- A particle grid tracing a sign: a star in one chain and a frame around it in another, sparks along
-- both, the star drawn first and the frame after a short wait.
SFXGridData = {
    Looping = 1,
    SpawnContinuousC = -1,
}

SFXGrid = {
    {
        ParticleSystem = "effects/sparks.p2d",
        Delay = 0.0,
        Progress = 4.0,
        Lines = {
            { From = { 0.5, 0.2 }, To = { 0.58, 0.62 } },
            { From = { 0.58, 0.62 }, To = { 0.3, 0.36 } },
            { From = { 0.3, 0.36 }, To = { 0.7, 0.36 } },
            { From = { 0.7, 0.36 }, To = { 0.42, 0.62 } },
            { From = { 0.42, 0.62 }, To = { 0.5, 0.2 } },
        },
    },
    {
        ParticleSystem = "effects/sparks.p2d",
        Delay = 1.0,
        Progress = 3.0,
        Lines = {
            { From = { 0.22, 0.14 }, To = { 0.78, 0.14 } },
            { From = { 0.78, 0.14 }, To = { 0.78, 0.7 } },
            { From = { 0.78, 0.7 }, To = { 0.22, 0.7 } },
            { From = { 0.22, 0.7 }, To = { 0.22, 0.14 } },
        },
    },
}
