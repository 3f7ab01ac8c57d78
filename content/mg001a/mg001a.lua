-- mg001a, the platform's switch box: four knife switches under four lamps. The note gives the order; a
-- lamp lights for every switch thrown in turn, a wrong one puts them all out.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "mg001a_box", Image = "box.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "sw1_light", Image = "sw1_light.png", X = 230, Y = 170, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "sw2_light", Image = "sw2_light.png", X = 390, Y = 170, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "sw3_light", Image = "sw3_light.png", X = 550, Y = 170, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "sw4_light", Image = "sw4_light.png", X = 710, Y = 170, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "sw1", Image = "sw1.png", X = 220, Y = 320, Width = 120, Height = 200,
      ImageWidth = 120, ImageHeight = 200, LayerID = 40 },
    { Name = "sw2", Image = "sw2.png", X = 380, Y = 320, Width = 120, Height = 200,
      ImageWidth = 120, ImageHeight = 200, LayerID = 40 },
    { Name = "sw3", Image = "sw3.png", X = 540, Y = 320, Width = 120, Height = 200,
      ImageWidth = 120, ImageHeight = 200, LayerID = 40 },
    { Name = "sw4", Image = "sw4.png", X = 700, Y = 320, Width = 120, Height = 200,
      ImageWidth = 120, ImageHeight = 200, LayerID = 40 },
    { Name = "mg001a_exit", Image = "exit_down.png", X = 0, Y = 560, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 20 },
}
