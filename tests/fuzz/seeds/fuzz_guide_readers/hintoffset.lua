HintOffset = {
    { Item = "rm003_lamp", HintOffsetX = 0.02, HintOffsetY = -0.05 },
    { Item = "RM003_LAMP", HintOffsetX = 9 },
    { Item = "bad", HintOffsetX = "left", HintOffsetY = 1/0 },
    "skip",
    {},
}
