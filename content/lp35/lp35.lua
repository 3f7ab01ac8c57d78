-- lp35, the physics puzzle on the desk: a dial, two plates, a bead in a groove and a key for the lock.
-- The puzzle item draws the pieces; the key is a room item of its own (named by its picture) that the
-- puzzle moves.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp35_desk", Image = "desk.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp35_lock", Image = "lock.png", X = 717, Y = 538, Width = 164, Height = 122,
      ImageWidth = 164, ImageHeight = 122, LayerID = 60 },
    -- Before the puzzle, which finds it by name as it loads.
    { Name = "lp35/key.png", Image = "key.png", X = 165, Y = 610, Width = 80, Height = 40,
      ImageWidth = 80, ImageHeight = 40, LayerID = 40 },
    { Name = "lp35_puzzle[puzzle]", Image = "lp35", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 50 },
    { Name = "lp35_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
