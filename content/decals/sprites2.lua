-- The pictures the background editor offers for decals (key 1), each by its file name.
Sprites = {
    { Name = "backgrounds/sign.png" },
    { Name = "backgrounds/wheel.png" },
    { Name = "backgrounds/balloon.png" },
    { Name = "backgrounds/water.png" },
    { Name = "effects/cloud.png" },
    { Name = "effects/sun.png" },
}
