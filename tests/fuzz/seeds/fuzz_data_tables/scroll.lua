-- Scrolling picture layers: speed in screen fractions per second, and actions at given times.
ScrollLayers = {
    { Name = "rm001_clouds_far", Image = "rm001/clouds_far", Speed = { 0.004, 0 }, Duration = 60,
      Actions = { { Time = 20, Actions = "rm001_moon_hide" }, { Time = 40, Actions = "rm001_moon_show" } },
      EndActions = "rm001_clouds_restart" },
    { Name = "rm001_clouds_near", Image = "rm001/clouds_near", Speed = { 0.012, 0.001 }, Duration = 30 },
}
