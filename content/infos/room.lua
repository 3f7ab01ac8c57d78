-- The rooms: the room file (its folder holds the room's pictures), layout, music, ambience and scrolling.
Room = {
    -- The platform scrolls from a thin band at either edge and quickly (0.4 of the screen a second at the very
    -- edge), so that a thing drawn near the edge stays put under a click.
    { Name = "rm001", File = "rm001/rm001.lua", Layout = "rm001", Music = "theme_night", Ambient = "rm001_rain",
      Footstep = "step_platform", OnLoad = "rm001_load", OnEnter = "rm001_enter", CanScroll = true,
      CanMouseScroll = true, ScrollSpeed = 10, ScrollThreshold = 0.04 },
    { Name = "rm002", File = "rm002/rm002.lua", Layout = "rm002", Music = "theme_night", Ambient = "rm002_hall",
      OnEnter = "rm002_enter" },
    { Name = "rm004", File = "rm004/rm004.lua", Music = "theme_night", OnEnter = "rm004_enter" },
    -- The signal box, up the stairs from the platform.
    { Name = "rm003", File = "rm003/rm003.lua", Music = "theme_night" },
    -- Close-ups of mini-games are rooms of the game's own name.
    { Name = "ho001a", File = "ho001a/ho001a.lua", Layout = "ho001a", UnmanagedAssets = true,
      DisableGenericSound = true },
    { Name = "ho001b", File = "ho001a/ho001b.lua" },
    { Name = "ho002a", File = "ho002a/ho002a.lua" },
    { Name = "ho003a", File = "ho003a/ho003a.lua" },
    { Name = "mg001a", File = "mg001a/mg001a.lua" },
    { Name = "mg002a", File = "mg002a/mg002a.lua" },
    { Name = "mg003a", File = "mg003a/mg003a.lua" },
    { Name = "mg004a", File = "mg004a/mg004a.lua" },
    { Name = "mg005a", File = "mg005a/mg005a.lua" },
    { Name = "mg006a", File = "mg006a/mg006a.lua" },
    { Name = "mg007a", File = "mg007a/mg007a.lua" },
    { Name = "mg008a", File = "mg008a/mg008a.lua" },
    { Name = "lp17", File = "lp17/lp17.lua" },
    { Name = "lp18", File = "lp18/lp18.lua" },
    { Name = "lp05", File = "lp05/lp05.lua" },
    { Name = "lp05b", File = "lp05b/lp05b.lua" },
    { Name = "lp08", File = "lp08/lp08.lua" },
    { Name = "lp09", File = "lp09/lp09.lua" },
    { Name = "lp19", File = "lp19/lp19.lua" },
    { Name = "lp25", File = "lp25/lp25.lua" },
    { Name = "lp39", File = "lp39/lp39.lua" },
    -- The collection puzzles.
    { Name = "lp10", File = "lp10/lp10.lua" },
    { Name = "lp11", File = "lp11/lp11.lua" },
    { Name = "lp12", File = "lp12/lp12.lua" },
    { Name = "lp13", File = "lp13/lp13.lua" },
    { Name = "lp14", File = "lp14/lp14.lua" },
    -- The gallery's close-up and turning locks.
    { Name = "lp04", File = "lp04/lp04.lua" },
    { Name = "lp06", File = "lp06/lp06.lua" },
    { Name = "lp07", File = "lp07/lp07.lua" },
    -- The gallery's hidden-object parcels: the hatbox, its dresser drawer and the umbrella stand.
    { Name = "lp01", File = "lp01/lp01.lua" },
    { Name = "lp02", File = "lp02/lp02.lua" },
    { Name = "lp03", File = "lp03/lp03.lua" },
    -- The lost-property gallery.
    { Name = "rm048", File = "rm048/rm048.lua", OnLoad = "rm048_load", OnEnter = "rm048_enter" },
    { Name = "rm049", File = "rm049/rm049.lua" },
    -- The van's map puzzles.
    { Name = "lp29", File = "lp29/lp29.lua" },
    { Name = "lp30", File = "lp30/lp30.lua" },
    { Name = "lp31", File = "lp31/lp31.lua" },
    -- The tangram.
    { Name = "lp32", File = "lp32/lp32.lua" },
    { Name = "lp37", File = "lp37/lp37.lua" },
    -- The van's link puzzles.
    { Name = "lp34", File = "lp34/lp34.lua" },
    { Name = "lp36", File = "lp36/lp36.lua" },
    { Name = "lp38", File = "lp38/lp38.lua" },
    -- The physics puzzle.
    { Name = "lp35", File = "lp35/lp35.lua" },
    -- The van's exchange puzzles.
    { Name = "lp20", File = "lp20/lp20.lua" },
    { Name = "lp21", File = "lp21/lp21.lua" },
    { Name = "lp22", File = "lp22/lp22.lua" },
    { Name = "lp23", File = "lp23/lp23.lua" },
    { Name = "lp24", File = "lp24/lp24.lua", OnLoad = "lp24_arrange" },
    -- The picking and sliding puzzles.
    { Name = "lp15", File = "lp15/lp15.lua" },
    { Name = "lp16", File = "lp16/lp16.lua" },
    { Name = "lp26", File = "lp26/lp26.lua" },
    { Name = "lp27", File = "lp27/lp27.lua" },
    { Name = "lp28", File = "lp28/lp28.lua" },
    -- The card table.
    { Name = "lp33", File = "lp33/lp33.lua" },
    -- The lamp store, the worked example of docs/content-tutorial.md: the room, its fuse board and its shelf.
    { Name = "rm050", File = "rm050/rm050.lua", Music = "theme_night" },
    { Name = "mg050a", File = "rm050/mg050a.lua" },
    { Name = "ho050a", File = "rm050/ho050a.lua" },
}
