-- The luggage lock's wheels (lp05): six numbers each; turn on to the first number, then back to the second.
Combinations = {
    { Name = "lp05_wheel1_001", Positions = 6, StartIdx = 0, Combination = { 3, 1 } },
    { Name = "lp05_wheel2_001", Positions = 6, StartIdx = 0, Combination = { 4, 2 } },
    { Name = "lp05_wheel3_001", Positions = 6, StartIdx = 0, Combination = { 2, 5 } },
}
