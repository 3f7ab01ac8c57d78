-- lp17, a parcel from the lost-property gallery: a bicycle's handlebar with four bells. The bells ring a
-- tune; the player rings it back. The button under the handlebar rings the tune again. Everything lies between the panel strip and the inventory bar.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp17_handlebar", Image = "handlebar.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp17_bell001", Image = "bell001.png", X = 150, Y = 300, Width = 140, Height = 140,
      ImageWidth = 140, ImageHeight = 140, LayerID = 40 },
    { Name = "lp17_bell002", Image = "bell002.png", X = 340, Y = 300, Width = 140, Height = 140,
      ImageWidth = 140, ImageHeight = 140, LayerID = 40 },
    { Name = "lp17_bell003", Image = "bell003.png", X = 540, Y = 300, Width = 140, Height = 140,
      ImageWidth = 140, ImageHeight = 140, LayerID = 40 },
    { Name = "lp17_bell004", Image = "bell004.png", X = 730, Y = 300, Width = 140, Height = 140,
      ImageWidth = 140, ImageHeight = 140, LayerID = 40 },
    { Name = "lp17_replay", Image = "replay.png", X = 462, Y = 480, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
}
