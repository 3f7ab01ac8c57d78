-- Mop comes onto the platform once the lamps are lit: the cat walks in from the left, waits, meows, turns
-- to the lamp whose red lens it has shaken loose, and walks up to the bench, where the room's own cat
-- item takes over. A leaf drifts down through the lamplight meanwhile. Positions are pixels of the room.
--
-- Authors, mind two things: a position given as a number (a waypoint index) always lands at the room's
-- top-left corner, so give points as { x, y }; and DelayAnimation waits forever on anything but a biped:
-- on this cat, the leaf or the lens it would keep the cut-scene from ever ending.
Cutscene = {
    Actors = { "cat", "leaf", "lens" },
}

cat = {
    Type = "character",
    FromData = "cat",
    Frames = {
        { From = { 4, 360 }, To = { 330, 360 }, MoveSpeed = 0.25, Flip = true, SetAnimation = "idle" },
        { DelayTime = 1.0, SetAnimation = "talk", TriggerAudio = "cat_meow", TriggerEvent = "cat_meowed",
          Flip = true },
        -- It looks round at the lens on the platform, then back at the bench.
        { DelayEvent = "lens_fell", DelayTime = 0.4, SetAnimation = "idle" },
        { To = { 560, 200 }, MoveSpeed = 0.3, Flip = true },
        -- On the bench the cut-scene's cat leaves the stage to the room's own.
        { DelayTime = 0.5, ToDelete = true, CustomAction = "rm001_cat_settles", CustomTarget = "rm001" },
    },
}

leaf = {
    Type = "decal",
    FromData = "cs_cat/leaf.png",
    Frames = {
        { From = { 180, 140 }, To = { 420, 430 }, Duration = 3.0 },
        { To = { 520, 660 }, Duration = 2.0, Flip = true },
        { DelayTime = 0.2, ToDelete = true },
    },
}

-- The lamp's red lens: the item itself falls by its own action list; the actor times it after the meow
-- and tells the cat when it has landed.
lens = {
    Type = "roomitem",
    FromData = "rm001_lens_red",
    Frames = {
        { DelayEvent = "cat_meowed", DelayTime = 0.5, CustomAction = "rm001_lens_fall",
          CustomTarget = "rm001_lens_red" },
        { DelayTime = 0.8, TriggerEvent = "lens_fell" },
    },
}
