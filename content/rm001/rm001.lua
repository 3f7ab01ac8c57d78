-- rm001, the platform: a wide room (1600 by 768) that scrolls at the screen's edges. Layers run from the
-- night sky at the back (LayerID 100) to the small things on the platform at the front; the lamps' glow
-- is drawn additively over the scene.
Info = { Width = 1600, Height = 768 }

Layers = {
    { Name = "rm001_sky", Image = "sky.png", X = 0, Y = 0, Width = 1600, Height = 768,
      ImageWidth = 1600, ImageHeight = 768, LayerID = 100 },
    -- The storm: the sky's flash and the bolts over the moor; behind everything, the rain puddle's water,
    -- seen through a hole in the sky and the platform.
    { Name = "rm001_puddle[waterfx:puddle]", Image = "", X = 0, Y = 0, Width = 0, Height = 0, LayerID = 101 },
    -- The moon's reflection lies behind the water: it shows only in the puddle, rippling with it.
    { Name = "rm001_puddle_moon", Image = "puddle_moon.png", X = 758, Y = 588, Width = 64, Height = 24,
      ImageWidth = 64, ImageHeight = 24, LayerID = 102 },
    { Name = "rm001_sky_flash", Image = "sky_flash.png", X = 0, Y = 0, Width = 1600, Height = 768,
      ImageWidth = 1600, ImageHeight = 768, LayerID = 99 },
    { Name = "rm001_storm[lightning:rm001_storm]", Image = "", X = 0, Y = 0, Width = 0, Height = 0, LayerID = 98 },
    { Name = "rm001_clouds_far[scroll:rm001_clouds_far]", Image = "", X = 0, Y = 0, Width = 1600, Height = 256,
      ImageWidth = 1600, ImageHeight = 256, LayerID = 97 },
    -- Drifting clouds, a background scene of their own.
    { Name = "$rm001_clouds", LayerID = 95 },
    { Name = "rm001_clouds_near[scroll:rm001_clouds_near]", Image = "", X = 0, Y = 40, Width = 1600, Height = 200,
      ImageWidth = 1600, ImageHeight = 200, LayerID = 93 },
    { Name = "rm001_platform", Image = "platform.png", X = 0, Y = 0, Width = 1600, Height = 768,
      ImageWidth = 1600, ImageHeight = 768, LayerID = 90 },
    { Name = "#rm001_sign", Image = "sign.png", X = 620, Y = 150, Width = 360, Height = 80,
      ImageWidth = 360, ImageHeight = 80, LayerID = 60 },
    -- The lamps' glass heads under their arms; complex lights sit on them (infos/complex_lights.lua).
    { Name = "rm001_lamp_1", Image = "lamp_head.png", X = 232, Y = 246, Width = 48, Height = 40,
      ImageWidth = 48, ImageHeight = 40, LayerID = 55 },
    { Name = "rm001_lamp_2", Image = "lamp_head.png", X = 742, Y = 236, Width = 48, Height = 40,
      ImageWidth = 48, ImageHeight = 40, LayerID = 55 },
    { Name = "rm001_lamp_3", Image = "lamp_head.png", X = 1252, Y = 226, Width = 48, Height = 40,
      ImageWidth = 48, ImageHeight = 40, LayerID = 55 },
    -- Bats around the lamp posts, under the lamps' glow.
    { Name = "rm001_bats[animsprite:rm001_bats]", Image = "", X = 0, Y = 0, Width = 0, Height = 0, LayerID = 52 },
    { Name = "rm001_lampglow", Image = "lampglow.png", BlendMode = "BlendMode.MULTIPLY", X = 0, Y = 0,
      Width = 1600, Height = 768, ImageWidth = 1600, ImageHeight = 768, LayerID = 50 },
    { Name = "rm001_exit_left", Image = "exit_left.png", X = 0, Y = 300, Width = 90, Height = 200,
      ImageWidth = 90, ImageHeight = 200, LayerID = 20 },
    { Name = "rm001_exit_up", Image = "exit_up.png", X = 1380, Y = 120, Width = 140, Height = 180,
      ImageWidth = 140, ImageHeight = 180, LayerID = 20 },
    { Name = "rm001_switchbox", Image = "switchbox.png", X = 280, Y = 360, Width = 80, Height = 110,
      ImageWidth = 80, ImageHeight = 110, LayerID = 15 },
    { Name = "rm001_it006_mirror", Image = "mirror.png", X = 1180, Y = 260, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 15 },
    { Name = "rm001_bench", Image = "bench.png", X = 540, Y = 460, Width = 170, Height = 80,
      ImageWidth = 170, ImageHeight = 80, LayerID = 14 },
    { Name = "rm001_umbrella", Image = "umbrella.png", X = 900, Y = 400, Width = 60, Height = 200,
      ImageWidth = 60, ImageHeight = 200, LayerID = 12 },
    { Name = "rm001_note", Image = "note.png", X = 420, Y = 560, Width = 70, Height = 50,
      ImageWidth = 70, ImageHeight = 50, LayerID = 10 },
    -- Hidden until the mirror breaks; it lands under the mirror, clear of the inventory bar.
    { Name = "rm001_codecard", Image = "codecard.png", X = 1210, Y = 520, Width = 60, Height = 40,
      ImageWidth = 60, ImageHeight = 40, LayerID = 9 },
    -- Mop, Ivy's cat, on the bench once the lamps come on: a character item showing character/cat.lua.
    { Name = "rm001_cat[character:cat]", Image = "idle", X = 560, Y = 200, Width = 160, Height = 340,
      ImageWidth = 160, ImageHeight = 340, LayerID = 13 },
    -- Working things and things to take (item states, combinations, the inventory); everything a player may
    -- click lies above the inventory bar, which covers the bottom 154 pixels wherever the room is scrolled.
    { Name = "rm001_door", Image = "door.png", X = 1040, Y = 380, Width = 80, Height = 170,
      ImageWidth = 80, ImageHeight = 170, LayerID = 16 },
    { Name = "rm001_lever", Image = "lever.png", X = 150, Y = 420, Width = 40, Height = 120,
      ImageWidth = 40, ImageHeight = 120, LayerID = 15 },
    { Name = "rm001_drawer", Image = "drawer.png", X = 600, Y = 556, Width = 100, Height = 40,
      ImageWidth = 100, ImageHeight = 40, LayerID = 14 },
    { Name = "rm001_jar", Image = "jar_full.png", X = 470, Y = 505, Width = 40, Height = 50,
      ImageWidth = 40, ImageHeight = 50, LayerID = 11 },
    { Name = "rm001_lockbox", Image = "lockbox.png", X = 1440, Y = 548, Width = 70, Height = 50,
      ImageWidth = 70, ImageHeight = 50, LayerID = 14 },
    { Name = "rm001_gear_a", Image = "gear.png", X = 200, Y = 566, Width = 32, Height = 32,
      ImageWidth = 32, ImageHeight = 32, LayerID = 8 },
    { Name = "rm001_gear_b", Image = "gear.png", X = 960, Y = 560, Width = 32, Height = 32,
      ImageWidth = 32, ImageHeight = 32, LayerID = 8 },
    { Name = "rm001_gear_c", Image = "gear.png", X = 1300, Y = 570, Width = 32, Height = 32,
      ImageWidth = 32, ImageHeight = 32, LayerID = 8 },
    { Name = "rm001_wrench", Image = "wrench.png", X = 330, Y = 545, Width = 60, Height = 60,
      ImageWidth = 60, ImageHeight = 60, LayerID = 8 },
    -- A mouse on the rails.
    { Name = "rm001_mouse[critter:mouse]", Image = "", X = 70, Y = 681, Width = 40, Height = 20,
      ImageWidth = 40, ImageHeight = 20, LayerID = 9 },
    { Name = "rm001_brasskey", Image = "brasskey.png", X = 1130, Y = 562, Width = 44, Height = 44,
      ImageWidth = 44, ImageHeight = 44, LayerID = 8 },
    -- The lamp's red lens where it lands in the cat's cut-scene, clear of the inventory bar.
    { Name = "rm001_lens_red", Image = "lens_red.png", X = 746, Y = 540, Width = 40, Height = 40,
      ImageWidth = 40, ImageHeight = 40, LayerID = 8 },
    -- The night over the whole platform until its lamps are lit, in front of everything in the room.
    { Name = "rm001_night", Image = "night.png", X = 0, Y = 0, Width = 1600, Height = 768,
      ImageWidth = 1600, ImageHeight = 768, LayerID = 2 },
    -- The cat's cut-scene, drawn in front of the bench. Last, so that the items its actors name exist.
    { Name = "rm001_cs_cat[cutscene:cs_cat]", Image = "", X = 0, Y = 0, Width = 1600, Height = 768,
      ImageWidth = 1600, ImageHeight = 768, LayerID = 11 },
}
