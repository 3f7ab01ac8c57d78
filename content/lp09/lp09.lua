-- lp09, three rings on a stand: each button turns two rings a quarter (the third only the last ring);
-- the rings turn there at their own speed, and the stand is set when every marker faces up.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp09_stand", Image = "stand.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp09_ring1_001", Image = "ring.png", X = 172, Y = 200, Width = 180, Height = 180,
      ImageWidth = 180, ImageHeight = 180, LayerID = 40 },
    { Name = "lp09_ring2_001", Image = "ring.png", X = 422, Y = 200, Width = 180, Height = 180,
      ImageWidth = 180, ImageHeight = 180, LayerID = 40 },
    { Name = "lp09_ring3_001", Image = "ring.png", X = 672, Y = 200, Width = 180, Height = 180,
      ImageWidth = 180, ImageHeight = 180, LayerID = 40 },
    { Name = "lp09_button1_001", Image = "button1.png", X = 307, Y = 440, Width = 90, Height = 90,
      ImageWidth = 90, ImageHeight = 90, LayerID = 40 },
    { Name = "lp09_button2_001", Image = "button2.png", X = 467, Y = 440, Width = 90, Height = 90,
      ImageWidth = 90, ImageHeight = 90, LayerID = 40 },
    { Name = "lp09_button3_001", Image = "button3.png", X = 627, Y = 440, Width = 90, Height = 90,
      ImageWidth = 90, ImageHeight = 90, LayerID = 40 },
    { Name = "lp09_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
