SoundBank = {
 { Name = "Click", Filename = "sounds/tone.wav", SoundBias = 3.0, PitchRand = 0.2 },
 { Name = "b", Filename = "x.wav", PitchRandMin = 0.9, PitchRandMax = 1.1 },
 "x", 4,
}
