-- The moor at dusk: a panorama of three tiles, 1536 pixels wide, that the page pans across.
BGScene = {
    Info = {
        Width = 3,
        Height = 1,
        TileSize = { 0.5, 1 },
        Min = { 0, 0 },
        Max = { 1.5, 1 },
    },
    BackgroundTiles = {
        { Img = "story/moor_0.jpg", x = 0, y = 0 },
        { Img = "story/moor_1.jpg", x = 1, y = 0 },
        { Img = "story/moor_2.jpg", x = 2, y = 0 },
    },
    Paths = {},
}
