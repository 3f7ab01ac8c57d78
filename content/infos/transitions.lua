-- Transitions between two rooms, found under the name of the room left followed by the room entered.
-- Kinds: crossfade, pan_left/right/up/down, sweep_left/right; any other name plays the engine's fade.
Transitions = {
    -- Walking left from the platform: the view pans past the station's iron pillar into the hall.
    { RoomFrom = "rm001", RoomTo = "rm002", CustomTransitionName = "pan_right", Sound = "door_open",
      IntermediateSprite = "decals/rm_pillar.png", Duration = 0.8, SpeedUp = 1.5 },
    -- Back out onto the platform: the hall is wiped away to the right.
    { RoomFrom = "rm002", RoomTo = "rm001", CustomTransitionName = "sweep_left", Sound = "door_close",
      SpeedUp = 2 },
    -- The counter's close-up fades in over the hall.
    { RoomFrom = "rm002", RoomTo = "ho001a", CustomTransitionName = "crossfade", SpeedUp = 3 },
}
