-- Zoom views: a mask and the scale of the view through it.
Zoom = {
    { Name = "ledger_glass", Mask = "rm002/glass_mask.png", Scale = { 2.0, 2.0 } },
}
