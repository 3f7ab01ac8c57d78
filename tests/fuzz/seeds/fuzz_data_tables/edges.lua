Items = { { Name = "a", MaxQuantity = "3", IsVisible = 1, Difficulty = 7 }, "x", { Name = 5 }, [9] = { Name = "far" }, K = 1 }
Sounds = { { Name = "d", Type = "room", FromIdx = 1, ToIdx = 2000000000 }, { Name = "v", FromIdx = 0, ToIdx = 3, Variation = 4 } }
Recipe = { { Name = "r", Item1 = "k[1-3,7]", Item2 = "k[]", Item3 = "[2]", Item4 = "z[1-2-3]" } }
ItemList = { { Name = "l", Item = "i", FromIdx = 2, ToIdx = 1 }, { Name = "l", Item = "g", IsGroup = true, VariationC = 3 } }
ScrollLayers = { { Name = "s", Speed = { 1, "2" }, Actions = { { Time = 1 }, 5, Extra = { } } } }
Difficulty = { { Difficulty = "EASY", easy = 0/0, medium = -1, hard = 1/0 }, { Difficulty = "insane", easy = 1, medium = 1 } }
