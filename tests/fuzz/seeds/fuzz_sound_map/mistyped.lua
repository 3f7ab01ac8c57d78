SoundBank = { "stray", { Name = 5 }, { Name = "" }, { Filename = "x.wav" } }
--8<--
SoundMap = { { Name = { } , Type = "music" }, { Name = "a", Type = 3, Set = 7 }, "text", { Name = "b", Type = "STING", Set = ",,;;" } }
