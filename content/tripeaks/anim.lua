-- The card table's flights: Duration in seconds, Delay per place in a sequence, RotateC whole turns,
-- RenderDelay draws a waiting card at its start place.
Anim = {
    { Name = "deal", Duration = 0.35, Delay = 0.04, RotateC = 1 },
    { Name = "undeal", Duration = 0.3, Delay = 0.02 },
    { Name = "slide", Duration = 0.25 },
    { Name = "deal_stack", Duration = 0.3, Delay = 0.08, RenderDelay = true },
}
