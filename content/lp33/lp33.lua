-- lp33, the card table in the parcels van: the table item of the game draws the felt and the cards;
-- the room holds only the exit.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp33_exit", Image = "exit_down.png", X = 0, Y = 690, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 5 },
}
