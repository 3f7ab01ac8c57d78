-- lp25, the parcel balance in the parcels van: six parcels on the two pans of a pair of scales. Parcels
-- change places only between the pans; the scales balance when both pans carry the same weight.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp25_van", Image = "van.png", X = 0, Y = 128, Width = 1024, Height = 512,
      ImageWidth = 1024, ImageHeight = 512, LayerID = 100 },
    { Name = "lp25_beam", Image = "beam.png", X = 180, Y = 194, Width = 664, Height = 30,
      ImageWidth = 664, ImageHeight = 30, LayerID = 45 },
    { Name = "lp25_parcel1", Image = "parcel_1kg.png", X = 135, Y = 338, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 40 },
    { Name = "lp25_parcel5", Image = "parcel_5kg.png", X = 250, Y = 338, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 40 },
    { Name = "lp25_parcel6", Image = "parcel_6kg.png", X = 365, Y = 338, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 40 },
    { Name = "lp25_parcel2", Image = "parcel_2kg.png", X = 549, Y = 338, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 40 },
    { Name = "lp25_parcel3", Image = "parcel_3kg.png", X = 664, Y = 338, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 40 },
    { Name = "lp25_parcel7", Image = "parcel_7kg.png", X = 779, Y = 338, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 40 },
    { Name = "lp25_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
