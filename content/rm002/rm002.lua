-- rm002, the booking hall: a plain room of the screen's size.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "rm002_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "rm002_poster", Image = "poster.png", X = 300, Y = 120, Width = 180, Height = 240,
      ImageWidth = 180, ImageHeight = 240, LayerID = 50 },
    { Name = "rm002_safe", Image = "safe.png", X = 780, Y = 260, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "rm002_counter", Image = "counter.png", X = 180, Y = 420, Width = 560, Height = 220,
      ImageWidth = 560, ImageHeight = 220, LayerID = 40 },
    -- The timetable ledger open on the counter, and a magnifying glass over it.
    { Name = "rm002_ledger", Image = "ledger.png", X = 240, Y = 446, Width = 180, Height = 110,
      ImageWidth = 180, ImageHeight = 110, LayerID = 38 },
    { Name = "rm002_glass[zoom:ledger_glass]", Image = "glass_frame.png", X = 300, Y = 450, Width = 80,
      Height = 80, ImageWidth = 200, ImageHeight = 200, LayerID = 34 },
    { Name = "rm002_scale", Image = "scale.png", X = 40, Y = 470, Width = 120, Height = 160,
      ImageWidth = 120, ImageHeight = 160, LayerID = 30 },
    -- Under the parcel on the scale; shown once the scale is balanced, on the floor beside it and clear of
    -- the inventory bar.
    { Name = "rm002_oilcan", Image = "oilcan.png", X = 166, Y = 554, Width = 56, Height = 50,
      ImageWidth = 56, ImageHeight = 50, LayerID = 28 },
    -- The copying press by the wall.
    { Name = "rm002_press", Image = "press.png", X = 50, Y = 250, Width = 150, Height = 170,
      ImageWidth = 150, ImageHeight = 170, LayerID = 45 },
    { Name = "rm002_bell", Image = "bell.png", X = 420, Y = 376, Width = 60, Height = 48,
      ImageWidth = 60, ImageHeight = 48, LayerID = 35 },
    { Name = "rm002_ticket", Image = "ticket.png", X = 620, Y = 404, Width = 70, Height = 36,
      ImageWidth = 70, ImageHeight = 36, LayerID = 35 },
    { Name = "rm002_sign", Image = "sign.png", X = 575, Y = 40, Width = 150, Height = 40,
      ImageWidth = 150, ImageHeight = 40, LayerID = 45 },
    -- The ticket window's lettering, a text in the string table's language, in a face that fits the window's
    -- width on one line in both languages.
    { Name = "rm002_tickets[font:button]", Image = "TICKETS_SIGN", X = 580, Y = 116, Width = 140, Height = 44,
      ImageWidth = 140, ImageHeight = 44, LayerID = 44 },
    -- The gas lamp by the ticket window: turned down, it leaves the hall dark but for a hand lamp's light.
    { Name = "rm002_gaslamp", Image = "gaslamp.png", X = 492, Y = 150, Width = 56, Height = 110,
      ImageWidth = 56, ImageHeight = 110, LayerID = 48 },
    -- The way down to the tea room, on the floor right of the counter: on the counter's front a click at
    -- the counter's middle left the hall.
    { Name = "rm002_exit_down", Image = "exit_down.png", X = 800, Y = 500, Width = 100, Height = 110,
      ImageWidth = 100, ImageHeight = 110, LayerID = 20 },
    { Name = "rm002_exit_right", Image = "exit_right.png", X = 934, Y = 300, Width = 90, Height = 200,
      ImageWidth = 90, ImageHeight = 200, LayerID = 20 },
    -- Steam from the ticket window's kettle (a smoke file with named states) and a star of sparks on the wall (a
    -- particle grid); both are drawn by the item, not from a picture.
    { Name = "rm002_steam[smoke:steam]", Image = "", X = 700, Y = 300, Width = 40, Height = 40,
      ImageWidth = 40, ImageHeight = 40, LayerID = 25 },
    { Name = "rm002_sparks[graphfx:effects/rm002_sparks.lua]", Image = "", X = 60, Y = 38, Width = 130,
      Height = 120, ImageWidth = 130, ImageHeight = 120, LayerID = 60 },
}
