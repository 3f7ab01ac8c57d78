-- Item lists that hidden-object scenes and puzzles draw from. A row with FromIdx and ToIdx stands for the
-- numbered items Item001, Item002, ...; a group row (IsGroup) stands for the members of the group.
ItemList = {
    { Name = "ho001a", Item = "ho001a_punch" },
    { Name = "ho001a", Item = "ho001a_whistle" },
    { Name = "ho001a", Item = "ho001a_watch" },
    { Name = "ho001a", Item = "ho001a_inkwell" },
    { Name = "ho001a", Item = "ho001a_lampglass" },
    { Name = "ho001a", Item = "ho001a_button" },
    { Name = "ho001a", Item = "ho001a_spectacles" },
    { Name = "ho001a", Item = "ho001a_padlock" },
    { Name = "ho001a", Item = "ho001a_horseshoe" },
    { Name = "ho001a", Item = "ho001a_pennib" },
    { Name = "ho001a", Item = "ho001a_stamp", HideIfUnused = true },
    { Name = "ho001a", Item = "ho001a_bell", IsStatic = true },
    { Name = "ho001a", Item = "ho001a_thimble", RoundMin = 1, RoundMax = 1 },
    { Name = "ho001a", Item = "ho001a_flag", CustomData = "flag", AppData = "red" },
    -- The three tickets are always wanted: they count as one group entry of three in the ItemC.
    { Name = "ho001a", Item = "tickets", IsGroup = true, GroupC = 3, IsStatic = true, HideIfUnused = true,
      Params = "label['3 TICKETS']|count[3]" },
    { Name = "ho001b", Item = "ho001b_whistle" },
    { Name = "ho001b", Item = "ho001b_watch" },
    { Name = "ho001b", Item = "ho001b_button" },
    { Name = "ho001b", Item = "ho001b_pennib" },
    { Name = "ho001b", Item = "ho001b_thimble" },
    -- The locker's pairs: glove001 and glove002, and so on; the shared CustomData names the pair.
    { Name = "ho002a", Item = "ho002a_glove", FromIdx = 1, ToIdx = 2, CustomData = "gloves", IsStatic = true },
    { Name = "ho002a", Item = "ho002a_boot", FromIdx = 1, ToIdx = 2, CustomData = "boots" },
    { Name = "ho002a", Item = "ho002a_key", FromIdx = 1, ToIdx = 2, CustomData = "keys" },
    { Name = "ho002a", Item = "ho002a_badge", FromIdx = 1, ToIdx = 2, IsExternal = false, CustomData = "badges" },
    -- The poster's nine pieces are the variations poster_001 .. poster_009.
    { Name = "mg004a", Item = "poster", VariationC = 9, InitialVariation = 0 },
    -- The bells and switches light up with their "_lit" and "_on" pictures (CustomSprite).
    { Name = "lp17", Item = "lp17_bell", FromIdx = 1, ToIdx = 4, CustomData = "_lit" },
    { Name = "lp18", Item = "lp18_switch", FromIdx = 1, ToIdx = 4, CustomData = "_on" },
    -- lp05: the luggage lock's wheels, six numbers each (the dials are in puzzle/lp05_dial.lua).
    { Name = "lp05", Item = "lp05_wheel1", VariationC = 6 },
    { Name = "lp05", Item = "lp05_wheel2", VariationC = 6 },
    { Name = "lp05", Item = "lp05_wheel3", VariationC = 6 },
    -- lp05b: four arrow tiles; the last lists its pictures (its own name shows variation 0).
    { Name = "lp05b", Item = "lp05b_tile1", VariationC = 4 },
    { Name = "lp05b", Item = "lp05b_tile2", VariationC = 4 },
    { Name = "lp05b", Item = "lp05b_tile3", VariationC = 4 },
    { Name = "lp05b", Item = "lp05b_tile4", CustomData = "lp05b/arrow2.png, lp05b/arrow3.png, lp05b/arrow4.png" },
    -- lp08: two levers (triggers) and the rings of groups ringA, ringB, ringC.
    { Name = "lp08", Item = "lp08_lever1", VariationC = 4, CustomData = "lever1[ringA:1,ringB:-2]" },
    { Name = "lp08", Item = "lp08_lever2", VariationC = 4, CustomData = "lever2[ringB:1,ringC:1]" },
    { Name = "lp08", Item = "lp08_ringA", VariationC = 4, CustomData = "ringA" },
    { Name = "lp08", Item = "lp08_ringB", VariationC = 4, CustomData = "ringB" },
    { Name = "lp08", Item = "lp08_ringC", VariationC = 4, CustomData = "ringC" },
    -- lp09: three buttons (triggers) and three rings that turn.
    { Name = "lp09", Item = "lp09_button1", VariationC = 4, CustomData = "button1[ring1:1,ring2:1]" },
    { Name = "lp09", Item = "lp09_button2", VariationC = 4, CustomData = "button2[ring2:1,ring3:1]" },
    { Name = "lp09", Item = "lp09_button3", VariationC = 4, CustomData = "button3[ring3:1]" },
    { Name = "lp09", Item = "lp09_ring1", VariationC = 4, CustomData = "ring1" },
    { Name = "lp09", Item = "lp09_ring2", VariationC = 4, CustomData = "ring2" },
    { Name = "lp09", Item = "lp09_ring3", VariationC = 4, CustomData = "ring3" },
    -- The postcard puzzle's nine tiles, in the order of their home places (rows from the top).
    { Name = "lp19", Item = "lp19_tile001" },
    { Name = "lp19", Item = "lp19_tile002" },
    { Name = "lp19", Item = "lp19_tile003" },
    { Name = "lp19", Item = "lp19_tile004" },
    { Name = "lp19", Item = "lp19_tile005" },
    { Name = "lp19", Item = "lp19_tile006" },
    { Name = "lp19", Item = "lp19_tile007" },
    { Name = "lp19", Item = "lp19_tile008" },
    { Name = "lp19", Item = "lp19_tile009" },
}
