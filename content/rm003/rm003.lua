-- rm003, the signal box: a room of the screen's size above the platform, with the lever frame, the
-- track diagram on the wall, the signal lamp on its bracket and the signalman's locker.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "rm003_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    -- The track diagram's board over the wall's: its close-up sets the points (mg006a).
    { Name = "rm003_diagram", Image = "diagram.png", X = 120, Y = 90, Width = 784, Height = 240,
      ImageWidth = 784, ImageHeight = 240, LayerID = 60 },
    -- The same board once the points are set, over it: the trucks where the close-up left them.
    { Name = "rm003_diagram_set", Image = "diagram_set.png", X = 120, Y = 90, Width = 784, Height = 240,
      ImageWidth = 784, ImageHeight = 240, LayerID = 59 },
    { Name = "rm003_levers", Image = "levers.png", X = 250, Y = 430, Width = 520, Height = 220,
      ImageWidth = 520, ImageHeight = 220, LayerID = 50 },
    -- The form clipped to the lever frame's front between two levers, and the token in its lock.
    { Name = "rm003_levers_form_in", Image = "levers_form.png", X = 546, Y = 528, Width = 48, Height = 60,
      ImageWidth = 48, ImageHeight = 60, LayerID = 49 },
    { Name = "rm003_levers_token_in", Image = "levers_token.png", X = 708, Y = 540, Width = 40, Height = 40,
      ImageWidth = 40, ImageHeight = 40, LayerID = 49 },
    { Name = "rm003_lamp", Image = "lamp.png", X = 860, Y = 360, Width = 90, Height = 120,
      ImageWidth = 90, ImageHeight = 120, LayerID = 40 },
    -- The lamp alight, over the dark one once its lenses and wick are in.
    { Name = "rm003_lamp_glow", Image = "lamp_lit.png", X = 860, Y = 360, Width = 90, Height = 120,
      ImageWidth = 90, ImageHeight = 120, LayerID = 39 },
    { Name = "rm003_telegraph", Image = "telegraph.png", X = 90, Y = 440, Width = 150, Height = 120,
      ImageWidth = 150, ImageHeight = 120, LayerID = 45 },
    -- The signalman's locker in the corner by the diagram, clear of the inventory bar: its close-up is ho002a.
    { Name = "rm003_locker", Image = "locker.png", X = 8, Y = 190, Width = 100, Height = 250,
      ImageWidth = 100, ImageHeight = 250, LayerID = 55 },
    -- Beside the lever frame, not over it: a click on the frame is meant for the levers.
    { Name = "rm003_exit_down", Image = "exit_down.png", X = 0, Y = 645, Width = 100, Height = 110,
      ImageWidth = 100, ImageHeight = 110, LayerID = 20 },
}
