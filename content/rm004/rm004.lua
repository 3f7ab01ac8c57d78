-- rm004, the tea room: a warm, lit room of the screen's size (Ivy keeps it open for the night mail); the
-- kettle's steam is a background scene of its own.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "rm004_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    -- A tear-off calendar on the wall; its page turns to the next day, which then stays.
    { Name = "rm004_calendar", Image = "calendar.png", X = 450, Y = 212, Width = 110, Height = 150,
      ImageWidth = 110, ImageHeight = 150, LayerID = 60 },
    { Name = "rm004_calendar_next", Image = "calendar_next.png", X = 450, Y = 212, Width = 110, Height = 150,
      ImageWidth = 110, ImageHeight = 150, LayerID = 61 },
    { Name = "rm004_dresser", Image = "dresser.png", X = 80, Y = 150, Width = 260, Height = 420,
      ImageWidth = 260, ImageHeight = 420, LayerID = 50 },
    { Name = "rm004_counter", Image = "counter.png", X = 330, Y = 470, Width = 300, Height = 200,
      ImageWidth = 300, ImageHeight = 200, LayerID = 40 },
    { Name = "rm004_stove", Image = "stove.png", X = 680, Y = 330, Width = 220, Height = 300,
      ImageWidth = 220, ImageHeight = 300, LayerID = 45 },
    { Name = "rm004_kettle", Image = "kettle.png", X = 740, Y = 270, Width = 90, Height = 70,
      ImageWidth = 90, ImageHeight = 70, LayerID = 35 },
    -- Ivy behind her counter, a character; a click starts the tea room's conversation.
    { Name = "rm004_ivy[character:ivy]", Image = "idle", X = 600, Y = 250, Width = 160, Height = 340,
      ImageWidth = 160, ImageHeight = 340, LayerID = 42 },
    -- Steam rising from the kettle's spout.
    { Name = "$rm004_steam", LayerID = 30 },
    -- The way up, on the door at the top and below the game screen's message banner.
    { Name = "rm004_exit_up", Image = "exit_up.png", X = 462, Y = 88, Width = 100, Height = 110,
      ImageWidth = 100, ImageHeight = 110, LayerID = 20 },
}
