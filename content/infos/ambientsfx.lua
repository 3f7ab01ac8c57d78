-- Room ambience: a loop, footsteps, and sound effects played at random intervals (SFX_1 .. SFX_11).
AmbientSFX = {
    { Name = "rm001_rain", AmbientLoop = "rain_loop", Footstep = "step_platform", FootstepC = 4,
      FootstepInterval = 0.45, IntervalMin = 8.0, IntervalMax = 20.0, SFX_1 = "thunder_far", SFX_3 = "owl" },
    { Name = "rm002_hall", AmbientLoop = "clock_tick", Footstep = "step_wood", FootstepC = 3,
      FootstepInterval = 0.5, SFX_1 = "creak" },
}
