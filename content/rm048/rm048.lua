-- rm048, the lost property office: three shelves of parcels, the clerk's counter with the ledger, the way
-- out to the parcels van on the right. The shelves hold lp01-lp18 in rows of six, lp01 top left; a
-- parcel's place is X = 50 + 110 * column, Y = 150 / 300 / 450 by row (90 x 70, LayerID 30).
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "rm048_office", Image = "office.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "rm048_counter", Image = "counter.png", X = 720, Y = 480, Width = 250, Height = 230,
      ImageWidth = 250, ImageHeight = 230, LayerID = 40 },
    { Name = "rm048_ledger", Image = "ledger.png", X = 755, Y = 430, Width = 180, Height = 100,
      ImageWidth = 180, ImageHeight = 100, LayerID = 35 },
    -- The count of returned parcels, written on the counter's front; the game fills it in.
    { Name = "rm048_ledger_count[font:text]", Image = "", X = 735, Y = 560, Width = 220, Height = 40,
      ImageWidth = 220, ImageHeight = 40, LayerID = 34 },
    { Name = "rm048_exit_right", Image = "exit_right.png", X = 934, Y = 250, Width = 90, Height = 200,
      ImageWidth = 90, ImageHeight = 200, LayerID = 20 },

    -- The parcels of the earlier puzzles.
    { Name = "rm048_lp05", Image = "parcel_lp05.png", X = 490, Y = 150, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp08", Image = "parcel_lp08.png", X = 160, Y = 300, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp09", Image = "parcel_lp09.png", X = 270, Y = 300, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp17", Image = "parcel_lp17.png", X = 490, Y = 450, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp18", Image = "parcel_lp18.png", X = 600, Y = 450, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },

    -- The hidden-object, close-up and turning-lock parcels (the drawer lp02 opens from inside lp01).
    { Name = "rm048_lp01", Image = "parcel_lp01.png", X = 50, Y = 150, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp03", Image = "parcel_lp03.png", X = 270, Y = 150, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp04", Image = "parcel_lp04.png", X = 380, Y = 150, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp06", Image = "parcel_lp06.png", X = 600, Y = 150, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp07", Image = "parcel_lp07.png", X = 50, Y = 300, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    -- The collection puzzles' parcels.
    { Name = "rm048_lp10", Image = "parcel_lp10.png", X = 380, Y = 300, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp11", Image = "parcel_lp11.png", X = 490, Y = 300, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp12", Image = "parcel_lp12.png", X = 600, Y = 300, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp13", Image = "parcel_lp13.png", X = 50, Y = 450, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp14", Image = "parcel_lp14.png", X = 160, Y = 450, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    -- The picking and timing puzzles' parcels.
    { Name = "rm048_lp15", Image = "parcel_lp15.png", X = 270, Y = 450, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
    { Name = "rm048_lp16", Image = "parcel_lp16.png", X = 380, Y = 450, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 30 },
}
