-- Combining two items. A rule is found for either order of the pair.
Combinations = {
    -- Made in the bar: one of the two clicked onto the other's slot; the oiled wick goes to the bar, so that
    -- the next click on a thing is not taken for a use of it.
    { ItemA = "wick", ItemB = "oilcan", Result = "oiled_wick", DeleteA = true, DeleteB = true,
      Action = "oiled_wick_made" },
    -- The umbrella's one use: it knocks the mirror down and is bent past using, so it leaves the bar.
    { ItemA = "umbrella", ItemB = "rm001_it006_mirror", Action = "rm001_mirror_break", DeleteA = true },
    -- The signal box's key opens its stairs for good.
    { ItemA = "rm003_key", ItemB = "rm001_exit_up", DeleteA = true, Action = "rm001_signalbox_key_used" },
    -- The signal lamp: the whole lens set and the oiled wick, in either order.
    { ItemA = "lens", ItemB = "rm003_lamp", DeleteA = true, Action = "rm003_lenses_in" },
    { ItemA = "oiled_wick", ItemB = "rm003_lamp", DeleteA = true, Action = "rm003_wick_in" },
    -- The lever frame: the form and the token, only once the lamp shows the line clear.
    { ItemA = "form", ItemB = "rm003_levers", DeleteA = true, Action = "rm003_form_in",
      Prerequisite = "rm003_lamp_lit", RequisiteString = "LEVERS_NEED_LAMP" },
    { ItemA = "token", ItemB = "rm003_levers", DeleteA = true, Action = "rm003_token_in",
      Prerequisite = "rm003_lamp_lit", RequisiteString = "LEVERS_NEED_LAMP" },
    -- The brass key opens the lockbox once the points lever no longer holds it; the fuse inside is found.
    { ItemA = "brasskey", ItemB = "rm001_lockbox", Result = "fuse", DeleteA = true,
      Prerequisite = "rm001_lever_pulled", RequisiteString = "LOCKBOX_JAMMED" },
    -- The flask of tea given to Ivy: the tea talk, as a click on her with the flask in the bar.
    { ItemA = "flask", ItemB = "rm004_ivy", Action = "rm004_ivy_tea_talk" },
    -- The claim ticket from the lost-property label, handed in at the counter as the label asks.
    { ItemA = "claimticket", ItemB = "rm048_penhale", DeleteA = true, Action = "rm048_ticket_given" },
    { ItemA = "claimticket", ItemB = "rm048_counter", DeleteA = true, Action = "rm048_ticket_given" },
    -- The wrench tightens the door's hinges: two uses, then it is worn out.
    { ItemA = "wrench", ItemB = "rm001_door", DeleteA = true, Action = "rm001_door_tightened" },
    -- The lamp store's key opens its cabinet for good (docs/content-tutorial.md).
    { ItemA = "rm050_key_inv", ItemB = "rm050_cabinet", DeleteA = true, Action = "rm050_cabinet_unlock" },
}
