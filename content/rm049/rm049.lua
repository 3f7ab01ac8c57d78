-- rm049, the parcels van: three racks of parcels and the way back to the office on the left. The racks
-- hold lp19-lp39 in rows of seven, lp19 top left; a parcel's place is X = 130 + 120 * column,
-- Y = 140 / 320 / 500 by row (90 x 70, LayerID 30).
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "rm049_van", Image = "van.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "rm049_exit_left", Image = "exit_left.png", X = 0, Y = 300, Width = 90, Height = 200,
      ImageWidth = 90, ImageHeight = 200, LayerID = 20 },

    -- The parcels of the earlier puzzles.
    { Name = "rm049_lp19", Image = "parcel_lp19.png", X = 130, Y = 140, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp25", Image = "parcel_lp25.png", X = 850, Y = 140, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp39", Image = "parcel_lp39.png", X = 850, Y = 500, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },

    -- The van's map and drawing puzzles.
    { Name = "rm049_lp29", Image = "parcel_lp29.png", X = 490, Y = 320, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp30", Image = "parcel_lp30.png", X = 610, Y = 320, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp31", Image = "parcel_lp31.png", X = 730, Y = 320, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    -- The tangram's parcel.
    { Name = "rm049_lp32", Image = "parcel_lp32.png", X = 850, Y = 320, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp37", Image = "parcel_lp37.png", X = 610, Y = 500, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp38", Image = "parcel_lp38.png", X = 730, Y = 500, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },

    -- The van's link puzzles.
    { Name = "rm049_lp34", Image = "parcel_lp34.png", X = 250, Y = 500, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp36", Image = "parcel_lp36.png", X = 490, Y = 500, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },

    -- The van's exchange puzzles.
    { Name = "rm049_lp20", Image = "parcel_lp20.png", X = 250, Y = 140, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp21", Image = "parcel_lp21.png", X = 370, Y = 140, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp22", Image = "parcel_lp22.png", X = 490, Y = 140, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp23", Image = "parcel_lp23.png", X = 610, Y = 140, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp24", Image = "parcel_lp24.png", X = 730, Y = 140, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    -- The physics puzzle's parcel.
    { Name = "rm049_lp35", Image = "parcel_lp35.png", X = 370, Y = 500, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    -- The sliding and layer puzzles' parcels.
    { Name = "rm049_lp26", Image = "parcel_lp26.png", X = 130, Y = 320, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp27", Image = "parcel_lp27.png", X = 250, Y = 320, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm049_lp28", Image = "parcel_lp28.png", X = 370, Y = 320, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    -- The physics puzzle on the floor, played in the room (its pieces come from puzzle/rm049_floor.lua).
    { Name = "rm049_floor[puzzle:rm049_floor]", Image = "", X = 0, Y = 0, Width = 1024, Height = 768,
      LayerID = 25 },
    -- The card table.
    { Name = "rm049_lp33", Image = "parcel_lp33.png", X = 130, Y = 500, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
}
