-- Tangram levels: the level file, the background scene and the layer of each tangram, by the name the
-- mini-game record gives as its CustomData.
TangramData = {
    { Name = "lp32", File = "tangram/lp32.lua", BGScene = "", Layer = 10 },
}
