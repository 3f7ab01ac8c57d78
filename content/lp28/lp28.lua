-- lp28, the postcard row in the parcels van: six overlapping postcards of three views, dealt so that no two
-- of a view lie side by side in the row. A click brings a card to the front; the puzzle is done when each
-- view's cards lie next to each other in the stack. No deal shows the cards as a sorted stack would.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp28_table", Image = "table.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp28_sea1", Image = "sea1.png", X = 122, Y = 250, Width = 180, Height = 240,
      ImageWidth = 180, ImageHeight = 240, LayerID = 40 },
    { Name = "lp28_sea2", Image = "sea2.png", X = 482, Y = 250, Width = 180, Height = 240,
      ImageWidth = 180, ImageHeight = 240, LayerID = 41 },
    { Name = "lp28_hills1", Image = "hills1.png", X = 242, Y = 250, Width = 180, Height = 240,
      ImageWidth = 180, ImageHeight = 240, LayerID = 42 },
    { Name = "lp28_hills2", Image = "hills2.png", X = 602, Y = 250, Width = 180, Height = 240,
      ImageWidth = 180, ImageHeight = 240, LayerID = 43 },
    { Name = "lp28_town1", Image = "town1.png", X = 362, Y = 250, Width = 180, Height = 240,
      ImageWidth = 180, ImageHeight = 240, LayerID = 44 },
    { Name = "lp28_town2", Image = "town2.png", X = 722, Y = 250, Width = 180, Height = 240,
      ImageWidth = 180, ImageHeight = 240, LayerID = 45 },
    { Name = "lp28_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
