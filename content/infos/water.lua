-- Water styles: the wave grid, the tint (0..1), the pointer's splash pacing and powers, random waves.
-- "old_style" serves any water whose style is not named here.
Water = {
    { Name = "old_style", Width = 60, Height = 60, ColorR = 0.8, ColorG = 0.8, ColorB = 0.85 },
    { Name = "puddle", Surface = "rm001/puddle_surface.png", Width = 48, Height = 36, ColorR = 0.9, ColorG = 0.92,
      ColorB = 1.0,
      WaveTime = 0.2, WavePowerPressed = 60, WavePowerIdle = 8, IntervalMin = 0.4, IntervalMax = 1.5,
      RandomWave = true },
}
