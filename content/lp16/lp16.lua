-- lp16, a parcel from the lost-property gallery: a clockmaker's test board with two clock hands and a
-- pendulum behind a window. Each clock is stopped by its lever while its hand points to twelve, the left
-- one first; the right lever also needs the pendulum in the middle of its swing. The bell lever stops
-- nothing.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp16_board", Image = "board.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp16_hand_a", Image = "hand_a.png", X = 190, Y = 150, Width = 220, Height = 220,
      ImageWidth = 220, ImageHeight = 220, LayerID = 40 },
    { Name = "lp16_hand_b", Image = "hand_b.png", X = 614, Y = 150, Width = 220, Height = 220,
      ImageWidth = 220, ImageHeight = 220, LayerID = 40 },
    { Name = "lp16_pendulum[video]", Image = "lp16/pendulum.avi", X = 432, Y = 400, Width = 160, Height = 120,
      ImageWidth = 160, ImageHeight = 120, LayerID = 40 },
    { Name = "lp16_lever_a", Image = "lever_a.png", X = 250, Y = 524, Width = 100, Height = 90,
      ImageWidth = 100, ImageHeight = 90, LayerID = 40 },
    { Name = "lp16_lever_b", Image = "lever_b.png", X = 674, Y = 524, Width = 100, Height = 90,
      ImageWidth = 100, ImageHeight = 90, LayerID = 40 },
    { Name = "lp16_lever_bell", Image = "lever_bell.png", X = 462, Y = 524, Width = 100, Height = 90,
      ImageWidth = 100, ImageHeight = 90, LayerID = 40 },
    { Name = "lp16_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
