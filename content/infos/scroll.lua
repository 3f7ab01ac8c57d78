-- Scrolling picture layers: speed in screen fractions per second, and actions at given times.
-- The near clouds run one tile's width (0.5 of the screen) in 40 seconds, then rewind without a jump;
-- half way the station sign catches the moonlight.
ScrollLayers = {
    { Name = "rm001_clouds_far", Image = "rm001/clouds_far.png", Speed = { 0.004, 0 } },
    { Name = "rm001_clouds_near", Image = "rm001/clouds_near.png", Speed = { 0.0125, 0 }, Duration = 40,
      Actions = { { Time = 20, Actions = "rm001_moonlight" } }, EndActions = "rm001_clouds_again" },
}
