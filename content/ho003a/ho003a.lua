-- ho003a, the tea room's dresser: its shelves show the faint outlines of the tea things the player is
-- handed; each one dropped on its outline stands there. The wall and the dresser are backdrop only (their
-- records take no clicks), so a drop beside an outline reaches the game as a drop on nothing. Pip's
-- biscuit tin shows on the bottom shelf once every thing is back.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "ho003a_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "ho003a_dresser", Image = "dresser.png", X = 160, Y = 60, Width = 704, Height = 560,
      ImageWidth = 704, ImageHeight = 560, LayerID = 90 },
    { Name = "ho003a_cup", Image = "cup.png", X = 230, Y = 150, Width = 120, Height = 90,
      ImageWidth = 120, ImageHeight = 90, LayerID = 40 },
    { Name = "ho003a_saucer", Image = "saucer.png", X = 420, Y = 196, Width = 150, Height = 44,
      ImageWidth = 150, ImageHeight = 44, LayerID = 40 },
    { Name = "ho003a_milkjug", Image = "milkjug.png", X = 640, Y = 124, Width = 100, Height = 116,
      ImageWidth = 100, ImageHeight = 116, LayerID = 40 },
    { Name = "ho003a_sugarbowl", Image = "sugarbowl.png", X = 290, Y = 316, Width = 120, Height = 84,
      ImageWidth = 120, ImageHeight = 84, LayerID = 40 },
    { Name = "ho003a_caddy", Image = "caddy.png", X = 580, Y = 270, Width = 100, Height = 130,
      ImageWidth = 100, ImageHeight = 130, LayerID = 40 },
    { Name = "rm004_biscuit_tin", Image = "biscuit_tin.png", X = 432, Y = 454, Width = 160, Height = 106,
      ImageWidth = 160, ImageHeight = 106, LayerID = 40 },
}
